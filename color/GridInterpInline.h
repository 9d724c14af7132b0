#pragma once
// For GridInterp.cpp and XFormPixel.cpp only: the 16-bit curve and
// tetrahedral arithmetic, inline, so that the transforms' fast pixel
// routines and the general interpolators compute the same bytes.

#include "color/GridInterp.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvik::CMM::GridDetail {

inline std::uint32_t toDomain(std::uint32_t x)
{
    return x + (x + 0x7FFF) / 0xFFFF;
}

struct Axis {
    std::int32_t lo, hi; // table offsets of the two neighbours
    std::uint32_t r;     // 16-bit fraction
};

inline Axis axis(std::uint16_t u, std::int32_t domain, std::int32_t stride)
{
    const std::uint32_t f = toDomain(std::uint32_t(u) * std::uint32_t(domain));
    const std::int32_t lo = std::int32_t(f >> 16) * stride;
    // The top of the range has no upper neighbour, nor has a grid of one
    // point (its fraction is 0, but the read would pass the table).
    return {lo, lo + (stride & -std::int32_t(u != 0xFFFF && domain > 0)), f & 0xFFFF};
}

// The blend of the two entries around value, before truncation to 16 bits.
inline std::int32_t curveBlend(const sCurveParams& c, std::uint16_t value, const std::uint16_t* t)
{
    if (c.domain < 1)
        return c.n > 0 ? t[0] : 0;
    if (value == 0xFFFF)
        return t[c.domain];
    const std::uint32_t f = toDomain(std::uint32_t(value) * std::uint32_t(c.domain));
    const std::uint32_t i = f >> 16;
    const std::int32_t a = t[i], b = t[i + 1];
    return a + std::int32_t((std::int64_t(b - a) * std::int64_t(f & 0xFFFF) + 0x8000) >> 16);
}

// The tetrahedron of a cell: corner offsets along the walk from the low
// corner (largest fraction first) and the fractions in that order.
struct Tetra {
    std::int32_t c0, c1, c2, c3;
    std::int64_t r1, r2, r3;
};

// The walk takes the axes by falling fraction. Where fractions tie, which
// of the tied axes goes first does not matter: the corner between them
// gets a weight of 0 and the corners after them are the same.
// An axis as one sort key: fraction above step.
inline std::uint64_t axisKey(const Axis& a)
{
    return std::uint64_t(a.r) << 32 | std::uint32_t(a.hi - a.lo);
}

// c0: the low corner; the keys sorted by minimum and maximum: random pixels
// would make branches on the order unpredictable, and one compare per
// exchange moves fraction and step together.
[[gnu::always_inline]] inline Tetra tetraFromKeys(std::int32_t c0, std::uint64_t kx, std::uint64_t ky,
                                                  std::uint64_t kz)
{
    const std::uint64_t hi = kx > ky ? kx : ky, lo = kx > ky ? ky : kx;
    const std::uint64_t k1 = hi > kz ? hi : kz, mid = hi > kz ? kz : hi;
    const std::uint64_t k2 = lo > mid ? lo : mid, k3 = lo > mid ? mid : lo;
    Tetra t;
    t.c0 = c0;
    t.c1 = t.c0 + std::int32_t(std::uint32_t(k1));
    t.c2 = t.c1 + std::int32_t(std::uint32_t(k2));
    t.c3 = t.c2 + std::int32_t(std::uint32_t(k3));
    t.r1 = std::int64_t(k1 >> 32);
    t.r2 = std::int64_t(k2 >> 32);
    t.r3 = std::int64_t(k3 >> 32);
    return t;
}

[[gnu::always_inline]] inline Tetra tetraFromAxes(const Axis& x, const Axis& y, const Axis& z)
{
    return tetraFromKeys(x.lo + y.lo + z.lo, axisKey(x), axisKey(y), axisKey(z));
}

