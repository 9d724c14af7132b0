// The box pass in AVX2: eight lanes where the SSE form has four, with the
// same float steps in the same order (no fused multiply-add), so every
// value equals the SSE form's. Only these functions are built for AVX2
// (the window pass's full-band forms for AVX-512F, taken where the
// processor has it); the SSE entry points take them when avx2Available().

#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include <cpuinfo.h>
#include <immintrin.h>

namespace Orvik::DataStorage {

namespace {

struct BoxRows {
    const float *add, *drop, *addInner, *dropInner;
};

inline const float* ringRow(const float* in, int slots, int q, int count)
{
    const int c = std::clamp(q, 0, count - 1);
    const int t = c >> 6;
    return in + (std::size_t(t < slots ? t : t & (slots - 1)) * 64 + std::size_t(c & 63)) * 64;
}

template <bool Aligned> __attribute__((target("avx2"))) inline __m256 load8(const float* p)
{
    if constexpr (Aligned)
        return _mm256_load_ps(p);
    else
        return _mm256_loadu_ps(p);
}

template <bool Aligned> __attribute__((target("avx2"))) inline __m128 load4(const float* p)
{
    if constexpr (Aligned)
        return _mm_load_ps(p);
    else
        return _mm_loadu_ps(p);
}

template <bool Aligned>
__attribute__((target("avx2"))) inline __m256 step8(const BoxRows& q, int lane, __m256 s, __m256 outer,
                                                    __m256 innerOnly)
{
    const __m256 a = _mm256_sub_ps(load8<Aligned>(q.add + lane), load8<Aligned>(q.drop + lane));
    const __m256 c = _mm256_sub_ps(load8<Aligned>(q.addInner + lane), load8<Aligned>(q.dropInner + lane));
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, outer), s), _mm256_mul_ps(c, innerOnly));
}

template <bool Aligned>
__attribute__((target("avx2"))) inline __m128 step4(const BoxRows& q, int lane, __m128 s, __m128 outer,
                                                    __m128 innerOnly)
{
    const __m128 a = _mm_sub_ps(load4<Aligned>(q.add + lane), load4<Aligned>(q.drop + lane));
    const __m128 c = _mm_sub_ps(load4<Aligned>(q.addInner + lane), load4<Aligned>(q.dropInner + lane));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, outer), s), _mm_mul_ps(c, innerOnly));
}

// One lane group's sum with the two rows it carries between positions: a
// position's inner add is its predecessor's add (p + r - 1) and its drop
// is its predecessor's inner drop (p - r - 1), the same clamped rows, so a
// step loads two rows where step8 loads four and computes the same values.
struct Carried8 {
    __m256 s, addInner, drop;
};

__attribute__((target("avx2"))) inline Carried8 carry8(const BoxRows& first, int lane, __m256 s)
{
    return {s, _mm256_loadu_ps(first.addInner + lane), _mm256_loadu_ps(first.drop + lane)};
}

__attribute__((target("avx2"))) inline void carriedStep8(Carried8& c, const BoxRows& q, int lane, __m256 outer,
                                                         __m256 innerOnly)
{
    const __m256 add = _mm256_loadu_ps(q.add + lane), dropInner = _mm256_loadu_ps(q.dropInner + lane);
    const __m256 a = _mm256_sub_ps(add, c.drop);
    const __m256 b = _mm256_sub_ps(c.addInner, dropInner);
    c.s = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, outer), c.s), _mm256_mul_ps(b, innerOnly));
    c.addInner = add;
    c.drop = dropInner;
}

// The upper four lanes in a register: the compiler would otherwise store
// them straight from the wide register, a form that takes two cycles where
// a plain store takes one.
__attribute__((target("avx2"))) inline __m128 upperHalf(__m256 v)
{
    __m128 h = _mm256_extractf128_ps(v, 1);
    asm("" : "+x"(h));
    return h;
}

// A last group of four lanes over four positions q[0..3], transposed to o.
__attribute__((target("avx2"))) inline void tailBlock4(const BoxRows* q, int lane, float* sums, float* o,
                                                       int outStride, __m128 outer, __m128 innerOnly)
{
    __m128 s0 = step4<false>(q[0], lane, _mm_loadu_ps(sums + lane), outer, innerOnly);
    __m128 s1 = step4<false>(q[1], lane, s0, outer, innerOnly);
    __m128 s2 = step4<false>(q[2], lane, s1, outer, innerOnly);
    __m128 s3 = step4<false>(q[3], lane, s2, outer, innerOnly);
    _mm_storeu_ps(sums + lane, s3);
    _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
    _mm_storeu_ps(o, s0);
    _mm_storeu_ps(o + outStride, s1);
    _mm_storeu_ps(o + 2 * std::size_t(outStride), s2);
    _mm_storeu_ps(o + 3 * std::size_t(outStride), s3);
}

// v[i]: eight lanes at position i; t[l]: lane l's eight positions.
__attribute__((target("avx2"), always_inline)) inline void transpose8(const __m256* v, __m256* t)
{
    __m256 u[8];
    for (int h = 0; h < 8; h += 4) {
        const __m256 t0 = _mm256_unpacklo_ps(v[h], v[h + 1]), t1 = _mm256_unpackhi_ps(v[h], v[h + 1]);
        const __m256 t2 = _mm256_unpacklo_ps(v[h + 2], v[h + 3]), t3 = _mm256_unpackhi_ps(v[h + 2], v[h + 3]);
        u[h] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        u[h + 1] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        u[h + 2] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        u[h + 3] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    }
    // u[l] holds lane l (low half) and lane l + 4 (high half) of positions 0..3, u[l + 4] of 4..7.
    for (int l = 0; l < 4; ++l) {
        t[l] = _mm256_permute2f128_ps(u[l], u[l + 4], 0x20);
        t[l + 4] = _mm256_permute2f128_ps(u[l], u[l + 4], 0x31);
    }
}

// v[i]: eight lanes at position i; lane l's eight positions go to o + l * stride.
__attribute__((target("avx2"))) inline void transposeStore8(const __m256* v, float* o, std::size_t stride)
{
    __m256 t[8];
    transpose8(v, t);
    for (int l = 0; l < 8; ++l)
        _mm256_storeu_ps(o + l * stride, t[l]);
}

