#include "movies/movieplayer.h"
#include "support/testdir.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace noci;

namespace {

constexpr const char *kTypedQml = R"(import QtQuick
Item {
    width: 400; height: 200
    property int count: 3
    readonly property string fixed: "x"
    property string temperature: "20"
})";

// A temperature that follows another property until something writes it, and a count of its
// changes.
constexpr const char *kBoundQml = R"(import QtQuick
Item {
    width: 400; height: 200
    property string source: "20"
    property string temperature: source
    property int changes: 0
    onTemperatureChanged: changes++
    readonly property string fixed: "x"
})";

// Replies to "go" by asking the player to replace it, from inside its own signal handler.
constexpr const char *kSelfReplacingQml = R"(import QtQuick
Item {
    width: 100; height: 100
    signal fsCommand(string command, string args)
    Timer { interval: 10; running: true; onTriggered: { fsCommand("go", "now"); fsCommand("after", "") } }
})";

struct PlayerTest : ::testing::Test {
    TestDir dir;
    MoviePlayer player { QStringLiteral("FlashXP") };
    void SetUp() override
    {
        player.resize(800, 400);
        player.show();
    }
    void load(const QString &name, const char *qml)
    {
        dir.write(name, qml);
        player.setMovie(dir.file(name));
    }
};

} // namespace

TEST_F(PlayerTest, VariablesAreReadAndWrittenAsText)
{
    load(QStringLiteral("avantbras.qml"), kForearmQml);
    ASSERT_NE(player.movieRoot(), nullptr);
    EXPECT_EQ(player.GetVariable(QStringLiteral("temperature")), QStringLiteral("20"));
    player.SetVariable(QStringLiteral("temperature"), QStringLiteral("37"));
    EXPECT_EQ(player.GetVariable(QStringLiteral("temperature")), QStringLiteral("37"));
    player.SetVariable(QStringLiteral("puissance"), QStringLiteral("37 °C"));
    EXPECT_EQ(player.GetVariable(QStringLiteral("puissance")), QStringLiteral("37 °C"));

    load(QStringLiteral("typed.qml"), kTypedQml);
    EXPECT_EQ(player.GetVariable(QStringLiteral("count")), QStringLiteral("3"));
    player.SetVariable(QStringLiteral("count"), QStringLiteral("12"));
    EXPECT_EQ(player.movieRoot()->property("count").toInt(), 12) << "converted to the declared type";
}

TEST_F(PlayerTest, UndeclaredOrRefusedVariablesRaise)
{
    EXPECT_THROW((void)player.GetVariable(QStringLiteral("temperature")), PlayerError) << "no movie loaded";
    load(QStringLiteral("typed.qml"), kTypedQml);
    EXPECT_THROW((void)player.GetVariable(QStringLiteral("puissance")), PlayerError);
    EXPECT_THROW(player.SetVariable(QStringLiteral("puissance"), QStringLiteral("1")), PlayerError);
    EXPECT_THROW(player.SetVariable(QStringLiteral("fixed"), QStringLiteral("y")), PlayerError);
    try {
        (void)player.GetVariable(QStringLiteral("puissance"));
    } catch (const PlayerError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("puissance"))) << e.what();
    }
}

TEST_F(PlayerTest, WritingTheCurrentValueChangesNothing)
{
    load(QStringLiteral("bound.qml"), kBoundQml);
    QQuickItem *root = player.movieRoot();
    ASSERT_NE(root, nullptr);
    const int changes = root->property("changes").toInt();
    player.SetVariable(QStringLiteral("temperature"), QStringLiteral("20"));
    EXPECT_EQ(root->property("changes").toInt(), changes);
    root->setProperty("source", QStringLiteral("25"));
    EXPECT_EQ(player.GetVariable(QStringLiteral("temperature")), QStringLiteral("25"))
        << "the same value again is not written, so the binding still holds";
    EXPECT_EQ(root->property("changes").toInt(), changes + 1);
    player.SetVariable(QStringLiteral("temperature"), QStringLiteral("30"));
    root->setProperty("source", QStringLiteral("35"));
    EXPECT_EQ(player.GetVariable(QStringLiteral("temperature")), QStringLiteral("30"))
        << "a new value is written";
    EXPECT_EQ(root->property("changes").toInt(), changes + 2);
    EXPECT_THROW(player.SetVariable(QStringLiteral("fixed"), QStringLiteral("x")), PlayerError)
        << "a read-only variable refuses even its own value";
}

