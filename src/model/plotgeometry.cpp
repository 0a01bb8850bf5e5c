#include "model/plotgeometry.h"

#include <cmath>

namespace noci {

double niceStep(double span, int maxDivisions)
{
    if (!(span > 0.0) || maxDivisions < 1)
        return 1.0;
    const double raw = span / maxDivisions;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : { 1.0, 2.0, 5.0, 10.0 }) {
        // A little slack: 100 / 10 is one step of 10, not of 20.
        if (m * power >= raw * (1.0 - 1e-9))
            return m * power;
    }
    return 10.0 * power;
}

Axis axisFor(double lo, double hi, double minSpan, int maxDivisions)
{
    if (hi < lo)
        hi = lo;
    if (hi - lo < minSpan)
        hi = lo + minSpan;
    double step = niceStep(hi - lo, maxDivisions);
    for (;;) {
        const double min = std::floor(lo / step + 1e-9) * step;
        const double max = std::ceil(hi / step - 1e-9) * step;
        if ((max - min) / step <= maxDivisions + 1e-9 || step >= 1e300)
            return { min, max, step };
        step = niceStep(step * 1.5 * maxDivisions, maxDivisions);
    }
}

std::vector<double> graduations(const Axis &axis)
{
    std::vector<double> values;
    if (!(axis.step > 0.0))
        return values;
    const auto count = static_cast<long>(std::llround((axis.max - axis.min) / axis.step));
    for (long i = 0; i <= count; ++i)
        values.push_back(axis.min + double(i) * axis.step);
    return values;
}

double toPixel(double value, const Axis &axis, double p0, double p1)
{
    const double span = axis.max - axis.min;
    if (!(span > 0.0))
        return p0;
    return p0 + (value - axis.min) / span * (p1 - p0);
}

PlotPoint placePoint(double x, double y, const Axis &horizontal, const Axis &vertical, const PlotArea &area)
{
    return { toPixel(x, horizontal, area.left, area.right), toPixel(y, vertical, area.bottom, area.top) };
}

} // namespace noci
