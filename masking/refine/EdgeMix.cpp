/*
 * Turns the colour distance between an image and its estimated background into mask opacity.
 * makeRadiusMix checks the sizes and has makeBackgr fill a copy of the full plane. It then hands
 * the L, a and b channels of both planes to mixWithBackground, which checks the types and picks
 * the element type for mixTyped. That loop works tile by tile and can stop between tiles, so a
 * cancel leaves the output partly written.
 */
#include "masking/refine/EdgeMix.h"

#include "masking/refine/BackgroundEstimate.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/ProgressWeights.h"

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

namespace {

// Reads the value as 16-bit, so it fits band and strokes but not an 8-bit or float mask. A tile
// that holds zeros without being uniform counts as not zero; the per-pixel test in mixTyped then
// gives the same result more slowly.
bool tileIsZero(const DataChannel& ch, int n)
{
    if (!ch.isTileUniform(n))
        return false;
    std::uint16_t v = 1;
    ch.getTileValue(n, &v);
    return v == 0;
}

// T must be the element type of both mask and output, since their tiles are cast to it unchecked;
// mixWithBackground ensures this.
template <class T>
bool mixTyped(const DataChannel* const image[3], const DataChannel* const background[3], const DataChannel& mask,
              const DataChannel& band, const DataChannel& strokes, DataChannel& output, int thresDrop, int transDrop,
              ProgressData* progress)
{
    if (progress)
        progress->setStepCount(mask.tileCount());
    for (int n = 0; n < mask.tileCount(); ++n) {
        // With both weights 0, mixValue would return the mask value itself, so sharing the tile
        // gives the same pixels without reading the image or the background.
        if (tileIsZero(band, n) && tileIsZero(strokes, n)) {
            output.shareTile(n, mask, n);
        } else {
            const DataChannel::TileReadOnly l(image[0], n), a(image[1], n), b(image[2], n);
            const DataChannel::TileReadOnly lb(background[0], n), ab(background[1], n), bb(background[2], n);
            const DataChannel::TileReadOnly m(&mask, n), bt(&band, n), st(&strokes, n);
            DataChannel::TileReadWrite o(&output, n);
            const auto* pl = l.dataAs<std::uint16_t>();
            const auto* pa = a.dataAs<std::uint16_t>();
            const auto* pb = b.dataAs<std::uint16_t>();
            const auto* ql = lb.dataAs<std::uint16_t>();
            const auto* qa = ab.dataAs<std::uint16_t>();
            const auto* qb = bb.dataAs<std::uint16_t>();
            const auto* pm = m.dataAs<T>();
            const auto* pw = bt.dataAs<std::uint16_t>();
            const auto* ps = st.dataAs<std::uint16_t>();
            T* po = o.dataAs<T>();
            // One index serves all ten tiles, and the whole tile is processed without clipping at
            // the channel's edge.
            for (int i = 0; i < 64 * 64; ++i) {
                if (pw[i] == 0 && ps[i] == 0) {
                    po[i] = pm[i];
                    continue;
                }
                // For thresDrop 2, transDrop 10 and d = 6 the ramp gives 0.5. With a full band
                // weight the old mask drops out, and an 8-bit result is 0.5 * 255 + 0.5 = 128.
                const float d = labDistance(pl[i], pa[i], pb[i], ql[i], qa[i], qb[i]);
                po[i] = mixValue<T>(pm[i], pw[i], ps[i], dropRamp(d, thresDrop, transDrop));
            }
        }
        if (progress) {
            // The finished tile is counted before the cancel test, so a cancel during the last
            // tile also returns false although every tile is written.
            progress->step();
            if (progress->isCancelled() || progress->isInterrupted())
                return false;
        }
    }
    return true;
}

} // namespace