// As the SSE form's boxPassSSE: positions outermost, eight lanes a step
// and four for a last odd group (lanes are rounded up to 4).
template <bool Aligned, class RowsAt>
__attribute__((target("avx2"))) inline void
boxPassAvx2(RowsAt rowsAt, float* out, float* sums, const ExtendedBoxKernel& k, int begin, int end,
            int outBase, int lanes, int outStride, bool transposed)
{
    const __m256 outer = _mm256_set1_ps(k.outer), innerOnly = _mm256_set1_ps(k.innerOnly);
    const __m128 outer4 = _mm_set1_ps(k.outer), innerOnly4 = _mm_set1_ps(k.innerOnly);
    const int wide = lanes & ~7;
    const bool tail = (lanes & 7) != 0;
    if (!transposed) {
        // Lane groups outermost, each group's sum kept in a register along
        // the positions (four groups at once, so four chains overlap): every
        // lane's steps stay in the same order.
        if (begin >= end)
            return;
        BoxRows rows[64];
        for (int p = begin; p < end; ++p)
            rows[p - begin] = rowsAt(p);
        // All eight lane groups of a full band at once, so eight chains
        // overlap and the sums stay in registers.
        int lane = 0;
        if (wide == 64) {
            __m256 v[8];
            for (int g = 0; g < 8; ++g)
                v[g] = _mm256_loadu_ps(sums + 8 * g);
            for (int p = begin; p < end; ++p) {
                const BoxRows& q = rows[p - begin];
                float* o = out + std::size_t(p - outBase) * outStride;
                for (int g = 0; g < 8; ++g) {
                    v[g] = step8<Aligned>(q, 8 * g, v[g], outer, innerOnly);
                    _mm256_storeu_ps(o + 8 * g, v[g]);
                }
            }
            for (int g = 0; g < 8; ++g)
                _mm256_storeu_ps(sums + 8 * g, v[g]);
            lane = 64;
        }
        for (; lane + 32 <= wide; lane += 32) {
            __m256 s0 = _mm256_loadu_ps(sums + lane), s1 = _mm256_loadu_ps(sums + lane + 8);
            __m256 s2 = _mm256_loadu_ps(sums + lane + 16), s3 = _mm256_loadu_ps(sums + lane + 24);
            for (int p = begin; p < end; ++p) {
                const BoxRows& q = rows[p - begin];
                float* o = out + std::size_t(p - outBase) * outStride + lane;
                s0 = step8<Aligned>(q, lane, s0, outer, innerOnly);
                s1 = step8<Aligned>(q, lane + 8, s1, outer, innerOnly);
                s2 = step8<Aligned>(q, lane + 16, s2, outer, innerOnly);
                s3 = step8<Aligned>(q, lane + 24, s3, outer, innerOnly);
                _mm256_storeu_ps(o, s0);
                _mm256_storeu_ps(o + 8, s1);
                _mm256_storeu_ps(o + 16, s2);
                _mm256_storeu_ps(o + 24, s3);
            }
            _mm256_storeu_ps(sums + lane, s0);
            _mm256_storeu_ps(sums + lane + 8, s1);
            _mm256_storeu_ps(sums + lane + 16, s2);
            _mm256_storeu_ps(sums + lane + 24, s3);
        }
        for (; lane < wide; lane += 8) {
            __m256 v = _mm256_loadu_ps(sums + lane);
            for (int p = begin; p < end; ++p) {
                v = step8<Aligned>(rows[p - begin], lane, v, outer, innerOnly);
                _mm256_storeu_ps(out + std::size_t(p - outBase) * outStride + lane, v);
            }
            _mm256_storeu_ps(sums + lane, v);
        }
        if (tail) {
            __m128 v = _mm_loadu_ps(sums + wide);
            for (int p = begin; p < end; ++p) {
                v = step4<Aligned>(rows[p - begin], wide, v, outer4, innerOnly4);
                _mm_storeu_ps(out + std::size_t(p - outBase) * outStride + wide, v);
            }
            _mm_storeu_ps(sums + wide, v);
        }
        return;
    }
    int p = begin;
    // Blocks of eight positions while they fit before end: an 8x8 transpose
    // gives each lane its eight positions in one wide store.
    for (; end - p >= 8; p += 8) {
        BoxRows q[8];
        for (int i = 0; i < 8; ++i)
            q[i] = rowsAt(p + i);
        for (int lane = 0; lane < wide; lane += 8) {
            Carried8 c = carry8(q[0], lane, _mm256_loadu_ps(sums + lane));
            __m256 v[8];
            for (int i = 0; i < 8; ++i) {
                carriedStep8(c, q[i], lane, outer, innerOnly);
                v[i] = c.s;
            }
            _mm256_storeu_ps(sums + lane, v[7]);
            float* o = out + std::size_t(lane) * outStride + std::size_t(p - outBase);
            transposeStore8(v, o, std::size_t(outStride));
        }
        if (tail)
            for (int h = 0; h < 8; h += 4)
                tailBlock4(q + h, wide, sums, out + std::size_t(wide) * outStride + std::size_t(p + h - outBase),
                           outStride, outer4, innerOnly4);
    }
    for (; p < end; p += 4) {
        const BoxRows q0 = rowsAt(p), q1 = rowsAt(p + 1), q2 = rowsAt(p + 2), q3 = rowsAt(p + 3);
        for (int lane = 0; lane < wide; lane += 8) {
            // Within the block each position carries its rows to the next.
            Carried8 c = carry8(q0, lane, _mm256_loadu_ps(sums + lane));
            carriedStep8(c, q0, lane, outer, innerOnly);
            const __m256 s0 = c.s;
            carriedStep8(c, q1, lane, outer, innerOnly);
            const __m256 s1 = c.s;
            carriedStep8(c, q2, lane, outer, innerOnly);
            const __m256 s2 = c.s;
            carriedStep8(c, q3, lane, outer, innerOnly);
            const __m256 s3 = c.s;
            _mm256_storeu_ps(sums + lane, s3);
            // Four positions of eight lanes: a 4x4 transpose in each half.
            const __m256 t0 = _mm256_unpacklo_ps(s0, s1), t1 = _mm256_unpackhi_ps(s0, s1);
            const __m256 t2 = _mm256_unpacklo_ps(s2, s3), t3 = _mm256_unpackhi_ps(s2, s3);
            const __m256 r0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 r1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
            const __m256 r2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 r3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
            float* o = out + std::size_t(lane) * outStride + std::size_t(p - outBase);
            const std::size_t s = std::size_t(outStride);
            _mm_storeu_ps(o, _mm256_castps256_ps128(r0));
            _mm_storeu_ps(o + s, _mm256_castps256_ps128(r1));
            _mm_storeu_ps(o + 2 * s, _mm256_castps256_ps128(r2));
            _mm_storeu_ps(o + 3 * s, _mm256_castps256_ps128(r3));
            _mm_storeu_ps(o + 4 * s, upperHalf(r0));
            _mm_storeu_ps(o + 5 * s, upperHalf(r1));
            _mm_storeu_ps(o + 6 * s, upperHalf(r2));
            _mm_storeu_ps(o + 7 * s, upperHalf(r3));
        }
        if (tail) {
            const BoxRows q[4] = {q0, q1, q2, q3};
            tailBlock4(q, wide, sums, out + std::size_t(wide) * outStride + std::size_t(p - outBase), outStride,
                       outer4, innerOnly4);
        }
    }
}

} // namespace

