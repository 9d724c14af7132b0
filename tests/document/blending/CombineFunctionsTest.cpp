// The combine functions: which operation each mode takes on CMYK and Lab
// backdrops, the channels they touch, the alpha composition, and the
// scratch planes.

#include "document/blending/CombineFunctions.h"
#include "document/blending/LayerCombiner.h"
#include "processing/BlendOperation.h"
#include "processing/CombinerOperations.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <vector>
#include <utility>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

namespace {

// Records every operation the combine functions ask for; Lab a/b
// operations write a marker value instead of blending.
struct Recorder {
    struct Made {
        BlendOp op;
        ProcessingPtr p;
    };
    // The list is a function-local static, so the static make() can reach it without an instance.
    // Every Recorder shares it, which means only one may be live at a time.
    static std::vector<Made>& made()
    {
        static std::vector<Made> m;
        return m;
    }
    // Matches the factory signature. PlusAb gets a Marker and any other operation the real
    // createBlendOp() with the same arguments, so recording leaves the blended values of the
    // remaining modes unchanged.
    static ProcessingPtr make(BlendOp op, int r, int b, int ba, int s, int sa)
    {
        ProcessingPtr p = op == BlendOp::PlusAb ? ProcessingPtr(new Marker) : createBlendOp(op, r, b, ba, s, sa);
        made().push_back({op, p});
        return p;
    }
    // Clears before installing the hook, so the count a test reads covers only the operations made
    // since this Recorder was built.
    Recorder()
    {
        made().clear();
        setBlendOpFactory(&make);
    }
    // Takes make() out again at the end of the scope; without this, later tests would still get
    // markers for their a/b operations.
    ~Recorder() { setBlendOpFactory(nullptr); }

    // make() can name this class before its declaration because member function bodies are
    // compiled as if the whole class were already known.
    class Marker : public BaseDataProcessing {
    public:
        int getArgType(int i) const override { return i >= 0 && i <= 4 ? -1 : 0; }
        void process5(void* d, const void*, const void*, const void*, const void*, const ISize& size,
                      int) override
        {
            // Rows are 64 bytes apart, the width of an 8-bit tile, while size covers only the part
            // to write. The marker therefore suits 8-bit channels alone.
            for (int r = 0; r < size.height; ++r)
                for (int c = 0; c < size.width; ++c)
                    static_cast<std::uint8_t*>(d)[r * 64 + c] = 77;
        }
    };
};

// Reads one 8-bit sample: the shifts by 6 pick the 64 x 64 tile and the masks the place inside it.
// The default (3, 3) is offset 3 * 64 + 3 = 195 of the first tile. The pin has to live until the
// value is copied out.
std::uint8_t at(const PixelPlane& p, int id, int x = 3, int y = 3)
{
    const DataChannel* ch = p.getChannel(id);
    DataChannel::TileReadOnly pin(ch, ch->tileNumber(x >> 6, y >> 6));
    return pin.dataAs<std::uint8_t>()[(y & 63) * 64 + (x & 63)];
}

void fill(PixelPlane& p, int id, std::uint8_t v)
{
    DataChannel* ch = p.getWritableChannel(id);
    ch->fillRect(ch->rect(), &v);
}

// Channel id n becomes bit n, so {2, 3, 4} gives 4 + 8 + 16 = 28.
ChannelSet setOf(std::initializer_list<int> ids)
{
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// A uniform 32 x 32 composite that fits in one tile: backdrop 40 with full alpha under layer 200
// with alpha 128. Channel 13 is added to both planes whatever colours are asked for, and the
// expected numbers in the tests rest on these four values.
struct Scene {
    PixelPlane result, layer;
    Region region{IRect{0, 0, 32, 32}};
    BufferMgr cache;
    Scene(ChannelSet colours) : result(ChannelSet(colours.bits() | (1u << 13)), -1, {32, 32}),
                                layer(ChannelSet(colours.bits() | (1u << 13)), -1, {32, 32})
    {
        for (int id : colours) {
            fill(result, id, 40);
            fill(layer, id, 200);
        }
        fill(result, 13, 255);
        fill(layer, 13, 128);
    }
    // The result is passed as its own backdrop, alpha included, so each function is exercised
    // compositing in place.
    void run(LayerCombiner::CmbFn fn, ChannelSet channels, float opacity = 1.0f)
    {
        fn(result, region, channels, result, result.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0},
           opacity, cache);
    }
};

} // namespace

