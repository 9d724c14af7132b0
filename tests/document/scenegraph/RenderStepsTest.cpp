// Layers with effects: which effects count, their stacking around the
// layer (strokes, knockout, inner effects, second colours), the layer's
// opacity over the whole result, cancelling, and the shared helpers.
#include "EffectDoubles.h"
#include "NodeHarness.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

using Look = PaintedEffect::Look;

// A 64x64 red, opaque layer at (32, 32) of a 256x256 document.
Layer* stepsRedLayer(std::uint32_t id)
{
    // Channel 13 is alpha and 2, 3 and 4 are red, green and blue, so each pixel is (200, 0, 0) at
    // full alpha. The layer covers 32 to 96 in both directions: (64, 64) lies in its middle and
    // (20, 20) outside it.
    return newRaster(
        id, planeFrom({64, 64}, [](int c, int, int) { return c == 13  ? 255
                                                             : c == 2 ? 200
                                                                      : 0; }), 32, 32);
}

// An opaque grey layer covering the document.
Layer* stepsGreyBackdrop(std::uint32_t id)
{
    return newRaster(id, planeFrom({256, 256}, [](int c, int, int) { return c == 13 ? 255 : 100; }), 0, 0);
}

// The layer's reference keeps the effect alive, since the temporary ptr_t ends with the AddEffect
// statement. The returned raw pointer owns nothing and may be used only while the layer still
// holds the effect.
PaintedEffect* stepsAddEffect(Layer* layer, const Look& s)
{
    auto* e = new PaintedEffect(s);
    layer->AddEffect(LayerEffect::ptr_t(e), -1);
    return e;
}

// Reads level 0 of the harness's composite, so x and y are document coordinates. The channel
// pointer is dereferenced unchecked: id must be a channel the composite has.
int stepsPixel(NodeHarness& g, int id, int x, int y)
{
    return sampleAt(*g.composite.level(0).plane.getChannel(id), x, y);
}

Look stepsShadow()
{
    Look s;
    // Reaches 16 pixels beyond the layer on each side. That gives the tests two probes: (20, 20)
    // meets the shadow alone, (64, 64) the shadow with the layer over it.
    s.area = {16, 16, 112, 112};
    return s;
}

} // namespace

TEST(RenderSteps, OnlyVisibleEffectsCount)
{
    // Either opacity above 0 is enough to make the shadow count: 0 with 0.5 does, 0 with 0 does
    // not. The stroke row differs from the first shadow row in its type alone.
    struct Case {
        int type;
        float opacity, secondOpacity;
        bool active;
    } cases[] = {
        {LayerEffect::TypeDropShadow, 0, -1, false},
        {LayerEffect::TypeDropShadow, 0, 0, false},
        {LayerEffect::TypeDropShadow, 0, 0.5f, true},
        {LayerEffect::TypeColorStroke, 0, -1, true}, // a stroke counts at opacity 0
    };
    for (const Case& c : cases) {
        Layer::ptr_t plain(stepsRedLayer(1));
        Layer::ptr_t styled(stepsRedLayer(1));
        Look s = stepsShadow();
        s.type = c.type;
        s.opacity = c.opacity;
        s.secondOpacity = c.secondOpacity;
        stepsAddEffect(styled.data(), s);
        // Two separate harnesses, so that the styled layer can be compared with the same layer
        // drawn without an effect.
        NodeHarness a({256, 256}), b({256, 256});
        a.addPrepared(plain.data());
        cBaseNodeSG* n = b.addPrepared(styled.data());
        EXPECT_EQ(n->GetEffectsInfo(nullptr), c.active) << c.type << " " << c.opacity;
        if (c.active)
            continue;
        // An effect that does not count must leave no trace. (20, 20), inside the effect's area
        // but outside the layer, and (64, 64), on the layer, have to match the plain rendering
        // exactly in red and alpha.
        a.render(0);
        b.render(0);
        for (IPoint p : {IPoint{20, 20}, IPoint{64, 64}})
            for (int id : {2, 13})
                EXPECT_EQ(stepsPixel(a, id, p.x, p.y), stepsPixel(b, id, p.x, p.y)) << p.x << " " << id;
    }
}