__attribute__((target("avx2"))) void extendedBoxPassRingAvx2(const float* in, int slots, float* out,
                                                             float* sums, const ExtendedBoxKernel& k,
                                                             int band, int count, int lanes, int outStride,
                                                             bool transposed)
{
    const int r = k.radius;
    const int begin = band * 64, end = std::min(begin + 64, count);
    auto rowsAt = [&](int p) {
        return BoxRows{ringRow(in, slots, p + r, count), ringRow(in, slots, p - r - 1, count),
                       ringRow(in, slots, p + r - 1, count), ringRow(in, slots, p - r, count)};
    };
    // Ring rows are 16-byte aligned, not always 32.
    boxPassAvx2<false>(rowsAt, out, sums, k, begin, end, begin, (lanes + 3) & ~3, outStride, transposed);
}

__attribute__((target("avx2"))) void extendedBoxPassRowsAvx2(const float* in, float* out, float* sums,
                                                             const ExtendedBoxKernel& k, int band, int count,
                                                             int lanes, int inStride, int outStride,
                                                             bool transposed)
{
    const int r = k.radius;
    const int begin = band * 64, end = std::min(begin + 64, count);
    auto row = [&](int q) { return in + std::size_t(std::clamp(q, 0, count - 1)) * std::size_t(inStride); };
    auto rowsAt = [&](int p) { return BoxRows{row(p + r), row(p - r - 1), row(p + r - 1), row(p - r)}; };
    boxPassAvx2<false>(rowsAt, out, sums, k, begin, end, 0, (lanes + 3) & ~3, outStride, transposed);
}

// A full band's plain pass over positions whose rows lie in order in the
// window (none clamped, none wrapped): the four rows step on by one
// position each time instead of being looked up.
static __attribute__((target("avx2"))) void contiguousPass(const float* add, float* out, float* sums,
                                                           const ExtendedBoxKernel& k, int n, int r, int outStride)
{
    const __m256 outer = _mm256_set1_ps(k.outer), innerOnly = _mm256_set1_ps(k.innerOnly);
    __m256 v[8];
    for (int g = 0; g < 8; ++g)
        v[g] = _mm256_loadu_ps(sums + 8 * g);
    const std::ptrdiff_t drop = -std::ptrdiff_t(2 * r + 1) * 64, dropInner = -std::ptrdiff_t(2 * r) * 64;
    for (int i = 0; i < n; ++i, add += 64, out += outStride) {
        const BoxRows q{add, add + drop, add - 64, add + dropInner};
        for (int g = 0; g < 8; ++g) {
            v[g] = step8<false>(q, 8 * g, v[g], outer, innerOnly);
            _mm256_storeu_ps(out + 8 * g, v[g]);
        }
    }
    for (int g = 0; g < 8; ++g)
        _mm256_storeu_ps(sums + 8 * g, v[g]);
}

// The transposed form of the same, eight positions of a full band: each
// lane group carries its rows along them, then stores an 8x8 block.
static __attribute__((target("avx2"))) inline void contiguousTransposedBlock(const float* add, float* out,
                                                                             float* sums,
                                                                             const ExtendedBoxKernel& k, int r,
                                                                             int outStride)
{
    const __m256 outer = _mm256_set1_ps(k.outer), innerOnly = _mm256_set1_ps(k.innerOnly);
    const float* dropInner = add - std::ptrdiff_t(2 * r) * 64;
    for (int lane = 0; lane < 64; lane += 8) {
        Carried8 c{_mm256_loadu_ps(sums + lane), _mm256_loadu_ps(add - 64 + lane),
                   _mm256_loadu_ps(dropInner - 64 + lane)};
        __m256 v[8];
        for (int i = 0; i < 8; ++i) {
            const BoxRows q{add + 64 * i, nullptr, nullptr, dropInner + 64 * i};
            carriedStep8(c, q, lane, outer, innerOnly);
            v[i] = c.s;
        }
        _mm256_storeu_ps(sums + lane, v[7]);
        transposeStore8(v, out + std::size_t(lane) * outStride, std::size_t(outStride));
    }
}

// Whole blocks of eight such positions, one after another.
static __attribute__((target("avx2"))) void contiguousTransposedPass(const float* add, float* out, float* sums,
                                                                     const ExtendedBoxKernel& k, int n, int r,
                                                                     int outStride)
{
    for (int b = 0; b < n; b += 8, add += 8 * 64, out += 8)
        contiguousTransposedBlock(add, out, sums, k, r, outStride);
}

// The elements of the SSE form (0 for non-positive and NaN values, else
// x + 0.5 limited to 255 and truncated) without its x > 0 mask, for the
// signed and unsigned packs every caller takes them through: a value not
// above 0 has a sum of at most 0.5, truncated to 0 or below, and min
// returns its second operand for a NaN sum, the NaN, which converts to
// the most negative integer; the packs take every negative one to 0.
static __attribute__((target("avx2"), always_inline)) inline __m256i narrowEight(__m256 x)
{
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_set1_ps(255.0f), _mm256_add_ps(x, _mm256_set1_ps(0.5f))));
}

static __attribute__((target("avx2"), always_inline)) inline __m256i narrowEight(const float* p)
{
    return narrowEight(_mm256_loadu_ps(p));
}

// Sixteen results: the packs work within 128-bit halves, so the words come
// out as a0..a3 b0..b3 a4..a7 b4..b7 and the quads are put back in order.
static __attribute__((target("avx2"), always_inline)) inline void narrowSixteen(std::uint8_t* dst, __m256 lo,
                                                                                __m256 hi)
{
    const __m256i w = _mm256_permute4x64_epi64(_mm256_packs_epi32(narrowEight(lo), narrowEight(hi)),
                                               _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                     _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)));
}

