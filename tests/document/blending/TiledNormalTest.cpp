// Normal over 8-bit planes tile by tile against the plane-by-plane path it
// stands in for: random and uniform tiles (transparent, opaque and partial
// alphas), every opacity 0..255, odd sizes, regions off the tile grid,
// layers and layer alphas at odd offsets, in place and into another plane;
// over opaque backdrops (the colour planes of a tile at once), in the AVX2
// and the SSE2 kernels.

#include "document/blending/CombineFunctions.h"
#include "document/blending/LayerCombiner.h"
#include "platform/Sanitizers.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace tiled_normal_test {

constexpr ChannelSet kRgba(0x201Cu);

// Every opacity; a sample of them under the sanitizers.
#if ORVIK_ASAN || ORVIK_TSAN
constexpr int kOpacityStride = 17;
#else
constexpr int kOpacityStride = 1;
#endif

// Random bytes the planes copy their tiles from.
const std::vector<std::uint8_t>& pool()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::mt19937 rng(17);
        std::vector<std::uint8_t> b(1 << 20);
        for (std::uint8_t& v : b)
            v = std::uint8_t(rng());
        return b;
    }();
    return bytes;
}

// Tiles of every kind the constant check tells apart: random, uniform
// transparent, uniform opaque, uniform partial, and rows of 0 and full
// (alpha only) between random ones, which are not uniform.
PixelPlane makePlane(ISize size, std::uint32_t seed, ChannelSet channels = kRgba, int type = kTypeUInt8)
{
    std::mt19937 rng(seed);
    PixelPlane p(channels, type, size);
    for (int id : channels) {
        DataChannel* ch = p.getWritableChannel(id);
        const int bytes = 64 * 64 * ch->elementSize();
        for (int t = 0; t < ch->tileCount(); ++t) {
            const int kind = int(rng() % 7);
            if (kind >= 3 && kind <= 5) {
                const std::uint16_t v = kind == 3 ? 0 : kind == 4 ? 0xFFFF : std::uint16_t(rng() & 0xFFFF);
                ch->fillTile(t, &v);
                continue;
            }
            DataChannel::TileReadWrite w(ch, t);
            const std::uint8_t* from = pool().data() + rng() % (pool().size() - std::size_t(bytes));
            std::copy(from, from + bytes, w.data());
            if (kind == 6 && id == 13)
                for (int row = 0; row + 1 < 64; row += 3) {
                    std::fill_n(w.data() + row * 64, 64, std::uint8_t(0));
                    std::fill_n(w.data() + (row + 1) * 64, 64, std::uint8_t(255));
                }
        }
    }
    return p;
}

// Rows that differ inside the channel's area.
int differences(const DataChannel& a, const DataChannel& b)
{
    if (a.size() != b.size())
        return -1;
    const std::size_t es = std::size_t(a.elementSize());
    int bad = 0;
    for (int t = 0; t < a.tileCount(); ++t) {
        const IRect r = IRect::intersected(a.tileRect(t), a.rect());
        DataChannel::TileReadOnly pa(&a, t), pb(&b, t);
        for (int y = 0; y < r.height(); ++y)
            bad += std::memcmp(pa.data() + std::size_t(y) * 64 * es, pb.data() + std::size_t(y) * 64 * es,
                               std::size_t(r.width()) * es) != 0;
    }
    return bad;
}

// The backdrop alpha: tiles of every kind, or opaque throughout, as
// uniform tiles or written element by element (found uniform on the
// first read).
enum BackdropAlpha { kMixed, kOpaqueUniform, kOpaqueWritten };

struct Case {
    const char* name;
    ISize backdrop, layer;
    std::vector<IRect> region;
    IPoint layerPos, layerAlphaPos;
    bool inPlace;
    ChannelSet channels;
    BackdropAlpha backdropAlpha = kMixed;
    // The result's tiles shared with another plane, which must not change.
    bool shared = false;
};

void setBackdropAlpha(PixelPlane& p, BackdropAlpha how)
{
    DataChannel* ch = p.getWritableChannel(13);
    if (how == kMixed || !ch)
        return;
    for (int t = 0; t < ch->tileCount(); ++t) {
        const std::uint8_t full = 255;
        if (how == kOpaqueUniform) {
            ch->fillTile(t, &full);
            continue;
        }
        DataChannel::TileReadWrite w(ch, t);
        std::fill_n(w.data(), 64 * 64, full);
    }
}

struct Planes {
    PixelPlane result, backdrop, layer, sharer{};
};

