#pragma once

#include "app/clientarea.h"
#include "app/tickview.h"
#include "scope/clear.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace noci {

// What assistive technology is told of one painted screen: its name and its current reading.
class ScreenReading : public QObject {
    Q_OBJECT
public:
    ScreenReading(const Screen &screen, QString name, ClientArea *area);

    const Screen &screen() const { return m_screen; }
    ClientArea *area() const { return m_area; }
    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    // Announces the new reading when it differs from the current one.
    void setDescription(const QString &text);

private:
    const Screen &m_screen;
    ClientArea *m_area;
    QString m_name;
    QString m_description;
};

// The three screens as children of the client area for screen readers, each described by the
// last tick's reading: the skin temperature, the heating power and the fibre's firing rate.
// It belongs to the client area.
class ScreensAccessible : public QObject, public TickView {
public:
    ScreensAccessible(const Screens &screens, ClientArea *area);

    void onTick(const TickResult &tick) override { show(tick); }
    void onStateChanged(const Simulation &simulation) override;

    const std::array<ScreenReading *, 3> &readings() const { return m_readings; }

    // The texts of one tick's readings, in the order E, T, N.
    [[nodiscard]] static std::array<QString, 3> texts(const TickResult &tick);

private:
    void show(const TickResult &tick);

    std::array<ScreenReading *, 3> m_readings;
    // What the texts were made of: made again only when it changes.
    struct Reading {
        std::int32_t temperature = 0, power = 0, rate = 0;
        bool operator==(const Reading &) const = default;
    };
    std::optional<Reading> m_shown;
};

} // namespace noci
