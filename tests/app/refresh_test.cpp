#include "fixture.h"

#include <QPaintEvent>
#include <QScreen>

#include <functional>

using namespace noci;

namespace {

// Notes the area of every paint of the client area.
struct PaintLog : QObject {
    std::vector<QRegion> paints;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            paints.push_back(static_cast<QPaintEvent *>(e)->region());
        return false;
    }
};

struct RefreshTest : AppTest {
    PaintLog log;
    void SetUp() override
    {
        writeDefaultFiles();
        start();
        form->clientArea->installEventFilter(&log);
    }
    void TearDown() override { form->clientArea->removeEventFilter(&log); }

    // What the window system holds of the window, not a fresh paint of it.
    QImage windowPixels() const
    {
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Each screen's place on the window shows its picture, pixel for pixel.
    void expectWindowShowsThePictures(const std::string &when) const
    {
        const QImage shown = windowPixels();
        for (const Screen *s : form->screens.all()) {
            const QRect onWindow(
                form->clientArea->mapTo(form.get(), s->bounds().topLeft()), s->bounds().size());
            ASSERT_TRUE(s->hasPicture());
            EXPECT_EQ(shown.copy(onWindow), s->picture()) << s->name().toStdString() << " after " << when;
        }
    }
};

} // namespace

// A recording that wraps, pauses, resumes, changes timebase and colour scheme: after every tick
// and every command the window shows exactly the three pictures, though a tick repaints only
// the columns that it drew.
TEST_F(RefreshTest, WindowShowsThePicturesAfterEveryTick)
{
    struct Step {
        const char *what;
        std::function<void()> action;
        int ticks;
        bool repaints = true; // the command copies the screens whole
    };
    int power = 0;
    const auto command = [this](void (TFormNoci::*handler)(QObject *)) {
        return [this, handler] { (form.get()->*handler)(form.get()); };
    };
    const Step steps[] = {
        { "start", command(&TFormNoci::Demarrer1Click), 20 },
        { "pause", command(&TFormNoci::Reprendrelenregistrement1Click), 5 },
        { "resume", command(&TFormNoci::Reprendrelenregistrement1Click), 90 }, // past a wrap
        { "Large", command(&TFormNoci::Large1Click), 30 },
        { "blanc", command(&TFormNoci::blanc1Click), 15 },
        { "Etroite", command(&TFormNoci::Etroite1Click), 40 },
        { "noir", command(&TFormNoci::noir1Click), 10, false }, // the marks only, until the next clear
        { "tlarge", command(&TFormNoci::tlarge1Click), 45 }, // past another wrap
        { "F5", command(&TFormNoci::Tampon1Click), 5 },
        { "stop", command(&TFormNoci::stop1Click), 3 },
    };
    std::uint32_t wraps = 0;
    int narrowPaints = 0;
    for (const Step &step : steps) {
        log.paints.clear();
        step.action();
        if (step.repaints) {
            ASSERT_FALSE(log.paints.empty()) << step.what << " repaints";
            EXPECT_EQ(log.paints.back().rectCount(), 1) << step.what;
            EXPECT_TRUE(log.paints.back().boundingRect().contains(screensArea(form->screens)))
                << step.what << " copies the screens whole";
        }
        expectWindowShowsThePictures(step.what);
        for (int i = 0; i < step.ticks; ++i) {
            power = (power + 37) % 101;
            setForearm("puissance", QString::number(power));
            log.paints.clear();
            tick();
            const TickResult &t = form->simulation.last();
            wraps += t.wrapped;
            const std::string when = std::string(step.what) + " + " + std::to_string(i + 1) + " ticks";
            expectWindowShowsThePictures(when);
            if (t.plotted && !t.wrapped && !t.moveOnly) {
                ASSERT_EQ(log.paints.size(), 1u) << when;
                const QRegion &painted = log.paints.front();
                EXPECT_EQ(painted.rectCount(), 1) << when;
                EXPECT_EQ(painted.boundingRect().width(), t.SweepStep + 1)
                    << when << ": the tick's columns only";
                ++narrowPaints;
            }
        }
    }
    EXPECT_GE(wraps, 2u);
    EXPECT_GT(narrowPaints, 150);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.texts().join(u'|').toStdString();
}