static __attribute__((target("avx2"))) inline void narrowSixteen(std::uint8_t* dst, const float* v)
{
    narrowSixteen(dst, _mm256_loadu_ps(v), _mm256_loadu_ps(v + 8));
}

// AVX-512F forms of a full band's window pass: sixteen lanes a step, the
// same float steps per lane in the same order, so the same values. With 32
// registers the plain pass carries each group's rows too (two loads a
// step where the AVX2 form has four); measured on one band in cache, about
// twice as fast plain and a quarter faster transposed.
static std::atomic<int> avx512Override{-1};

bool boxPassAvx512Available()
{
    static const bool has = cpuinfo_initialize() && cpuinfo_has_x86_avx512f();
    return has && avx512Override.load(std::memory_order_relaxed) != 0;
}

// Every processor with AVX2 we know of has FMA too; a virtual one may hide it.
static bool fmaAvailable()
{
    static const bool has = cpuinfo_initialize() && cpuinfo_has_x86_fma3();
    return has;
}

void setBoxPassAvx512Override(int on)
{
    avx512Override.store(on < 0 ? -1 : on, std::memory_order_relaxed);
}

struct Carried16 {
    __m512 s, addInner, drop;
};

__attribute__((target("avx512f"))) inline void carriedStep16(Carried16& c, const float* add,
                                                             const float* dropInner, __m512 outer,
                                                             __m512 innerOnly)
{
    const __m512 a0 = _mm512_loadu_ps(add), d0 = _mm512_loadu_ps(dropInner);
    const __m512 a = _mm512_sub_ps(a0, c.drop);
    const __m512 b = _mm512_sub_ps(c.addInner, d0);
    c.s = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(a, outer), c.s), _mm512_mul_ps(b, innerOnly));
    c.addInner = a0;
    c.drop = d0;
}

// v[i]: sixteen lanes at position i; lane l's eight positions go to o + l * stride.
__attribute__((target("avx512f"))) inline void transposeStore16x8(const __m512* v, float* o, std::size_t stride)
{
    __m256 h[8];
    for (int i = 0; i < 8; ++i)
        h[i] = _mm512_castps512_ps256(v[i]);
    transposeStore8(h, o, stride);
    for (int i = 0; i < 8; ++i)
        h[i] = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v[i]), 1));
    transposeStore8(h, o + 8 * stride, stride);
}

static __attribute__((target("avx512f"))) void contiguousPass512(const float* add, float* out, float* sums,
                                                                 const ExtendedBoxKernel& k, int n, int r,
                                                                 int outStride)
{
    const __m512 outer = _mm512_set1_ps(k.outer), innerOnly = _mm512_set1_ps(k.innerOnly);
    const std::ptrdiff_t drop = -std::ptrdiff_t(2 * r + 1) * 64, dropInner = -std::ptrdiff_t(2 * r) * 64;
    Carried16 c[4];
    for (int g = 0; g < 4; ++g)
        c[g] = {_mm512_loadu_ps(sums + 16 * g), _mm512_loadu_ps(add - 64 + 16 * g),
                _mm512_loadu_ps(add + drop + 16 * g)};
    for (int i = 0; i < n; ++i, add += 64, out += outStride)
        for (int g = 0; g < 4; ++g) {
            carriedStep16(c[g], add + 16 * g, add + dropInner + 16 * g, outer, innerOnly);
            _mm512_storeu_ps(out + 16 * g, c[g].s);
        }
    for (int g = 0; g < 4; ++g)
        _mm512_storeu_ps(sums + 16 * g, c[g].s);
}

static __attribute__((target("avx512f"))) void contiguousTransposedPass512(const float* add, float* out,
                                                                           float* sums,
                                                                           const ExtendedBoxKernel& k, int n,
                                                                           int r, int outStride)
{
    const __m512 outer = _mm512_set1_ps(k.outer), innerOnly = _mm512_set1_ps(k.innerOnly);
    const std::ptrdiff_t dropInner = -std::ptrdiff_t(2 * r) * 64;
    const std::size_t stride = std::size_t(outStride);
    for (int b = 0; b < n; b += 8, add += 8 * 64, out += 8)
        for (int lane = 0; lane < 64; lane += 16) {
            Carried16 c{_mm512_loadu_ps(sums + lane), _mm512_loadu_ps(add - 64 + lane),
                        _mm512_loadu_ps(add + dropInner - 64 + lane)};
            __m512 v[8];
            for (int i = 0; i < 8; ++i) {
                carriedStep16(c, add + 64 * i + lane, add + dropInner + 64 * i + lane, outer, innerOnly);
                v[i] = c.s;
            }
            _mm512_storeu_ps(sums + lane, v[7]);
            transposeStore16x8(v, out + std::size_t(lane) * stride, stride);
        }
}

// Sixteen results as they are, or as 8-bit elements the way the blur
// stores them (the SSE form's operations in its order: 0 for non-positive
// and NaN values, else v + 0.5 limited to 255 and truncated).
__attribute__((target("avx512f"), always_inline)) inline void storeLanes16(float* d, __m512 v)
{
    _mm512_storeu_ps(d, v);
}
__attribute__((target("avx512f"), always_inline)) inline void storeLanes16(std::uint8_t* d, __m512 v)
{
    const __m512 r = _mm512_min_ps(_mm512_add_ps(v, _mm512_set1_ps(0.5f)), _mm512_set1_ps(255.0f));
    const __m512i e = _mm512_maskz_mov_epi32(_mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_GT_OQ),
                                             _mm512_cvttps_epi32(r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm512_cvtepi32_epi8(e));
}

