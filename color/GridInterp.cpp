#include "color/GridInterp.h"

#include "color/CmmLog.h"
#include "color/GridInterpAvx2.h"
#include "color/GridInterpInline.h"
#include "processing/simd/CpuLevel.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace Orvik::CMM {

namespace {

using GridDetail::Axis;
using GridDetail::axis;
using GridDetail::Tetra;
using GridDetail::tetraEval;
using GridDetail::tetraSetup;

inline std::uint16_t blend(std::int32_t a, std::int32_t b, std::uint32_t r)
{
    return std::uint16_t(a + std::int32_t((std::int64_t(b - a) * std::int64_t(r) + 0x8000) >> 16));
}

template <int NO> void fourInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[3]);
    const Tetra sub = tetraSetup(p, in + 1);
    std::uint16_t lo[kMaxChannels], hi[kMaxChannels];
    tetraEval<NO>(sub, t + a.lo, lo, p.outputs);
    tetraEval<NO>(sub, t + a.hi, hi, p.outputs);
    const int n = NO ? NO : p.outputs;
    for (int i = 0; i < n; ++i)
        out[i] = blend(lo[i], hi[i], a.r);
}

// k inputs (5..8): two (k-1)-input evaluations blended along the first axis.
template <int K> void interpN(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[K - 1]);
    std::uint16_t lo[kMaxChannels], hi[kMaxChannels];
    if constexpr (K == 5) {
        fourInputs<0>(p, in + 1, lo, t + a.lo);
        fourInputs<0>(p, in + 1, hi, t + a.hi);
    } else {
        interpN<K - 1>(p, in + 1, lo, t + a.lo);
        interpN<K - 1>(p, in + 1, hi, t + a.hi);
    }
    for (int i = 0; i < p.outputs; ++i)
        out[i] = blend(lo[i], hi[i], a.r);
}

} // namespace

void sGridParams::init(int s, int in, int out, bool tetra)
{
    clear();
    samples = s;
    inputs = in;
    outputs = out;
    domain = s > 0 ? s - 1 : 0;
    tetrahedral = tetra;
    std::int64_t st = out;
    for (int k = 0; k < kMaxGridInputs && k < in; ++k) {
        if (st > 0x7FFFFFFF)
            break;
        stride[k] = std::int32_t(st);
        st *= s;
    }
    if (in == 3 && domain >= 1 && domain <= 0xFFFF && out >= 1 && st <= 0x7FFFFFFF)
        positionScale = GridDetail::axisScale(std::uint32_t(domain));
}

void sGridParams::swap(sGridParams& o) noexcept
{
    std::swap(*this, o);
}

InterpFn sGridParams::selectInterpolator() const
{
    switch (inputs) {
    case 1:
        return interpOneInput;
    case 3:
        return tetrahedral ? interpTetrahedral : interpTrilinear;
    case 4:
        return interpFourInputs;
    case 5:
        return interpFiveInputs;
    case 6:
        return interpSixInputs;
    case 7:
        return interpSevenInputs;
    case 8:
        return interpEightInputs;
    default:
        qCCritical(cmmLog, "Unsupported restoration (%d channels)\n", int(inputs));
        return nullptr;
    }
}

int PatchLUT(const sGridParams& p, const std::uint16_t* at, int inputs)
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCCritical(cmmLog) << "(internal)" << inputs << "Channels are not supported on PatchLUT\n";
        return -1;
    }
    int index = 0;
    for (int k = 0; k < inputs; ++k) {
        const float pk = float(at[k]) * float(p.domain) * (1.0f / 65535.0f);
        const int xk = int(pk);
        if (float(xk) != pk)
            return -1;
        index += xk * p.stride[inputs - 1 - k];
    }
    return index;
}

void interpOneInput(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[0]);
    for (int i = 0; i < p.outputs; ++i)
        out[i] = blend(t[a.lo + i], t[a.hi + i], a.r);
}

