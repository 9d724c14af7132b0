/*
 * Drives a resample of a pixel plane or a lone channel and leaves the kernel to a family type
 * given as template argument. runPlane and runChannel map a tile's target part back to a source
 * rectangle, let the family widen it, and settle empty or uniform tiles themselves. The rest goes
 * to the family as a TilePart, for planes together with the PlaneJob. The pre-fill has to come
 * before the tiles, since skipped tiles and pixels rely on it, and the family's factors before its
 * fetch rectangle.
 */
#pragma once
// The frame the three resampling families share: clipping, pre-fill, the
// 64x64 destination tiles with their transparent/opaque/uniform shortcuts,
// progress and cancelling. A family supplies its box factors, its fetch
// rectangle and the pixels of a tile. Private to document/transform.

#include "document/transform/Resample.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Orvik::Document::Detail::Frame {

// Also the row stride of TilePart::offset, so it has to match the storage tiles of DataChannel.
constexpr int kTile = 64;
constexpr double kEps = Matrix3x3::kEpsilon;

template <class T> struct Elem;
template <> struct Elem<std::uint8_t> {
    static constexpr int kType = DataStorage::kTypeUInt8;
    static constexpr std::uint8_t kMax = 255;
    static constexpr std::uint8_t kMiddle = 127;
    using Sum = std::uint64_t;
    static float unit(std::uint8_t a) { return float(a) / 255.0f; }
    static std::uint8_t blend(std::uint8_t s, std::uint8_t b, std::uint8_t v)
    {
        // v = 255 gives s and v = 0 gives b; the division cuts the fraction. With s = 200, b = 100
        // and v = 128 it is 38300 / 255, so 150.
        return std::uint8_t((unsigned(b) * (255u - v) + unsigned(s) * v) / 255u);
    }
};
template <> struct Elem<std::uint16_t> {
    static constexpr int kType = DataStorage::kTypeUInt16;
    static constexpr std::uint16_t kMax = 65535;
    static constexpr std::uint16_t kMiddle = 32767;
    using Sum = std::uint64_t;
    static float unit(std::uint16_t a) { return float(a) / 65535.0f; }
    static std::uint16_t blend(std::uint16_t s, std::uint16_t b, std::uint16_t v)
    {
        return std::uint16_t((std::uint64_t(b) * (65535u - v) + std::uint64_t(s) * v) / 65535u);
    }
};
template <> struct Elem<float> {
    static constexpr int kType = DataStorage::kTypeFloat;
    static constexpr float kMax = 1.0f;
    static constexpr float kMiddle = 0.5f;
    using Sum = float;
    static float unit(float a) { return a; }
    static float blend(float s, float b, float v) { return v * s + (1 - v) * b; }
};

// Integer results: rounded half away from zero and saturated (NaN gives 0);
// float results as computed.
template <class T> T store(double v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return T(v);
    } else {
        if (!(v > 0))
            return 0;
        const double r = v + 0.5;
        // The bound is tested before the cast, because converting a double beyond the range of T
        // is undefined. For 8 bits 254.6 becomes 255.1 and saturates, while 254.4 becomes 254.9
        // and is cut to 254.
        return r >= double(Elem<T>::kMax) ? Elem<T>::kMax : T(r);
    }
}
// The same, with float results clamped to [0, 1].
template <class T> T storeClamped(double v)
{
    if constexpr (std::is_floating_point_v<T>)
        return v > 1.0 ? 1.0f : (v > 0.0 ? T(v) : 0.0f);
    else
        return store<T>(v);
}

inline bool weakProjective(const Matrix3x3& m)
{
    // With both terms near zero the mapping is affine: equal destination steps give equal source
    // steps, which the stepping in forEachPosition and the fixed box factors rely on.
    return std::fabs(m(0, 2)) > kEps || std::fabs(m(1, 2)) > kEps;
}

// Finite, invertible transforms only: anything else gives NaN positions.
inline bool usableTransform(const Matrix3x3& toSource, const Matrix3x3& toTarget)
{
    // The determinant is tested for finiteness as well, since products of finite entries can
    // overflow; toTarget is tested because an inverse can overflow too.
    const double det = toSource.determinant();
    return toSource.isFinite() && std::isfinite(det) && std::fabs(det) > 1e-12 && toTarget.isFinite();
}

