#pragma once

#include "app/tickview.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <vector>

class QAction;
class QAudioSink;
class QIODevice;

namespace noci {

class MenuState;

// The menu item of the sound and its panel command.
inline constexpr char16_t kSoundItem[] = u"Son1";

// The loudspeaker: one click for every action potential of a recording that runs, at its own
// instant in the 100 ms after its tick. The sink is open only while the sound is on and a
// recording runs; it is fed in push mode, only what the next ~20 ms need, and nothing wakes it
// while no click waits. Without a sound server or an output device the program runs on silently.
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
    [[nodiscard]] bool available() const { return m_available; }
    [[nodiscard]] bool sinkOpen() const { return m_io != nullptr; }
    [[nodiscard]] const QAudioFormat &format() const { return m_format; }

    void onTick(const TickResult &tick) override;
    void onStateChanged(const Simulation &simulation) override;

    static constexpr std::int64_t kLeadNs = 20'000'000; // what one feed writes ahead
    static constexpr std::int64_t kBufferMs = 20;

private:
    void setRunning(bool running);
    void open();
    void close();
    void feed();
    void failed(const char *what);
    void showAvailability();
    [[nodiscard]] std::int64_t framesTo(std::int64_t ns) const;
    [[nodiscard]] std::int64_t streamEndNs() const;

    bool m_on = true;
    bool m_available = false;
    bool m_running = false;
    bool m_broken = false; // failed during this recording: silent until the next one
    MenuState *m_menu = nullptr;
    QPointer<QAction> m_action;

    QAudioFormat m_format;
    QAudioSink *m_sink = nullptr;
    QIODevice *m_io = nullptr;
    std::vector<std::int16_t> m_click;
    QElapsedTimer m_clock;
    QTimer m_wake;

    std::int64_t m_tickBaseNs = -1; // when the last tick's 100 ms began
    std::deque<std::int64_t> m_due; // clicks not yet written, by the time they are due
    std::vector<std::int64_t> m_sounding; // clicks written in part, by their first frame
    std::int64_t m_streamStartNs = 0; // when frame 0 of the stream plays
    std::int64_t m_written = 0; // frames written since
    std::vector<std::int16_t> m_block;
    std::vector<std::int16_t> m_frames;
};

} // namespace noci
