// applyLUT: the tile walk over Red, Green and Blue and the per-type kernels.
#include "document/adjustments/LUTData.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"
#include "storage/Tile.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

constexpr int kRed = 2;

struct LUTApplyContext {
    const cLUT_1D3_3D* lut = nullptr;
    bool trilinear = false;
    bool inPlace = false;
    TileIteratorRW write[3]{TileIteratorRW(nullptr), TileIteratorRW(nullptr), TileIteratorRW(nullptr)};
    TileIterator read[3]{TileIterator(nullptr), TileIterator(nullptr), TileIterator(nullptr)};
    IRect rect;
    int tileLeft = 0, tileTop = 0, tileRight = 0, tileBottom = 0;
    ProgressData* progress = nullptr;
    // Channel c's separable part tabulated for every 8-bit sample.
    std::vector<float> table8;
};

template <class T> struct Samples;
template <> struct Samples<std::uint8_t> {
    static float in(std::uint8_t v) { return float(v) / 255.f; }
    static std::uint8_t out(float y)
    {
        const float v = y * 255.f;
        if (!(v > 0.f))
            return 0;
        if (v >= 255.f)
            return 255;
        return std::uint8_t(double(v) + 0.5);
    }
};
template <> struct Samples<std::uint16_t> {
    static float in(std::uint16_t v) { return float(v) / 65535.f; }
    static std::uint16_t out(float y)
    {
        const float v = y * 65535.f;
        if (!(v > 0.f))
            return 0;
        if (v >= 65535.f)
            return 65535;
        return std::uint16_t(double(v) + 0.5);
    }
};
template <> struct Samples<float> {
    static float in(float v) { return v; }
    static float out(float y) { return y > 0.f ? (y < 1.f ? y : 1.f) : 0.f; }
};
template <> struct Samples<double> {
    static float in(double v) { return float(v); }
    static double out(float y) { return y > 0.f ? (y < 1.f ? double(y) : 1.0) : 0.0; }
};

template <class T, bool Tri> void mapRun(const LUTApplyContext& ctx, const T* r, const T* g, const T* b, T* ro, T* go,
                                         T* bo, int n)
{
    const cLUT_1D3_3D& lut = *ctx.lut;
    const bool lattice = lut.runsLattice();
    const float* t8 = ctx.table8.empty() ? nullptr : ctx.table8.data();
    for (int i = 0; i < n; ++i) {
        float v[3];
        if constexpr (sizeof(T) == 1) {
            if (t8) {
                v[0] = t8[r[i]];
                v[1] = t8[256 + g[i]];
                v[2] = t8[512 + b[i]];
            } else {
                v[0] = lut.mapChannel(0, Samples<T>::in(r[i]));
                v[1] = lut.mapChannel(1, Samples<T>::in(g[i]));
                v[2] = lut.mapChannel(2, Samples<T>::in(b[i]));
            }
        } else {
            v[0] = lut.mapChannel(0, Samples<T>::in(r[i]));
            v[1] = lut.mapChannel(1, Samples<T>::in(g[i]));
            v[2] = lut.mapChannel(2, Samples<T>::in(b[i]));
        }
        if (lattice) {
            if constexpr (Tri)
                lut.lattice.lookupTrilinear(v, v);
            else
                lut.lattice.lookupTetrahedral(v, v);
        }
        ro[i] = Samples<T>::out(v[0]);
        go[i] = Samples<T>::out(v[1]);
        bo[i] = Samples<T>::out(v[2]);
    }
}

template <class T> void applyLUTTile(LUTApplyContext& ctx)
{
    const IRect& rc = ctx.rect;
    for (int ty = ctx.tileTop; ty < ctx.tileBottom; ++ty) {
        for (int tx = ctx.tileLeft; tx < ctx.tileRight; ++tx) {
            if (ctx.progress)
                ctx.progress->step();
            for (int c = 0; c < 3; ++c) {
                ctx.write[c].moveTo(tx, ty);
                if (!ctx.inPlace)
                    ctx.read[c].moveTo(tx, ty);
            }
            const int x0 = std::max(tx * kTileSize, rc.left), x1 = std::min(tx * kTileSize + kTileSize, rc.right);
            const int y0 = std::max(ty * kTileSize, rc.top), y1 = std::min(ty * kTileSize + kTileSize, rc.bottom);
            if (x0 < x1 && y0 < y1) {
                T* out[3];
                const T* in[3];
                for (int c = 0; c < 3; ++c) {
                    out[c] = ctx.write[c].tile.template dataAs<T>();
                    in[c] = ctx.inPlace ? out[c] : ctx.read[c].tile.template dataAs<T>();
                }
                const int w = x1 - x0;
                // A part as wide as the tile is one run.
                const bool whole = w == kTileSize;
                const int rows = whole ? 1 : y1 - y0;
                const int len = whole ? w * (y1 - y0) : w;
                for (int y = 0; y < rows; ++y) {
                    const std::size_t o = std::size_t(y0 - ty * kTileSize + y) * kTileSize + std::size_t(x0 - tx * kTileSize);
                    if (ctx.trilinear)
                        mapRun<T, true>(ctx, in[0] + o, in[1] + o, in[2] + o, out[0] + o, out[1] + o, out[2] + o, len);
                    else
                        mapRun<T, false>(ctx, in[0] + o, in[1] + o, in[2] + o, out[0] + o, out[1] + o, out[2] + o,
                                         len);
                }
            }
            if (ctx.progress && ctx.progress->isCancelled())
                return;
        }
    }
}

