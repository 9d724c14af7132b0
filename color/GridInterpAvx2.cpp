// Eight tetrahedral evaluations side by side, one 32-bit lane each: the
// cells, the sort and the rounding of GridInterpInline.h done once for the
// block. Only these functions are built for AVX2; GridInterp.cpp takes
// them when avx2Available().
//
// The arithmetic is the SSE2 form's: with weights w = 65535 - r1, r1 - r2,
// r2 - r3, r3 and T = w . v + 32767, the result is floor(T / 65535), or
// floor((T + 65534) / 65535) where T <= 65535 v0 (at T == 65535 v0 both
// give v0). Every such x stays below 65535 * 65536, where
// floor(x / 65535) = (x + (x >> 16) + 1) >> 16 holds.
// Tied fractions may be sorted either way: the corner between them gets a
// weight of 0 and the corners after them are the same.

#include "color/GridInterpAvx2.h"

#include <immintrin.h>

#include <cstring>

namespace Orvik::CMM::GridDetail {

namespace {

#define ORVIK_AVX2 __attribute__((target("avx2")))

// Byte shuffles for 16-bit samples: 0x80 leaves a byte 0.
struct ShuffleMasks {
    // split[k][s]: the k-th input of pixels 0..7 out of the s-th 16-byte
    // part of eight packed 3-sample pixels.
    std::uint8_t split[3][3][16];
    // Three outputs of four pixels from [c0 x4, c1 x4] and [c2 x4, ...]:
    // the first eight samples (first) and the last four (rest).
    std::uint8_t first01[16], first2[16], rest01[16], rest2[16];
};

constexpr void setSample(std::uint8_t* mask, int at, int from)
{
    mask[2 * at] = std::uint8_t(2 * from);
    mask[2 * at + 1] = std::uint8_t(2 * from + 1);
}

constexpr ShuffleMasks makeMasks()
{
    ShuffleMasks m{};
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 3; ++s)
            for (int j = 0; j < 16; ++j)
                m.split[k][s][j] = 0x80;
    for (int j = 0; j < 16; ++j)
        m.first01[j] = m.first2[j] = m.rest01[j] = m.rest2[j] = 0x80;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 8; ++j) {
            const int g = 3 * j + k;
            setSample(m.split[k][g / 8], j, g % 8);
        }
    for (int o = 0; o < 12; ++o) {
        const int pixel = o / 3, c = o % 3;
        std::uint8_t* mask = c < 2 ? (o < 8 ? m.first01 : m.rest01) : (o < 8 ? m.first2 : m.rest2);
        setSample(mask, o < 8 ? o : o - 8, c < 2 ? c * 4 + pixel : pixel);
    }
    return m;
}

constexpr ShuffleMasks kMasks = makeMasks();

ORVIK_AVX2 inline __m128i mask128(const std::uint8_t* m)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
}

ORVIK_AVX2 inline __m256i mask256(const std::uint8_t* m)
{
    return _mm256_broadcastsi128_si256(mask128(m));
}

// The k-th input of eight packed 3-sample pixels, one per 32-bit lane.
ORVIK_AVX2 inline __m256i splitInput(const __m128i parts[3], int k)
{
    const __m128i s = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(parts[0], mask128(kMasks.split[k][0])),
                                                _mm_shuffle_epi8(parts[1], mask128(kMasks.split[k][1]))),
                                   _mm_shuffle_epi8(parts[2], mask128(kMasks.split[k][2])));
    return _mm256_cvtepu16_epi32(s);
}

struct Axes {
    __m256i lo, step, r;
};