TEST(RenderSteps, CentreStrokeIsDrawnBelowAndOnTheLayer)
{
    Layer::ptr_t layer(stepsRedLayer(1));
    Look s;
    s.type = LayerEffect::TypeColorStroke;
    // The placement says OnTop, yet a centred stroke straddles the layer's edge and is also drawn
    // below the layer. The area reaches from 24 to 104, 8 pixels past the layer on each side.
    s.placement = LayerEffect::OnTop;
    s.position = LayerEffect::Centre;
    s.opacity = 1.0f;
    s.area = {24, 24, 104, 104};
    s.colour[2] = 255;
    PaintedEffect* e = stepsAddEffect(layer.data(), s);
    NodeHarness g({256, 256});
    g.addPrepared(layer.data());
    g.render(0);
    // One rendering goes below the layer and one on it. The probes tell them apart: (26, 26) is
    // outside the layer, while at (64, 64) blue can replace the layer's red only if the stroke is
    // drawn after it.
    EXPECT_EQ(e->renders, 2);
    // Outside the layer (the outer half) and over it (the inner half).
    for (IPoint p : {IPoint{26, 26}, IPoint{64, 64}}) {
        EXPECT_EQ(stepsPixel(g, 4, p.x, p.y), 255) << p.x;
        EXPECT_EQ(stepsPixel(g, 2, p.x, p.y), 0) << p.x;
        EXPECT_EQ(stepsPixel(g, 13, p.x, p.y), 255) << p.x;
    }
    EXPECT_EQ(stepsPixel(g, 13, 10, 10), 0);
}

TEST(RenderSteps, OpacityReachesLayerAndShadowAlike)
{
    // Layer and shadow are merged first and the opacity is applied once to the result. At 0.5 over
    // grey, (64, 64) gives 100 + (200 - 100) * 0.5 = 150. Fading each on its own would give 50
    // after the shadow and then 125, and without a backdrop an alpha of about 191, not 128.
    struct Case {
        float opacity;
        bool backdrop;
        int shadowRed, shadowAlpha, layerRed, layerAlpha;
    } cases[] = {
        {0.5f, false, 0, 128, 200, 128}, {0.5f, true, 50, 255, 150, 255}, // halfway from grey 100 to black and to red 200
        {0.25f, false, 0, 64, 200, 64}, {0.25f, true, 75, 255, 125, 255}, // a quarter of the way
    };
    for (const Case& c : cases) {
        Layer::ptr_t below(stepsGreyBackdrop(2));
        Layer::ptr_t layer(stepsRedLayer(1));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetOpacity(c.opacity);
        layer.data()->SetCombiner(comb);
        stepsAddEffect(layer.data(), stepsShadow());
        NodeHarness g({256, 256});
        // Nodes are added from the bottom up, so the backdrop has to come before the layer.
        if (c.backdrop)
            g.add(below.data());
        g.add(layer.data());
        g.adoptAll();
        g.prepare();
        g.render(0);
        EXPECT_NEAR(stepsPixel(g, 2, 20, 20), c.shadowRed, 1) << c.opacity << " " << c.backdrop;
        EXPECT_NEAR(stepsPixel(g, 13, 20, 20), c.shadowAlpha, 1) << c.opacity << " " << c.backdrop;
        EXPECT_NEAR(stepsPixel(g, 2, 64, 64), c.layerRed, 1) << c.opacity << " " << c.backdrop;
        EXPECT_NEAR(stepsPixel(g, 13, 64, 64), c.layerAlpha, 1) << c.opacity << " " << c.backdrop;
        // (5, 5) lies outside both the layer and its shadow, so the backdrop must come through
        // unchanged there.
        if (c.backdrop) {
            EXPECT_EQ(stepsPixel(g, 2, 5, 5), 100);
        }
    }
}

