#include "app/language.h"
#include "app/startup.h"
#include "movies/movieplayer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    noci::MoviePlayer::useSoftwareRenderer();
    QApplication app(argc, argv);
    noci::useLanguageOfCommandLineAndSystem();
    return noci::runProgram(app);
}
