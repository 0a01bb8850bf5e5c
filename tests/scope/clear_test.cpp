#include "model/rows.h"
#include "scope/clear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace noci;

namespace {

Screens laidOut(int width, int heightE, int heightN)
{
    Screens s;
    s.ImageOscilloE.setBounds({ 1, 249, width, heightE });
    s.ImageOscilloT.setBounds({ 1, 124, width, heightE });
    s.ImageOscilloN.setBounds({ 1, 1, width, heightN });
    return s;
}

std::vector<int> range(int from, int to, int step)
{
    std::vector<int> v;
    for (int x = from; x <= to; x += step)
        v.push_back(x);
    return v;
}

} // namespace

TEST(Rows, ValueAndPowerRows)
{
    struct Case {
        int height;
        std::int32_t value;
        int valueRow, powerRow;
    };
    const Case cases[] = {
        { 124, 0, 93, 93 },
        { 124, 20, 81, 81 },
        { 124, 40, 69, 68 },
        { 124, 60, 56, 56 },
        { 124, 80, 44, 43 },
        { 124, 100, 31, 31 },
        { 124, 25, 78, 77 }, // 15.5 rounds to 16
        { 124, 75, 47, 47 }, // 46.5 rounds to 46
        { 122, 0, 91, 91 },
        { 124, -10, 99, 99 },
        { 124, 1000000000, -619999907, -619999907 },
        { 124, 2147483647, -1073741824, -1073741824 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(valueRow(c.height, c.value), c.valueRow) << c.height << " " << c.value;
        EXPECT_EQ(powerRow(c.height, c.value), c.powerRow) << c.height << " " << c.value;
    }
    EXPECT_EQ(zeroRow(122), 91);
    EXPECT_EQ(spikeTopRow(122), 30);
}

TEST(Rows, GraticuleAndTimeMarkColumns)
{
    EXPECT_EQ(graticuleColumns(680), range(16, 680, 8)) << "the last, 680, lies outside";
    EXPECT_EQ(graticuleColumns(15), std::vector<int> {});
    EXPECT_EQ(graticuleColumns(16), std::vector<int> { 16 });
    EXPECT_EQ(timeMarkColumns(680, 8), range(0, 640, 80));
    EXPECT_EQ(timeMarkColumns(680, 4), range(0, 680, 40));
    EXPECT_EQ(timeMarkColumns(680, 12), range(0, 600, 120));
    EXPECT_EQ(timeMarkColumns(680, 16), range(0, 640, 160));
    EXPECT_EQ(timeMarkColumns(70, 8), std::vector<int> { 0 });
}

TEST(Clear, PaintsEachScheme)
{
    struct Case {
        bool noir;
        QRgb background, penE, penT, penN;
    };
    const Case cases[] = {
        { true, qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 128, 128) },
        { false, qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0) },
    };
    for (const auto &c : cases) {
        Screens s = laidOut(680, 124, 122);
        clearScreens(s, { c.noir ? ColourScheme::Black : ColourScheme::White, Fibre::Nociceptive }, 8);
        const Screen *screens[] = { &s.ImageOscilloE, &s.ImageOscilloT, &s.ImageOscilloN };
        const QRgb pens[] = { c.penE, c.penT, c.penN };
        for (int i = 0; i < 3; ++i) {
            const QImage &img = screens[i]->picture();
            EXPECT_EQ(screens[i]->penColor().rgb(), pens[i]);
            EXPECT_EQ(screens[i]->brushColor().rgb(), c.background);
            EXPECT_EQ(img.pixel(400, 60), c.background) << "an empty spot";
            // a time mark, rows H-15 to H-1 in the pen colour, row H-16 not
            const int h = img.height();
            for (int y = h - 15; y < h; ++y)
                EXPECT_EQ(img.pixel(640, y), pens[i]) << "mark row " << y;
            EXPECT_EQ(img.pixel(640, h - 16), c.background);
        }
    }
}

TEST(Clear, GraticuleDotsOnTemperatureAndPowerOnly)
{
    Screens s = laidOut(680, 124, 122);
    clearScreens(s, {}, 8);
    const int rows[] = { 93, 81, 69, 56, 44, 31 };
    for (const Screen *screen : { &s.ImageOscilloE, &s.ImageOscilloT }) {
        const QImage &img = screen->picture();
        const QRgb pen = screen->penColor().rgb();
        for (int y : rows) {
            for (int x = 0; x < 680; ++x) {
                const bool dot = x >= 16 && x % 8 == 0;
                const bool underLabel = (x < 80 && (y == 31 || y >= 81)) || (y == 93 && x < 20);
                if (underLabel || x % 80 == 0)
                    continue; // labels and time marks cover some of them
                EXPECT_EQ(img.pixel(x, y) == pen, dot)
                    << screen->name().toStdString() << " x " << x << " y " << y;
            }
        }
    }
    const QImage &n = s.ImageOscilloN.picture();
    for (int x = 90; x < 680; ++x) {
        if (x % 80 != 0) {
            EXPECT_EQ(n.pixel(x, 81), qRgb(0, 0, 0)) << "no graticule on the nerve screen, x " << x;
        }
    }
}

