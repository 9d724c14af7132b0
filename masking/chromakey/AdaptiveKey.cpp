/*
 * Computes an alpha channel by comparing each pixel with a key colour estimated from its
 * surroundings instead of one fixed key. runAdaptiveAlpha first rates how close each pixel's a and
 * b are to the given keys, then stores that rating as the alpha of a copy of the Lab plane and
 * blurs the copy. The last pass turns the distance between a pixel and the blurred colour at the
 * same place into alpha. The passes must run in this order, as each reads what the one before it
 * produced.
 */
#include "masking/chromakey/AdaptiveKey.h"

#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/ChromaTileWalk.h"
#include "processing/PlaneBlur.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;

namespace {

// Compared with a 16-bit value divided by 65535, so stored values 0 to 6 mean no key nearby and 7
// or more mean there is one.
constexpr float kNoKey = 1e-4f;

bool cancelled(ProgressData* progress)
{
    return progress && progress->isCancelled();
}

void beginThird(ProgressData* progress, double share)
{
    // Called once before each of the three phases, so together they make up the caller's share:
    // 0.6 becomes three times 0.2.
    if (progress)
        progress->beginPhase(share / 3.0);
}

bool likenessPass(const ChromaKernelParams& p, const DataChannel& ca, const DataChannel& cb, DataChannel& likeness,
                  ProgressData* progress)
{
    return walkTiles(likeness.rect(), likeness.width(), likeness.height(), progress, [&](const TileSpot& s) {
        const int n = ca.tileNumber(s.column, s.row);
        // When both channels are constant over a whole tile, one evaluation replaces the pixel
        // loop.
        if (s.whole && ca.isTileUniform(n) && cb.isTileUniform(n)) {
            std::uint16_t a = 0, b = 0;
            ca.getTileValue(n, &a);
            cb.getTileValue(n, &b);
            // The samples go in as raw 16-bit numbers, so the key colours and highLevel must be on
            // that same scale.
            const std::uint16_t v = storeUnit<std::uint16_t>(keyLikeness(p, a, b));
            likeness.fillTile(n, &v);
            return;
        }
        DataChannel::TileReadOnly ra(&ca, n), rb(&cb, n);
        DataChannel::TileReadWrite w(&likeness, n);
        const auto* pa = ra.dataAs<std::uint16_t>();
        const auto* pb = rb.dataAs<std::uint16_t>();
        auto* out = w.dataAs<std::uint16_t>();
        const int ox = s.column * kTileSize, oy = s.row * kTileSize;
        for (int y = s.clip.top; y < s.clip.bottom; ++y)
            for (int x = s.clip.left; x < s.clip.right; ++x) {
                // Index inside the tile, not the image: a pixel 3 rows down and 5 columns in gives
                // 3 * kTileSize + 5.
                const int e = (y - oy) * kTileSize + x - ox;
                out[e] = storeUnit<std::uint16_t>(keyLikeness(p, pa[e], pb[e]));
            }
    });
}

// T has to match the type of alpha, because the tile memory is accessed as T directly.
template <class T>
bool adaptivePass(const ChromaKernelParams& p, const PixelPlane& lab, const PixelPlane& keys, DataChannel& alpha,
                  ProgressData* progress)
{
    const DataChannel& cl = *lab.getChannel(kChL);
    const DataChannel& ca = *lab.getChannel(kChA);
    const DataChannel& cb = *lab.getChannel(kChB);
    const DataChannel& kl = *keys.getChannel(kChL);
    const DataChannel& ka = *keys.getChannel(kChA);
    const DataChannel& kb = *keys.getChannel(kChB);
    const DataChannel& kk = *keys.getChannel(kChAlpha);
    return walkTiles(alpha.rect(), alpha.width(), alpha.height(), progress, [&](const TileSpot& s) {
        const int n = alpha.tileNumber(s.column, s.row);
        // A tile with no key nearby gets full alpha without its colours being read, the same
        // result as t = 1 in the loop below.
        if (kk.isTileUniform(n)) {
            std::uint16_t k = 0;
            kk.getTileValue(n, &k);
            if (k / 65535.0f < kNoKey) {
                const T v = unitMax<T>();
                alpha.fillTile(n, &v);
                return;
            }
        }
        DataChannel::TileReadOnly rl(&cl, n), ra(&ca, n), rb(&cb, n), rkl(&kl, n), rka(&ka, n), rkb(&kb, n),
            rkk(&kk, n);
        DataChannel::TileReadWrite w(&alpha, n);
        const auto* pl = rl.dataAs<std::uint16_t>();
        const auto* pa = ra.dataAs<std::uint16_t>();
        const auto* pb = rb.dataAs<std::uint16_t>();
        const auto* pkl = rkl.dataAs<std::uint16_t>();
        const auto* pka = rka.dataAs<std::uint16_t>();
        const auto* pkb = rkb.dataAs<std::uint16_t>();
        const auto* pkk = rkk.dataAs<std::uint16_t>();
        T* out = w.dataAs<T>();
        const int ox = s.column * kTileSize, oy = s.row * kTileSize;
        for (int y = s.clip.top; y < s.clip.bottom; ++y)
            for (int x = s.clip.left; x < s.clip.right; ++x) {
                const int e = (y - oy) * kTileSize + x - ox;
                float t = 1.0f;
                // Tiles with mixed ratings need the test per pixel; where it fails, t stays 1 and
                // the pixel is kept in full.
                if (pkk[e] / 65535.0f >= kNoKey) {
                    const float dl = float(pl[e]) - float(pkl[e]);
                    const float da = float(pa[e]) - float(pka[e]);
                    const float db = float(pb[e]) - float(pkb[e]);
                    // 6.5025 is 2.55 squared, so an L difference of 255 counts as much as 100 in a
                    // or b. For dl = 2550, da = 300 and db = 400 the sum is 1000000 + 90000 +
                    // 160000, times 0.8 is 1000000, and the ramp receives 1000.
                    const float d2 = (dl * dl / 6.5025f + da * da + db * db) * 0.8f;
                    t = std::clamp(p.ramp(std::sqrt(d2)), 0.0f, 1.0f);
                }
                out[e] = storeUnit<T>(t);
            }
    });
}

} // namespace

