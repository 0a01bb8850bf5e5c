#include "app/screensaccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace noci {
namespace {

std::vector<ScreenReading *> readingsOf(QWidget *area)
{
    const auto found = area->findChildren<ScreenReading *>(Qt::FindDirectChildrenOnly);
    return { found.begin(), found.end() };
}

// One painted screen: a chart that has a name and, as its description, its reading.
class ScreenInterface : public QAccessibleObject {
public:
    explicit ScreenInterface(ScreenReading *reading)
        : QAccessibleObject(reading)
    {
    }

    ScreenReading *reading() const { return static_cast<ScreenReading *>(object()); }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(reading()->area());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Chart; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !reading()->area()->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return reading()->name();
        case QAccessible::Description:
            return reading()->description();
        default:
            return {};
        }
    }
    QRect rect() const override
    {
        const QRect r = reading()->screen().bounds();
        return QRect(reading()->area()->mapToGlobal(r.topLeft()), r.size());
    }
};

// The client area: its own children (the players' frames) after the three screens.
class ClientAreaInterface : public QAccessibleWidget {
public:
    explicit ClientAreaInterface(QWidget *area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override
    {
        return static_cast<int>(readingsOf(widget()).size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface *child(int index) const override
    {
        const auto readings = readingsOf(widget());
        const int screens = static_cast<int>(readings.size());
        if (index < 0)
            return nullptr;
        if (index < screens)
            return QAccessible::queryAccessibleInterface(readings[static_cast<std::size_t>(index)]);
        return QAccessibleWidget::child(index - screens);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto readings = readingsOf(widget());
        for (std::size_t i = 0; i < readings.size(); ++i) {
            if (child && child->object() == readings[i])
                return static_cast<int>(i);
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + static_cast<int>(readings.size());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (ScreenReading *reading : readingsOf(widget())) {
            QAccessibleInterface *screen = QAccessible::queryAccessibleInterface(reading);
            if (screen && screen->rect().contains(x, y))
                return screen;
        }
        return QAccessibleWidget::childAt(x, y);
    }
};

QAccessibleInterface *screensFactory(const QString &, QObject *object)
{
    if (auto *reading = qobject_cast<ScreenReading *>(object))
        return new ScreenInterface(reading);
    if (auto *area = dynamic_cast<ClientArea *>(object))
        return new ClientAreaInterface(area);
    return nullptr;
}

} // namespace

ScreenReading::ScreenReading(const Screen &screen, QString name, ClientArea *area)
    : QObject(area)
    , m_screen(screen)
    , m_area(area)
    , m_name(std::move(name))
{
    setObjectName(screen.name());
}

void ScreenReading::setDescription(const QString &text)
{
    if (text == m_description)
        return;
    m_description = text;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

ScreensAccessible::ScreensAccessible(const Screens &screens, ClientArea *area)
    : QObject(area)
    , m_readings { new ScreenReading(screens.ImageOscilloE, QStringLiteral("Température cutanée"), area),
        new ScreenReading(screens.ImageOscilloT, QStringLiteral("Puissance de chauffage"), area),
        new ScreenReading(screens.ImageOscilloN, QStringLiteral("Electroneurogramme"), area) }
{
    static const bool installed = [] {
        QAccessible::installFactory(screensFactory);
        return true;
    }();
    (void)installed;
}

std::array<QString, 3> ScreensAccessible::texts(const TickResult &tick)
{
    const QString rate = tick.FiringRate < 2 ? QStringLiteral("%1\u00a0potentiel d'action par seconde")
                                             : QStringLiteral("%1\u00a0potentiels d'action par seconde");
    return { QStringLiteral("%1\u00a0°C").arg(tick.Temperature), QStringLiteral("%1\u00a0W").arg(tick.Power),
        rate.arg(tick.FiringRate) };
}

void ScreensAccessible::onStateChanged(const Simulation &simulation)
{
    show(simulation.last());
}

void ScreensAccessible::show(const TickResult &tick)
{
    if (tick.tick == 0)
        return; // nothing read yet
    const Reading reading { tick.Temperature, tick.Power, tick.FiringRate };
    if (reading == m_shown)
        return;
    m_shown = reading;
    const auto t = texts(tick);
    for (std::size_t i = 0; i < t.size(); ++i)
        m_readings[i]->setDescription(t[i]);
}

} // namespace noci
