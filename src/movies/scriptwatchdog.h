#pragma once

#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class QJSEngine;

namespace noci {

// Interrupts the engine's scripts when the thread that runs them has neither come back to its
// event loop nor called beat() for longer than the limit: an endless loop in a movie must not
// freeze the program. Says so on standard error once, until reportAgain().
class ScriptWatchdog {
public:
    ScriptWatchdog(QJSEngine *engine, std::chrono::milliseconds limit);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    // From the engine's thread: its scripts are not stuck; lets them run again after an interruption.
    void beat();
    // A new movie: its first interruption is said too.
    void reportAgain() { m_said = false; }
    void setLimit(std::chrono::milliseconds limit) { m_limit = limit; }
    std::chrono::milliseconds limit() const { return m_limit; }

private:
    void watch();
    static std::int64_t now();

    QJSEngine *m_engine;
    std::atomic<std::chrono::milliseconds> m_limit;
    std::atomic<std::int64_t> m_lastBeat;
    std::atomic<bool> m_tripped { false };
    std::atomic<bool> m_said { false };
    QTimer m_beats;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace noci
