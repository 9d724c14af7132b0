// Box pre-reduction by whole factors, in place, for the filtering families.
// Integer block sums are 64-bit so that no block size can overflow them.

#include "document/transform/ResampleFrame.h"

namespace Orvik::Document::Detail {

namespace {

using namespace Frame;

template <class T> T roundedValue(float v)
{
    return store<T>(v);
}

// Divisor of block (c, r): full blocks bx * by, the last partial column and
// row what they hold.
inline int blockCount(int c, int r, int bx, int by, int w, int h)
{
    // With w 10 and bx 4 there are three columns holding 4, 4 and 2 samples. With h 5 and by 4 the
    // second row of blocks is one sample high, so the corner block divides by 2 * 1 = 2.
    const int cw = std::min(bx, w - c * bx);
    const int ch = std::min(by, h - r * by);
    return cw * ch;
}

// Sums channel k of an m-channel buffer into its blocks and writes the
// means at reduced positions with row stride outStride, pixel stride m.
template <class T, class Acc>
void reduceChannel(int bx, int by, int w, int h, T* buffer, std::vector<Acc>& acc, int m, int k,
                   int outStride)
{
    // Rounded up, so a partial block at the right or bottom edge still yields a sample. Both
    // factors must be at least 1.
    const int rw = (w + bx - 1) / bx, rh = (h + by - 1) / by;
    // The sums live outside the buffer, and no mean is written until every row has been read. That
    // is what makes reducing in place possible; assign also clears what an earlier call left
    // behind.
    acc.assign(std::size_t(rw) * std::size_t(rh), Acc(0));
    for (int y = 0; y < h; ++y) {
        Acc* row = acc.data() + std::size_t(y / by) * std::size_t(rw);
        const T* in = buffer + std::size_t(y) * std::size_t(w) * std::size_t(m) + std::size_t(k);
        // x is not reset per block: it runs on across the row, and end stops the last block at w.
        for (int c = 0, x = 0; c < rw; ++c) {
            Acc sum = 0;
            for (const int end = std::min(w, x + bx); x < end; ++x)
                sum += Acc(in[std::size_t(x) * std::size_t(m)]);
            row[c] += sum;
        }
    }
    for (int r = 0; r < rh; ++r)
        for (int c = 0; c < rw; ++c) {
            const Acc s = acc[std::size_t(r) * std::size_t(rw) + std::size_t(c)];
            // Dividing a partial block by the full bx * by would darken the right and bottom
            // edges. Integer means drop the remainder: 255 and 254 sum to 509 and give 254.
            const int count = blockCount(c, r, bx, by, w, h);
            T v;
            if constexpr (std::is_floating_point_v<T>)
                v = T(s / float(count));
            else
                v = T(s / Acc(count));
            // The index modulo m is k, so only channel k is overwritten and the channels still to
            // be reduced keep their full-size samples.
            buffer[(std::size_t(r) * std::size_t(outStride) + std::size_t(c)) * std::size_t(m) +
                   std::size_t(k)] = v;
        }
}

// Like reduceChannel, but each sample counts by its alpha, so the colour of transparent pixels
// does not bleed into the mean. Samples 200 and 100 with weights 1 and 0.25 give 225 / 1.25 = 180
// instead of 150. alpha is one plane of w * h elements with no interleaving, and it is only read
// here.
template <class T>
void reduceWeighted(int bx, int by, int w, int h, T* buffer, std::vector<float>& vs, const T* alpha,
                    std::vector<float>& as, int m, int k, int outStride)
{
    const int rw = (w + bx - 1) / bx, rh = (h + by - 1) / by;
    vs.assign(std::size_t(rw) * std::size_t(rh), 0.0f);
    as.assign(std::size_t(rw) * std::size_t(rh), 0.0f);
    for (int y = 0; y < h; ++y) {
        const std::size_t rowBase = std::size_t(y / by) * std::size_t(rw);
        const T* in = buffer + std::size_t(y) * std::size_t(w) * std::size_t(m) + std::size_t(k);
        const T* a = alpha + std::size_t(y) * std::size_t(w);
        for (int c = 0, x = 0; c < rw; ++c) {
            float v = 0, wsum = 0;
            for (const int end = std::min(w, x + bx); x < end; ++x) {
                const float al = Elem<T>::unit(a[x]);
                v += float(in[std::size_t(x) * std::size_t(m)]) * al;
                wsum += al;
            }
            // A block gets one partial sum from each of its source rows, so these add up over as
            // many as by rows.
            vs[rowBase + std::size_t(c)] += v;
            as[rowBase + std::size_t(c)] += wsum;
        }
    }
    for (int r = 0; r < rh; ++r)
        for (int c = 0; c < rw; ++c) {
            const std::size_t b = std::size_t(r) * std::size_t(rw) + std::size_t(c);
            // A block with almost no weight is not divided, which avoids a division by zero; with
            // all weights zero the sum, and so the result, is 0.
            const float v = as[b] >= 1e-5f ? vs[b] / as[b] : vs[b];
            buffer[(std::size_t(r) * std::size_t(outStride) + std::size_t(c)) * std::size_t(m) +
                   std::size_t(k)] = roundedValue<T>(v);
        }
}

} // namespace

// One channel, packed: the reduced rows follow each other without gaps, so readers must step by
// ceil(w / bx) and no longer by w.
template <class T, class Acc> void boxReduce(int bx, int by, int w, int h, T* buffer, std::vector<Acc>& acc)
{
    reduceChannel(bx, by, w, h, buffer, acc, 1, 0, (w + bx - 1) / bx);
}

// Packs the values like boxReduce but leaves alpha at full size, so a caller that needs reduced
// alpha has to reduce it separately, and afterwards.
template <class T>
void boxReduceAlphaWeighted(int bx, int by, int w, int h, T* buffer, std::vector<float>& valueSums,
                            const T* alpha, std::vector<float>& weightSums)
{
    reduceWeighted(bx, by, w, h, buffer, valueSums, alpha, weightSums, 1, 0, (w + bx - 1) / bx);
}

// Reduces the m channels one after another, sharing acc as scratch. Rows keep their old stride of
// w pixels, so the result occupies the top left corner of the buffer and what lies beyond it is
// left over from the input.
template <class T, class Acc>
void boxReduceInterleaved(int bx, int by, int w, int h, T* buffer, std::vector<Acc>& acc, int m)
{
    for (int k = 0; k < m; ++k)
        reduceChannel(bx, by, w, h, buffer, acc, m, k, w);
}

// Each pass reads the same full-size alpha and rebuilds the weight sums, so alpha must not be
// reduced until this returns.
template <class T>
void boxReduceAlphaWeightedInterleaved(int bx, int by, int w, int h, T* buffer, std::vector<float>& valueSums,
                                       const T* alpha, std::vector<float>& weightSums, int m)
{
    for (int k = 0; k < m; ++k)
        reduceWeighted(bx, by, w, h, buffer, valueSums, alpha, weightSums, m, k, w);
}

// The accumulator is tied to the element type. The templates are defined in this source file, so
// other files can link only to the combinations instantiated below; a new element type needs its
// own set of four.
template <class T> using SumOf = typename Elem<T>::Sum;

template void boxReduce<std::uint8_t, SumOf<std::uint8_t>>(int, int, int, int, std::uint8_t*,
                                                           std::vector<SumOf<std::uint8_t>>&);
template void boxReduceAlphaWeighted<std::uint8_t>(int, int, int, int, std::uint8_t*, std::vector<float>&,
                                                   const std::uint8_t*, std::vector<float>&);
template void boxReduceInterleaved<std::uint8_t, SumOf<std::uint8_t>>(int, int, int, int, std::uint8_t*,
                                                                      std::vector<SumOf<std::uint8_t>>&, int);
template void boxReduceAlphaWeightedInterleaved<std::uint8_t>(int, int, int, int, std::uint8_t*,
                                                              std::vector<float>&, const std::uint8_t*,
                                                              std::vector<float>&, int);
template void boxReduce<std::uint16_t, SumOf<std::uint16_t>>(int, int, int, int, std::uint16_t*,
                                                             std::vector<SumOf<std::uint16_t>>&);
template void boxReduceAlphaWeighted<std::uint16_t>(int, int, int, int, std::uint16_t*, std::vector<float>&,
                                                    const std::uint16_t*, std::vector<float>&);
template void boxReduceInterleaved<std::uint16_t, SumOf<std::uint16_t>>(int, int, int, int, std::uint16_t*,
                                                                        std::vector<SumOf<std::uint16_t>>&,
                                                                        int);
template void boxReduceAlphaWeightedInterleaved<std::uint16_t>(int, int, int, int, std::uint16_t*,
                                                               std::vector<float>&, const std::uint16_t*,
                                                               std::vector<float>&, int);
template void boxReduce<float, SumOf<float>>(int, int, int, int, float*, std::vector<SumOf<float>>&);
template void boxReduceAlphaWeighted<float>(int, int, int, int, float*, std::vector<float>&, const float*,
                                            std::vector<float>&);
template void boxReduceInterleaved<float, SumOf<float>>(int, int, int, int, float*,
                                                        std::vector<SumOf<float>>&, int);
template void boxReduceAlphaWeightedInterleaved<float>(int, int, int, int, float*, std::vector<float>&,
                                                       const float*, std::vector<float>&, int);

} // namespace Orvik::Document::Detail
