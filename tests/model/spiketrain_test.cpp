#include "model/rows.h"
#include "model/spiketrain.h"

#include <gtest/gtest.h>

#include <vector>

using namespace noci;

namespace {

constexpr std::int32_t kSteps[] = { 4, 8, 12, 16 };
constexpr std::int32_t kRates[] = { 0, 1, 5, 12, 23, 27, 28, 40, 80, 81, 2147483647 };

// The potentials of a whole sweep drawn tick after tick from position 0, as sweep positions.
std::vector<std::int32_t> sweepPotentials(std::int32_t step, std::int32_t rate, std::int32_t ticks)
{
    std::vector<std::int32_t> positions;
    bool leftOwned = false;
    for (std::int32_t t = 1; t <= ticks; ++t) {
        const SpikeTrain train = spikeTrain(t * step, step, rate, leftOwned);
        for (const ActionPotential &p : train.actionPotentials())
            positions.push_back(p.column - kLeftMargin);
        leftOwned = train.strokeCount > 0 && train.strokes().back() == t * step + kLeftMargin;
    }
    return positions;
}

} // namespace

TEST(SpikeTrain, FiveSecondsHoldFiveTimesTheRate)
{
    for (const std::int32_t step : kSteps) {
        const std::int32_t perSecond = 10 * step;
        // 60 s of sweep; the window of five one-second marks starting at each mark.
        for (const std::int32_t rate : kRates) {
            const std::vector<std::int32_t> all = sweepPotentials(step, rate, 600);
            const std::int64_t expected = rate >= perSecond ? 5 * perSecond : 5 * std::int64_t { rate };
            for (std::int32_t mark = 0; mark + 5 * perSecond <= 600 * step; mark += perSecond) {
                std::int64_t count = 0;
                for (const std::int32_t p : all)
                    count += p >= mark && p < mark + 5 * perSecond;
                EXPECT_NEAR(count, expected, 1) << "step " << step << " rate " << rate << " from " << mark;
            }
        }
    }
}

TEST(SpikeTrain, EachPotentialOnceAndInOrder)
{
    for (const std::int32_t step : kSteps) {
        for (const std::int32_t rate : kRates) {
            const std::vector<std::int32_t> all = sweepPotentials(step, rate, 100);
            for (std::size_t i = 1; i < all.size(); ++i)
                ASSERT_LT(all[i - 1], all[i]) << "step " << step << " rate " << rate << " at " << all[i];
        }
    }
}

TEST(SpikeTrain, ExactSpacingKeepsTheMultiplesOfIt)
{
    struct Case {
        std::int32_t step, rate, sweepPos;
        bool leftOwned;
        std::vector<std::int32_t> strokes, potentials;
    };
    const Case cases[] = {
        // 80 pixels a second, 20 a second: every 4th position; the tick at x = 24.
        { 8, 20, 16, false, { 16, 20, 24 }, { 16, 20, 24 } },
        { 8, 20, 16, true, { 16, 20, 24 }, { 20, 24 } },
        { 8, 40, 24, true, { 24, 26, 28, 30, 32 }, { 26, 28, 30, 32 } },
        { 8, 80, 8, false, { 8, 9, 10, 11, 12, 13, 14, 15, 16 }, { 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { 4, 10, 40, true, { 44, 48 }, { 48 } },
        { 8, 0, 16, false, {}, {} },
        // 27 on 80 pixels: 2.96 apart, at positions 0, 3, 6, 9, 12, 15, ...
        { 8, 27, 16, true, { 17, 20, 23 }, { 17, 20, 23 } },
        { 16, 2147483647, 16, true, { 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 },
            { 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } },
    };
    for (const Case &c : cases) {
        const SpikeTrain train = spikeTrain(c.sweepPos, c.step, c.rate, c.leftOwned);
        const std::vector<std::int32_t> strokes(train.strokes().begin(), train.strokes().end());
        std::vector<std::int32_t> potentials;
        for (const ActionPotential &p : train.actionPotentials())
            potentials.push_back(p.column);
        EXPECT_EQ(strokes, c.strokes) << "step " << c.step << " rate " << c.rate;
        EXPECT_EQ(potentials, c.potentials) << "step " << c.step << " rate " << c.rate;
    }
}

TEST(SpikeTrain, InstantsSpanTheTickFromItsPreviousPoint)
{
    const SpikeTrain train = spikeTrain(16, 8, 20, false);
    ASSERT_EQ(train.potentialCount, 3);
    EXPECT_DOUBLE_EQ(train.potentials[0].instant, 0.0);
    EXPECT_DOUBLE_EQ(train.potentials[1].instant, 0.05);
    EXPECT_DOUBLE_EQ(train.potentials[2].instant, 0.1);
    const SpikeTrain narrow = spikeTrain(8, 4, 40, true);
    ASSERT_EQ(narrow.potentialCount, 4);
    EXPECT_DOUBLE_EQ(narrow.potentials[0].instant, 0.025);
}
