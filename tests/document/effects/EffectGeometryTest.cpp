#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "processing/ChannelBlur.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace Orvik::Document;
using namespace EffectTest;

namespace {


PixelPlane targetOf(ISize size, int type = kTypeUInt8)
{
    return PixelPlane(ChannelSet(kRgbA), type, size);
}

ChannelRegion dirtyOf(const IRect& r)
{
    return ChannelRegion(Region(r), ChannelSet(kRgbA));
}

} // namespace

TEST(SpreadChoke, SizeIsSharedBetweenDiscAndBlur)
{
    const ISize size{96, 96};
    auto square = [](int x, int y) { return x >= 40 && x < 56 && y >= 40 && y < 56 ? 1.0 : 0.0; };
    const Region all(IRect{0, 0, 96, 96});
    // Spread 1 of 20: a disc of round(0.2) = 0, so only the blur of sigma 8.
    {
        DataChannel a = alphaOf(size, kTypeFloat, square);
        DataChannel b = a;
        EXPECT_TRUE(LayerEffect::ApplySpreadChoke(20, 1, 0, all, a, nullptr));
        blurChannel<float>(b, b, 8.0f, 8.0f, b.rect(), b.rect(), nullptr, true);
        EXPECT_EQ(samples(a, a.rect()), samples(b, b.rect()));
    }
    // Any trace of coverage counts in full before the disc.
    {
        DataChannel a = alphaOf(size, kTypeFloat, [](int x, int y) { return x == 20 && y == 20 ? 0.001 : 0.0; });
        EXPECT_TRUE(LayerEffect::ApplySpreadChoke(1, 100, 0, all, a, nullptr));
        EXPECT_EQ(sampleAt(a, 20, 20), 1.0);
        EXPECT_EQ(sampleAt(a, 21, 20), 1.0);
        EXPECT_EQ(sampleAt(a, 23, 20), 0.0);
    }
    // Spread 100: grown by the whole size, hard edged.
    {
        DataChannel a = alphaOf(size, kTypeFloat, square);
        EXPECT_TRUE(LayerEffect::ApplySpreadChoke(5, 100, 0, all, a, nullptr));
        EXPECT_EQ(sampleAt(a, 35, 47), 1.0);
        EXPECT_EQ(sampleAt(a, 34, 47), 0.0);
        for (double v : samples(a, a.rect()))
            ASSERT_TRUE(v == 0.0 || v == 1.0);
    }
    // Choke 100: shrunk by it.
    {
        DataChannel a = alphaOf(size, kTypeFloat, square);
        EXPECT_TRUE(LayerEffect::ApplySpreadChoke(3, 0, 100, all, a, nullptr));
        EXPECT_EQ(sampleAt(a, 43, 47), 1.0);
        EXPECT_EQ(sampleAt(a, 42, 47), 0.0);
    }
    // Both given: refused, nothing changed; size 0: nothing to do.
    {
        DataChannel a = alphaOf(size, kTypeFloat, square);
        const std::vector<double> before = samples(a, a.rect());
        EXPECT_FALSE(LayerEffect::ApplySpreadChoke(10, 5, 5, all, a, nullptr));
        EXPECT_TRUE(LayerEffect::ApplySpreadChoke(0, 50, 0, all, a, nullptr));
        EXPECT_EQ(samples(a, a.rect()), before);
    }
    // A set cancel flag is reported.
    {
        DataChannel a = alphaOf(size, kTypeFloat, square);
        std::atomic<int> cancel{1};
        EXPECT_FALSE(LayerEffect::ApplySpreadChoke(10, 50, 0, all, a, &cancel));
    }
}