TEST(Clear, EveryTimebaseGetsItsMarks)
{
    for (int step : { 4, 8, 12, 16 }) {
        Screens s = laidOut(680, 124, 122);
        clearScreens(s, {}, step);
        const QImage &img = s.ImageOscilloN.picture();
        const std::vector<int> marks = timeMarkColumns(680, step);
        for (int x = 200; x < 680; ++x) {
            const bool mark = std::find(marks.begin(), marks.end(), x) != marks.end();
            EXPECT_EQ(img.pixel(x, 121) == s.ImageOscilloN.penColor().rgb(), mark)
                << "step " << step << " x " << x;
        }
    }
}

TEST(Clear, NarrowScreensGetNoGraticuleAndOneMark)
{
    Screens s = laidOut(15, 124, 122);
    clearScreens(s, {}, 8);
    const QImage &img = s.ImageOscilloE.picture();
    // Only the mark at x = 0 and the labels' boxes may differ from the background: no dot at all.
    for (int x = 1; x < 15; ++x)
        EXPECT_NE(img.pixel(x, 56), s.ImageOscilloE.penColor().rgb()) << "x " << x;
}

TEST(Clear, LabelsDrawnLastOverTheGraticule)
{
    Screens s = laidOut(680, 124, 122);
    clearScreens(s, {}, 8);
    // The time-scale label's box, from row H - 24, lies over the upper rows of the mark at x = 80.
    const QImage &img = s.ImageOscilloE.picture();
    bool covered = false;
    for (int y = 109; y < 113; ++y)
        covered = covered || img.pixel(80, y) != s.ImageOscilloE.penColor().rgb();
    EXPECT_TRUE(covered) << "the label hides the upper part of the mark under its box";
    EXPECT_EQ(img.pixel(80, 123), s.ImageOscilloE.penColor().rgb()) << "below the box the mark shows";
}

TEST(Clear, NerveScreenTitleFollowsTheFibre)
{
    auto titleArea = [](Fibre fibre) {
        Screens s = laidOut(680, 124, 122);
        clearScreens(s, { ColourScheme::Black, fibre }, 8);
        return s.ImageOscilloN.picture().copy(0, 8, 680, 14);
    };
    const QImage nociceptive = titleArea(Fibre::Nociceptive);
    const QImage somatosensory = titleArea(Fibre::Somatosensory);
    EXPECT_NE(nociceptive, somatosensory);

    auto lastInk = [](const QImage &img) {
        int last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixel(x, y) != qRgb(0, 0, 0))
                    last = x;
        return last;
    };
    // The somatosensory title is the longer text.
    EXPECT_GT(lastInk(somatosensory), lastInk(nociceptive) + 100);
}

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Rows from the first to the last holding the colour, within the rectangle.
int inkHeight(const QImage &img, const QRect &r, QRgb colour)
{
    int first = -1, last = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) == colour) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

TEST(Clear, ProjectionStyleReadableFromTheBackOfTheRoom)
{
    struct Case {
        int display, width, heightE, heightN;
    };
    const Case cases[] = { { 768, 680, 124, 122 }, { 1080, 1278, 176, 175 }, { 2160, 2558, 356, 352 } };
    for (const Case &c : cases) {
        Screens s = laidOut(c.width, c.heightE, c.heightN);
        const ClearStyle style = projectionStyle({}, c.display);
        EXPECT_GE(style.labelPixels * 100, 2 * c.display) << c.display;
        clearScreens(s, style, 8);
        const QRgb teal = s.ImageOscilloN.penColor().rgb();
        EXPECT_GE((luminance(teal) + 0.05) / 0.05, 4.5) << "teal on black";
        // The title's letters, from the top of the capitals to the descenders.
        const int titleTop = (8 * style.labelPixels + 5) / 11;
        const int ink = inkHeight(s.ImageOscilloE.picture(), QRect(0, titleTop, 300, style.labelPixels + 4),
            s.ImageOscilloE.penColor().rgb());
        EXPECT_GE(ink, style.labelPixels * 3 / 4) << c.display;
        // Below the zero's label, between the first time mark and the graticule, nothing: the time
        // scale's label went to the right.
        const QImage &e = s.ImageOscilloE.picture();
        const int zeroLabelBottom = zeroRow(c.heightE) - titleTop + style.labelPixels + 3;
        int stray = 0;
        for (int y = zeroLabelBottom; y < c.heightE; ++y)
            for (int x = 3; x < 12; ++x)
                stray += e.pixel(x, y) == s.ImageOscilloE.penColor().rgb();
        EXPECT_EQ(stray, 0) << c.display;

        // Traces three pixels wide.
        Screen &t = s.ImageOscilloT;
        t.moveTo(100, 60);
        t.lineTo(200, 60);
        for (int y = 57; y <= 63; ++y)
            EXPECT_EQ(t.picture().pixel(150, y) == t.penColor().rgb(), y >= 59 && y <= 61)
                << c.display << " row " << y;
    }
    // Off, everything stands where the normal rules put it.
    Screens normal = laidOut(680, 124, 122);
    Screens defaults = laidOut(680, 124, 122);
    ClearStyle off = projectionStyle({}, 1080);
    off.large = false;
    clearScreens(normal, off, 8);
    clearScreens(defaults, {}, 8);
    EXPECT_EQ(normal.ImageOscilloE.picture(), defaults.ImageOscilloE.picture());
    EXPECT_EQ(normal.ImageOscilloN.picture(), defaults.ImageOscilloN.picture());
}
