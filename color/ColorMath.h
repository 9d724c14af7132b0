#pragma once
// Colour arithmetic shared by the whole engine: XYZ, xyY and Lab against
// the D50 white, the 16-bit connection-space encodings (ICC version 2),
// the CIE 1976 difference, daylight white points, 3x3 matrix inversion.

#include "color/ColorTypes.h"

#include <cstdint>

namespace Orvik::CMM {

// Round half away from zero; callers clamp to the target range first.
inline std::int32_t roundHalfAway(double v)
{
    return std::int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

// Rounds to 0..65535; NaN gives 0.
inline std::uint16_t saturate16(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return std::uint16_t(v + 0.5);
}

sCIEXYZ chromaticityToXyz(const sCIExyY& c);
sCIExyY xyzToChromaticity(const sCIEXYZ& c);
sCIELab xyzToLab(const sCIEXYZ& c);
sCIEXYZ labToXyz(const sCIELab& c);
float cubeRoot(float x);

sCIEXYZ decodeXyz16(const std::uint16_t v[3]);
void encodeXyz16(const sCIEXYZ& c, std::uint16_t v[3]);
sCIELab decodeLab16(const std::uint16_t v[3]);
void encodeLab16(const sCIELab& c, std::uint16_t v[3]);

// 65536 when either colour is out of the Lab domain.
float labDistance(const sCIELab& a, const sCIELab& b);

// The CIE daylight locus for 4000 to 25000 K; false (and a critical
// record) outside, leaving out untouched.
bool WhitePointFromTemp(int kelvin, sCIExyY& out);

// Gauss-Jordan with partial pivoting; false when singular (out is then
// partly reduced and must not be used).
bool InvertMatrix3(const sMatrix3& m, sMatrix3& out);
bool IsIdentity(const sMatrix3& m, float tolerance);
bool IsIdentityFixed(const sMatrix3Fixed& m, float tolerance);
// Each value x 65536, rounded, saturated to 32 bits.
void ToFixed3(const float in[3], std::int32_t out[3]);
std::int32_t toFixed16(double v);

sMatrix3 multiplyMatrix(const sMatrix3& left, const sMatrix3& right);
sCIEXYZ applyMatrix(const sMatrix3& m, const sCIEXYZ& v);

} // namespace Orvik::CMM
