/*
 * Builds the kernel of a box blur along one axis and runs one running-sum pass of it over up to 64
 * lanes. The constructor turns a sigma into two weights and a radius, and the passes differ only
 * in how they find an input row: by plain stride, in a ring of tiles or in a masked window. Scalar
 * and SSE2 forms share that row lookup, and the SSE entry points hand over to AVX2 when the
 * processor has it. Each pass continues from the caller's sums and leaves them ready for the next
 * position, so calls must go through the positions in ascending order with the same array.
 */
#include "processing/simd/BoxPass.h"

#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// MSVC does not define __SSE2__, but x64 always has SSE2, hence the second test above.
#define ORVIK_BOX_SSE 1
#endif

namespace Orvik::DataStorage {

// Worked example for sigma 2 and 3 passes: b = 17 and its root 4.12 give wl = 3 and wu = 5, g =
// (25 - 17) / (25 - 9) = 0.5, radius 2, innerOnly = 0.5 / 3 and outer = 0.5 / 5. The two outer
// taps and three inner ones then add up to 2 * 0.1 + 3 * 0.267 = 1, so a constant input keeps its
// level.
ExtendedBoxKernel::ExtendedBoxKernel(float sigma, int n)
{
    passes = std::max(n, 1);
    // Widths stay within int range; callers bound sigma by the image size long before.
    if (!(std::fabs(sigma) <= 1.0e6f))
        sigma = std::isnan(sigma) ? 0.0f : 1.0e6f;
    // A box of width w has variance (w * w - 1) / 12, so b is the squared width that each of the
    // passes needs to reach sigma squared together.
    const float b = (sigma * 12.0f * sigma) / float(passes) + 1.0f;
    const float c = std::sqrt(b);
    const int t = int(c);
    // An even width has no centre tap, so it drops to the odd one below: 4 becomes 3, 5 stays 5.
    const int wl = (t & 1) ? t : t - 1;
    const int wu = wl + 2;
    // At the largest sigma a single pass has widths near 3.5 million, whose squares overflow 32
    // bits.
    const std::int64_t wu2 = std::int64_t(wu) * wu, wl2 = std::int64_t(wl) * wl;
    // The share of the narrow box: 1 when b equals wl2, falling towards 0 as b nears wu2.
    const float g = (float(wu2) - b) / float(wu2 - wl2);
    radius = (wl + 1) / 2;
    innerOnly = g / float(wl);
    outer = (1.0f - g) / float(wu);
    inner = innerOnly + outer;
    // The extra tile covers the tap at p - radius - 1: with radius 64 the first position of a tile
    // reads 65 back, which is two tiles away.
    tileReach = radius / 64 + 1;
    allPassTileReach = radius * passes / 64 + 1;
    zero = std::fabs(sigma) <= 0.000001f ? 1 : 0;
}

namespace {

// std::clamp by value: the sanitizer trees leave std::clamp and its
// std::min and std::max as calls, three per row read of the scalar pass.
inline int clampRow(int q, int count)
{
    // Needs count of at least 1. Positions before the start read row 0 and positions past the end
    // read row count - 1, so edge rows repeat.
    const int low = q < 0 ? 0 : q;
    return count - 1 < low ? count - 1 : low;
}

// The scalar recurrence over positions begin .. end - 1; row(q) gives the
// lanes of input position q (clamped by the caller), position p lands in
// row (or column, transposed) p - outBase of out.
template <class Row>
void scalarPass(Row row, float* out, float* sums, const ExtendedBoxKernel& k, int begin, int end, int lanes,
                int outBase, int outStride, bool transposed)
{
    const int r = k.radius;
    const float outer = k.outer, innerOnly = k.innerOnly;
    for (int lane = 0; lane < lanes; ++lane) {
        // On entry the sum must be that of position begin - 1, since each step only adds the
        // difference between neighbouring windows.
        float s = sums[lane];
        for (int p = begin; p < end; ++p) {
            // Moving from p - 1 to p, the wide window gains p + r and loses p - r - 1, while the
            // narrow one gains p + r - 1 and loses p - r.
            const float a = row(p + r)[lane] - row(p - r - 1)[lane];
            const float c = row(p + r - 1)[lane] - row(p - r)[lane];
            // Float addition is not associative, so regrouping these terms would break the bit
            // equality with the vector forms.
            s = (a * outer + s) + c * innerOnly;
            if (transposed)
                out[std::size_t(lane) * outStride + std::size_t(p - outBase)] = s;
            else
                out[std::size_t(p - outBase) * outStride + std::size_t(lane)] = s;
        }
        sums[lane] = s;
    }
}

} // namespace

// The output is indexed by absolute position, so bands fill one shared buffer. It must not overlap
// the input: later positions still read rows up to radius + 1 back.
void extendedBoxPassRows(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                         int count, int lanes, int inStride, int outStride, bool transposed)
{
    // The last band may be short: with count 100, band 1 covers 64 to 99.
    const int begin = band * 64, end = std::min(begin + 64, count);
    scalarPass([&](int q) { return in + std::size_t(clampRow(q, count)) * std::size_t(inStride); },
               out, sums, k, begin, end, lanes, 0, outStride, transposed);
}

namespace {

inline const float* ringRow(const float* in, int slots, int q, int count)
{
    const int c = clampRow(q, count);
    // With 4 slots, position 300 is in tile 4, which wraps to slot 0, row 44. Tiles below slots
    // skip the mask because a plain band's slot count need not be a power of two: with 5 slots, 3
    // & 4 would wrongly give 0.
    const int t = c >> 6;
    return in + (std::size_t(t < slots ? t : t & (slots - 1)) * 64 + std::size_t(c & 63)) * 64;
}

} // namespace

void extendedBoxPassRing(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                         int band, int count, int lanes, int outStride, bool transposed)
{
    const int begin = band * 64, end = std::min(begin + 64, count);
    scalarPass([&](int q) { return ringRow(in, slots, q, count); }, out, sums, k, begin, end, lanes, begin,
               outStride, transposed);
}

void extendedBoxPassWindow(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                           int begin, int end, int count, int lanes, int outBase, int outStride,
                           bool transposed)
{
    // Clamping comes before masking, so an edge row that is read repeatedly must still be in the
    // window. Away from the edges a call reads end - begin + 2 * r + 1 positions: 16 positions at
    // radius 3 need 23, hence a window of 32.
    scalarPass([&](int q) { return in + std::size_t(clampRow(q, count) & mask) * 64; }, out, sums, k,
               begin, end, lanes, outBase, outStride, transposed);
}

#ifdef ORVIK_BOX_SSE

namespace {

// The four input rows one position reads: p + r, p - r - 1, p + r - 1, p - r.
struct BoxRows {
    const float *add, *drop, *addInner, *dropInner;
};

// The vector recurrence over the positions begin..end of one band, positions
// outermost so every row is read once, in order. rowsAt gives a position's
// rows, load reads four lanes of a row, and position outBase lands in the
// output's first row (or column, transposed).
template <class RowsAt, class Load>
inline void boxPassSSE(RowsAt rowsAt, Load load, float* out, float* sums, const ExtendedBoxKernel& k,
                       int begin, int end, int outBase, int lanes, int outStride, bool transposed)
{
    const __m128 outer = _mm_set1_ps(k.outer), innerOnly = _mm_set1_ps(k.innerOnly);
    auto step = [&](const BoxRows& q, int lane, __m128 s) {
        const __m128 a = _mm_sub_ps(load(q.add + lane), load(q.drop + lane));
        const __m128 c = _mm_sub_ps(load(q.addInner + lane), load(q.dropInner + lane));
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, outer), s), _mm_mul_ps(c, innerOnly));
    };
    if (!transposed) {
        for (int p = begin; p < end; ++p) {
            const BoxRows q = rowsAt(p);
            float* o = out + std::size_t(p - outBase) * outStride;
            // The last group may run past lanes, and it updates the sums of those extra lanes too.
            for (int lane = 0; lane < lanes; lane += 4) {
                const __m128 v = step(q, lane, _mm_loadu_ps(sums + lane));
                _mm_storeu_ps(sums + lane, v);
                _mm_storeu_ps(o + lane, v);
            }
        }
        return;
    }
    // Extra positions past end also advance the sums: 10 positions run as three blocks and leave
    // the sums at the twelfth. Only the last call along an axis may therefore have a length that
    // is not a multiple of four.
    for (int p = begin; p < end; p += 4) {
        const BoxRows q0 = rowsAt(p), q1 = rowsAt(p + 1), q2 = rowsAt(p + 2), q3 = rowsAt(p + 3);
        for (int lane = 0; lane < lanes; lane += 4) {
            // Each position starts from the sum of the one before, so these four steps cannot be
            // reordered.
            __m128 s0 = step(q0, lane, _mm_loadu_ps(sums + lane));
            __m128 s1 = step(q1, lane, s0);
            __m128 s2 = step(q2, lane, s1);
            __m128 s3 = step(q3, lane, s2);
            _mm_storeu_ps(sums + lane, s3);
            // Before this, each register holds four lanes of one position; afterwards, four
            // positions of one lane, ready for a single store per output row.
            _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
            float* o = out + std::size_t(lane) * outStride + std::size_t(p - outBase);
            _mm_storeu_ps(o, s0);
            _mm_storeu_ps(o + outStride, s1);
            _mm_storeu_ps(o + 2 * std::size_t(outStride), s2);
            _mm_storeu_ps(o + 3 * std::size_t(outStride), s3);
        }
    }
}

} // namespace