// The scalar axis(): to-domain of u * domain, its cell and fraction; an
// input of 0xFFFF has no upper neighbour.
ORVIK_AVX2 inline Axes axisLanes(__m256i u, __m256i domain, __m256i stride)
{
    const __m256i x = _mm256_mullo_epi32(u, domain);
    const __m256i y = _mm256_add_epi32(x, _mm256_set1_epi32(0x7FFF));
    const __m256i a = _mm256_srli_epi32(y, 16);
    const __m256i b = _mm256_and_si256(y, _mm256_set1_epi32(0xFFFF));
    // y / 0xFFFF for y < 2^32 - 1.
    const __m256i q = _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(a, b),
                                                                             _mm256_set1_epi32(1)), 16));
    const __m256i f = _mm256_add_epi32(x, q);
    const __m256i top = _mm256_cmpeq_epi32(u, _mm256_set1_epi32(0xFFFF));
    return {_mm256_mullo_epi32(_mm256_srli_epi32(f, 16), stride), _mm256_andnot_si256(top, stride),
            _mm256_and_si256(f, _mm256_set1_epi32(0xFFFF))};
}

// Larger fraction first (fractions are 16-bit: signed compares serve).
ORVIK_AVX2 inline void order(Axes& a, Axes& b)
{
    const __m256i swap = _mm256_cmpgt_epi32(b.r, a.r);
    const __m256i ra = _mm256_max_epi32(a.r, b.r), rb = _mm256_min_epi32(a.r, b.r);
    const __m256i sa = _mm256_blendv_epi8(a.step, b.step, swap), sb = _mm256_blendv_epi8(b.step, a.step, swap);
    a.r = ra;
    b.r = rb;
    a.step = sa;
    b.step = sb;
}

// The samples 0 and 1 of each lane's node (first), and 1 and 2 (three
// outputs) or 2 and 3 (second): every read stays inside its node. Plain
// loads: a gather of eight costs more here.
template <int NO> struct NodeSamples {
    __m256i first, second;
};

template <int NO> ORVIK_AVX2 inline NodeSamples<NO> loadNodes(const std::uint16_t* table, __m256i at)
{
    constexpr int kSecond = NO == 3 ? 1 : 2;
    alignas(32) std::int32_t node[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(node), at);
    std::int32_t a[8], b[8];
    for (int i = 0; i < 8; ++i) {
        __builtin_memcpy(&a[i], table + node[i], 4);
        __builtin_memcpy(&b[i], table + node[i] + kSecond, 4);
    }
    return {_mm256_setr_epi32(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]),
            _mm256_setr_epi32(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7])};
}

// One output of eight evaluations from the corners' samples v0..v3.
ORVIK_AVX2 inline __m256i blendLanes(const __m256i w[4], __m256i v0, __m256i v1, __m256i v2, __m256i v3)
{
    __m256i t = _mm256_add_epi32(_mm256_mullo_epi32(w[0], v0), _mm256_mullo_epi32(w[1], v1));
    t = _mm256_add_epi32(t, _mm256_add_epi32(_mm256_mullo_epi32(w[2], v2), _mm256_mullo_epi32(w[3], v3)));
    t = _mm256_add_epi32(t, _mm256_set1_epi32(0x7FFF));
    const __m256i base = _mm256_sub_epi32(_mm256_slli_epi32(v0, 16), v0);
    const __m256i atOrBelow = _mm256_cmpeq_epi32(_mm256_max_epu32(t, base), base);
    const __m256i x = _mm256_add_epi32(t, _mm256_and_si256(atOrBelow, _mm256_set1_epi32(0xFFFE)));
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 16)), _mm256_set1_epi32(1)),
                             16);
}

ORVIK_AVX2 inline __m256i lowOf(__m256i v)
{
    return _mm256_and_si256(v, _mm256_set1_epi32(0xFFFF));
}

ORVIK_AVX2 inline __m256i highOf(__m256i v)
{
    return _mm256_srli_epi32(v, 16);
}

