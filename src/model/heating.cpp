#include "model/heating.h"

#include <algorithm>

namespace noci {

std::int64_t targetTemperature(std::int32_t power)
{
    return (3 * std::int64_t { power }) / 7 + kBaseTemperature;
}

std::int32_t heatedTemperature(std::int32_t temperature, std::int32_t power)
{
    const std::int64_t target = targetTemperature(power);
    std::int64_t next = temperature;
    const std::int64_t step = (target - next) / 10;
    if (step == 0) {
        if (target < next)
            --next;
        if (target > next)
            ++next;
    }
    next += step;
    return static_cast<std::int32_t>(next);
}

std::int32_t firingRate(const ResponseCurve &curve, std::int32_t temperature)
{
    const auto index = std::clamp<std::int32_t>(temperature, 0, kCurveSize - 1);
    return std::max(curve[static_cast<std::size_t>(index)], 0);
}

} // namespace noci
