#include "model/spiketrain.h"

#include "model/heating.h"
#include "model/rows.h"

namespace noci {

bool strokeAt(std::int64_t position, std::int32_t sweepStep, std::int32_t rate)
{
    if (rate <= 0 || sweepStep <= 0)
        return false;
    const std::int64_t perSecond = std::int64_t { kTicksPerSecond } * sweepStep;
    if (rate >= perSecond)
        return true;
    // p holds the k-th stroke when p - 1 < k × perSecond / rate <= p, that is when (p × rate) mod
    // perSecond < rate.
    std::int64_t r = (position * rate) % perSecond;
    if (r < 0)
        r += perSecond;
    return r < rate;
}

SpikeTrain spikeTrain(std::int32_t sweepPos, std::int32_t sweepStep, std::int32_t rate, bool leftOwned)
{
    SpikeTrain train;
    if (rate <= 0 || sweepStep <= 0 || sweepStep > kMaxSweepStep)
        return train;
    for (std::int32_t i = -sweepStep; i <= 0; ++i) {
        const std::int64_t p = std::int64_t { sweepPos } + i;
        if (!strokeAt(p, sweepStep, rate))
            continue;
        const std::int32_t column = static_cast<std::int32_t>(p + kLeftMargin);
        train.strokeColumns[train.strokeCount++] = column;
        if (i == -sweepStep && leftOwned)
            continue;
        const double instant = double(i + sweepStep) / (double(kTicksPerSecond) * sweepStep);
        train.potentials[train.potentialCount++] = { column, instant };
    }
    return train;
}

} // namespace noci