void interpTrilinear(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis x = axis(in[0], p.domain, p.stride[2]);
    const Axis y = axis(in[1], p.domain, p.stride[1]);
    const Axis z = axis(in[2], p.domain, p.stride[0]);
    for (int i = 0; i < p.outputs; ++i) {
        auto c = [&](std::int32_t xo, std::int32_t yo, std::int32_t zo) { return t[xo + yo + zo + i]; };
        const std::uint16_t d00 = blend(c(x.lo, y.lo, z.lo), c(x.hi, y.lo, z.lo), x.r);
        const std::uint16_t d10 = blend(c(x.lo, y.hi, z.lo), c(x.hi, y.hi, z.lo), x.r);
        const std::uint16_t d01 = blend(c(x.lo, y.lo, z.hi), c(x.hi, y.lo, z.hi), x.r);
        const std::uint16_t d11 = blend(c(x.lo, y.hi, z.hi), c(x.hi, y.hi, z.hi), x.r);
        const std::uint16_t e0 = blend(d00, d10, y.r);
        const std::uint16_t e1 = blend(d01, d11, y.r);
        out[i] = blend(e0, e1, z.r);
    }
}

namespace {

[[gnu::noinline]] void tetrahedralAny(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                                      const std::uint16_t* t)
{
    const Tetra tetra = tetraSetup(p, in);
    if (p.outputs == 3)
        tetraEval<3>(tetra, t, out, 3);
    else
        tetraEval<0>(tetra, t, out, p.outputs);
}

} // namespace

#if defined(__SSE2__)
namespace {

// Out of line, so that the common case keeps its registers to itself.
[[gnu::noinline]] void tetraThreeAtTop(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                                       const std::uint16_t* t)
{
    GridDetail::tetraEvalThree(GridDetail::tetraSetupScaled(p, in, p.positionScale), t, out);
}

} // namespace
#endif

void interpTetrahedral(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
#if defined(__SSE2__)
    if (p.outputs == 3 && p.positionScale) {
        // Inputs at the top of an axis are rare: the common case leaves out
        // their steps' test and reads the low corner in one load.
        if (in[0] != 0xFFFF && in[1] != 0xFFFF && in[2] != 0xFFFF) [[likely]]
            GridDetail::tetraEvalThree<true>(GridDetail::tetraSetupScaled<true, true>(p, in, p.positionScale), t, out);
        else
            tetraThreeAtTop(p, in, out, t);
        return;
    }
#endif
    tetrahedralAny(p, in, out, t);
}

namespace {

template <int NO>
void tetrahedralRun(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t, int n)
{
    const int outputs = NO ? NO : p.outputs;
    for (int i = 0; i < n; ++i, in += 3, out += outputs)
        tetraEval<NO>(tetraSetup(p, in), t, out, outputs);
}

#if defined(__SSE2__)
// Eight evaluations side by side in SSE2: the axes and the sort in 32-bit
// lanes, the blend and its rounding in 16-bit lanes, the same bytes as
// tetraEvalLanes.
//
// Axis: an input's lane holds u ^ 0x8000 and 0x4000 as two signed 16-bit
// words, so that one madd by (domain, 2 domain) gives u * domain; the cell
// and the step come from madds by the stride as well. That needs
// 2 domain and every stride below 2^15 (grids up to 104 points of 3
// outputs, 90 of 4); larger ones take the one-at-a-time form.
//
// Sort key: (r ^ 0x8000) << 16 | step, ordered by signed compares as the
// scalar (r, step) keys are; equal keys are the same axis contribution, so
// any exchange network gives the same corners.
//
// Rounding: T = w . v + 32767 = 65536 H + L; floor(T / 65535) is
// fl = H + [H + L >= 65535] (T < 65535 * 65536), its remainder
// T - 65535 fl is (L + fl) mod 2^16, so ceil = fl + [L + fl != 0].
// The result is fl where T >= 65535 v0, that is where fl >= v0, else
// ceil (<= v0 there): max(fl, min(ceil, v0)). Where fl is 65535 ceil wraps
// to 0, which the max discards.
constexpr std::int32_t kMaxBlockStride = 0x7FFF;

struct BlockAxis {
    __m128i lo, key; // cell offset; sort key
};

[[gnu::always_inline]] inline __m128i inputLanes(const std::uint16_t* in)
{
    __m128i v = _mm_set1_epi32(0x40000000);
    v = _mm_insert_epi16(v, in[0], 0);
    v = _mm_insert_epi16(v, in[3], 2);
    v = _mm_insert_epi16(v, in[6], 4);
    v = _mm_insert_epi16(v, in[9], 6);
    return _mm_xor_si128(v, _mm_set1_epi32(0x8000));
}

// scale: (domain, 2 domain) per lane; stride: the axis's stride per lane.
[[gnu::always_inline]] inline BlockAxis blockAxis(__m128i u, __m128i scale, __m128i stride)
{
    const __m128i x = _mm_madd_epi16(u, scale);
    // q = (x + 32767) / 65535 as (y + (y >> 16) + 1) >> 16, y = x + 32767.
    const __m128i y = _mm_add_epi32(x, _mm_set1_epi32(0x7FFF));
    const __m128i q =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(0x8000)), _mm_srli_epi32(y, 16)), 16);
    const __m128i f = _mm_add_epi32(x, q);
    const __m128i top = _mm_cmpeq_epi32(u, _mm_set1_epi32(0x40007FFF)); // u == 0xFFFF
    const __m128i step =
        _mm_or_si128(_mm_andnot_si128(top, stride), _mm_set1_epi32(std::int32_t(0x80000000u)));
    return {_mm_madd_epi16(_mm_srli_epi32(f, 16), stride), _mm_xor_si128(_mm_slli_epi32(f, 16), step)};
}