// The variables are looked up once per movie: each movie loaded answers with its own.
TEST_F(PlayerTest, VariablesFollowTheMovieLoaded)
{
    struct Case {
        const char *file;
        const char *qml;
        const char *temperature; // nullptr: no such variable
    };
    const Case cases[] = {
        { "avantbras.qml", kForearmQml, "20" },
        { "bound.qml", kBoundQml, "20" },
        { "typed.qml", kTypedQml, "20" },
        { "selfreplacing.qml", kSelfReplacingQml, nullptr },
        { "avantbras.qml", kForearmQml, "20" },
    };
    int loaded = 0;
    for (const Case &c : cases) {
        load(QString::fromLatin1(c.file), c.qml);
        ++loaded;
        const QString name = QStringLiteral("temperature");
        if (!c.temperature) {
            EXPECT_THROW((void)player.GetVariable(name), PlayerError) << c.file;
            EXPECT_THROW(player.SetVariable(name, QStringLiteral("1")), PlayerError) << c.file;
            continue;
        }
        EXPECT_EQ(player.GetVariable(name), QString::fromLatin1(c.temperature)) << c.file;
        const QString value = QString::number(40 + loaded);
        player.SetVariable(name, value);
        EXPECT_EQ(player.movieRoot()->property("temperature").toString(), value) << c.file;
    }
    player.setMovie(dir.file(QStringLiteral("missing.qml")));
    EXPECT_THROW((void)player.GetVariable(QStringLiteral("temperature")), PlayerError) << "no movie loaded";
}

TEST_F(PlayerTest, PlayAndStopSetPlayingWhenDeclared)
{
    load(QStringLiteral("avantbras.qml"), kForearmQml);
    player.Play();
    EXPECT_TRUE(player.movieRoot()->property("playing").toBool());
    player.Stop();
    EXPECT_FALSE(player.movieRoot()->property("playing").toBool());
    load(QStringLiteral("typed.qml"), kTypedQml);
    EXPECT_NO_THROW(player.Play());
}

TEST_F(PlayerTest, CommandsDeliveredSynchronouslyWithBothTexts)
{
    load(QStringLiteral("menu_panel2.qml"), kPanelQml);
    QSignalSpy spy(&player, &MoviePlayer::OnFSCommand);
    QMetaObject::invokeMethod(player.movieRoot(), "send", Q_ARG(QVariant, QStringLiteral("startrecord")),
        Q_ARG(QVariant, QStringLiteral("x y")));
    ASSERT_EQ(spy.count(), 1) << "delivered before send() returned";
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("startrecord"));
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("x y"));
}

TEST_F(PlayerTest, MovieReplacedFromItsOwnCommand)
{
    dir.write(QStringLiteral("next.qml"), kForearmQml);
    QStringList seen;
    QObject::connect(&player, &MoviePlayer::OnFSCommand, [&](const QString &command, const QString &) {
        seen << command;
        if (command == u"go")
            player.setMovie(dir.file(QStringLiteral("next.qml")));
    });
    load(QStringLiteral("self.qml"), kSelfReplacingQml);
    QTRY_VERIFY_WITH_TIMEOUT(player.movie().endsWith(u"next.qml"), 2000);
    QTest::qWait(50);
    ASSERT_NE(player.movieRoot(), nullptr);
    EXPECT_EQ(player.GetVariable(QStringLiteral("temperature")), QStringLiteral("20"));
    EXPECT_EQ(seen, QStringList { QStringLiteral("go") }) << "the dropped movie's later commands go nowhere";
}

TEST_F(PlayerTest, MoviesThatCannotBeLoadedLeaveANotice)
{
    player.setMovie(dir.file(QStringLiteral("absent.qml")));
    EXPECT_EQ(player.movieRoot(), nullptr);
    EXPECT_TRUE(player.notice().contains(QStringLiteral("absent.qml"))) << player.notice().toStdString();

    load(QStringLiteral("broken.qml"), "import QtQuick\nItem { width: \n");
    EXPECT_EQ(player.movieRoot(), nullptr);
    EXPECT_TRUE(player.notice().contains(QStringLiteral("broken.qml")));

    load(QStringLiteral("notitem.qml"), "import QtQml\nQtObject { property string temperature: \"1\" }\n");
    EXPECT_EQ(player.movieRoot(), nullptr);
    EXPECT_THROW((void)player.GetVariable(QStringLiteral("temperature")), PlayerError);

    load(QStringLiteral("avantbras.qml"), kForearmQml);
    EXPECT_NE(player.movieRoot(), nullptr);
    EXPECT_TRUE(player.notice().isEmpty()) << "a good movie clears the notice";
}

TEST_F(PlayerTest, StageScaledToFitAndCentred)
{
    load(QStringLiteral("avantbras.qml"), kForearmQml); // a 400 × 200 stage
    struct Case {
        QSize area;
        qreal scale;
        QPointF offset;
    };
    const Case cases[] = { { { 800, 400 }, 2.0, { 0, 0 } }, { { 800, 600 }, 2.0, { 0, 100 } },
        { { 200, 400 }, 0.5, { 0, 150 } }, { { 1000, 400 }, 2.0, { 100, 0 } } };
    for (const auto &c : cases) {
        player.resize(c.area);
        QQuickItem *root = player.movieRoot();
        EXPECT_DOUBLE_EQ(root->scale(), c.scale) << c.area.width() << "x" << c.area.height();
        const QPointF topLeft = root->mapToScene(QPointF(0, 0));
        EXPECT_EQ(topLeft, c.offset) << c.area.width() << "x" << c.area.height();
    }
}