// Channel 8 alone or with 5, 6 and 7 counts as CMYK; 8 next to 1 or to 2, 3 and 4 does not, so the
// presence of 8 is not enough.
TEST(CombineFunctions, CmykBackdropIsInkChannelsAlone)
{
    struct Case {
        std::initializer_list<int> ids;
        bool cmyk;
    };
    for (const Case& c : {Case{{8}, true}, Case{{5, 6, 7, 8}, true}, Case{{2, 3, 4, 8}, false}, Case{{1, 8}, false},
                          Case{{9, 10, 11}, false}, Case{{13}, false}})
        EXPECT_EQ(isCmykBackdrop(PixelPlane(setOf(c.ids), -1, {8, 8})), c.cmyk) << *c.ids.begin();
}

// With an opaque backdrop the result is b + 128/255 * (blend - b). Multiply on RGB: 40 * 200 / 255
// = 31.4, giving 35.7, stored as 36. A complemented operation works on 255 minus each sample and
// turns the outcome back. Difference on inks: |215 - 55| = 160, back to 95, giving 67.6, stored as
// 68.
TEST(CombineFunctions, ModesSwapOrComplementOnCmykBackdrops)
{
    struct Case {
        LayerCombiner::CmbFn fn;
        std::initializer_list<int> ids;
        BlendOp expected;
        bool complemented;
        int value; // 40 under 200 at half alpha
    };
    using LC = LayerCombiner;
    // 40 under 200 at half alpha in each mode (Normal gives 120).
    const Case cases[] = {
        {&LC::CmbFn_Multiply, {8}, BlendOp::Screen, false, 125},
        {&LC::CmbFn_Multiply, {2, 3, 4, 8}, BlendOp::Multiply, false, 36},
        {&LC::CmbFn_Darken, {8}, BlendOp::Lighten, false, 120},
        {&LC::CmbFn_Lighten, {5, 6, 7, 8}, BlendOp::Darken, false, 40},
        {&LC::CmbFn_Screen, {5, 6, 7, 8}, BlendOp::Multiply, false, 36},
        {&LC::CmbFn_ColorBurn, {5, 6, 7, 8}, BlendOp::ColorDodge, false, 113},
        {&LC::CmbFn_ColorDodge, {5, 6, 7, 8}, BlendOp::ColorBurn, false, 20},
        {&LC::CmbFn_LinearBurn, {5, 6, 7, 8}, BlendOp::LinearBurn, true, 140},
        {&LC::CmbFn_LinearDodge, {5, 6, 7, 8}, BlendOp::Plus, true, 20},
        {&LC::CmbFn_Difference, {5, 6, 7, 8}, BlendOp::Difference, true, 68},
        {&LC::CmbFn_Exclusion, {8}, BlendOp::Exclusion, true, 59},
        {&LC::CmbFn_Subtract, {8}, BlendOp::Subtract, true, 68},
        {&LC::CmbFn_Divide, {8}, BlendOp::Divide, true, 20},
        {&LC::CmbFn_Divide, {2, 3, 4}, BlendOp::Divide, false, 46},
        {&LC::CmbFn_Overlay, {5, 6, 7, 8}, BlendOp::Overlay, false, 51},
        {&LC::CmbFn_HardMix, {8}, BlendOp::HardMix, false, 20},
        {&LC::CmbFn_Normal, {5, 6, 7, 8}, BlendOp::Normal, false, 120},
    };
    for (const Case& c : cases) {
        // A fresh Recorder and Scene for each case keep the count at one and the backdrop at 40,
        // since run() overwrites its own backdrop.
        Recorder rec;
        Scene scene(setOf(c.ids));
        scene.run(c.fn, setOf(c.ids));
        ASSERT_EQ(Recorder::made().size(), 1u) << int(c.expected);
        EXPECT_EQ(Recorder::made()[0].op, c.expected);
        EXPECT_EQ(Recorder::made()[0].p->isComplemented(), c.complemented) << int(c.expected);
        EXPECT_EQ(at(scene.result, *c.ids.begin()), c.value) << int(c.expected);
    }
}

