#include "support/pulseserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

QProcessEnvironment serverEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), root + QStringLiteral("/run"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    return env;
}

QProcessEnvironment clientEnvironment(const QString &root)
{
    QProcessEnvironment env = serverEnvironment(root);
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + root + QStringLiteral("/native"));
    return env;
}

bool gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

PulseServer::PulseServer()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
        m_failure = QStringLiteral("pulseaudio is not installed (Debian package pulseaudio)");
        return;
    }
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = m_dir.path();
    for (const char *sub : { "home", "run", "state" }) {
        QDir().mkpath(root + u'/' + QLatin1String(sub));
        QFile::setPermissions(
            root + u'/' + QLatin1String(sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcess p;
    p.setProcessEnvironment(serverEnvironment(root));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("pulseaudio"),
        { QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--system=false"), QStringLiteral("--use-pid-file=yes"),
            QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + root
                + QStringLiteral("/native"),
            QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=noci_null rate=48000 channels=1"),
            QStringLiteral("-L"),
            QStringLiteral("module-remap-source master=noci_null.monitor source_name=noci_capture") });
    if (!p.waitForFinished(15000) || p.exitCode() != 0) {
        m_failure
            = QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
        return;
    }
    QFile pidFile(root + QStringLiteral("/run/pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        m_failure = QStringLiteral("pulseaudio wrote no pid file");
        return;
    }
    m_pid = pid_t(pidFile.readAll().trimmed().toLong());
    if (m_pid <= 0) {
        m_failure = QStringLiteral("pulseaudio wrote no pid");
        return;
    }
    // Ready once a client gets the server's answer.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QProcess info;
        info.setProcessEnvironment(clientEnvironment(root));
        info.start(QStringLiteral("pactl"), { QStringLiteral("info") });
        if (info.waitForFinished(5000) && info.exitCode() == 0 && info.readAll().contains("noci_null"))
            return;
        QThread::msleep(50);
    }
    m_failure = QStringLiteral("pulseaudio started but does not answer pactl");
}

PulseServer::~PulseServer()
{
    stop();
}

bool PulseServer::stop()
{
    if (m_pid <= 0)
        return true;
    ::kill(m_pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!gone(m_pid) && clock.elapsed() < 3000)
        QThread::msleep(10);
    if (!gone(m_pid)) {
        ::kill(m_pid, SIGKILL);
        while (!gone(m_pid) && clock.elapsed() < 6000)
            QThread::msleep(10);
    }
    const bool ok = gone(m_pid);
    m_pid = -1;
    return ok;
}

void PulseServer::useInThisProcess() const
{
    const QProcessEnvironment env = clientEnvironment(m_dir.path());
    // HOME and XDG_CONFIG_HOME too: the client library keeps its cookie there.
    for (const char *name :
        { "PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "HOME", "XDG_CONFIG_HOME" })
        qputenv(name, env.value(QLatin1String(name)).toLocal8Bit());
}

SinkCapture::SinkCapture(const PulseServer &)
{
    // The client environment is this process's once useInThisProcess has run.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("parec"),
        { QStringLiteral("--device=noci_capture"), QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=%1").arg(PulseServer::kRate), QStringLiteral("--channels=1"),
            QStringLiteral("--latency-msec=10") });
    m_process.waitForStarted(5000);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
        [this] { m_data += m_process.readAllStandardOutput(); });
}

SinkCapture::~SinkCapture()
{
    stop();
}

bool SinkCapture::waitForData(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        spinFor(20);
        if (!m_data.isEmpty())
            return true;
    }
    return false;
}

double SinkCapture::capturedMs()
{
    return 1000.0 * double(m_data.size() / 2) / PulseServer::kRate;
}

std::vector<qint16> SinkCapture::samples()
{
    m_data += m_process.readAllStandardOutput();
    std::vector<qint16> s(std::size_t(m_data.size() / 2));
    std::memcpy(s.data(), m_data.constData(), s.size() * 2);
    return s;
}

void SinkCapture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_data += m_process.readAllStandardOutput();
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    m_data += m_process.readAllStandardOutput();
}

std::vector<qint64> onsets(const std::vector<qint16> &samples, int threshold, double quietMs)
{
    std::vector<qint64> found;
    const auto quiet = qint64(quietMs * PulseServer::kRate / 1000.0);
    qint64 lastLoud = -quiet - 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) < threshold)
            continue;
        if (qint64(i) - lastLoud > quiet)
            found.push_back(qint64(i));
        lastLoud = qint64(i);
    }
    return found;
}
