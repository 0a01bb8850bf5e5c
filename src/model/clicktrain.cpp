#include "model/clicktrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace noci {

std::vector<std::int16_t> clickWaveform(std::int32_t sampleRate)
{
    if (sampleRate <= 0)
        return {};
    // 0.35 ms down to -0.6 of full scale, then 0.65 ms up to about +0.3: zero at both ends and
    // where the phases meet, so the click neither clips nor starts or ends with a step.
    const double first = 0.35e-3;
    const auto n = std::max(static_cast<std::int32_t>(std::lround(1e-3 * sampleRate)), 2);
    const double second = double(n) / sampleRate - first; // about 0.65 ms, ending on a sample
    // One sample more, a zero, so that the click ends on silence.
    std::vector<std::int16_t> w(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = double(i) / sampleRate;
        double v = 0.0;
        if (t < first)
            v = -0.6 * std::sin(std::numbers::pi * t / first);
        else if (t < first + second)
            v = 0.32 * std::sin(std::numbers::pi * (t - first) / second);
        w[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return w;
}

std::vector<std::int32_t> clickOffsets(const SpikeTrain &spikes, std::int32_t sampleRate)
{
    std::vector<std::int32_t> offsets;
    if (sampleRate <= 0)
        return offsets;
    const std::int32_t last = sampleRate / kTicksPerSecond;
    for (const ActionPotential &ap : spikes.actionPotentials()) {
        const auto o = static_cast<std::int32_t>(std::lround(ap.instant * sampleRate));
        offsets.push_back(std::clamp(o, 0, last));
    }
    return offsets;
}

std::vector<std::int32_t> clickOffsets(const TickResult &tick, std::int32_t sampleRate)
{
    if (!tick.plotted || tick.state != RecordingState::Running)
        return {};
    return clickOffsets(tick.spikes, sampleRate);
}

void mixClick(std::vector<std::int16_t> &block, std::int64_t blockStart,
    const std::vector<std::int16_t> &click, std::int64_t clickStart)
{
    const std::int64_t from = std::max(blockStart, clickStart);
    const std::int64_t to
        = std::min(blockStart + std::int64_t(block.size()), clickStart + std::int64_t(click.size()));
    for (std::int64_t s = from; s < to; ++s) {
        auto &out = block[std::size_t(s - blockStart)];
        const int sum = int(out) + int(click[std::size_t(s - clickStart)]);
        out = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
}

} // namespace noci