bool mixWithBackground(const DataChannel* const image[3], const DataChannel* const background[3],
                       const DataChannel& mask, const DataChannel& band, const DataChannel& strokes,
                       DataChannel& output, int thresDrop, int transDrop, ProgressData* progress)
{
    const ISize size = mask.size();
    // Everything is checked before the first tile is written, so a mismatch leaves the output
    // untouched.
    if (size.isEmpty() || band.size() != size || strokes.size() != size || output.size() != size ||
        output.type() != mask.type() || band.type() != kTypeUInt16 || strokes.type() != kTypeUInt16)
        return false;
    // The null tests come first because the size and type tests dereference the same pointers.
    for (int c = 0; c < 3; ++c)
        if (!image[c] || !background[c] || image[c]->size() != size || background[c]->size() != size ||
            image[c]->type() != kTypeUInt16 || background[c]->type() != kTypeUInt16)
            return false;
    // The output's type was matched to the mask's above, so one switch settles T for both.
    switch (mask.type()) {
    case kTypeUInt8:
        return mixTyped<std::uint8_t>(image, background, mask, band, strokes, output, thresDrop, transDrop, progress);
    case kTypeUInt16:
        return mixTyped<std::uint16_t>(image, background, mask, band, strokes, output, thresDrop, transDrop,
                                       progress);
    case kTypeFloat:
        return mixTyped<float>(image, background, mask, band, strokes, output, thresDrop, transDrop, progress);
    default:
        return false;
    }
}

// T goes to makeBackgr alone; the mixing takes its element type from mask.type().
template <class T>
bool makeRadiusMix(const PixelPlane& full, int L, const PixelPlane& reduced, const DataChannel& mask,
                   const DataChannel& band, const DataChannel& strokes, DataChannel& output, int thresDrop,
                   int transDrop, ProgressData* progress)
{
    const ISize size = full.size();
    if (size.isEmpty() || mask.size() != size || band.size() != size || strokes.size() != size ||
        output.size() != size)
        return false;
    // The three colour channels sit at consecutive indexes from kChL. These pointers keep
    // referring to the original colours while the estimate goes into backgr.
    const DataChannel* image[3] = {full.getChannel(kChL), full.getChannel(kChL + 1), full.getChannel(kChL + 2)};
    for (const DataChannel* c : image)
        if (!c || c->type() != kTypeUInt16)
            return false;
    // Held in a local, so it lasts until the function returns, early exits included.
    auto guard = ProgressData::scopedStage(progress);
    ProgressWeights weights;
    // The estimate weighs 18 times as much as the mix, 180 to 10.
    weights.add(QStringLiteral("makeBackgr"), 180);
    weights.add(QStringLiteral("makeDiff"), 10);

    if (progress)
        progress->beginPhase(weights.fraction(QStringLiteral("makeBackgr")));
    PixelPlane backgr(full);
    if (!makeBackgr<T>(0, L, reduced, mask, band, strokes, backgr, progress))
        return false;

    if (progress)
        progress->beginPhase(weights.fraction(QStringLiteral("makeDiff")));
    // A channel missing here is caught by the null test in mixWithBackground. The pointers stay
    // valid because backgr lives until the mix has returned.
    const DataChannel* background[3] = {backgr.getChannel(kChL), backgr.getChannel(kChL + 1),
                                        backgr.getChannel(kChL + 2)};
    return mixWithBackground(image, background, mask, band, strokes, output, thresDrop, transDrop, progress);
}

// The template's body is in this source file, so other files, mixRadius in the header included,
// can link against just the types instantiated here. A further element type needs its own line.
template bool makeRadiusMix<std::uint8_t>(const PixelPlane&, int, const PixelPlane&, const DataChannel&,
                                          const DataChannel&, const DataChannel&, DataChannel&, int, int,
                                          ProgressData*);
template bool makeRadiusMix<std::uint16_t>(const PixelPlane&, int, const PixelPlane&, const DataChannel&,
                                           const DataChannel&, const DataChannel&, DataChannel&, int, int,
                                           ProgressData*);
template bool makeRadiusMix<float>(const PixelPlane&, int, const PixelPlane&, const DataChannel&, const DataChannel&,
                                   const DataChannel&, DataChannel&, int, int, ProgressData*);

} // namespace Orvik::ns_RefineEdge
