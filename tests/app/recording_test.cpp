#include "fixture.h"

using namespace noci;

namespace {

enum class State { Idle, Recording, Paused };

struct RecordingTest : AppTest {
    void SetUp() override
    {
        writeDefaultFiles();
        start();
        setForearm("puissance", QStringLiteral("100"));
    }
    void enter(State s)
    {
        form->stop1Click(form.get());
        if (s == State::Idle)
            return;
        form->Demarrer1Click(form.get());
        tick(6); // a sweep under way: SweepPos 48
        if (s == State::Paused)
            form->Reprendrelenregistrement1Click(form.get());
    }
    bool cleared() const
    {
        return form->simulation.sweep().SweepPos == 0 && form->simulation.sweep().LastTempY == -1;
    }
    QImage nerveScreen() const { return form->ImageOscilloN.picture(); }
};

using Handler = void (TFormNoci::*)(QObject *);

} // namespace

TEST_F(RecordingTest, EventsFromEachState)
{
    struct Case {
        const char *what;
        Handler handler;
        State from;
        bool recordingAfter;
        bool clears;
    };
    const Case cases[] = {
        { "start", &TFormNoci::Demarrer1Click, State::Idle, true, true },
        { "start", &TFormNoci::Demarrer1Click, State::Recording, true, true },
        { "start", &TFormNoci::Demarrer1Click, State::Paused, true, true },
        { "stop", &TFormNoci::stop1Click, State::Idle, false, true },
        { "stop", &TFormNoci::stop1Click, State::Recording, false, true },
        { "stop", &TFormNoci::stop1Click, State::Paused, false, true },
        { "pause", &TFormNoci::Reprendrelenregistrement1Click, State::Idle, true, false },
        { "pause", &TFormNoci::Reprendrelenregistrement1Click, State::Recording, false, false },
        { "pause", &TFormNoci::Reprendrelenregistrement1Click, State::Paused, true, false },
        { "Large", &TFormNoci::Large1Click, State::Idle, false, true },
        { "Large", &TFormNoci::Large1Click, State::Recording, true, true },
        { "Large", &TFormNoci::Large1Click, State::Paused, false, true },
        { "fibreIa", &TFormNoci::fibreIaClick, State::Recording, true, true },
        { "fibreIa", &TFormNoci::fibreIaClick, State::Paused, false, true },
        { "blanc", &TFormNoci::blanc1Click, State::Recording, true, true },
        { "blanc", &TFormNoci::blanc1Click, State::Idle, false, true },
        { "noir", &TFormNoci::noir1Click, State::Recording, true, false },
        { "noir", &TFormNoci::noir1Click, State::Paused, false, false },
    };
    for (const auto &c : cases) {
        form->noir1Click(form.get());
        form->Normale1Click(form.get());
        enter(c.from);
        const SweepState sweepBefore = form->simulation.sweep();
        const QImage before = nerveScreen();
        (form.get()->*c.handler)(form.get());
        const auto where = std::string(c.what) + " from state " + std::to_string(static_cast<int>(c.from));
        EXPECT_EQ(form->simulation.unoci.Recording, c.recordingAfter) << where;
        if (c.clears) {
            EXPECT_TRUE(cleared()) << where;
        } else {
            EXPECT_EQ(form->simulation.sweep().SweepPos, sweepBefore.SweepPos) << where;
            EXPECT_EQ(nerveScreen(), before) << where << ": the screens keep their traces";
        }
    }
}

TEST_F(RecordingTest, TimebasesSetTheStepAndMoveTheMark)
{
    struct Case {
        Handler handler;
        const char *item;
        int step;
    };
    const Case cases[] = { { &TFormNoci::tlarge1Click, "tlarge1", 16 },
        { &TFormNoci::Large1Click, "Large1", 12 }, { &TFormNoci::Etroite1Click, "Etroite1", 4 },
        { &TFormNoci::Normale1Click, "Normale1", 8 }, { &TFormNoci::Normale1Click, "Normale1", 8 } };
    form->Demarrer1Click(form.get());
    for (const auto &c : cases) {
        tick(3);
        (form.get()->*c.handler)(form.get());
        EXPECT_EQ(form->simulation.unoci.SweepStep, c.step) << c.item;
        EXPECT_TRUE(cleared()) << c.item << ": a repeated choice still clears";
        EXPECT_TRUE(form->MainMenu1.checked(QString::fromLatin1(c.item)));
        int marks = 0;
        for (const char *item : { "tlarge1", "Large1", "Normale1", "Etroite1" })
            marks += form->MainMenu1.checked(QString::fromLatin1(item));
        EXPECT_EQ(marks, 1);
        EXPECT_TRUE(action(c.item)->isChecked()) << "the menu shows it";
        tick();
        EXPECT_EQ(form->simulation.sweep().SweepPos, c.step) << "the recording goes on from the left";
    }
}

