// The combiner object: equality, modes, opacities, settings and Combine.

#include "document/blending/CombineFunctions.h"
#include "document/blending/LayerCombiner.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

// Checks the combiner first as a value (comparison, clamping, cloning, saving and loading) and
// then as a blender, compositing uniform 16 by 16 planes where channel 1 carries the colour and
// channel 13 the alpha. Because those planes are uniform, reading one element of tile 0 is enough
// to judge a blend. The tests build their own planes and stores; the installed blend op factory
// and its call counter are global, so the test that uses them sets them up and puts the factory
// back.
TEST(LayerCombiner, EqualityModesAndOpacities)
{
    LayerCombiner a, b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetCombineFunction(), &LayerCombiner::CmbFn_Normal);
    // Equality has no tolerance: a difference of 0.0001 in the opacity already makes two combiners
    // unequal.
    b.SetOpacity(0.9999f);
    EXPECT_FALSE(a == b);
    LayerCombiner f;
    f.SetFillOpacity(0.5f);
    EXPECT_FALSE(a == f);
    EXPECT_FALSE(f == a);
    b.SetOpacity(1.5f);
    EXPECT_EQ(b.opacity, 1.0f);
    b.SetFillOpacity(-0.2f);
    EXPECT_EQ(b.fillOpacity, 0.0f);
    LayerCombiner n1, n2;
    // Written straight to the fields, since SetOpacity would turn the NaN into 0. A NaN differs
    // from itself, so combiners holding one are unequal even when the rest matches.
    n1.opacity = n2.opacity = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(n1 == n2);

    a.SetMode(61);
    EXPECT_EQ(a.GetCombineFunction(), &LayerCombiner::CmbFn_Normal);
    a.SetMode(2);
    EXPECT_EQ(a.mode, 2);
    a.SetMode(1);
    // Mode 1 has no combine function, so code that fetches the pointer must test it for null
    // before calling; unknown codes such as 61 and 99 give Normal instead.
    EXPECT_EQ(a.GetCombineFunction(), nullptr);
    for (int code : {2, 99})
        EXPECT_EQ(LayerCombiner::GetCombineFunction(code), &LayerCombiner::CmbFn_Normal) << code;
    EXPECT_EQ(LayerCombiner::GetCombineFunction(36), &LayerCombiner::CmbFn_HardMix);
    EXPECT_EQ(LayerCombiner::GetCombineFunction(3), &LayerCombiner::CmbFn_Dissolve);

    // The caller owns what Clone returns, hence the unique_ptr.
    std::unique_ptr<LayerCombiner> c(b.Clone());
    EXPECT_TRUE(*c == b);
}