// Larger key first.
[[gnu::always_inline]] inline void orderKeys(__m128i& a, __m128i& b)
{
    const __m128i d = _mm_and_si128(_mm_xor_si128(a, b), _mm_cmpgt_epi32(b, a));
    a = _mm_xor_si128(a, d);
    b = _mm_xor_si128(b, d);
}

// min and max of unsigned 16-bit lanes.
[[gnu::always_inline]] inline __m128i minU16(__m128i a, __m128i b)
{
    return _mm_sub_epi16(a, _mm_subs_epu16(a, b));
}

[[gnu::always_inline]] inline __m128i maxU16(__m128i a, __m128i b)
{
    return _mm_add_epi16(b, _mm_subs_epu16(a, b));
}

// One output of eight evaluations from its corners' samples v[k].
[[gnu::always_inline]] inline __m128i blendBlock(const __m128i v[4], const __m128i w[4])
{
    __m128i lo = _mm_mullo_epi16(v[0], w[0]), hi = _mm_mulhi_epu16(v[0], w[0]);
    __m128i low = _mm_add_epi16(lo, _mm_set1_epi16(0x7FFF));
    __m128i t0 = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_set1_epi32(0x7FFF));
    __m128i t1 = _mm_add_epi32(_mm_unpackhi_epi16(lo, hi), _mm_set1_epi32(0x7FFF));
#pragma GCC unroll 8
    for (int k = 1; k < 4; ++k) {
        lo = _mm_mullo_epi16(v[k], w[k]);
        hi = _mm_mulhi_epu16(v[k], w[k]);
        low = _mm_add_epi16(low, lo);
        t0 = _mm_add_epi32(t0, _mm_unpacklo_epi16(lo, hi));
        t1 = _mm_add_epi32(t1, _mm_unpackhi_epi16(lo, hi));
    }
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(t0, 16), _mm_srai_epi32(t1, 16));
    const __m128i fl = _mm_sub_epi16(high, _mm_cmpeq_epi16(_mm_adds_epu16(high, low), ones));
    const __m128i exact = _mm_cmpeq_epi16(_mm_add_epi16(low, fl), _mm_setzero_si128());
    const __m128i ceil = _mm_add_epi16(_mm_sub_epi16(fl, ones), exact);
    return maxU16(fl, minU16(ceil, v[0]));
}