// Sixteen positions of a full band (rows 64 floats apart in v) to each
// lane's sixteen positions at o + lane * stride.
template <class Out>
__attribute__((target("avx512f"))) inline void transposeStore16(const float* v, Out* o, std::size_t stride)
{
    for (int lane = 0; lane < 64; lane += 16) {
        __m512 t[16], u[16];
        for (int i = 0; i < 16; i += 2) {
            const __m512 a = _mm512_loadu_ps(v + 64 * i + lane), b = _mm512_loadu_ps(v + 64 * (i + 1) + lane);
            t[i] = _mm512_unpacklo_ps(a, b);
            t[i + 1] = _mm512_unpackhi_ps(a, b);
        }
        // u[4j + k]: in each 128-bit part m, lane 4m + k of positions 4j .. 4j + 3.
        for (int j = 0; j < 16; j += 4) {
            u[j] = _mm512_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[j + 1] = _mm512_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[j + 2] = _mm512_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[j + 3] = _mm512_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (int k = 0; k < 4; ++k) {
            const __m512 x0 = _mm512_shuffle_f32x4(u[k], u[4 + k], _MM_SHUFFLE(2, 0, 2, 0));
            const __m512 y0 = _mm512_shuffle_f32x4(u[k], u[4 + k], _MM_SHUFFLE(3, 1, 3, 1));
            const __m512 x1 = _mm512_shuffle_f32x4(u[8 + k], u[12 + k], _MM_SHUFFLE(2, 0, 2, 0));
            const __m512 y1 = _mm512_shuffle_f32x4(u[8 + k], u[12 + k], _MM_SHUFFLE(3, 1, 3, 1));
            Out* d = o + std::size_t(lane + k) * stride;
            storeLanes16(d, _mm512_shuffle_f32x4(x0, x1, _MM_SHUFFLE(2, 0, 2, 0)));
            storeLanes16(d + 4 * stride, _mm512_shuffle_f32x4(y0, y1, _MM_SHUFFLE(2, 0, 2, 0)));
            storeLanes16(d + 8 * stride, _mm512_shuffle_f32x4(x0, x1, _MM_SHUFFLE(3, 1, 3, 1)));
            storeLanes16(d + 12 * stride, _mm512_shuffle_f32x4(y0, y1, _MM_SHUFFLE(3, 1, 3, 1)));
        }
    }
}

// A full band's window pass whose rows are looked up per position (clamped
// or wrapped), carried within a call as in the in-order forms; transposed,
// whole blocks of eight positions.
template <class RowsAt>
static __attribute__((target("avx512f"))) inline void windowPass512(RowsAt rowsAt, float* out, float* sums,
                                                                    const ExtendedBoxKernel& k, int begin,
                                                                    int end, int outBase, int outStride,
                                                                    bool transposed)
{
    const __m512 outer = _mm512_set1_ps(k.outer), innerOnly = _mm512_set1_ps(k.innerOnly);
    const std::size_t stride = std::size_t(outStride);
    if (!transposed) {
        const BoxRows first = rowsAt(begin);
        const float *adds[64], *dropInners[64];
        for (int p = begin; p < end; ++p) {
            const BoxRows q = rowsAt(p);
            adds[p - begin] = q.add;
            dropInners[p - begin] = q.dropInner;
        }
        Carried16 c[4];
        for (int g = 0; g < 4; ++g)
            c[g] = {_mm512_loadu_ps(sums + 16 * g), _mm512_loadu_ps(first.addInner + 16 * g),
                    _mm512_loadu_ps(first.drop + 16 * g)};
        for (int i = 0; i < end - begin; ++i) {
            float* o = out + std::size_t(begin + i - outBase) * stride;
            for (int g = 0; g < 4; ++g) {
                carriedStep16(c[g], adds[i] + 16 * g, dropInners[i] + 16 * g, outer, innerOnly);
                _mm512_storeu_ps(o + 16 * g, c[g].s);
            }
        }
        for (int g = 0; g < 4; ++g)
            _mm512_storeu_ps(sums + 16 * g, c[g].s);
        return;
    }
    for (int p = begin; p < end; p += 8) {
        BoxRows q[8];
        for (int i = 0; i < 8; ++i)
            q[i] = rowsAt(p + i);
        float* o = out + std::size_t(p - outBase);
        for (int lane = 0; lane < 64; lane += 16) {
            Carried16 c{_mm512_loadu_ps(sums + lane), _mm512_loadu_ps(q[0].addInner + lane),
                        _mm512_loadu_ps(q[0].drop + lane)};
            __m512 v[8];
            for (int i = 0; i < 8; ++i) {
                carriedStep16(c, q[i].add + lane, q[i].dropInner + lane, outer, innerOnly);
                v[i] = c.s;
            }
            _mm512_storeu_ps(sums + lane, v[7]);
            transposeStore16x8(v, o + std::size_t(lane) * stride, stride);
        }
    }
}

// The three passes of a radius of at most 3 over sixteen positions, pass
// j + 1 radius positions behind pass j, so each pass takes the values the
// one before has just computed from registers: rings of eight registers per
// pass hold the positions a step reads (slot of relative position d:
// (d + R + 1) & 7; 2R + 2 <= 8 live). Each step is the window pass's carried
// step, so the values are the same.
template <int R> struct ThreePassLanes {
    __m512 x[8], h1[8], h2[8];
    __m512 s1, s2, s3;
};

// Step I of one pass: the rows p + R, p - R - 1, p + R - 1 and p - R of
// position p = base + I sit in slots (I + 2R + 1), I, (I + 2R) and (I + 1), mod 8.
template <int R, int I>
__attribute__((target("avx512f"), always_inline)) inline __m512 ringStep(const __m512* ring, __m512 s,
                                                                         __m512 outer, __m512 innerOnly)
{
    const __m512 a = _mm512_sub_ps(ring[(I + 2 * R + 1) & 7], ring[I & 7]);
    const __m512 c = _mm512_sub_ps(ring[(I + 2 * R) & 7], ring[(I + 1) & 7]);
    return _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(a, outer), s), _mm512_mul_ps(c, innerOnly));
}

