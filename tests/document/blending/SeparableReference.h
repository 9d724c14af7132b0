#pragma once
// Double-precision references of the separable blend modes built so far:
// each mode's blend function B(b, s) on normalised samples and the
// source-over composite with it, capped at full.

#include <algorithm>
#include <cmath>

namespace Orvik::Document::TestReference {

enum class Separable { Darken, Multiply, ColorBurn, LinearBurn, ColorDodge, Lighten, Plus, PlusAb, Screen,
                       Difference, Exclusion, Subtract, Divide, HardLight, HardMix, LinearLight, Overlay,
                       PinLight, SoftLight, VividLight };

inline double separableBlend(Separable m, double b, double s)
{
    switch (m) {
    case Separable::Darken:
        return std::min(b, s);
    case Separable::Multiply:
        return b * s;
    case Separable::ColorBurn:
        // Without layer colour only a full backdrop stays full.
        return s == 0 ? (b >= 1 ? 1 : 0) : 1 - std::min(1.0, (1 - b) / s);
    case Separable::LinearBurn:
        return std::clamp(b + s - 1, 0.0, 1.0);
    case Separable::ColorDodge:
        return b == 0 ? 0 : s == 1 ? 1 : std::min(1.0, b / (1 - s));
    case Separable::Lighten:
        return std::max(b, s);
    case Separable::Plus:
        return std::min(1.0, b + s);
    case Separable::PlusAb:
        // About the Lab neutral 128/255 of every depth.
        return std::clamp(b + s - 128.0 / 255.0, 0.0, 1.0);
    case Separable::Screen:
        return b + s - b * s;
    case Separable::Difference:
        return std::abs(b - s);
    case Separable::Exclusion:
        return b + s - 2 * b * s;
    case Separable::Subtract:
        return std::max(0.0, b - s);
    case Separable::Divide:
        return b >= s ? 1 : b / s;
    case Separable::HardLight:
        return s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
    case Separable::HardMix:
        return s > 1 - b || b == 1 ? 1 : 0;
    case Separable::LinearLight:
        return std::clamp(b + 2 * s - 1, 0.0, 1.0);
    case Separable::Overlay:
        return b <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
    case Separable::PinLight:
        return std::clamp(s > 0.5 ? std::max(b, 2 * s - 1) : std::min(b, 2 * s), 0.0, 1.0);
    case Separable::SoftLight: {
        // The W3C soft light.
        const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return s <= 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b);
    }
    case Separable::VividLight: {
        const double v = s >= 1   ? 1
                         : s <= 0 ? 0
                         : s > 0.5 ? std::min(1.0, b / (2 - 2 * s))
                                   : 1 - std::min(1.0, (1 - b) / (2 * s));
        return std::clamp(v, 0.0, 1.0);
    }
    }
    return 0;
}

// The composite colour of layer s (alpha as, opacity included) over
// backdrop b (alpha ab); where nothing covers it, the backdrop. complement
// blends the complements and complements the result (ink channels).
inline double separableOver(Separable m, double s, double as, double b, double ab, bool complement = false)
{
    const double ar = as + ab - as * ab;
    if (ar == 0)
        return b;
    if (complement) {
        s = 1 - s;
        b = 1 - b;
    }
    const double co = s * as * (1 - ab) + b * ab * (1 - as) + as * ab * separableBlend(m, b, s);
    const double r = std::min(co / ar, 1.0);
    return complement ? 1 - r : r;
}

} // namespace Orvik::Document::TestReference
