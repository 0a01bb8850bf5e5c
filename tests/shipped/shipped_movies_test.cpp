// The movies shipped in data/, loaded as the player loads them, under the software renderer.

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

QStringList g_messages;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // Said by Qt about this machine's session, not about a movie.
    if (text.startsWith(u"QStandardPaths:"))
        return;
    g_messages << text;
}

QString dataFile(const char *name)
{
    return QStringLiteral(NOCI_DATA_DIR "/") + QString::fromUtf8(name);
}

QString sourceText(const char *name)
{
    QFile source(dataFile(name));
    return source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : QString();
}

void collectItems(QQuickItem *item, QList<QQuickItem *> &out)
{
    out << item;
    for (QQuickItem *child : item->childItems())
        collectItems(child, out);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> all;
    collectItems(root, all);
    for (QQuickItem *item : all)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

bool shown(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    return true;
}

// A movie as the player holds it: created by its own engine and shown in a window the size of
// its stage.
class Movie
{
public:
    explicit Movie(const char *file)
    {
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(dataFile(file)), QQmlComponent::PreferSynchronous);
        m_object.reset(component.create());
        errors = component.errorString();
        root = qobject_cast<QQuickItem *>(m_object.get());
        if (!root)
            return;
        window.resize(std::max(1, qCeil(root->width())), std::max(1, qCeil(root->height())));
        window.setColor(Qt::black);
        root->setParentItem(window.contentItem());
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        if (root->metaObject()->indexOfSignal("fsCommand(QString,QString)") >= 0)
            commands = std::make_unique<QSignalSpy>(root, SIGNAL(fsCommand(QString, QString)));
        settle();
    }

    void settle()
    {
        QTest::qWait(20);
        (void)window.grabWindow(); // polishes and lays out every item
    }

    QQuickItem *item(const char *name) const { return findItem(root, QString::fromUtf8(name)); }

    QPoint centreOf(const QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(const QQuickItem *item) { click(centreOf(item)); }

    void click(QPoint at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    QList<QQuickItem *> items() const
    {
        QList<QQuickItem *> all;
        collectItems(root, all);
        return all;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (QQuickItem *item : items())
            if (item->inherits("QQuickText") && shown(item))
                texts << item->property("text").toString();
        return texts;
    }

    bool showsText(const QString &text) const { return shownTexts().contains(text); }

    QString read(const char *name) const { return root->property(name).toString(); }
    void write(const char *name, const QString &value)
    {
        root->setProperty(name, value);
        QCoreApplication::processEvents();
    }

    QString errors;
    QQuickItem *root = nullptr;
    bool exposed = false;
    QQuickWindow window;
    std::unique_ptr<QSignalSpy> commands;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_object;
};

// Every test fails on any warning a movie gives meanwhile.
class QuietMovies : public ::testing::Test
{
protected:
    void SetUp() override { g_messages.clear(); }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u'\n').toStdString();
    }
};

struct MovieCase
{
    const char *file;
    QSizeF small;  // the area the player gives it at 1024 × 768
    QSizeF large;  // and at 1920 × 1080
    bool sendsCommands;
};

const MovieCase kMovies[] = {
    {"avantbras.qml", {680, 370}, {1278, 525}, false},
    {"menu_panel2.qml", {339, 740}, {638, 1053}, true},
    {"aide.qml", {1024, 743}, {1920, 1055}, true},
    {"limites.qml", {1024, 743}, {1920, 1055}, true},
    {"valmor_schema.qml", {1024, 743}, {1920, 1055}, true},
    {"valmor_photo.qml", {1024, 743}, {1920, 1055}, true},
};

void PrintTo(const MovieCase &movie, std::ostream *os)
{
    *os << movie.file;
}

