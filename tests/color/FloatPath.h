#pragma once
// The float oracle for whole transforms: the same stages a transform
// copies out of its profiles (tables through cLUT::EvalFloat, shaper
// curves and colorant matrices in floats, the PCS bridged in floats),
// never the 16-bit stage chain or the precalculated grid.

#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/ShaperMatrix.h"

#include <cmath>
#include <vector>

namespace Orvik::Test {

using namespace Orvik::CMM;

inline float curveAt(const cToneCurve& c, float x)
{
    const int n = int(c.table.size());
    const float pos = std::min(std::max(x, 0.0f), 1.0f) * float(n - 1);
    const int i = std::min(int(pos), n - 2);
    const float f = pos - float(i);
    return (float(c.table[std::size_t(i)]) * (1 - f) + float(c.table[std::size_t(i + 1)]) * f) / 65535.0f;
}

// The inverse of a monotonic curve by bisection.
inline float curveInverse(const cToneCurve& c, float y)
{
    const bool rising = c.table.back() >= c.table.front();
    float lo = 0, hi = 1;
    for (int k = 0; k < 40; ++k) {
        const float mid = (lo + hi) / 2;
        if ((curveAt(c, mid) < y) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

struct FloatSide {
    const cLUT* table = nullptr; // null: the matrix-shaper of the profile
    bool labPcs = false;
    sMatrix3 colorants;
    cToneCurve curves[3];
};

inline std::uint32_t tagFor(int direction, int intent)
{
    static const char* const names[2][4] = {{"A2B0", "A2B1", "A2B2", "A2B1"}, {"B2A0", "B2A1", "B2A2", "B2A1"}};
    const char* n = names[direction][intent];
    return std::uint32_t(std::uint8_t(n[0])) << 24 | std::uint32_t(std::uint8_t(n[1])) << 16 |
           std::uint32_t(std::uint8_t(n[2])) << 8 | std::uint32_t(std::uint8_t(n[3]));
}

// direction 0: device to PCS, 1: PCS to device.
inline FloatSide floatSide(const cProfile& p, int direction, int intent)
{
    FloatSide s;
    s.table = p.tag<cLUT>(tagFor(direction, intent));
    if (!s.table)
        s.table = p.tag<cLUT>(tagFor(direction, 0));
    s.labPcs = s.table && p.pcs == makeSignature("Lab ");
    if (!s.table) {
        readColorants(p, s.colorants);
        readRgbCurves(p, s.curves);
    }
    return s;
}

// Device [0, 1] to PCS XYZ (relative to D50).
inline sCIEXYZ floatToPcs(const FloatSide& s, const float* device)
{
    if (s.table) {
        float o[16] = {};
        s.table->EvalFloat(device, o);
        if (s.labPcs)
            return labToXyz({o[0] * 65535.0f / 65280.0f * 100.0f, o[1] * 65535.0f / 256.0f - 128.0f,
                             o[2] * 65535.0f / 256.0f - 128.0f});
        return {o[0] * 65535.0f / 32768.0f, o[1] * 65535.0f / 32768.0f, o[2] * 65535.0f / 32768.0f};
    }
    const sCIEXYZ lin{curveAt(s.curves[0], device[0]), curveAt(s.curves[1], device[1]),
                      curveAt(s.curves[2], device[2])};
    return applyMatrix(s.colorants, lin);
}

inline void floatFromPcs(const FloatSide& s, const sCIEXYZ& xyz, float* device)
{
    if (s.table) {
        float in[3];
        if (s.labPcs) {
            const sCIELab lab = xyzToLab(xyz);
            in[0] = lab.L / 100.0f * 65280.0f / 65535.0f;
            in[1] = (lab.a + 128.0f) * 256.0f / 65535.0f;
            in[2] = (lab.b + 128.0f) * 256.0f / 65535.0f;
        } else {
            in[0] = xyz.X * 32768.0f / 65535.0f;
            in[1] = xyz.Y * 32768.0f / 65535.0f;
            in[2] = xyz.Z * 32768.0f / 65535.0f;
        }
        s.table->EvalFloat(in, device);
        return;
    }
    sMatrix3 inverse;
    InvertMatrix3(s.colorants, inverse);
    const sCIEXYZ lin = applyMatrix(inverse, xyz);
    const float v[3] = {lin.X, lin.Y, lin.Z};
    for (int c = 0; c < 3; ++c)
        device[c] = curveInverse(s.curves[c], std::min(std::max(v[c], 0.0f), 1.0f));
}

// The matrix and offset of a PCS conversion (absolute or black-point
// compensated) applied to XYZ in floats.
inline sCIEXYZ applyConversion(const sMatrix3Fixed& m, const std::int32_t o[3], const sCIEXYZ& v)
{
    const float x[3] = {v.X, v.Y, v.Z};
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = (float(m.m[i * 3]) * x[0] + float(m.m[i * 3 + 1]) * x[1] + float(m.m[i * 3 + 2]) * x[2] + float(o[i])) /
               65536.0f;
    return {r[0], r[1], r[2]};
}

} // namespace Orvik::Test