// Sixteen lanes of a loaded position: floats as they are, bytes widened
// (exactly, as the widening of a loaded tile does).
__attribute__((target("avx512f"), always_inline)) inline __m512 loadLanes16(const float* p)
{
    return _mm512_loadu_ps(p);
}
__attribute__((target("avx512f"), always_inline)) inline __m512 loadLanes16(const std::uint8_t* p)
{
    return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

template <int R, int I, class In>
__attribute__((target("avx512f"), always_inline)) inline void
threePassStep(ThreePassLanes<R>& q, const In* in0, int mask0, float* w1, float* w2, int mask, float* block,
              int b, int lane, __m512 outer, __m512 innerOnly)
{
    constexpr int add = (I + 2 * R + 1) & 7;
    q.x[add] = loadLanes16(in0 + std::size_t((b + 3 * R + I) & mask0) * 64 + lane);
    q.s1 = ringStep<R, I>(q.x, q.s1, outer, innerOnly);
    q.h1[add] = q.s1;
    // Only the positions the next chunk's passes read back are stored.
    constexpr bool kept = I >= 16 - (2 * R + 1);
    if constexpr (kept)
        _mm512_storeu_ps(w1 + std::size_t((b + 2 * R + I) & mask) * 64 + lane, q.s1);
    q.s2 = ringStep<R, I>(q.h1, q.s2, outer, innerOnly);
    q.h2[add] = q.s2;
    if constexpr (kept)
        _mm512_storeu_ps(w2 + std::size_t((b + R + I) & mask) * 64 + lane, q.s2);
    q.s3 = ringStep<R, I>(q.h2, q.s3, outer, innerOnly);
    _mm512_storeu_ps(block + 64 * I + lane, q.s3);
}

template <int R, class In, std::size_t... I>
__attribute__((target("avx512f"), always_inline)) inline void
threePassSteps(ThreePassLanes<R>& q, const In* in0, int mask0, float* w1, float* w2, int mask,
               float* block, int b, int lane, __m512 outer, __m512 innerOnly, std::index_sequence<I...>)
{
    (threePassStep<R, int(I)>(q, in0, mask0, w1, w2, mask, block, b, lane, outer, innerOnly), ...);
}

template <int R, class In, class Out>
static __attribute__((target("avx512f"))) void threePasses512(const In* in0, int mask0, float* w1,
                                                              float* w2, int mask, Out* out, int outStride,
                                                              float* sums, const ExtendedBoxKernel& k, int b)
{
    const __m512 outer = _mm512_set1_ps(k.outer), innerOnly = _mm512_set1_ps(k.innerOnly);
    alignas(64) float block[16 * 64];
    for (int lane = 0; lane < 64; lane += 16) {
        ThreePassLanes<R> q;
        // The positions before the first step: relative d = -R - 1 .. R - 1 in slots 0 .. 2R.
        for (int d = -R - 1; d < R; ++d) {
            const int slot = d + R + 1;
            q.x[slot] = loadLanes16(in0 + std::size_t((b + 2 * R + d) & mask0) * 64 + lane);
            q.h1[slot] = _mm512_loadu_ps(w1 + std::size_t((b + R + d) & mask) * 64 + lane);
            q.h2[slot] = _mm512_loadu_ps(w2 + std::size_t((b + d) & mask) * 64 + lane);
        }
        q.s1 = _mm512_loadu_ps(sums + lane);
        q.s2 = _mm512_loadu_ps(sums + 64 + lane);
        q.s3 = _mm512_loadu_ps(sums + 128 + lane);
        threePassSteps<R>(q, in0, mask0, w1, w2, mask, block, b, lane, outer, innerOnly,
                          std::make_index_sequence<16>());
        _mm512_storeu_ps(sums + lane, q.s1);
        _mm512_storeu_ps(sums + 64 + lane, q.s2);
        _mm512_storeu_ps(sums + 128 + lane, q.s3);
    }
    transposeStore16(block, out, std::size_t(outStride));
}

// The three passes of a radius of at most 3 over sixteen positions in AVX2.
// The AVX-512F form keeps every row in registers; with half as many and
// half as wide, this one stores each pass's rows in the windows (in cache)
// and runs the passes one after the other over all 64 lanes. Each step is
// the carried step of the window passes, so the values are the same.
//
// One step of the recurrence on eight lanes, with one of its four adds on
// the multiply-add units, which otherwise only multiply (where the adds
// have units of their own, the adds bound the passes): x * 1 - y rounds
// once, as x - y does, so the values are the same. one must be 1 hidden
// from the compiler, which would turn the multiply-add back into a subtract.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 balancedStep8(__m256 s, const float* add,
                                                                              const float* drop,
                                                                              const float* addInner,
                                                                              const float* dropInner, __m256 outer,
                                                                              __m256 innerOnly, __m256 one)
{
    const __m256 a = _mm256_sub_ps(_mm256_loadu_ps(add), _mm256_loadu_ps(drop));
    const __m256 c = _mm256_fmsub_ps(_mm256_loadu_ps(addInner), one, _mm256_loadu_ps(dropInner));
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, outer), s), _mm256_mul_ps(c, innerOnly));
}
// On byte rows the differences are exact in integers: one conversion each
// instead of two and no float subtract; the last add goes to the
// multiply-add units.
__attribute__((target("avx2,fma"), always_inline)) inline __m256i widenEight(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
__attribute__((target("avx2,fma"), always_inline)) inline __m256
balancedStep8(__m256 s, const std::uint8_t* add, const std::uint8_t* drop, const std::uint8_t* addInner,
              const std::uint8_t* dropInner, __m256 outer, __m256 innerOnly, __m256 one)
{
    const __m256 a = _mm256_cvtepi32_ps(_mm256_sub_epi32(widenEight(add), widenEight(drop)));
    const __m256 c = _mm256_cvtepi32_ps(_mm256_sub_epi32(widenEight(addInner), widenEight(dropInner)));
    return _mm256_fmadd_ps(_mm256_mul_ps(c, innerOnly), one, _mm256_add_ps(_mm256_mul_ps(a, outer), s));
}

// Sixteen positions of a full band (rows 64 floats apart in v) to each
// lane's sixteen positions at o + lane * stride, as floats or as the
// blur's 8-bit elements.
__attribute__((target("avx2"))) inline void transposeStore16x64(const float* v, float* o, std::size_t stride)
{
    for (int h = 0; h < 16; h += 8)
        for (int lane = 0; lane < 64; lane += 8) {
            __m256 x[8];
            for (int i = 0; i < 8; ++i)
                x[i] = _mm256_load_ps(v + 64 * (h + i) + lane);
            transposeStore8(x, o + std::size_t(lane) * stride + std::size_t(h), stride);
        }
}
__attribute__((target("avx2"))) inline void transposeStore16x64(const float* v, std::uint8_t* o,
                                                                std::size_t stride)
{
    for (int lane = 0; lane < 64; lane += 8) {
        __m256 x[8], lo[8], hi[8];
        for (int i = 0; i < 8; ++i)
            x[i] = _mm256_load_ps(v + 64 * i + lane);
        transpose8(x, lo);
        for (int i = 0; i < 8; ++i)
            x[i] = _mm256_load_ps(v + 64 * (8 + i) + lane);
        transpose8(x, hi);
        for (int l = 0; l < 8; ++l)
            narrowSixteen(o + std::size_t(lane + l) * stride, lo[l], hi[l]);
    }
}

// Sixty-four results of a position as 8-bit elements, in lane order: the
// packs work within 128-bit halves, so each 32 bytes come out as quads
// of groups 0 1 2 3 0 1 2 3 and are put back in order.
__attribute__((target("avx2,fma"), always_inline)) inline void narrowPosition(std::uint8_t* dst, const __m256* s)
{
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int h = 0; h < 2; ++h) {
        const __m256* q = s + 4 * h;
        const __m256i w0 = _mm256_packs_epi32(narrowEight(q[0]), narrowEight(q[1]));
        const __m256i w1 = _mm256_packs_epi32(narrowEight(q[2]), narrowEight(q[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32 * h),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(w0, w1), order));
    }
}

