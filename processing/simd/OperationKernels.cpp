/*
 * Portable kernels for multiplying, uniting, mixing and inverting planes, computed element by
 * element. Most go through one block walk that calls a lambda with an index valid for every plane;
 * invert also has a path that treats the block as one run. Products and constant-weight mixes work
 * in the sources' working type, while the two alpha unions work in normalised floats and finish in
 * storeUnit. The definitions are visible only here, so callers depend on the instantiations at the
 * end.
 */
#include "processing/simd/OperationKernels.h"

#include "processing/simd/PixelRules.h"

namespace Orvik::DataStorage::Simd::Plain {

using namespace Rules;

namespace {

// Counted in elements, not bytes: float rows start 256 bytes apart, u8 rows 64.
constexpr int kRowStep = 64;

// Walks the block; f(dstElement, index) computes one element.
template <class D, class F> inline void forBlock(int width, int height, int step, D* dst, F f)
{
    // A started step is always finished, so width 20 at step 16 touches 32 elements of each row,
    // in the sources as well as in dst.
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * kRowStep;
        for (int x = 0; x < width; x += step)
            for (int i = x; i < x + step; ++i)
                dst[row + i] = f(row + i);
    }
}

// A float result is stored without a clamp to 0..1; only integer results saturate.
template <class D> inline D storeUnit(float r)
{
    if constexpr (isFloat<D>)
        return r;
    else
        return floatToIntNearestEven<D>(r);
}

// The scaled opacity k of an integer type: opacity * max to nearest, ties to even, kept to the type.
template <class T> inline std::uint32_t scaledOpacity(float opacity)
{
    // Saturation bounds k by the type's max, which keeps the 32-bit product in alphaBlendScaled
    // from overflowing. For u8, opacity 0.5 is 127.5 and becomes 128.
    return floatToIntNearestEven<T>(opacity);
}

} // namespace

// The product is already rounded to W before it is converted, so a wider D adds no precision.
template <class D, class S1, class S2>
void mul(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    using W = WorkingType<S1, S2>;
    forBlock(width, height, step, dst, [&](long i) {
        const W a = convert<W, S1, true>(src1[i]);
        const W b = convert<W, S2, true>(src2[i]);
        return convert<D, W, true>(product<W>(a, b));
    });
}

// The order of complement and rounding shows in the result. A float 0.5 in an 8-bit W becomes 128
// and then 127; complementing first would give 0.5 and then 128. In the other cases the complement
// is exact in S2, and the cast undoes the promotion to int.
template <class D, class S1, class S2>
void invertMul(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    using W = WorkingType<S1, S2>;
    forBlock(width, height, step, dst, [&](long i) {
        const W a = convert<W, S1, true>(src1[i]);
        W b;
        if constexpr (isFloat<S2> && !isFloat<W>)
            b = W(fullValue<W>() - convert<W, S2, true>(src2[i]));
        else
            b = convert<W, S2, true>(S2(fullValue<S2>() - src2[i]));
        return convert<D, W, true>(product<W>(a, b));
    });
}

// For alphas within 0..1 the union stays in 0..1: 0.5 and 0.5 give 1.0 - 0.25 = 0.75.
template <class D, class S1, class S2>
void alphaBlend(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    forBlock(width, height, step, dst, [&](long i) {
        const float a = normalise(src1[i]);
        const float b = normalise(src2[i]);
        return storeUnit<D>((a + b) - a * b);
    });
}

// Opacity weakens only src2: with both alphas 0.5 and opacity 0.5, b is 0.25 and the result 0.75 -
// 0.125 = 0.625.
template <class D, class S1, class S2>
void alphaBlend(int width, int height, int step, float opacity, D* dst, const S1* src1, const S2* src2)
{
    forBlock(width, height, step, dst, [&](long i) {
        const float a = normalise(src1[i]);
        const float b = normalise(src2[i]) * opacity;
        return storeUnit<D>((b + a) - b * a);
    });
}

// Corresponds to the union with opacity where the first alpha is zero, but integer sources are
// scaled and rounded in their own type. Opacity above 1 therefore saturates for them and is not
// limited for float sources.
template <class D, class S2>
void alphaBlendScaled(int width, int height, int step, float opacity, D* dst, const S2* src2)
{
    if constexpr (isFloat<S2>) {
        forBlock(width, height, step, dst, [&](long i) { return storeUnit<D>(opacity * src2[i]); });
    } else {
        const std::uint32_t k = scaledOpacity<S2>(opacity);
        forBlock(width, height, step, dst, [&](long i) {
            // In 8 bits k = 128 and a source of 200 give (25600 + half) / 255 = 100. The largest
            // 16-bit case, 65535 * 65535 plus half, still fits in 32 unsigned bits.
            const S2 t = S2((k * std::uint32_t(src2[i]) + Limits<S2>::half) / Limits<S2>::max);
            return convert<D, S2, true>(t);
        });
    }
}

