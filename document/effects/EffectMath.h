#pragma once
// The small arithmetic every layer style shares: rounding half away from
// zero, scaling pixel-sized parameters to a pyramid level, and the offsets
// of a light angle.

#include "storage/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document::EffectMath {

constexpr double kDegToRad = 0.017453292519943295;

// x - 0.5 below zero, x + 0.5 otherwise, truncated; saturates to int.
inline int roundAway(double x)
{
    if (!(x == x))
        return 0;
    const double r = x < 0 ? x - 0.5 : x + 0.5;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return int(r);
}

inline int truncSat(double x)
{
    if (!(x == x))
        return 0;
    return int(std::clamp(x, -2147483648.0, 2147483647.0));
}

// v times factor in float, rounded, clamped to lo..hi.
inline int scaled(int v, float factor, int lo, int hi)
{
    const float w = float(v) * factor;
    return std::clamp(roundAway(double(w)), lo, hi);
}

// The shadow offset of a light angle in degrees and a distance, y down.
inline IPoint offsetRounded(int angle, int distance)
{
    const double r = double(angle) * kDegToRad;
    return {roundAway(-std::cos(r) * double(distance)), roundAway(std::sin(r) * double(distance))};
}
inline IPoint offsetTruncated(int angle, int distance)
{
    const double r = double(angle) * kDegToRad;
    return {truncSat(-std::cos(r) * double(distance)), truncSat(std::sin(r) * double(distance))};
}

} // namespace Orvik::Document::EffectMath