// One block of eight from its axes: the corners, the weights, the nodes'
// samples and the blend, as NO packed outputs per evaluation.
template <int NO>
[[gnu::always_inline]] ORVIK_AVX2 inline void evalBlock(Axes x, Axes y, Axes z, const std::uint16_t* table,
                                                     std::uint16_t* out)
{
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256i c0 = _mm256_add_epi32(_mm256_add_epi32(x.lo, y.lo), z.lo);
    order(x, y);
    order(y, z);
    order(x, y);
    const __m256i c1 = _mm256_add_epi32(c0, x.step);
    const __m256i c2 = _mm256_add_epi32(c1, y.step);
    const __m256i c3 = _mm256_add_epi32(c2, z.step);
    const __m256i w[4] = {_mm256_sub_epi32(low16, x.r), _mm256_sub_epi32(x.r, y.r), _mm256_sub_epi32(y.r, z.r), z.r};
    const NodeSamples<NO> n0 = loadNodes<NO>(table, c0), n1 = loadNodes<NO>(table, c1);
    const NodeSamples<NO> n2 = loadNodes<NO>(table, c2), n3 = loadNodes<NO>(table, c3);
    const __m256i a0 = n0.first, a1 = n1.first, a2 = n2.first, a3 = n3.first;
    const __m256i b0 = n0.second, b1 = n1.second, b2 = n2.second, b3 = n3.second;
    const __m256i q0 = blendLanes(w, lowOf(a0), lowOf(a1), lowOf(a2), lowOf(a3));
    const __m256i q1 = blendLanes(w, highOf(a0), highOf(a1), highOf(a2), highOf(a3));
    if constexpr (NO == 3) {
        const __m256i q2 = blendLanes(w, highOf(b0), highOf(b1), highOf(b2), highOf(b3));
        // Per 128-bit half (pixels 0..3, 4..7): [c0 x4, c1 x4] and [c2 x4, c2 x4].
        const __m256i p01 = _mm256_packus_epi32(q0, q1), p2 = _mm256_packus_epi32(q2, q2);
        const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(p01, mask256(kMasks.first01)),
                                              _mm256_shuffle_epi8(p2, mask256(kMasks.first2)));
        const __m256i rest = _mm256_or_si256(_mm256_shuffle_epi8(p01, mask256(kMasks.rest01)),
                                             _mm256_shuffle_epi8(p2, mask256(kMasks.rest2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8), _mm256_castsi256_si128(rest));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(first, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 20), _mm256_extracti128_si256(rest, 1));
    } else {
        const __m256i q2 = blendLanes(w, lowOf(b0), lowOf(b1), lowOf(b2), lowOf(b3));
        const __m256i q3 = blendLanes(w, highOf(b0), highOf(b1), highOf(b2), highOf(b3));
        // Per half: [c0 x4, c1 x4] and [c2 x4, c3 x4] to pixels of four samples.
        const __m256i p01 = _mm256_packus_epi32(q0, q1), p23 = _mm256_packus_epi32(q2, q3);
        const __m256i even = _mm256_unpacklo_epi16(p01, p23), odd = _mm256_unpackhi_epi16(p01, p23);
        const __m256i px01 = _mm256_unpacklo_epi16(even, odd), px23 = _mm256_unpackhi_epi16(even, odd);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(px01, px23, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permute2x128_si256(px01, px23, 0x31));
    }
}

template <int NO>
ORVIK_AVX2 void runBlocks(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                          const std::uint16_t* table, int blocks)
{
    const __m256i domain = _mm256_set1_epi32(p.domain);
    const __m256i strideX = _mm256_set1_epi32(p.stride[2]), strideY = _mm256_set1_epi32(p.stride[1]);
    const __m256i strideZ = _mm256_set1_epi32(p.stride[0]);
    for (int b = 0; b < blocks; ++b, in += 24, out += 8 * NO) {
        const __m128i parts[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16))};
        evalBlock<NO>(axisLanes(splitInput(parts, 0), domain, strideX), axisLanes(splitInput(parts, 1), domain, strideY),
                      axisLanes(splitInput(parts, 2), domain, strideZ), table, out);
    }
}