// Round half away from zero of a position, false when it is far outside any
// buffer (or not finite).
inline bool roundIndex(double v, int& out)
{
    if (!(v > -1e9 && v < 1e9))
        return false;
    out = int(v < 0 ? v - 0.5 : v + 0.5);
    return true;
}

// f(x, y, X, Y) for every pixel of part, rows top to bottom, with (X, Y) the
// mapped centre minus 0.5. Stepping adds per-column and per-row steps taken
// from three mapped centres instead of mapping every pixel.
template <class F> void forEachPosition(const IRect& part, const Matrix3x3& m, bool stepping, F&& f)
{
    if (stepping) {
        // The centres are those of the first pixel, the last in its row and the last in its
        // column, which lie w - 1 and h - 1 steps away. An offset of 31.5 over 64 columns gives a
        // step of 0.5.
        DPoint p0 = m.map({part.left + 0.5, part.top + 0.5});
        DPoint p1 = m.map({part.right - 0.5, part.top + 0.5});
        DPoint p2 = m.map({part.left + 0.5, part.bottom - 0.5});
        p0 = {p0.x - 0.5, p0.y - 0.5};
        p1 = {p1.x - 0.5, p1.y - 0.5};
        p2 = {p2.x - 0.5, p2.y - 0.5};
        const int w = part.width(), h = part.height();
        const DPoint cs = w > 1 ? DPoint{(p1.x - p0.x) / (w - 1), (p1.y - p0.y) / (w - 1)} : DPoint{};
        const DPoint rs = h > 1 ? DPoint{(p2.x - p0.x) / (h - 1), (p2.y - p0.y) / (h - 1)} : DPoint{};
        DPoint row = p0;
        for (int y = part.top; y < part.bottom; ++y) {
            DPoint p = row;
            for (int x = part.left; x < part.right; ++x) {
                f(x, y, p.x, p.y);
                p.x += cs.x;
                p.y += cs.y;
            }
            row.x += rs.x;
            row.y += rs.y;
        }
        return;
    }
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
            const DPoint p = m.map({x + 0.5, y + 0.5});
            f(x, y, p.x - 0.5, p.y - 0.5);
        }
}

// Box factors from the footprint of one destination pixel; projective
// transforms are not reduced (their footprint changes per pixel).
struct BoxFactors {
    bool projective = false;
    double fx = 1, fy = 1; // footprint in source pixels
    int bx = 1, by = 1;
    bool reduce() const { return bx >= 2 || by >= 2; }

    void compute(const Matrix3x3& toSource, const Matrix3x3& toTarget)
    {
        projective = weakProjective(toSource);
        // Leaves the factors at their defaults on a fresh object, so reduce() is false and the
        // source is sampled at full size.
        if (projective)
            return;
        // The scale is inverted into source pixels per destination pixel: 0.3 gives fx = 3.33 and
        // bx = 3, while 2 gives fx = 0.5 and bx = 1. A vanishing scale counts as 1 to avoid
        // dividing by zero. The unrounded fx and fy serve coverage.
        const DPoint s = toTarget.scaleFactors();
        fx = std::fabs(s.x) <= kEps ? 1.0 : 1.0 / s.x;
        fy = std::fabs(s.y) <= kEps ? 1.0 : 1.0 / s.y;
        bx = std::max(1, int(std::min(std::fabs(fx), 1e6)));
        by = std::max(1, int(std::min(std::fabs(fy), 1e6)));
    }

    // Grown by the margin, edges moved outwards onto the block grid.
    IRect fetchRect(const IRect& r, int marginX, int marginY) const
    {
        IRect f{r.left - marginX, r.top - marginY, r.right + marginX, r.bottom + marginY};
        if (!reduce())
            return f;
        // For b = 4 an edge at 13 moves down to 12 or up to 16. A negative edge has a remainder of
        // zero or less and stays put; runPlane and runChannel clip to the source afterwards.
        auto down = [](int& v, int b) {
            if (b >= 2 && v % b > 0)
                v -= v % b;
        };
        auto up = [](int& v, int b) {
            if (b >= 2 && v % b > 0)
                v += b - v % b;
        };
        // The grid starts at source coordinate 0 whatever the tile, so neighbouring tiles average
        // the same blocks along their common border.
        down(f.left, bx);
        up(f.right, bx);
        down(f.top, by);
        up(f.bottom, by);
        return f;
    }