float keyLikeness(const ChromaKernelParams& p, float a, float b)
{
    // Stays in squares until the nearest key is known, so one root is enough. With no keys it
    // remains FLT_MAX, which ends as likeness 0 for ordinary high levels.
    float best = FLT_MAX;
    for (int i = 0; i < p.keyCount; ++i) {
        const float da = a - p.keyA[i], db = b - p.keyB[i];
        best = std::min(best, da * da + db * db);
    }
    // No high level means only an exact key is key.
    float f = p.highLevel > 0.0f ? std::sqrt(best) / p.highLevel : (best > 0.0f ? 1.0f : 0.0f);
    f = std::clamp(f, 0.0f, 1.0f);
    // Steepens the falling line around its middle and clips both ends. With highLevel 1000,
    // distance 0 gives 1.2, clipped to 1; 250 gives 0.85; 500 gives 0.5; and 1000 gives -0.2,
    // clipped to 0.
    return std::clamp((1.0f - f - 0.5f) * 1.4f + 0.5f, 0.0f, 1.0f);
}

bool runAdaptiveAlpha(const ChromaKernelParams& params, const PixelPlane& lab, DataChannel& alpha,
                      ProgressData* progress, double share, PixelPlane* localKeys)
{
    // The passes read these channels as 16-bit and use one tile number for all of them, so type
    // and size must agree before any tile is opened.
    for (int id : {int(kChL), int(kChA), int(kChB)}) {
        const DataChannel* c = lab.getChannel(id);
        if (!c || c->type() != kTypeUInt16 || c->size() != alpha.size())
            return false;
    }
    // The switch below treats whatever is not 8-bit or 16-bit as float, so other types have to be
    // turned away here.
    if (alpha.type() != kTypeUInt8 && alpha.type() != kTypeUInt16 && alpha.type() != kTypeFloat)
        return false;

    beginThird(progress, share);
    DataChannel likeness(alpha.size(), kTypeUInt16);
    if (!likenessPass(params, *lab.getChannel(kChA), *lab.getChannel(kChB), likeness, progress))
        return false;

    beginThird(progress, share);
    // The blur works on a copy because the last pass still needs the sharp colours of lab to
    // compare against.
    PixelPlane keys(lab);
    keys.setChannel(kChAlpha, likeness);
    // A fifth of the shorter side: an image of 1000 by 600 gets a radius of 120.
    const float radius = float(std::min(alpha.width(), alpha.height())) / 5.0f;
    blurPlane(keys, keys, radius, progress, false, true);
    // The blur's outcome is not returned here, so cancellation is read from the progress object
    // before the half-finished keys are used.
    if (cancelled(progress))
        return false;

    beginThird(progress, share);
    bool done = false;
    switch (alpha.type()) {
    case kTypeUInt8:
        done = adaptivePass<std::uint8_t>(params, lab, keys, alpha, progress);
        break;
    case kTypeUInt16:
        done = adaptivePass<std::uint16_t>(params, lab, keys, alpha, progress);
        break;
    default:
        done = adaptivePass<float>(params, lab, keys, alpha, progress);
        break;
    }
    // Handed over only on success, so a failed or cancelled run leaves the caller's plane as it
    // was. alpha has no such protection and may be partly written.
    if (done && localKeys)
        localKeys->swap(keys);
    return done;
}

} // namespace Orvik::ns_ChromaKey