// Samples 0..NO-1 of eight nodes (each read as four samples) as NO vectors
// of eight lanes.
template <int NO>
[[gnu::always_inline]] inline void gatherNodes(const std::uint16_t* table, const std::int32_t* at, __m128i* s)
{
    __m128i n[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        n[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + at[i]));
    const __m128i a01 = _mm_unpacklo_epi16(n[0], n[1]), a23 = _mm_unpacklo_epi16(n[2], n[3]);
    const __m128i a45 = _mm_unpacklo_epi16(n[4], n[5]), a67 = _mm_unpacklo_epi16(n[6], n[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a01, a23), b1 = _mm_unpackhi_epi32(a01, a23);
    const __m128i b2 = _mm_unpacklo_epi32(a45, a67), b3 = _mm_unpackhi_epi32(a45, a67);
    s[0] = _mm_unpacklo_epi64(b0, b2);
    s[1] = _mm_unpackhi_epi64(b0, b2);
    s[2] = _mm_unpacklo_epi64(b1, b3);
    if constexpr (NO == 4)
        s[3] = _mm_unpackhi_epi64(b1, b3);
}

// The corners and weights of one block of eight.
struct BlockCells {
    alignas(16) std::int32_t corner[4][8];
    __m128i w[4];
    bool far; // a node's fourth sample lies past the table
};

struct BlockConstants {
    __m128i scale, stride[3], lastSafe;
};

template <int NO>
[[gnu::always_inline]] inline void blockCells(const BlockConstants& k, const std::uint16_t* in,
                                              BlockCells& cells)
{
    __m128i far = _mm_setzero_si128();
#pragma GCC unroll 8
    for (int h = 0; h < 2; ++h) {
        const std::uint16_t* at = in + 12 * h;
        const BlockAxis x = blockAxis(inputLanes(at), k.scale, k.stride[2]);
        const BlockAxis y = blockAxis(inputLanes(at + 1), k.scale, k.stride[1]);
        const BlockAxis z = blockAxis(inputLanes(at + 2), k.scale, k.stride[0]);
        __m128i k1 = x.key, k2 = y.key, k3 = z.key;
        orderKeys(k1, k2);
        orderKeys(k2, k3);
        orderKeys(k1, k2);
        const __m128i low16 = _mm_set1_epi32(0xFFFF);
        const __m128i c0 = _mm_add_epi32(_mm_add_epi32(x.lo, y.lo), z.lo);
        const __m128i c1 = _mm_add_epi32(c0, _mm_and_si128(k1, low16));
        const __m128i c2 = _mm_add_epi32(c1, _mm_and_si128(k2, low16));
        const __m128i c3 = _mm_add_epi32(c2, _mm_and_si128(k3, low16));
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.corner[0] + 4 * h), c0);
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.corner[1] + 4 * h), c1);
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.corner[2] + 4 * h), c2);
        _mm_store_si128(reinterpret_cast<__m128i*>(cells.corner[3] + 4 * h), c3);
        if constexpr (NO == 3)
            far = _mm_or_si128(far, _mm_cmpgt_epi32(c3, k.lastSafe)); // c3 is the largest corner
        // r - 32768 as signed words: the packs keep them.
        const __m128i r1 = _mm_srai_epi32(k1, 16), r2 = _mm_srai_epi32(k2, 16), r3 = _mm_srai_epi32(k3, 16);
        if (h == 0) {
            cells.w[1] = r1;
            cells.w[2] = r2;
            cells.w[3] = r3;
        } else {
            cells.w[1] = _mm_packs_epi32(cells.w[1], r1);
            cells.w[2] = _mm_packs_epi32(cells.w[2], r2);
            cells.w[3] = _mm_packs_epi32(cells.w[3], r3);
        }
    }
    // Weights 65535 - r1, r1 - r2, r2 - r3, r3 in 16-bit lanes.
    cells.w[0] = _mm_sub_epi16(_mm_set1_epi16(0x7FFF), cells.w[1]);
    cells.w[1] = _mm_sub_epi16(cells.w[1], cells.w[2]);
    cells.w[2] = _mm_sub_epi16(cells.w[2], cells.w[3]);
    cells.w[3] = _mm_xor_si128(cells.w[3], _mm_set1_epi16(std::int16_t(0x8000)));
    cells.far = _mm_movemask_epi8(far) != 0;
}