TEST(EffectGeometry, DropShadowOffsetsAndReach)
{
    // The offset (10.61, 10.61) truncated to 10 and rounded to 11: the reach covers both.
    DropShadow d;
    const IRect r{100, 100, 110, 110};
    EXPECT_EQ(d.GetBounds(r, 1.0f), IRect(100 - 11 - 25, 100 - 11 - 25, 110 - 10 + 25, 110 - 10 + 25));
    // Level 1: distance 8 gives (5.66, 5.66), size 10 a reach of 13.
    EXPECT_EQ(d.GetBounds(r, 0.5f), IRect(100 - 6 - 13, 100 - 6 - 13, 110 - 5 + 13, 110 - 5 + 13));
    ChannelRegion region = dirtyOf(r);
    d.ExtendRegion({0, 0, 1000, 1000}, ChannelSet(kRgbA), region);
    EXPECT_EQ(region.region(13).boundingRect(), IRect(100 + 10 - 25, 100 + 10 - 25, 110 + 11 + 25, 110 + 11 + 25));
    EXPECT_EQ(region.region(2).boundingRect(), region.region(13).boundingRect());

    // Size 0: a hard copy moved by the rounded offset.
    d.params.size = 0;
    d.params.spread = 0;
    const DataChannel alpha = alphaOf({64, 64}, kTypeUInt8, [](int x, int y) { return x == 30 && y == 30; });
    PixelPlane target = targetOf({64, 64});
    IRect area{0, 0, 64, 64};
    BufferMgr buffers;
    d.Render(dirtyOf(area), alpha, 1.0f, target, area, nullptr, buffers);
    EXPECT_EQ(sampleAt(*target.getChannel(13), 41, 41), 1.0);
    EXPECT_EQ(sampleAt(*target.getChannel(13), 30, 30), 0.0);
    // The area grows towards the shadow, within the layer.
    IRect small{10, 10, 20, 20};
    d.params.size = 20;
    d.Render(ChannelRegion(), alpha, 1.0f, target, small, nullptr, buffers);
    EXPECT_EQ(small, IRect(0, 0, 20 + 11 + 25, 20 + 11 + 25));
}

TEST(EffectGeometry, InnerShadowOffsets)
{
    InnerShadow s;
    s.params.angle = 120;
    s.params.distance = 10;
    s.params.size = 0;
    s.params.choke = 0;
    ChannelRegion region = dirtyOf({100, 100, 101, 101});
    s.ExtendRegion({0, 0, 1000, 1000}, ChannelSet(kRgbA), region);
    // Moved by (4, 8) truncated and (5, 9) rounded, grown by 1; the alpha's region is left alone.
    EXPECT_EQ(region.region(2).boundingRect(), IRect(100, 100, 107, 111));
    EXPECT_EQ(region.region(13).boundingRect(), IRect(100, 100, 101, 101));
    EXPECT_EQ(s.GetBounds({100, 100, 101, 101}, 1.0f), IRect(100 - 5 - 1, 100 - 9 - 1, 101 - 4 + 1, 101 - 8 + 1));

    // A hole at (30, 30) in a full layer shadows (35, 39).
    const DataChannel alpha = alphaOf({64, 64}, kTypeFloat, [](int x, int y) { return x == 30 && y == 30 ? 0.0 : 1.0; });
    PixelPlane target = targetOf({64, 64}, kTypeFloat);
    IRect area{0, 0, 64, 64};
    BufferMgr buffers;
    s.Render(dirtyOf(area), alpha, 1.0f, target, area, nullptr, buffers);
    EXPECT_EQ(area, IRect(0, 0, 64, 64));
    EXPECT_EQ(sampleAt(*target.getChannel(13), 35, 39), 1.0);
    EXPECT_EQ(sampleAt(*target.getChannel(13), 30, 30), 0.0);
    EXPECT_EQ(sampleAt(*target.getChannel(13), 36, 39), 0.0);
}

TEST(EffectGeometry, GlowAreas)
{
    OuterGlow g;
    const DataChannel alpha = alphaOf({100, 100}, kTypeUInt8, [](int x, int y) { return x >= 12 && x < 18 && y >= 12 && y < 18; });
    BufferMgr buffers;
    const std::pair<IRect, IRect> areas[] = {{{10, 10, 20, 20}, {1, 1, 29, 29}}, {{0, 0, 100, 100}, {0, 0, 100, 100}}};
    for (auto [in, want] : areas) {
        PixelPlane target = targetOf({100, 100});
        const std::uint8_t junk = 77;
        target.getWritableChannel(13)->fillRect(target.rect(), &junk);
        IRect area = in;
        g.Render(dirtyOf({0, 0, 100, 100}), alpha, 1.0f, target, area, nullptr, buffers);
        EXPECT_EQ(area, want);
        // Outside the area, within the layer, nothing shows.
        const std::vector<double> a = samples(*target.getChannel(13), target.rect());
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (!want.contains(x, y))
                    ASSERT_EQ(a[std::size_t(y * 100 + x)], 0.0) << x << "," << y;
    }
    EXPECT_EQ(g.GetBounds({10, 10, 20, 20}, 1.0f), IRect(1, 1, 29, 29));
    InnerGlow i;
    ChannelRegion region = dirtyOf({10, 10, 20, 20});
    i.ExtendRegion({0, 0, 25, 25}, ChannelSet(kRgbA), region);
    EXPECT_EQ(region.region(2).boundingRect(), IRect(1, 1, 25, 25));
    EXPECT_EQ(region.region(13).boundingRect(), IRect(10, 10, 20, 20));
}

