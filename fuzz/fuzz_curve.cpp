// Curve reader on arbitrary bytes: only CurveError may come out, and whatever the outcome every
// entry holds 0 or a word of the file, in file order, with nothing written past a bad word.
#include "model/curve.h"
#include "model/wholenumber.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kFillA = 0x5A5A5A5A;
constexpr std::int32_t kFillB = ~kFillA; // an entry holding both fills was never written
constexpr std::size_t kMaxWord = 32;

struct Outcome {
    noci::ResponseCurve curve;
    bool failed = false;
};

Outcome readFilled(std::string_view data, std::int32_t fill)
{
    Outcome out;
    out.curve.fill(fill);
    noci::MemorySource source(data);
    try {
        noci::readCurve(source, out.curve);
    } catch (const noci::CurveError &) {
        out.failed = true;
    }
    return out;
}

[[noreturn]] void broken(const char *why, std::size_t index)
{
    std::fprintf(stderr, "curve reader: %s (index %zu)\n", why, index);
    std::abort();
}

// What the first 32 bytes of each run of non-blank bytes give, in file order: a word always
// starts a run, since the reader skips blanks and whole lines before it.
std::vector<std::optional<std::int32_t>> wordValues(std::string_view data)
{
    std::vector<std::optional<std::int32_t>> values;
    std::size_t i = 0;
    while (i < data.size()) {
        if (static_cast<unsigned char>(data[i]) <= 32) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < data.size() && static_cast<unsigned char>(data[end]) > 32)
            ++end;
        values.push_back(noci::parseWholeNumber(data.substr(i, std::min(end - i, kMaxWord))));
        i = end;
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view data(reinterpret_cast<const char *>(bytes), size);
    const std::string_view beforeCtrlZ = data.substr(0, data.find('\x1a'));

    const Outcome a = readFilled(data, kFillA);
    const Outcome b = readFilled(data, kFillB);
    if (a.failed != b.failed)
        broken("outcome depends on the previous curve", 0);

    std::size_t written = 0;
    for (std::size_t i = 0; i < noci::kCurveSize; ++i) {
        const bool untouched = a.curve[i] == kFillA && b.curve[i] == kFillB;
        if (untouched)
            continue;
        if (a.curve[i] != b.curve[i])
            broken("entry depends on the previous curve", i);
        if (written != i)
            broken("entry written after an untouched one", i);
        ++written;
    }
    if (!a.failed && written != noci::kCurveSize)
        broken("entry left untouched without an error", written);
    if (a.failed && (written == 0 || a.curve[written - 1] != 0))
        broken("the entry of a bad word is not 0", written);

    // Earliest matches, so the bad word, which comes after the last value, lies past them.
    const auto values = wordValues(beforeCtrlZ);
    std::size_t next = 0;
    for (std::size_t i = 0; i < written; ++i) {
        if (a.curve[i] == 0)
            continue;
        while (next < values.size() && values[next] != a.curve[i])
            ++next;
        if (next == values.size())
            broken("entry is no word of the file, in order", i);
        ++next;
    }
    if (a.failed && std::none_of(values.begin() + static_cast<std::ptrdiff_t>(next), values.end(),
                                 [](const auto &v) { return !v.has_value(); }))
        broken("error without a bad word", written);

    if (beforeCtrlZ.size() != data.size()) {
        const Outcome cut = readFilled(beforeCtrlZ, kFillA);
        if (cut.failed != a.failed || cut.curve != a.curve)
            broken("bytes after Ctrl-Z change the curve", 0);
    }
    return 0;
}