TEST(RenderSteps, ALayerWithEffectsKeepsItsBlendMode)
{
    // Red 200 over grey 100 with a shadow beside the layer (not under it):
    // under the layer the mode's own formula, not Normal's red.
    const double red = 200.0 / 255, grey = 100.0 / 255;
    // Multiply gives 200 * 100 / 255, about 78, in red and 0 in green and blue. Screen gives 200 +
    // 100 - 78, about 222, in red and keeps the grey 100 in the others. Normal would leave red at
    // 200, far from both.
    const struct {
        int mode;
        double r, gb; // 0..1
    } cases[] = {
        {11, red * grey, 0.0},                  // Multiply
        {21, red + grey - red * grey, grey},    // Screen
    };
    for (const auto& c : cases) {
        Layer::ptr_t below(stepsGreyBackdrop(2));
        Layer::ptr_t layer(stepsRedLayer(1));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetMode(c.mode);
        layer.data()->SetCombiner(comb);
        Look beside;
        // Ends at 30, short of the layer's edge at 32. The shadow therefore cannot darken the
        // backdrop that the blend formula reads at (64, 64).
        beside.area = {0, 0, 30, 30};
        stepsAddEffect(layer.data(), beside);
        NodeHarness g({256, 256});
        g.add(below.data());
        g.add(layer.data());
        g.adoptAll();
        g.prepare();
        g.render(0);
        EXPECT_NEAR(stepsPixel(g, 2, 64, 64), c.r * 255, 1) << c.mode;
        EXPECT_NEAR(stepsPixel(g, 3, 64, 64), c.gb * 255, 1) << c.mode;
        EXPECT_NEAR(stepsPixel(g, 4, 64, 64), c.gb * 255, 1) << c.mode;
        EXPECT_EQ(stepsPixel(g, 13, 64, 64), 255) << c.mode;
        // Beside the layer the black shadow.
        EXPECT_EQ(stepsPixel(g, 2, 20, 20), 0) << c.mode;
    }
}

TEST(RenderSteps, FillZeroShowsOnlyTheEffects)
{
    // Both arrays follow the order of ids below, {2, 4, 13}; changing one means changing the
    // others.
    struct Case {
        const char* what;
        Look effect;
        int underLayer[3]; // red, blue, alpha at (64, 64)
        int beside[3];     // at (20, 20)
    };
    Look knockout = stepsShadow();
    // Without the knockout the shadow would show through the layer hidden by its fill opacity, and
    // (64, 64) would be black instead of the backdrop's 100.
    knockout.knocksOut = true;
    Look inner;
    inner.type = 1;
    inner.placement = LayerEffect::OnTop;
    // Covers the whole document on purpose: (20, 20) would turn blue too if the effect were not
    // limited to the layer's alpha.
    inner.area = {0, 0, 256, 256};
    inner.colour[2] = 255;
    const Case cases[] = {
        // The shadow is cut out under the layer, which does not show either.
        {"knockout shadow", knockout, {100, 100, 255}, {0, 0, 255}},
        // The inner effect shows only inside the layer's alpha.
        {"inner effect", inner, {0, 255, 255}, {100, 100, 255}},
    };
    for (const Case& c : cases) {
        Layer::ptr_t below(stepsGreyBackdrop(2));
        Layer::ptr_t layer(stepsRedLayer(1));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        // Fill opacity takes away the layer's own pixels but leaves its effects at full strength,
        // unlike SetOpacity, which fades both. The layer's alpha must still shape the effects
        // although its colour is gone.
        comb.data()->SetFillOpacity(0.0f);
        layer.data()->SetCombiner(comb);
        stepsAddEffect(layer.data(), c.effect);
        NodeHarness g({256, 256});
        g.add(below.data());
        g.add(layer.data());
        g.adoptAll();
        g.prepare();
        g.render(0);
        const int ids[3] = {2, 4, 13};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(stepsPixel(g, ids[k], 64, 64), c.underLayer[k], 1) << c.what << " id " << ids[k];
            EXPECT_NEAR(stepsPixel(g, ids[k], 20, 20), c.beside[k], 1) << c.what << " id " << ids[k];
        }
    }
}

