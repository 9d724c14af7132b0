// Group and clipping nodes rendered through the graph, against the same
// layers composited without them.
#include "EffectDoubles.h"
#include "GraphHarness.h"

#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

constexpr ISize kDoc{128, 96};

// Three overlapping half-transparent layers, fresh objects each call.
Layer::ptr_t bottomLayer()
{
    return solidLayer(1, {0, 0, 100, 90}, 200, 40, 10, 200);
}
Layer::ptr_t middleLayer()
{
    return solidLayer(2, {20, 10, 128, 70}, 10, 220, 90, 150);
}
Layer::ptr_t topLayer()
{
    return solidLayer(3, {50, 30, 110, 96}, 60, 70, 250, 100);
}

// An 8-bit channel over the whole document with value(x, y) in each pixel.
template <class Value>
ChannelPtr documentChannel(Value&& value)
{
    ChannelPtr m = ChannelPtr::make(kDoc, int(DataStorage::kTypeUInt8));
    for (int t = 0; t < m->tileCount(); ++t) {
        const IRect r = m->tileRect(t);
        DataChannel::TileReadWrite w(m.data(), t);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                w.data()[(y - r.top) * 64 + (x - r.left)] = value(x, y);
    }
    return m;
}

// A mask over the whole document: full left of x = 64, 128 from there on.
ChannelPtr twoStepMask()
{
    return documentChannel([](int x, int) { return x < 64 ? 255 : 128; });
}

// A vector mask over the whole document, rasterised: full above y = 40, 90 from there on.
DocPath::ptr_t twoStepVectorMask()
{
    DocPath::ptr_t path(new DocPath);
    path.data()->data = DocPath::DataPtr(new DocPath::sDataHolder);
    path.data()->data.data()->mask = documentChannel([](int, int y) { return y < 40 ? 255 : 90; });
    return path;
}

PixelPlane rendered(const DocumentData::ptr_t& doc)
{
    Document::Detail::cSceneGraph g(0, false);
    showDocument(g, doc);
    g.Validate(Document::Detail::SGValidateFullSync);
    EXPECT_EQ(g.GetRunState(), Document::Detail::cSceneGraph::Idle);
    return g.GetCompositePlane() ? *g.GetCompositePlane() : PixelPlane();
}

int worstDifference(const PixelPlane& a, const PixelPlane& b)
{
    int worst = 0;
    const PlanePixels pa(a), pb(b);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = pa.at(x, y), q = pb.at(x, y);
            worst = std::max({worst, std::abs(p.a - q.a)});
            if (p.a && q.a)
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

} // namespace

TEST(GroupNode, PassThroughEqualsTheChildrenCompositedDirectly)
{
    const PixelPlane flat = rendered(documentOf(kDoc, {topLayer(), middleLayer(), bottomLayer()}));
    const PixelPlane grouped = rendered(
        documentOf(kDoc, {groupOf(9, LayerCombiner::kPassThrough, {topLayer(), middleLayer()}), bottomLayer()}));
    ASSERT_EQ(flat.size(), kDoc);
    EXPECT_EQ(worstDifference(flat, grouped), 0);
}

TEST(GroupNode, OpacityTimesFillGivesThatFractionOfTheWay)
{
    const PixelPlane backdrop = rendered(documentOf(kDoc, {bottomLayer()}));
    const PixelPlane full = rendered(documentOf(kDoc, {topLayer(), middleLayer(), bottomLayer()}));
    // Without effects a group's fill opacity weighs like its opacity: the
    // premultiplied result lies w = opacity x fill (x mask) of the way from
    // the backdrop to the group at full strength.
    const struct {
        int mode;
        float opacity, fill;
        bool masked;
        bool maskBits = true; // the group blends its mask channels (a document group does)
        bool vectorMasked = false;
    } cases[] = {{LayerCombiner::kPassThrough, 0.5f, 1.0f, false}, {LayerCombiner::kNormal, 0.5f, 1.0f, false},
                 {LayerCombiner::kPassThrough, 0.25f, 1.0f, false}, {LayerCombiner::kNormal, 0.25f, 1.0f, false},
                 {LayerCombiner::kPassThrough, 1.0f, 0.25f, false}, {LayerCombiner::kNormal, 1.0f, 0.25f, false},
                 {LayerCombiner::kPassThrough, 0.8f, 0.5f, false}, {LayerCombiner::kNormal, 0.8f, 0.5f, false},
                 {LayerCombiner::kPassThrough, 1.0f, 1.0f, true},  {LayerCombiner::kNormal, 1.0f, 1.0f, true},
                 {LayerCombiner::kPassThrough, 0.8f, 0.5f, true},  {LayerCombiner::kNormal, 0.8f, 0.5f, true},
                 // Without the mask channels a pass-through group takes the plain path.
                 {LayerCombiner::kPassThrough, 0.25f, 1.0f, false, false},
                 {LayerCombiner::kPassThrough, 1.0f, 0.25f, false, false},
                 // A vector mask alone, and both masks weighing together.
                 {LayerCombiner::kPassThrough, 1.0f, 1.0f, false, true, true},
                 {LayerCombiner::kNormal, 1.0f, 1.0f, false, true, true},
                 {LayerCombiner::kPassThrough, 1.0f, 1.0f, true, true, true},
                 {LayerCombiner::kNormal, 1.0f, 1.0f, true, true, true},
                 {LayerCombiner::kPassThrough, 0.8f, 0.5f, true, true, true},
                 {LayerCombiner::kNormal, 0.8f, 0.5f, true, true, true}};
    for (const auto& c : cases) {
        Layer::ptr_t group = groupOf(9, c.mode, {topLayer(), middleLayer()});
        setOpacity(*group.data(), c.opacity, c.fill);
        if (!c.maskBits)
            group.data()->SetBlendChannels(DataStorage::ChannelSet(kRgba));
        if (c.masked) {
            group.data()->SetMask(twoStepMask());
            group.data()->SetMaskOffset(IPoint{0, 0});
        }
        if (c.vectorMasked)
            group.data()->SetVectorMask(twoStepVectorMask());
        const PixelPlane part = rendered(documentOf(kDoc, {group, bottomLayer()}));
        int worst = 0;
        const PlanePixels backdropAt(backdrop), fullAt(full), partAt(part);
        for (int y = 0; y < kDoc.height; y += 3)
            for (int x = 0; x < kDoc.width; x += 3) {
                const double w = double(c.opacity) * double(c.fill) *
                                 (c.masked && x >= 64 ? 128.0 / 255.0 : 1.0) *
                                 (c.vectorMasked && y >= 40 ? 90.0 / 255.0 : 1.0);
                const Pixel b = backdropAt.at(x, y), f = fullAt.at(x, y), h = partAt.at(x, y);
                const double a = b.a + w * (f.a - b.a);
                worst = std::max(worst, int(std::abs(h.a - a) + 0.5));
                if (a < 8)
                    continue;
                const int bc[3] = {b.r, b.g, b.b}, fc[3] = {f.r, f.g, f.b}, hc[3] = {h.r, h.g, h.b};
                for (int k = 0; k < 3; ++k) {
                    const double want = ((1 - w) * bc[k] * b.a + w * fc[k] * f.a) / a;
                    worst = std::max(worst, int(std::abs(hc[k] - want) + 0.5));
                }
            }
        EXPECT_LE(worst, 2) << "mode " << c.mode << " opacity " << c.opacity << " fill " << c.fill
                            << " masked " << c.masked << " mask bits " << c.maskBits << " vector masked "
                            << c.vectorMasked;
    }
}

