// The all-8-bit alpha union in AVX2. At full opacity the SSE2 form's
// integer steps on 32 elements a step. With opacity: the integer steps of the
// SSE2 form on sixteen 16-bit lanes, and where a lane lies near a half, the
// float steps on eight lanes where the SSE2 form has four, in the same
// order (no fused multiply-add), so every byte equals the SSE2 form's; at
// opacities that put lanes on halves, the float steps alone. Only
// these functions are built for AVX2; callers take it when avx2Available().
// Where AVX-512F is there, the opacity form is the float steps alone on
// sixteen lanes: cheaper than the integer steps once differing sources put
// lanes on halves in most blocks. The all-16-bit union with opacity takes
// the SSE2 form's float steps on eight lanes.

#include "processing/simd/UnionKernelsAvx2.h"

#include "processing/simd/ByteWalkAvx2.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/PixelRules.h"
#include "processing/simd/TileAhead.h"
#include "processing/simd/VectorKernels.h"

#include <cpuinfo.h>
#include <immintrin.h>

#include <atomic>

namespace Orvik::DataStorage::Simd {

namespace {

__attribute__((target("avx2"))) inline __m256 unit(const std::uint8_t* p, __m256 recip)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)), recip);
}

// Eight results, scaled to 0..255 and rounded (ties to even): with
// 0 <= opacity <= 1 they never leave that range, so nothing is clamped.
__attribute__((target("avx2"))) inline __m256i unite(const std::uint8_t* a, const std::uint8_t* b, __m256 o)
{
    const __m256 recip = _mm256_set1_ps(Rules::Limits<Rules::u8>::recip);
    const __m256 x = unit(a, recip), v = _mm256_mul_ps(unit(b, recip), o);
    const __m256 u = _mm256_sub_ps(_mm256_add_ps(v, x), _mm256_mul_ps(v, x));
    return _mm256_cvtps_epi32(_mm256_mul_ps(u, _mm256_set1_ps(255.0f)));
}

// Sixteen results of the float steps.
__attribute__((target("avx2"))) inline __m128i uniteFloats(const std::uint8_t* a, const std::uint8_t* b, __m256 o)
{
    const __m256i lo = unite(a, b, o), hi = unite(a + 8, b + 8, o);
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// The SSE2 form's integer steps (UnionOpacityU8WordsFn::unite) on sixteen
// lanes of a, b in 0..255.
__attribute__((target("avx2"))) inline __m256i uniteWords(__m256i a, __m256i b, __m256i high, __m256i low,
                                                          __m256i& tie)
{
    const __m256i q = _mm256_mullo_epi16(b, _mm256_xor_si256(a, _mm256_set1_epi16(0xFF)));
    const __m256i l = _mm256_mullo_epi16(q, high), h = _mm256_mulhi_epu16(q, high);
    const __m256i t = _mm256_mulhi_epu16(q, low);
    const __m256i g = _mm256_avg_epu16(_mm256_avg_epu16(l, t), _mm256_set1_epi16(0x3FFF));
    const __m256i z = _mm256_add_epi16(_mm256_slli_epi16(g, 2), _mm256_set1_epi16(short(0x8000 + kUnionTieWindow)));
    tie = _mm256_cmpgt_epi16(_mm256_set1_epi16(short(2 * kUnionTieWindow - 32767)), z);
    return _mm256_add_epi16(_mm256_add_epi16(a, h), _mm256_srli_epi16(g, 14));
}

// a + b - round(a * b / 255) on 16-bit lanes of a, b in 0..255: the SSE2
// form's UnionFn steps.
__attribute__((target("avx2"))) inline __m256i uniteFull(__m256i u, __m256i v)
{
    const __m256i p = _mm256_add_epi16(_mm256_mullo_epi16(u, v), _mm256_set1_epi16(127));
    return _mm256_sub_epi16(_mm256_add_epi16(u, v),
                            _mm256_srli_epi16(_mm256_mulhi_epu16(p, _mm256_set1_epi16(short(32897))), 7));
}

__attribute__((target("avx2"))) inline __m256i uniteFullBytes(__m256i x, __m256i y)
{
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i even = uniteFull(_mm256_and_si256(x, low), _mm256_and_si256(y, low));
    const __m256i odd = uniteFull(_mm256_srli_epi16(x, 8), _mm256_srli_epi16(y, 8));
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

__attribute__((target("avx512f"))) inline __m512 unit16(const std::uint8_t* p, __m512 recip)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(bytes)), recip);
}

