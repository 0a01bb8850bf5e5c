#include "scope/clear.h"

#include "model/rows.h"

#include <QCoreApplication>

namespace noci {
namespace {

QString timeScaleLabel()
{
    return QCoreApplication::translate("noci::Screens", "Echelle temporelle : 1 graduation = 1 seconde");
}

void drawGraticule(Screen &s)
{
    const auto columns = graticuleColumns(s.width());
    for (int v = 0; v <= 100; v += 20) {
        const int y = valueRow(s.height(), v);
        for (int x : columns)
            s.setPixel(x, y, s.penColor());
    }
}

} // namespace

void clearScreens(Screens &screens, const ClearStyle &style, int sweepStep)
{
    const bool black = style.scheme == ColourScheme::Black;
    const auto all = screens.all();
    const QColor blackPens[] = { QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 128, 128) };
    for (int i = 0; i < 3; ++i) {
        all[i]->setBrushColor(black ? QColor(0, 0, 0) : QColor(255, 255, 255));
        all[i]->setPenColor(black ? blackPens[i] : QColor(0, 0, 0));
    }
    for (Screen *s : all)
        s->fillRect(0, 0, s->width(), s->height());

    drawGraticule(screens.ImageOscilloE);
    drawGraticule(screens.ImageOscilloT);

    for (int x : timeMarkColumns(screens.ImageOscilloE.width(), sweepStep)) {
        for (Screen *s : all) {
            s->moveTo(x, s->height());
            s->lineTo(x, s->height() - kMarkHeight);
        }
    }

    for (Screen *s : { &screens.ImageOscilloE, &screens.ImageOscilloT }) {
        s->setFontColor(s->penColor());
        s->textOut(2, zeroRow(s->height()) - kLabelOffset, QStringLiteral("0"));
        s->textOut(2, kLabelOffset,
            s == &screens.ImageOscilloE
                ? QCoreApplication::translate(
                    "noci::Screens", "Température (de 0 à 100°C, une graduation = 20 °C)")
                : QCoreApplication::translate("noci::Screens", "Puissance (une graduation = 20 W)"));
        s->textOut(2, s->height() - 24, timeScaleLabel());
    }

    Screen &n = screens.ImageOscilloN;
    n.setFontColor(n.penColor());
    n.textOut(2, n.height() - 24, timeScaleLabel());
    n.textOut(2, kLabelOffset,
        style.fibre == Fibre::Somatosensory
            ? QCoreApplication::translate(
                "noci::Screens", "Electroneurogramme (fibre somesthésique issue d'un thermorécepteur)")
            : QCoreApplication::translate("noci::Screens", "Electroneurogramme (fibre nociceptive)"));
}

} // namespace noci
