/*
 * Pixel work for several mask brushes: erasing plainly or by a sampled colour, desaturating, and
 * restoring from an original image. For a sampled erase, makeEraseSample reads the colour under
 * the pointer, sampleEraseTile lowers a candidate mask by similarity to it, and sampledErase
 * combines that candidate with the base mask. Desaturating likewise prepares its source tile by
 * tile with desaturateTile before desaturateStroke uses it. The stroke functions pass the base
 * state and the coverage as separate inputs and write to a working copy, skipping work for which
 * no operation can be created.
 */
#include "tools/brush/MaskBrushes.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "tools/brush/InvertMulOperation.h"
#include "tools/brush/SampleValues.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Orvik {

using namespace DataStorage;

namespace {

// The first five colour channels of a plane, ascending, as floats 0..1.
PixelFormat floatColours(const PixelPlane& image)
{
    PixelFormat f;
    int n = 0;
    for (int id : image.getChannels(ChannelSet(kColorGroupMask))) {
        // The limit of five keeps the colours plus one alpha within the six floats of
        // makeEraseSample's pixel buffer.
        if (n++ == 5)
            break;
        f.append(id, kTypeFloat);
    }
    return f;
}

float typeMaximum(int type)
{
    switch (type) {
    case kTypeUInt8: return 255.0f;
    case kTypeUInt16: return 65535.0f;
    default: return 1.0f;
    }
}

// The plane's Alpha, or an opaque stand-in of the given type.
const DataChannel& alphaOrOpaque(const PixelPlane& image, int type, DataChannel& standIn)
{
    // The result may refer to standIn, so the caller must keep that channel alive and unchanged
    // for as long as it uses the reference.
    if (const DataChannel* a = image.getChannel(kChAlpha))
        return *a;
    standIn = DataChannel(image.size(), type);
    standIn.fillRectMax(standIn.rect());
    return standIn;
}

} // namespace

// Each early return leaves the sample without an enabling read: when sampling is off, the point
// lies outside the image or there are no colour channels. Tolerance and erasedecont are filled in
// regardless.
EraseSample makeEraseSample(const PixelPlane& image, DPoint point, bool sampling, int tolerance, bool erasedecont)
{
    EraseSample s;
    s.tolerance = tolerance;
    s.erasedecont = erasedecont;
    // Converting NaN or infinity to int is undefined, so this test must come before the casts
    // below.
    if (!sampling || !std::isfinite(point.x) || !std::isfinite(point.y))
        return s;
    const int x = int(point.x), y = int(point.y);
    if (!image.rect().contains(x, y))
        return s;
    PixelFormat format = floatColours(image);
    s.count = format.count();
    if (s.count == 0)
        return s;
    s.elementType = image.getChannelType(format.entry(0).id);
    s.maxValue = typeMaximum(s.elementType);
    // Alpha is appended after the colours and so lands at pixel[s.count]. A fully transparent
    // pixel has no colour worth matching and leaves the sample disabled.
    format.append(kChAlpha, kTypeFloat);
    float pixel[6] = {};
    tGetData(image, IRect(x, y, x + 1, y + 1), pixel, 0, format);
    std::copy(pixel, pixel + s.count, s.components);
    s.enabled = pixel[s.count] > 0.0f;
    return s;
}

// Lowers the candidate where the source resembles the sampled colour and never raises it. Only
// sample.count is tested here, not sample.enabled, so that decision rests with the caller.
void sampleEraseTile(const EraseSample& sample, const IRect& r0, const PixelPlane& source, DataChannel& candidate)
{
    IRect rect = r0;
    rect.intersect(candidate.rect());
    rect.intersect(source.rect());
    if (rect.isEmpty() || sample.count == 0)
        return;
    const PixelFormat format = floatColours(source);
    // Compares only as many channels as both sides have; the buffer's stride remains
    // format.count().
    const int count = std::min(format.count(), sample.count);
    const std::size_t n = std::size_t(rect.width()) * std::size_t(rect.height());
    std::vector<float> colours(n * std::size_t(format.count()));
    tGetData(source, rect, colours.data(), 0, format);
    // Up to a tenth of the tolerance a colour counts as a full match. Tolerance 50 gives a ramp
    // from 0.05 to 0.5, so a distance of 0.275 yields 0.5.
    const float limit = float(sample.tolerance) / 100.0f, lower = 0.1f * limit;
    auto run = [&](auto* mask) {
        using T = std::remove_pointer_t<decltype(mask)>;
        getData(candidate, rect, mask, 0);
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            const float a = float(mask[i]) / BrushDetail::fullValue<T>();
            if (a == 0.0f)
                continue;
            float d2 = 0.0f;
            for (int k = 0; k < count; ++k) {
                const float v = colours[i * std::size_t(format.count()) + std::size_t(k)] - sample.components[k];
                d2 += v * v;
            }
            const float d = std::sqrt(d2);
            // A tolerance of 0 (below the panel's range) is a step, not 0/0.
            const float p = limit > lower ? std::clamp((d - lower) / (limit - lower), 0.0f, 1.0f)
                                          : (d > lower ? 1.0f : 0.0f);
            // Acts as a minimum: with p = 0.5 a mask value of 0.8 drops to 0.5, while 0.3 stays as
            // it is.
            if (a > p) {
                mask[i] = BrushDetail::storeSample<T>(p * BrushDetail::fullValue<T>());
                changed = true;
            }
        }
        if (changed)
            setData(candidate, rect, mask, 0);
    };
    BrushDetail::withMaskScratch(candidate.type(), n, run);
}