    // How much of a border pixel's footprint lies inside the source (w x h).
    double coverage(const Matrix3x3& toSource, int x, int y, double X, double Y, int w, int h) const
    {
        // X and Y must be the mapped pixel centre without the 0.5 shift. A projective footprint
        // has no fixed size, so it is measured as the distance to the mapped centres of the right
        // and lower neighbours, capped at 1.
        double fX = fx, fY = fy;
        if (projective) {
            const DPoint px = toSource.map({x + 1.5, y + 0.5});
            const DPoint py = toSource.map({x + 0.5, y + 1.5});
            fX = std::min(1.0, std::hypot(px.x - X, px.y - Y));
            fY = std::min(1.0, std::hypot(py.x - X, py.y - Y));
        }
        // The footprint spans p - f / 2 to p + f / 2, and over is the share of it beyond an edge.
        // p = 0.25 with f = 1 reaches -0.25, so 0.75 remains.
        auto axis = [](double p, double f, int size) {
            double over = 0;
            if (float(p - f / 2) < 0.0f)
                over = (0 - (p - f / 2)) / f;
            if (float(p + f / 2) > float(size))
                over = ((p + f / 2) - size) / f;
            return std::clamp(1.0 - over, 0.0, 1.0);
        };
        return axis(X, fX, w) * axis(Y, fY, h);
    }
};

// What a family sees of one plane call.
template <class T> struct PlaneJob {
    const PixelPlane* source = nullptr;
    Matrix3x3 toSource, toTarget;
    // ids, sourceChannels, destChannels, background and writers are parallel: index k means the
    // same channel in each of them.
    std::vector<int> ids; // colour channels, ascending id
    std::vector<const DataChannel*> sourceChannels;
    std::vector<DataChannel*> destChannels;
    const DataChannel* sourceAlpha = nullptr;
    DataChannel* destAlpha = nullptr;
    // False without a source alpha, and also when that alpha is uniformly at its maximum, as
    // weighting would then change nothing.
    bool alphaMatters = false;
    bool destHasAlpha = false;
    std::vector<T> background;
    std::vector<DataChannel::TileReadWrite> writers;
    DataChannel::TileReadWrite alphaWriter;
};

struct TilePart {
    IRect part; // destination pixels to compute
    IRect cell; // the 64x64 cell holding them
    int tileNum = 0;
    IRect fetch; // source samples to read, clipped to the source
    // Set when the fetch lies wholly in the source and alpha there is absent or uniformly at
    // maximum, so neither coverage nor weighting is needed.
    bool opaque = false;
    bool useAlpha = false;   // weight by the source alpha (mixed tile, alpha matters)
    bool writeAlpha = false; // write the destination alpha (mixed tile with one)
    // Counted from the cell, not from part: pixel (70, 2) in the cell at (64, 0) is 2 * 64 + 6 =
    // 134.
    int offset(int x, int y) const { return (y - cell.top) * kTile + (x - cell.left); }
};

inline void fillPart(DataChannel& ch, const IRect& part, const IRect& cell, int tileNum, const void* v)
{
    // A part that covers its cell can be filled as a whole tile; at the rim of the rectangle the
    // other pixels of the tile must stay untouched, hence fillRect.
    if (part == cell)
        ch.fillTile(tileNum, v);
    else
        ch.fillRect(part, v);
}

inline int clampedArea(const IRect& r)
{
    const long long a = (long long)r.width() * r.height();
    return a > INT_MAX ? INT_MAX : int(a);
}