// The axes of eight bytes, step apart, from their precomputed words
// {step, fraction, low node, unused}: bytes 0..3 in the low half, 4..7 in
// the high one, transposed.
ORVIK_AVX2 inline Axes byteAxes(const std::uint32_t (*axis)[4], const std::uint8_t* s, int step)
{
    __m256i v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(axis[s[i * step]]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(axis[s[(i + 4) * step]])), 1);
    const __m256i t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpacklo_epi32(v[2], v[3]);
    const __m256i t2 = _mm256_unpackhi_epi32(v[0], v[1]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
    return {_mm256_unpacklo_epi64(t2, t3), _mm256_unpacklo_epi64(t0, t1), _mm256_unpackhi_epi64(t0, t1)};
}

template <int NO>
ORVIK_AVX2 void byteBlocks(const ByteAxes axes, const std::uint8_t* s, int stepIn, std::uint16_t* out,
                           const std::uint16_t* table, int blocks)
{
    for (int b = 0; b < blocks; ++b, s += 8 * stepIn, out += 8 * NO)
        evalBlock<NO>(byteAxes(axes[0], s, stepIn), byteAxes(axes[1], s + 1, stepIn), byteAxes(axes[2], s + 2, stepIn),
                      table, out);
}

// (w + 127) / 257 as ((w * 65281) >> 16 + 127) >> 8: equal for every 16-bit w.
ORVIK_AVX2 inline __m128i narrowWords(const std::uint16_t* at)
{
    const __m128i hi = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                       _mm_set1_epi16(std::int16_t(65281 - 65536)));
    return _mm_srli_epi16(_mm_add_epi16(hi, _mm_set1_epi16(127)), 8);
}

// Byte k of eight 3-byte pixels out of their first 16 bytes and the last 8.
struct PlaneMasks {
    std::uint8_t first[3][16], last[3][16];
};

constexpr PlaneMasks makePlaneMasks()
{
    PlaneMasks m{};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 16; ++j) {
            const int at = 3 * j + k;
            m.first[k][j] = j < 8 && at < 16 ? std::uint8_t(at) : 0x80;
            m.last[k][j] = j < 8 && at >= 16 ? std::uint8_t(at - 16) : 0x80;
        }
    return m;
}

constexpr PlaneMasks kPlaneMasks = makePlaneMasks();

ORVIK_AVX2 void planeBlocks(const ByteAxes axes, const std::uint8_t* const in[3], std::uint8_t* const out[3],
                            const std::uint16_t* table, int blocks)
{
    alignas(32) std::uint16_t w[24];
    for (int b = 0; b < blocks; ++b) {
        const int at = 8 * b;
        evalBlock<3>(byteAxes(axes[0], in[0] + at, 1), byteAxes(axes[1], in[1] + at, 1),
                     byteAxes(axes[2], in[2] + at, 1), table, w);
        const __m128i first = _mm_packus_epi16(narrowWords(w), narrowWords(w + 8));
        const __m128i last = _mm_packus_epi16(narrowWords(w + 16), _mm_setzero_si128());
        for (int k = 0; k < 3; ++k)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out[k] + at),
                             _mm_or_si128(_mm_shuffle_epi8(first, mask128(kPlaneMasks.first[k])),
                                          _mm_shuffle_epi8(last, mask128(kPlaneMasks.last[k]))));
    }
}

// Byte shuffles for four pixels from their colour bytes (3 per pixel), from
// four 4-byte source pixels (their alpha), and the bytes set to 0xFF.
struct PackMasks {
    alignas(16) std::uint8_t colour[16], alpha[16], fill[16];
};

PackMasks packMasks(const std::uint8_t* order, int stepOut, bool alpha)
{
    PackMasks m;
    for (int j = 0; j < 16; ++j)
        m.colour[j] = m.alpha[j] = 0x80, m.fill[j] = 0;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < stepOut; ++k) {
            const int at = stepOut * i + (order ? order[k] : k);
            if (k < 3)
                m.colour[at] = std::uint8_t(3 * i + k);
            else if (alpha)
                m.alpha[at] = std::uint8_t(4 * i + 3);
            else
                m.fill[at] = 0xFF;
        }
    return m;
}

