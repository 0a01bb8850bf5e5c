#include "model/wholenumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using noci::movieNumber;
using noci::parseWholeNumber;

TEST(WholeNumber, AcceptsAndRejectsTexts)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        { "42", 42 },
        { "+42", 42 },
        { "-42", -42 },
        { "   42", 42 },
        { "007", 7 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "$64", 100 },
        { "x64", 100 },
        { "X64", 100 },
        { "0x64", 100 },
        { "0X64", 100 },
        { "$ff", 255 },
        { "$FFFFFFFF", -1 },
        { "$80000000", -2147483647 - 1 },
        { "2147483648", std::nullopt },
        { "-2147483649", std::nullopt },
        { "$100000000", std::nullopt },
        { "99999999999999999999999", std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "+", std::nullopt },
        { "-", std::nullopt },
        { "$", std::nullopt },
        { "0x", std::nullopt },
        { "-$10", std::nullopt },
        { "12,5", std::nullopt },
        { "3.0", std::nullopt },
        { "42 ", std::nullopt },
        { "\t42", std::nullopt },
        { "4 2", std::nullopt },
        { "abc", std::nullopt },
        { "\xEF\xBB\xBF"
          "42",
            std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseWholeNumber(c.text), c.expected) << "text: \"" << c.text << '"';
}

TEST(MovieNumber, TakesTheDigitsBeforeTheBreak)
{
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    const Case cases[] = {
        { "36", 36 },
        { "36.6", 36 },
        { "37 \xC2\xB0"
          "C",
            37 },
        { "abc", 0 },
        { "", 0 },
        { "-5", -5 },
        { "-2.5", 2 },
        { "  12", 12 },
        { "$1G", 1 },
        { "0x10", 16 },
        { "2147483648", 2147483647 },
        { "99999999999999999999999999", 2147483647 },
        { "-99999999999999999999", 2147483647 },
        { "$FFFFFFFFFFFF", 2147483647 },
        { "+", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(movieNumber(c.text), c.expected) << "text: \"" << c.text << '"';
}
