// Bilinear: a 2x2 kernel on the source, box-reduced by whole factors first
// when the transform shrinks. Straight alpha: colours are averaged with
// alpha weights; border pixels fade by how much of their footprint lies in
// the source.

#include "document/transform/ResampleFrame.h"

namespace Orvik::Document::Detail {

namespace {

using namespace Frame;

// Supplies the bilinear part of runPlane and runChannel: box factors first, then per tile a fetch
// rectangle and the pixels. Taps are read from the reduced buffer of the current tile, so a source
// position is shifted by the fetch origin and divided by the box factors. The buffers are kept
// from tile to tile.
template <class T> class BilinearFamily {
public:
    static constexpr std::uint32_t kMask = DataStorage::kColorGroupMask;

    // Must run before fetchRect and computeTile, which both depend on the factors stored here.
    void prepare(const PlaneJob<T>& job) { box_.compute(job.toSource, job.toTarget); }
    void prepareChannel(const Matrix3x3& toSource, const Matrix3x3& toTarget)
    {
        box_.compute(toSource, toTarget);
    }
    // The margin is one whole block per side, so that the second tap of the kernel still has a
    // reduced sample to read. With bx = 4 and r.left = 13 the left edge goes to 9, then down to 8.
    IRect fetchRect(const IRect& r) const { return box_.fetchRect(r, box_.bx, box_.by); }

    void computeTile(PlaneJob<T>& job, const TilePart& tp)
    {
        using E = Elem<T>;
        const std::size_t n = job.ids.size();
        buffers_.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            readChannel(*job.sourceChannels[k], tp.fetch, buffers_[k]);
        if (tp.useAlpha)
            readChannel(*job.sourceAlpha, tp.fetch, alpha_);
        const int w = tp.fetch.width(), h = tp.fetch.height();
        int rw = w, rh = h;
        if (box_.reduce()) {
            // Rounded up because clipping to the source can leave a partial last block: 10 samples
            // with bx = 4 give 3 reduced ones.
            rw = (w + box_.bx - 1) / box_.bx;
            rh = (h + box_.by - 1) / box_.by;
            for (std::size_t k = 0; k < n; ++k) {
                if (tp.useAlpha)
                    boxReduceAlphaWeighted(box_.bx, box_.by, w, h, buffers_[k].data(), valueSums_,
                                           alpha_.data(), weightSums_);
                else
                    boxReduce(box_.bx, box_.by, w, h, buffers_[k].data(), sums_);
            }
            // Alpha is reduced last, because the colour reductions above weight by its
            // full-resolution samples. From here on the buffers are read with row stride rw.
            if (tp.useAlpha)
                boxReduce(box_.bx, box_.by, w, h, alpha_.data(), sums_);
        }
        out_.resize(n);
        in_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            job.writers[k].switchTo(tp.tileNum);
            out_[k] = job.writers[k].template dataAs<T>();
            in_[k] = buffers_[k].data();
        }
        T* outAlpha = nullptr;
        if (tp.writeAlpha) {
            job.alphaWriter.switchTo(tp.tileNum);
            outAlpha = job.alphaWriter.template dataAs<T>();
        }
        const double L = tp.fetch.left, Tp = tp.fetch.top;
        const double bx = box_.bx, by = box_.by;

        // In an opaque tile the fetch lies wholly inside the source, so neither coverage nor alpha
        // weights are needed, and runPlane has already filled a destination alpha. Two reduced
        // samples per axis are required, or the clamp bound rw - 2 would fall below zero; smaller
        // cases take the general loop.
        if (tp.opaque && tp.part.width() >= 2 && tp.part.height() >= 2 && rw >= 2 && rh >= 2) {
            forEachPosition(tp.part, job.toSource, !box_.projective, [&](int x, int y, double X, double Y) {
                const float px = float((X - L) / bx), py = float((Y - Tp) / by);
                // Negated so that NaN is rejected before the conversion to int. The return leaves
                // the lambda, so just this pixel is skipped.
                if (!(px > -1e9f && px < 1e9f && py > -1e9f && py < 1e9f))
                    return;
                int i = int(px), j = int(py);
                const float fx = px - float(i), fy = py - float(j);
                // The fetch margin keeps the taps inside; the clamp only
                // guards against rounding at the far edge.
                i = std::clamp(i, 0, rw - 2);
                j = std::clamp(j, 0, rh - 2);
                const std::size_t i00 = std::size_t(j) * std::size_t(rw) + std::size_t(i);
                const std::size_t i01 = i00 + std::size_t(rw);
                const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy,
                            w11 = fx * fy;
                const int o = tp.offset(x, y);
                for (std::size_t k = 0; k < n; ++k) {
                    const T* s = in_[k];
                    float v = 0;
                    v += float(s[i00]) * w00;
                    v += float(s[i00 + 1]) * w10;
                    v += float(s[i01]) * w01;
                    v += float(s[i01 + 1]) * w11;
                    out_[k][o] = store<T>(v);
                }
            });
            return;
        }

        acc_.resize(n);
        const int W = job.source->width(), H = job.source->height();
        for (int y = tp.part.top; y < tp.part.bottom; ++y)
            for (int x = tp.part.left; x < tp.part.right; ++x) {
                // p is the mapped centre itself, as coverage needs it; the 0.5 comes off later,
                // when px and py are formed.
                const DPoint p = job.toSource.map({x + 0.5, y + 0.5});
                const double X = p.x, Y = p.y;
                // Skips NaN and positions more than one block outside the source. A skipped pixel
                // keeps the value runPlane put there beforehand.
                if (!(X >= -bx && X <= W + bx && Y >= -by && Y <= H + by))
                    continue;
                const float px = float((X - 0.5 - L) / bx), py = float((Y - 0.5 - Tp) / by);
                int i = int(px), j = int(py);
                float fx = px - float(i), fy = py - float(j);
                // int() cuts towards zero, so a negative position must be turned into a floor: px
                // = -0.25 gives i = 0 and fx = -0.25, corrected to i = -1 and fx = 0.75. Both
                // columns then clamp to 0 and the edge sample is repeated.
                if (fx < 0) {
                    fx += 1;
                    --i;
                }
                if (fy < 0) {
                    fy += 1;
                    --j;
                }
                if (i < -1 || i > rw || j < -1 || j > rh)
                    continue;
                // True exactly when a tap index has to be clamped. That can also happen at a fetch
                // edge inside the source, so coverage decides how much really lies outside.
                const bool border = i < 0 || i >= rw - 1 || j < 0 || j >= rh - 1;
                const int c0 = std::clamp(i, 0, rw - 1), c1 = std::clamp(i + 1, 0, rw - 1);
                const int r0 = std::clamp(j, 0, rh - 1), r1 = std::clamp(j + 1, 0, rh - 1);
                const std::size_t t[4] = {std::size_t(r0) * rw + c0, std::size_t(r0) * rw + c1,
                                          std::size_t(r1) * rw + c0, std::size_t(r1) * rw + c1};
                float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
                float S = 1;
                // S becomes the interpolated alpha, and dividing by it later undoes the weighting.
                // Two taps of weight 0.5 with colours 200 and 90 and alphas 255 and 0 give S = 0.5
                // and a sum of 100, hence 200: the hidden 90 does not bleed in.
                if (tp.useAlpha) {
                    S = 0;
                    for (int q = 0; q < 4; ++q) {
                        wt[q] *= E::unit(alpha_[t[q]]);
                        S += wt[q];
                    }
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const T* s = in_[k];
                    float v = 0;
                    for (int q = 0; q < 4; ++q)
                        v += float(s[t[q]]) * wt[q];
                    acc_[k] = v;
                }
                double o = 1;
                if (border) {
                    o = box_.coverage(job.toSource, x, y, X, Y, W, H);
                    if (o == 0)
                        continue;
                }
                // Keeps the division by S away from zero; a nearly transparent pixel is left at
                // its earlier fill.
                if (!(S > 1e-5f && o > 0))
                    continue;
                const double a = double(S) * o;
                const int d = tp.offset(x, y);
                // With a destination alpha the coverage fades alpha alone and the colour is stored
                // unfaded. Otherwise the colour is mixed over the background: 100 over 255 at a =
                // 0.5 gives 177.5, stored as 178.
                if (outAlpha) {
                    outAlpha[d] = store<T>(a * double(E::kMax));
                    for (std::size_t k = 0; k < n; ++k)
                        out_[k][d] = store<T>(acc_[k] / S);
                } else {
                    for (std::size_t k = 0; k < n; ++k) {
                        const double g = job.destHasAlpha ? 0.0 : double(job.background[k]);
                        out_[k][d] = store<T>(g * (1 - a) + a * (acc_[k] / S));
                    }
                }
            }
    }

