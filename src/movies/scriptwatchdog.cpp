#include "movies/scriptwatchdog.h"

#include <QJSEngine>

#include <cstdio>

namespace noci {

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds limit)
    : m_engine(engine)
    , m_limit(limit)
    , m_lastBeat(now())
{
    m_beats.setInterval(100);
    QObject::connect(&m_beats, &QTimer::timeout, [this] { beat(); });
    m_beats.start();
    m_thread = std::thread([this] { watch(); });
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::int64_t ScriptWatchdog::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ScriptWatchdog::beat()
{
    m_lastBeat = now();
    if (m_tripped.exchange(false))
        m_engine->setInterrupted(false);
}

void ScriptWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; })) {
        const auto limit = m_limit.load();
        if (m_tripped || now() - m_lastBeat < limit.count())
            continue;
        m_tripped = true;
        m_engine->setInterrupted(true);
        if (!m_said.exchange(true))
            std::fprintf(stderr, "nociception: a movie's script ran for more than %lld ms and was stopped\n",
                static_cast<long long>(limit.count()));
    }
}

} // namespace noci
