#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder to hold the movies and curves a test writes.
class TestDir {
public:
    TestDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &content) const;
    // Copies a file of the shipped data folder.
    void copyShipped(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// The forearm a test drives: both variables as strings, and `playing`.
inline constexpr const char *kForearmQml = R"(import QtQuick
Item {
    width: 400; height: 200
    property bool playing: false
    property string temperature: "20"
    property string puissance: "0"
    signal fsCommand(string command, string args)
})";

// A panel whose sent() function the test calls to send a command.
inline constexpr const char *kPanelQml = R"(import QtQuick
Item {
    width: 200; height: 400
    property bool playing: false
    signal fsCommand(string command, string args)
    function send(command, args) { fsCommand(command, args) }
})";
