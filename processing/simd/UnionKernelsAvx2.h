#pragma once
// Private to the union kernels: the AVX2 forms of the all-8-bit alpha union
// at full opacity and with 0 <= opacity <= 1 and of the all-16-bit one with
// opacity (the frame's block shape, step 16), and the opacity's constant
// for the integer steps the 8-bit forms share.

#include <cstdint>
#include <cstring>

namespace Orvik::DataStorage::Simd {

// round(opacity / 255 * 2^32) in two 16-bit halves (high <= 257). With
// q = b * (255 - a), the union's exact value is a + q * opacity / 255, and
// q * high + (q * low >> 16) is q * opacity / 255 in 16.16 fixed point,
// at most 1.5 / 65536 below and 0.5 / 65536 above it.
struct UnionOpacityWords {
    std::uint16_t high, low;
};

inline UnionOpacityWords unionOpacityWords(float opacity)
{
    const auto m = std::uint32_t(double(opacity) * (4294967296.0 / 255.0) + 0.5);
    return {std::uint16_t(m >> 16), std::uint16_t(m & 0xFFFFu)};
}

// The integer steps leave a block to the float steps when its fixed-point
// fraction lies within kUnionTieWindow / 65536 of a half: the float steps
// land within 8 * 255 * 2^-24 (about 8 / 65536) of the exact value, the
// fixed point within 1.5 / 65536 and the test's quantisation within 3, so
// outside the window both round the same way.
constexpr int kUnionTieWindow = 32;

// Whether pairs can land exactly on a half: q * opacity / 255 = j + 1/2 with
// opacity = m / 2^s, m odd, needs 2^(s-1) to divide q < 2^16, so only
// opacities whose 2^16 multiple is whole. Those (0.5, 0.25, ...) put lanes
// on halves in most blocks of differing sources, so the 8-bit forms take
// the float steps alone there; elsewhere halves come only within the window
// and blocks rarely leave the integer steps.
inline bool unionOnHalves(float opacity)
{
    const float s = opacity * 65536.0f;
    return float(long(s)) == s;
}

// Whether source 2's step "times the reciprocal, then times the opacity"
// may be one multiply by reciprocal * opacity: with opacity 2^-k the
// scaling is exact before and after the rounding while nothing turns
// subnormal (values from 1/65535 up times 2^-100 stay normal); 0 gives 0
// either way.
inline bool unionFoldsOpacity(float opacity)
{
    std::uint32_t bits;
    std::memcpy(&bits, &opacity, 4);
    return opacity == 0.0f || ((bits & 0x7FFFFFu) == 0 && opacity >= 0x1p-100f && opacity <= 1.0f);
}

// The all-8-bit union at full opacity, 32 elements a step on the SSE2
// form's integer steps (width a multiple of 16, no streaming stores).
void alphaBlendU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* src1, const std::uint8_t* src2);

// The same in the float steps on sixteen lanes, built for AVX-512F; callers
// take it when unionAvx512Available().
void alphaBlendOpacityU8Avx512(int width, int height, int step, float opacity, std::uint8_t* dst,
                               const std::uint8_t* src1, const std::uint8_t* src2);

void alphaBlendOpacityU8Avx2(int width, int height, int step, float opacity, std::uint8_t* dst,
                             const std::uint8_t* src1, const std::uint8_t* src2);

// The all-16-bit union with 0 <= opacity <= 1: the SSE2 form's float steps
// on eight lanes where it has four, in the same order.
void alphaBlendOpacityU16Avx2(int width, int height, int step, float opacity, std::uint16_t* dst,
                              const std::uint16_t* src1, const std::uint16_t* src2);

} // namespace Orvik::DataStorage::Simd
