/*
 * Fills a levels table by running each entry's position through the source range, the gamma curve
 * and the destination range. Inverted tables complement the position on the way in and the result
 * on the way out.
 */
#pragma once
// The table builder shared by the three element types.

#include "processing/LevelsLUT.h"

#include <cmath>
#include <type_traits>

namespace Orvik::DataStorage {

template <class T> LevelsLUT<T>::LevelsLUT(const Document::LevelsParams& p, bool inv) : LevelsLUT_Base(p), inverted(inv)
{
    if (p.isIdentity())
        return;
    const float last = static_cast<float>(kSize - 1);
    for (int j = 0; j < kSize; ++j) {
        float x = static_cast<float>(j) / last;
        if (inverted)
            x = 1 - x;
        float c;
        // Reaching the division below takes srcDark < x < srcLight, so equal limits give a hard
        // step instead of a zero divisor: with both at 0.5, x = 0.5 maps to dstDark and x = 0.6 to
        // dstLight.
        if (p.srcDark >= x) {
            c = p.dstDark;
        } else if (x >= p.srcLight) {
            c = p.dstLight;
        } else {
            float f = (x - p.srcDark) / (p.srcLight - p.srcDark);
            if (std::fabs(p.gamma - 1) > 1e-6f)
                f = std::pow(f, 1 / p.gamma);
            c = (p.dstLight - p.dstDark) * f + p.dstDark;
            c = c < 0 ? 0 : c > 1 ? 1 : c;
        }
        if (inverted)
            c = 1 - c;
        if constexpr (std::is_same_v<T, float>) {
            table[j] = c;
        } else {
            constexpr float scale = sizeof(T) == 1 ? 255.f : 65535.f;
            // The end points are stored unclamped; keep the conversion inside the type.
            const float s = c * scale + 0.5f;
            // Adding 0.5 and truncating rounds to nearest: c = 0.5 gives 128 in 8 bits.
            table[j] = !(s > 0) ? T(0) : s >= scale ? T(scale) : T(s);
        }
    }
}

} // namespace Orvik::DataStorage