// Four pixels from their colour bytes (and four source pixels' alpha).
template <int Step, bool Alpha>
ORVIK_AVX2 inline void putFour(__m128i bytes, const PackMasks& m, const std::uint8_t* alpha, std::uint8_t* d)
{
    __m128i v = _mm_or_si128(_mm_shuffle_epi8(bytes, mask128(m.colour)), mask128(m.fill));
    if constexpr (Alpha)
        v = _mm_or_si128(v, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)),
                                             mask128(m.alpha)));
    if constexpr (Step == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
        const std::uint32_t last = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
        std::memcpy(d + 8, &last, 4);
    }
}

template <int Step, bool Alpha>
ORVIK_AVX2 void packGroups(const std::uint16_t* w, int groups, const PackMasks& m, const std::uint8_t* alpha,
                           std::uint8_t* d)
{
    for (int g = 0; g < groups; ++g, w += 24, d += 8 * Step) {
        // Colour bytes of pixels 0..5 and 5..7; pixels 4..7 start at byte 12.
        const __m128i first = _mm_packus_epi16(narrowWords(w), narrowWords(w + 8));
        const __m128i last = _mm_packus_epi16(narrowWords(w + 16), _mm_setzero_si128());
        putFour<Step, Alpha>(first, m, alpha, d);
        putFour<Step, Alpha>(_mm_alignr_epi8(last, first, 12), m, Alpha ? alpha + 16 : alpha, d + 4 * Step);
        if constexpr (Alpha)
            alpha += 32;
    }
}

#undef ORVIK_AVX2

} // namespace

void packBytesAvx2(const std::uint16_t* w, int m, const std::uint8_t* order, int stepOut, const std::uint8_t* alpha,
                   std::uint8_t* d)
{
    const PackMasks masks = packMasks(order, stepOut, alpha != nullptr);
    const int groups = m / 8;
    if (stepOut == 3)
        packGroups<3, false>(w, groups, masks, nullptr, d);
    else if (alpha)
        packGroups<4, true>(w, groups, masks, alpha, d);
    else
        packGroups<4, false>(w, groups, masks, nullptr, d);
}

int tetrahedralRunAvx2(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table,
                       int n)
{
    const int blocks = n > 0 ? n / 8 : 0;
    // A grid of one point has no upper neighbours: the scalar walk takes it.
    if (p.inputs != 3 || blocks == 0 || p.samples < 2)
        return 0;
    if (p.outputs == 3)
        runBlocks<3>(p, in, out, table, blocks);
    else if (p.outputs == 4)
        runBlocks<4>(p, in, out, table, blocks);
    else
        return 0;
    return blocks * 8;
}

int tetrahedralBytesRunAvx2(const sGridParams& p, ByteAxes axes, const std::uint8_t* s, int stepIn,
                            std::uint16_t* out, const std::uint16_t* table, int n)
{
    const int blocks = n > 0 ? n / 8 : 0;
    if (p.inputs != 3 || blocks == 0)
        return 0;
    if (p.outputs == 3)
        byteBlocks<3>(axes, s, stepIn, out, table, blocks);
    else if (p.outputs == 4)
        byteBlocks<4>(axes, s, stepIn, out, table, blocks);
    else
        return 0;
    return blocks * 8;
}

int tetrahedralBytePlanesAvx2(const sGridParams& p, ByteAxes axes, const std::uint8_t* const in[3],
                              std::uint8_t* const out[3], const std::uint16_t* table, int n)
{
    const int blocks = n > 0 ? n / 8 : 0;
    if (p.inputs != 3 || p.outputs != 3 || blocks == 0)
        return 0;
    planeBlocks(axes, in, out, table, blocks);
    return blocks * 8;
}

} // namespace Orvik::CMM::GridDetail
