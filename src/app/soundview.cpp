#include "app/soundview.h"

#include "app/playbackbuffer.h"
#include "app/preferences.h"

#include "model/clicktrain.h"
#include "movies/mainmenu.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <cstdio>

namespace noci {
namespace {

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
    const std::int32_t rate = m_format.sampleRate();
    const std::int64_t reported = m_sink->processedUSecs() * rate / 1'000'000;
    const std::int64_t wall = m_wall.nsecsElapsed() * rate / 1'000'000'000;
    const std::int64_t heard = m_clock->heard(reported, wall, m_stream->written());
    const std::vector<std::int16_t> &block = m_stream->tick(heard, clickOffsets(tick, rate));
    if (block.empty())
        return;
    const int channels = m_format.channelCount();
    const char *data = reinterpret_cast<const char *>(block.data());
    if (channels > 1) {
        m_frames.resize(block.size() * std::size_t(channels));
        for (std::size_t i = 0; i < m_frames.size(); ++i)
            m_frames[i] = block[i / std::size_t(channels)];
        data = reinterpret_cast<const char *>(m_frames.data());
    }
    const qint64 bytes = m_io->write(data, qint64(block.size()) * m_format.bytesPerFrame());
    m_stream->wrote(std::max<qint64>(bytes, 0) / m_format.bytesPerFrame());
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
    const PlaybackBuffer buffer { bytes(kBufferMs), bytes(kRequestMs), bytes(kPrebufferMs) };
    m_sink->setBufferSize(qsizetype(buffer.target));
    PlaybackBufferRequest request(buffer);
    m_io = m_sink->start();
    if (!m_io || m_sink->error() != QAudio::NoError) {
        failed("the sound output does not open");
        return;
    }
    m_granted = request.granted();
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State) {
        if (m_sink && m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError)
            failed("the sound output stopped");
    });
    quietSinkTimer();
    const std::int32_t rate = m_format.sampleRate();
    m_stream.emplace(rate, rate * kLeadMs / 1000, kHoldTicks);
    m_clock.emplace(std::int64_t(rate) * kClockWindowMs / 1000);
    m_wall.start();
}

// Qt's PulseAudio sink runs a 20 ms timer while open that does nothing in push mode but wake
// the event loop: most of what an open, silent sink costs. It is made to wait an hour instead.
// The sink is made with this view as its parent, and Qt's sink object with it.
void SoundView::quietSinkTimer()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return;
    for (QObject *child : children()) {
        if (child == m_sink || qstrcmp(child->metaObject()->className(), "QPulseAudioSink") != 0)
            continue;
        for (const QAbstractEventDispatcher::TimerInfo &timer : dispatcher->registeredTimers(child)) {
            if (timer.interval > 100 || !dispatcher->unregisterTimer(timer.timerId))
                continue;
            dispatcher->registerTimer(timer.timerId, 3'600'000, Qt::VeryCoarseTimer, child);
        }
    }
}

std::uint32_t SoundView::bytes(std::int32_t ms) const
{
    return std::uint32_t(m_format.bytesForDuration(qint64(ms) * 1000));
}

void SoundView::close()
{
    m_stream.reset();
    m_clock.reset();
    m_granted = {};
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

} // namespace noci
