#include "model/french.h"

#include <array>
#include <charconv>
#include <cmath>

namespace noci {

std::string decimalComma(double value, int decimals)
{
    std::array<char, 64> buffer {};
    if (!std::isfinite(value))
        value = 0.0;
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    for (char &c : text) {
        if (c == '.')
            c = ',';
    }
    if (text.find_first_not_of("-0,") == std::string::npos && text.front() == '-')
        text.erase(0, 1); // no "-0,0"
    return text;
}

std::string tenths(std::int64_t count)
{
    const bool negative = count < 0;
    const std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += ',';
    text += std::to_string(magnitude % 10);
    return text;
}

} // namespace noci
