#pragma once

#include "app/tickview.h"
#include "scope/plot.h"

#include <functional>

namespace noci {

// The screens' view of the simulation: a plotted tick draws its segments and spikes, clearing
// first when the sweep wrapped (the clear copies the screens whole), and then the columns that
// the tick drew are copied to the window.
class PlotView : public TickView {
public:
    PlotView(Screens &screens, std::function<void()> clear, std::function<void(const QRect &)> refresh)
        : m_screens(screens)
        , m_clear(std::move(clear))
        , m_refresh(std::move(refresh))
    {
    }

    void onTick(const TickResult &tick) override
    {
        if (!tick.plotted)
            return;
        if (tick.wrapped)
            m_clear();
        plotTick(m_screens, tick);
        const QRect changed = tickArea(m_screens, tick);
        if (!changed.isEmpty())
            m_refresh(changed);
    }

private:
    Screens &m_screens;
    std::function<void()> m_clear;
    std::function<void(const QRect &)> m_refresh;
};

} // namespace noci