TEST_F(RecordingTest, ColourSchemes)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(form->ImageOscilloE.picture().pixel(400, 60), black);
    form->blanc1Click(form.get());
    EXPECT_TRUE(form->MainMenu1.checked(u"blanc1"));
    EXPECT_FALSE(form->MainMenu1.checked(u"noir1"));
    for (const Screen *s : { &form->ImageOscilloE, &form->ImageOscilloT, &form->ImageOscilloN }) {
        EXPECT_EQ(s->picture().pixel(400, 60), white);
        EXPECT_EQ(s->penColor().rgb(), black) << "black pens on white";
    }
    form->Demarrer1Click(form.get());
    tick(4);
    const QImage traced = form->ImageOscilloE.picture();
    form->noir1Click(form.get());
    EXPECT_FALSE(form->MainMenu1.checked(u"blanc1"));
    EXPECT_TRUE(form->MainMenu1.checked(u"noir1"));
    EXPECT_EQ(form->ImageOscilloE.picture(), traced) << "noir changes only the marks";
    tick();
    EXPECT_EQ(form->ImageOscilloE.penColor().rgb(), black) << "traces still black on white";
    form->stop1Click(form.get());
    EXPECT_EQ(form->ImageOscilloE.picture().pixel(400, 60), black) << "black from the next clear";
}

TEST_F(RecordingTest, PauseKeepsTheSweepAndResumeJoinsIt)
{
    form->Demarrer1Click(form.get());
    tick(24); // x = 8 + 24 × 8 = 200
    EXPECT_EQ(form->simulation.sweep().SweepPos + 8, 200);
    form->Reprendrelenregistrement1Click(form.get());
    const QImage paused = form->ImageOscilloE.picture();
    tick(10);
    EXPECT_EQ(form->ImageOscilloE.picture(), paused) << "paused: the model runs, nothing is drawn";
    form->Reprendrelenregistrement1Click(form.get());
    tick();
    EXPECT_EQ(form->simulation.sweep().SweepPos + 8, 208);
    const QImage &now = form->ImageOscilloE.picture();
    bool joined = false;
    for (int y = 0; y < now.height(); ++y)
        joined = joined || now.pixel(200, y) != paused.pixel(200, y);
    EXPECT_TRUE(joined) << "the next tick draws from x = 200";
}

TEST_F(RecordingTest, PauseFromIdleStartsWithAMove)
{
    form->Reprendrelenregistrement1Click(form.get());
    EXPECT_TRUE(form->simulation.unoci.Recording);
    const QImage before = form->ImageOscilloE.picture();
    tick();
    EXPECT_EQ(form->ImageOscilloE.picture(), before);
    EXPECT_EQ(form->ImageOscilloE.penPos().x(), 16);
}

TEST_F(RecordingTest, WrapClearsAndGoesOnRecording)
{
    form->Demarrer1Click(form.get());
    const int width = form->ImageOscilloE.width();
    int ticks = 0;
    while (form->simulation.sweep().SweepPos + 8 <= width - 8 && ticks < 10000) {
        tick();
        ++ticks;
    }
    tick();
    EXPECT_EQ(form->simulation.sweep().SweepPos, 0);
    EXPECT_EQ(form->ImageOscilloE.penPos().x(), 8);
    EXPECT_TRUE(form->simulation.unoci.Recording);
    tick();
    EXPECT_EQ(form->simulation.sweep().SweepPos, 8);
}

TEST_F(RecordingTest, FibreChoiceSwitchesCurveAndTitle)
{
    const QImage nociceptiveTitle = nerveScreen().copy(0, 8, 400, 13);
    form->fibreIaClick(form.get());
    EXPECT_TRUE(form->MainMenu1.checked(u"fibreIa"));
    EXPECT_FALSE(form->MainMenu1.checked(u"fibreII"));
    EXPECT_NE(nerveScreen().copy(0, 8, 400, 13), nociceptiveTitle);
    setForearm("temperature", QStringLiteral("30"));
    setForearm("puissance", QStringLiteral("23")); // target 29
    tick();
    EXPECT_EQ(form->simulation.last().FiringRate, 71) << "the somatosensory curve: 100 - 29";
    form->fibreIIClick(form.get());
    EXPECT_EQ(nerveScreen().copy(0, 8, 400, 13), nociceptiveTitle);
}

TEST_F(AppTest, ProjectionModeClearsInLargeLabelsAndIsRemembered)
{
    writeDefaultFiles();
    start();
    EXPECT_FALSE(action("Projection1")->isChecked()) << "off by default";
    EXPECT_EQ(form->ImageOscilloE.labelPixelSize(), 11);
    form->Demarrer1Click(form.get());
    tick(5);
    action("Projection1")->trigger();
    EXPECT_TRUE(action("Projection1")->isChecked());
    EXPECT_GT(form->ImageOscilloE.labelPixelSize(), 11);
    EXPECT_EQ(form->ImageOscilloN.penWidth(), 3);
    EXPECT_EQ(form->simulation.sweep().SweepPos, 0) << "the screens were cleared";
    EXPECT_TRUE(form->simulation.recording()) << "the recording goes on";

    viewer.reset();
    form.reset();
    start();
    EXPECT_TRUE(action("Projection1")->isChecked()) << "remembered by the next run";
    EXPECT_GT(form->ImageOscilloE.labelPixelSize(), 11);
    action("Projection1")->trigger();
    EXPECT_EQ(form->ImageOscilloE.labelPixelSize(), 11);
}