[[gnu::always_inline]] inline Tetra tetraSetup(const sGridParams& p, const std::uint16_t* in)
{
    return tetraFromAxes(axis(in[0], p.domain, p.stride[2]), axis(in[1], p.domain, p.stride[1]),
                         axis(in[2], p.domain, p.stride[0]));
}

// The grid position of u in one product: for domain <= 0xFFFF,
// (u * axisScale(domain) + kAxisRound) >> 32 equals toDomain(u * domain)
// (fraction in the low 16 bits, cell above). With M = domain * 65537 + 1
// (= ceil(domain * 2^32 / 65535) but for domain 0) and kAxisRound =
// ceil(32767 * 2^32 / 65535), u * M + kAxisRound exceeds
// (u * domain + 32767) * 2^32 / 65535 by less than 65536, less than the gap
// of 2^32 / 65535 between that and the next multiple of 2^32: the quotient
// by 2^32 is (u * domain + 32767) / 65535, and domain * 2^32 adds u * domain.
constexpr std::uint64_t kAxisRound = 0x7FFF8000;

constexpr std::uint64_t axisScale(std::uint32_t domain)
{
    return std::uint64_t(domain) * 0x100010001u + 1;
}

// tetraSetup for domains up to 0xFFFF and tables below 2^31 samples, with
// a shorter path to the node loads: the far corner is the low corner plus
// every step whatever the order, the second corner adds the step of the
// largest fraction, the third is the far one less the step of the
// smallest. Where fractions tie the corner between them gets a weight of 0,
// so any of the tied axes serves. Inner: no input is at the top of its axis
// (every step is whole). Three: the grid has three outputs.
template <bool Inner = false, bool Three = false>
[[gnu::always_inline]] inline Tetra tetraSetupScaled(const sGridParams& p, const std::uint16_t* in,
                                                     std::uint64_t scale)
{
    constexpr std::uint64_t kFraction = 0xFFFF00000000u;
    std::uint64_t key[3];
    std::int32_t c0 = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint64_t at = in[k] * scale + kAxisRound;
        // The last axis steps by the outputs (Three: 3).
        const std::int32_t stride = Three && k == 2 ? 3 : p.stride[2 - k];
        // The top of the range has no upper neighbour.
        const std::uint32_t step = Inner || in[k] != 0xFFFF ? std::uint32_t(stride) : 0;
        key[k] = (at & kFraction) | step;
        c0 += std::int32_t(at >> 48) * stride;
    }
    const std::uint64_t hi01 = key[0] > key[1] ? key[0] : key[1], lo01 = key[0] > key[1] ? key[1] : key[0];
    const std::uint64_t hi = hi01 > key[2] ? hi01 : key[2], lo = lo01 > key[2] ? key[2] : lo01;
    // The steps add up below 2^31 (the table's size): the low half of the
    // keys' sum is the far corner's distance.
    const std::uint64_t sum = key[0] + key[1] + key[2], mid = sum - hi - lo;
    Tetra t;
    t.c0 = c0;
    t.c1 = c0 + std::int32_t(std::uint32_t(hi));
    t.c3 = c0 + std::int32_t(std::uint32_t(sum));
    t.c2 = t.c3 - std::int32_t(std::uint32_t(lo));
    t.r1 = std::int64_t(hi >> 32);
    t.r2 = std::int64_t(mid >> 32);
    t.r3 = std::int64_t(lo >> 32);
    return t;
}

// The reference rule of a tetrahedral node: NO outputs fixed at compile
// time (0: outputs).
template <int NO>
[[gnu::always_inline]] inline void tetraEvalScalar(const Tetra& t, const std::uint16_t* table, std::uint16_t* out,
                                                   int outputs)
{
    const int n = NO ? NO : outputs;
    const std::uint16_t* p0 = table + t.c0;
    const std::uint16_t* p1 = table + t.c1;
    const std::uint16_t* p2 = table + t.c2;
    const std::uint16_t* p3 = table + t.c3;
    for (int i = 0; i < n; ++i) {
        const std::int64_t v0 = p0[i], v1 = p1[i], v2 = p2[i], v3 = p3[i];
        const std::int64_t sum = (v1 - v0) * t.r1 + (v2 - v1) * t.r2 + (v3 - v2) * t.r3;
        out[i] = std::uint16_t(v0 + (sum + 0x7FFF) / 0xFFFF);
    }
}

