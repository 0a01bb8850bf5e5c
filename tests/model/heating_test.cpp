#include "model/heating.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using noci::firingRate;
using noci::heatedTemperature;

TEST(Heating, OneTickFromTheMovieValues)
{
    struct Case {
        std::int32_t temperature, power, expected;
    };
    const Case cases[] = {
        { 20, 0, 20 }, // at the target: nothing changes
        { 20, 100, 24 }, { 70, 100, 69 }, // gap -8: one degree down
        { 80, 0, 74 }, // gap -60: a tenth
        { 25, 0, 24 }, { 0, 0, 2 }, // both variables empty
        { 99, 188, 100 }, { 100, 189, 101 }, // target 101 lies beyond the curve
    };
    for (const auto &c : cases)
        EXPECT_EQ(heatedTemperature(c.temperature, c.power), c.expected)
            << c.temperature << " °C at " << c.power << " W";
}

TEST(Heating, SettlesOnTheTargetAt100Watts)
{
    const std::vector<std::int32_t> first { 24, 27, 30, 33, 35, 37, 39, 41, 43 };
    std::int32_t t = 20;
    for (std::size_t i = 0; i < first.size(); ++i) {
        t = heatedTemperature(t, 100);
        EXPECT_EQ(t, first[i]) << "tick " << i + 1;
    }
    for (int tick = 10; tick <= 28; ++tick) {
        const std::int32_t before = t;
        t = heatedTemperature(t, 100);
        EXPECT_EQ(t, before + 1) << "tick " << tick;
    }
    EXPECT_EQ(t, 62);
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(t = heatedTemperature(t, 100), 62);
}

TEST(Heating, HugeValuesStayDefinedAndBetweenTemperatureAndTarget)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t values[] = { kMin, kMin + 1, -1000000, -1, 0, 1, 1000000, kMax - 1, kMax };
    for (auto t : values) {
        for (auto p : values) {
            const std::int64_t target = noci::targetTemperature(p);
            const std::int32_t next = heatedTemperature(t, p);
            EXPECT_GE(next, std::min<std::int64_t>(t, target)) << t << " " << p;
            EXPECT_LE(next, std::max<std::int64_t>(t, target)) << t << " " << p;
        }
    }
    EXPECT_EQ(heatedTemperature(kMax, kMax), kMax - (std::int64_t { kMax } - 920350154) / 10);
}

TEST(FiringRate, LooksUpTheCurveAndItsEnds)
{
    noci::ResponseCurve curve {};
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<std::int32_t>(i);
    curve[0] = 7;
    curve[50] = -3;
    curve[100] = 99;
    struct Case {
        std::int32_t temperature, expected;
    };
    const Case cases[]
        = { { 42, 42 }, { 50, 0 }, { 0, 7 }, { -1, 7 }, { std::numeric_limits<std::int32_t>::min(), 7 },
              { 100, 99 }, { 101, 99 }, { std::numeric_limits<std::int32_t>::max(), 99 } };
    for (const auto &c : cases)
        EXPECT_EQ(firingRate(curve, c.temperature), c.expected) << c.temperature << " °C";
}
