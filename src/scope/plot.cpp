#include "scope/plot.h"

#include "scope/rows.h"

namespace noci {

void plotTick(Screens &screens, SweepState &sweep, int sweepStep, const TickValues &values,
    const std::function<void()> &clear)
{
    Screen &e = screens.ImageOscilloE;
    Screen &t = screens.ImageOscilloT;
    Screen &n = screens.ImageOscilloN;

    sweep.SweepPos += sweepStep;
    if (sweep.SweepPos > e.width() - kLeftMargin) {
        sweep.SweepPos = 0;
        sweep.LastTempY = -1;
        clear();
    }
    const int x = sweep.SweepPos + kLeftMargin;
    const int yE = valueRow(e.height(), values.Temperature);
    const int yP = powerRow(t.height(), values.Power);
    const int yB = zeroRow(n.height());

    if (sweep.LastTempY <= 0) {
        e.moveTo(x, yE);
        t.moveTo(x, yP);
        n.moveTo(x, yB);
    } else {
        e.lineTo(x, yE);
        t.lineTo(x, yP);
        n.lineTo(x, yB);
        if (values.FiringRate > 0) {
            const int d = spikeSpacing(sweepStep, values.FiringRate);
            const int yS = spikeTopRow(n.height());
            for (int i = -sweepStep; i <= 0; ++i) {
                n.moveTo(x + i, yB);
                if ((sweep.SweepPos + i) % d == 0)
                    n.lineTo(x + i, yS);
            }
            n.moveTo(x, yB);
        }
    }
    sweep.LastTempY = yE;
}

void paintScreens(QPainter &painter, const Screens &screens)
{
    for (const Screen *s : { &screens.ImageOscilloE, &screens.ImageOscilloT, &screens.ImageOscilloN }) {
        if (s->hasPicture())
            painter.drawImage(s->bounds().topLeft(), s->picture());
    }
}

} // namespace noci
