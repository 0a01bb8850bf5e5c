#include "movies/moviecache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace noci {
namespace {

QByteArray contentHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Beside the compiled file: the hash of the content it was compiled from.
QString sourceRecordPath(const QString &compiled)
{
    return compiled + QStringLiteral(".source");
}

void dropIfStale(const QString &path)
{
    const QByteArray hash = contentHash(path);
    if (hash.isEmpty())
        return;
    const QString compiled = compiledFilePath(path);
    QFile record(sourceRecordPath(compiled));
    if (record.open(QIODevice::ReadOnly) && record.readAll() == hash)
        return;
    record.close();
    QFile::remove(compiled);
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(hash);
}

} // namespace

QString compiledFilePath(const QString &path)
{
    // As Qt 6 names it: the SHA-1 of the local path, in QML_DISK_CACHE_PATH or the cache location.
    const QString local = QUrl::fromLocalFile(path).toLocalFile();
    const QByteArray variable = qgetenv("QML_DISK_CACHE_PATH");
    const QString folder = variable.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/qmlcache/")
        : QString::fromLocal8Bit(variable) + u'/';
    const QString suffix = QFileInfo(local + u'c').completeSuffix();
    return folder
        + QString::fromLatin1(QCryptographicHash::hash(local.toUtf8(), QCryptographicHash::Sha1).toHex())
        + u'.' + suffix;
}

void dropStaleCompiledFiles(const QString &moviePath)
{
    const QFileInfo movie(moviePath);
    const QDir folder = movie.absoluteDir();
    QDir().mkpath(QFileInfo(compiledFilePath(moviePath)).absolutePath());
    // Suffixes compared by hand: a name filter would load the regular expression engine (half
    // a megabyte resident) for this alone.
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (name.endsWith(u".qml", Qt::CaseInsensitive) || name.endsWith(u".js", Qt::CaseInsensitive)
            || name.endsWith(u".mjs", Qt::CaseInsensitive))
            dropIfStale(folder.filePath(name));
    }
}

} // namespace noci
