#include "model/rows.h"

#include "model/heating.h"

#include <algorithm>

namespace noci {
namespace {

int clampedRow(std::int64_t row)
{
    return static_cast<int>(std::clamp(row, -kRowLimit, kRowLimit));
}

} // namespace

int zeroRow(int height)
{
    return (3 * height) / 4;
}

int valueRow(int height, std::int32_t value)
{
    return clampedRow(zeroRow(height) - (std::int64_t { height } * value / 100) / 2);
}

int powerRow(int height, std::int32_t power)
{
    const std::int64_t n = std::int64_t { height } * power;
    std::int64_t q = n / 200;
    if (n % 200 < 0)
        --q; // rounded down
    const std::int64_t r = n - 200 * q;
    std::int64_t rounded = q;
    if (r > 100 || (r == 100 && q % 2 != 0))
        rounded = q + 1;
    return clampedRow(zeroRow(height) - rounded);
}

int spikeTopRow(int height)
{
    return height / 4;
}

std::vector<int> graticuleColumns(int width, int step)
{
    std::vector<int> xs;
    if (step <= 0)
        return xs;
    for (int x = 2 * step; x <= step * (width / step); x += step)
        xs.push_back(x);
    return xs;
}

std::vector<int> timeMarkColumns(int width, int sweepStep)
{
    std::vector<int> xs;
    if (sweepStep <= 0)
        return xs;
    const int n = (width / sweepStep) / kTicksPerSecond;
    for (int b = 0; b <= n; ++b)
        xs.push_back(kTicksPerSecond * (b * sweepStep));
    return xs;
}

} // namespace noci
