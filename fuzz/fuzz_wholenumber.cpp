// Both conversions on the same text: a whole number must give the same value to a movie
// variable, a rejected text never a negative one, and leading spaces change nothing.
#include "model/wholenumber.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char *why)
{
    std::fprintf(stderr, "conversions: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(bytes), size);
    const auto whole = noci::parseWholeNumber(text);
    const std::int32_t movie = noci::movieNumber(text);

    if (whole) {
        if (movie != *whole)
            broken("movieNumber differs from parseWholeNumber");
        if (noci::parseWholeNumber(std::to_string(*whole)) != whole)
            broken("the decimal form of a value does not read back");
    } else if (movie < 0) {
        broken("a rejected text gives a negative movie value");
    }

    const std::string spaced = "  " + std::string(text);
    if (noci::parseWholeNumber(spaced) != whole || noci::movieNumber(spaced) != movie)
        broken("leading spaces change the value");
    return 0;
}