Planes makeRun(const Case& c, std::uint32_t seed)
{
    Planes r{makePlane(c.backdrop, seed + 1), makePlane(c.backdrop, seed + 1), makePlane(c.layer, seed + 2)};
    if (!c.inPlace)
        r.result = makePlane(c.backdrop, seed + 3);
    setBackdropAlpha(c.inPlace ? r.result : r.backdrop, c.backdropAlpha);
    if (c.shared)
        r.sharer = r.result;
    return r;
}

template <class Fn> void composite(const Case& c, Planes& r, float opacity, Fn fn)
{
    Region region;
    for (const IRect& q : c.region)
        region.add(q);
    PixelPlane& backdrop = c.inPlace ? r.result : r.backdrop;
    fn(r.result, region, c.channels, backdrop, backdrop.getChannel(13), r.layer, r.layer.getChannel(13),
       c.layerPos, c.layerAlphaPos, opacity);
}

TEST(TiledNormal, EqualsPlaneByPlaneAtEveryOpacity)
{
    const Case cases[] = {
        {"aligned whole tiles", {192, 128}, {192, 128}, {{0, 0, 192, 128}}, {0, 0}, {0, 0}, true, kRgba},
        {"odd size, odd region", {211, 133}, {211, 133}, {{3, 5, 200, 131}}, {0, 0}, {0, 0}, true, kRgba},
        {"odd layer offsets", {200, 150}, {157, 121}, {{0, 0, 200, 150}}, {37, 11}, {37, 11}, true, kRgba},
        {"alpha apart from colour", {170, 140}, {190, 150}, {{9, 2, 161, 139}}, {-13, 5}, {21, -3}, true, kRgba},
        {"into another plane", {150, 100}, {150, 100}, {{1, 1, 149, 99}}, {5, 64}, {5, 64}, false, kRgba},
        // Offsets on the tile grid: a tile row at a time, edge tiles and
        // tiles past a smaller layer through the driver.
        {"grid offsets, smaller layer", {260, 200}, {150, 140}, {{0, 0, 260, 200}}, {64, -64}, {-64, 0}, true, kRgba},
        {"grid offsets, into another plane", {150, 130}, {150, 130}, {{0, 3, 150, 127}}, {0, 64}, {0, 0}, false,
         kRgba},
        {"two rectangles in one tile", {130, 130}, {130, 130}, {{0, 0, 30, 100}, {40, 10, 129, 70}}, {1, 0}, {1, 0},
         true, kRgba},
        {"colour only", {100, 90}, {100, 90}, {{2, 0, 99, 90}}, {3, 3}, {3, 3}, true, ChannelSet(0x1Cu)},
        {"alpha only", {100, 90}, {100, 90}, {{0, 0, 100, 90}}, {3, 3}, {3, 3}, true, ChannelSet(1u << 13)},
        // Over an opaque backdrop whole tiles take all their colour planes
        // at once, edge tiles and tiles past the layer one plane at a time.
        {"opaque, aligned", {192, 128}, {192, 128}, {{0, 0, 192, 128}}, {0, 0}, {0, 0}, true, kRgba, kOpaqueUniform},
        {"opaque written, odd size", {211, 197}, {211, 197}, {{0, 0, 211, 197}}, {0, 0}, {0, 0}, true, kRgba,
         kOpaqueWritten},
        {"opaque, grid offsets, smaller layer", {260, 200}, {150, 140}, {{0, 0, 260, 200}}, {64, -64}, {-64, 0},
         true, kRgba, kOpaqueUniform},
        {"opaque written, into another plane", {150, 130}, {150, 130}, {{0, 3, 150, 127}}, {0, 64}, {0, 64}, false,
         kRgba, kOpaqueWritten},
        {"opaque, odd region", {200, 150}, {200, 150}, {{3, 5, 197, 140}}, {0, 0}, {0, 0}, true, kRgba,
         kOpaqueUniform},
        {"opaque, colour only", {130, 130}, {130, 130}, {{0, 0, 130, 130}}, {0, 0}, {0, 0}, true, ChannelSet(0x1Cu),
         kOpaqueWritten},
        {"opaque, one colour plane", {130, 130}, {130, 130}, {{0, 0, 130, 130}}, {0, 0}, {0, 0}, true,
         ChannelSet(0x2004u), kOpaqueUniform},
        {"opaque, shared tiles", {192, 150}, {192, 150}, {{0, 0, 192, 150}}, {0, 0}, {0, 0}, true, kRgba,
         kOpaqueUniform, true},
        {"opaque written, shared, into another plane", {140, 130}, {140, 130}, {{0, 0, 140, 130}}, {0, 0}, {0, 0},
         false, kRgba, kOpaqueWritten, true},
    };
    for (const Case& c : cases)
        for (int avx2 : {-1, 0})
            for (int q = 0; q <= 255; q += kOpacityStride) {
                SCOPED_TRACE(testing::Message() << c.name << ", opacity " << q << (avx2 ? "" : ", SSE2"));
                DataStorage::Simd::setAvx2Override(avx2);
                const float opacity = float(q) / 255.0f;
                const std::uint32_t seed = std::uint32_t(q) * 7u + 1u;
                Planes planewise = makeRun(c, seed), tiled = makeRun(c, seed);
                composite(c, planewise, opacity, Document::combineNormalPlanewise);
                bool took = false;
                composite(c, tiled, opacity, [&](auto&&... a) { took = Document::combineNormalTiled(a...); });
                DataStorage::Simd::setAvx2Override(-1);
                ASSERT_TRUE(took);
                for (int id : kRgba)
                    ASSERT_EQ(differences(*planewise.result.getChannel(id), *tiled.result.getChannel(id)), 0)
                        << "channel " << id;
                if (!c.shared)
                    continue;
                const Planes pristine = makeRun(c, seed);
                for (int id : kRgba)
                    ASSERT_EQ(differences(*pristine.result.getChannel(id), *tiled.sharer.getChannel(id)), 0)
                        << "shared channel " << id;
            }
}