TEST(CombineFunctions, LabAAndBTakeTheirOwnOperationInDarkeningModes)
{
    const ChannelSet lab = setOf({9, 10, 11});
    {
        // Two operations are expected in order, the mode's own for L and then PlusAb for a and b.
        // L keeps 40, the smaller of 40 and 200, while 77 can only come from the marker.
        Recorder rec;
        Scene scene(lab);
        scene.run(&LayerCombiner::CmbFn_Darken, lab);
        ASSERT_EQ(Recorder::made().size(), 2u);
        EXPECT_EQ(Recorder::made()[1].op, BlendOp::PlusAb);
        EXPECT_EQ(at(scene.result, 9), 40);
        EXPECT_EQ(at(scene.result, 10), 77);
        EXPECT_EQ(at(scene.result, 11), 77);
    }
    // Either of a and b alone in the set takes the a/b operation too.
    for (int id : {10, 11}) {
        Recorder rec;
        Scene scene(lab);
        scene.run(&LayerCombiner::CmbFn_Darken, setOf({9, id}));
        ASSERT_EQ(Recorder::made().size(), 2u) << id;
        EXPECT_EQ(at(scene.result, id), 77) << id;
        EXPECT_EQ(at(scene.result, 9), 40) << id;
    }
    // Difference takes a and b through its own operation: |40 - 200| at half alpha.
    const std::pair<LayerCombiner::CmbFn, int> own[] = {{&LayerCombiner::CmbFn_Difference, 100},
                                                         {&LayerCombiner::CmbFn_Normal, 120}};
    // One operation for all three channels shows that these modes do not split off a and b. For
    // Difference the blend is 160, so the result is 40 + 0.502 * 120 = 100.
    for (const auto& [fn, value] : own) {
        Recorder rec;
        Scene scene(lab);
        scene.run(fn, lab);
        EXPECT_EQ(Recorder::made().size(), 1u);
        EXPECT_EQ(at(scene.result, 10), value);
    }
    // Without a or b in the set no a/b operation is made.
    Recorder rec;
    Scene scene(lab);
    scene.run(&LayerCombiner::CmbFn_Darken, setOf({9}));
    EXPECT_EQ(Recorder::made().size(), 1u);
}

TEST(CombineFunctions, ChannelSetDecidesWhatIsWritten)
{
    const ChannelSet rgb = setOf({2, 3, 4});
    // Alpha alone: colours unchanged, alpha 255 stays the union.
    Scene alphaOnly(rgb);
    fill(alphaOnly.result, 13, 100);
    alphaOnly.run(&LayerCombiner::CmbFn_Normal, setOf({13}), 0.5f);
    EXPECT_EQ(at(alphaOnly.result, 2), 40);
    // 100 + 64 - 100 * 64 / 255 with 64 = 128 * 0.5 on the 8-bit scale.
    EXPECT_NEAR(at(alphaOnly.result, 13), 100 + 64 - 100.0 * 64 / 255, 1.0);

    // Without 13 the alpha stays; a colour the layer lacks is skipped.
    Scene scene(rgb);
    // Channel 3 is still in the requested set and in the result, so only its absence from the
    // layer can keep it at 40 while channel 2 moves to 120.
    scene.layer.removeChannel(3);
    scene.run(&LayerCombiner::CmbFn_Normal, setOf({2, 3, 4}));
    EXPECT_EQ(at(scene.result, 2), 120);
    EXPECT_EQ(at(scene.result, 3), 40);
    EXPECT_EQ(at(scene.result, 13), 255);
}