TEST(RenderSteps, SecondColourComesFromAnExchangedCopy)
{
    Layer::ptr_t layer(
        newRaster(1, planeFrom({64, 64}, [](int c, int, int) { return c == 13 ? 255 : 0; }), 128, 128));
    Look s;
    s.placement = LayerEffect::Both;
    // The layer starts at 128, so the effect does not touch it and (10, 10) shows the effect's
    // colour alone.
    s.area = {0, 0, 64, 64};
    s.colour[0] = 255;
    s.cover = 0; // the first colour covers nothing
    s.secondOpacity = 1.0f;
    s.secondColour[1] = 255;
    s.secondCover = 255;
    stepsAddEffect(layer.data(), s);
    NodeHarness g({256, 256});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    g.render(0);
    // Green comes from secondColour[1]. Red stays 0 because the first colour, though 255, has no
    // cover.
    EXPECT_EQ(stepsPixel(g, 3, 10, 10), 255);
    EXPECT_EQ(stepsPixel(g, 2, 10, 10), 0);
    EXPECT_EQ(stepsPixel(g, 13, 10, 10), 255);
    ASSERT_EQ(n->effectNodes[2].size(), 1u);
    // The effect's own plane holds both colours side by side: the first in channel 2 with its
    // cover in 13, the second in 19 with its cover in 16. They must still be in these places after
    // the render, which shows that the exchange was made on a copy.
    const PixelPlane& fx = n->effectNodes[2][0]->levels.level(0).plane;
    EXPECT_EQ(sampleAt(*fx.getChannel(2), 10, 10), 255);
    EXPECT_EQ(sampleAt(*fx.getChannel(19), 10, 10), 255);
    EXPECT_EQ(sampleAt(*fx.getChannel(13), 10, 10), 0);
    EXPECT_EQ(sampleAt(*fx.getChannel(16), 10, 10), 255);
}

TEST(RenderSteps, CancelDuringAnEffectKeepsItsDirtyArea)
{
    Layer::ptr_t layer(stepsRedLayer(1));
    PaintedEffect* e = stepsAddEffect(layer.data(), stepsShadow());
    NodeHarness g({256, 256});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    ASSERT_EQ(n->effectNodes[0].size(), 1u);
    // A reference, so it follows the node's dirty area through both passes, while before is a copy
    // taken ahead of the first.
    const PlaneRegionList::Level& fx = n->effectNodes[0][0]->levels.level(0);
    const ChannelRegion before = fx.dirty;
    ASSERT_FALSE(before.isEmpty());
    // The effect gets the address of the harness's cancel word, so the cancel arrives in the
    // middle of its own rendering and not between two steps.
    e->cancelWhileRendering = &g.cancel;
    g.render(0);
    EXPECT_EQ(fx.dirty.channels(), before.channels());
    EXPECT_TRUE(sameArea(fx.dirty.totalRegion(), before.totalRegion()));
    // The cancelled pass must not bring an unfinished shadow into the composite either.
    EXPECT_EQ(stepsPixel(g, 13, 20, 20), 0);
    // The next pass draws what the cancelled one left.
    e->cancelWhileRendering = nullptr;
    // The cancel word is reset by hand before the next pass, as the render takes it from the
    // harness.
    g.cancel = 0;
    g.render(0);
    EXPECT_TRUE(fx.dirty.isEmpty());
    EXPECT_EQ(stepsPixel(g, 13, 20, 20), 255);
    EXPECT_EQ(stepsPixel(g, 2, 64, 64), 200);
}

TEST(RenderSteps, NodeWithoutCombinerShapesEffectsByItsOwnAlpha)
{
    // No combiner counts as pass-through; without a coverage channel the
    // effects take the level plane's alpha.
    Layer::ptr_t layer(stepsRedLayer(1));
    // An empty pointer removes the combiner, so there is no opacity or mode to read and the shadow
    // is expected at full strength.
    layer.data()->SetCombiner(LayerCombiner::ptr_t());
    PaintedEffect* e = stepsAddEffect(layer.data(), stepsShadow());
    NodeHarness g({256, 256});
    g.addPrepared(layer.data());
    g.render(0);
    EXPECT_TRUE(e->sawLayerAlpha);
    EXPECT_EQ(stepsPixel(g, 13, 20, 20), 255);
}

