#pragma once
// The extended box filter of the tiled blur: the kernel of one axis and its
// running-sum pass over a band of up to 64 lanes.
//
// An extended box mixes two odd box widths wl and wu = wl + 2 so that n
// passes have the variance of a Gaussian of a given sigma. The pass keeps
// one running window sum per lane; its vector form gives bit-identical
// results (same operations in the same order, four lanes at a time).

#include <cstdint>

namespace Orvik::DataStorage {

struct ExtendedBoxKernel {
    ExtendedBoxKernel() : ExtendedBoxKernel(0.0f, 3) {}
    // n passes (at least 1). A NaN sigma counts as 0, a larger |sigma| than 10^6 as 10^6.
    ExtendedBoxKernel(float sigma, int n);

    int radius; // distance of the outermost taps
    int passes;
    float innerOnly;      // g / wl: added per step for the taps at distance radius - 1
    float outer;          // (1 - g) / wu: the two taps at distance radius
    float inner;          // innerOnly + outer: every tap within radius - 1
    int tileReach;        // radius div 64 + 1
    int allPassTileReach; // radius * passes div 64 + 1
    std::uint8_t zero;    // |sigma| <= 0.000001
};

struct ExtendedBoxKernel2D {
    ExtendedBoxKernel2D(float sigmaX, float sigmaY, int n) : x(sigmaX, n), y(sigmaY, n) {}
    ExtendedBoxKernel x;
    ExtendedBoxKernel y;
};

// One pass over positions 64 * band .. min(64 * band + 64, count) - 1 of
// lanes 0 .. lanes - 1. Input x[q] = in[clamp(q, 0, count - 1) * inStride + lane];
// sums[lane] carries the window sum from the previous position:
//   s = ((x[p + r] - x[p - r - 1]) * outer + s) + (x[p + r - 1] - x[p - r]) * innerOnly
// stored at out[p * outStride + lane], or out[lane * outStride + p] when transposed.
void extendedBoxPassRows(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                         int count, int lanes, int inStride, int outStride, bool transposed);

// The same with SSE2, four lanes at a time (eight with AVX2 where
// Simd::avx2Available(): same values) (lanes rounded up to 4: in,
// out and sums must hold them) and, transposed, four positions at a time
// (up to three positions past the end are computed and written: out needs
// room for positions up to count rounded up to 4).
void extendedBoxPassRowsSSE(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                            int count, int lanes, int inStride, int outStride, bool transposed);

// The same recurrence over a band kept as a ring of 64-position tiles:
// position q lives at in + (((q / 64) % slots) * 64 + q % 64) * 64 (64
// lanes per position). slots is a power of two, or at least the tiles the
// band has (a plain band).
// Positions are read clamped to 0 .. count - 1 as above. The results of
// band (one tile) go to out: position p, lane at out[(p - 64 * band) *
// outStride + lane], or out[lane * outStride + p - 64 * band] when
// transposed. Same arithmetic as the plain forms, so results are equal.
void extendedBoxPassRing(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                         int band, int count, int lanes, int outStride, bool transposed);
// SSE form; lanes rounded up to 4 and, transposed, positions up to the
// tile's end rounded up to 4 are computed and written.
void extendedBoxPassRingSSE(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                            int band, int count, int lanes, int outStride, bool transposed);

// The same recurrence over a short window of positions, for a band whose
// passes run a few positions behind each other: position q (read clamped to
// 0 .. count - 1) lives at in + (q & mask) * 64, 64 lanes per position, and
// mask + 1 (a power of two) covers the positions a call reads. Positions
// begin .. end - 1 (at most 64) go to out[(p - outBase) * outStride + lane],
// or out[lane * outStride + p - outBase] when transposed.
void extendedBoxPassWindow(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                           int begin, int end, int count, int lanes, int outBase, int outStride,
                           bool transposed);
// SSE form (AVX2 where available; same values); lanes rounded up to 4 and,
// transposed, positions up to end rounded up to 4 from begin are written.
void extendedBoxPassWindowSSE(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                              int begin, int end, int count, int lanes, int outBase, int outStride,
                              bool transposed);

// Whether the AVX2 window pass takes its AVX-512 form for full bands (the
// processor has AVX-512F and no test holds it off); same values.
bool boxPassAvx512Available();
// 0 holds the AVX-512 form off; negative lets it run where it can. For tests.
void setBoxPassAvx512Override(int on);

// True when the processor reports SSE (identification leaf 1).
bool hasSSE();
// Forces hasSSE() to answer on (1) or off (0); negative removes the override. For tests.
void setSSEOverride(int on);

} // namespace Orvik::DataStorage