    // Same positions, taps and clamping as the general loop of computeTile, but without alpha the
    // four weights sum to 1 and no division follows. Skipped pixels show the fill that runChannel
    // wrote first.
    void computeChannelTile(const DataChannel& source, DataChannel::TileReadWrite& writer, const TilePart& tp,
                            const Matrix3x3& toSource, T fill)
    {
        buffers_.resize(1);
        readChannel(source, tp.fetch, buffers_[0]);
        const int w = tp.fetch.width(), h = tp.fetch.height();
        int rw = w, rh = h;
        if (box_.reduce()) {
            rw = (w + box_.bx - 1) / box_.bx;
            rh = (h + box_.by - 1) / box_.by;
            boxReduce(box_.bx, box_.by, w, h, buffers_[0].data(), sums_);
        }
        writer.switchTo(tp.tileNum);
        T* out = writer.template dataAs<T>();
        const T* s = buffers_[0].data();
        const double L = tp.fetch.left, Tp = tp.fetch.top, bx = box_.bx, by = box_.by;
        const int W = source.width(), H = source.height();
        for (int y = tp.part.top; y < tp.part.bottom; ++y)
            for (int x = tp.part.left; x < tp.part.right; ++x) {
                const DPoint p = toSource.map({x + 0.5, y + 0.5});
                const double X = p.x, Y = p.y;
                if (!(X >= -bx && X <= W + bx && Y >= -by && Y <= H + by))
                    continue;
                const float px = float((X - 0.5 - L) / bx), py = float((Y - 0.5 - Tp) / by);
                int i = int(px), j = int(py);
                float fx = px - float(i), fy = py - float(j);
                if (fx < 0) {
                    fx += 1;
                    --i;
                }
                if (fy < 0) {
                    fy += 1;
                    --j;
                }
                if (i < -1 || i > rw || j < -1 || j > rh)
                    continue;
                const bool border = i < 0 || i >= rw - 1 || j < 0 || j >= rh - 1;
                const int c0 = std::clamp(i, 0, rw - 1), c1 = std::clamp(i + 1, 0, rw - 1);
                const int r0 = std::clamp(j, 0, rh - 1), r1 = std::clamp(j + 1, 0, rh - 1);
                float v = 0;
                v += float(s[std::size_t(r0) * rw + c0]) * ((1 - fx) * (1 - fy));
                v += float(s[std::size_t(r0) * rw + c1]) * (fx * (1 - fy));
                v += float(s[std::size_t(r1) * rw + c0]) * ((1 - fx) * fy);
                v += float(s[std::size_t(r1) * rw + c1]) * (fx * fy);
                // Coverage blends towards fill: with fill 0, v = 200 and a quarter of the
                // footprint inside, the result is 50.
                if (border) {
                    const double o = box_.coverage(toSource, x, y, X, Y, W, H);
                    out[tp.offset(x, y)] = store<T>(double(fill) * (1 - o) + o * v);
                    continue;
                }
                out[tp.offset(x, y)] = store<T>(v);
            }
    }

private:
    BoxFactors box_;
    // Sized for the fetch rectangle of the current tile; after a reduction just the first rw * rh
    // samples are read.
    std::vector<std::vector<T>> buffers_;
    std::vector<T> alpha_;
    std::vector<typename Elem<T>::Sum> sums_;
    std::vector<float> valueSums_, weightSums_, acc_;
    std::vector<T*> out_;
    // Point into buffers_, so a resize can leave them stale; computeTile sets them again after
    // reading the channels.
    std::vector<const T*> in_;
};

} // namespace

