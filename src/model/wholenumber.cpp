#include "model/wholenumber.h"

#include <algorithm>
#include <limits>

namespace noci {
namespace {

constexpr std::uint64_t kCap = std::uint64_t { 1 } << 40; // well past 32 bits, far from overflow

struct Scan {
    std::optional<std::int32_t> whole;
    std::int32_t digitsValue = 0;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int32_t saturated(std::uint64_t value)
{
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

Scan scan(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    std::size_t hexStart = std::string_view::npos;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        hexStart = i + 1;
    else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        hexStart = i + 2;

    Scan result;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    if (hexStart != std::string_view::npos) {
        std::size_t j = hexStart;
        for (; j < text.size() && hexDigit(text[j]) >= 0; ++j, ++digits)
            value = std::min(kCap, value * 16 + static_cast<std::uint64_t>(hexDigit(text[j])));
        if (digits > 0 && j == text.size() && value <= 0xFFFFFFFFu)
            result.whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    } else {
        bool negative = false;
        std::size_t j = i;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negative = text[j++] == '-';
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j, ++digits)
            value = std::min(kCap, value * 10 + static_cast<std::uint64_t>(text[j] - '0'));
        const std::uint64_t limit = negative ? std::uint64_t { 1 } << 31 : (std::uint64_t { 1 } << 31) - 1;
        if (digits > 0 && j == text.size() && value <= limit) {
            const auto signedValue = static_cast<std::int64_t>(value);
            result.whole = static_cast<std::int32_t>(negative ? -signedValue : signedValue);
        }
    }
    result.digitsValue = digits > 0 ? saturated(value) : 0;
    return result;
}

} // namespace

std::optional<std::int32_t> parseWholeNumber(std::string_view text)
{
    return scan(text).whole;
}

std::int32_t movieNumber(std::string_view text)
{
    const Scan s = scan(text);
    return s.whole ? *s.whole : s.digitsValue;
}

} // namespace noci
