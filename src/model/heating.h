#pragma once

#include "model/curve.h"

#include <cstdint>

namespace noci {

inline constexpr std::int32_t kBaseTemperature = 20; // °C sustained without heating
inline constexpr std::int32_t kTicksPerSecond = 10; // the sampling timer fires every 100 ms
inline constexpr int kTickIntervalMs = 1000 / kTicksPerSecond;

// The temperature that a power sustains: 3/7 of a degree per watt above the base.
[[nodiscard]] std::int64_t targetTemperature(std::int32_t power);

// One tick of heating: a tenth of the gap to the target, truncated, and at least one degree.
// Computed in 64 bits; the result lies between temperature and the target.
[[nodiscard]] std::int32_t heatedTemperature(std::int32_t temperature, std::int32_t power);

// The curve's entry at the temperature, the nearest end outside 0 to 100 °C; never negative.
[[nodiscard]] std::int32_t firingRate(const ResponseCurve &curve, std::int32_t temperature);

} // namespace noci
