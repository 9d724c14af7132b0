/*
 * Builds the weight mask of a brush tip. Build widens a too narrow fall-off, sizes a square mask
 * with a margin around the shape and derives one TipShape, whose elliptic or rectangular method
 * then gives each element its weight: zero outside, a single sample well inside, a 9x9 average
 * across the edge. While the weights are written, the box of the non-zero ones is tracked for the
 * footprint. The mask keeps the aspect, angle and shape it was built with, so Build must run again
 * after any of them changes.
 */
#include "tools/brush/BrushTip.h"

#include <algorithm>
#include <cmath>

namespace Orvik {

namespace {

// The smooth step from the core's edge to the outer radius; 0 beyond it
// (the cubic rises again past K = 1).
float falloff(float d, float core, float soft)
{
    if (d <= core)
        return 1.0f;
    // soft must be above zero here; Build widens g to keep it so. Halfway out, k = 0.5 gives 0.25
    // - 0.75 + 1 = 0.5.
    const float k = (d - core) / soft;
    if (k >= 1.0f)
        return 0.0f;
    return 2.0f * k * k * k - 3.0f * k * k + 1.0f;
}

struct TipShape {
    float cx, cy;
    float cosA, sinA;
    bool rotated;
    float core, soft, band, radius;
    // Elliptic
    float sx, sy, f1x, f1y, f2x, f2y;
    // Rectangular
    float halfX, halfY, corner, innerX, innerY;

    void rotate(float x, float y, float& ox, float& oy) const
    {
        if (!rotated) {
            ox = x;
            oy = y;
            return;
        }
        const float dx = x - cx, dy = y - cy;
        ox = cosA * dx - sinA * dy + cx;
        oy = cosA * dy + sinA * dx + cy;
    }

    float scaledDistance(float x, float y) const
    {
        const float dx = (x - cx) * sx, dy = (y - cy) * sy;
        return std::sqrt(dx * dx + dy * dy);
    }

    float rectWeight(float x, float y) const
    {
        // How far the point lies past the inner rectangle on each axis. Past both, the two combine
        // into a Euclidean distance, which rounds the corners.
        const float rx = std::fabs(x - cx) - innerX;
        const float ry = std::fabs(y - cy) - innerY;
        if (rx <= 0.0f && ry <= 0.0f)
            return 1.0f;
        const float s = rx <= 0.0f ? ry : ry <= 0.0f ? rx : std::sqrt(rx * rx + ry * ry);
        if (s >= corner)
            return 0.0f;
        if (s <= 0.0f)
            return 1.0f;
        const float k = s / corner;
        return 2.0f * k * k * k - 3.0f * k * k + 1.0f;
    }

    // The 9x9 sub-sample average of element (i, j).
    template <class Weight> float average(int i, int j, Weight weight) const
    {
        float sum = 0.0f;
        for (int k = 0; k < 9; ++k)
            for (int l = 0; l < 9; ++l) {
                float x, y;
                rotate((float(l) + 0.5f) * 0.11111111f + float(j), (float(k) + 0.5f) * 0.11111111f + float(i), x,
                       y);
                sum += weight(x, y);
            }
        return sum / 81.0f;
    }

    float elliptic(int i, int j) const
    {
        float x, y;
        rotate(float(j) + 0.5f, float(i) + 0.5f, x, y);
        // Half the sum of the distances to the two foci equals the long half axis exactly on the
        // ellipse, so q against radius tells inside from outside at any axis ratio.
        const float q = 0.5f * (std::hypot(x - f1x, y - f1y) + std::hypot(x - f2x, y - f2y));
        if (q > radius + band)
            return 0.0f;
        // With a band of 0 this never holds, since the test above has already returned, and each
        // element gets a single sample.
        if (q > radius - band)
            return average(i, j, [this](float sx_, float sy_) {
                const float d = scaledDistance(sx_, sy_);
                return d < radius ? falloff(d, core, soft) : 0.0f;
            });
        return falloff(scaledDistance(x, y), core, soft);
    }