TEST(CombineFunctions, DissolveCopiesWhereverTheLayerHasAlpha)
{
    const ChannelSet gray = setOf({1});
    Scene scene(gray);
    fill(scene.layer, 13, 1);
    fill(scene.result, 13, 0);
    // The layer's alpha is the smallest nonzero 8-bit value and is halved by the opacity, yet the
    // colour is copied whole. The alpha comes to about 0.5, which may be stored as 0 or 1, hence
    // the upper bound.
    scene.run(&LayerCombiner::CmbFn_Dissolve, setOf({1, 13}), 0.5f);
    EXPECT_EQ(at(scene.result, 1), 200);
    EXPECT_LE(at(scene.result, 13), 1);
    // The alpha is the union of the backdrop's with the layer's at the opacity.
    Scene weighed(gray);
    fill(weighed.layer, 13, 200);
    fill(weighed.result, 13, 60);
    // A weighted mix such as Normal would land near 157 here, so an exact 200 shows that neither
    // alpha nor opacity weighs on the colour. The alpha is 60 + 100 - 60 * 100 / 255, about 136.5.
    weighed.run(&LayerCombiner::CmbFn_Dissolve, setOf({1, 13}), 0.5f);
    const double b = 60 / 255.0, l = 0.5 * 200 / 255.0;
    EXPECT_EQ(at(weighed.result, 1), 200);
    EXPECT_NEAR(at(weighed.result, 13), (b + l - b * l) * 255, 1);
}

TEST(CombineFunctions, ScratchPlanesAreKeyedByTypeAndFollowTheRequest)
{
    BufferMgr cache;
    // The same name with two element types has to give two planes; the type picks the suffix of
    // the key, and a type without a suffix, such as -4 below, is stored under the bare name.
    PixelPlane* f = cache.GetPlane("CmbFn_HSL", -3, {40, 30}, setOf({2, 3}), true);
    PixelPlane* b = cache.GetPlane("CmbFn_HSL", -1, {40, 30}, setOf({2, 3}), true);
    EXPECT_NE(f, b);
    EXPECT_TRUE(cache.hasPlane("CmbFn_HSL_Float"));
    EXPECT_TRUE(cache.hasPlane("CmbFn_HSL_8bit"));
    cache.GetPlane("tmp_pp", -2, {8, 8}, setOf({1}), true);
    EXPECT_TRUE(cache.hasPlane("tmp_pp_16bit"));
    cache.GetPlane("odd", -4, {8, 8}, ChannelSet(0), true);
    EXPECT_TRUE(cache.hasPlane("odd"));
    EXPECT_EQ(f->getChannelType(2), -3);

    // Same size: kept channels keep their samples, others come and go.
    fill(*b, 2, 99);
    // The plane is adjusted in place and the same pointer comes back, so b stays usable across the
    // calls that follow. A newly added channel starts at 0.
    EXPECT_EQ(cache.GetPlane("CmbFn_HSL", -1, {40, 30}, setOf({2, 4}), true), b);
    EXPECT_EQ(at(*b, 2), 99);
    EXPECT_FALSE(b->hasChannel(3));
    EXPECT_TRUE(b->hasChannel(4));
    EXPECT_EQ(at(*b, 4), 0);

    // Not exact: only grows. Exact: any other size.
    cache.GetPlane("CmbFn_HSL", -1, {20, 50}, setOf({2, 4}), false);
    // Each axis grows on its own: 40 x 30 asked for 20 x 50 keeps its width and takes the new
    // height.
    EXPECT_EQ(b->size(), (ISize{40, 50}));
    cache.GetPlane("CmbFn_HSL", -1, {10, 10}, setOf({2, 4}), true);
    EXPECT_EQ(b->size(), (ISize{10, 10}));
}
