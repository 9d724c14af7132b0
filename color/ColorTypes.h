#pragma once
// The colour engine's value types: XYZ, xyY and Lab colours, 3x3 matrices
// in floats and in s15.16 fixed point, and four-character signatures.

#include <cstdint>

namespace Orvik::CMM {

// 'abcd': the big-endian value of the four ASCII bytes, as ICC stores it.
constexpr std::uint32_t makeSignature(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

struct sCIEXYZ {
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
};

struct sCIExyY {
    float x = 0.0f, y = 0.0f, Y = 0.0f;
};

struct sCIELab {
    float L = 0.0f, a = 0.0f, b = 0.0f;
};

// Row-major; a matrix multiplies a column vector.
struct sMatrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float& operator()(int r, int c) { return m[r * 3 + c]; }
    float operator()(int r, int c) const { return m[r * 3 + c]; }
};

// s15.16 fixed point (0x10000 = 1.0), row-major.
struct sMatrix3Fixed {
    std::int32_t m[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
};

// The connection-space white.
constexpr sCIEXYZ kD50{0.9642f, 1.0f, 0.8249f};

} // namespace Orvik::CMM
