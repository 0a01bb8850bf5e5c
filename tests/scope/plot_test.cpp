#include "model/rows.h"
#include "scope/plot.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

using namespace noci;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Three screens as the 1024 × 768 layout puts them, cleared in the black scheme.
struct Scope {
    Screens screens;
    Simulation simulation;
    const SweepState &sweep = simulation.sweep();
    int step = 8;
    int clears = 0;

    explicit Scope(int width = 680, int step_ = 8)
        : step(step_)
    {
        screens.ImageOscilloE.setBounds({ 1, 249, width, 124 });
        screens.ImageOscilloT.setBounds({ 1, 124, width, 124 });
        screens.ImageOscilloN.setBounds({ 1, 1, width, 122 });
        simulation.setSweepGeometry(width, 124);
        simulation.setSweepStep(step);
        simulation.start();
        simulation.clearSweep();
        clear();
        clears = 0;
    }
    void clear()
    {
        ++clears;
        clearScreens(screens, {}, step);
    }
    TickResult tick(std::int32_t temperature, std::int32_t power, std::int32_t rate)
    {
        const TickResult r = simulation.advance(temperature, power, rate);
        if (r.wrapped)
            clear();
        plotTick(screens, r);
        return r;
    }
};

Pixels changed(const QImage &before, const QImage &after)
{
    Pixels p;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                p.insert({ x, y });
    return p;
}

Pixels segment(int x0, int x1, int y)
{
    Pixels p;
    for (int x = x0; x < x1; ++x)
        p.insert({ x, y });
    return p;
}

} // namespace

TEST(Plot, FirstTickMovesSecondTickDraws)
{
    Scope s;
    const QImage e0 = s.screens.ImageOscilloE.picture();
    const QImage t0 = s.screens.ImageOscilloT.picture();
    const QImage n0 = s.screens.ImageOscilloN.picture();
    s.tick(25, 25, 0);
    EXPECT_EQ(s.sweep.SweepPos, 8);
    EXPECT_EQ(s.sweep.LastTempY, 78);
    EXPECT_EQ(s.screens.ImageOscilloE.picture(), e0) << "the first tick after a start paints nothing";
    EXPECT_EQ(s.screens.ImageOscilloE.penPos(), QPoint(16, 78));

    s.tick(25, 25, 0);
    EXPECT_EQ(changed(e0, s.screens.ImageOscilloE.picture()), segment(16, 24, 78));
    EXPECT_EQ(changed(t0, s.screens.ImageOscilloT.picture()), segment(16, 24, 77));
    EXPECT_EQ(changed(n0, s.screens.ImageOscilloN.picture()), segment(16, 24, 91)) << "the baseline";
}

TEST(Plot, TraceRowsOnBothScreenHeights)
{
    struct Case {
        std::int32_t value;
        int rowE, rowT;
    };
    const Case cases[] = { { 25, 78, 77 }, { 75, 47, 47 }, { 100, 31, 31 }, { 0, 93, 93 } };
    for (const auto &c : cases) {
        Scope s;
        s.tick(c.value, c.value, 0);
        s.tick(c.value, c.value, 0);
        EXPECT_EQ(s.screens.ImageOscilloE.penPos(), QPoint(24, c.rowE)) << c.value;
        EXPECT_EQ(s.screens.ImageOscilloT.penPos(), QPoint(24, c.rowT)) << c.value;
        EXPECT_EQ(s.screens.ImageOscilloN.penPos(), QPoint(24, 91)) << c.value;
    }
}

TEST(Plot, SpikeStrokesAtSweepPositionsMultipleOfTheSpacing)
{
    Scope s;
    s.tick(45, 50, 20);
    s.tick(45, 50, 20);
    const QImage before = s.screens.ImageOscilloN.picture();
    s.tick(45, 50, 20); // SweepPos 24, x = 32: columns 24 .. 32, positions 16 .. 24
    Pixels strokes;
    for (const auto &[x, y] : changed(before, s.screens.ImageOscilloN.picture()))
        if (y != 91)
            strokes.insert({ x, y });
    std::set<int> columns;
    for (const auto &[x, y] : strokes) {
        columns.insert(x);
        EXPECT_GE(y, 31) << "the stroke ends below the spike top row 30";
        EXPECT_LE(y, 90);
    }
    EXPECT_EQ(columns, (std::set<int> { 28, 32 })) << "column 24 was painted by the previous tick";

    // The tick whose SweepPos is 16 (x = 24) paints strokes at 16, 20 and 24.
    Scope t;
    t.tick(45, 50, 20);
    const QImage blank = t.screens.ImageOscilloN.picture();
    t.tick(45, 50, 20);
    std::set<int> strokeColumns;
    for (const auto &[x, y] : changed(blank, t.screens.ImageOscilloN.picture()))
        if (y == 60)
            strokeColumns.insert(x);
    EXPECT_EQ(strokeColumns, (std::set<int> { 16, 20, 24 }));
}

TEST(Plot, StrokesOfTheSecondTickAtTheTrueSpacing)
{
    struct Case {
        std::int32_t rate;
        int strokesPerTick; // columns 16 to 24, sweep positions 8 to 16
    };
    // 30 per second on 80 pixels a second: strokes at positions 8, 11, 14 and 16.
    const Case cases[] = { { 0, 0 }, { 30, 4 }, { 80, 9 }, { 81, 9 }, { 2147483647, 9 } };
    for (const auto &c : cases) {
        Scope s;
        s.tick(45, 50, c.rate);
        const QImage blank = s.screens.ImageOscilloN.picture();
        s.tick(45, 50, c.rate);
        int strokes = 0;
        for (const auto &[x, y] : changed(blank, s.screens.ImageOscilloN.picture()))
            strokes += y == 60;
        EXPECT_EQ(strokes, c.strokesPerTick) << "rate " << c.rate;
        EXPECT_EQ(s.screens.ImageOscilloN.penPos(), QPoint(24, 91));
    }
}

