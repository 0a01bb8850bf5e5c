#include "app/soundview.h"

#include "app/preferences.h"

#include "model/clicktrain.h"
#include "movies/mainmenu.h"

#include <QAction>
#include <QCoreApplication>

#include <cstdio>

namespace noci {
namespace {

const QString kSettingKey = QStringLiteral("son");

} // namespace

SoundView::SoundView(QObject *parent)
    : QObject(parent)
{
    m_on = loadPreference(kSettingKey, true);
    m_sink = std::make_unique<PulseSink>(
        kRate, [this] { QMetaObject::invokeMethod(this, &SoundView::serverChanged, Qt::QueuedConnection); });
    serverChanged();
}

SoundView::~SoundView()
{
    close();
}

// On the window's thread, after the sound thread told of a change (or at once).
void SoundView::serverChanged()
{
    if (!m_sink)
        return;
    const PulseSink::Server server = m_sink->server();
    if (server == PulseSink::Server::Connecting)
        return;
    if (m_sink->isOpen() && m_sink->failed())
        failed("the sound output stopped");
    if (server == PulseSink::Server::Gone) {
        m_sink.reset();
        if (m_availability == Availability::Unknown) {
            std::fputs("nociception: no sound output (no sound server or no device): the action potentials "
                       "are not heard\n",
                stderr);
            m_availability = Availability::No;
            showAvailability();
            emit availabilityChanged();
        }
        return;
    }
    if (m_availability == Availability::Unknown) {
        m_availability = Availability::Yes;
        emit availabilityChanged();
    }
    setRunning(m_running); // a recording that started while the server was being looked for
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
    if (!m_action || m_availability != Availability::No)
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
    if (!sinkOpen())
        return;
    const std::int64_t wall = m_wall.nsecsElapsed() * kRate / 1'000'000'000;
    const std::int64_t heard = m_clock->heard(m_sink->playedFrames(), wall, m_stream->written());
    const std::vector<std::int16_t> &block = m_stream->tick(heard, clickOffsets(tick, kRate));
    if (!block.empty())
        m_stream->wrote(m_sink->write(block.data(), block.size()));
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
    if (m_on && m_availability != Availability::No && m_running && !m_broken)
        open();
    else
        close();
}

void SoundView::open()
{
    if (sinkOpen())
        return;
    if (!m_sink) {
        failed("no sound output any more");
        return;
    }
    if (m_sink->server() != PulseSink::Server::Ready)
        return; // opens when the server answers
    if (!m_sink->open({ bytes(kBufferMs), bytes(kRequestMs), bytes(kPrebufferMs) })) {
        failed("the sound output does not open");
        return;
    }
    m_stream.emplace(kRate, kRate * kLeadMs / 1000, kHoldTicks);
    m_clock.emplace(std::int64_t(kRate) * kClockWindowMs / 1000);
    m_wall.start();
}

void SoundView::close()
{
    m_stream.reset();
    m_clock.reset();
    if (m_sink)
        m_sink->close();
}

void SoundView::failed(const char *what)
{
    std::fprintf(stderr, "nociception: %s: the action potentials are not heard\n", what);
    m_broken = true;
    close();
}

} // namespace noci
