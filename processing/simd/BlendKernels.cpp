/*
 * Portable scalar source-over compositing of a layer onto a backdrop. The three entry templates
 * differ only in how they obtain the layer's effective alpha; each hands forBlock a lambda that
 * calls overElement for one index. The template bodies live here, so other sources can link only
 * to the combinations instantiated at the end.
 */
#include "processing/simd/BlendKernels.h"

namespace Orvik::DataStorage::Simd::Plain {

using namespace Rules;

namespace {

constexpr int kRowStep = 64;

template <class D, class B, class C>
inline D overElement(float as, B b, B ab, C s)
{
    const float abn = normalise(ab);
    const float ar = (as + abn) - as * abn;
    // Nothing covers this element, so there is no union to divide by.
    if (ar == 0.0f)
        return convert<D, B, true>(b);
    // Premultiplied sum, divided by the union below: with b 1, s 0 and both alphas 0.5, v is 0.25,
    // ar 0.75 and q 1/3, stored as 85 in 8 bits.
    const float v = (normalise(b) * abn) * (1.0f - as) + normalise(s) * as;
    const float q = v >= ar ? 1.0f : v / ar;
    return convert<D, float, true>(q);
}

// One index serves every plane, so all share the 64-element row pitch. The inner loop writes whole
// steps: step must be positive, and a width that is not a multiple of it would be overrun.
template <class D, class F> inline void forBlock(int width, int height, int step, D* dst, F f)
{
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * kRowStep;
        for (int x = 0; x < width; x += step)
            for (int i = x; i < x + step; ++i)
                dst[row + i] = f(row + i);
    }
}

} // namespace

template <class D, class B, class C, class L>
void blendOver(int width, int height, int step, float opacity, D* dst, const B* b, const B* ab, const C* s,
               const L* la)
{
    forBlock(width, height, step, dst,
             [&](long i) { return overElement<D>(normalise(la[i]) * opacity, b[i], ab[i], s[i]); });
}

template <class D, class B, class C, class L>
void blendOverUniform(int width, int height, int step, float alpha, D* dst, const B* b, const B* ab, const C* s,
                      const L*)
{
    forBlock(width, height, step, dst, [&](long i) { return overElement<D>(alpha, b[i], ab[i], s[i]); });
}

template <class D, class B, class C, class L>
void blendOverFull(int width, int height, int step, D* dst, const B* b, const B* ab, const C* s, const L* la)
{
    forBlock(width, height, step, dst,
             [&](long i) { return overElement<D>(normalise(la[i]), b[i], ab[i], s[i]); });
}

#define ORVIK_BLEND_4(D, B, C, L)                                                                              \
    template void blendOver<D, B, C, L>(int, int, int, float, D*, const B*, const B*, const C*, const L*);     \
    template void blendOverUniform<D, B, C, L>(int, int, int, float, D*, const B*, const B*, const C*,         \
                                               const L*);                                                      \
    template void blendOverFull<D, B, C, L>(int, int, int, D*, const B*, const B*, const C*, const L*);
// Each result type expands to 27 input combinations of three kernels, 81 functions.
#define ORVIK_BLEND_3(D, B, C) ORVIK_BLEND_4(D, B, C, u8) ORVIK_BLEND_4(D, B, C, u16) ORVIK_BLEND_4(D, B, C, float)
#define ORVIK_BLEND_2(D, B) ORVIK_BLEND_3(D, B, u8) ORVIK_BLEND_3(D, B, u16) ORVIK_BLEND_3(D, B, float)
#define ORVIK_BLEND_1(D) ORVIK_BLEND_2(D, u8) ORVIK_BLEND_2(D, u16) ORVIK_BLEND_2(D, float)

ORVIK_BLEND_1(u8)
ORVIK_BLEND_1(u16)
ORVIK_BLEND_1(float)

} // namespace Orvik::DataStorage::Simd::Plain
