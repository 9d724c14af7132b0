// Bicubic: a 4x4 cubic convolution (a = -0.75) on the source, box-reduced by
// whole factors first when the transform shrinks. Every channel but alpha
// (colour, mask, selection, extra and user channels) is resampled from one
// interleaved buffer, so one tap position serves all of them.

#include "document/transform/ResampleFrame.h"
#include "storage/PixelFormat.h"

namespace Orvik::Document::Detail {

namespace {

using namespace Frame;

// d is a distance from 0 to 2; the second branch does not fall to zero beyond that, so callers
// must not pass more. The branches meet at d = 1 with weight 0, and the weight is 0 again at d =
// 2.
float cubicWeight(float d)
{
    if (d <= 1.0f)
        return ((d * 1.25f + 0.75f) - 3.0f) * d * d + 1.0f;
    return (-6.0f - ((d - 5.0f) * 0.75f) * d) * d + 3.0f;
}

// Weights for the taps at -1, 0, 1 and 2 around the integer position. They sum to 1 up to
// rounding: f = 0.5 gives -0.09375, 0.59375, 0.59375, -0.09375, and f = 0 gives 0, 1, 0, 0, which
// returns the sample itself.
void cubicWeights(float f, float (&w)[4])
{
    w[0] = cubicWeight(1 + f);
    w[1] = cubicWeight(f);
    w[2] = cubicWeight(1 - f);
    w[3] = cubicWeight(2 - f);
}

// Integer part and fraction of a grid position, the fraction in [0, 1).
void splitFloor(float p, int& i, float& f)
{
    // The conversion truncates toward zero, so negative positions need the correction: -0.25 first
    // gives 0 and -0.25, then -1 and 0.75. p must fit an int.
    i = int(p);
    f = p - float(i);
    if (f < 0) {
        f += 1;
        --i;
    }
}

// Holds the box factors for one transform and the scratch buffers that successive tiles reuse.
// prepare or prepareChannel must run before fetchRect and the tile methods, and because of the
// shared buffers one object can't compute two tiles at the same time.
template <class T> class BicubicFamily {
public:
    static constexpr std::uint32_t kMask = DataStorage::kAllChannelsMask;

    explicit BicubicFamily(bool clampFloat = true) : clampFloat_(clampFloat) {}

    void prepare(const PlaneJob<T>& job)
    {
        box_.compute(job.toSource, job.toTarget);
        // Describes the interleaved layout in which computeTile reads the channels; the order of
        // job.ids is also the order of the writers and of the background values.
        format_ = DataStorage::PixelFormat(job.ids, Elem<T>::kType);
    }
    void prepareChannel(const Matrix3x3& toSource, const Matrix3x3& toTarget)
    {
        box_.compute(toSource, toTarget);
    }
    // The margin is two blocks on each side, because the taps reach from one reduced sample before
    // the position to two after it.
    IRect fetchRect(const IRect& r) const { return box_.fetchRect(r, 2 * box_.bx, 2 * box_.by); }

    void computeTile(PlaneJob<T>& job, const TilePart& tp)
    {
        using E = Elem<T>;
        // n counts the interleaved channels without alpha and may be 0 when only alpha is
        // resampled; the max below keeps the buffers non-empty.
        const int n = int(job.ids.size());
        const int w = tp.fetch.width(), h = tp.fetch.height();
        samples_.resize(std::size_t(w) * std::size_t(h) * std::size_t(std::max(n, 1)));
        if (n > 0)
            DataStorage::tGetData(*job.source, tp.fetch, samples_.data(), unsigned(w * n * int(sizeof(T))),
                                  format_);
        if (tp.useAlpha)
            readChannel(*job.sourceAlpha, tp.fetch, alpha_);
        int rw = w, rh = h;
        if (box_.reduce()) {
            rw = (w + box_.bx - 1) / box_.bx;
            rh = (h + box_.by - 1) / box_.by;
            if (tp.useAlpha) {
                // The colours go first because they are weighted with the full-size alpha.
                // Reducing alpha before them would overwrite the weights they need.
                if (n > 0)
                    boxReduceAlphaWeightedInterleaved(box_.bx, box_.by, w, h, samples_.data(), valueSums_,
                                                      alpha_.data(), weightSums_, n);
                boxReduceInterleaved(box_.bx, box_.by, w, h, alpha_.data(), sums_, 1);
            } else if (n > 0) {
                boxReduceInterleaved(box_.bx, box_.by, w, h, samples_.data(), sums_, n);
            }
        }
        out_.resize(std::size_t(n));
        for (int k = 0; k < n; ++k) {
            // The pointers refer to the tile the writer has just been switched to, so they are
            // fetched again for each tile.
            job.writers[std::size_t(k)].switchTo(tp.tileNum);
            out_[std::size_t(k)] = job.writers[std::size_t(k)].template dataAs<T>();
        }
        T* outAlpha = nullptr;
        if (tp.writeAlpha) {
            job.alphaWriter.switchTo(tp.tileNum);
            outAlpha = job.alphaWriter.template dataAs<T>();
        }
        const double L = tp.fetch.left, Tp = tp.fetch.top, bx = box_.bx, by = box_.by;
        const T* s = samples_.data();
        // Sized before the dispatch below, since fastPath<0> accumulates into it too.
        acc_.resize(std::size_t(std::max(n, 1)));

        // The fast path clamps its position to the range 1 to rw - 3, which is a valid range only
        // from four samples up; smaller grids take the general loop.
        if (tp.opaque && tp.part.width() > 2 && tp.part.height() > 2 && rw >= 4 && rh >= 4) {
            switch (n) {
            case 1:
                fastPath<1>(job, tp, n, w, rw, rh);
                break;
            case 3:
                fastPath<3>(job, tp, n, w, rw, rh);
                break;
            case 4:
                fastPath<4>(job, tp, n, w, rw, rh);
                break;
            default:
                fastPath<0>(job, tp, n, w, rw, rh);
            }
            return;
        }

        const int W = job.source->width(), H = job.source->height();
        for (int y = tp.part.top; y < tp.part.bottom; ++y)
            for (int x = tp.part.left; x < tp.part.right; ++x) {
                const DPoint p = job.toSource.map({x + 0.5, y + 0.5});
                const double X = p.x, Y = p.y;
                // Written as a negated test so that a NaN position fails it as well. Skipped
                // pixels are not written and keep what the destination held. Positions up to one
                // block outside the source go on, to be faded by the coverage.
                if (!(X >= -bx && X <= W + bx && Y >= -by && Y <= H + by))
                    continue;
                int i, j;
                float fx, fy;
                // With bx 1, L 8 and X 12.75 the position is 4.25: i is 4, fx is 0.25 and the taps
                // are columns 3 to 6.
                splitFloor(float((X - 0.5 - L) / bx), i, fx);
                splitFloor(float((Y - 0.5 - Tp) / by), j, fy);
                if (i < -1 || i > rw || j < -1 || j > rh)
                    continue;
                // True when one of the taps i - 1 to i + 2 falls outside the grid. With rw 10,
                // columns 1 to 7 are interior. Such taps repeat the edge sample through the clamps
                // below.
                const bool border = i < 1 || i >= rw - 2 || j < 1 || j >= rh - 2;
                float wx[4], wy[4];
                cubicWeights(fx, wx);
                cubicWeights(fy, wy);
                std::fill(acc_.begin(), acc_.end(), 0.0f);
                float S = 0;
                for (int r = 0; r < 4; ++r) {
                    const int rr = std::clamp(j - 1 + r, 0, rh - 1);
                    for (int c = 0; c < 4; ++c) {
                        const int cc = std::clamp(i - 1 + c, 0, rw - 1);
                        // The row stride is w even after a reduction, because the interleaved
                        // reduction leaves the rows in place; rw and rh only limit the taps.
                        const std::size_t at = std::size_t(rr) * std::size_t(w) + std::size_t(cc);
                        float wt = wx[c] * wy[r];
                        // Weighting by alpha keeps the colour of transparent samples out of the
                        // sum. S then becomes the interpolated alpha, and dividing by it later
                        // restores straight colour.
                        if (tp.useAlpha)
                            wt *= E::unit(alpha_[at]);
                        const T* px4 = s + at * std::size_t(n);
                        for (int k = 0; k < n; ++k)
                            acc_[std::size_t(k)] += float(px4[k]) * wt;
                        S += wt;
                    }
                }
                // Without alpha the weights sum to 1 except for rounding, so the exact value is
                // used.
                if (!border && !tp.useAlpha)
                    S = 1;
                double o = 1;
                if (border) {
                    o = box_.coverage(job.toSource, x, y, X, Y, W, H);
                    if (o == 0)
                        continue;
                }
                // The outer weights are negative, so S can come out at or below zero next to
                // transparent samples. Such pixels, and a NaN, are skipped before the division by
                // S.
                if (!(S >= 1e-5f))
                    continue;
                // S can also overshoot 1, hence the limit before it is scaled by the coverage.
                const double a = double(std::min(1.0f, S)) * o;
                const int d = tp.offset(x, y);
                // With alpha output the colour stays straight and the coverage goes into alpha
                // alone. Without it the colour is mixed here: a = 0.25, background 255 and colour
                // 55 give 191.25 + 13.75 = 205.
                if (outAlpha) {
                    outAlpha[d] = storeClamped<T>(a * double(E::kMax));
                    for (int k = 0; k < n; ++k)
                        out_[std::size_t(k)][d] = storeClamped<T>(acc_[std::size_t(k)] / S);
                } else {
                    for (int k = 0; k < n; ++k) {
                        const double g = job.destHasAlpha ? 0.0 : double(job.background[std::size_t(k)]);
                        out_[std::size_t(k)][d] =
                            storeClamped<T>(g * (1 - a) + a * (acc_[std::size_t(k)] / S));
                    }
                }
            }
    }

    // Opaque parts: no alpha, no coverage, positions stepped when affine.
    // N is the channel count when known at compile time (0: n at run time),
    // so the common layouts keep their accumulators in registers.
    template <int N> void fastPath(const PlaneJob<T>& job, const TilePart& tp, int n, int w, int rw, int rh)
    {
        const int nc = N ? N : n;
        const double L = tp.fetch.left, Tp = tp.fetch.top, bx = box_.bx, by = box_.by;
        const T* s = samples_.data();
        const std::size_t rowStride = std::size_t(w) * std::size_t(nc);
        float local[N ? N : 1];
        // A fixed N uses the local array; N = 0 has no usable local size and borrows acc_.
        float* acc = N ? local : acc_.data();
        forEachPosition(tp.part, job.toSource, !box_.projective, [&](int x, int y, double X, double Y) {
            const float px = float((X - L) / bx), py = float((Y - Tp) / by);
            // Keeps the conversion to int below defined: 1e9 fits in 32 bits, and a NaN fails the
            // comparison.
            if (!(px > -1e9f && px < 1e9f && py > -1e9f && py < 1e9f))
                return;
            int i = int(px), j = int(py);
            float wx[4], wy[4];
            // The weights are taken before i and j are clamped, so the clamp shifts the taps but
            // never changes the fractions.
            cubicWeights(px - float(i), wx);
            cubicWeights(py - float(j), wy);
            // The fetch margin keeps the taps inside; the clamp only guards
            // against rounding at the far edge.
            i = std::clamp(i, 1, rw - 3);
            j = std::clamp(j, 1, rh - 3);
            for (int k = 0; k < nc; ++k)
                acc[k] = 0.0f;
            // The top left of the sixteen taps, at (i - 1, j - 1); after the clamp all of them lie
            // inside the reduced grid.
            const T* base = s + (std::size_t(j - 1) * std::size_t(w) + std::size_t(i - 1)) * std::size_t(nc);
            for (int r = 0; r < 4; ++r) {
                const T* row = base + std::size_t(r) * rowStride;
                for (int c = 0; c < 4; ++c) {
                    const float wt = wx[c] * wy[r];
                    const T* tap = row + std::size_t(c) * std::size_t(nc);
                    for (int k = 0; k < nc; ++k)
                        acc[k] += float(tap[k]) * wt;
                }
            }
            const int o = tp.offset(x, y);
            // No division by a weight sum, as nothing was weighted by alpha. Negative weights can
            // overshoot: at f = 0.5 along one axis, taps 0, 255, 255, 255 give about 279, which is
            // why the value goes through storeClamped.
            for (int k = 0; k < nc; ++k)
                out_[std::size_t(k)][o] = storeClamped<T>(acc[k]);
        });
    }

    // The single-channel counterpart of computeTile. It has no alpha and no fast path, and outside
    // coverage it blends toward fill instead of a background.
    void computeChannelTile(const DataChannel& source, DataChannel::TileReadWrite& writer, const TilePart& tp,
                            const Matrix3x3& toSource, T fill)
    {
        readChannel(source, tp.fetch, samples_);
        const int w = tp.fetch.width(), h = tp.fetch.height();
        int rw = w, rh = h;
        if (box_.reduce()) {
            rw = (w + box_.bx - 1) / box_.bx;
            rh = (h + box_.by - 1) / box_.by;
            // The interleaved form with one channel, chosen over boxReduce because it keeps the
            // row stride w that the tap index below relies on.
            boxReduceInterleaved(box_.bx, box_.by, w, h, samples_.data(), sums_, 1);
        }
        writer.switchTo(tp.tileNum);
        T* out = writer.template dataAs<T>();
        const T* s = samples_.data();
        const double L = tp.fetch.left, Tp = tp.fetch.top, bx = box_.bx, by = box_.by;
        const int W = source.width(), H = source.height();
        for (int y = tp.part.top; y < tp.part.bottom; ++y)
            for (int x = tp.part.left; x < tp.part.right; ++x) {
                const DPoint p = toSource.map({x + 0.5, y + 0.5});
                const double X = p.x, Y = p.y;
                if (!(X >= -bx && X <= W + bx && Y >= -by && Y <= H + by))
                    continue;
                int i, j;
                float fx, fy;
                splitFloor(float((X - 0.5 - L) / bx), i, fx);
                splitFloor(float((Y - 0.5 - Tp) / by), j, fy);
                if (i < -1 || i > rw || j < -1 || j > rh)
                    continue;
                const bool border = i < 1 || i >= rw - 2 || j < 1 || j >= rh - 2;
                float wx[4], wy[4];
                cubicWeights(fx, wx);
                cubicWeights(fy, wy);
                float v = 0;
                for (int r = 0; r < 4; ++r) {
                    const int rr = std::clamp(j - 1 + r, 0, rh - 1);
                    for (int c = 0; c < 4; ++c) {
                        const int cc = std::clamp(i - 1 + c, 0, rw - 1);
                        v += float(s[std::size_t(rr) * std::size_t(w) + std::size_t(cc)]) * (wx[c] * wy[r]);
                    }
                }
                if (border) {
                    const double o = box_.coverage(toSource, x, y, X, Y, W, H);
                    // With fill 0, v 200 and coverage 0.25 the result is 50. Zero coverage writes
                    // fill itself, whereas computeTile leaves such a pixel untouched.
                    v = float(o == 0 ? double(fill) : double(fill) * (1 - o) + o * v);
                }
                T result;
                if constexpr (std::is_floating_point_v<T>)
                    result = clampFloat_ ? storeClamped<T>(v) : v;
                else
                    result = store<T>(v);
                out[tp.offset(x, y)] = result;
            }
    }

private:
    bool clampFloat_;
    // Set by prepare or prepareChannel and read by every later step; the fetch margin and the tile
    // methods must use the same factors.
    BoxFactors box_;
    DataStorage::PixelFormat format_;
    // Both are reduced in place, so after that only the first rw columns of the first rh rows hold
    // valid samples.
    std::vector<T> samples_, alpha_;
    std::vector<typename Elem<T>::Sum> sums_;
    std::vector<float> valueSums_, weightSums_, acc_;
    // Borrowed pointers into the writers' current tile, one per channel, valid until the writers
    // are switched again.
    std::vector<T*> out_;
};

} // namespace

template <class T>
bool resampleBicubic(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                     const Matrix3x3& toSource, ProgressData* progress, const T* background)
{
    // The family lives for one call, so its buffers are reused from tile to tile and released at
    // the end. The clamp flag keeps its default because computeTile doesn't read it.
    BicubicFamily<T> family;
    return runPlane<T>(family, source, destination, rect, toSource, progress, background);
}

template <class T>
bool resampleChannelBicubic(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                            const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill,
                            bool clampFloat)
{
    BicubicFamily<T> family(clampFloat);
    return runChannel<T>(family, source, destination, sourceBounds, rect, toSource, progress, fill, true);
}

// The templates are defined in this file, so callers can link only to these three element types.
template bool resampleBicubic<std::uint8_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                            ProgressData*, const std::uint8_t*);
template bool resampleBicubic<std::uint16_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                             ProgressData*, const std::uint16_t*);
template bool resampleBicubic<float>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                     ProgressData*, const float*);
template bool resampleChannelBicubic<std::uint8_t>(const DataChannel&, DataChannel&, const IRect&,
                                                   const IRect&, const Matrix3x3&, ProgressData*,
                                                   std::uint8_t, bool);
template bool resampleChannelBicubic<std::uint16_t>(const DataChannel&, DataChannel&, const IRect&,
                                                    const IRect&, const Matrix3x3&, ProgressData*,
                                                    std::uint16_t, bool);
template bool resampleChannelBicubic<float>(const DataChannel&, DataChannel&, const IRect&, const IRect&,
                                            const Matrix3x3&, ProgressData*, float, bool);

} // namespace Orvik::Document::Detail