#if defined(__SSE2__)
// 3 or 4 outputs at once, the same bytes as the reference in unsigned
// 32-bit lanes. With weights w = 65535 - r1, r1 - r2, r2 - r3, r3 (summing
// to 65535) the reference is v0 + trunc(S / 65535), S = sum + 32767; with
// T = w . v + 32767 = 65535 v0 + S that is floor(T / 65535) where S >= 0
// and ceil(T / 65535) = floor((T + 65534) / 65535) where S < 0, that is
// where T < 65535 v0. T + 65534 < 65535 * 65536, and floor(x / 65535) for
// such x is q = (y + (y >> 16)) >> 16 with y = x + 1, the sum staying below
// 65536 (q + 1) <= 2^32.
template <int NO, bool Four = NO == 4> inline __m128i loadNode(const std::uint16_t* p)
{
    if constexpr (Four)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    std::int32_t lo;
    std::memcpy(&lo, p, 4);
    return _mm_insert_epi16(_mm_cvtsi32_si128(lo), p[2], 2);
}

// The blend of four nodes (the samples of each in the same 16-bit lanes)
// by the weights of t, the outputs in the high halves of 32-bit lanes.
[[gnu::always_inline]] inline __m128i tetraBlend(const Tetra& t, __m128i v0, __m128i v1, __m128i v2, __m128i v3)
{
    // The weights 65535 - r1, r1 - r2, r2 - r3, r3 as four 16-bit fields of
    // one subtraction: the fractions fall, so no field borrows.
    // (r << 16 | 0xFFFF) - r is 65535 (r + 1).
    const std::uint64_t r = std::uint64_t(t.r1) | std::uint64_t(t.r2) << 16 | std::uint64_t(t.r3) << 32;
    const __m128i w = _mm_set_epi64x(0, std::int64_t((r + 1) * 0xFFFF));
    // Lanes 0..3 the first corner's weight, 4..7 the second's.
    const __m128i pairs = _mm_unpacklo_epi16(w, w);
    const __m128i w01 = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i w23 = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 3, 2, 2));
    const __m128i c01 = _mm_unpacklo_epi64(v0, v1), c23 = _mm_unpacklo_epi64(v2, v3);
    const __m128i lo01 = _mm_mullo_epi16(c01, w01), hi01 = _mm_mulhi_epu16(c01, w01);
    const __m128i lo23 = _mm_mullo_epi16(c23, w23), hi23 = _mm_mulhi_epu16(c23, w23);
    __m128i total = _mm_add_epi32(_mm_unpacklo_epi16(lo01, hi01), _mm_unpackhi_epi16(lo01, hi01));
    total = _mm_add_epi32(total, _mm_add_epi32(_mm_unpacklo_epi16(lo23, hi23), _mm_unpackhi_epi16(lo23, hi23)));
    const __m128i wide0 = _mm_unpacklo_epi16(v0, _mm_setzero_si128());
    const __m128i base = _mm_sub_epi32(_mm_slli_epi32(wide0, 16), wide0);
    // Unsigned order by signed compares: T ^ 2^31 is one add.
    const __m128i flipped = _mm_add_epi32(total, _mm_set1_epi32(std::int32_t(0x80007FFFu)));
    const __m128i below = _mm_cmpgt_epi32(_mm_xor_si128(base, _mm_set1_epi32(std::int32_t(0x80000000u))), flipped);
    const __m128i up = _mm_and_si128(below, _mm_set1_epi32(0xFFFE));
    // x1 = x + 1 for the x above: x1 + (x1 >> 16) is floor(x / 65535) in
    // the high halves (x < 65535 * 65536).
    const __m128i x1 = _mm_add_epi32(_mm_add_epi32(total, _mm_set1_epi32(0x8000)), up);
    return _mm_add_epi32(x1, _mm_srli_epi32(x1, 16));
}

