#include "scope/screen.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using noci::Screen;

namespace {

using Pixels = std::set<std::pair<int, int>>;

Screen blankScreen(int w, int h)
{
    Screen s(QStringLiteral("test"));
    s.setBounds({ 0, 0, w, h });
    s.setBrushColor(Qt::black);
    s.setPenColor(Qt::white);
    s.fillRect(0, 0, w, h);
    return s;
}

Pixels painted(const Screen &s)
{
    Pixels p;
    for (int y = 0; y < s.picture().height(); ++y)
        for (int x = 0; x < s.picture().width(); ++x)
            if (s.picture().pixel(x, y) != qRgb(0, 0, 0))
                p.insert({ x, y });
    return p;
}

} // namespace

TEST(ScreenCanvas, PictureCreatedAtTheScreenSizeOnFirstDrawing)
{
    Screen s(QStringLiteral("ImageOscilloE"));
    s.setBounds({ 1, 249, 680, 124 });
    EXPECT_FALSE(s.hasPicture());
    s.setPixel(0, 0, Qt::red);
    ASSERT_TRUE(s.hasPicture());
    EXPECT_EQ(s.picture().size(), QSize(680, 124));
    EXPECT_EQ(s.picture().format(), QImage::Format_RGB32);
}

TEST(ScreenCanvas, FillCoversLeftAndTopEdgesOnly)
{
    Screen s = blankScreen(10, 10);
    s.setBrushColor(Qt::white);
    s.fillRect(2, 3, 5, 6);
    Pixels expected;
    for (int y = 3; y < 6; ++y)
        for (int x = 2; x < 5; ++x)
            expected.insert({ x, y });
    EXPECT_EQ(painted(s), expected);
}

TEST(ScreenCanvas, LinesPaintTheirStartAndNotTheirEnd)
{
    struct Case {
        const char *what;
        QPoint from, to;
        Pixels expected;
    };
    const Case cases[] = {
        { "down", { 3, 8 }, { 3, 4 }, { { 3, 8 }, { 3, 7 }, { 3, 6 }, { 3, 5 } } },
        { "up", { 3, 4 }, { 3, 8 }, { { 3, 4 }, { 3, 5 }, { 3, 6 }, { 3, 7 } } },
        { "right", { 1, 2 }, { 4, 2 }, { { 1, 2 }, { 2, 2 }, { 3, 2 } } },
        { "left", { 4, 2 }, { 1, 2 }, { { 4, 2 }, { 3, 2 }, { 2, 2 } } },
        { "diagonal", { 0, 0 }, { 3, 3 }, { { 0, 0 }, { 1, 1 }, { 2, 2 } } },
        { "a point", { 5, 5 }, { 5, 5 }, {} },
        { "from below the picture", { 2, 12 }, { 2, 7 }, { { 2, 9 }, { 2, 8 } } },
        { "far outside, clipped", { -100000, 5 }, { 100000, 5 },
            { { 0, 5 }, { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 }, { 7, 5 }, { 8, 5 },
                { 9, 5 } } },
    };
    for (const auto &c : cases) {
        Screen s = blankScreen(10, 10);
        s.moveTo(c.from.x(), c.from.y());
        s.lineTo(c.to.x(), c.to.y());
        EXPECT_EQ(painted(s), c.expected) << c.what;
        EXPECT_EQ(s.penPos(), c.to) << c.what;
    }
}

TEST(ScreenCanvas, HugeRowsStayCheap)
{
    Screen s = blankScreen(20, 20);
    s.moveTo(2, 10);
    s.lineTo(10, -1000000000); // a line of a billion steps is walked only where it is visible
    const Pixels p = painted(s);
    EXPECT_TRUE(p.count({ 2, 10 }));
    EXPECT_LE(p.size(), 11u);
}

TEST(ScreenCanvas, TextOnAnOpaqueBoxInTheFontColour)
{
    Screen s = blankScreen(200, 40);
    s.setBrushColor(QColor(0, 0, 255));
    s.setFontColor(QColor(255, 0, 0));
    s.textOut(5, 6, QStringLiteral("0"));
    const QImage &img = s.picture();
    EXPECT_EQ(img.pixel(5, 6), qRgb(0, 0, 255)) << "the box starts at the point";
    EXPECT_EQ(img.pixel(4, 6), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
    bool red = false;
    for (int y = 6; y < 20; ++y)
        for (int x = 5; x < 15; ++x)
            red = red || qRed(img.pixel(x, y)) > 200;
    EXPECT_TRUE(red) << "the glyph in the font colour";
}