void extendedBoxPassRingSSE(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                            int band, int count, int lanes, int outStride, bool transposed)
{
    if (Simd::avx2Available())
        return extendedBoxPassRingAvx2(in, slots, out, sums, k, band, count, lanes, outStride, transposed);
    const int r = k.radius;
    const int begin = band * 64, end = std::min(begin + 64, count);
    // Blocks may ask for positions past end; the clamp in ringRow keeps those reads on existing
    // rows.
    auto rowsAt = [&](int p) {
        return BoxRows{ringRow(in, slots, p + r, count), ringRow(in, slots, p - r - 1, count),
                       ringRow(in, slots, p + r - 1, count), ringRow(in, slots, p - r, count)};
    };
    // Ring rows are 16-byte aligned.
    boxPassSSE(
        rowsAt, [](const float* x) { return _mm_load_ps(x); }, out, sums, k, begin, end, begin, lanes,
        outStride, transposed);
}

void extendedBoxPassRowsSSE(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                            int count, int lanes, int inStride, int outStride, bool transposed)
{
    if (Simd::avx2Available())
        return extendedBoxPassRowsAvx2(in, out, sums, k, band, count, lanes, inStride, outStride, transposed);
    const int r = k.radius;
    const int begin = band * 64, end = std::min(begin + 64, count);
    auto row = [&](int q) { return in + std::size_t(clampRow(q, count)) * std::size_t(inStride); };
    auto rowsAt = [&](int p) { return BoxRows{row(p + r), row(p - r - 1), row(p + r - 1), row(p - r)}; };
    // The caller chooses the stride, so rows may start at any float and need unaligned loads.
    boxPassSSE(
        rowsAt, [](const float* x) { return _mm_loadu_ps(x); }, out, sums, k, begin, end, 0, lanes, outStride,
        transposed);
}

