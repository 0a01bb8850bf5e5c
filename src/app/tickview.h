#pragma once

#include "model/simulation.h"

namespace noci {

// Something that follows the simulation: the window hands every tick's values to its views in
// the order they subscribed, the plotting first.
class TickView {
public:
    virtual ~TickView() = default;
    virtual void onTick(const TickResult &tick) = 0;
    // The recording state, the fibre or the timebase changed, or the screens were cleared,
    // outside a tick.
    virtual void onStateChanged(const Simulation &) { }
};

} // namespace noci