TEST(ClippingNode, ClippedPixelsOutsideTheBaseAlphaAreDropped)
{
    for (float baseOpacity : {1.0f, 0.5f}) {
        Layer::ptr_t base = solidLayer(1, {0, 0, 64, 96}, 0, 0, 255, 255);
        setOpacity(*base.data(), baseOpacity);
        Layer::ptr_t over = solidLayer(2, {0, 0, 128, 96}, 255, 0, 0, 255);
        over.data()->SetFlags(over->GetFlags() | Layer::Clipped);
        const PixelPlane out = rendered(documentOf(kDoc, {over, base}));
        const int alpha = int(std::lround(255 * baseOpacity));
        const Pixel inside = pixelAt(out, 10, 10), outside = pixelAt(out, 100, 10);
        EXPECT_EQ(inside.r, 255) << baseOpacity;
        EXPECT_EQ(inside.b, 0) << baseOpacity;
        EXPECT_NEAR(inside.a, alpha, 1) << baseOpacity;
        EXPECT_EQ(outside.a, 0) << baseOpacity;
    }
}

TEST(ClippingNode, BaseOpacityReachesItsEffectsAndTheClippedLayers)
{
    // Grey 100 below; an opaque blue base at the left with a black shadow
    // over the whole document and red clipped to it, the base at opacity t:
    // t of the way from the grey to red inside the base and to black beside it.
    for (float t : {1.0f, 0.5f, 0.25f}) {
        Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
        Layer::ptr_t base = solidLayer(2, {0, 0, 64, 96}, 0, 0, 255, 255);
        setOpacity(*base.data(), t);
        PaintedEffect::Look shadow;
        shadow.area = {0, 0, 128, 96};
        base.data()->AddEffect(LayerEffect::ptr_t(new PaintedEffect(shadow)), -1);
        Layer::ptr_t over = solidLayer(3, {0, 0, 128, 96}, 255, 0, 0, 255);
        over.data()->SetFlags(over->GetFlags() | Layer::Clipped);
        const PixelPlane out = rendered(documentOf(kDoc, {over, base, grey}));
        const Pixel inside = pixelAt(out, 10, 10), beside = pixelAt(out, 100, 10);
        EXPECT_NEAR(inside.r, 100 + t * 155, 1) << t;
        EXPECT_NEAR(inside.g, 100 * (1 - t), 1) << t;
        EXPECT_NEAR(inside.b, 100 * (1 - t), 1) << t;
        EXPECT_NEAR(beside.r, 100 * (1 - t), 1) << t;
        EXPECT_EQ(inside.a, 255) << t;
        EXPECT_EQ(beside.a, 255) << t;
    }
}

// A Dissolve base at opacity 0.5 with red clipped to it, over grey 100: the
// red shows whole on about half the pixels and the grey on the rest.
TEST(ClippingNode, ADissolveBaseShowsTheClippedResultOnItsShareOfPixels)
{
    Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
    Layer::ptr_t base = solidLayer(2, {0, 0, 128, 96}, 0, 0, 255, 255);
    LayerCombiner::ptr_t dissolve(new LayerCombiner);
    dissolve.data()->SetMode(LayerCombiner::kDissolve);
    base.data()->SetCombiner(dissolve);
    setOpacity(*base.data(), 0.5f);
    Layer::ptr_t over = solidLayer(3, {0, 0, 128, 96}, 255, 0, 0, 255);
    over.data()->SetFlags(over->GetFlags() | Layer::Clipped);
    const PixelPlane out = rendered(documentOf(kDoc, {over, base, grey}));
    const PlanePixels px(out);
    int reds = 0;
    for (int y = 0; y < kDoc.height; ++y)
        for (int x = 0; x < kDoc.width; ++x) {
            const Pixel p = px.at(x, y);
            const bool red = p.r == 255 && p.g == 0 && p.b == 0;
            ASSERT_TRUE(red || (p.r == 100 && p.g == 100 && p.b == 100)) << x << "," << y;
            reds += red;
        }
    EXPECT_NEAR(double(reds) / (kDoc.width * kDoc.height), 0.5, 0.05);
}