// The glow is redrawn wherever a change reaches through the blur: the dirty
// region grows by round(1.2 * size + 0.5) in every channel, within the clip.
TEST(EffectGeometry, OuterGlowExtendsTheDirtyRegionByItsBlur)
{
    const std::pair<int, int> sizes[] = {{0, 1}, {7, 9}, {20, 25}};
    for (auto [size, grow] : sizes) {
        OuterGlow g;
        g.params.size = size;
        ChannelRegion region = dirtyOf({40, 40, 50, 50});
        g.ExtendRegion({0, 0, 1000, 62}, ChannelSet(kRgbA), region);
        const IRect want{40 - grow, 40 - grow, 50 + grow, std::min(50 + grow, 62)};
        EXPECT_EQ(region.region(2).boundingRect(), want) << size;
        EXPECT_EQ(region.region(13).boundingRect(), want) << size;
    }
}

// At a pyramid level's scale the reach comes from the parameters as that
// level draws them, each rounded on its own: not the full-size reach halved.
TEST(EffectGeometry, ExtendRegionReachesAsFarAsALevelDraws)
{
    auto drop = [](int distance, int size) {
        auto* d = new DropShadow;
        d->params.angle = 180; // straight right: (distance, 0)
        d->params.distance = distance;
        d->params.size = size;
        return static_cast<LayerEffect*>(d);
    };
    auto inner = [](int distance, int size) {
        auto* d = new InnerShadow;
        d->params.angle = 180;
        d->params.distance = distance;
        d->params.size = size;
        return static_cast<LayerEffect*>(d);
    };
    auto outer = [](int size) {
        auto* g = new OuterGlow;
        g->params.size = size;
        return static_cast<LayerEffect*>(g);
    };
    auto innerGlow = [](int size) {
        auto* g = new InnerGlow;
        g->params.size = size;
        return static_cast<LayerEffect*>(g);
    };
    auto stroke = [](int size, int smooth) {
        auto* s = new ColorStroke;
        s->params.size = size;
        s->params.smooth = smooth;
        s->params.position = LayerEffect::Outside;
        return static_cast<LayerEffect*>(s);
    };
    auto satin = [](int distance, int size) {
        auto* s = new Satin;
        s->params.angle = 180;
        s->params.distance = distance;
        s->params.size = size;
        return static_cast<LayerEffect*>(s);
    };
    // Blur reach round(1.2 s + 0.5); the stroke's twice (round(s + 0.5) + smooth + 2).
    const struct Case {
        const char* name;
        LayerEffect* effect;
        float scale;
        int right; // of a 10-wide rectangle ending at 110
    } cases[] = {
        {"drop 61/1", drop(61, 1), 1.0f, 110 + 61 + 2},
        {"drop 61/1", drop(61, 1), 0.5f, 110 + 31 + 2},  // 30.5 rounds up
        {"drop 61/2", drop(61, 2), 0.25f, 110 + 15 + 2}, // 15.25, size 0.5 rounds to 1
        {"inner 62/1", inner(62, 1), 0.5f, 110 + 31 + 2},
        {"outer glow 53", outer(53), 1.0f, 110 + 64},
        {"outer glow 53", outer(53), 0.5f, 110 + 33}, // size 27
        {"inner glow 53", innerGlow(53), 0.5f, 110 + 33},
        {"stroke 1/1", stroke(1, 1), 1.0f, 110 + 10},
        {"stroke 1/1", stroke(1, 1), 0.25f, 110 + 8}, // size stays 1, smooth 0.25 rounds to 0
        {"stroke 5/0", stroke(5, 0), 0.5f, 110 + 12}, // size 2.5 rounds to 3: reach 4
        {"satin 60/4", satin(60, 4), 0.5f, 110 + 30 + 3}, // size 2
    };
    for (const Case& c : cases) {
        const std::unique_ptr<LayerEffect> e(c.effect);
        ChannelRegion region = dirtyOf({100, 100, 110, 110});
        e->ExtendRegion({0, 0, 1000, 1000}, ChannelSet(kRgbA), region, c.scale);
        EXPECT_EQ(region.region(2).boundingRect().right, c.right) << c.name << " at " << c.scale;
    }
    // Without a scale, the stored parameters.
    const std::unique_ptr<LayerEffect> e(drop(61, 1));
    ChannelRegion region = dirtyOf({100, 100, 110, 110});
    e->ExtendRegion({0, 0, 1000, 1000}, ChannelSet(kRgbA), region);
    EXPECT_EQ(region.region(2).boundingRect().right, 110 + 61 + 2);
}

