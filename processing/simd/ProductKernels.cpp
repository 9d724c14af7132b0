// The SSE2 two-plane products (multiply, inverted multiply), the invert
// kernels whose types differ, and the constant-weight mix. Integer working
// types stay in integer lanes; floats are widened only where a source or
// the result is float.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/ProductKernelsAvx2.h"
#include "processing/simd/WorkingLanes.h"

namespace Orvik::DataStorage::Simd {

namespace {

using Frame::Halves;
using Rules::u16;
using Rules::u8;

// Every plane 8-bit: the even/odd byte working form.
template <class... T> constexpr bool kAllBytes = (std::is_same_v<T, u8> && ...);

template <class D, class S1, class S2, bool Invert> struct ProductFn {
    using W = Rules::WorkingType<S1, S2>;

    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        if constexpr (Rules::isFloat<W>) {
            const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b);
            const __m128 one = _mm_set1_ps(1.0f);
            Frame::Quad p;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                p.g[g] = _mm_mul_ps(x.g[g], Invert ? _mm_sub_ps(one, y.g[g]) : y.g[g]);
            Frame::store<Stream>(d, Frame::narrow<D>(p));
        } else if constexpr (kAllBytes<D, S1, S2>) {
            const Halves x = Frame::evenOddBytes(a);
            Halves y = Frame::evenOddBytes(b);
            if constexpr (Invert)
                y = Frame::complementOf<W>(y);
            Frame::store<Stream>(d, Frame::fromEvenOdd(Frame::productOf<W>(x, y)));
        } else {
            // An integer b is complemented in its own type and a float b after
            // its conversion; both equal full - b once in W.
            const Halves x = Frame::toWorking<W>(a);
            Halves y = Frame::toWorking<W>(b);
            if constexpr (Invert)
                y = Frame::complementOf<W>(y);
            Frame::store<Stream>(d, Frame::fromWorking<D, W>(Frame::productOf<W>(x, y)));
        }
    }
};

template <class D, class S> struct InvertFn {
    template <bool Stream> void step(D* d, const S* s) const
    {
        if constexpr (Rules::isFloat<S>) {
            const Frame::Quad x = Frame::loadUnit(s);
            const __m128 one = _mm_set1_ps(1.0f);
            Frame::Quad c;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                c.g[g] = _mm_sub_ps(one, x.g[g]);
            Frame::store<Stream>(d, Frame::narrow<D>(c));
        } else {
            const Halves c = Frame::complementOf<S>(Frame::toWorking<S>(s));
            if constexpr (Rules::isFloat<D>)
                Frame::store<Stream>(d, Frame::narrow<float>(Frame::unitOf<S>(c)));
            else
                Frame::store<Stream>(d, Frame::fromWorking<D, S>(c));
        }
    }
};

// ((65535 - k) * x + k * y + 32767) / 65535 on eight 16-bit lanes, with
// two multiplies where the sum of both products takes four: 65535 x
// divides out, leaving x + floor((k (y - x) + 32767) / 65535). Below x that
// floor is minus the rounded product of k and x - y (a ceiling turned
// round), so the step is the rounded k |y - x| / 65535 with the sign of
// y - x, and it never leaves 0..65535.
inline __m128i mixWordsConst(__m128i x, __m128i y, __m128i k)
{
    const __m128i up = _mm_subs_epu16(y, x), down = _mm_subs_epu16(x, y);
    // All ones where y <= x: there the step is negated (or zero).
    const __m128i back = _mm_cmpeq_epi16(up, _mm_setzero_si128());
    const __m128i q = Frame::productWords(_mm_or_si128(up, down), k);
    return _mm_add_epi16(x, _mm_sub_epi16(_mm_xor_si128(q, back), back));
}

template <class D, class S1, class S2> struct LerpConstFn {
    using P = Rules::WorkingType<S1, S2>;
    __m128i k;

    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        if constexpr (kAllBytes<D, S1, S2>) {
            const Halves x = Frame::evenOddBytes(a), y = Frame::evenOddBytes(b);
            Frame::store<Stream>(d, Frame::fromEvenOdd({Frame::mixBytes(x.lo, y.lo, k), Frame::mixBytes(x.hi, y.hi, k)}));
            return;
        }
        const Halves x = Frame::toWorking<P>(a), y = Frame::toWorking<P>(b);
        Halves m;
        if constexpr (std::is_same_v<P, u8>)
            m = {Frame::mixBytes(x.lo, y.lo, k), Frame::mixBytes(x.hi, y.hi, k)};
        else
            m = {mixWordsConst(x.lo, y.lo, k), mixWordsConst(x.hi, y.hi, k)};
        Frame::store<Stream>(d, Frame::fromWorking<D, P>(m));
    }
};

} // namespace