// The quotients (at most 65535) as 16-bit lanes: sign-extended, the signed
// pack keeps them.
inline __m128i packBlend(__m128i q)
{
    return _mm_packs_epi32(_mm_srai_epi32(q, 16), _mm_setzero_si128());
}

// The outputs as 16-bit lanes 0..NO-1. Four: every node may be read as
// four samples (a table with one spare sample at its end); with three
// outputs lane 3 then holds a blend of no meaning, each lane being apart.
template <int NO, bool Four = NO == 4>
[[gnu::always_inline]] inline __m128i tetraEvalLanes(const Tetra& t, const std::uint16_t* table)
{
    static_assert(NO == 3 || NO == 4);
    // Corner offsets are never negative: as unsigned ones they need no sign extension.
    const __m128i v0 = loadNode<NO, Four>(table + std::uint32_t(t.c0));
    const __m128i v1 = loadNode<NO, Four>(table + std::uint32_t(t.c1));
    const __m128i v2 = loadNode<NO, Four>(table + std::uint32_t(t.c2));
    const __m128i v3 = loadNode<NO, Four>(table + std::uint32_t(t.c3));
    return packBlend(tetraBlend(t, v0, v1, v2, v3));
}

// Three outputs, the second to fourth corners read with one load each from
// the sample before them, every node in lanes 1..3. Those corners are at
// least 1 in grids of two or more points: where the low corner is the first
// node no input is at the top of its axis, so each lies a step past it.
// Inner: no input is at the top of its axis, so the low corner is not the
// last node and its node reads as four samples.
template <bool Inner = false>
[[gnu::always_inline]] inline void tetraEvalThree(const Tetra& t, const std::uint16_t* table, std::uint16_t* out)
{
    const auto before = [table](std::int32_t c) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + std::uint32_t(c) - 1));
    };
    const __m128i v0 = _mm_slli_epi64(loadNode<3, Inner>(table + std::uint32_t(t.c0)), 16);
    // The outputs: 16-bit lanes 3, 5 and 7, moved to 0, 2 and 4.
    const __m128i q = _mm_srli_si128(tetraBlend(t, v0, before(t.c1), before(t.c2), before(t.c3)), 6);
    const std::int32_t first = _mm_cvtsi128_si32(_mm_shufflelo_epi16(q, _MM_SHUFFLE(3, 3, 2, 0)));
    std::memcpy(out, &first, 4);
    out[2] = std::uint16_t(_mm_extract_epi16(q, 4));
}

template <int NO>
[[gnu::always_inline]] inline void tetraEvalVector(const Tetra& t, const std::uint16_t* table, std::uint16_t* out)
{
    const __m128i packed = tetraEvalLanes<NO>(t, table);
    if constexpr (NO == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    } else {
        const std::int32_t first = _mm_cvtsi128_si32(packed);
        std::memcpy(out, &first, 4);
        out[2] = std::uint16_t(_mm_extract_epi16(packed, 2));
    }
}
#endif

// NO outputs fixed at compile time (0: outputs).
template <int NO>
[[gnu::always_inline]] inline void tetraEval(const Tetra& t, const std::uint16_t* table, std::uint16_t* out,
                                             int outputs)
{
#if defined(__SSE2__)
    if constexpr (NO == 3 || NO == 4) {
        tetraEvalVector<NO>(t, table, out);
        return;
    }
#endif
    tetraEvalScalar<NO>(t, table, out, outputs);
}

} // namespace Orvik::CMM::GridDetail
