/*
 * Fills a curve's lookup table from control points or pen values, converting each value to the
 * element type through curveValueToTable. build clears the table, leaves it empty for an identity
 * curve and picks the source by mode. buildFromPoints lays flat runs outside the points, then a
 * line or a spline between them.
 */
#pragma once
// The table builders shared by the three element types; each type's source
// instantiates them.

#include "processing/CurvesLUT.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::DataStorage {

template <class T> T curveValueToTable(float v)
{
    if constexpr (std::is_same_v<T, float>) {
        return v;
    } else {
        constexpr float scale = std::is_same_v<T, unsigned char> ? 255.f : 65535.f;
        // Saturates: the record's invariants keep v in [0, 1], a hand-made one may not.
        const float s = v * scale + 0.5f;
        // The negated test also sends NaN to 0, ahead of the integer cast.
        if (!(s > 0))
            return 0;
        if (s >= scale)
            return static_cast<T>(scale);
        return static_cast<T>(s);
    }
}

namespace Detail {
template <class T> constexpr int kCurveDefaultLength = std::is_same_v<T, unsigned char> ? 256 : 4096;
template <class T> constexpr int kCurveMaxLength = std::is_same_v<T, unsigned char> ? 256 : 16384;
} // namespace Detail

template <class T> void CurvesLUT<T>::buildFromPoints(int requested)
{
    const auto& pts = curve.points;
    if (pts.size() < 2)
        return;
    // A length out of range falls back to the default and is not clamped: 300 gives 256 for bytes
    // but is kept for the wider types.
    const int N = requested >= 1 && requested <= Detail::kCurveMaxLength<T> ? requested
                                                                             : Detail::kCurveDefaultLength<T>;
    table.assign(static_cast<std::size_t>(N), T{});
    const float S = static_cast<float>(N - 1);
    const float x0 = pts.front().first, y0 = pts.front().second;
    const float xL = pts.back().first, yL = pts.back().second;
    const int i0 = static_cast<int>(S * x0);
    const int iL = static_cast<int>(S * xL);
    const T first = curveValueToTable<T>(y0);
    const T last = curveValueToTable<T>(yL);
    for (int i = 0; i < std::min(i0, N); ++i)
        table[i] = first;
    // Starts at the last point's own entry, because the line and the spline both stop just before
    // it.
    for (int i = std::max(iL, 0); i < N; ++i)
        table[i] = last;
    if (pts.size() == 2) {
        if (i0 < iL) {
            // The slope is per table entry, not per unit of x.
            const float slope = (yL - y0) / static_cast<float>(iL - i0);
            for (int i = std::max(i0, 0); i < std::min(iL, N); ++i)
                table[i] = curveValueToTable<T>(static_cast<float>(i - i0) * slope + y0);
        }
        return;
    }
    CubicSpline spline;
    spline.build(pts);
    spline.sample(table);
}

template <class T> void CurvesLUT<T>::build(int requested)
{
    table.clear();
    if (curve.isIdentity())
        return;
    if (curve.splineMode) {
        buildFromPoints(requested);
        return;
    }
    // isIdentity has already caught an empty list, so p[0] exists below.
    const auto& p = curve.penValues;
    const int n = static_cast<int>(p.size());
    if (requested <= 0) {
        table.resize(p.size());
        for (int k = 0; k < n; ++k)
            table[k] = curveValueToTable<T>(p[k]);
        return;
    }
    const int N = requested;
    table.resize(static_cast<std::size_t>(N));
    // A table of one entry holds the first pen value (the position would be 0 / 0).
    if (N == 1) {
        table[0] = curveValueToTable<T>(p[0]);
        return;
    }
    for (int i = 0; i < N; ++i) {
        // Stretches the table over the pen values: with N = 5 and n = 3, entry 1 falls at 0.5,
        // halfway between p[0] and p[1].
        const float pos = static_cast<float>(i) / static_cast<float>(N - 1) * static_cast<float>(n - 1);
        const int k = static_cast<int>(pos);
        float v;
        if (k < n - 1) {
            const float f = pos - static_cast<float>(k);
            v = (1 - f) * p[k] + f * p[k + 1];
        } else {
            // The last position has no right-hand neighbour to mix with.
            v = p[std::min(k, n - 1)];
        }
        table[i] = curveValueToTable<T>(v);
    }
}

} // namespace Orvik::DataStorage