// Sixteen results of the float steps in one register each way: the
// portable form's operations on every lane, in its order, so no lane needs a
// tie test. 0 <= opacity <= 1 keeps them in 0..255, so the truncating
// narrowing keeps every value.
__attribute__((target("avx512f"))) inline __m128i uniteFloats16(const std::uint8_t* a, const std::uint8_t* b,
                                                                __m512 o)
{
    const __m512 recip = _mm512_set1_ps(Rules::Limits<Rules::u8>::recip);
    const __m512 x = unit16(a, recip), v = _mm512_mul_ps(unit16(b, recip), o);
    const __m512 u = _mm512_sub_ps(_mm512_add_ps(v, x), _mm512_mul_ps(v, x));
    return _mm512_cvtepi32_epi8(_mm512_cvtps_epi32(_mm512_mul_ps(u, _mm512_set1_ps(255.0f))));
}

// The walk the opacity forms share: rows 64 elements apart, `step` a step,
// the next tile's lines fetched ahead on whole tiles, and unite's sixteen
// bytes a step stored, streamed where streamingStores() asks and dst is
// aligned, ended by one fence. Both sources are read before the store: dst
// may be one of them. It is built for the baseline and inlines into each
// wide form, so unite's own target attribute carries the wide steps.
template <class Unite>
inline void walkBytes(int width, int height, int step, std::uint8_t* dst, const std::uint8_t* src1,
                      const std::uint8_t* src2, const Unite& unite)
{
    const bool stream = streamingStores() && ((reinterpret_cast<std::uintptr_t>(dst) & 15u) == 0);
    const TileAhead& ahead = tileAhead();
    const bool fetch = ahead.count > 0 && long(width) * height == 64 * 64;
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        for (int x = 0; x < width; x += step) {
            const long i = row + x;
            if (fetch && (i & 63) == 0)
                fetchAhead(ahead, i);
            const __m128i bytes = unite(src1 + i, src2 + i);
            if (stream)
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
        }
    }
    if (stream)
        _mm_sfence();
}

// The float steps on sixteen lanes, on eight, and the integer steps.
struct Floats16 {
    __m512 o;
    __attribute__((target("avx512f"))) __m128i operator()(const std::uint8_t* a, const std::uint8_t* b) const
    {
        return uniteFloats16(a, b, o);
    }
};

struct Floats8 {
    __m256 o;
    __attribute__((target("avx2"))) __m128i operator()(const std::uint8_t* a, const std::uint8_t* b) const
    {
        return uniteFloats(a, b, o);
    }
};

// The float steps take a step with a lane near a half.
struct Words16 {
    __m256 o;
    __m256i high, low;
    __attribute__((target("avx2"))) __m128i operator()(const std::uint8_t* p, const std::uint8_t* q) const
    {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        __m256i tie;
        const __m256i words = uniteWords(a, b, high, low, tie);
        if (__builtin_expect(!_mm256_testz_si256(tie, tie), 0))
            return uniteFloats(p, q, o);
        return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    }
};

__attribute__((target("avx2"))) inline __m256 wordFloats(const std::uint16_t* p)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// Eight 16-bit results of UnionOpacityU16Fn's steps; folded, rb is source
// 2's reciprocal times the opacity.
template <bool Folded>
__attribute__((target("avx2"))) inline __m256i uniteWords8(const std::uint16_t* a, const std::uint16_t* b, __m256 rb,
                                                           __m256 o)
{
    const __m256 recip = _mm256_set1_ps(Rules::Limits<Rules::u16>::recip);
    const __m256 x = _mm256_mul_ps(wordFloats(a), recip);
    const __m256 v = Folded ? _mm256_mul_ps(wordFloats(b), rb) : _mm256_mul_ps(_mm256_mul_ps(wordFloats(b), recip), o);
    const __m256 u = _mm256_sub_ps(_mm256_add_ps(v, x), _mm256_mul_ps(v, x));
    return _mm256_cvtps_epi32(_mm256_mul_ps(u, _mm256_set1_ps(65535.0f)));
}