TEST(RenderSteps, InterpolatePlanesClampsItsStrength)
{
    // Strengths outside 0 to 1 give the nearer end: -1 yields plane a, 1.5 yields plane b. At 0.5
    // the alpha is (255 + 128) / 2, about 191.
    struct Case {
        float k;
        int colour, alpha;
    } cases[] = {{-1, 0, 255}, {0, 0, 255}, {0.5f, 100, 191}, {1, 200, 128}, {1.5f, 200, 128}};
    for (const Case& c : cases) {
        PlanePtr a = planeFrom({64, 64}, [](int id, int, int) { return id == 13 ? 255 : 0; });
        PlanePtr b = planeFrom({64, 64}, [](int id, int, int) { return id == 13 ? 128 : 200; });
        PixelPlane d = *a;
        CancelWord cancel{0};
        InterpolatePlanes(d, *a, *b, nullptr, c.k, Region(IRect{0, 0, 64, 64}), ChannelSet(kRgba), cancel);
        // Premultiplied at 0.5: (0 * 255 + 200 * 128) / (255 + 128) = 67.
        const int colour = c.k == 0.5f ? 67 : c.colour;
        EXPECT_NEAR(sampleAt(*d.getChannel(2), 5, 5), colour, 1) << c.k;
        EXPECT_NEAR(sampleAt(*d.getChannel(13), 5, 5), c.alpha, 1) << c.k;
    }
}

TEST(RenderSteps, ConstAlphaIsSharedAndFollowsTheSize)
{
    cSceneAuxStore aux;
    EXPECT_FALSE(aux.GetAux("Const", false));
    EXPECT_EQ(aux.auxStore.count("Const"), 1u); // the lookup leaves an empty entry
    const PixelFormat f(ChannelSet(kRgba), DataStorage::kTypeUInt8);
    cEffectNodeSG x, y;
    // Both nodes get levels of one size and type, so a single full-alpha channel can serve them
    // both; the comparison of addresses below checks that it does.
    PlaneRegionList lx(f, {200, 100}, {}, kNodeMinLevelSide), ly(f, {200, 100}, {}, kNodeMinLevelSide);
    x.levels.swap(lx);
    y.levels.swap(ly);
    const DataChannel& cx = x.ConstAlpha(aux);
    EXPECT_EQ(&cx, &y.ConstAlpha(aux));
    EXPECT_EQ(cx.size(), (ISize{200, 100}));
    EXPECT_EQ(sampleAt(cx, 199, 99), 255);
    PlaneRegionList big(PixelFormat(ChannelSet(kRgba), DataStorage::kTypeUInt16), {300, 300}, {}, 512);
    // Only y grows and changes to 16 bits. The next request can replace the shared channel, so cx
    // is not read after this point.
    y.levels.swap(big);
    const DataChannel& cy = y.ConstAlpha(aux);
    EXPECT_EQ(cy.size(), (ISize{300, 300}));
    EXPECT_EQ(cy.type(), DataStorage::kTypeUInt16);
    std::uint16_t v = 0;
    // isUniform also hands back the common value. Full alpha must follow the element type: 65535
    // here, where the 8-bit channel had 255.
    EXPECT_TRUE(cy.isUniform(&v));
    EXPECT_EQ(v, 65535);
}

TEST(RenderSteps, CoverageCollectsTheLayerAndItsEffectsAtOpacity)
{
    struct Case {
        float opacity;
        int want;
    } cases[] = {{1.0f, 255}, {0.5f, 128}};
    for (const Case& c : cases) {
        Layer::ptr_t layer(stepsRedLayer(1));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetOpacity(c.opacity);
        layer.data()->SetCombiner(comb);
        stepsAddEffect(layer.data(), stepsShadow());
        NodeHarness g({256, 256});
        cBaseNodeSG* n = g.addPrepared(layer.data());
        PlaneRegionList::Level& l = g.composite.level(0);
        // A copy, because the render is given the level itself, whose dirty area it may change
        // while it works.
        const ChannelRegion want = l.dirty;
        DataChannel coverage(ISize{256, 256}, DataStorage::kTypeUInt8);
        IRect changed;
        // The node is rendered directly instead of through the harness's render, so that a
        // coverage channel can be passed in.
        n->Render(l, want, true, changed, g.cancel, g.aux, &coverage);
        EXPECT_NEAR(sampleAt(coverage, 20, 20), c.want, 1) << c.opacity; // the shadow alone
        // Shadow and layer overlap here, yet the coverage at 0.5 is 128, as for the shadow alone.
        // The opacity is applied once to their union; two faded covers would add up to about 191.
        EXPECT_NEAR(sampleAt(coverage, 64, 64), c.want, 1) << c.opacity;
        EXPECT_EQ(sampleAt(coverage, 5, 5), 0) << c.opacity;
    }
}
