#pragma once

#include "model/recording.h"
#include "scope/clear.h"

#include <QPainter>

#include <cstdint>
#include <functional>

namespace noci {

struct TickValues {
    std::int32_t Temperature = 0;
    std::int32_t Power = 0;
    std::int32_t FiringRate = 0;
};

// One plotted tick: advance the sweep (calling clear when it passes the right end), then the
// three trace segments and the spikes. The copy to the window is the caller's.
void plotTick(Screens &screens, SweepState &sweep, int sweepStep, const TickValues &values,
    const std::function<void()> &clear);

// Copies each picture whole, pixel for pixel, to its bounds.
void paintScreens(QPainter &painter, const Screens &screens);

} // namespace noci
