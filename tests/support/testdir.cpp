#include "support/testdir.h"

#include <QFile>
#include <stdexcept>

TestDir::TestDir()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

void TestDir::write(const QString &name, const QByteArray &content) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}

void TestDir::copyShipped(const QString &name) const
{
    QFile::remove(file(name));
    if (!QFile::copy(QStringLiteral(NOCI_DATA_DIR "/") + name, file(name)))
        throw std::runtime_error("cannot copy " + name.toStdString());
}
