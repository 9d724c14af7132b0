/*
 * Paints a region of a plane with a gradient, walking it in tiles of 64 by 64 pixels. The
 * constructor does the work that is the same for all pixels: it converts the stops to samples in
 * the plane's format, opens a writer per channel and scales the geometry to the level. After that
 * renderRegion goes through rectangles, tiles and pixels, turning a position into a parameter, the
 * parameter into a pair of stops, and their mix into a stored sample. The last segment found is
 * kept between pixels, so one renderer must not serve two threads at once.
 */
#pragma once
// The per-type gradient renderer behind fillGradient (GradientFill.h):
// one instance per plane element type, its tile loop per mask element type.
// Private to color/; each GradientFill<type>.cpp instantiates one plane type.

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "color/GradientFill.h"
#include "platform/CrtRandom.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Orvik::DataStorage::GradientDetail {

// Ids 1..30: every channel the fill writes.
constexpr std::uint32_t kFilledChannels = 0x7FFFFFFEu;
constexpr double kPi = 3.14159265358979323846;

template <class T> T storeSample(double value, bool dither)
{
    if constexpr (std::is_integral_v<T>) {
        constexpr float top = float(std::numeric_limits<T>::max());
        float v = float(value);
        // The offset runs from -0.4 to 0.4 in steps of 0.08, too little to move a whole number:
        // 100 stays 100 after rounding, while 100.3 becomes 101 for the three largest of the
        // eleven offsets.
        if (dither)
            v += float(Platform::crtRand() % 11 - 5) / 5.0f * 0.4f;
        // NaN must leave here, as it would pass both range tests below and converting it to an
        // integer is undefined.
        if (!(v == v))
            return T(0);
        const float r = v < 0.0f ? v - 0.5f : v + 0.5f;
        if (r <= 0.0f)
            return T(0);
        // Clamping comes before the cast because a float outside T's range has no defined
        // conversion.
        if (r >= top)
            return T(top);
        return T(r);
    } else {
        // Double planes pass through float as well, so they carry no more than float precision.
        const float v = float(value);
        return T(v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f); // NaN too
    }
}

