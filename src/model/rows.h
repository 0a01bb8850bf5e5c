#pragma once

#include <cstdint>
#include <vector>

namespace noci {

inline constexpr int kLeftMargin = 8; // sweep position p is drawn at column p + 8
inline constexpr int kGraticuleStep = 8; // pixels between two graticule dots
inline constexpr int kMarkHeight = 16; // time marks rise from row H to H - 16
inline constexpr int kLabelOffset = 8; // the label font's size in points, used as pixels

// Rows far outside any picture are held here so that they stay cheap to clip.
inline constexpr std::int64_t kRowLimit = std::int64_t { 1 } << 30;

[[nodiscard]] int zeroRow(int height);
// The row of a value v: v = 100 stands half a screen above the zero row. Truncates.
[[nodiscard]] int valueRow(int height, std::int32_t value);
// The power row: height * power / 200 rounded half to even.
[[nodiscard]] int powerRow(int height, std::int32_t power);
[[nodiscard]] int spikeTopRow(int height);

[[nodiscard]] std::vector<int> graticuleColumns(int width, int step = kGraticuleStep);
[[nodiscard]] std::vector<int> timeMarkColumns(int width, int sweepStep);

} // namespace noci