TEST(LayerCombiner, SaveAndLoad)
{
    struct Case {
        QVariant mode, opacity, fill;
        int code;
        float expectedOpacity, expectedFill;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Names are matched exactly, so a blank or a lower-case first letter gives code 2. A stored
    // opacity that is NaN or not a number reads as 1, unlike the setters, which take NaN as 0;
    // numbers out of range clamp, 1.7 to 1 and -3 to 0.
    const Case cases[] = {
        {QStringLiteral("LighterColor"), 0.5, 0.25, 24, 0.5f, 0.25f},
        {QStringLiteral("Lighter Color"), 1.0, 1.0, 2, 1.0f, 1.0f}, // stored with a blank
        {QStringLiteral("PassThrough"), 1.7, -3.0, 1, 1.0f, 0.0f},   // clamped as read
        {QStringLiteral("darken"), QVariant(double(nan)), QStringLiteral("x"), 2, 1.0f, 1.0f},
        {QVariant(), QVariant(), QVariant(), 2, 1.0f, 1.0f},          // nothing stored
    };
    for (const Case& c : cases) {
        SettingsMap store;
        SettingsGroupRW root(&store, QStringLiteral("Layer"));
        SettingsGroupRW sub(root, QStringLiteral("Combiner"));
        if (c.mode.isValid())
            sub.setValue(QStringLiteral("Mode"), c.mode);
        if (c.opacity.isValid())
            sub.setValue(QStringLiteral("OpacityCoeff"), c.opacity);
        if (c.fill.isValid())
            sub.setValue(QStringLiteral("FillOpacity"), c.fill);
        LayerCombiner k;
        // Starting from mode 40 shows that Load replaces the mode: a leftover 40 would fail the
        // cases that expect 2, where no usable name is stored.
        k.SetMode(40);
        k.Load(root);
        EXPECT_EQ(k.mode, c.code) << c.mode.toString().toStdString();
        EXPECT_EQ(k.GetCombineFunction(), LayerCombiner::GetCombineFunction(c.code));
        EXPECT_EQ(k.opacity, c.expectedOpacity) << c.mode.toString().toStdString();
        EXPECT_EQ(k.fillOpacity, c.expectedFill);
    }

    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("Layer"));
    LayerCombiner k;
    k.SetMode(12);
    k.SetOpacity(0.5f);
    k.Save(root);
    EXPECT_EQ(store.value(QStringLiteral("Layer/Combiner/Mode")).toString(), QStringLiteral("ColorBurn"));
    EXPECT_EQ(store.value(QStringLiteral("Layer/Combiner/OpacityCoeff")).toFloat(), 0.5f);
    // The store still holds ColorBurn from the first save, so saving a code without a name has to
    // clear or overwrite it; otherwise a later Load would bring back the wrong mode.
    k.SetMode(77);
    k.Save(root);
    EXPECT_EQ(store.value(QStringLiteral("Layer/Combiner/Mode")).toString(), QString());
}

namespace {

int g_calls = 0;

// Counts each op requested and forwards to createBlendOp with the same arguments, so blending
// still gives real pixels while g_calls tells whether Combine got as far as making an op.
ProcessingPtr countingFactory(BlendOp op, int r, int b, int ba, int s, int sa)
{
    ++g_calls;
    ProcessingPtr p = createBlendOp(op, r, b, ba, s, sa);
    return p;
}

} // namespace

TEST(LayerCombiner, CombineScalesByOpacityAndSkipsNothingToDo)
{
    PixelPlane result(ChannelSet((1u << 1) | (1u << 13)), -1, {16, 16});
    PixelPlane layer(ChannelSet((1u << 1) | (1u << 13)), -1, {16, 16});
    const std::uint8_t full = 255, grey = 200, zero = 0;
    result.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
    layer.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
    layer.getWritableChannel(1)->fillRect({0, 0, 16, 16}, &grey);
    result.getWritableChannel(1)->fillRect({0, 0, 16, 16}, &zero);
    BufferMgr cache;
    const Region region(IRect{0, 0, 16, 16});
    const ChannelSet set((1u << 1) | (1u << 13));
    setBlendOpFactory(&countingFactory);

    LayerCombiner k;
    k.SetOpacity(0.5f);
    g_calls = 0;
    k.Combine(result, region, set, layer, layer.getChannel(13), {0, 0}, false, cache, 0.0f, true);
    EXPECT_EQ(g_calls, 0);
    k.SetMode(1);
    k.Combine(result, region, set, layer, layer.getChannel(13), {0, 0}, false, cache, 1.0f, true);
    EXPECT_EQ(g_calls, 0);
    k.SetMode(2);
    // 0.5 * 0.5: a quarter of 200 over 0.
    k.Combine(result, region, set, layer, layer.getChannel(13), {0, 0}, false, cache, 0.5f, true);
    EXPECT_EQ(g_calls, 1);
    DataChannel::TileReadOnly pin(result.getChannel(1), 0);
    EXPECT_EQ(pin.dataAs<std::uint8_t>()[5], 50);
    // The factory setting outlives the test, so it is withdrawn here; left in place it would keep
    // counting for later tests in the same process.
    setBlendOpFactory(nullptr);
}

