#include "movies/scriptwatchdog.h"

#include <QJSEngine>

#include <algorithm>
#include <cstdio>

namespace noci {

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds limit)
    : m_engine(engine)
    , m_limit(limit)
    , m_lastBeat(now())
{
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
    ++m_beats;
    if (m_tripped.exchange(false))
        m_engine->setInterrupted(false);
}

void ScriptWatchdog::setLimit(std::chrono::milliseconds limit)
{
    {
        const std::lock_guard lock(m_mutex);
        m_limit = limit;
    }
    m_wake.notify_all();
}

void ScriptWatchdog::watch()
{
    // A beat goes unasked for half the limit; an asked beat that does not come within the limit
    // means the thread is stuck.
    std::unique_lock lock(m_mutex);
    bool asking = false;
    std::int64_t askedAt = 0;
    std::uint64_t beatsWhenAsked = 0;
    while (!m_stopping) {
        const std::int64_t limit = std::max<std::int64_t>(m_limit.load().count(), 1);
        const std::int64_t t = now();
        if (asking && m_beats != beatsWhenAsked)
            asking = false;
        std::int64_t next;
        if (m_tripped) {
            next = t + limit / 2 + 1; // the beat still asked for will clear it
        } else if (asking) {
            if (t - askedAt >= limit) {
                asking = false;
                m_engine->setInterrupted(true);
                m_tripped = true; // after: a beat in between leaves it to the next one
                if (!m_said.exchange(true))
                    std::fprintf(stderr,
                        "nociception: a movie's script ran for more than %lld ms and was stopped\n",
                        static_cast<long long>(limit));
                next = t + limit / 2 + 1;
            } else {
                next = askedAt + limit;
            }
        } else if (t - m_lastBeat >= limit / 2) {
            asking = true;
            askedAt = t;
            beatsWhenAsked = m_beats;
            QMetaObject::invokeMethod(
                &m_asked, [this] { beat(); }, Qt::QueuedConnection);
            next = t + limit;
        } else {
            next = m_lastBeat + limit / 2;
        }
        m_wake.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::milliseconds(next)));
    }
}

} // namespace noci
