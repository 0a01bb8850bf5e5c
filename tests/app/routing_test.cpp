#include "fixture.h"

#include <QKeyEvent>
#include <QTimer>

using namespace noci;

namespace {

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

struct RoutingTest : AppTest {
    void SetUp() override
    {
        writeDefaultFiles();
        dir.write(QStringLiteral("aide.qml"), kPanelQml);
        dir.write(QStringLiteral("limites.qml"), kPanelQml);
        start();
    }
    // Presses a key in the forearm's player, which holds the focus after the activation.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
    {
        QWidget *target = form->FlashXP;
        QKeyEvent shortcut(QEvent::ShortcutOverride, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(target, &shortcut);
        QKeyEvent down(QEvent::KeyPress, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(target, &down);
    }
    // Opens nothing: the viewer, if it opens, is closed again at once and its movie noted.
    QString viewerMovieAfter(const std::function<void()> &action)
    {
        QString shown;
        QObject scope; // drops the check when no viewer opened
        QTimer::singleShot(0, &scope, [&] {
            shown = viewer->Flash->movie();
            viewer->Quitter1Click(viewer.get());
        });
        action();
        return shown;
    }
};

} // namespace

TEST_F(RoutingTest, EachPanelCommandRunsItsHandler)
{
    struct Case {
        const char *command;
        std::function<void(RoutingTest &)> check;
    };
    const Case cases[] = {
        { "fibreIa", [](RoutingTest &t) { EXPECT_TRUE(t.form->MainMenu1.checked(u"fibreIa")); } },
        { "fibreII", [](RoutingTest &t) { EXPECT_TRUE(t.form->MainMenu1.checked(u"fibreII")); } },
        { "echelle1",
            [](RoutingTest &t) {
                EXPECT_EQ(t.form->simulation.unoci.SweepStep, 4);
                EXPECT_TRUE(t.form->MainMenu1.checked(u"Etroite1"));
            } },
        { "echelle2",
            [](RoutingTest &t) {
                EXPECT_EQ(t.form->simulation.unoci.SweepStep, 8);
                EXPECT_TRUE(t.form->MainMenu1.checked(u"Normale1"));
            } },
        { "echelle3",
            [](RoutingTest &t) {
                EXPECT_EQ(t.form->simulation.unoci.SweepStep, 12);
                EXPECT_TRUE(t.form->MainMenu1.checked(u"Large1"));
            } },
        { "echelle4",
            [](RoutingTest &t) {
                EXPECT_EQ(t.form->simulation.unoci.SweepStep, 16);
                EXPECT_TRUE(t.form->MainMenu1.checked(u"tlarge1"));
            } },
        { "startrecord", [](RoutingTest &t) { EXPECT_TRUE(t.form->simulation.unoci.Recording); } },
        { "pauserecord", [](RoutingTest &t) { EXPECT_FALSE(t.form->simulation.unoci.Recording); } },
        { "pauserecord", [](RoutingTest &t) { EXPECT_TRUE(t.form->simulation.unoci.Recording); } },
        { "stoprecord", [](RoutingTest &t) { EXPECT_FALSE(t.form->simulation.unoci.Recording); } },
        { "aide",
            [](RoutingTest &t) {
                EXPECT_TRUE(t.viewerMovieAfter([&] {
                                 t.sendCommand(QStringLiteral("aide"));
                             }).endsWith(u"/aide.qml"));
            } },
        { "limites",
            [](RoutingTest &t) {
                EXPECT_TRUE(t.viewerMovieAfter([&] {
                                 t.sendCommand(QStringLiteral("limites"));
                             }).endsWith(u"/limites.qml"));
            } },
        { "son",
            [](RoutingTest &t) {
                EXPECT_FALSE(t.form->MainMenu1.checked(u"Son1"));
                EXPECT_FALSE(t.form->soundView().on());
            } },
        { "quitter", [](RoutingTest &t) { EXPECT_FALSE(t.form->isVisible()); } },
    };
    for (const auto &c : cases) {
        const QString command = QString::fromLatin1(c.command);
        if (command != u"aide" && command != u"limites") {
            tick(2);
            sendCommand(command, QStringLiteral("ignored args"));
            if (command != u"pauserecord" && command != u"quitter" && command != u"son") {
                EXPECT_EQ(form->simulation.sweep().SweepPos, 0) << c.command << ": screens cleared";
            }
        }
        c.check(*this);
    }
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(RoutingTest, OtherTextsDoNothing)
{
    for (const char *text : { "Aide", "AIDE", " aide", "aide ", "startrecord ", "StartRecord", "Quitter", "",
             "Charger1", "Reset", "EffacerEcran", "showschema" }) {
        tick(2);
        sendCommand(QString::fromLatin1(text));
        EXPECT_FALSE(form->simulation.unoci.Recording) << text;
        EXPECT_EQ(form->simulation.sweep().SweepPos, 0) << text;
        EXPECT_TRUE(form->isVisible()) << text;
        EXPECT_FALSE(viewer->isVisible()) << text;
    }
    sendCommand(QStringLiteral("startrecord"), QStringLiteral("quitter aide"));
    EXPECT_TRUE(form->simulation.unoci.Recording) << "args are never read";
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(RoutingTest, KeysRunTheirItemsWhileTheForearmHasTheFocus)
{
    press(Qt::Key_Return);
    EXPECT_TRUE(form->simulation.unoci.Recording);
    tick(3);
    press(Qt::Key_Space);
    EXPECT_FALSE(form->simulation.unoci.Recording);
    EXPECT_EQ(form->simulation.sweep().SweepPos, 24);
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_TRUE(form->simulation.unoci.Recording) << "every auto-repeated key-down toggles";
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->simulation.unoci.Recording);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form->simulation.unoci.Recording) << "the keypad's Enter too";

    form->stop1Click(form.get());
    press(Qt::Key_Return, Qt::ShiftModifier);
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_Return, Qt::AltModifier);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(form->simulation.unoci.Recording) << "only bare keys";
}

TEST_F(RoutingTest, F1OpensTheHelpAndModifiedF1DoesNot)
{
    EXPECT_EQ(viewerMovieAfter([&] { press(Qt::Key_F1, Qt::AltModifier); }), QString());
    EXPECT_TRUE(viewerMovieAfter([&] { press(Qt::Key_F1); }).endsWith(u"/aide.qml"));
}

TEST_F(RoutingTest, F5RefreshesTheScreensThoughNoMenuEntryShowsIt)
{
    ASSERT_FALSE(action("Tampon1")->isVisible());
    PaintCounter counter;
    form->clientArea->installEventFilter(&counter);
    press(Qt::Key_F5);
    EXPECT_EQ(counter.paints, 1) << "painted at once";
    press(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(counter.paints, 1);
    form->clientArea->removeEventFilter(&counter);
}

TEST_F(RoutingTest, MenuItemsRunTheirHandlers)
{
    action("Demarrer1")->trigger();
    EXPECT_TRUE(form->simulation.unoci.Recording);
    action("Large1")->trigger();
    EXPECT_EQ(form->simulation.unoci.SweepStep, 12);
    EXPECT_TRUE(action("Large1")->isChecked());
    EXPECT_FALSE(action("Normale1")->isChecked());
    action("blanc1")->trigger();
    EXPECT_FALSE(form->MainMenu1.checked(u"noir1"));
    action("noir1")->trigger();
    EXPECT_TRUE(action("noir1")->isChecked());
    EXPECT_FALSE(action("blanc1")->isChecked());
    EXPECT_TRUE(viewerMovieAfter([&] { action("limites1")->trigger(); }).endsWith(u"/limites.qml"));
    action("Quitter1")->trigger();
    EXPECT_FALSE(form->isVisible());
}

// A panel that declares the choices is told them whenever they change, whoever changed them.
TEST_F(AppTest, ThePanelShowsTheChoicesInForce)
{
    writeDefaultFiles();
    dir.write(QStringLiteral("menu_panel2.qml"), R"(import QtQuick
Item {
    width: 200; height: 400
    signal fsCommand(string command, string args)
    property string fibre: "?"
    property string timebase: "?"
    property string recording: "?"
    property int writes: 0
    onFibreChanged: writes++
    onTimebaseChanged: writes++
    onRecordingChanged: writes++
    function send(command, args) { fsCommand(command, args) }
})");
    start();
    auto panel = [this](const char *name) { return form->FlashMenu->GetVariable(QString::fromLatin1(name)); };
    struct Step {
        std::function<void()> action;
        const char *fibre, *timebase, *recording;
    };
    const Step steps[] = {
        { [] {}, "nociceptive", "echelle2", "stopped" },
        { [this] { action("Large1")->trigger(); }, "nociceptive", "echelle3", "stopped" },
        { [this] { action("Demarrer1")->trigger(); }, "nociceptive", "echelle3", "running" },
        { [this] { action("Reprendrelenregistrement1")->trigger(); }, "nociceptive", "echelle3", "paused" },
        { [this] { sendCommand(QStringLiteral("fibreIa")); }, "somatosensory", "echelle3", "stopped" },
        { [this] { sendCommand(QStringLiteral("pauserecord")); }, "somatosensory", "echelle3", "running" },
        { [this] { action("Etroite1")->trigger(); }, "somatosensory", "echelle1", "running" },
        { [this] { action("stop1")->trigger(); }, "somatosensory", "echelle1", "stopped" },
    };
    int i = 0;
    for (const Step &step : steps) {
        step.action();
        EXPECT_EQ(panel("fibre"), QString::fromLatin1(step.fibre)) << "step " << i;
        EXPECT_EQ(panel("timebase"), QString::fromLatin1(step.timebase)) << "step " << i;
        EXPECT_EQ(panel("recording"), QString::fromLatin1(step.recording)) << "step " << i;
        ++i;
    }
    const QString writes = panel("writes");
    tick(30);
    action("Etroite1")->trigger();
    EXPECT_EQ(panel("writes"), writes) << "ticks and unchanged choices write nothing";
    EXPECT_TRUE(reporter.shown.empty()) << reporter.texts().join(u'|').toStdString();
}
