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

void paintScreens(QPainter &painter, const Screens &screens, const QRect &area)
{
    for (const Screen *s : screens.all()) {
        const QRect part = s->bounds().intersected(area);
        if (s->hasPicture() && !part.isEmpty())
            painter.drawImage(part.topLeft(), s->picture(), part.translated(-s->bounds().topLeft()));
    }
}

QRect screensArea(const Screens &screens)
{
    QRect area;
    for (const Screen *s : screens.all())
        area = area.united(s->bounds());
    return area;
}

QRect tickArea(const Screens &screens, const TickResult &tick)
{
    if (!tick.plotted || tick.moveOnly)
        return {};
    // The segments run from the previous point, SweepStep columns to the left, and the strokes
    // stand on those columns or on the point's own.
    const int first = tick.column - tick.SweepStep;
    const int width = tick.SweepStep + 1;
    QRect area;
    for (const Screen *s : screens.all()) {
        const QRect b = s->bounds();
        area = area.united(QRect(b.left() + first, b.top(), width, b.height()).intersected(b));
    }
    return area;
}

} // namespace noci
