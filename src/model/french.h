#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace noci {

// A non-breaking space, before ":" and between a number and its unit.
inline constexpr std::string_view kNbsp = "\u00A0";

// The value with the given number of decimals and a decimal comma, no grouping: "12,3".
[[nodiscard]] std::string decimalComma(double value, int decimals);

// A count of tenths as seconds with one decimal: 123 gives "12,3".
[[nodiscard]] std::string tenths(std::int64_t count);

} // namespace noci
