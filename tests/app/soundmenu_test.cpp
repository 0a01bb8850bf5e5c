#include "fixture.h"

#include <QAction>
#include <QSettings>

namespace {

QVariant storedSound()
{
    return QSettings(QStringLiteral("Nociception"), QStringLiteral("Nociception"))
        .value(QStringLiteral("son"));
}

struct SoundMenuTest : AppTest {
    SoundMenuTest()
    {
        writeDefaultFiles();
        QSettings(QStringLiteral("Nociception"), QStringLiteral("Nociception")).clear();
    }
    void restart()
    {
        viewer.reset();
        form.reset();
        start();
    }
};

} // namespace

// The tests have no sound server: the item says so and the rest runs as ever.
TEST_F(SoundMenuTest, OnByDefaultRememberedBetweenRunsFromTheMenuAndThePanel)
{
    start();
    ASSERT_FALSE(form->soundView().available());
    QAction *item = action("Son1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Son des potentiels d'action (indisponible)"));
    EXPECT_FALSE(item->isEnabled()) << "no sound to be had";
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked()) << "on by default";
    EXPECT_FALSE(storedSound().isValid()) << "nothing stored until the user chooses";

    struct Step {
        const char *how;
        bool after;
    };
    const Step steps[] = { { "menu", false }, { "panel", true }, { "panel", false } };
    for (const Step &s : steps) {
        if (s.how == std::string_view("menu"))
            EXPECT_TRUE(form->runMenuItem(QStringLiteral("Son1")));
        else
            sendCommand(QStringLiteral("son"));
        EXPECT_EQ(form->soundView().on(), s.after) << s.how;
        EXPECT_EQ(form->MainMenu1.checked(u"Son1"), s.after) << s.how;
        EXPECT_EQ(item->isChecked(), s.after) << s.how;
        EXPECT_EQ(storedSound(), QVariant(s.after)) << s.how;
    }

    restart();
    EXPECT_FALSE(form->soundView().on()) << "remembered";
    EXPECT_FALSE(action("Son1")->isChecked());
    sendCommand(QStringLiteral("son"));
    restart();
    EXPECT_TRUE(form->soundView().on());
    EXPECT_TRUE(action("Son1")->isChecked());
    EXPECT_TRUE(reporter.shown.empty()) << "no message box";
}

TEST_F(SoundMenuTest, WithoutAServerARecordingRunsSilently)
{
    start();
    sendCommand(QStringLiteral("startrecord"));
    setForearm("puissance", QStringLiteral("100"));
    tick(30);
    EXPECT_FALSE(form->soundView().sinkOpen());
    EXPECT_EQ(form->recordingLog().size(), 30u) << "every tick plotted";
    sendCommand(QStringLiteral("son"));
    sendCommand(QStringLiteral("son"));
    tick(5);
    EXPECT_EQ(form->recordingLog().size(), 35u);
    EXPECT_TRUE(reporter.shown.empty()) << "no message box";
}
