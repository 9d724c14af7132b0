/*
 * Blurs the chosen channels of one plane into another, or in place. The radii are sanitized first,
 * and if neither is positive the call ends as a plain copy. Otherwise the area is clipped to the
 * bounds, the source alpha decides whether colours are weighted, and each channel then goes
 * through blurAxes with the same kernel and leased buffers. Destination alpha is settled last,
 * after the colour channels have been read. Progress and cancellation are handled between
 * channels.
 */
#include "processing/PlaneBlur.h"

#include "processing/ChannelBlur.h"
#include "processing/simd/BoxPass.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <optional>
#include <stdexcept>

namespace Orvik::DataStorage {

namespace {

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

} // namespace

template <class T>
void blurPlane(const PixelPlane& src, PixelPlane& dst, float radiusX, float radiusY, const IRect& rect,
               ChannelSet set, const IRect& bounds, ProgressData* progress, bool clamp, bool alphaWeighting)
{
    // Every coordinate below is taken in both planes alike.
    if (src.size() != dst.size())
        throw std::invalid_argument("blurPlane: source and destination planes differ in size");
    // Buffer size and radius limits below use only the width and height of bounds, so an offset
    // origin would not be accounted for.
    if (bounds.left != 0 || bounds.top != 0)
        throw std::invalid_argument("blurPlane: bounds must start at (0, 0)");

    ProgressStageGuard guard = ProgressData::scopedStage(progress);
    const float x = sanitizeBlurRadius(radiusX, bounds.width());
    const float y = sanitizeBlurRadius(radiusY, bounds.height());
    if (x <= 0.0f && y <= 0.0f) {
        // In place there is nothing to copy, because the pixels already hold the result.
        if (&src != &dst)
            copyChannels(dst, src, set, rect, IPoint{rect.left, rect.top});
        return;
    }
    const IRect o = IRect::intersected(rect, bounds);
    if (o.isEmpty())
        return;

    const ExtendedBoxKernel2D kernel(x, y, 3);
    const BlurGeometry g = blurGeometry(o, bounds, kernel);

    const bool bothAlpha = src.hasChannel(kChAlpha) && dst.hasChannel(kChAlpha);
    const bool alphaAsked = set.contains(kChAlpha);
    bool weighted = false;
    // A request for alpha alone takes the plain path, since there is no colour to weight.
    if (alphaWeighting && bothAlpha && set.bits() != ChannelSet::of(kChAlpha).bits()) {
        // Under a uniform alpha, multiplying and dividing cancel out, so colours are blurred
        // unweighted. Alpha leaves the set here and is copied unchanged at the end if it was asked
        // for.
        if (src.getChannel(kChAlpha)->isUniform(g.sourceArea, nullptr))
            set = ChannelSet(set.bits() & ~ChannelSet::of(kChAlpha).bits());
        else
            weighted = true;
    }

    // The alpha blur counts as one stage beside the channels: four ids with weighting give five
    // phases of 0.2 each.
    int stages = weighted ? 1 : 0;
    for (int id : set) {
        (void)id;
        ++stages;
    }
    const double phase = stages > 0 ? 1.0 / stages : 1.0;

    // The weights: a tile-sharing copy of the source alpha (the destination
    // alpha may be the same channel and change under the loop) and its blur.
    std::optional<DataChannel> alpha;
    std::optional<DataChannel> blurredAlpha;
    if (weighted) {
        alpha.emplace(*src.getChannel(kChAlpha));
        blurredAlpha.emplace(src.size(), -3);
        if (progress)
            progress->beginPhase(phase);
        if (cancelled(progress))
            return;
        // Seeds the float channel with the unblurred alpha, which the next call then blurs in
        // place.
        blurredAlpha->copyRect(*alpha, g.sourceArea, IPoint{g.sourceArea.left, g.sourceArea.top});
        blurChannel<float>(*blurredAlpha, *blurredAlpha, x, y, o, bounds, progress, clamp);
    }

    BlurBuffersLease<T> buffers = leaseBlurBuffers<T>(ISize{bounds.width(), bounds.height()}, g.tileRect);
    for (int id : set) {
        if (progress)
            progress->beginPhase(phase);
        // Cancelling here leaves the channels already finished in dst and skips the final alpha
        // write.
        if (cancelled(progress))
            return;
        // The phase has already begun, so an absent channel still uses up its share of the
        // progress.
        if (!src.hasChannel(id) || !dst.hasChannel(id))
            continue;
        DataChannel* out = dst.getWritableChannel(id);
        const DataChannel* in = src.getChannel(id);
        blurAxes<T>(*in, *out, weighted ? &*alpha : nullptr, weighted ? &*blurredAlpha : nullptr, kernel,
                    *buffers, o, bounds, progress, clamp);
    }

    // Replaces whatever the loop wrote to alpha with the plain blur, even when set did not name
    // alpha.
    if (weighted) {
        dst.getWritableChannel(kChAlpha)->copyRect(*blurredAlpha, o, IPoint{o.left, o.top});
    } else if (bothAlpha && alphaAsked && !set.contains(kChAlpha) && &src != &dst) {
        dst.getWritableChannel(kChAlpha)->copyRect(*src.getChannel(kChAlpha), o, IPoint{o.left, o.top});
    }
}

void blurPlane(const PixelPlane& src, PixelPlane& dst, float radius, ProgressData* progress, bool clamp,
               bool alphaWeighting)
{
    const ChannelSet set = dst.getChannels(ChannelSet(0x7FFFFFFEu));
    blurPlane<std::uint16_t>(src, dst, radius, radius, dst.rect(), set, dst.rect(), progress, clamp,
                             alphaWeighting);
}

// The template body is visible only in this source file, so another element type needs its own
// line here to link.
template void blurPlane<std::uint8_t>(const PixelPlane&, PixelPlane&, float, float, const IRect&, ChannelSet,
                                      const IRect&, ProgressData*, bool, bool);
template void blurPlane<std::uint16_t>(const PixelPlane&, PixelPlane&, float, float, const IRect&, ChannelSet,
                                       const IRect&, ProgressData*, bool, bool);
template void blurPlane<float>(const PixelPlane&, PixelPlane&, float, float, const IRect&, ChannelSet,
                               const IRect&, ProgressData*, bool, bool);

} // namespace Orvik::DataStorage
