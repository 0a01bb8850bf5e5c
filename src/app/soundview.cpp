#include "app/soundview.h"

#include "app/preferences.h"

#include "model/clicktrain.h"
#include "movies/mainmenu.h"

#include <QAction>
#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <cstdio>

namespace noci {
namespace {

constexpr std::int64_t kTickNs = 1'000'000'000 / kTicksPerSecond;
constexpr std::int64_t kMs = 1'000'000;

const QString kSettingKey = QStringLiteral("son");

// Qt Multimedia's own words about the sound server (from its threads too): the view says in one
// line what they mean for the program; everything else goes on as before.
QtMessageHandler g_nextHandler = nullptr;

void dropSoundServerMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"PulseAudioService:") || message.startsWith(u"\"Stream error:")
        || message.startsWith(u"Stream error:"))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

SoundView::SoundView(QObject *parent)
    : QObject(parent)
{
    static const bool filtered = [] {
        g_nextHandler = qInstallMessageHandler(dropSoundServerMessages);
        return true;
    }();
    (void)filtered;
    m_on = loadPreference(kSettingKey, true);
    m_clock.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &SoundView::feed);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    m_available = !device.isNull();
    if (!m_available) {
        std::fputs("nociception: no sound output (no sound server or no device): the action potentials "
                   "are not heard\n",
            stderr);
        return;
    }
    m_format.setSampleRate(48000);
    m_format.setChannelCount(1);
    m_format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(m_format)) {
        m_format = device.preferredFormat();
        m_format.setSampleFormat(QAudioFormat::Int16);
    }
    m_click = clickWaveform(m_format.sampleRate());
}

SoundView::~SoundView()
{
    close();
}

void SoundView::attach(MenuState &menu, QAction *action)
{
    m_menu = &menu;
    m_action = action;
    m_menu->setChecked(kSoundItem, m_on);
    showAvailability();
}

void SoundView::showAvailability()
{
    if (!m_action || m_available)
        return;
    m_action->setEnabled(false);
    const QString unavailable = QCoreApplication::translate("noci::Sound", " (indisponible)");
    if (!m_action->text().endsWith(unavailable))
        m_action->setText(m_action->text() + unavailable);
}

void SoundView::toggle()
{
    m_on = !m_on;
    savePreference(kSettingKey, m_on);
    if (m_menu)
        m_menu->setChecked(kSoundItem, m_on);
    setRunning(m_running);
}

void SoundView::onTick(const TickResult &tick)
{
    setRunning(tick.state == RecordingState::Running);
    if (!m_io)
        return;
    // The ticks' 100 ms follow each other without a gap while the timer keeps its pace.
    const std::int64_t now = m_clock.nsecsElapsed();
    const std::int64_t next = m_tickBaseNs + kTickNs;
    m_tickBaseNs = (m_tickBaseNs >= 0 && std::abs(now - next) < 10 * kMs) ? next : now;
    const std::int32_t rate = m_format.sampleRate();
    for (std::int32_t offset : clickOffsets(tick, rate))
        m_due.push_back(m_tickBaseNs + std::int64_t(offset) * 1'000'000'000 / rate);
    feed();
}

void SoundView::onStateChanged(const Simulation &simulation)
{
    setRunning(simulation.state() == RecordingState::Running);
}

void SoundView::setRunning(bool running)
{
    if (running != m_running)
        m_broken = false; // a new recording tries again
    m_running = running;
    if (m_on && m_available && m_running && !m_broken)
        open();
    else
        close();
}

void SoundView::open()
{
    if (m_sink)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        failed("no sound output any more");
        return;
    }
    m_sink = new QAudioSink(device, m_format, this);
    m_sink->setBufferSize(qsizetype(m_format.bytesForDuration(kBufferMs * 1000)));
    m_io = m_sink->start();
    if (!m_io || m_sink->error() != QAudio::NoError) {
        failed("the sound output does not open");
        return;
    }
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State) {
        if (m_sink && m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError)
            failed("the sound output stopped");
    });
    m_written = 0;
    m_streamStartNs = 0;
    m_tickBaseNs = -1;
}

void SoundView::close()
{
    m_wake.stop();
    m_due.clear();
    m_sounding.clear();
    m_io = nullptr;
    if (m_sink) {
        QAudioSink *sink = std::exchange(m_sink, nullptr);
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }
}

void SoundView::failed(const char *what)
{
    std::fprintf(stderr, "nociception: %s: the action potentials are not heard\n", what);
    m_broken = true;
    close();
}

std::int64_t SoundView::framesTo(std::int64_t ns) const
{
    return (ns - m_streamStartNs) * m_format.sampleRate() / 1'000'000'000;
}

std::int64_t SoundView::streamEndNs() const
{
    return m_streamStartNs + m_written * 1'000'000'000 / m_format.sampleRate();
}

void SoundView::feed()
{
    if (!m_io || (m_due.empty() && m_sounding.empty()))
        return; // what was written plays out; nothing wakes until the next click
    const std::int64_t now = m_clock.nsecsElapsed();
    const bool flowing = streamEndNs() > now + kMs;
    if (!flowing) {
        // The stream ran dry: a new one starts, a little before the next click is due.
        if (m_sounding.empty() && !m_due.empty() && m_due.front() > now + kLeadNs * 3 / 4) {
            m_wake.start(int((m_due.front() - kLeadNs * 3 / 4 - now) / kMs));
            return;
        }
        m_streamStartNs = now;
        m_written = 0;
        m_sounding.clear();
    }

    const int channels = m_format.channelCount();
    const std::int64_t free = m_sink->bytesFree() / m_format.bytesPerFrame();
    const std::int64_t end = std::min(framesTo(now + kLeadNs), m_written + free);
    const bool clickAhead = !m_sounding.empty() || (!m_due.empty() && framesTo(m_due.front()) < end);
    if (clickAhead && end > m_written) {
        while (!m_due.empty() && framesTo(m_due.front()) < end) {
            m_sounding.push_back(std::max(framesTo(m_due.front()), m_written));
            m_due.pop_front();
        }
        m_block.assign(std::size_t(end - m_written), 0);
        for (std::int64_t start : m_sounding)
            mixClick(m_block, m_written, m_click, start);
        std::erase_if(
            m_sounding, [&](std::int64_t start) { return start + std::int64_t(m_click.size()) <= end; });
        const char *data = reinterpret_cast<const char *>(m_block.data());
        if (channels > 1) {
            m_frames.resize(m_block.size() * std::size_t(channels));
            for (std::size_t i = 0; i < m_frames.size(); ++i)
                m_frames[i] = m_block[i / std::size_t(channels)];
            data = reinterpret_cast<const char *>(m_frames.data());
        }
        const qint64 bytes = m_io->write(data, qint64(m_block.size()) * m_format.bytesPerFrame());
        if (bytes > 0)
            m_written += bytes / m_format.bytesPerFrame();
    }

    if (m_due.empty() && m_sounding.empty())
        return;
    std::int64_t wakeAt = m_due.empty() ? streamEndNs() - kLeadNs / 2 : m_due.front() - kLeadNs * 3 / 4;
    if (!m_sounding.empty())
        wakeAt = std::min(wakeAt, streamEndNs() - kLeadNs / 2);
    m_wake.start(int(std::max<std::int64_t>(wakeAt - now, 2 * kMs) / kMs));
}

} // namespace noci
