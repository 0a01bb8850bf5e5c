#include "fixture.h"
#include "support/eventually.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace noci;

namespace {

// A viewer movie whose commands the test sends, and which notes it was played.
constexpr const char *kViewerQml = R"(import QtQuick
Item {
    width: 640; height: 400
    property bool playing: false
    property int plays: 0
    onPlayingChanged: if (playing) plays++
    signal fsCommand(string command, string args)
    function send(command) { fsCommand(command, "") }
})";

// Asks for the schema from inside a signal handler of its own, as a button would.
constexpr const char *kAskSchemaQml = R"(import QtQuick
Item {
    width: 640; height: 400
    signal fsCommand(string command, string args)
    Timer { interval: 20; running: true; onTriggered: fsCommand("showschema", "") }
})";

struct ViewerTest : AppTest {
    void SetUp() override
    {
        writeDefaultFiles();
        for (const char *name : { "aide.qml", "limites.qml", "valmor_schema.qml", "valmor_photo.qml" })
            dir.write(QString::fromLatin1(name), kViewerQml);
        start();
    }
    void viewerSends(const QString &command)
    {
        QMetaObject::invokeMethod(viewer->Flash->movieRoot(), "send", Q_ARG(QVariant, command));
    }
    void keyInViewer(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(viewer->Flash, &down);
    }
    // Runs steps inside the viewer's modal loop; the last one is expected to close it.
    void whileOpen(std::function<void()> steps)
    {
        QTimer::singleShot(0, viewer.get(), [this, steps] {
            steps();
            if (viewer->isVisible()) {
                ADD_FAILURE() << "the viewer is still open";
                viewer->Quitter1Click(viewer.get());
            }
        });
    }
};

} // namespace