TEST(Plot, WrapsAtTheRightEnd)
{
    for (int step : { 8, 12, 16 }) {
        Scope s(680, step);
        int lastX = 0;
        while (s.sweep.SweepPos + step <= 672) {
            s.tick(30, 30, 0);
            lastX = s.sweep.SweepPos + kLeftMargin;
        }
        EXPECT_EQ(lastX, 680) << "step " << step;
        EXPECT_EQ(s.clears, 0);
        s.tick(30, 30, 0);
        EXPECT_EQ(s.clears, 1) << "step " << step;
        EXPECT_EQ(s.sweep.SweepPos, 0);
        EXPECT_EQ(s.screens.ImageOscilloE.penPos(), QPoint(8, 75));
        const QImage cleared = s.screens.ImageOscilloE.picture();
        s.tick(30, 30, 0);
        EXPECT_EQ(changed(cleared, s.screens.ImageOscilloE.picture()), segment(8, 8 + step, 75));
    }
}

TEST(Plot, ResumeJoinsTheLastPoint)
{
    Scope s;
    while (s.sweep.SweepPos + kLeftMargin < 200)
        s.tick(30, 30, 0);
    ASSERT_EQ(s.sweep.SweepPos + kLeftMargin, 200);
    // Paused: no ticks plot; the temperature has moved meanwhile.
    const QImage before = s.screens.ImageOscilloE.picture();
    s.tick(50, 30, 0);
    const Pixels drawn = changed(before, s.screens.ImageOscilloE.picture());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.begin()->first, 200) << "the segment starts at the last point";
    EXPECT_TRUE(drawn.count({ 200, 75 }));
    EXPECT_EQ(s.screens.ImageOscilloE.penPos(), QPoint(208, 62));
}

TEST(PaintScreens, CopiesEachPicturePixelForPixel)
{
    Scope s;
    s.tick(30, 30, 20);
    s.tick(60, 80, 20);
    QImage window(1024, 748, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&window);
        paintScreens(painter, s.screens);
    }
    for (const Screen *screen :
        { &s.screens.ImageOscilloE, &s.screens.ImageOscilloT, &s.screens.ImageOscilloN }) {
        const QRect b = screen->bounds();
        EXPECT_EQ(window.copy(b), screen->picture()) << screen->name().toStdString();
        EXPECT_EQ(window.pixel(b.left() - 1, b.top()), qRgb(1, 2, 3));
        EXPECT_EQ(window.pixel(b.right() + 1, b.bottom()), qRgb(1, 2, 3));
    }
}

TEST(PaintScreens, CopiesOnlyThePartsInsideTheArea)
{
    Scope s;
    s.tick(30, 30, 20);
    s.tick(60, 80, 20);
    const QRect area(100, 100, 9, 200); // across two screens and the gap between them
    QImage window(1024, 748, QImage::Format_RGB32);
    window.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&window);
        paintScreens(painter, s.screens, area);
    }
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            QRgb expected = qRgb(1, 2, 3);
            for (const Screen *screen : s.screens.all()) {
                const QRect b = screen->bounds();
                if (area.contains(x, y) && b.contains(x, y))
                    expected = screen->picture().pixel(x - b.left(), y - b.top());
            }
            ASSERT_EQ(window.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(PaintScreens, AreaOfAllThreeScreens)
{
    Scope s;
    EXPECT_EQ(screensArea(s.screens), QRect(1, 1, 680, 372));
}

// Every pixel a tick changes lies in its area, which is the tick's columns on the three screens.
TEST(Plot, TickAreaHoldsEverythingTheTickChanged)
{
    struct Case {
        int step;
        std::int32_t rate;
    };
    for (const Case c : { Case { 4, 40 }, Case { 8, 28 }, Case { 12, 3 }, Case { 16, 40 }, Case { 16, 0 } }) {
        Scope s(200, c.step);
        int drawn = 0;
        for (int i = 0; i < 80; ++i) {
            std::array<QImage, 3> before;
            for (int k = 0; k < 3; ++k)
                before[k] = s.screens.all()[k]->picture().copy();
            const int temperature = 20 + (i * 7) % 45;
            const TickResult r = s.tick(temperature, (i * 13) % 101, c.rate);
            const QRect area = tickArea(s.screens, r);
            if (r.wrapped || r.moveOnly) {
                EXPECT_TRUE(area.isEmpty()) << "step " << c.step << " tick " << i;
                continue;
            }
            ++drawn;
            const QRect columns
                = QRect(1 + r.column - c.step, 1, c.step + 1, 372).intersected(screensArea(s.screens));
            EXPECT_EQ(area, columns) << "step " << c.step << " tick " << i;
            for (int k = 0; k < 3; ++k) {
                const Screen *screen = s.screens.all()[k];
                for (const auto &[x, y] : changed(before[k], screen->picture()))
                    EXPECT_TRUE(area.contains(screen->bounds().topLeft() + QPoint(x, y)))
                        << screen->name().toStdString() << " step " << c.step << " tick " << i << " at " << x
                        << "," << y;
            }
        }
        EXPECT_GT(s.clears, 0) << "the sweep wrapped at step " << c.step;
        EXPECT_GT(drawn, 10);
    }
    EXPECT_TRUE(tickArea(Scope().screens, TickResult {}).isEmpty()) << "a tick that did not plot";
}
