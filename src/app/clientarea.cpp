#include "app/clientarea.h"

#include "scope/plot.h"

#include <QPaintEvent>

namespace noci {

ClientArea::ClientArea(const Screens &screens, QWidget *parent)
    : QWidget(parent)
    , m_screens(screens)
{
    setObjectName(QStringLiteral("ClientArea"));
    // The background is painted here, around the screens only: they cover their own area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QRegion background = event->region();
    for (const Screen *s : m_screens.all()) {
        if (s->hasPicture())
            background -= s->bounds();
    }
    for (const QRect &r : background)
        painter.fillRect(r, palette().color(QPalette::Button));
    for (const QRect &r : event->region())
        paintScreens(painter, m_screens, r);
    for (const Overlay &overlay : m_overlays)
        overlay(painter);
}

} // namespace noci
