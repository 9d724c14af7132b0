// The layer base: defaults, setters and their flag marks, the incremental
// bounds, masks, effects.
#include "document/LayerKinds.h"
#include "document/layers/TransformRecord.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::rgbaPlane;

namespace {

class TestEffect : public LayerEffect {
public:
    explicit TestEffect(int placement) : placement_(placement) {}
    TestEffect* Clone() const override { return new TestEffect(*this); }
    int GetPlacement() const override { return placement_; }
    int GetType() const override { return TypeDropShadow; }
    void Scale(float) override {}
    LayerCombiner::ptr_t GetCombiner() const override { return combiner_; }
    LayerCombiner::ptr_t* CombinerRef() override { return &combiner_; }

private:
    int placement_;
    LayerCombiner::ptr_t combiner_;
};

} // namespace

TEST(Layer, DefaultsAndVisibility)
{
    RasterLayer layer;
    EXPECT_EQ(layer.GetFlags(), 0x96Bu);
    EXPECT_EQ(layer.GetId(), 0u);
    EXPECT_FALSE(layer.IsVisible()); // no blend channels yet
    layer.SetBlendChannels(0x2000);
    EXPECT_TRUE(layer.IsVisible());
    layer.SetVisible(false);
    EXPECT_FALSE(layer.IsVisible());
    EXPECT_FALSE(layer.FindLayer(1));
    EXPECT_FALSE(layer.FindLayerForEdit(1));
}

TEST(Layer, OffsetMarksOnlyOnChange)
{
    RasterLayer layer;
    layer.SetFlags(0);
    layer.SetOffset(0.0, 0.0);
    EXPECT_EQ(layer.GetFlags(), 0u);
    layer.SetOffset(IPoint{0, 0});
    EXPECT_EQ(layer.GetFlags(), 0u);
    layer.SetOffset(1.5, 0.0);
    EXPECT_EQ(layer.GetFlags(), 0x180u);
    layer.SetFlags(0);
    layer.SetOffset(IPoint{1, 0}); // the floor of 1.5
    EXPECT_EQ(layer.GetFlags(), 0u);
    layer.SetMaskOffset(IPoint{2, 2});
    EXPECT_EQ(layer.GetFlags(), 0x30u);
}

TEST(Layer, MaskWithoutAreaIsDropped)
{
    RasterLayer layer;
    layer.SetFlags(0);
    layer.SetMask(ChannelPtr::make(ISize{0, 0}, int(DataStorage::kTypeUInt8)));
    EXPECT_FALSE(layer.GetMask());
    EXPECT_EQ(layer.GetFlags(), 0x30u);
    layer.SetMask(ChannelPtr::make(ISize{4, 4}, int(DataStorage::kTypeUInt8)));
    EXPECT_TRUE(layer.GetMask());
}

TEST(Layer, GetBoundsWithoutAndWithContent)
{
    RasterLayer layer;
    // No plane: all-zero bounds, still "in full".
    EXPECT_EQ(layer.GetBounds(), IRect());
    EXPECT_TRUE(layer.GetFlags() & 0x40);

    // A plane whose scan finds nothing.
    layer.SetPixels(rgbaPlane(100, 100, {}));
    layer.SetFlags(layer.GetFlags() | 0x40);
    EXPECT_EQ(layer.GetBounds(), IRect());
    EXPECT_FALSE(layer.GetFlags() & 0xC0);

    layer.SetPixels(rgbaPlane(100, 100, {10, 20, 30, 40}));
    layer.SetFlags(layer.GetFlags() | 0x40);
    EXPECT_EQ(layer.GetBounds(), IRect(10, 20, 30, 40));
}

