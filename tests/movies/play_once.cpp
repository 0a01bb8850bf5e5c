// Plays the movie named on the command line in a player of its own and prints the root's
// `version`: a fresh process, as the program is at each start.
#include "movies/movieplayer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    noci::MoviePlayer::useSoftwareRenderer();
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    noci::MoviePlayer player(QStringLiteral("Flash"));
    player.setMovie(QString::fromLocal8Bit(argv[1]));
    if (!player.movieRoot())
        return 1;
    std::printf("%s\n", qPrintable(player.movieRoot()->property("version").toString()));
    return 0;
}