// A clone keeps the opacity it was made from; Combine told not to apply the
// opacity (the caller folded it in already) blends at the coefficient alone.
TEST(LayerCombiner, OpacityTravelsWithClonesAndIsAppliedOnce)
{
    LayerCombiner k;
    k.SetOpacity(0.5f);
    k.SetFillOpacity(0.25f);
    const std::unique_ptr<LayerCombiner> c(k.Clone());
    EXPECT_EQ(c->opacity, 0.5f);
    EXPECT_EQ(c->fillOpacity, 0.25f);
    EXPECT_TRUE(*c == k);

    const ChannelSet set((1u << 1) | (1u << 13));
    PixelPlane layer(set, -1, {16, 16});
    const std::uint8_t full = 255, grey = 200;
    layer.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
    layer.getWritableChannel(1)->fillRect({0, 0, 16, 16}, &grey);
    BufferMgr cache;
    const Region region(IRect{0, 0, 16, 16});
    // Normal over an opaque black backdrop: 200 at a factor of 1, 100 at 0.5.
    for (const bool apply : {false, true}) {
        // Combine writes into result, so each pass needs a fresh plane or the second would blend
        // over the first. The fill opacity of 0.25 plays no part: 200 * 0.5 gives 100, where
        // applying it too would give 25.
        PixelPlane result(set, -1, {16, 16});
        result.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
        c->Combine(result, region, set, layer, layer.getChannel(13), {0, 0}, false, cache, 1.0f, apply);
        DataChannel::TileReadOnly pin(result.getChannel(1), 0);
        EXPECT_EQ(pin.dataAs<std::uint8_t>()[5], apply ? 100 : 200) << "applyOpacity " << apply;
    }
}

// Opacities given to the setters clamp to 0..1, a NaN to 0: the value kept
// is a number, a clone and a saved copy equal the combiner, and Combine
// blends at the clamped opacity.
TEST(LayerCombiner, SettersClampOpacitiesAndTakeNaNAsZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, kept;
    };
    // A NaN fails every ordered comparison, so a plain min/max clamp could let it through; both
    // signs are tried. The value kept for -0 passes as either zero, since the two compare equal.
    const Case cases[] = {{nan, 0.0f},  {-nan, 0.0f}, {-inf, 0.0f}, {-0.5f, 0.0f}, {-0.0f, 0.0f},
                          {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {inf, 1.0f}};
    const ChannelSet set((1u << 1) | (1u << 13));
    PixelPlane layer(set, -1, {16, 16});
    const std::uint8_t full = 255, light = 200, dark = 40;
    layer.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
    layer.getWritableChannel(1)->fillRect({0, 0, 16, 16}, &light);
    BufferMgr cache;
    const Region region(IRect{0, 0, 16, 16});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        LayerCombiner k;
        k.SetOpacity(c.given);
        k.SetFillOpacity(c.given);
        EXPECT_EQ(k.opacity, c.kept);
        EXPECT_EQ(k.fillOpacity, c.kept);
        const std::unique_ptr<LayerCombiner> clone(k.Clone());
        EXPECT_TRUE(*clone == k);
        SettingsMap store;
        SettingsGroupRW root(&store, QStringLiteral("Layer"));
        k.Save(root);
        LayerCombiner loaded;
        loaded.Load(root);
        EXPECT_TRUE(loaded == k) << loaded.opacity;

        // Normal over an opaque backdrop of 40 with an opaque layer of 200.
        PixelPlane result(set, -1, {16, 16});
        result.getWritableChannel(13)->fillRect({0, 0, 16, 16}, &full);
        result.getWritableChannel(1)->fillRect({0, 0, 16, 16}, &dark);
        k.Combine(result, region, set, layer, layer.getChannel(13), {0, 0}, false, cache, 1.0f, true);
        DataChannel::TileReadOnly pin(result.getChannel(1), 0);
        // Expected levels are 40 at opacity 0, 80 at 0.25 and 200 at 1. The ends must be exact;
        // 0.25 is allowed one level for rounding in 8 bits.
        EXPECT_NEAR(pin.dataAs<std::uint8_t>()[5], 40.0 + 160.0 * double(c.kept), c.kept == 0.25f ? 1.0 : 0.0);
    }
}