struct StagePop {
    ProgressData* p;
    ~StagePop()
    {
        if (p)
            p->popStage();
    }
};

template <class T> void applyLUTRegion(LUTApplyContext& ctx, const Region& rects, const IRect& clip, ProgressData* progress)
{
    if (progress)
        progress->pushStage();
    const StagePop pop{progress};
    const double total = double(regionArea(rects));
    for (const IRect& whole : rects.rects()) {
        if (progress) {
            if (progress->isCancelled())
                break;
            if (!progress->isFlat() && total > 0)
                progress->beginPhase(double(regionArea(Region(whole))) / total);
        }
        // Rectangles beyond the planes are cut to them, not walked off the tile grid.
        const IRect r = whole.intersected(clip);
        ctx.rect = r;
        ctx.tileLeft = r.left / kTileSize;
        ctx.tileTop = r.top / kTileSize;
        ctx.tileRight = std::max((r.right + kTileSize - 1) / kTileSize, ctx.tileLeft + 1);
        ctx.tileBottom = std::max((r.bottom + kTileSize - 1) / kTileSize, ctx.tileTop + 1);
        if (r.isEmpty()) {
            ctx.tileRight = ctx.tileLeft;
            ctx.tileBottom = ctx.tileTop;
        }
        ProgressData::pushTileStage(progress, r);
        applyLUTTile<T>(ctx);
        ProgressData::popTileStage(progress);
    }
}

template <class T> void run(LUTApplyContext& ctx, const Region& rects, const IRect& clip, ProgressData* progress)
{
    if constexpr (sizeof(T) == 1) {
        // Tabulating the separable part costs 768 evaluations: worth it from a few hundred pixels.
        if (regionArea(rects) >= 1024) {
            ctx.table8.resize(768);
            for (int c = 0; c < 3; ++c)
                for (int v = 0; v < 256; ++v)
                    ctx.table8[std::size_t(c * 256 + v)] = ctx.lut->mapChannel(c, Samples<T>::in(std::uint8_t(v)));
        }
    }
    applyLUTRegion<T>(ctx, rects, clip, progress);
}

} // namespace

void applyLUT(int type, const Region& rects, ProgressData* progress, const PixelPlane& source, PixelPlane& destination,
              const cLUT_1D3_3D& lut, bool trilinear)
{
    if (type > -1 || type < -4)
        return;
    const bool inPlace = &source == &destination;
    for (int c = 0; c < 3; ++c) {
        const DataChannel* s = source.getChannel(kRed + c);
        const DataChannel* d = destination.getChannel(kRed + c);
        if (!s || !d || s->type() != type || d->type() != type)
            return;
    }
    LUTApplyContext ctx;
    ctx.lut = &lut;
    ctx.trilinear = trilinear;
    ctx.inPlace = inPlace;
    ctx.progress = progress;
    for (int c = 0; c < 3; ++c)
        ctx.write[c].reset(destination.getWritableChannel(kRed + c));
    if (!inPlace)
        for (int c = 0; c < 3; ++c)
            ctx.read[c].reset(source.getChannel(kRed + c));
    const IRect clip = inPlace ? destination.rect() : destination.rect().intersected(source.rect());
    switch (type) {
    case -1: run<std::uint8_t>(ctx, rects, clip, progress); break;
    case -2: run<std::uint16_t>(ctx, rects, clip, progress); break;
    case -3: run<float>(ctx, rects, clip, progress); break;
    default: run<double>(ctx, rects, clip, progress); break;
    }
}

} // namespace Orvik::Document