// Returns false when runPlane refuses the input or is cancelled. background, if given, needs one
// value per colour channel in the order of job.ids; null stands for the type's maximum.
template <class T>
bool resampleBilinear(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                      const Matrix3x3& toSource, ProgressData* progress, const T* background)
{
    BilinearFamily<T> family;
    return runPlane<T>(family, source, destination, rect, toSource, progress, background);
}

template <class T>
bool resampleChannelBilinear(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                             const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill)
{
    BilinearFamily<T> family;
    // The false leaves progress untouched when the whole rectangle is filled from a uniform
    // source.
    return runChannel<T>(family, source, destination, sourceBounds, rect, toSource, progress, fill, false);
}

// The template bodies live in this source file, so the element types usable elsewhere are those
// instantiated here. A further type also needs an Elem specialisation.
template bool resampleBilinear<std::uint8_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                             ProgressData*, const std::uint8_t*);
template bool resampleBilinear<std::uint16_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                              ProgressData*, const std::uint16_t*);
template bool resampleBilinear<float>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                      ProgressData*, const float*);
template bool resampleChannelBilinear<std::uint8_t>(const DataChannel&, DataChannel&, const IRect&,
                                                    const IRect&, const Matrix3x3&, ProgressData*,
                                                    std::uint8_t);
template bool resampleChannelBilinear<std::uint16_t>(const DataChannel&, DataChannel&, const IRect&,
                                                     const IRect&, const Matrix3x3&, ProgressData*,
                                                     std::uint16_t);
template bool resampleChannelBilinear<float>(const DataChannel&, DataChannel&, const IRect&, const IRect&,
                                             const Matrix3x3&, ProgressData*, float);

} // namespace Orvik::Document::Detail