std::string movieName(const ::testing::TestParamInfo<MovieCase> &info)
{
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class EveryMovie : public QuietMovies, public ::testing::WithParamInterface<MovieCase>
{};

TEST_P(EveryMovie, LoadsAndKeepsThePlayersContract)
{
    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    EXPECT_TRUE(movie.exposed);
    EXPECT_GT(movie.root->width(), 0);
    EXPECT_GT(movie.root->height(), 0);

    const QMetaObject *meta = movie.root->metaObject();
    const int playing = meta->indexOfProperty("playing");
    ASSERT_GE(playing, 0) << "no playing property";
    EXPECT_EQ(meta->property(playing).metaType().id(), QMetaType::Bool);
    if (GetParam().sendsCommands) {
        EXPECT_NE(movie.commands, nullptr) << "no fsCommand(string, string) signal";
    }

    for (bool on : {true, false, true, false}) {
        movie.root->setProperty("playing", on);
        QTest::qWait(30);
    }
}

TEST_P(EveryMovie, NeedsNothingTheSoftwareRendererLacks)
{
    const QString text = sourceText(GetParam().file);
    ASSERT_FALSE(text.isEmpty());
    static const QRegularExpression importLine(QStringLiteral(R"(^\s*import\s+([\w.]+))"),
                                               QRegularExpression::MultilineOption);
    const QSet<QString> installed{QStringLiteral("QtQuick"), QStringLiteral("QtQuick.Shapes")};
    for (auto match = importLine.globalMatch(text); match.hasNext();) {
        const QString module = match.next().captured(1);
        EXPECT_TRUE(installed.contains(module)) << "imports " << module.toStdString();
    }

    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    for (QQuickItem *item : movie.items()) {
        const char *type = item->metaObject()->className();
        EXPECT_FALSE(item->inherits("QQuickShaderEffect") || item->inherits("QQuickParticleSystem")
                     || item->inherits("QQuickItemParticle"))
            << type;
        auto *layer = item->property("layer").value<QObject *>();
        EXPECT_FALSE(layer && layer->property("enabled").toBool()) << type << " has a layer";
    }
}

// Qt 6.4 never takes a file that declares an inline component from its disk cache: it would
// be compiled again at every start.
TEST_P(EveryMovie, DeclaresNoInlineComponent)
{
    const QString text = sourceText(GetParam().file);
    ASSERT_FALSE(text.isEmpty());
    static const QRegularExpression inlineComponent(QStringLiteral(R"(^\s*component\s+(\w+)\s*:)"),
                                                    QRegularExpression::MultilineOption);
    for (auto match = inlineComponent.globalMatch(text); match.hasNext();)
        ADD_FAILURE() << "declares component " << match.next().captured(1).toStdString();
}

// The smallest text as the student sees it, and whether any text is cut, leaves the stage or
// runs into another.
TEST_P(EveryMovie, TextIsLegibleAndWhole)
{
    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    const QRectF stage(0, 0, movie.root->width(), movie.root->height());

    struct Shown
    {
        QString text;
        QRectF box;
    };
    std::vector<Shown> texts;
    double smallest = 1e9;
    QString smallestText;
    for (QQuickItem *item : movie.items()) {
        if (!item->inherits("QQuickText") || !shown(item))
            continue;
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty())
            continue;
        double scale = 1;
        for (QQuickItem *p = item; p && p != movie.root; p = p->parentItem())
            scale *= p->scale();
        const double px = QFontInfo(item->property("font").value<QFont>()).pixelSize() * scale;
        if (px < smallest) {
            smallest = px;
            smallestText = text;
        }
        EXPECT_FALSE(item->property("truncated").toBool()) << text.toStdString();

        const double w = item->property("contentWidth").toDouble();
        const double h = item->property("contentHeight").toDouble();
        double x = item->property("leftPadding").toDouble();
        double y = item->property("topPadding").toDouble();
        const int halign = item->property("horizontalAlignment").toInt();
        const int valign = item->property("verticalAlignment").toInt();
        if (halign == Qt::AlignRight)
            x = item->width() - w;
        else if (halign == Qt::AlignHCenter)
            x = (item->width() - w) / 2;
        if (valign == Qt::AlignBottom)
            y = item->height() - h;
        else if (valign == Qt::AlignVCenter)
            y = (item->height() - h) / 2;
        const QRectF box = item->mapRectToItem(movie.root, QRectF(x, y, w, h));
        EXPECT_TRUE(stage.contains(box.adjusted(0.5, 0.5, -0.5, -0.5)))
            << "leaves the stage: " << text.toStdString();
        for (const Shown &other : texts)
            EXPECT_FALSE(other.box.adjusted(1, 1, -1, -1).intersects(box.adjusted(1, 1, -1, -1)))
                << "'" << text.toStdString() << "' runs into '" << other.text.toStdString() << "'";
        texts.push_back({text, box});
    }
    ASSERT_FALSE(texts.empty());

    for (const QSizeF &area : {GetParam().small, GetParam().large}) {
        const double fit = std::min(area.width() / stage.width(), area.height() / stage.height());
        EXPECT_GE(smallest * fit, 11.0) << "'" << smallestText.toStdString() << "' in " << area.width() << " × "
                                        << area.height();
    }
}

