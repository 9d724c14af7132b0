#pragma once

#include <cmath>
#include <limits>

// Rounding of the value widgets. Every result saturates to the int range and
// NaN gives 0, so a degenerate range can never turn into undefined behaviour.
namespace Orvik::GUI::Detail {

inline int saturatedInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(x);
}

// floor(x + 0.5): halves go upwards.
inline int roundHalfUp(double x)
{
    return saturatedInt(std::floor(x + 0.5));
}

// Halves away from zero.
inline int roundHalfAway(double x)
{
    return saturatedInt(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5));
}

inline int truncated(double x)
{
    return saturatedInt(std::trunc(x));
}

} // namespace Orvik::GUI::Detail