// Sixteen elements a step, rows 64 apart; both sources are read before the
// store, as dst may be one of them.
template <bool Folded>
__attribute__((target("avx2"))) void walkWords(int width, int height, int step, float opacity, std::uint16_t* dst,
                                               const std::uint16_t* src1, const std::uint16_t* src2)
{
    const bool stream = streamingStores() && ((reinterpret_cast<std::uintptr_t>(dst) & 15u) == 0);
    const __m256 o = _mm256_set1_ps(opacity);
    const __m256 rb = _mm256_set1_ps(Rules::Limits<Rules::u16>::recip * opacity);
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        for (int x = 0; x < width; x += step) {
            const long i = row + x;
            const __m256i lo = uniteWords8<Folded>(src1 + i, src2 + i, rb, o);
            const __m256i hi = uniteWords8<Folded>(src1 + i + 8, src2 + i + 8, rb, o);
            // Results lie in 0..65535, so the unsigned pack keeps them.
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            if (stream) {
                _mm_stream_si128(out, _mm256_castsi256_si128(words));
                _mm_stream_si128(out + 1, _mm256_extracti128_si256(words, 1));
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), words);
            }
        }
    }
    if (stream)
        _mm_sfence();
}

std::atomic<int> unionAvx512Override{-1};

} // namespace

bool unionAvx512Available()
{
    static const bool has = cpuinfo_initialize() && cpuinfo_has_x86_avx512f();
    return has && unionAvx512Override.load(std::memory_order_relaxed) != 0 && avx2Available();
}

void setUnionAvx512Override(int on)
{
    unionAvx512Override.store(on < 0 ? -1 : on, std::memory_order_relaxed);
}

__attribute__((target("avx512f"))) void alphaBlendOpacityU8Avx512(int width, int height, int step, float opacity,
                                                                  std::uint8_t* dst, const std::uint8_t* src1,
                                                                  const std::uint8_t* src2)
{
    walkBytes(width, height, step, dst, src1, src2, Floats16{_mm512_set1_ps(opacity)});
}

__attribute__((target("avx2"))) void alphaBlendU8Avx2(int width, int height, std::uint8_t* dst,
                                                      const std::uint8_t* src1, const std::uint8_t* src2)
{
    struct Unite {
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y) const { return uniteFullBytes(x, y); }
    };
    walkBytesAvx2(width, height, dst, Unite{}, src1, src2);
}

__attribute__((target("avx2"))) void alphaBlendOpacityU8Avx2(int width, int height, int step, float opacity,
                                                             std::uint8_t* dst, const std::uint8_t* src1,
                                                             const std::uint8_t* src2)
{
    const __m256 o = _mm256_set1_ps(opacity);
    if (unionOnHalves(opacity)) {
        walkBytes(width, height, step, dst, src1, src2, Floats8{o});
        return;
    }
    const UnionOpacityWords w = unionOpacityWords(opacity);
    walkBytes(width, height, step, dst, src1, src2,
              Words16{o, _mm256_set1_epi16(short(w.high)), _mm256_set1_epi16(short(w.low))});
}

void alphaBlendOpacityU16Avx2(int width, int height, int step, float opacity, std::uint16_t* dst,
                              const std::uint16_t* src1, const std::uint16_t* src2)
{
    if (unionFoldsOpacity(opacity))
        walkWords<true>(width, height, step, opacity, dst, src1, src2);
    else
        walkWords<false>(width, height, step, opacity, dst, src1, src2);
}

} // namespace Orvik::DataStorage::Simd