template <class D, class S1, class S2>
void lerpConst(int width, int height, int step, WorkingType<S1, S2> k, D* dst, const S1* a, const S2* b)
{
    using P = WorkingType<S1, S2>;
    // Two float sources would make P float, which has no integer max to split between the weights;
    // lerpConstFloat covers that pair.
    static_assert(!isFloat<P>, "the constant-weight mix works in an integer type");
    // The weights add up to max, so the weighted sum never exceeds max * max and fits in 32 bits
    // with the rounding term.
    const std::uint32_t wk = k, wa = Limits<P>::max - wk;
    forBlock(width, height, step, dst, [&](long i) {
        // Held as 32-bit unsigned because u16 operands would promote to int, where 40000 * 60000
        // overflows.
        const std::uint32_t x = convert<P, S1, true>(a[i]);
        const std::uint32_t y = convert<P, S2, true>(b[i]);
        return convert<D, P, true>(P((x * wa + y * wk + Limits<P>::half) / Limits<P>::max));
    });
}

template <class D, class S> void invert(int width, int height, int step, D* dst, const S* src)
{
    // Whole rows (or a flattened tile) are one run. Each chunk is loaded
    // before it is stored, so the compiler vectorises it even in place
    // (dst == src), where its overlap check would otherwise fall back to
    // one element at a time.
    constexpr int kChunk = 16;
    // One run is possible when rows leave no gap or there is only one row. The step must be a
    // multiple of 16 so that n is too and the last chunk does not overrun it. A single row of
    // width 100 at step 16 gives n = 112.
    if ((width == kRowStep || height == 1) && step % kChunk == 0) {
        // As the walk below: whole steps, the last one past the width.
        const long n = height == 1 ? long((width + step - 1) / step) * step : long(height) * kRowStep;
        for (long i = 0; i < n; i += kChunk) {
            S chunk[kChunk];
            for (int k = 0; k < kChunk; ++k)
                chunk[k] = src[i + k];
            // Writing starts only once the chunk is fully read. In place this needs D and S of
            // equal size, since a wider D would overwrite source elements of later chunks.
            for (int k = 0; k < kChunk; ++k)
                dst[i + k] = complement<D, S, true>(chunk[k]);
        }
        return;
    }
    // Narrower rows take the walk, which skips the gap between the end of one row and the start of
    // the next.
    forBlock(width, height, step, dst, [&](long i) { return complement<D, S, true>(src[i]); });
}

#define ORVIK_INVERT(D) \
    template void invert<D, u8>(int, int, int, D*, const u8*);                                               \
    template void invert<D, u16>(int, int, int, D*, const u16*);                                             \
    template void invert<D, float>(int, int, int, D*, const float*);
// These must follow the template definitions. A type combination absent from the lists compiles in
// a caller but fails to link. The lerpConst list omits the float, float pair because its
// static_assert would reject it.
ORVIK_INVERT(u8)
ORVIK_INVERT(u16)
ORVIK_INVERT(float)

#define ORVIK_KERNELS_3(D, S1, S2)                                                                            \
    template void mul<D, S1, S2>(int, int, int, D*, const S1*, const S2*);                                    \
    template void invertMul<D, S1, S2>(int, int, int, D*, const S1*, const S2*);                              \
    template void alphaBlend<D, S1, S2>(int, int, int, D*, const S1*, const S2*);                             \
    template void alphaBlend<D, S1, S2>(int, int, int, float, D*, const S1*, const S2*);
#define ORVIK_KERNELS_2(D, S2) ORVIK_KERNELS_3(D, S2, u8) ORVIK_KERNELS_3(D, S2, u16) ORVIK_KERNELS_3(D, S2, float) \
    template void alphaBlendScaled<D, S2>(int, int, int, float, D*, const S2*);
#define ORVIK_KERNELS_1(D) ORVIK_KERNELS_2(D, u8) ORVIK_KERNELS_2(D, u16) ORVIK_KERNELS_2(D, float)

#define ORVIK_LERP(D, S1, S2) \
    template void lerpConst<D, S1, S2>(int, int, int, WorkingType<S1, S2>, D*, const S1*, const S2*);
#define ORVIK_LERPS(D)                                                                                         \
    ORVIK_LERP(D, u8, u8) ORVIK_LERP(D, u8, u16) ORVIK_LERP(D, u8, float) ORVIK_LERP(D, u16, u8)             \
        ORVIK_LERP(D, u16, u16) ORVIK_LERP(D, u16, float) ORVIK_LERP(D, float, u8) ORVIK_LERP(D, float, u16)

ORVIK_LERPS(u8)
ORVIK_LERPS(u16)
ORVIK_LERPS(float)

ORVIK_KERNELS_1(u8)
ORVIK_KERNELS_1(u16)
ORVIK_KERNELS_1(float)

} // namespace Orvik::DataStorage::Simd::Plain