// One pass of sixteen steps over the band's 64 lanes, eight groups of
// eight at a time: the groups' chains are independent, so a step's latency
// is hidden behind the other groups' and the units are kept busy; each
// row read was stored by the pass before (in cache). With Narrow, step i's
// results go to bytes + 64 * i as 8-bit elements instead of to outRows[i].
template <int R, bool Narrow, class In>
__attribute__((target("avx2,fma"), always_inline)) inline void bandPass16(const In* const* rows,
                                                                         float* const* outRows, std::uint8_t* bytes,
                                                                         float* sums, __m256 outer,
                                                                         __m256 innerOnly, __m256 one)
{
    __m256 s[8];
    for (int g = 0; g < 8; ++g)
        s[g] = _mm256_loadu_ps(sums + 8 * g);
    for (int i = 0; i < 16; ++i) {
        const In *add = rows[i + 2 * R + 1], *drop = rows[i], *addInner = rows[i + 2 * R], *dropInner = rows[i + 1];
        for (int g = 0; g < 8; ++g) {
            const int l = 8 * g;
            s[g] = balancedStep8(s[g], add + l, drop + l, addInner + l, dropInner + l, outer, innerOnly, one);
            if constexpr (!Narrow)
                _mm256_storeu_ps(outRows[i] + l, s[g]);
        }
        if constexpr (Narrow)
            narrowPosition(bytes + 64 * i, s);
    }
    for (int g = 0; g < 8; ++g)
        _mm256_storeu_ps(sums + 8 * g, s[g]);
}

// Sixteen positions of 64 lanes of bytes (64 apart in v) to each lane's
// sixteen at o + lane * stride: 16 x 16 transposes, two at a time in the
// halves of a register.
__attribute__((target("avx2"), always_inline)) inline void transposeBytes16x64(const std::uint8_t* v,
                                                                              std::uint8_t* o, std::size_t stride)
{
    for (int half = 0; half < 64; half += 32) {
        __m256i a[16], t[16];
        for (int i = 0; i < 16; ++i)
            a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + 64 * i + half));
        for (int i = 0; i < 16; i += 2) {
            t[i] = _mm256_unpacklo_epi8(a[i], a[i + 1]);
            t[i + 1] = _mm256_unpackhi_epi8(a[i], a[i + 1]);
        }
        // t[2j] holds positions 2j, 2j + 1 of lanes 0..7, t[2j + 1] of lanes 8..15 (per half).
        for (int i = 0; i < 16; i += 4)
            for (int j = 0; j < 2; ++j) {
                a[i + 2 * j] = _mm256_unpacklo_epi16(t[i + j], t[i + j + 2]);
                a[i + 2 * j + 1] = _mm256_unpackhi_epi16(t[i + j], t[i + j + 2]);
            }
        // a[4k + 2j + m]: positions 4k..4k+3 of lanes 8j + 4m .. 8j + 4m + 3.
        for (int i = 0; i < 16; i += 8)
            for (int j = 0; j < 4; ++j) {
                t[i + 2 * j] = _mm256_unpacklo_epi32(a[i + j], a[i + j + 4]);
                t[i + 2 * j + 1] = _mm256_unpackhi_epi32(a[i + j], a[i + j + 4]);
            }
        // t[8k + 2j + m]: positions 8k..8k+7 of lanes 4j + 2m, 4j + 2m + 1.
        for (int j = 0; j < 8; ++j) {
            a[2 * j] = _mm256_unpacklo_epi64(t[j], t[j + 8]);
            a[2 * j + 1] = _mm256_unpackhi_epi64(t[j], t[j + 8]);
        }
        // a[2j + m]: positions 0..15 of lane 2j + m (low half: lanes half + .., high half: + 16).
        for (int l = 0; l < 16; ++l) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + std::size_t(half + l) * stride),
                             _mm256_castsi256_si128(a[l]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + std::size_t(half + 16 + l) * stride),
                             _mm256_extracti128_si256(a[l], 1));
        }
    }
}

template <int R, class In, class Out>
static __attribute__((target("avx2,fma"))) void threePassesAvx2(const In* in0, int mask0, float* w1, float* w2,
                                                                int mask, Out* out, int outStride, float* sums,
                                                                const ExtendedBoxKernel& k, int b)
{
    const __m256 outer = _mm256_set1_ps(k.outer), innerOnly = _mm256_set1_ps(k.innerOnly);
    __m256 one = _mm256_set1_ps(1.0f);
    __asm__("" : "+x"(one));
    alignas(32) float block[16 * 64];
    // Row j of each pass's input: pass 1 computes b + 2R + i from in0 at
    // b + R - 1 + j, pass 2 b + R + i from w1 at b - 1 + j, pass 3 b + i
    // from w2 at b - R - 1 + j; so step i of every pass drops row i, adds
    // row i + 2R + 1, and its inner taps are rows i + 1 and i + 2R. Pass
    // j + 1 reads the rows pass j stores, so the passes run one after the
    // other over the sixteen positions.
    constexpr int kRows = 16 + 2 * R + 1;
    const In* x[kRows];
    float *h1[kRows], *h2[kRows], *o[16];
    for (int j = 0; j < kRows; ++j) {
        x[j] = in0 + std::size_t((b + R - 1 + j) & mask0) * 64;
        h1[j] = w1 + std::size_t((b - 1 + j) & mask) * 64;
        h2[j] = w2 + std::size_t((b - R - 1 + j) & mask) * 64;
    }
    for (int i = 0; i < 16; ++i)
        o[i] = block + 64 * i;
    bandPass16<R, false>(x, h1 + 2 * R + 1, nullptr, sums, outer, innerOnly, one);
    bandPass16<R, false>(h1, h2 + 2 * R + 1, nullptr, sums + 64, outer, innerOnly, one);
    if constexpr (std::is_same_v<Out, std::uint8_t>) {
        // Narrowed first: a transpose of bytes moves a quarter of the data.
        auto* bytes = reinterpret_cast<std::uint8_t*>(block);
        bandPass16<R, true>(h2, o, bytes, sums + 128, outer, innerOnly, one);
        transposeBytes16x64(bytes, out, std::size_t(outStride));
    } else {
        bandPass16<R, false>(h2, o, nullptr, sums + 128, outer, innerOnly, one);
        transposeStore16x64(block, out, std::size_t(outStride));
    }
}