    float rectangular(int i, int j) const
    {
        float x, y;
        rotate(float(j) + 0.5f, float(i) + 0.5f, x, y);
        const float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
        if (ax > halfX + band || ay > halfY + band)
            return 0.0f;
        if (ax > halfX - band || ay > halfY - band)
            return average(i, j, [this](float px, float py) { return rectWeight(px, py); });
        return rectWeight(x, y);
    }
};

} // namespace

void BrushTip::Build(float a, float b)
{
    hardRadius = a;
    radius = b;
    mode = 2;

    float g = b - a;
    // Slightly more than half a pixel's diagonal, so the averaged band takes in the elements that
    // the outline crosses.
    const float band = (aspect * g <= 10.0f && b >= 1.0f) ? 0.71f : 0.0f;
    // Widening moves the core inwards: radius 20 with hardRadius 20 and aspect 1 gives g = 2 and a
    // core of 18.
    if (g < 2.0f && aspect * b >= 10.0f)
        g = 2.0f;
    else if (g < 1.0f)
        g = std::min(b, 1.0f);

    // A rotated rectangle can reach sqrt(2) times its half side. For b = 10 the side is 20 + 4 =
    // 24, or 28 + 4 = 32 with the factor.
    const float k = (elliptic || angle == 0.0f) ? 1.0f : 1.4142135f;
    const int side = (b > 0.0f ? int(std::floor(k * b * 2.0f + 0.5f)) : 0) + 4;
    maskWidth = maskHeight = side;
    mask.assign(std::size_t(side) * std::size_t(side), 0);

    // A tip of no size (or a NaN radius) stamps nothing.
    if (!(b > 0.0f) || !(aspect > 0.0f)) {
        footprintWidth = footprintHeight = 1;
        if (countChanges > 0)
            publishedGeneration = ++generation;
        return;
    }

    TipShape s{};
    s.cx = float(maskWidth) * 0.5f;
    s.cy = float(maskHeight) * 0.5f;
    s.rotated = angle != 0.0f;
    s.cosA = std::cos(angle);
    s.sinA = std::sin(angle);
    s.core = b - g;
    s.soft = g;
    s.band = band;
    s.radius = b;

    // t is the short half axis, at least one pixel, or b if that is smaller. For aspect 2 and b =
    // 20, t = 10 and u = 2, so sx = 2 and a point 10 to the right of the centre scales to 20, the
    // radius.
    const float t = std::max(aspect > 1.0f ? b / aspect : aspect * b, std::min(b, 1.0f));
    const float f = std::sqrt(std::max(0.0f, b * b - t * t));
    const float u = aspect > 1.0f ? b / t : t / b;
    if (u > 1.0f) {
        s.f1x = s.f2x = s.cx;
        s.f1y = s.cy - f;
        s.f2y = s.cy + f;
    } else {
        s.f1y = s.f2y = s.cy;
        s.f1x = s.cx - f;
        s.f2x = s.cx + f;
    }
    s.sx = std::max(u, 1.0f);
    s.sy = u < 1.0f ? 1.0f / u : 1.0f;
    s.halfX = u > 1.0f ? t : b;
    s.halfY = u > 1.0f ? b : t;
    s.corner = g * t / b;
    s.innerX = s.halfX - s.corner;
    s.innerY = s.halfY - s.corner;

    int left = maskWidth / 2, right = left, top = maskHeight / 2, bottom = top;
    auto extend = [&](int row, int column) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    };

    // Large tips are point-symmetric: compute the upper half, mirror the rest.
    const bool mirror = b > 32.0f;
    // Rounded up so that a middle row is computed in full: a side of 71 computes 36 rows and
    // mirrors 35.
    const int rows = mirror ? (maskHeight + 1) / 2 : maskHeight;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < maskWidth; ++j) {
            const float w = elliptic ? s.elliptic(i, j) : s.rectangular(i, j);
            const auto v = std::uint16_t(std::clamp(std::floor(w * 65535.0f + 0.5f), 0.0f, 65535.0f));
            mask[std::size_t(i) * std::size_t(maskWidth) + std::size_t(j)] = v;
            if (v)
                extend(i, j);
        }
    if (mirror)
        for (int j = 0; j < maskHeight / 2; ++j)
            for (int l = 0; l < maskWidth; ++l) {
                const std::uint16_t v = mask[std::size_t(j) * std::size_t(maskWidth) + std::size_t(l)];
                const int row = maskHeight - 1 - j, column = maskWidth - 1 - l;
                mask[std::size_t(row) * std::size_t(maskWidth) + std::size_t(column)] = v;
                if (v)
                    extend(row, column);
            }

    if (countChanges > 0) {
        ++generation;
        publishedGeneration = generation;
    }
    footprintWidth = right - left + 1;
    footprintHeight = bottom - top + 1;
}

} // namespace Orvik