TEST(ClippingNode, EffectsHiddenOnTheBaseGoFromTheClippedResult)
{
    // Grey 100 below, an opaque blue base at the left with a black shadow
    // over the whole document, red clipped to it: once the base's effects
    // are hidden, the grey beside the base shows again, red over it.
    Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
    Layer::ptr_t base = solidLayer(2, {0, 0, 64, 96}, 0, 0, 255, 255);
    PaintedEffect::Look shadow;
    shadow.area = {0, 0, 128, 96};
    base.data()->AddEffect(LayerEffect::ptr_t(new PaintedEffect(shadow)), -1);
    Layer::ptr_t over = solidLayer(3, {0, 0, 128, 96}, 255, 0, 0, 255);
    over.data()->SetFlags(over->GetFlags() | Layer::Clipped);
    Layer::ptr_t hidden(base->Clone());
    hidden.data()->SetEffectsDisabled(true);
    Document::Detail::cSceneGraph g(0, false);
    for (const Layer::ptr_t& b : {base, hidden}) {
        const bool effects = b == base;
        showDocument(g, documentOf(kDoc, {over, b, grey}));
        g.Validate(Document::Detail::SGValidateFullSync);
        ASSERT_TRUE(g.GetCompositePlane());
        const Pixel inside = pixelAt(*g.GetCompositePlane(), 10, 10),
                    beside = pixelAt(*g.GetCompositePlane(), 100, 10);
        EXPECT_EQ(inside.r, 255) << effects;
        EXPECT_EQ(inside.b, 0) << effects;
        EXPECT_EQ(beside.r, effects ? 0 : 100) << effects;
        EXPECT_EQ(beside.a, 255) << effects;
    }
}

TEST(GroupNode, GroupOpacityReachesItsEffects)
{
    // Grey 100 below; a group holding an opaque blue layer at the left, the
    // group with a black shadow over the whole document, at opacity t: t of
    // the way from the grey to blue over the layer and to black beside it.
    for (int mode : {LayerCombiner::kNormal, LayerCombiner::kPassThrough})
        for (float t : {1.0f, 0.25f}) {
            Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
            Layer::ptr_t group = groupOf(9, mode, {solidLayer(2, {0, 0, 64, 96}, 0, 0, 255, 255)});
            setOpacity(*group.data(), t);
            PaintedEffect::Look shadow;
            shadow.area = {0, 0, 128, 96};
            group.data()->AddEffect(LayerEffect::ptr_t(new PaintedEffect(shadow)), -1);
            const PixelPlane out = rendered(documentOf(kDoc, {group, grey}));
            const Pixel inside = pixelAt(out, 10, 10), beside = pixelAt(out, 100, 10);
            EXPECT_NEAR(inside.r, 100 * (1 - t), 1) << mode << " " << t;
            EXPECT_NEAR(inside.b, 100 + t * 155, 1) << mode << " " << t;
            EXPECT_NEAR(beside.r, 100 * (1 - t), 1) << mode << " " << t;
            EXPECT_EQ(inside.a, 255) << mode << " " << t;
            EXPECT_EQ(beside.a, 255) << mode << " " << t;
        }
}

TEST(GroupNode, DissolveGroupAtPartOpacityShowsNoMixedPixels)
{
    // An opaque blue layer in a Dissolve group at opacity 0.5 over grey 100:
    // a pixel shows the blue or the grey whole, never a mix of the two, the
    // blue on about half of them.
    Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
    Layer::ptr_t group =
        groupOf(9, LayerCombiner::kDissolve, {solidLayer(2, {0, 0, 128, 96}, 0, 0, 255, 255)});
    setOpacity(*group.data(), 0.5f);
    const PixelPlane out = rendered(documentOf(kDoc, {group, grey}));
    ASSERT_EQ(out.size(), kDoc);
    const PlanePixels px(out);
    int blues = 0;
    for (int y = 0; y < kDoc.height; ++y)
        for (int x = 0; x < kDoc.width; ++x) {
            const Pixel p = px.at(x, y);
            const bool blue = p.r == 0 && p.g == 0 && p.b == 255;
            ASSERT_TRUE(blue || (p.r == 100 && p.g == 100 && p.b == 100))
                << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
            ASSERT_EQ(p.a, 255) << x << "," << y;
            blues += blue;
        }
    EXPECT_NEAR(double(blues) / (kDoc.width * kDoc.height), 0.5, 0.05);
}

TEST(GroupNode, PassThroughGroupWithEffectsRendersIsolated)
{
    // A Multiply child over grey 100: through a pass-through group it
    // darkens the grey; once the group shows an effect it composites
    // isolated, its blue over nothing, then over the grey as Normal.
    for (bool effect : {false, true}) {
        Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
        Layer::ptr_t child = solidLayer(2, {0, 0, 64, 96}, 0, 0, 255, 255);
        LayerCombiner::ptr_t multiply(new LayerCombiner);
        multiply.data()->SetMode(11);
        child.data()->SetCombiner(multiply);
        Layer::ptr_t group = groupOf(9, LayerCombiner::kPassThrough, {child});
        if (effect) {
            PaintedEffect::Look shadow;
            shadow.area = {100, 0, 128, 96};
            group.data()->AddEffect(LayerEffect::ptr_t(new PaintedEffect(shadow)), -1);
        }
        const Pixel p = pixelAt(rendered(documentOf(kDoc, {group, grey})), 10, 10);
        EXPECT_EQ(p.r, 0) << effect;
        EXPECT_NEAR(p.b, effect ? 255 : 100, 1) << effect;
    }
}

TEST(GroupNode, ACancelledRenderKeepsBoundsAndDirtyAreas)
{
    const DocumentData::ptr_t doc =
        documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal, {topLayer(), middleLayer()}), bottomLayer()});
    NodeHarness h(kDoc);
    BuildSceneGraph visitor(h.nodes, doc->GetChannels());
    doc->Root().data()->Accept(visitor);
    h.adoptAll();
    h.prepare();
    cBaseNodeSG* group = h.nodes.back().data();
    ASSERT_EQ(group->kind, cBaseNodeSG::KindGroup);
    const ChannelRegion before = group->levels.level(0).dirty;
    ASSERT_FALSE(before.isEmpty());
    h.cancel.store(1);
    IRect bounds{0, 0, 8, 8};
    group->Render(h.composite.level(0), h.composite.level(0).dirty, false, bounds, h.cancel, h.aux, nullptr);
    EXPECT_EQ(bounds, (IRect{0, 0, 8, 8}));
    EXPECT_TRUE(sameArea(group->levels.level(0).dirty.totalRegion(), before.totalRegion()));
}