// Opacities past the ends and between the 8-bit steps take the same
// clamping and rounding; the combine function itself takes the tiled path.
TEST(TiledNormal, OddOpacitiesThroughTheCombineFunction)
{
    const Case c{"", {140, 70}, {140, 70}, {{1, 0, 139, 70}}, {2, 1}, {2, 1}, true, kRgba};
    for (float opacity : {-0.5f, 0.0019f, 0.5012f, 0.998f, 1.0f, 3.0f}) {
        SCOPED_TRACE(opacity);
        Planes planewise = makeRun(c, 99), tiled = makeRun(c, 99);
        composite(c, planewise, opacity, Document::combineNormalPlanewise);
        BufferMgr cache;
        composite(c, tiled, opacity, [&](auto&&... a) { Document::LayerCombiner::CmbFn_Normal(a..., cache); });
        for (int id : kRgba)
            ASSERT_EQ(differences(*planewise.result.getChannel(id), *tiled.result.getChannel(id)), 0);
    }
}

// Over an opaque backdrop the alpha union keeps the backdrop's alpha: in
// place, its shared uniform tiles stay shared rather than being copied.
TEST(TiledNormal, KeepsTheBackdropsUniformAlphaTilesShared)
{
    PixelPlane backdrop = makePlane({200, 130}, 11), planewise = makePlane({200, 130}, 11);
    const PixelPlane layer = makePlane({200, 130}, 12);
    const std::uint8_t full = 255;
    backdrop.getWritableChannel(13)->fillRect(backdrop.getChannel(13)->rect(), &full);
    planewise.getWritableChannel(13)->fillRect(planewise.getChannel(13)->rect(), &full);
    const DataChannel& alpha = *backdrop.getChannel(13);
    std::vector<const Tile*> before;
    for (int t = 0; t < alpha.tileCount(); ++t)
        before.push_back(alpha.tileRecord(t));
    const Region region(IRect{0, 0, 200, 130});
    ASSERT_TRUE(Document::combineNormalTiled(backdrop, region, kRgba, backdrop, backdrop.getChannel(13), layer,
                                             layer.getChannel(13), {0, 0}, {0, 0}, 1.0f));
    Document::combineNormalPlanewise(planewise, region, kRgba, planewise, planewise.getChannel(13), layer,
                                     layer.getChannel(13), {0, 0}, {0, 0}, 1.0f);
    for (int t = 0; t < alpha.tileCount(); ++t)
        EXPECT_EQ(alpha.tileRecord(t), before[std::size_t(t)]) << "tile " << t;
    for (int id : kRgba)
        EXPECT_EQ(differences(*planewise.getChannel(id), *backdrop.getChannel(id)), 0) << "channel " << id;
}

// Deeper planes and a layer that is also the result stay on the plane path.
TEST(TiledNormal, DeclinesWhatItDoesNotCover)
{
    PixelPlane deep = makePlane({70, 70}, 5, kRgba, kTypeUInt16);
    PixelPlane layer16 = makePlane({70, 70}, 6, kRgba, kTypeUInt16);
    const Region region(IRect{0, 0, 70, 70});
    EXPECT_FALSE(Document::combineNormalTiled(deep, region, kRgba, deep, deep.getChannel(13), layer16,
                                              layer16.getChannel(13), {0, 0}, {0, 0}, 0.5f));
    PixelPlane self = makePlane({70, 70}, 7);
    EXPECT_FALSE(Document::combineNormalTiled(self, region, kRgba, self, self.getChannel(13), self,
                                              self.getChannel(13), {1, 0}, {1, 0}, 0.5f));
}

} // namespace tiled_normal_test