template <class D, class S1, class S2>
void mulKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    // All 8-bit: the AVX2 form where there is one (same bytes; it has no
    // streaming stores).
    if constexpr (kAllBytes<D, S1, S2>) {
        if (step == 16 && !streamingStores() && avx2Available()) {
            mulU8Avx2(width, height, dst, src1, src2);
            return;
        }
    }
    Frame::run(width, height, step, ProductFn<D, S1, S2, false>{}, dst, src1, src2);
}

template <class D, class S1, class S2>
void invertMulKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    Frame::run(width, height, step, ProductFn<D, S1, S2, true>{}, dst, src1, src2);
}

template <class D, class S> void invertKernel(int width, int height, int step, D* dst, const S* src)
{
    Frame::run(width, height, step, InvertFn<D, S>{}, dst, src);
}

template <class D, class S1, class S2>
void lerpConstKernel(int width, int height, int step, Rules::WorkingType<S1, S2> k, D* dst, const S1* a,
                     const S2* b)
{
    // All 8-bit or all 16-bit: the AVX2 form where there is one (same
    // bytes; it has no streaming stores).
    if (step == 16 && !streamingStores()) {
        if constexpr (kAllBytes<D, S1, S2>) {
            if (avx2Available()) {
                mixU8Avx2(width, height, k, dst, a, b);
                return;
            }
        } else if constexpr (std::is_same_v<D, u16> && std::is_same_v<S1, u16> && std::is_same_v<S2, u16>) {
            if (avx2Available()) {
                mixU16Avx2(width, height, k, dst, a, b);
                return;
            }
        }
    }
    Frame::run(width, height, step, LerpConstFn<D, S1, S2>{_mm_set1_epi16(short(k))}, dst, a, b);
}

#define ORVIK_PRODUCT_3(D, S1, S2)                                                                            \
    template void mulKernel<D, S1, S2>(int, int, int, D*, const S1*, const S2*);                              \
    template void invertMulKernel<D, S1, S2>(int, int, int, D*, const S1*, const S2*);
#define ORVIK_PRODUCT_2(D, S1) ORVIK_PRODUCT_3(D, S1, u8) ORVIK_PRODUCT_3(D, S1, u16) ORVIK_PRODUCT_3(D, S1, float)
#define ORVIK_PRODUCT_1(D) ORVIK_PRODUCT_2(D, u8) ORVIK_PRODUCT_2(D, u16) ORVIK_PRODUCT_2(D, float)
ORVIK_PRODUCT_1(u8)
ORVIK_PRODUCT_1(u16)
ORVIK_PRODUCT_1(float)

template void invertKernel<u8, u16>(int, int, int, u8*, const u16*);
template void invertKernel<u8, float>(int, int, int, u8*, const float*);
template void invertKernel<u16, float>(int, int, int, u16*, const float*);
template void invertKernel<float, u8>(int, int, int, float*, const u8*);
template void invertKernel<float, u16>(int, int, int, float*, const u16*);
template void invertKernel<float, float>(int, int, int, float*, const float*);

#define ORVIK_LERP_CONST(D, S1, S2)                                                                           \
    template void lerpConstKernel<D, S1, S2>(int, int, int, Rules::WorkingType<S1, S2>, D*, const S1*, const S2*);
#define ORVIK_LERP_CONSTS(D)                                                                                  \
    ORVIK_LERP_CONST(D, u8, u8) ORVIK_LERP_CONST(D, u8, u16) ORVIK_LERP_CONST(D, u8, float)                 \
    ORVIK_LERP_CONST(D, u16, u8) ORVIK_LERP_CONST(D, u16, u16) ORVIK_LERP_CONST(D, u16, float)              \
    ORVIK_LERP_CONST(D, float, u8) ORVIK_LERP_CONST(D, float, u16)
ORVIK_LERP_CONSTS(u8)
ORVIK_LERP_CONSTS(u16)
ORVIK_LERP_CONSTS(float)

} // namespace Orvik::DataStorage::Simd
