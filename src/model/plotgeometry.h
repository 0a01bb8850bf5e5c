#pragma once

#include <vector>

namespace noci {

// One axis of a plot: from min to max, graduated every step.
struct Axis {
    double min = 0.0;
    double max = 1.0;
    double step = 1.0;
    friend bool operator==(const Axis &, const Axis &) = default;
};

// The smallest of 1, 2, 5 times a power of ten that cuts span into at most maxDivisions.
[[nodiscard]] double niceStep(double span, int maxDivisions);

// An axis over lo..hi, widened to at least minSpan (upward from lo) and out to whole steps.
[[nodiscard]] Axis axisFor(double lo, double hi, double minSpan, int maxDivisions);

// The graduations' values, min to max.
[[nodiscard]] std::vector<double> graduations(const Axis &axis);

// A value's pixel coordinate on an axis drawn from pixel p0 (at min) to p1 (at max).
[[nodiscard]] double toPixel(double value, const Axis &axis, double p0, double p1);

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PlotPoint &, const PlotPoint &) = default;
};

// The plotting area, in pixels: y grows downward, so max of the vertical axis is at top.
struct PlotArea {
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
};

// Where the pair (x, y) lands on the area.
[[nodiscard]] PlotPoint placePoint(
    double x, double y, const Axis &horizontal, const Axis &vertical, const PlotArea &area);

} // namespace noci
