#include "fixture.h"

#include "app/focuschain.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

using namespace noci;

// Readable failures.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A movie of buttons that Tab reaches, named by objectName, and a hidden one it skips.
QByteArray buttonsMovie(const char *extra, std::initializer_list<const char *> names)
{
    QByteArray qml = "import QtQuick\nItem {\n width: 200; height: 400\n property bool playing: false\n"
                     " property string temperature: \"20\"\n property string puissance: \"0\"\n"
                     " signal fsCommand(string command, string args)\n";
    qml += extra;
    int y = 0;
    for (const char *name : names) {
        qml += " Rectangle { objectName: \"" + QByteArray(name) + "\"; y: " + QByteArray::number(y)
            + "; width: 50; height: 20; activeFocusOnTab: true }\n";
        y += 30;
    }
    qml += " Rectangle { objectName: \"hidden\"; visible: false; activeFocusOnTab: true }\n}\n";
    return qml;
}

struct FocusTest : AppTest {
    void startWith(std::initializer_list<const char *> forearm, std::initializer_list<const char *> panel)
    {
        writeDefaultFiles();
        dir.write(QStringLiteral("avantbras.qml"), buttonsMovie("", forearm));
        dir.write(QStringLiteral("menu_panel2.qml"),
            buttonsMovie(" function send(command, args) { fsCommand(command, args) }\n", panel));
        start();
    }
    // A real key press to the widget that holds the focus, as the window system sends it.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget *target = nullptr)
    {
        if (!target)
            target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Press, target, static_cast<Qt::Key>(key), QString(), mods);
        QTest::sendKeyEvent(QTest::Release, target, static_cast<Qt::Key>(key), QString(), mods);
    }
    // "player/control" for the control that has the keyboard focus.
    static QString focused(QWidget *widget = QApplication::focusWidget())
    {
        auto *player = qobject_cast<MoviePlayer *>(widget);
        if (!player)
            return QStringLiteral("no player");
        QQuickItem *item = player->quickWindow()->activeFocusItem();
        return player->objectName() + u'/' + (item ? item->objectName() : QString());
    }
    // The focus after each Tab (or Shift+Tab) in turn.
    QStringList after(int presses, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QStringList seen;
        for (int i = 0; i < presses; ++i) {
            press(Qt::Key_Tab, mods);
            seen << focused();
        }
        return seen;
    }
};

} // namespace

TEST_F(FocusTest, TabGoesOnFromTheForearmToThePanelAndBack)
{
    startWith({ "slider" }, { "b1", "b2", "b3" });
    ASSERT_TRUE(focused().startsWith(u"FlashXP/")) << "the forearm has the focus after the activation";
    EXPECT_EQ(after(6),
        QStringList({ "FlashXP/slider", "FlashMenu/b1", "FlashMenu/b2", "FlashMenu/b3", "FlashXP/slider",
            "FlashMenu/b1" }));
    EXPECT_EQ(after(5, Qt::ShiftModifier),
        QStringList({ "FlashXP/slider", "FlashMenu/b3", "FlashMenu/b2", "FlashMenu/b1", "FlashXP/slider" }));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), u"FlashMenu/b3") << "Backtab, as X11 sends Shift+Tab";
}

TEST_F(FocusTest, OnlyThePlayerWithTheFocusHasAFocusedControl)
{
    startWith({ "slider" }, { "b1", "b2" });
    auto *slider = form->FlashXP->movieRoot()->findChild<QQuickItem *>(QStringLiteral("slider"));
    auto *b1 = form->FlashMenu->movieRoot()->findChild<QQuickItem *>(QStringLiteral("b1"));
    ASSERT_TRUE(slider && b1);
    press(Qt::Key_Tab);
    EXPECT_TRUE(slider->hasActiveFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(b1->hasActiveFocus());
    EXPECT_FALSE(slider->hasActiveFocus()) << "its focus ring would still show";
    form->FlashXP->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(slider->hasActiveFocus()) << "back on the control it had";
    EXPECT_FALSE(b1->hasActiveFocus());
}

// Without a window manager Qt sends no focus events: a click moves the focused control too.
TEST_F(FocusTest, AClickOnAPlayerTakesTheFocusedControlFromTheOther)
{
    startWith({ "slider" }, { "b1", "b2" });
    auto *slider = form->FlashXP->movieRoot()->findChild<QQuickItem *>(QStringLiteral("slider"));
    auto *b1 = form->FlashMenu->movieRoot()->findChild<QQuickItem *>(QStringLiteral("b1"));
    ASSERT_TRUE(slider && b1);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(b1->hasActiveFocus());
    QTest::mousePress(form->FlashXP, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(form->FlashXP, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_FALSE(b1->hasActiveFocus()) << "its ring would stay on the panel";
    EXPECT_TRUE(slider->hasActiveFocus());
}

TEST_F(FocusTest, ModifiedTabStaysWhereItIs)
{
    startWith({ "slider" }, { "b1" });
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), u"FlashXP/slider");
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(focused(), u"FlashXP/slider");
}

// Such a movie may still take keys of its own.
TEST_F(FocusTest, AMovieWithoutControlsTakesTheFocusAsAWholeAndGivesItOn)
{
    startWith({}, { "b1", "b2" });
    EXPECT_EQ(after(4), QStringList({ "FlashMenu/b1", "FlashMenu/b2", "FlashXP/", "FlashMenu/b1" }));
    EXPECT_EQ(after(2, Qt::ShiftModifier), QStringList({ "FlashXP/", "FlashMenu/b2" }));
    EXPECT_EQ(FocusChain::tabItems(*form->FlashXP).size(), 0U);
    EXPECT_EQ(FocusChain::tabItems(*form->FlashMenu).size(), 2U) << "the hidden one is not counted";
}

TEST_F(FocusTest, TheShortcutsReachTheMenuWhereverTabLeftTheFocus)
{
    startWith({ "slider" }, { "b1", "b2" });
    after(2);
    ASSERT_EQ(focused(), u"FlashMenu/b1");
    press(Qt::Key_Return);
    EXPECT_TRUE(form->simulation.unoci.Recording);
    tick(2);
    press(Qt::Key_Space);
    EXPECT_FALSE(form->simulation.unoci.Recording);
    EXPECT_EQ(form->simulation.state(), RecordingState::Paused);
    press(Qt::Key_Escape);
    EXPECT_EQ(form->simulation.state(), RecordingState::Stopped);
    EXPECT_EQ(focused(), u"FlashMenu/b1") << "the shortcuts leave the focus alone";

    QString shown;
    QTimer::singleShot(0, viewer.get(), [&] {
        shown = viewer->Flash->movie();
        viewer->Quitter1Click(viewer.get());
    });
    dir.write(QStringLiteral("aide.qml"), buttonsMovie("", { "v1" }));
    press(Qt::Key_F1);
    EXPECT_TRUE(shown.endsWith(u"/aide.qml"));
    EXPECT_EQ(form->focusWidget(), form->FlashMenu) << "the focus comes back from the help";
}