// The shadow at p is 1 - alpha(p - d), also where p - d leaves the layer
// (alpha 0 there): the redrawn area itself is drawn, not only its copy
// moved by the offset.
TEST(EffectGeometry, InnerShadowCoversTheAreaItself)
{
    InnerShadow s;
    s.params.angle = 135; // offset (7, 7)
    s.params.distance = 10;
    s.params.size = 0;
    s.params.choke = 0;
    const DataChannel alpha = alphaOf({32, 32}, kTypeUInt8, [](int, int) { return true; });
    PixelPlane target = targetOf({32, 32});
    IRect area{0, 0, 32, 32};
    BufferMgr buffers;
    s.Render(dirtyOf(area), alpha, 1.0f, target, area, nullptr, buffers);
    const std::tuple<int, int, double> points[] = {{0, 0, 1.0}, {6, 20, 1.0}, {20, 6, 1.0}, {7, 7, 0.0}, {31, 31, 0.0}};
    for (auto [x, y, want] : points)
        EXPECT_EQ(sampleAt(*target.getChannel(13), x, y), want) << x << "," << y;
}

TEST(EffectGeometry, RangeMapsUniformTilesPerRectangle)
{
    const float v = 0.3f;
    DataChannel a(ISize{128, 128}, kTypeFloat);
    a.fillRect(a.rect(), &v);
    LayerEffect::ApplyRange(a, {0, 0, 10, 10}, 0.0f, 0.5f, nullptr);
    LayerEffect::ApplyRange(a, {20, 20, 30, 30}, 0.0f, 0.5f, nullptr);
    EXPECT_NEAR(sampleAt(a, 5, 5), 0.6, 1e-6);
    EXPECT_NEAR(sampleAt(a, 25, 25), 0.6, 1e-6);
    EXPECT_NEAR(sampleAt(a, 15, 15), 0.3, 1e-6);
    // A tile wholly inside stays one value.
    LayerEffect::ApplyRange(a, {64, 64, 128, 128}, 0.0f, 0.5f, nullptr);
    EXPECT_TRUE(a.isTileUniform(3));
    EXPECT_NEAR(sampleAt(a, 100, 100), 0.6, 1e-6);
    // A high of 0 makes every positive sample full.
    LayerEffect::ApplyRange(a, {0, 64, 64, 128}, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(sampleAt(a, 10, 100), 1.0);
}

TEST(EffectGeometry, SatinCopiesAndDifference)
{
    // 135 degrees at 25: copies moved by (17, 17) and (-17, -17), size 25 reaching 31.
    Satin s;
    EXPECT_EQ(s.GetBounds(IRect(100, 100, 110, 110), 1.0f), IRect(100 - 17 - 31, 100 - 17 - 31, 110 + 17 + 31,
                                                                  110 + 17 + 31));
    ChannelRegion r(Region(IRect{50, 50, 60, 60}), ChannelSet(kRgbA));
    s.ExtendRegion(IRect(0, 0, 1000, 1000), ChannelSet(kRgbA), r);
    EXPECT_EQ(r.totalRegion().boundingRect(), IRect(50 - 48, 50 - 48, 60 + 48, 60 + 48));

    // Distance 0: the copies coincide, 0 everywhere, or 1 with invert.
    const ISize size{96, 96};
    const DataChannel alpha = alphaOf(size, kTypeUInt8, [&](int x, int y) { return shapeAt(Shape::Ring, size, x, y); });
    for (bool invert : {false, true}) {
        Satin z;
        z.params.distance = 0;
        z.params.invert = invert;
        PixelPlane target = targetOf(size);
        IRect area{0, 0, 96, 96};
        BufferMgr buffers;
        z.Render(dirtyOf(IRect(30, 30, 60, 60)), alpha, 1.0f, target, area, nullptr, buffers);
        EXPECT_EQ(area, IRect(0, 0, 96, 96));
        // The work region: the dirty square grown by BlurRadius(25) = 31.
        EXPECT_EQ(sampleAt(*target.getChannel(13), 0, 0), invert ? 1.0 : 0.0);
        EXPECT_EQ(sampleAt(*target.getChannel(13), 48, 48), invert ? 1.0 : 0.0);
        EXPECT_EQ(sampleAt(*target.getChannel(13), 95, 95), 0.0);
    }
}

TEST(EffectGeometry, SatinDifferenceKeepsUniformTiles)
{
    PixelPlane p(ChannelSet(0xC00), kTypeFloat, ISize{200, 130});
    const float a = 0.75f, q = 0.25f;
    p.getWritableChannel(10)->fillRect(p.rect(), &a);
    p.getWritableChannel(11)->fillRect(p.rect(), &q);
    DataChannel& A = *p.getWritableChannel(10);
    {
        TileIteratorRW ia(&A);
        TileIterator iq(p.getChannel(11));
        Satin::ApplyDifference(ia, iq, true, IRect(0, 0, 150, 130), nullptr);
    }
    EXPECT_TRUE(A.isTileUniform(A.tileNumber(0, 0)));  // wholly inside: one value
    EXPECT_FALSE(A.isTileUniform(A.tileNumber(2, 0))); // cut at x = 150
    EXPECT_FLOAT_EQ(float(sampleAt(A, 10, 10)), 0.5f);
    EXPECT_FLOAT_EQ(float(sampleAt(A, 149, 10)), 0.5f);
    EXPECT_FLOAT_EQ(float(sampleAt(A, 150, 10)), 0.75f);
}

// GetBounds is the part of the layer a shadow reads to draw inside a
// rectangle: whatever the layer holds outside it leaves the shadow inside
// unchanged. Render reads at the rounded offset, which lies a pixel beyond
// the truncated one (away from zero) on each axis where they differ; size 1
// blurs with sigma 1, whose taps two pixels out weigh 0.056, three out 0.005.
TEST(EffectGeometry, ShadowsReadOnlyWithinTheirBounds)
{
    struct Case {
        bool inner;
        int angle, distance, size, spread;
    } cases[] = {
        {false, 135, 7, 1, 0}, // (4.95, 4.95): 4 truncated, 5 rounded
        {false, 315, 7, 1, 0}, // (-4.95, -4.95)
        {false, 30, 3, 1, 0},  // (-2.60, 1.50)
        {false, 135, 7, 2, 50},
        {true, 135, 7, 1, 0},
        {true, 30, 3, 1, 0},
    };
    const ISize size{96, 96};
    const IRect inside{40, 40, 56, 56};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inner ? "inner" : "drop") << " angle " << c.angle << " distance "
                                        << c.distance << " size " << c.size);
        DropShadow drop;
        InnerShadow inner;
        drop.params.angle = inner.params.angle = c.angle;
        drop.params.distance = inner.params.distance = c.distance;
        drop.params.size = inner.params.size = c.size;
        drop.params.spread = inner.params.choke = c.spread;
        const LayerEffect& e = c.inner ? static_cast<const LayerEffect&>(inner) : drop;
        // Full outside the bounds, none within (the other way round for the
        // inner shadow): no shadow inside.
        const IRect read = e.GetBounds(inside, 1.0f);
        const DataChannel alpha = alphaOf(size, kTypeFloat, [&](int x, int y) {
            return read.contains(x, y) == c.inner ? 1.0 : 0.0;
        });
        PixelPlane target = targetOf(size, kTypeFloat);
        IRect area{0, 0, 96, 96};
        BufferMgr buffers;
        e.Render(dirtyOf(area), alpha, 1.0f, target, area, nullptr, buffers);
        const std::vector<double> a = samples(*target.getChannel(13), inside);
        EXPECT_LT(*std::max_element(a.begin(), a.end()), 0.01);
    }
}