template <class T> class GradientRenderer {
public:
    GradientRenderer(PixelPlane& plane, const GradientData& gradient, const GradientFill& geometry, int level,
                     bool overwrite)
        : gradient_(gradient), geometry_(geometry), width_(plane.width()), height_(plane.height())
    {
        s_ = float(gradient_.smoothness) * 0.01f;
        anyColorDisabled_ = !gradient_.allColorsEnabled();
        anyOpacityDisabled_ = !gradient_.allOpacityEnabled();
        // Each level halves the coordinates: at level 2 the scale is 0.25, and a start at x = 400
        // moves to 100.
        levelScale_ = level > 0 ? std::pow(0.5f, float(level)) : 1.0f;
        for (const GradientData::Stop& stop : gradient_.stops)
            positions_.push_back(stop.position);

        const PixelFormat format = plane.getPixelFormat(ChannelSet(kFilledChannels));
        channels_ = format.count();
        alphaIndex_ = format.indexOf(kChAlpha);
        // Needs channels_ and alphaIndex_, which size the table's rows and place alpha in them.
        buildTable(plane, format);

        // Writers follow the format's order, so index c means the same channel in writers_, in a
        // table row and in renderTile's out array.
        for (int i = 0; i < channels_; ++i) {
            const int id = format.entry(i).id;
            DataChannel* channel = overwrite ? plane.getChannelForOverwrite(id) : plane.getWritableChannel(id);
            writers_.emplace_back(channel);
        }

        const double gx = (geometry_.endX - geometry_.startX) * double(levelScale_);
        const double gy = (geometry_.endY - geometry_.startY) * double(levelScale_);
        const double lengthSquared = gx * gx + gy * gy;
        length_ = std::sqrt(lengthSquared);
        // Dividing by the squared length makes the dot product with (vx_, vy_) run from 0 at the
        // start to 1 at the end. From x = 10 to x = 110, vx_ is 0.01, and x = 60 gives 50 * 0.01 =
        // 0.5. Coincident ends leave the vector at zero, which parameterAt catches through
        // length_.
        if (lengthSquared > 0.0) {
            vx_ = gx / lengthSquared;
            vy_ = gy / lengthSquared;
        }
        theta0_ = std::atan2(vy_, vx_);
        originX_ = geometry_.startX * double(levelScale_);
        originY_ = geometry_.startY * double(levelScale_);
    }

    template <class M> void renderRegion(const Region& region, const DataChannel* mask, ProgressData* progress)
    {
        const ProgressStageGuard stage = ProgressData::scopedStage(progress);
        const double area = double(regionArea(region));
        for (const IRect& r : region.rects()) {
            if (progress && progress->isCancelled())
                break;
            // A rectangle's phase is weighted by its share of the region: 100 by 50 pixels out of
            // 20000 count for 0.25.
            if (progress && !progress->isFlat() && area > 0)
                progress->beginPhase(double(r.width()) * double(r.height()) / area);
            const auto tile = [](int v) { return v < 0 ? 0 : v / 64; };
            // The end rounds up and is exclusive: a right edge at 130 gives 3, so columns 0 to 2
            // are visited.
            const auto tileEnd = [](int v) { return v < 0 ? 0 : (v + 63) / 64; };
            const int firstColumn = tile(r.left), firstRow = tile(r.top);
            int endColumn = tileEnd(r.right), endRow = tileEnd(r.bottom);
            // A rectangle wholly left of the plane would give no columns; it still gets one, whose
            // clipped square is empty, so nothing is painted but progress takes a step.
            if (endColumn <= firstColumn)
                endColumn = firstColumn + 1;
            if (endRow <= firstRow)
                endRow = firstRow + 1;
            ProgressData::pushTileStage(progress, firstColumn * 64, firstRow * 64, endColumn * 64, endRow * 64);
            const bool cancelled = renderTiles<M>(r, firstColumn, firstRow, endColumn, endRow, mask, progress);
            // The pop comes before the cancel test so that each pushed tile stage is removed on
            // both paths.
            if (progress)
                progress->popStage();
            if (cancelled)
                break;
        }
    }

    // The parameter along the gradient at a pixel's top-left corner.
    double parameterAt(int x, int y) const
    {
        if (!(length_ > 0.0))
            return geometry_.reverse ? 1.0 : 0.0; // no direction: the first stop everywhere
        const double dx = double(x) - originX_;
        const double dy = double(y) - originY_;
        double t = 0.0;
        switch (geometry_.shape) {
        case Linear: t = dx * vx_ + dy * vy_; break;
        case Radial: t = std::sqrt(dx * dx + dy * dy) / length_; break;
        case Angle:
            // The difference of the angles divided by a full turn lies between -1 and 1, and
            // negatives wrap up by one turn. With the gradient pointing along +y, a pixel along +x
            // gives -0.25 and so 0.75.
            t = (std::atan2(dy, dx) - theta0_) / (2.0 * kPi);
            if (t < 0.0)
                t += 1.0;
            break;
        case Reflected: t = std::fabs(dx * vx_ + dy * vy_); break;
        // Sums the distances across and along the axis, so t = 1 traces a square standing on its
        // corner, with one corner at the end point.
        case Diamond: t = std::fabs(dx * vy_ - dy * vx_) + std::fabs(dx * vx_ + dy * vy_); break;
        default: break;
        }
        // Values outside 0..1 are left as they are, since renderPixel sends them to an end stop:
        // 1.3 reversed is -0.3 and takes the first.
        return geometry_.reverse ? 1.0 - t : t;
    }

private:
    // Fills table_ with one row per stop and one column per channel, so channel c of stop s is at
    // s * channels_ + c. Values stay in the plane's own scale, and mixing needs no further colour
    // conversion.
    void buildTable(const PixelPlane& plane, const PixelFormat& format)
    {
        // The cast yields null when the plane's profile is of another class.
        const auto* profile = dynamic_cast<const CMM::cProfile*>(plane.profile().get());
        const CMM::cProfile::ptr_t planeProfile(const_cast<CMM::cProfile*>(profile));
        std::vector<std::uint8_t> pixel(std::size_t(format.pixelSize()) + 16, 0);
        for (const GradientData::Stop& stop : gradient_.stops) {
            std::fill(pixel.begin(), pixel.end(), std::uint8_t(0));
            if (channels_ > 0)
                stop.color.getValues(format, planeProfile, pixel.data(), XFormOptions{});
            for (int c = 0; c < channels_; ++c) {
                T v;
                // Copied by bytes because a channel's offset in the packed pixel need not be
                // aligned for T.
                std::memcpy(&v, pixel.data() + format.offset(c), sizeof(T));
                table_.push_back(double(v));
            }
            // The stop's opacity, a percentage, replaces whatever alpha the colour conversion gave
            // in the row just added. Integer planes truncate: 50 percent is 127 in 8 bits, not
            // 128.
            if (alphaIndex_ >= 0) {
                double& a = table_[table_.size() - std::size_t(channels_) + std::size_t(alphaIndex_)];
                const double o = double(stop.opacity) * 0.01;
                if constexpr (std::is_integral_v<T>)
                    a = std::trunc(o * double(std::numeric_limits<T>::max()));
                else
                    a = o;
            }
        }
    }

    // False when cancelled.
    template <class M>
    bool renderTiles(const IRect& r, int firstColumn, int firstRow, int endColumn, int endRow, const DataChannel* mask,
                     ProgressData* progress)
    {
        // Clipping to the plane lets a region reach past its edges without writing there.
        const IRect clip = r.intersected(IRect{0, 0, planeWidth(), planeHeight()});
        TileIterator maskReader(mask);
        for (int row = firstRow; row < endRow; ++row) {
            for (int column = firstColumn; column < endColumn; ++column) {
                const IRect square =
                    IRect{column * 64, row * 64, column * 64 + 64, row * 64 + 64}.intersected(clip);
                // Skipped tiles are counted too, which keeps the steps in line with the tile
                // bounds pushed by renderRegion.
                if (progress)
                    progress->step();
                const M* maskData = nullptr;
                bool skip = square.isEmpty();
                // An unattached mask tile counts as zero, and a uniform one is settled by its
                // single value. If that value is nonzero, maskData stays null and renderTile
                // paints the whole square. The mask only switches pixels on or off; its strength
                // is not blended.
                if (!skip && mask) {
                    maskReader.moveTo(column, row);
                    if (!maskReader.tile.isAttached()) {
                        skip = true;
                    } else if (maskReader.tile.isUniform()) {
                        M value{};
                        maskReader.tile.value(&value);
                        skip = !(value != M(0));
                    } else {
                        maskData = maskReader.tile.template dataAs<M>();
                    }
                }
                if (!skip)
                    renderTile(column, row, square, maskData);
                // Returning true makes renderRegion drop the remaining rectangles; tiles already
                // painted stay as they are.
                if (progress && progress->isCancelled())
                    return true;
            }
        }
        return false;
    }

    template <class M> void renderTile(int column, int row, const IRect& square, const M* maskData)
    {
        // kFilledChannels has 30 bits set, so 32 entries are enough.
        T* out[32] = {};
        for (int c = 0; c < channels_; ++c) {
            writers_[std::size_t(c)].moveTo(column, row);
            out[c] = writers_[std::size_t(c)].tile.template dataAs<T>();
        }
        for (int y = square.top; y < square.bottom; ++y) {
            // Mask and channel tiles share one row-major layout: pixel (70, 130) is at 2 * 64 + 6
            // = 134 in column 1, row 2.
            const int rowStart = (y & 63) * 64;
            for (int x = square.left; x < square.right; ++x) {
                const int p = rowStart + (x & 63);
                if (maskData && !(maskData[p] != M(0)))
                    continue;
                renderPixel(parameterAt(x, y), out, p);
            }
        }
    }

    void renderPixel(double t, T* const* out, int p)
    {
        const int n = int(positions_.size());
        // Ends, NaN and single-stop gradients copy a table row without dither: the last row for t
        // >= 1, otherwise the first. Past this point there are at least two stops, as findSegment
        // and weight require.
        if (n == 1 || t <= 0.0 || t >= 1.0 || !(t == t)) {
            const double* row = &table_[std::size_t(t >= 1.0 ? n - 1 : 0) * std::size_t(channels_)];
            for (int c = 0; c < channels_; ++c)
                out[c][p] = storeSample<T>(row[c], false);
            return;
        }
        findSegment(t);
        const bool dither = geometry_.dither && std::is_integral_v<T>;
        // At most two spans per pixel: the colour channels' and alpha's.
        const double wColour = weight(t, colorLo_, colorHi_);
        // Alpha needs a weight of its own only when disabled stops have given it a different span
        // from the colours.
        const bool ownAlpha = alphaIndex_ >= 0 && (opacityLo_ != colorLo_ || opacityHi_ != colorHi_);
        const double wAlpha = ownAlpha ? weight(t, opacityLo_, opacityHi_) : wColour;
        const double* loColour = &table_[std::size_t(colorLo_ * channels_)];
        const double* hiColour = &table_[std::size_t(colorHi_ * channels_)];
        for (int c = 0; c < channels_; ++c) {
            double v;
            if (c == alphaIndex_)
                v = table_[std::size_t(opacityLo_ * channels_ + c)] * (1.0 - wAlpha) +
                    table_[std::size_t(opacityHi_ * channels_ + c)] * wAlpha;
            else
                v = loColour[c] * (1.0 - wColour) + hiColour[c] * wColour;
            out[c][p] = storeSample<T>(v, dither);
        }
    }

    // The far stop's weight at t between stops lo and hi; coincident stops
    // give the right one.
    double weight(double t, int lo, int hi) const
    {
        const float span = positions_[std::size_t(hi)] - positions_[std::size_t(lo)];
        const double u = span != 0.0f ? (t - double(positions_[std::size_t(lo)])) / double(span) : 1.0;
        const float uf = float(u);
        // Mixes an ease curve with the straight line by smoothness. At u = 0.25 the curve gives
        // 2.5 * 0.0625 = 0.15625, so half smoothness yields about 0.203.
        return double(s_ * (3.0f - 2.0f * uf) * uf * uf) + double(1.0f - s_) * u;
    }

    // Walks from the previous pixel's segment to the one where t lies above stop i and at or below
    // stop i + 1. Neighbouring pixels mostly need few steps. Positions must be ascending. With
    // stops at 0, 0.5 and 1, t = 0.6 gives segment 1 and t = 0.5 gives segment 0.
    void findSegment(double t)
    {
        const int n = int(positions_.size());
        bool changed = false;
        int i = segment_;
        // The first call must count as a change even if it ends on segment 0, or the spans would
        // not be computed.
        if (i < 0) {
            i = 0;
            changed = true;
        }
        const int before = i;
        if (t <= positions_[std::size_t(i)]) {
            while (i > 0 && t <= positions_[std::size_t(i)])
                --i;
        } else {
            while (i < n - 2 && t > positions_[std::size_t(i + 1)])
                ++i;
        }
        segment_ = i;
        // The spans depend on the segment alone, not on where t lies inside it, so they can be
        // reused.
        if (!changed && i == before)
            return;
        // Widens the segment past stops whose flag is off, halting at the first and last stop even
        // if those are off. With stop 1 disabled out of four, segment 1 blends stops 0 and 2.
        const auto span = [&](bool any, bool GradientData::Stop::*flag, int& lo, int& hi) {
            lo = i;
            hi = i + 1;
            if (!any)
                return;
            while (lo > 0 && (positions_[std::size_t(lo)] >= t || !(gradient_.stops[std::size_t(lo)].*flag)))
                --lo;
            while (hi < n - 1 && (t > positions_[std::size_t(hi)] || !(gradient_.stops[std::size_t(hi)].*flag)))
                ++hi;
        };
        span(anyColorDisabled_, &GradientData::Stop::colorEnabled, colorLo_, colorHi_);
        span(anyOpacityDisabled_, &GradientData::Stop::opacityEnabled, opacityLo_, opacityHi_);
    }

    int planeWidth() const { return width_; }
    int planeHeight() const { return height_; }

    const GradientData gradient_;
    const GradientFill geometry_;
    float s_ = 1.0f;
    bool anyColorDisabled_ = false;
    bool anyOpacityDisabled_ = false;
    float levelScale_ = 1.0f;
    // Parallel to gradient_.stops; the same index serves both and picks the row in table_.
    std::vector<float> positions_;
    int channels_ = 0;
    int alphaIndex_ = -1;
    std::vector<double> table_;
    std::vector<TileIteratorRW> writers_;
    double vx_ = 0.0, vy_ = 0.0, length_ = 0.0, theta0_ = 0.0;
    double originX_ = 0.0, originY_ = 0.0;
    int width_ = 0, height_ = 0;
    int segment_ = -1;
    int colorLo_ = 0, colorHi_ = 1, opacityLo_ = 0, opacityHi_ = 1;
};

