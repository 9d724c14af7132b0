#pragma once
// The edge-refinement scene: an opaque body with fine hairs over a flat
// background. Left of x = 400 the body; hairs 1 to 3 px wide every 24 rows
// reach 30 px beyond it with a coverage between 0.2 and 0.9. In 16-bit Lab
// the background is L 30000, a and b 32768; the body sits D = 50.4 units
// away in a alone, a pixel of coverage c at c * D.

#include <algorithm>
#include <cstdint>

namespace HairScene {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBodyEnd = 400;  // first column outside the body
constexpr int kHairEnd = 430;  // first column after the hairs
constexpr double kDistance = 50.4;
constexpr std::uint16_t kBackL = 30000;
constexpr std::uint16_t kBackA = 32768;
constexpr std::uint16_t kBackB = 32768;

inline double coverage(int x, int y)
{
    if (x < kBodyEnd)
        return 1.0;
    if (x < kHairEnd && y % 24 < 1 + (y / 24) % 3)
        return 0.2 + 0.7 * ((y / 24) % 8) / 7.0;
    return 0.0;
}

// The 16-bit Lab a of a pixel of coverage c.
inline std::uint16_t labA(double c)
{
    return std::uint16_t(kBackA + c * kDistance * 257.0 + 0.5);
}

// What the colour-distance mix makes of a coverage: scaled by D / 50, capped at 1.
inline double target(double c)
{
    return std::min(1.0, c * kDistance / 50.0);
}

} // namespace HairScene