// The nodes' samples, the blend and the packed outputs of one block.
template <int NO>
[[gnu::always_inline]] inline void blockOutputs(const BlockCells& cells, const std::uint16_t* t,
                                                std::uint16_t* out)
{
    __m128i v[4][4]; // [corner][output]
#pragma GCC unroll 8
    for (int k = 0; k < 4; ++k)
        gatherNodes<NO>(t, cells.corner[k], v[k]);
    __m128i o[4];
#pragma GCC unroll 8
    for (int c = 0; c < NO; ++c) {
        const __m128i vc[4] = {v[0][c], v[1][c], v[2][c], v[3][c]};
        o[c] = blendBlock(vc, cells.w);
    }
    if constexpr (NO == 4) {
        const __m128i a = _mm_unpacklo_epi16(o[0], o[1]), b = _mm_unpacklo_epi16(o[2], o[3]);
        const __m128i c = _mm_unpackhi_epi16(o[0], o[1]), d = _mm_unpackhi_epi16(o[2], o[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi32(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpacklo_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), _mm_unpackhi_epi32(c, d));
    } else {
        // Pixels as four samples (the fourth a copy of the third), stored
        // in order so that each pixel's fourth is overwritten by the
        // next; the last one writes its three alone.
        const __m128i a = _mm_unpacklo_epi16(o[0], o[1]), b = _mm_unpacklo_epi16(o[2], o[2]);
        const __m128i c = _mm_unpackhi_epi16(o[0], o[1]), d = _mm_unpackhi_epi16(o[2], o[2]);
        const __m128i px[4] = {_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b), _mm_unpacklo_epi32(c, d),
                               _mm_unpackhi_epi32(c, d)};
        for (int i = 0; i < 4; ++i) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6 * i), px[i]);
            if (i < 3)
                _mm_storeh_pd(reinterpret_cast<double*>(out + 6 * i + 3), _mm_castsi128_pd(px[i]));
        }
        const __m128i last = _mm_srli_si128(px[3], 8);
        const std::int32_t first = _mm_cvtsi128_si32(last);
        std::memcpy(out + 21, &first, 4);
        out[23] = std::uint16_t(_mm_extract_epi16(last, 2));
    }
}

// Blocks of eight among n evaluations of a grid of NO (3 or 4) outputs;
// returns how many it did. The next block's cells are found before this
// one's nodes are read (its inputs are read before this block writes: out
// at or behind in serves). With three outputs a node reads four samples:
// blocks that touch the table's last node go one at a time.
template <int NO>
int tetrahedralBlocks(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out,
                      const std::uint16_t* t, int n)
{
    static_assert(NO == 3 || NO == 4);
    const int blocks = n / 8;
    if (blocks == 0 || p.samples < 2 || p.stride[2] > kMaxBlockStride || 2 * p.domain > kMaxBlockStride)
        return 0;
    BlockConstants k;
    k.scale = _mm_set1_epi32(p.domain | (2 * p.domain) << 16);
    for (int i = 0; i < 3; ++i)
        k.stride[i] = _mm_set1_epi32(p.stride[i]);
    k.lastSafe = _mm_set1_epi32(p.stride[2] * p.samples - 4);
    BlockCells cells[2];
    blockCells<NO>(k, in, cells[0]);
    for (int b = 0; b < blocks; ++b, in += 24, out += 8 * NO) {
        const BlockCells& now = cells[b & 1];
        if (b + 1 < blocks)
            blockCells<NO>(k, in + 24, cells[~b & 1]);
        if (NO == 3 && now.far)
            tetrahedralRun<NO>(p, in, out, t, 8);
        else
            blockOutputs<NO>(now, t, out);
    }
    return 8 * blocks;
}
#endif

} // namespace

void interpTetrahedralRun(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t,
                          int n)
{
    if (n <= 0)
        return;
    if (DataStorage::Simd::avx2Available()) {
        const int done = GridDetail::tetrahedralRunAvx2(p, in, out, t, n);
        in += 3 * done;
        out += p.outputs * done;
        n -= done;
    }
    if (p.outputs == 3 || p.outputs == 4) {
#if defined(__SSE2__)
        const int done =
            p.outputs == 3 ? tetrahedralBlocks<3>(p, in, out, t, n) : tetrahedralBlocks<4>(p, in, out, t, n);
        in += 3 * done;
        out += p.outputs * done;
        n -= done;
#endif
        if (p.outputs == 3)
            tetrahedralRun<3>(p, in, out, t, n);
        else
            tetrahedralRun<4>(p, in, out, t, n);
    } else {
        tetrahedralRun<0>(p, in, out, t, n);
    }
}

void interpFourInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    if (p.outputs == 3)
        fourInputs<3>(p, in, out, t);
    else if (p.outputs == 4)
        fourInputs<4>(p, in, out, t);
    else
        fourInputs<0>(p, in, out, t);
}
void interpFiveInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<5>(p, in, out, t);
}
void interpSixInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<6>(p, in, out, t);
}
void interpSevenInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<7>(p, in, out, t);
}
void interpEightInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<8>(p, in, out, t);
}

using GridDetail::curveBlend;

std::uint16_t interpCurve16(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table)
{
    return std::uint16_t(curveBlend(c, value, table));
}

std::int32_t interpCurveWide(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table)
{
    return curveBlend(c, value, table);
}

std::uint16_t reverseInterpCurve16(const sCurveParams& c, std::uint16_t v, const std::uint16_t* t)
{
    const std::int32_t domain = c.domain;
    if (domain < 1)
        return 0;
    std::int32_t zeros = 0;
    while (zeros < domain && t[zeros] == 0)
        ++zeros;
    std::int32_t poles = 0;
    while (poles < domain && t[domain - poles] == 0xFFFF)
        ++poles;
    if (zeros == 0 && v == 0)
        return 0;
    std::int32_t lo = 1, hi = 0x10000, m = 1;
    bool search = true;
    if (zeros > 1 || poles > 1) {
        if (v == 0)
            return 0;
        if (zeros > 1)
            lo = std::int32_t((std::int64_t(zeros) * 0xFFFF - 0xFFFF) / domain - 1);
        if (poles > 1)
            hi = std::int32_t(std::int64_t(domain - poles) * 0xFFFF / domain + 1);
        if (hi <= lo) {
            m = 1;
            search = false;
        }
    }
    if (search) {
        m = lo;
        while (hi > lo) {
            m = (lo + hi) / 2;
            const std::uint16_t at = std::uint16_t(m - 1 < 0 ? 0 : m - 1);
            const std::uint16_t y = interpCurve16(c, at, t);
            if (y == v)
                return at;
            if (y > v)
                hi = m - 1;
            else
                lo = m + 1;
        }
    }
    if (m < 1)
        m = 1;
    if (m > 0xFFFF)
        m = 0xFFFF;
    const float tt = float(m - 1) * (1.0f / 65535.0f) * float(domain);
    const std::int32_t c0 = std::int32_t(std::floor(tt)), c1 = std::int32_t(std::ceil(tt));
    if (c0 == c1)
        return std::uint16_t(m);
    const float x0 = float(c0) * 65535.0f / float(domain);
    const float x1 = float(c1) * 65535.0f / float(domain);
    const float a = (float(t[c1]) - float(t[c0])) / (x1 - x0);
    if (std::fabs(a) < 0.01f)
        return std::uint16_t(m);
    const float x = (float(v) - (float(t[c0]) - a * x0)) / a;
    if (!(x > 0.0f))
        return 0;
    if (x >= 65535.0f)
        return 0xFFFF;
    return std::uint16_t(x + 0.5f);
}

void mulMatrixFixed(const sMatrix3Fixed& m, const std::int32_t in[3], std::int32_t out[3])
{
    for (int r = 0; r < 3; ++r) {
        const std::int64_t s = std::int64_t(m.m[r * 3]) * in[0] + std::int64_t(m.m[r * 3 + 1]) * in[1] +
                               std::int64_t(m.m[r * 3 + 2]) * in[2];
        // Inputs are at most 17 bits wide: the sum cannot overflow.
        out[r] = std::int32_t(std::uint32_t(std::uint64_t((s + 0x8000) >> 16)));
    }
}

} // namespace Orvik::CMM