// A graph brought from one document to the next renders what a fresh graph
// renders of the second.
TEST(GroupNode, EditsAdoptedByAGraphRenderAsAFreshGraph)
{
    const auto maskedPassThrough = [] {
        Layer::ptr_t g = groupOf(9, LayerCombiner::kPassThrough, {topLayer(), middleLayer()});
        g.data()->SetMask(twoStepMask());
        g.data()->SetMaskOffset(IPoint{0, 0});
        return g;
    };
    const Layer::ptr_t top = topLayer(), middle = middleLayer(), bottom = bottomLayer();
    const Layer::ptr_t masked = maskedPassThrough();
    const Layer::ptr_t changedBottom = solidLayer(1, {0, 0, 100, 90}, 20, 240, 250, 255);
    // The same layer once more with a mask of its own, or with one blend channel less.
    const auto variant = [](const Layer::ptr_t& l, bool mask, std::uint32_t dropChannel) {
        Layer::ptr_t v(l->Clone());
        if (mask) {
            v.data()->SetMask(twoStepMask());
            v.data()->SetMaskOffset(IPoint{0, 0});
        }
        if (dropChannel)
            v.data()->SetBlendChannels(DataStorage::ChannelSet(std::uint32_t(l->GetBlendChannels()) & ~dropChannel));
        return v;
    };
    const Layer::ptr_t maskedMiddle = variant(middle, true, 0);
    Layer::ptr_t hiddenMiddle(middle->Clone());
    hiddenMiddle.data()->SetVisible(false);
    Layer::ptr_t otherMask(maskedMiddle->Clone());
    otherMask.data()->SetMaskOffset(IPoint{-40, 0});
    // The same layer with a rasterised vector mask of one value over side x side placed at x, y.
    const auto vectorMasked = [](const Layer::ptr_t& l, int x, int y, std::uint8_t value, int side = 32) {
        Layer::ptr_t v(l->Clone());
        ChannelPtr m = ChannelPtr::make(ISize{side, side}, int(DataStorage::kTypeUInt8));
        m.data()->fillRect({0, 0, side, side}, &value);
        DocPath::ptr_t path(new DocPath);
        path.data()->data = DocPath::DataPtr(new DocPath::sDataHolder);
        path.data()->data.data()->mask = m;
        path.data()->data.data()->position = DPoint{double(x), double(y)};
        v.data()->SetVectorMask(path);
        return v;
    };
    struct Case {
        const char* what;
        DocumentData::ptr_t before, after;
        std::uint32_t current = 0;
    } cases[] = {
        {"the layer below the current one changes", documentOf(kDoc, {top, middle, bottom}),
         documentOf(kDoc, {top, middle, changedBottom}), 3},
        {"a layer loses its mask", documentOf(kDoc, {top, maskedMiddle, bottom}),
         documentOf(kDoc, {top, middle, bottom})},
        {"a layer's mask moves", documentOf(kDoc, {top, maskedMiddle, bottom}),
         documentOf(kDoc, {top, otherMask, bottom})},
        {"a layer gains a vector mask", documentOf(kDoc, {top, middle, bottom}),
         documentOf(kDoc, {top, vectorMasked(middle, 24, 16, 255), bottom})},
        {"a layer's vector mask changes in place",
         documentOf(kDoc, {top, vectorMasked(middle, 24, 16, 255), bottom}),
         documentOf(kDoc, {top, vectorMasked(middle, 24, 16, 100), bottom})},
        {"a layer's vector mask moves", documentOf(kDoc, {top, vectorMasked(middle, 24, 16, 255), bottom}),
         documentOf(kDoc, {top, vectorMasked(middle, 72, 30, 255), bottom})},
        // The layer lies at 20, 10 to 128, 70, inside the old mask: moved right,
        // the mask leaves the layer's lower left uncovered.
        {"a vector mask larger than its layer moves",
         documentOf(kDoc, {top, vectorMasked(middle, 0, 0, 255, 128), bottom}),
         documentOf(kDoc, {top, vectorMasked(middle, 40, 0, 255, 128), bottom})},
        {"a layer is hidden", documentOf(kDoc, {top, middle, bottom}),
         documentOf(kDoc, {top, hiddenMiddle, bottom})},
        {"a layer blends one channel less", documentOf(kDoc, {top, middle, bottom}),
         documentOf(kDoc, {top, variant(middle, false, 1u << 3), bottom})},
        {"the top layer is removed", documentOf(kDoc, {top, middle, bottom}), documentOf(kDoc, {middle, bottom})},
        {"a layer becomes a group of the same id", documentOf(kDoc, {top, middle, bottom}),
         documentOf(kDoc, {top, groupOf(2, LayerCombiner::kNormal, {solidLayer(5, {0, 0, 128, 96}, 0, 0, 0, 255)}),
                           bottom})},
        {"a group loses its top child",
         documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal, {top, middle}), bottom}),
         documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal, {middle}), bottom})},
        // The groups carry the mask bits in their blend channels: one has a
        // mask and no vector mask, the other neither.
        {"the layer below a masked pass-through group changes", documentOf(kDoc, {masked, bottom}),
         documentOf(kDoc, {masked, changedBottom})},
        {"the layer below a vector-masked pass-through group changes",
         documentOf(kDoc, {vectorMasked(groupOf(9, LayerCombiner::kPassThrough, {top, middle}), 24, 16, 200),
                           bottom}),
         documentOf(kDoc, {vectorMasked(groupOf(9, LayerCombiner::kPassThrough, {top, middle}), 24, 16, 200),
                           changedBottom})},
        {"the layer below a pass-through group with both masks changes",
         documentOf(kDoc, {vectorMasked(masked, 24, 16, 200, 64), bottom}),
         documentOf(kDoc, {vectorMasked(masked, 24, 16, 200, 64), changedBottom})},
        {"the layer below a pass-through group without masks changes",
         documentOf(kDoc, {groupOf(9, LayerCombiner::kPassThrough, {top, middle}), bottom}),
         documentOf(kDoc, {groupOf(9, LayerCombiner::kPassThrough, {top, middle}), changedBottom})},
        {"a layer in a group becomes a group of the same id",
         documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal, {top, middle, bottom})}),
         documentOf(kDoc, {groupOf(9, LayerCombiner::kNormal,
                                   {top, groupOf(2, LayerCombiner::kNormal, {solidLayer(5, {0, 0, 128, 96}, 0, 0, 0, 255)}),
                                    bottom})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document::Detail::cSceneGraph g(0, false);
        showDocument(g, c.before, c.current);
        g.Validate(Document::Detail::SGValidateFullSync);
        showDocument(g, c.after, c.current);
        g.Validate(Document::Detail::SGValidateFullSync);
        ASSERT_TRUE(g.GetCompositePlane());
        const PixelPlane fresh = rendered(c.after);
        ASSERT_EQ(fresh.size(), kDoc);
        EXPECT_EQ(worstDifference(*g.GetCompositePlane(), fresh), 0);
    }
}

