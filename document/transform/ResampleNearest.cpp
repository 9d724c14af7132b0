// Nearest neighbour: every destination pixel takes the sample of the source
// pixel holding its mapped centre; no weights, no reduction, no coverage.

#include "document/transform/ResampleFrame.h"

namespace Orvik::Document::Detail {

namespace {

using namespace Frame;

// Holds the per-tile work that runPlane and runChannel drive. The vectors below are scratch space
// kept between tiles, so two tiles must not be computed at once on one object.
template <class T> class NearestFamily {
public:
    static constexpr std::uint32_t kMask = DataStorage::kColorGroupMask;

    // Must run before computeTile: the cached flag decides both how positions are stepped and what
    // an unreachable opaque pixel receives.
    void prepare(const PlaneJob<T>& job) { projective_ = weakProjective(job.toSource); }
    void prepareChannel(const Matrix3x3& toSource, const Matrix3x3&)
    {
        projective_ = weakProjective(toSource);
    }
    // One extra pixel on each side lets a centre that rounds just past the edge still land in the
    // fetched block: {10, 10, 20, 20} becomes {9, 9, 21, 21}.
    IRect fetchRect(const IRect& r) const { return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}; }

    void computeTile(PlaneJob<T>& job, const TilePart& tp)
    {
        using E = Elem<T>;
        const std::size_t n = job.ids.size();
        buffers_.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            readChannel(*job.sourceChannels[k], tp.fetch, buffers_[k]);
        // Without useAlpha this buffer keeps values of an earlier tile, so it may only be read
        // behind the same test.
        if (tp.useAlpha)
            readChannel(*job.sourceAlpha, tp.fetch, alpha_);
        out_.resize(n);
        in_.resize(n);
        // Pointers are collected only after all reads are done, since filling a vector can move
        // its storage.
        for (std::size_t k = 0; k < n; ++k) {
            job.writers[k].switchTo(tp.tileNum);
            out_[k] = job.writers[k].template dataAs<T>();
            in_[k] = buffers_[k].data();
        }
        // Stays null when the destination alpha is not written; partly transparent samples are
        // then blended with the background instead.
        T* outAlpha = nullptr;
        if (tp.writeAlpha) {
            job.alphaWriter.switchTo(tp.tileNum);
            outAlpha = job.alphaWriter.template dataAs<T>();
        }
        const int fw = tp.fetch.width(), fh = tp.fetch.height();
        const bool projective = projective_;
        forEachPosition(tp.part, job.toSource, !projective, [&](int x, int y, double X, double Y) {
            // Both start at zero because a failed roundIndex for X skips the one for Y, and the
            // subtractions below still run.
            int c = 0, r = 0;
            bool inside = roundIndex(X, c) && roundIndex(Y, r);
            c -= tp.fetch.left;
            r -= tp.fetch.top;
            inside = inside && c >= 0 && c < fw && r >= 0 && r < fh;
            const int o = tp.offset(x, y);
            // The buffers are row by row, fw wide: with fw = 12, c = 3 and r = 2 the index is 27.
            // Outside the block the value is meaningless, so each read below depends on inside.
            const std::size_t i = std::size_t(c) + std::size_t(fw) * std::size_t(r);
            if (tp.opaque) {
                // A projective opaque tile marks the pixels it cannot reach
                // with the middle value rather than leave the pre-fill.
                for (std::size_t k = 0; k < n; ++k)
                    if (inside)
                        out_[k][o] = in_[k][i];
                    else if (projective)
                        out_[k][o] = E::kMiddle;
                return;
            }
            // An unreachable pixel keeps what the destination tile already holds, as does a fully
            // transparent one below.
            if (!inside)
                return;
            // Without source alpha each reachable pixel counts as fully opaque.
            const T v = tp.useAlpha ? alpha_[i] : E::kMax;
            if (v == T(0))
                return;
            // Colour is stored unblended here because its alpha is stored beside it.
            if (outAlpha) {
                outAlpha[o] = v;
                for (std::size_t k = 0; k < n; ++k)
                    out_[k][o] = in_[k][i];
            } else if (v == E::kMax) {
                for (std::size_t k = 0; k < n; ++k)
                    out_[k][o] = in_[k][i];
            } else {
                // The only place that reads the background, which needs one value per colour
                // channel in the order of job.ids.
                for (std::size_t k = 0; k < n; ++k)
                    out_[k][o] = E::blend(in_[k][i], job.background[k], v);
            }
        });
    }

    // Same lookup for a single channel, with neither alpha nor blending. Unreachable positions are
    // skipped, so they keep the tile's present content; the unnamed last argument is not used
    // here. The stepping relies on prepareChannel having set projective_.
    void computeChannelTile(const DataChannel& source, DataChannel::TileReadWrite& writer, const TilePart& tp,
                            const Matrix3x3& toSource, T)
    {
        buffers_.resize(1);
        readChannel(source, tp.fetch, buffers_[0]);
        writer.switchTo(tp.tileNum);
        T* out = writer.template dataAs<T>();
        const T* in = buffers_[0].data();
        const int fw = tp.fetch.width(), fh = tp.fetch.height();
        forEachPosition(tp.part, toSource, !projective_, [&](int x, int y, double X, double Y) {
            int c = 0, r = 0;
            if (!roundIndex(X, c) || !roundIndex(Y, r))
                return;
            c -= tp.fetch.left;
            r -= tp.fetch.top;
            if (c >= 0 && c < fw && r >= 0 && r < fh)
                out[tp.offset(x, y)] = in[std::size_t(c) + std::size_t(fw) * std::size_t(r)];
        });
    }

private:
    bool projective_ = false;
    std::vector<std::vector<T>> buffers_;
    std::vector<T> alpha_;
    // Valid for the current tile only: computeTile takes new pointers after every switchTo.
    std::vector<T*> out_;
    std::vector<const T*> in_;
};

} // namespace

// The family lives on the stack, so separate calls share no scratch buffers.
template <class T>
bool resampleNearest(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                     const Matrix3x3& toSource, ProgressData* progress, const T* background)
{
    NearestFamily<T> family;
    return runPlane<T>(family, source, destination, rect, toSource, progress, background);
}

template <class T>
bool resampleChannelNearest(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                            const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill)
{
    NearestFamily<T> family;
    return runChannel<T>(family, source, destination, sourceBounds, rect, toSource, progress, fill, true);
}

// The template bodies are visible only in this source file, so other files can link just the
// element types instantiated here. A new sample type needs its own line for both functions.
template bool resampleNearest<std::uint8_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                            ProgressData*, const std::uint8_t*);
template bool resampleNearest<std::uint16_t>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                             ProgressData*, const std::uint16_t*);
template bool resampleNearest<float>(const PixelPlane&, PixelPlane&, const IRect&, const Matrix3x3&,
                                     ProgressData*, const float*);
template bool resampleChannelNearest<std::uint8_t>(const DataChannel&, DataChannel&, const IRect&,
                                                   const IRect&, const Matrix3x3&, ProgressData*,
                                                   std::uint8_t);
template bool resampleChannelNearest<std::uint16_t>(const DataChannel&, DataChannel&, const IRect&,
                                                    const IRect&, const Matrix3x3&, ProgressData*,
                                                    std::uint16_t);
template bool resampleChannelNearest<float>(const DataChannel&, DataChannel&, const IRect&, const IRect&,
                                            const Matrix3x3&, ProgressData*, float);

} // namespace Orvik::Document::Detail
