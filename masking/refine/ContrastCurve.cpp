/*
 * Remaps the samples of a mask in place, tile by tile, through a shift followed by a contrast
 * curve. applyContrast turns the percentages into fractions and builds a ContrastCurve for the
 * mask's element type; the constructor prepares the gain, the margins and, for 8-bit, a lookup
 * table. apply then sends samples through operator(), which brings the curve's result back into
 * the type's range. Since samples are overwritten, a second run maps values that are already
 * mapped.
 */
#include "masking/refine/ContrastCurve.h"

#include "storage/ElementTypes.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

namespace {

template <class T> constexpr float typeMaximum()
{
    if constexpr (std::is_same_v<T, float>)
        return 1.0f;
    else
        return float(std::numeric_limits<T>::max());
}

} // namespace

template <class T>
ContrastCurve<T>::ContrastCurve(DataChannel* mask, float a, float c)
    : rect(mask ? mask->rect() : IRect{}), cursor_(mask), maximum_(typeMaximum<T>()), shift_(a), contrast_(c)
{
    // The gain stretches what lies beyond the margin: a = 0.5 gives 2, so an 8-bit 100 becomes
    // (100 - 2.55) * 2 + 2.55 = 197.45. At a = 1 or -1 the divisor is zero; evaluate tests for
    // both ends and does not use the gain there.
    gain_ = a > 0.0f ? 1.0f / (1.0f - a) : 1.0f / (1.0f + a);
    low_ = 0.01f * maximum_;
    high_ = 0.99f * maximum_;
    // Has to come last, because evaluate reads the gain and both margins.
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        for (int i = 0; i < 256; ++i) {
            const float v = std::floor(std::min(255.0f, std::max(0.0f, evaluate(float(i)))) + 0.5f);
            table_[i] = std::uint8_t(v);
        }
    }
}

template <class T> float ContrastCurve<T>::evaluate(float x) const
{
    if (shift_ > 0.0f && x > low_)
        x = shift_ < 1.0f ? (x - low_) * gain_ + low_ : maximum_;
    else if (shift_ < 0.0f && x < high_)
        x = shift_ > -1.0f ? high_ - (high_ - x) * gain_ : 0.0f;
    // The clamp must precede the contrast step: outside 0..1 one of the bases 2u and 2(1 - u)
    // would be negative, and pow gives NaN for a negative base with a fractional exponent.
    if (!(x >= minimum_)) // NaN included
        x = minimum_;
    if (x > maximum_)
        x = maximum_;
    if (contrast_ > 0.0f) {
        const float k = 5.0f * contrast_;
        const float p = k * k + 1.0f;
        const float u = x / maximum_;
        // The halves meet at 0.5, as 1 * 0.52 - 0.02 = 0.5, while the ends overshoot to -0.02 and
        // 1.02, which operator() cuts off. With c = 0.2 the power is 2, so u = 0.25 gives 0.25 *
        // 0.52 - 0.02 = 0.11.
        const float y = u <= 0.5f ? std::pow(2.0f * u, p) * 0.52f - 0.02f
                                  : 1.0f - (std::pow(2.0f * (1.0f - u), p) * 0.52f - 0.02f);
        x = y * maximum_;
    }
    return x;
}

template <class T> T ContrastCurve<T>::operator()(T x) const
{
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return table_[x];
    } else if constexpr (std::is_same_v<T, float>) {
        const float v = evaluate(x);
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    } else {
        // Values stay within [0, maximum] after the clamp, so adding 0.5
        // rounds half away from zero; the overshoot saturates.
        const float v = std::floor(std::min(maximum_, std::max(0.0f, evaluate(float(x)))) + 0.5f);
        return T(v);
    }
}

template <class T> bool ContrastCurve<T>::apply(ProgressData* prog)
{
    progress = prog;
    DataChannel* ch = cursor_.tile.channel();
    const IRect area = ch ? rect.intersected(ch->rect()) : IRect{};
    if (area.isEmpty())
        return true;
    auto guard = ProgressData::scopedStage(progress);
    const int c0 = area.left / 64, c1 = (area.right - 1) / 64;
    const int r0 = area.top / 64, r1 = (area.bottom - 1) / 64;
    if (progress)
        progress->setStepCount((c1 - c0 + 1) * (r1 - r0 + 1));
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            const int n = ch->tileNumber(col, row);
            const IRect tile = ch->tileRect(n);
            const IRect part = tile.intersected(area);
            // A uniform tile wholly inside stays uniform; one the rectangle
            // cuts is mapped only where the rectangle reaches.
            if (ch->isTileUniform(n) && part == tile.intersected(ch->rect())) {
                T v{};
                ch->getTileValue(n, &v);
                // Comparing the bytes spares a write when the curve leaves the tile's value as it
                // is.
                const T mapped = (*this)(v);
                if (std::memcmp(&mapped, &v, sizeof(T)) != 0)
                    ch->fillTile(n, &mapped);
            } else {
                cursor_.moveTo(col, row);
                T* p = cursor_.tile.template dataAs<T>();
                for (int y = part.top; y < part.bottom; ++y) {
                    T* line = p + (y - tile.top) * 64;
                    for (int x = part.left - tile.left; x < part.right - tile.left; ++x)
                        line[x] = (*this)(line[x]);
                }
            }
            // Stopping is checked once a tile, so a false return leaves the earlier tiles mapped
            // and the later ones as they were.
            if (progress) {
                progress->step();
                if (progress->isCancelled() || progress->isInterrupted())
                    return false;
            }
        }
    }
    cursor_.tile.switchTo(-1);
    return true;
}

template class ContrastCurve<std::uint8_t>;
template class ContrastCurve<std::uint16_t>;
template class ContrastCurve<float>;

bool applyContrast(DataChannel& mask, int shift, int contrast, ProgressData* progress)
{
    const float a = float(shift) / 100.0f;
    const float c = float(contrast) / 100.0f;
    switch (mask.type()) {
    case kTypeUInt8:
        return ContrastCurve<std::uint8_t>(&mask, a, c).apply(progress);
    case kTypeUInt16:
        return ContrastCurve<std::uint16_t>(&mask, a, c).apply(progress);
    case kTypeFloat:
        return ContrastCurve<float>(&mask, a, c).apply(progress);
    default:
        throw std::invalid_argument("applyContrast: the mask must be 8-bit, 16-bit or float");
    }
}

template <class T> bool runTileJob(ContrastCurve<T>& job, const IRect& rect, ProgressData* progress)
{
    // Only the rectangle changes, so one job and its table can serve several rectangles; apply
    // clips each to the mask.
    job.rect = rect;
    return job.apply(progress);
}

template bool runTileJob(ContrastCurve<std::uint8_t>&, const IRect&, ProgressData*);
template bool runTileJob(ContrastCurve<std::uint16_t>&, const IRect&, ProgressData*);
template bool runTileJob(ContrastCurve<float>&, const IRect&, ProgressData*);

} // namespace Orvik::ns_RefineEdge