template <int R, class In, class Out>
static void threePassesForm(bool wide, const In* in0, int mask0, float* w1, float* w2, int mask, Out* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b)
{
    if (wide)
        threePasses512<R>(in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
    else
        threePassesAvx2<R>(in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
}

template <class In, class Out>
static bool threePassesOf(const In* in0, int mask0, float* w1, float* w2, int mask, Out* out, int outStride,
                          float* sums, const ExtendedBoxKernel& k, int b)
{
    const bool wide = boxPassAvx512Available();
    if (k.passes != 3 || k.radius < 1 || k.radius > 3 || (!wide && !(Simd::avx2Available() && fmaAvailable())))
        return false;
    if (k.radius == 1)
        threePassesForm<1>(wide, in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
    else if (k.radius == 2)
        threePassesForm<2>(wide, in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
    else
        threePassesForm<3>(wide, in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
    return true;
}

bool extendedBoxThreePasses(const float* in0, int mask0, float* w1, float* w2, int mask, float* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b)
{
    return threePassesOf(in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
}

bool extendedBoxThreePasses(const std::uint8_t* in0, int mask0, float* w1, float* w2, int mask, float* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b)
{
    return threePassesOf(in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
}

bool extendedBoxThreePasses(const float* in0, int mask0, float* w1, float* w2, int mask, std::uint8_t* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b)
{
    return threePassesOf(in0, mask0, w1, w2, mask, out, outStride, sums, k, b);
}

__attribute__((target("avx2"))) void extendedBoxPassWindowAvx2(const float* in, int mask, float* out,
                                                               float* sums, const ExtendedBoxKernel& k,
                                                               int begin, int end, int count, int lanes,
                                                               int outBase, int outStride, bool transposed)
{
    const int r = k.radius;
    const int lo = begin - r - 1, hi = end - 1 + r;
    const bool inOrder = ((lanes + 3) & ~3) == 64 && begin < end && lo >= 0 && hi < count &&
                         (lo & ~mask) == (hi & ~mask);
    if (((lanes + 3) & ~3) == 64 && begin < end && (!transposed || (end - begin) % 8 == 0) &&
        boxPassAvx512Available()) {
        const float* add = in + std::size_t((begin + r) & mask) * 64;
        auto rowsAt = [&](int p) {
            auto row = [&](int q) { return in + std::size_t(std::clamp(q, 0, count - 1) & mask) * 64; };
            return BoxRows{row(p + r), row(p - r - 1), row(p + r - 1), row(p - r)};
        };
        if (transposed && (end - begin) % 16 == 0) {
            // Sixteen positions at a time through the plain pass, then
            // transposed whole: fewer shuffles than blocks of eight.
            alignas(64) float block[16 * 64];
            for (int b = begin; b < end; b += 16, add += 16 * 64) {
                if (inOrder)
                    contiguousPass512(add, block, sums, k, 16, r, 64);
                else
                    windowPass512(rowsAt, block, sums, k, b, b + 16, b, 64, false);
                transposeStore16(block, out + std::size_t(b - outBase), std::size_t(outStride));
            }
        } else if (inOrder && transposed)
            contiguousTransposedPass512(add, out + std::size_t(begin - outBase), sums, k, end - begin, r, outStride);
        else if (inOrder)
            contiguousPass512(add, out + std::size_t(begin - outBase) * outStride, sums, k, end - begin, r,
                              outStride);
        else
            windowPass512(rowsAt, out, sums, k, begin, end, outBase, outStride, transposed);
        return;
    }
    if (inOrder && transposed && (end - begin) % 8 == 0) {
        contiguousTransposedPass(in + std::size_t((begin + r) & mask) * 64, out + std::size_t(begin - outBase), sums,
                                 k, end - begin, r, outStride);
        return;
    }
    if (inOrder && !transposed) {
        contiguousPass(in + std::size_t((begin + r) & mask) * 64, out + std::size_t(begin - outBase) * outStride,
                       sums, k, end - begin, r, outStride);
        return;
    }
    auto row = [&](int q) { return in + std::size_t(std::clamp(q, 0, count - 1) & mask) * 64; };
    auto rowsAt = [&](int p) { return BoxRows{row(p + r), row(p - r - 1), row(p + r - 1), row(p - r)}; };
    boxPassAvx2<false>(rowsAt, out, sums, k, begin, end, outBase, (lanes + 3) & ~3, outStride, transposed);
}

__attribute__((target("avx2"))) void widenBytesAvx2(const std::uint8_t* src, float* dst, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
        _mm256_storeu_ps(dst + i, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(b)));
    }
    for (; i < n; ++i)
        dst[i] = float(src[i]);
}

static __attribute__((target("avx2"))) inline int narrowRow(std::uint8_t* dst, const float* v, int n)
{
    // The packs work within 128-bit halves: dwords come out as a0 b0 c0 d0 a1 b1 c1 d1.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_packs_epi32(narrowEight(v + i), narrowEight(v + i + 8));
        const __m256i b = _mm256_packs_epi32(narrowEight(v + i + 16), narrowEight(v + i + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order));
    }
    if (i + 16 <= n) {
        narrowSixteen(dst + i, v + i);
        i += 16;
    }
    return i;
}

__attribute__((target("avx2"))) int narrowBlurBytesAvx2(std::uint8_t* dst, const float* v, int n)
{
    return narrowRow(dst, v, n);
}

__attribute__((target("avx2"))) int narrowBlurByteRowsAvx2(std::uint8_t* dst, const float* v, int n, int rows,
                                                           int stride)
{
    if (n == 16) {
        // A sweep's chunk: one step a row, nothing to loop over.
        for (int l = 0; l < rows; ++l)
            narrowSixteen(dst + std::size_t(l) * stride, v + std::size_t(l) * stride);
        return 16;
    }
    int done = 0;
    for (int l = 0; l < rows; ++l)
        done = narrowRow(dst + std::size_t(l) * stride, v + std::size_t(l) * stride, n);
    return done;
}

} // namespace Orvik::DataStorage
