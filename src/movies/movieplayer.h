#pragma once

#include "model/error.h"

#include <QHash>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QString>

#include <chrono>

namespace noci {

class PlayerError : public Error {
public:
    explicit PlayerError(const QString &message)
        : Error(message.toStdString())
    {
    }
};

// Plays a movie: a QML document whose root Item declares its stage size, optionally
// `bool playing`, its variables as properties and `signal fsCommand(string command, string args)`.
class MoviePlayer : public QQuickWidget {
    Q_OBJECT
public:
    explicit MoviePlayer(const QString &name, QWidget *parent = nullptr);
    ~MoviePlayer() override;

    // Drops the current movie and loads the one at path; a movie that cannot be loaded leaves a
    // notice in the player's area, its errors on standard error.
    void setMovie(const QString &path);
    const QString &movie() const { return m_path; }

    void Play();
    void Stop();
    [[nodiscard]] QString GetVariable(const QString &name) const;
    void SetVariable(const QString &name, const QString &value);
    void takeFocus();

    QQuickItem *movieRoot() const { return m_root; }

    // A player whose movies must send commands says so on standard error when one declares none.
    void setExpectsCommands(bool expects) { m_expectsCommands = expects; }
    QString notice() const;

    // Everything that plays movies draws with Qt Quick's software renderer; call before the
    // first player is made.
    static void useSoftwareRenderer();

    // How long a movie's script may run before it is interrupted; gives the previous limit.
    static std::chrono::milliseconds setScriptTimeLimit(std::chrono::milliseconds limit);

signals:
    void OnFSCommand(const QString &command, const QString &args);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void deliverCommand(const QString &command, const QString &args);

private:
    void dropMovie();
    void warnNoCommands(const QObject *root, const QString &path);
    void setNotice(const QString &text);
    void fitStage();
    QQuickItem *stage() const;
    // The root's property name, looked up once per movie; invalid when it has none.
    QQmlProperty variable(const QString &name) const;

    QString m_path;
    QPointer<QQuickItem> m_root;
    bool m_expectsCommands = false;
    mutable QHash<QString, QQmlProperty> m_variables; // of m_root
};

} // namespace noci