void extendedBoxPassWindowSSE(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                              int begin, int end, int count, int lanes, int outBase, int outStride,
                              bool transposed)
{
    if (Simd::avx2Available())
        return extendedBoxPassWindowAvx2(in, mask, out, sums, k, begin, end, count, lanes, outBase, outStride,
                                         transposed);
    const int r = k.radius;
    auto row = [&](int q) { return in + std::size_t(clampRow(q, count) & mask) * 64; };
    auto rowsAt = [&](int p) { return BoxRows{row(p + r), row(p - r - 1), row(p + r - 1), row(p - r)}; };
    boxPassSSE(
        rowsAt, [](const float* x) { return _mm_loadu_ps(x); }, out, sums, k, begin, end, outBase, lanes,
        outStride, transposed);
}

#else

// Without SSE2 the same entry points run the scalar pass, which writes exactly the requested lanes
// and positions with no rounding up.
void extendedBoxPassRingSSE(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                            int band, int count, int lanes, int outStride, bool transposed)
{
    extendedBoxPassRing(in, slots, out, sums, k, band, count, lanes, outStride, transposed);
}

void extendedBoxPassRowsSSE(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                            int count, int lanes, int inStride, int outStride, bool transposed)
{
    extendedBoxPassRows(in, out, sums, k, band, count, lanes, inStride, outStride, transposed);
}

void extendedBoxPassWindowSSE(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                              int begin, int end, int count, int lanes, int outBase, int outStride,
                              bool transposed)
{
    extendedBoxPassWindow(in, mask, out, sums, k, begin, end, count, lanes, outBase, outStride, transposed);
}

#endif

namespace {
// Negative means no override, 0 forces off and any positive value forces on.
std::atomic<int> sseOverride{-1};
}

bool hasSSE()
{
    // Read on every call, ahead of the cached answer, so an override can be set or removed at any
    // time. Relaxed order is enough because no other data depends on the flag.
    const int forced = sseOverride.load(std::memory_order_relaxed);
    if (forced >= 0)
        return forced != 0;
#ifdef ORVIK_BOX_SSE
    // The processor is asked once, on the first call that gets here; a failed query counts as no
    // SSE. Bit 25 of edx in leaf 1 is the SSE flag.
    static const bool present = [] {
        Simd::CpuIdRegs regs;
        return Simd::queryProcessor(1, regs) && (regs.edx & (1u << 25)) != 0;
    }();
    return present;
#else
    return false;
#endif
}

void setSSEOverride(int on)
{
    sseOverride.store(on, std::memory_order_relaxed);
}

} // namespace Orvik::DataStorage