void plainErase(float opacity, const Region& pending, const DataChannel& baseMask, const DataChannel& coverage,
                DataChannel& workingMask)
{
    // Adds a half so that the cast rounds: opacity 0.5 becomes 128. The clamp keeps the sum at
    // 255.5 or less, which still fits a byte.
    const float s = std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f;
    ProcessingPtr op = createBrushInvertMul(workingMask.type(), std::uint8_t(s));
    if (!op || baseMask.type() != workingMask.type())
        return;
    applyProcessing(*op, DstArg{&workingMask, pending}, SrcArg{&baseMask}, SrcArg{&coverage});
}

void sampledErase(float opacity, const Region& pending, const DataChannel& baseMask, const DataChannel& candidate,
                  const DataChannel& coverage, DataChannel& workingMask)
{
    // The types are listed in operand order, destination first and then the three sources as
    // passed to applyProcessing.
    ProcessingPtr op =
        createProcessing_ipol3(workingMask.type(), baseMask.type(), candidate.type(), coverage.type());
    if (!op)
        return;
    op->setOpacity(opacity);
    applyProcessing(*op, DstArg{&workingMask, pending}, SrcArg{&baseMask}, SrcArg{&candidate}, SrcArg{&coverage});
}

PixelPlane makeGrayPlane(const PixelPlane& base)
{
    // A color type of 0 falls back to the plane's default type.
    const int type = base.getColorType() ? base.getColorType() : base.defaultType();
    return PixelPlane(ChannelSet::of(kChGray), type, base.size());
}

// The order matters: gray must hold this tile before source is filled from it. The target point is
// the tile's own corner, so pixels keep their place.
void desaturateTile(const IRect& rect, const PixelPlane& base, PixelPlane& gray, PixelPlane& source)
{
    const IPoint at{rect.left, rect.top};
    copyData(gray, base, rect, at);
    copyData(source, gray, rect, at);
}

void desaturateStroke(const IRect& bounds, float opacity, const PixelPlane& base, const PixelPlane& source,
                      const DataChannel& coverage, PixelPlane& working)
{
    const Region region(bounds);
    for (int id : base.getChannels(ChannelSet(kColorGroupMask))) {
        const DataChannel* b = base.getChannel(id);
        const DataChannel* s = source.getChannel(id);
        DataChannel* w = working.getWritableChannel(id);
        // A channel missing from any of the three planes is skipped, and the others are still
        // processed.
        if (!b || !s || !w)
            continue;
        ProcessingPtr op = createProcessing_ipol3(w->type(), b->type(), s->type(), coverage.type());
        if (!op)
            continue;
        op->setOpacity(opacity);
        applyProcessing(*op, DstArg{w, region}, SrcArg{b}, SrcArg{s}, SrcArg{&coverage});
    }
}

// Restores the colours channel by channel, then moves the mask towards the original's alpha. An
// original without alpha counts as opaque.
void restoreStroke(const IRect& bounds, float opacity, const DataChannel& baseMask, const PixelPlane& baseImage,
                   const PixelPlane& original, const DataChannel& coverage, DataChannel& workingMask,
                   PixelPlane& workingImage)
{
    const Region region(bounds);
    // Declared outside the loop because alphaOrOpaque may return references to them; each is
    // refilled in the type needed at the time.
    DataChannel baseOpaque, originalOpaque, maskOpaque;
    for (int id : original.getChannels(ChannelSet(kColorGroupMask))) {
        const DataChannel* b = baseImage.getChannel(id);
        const DataChannel* o = original.getChannel(id);
        DataChannel* w = workingImage.getWritableChannel(id);
        if (!b || !o || !w)
            continue;
        const DataChannel& ba = alphaOrOpaque(baseImage, b->type(), baseOpaque);
        const DataChannel& oa = alphaOrOpaque(original, o->type(), originalOpaque);
        if (ba.type() != b->type() || oa.type() != o->type())
            continue;
        ProcessingPtr op = createProcessing_ipol5(w->type(), b->type(), o->type(), coverage.type());
        if (!op)
            continue;
        op->setOpacity(opacity);
        applyProcessing(*op, DstArg{w, region}, SrcArg{b}, SrcArg{&ba}, SrcArg{o}, SrcArg{&oa}, SrcArg{&coverage});
    }
    const DataChannel& alpha = alphaOrOpaque(original, baseMask.type(), maskOpaque);
    ProcessingPtr op = createProcessing_ipol3(workingMask.type(), baseMask.type(), alpha.type(), coverage.type());
    if (!op)
        return;
    op->setOpacity(opacity);
    applyProcessing(*op, DstArg{&workingMask, region}, SrcArg{&baseMask}, SrcArg{&alpha}, SrcArg{&coverage});
}

} // namespace Orvik
