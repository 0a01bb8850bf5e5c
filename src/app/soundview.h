#pragma once

#include "app/pulsesink.h"
#include "app/tickview.h"

#include "model/clicktrain.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;

namespace noci {

class MenuState;

// The menu item of the sound and its panel command.
inline constexpr char16_t kSoundItem[] = u"Son1";

// The loudspeaker: one click for every action potential of a recording that runs, at its own
// instant in the 100 ms after its tick. The sink is open only while the sound is on and a
// recording runs; it is fed in push mode once a tick, and written nothing while the fibre is
// silent. Without a sound server or an output device the program runs on silently. The server
// is looked for in the background from the start; `availabilityChanged` tells when it answers.
class SoundView : public QObject, public TickView {
    Q_OBJECT
public:
    explicit SoundView(QObject *parent = nullptr);
    ~SoundView() override;

    // The menu item that shows the choice: its mark follows the stored preference, and its
    // caption says when there is no sound to be had.
    void attach(MenuState &menu, QAction *action);
    // The menu item: sound on or off, remembered between runs.
    void toggle();

    [[nodiscard]] bool on() const { return m_on; }
    [[nodiscard]] bool available() const { return m_availability == Availability::Yes; }
    // Whether the sound server has answered, or there is none.
    [[nodiscard]] bool known() const { return m_availability != Availability::Unknown; }
    [[nodiscard]] bool sinkOpen() const { return m_sink && m_sink->isOpen(); }
    // The buffer the sound server granted the open sink, in bytes (all zero when none is open).
    [[nodiscard]] PlaybackBuffer granted() const { return m_sink ? m_sink->granted() : PlaybackBuffer {}; }
    // Bytes of the stream's mono 16-bit frames for a duration.
    [[nodiscard]] static constexpr std::uint32_t bytes(std::int32_t ms)
    {
        return std::uint32_t(kRate / 1000 * ms) * 2;
    }

    void onTick(const TickResult &tick) override;
    void onStateChanged(const Simulation &simulation) override;

    // A click of a flowing stream sounds kLeadMs after its instant; the first one after a
    // silence, the sink's latency later (20 ms). The lead is also how late a tick may come before
    // the stream runs dry; a longer one brings the clicks too near the 30 ms they may be late.
    static constexpr std::int32_t kLeadMs = 10;
    // The sound server wakes the program each time it asks for data: once a tick's worth has
    // been played, about once a tick. It gives the sink (kBufferMs - 2 * kRequestMs) / 2 = 20 ms.
    static constexpr std::int32_t kRequestMs = 100;
    static constexpr std::int32_t kBufferMs = 240;
    static constexpr std::int32_t kPrebufferMs = 40; // a tick's block starts the stream at once
    static constexpr std::int32_t kClockWindowMs = 3000; // longer than the server's reports are apart
    static constexpr int kHoldTicks = 10; // the stream flows on through a second without a click
    static constexpr std::int32_t kRate = 48000;

Q_SIGNALS:
    void availabilityChanged();

private:
    enum class Availability { Unknown, Yes, No };

    void serverChanged();
    void setRunning(bool running);
    void open();
    void close();
    void failed(const char *what);
    void showAvailability();

    bool m_on = true;
    Availability m_availability = Availability::Unknown;
    bool m_running = false;
    bool m_broken = false; // failed during this recording: silent until the next one
    MenuState *m_menu = nullptr;
    QPointer<QAction> m_action;

    std::unique_ptr<PulseSink> m_sink; // the connection to the server, while there is one
    std::optional<ClickStream> m_stream;
    std::optional<SinkClock> m_clock;
    QElapsedTimer m_wall;
};

} // namespace noci
