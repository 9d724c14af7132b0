#pragma once
// Tone curves: the curve record, the natural cubic spline through its
// control points, and the tables sampled from a curve once per change for
// each element type, with the lookups that map samples through them.

#include "storage/RefCounted.h"

#include <utility>
#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class CurvesLUT_Base : public RefCounted<MultiThreadedLocks> {
public:
    struct Curve {
        // true: the control points shape the curve; false: the pen values do.
        bool splineMode = true;
        std::vector<std::pair<float, float>> points;
        // Of n values, value k is the output for input k / (n - 1).
        std::vector<float> penValues;

        // No points to speak of, the plain diagonal of two points, or no pen values.
        bool isIdentity() const;
    };

    explicit CurvesLUT_Base(const Curve& c) : curve(c) {}

    // Same mode and lengths, coordinates and pen values within 1e-6.
    static bool isEqual(const Curve& a, const Curve& b);

    Curve curve;
};

template <class T> class CurvesLUT : public CurvesLUT_Base {
public:
    explicit CurvesLUT(const Curve& c) : CurvesLUT_Base(c) {}

    // Empty for an identity curve; otherwise from the points or the pen
    // values as the mode says. requested 0 takes the default length.
    void build(int requested = 0);
    // From the points alone (at least two), whatever the mode.
    void buildFromPoints(int requested = 0);
    // One sample through a non-empty table.
    static T lookup(const std::vector<T>& table, T sample);

    std::vector<T> table;
};

class CubicSpline {
public:
    struct Segment {
        float a = 0; // y at the segment's point
        float b = 0; // first derivative there
        float c = 0; // second derivative there (0 at both ends)
        float d = 0; // third derivative over the interval ending there
        float x = 0;
    };

    // The natural spline through at least two points of rising x.
    void build(const std::vector<std::pair<float, float>>& points);
    // Segment k (k >= 1) at u, clamped to [0, 1].
    float evaluate(int k, float u) const;
    // Writes the values between the first and the last point into the
    // table (already sized); nothing with fewer than three segments.
    template <class T> void sample(std::vector<T>& table) const;

    std::vector<Segment> segments;
};

// A value in [0, 1] on the table's scale.
template <class T> T curveValueToTable(float v);

template <> inline unsigned char CurvesLUT<unsigned char>::lookup(const std::vector<unsigned char>& table, unsigned char v)
{
    const std::size_t n = table.size();
    if (n == 256)
        return table[v];
    // 64-bit products: the same quotients as 32 bits for every length the reader keeps.
    const std::uint64_t p = (static_cast<std::uint64_t>(n - 1) * v * 256) / 255;
    const std::uint64_t i = p / 256, f = p % 256;
    if (f == 0)
        return table[i];
    return static_cast<unsigned char>(((256 - f) * table[i] + f * table[i + 1]) / 256);
}

template <> inline
unsigned short CurvesLUT<unsigned short>::lookup(const std::vector<unsigned short>& table, unsigned short v)
{
    const std::uint32_t n = static_cast<std::uint32_t>(table.size());
    const std::uint32_t step = 65536u / n;
    const std::uint32_t p = (static_cast<std::uint32_t>(v) * (n - 1) * step) / 65535u;
    const std::uint32_t i = p / step, r = p % step;
    if (r == 0)
        return table[i];
    return static_cast<unsigned short>(((step - r) * table[i] + r * table[i + 1]) / step);
}

template <> inline float CurvesLUT<float>::lookup(const std::vector<float>& table, float v)
{
    const float a = static_cast<float>(table.size() - 1);
    const float b = a * v;
    // Below the table and NaN take the first entry, 1 and above the last.
    if (!(b > 0))
        return table[0];
    if (b >= a)
        return table.back();
    const int i = static_cast<int>(b);
    const float f = b - static_cast<float>(i);
    return (1 - f) * table[i] + f * table[i + 1];
}

extern template class CurvesLUT<unsigned char>;
extern template class CurvesLUT<unsigned short>;
extern template class CurvesLUT<float>;

} // namespace Orvik::DataStorage