// A channel outside a group's blend channels keeps the backdrop's values,
// whatever its children write there.
TEST(GroupNode, ChannelsOutsideTheBlendChannelsKeepTheBackdrop)
{
    for (int mode : {LayerCombiner::kPassThrough, LayerCombiner::kNormal}) {
        Layer::ptr_t group = groupOf(9, mode, {solidLayer(2, {0, 0, 64, 96}, 10, 220, 90, 255)});
        group.data()->SetBlendChannels(DataStorage::ChannelSet(kRgba & ~(1u << 2)));
        const PixelPlane out =
            rendered(documentOf(kDoc, {group, solidLayer(1, {0, 0, 128, 96}, 200, 40, 10, 255)}));
        ASSERT_EQ(out.size(), kDoc);
        const Pixel inside = pixelAt(out, 30, 40), outside = pixelAt(out, 100, 40);
        EXPECT_EQ(inside.r, 200) << "mode " << mode;
        EXPECT_EQ(inside.g, 220) << "mode " << mode;
        EXPECT_EQ(inside.b, 90) << "mode " << mode;
        EXPECT_EQ(outside.g, 40) << "mode " << mode;
    }
}

// What changes in the same edit that hides a layer shows once the layer is
// shown again: the graph then renders what a fresh graph renders.
TEST(GroupNode, EditsMadeAsALayerIsHiddenShowWhenItIsShownAgain)
{
    const Layer::ptr_t top = topLayer(), bottom = bottomLayer();
    const auto hidden = [](const Layer::ptr_t& l) {
        Layer::ptr_t v(l->Clone());
        v.data()->SetVisible(false);
        return v;
    };
    const auto withMask = [](const Layer::ptr_t& l, int dx) {
        Layer::ptr_t v(l->Clone());
        v.data()->SetMask(twoStepMask());
        v.data()->SetMaskOffset(IPoint{dx, 0});
        return v;
    };
    const auto withVectorMask = [](const Layer::ptr_t& l, std::uint8_t value) {
        Layer::ptr_t v(l->Clone());
        ChannelPtr m = ChannelPtr::make(kDoc, int(DataStorage::kTypeUInt8));
        m.data()->fillRect({0, 0, kDoc.width, kDoc.height}, &value);
        DocPath::ptr_t path(new DocPath);
        path.data()->data = DocPath::DataPtr(new DocPath::sDataHolder);
        path.data()->data.data()->mask = m;
        v.data()->SetVectorMask(path);
        return v;
    };
    const Layer::ptr_t middle = middleLayer();
    const Layer::ptr_t maskedA = withMask(middle, 0), maskedB = withMask(middle, -40);
    const Layer::ptr_t vectorA = withVectorMask(middle, 255), vectorB = withVectorMask(middle, 60);
    const Layer::ptr_t repainted = solidLayer(2, {20, 10, 128, 70}, 250, 250, 0, 255);
    struct Case {
        const char* what;
        Layer::ptr_t shown, hiddenEdited, shownAgain;
    } cases[] = {
        {"its mask moves", maskedA, hidden(maskedB), maskedB},
        {"it gains a mask", middle, hidden(maskedA), maskedA},
        {"its vector mask changes", vectorA, hidden(vectorB), vectorB},
        {"its pixels change", middle, hidden(repainted), repainted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document::Detail::cSceneGraph g(0, false);
        for (const Layer::ptr_t& l : {c.shown, c.hiddenEdited, c.shownAgain}) {
            showDocument(g, documentOf(kDoc, {top, l, bottom}));
            g.Validate(Document::Detail::SGValidateFullSync);
        }
        ASSERT_TRUE(g.GetCompositePlane());
        const PixelPlane fresh = rendered(documentOf(kDoc, {top, c.shownAgain, bottom}));
        ASSERT_EQ(fresh.size(), kDoc);
        EXPECT_EQ(worstDifference(*g.GetCompositePlane(), fresh), 0);
    }
}

// A render cancelled inside a group, by an effect of its top child, or inside
// a clipping chain, by an effect of its clipped layer, leaves the next render
// to finish the picture a single uncancelled render draws.
TEST(GroupNode, ARenderCancelledInsideAGroupIsFinishedByTheNext)
{
    const struct {
        int mode;
        bool mask, vectorMask;
        bool clipped = false; // no group: the top layer clipped to the middle one
    } cases[] = {{LayerCombiner::kNormal, false, false},     {LayerCombiner::kPassThrough, false, false},
                 {LayerCombiner::kPassThrough, true, false}, {LayerCombiner::kPassThrough, true, true},
                 {LayerCombiner::kNormal, true, true},       {LayerCombiner::kNormal, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " mask " << c.mask << " vector mask "
                                        << c.vectorMask << " clipped " << c.clipped);
        std::vector<PaintedEffect*> effects;
        const auto document = [&] {
            Layer::ptr_t top = topLayer();
            PaintedEffect::Look shadow;
            shadow.area = {0, 60, 128, 96};
            auto* e = new PaintedEffect(shadow);
            effects.push_back(e);
            top.data()->AddEffect(LayerEffect::ptr_t(e), -1);
            if (c.clipped) {
                top.data()->SetFlags(top->GetFlags() | Layer::Clipped);
                return documentOf(kDoc, {top, middleLayer(), bottomLayer()});
            }
            Layer::ptr_t group = groupOf(9, c.mode, {top, middleLayer()});
            if (c.mask) {
                group.data()->SetMask(twoStepMask());
                group.data()->SetMaskOffset(IPoint{0, 0});
            }
            if (c.vectorMask)
                group.data()->SetVectorMask(twoStepVectorMask());
            return documentOf(kDoc, {group, bottomLayer()});
        };
        const auto harnessOf = [](NodeHarness& h, const DocumentData::ptr_t& doc) {
            BuildSceneGraph visitor(h.nodes, doc->GetChannels());
            doc->Root().data()->Accept(visitor);
            h.adoptAll();
            h.prepare();
        };
        const DocumentData::ptr_t once = document(), twice = document();
        NodeHarness reference(kDoc), resumed(kDoc);
        harnessOf(reference, once);
        reference.render(0);
        harnessOf(resumed, twice);
        effects.back()->cancelWhileRendering = &resumed.cancel;
        resumed.render(0);
        ASSERT_TRUE(resumed.cancel.load());
        effects.back()->cancelWhileRendering = nullptr;
        resumed.cancel.store(0);
        resumed.render(0);
        EXPECT_TRUE(resumed.composite.level(0).dirty.isEmpty());
        EXPECT_EQ(worstDifference(resumed.composite.level(0).plane, reference.composite.level(0).plane), 0);
    }
}

namespace {

constexpr ISize kWide{1024, 48};


Layer::ptr_t withChildren(const Layer::ptr_t& group, std::vector<Layer::ptr_t> topFirst)
{
    Layer::ptr_t g(group->Clone());
    static_cast<LayerGroup*>(g.data())->ChildrenForEdit() = std::move(topFirst);
    return g;
}

} // namespace

// A group whose last layer goes (deleted, moved out, undone and redone)
// takes that layer's pixels off every level, as a graph built afresh shows;
// a masked group keeps its node when empty, and must still hand the change up.
TEST(GroupNode, AGroupLosingItsLastLayerClearsItOnEveryLevel)
{
    const Layer::ptr_t white = solidLayer(9, {0, 0, kWide.width, kWide.height}, 255, 255, 255, 255);
    const Layer::ptr_t red = solidLayer(1, {100, 10, 900, 40}, 220, 30, 20, 255);
    const Layer::ptr_t blue = solidLayer(3, {300, 0, 700, 30}, 20, 30, 220, 200);
    using Steps = std::vector<std::vector<Layer::ptr_t>>;
    struct Case {
        std::string name;
        Steps steps;
    };
    std::vector<Case> cases;
    for (int mode : {int(LayerCombiner::kPassThrough), int(LayerCombiner::kNormal)}) {
        const std::string m = mode == LayerCombiner::kNormal ? "normal " : "pass-through ";
        const Layer::ptr_t full = groupOf(2, mode, {red});
        const Layer::ptr_t empty = withChildren(full, {});
        if (mode == LayerCombiner::kPassThrough) {
            // Without masks an empty group gets no node: its parent sees the change.
            const Layer::ptr_t outer = groupOf(5, mode, {full});
            cases.push_back({"deleted, undone, redone", {{full, white}, {empty, white}, {full, white}, {empty, white}}});
            cases.push_back({"moved out", {{blue, full, white}, {red, empty, white}, {blue, full, white}}});
            cases.push_back({"nested", {{outer, white},
                                        {withChildren(outer, {empty}), white},
                                        {withChildren(outer, {withChildren(empty, {blue})}), white},
                                        {withChildren(outer, {empty}), white}}});
        }
        Layer::ptr_t masked = withChildren(full, {red});
        masked.data()->SetMask(documentChannel([](int x, int) { return x < 512 ? 255 : 100; }));
        masked.data()->SetMaskOffset(IPoint{0, 0});
        const Layer::ptr_t emptyMasked = withChildren(masked, {});
        Layer::ptr_t remasked = withChildren(masked, {});
        remasked.data()->SetMask(documentChannel([](int x, int) { return x < 256 ? 40 : 255; }));
        Layer::ptr_t hidden = withChildren(masked, {});
        hidden.data()->SetFlags(hidden->GetFlags() & ~Layer::Visible);
        Layer::ptr_t vmasked = withChildren(full, {red});
        vmasked.data()->SetVectorMask(twoStepVectorMask());
        const Layer::ptr_t maskedOuter = withChildren(masked, {full});
        cases.push_back({m + "masked, then its mask edited while empty",
                         {{masked, white}, {emptyMasked, white}, {remasked, white}, {withChildren(remasked, {red}), white},
                          {remasked, white}}});
        cases.push_back({m + "vector masked", {{vmasked, white}, {withChildren(vmasked, {}), white}, {vmasked, white}}});
        cases.push_back({m + "hidden while empty",
                         {{hidden, white}, {withChildren(hidden, {red}), white}, {masked, white}, {emptyMasked, white},
                          {hidden, white}, {masked, white}}});
        cases.push_back({m + "nested in a masked group",
                         {{maskedOuter, white}, {withChildren(maskedOuter, {empty}), white}, {maskedOuter, white}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document::Detail::cSceneGraph redrawn(0, false);
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "step " << s);
            showEveryLevel(redrawn, kWide, c.steps[s], s == 0);
            Document::Detail::cSceneGraph fresh(0, false);
            showEveryLevel(fresh, kWide, c.steps[s], true);
            ASSERT_EQ(fresh.Composite().levelCount(), redrawn.Composite().levelCount());
            ASSERT_GE(redrawn.Composite().levelCount(), 2);
            for (int i = 0; i < redrawn.Composite().levelCount(); ++i)
                EXPECT_EQ(worstDifference(redrawn.Composite().level(i).plane, fresh.Composite().level(i).plane), 0)
                    << "level " << i;
        }
    }
}

// A pass-through group at opacity 0.5 over a backdrop and alone, plain and
// through a half mask: the result lies that weight of the way (premultiplied)
// from what lies below to the children composited there, in the document's
// own depth. 8- and 16-bit documents keep the rounding they have always had.
TEST(GroupNode, PassThroughOpacityHoldsInEveryDepth)
{
    const double s[4] = {200 / 255.0, 100 / 255.0, 50 / 255.0, 200 / 255.0};
    const double k[4] = {40 / 255.0, 180 / 255.0, 90 / 255.0, 160 / 255.0};
    // Normal over in straight alpha, then halfway from the backdrop.
    const auto expected = [&](bool backdrop, double w, double out[4]) {
        const double kb = backdrop ? k[3] : 0.0;
        const double over = s[3] + kb * (1 - s[3]);
        const double a = (1 - w) * kb + w * over;
        out[3] = a;
        for (int c = 0; c < 3; ++c) {
            const double overPremul = s[c] * s[3] + k[c] * kb * (1 - s[3]);
            out[c] = ((1 - w) * k[c] * kb + w * overPremul) / a;
        }
    };
    const struct {
        int type;
        bool backdrop;
        int mask; // the value of a mask over the whole document, 0 for none
        double scale;
        double pinned[4]; // the 8- and 16-bit results at full scale, as rendered before
    } cases[] = {
        {DataStorage::kTypeUInt8, true, 0, 255, {121, 140, 70, 198}},
        {DataStorage::kTypeUInt8, false, 0, 255, {200, 100, 50, 100}},
        {DataStorage::kTypeUInt16, true, 0, 65535, {31126, 35837, 17918, 50695}},
        {DataStorage::kTypeUInt16, false, 0, 65535, {51400, 25700, 12850, 25700}},
        // The colour mix works on the 16-bit scale.
        {DataStorage::kTypeFloat, true, 0, 1, {}},
        {DataStorage::kTypeFloat, false, 0, 1, {}},
        {DataStorage::kTypeUInt8, true, 77, 255, {68, 166, 83, 171}},
        {DataStorage::kTypeUInt8, false, 77, 255, {200, 100, 50, 31}},
        {DataStorage::kTypeUInt16, true, 77, 65535, {17530, 42634, 21317, 44011}},
        {DataStorage::kTypeUInt16, false, 77, 65535, {51400, 25700, 12850, 7761}},
        {DataStorage::kTypeFloat, true, 77, 1, {}},
        {DataStorage::kTypeFloat, false, 77, 1, {}},
    };
    for (const auto& c : cases) {
        Layer::ptr_t group =
            groupOf(9, LayerCombiner::kPassThrough, {solidLayer(2, {10, 10, 50, 40}, 200, 100, 50, 200)});
        setOpacity(*group.data(), 0.5f);
        if (c.mask) {
            group.data()->SetMask(documentChannel([&](int, int) { return c.mask; }));
            group.data()->SetMaskOffset(IPoint{0, 0});
        }
        DocumentData::ptr_t doc =
            c.backdrop ? documentOf(kDoc, {group, solidLayer(1, {0, 0, 128, 96}, 40, 180, 90, 160)})
                       : documentOf(kDoc, {group});
        doc.data()->SetElementType(c.type);
        const PixelPlane out = rendered(doc);
        ASSERT_EQ(out.defaultType(), c.type);
        double want[4];
        expected(c.backdrop, 0.5 * (c.mask ? c.mask / 255.0 : 1.0), want);
        const int ids[4] = {2, 3, 4, 13};
        for (int i = 0; i < 4; ++i) {
            const DataChannel& ch = *out.getChannel(ids[i]);
            const IRect at{10, 10, 11, 11};
            double got = -1;
            if (c.type == DataStorage::kTypeFloat) {
                float v = -1;
                ch.isUniform(at, &v);
                got = v;
            } else if (c.type == DataStorage::kTypeUInt16) {
                std::uint16_t v = 0;
                ch.isUniform(at, &v);
                got = v;
            } else {
                std::uint8_t v = 0;
                ch.isUniform(at, &v);
                got = v;
            }
            const double tolerance = c.type == DataStorage::kTypeFloat ? 4.0 / 65535 : 2.0;
            EXPECT_NEAR(got, want[i] * c.scale, tolerance)
                << "type " << c.type << " channel " << ids[i] << " backdrop " << c.backdrop << " mask "
                << c.mask;
            if (c.type != DataStorage::kTypeFloat)
                EXPECT_EQ(got, c.pinned[i]) << "type " << c.type << " channel " << ids[i] << " backdrop "
                                            << c.backdrop << " mask " << c.mask;
        }
    }
}

// A Dissolve layer at part opacity over an opaque grey shows its colour whole
// on about that share of the pixels and the grey whole on the rest; a new
// opacity on the same graph draws the pattern anew, as a fresh graph does.
TEST(RasterNodeDissolve, OpacityIsTheShareOfPixelsShown)
{
    auto documentAt = [](float opacity, float fill) {
        Layer::ptr_t grey = solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255);
        Layer::ptr_t blue = solidLayer(2, {0, 0, 128, 96}, 0, 0, 255, 255);
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetMode(LayerCombiner::kDissolve);
        blue.data()->SetCombiner(c);
        setOpacity(*blue.data(), opacity, fill);
        return documentOf(kDoc, {blue, grey});
    };
    auto blueShare = [](const PixelPlane& out) {
        const PlanePixels px(out);
        int blue = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const Pixel p = px.at(x, y);
                const bool isBlue = p.r == 0 && p.g == 0 && p.b == 255;
                EXPECT_TRUE(isBlue || (p.r == 100 && p.g == 100 && p.b == 100)) << x << "," << y;
                EXPECT_EQ(p.a, 255);
                blue += isBlue;
            }
        return double(blue) / (out.width() * out.height());
    };
    const struct {
        float opacity, fill;
        double share;
    } cases[] = {
        {1.0f, 1.0f, 1.0}, {0.5f, 1.0f, 0.5}, {0.25f, 1.0f, 0.25}, {1.0f, 0.5f, 0.5}, {0.0f, 1.0f, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(blueShare(rendered(documentAt(c.opacity, c.fill))), c.share, 0.05)
            << c.opacity << " " << c.fill;

    // The same layers, the top one given a new opacity as the panel does.
    const DocumentData::ptr_t before = documentAt(0.5f, 1.0f);
    const auto& layers = static_cast<const LayerGroup*>(before->Root().data())->Children();
    Layer::ptr_t thinner(layers[0]->Clone());
    setOpacity(*thinner.data(), 0.25f);
    Document::Detail::cSceneGraph g(0, false);
    showDocument(g, before);
    g.Validate(Document::Detail::SGValidateFullSync);
    // The graph holds documents weakly: each stays alive while it is shown.
    const DocumentData::ptr_t after = documentOf(kDoc, {thinner, layers[1]});
    showDocument(g, after);
    g.Validate(Document::Detail::SGValidateFullSync);
    ASSERT_TRUE(g.GetCompositePlane());
    EXPECT_EQ(worstDifference(*g.GetCompositePlane(), rendered(documentAt(0.25f, 1.0f))), 0);
}

// A Dissolve layer, group or clipping base at the left, with or without a
// black shadow at the right, over grey or over nothing: its pattern holds
// the opacities once, so about that share of its pixels shows whole (opaque
// over nothing too) and the rest shows the backdrop; the shadow takes the
// opacity alone.
TEST(RasterNodeDissolve, ThePatternHoldsTheOpacitiesOnce)
{
    enum Kind { kLayer, kGroup, kClippingBase };
    for (const Kind kind : {kLayer, kGroup, kClippingBase})
        for (const bool effect : {false, true})
            for (const bool overGrey : {true, false})
                for (const auto& [opacity, fill] : {std::pair{0.5f, 1.0f}, std::pair{1.0f, 0.5f}}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " effect " << effect << " grey "
                                                    << overGrey << " opacity " << opacity << " fill " << fill);
                    Layer::ptr_t blue = solidLayer(2, {0, 0, 64, 96}, 0, 0, 255, 255);
                    Layer::ptr_t dissolved = kind == kGroup ? groupOf(9, LayerCombiner::kDissolve, {blue}) : blue;
                    if (kind != kGroup) {
                        LayerCombiner::ptr_t c(new LayerCombiner);
                        c.data()->SetMode(LayerCombiner::kDissolve);
                        blue.data()->SetCombiner(c);
                    }
                    setOpacity(*dissolved.data(), opacity, fill);
                    if (effect) {
                        PaintedEffect::Look shadow;
                        shadow.area = {64, 0, 128, 96};
                        dissolved.data()->AddEffect(LayerEffect::ptr_t(new PaintedEffect(shadow)), -1);
                    }
                    Layer::ptr_t red = solidLayer(3, {0, 0, 128, 96}, 255, 0, 0, 255);
                    red.data()->SetFlags(red->GetFlags() | Layer::Clipped);
                    auto over = [&](const Layer::ptr_t& below) {
                        if (!below)
                            return kind == kClippingBase ? documentOf(kDoc, {red, dissolved})
                                                         : documentOf(kDoc, {dissolved});
                        return kind == kClippingBase ? documentOf(kDoc, {red, dissolved, below})
                                                     : documentOf(kDoc, {dissolved, below});
                    };
                    const DocumentData::ptr_t first =
                        over(overGrey ? solidLayer(1, {0, 0, 128, 96}, 100, 100, 100, 255) : Layer::ptr_t());
                    const PixelPlane out = rendered(first);
                    const PlanePixels px(out);
                    const int shownRed = kind == kClippingBase ? 255 : 0, shownBlue = 255 - shownRed;
                    int shown = 0, mixed = 0;
                    for (int y = 0; y < 96; ++y)
                        for (int x = 0; x < 64; ++x) {
                            const Pixel p = px.at(x, y);
                            const bool isShown = p.r == shownRed && p.g == 0 && p.b == shownBlue && p.a == 255;
                            const bool isBackdrop =
                                overGrey ? p.r == 100 && p.g == 100 && p.b == 100 && p.a == 255 : p.a == 0;
                            shown += isShown;
                            mixed += !isShown && !isBackdrop;
                        }
                    EXPECT_EQ(mixed, 0);
                    EXPECT_NEAR(shown / (64.0 * 96.0), 0.5, 0.05);
                    const Pixel beside = px.at(100, 40);
                    if (overGrey) {
                        EXPECT_NEAR(beside.r, effect ? 100 * (1 - opacity) : 100, 1);
                        EXPECT_NEAR(beside.b, effect ? 100 * (1 - opacity) : 100, 1);
                    } else {
                        EXPECT_NEAR(beside.a, effect ? 255 * opacity : 0, 1);
                    }
                    if (!overGrey)
                        continue;

                    // Drawn again where a corner of the backdrop changed, from
                    // the planes the graph kept, the pattern is the one a
                    // fresh graph draws.
                    Document::Detail::cSceneGraph g(0, false);
                    showDocument(g, first);
                    g.Validate(Document::Detail::SGValidateFullSync);
                    const PlanePtr corner = planeFrom(ISize{128, 96}, [](int ch, int x, int y) {
                        return ch == 13 ? 255 : x < 16 && y < 16 ? 60 : 100;
                    });
                    const DocumentData::ptr_t second = over(Layer::ptr_t(newRaster(1, corner, 0, 0)));
                    showDocument(g, second);
                    g.Validate(Document::Detail::SGValidateFullSync);
                    ASSERT_TRUE(g.GetCompositePlane());
                    EXPECT_EQ(worstDifference(*g.GetCompositePlane(), rendered(second)), 0);
                }
}