// Returns true when the rectangle is done or there is nothing to draw, false when the input is
// refused or progress is cancelled. A cancel leaves the destination partly written.
template <class T, class Family>
bool runPlane(Family& family, const PixelPlane& source, PixelPlane& destination, const IRect& rectIn,
              const Matrix3x3& toSource, ProgressData* progress, const T* background)
{
    using E = Elem<T>;
    const IRect rect = rectIn.intersected(destination.rect());
    if (rect.isEmpty())
        return true;

    PlaneJob<T> job;
    job.source = &source;
    job.toSource = toSource;
    job.toTarget = toSource.inverted();
    for (int id : source.getChannels(Family::kMask & ~(1u << DataStorage::kChAlpha)))
        job.ids.push_back(id);
    // Refuse what would read or write out of bounds, before anything changes.
    if (!usableTransform(toSource, job.toTarget))
        return false;
    // The samples are later accessed as T without conversion, so the types must match and the
    // target channel must exist.
    for (int id : job.ids)
        if (source.getChannelType(id) != E::kType || !destination.hasChannel(id) ||
            destination.getChannelType(id) != E::kType)
            return false;
    const bool sourceHasAlpha = source.hasChannel(DataStorage::kChAlpha);
    job.destHasAlpha = destination.hasChannel(DataStorage::kChAlpha);
    if ((sourceHasAlpha && source.getChannelType(DataStorage::kChAlpha) != E::kType) ||
        (job.destHasAlpha && destination.getChannelType(DataStorage::kChAlpha) != E::kType))
        return false;

    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(clampedArea(rect));

    if (sourceHasAlpha) {
        job.sourceAlpha = source.getChannel(DataStorage::kChAlpha);
        T v{};
        job.alphaMatters = !(job.sourceAlpha->isUniform(&v) && v == E::kMax);
    }
    const std::size_t n = job.ids.size();
    for (std::size_t k = 0; k < n; ++k) {
        job.background.push_back(background ? background[k] : E::kMax);
        job.sourceChannels.push_back(source.getChannel(job.ids[k]));
        job.destChannels.push_back(destination.getWritableChannel(job.ids[k]));
    }
    // The pre-fill is the final result wherever a tile or pixel is skipped. With a destination
    // alpha just alpha is filled, and the colours beneath skipped pixels keep their former values.
    if (job.destHasAlpha) {
        job.destAlpha = destination.getWritableChannel(DataStorage::kChAlpha);
        job.destAlpha->fillRect(rect, nullptr);
    } else {
        for (std::size_t k = 0; k < n; ++k)
            job.destChannels[k]->fillRect(rect, &job.background[k]);
    }
    for (std::size_t k = 0; k < n; ++k)
        job.writers.emplace_back(job.destChannels[k], -1);
    if (job.destHasAlpha)
        job.alphaWriter = DataChannel::TileReadWrite(job.destAlpha, -1);

    const IRect srcBounds = source.rect();
    if (sourceRectFor(rect, srcBounds, toSource, job.toTarget).intersected(srcBounds).isEmpty())
        return true;
    family.prepare(job);

    std::vector<T> uniform(n);
    const int tilesX = destination.tilesX();
    for (int cy = rect.top / kTile; cy * kTile < rect.bottom; ++cy) {
        for (int cx = rect.left / kTile; cx * kTile < rect.right; ++cx) {
            TilePart tp;
            tp.cell = {cx * kTile, cy * kTile, cx * kTile + kTile, cy * kTile + kTile};
            tp.part = tp.cell.intersected(rect);
            tp.tileNum = cx + cy * tilesX;
            const int area = tp.part.width() * tp.part.height();
            // Skipped tiles advance by their area too, so that the steps add up to the count set
            // above.
            auto advance = [&] {
                if (progress)
                    progress->advance(area);
            };
            const IRect srcRect = sourceRectFor(tp.part, srcBounds, toSource, job.toTarget);
            if (srcRect.intersected(srcBounds).isEmpty()) {
                advance();
                continue;
            }
            const IRect fetch = family.fetchRect(srcRect);
            bool opaque = false;
            // The shortcuts require the whole fetch, margin included, inside the source; otherwise
            // border pixels may have to fade.
            if (srcBounds.contains(fetch)) {
                if (job.alphaMatters) {
                    T v{};
                    // Uniform zero alpha leaves the pre-fill, and maximum alpha makes the tile
                    // opaque. A value in between still needs computeTile for the colours.
                    if (job.sourceAlpha->isUniform(fetch, &v)) {
                        if (v == T(0)) {
                            advance();
                            continue;
                        }
                        if (job.destHasAlpha)
                            fillPart(*job.destAlpha, tp.part, tp.cell, tp.tileNum, &v);
                        opaque = v == E::kMax;
                    }
                } else {
                    opaque = true;
                    if (job.destHasAlpha) {
                        const T v = E::kMax;
                        fillPart(*job.destAlpha, tp.part, tp.cell, tp.tileNum, &v);
                    }
                }
                if (opaque) {
                    // Averaging equal samples gives the same value, so the tile can be filled
                    // directly. The loop stops at the first mixed channel, and uniform is then not
                    // used.
                    bool allUniform = true;
                    for (std::size_t k = 0; k < n && allUniform; ++k)
                        allUniform = job.sourceChannels[k]->isUniform(fetch, &uniform[k]);
                    if (allUniform) {
                        for (std::size_t k = 0; k < n; ++k)
                            fillPart(*job.destChannels[k], tp.part, tp.cell, tp.tileNum, &uniform[k]);
                        advance();
                        continue;
                    }
                }
            }
            tp.fetch = fetch.intersected(srcBounds);
            tp.opaque = opaque;
            tp.useAlpha = job.alphaMatters && !opaque;
            tp.writeAlpha = job.destHasAlpha && !opaque;
            family.computeTile(job, tp);
            if (progress) {
                if (progress->isCancelled())
                    return false;
                advance();
            }
        }
    }
    return true;
}

