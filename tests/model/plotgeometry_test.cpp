#include "model/plotgeometry.h"

#include <gtest/gtest.h>

using namespace noci;

TEST(PlotGeometry, NiceSteps)
{
    struct Case {
        double span;
        int divisions;
        double step;
    };
    const Case cases[] = {
        { 100, 10, 10 },
        { 42, 10, 5 },
        { 42, 5, 10 },
        { 1, 10, 0.1 },
        { 3, 10, 0.5 },
        { 250, 6, 50 },
        { 0.07, 7, 0.01 },
        { 0, 10, 1 }, // nothing to cut
        { 13, 10, 2 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(niceStep(c.span, c.divisions), c.step) << c.span << " / " << c.divisions;
}

TEST(PlotGeometry, AxisRangesOutToWholeSteps)
{
    struct Case {
        double lo, hi, minSpan;
        int divisions;
        Axis axis;
    };
    const Case cases[] = {
        { 20, 62, 10, 10, { 20, 65, 5 } },
        { 24, 62, 10, 10, { 20, 65, 5 } },
        { 0, 80, 10, 8, { 0, 80, 10 } },
        { 0, 0, 100, 10, { 0, 100, 10 } }, // no data: the minimum span
        { 20, 20, 30, 6, { 20, 50, 5 } },
        { 0, 37, 10, 8, { 0, 40, 5 } },
        { 0, 101, 10, 10, { 0, 120, 20 } }, // 0..110 by ten would be eleven divisions
        { 33, 34, 0.5, 10, { 33, 34, 0.1 } },
    };
    for (const auto &c : cases) {
        const Axis a = axisFor(c.lo, c.hi, c.minSpan, c.divisions);
        EXPECT_DOUBLE_EQ(a.min, c.axis.min) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(a.max, c.axis.max) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(a.step, c.axis.step) << c.lo << ".." << c.hi;
        EXPECT_LE((a.max - a.min) / a.step, c.divisions + 1e-9);
    }
}

TEST(PlotGeometry, GraduationsAndPlacement)
{
    EXPECT_EQ(graduations({ 20, 40, 5 }), (std::vector<double> { 20, 25, 30, 35, 40 }));
    EXPECT_EQ(graduations({ 0, 0, 5 }), (std::vector<double> { 0 }));

    const Axis x { 20, 70, 10 };
    const Axis y { 0, 100, 10 };
    const PlotArea area { 50, 10, 550, 410 };
    struct Case {
        double x, y;
        PlotPoint at;
    };
    const Case cases[] = {
        { 20, 0, { 50, 410 } }, // bottom left
        { 70, 100, { 550, 10 } }, // top right
        { 45, 50, { 300, 210 } }, { 62, 80, { 470, 90 } },
        { 10, -10, { -50, 450 } }, // outside the axes: outside the area
    };
    for (const auto &c : cases) {
        const PlotPoint p = placePoint(c.x, c.y, x, y, area);
        EXPECT_DOUBLE_EQ(p.x, c.at.x) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(p.y, c.at.y) << c.x << ", " << c.y;
    }
    EXPECT_DOUBLE_EQ(toPixel(5, { 5, 5, 1 }, 7, 90), 7) << "an empty axis puts everything at its start";
}
