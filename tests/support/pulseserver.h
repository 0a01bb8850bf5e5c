#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

#include <sys/types.h>

// A PulseAudio server of the test's own: a socket in a private folder, a null sink and a
// source over its monitor, started as a daemon and ended by its PID.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();

    // Empty when the server runs; otherwise why it could not start.
    [[nodiscard]] const QString &failure() const { return m_failure; }
    [[nodiscard]] pid_t pid() const { return m_pid; }
    // Points this process's Pulse clients at the server.
    void useInThisProcess() const;
    // Ends the server: SIGTERM, then SIGKILL; true once it is gone.
    bool stop();

    static constexpr int kRate = 48000;

private:
    QTemporaryDir m_dir;
    QString m_failure;
    pid_t m_pid = -1;
};

// What the null sink plays, read from its monitor by parec: mono, 16 bits, PulseServer::kRate.
class SinkCapture {
public:
    explicit SinkCapture(const PulseServer &server);
    ~SinkCapture();

    // Waits until the null sink delivers data (it starts about 1.3 s after the capture does);
    // false after timeoutMs.
    bool waitForData(int timeoutMs);
    // Milliseconds of sound captured so far.
    [[nodiscard]] double capturedMs();
    [[nodiscard]] std::vector<qint16> samples(); // everything captured so far
    void stop();

private:
    QProcess m_process;
    QByteArray m_data;
};

// The first samples of the clicks in a capture: a sample at least `threshold` loud after at
// least `quietMs` without one.
[[nodiscard]] std::vector<qint64> onsets(const std::vector<qint16> &samples, int threshold, double quietMs);

// Runs the event loop for ms milliseconds (QTest::qWait sleeps in 10 ms steps).
void spinFor(int ms);
