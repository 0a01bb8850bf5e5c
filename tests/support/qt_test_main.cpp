#include "movies/movieplayer.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The remembered choices go to a folder of the run's own, never the user's settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    noci::MoviePlayer::useSoftwareRenderer();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's preference goes to a folder of the run's own, never the user's.
    const QTemporaryDir settings;
    for (auto format : { QSettings::NativeFormat, QSettings::IniFormat })
        for (auto scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