TEST_F(ViewerTest, CreatedHiddenAtTheScreensSize)
{
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(viewer->objectName(), QStringLiteral("FormSchema"));
    EXPECT_EQ(viewer->geometry(), QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
    EXPECT_TRUE(viewer->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(viewer->MainMenu1->actions().size(), 1);
    EXPECT_EQ(viewer->MainMenu1->actions()[0]->text(), QStringLiteral("&Quitter"));
    EXPECT_TRUE(viewer->MovieFile.isEmpty());
}

TEST_F(ViewerTest, HelpThenLimits)
{
    whileOpen([&] {
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(viewer->isModal());
        EXPECT_EQ(viewer->Flash->movie(), dir.file(QStringLiteral("aide.qml")));
        EXPECT_EQ(viewer->SchemaDir, dir.path());
        EXPECT_FALSE(viewer->Flash->movieRoot()->property("playing").toBool()) << "played, then stopped";
        EXPECT_EQ(viewer->Flash->movieRoot()->property("plays").toInt(), 1);
        EXPECT_EQ(viewer->Panel1->geometry().bottom(), viewer->height() - 1)
            << "the movie fills the client area";
        viewerSends(QStringLiteral("quitter"));
    });
    form->Obtenirdelaide1Click(form.get());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(form->isVisible()) << "quitter from the viewer closes only the viewer";

    whileOpen([&] {
        EXPECT_EQ(viewer->Flash->movie(), dir.file(QStringLiteral("limites.qml")));
        keyInViewer(Qt::Key_Escape);
    });
    form->limites1Click(form.get());
    EXPECT_FALSE(viewer->isVisible()) << "Escape closes the viewer";
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(ViewerTest, SchemaAndPhotoReplaceTheMovieEachTime)
{
    QPointer<QQuickItem> first, second;
    whileOpen([&] {
        viewerSends(QStringLiteral("showschema"));
        EXPECT_TRUE(eventually([&] {
            return viewer->Flash->movie() == dir.file(QStringLiteral("valmor_schema.qml"));
        })) << "valmor_schema.qml is played";
        first = viewer->Flash->movieRoot();
        EXPECT_TRUE(first->property("playing").toBool()) << "played, not stopped";
        viewerSends(QStringLiteral("showschema"));
        EXPECT_TRUE(eventually([&] { return viewer->Flash->movieRoot() != first; }));
        second = viewer->Flash->movieRoot();
        EXPECT_TRUE(second->property("playing").toBool());
        viewerSends(QStringLiteral("showphoto"));
        EXPECT_TRUE(eventually([&] {
            return viewer->Flash->movie() == dir.file(QStringLiteral("valmor_photo.qml"));
        })) << "valmor_photo.qml is played";
        viewerSends(QStringLiteral("Quitter"));
        viewerSends(QStringLiteral("quitter "));
        EXPECT_TRUE(viewer->isVisible()) << "only the exact text closes";
        viewer->Quitter1Click(viewer.get());
    });
    form->Obtenirdelaide1Click(form.get());
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(ViewerTest, MovieAsksForTheSchemaFromItsOwnHandler)
{
    dir.write(QStringLiteral("aide.qml"), kAskSchemaQml);
    whileOpen([&] {
        EXPECT_TRUE(eventually([&] {
            return viewer->Flash->movie() == dir.file(QStringLiteral("valmor_schema.qml"));
        })) << "valmor_schema.qml is played";
        EXPECT_TRUE(eventually([&] { return viewer->Flash->movieRoot() != nullptr; }));
        viewer->Quitter1Click(viewer.get());
    });
    form->Obtenirdelaide1Click(form.get());
}

TEST_F(ViewerTest, MainWindowTakesNoKeysButTicksGoOn)
{
    form->Demarrer1Click(form.get());
    form->Timer1->start();
    const auto ticksBefore = form->simulation.ticks();
    whileOpen([&] {
        for (int key : { Qt::Key_F1, Qt::Key_F5, Qt::Key_Return, Qt::Key_Space })
            keyInViewer(key);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(form->FlashXP, &down);
        EXPECT_TRUE(form->simulation.unoci.Recording);
        QTest::qWait(450);
        EXPECT_TRUE(viewer->isVisible());
        keyInViewer(Qt::Key_Escape);
    });
    form->Obtenirdelaide1Click(form.get());
    form->Timer1->stop();
    EXPECT_GE(form->simulation.ticks() - ticksBefore, 3u) << "the tick goes on while the viewer is open";
    EXPECT_GT(form->simulation.sweep().SweepPos, 0) << "the recording went on behind it";
    EXPECT_TRUE(form->simulation.unoci.Recording);
}

TEST_F(ViewerTest, ClosingRunsNoActivation)
{
    QQuickItem *forearm = form->FlashXP->movieRoot();
    QQuickItem *panel = form->FlashMenu->movieRoot();
    form->Large1Click(form.get());
    form->fibreIaClick(form.get());
    dir.write(QStringLiteral("c1.crb"), curveText([](int) { return 9; }));
    form->FlashXP->takeFocus();
    QWidget *focus = QApplication::focusWidget();
    whileOpen([&] { viewer->Quitter1Click(viewer.get()); });
    form->Obtenirdelaide1Click(form.get());
    EXPECT_EQ(form->FlashXP->movieRoot(), forearm);
    EXPECT_EQ(form->FlashMenu->movieRoot(), panel);
    EXPECT_EQ(form->simulation.unoci.SweepStep, 12);
    EXPECT_TRUE(form->MainMenu1.checked(u"fibreIa"));
    EXPECT_EQ(form->simulation.unoci.NociceptiveCurve[100], 50);
    EXPECT_EQ(form->focusWidget(), focus) << "the focus returns where it was";
    EXPECT_TRUE(eventually([&] { return QApplication::focusWidget() == focus; })) << "the focus comes back";
}

TEST_F(ViewerTest, QuitterFromThePanelWhileTheViewerIsClosedEndsTheProgram)
{
    sendCommand(QStringLiteral("quitter"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ViewerTest, MovieThatClosesTheViewerWhileItOpens)
{
    dir.write(QStringLiteral("aide.qml"), R"(import QtQuick
Item {
    width: 640; height: 400
    property bool playing: false
    signal fsCommand(string command, string args)
    onPlayingChanged: if (playing) fsCommand("quitter", "")
})");
    form->Obtenirdelaide1Click(form.get());
    EXPECT_FALSE(viewer->isVisible()) << "the opening returned";
    whileOpen([&] {
        EXPECT_EQ(viewer->Flash->movie(), dir.file(QStringLiteral("limites.qml")));
        viewer->Quitter1Click(viewer.get());
    });
    form->limites1Click(form.get());
    EXPECT_FALSE(viewer->isVisible()) << "and the viewer opens again afterwards";
}

TEST_F(ViewerTest, PanelAskingForTheViewerEveryMillisecondWhileItIsOpen)
{
    for (const char *command : { "aide", "limites" }) {
        SCOPED_TRACE(command);
        dir.write(QStringLiteral("flood.qml"),
            QByteArray(R"(import QtQuick
Item {
    width: 200; height: 400
    property bool flooding: false
    property int sent: 0
    signal fsCommand(string command, string args)
    Timer {
        interval: 1; repeat: true; running: parent.flooding
        onTriggered: { parent.sent++; parent.fsCommand(")")
                + command + R"(", "") }
    }
})");
        form->FlashMenu->setMovie(dir.file(QStringLiteral("flood.qml")));
        QQuickItem *panel = form->FlashMenu->movieRoot();
        ASSERT_NE(panel, nullptr);

        // Each modal loop that the viewer runs is one more level of event loop.
        const int base = QThread::currentThread()->loopLevel();
        int deepest = 0;
        QTimer monitor;
        monitor.setInterval(2);
        QWidget *activeAfter = nullptr;
        QWidget *focusAfter = nullptr;
        int quietTicks = 0;
        QObject::connect(&monitor, &QTimer::timeout, [&] {
            deepest = std::max(deepest, QThread::currentThread()->loopLevel() - base);
            if (panel->property("sent").toInt() >= 100)
                panel->setProperty("flooding", false);
            if (panel->property("flooding").toBool() || ++quietTicks < 5)
                return;
            activeAfter = QApplication::activeWindow();
            focusAfter = QApplication::focusWidget();
            monitor.stop();
            viewer->Quitter1Click(viewer.get());
        });
        monitor.start();
        panel->setProperty("flooding", true);
        EXPECT_TRUE(eventually([&] { return viewer->isVisible() || !monitor.isActive(); }));
        EXPECT_FALSE(monitor.isActive()) << "the viewer was closed";
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_EQ(deepest, 1) << "one modal loop however often the panel asks";
        EXPECT_EQ(viewer->Flash->movieRoot()->property("plays").toInt(), 1) << "opened once";
        EXPECT_EQ(activeAfter, viewer.get()) << "the viewer stayed in front";
        EXPECT_EQ(focusAfter, viewer->Flash) << "and kept the keys";
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(AppTest, TheViewerFollowsTheScreen)
{
    writeDefaultFiles();
    start();
    QScreen *screen = QGuiApplication::primaryScreen();
    viewer->setGeometry(0, 0, 300, 200);
    emit screen->geometryChanged(screen->geometry());
    EXPECT_EQ(viewer->geometry().size(), screen->geometry().size());
}
