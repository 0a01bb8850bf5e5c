#include "scope/plot.h"

#include "model/rows.h"

namespace noci {

void plotTick(Screens &screens, const TickResult &tick)
{
    if (!tick.plotted)
        return;
    Screen &e = screens.ImageOscilloE;
    Screen &t = screens.ImageOscilloT;
    Screen &n = screens.ImageOscilloN;

    const int x = tick.column;
    const int yE = tick.rowE;
    const int yP = powerRow(t.height(), tick.Power);
    const int yB = zeroRow(n.height());

    if (tick.moveOnly) {
        e.moveTo(x, yE);
        t.moveTo(x, yP);
        n.moveTo(x, yB);
        return;
    }
    e.lineTo(x, yE);
    t.lineTo(x, yP);
    n.lineTo(x, yB);
    if (tick.spikes.strokeCount > 0) {
        // Strokes stay one pixel wide whatever the traces' pen, or dense trains would merge.
        const int yS = spikeTopRow(n.height());
        const int width = n.penWidth();
        n.setPenWidth(1);
        for (const int column : tick.spikes.strokes()) {
            n.moveTo(column, yB);
            n.lineTo(column, yS);
        }
        n.setPenWidth(width);
        n.moveTo(x, yB);
    }
}

void paintScreens(QPainter &painter, const Screens &screens)
{
    for (const Screen *s : screens.all()) {
        if (s->hasPicture())
            painter.drawImage(s->bounds().topLeft(), s->picture());
    }
}

} // namespace noci
