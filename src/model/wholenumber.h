#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace noci {

// Optional leading spaces, then a signed decimal within 32 bits, or a hexadecimal number after
// "$", "x", "X", "0x" or "0X" (at most FFFFFFFF, its bits taken as signed), with nothing after it.
[[nodiscard]] std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// Movie variables: a whole number gives its value; any other text the value of the digits read
// before the first character that breaks the rule (without their sign, at most 2147483647), or 0.
[[nodiscard]] std::int32_t movieNumber(std::string_view text);

} // namespace noci