// uniformCountsStep: whether the whole-rectangle uniform fill counts as one
// progress step (nearest and bicubic) or leaves the record alone (bilinear).
template <class T, class Family>
bool runChannel(Family& family, const DataChannel& source, DataChannel& destination,
                const IRect& sourceBounds, const IRect& rectIn, const Matrix3x3& toSource,
                ProgressData* progress, T fill, bool uniformCountsStep)
{
    using E = Elem<T>;
    const IRect rect = rectIn.intersected(destination.rect());
    if (rect.isEmpty())
        return true;
    if (source.type() != E::kType || destination.type() != E::kType)
        return false;
    const Matrix3x3 toTarget = toSource.inverted();
    if (!usableTransform(toSource, toTarget))
        return false;
    const IRect srcBounds = source.rect();
    // sourceBounds goes into the mapping while source.rect() limits what is read, so the two are
    // kept apart.
    const IRect whole = sourceRectFor(rect, sourceBounds, toSource, toTarget);
    if (whole.isEmpty() || whole.intersected(srcBounds).isEmpty()) {
        destination.fillRect(rect, &fill);
        return true;
    }
    T v{};
    // Settled before the stage and step count are set up, so the progress record changes only if
    // uniformCountsStep asks for it.
    if (srcBounds.contains(whole) && source.isUniform(whole, &v)) {
        if (progress && uniformCountsStep)
            progress->setStepCount(1);
        destination.fillRect(rect, &v);
        if (progress && uniformCountsStep)
            progress->step();
        return true;
    }
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(clampedArea(rect));
    // Pixels and tiles skipped below keep this value, and the bilinear family blends partly
    // covered pixels with it.
    destination.fillRect(rect, &fill);
    family.prepareChannel(toSource, toTarget);
    DataChannel::TileReadWrite writer(&destination, -1);
    for (int cy = rect.top / kTile; cy * kTile < rect.bottom; ++cy) {
        for (int cx = rect.left / kTile; cx * kTile < rect.right; ++cx) {
            TilePart tp;
            tp.cell = {cx * kTile, cy * kTile, cx * kTile + kTile, cy * kTile + kTile};
            tp.part = tp.cell.intersected(rect);
            tp.tileNum = destination.tileNumber(cx, cy);
            const int area = tp.part.width() * tp.part.height();
            const IRect srcRect = sourceRectFor(tp.part, sourceBounds, toSource, toTarget);
            if (srcRect.intersected(srcBounds).isEmpty()) {
                if (progress)
                    progress->advance(area);
                continue;
            }
            const IRect fetch = family.fetchRect(srcRect);
            // A fetch reaching past the source is not filled directly even if its samples are
            // uniform, since border pixels may have to mix with fill.
            if (srcBounds.contains(fetch) && source.isUniform(fetch, &v)) {
                fillPart(destination, tp.part, tp.cell, tp.tileNum, &v);
                if (progress)
                    progress->advance(area);
                continue;
            }
            tp.fetch = fetch.intersected(srcBounds);
            family.computeChannelTile(source, writer, tp, toSource, fill);
            if (progress) {
                if (progress->isCancelled())
                    return false;
                progress->advance(area);
            }
        }
    }
    return true;
}

// Reads one channel's samples of r into buffer (row stride r.width()).
template <class T> void readChannel(const DataChannel& ch, const IRect& r, std::vector<T>& buffer)
{
    buffer.resize(std::size_t(r.width()) * std::size_t(r.height()));
    // The last argument is the row length in bytes: 100 float samples make 400.
    DataStorage::getData(ch, r, buffer.data(), unsigned(r.width() * sizeof(T)));
}

} // namespace Orvik::Document::Detail::Frame
