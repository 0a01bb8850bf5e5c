#pragma once

#include "model/heating.h"
#include "model/simulation.h"

#include <cstdint>
#include <vector>

namespace noci {

// The loudspeaker's click for one action potential: about 1 ms, biphasic like a recorded spike
// (a sharp negative phase, then a smaller, broader positive one), peaks well inside 16 bits.
[[nodiscard]] std::vector<std::int16_t> clickWaveform(std::int32_t sampleRate);

// Where the clicks of a tick start, in samples from the start of the 100 ms that follow it,
// one per action potential, in order. A tick that did not plot, or a sample rate of 0 or less,
// gives none. Offsets lie from 0 to sampleRate / 10.
[[nodiscard]] std::vector<std::int32_t> clickOffsets(const SpikeTrain &spikes, std::int32_t sampleRate);
[[nodiscard]] std::vector<std::int32_t> clickOffsets(const TickResult &tick, std::int32_t sampleRate);

// Adds the click to a block of samples that starts at sample `blockStart` of the stream, for a
// click that starts at sample `clickStart`; the parts outside the block are left out, sums
// saturate.
void mixClick(std::vector<std::int16_t> &block, std::int64_t blockStart,
    const std::vector<std::int16_t> &click, std::int64_t clickStart);

} // namespace noci
