/*
 * Turns 16-bit L, A, B channels into an alpha channel by measuring each pixel's distance to a set
 * of key colours and passing it through the params' ramp. runAlphaFromKeys checks the channels and
 * picks the alpha's element type, runTyped walks the tiles of the area, and keyDistanceTile does
 * one tile with nearestKeyDistance. Results go straight into alpha, with no scratch copy to drop
 * when the walk is cancelled.
 */
#include "masking/chromakey/KeyDistance.h"

#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/ChromaTileWalk.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <cfloat>
#include <cmath>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;

float nearestKeyDistance(const ChromaKernelParams& p, float l, float a, float b, int& keyIndex)
{
    // Squared distances are compared and the root is taken once at the end. Without keys the
    // result is the root of FLT_MAX, about 1.8e19, with index 0.
    float best = FLT_MAX;
    keyIndex = 0;
    for (int i = 0; i < p.keyCount; ++i) {
        const float da = a - p.keyA[i], db = b - p.keyB[i];
        float d2 = da * da + db * db;
        if (p.mode != 0) {
            const float dl = l - p.keyL[i];
            // L counts less than A and B: its difference is divided by 2.55 (squared, 6.5025). An
            // L difference of 255 gives 65025 / 6.5025 = 10000, the same as an A difference of
            // 100; times 0.8 and rooted, both come to about 89.4.
            d2 = (dl * dl / 6.5025f + d2) * 0.8f;
        }
        if (d2 < best) {
            best = d2;
            keyIndex = i;
        }
    }
    return std::sqrt(best);
}

namespace {

template <class T>
void keyDistanceTile(const ChromaKernelParams& p, const DataChannel& cl, const DataChannel& ca, const DataChannel& cb,
                     DataChannel& alpha, DataChannel* keyIndex, const TileSpot& s)
{
    const int n = cl.tileNumber(s.column, s.row);
    // fillTile overwrites the full tile, so this shortcut needs s.whole; on a partly covered tile
    // it would change pixels outside the area.
    if (s.whole && cl.isTileUniform(n) && ca.isTileUniform(n) && cb.isTileUniform(n)) {
        std::uint16_t l = 0, a = 0, b = 0;
        cl.getTileValue(n, &l);
        ca.getTileValue(n, &a);
        cb.getTileValue(n, &b);
        int k = 0;
        const T v = storeUnit<T>(p.ramp(nearestKeyDistance(p, l, a, b, k)));
        alpha.fillTile(n, &v);
        if (keyIndex) {
            const std::uint8_t kb = std::uint8_t(k);
            keyIndex->fillTile(n, &kb);
        }
        return;
    }
    DataChannel::TileReadOnly rl(&cl, n), ra(&ca, n), rb(&cb, n);
    DataChannel::TileReadWrite wa(&alpha, n);
    DataChannel::TileReadWrite wk;
    if (keyIndex)
        wk = DataChannel::TileReadWrite(keyIndex, n);
    const auto* pl = rl.dataAs<std::uint16_t>();
    const auto* pa = ra.dataAs<std::uint16_t>();
    const auto* pb = rb.dataAs<std::uint16_t>();
    T* out = wa.dataAs<T>();
    std::uint8_t* outK = keyIndex ? wk.dataAs<std::uint8_t>() : nullptr;
    const int ox = s.column * kTileSize, oy = s.row * kTileSize;
    for (int y = s.clip.top; y < s.clip.bottom; ++y) {
        const int row = (y - oy) * kTileSize;
        for (int x = s.clip.left; x < s.clip.right; ++x) {
            // Clip coordinates count from the channel's corner, e from the tile's: pixel (ox + 3,
            // oy + 2) is element 2 * kTileSize + 3.
            const int e = row + x - ox;
            int k = 0;
            out[e] = storeUnit<T>(p.ramp(nearestKeyDistance(p, pl[e], pa[e], pb[e], k)));
            if (outK)
                outK[e] = std::uint8_t(k);
        }
    }
}

template <class T>
bool runTyped(const ChromaKernelParams& p, const DataChannel& cl, const DataChannel& ca, const DataChannel& cb,
              DataChannel& alpha, DataChannel* keyIndex, const IRect& area, ProgressData* progress)
{
    return walkTiles(area, alpha.width(), alpha.height(), progress, [&](const TileSpot& s) {
        keyDistanceTile<T>(p, cl, ca, cb, alpha, keyIndex, s);
    });
}

} // namespace

bool runAlphaFromKeys(const ChromaKernelParams& params, const PixelPlane& lab, DataChannel& alpha,
                      DataChannel* keyIndex, const IRect& area, ProgressData* progress)
{
    const DataChannel* cl = lab.getChannel(kChL);
    const DataChannel* ca = lab.getChannel(kChA);
    const DataChannel* cb = lab.getChannel(kChB);
    for (const DataChannel* c : {cl, ca, cb})
        if (!c || c->type() != kTypeUInt16 || c->size() != alpha.size())
            return false;
    // An unsuitable key-index channel is dropped, not treated as an error: alpha is still
    // computed.
    if (keyIndex && (keyIndex->type() != kTypeUInt8 || keyIndex->size() != alpha.size()))
        keyIndex = nullptr;
    switch (alpha.type()) {
    case kTypeUInt8:
        return runTyped<std::uint8_t>(params, *cl, *ca, *cb, alpha, keyIndex, area, progress);
    case kTypeUInt16:
        return runTyped<std::uint16_t>(params, *cl, *ca, *cb, alpha, keyIndex, area, progress);
    case kTypeFloat:
        return runTyped<float>(params, *cl, *ca, *cb, alpha, keyIndex, area, progress);
    default:
        return false;
    }
}

} // namespace Orvik::ns_ChromaKey