TEST(Layer, UpdateBoundsCases)
{
    struct Case {
        const char* what;
        IRect content;   // alpha drawn now
        IRect cached;    // bounds before
        IRect area;      // changed area
        IRect expected;
        std::uint32_t flagsAfter; // of 0xC0
    };
    const Case cases[] = {
        // Strictly inside: nothing can change, only the out-of-date mark goes.
        {"inside", {10, 10, 90, 90}, {10, 10, 90, 90}, {20, 20, 30, 30}, {10, 10, 90, 90}, 0},
        // Apart from the bounds: the area alone is scanned and united.
        {"apart found", {10, 10, 200, 200}, {10, 10, 50, 50}, {150, 150, 210, 210}, {10, 10, 200, 200}, 0},
        // Apart and nothing found: the bounds stay, still out of date.
        {"apart empty", {10, 10, 50, 50}, {10, 10, 50, 50}, {150, 150, 210, 210}, {10, 10, 50, 50}, 0x80},
        // Overlapping: the union of area and bounds is rescanned (it shrinks).
        {"overlap", {10, 10, 30, 30}, {10, 10, 50, 50}, {40, 40, 60, 60}, {10, 10, 30, 30}, 0},
        // No cached bounds: the area alone.
        {"no bounds", {10, 10, 30, 30}, {}, {0, 0, 20, 20}, {10, 10, 20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RasterLayer layer;
        layer.SetPixels(rgbaPlane(256, 256, c.content));
        layer.SetBounds(c.cached, true);
        layer.SetFlags((layer.GetFlags() & ~0xC0u) | 0x80);
        layer.CalcBounds(&c.area);
        EXPECT_EQ(layer.CachedBounds(), c.expected);
        EXPECT_EQ(layer.GetFlags() & 0xC0, c.flagsAfter);
    }
}

TEST(Layer, EffectsCountAndInsert)
{
    RasterLayer layer;
    EXPECT_EQ(layer.AddEffect(LayerEffect::ptr_t(new TestEffect(0)), 0), 0);
    EXPECT_EQ(layer.AddEffect(LayerEffect::ptr_t(new TestEffect(1)), 5), 1);
    EXPECT_EQ(layer.AddEffect(LayerEffect::ptr_t(new TestEffect(0)), 0), 0);
    EXPECT_EQ(layer.CountEffects(3), 3);
    EXPECT_EQ(layer.CountEffects(0), 2);
    EXPECT_EQ(layer.CountEffects(2), 0);
    // A new effect takes the index it is given; the later ones move down.
    LayerEffect* added = new TestEffect(1);
    const LayerEffect* second = layer.GetEffects()[1].get();
    EXPECT_EQ(layer.AddEffect(LayerEffect::ptr_t(added), 1), 1);
    EXPECT_EQ(layer.GetEffects()[1].get(), added);
    EXPECT_EQ(layer.GetEffects()[2].get(), second);
}

TEST(Layer, TransformOfPixels)
{
    RasterLayer layer;
    XFormUtils::sXForm record;
    layer.GetTransform(record);
    EXPECT_EQ(record.size.x, 0.0);
    layer.SetPixels(rgbaPlane(40, 20, {}));
    layer.SetOffset(5.0, 7.0);
    layer.GetTransform(record);
    EXPECT_EQ(record.size.x, 40.0);
    const DPoint p = record.matrix.map({0, 0});
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    EXPECT_DOUBLE_EQ(p.y, 7.0);
}

TEST(Layer, ApplyMaskMultipliesAlpha)
{
    RasterLayer layer;
    layer.SetPixels(rgbaPlane(128, 64, {0, 0, 128, 64}));
    PlanePtr shared = layer.GetPixels();
    ChannelPtr mask = ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8));
    const std::uint8_t half = 128;
    mask.data()->fillRect({0, 0, 64, 64}, &half);
    layer.SetMask(mask);
    layer.SetMaskOffset(IPoint{64, 0});
    layer.ApplyMask();
    const auto* alpha = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    EXPECT_EQ(DataStorage::DataChannel::dataBounds(*alpha, alpha->rect()), IRect(64, 0, 128, 64));
    std::uint8_t v = 0;
    EXPECT_TRUE(alpha->isUniform({64, 0, 128, 64}, &v));
    EXPECT_EQ(v, 128);
    // The plane shared with another holder was not written.
    EXPECT_TRUE(shared->getChannel(DataStorage::kChAlpha)->isUniform({0, 0, 128, 64}, &v));
    EXPECT_EQ(v, 255);
}