TEST_P(EveryMovie, IgnoresThePlayersKeys)
{
    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    const bool forearm = movie.root->metaObject()->indexOfProperty("puissance") >= 0;
    if (forearm)
        movie.write("puissance", QStringLiteral("37"));

    // Once as the player hands it the focus, once after the student clicked in it.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            movie.root->forceActiveFocus();
        } else {
            QList<QQuickItem *> clickable;
            for (QQuickItem *item : movie.items())
                if (item->inherits("QQuickMouseArea") && shown(item))
                    clickable << item;
            ASSERT_FALSE(clickable.isEmpty());
            movie.click(clickable.first());
            if (forearm)
                movie.write("puissance", QStringLiteral("37"));
        }
        if (movie.commands)
            movie.commands->clear();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1, Qt::Key_F5}) {
            QTest::keyClick(&movie.window, key);
            QCoreApplication::processEvents();
            if (movie.commands) {
                EXPECT_EQ(movie.commands->count(), 0) << "key " << key << ", pass " << pass;
            }
            if (forearm) {
                EXPECT_EQ(movie.read("puissance"), QStringLiteral("37")) << "key " << key;
            }
        }
    }
}

// Idle, the program must cost next to nothing: nothing may tick while the movie is stopped.
TEST_P(EveryMovie, StaysStillWhileStopped)
{
    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    if (movie.root->metaObject()->indexOfProperty("puissance") >= 0)
        movie.write("puissance", QStringLiteral("60"));
    movie.root->setProperty("playing", true);
    QTest::qWait(50);
    movie.root->setProperty("playing", false);
    QTest::qWait(50);

    QList<QObject *> objects;
    for (QQuickItem *item : movie.items()) {
        objects << item;
        objects << item->findChildren<QObject *>();
    }
    for (QObject *object : objects) {
        const bool ticks = object->inherits("QQmlTimer") || object->inherits("QQuickAbstractAnimation");
        EXPECT_FALSE(ticks && object->property("running").toBool()) << object->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryMovie, ::testing::ValuesIn(kMovies), movieName);

struct ButtonTable
{
    const char *file;
    std::vector<std::pair<const char *, const char *>> buttons; // objectName → command
};

const ButtonTable kButtons[] = {
    {"menu_panel2.qml",
     {{"btnFibreII", "fibreII"},
      {"btnFibreIa", "fibreIa"},
      {"btnStartrecord", "startrecord"},
      {"btnPauserecord", "pauserecord"},
      {"btnStoprecord", "stoprecord"},
      {"btnEchelle1", "echelle1"},
      {"btnEchelle2", "echelle2"},
      {"btnEchelle3", "echelle3"},
      {"btnEchelle4", "echelle4"},
      {"btnAide", "aide"},
      {"btnLimites", "limites"},
      {"btnQuitter", "quitter"}}},
    {"aide.qml", {{"btnRetour", "quitter"}}},
    {"limites.qml", {{"btnShowschema", "showschema"}, {"btnShowphoto", "showphoto"}, {"btnRetour", "quitter"}}},
    {"valmor_schema.qml", {{"btnShowphoto", "showphoto"}, {"btnRetour", "quitter"}}},
    {"valmor_photo.qml", {{"btnShowschema", "showschema"}, {"btnRetour", "quitter"}}},
};

void PrintTo(const ButtonTable &table, std::ostream *os)
{
    *os << table.file;
}

std::string tableName(const ::testing::TestParamInfo<ButtonTable> &info)
{
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}

class Buttons : public QuietMovies, public ::testing::WithParamInterface<ButtonTable>
{};

// The name of the button a mouse area belongs to.
QString owner(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            return item->objectName();
    return {};
}

TEST_P(Buttons, EachClickSendsExactlyItsCommand)
{
    Movie movie(GetParam().file);
    ASSERT_NE(movie.root, nullptr) << movie.errors.toStdString();
    ASSERT_NE(movie.commands, nullptr);

    QSet<QString> expected;
    for (const auto &[name, command] : GetParam().buttons)
        expected << QString::fromUtf8(name);
    QSet<QString> clickable;
    for (QQuickItem *item : movie.items())
        if (item->inherits("QQuickMouseArea"))
            clickable << owner(item);
    EXPECT_EQ(clickable, expected) << "every clickable area is a button of the table";

    const QRectF window(0, 0, movie.window.width(), movie.window.height());
    for (const auto &[name, command] : GetParam().buttons) {
        SCOPED_TRACE(name);
        QQuickItem *button = movie.item(name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(shown(button));
        EXPECT_TRUE(window.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))));
        movie.commands->clear();
        movie.click(button);
        ASSERT_EQ(movie.commands->count(), 1);
        const QList<QVariant> sent = movie.commands->takeFirst();
        EXPECT_EQ(sent.at(0).toString(), QString::fromUtf8(command));
        EXPECT_EQ(sent.at(1).toString(), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Buttons, ::testing::ValuesIn(kButtons), tableName);

class CommandPanel : public QuietMovies
{};

TEST_F(CommandPanel, MarksItsOwnFibreAndTimebase)
{
    Movie panel("menu_panel2.qml");
    ASSERT_NE(panel.root, nullptr) << panel.errors.toStdString();
    const char *marks[] = {"btnFibreII", "btnFibreIa", "btnEchelle1", "btnEchelle2", "btnEchelle3", "btnEchelle4"};
    auto marked = [&] {
        QStringList on;
        for (const char *name : marks)
            if (panel.item(name)->property("selected").toBool())
                on << QString::fromUtf8(name);
        return on.join(u' ');
    };
    EXPECT_EQ(marked(), QStringLiteral("btnFibreII btnEchelle2"));

    const std::pair<const char *, const char *> steps[] = {
        {"btnFibreIa", "btnFibreIa btnEchelle2"},  {"btnEchelle4", "btnFibreIa btnEchelle4"},
        {"btnStartrecord", "btnFibreIa btnEchelle4"}, {"btnEchelle1", "btnFibreIa btnEchelle1"},
        {"btnFibreII", "btnFibreII btnEchelle1"},  {"btnFibreII", "btnFibreII btnEchelle1"},
        {"btnStoprecord", "btnFibreII btnEchelle1"},  {"btnEchelle3", "btnFibreII btnEchelle3"},
    };
    for (const auto &[click, after] : steps) {
        panel.click(panel.item(click));
        EXPECT_EQ(marked(), QString::fromUtf8(after)) << "after " << click;
    }
}

class Forearm : public QuietMovies
{
protected:
    void SetUp() override
    {
        QuietMovies::SetUp();
        movie = std::make_unique<Movie>("avantbras.qml");
        ASSERT_NE(movie->root, nullptr) << movie->errors.toStdString();
    }
    std::unique_ptr<Movie> movie;
};

TEST_F(Forearm, StartsAtTwentyDegreesAndNoPower)
{
    const QMetaObject *meta = movie->root->metaObject();
    for (const char *name : {"temperature", "puissance"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(meta->property(index).metaType().id(), QMetaType::QString) << name;
    }
    EXPECT_EQ(movie->read("temperature"), QStringLiteral("20"));
    EXPECT_EQ(movie->read("puissance"), QStringLiteral("0"));
    EXPECT_TRUE(movie->showsText(QStringLiteral("Puissance : 0 W"))) << movie->shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(movie->showsText(QStringLiteral("Température cutanée : 20 °C")));
}

TEST_F(Forearm, StepButtonsMoveOneWattWithinTheRange)
{
    struct Case
    {
        const char *from;
        const char *button;
        int clicks;
        const char *to;
    };
    const Case cases[] = {
        {"0", "btnMoins", 1, "0"},    {"0", "btnPlus", 1, "1"},    {"0", "btnPlus", 3, "3"},
        {"42", "btnMoins", 2, "40"},  {"99", "btnPlus", 2, "100"}, {"100", "btnPlus", 1, "100"},
        {"1", "btnMoins", 3, "0"},    {"100", "btnMoins", 1, "99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.button + " ×" + std::to_string(c.clicks));
        movie->write("puissance", QString::fromUtf8(c.from));
        QQuickItem *button = movie->item(c.button);
        ASSERT_NE(button, nullptr);
        for (int i = 0; i < c.clicks; ++i)
            movie->click(button);
        EXPECT_EQ(movie->read("puissance"), QString::fromUtf8(c.to));
        EXPECT_TRUE(movie->showsText(QStringLiteral("Puissance : %1 W").arg(QString::fromUtf8(c.to))));
    }
}

TEST_F(Forearm, SliderGivesWholeWattsFromZeroToHundred)
{
    QQuickItem *slider = movie->item("powerSlider");
    ASSERT_NE(slider, nullptr);
    auto at = [&](double x) {
        return slider->mapToScene(QPointF(x, slider->height() / 2)).toPoint();
    };
    static const QRegularExpression whole(QStringLiteral("^(0|[1-9][0-9]*)$"));
    auto watts = [&] {
        const QString value = movie->read("puissance");
        EXPECT_TRUE(whole.match(value).hasMatch()) << value.toStdString();
        return value.toInt();
    };

    movie->click(at(1));
    EXPECT_EQ(watts(), 0);
    movie->click(at(slider->width() - 1));
    EXPECT_EQ(watts(), 100);
    movie->click(at(slider->width() / 2));
    EXPECT_NEAR(watts(), 50, 2);

    QTest::mousePress(&movie->window, Qt::LeftButton, Qt::NoModifier, at(1));
    EXPECT_EQ(watts(), 0);
    int last = 0;
    for (int step = 1; step <= 22; ++step) {
        QTest::mouseMove(&movie->window, at(slider->width() * step / 20.0));
        QCoreApplication::processEvents();
        const int now = watts();
        EXPECT_GE(now, last);
        EXPECT_LE(now, 100);
        last = now;
    }
    EXPECT_EQ(last, 100) << "dragged past the right end";
    QTest::mouseMove(&movie->window, at(-40));
    QCoreApplication::processEvents();
    EXPECT_EQ(watts(), 0) << "dragged past the left end";
    QTest::mouseRelease(&movie->window, Qt::LeftButton, Qt::NoModifier, at(-40));
    EXPECT_TRUE(movie->showsText(QStringLiteral("Puissance : 0 W")));
}

TEST_F(Forearm, ShowsAnyTemperatureTextItIsGiven)
{
    for (const char *text : {"", "abc", "-5", "250", "37", "37.5", "1e999", "20"}) {
        SCOPED_TRACE(text);
        movie->write("temperature", QString::fromUtf8(text));
        movie->settle();
        EXPECT_EQ(movie->read("temperature"), QString::fromUtf8(text));
        if (*text) {
            const QString shown = QStringLiteral("Température cutanée : %1 °C").arg(QString::fromUtf8(text));
            EXPECT_TRUE(movie->showsText(shown)) << movie->shownTexts().join(u'|').toStdString();
        }
    }
}

TEST_F(Forearm, SkinAroundTheProbeReddensAboveThirtyFiveDegrees)
{
    QQuickItem *probe = movie->item("thermode");
    ASSERT_NE(probe, nullptr);
    const QPoint skin = probe->mapToScene(QPointF(-12, probe->height() / 2)).toPoint();
    auto redness = [&](const char *celsius) {
        movie->write("temperature", QString::fromUtf8(celsius));
        const QColor c = movie->window.grabWindow().pixelColor(skin);
        return c.red() - (c.green() + c.blue()) / 2;
    };
    const int at20 = redness("20");
    EXPECT_NEAR(redness("30"), at20, 10) << "the skin keeps its tone up to 35 °C";
    EXPECT_NEAR(redness("35"), at20, 10);
    const int at40 = redness("40");
    const int at48 = redness("48");
    EXPECT_GT(at40, at20 + 15);
    EXPECT_GT(at48, at40 + 15);
    EXPECT_EQ(redness("60"), at48) << "a clear red above 45 °C";
}

// Impulses run from the skin toward the spinal cord, up the arm (to the left, under the sleeve): the
// electrode records only fibres whose endings lie further out along the limb than itself.
TEST_F(Forearm, HeatsSkinThatTheRecordedNerveServes)
{
    QQuickItem *probe = movie->item("thermode");
    QQuickItem *tip = movie->item("microelectrode");
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(tip, nullptr);
    const QRectF heated = probe->mapRectToScene(QRectF(0, 0, probe->width(), probe->height()));
    EXPECT_LT(movie->centreOf(tip).x(), heated.left());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qInstallMessageHandler(recordMessage);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