// Renders a plane of element type T; the mask's type picks the tile loop
// (no mask shares the 8-bit one). Another mask type renders nothing.
template <class T>
void renderPlane(PixelPlane& plane, const GradientData& gradient, const GradientFill& geometry, const Region& region,
                 const DataChannel* mask, int level, ProgressData* progress, bool overwrite)
{
    // Checked before the renderer exists, because its constructor already asks the plane for
    // writable channels.
    const int maskType = mask ? mask->type() : kTypeUInt8;
    if (maskType != kTypeUInt8 && maskType != kTypeUInt16 && maskType != kTypeFloat && maskType != kTypeDouble)
        return;
    GradientRenderer<T> renderer(plane, gradient, geometry, level, overwrite);
    switch (maskType) {
    case kTypeUInt8: renderer.template renderRegion<std::uint8_t>(region, mask, progress); break;
    case kTypeUInt16: renderer.template renderRegion<std::uint16_t>(region, mask, progress); break;
    case kTypeFloat: renderer.template renderRegion<float>(region, mask, progress); break;
    // Only double is left here after the check above.
    default: renderer.template renderRegion<double>(region, mask, progress); break;
    }
}

// These declarations stop including sources from instantiating the renderer themselves. A further
// plane type needs a declaration here and a matching explicit instantiation in one source file.
extern template void renderPlane<std::uint8_t>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                                               const DataChannel*, int, ProgressData*, bool);
extern template void renderPlane<std::uint16_t>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                                                const DataChannel*, int, ProgressData*, bool);
extern template void renderPlane<float>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                                        const DataChannel*, int, ProgressData*, bool);
extern template void renderPlane<double>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                                         const DataChannel*, int, ProgressData*, bool);

} // namespace Orvik::DataStorage::GradientDetail
