// The node base: change kinds, what adopting a node of a changed layer
// marks, effect node order, and taking over the previous graph's caches.
#include "NodeHarness.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// The test effect: a type, a placement, a stroke position, knockout and an opacity.
class StyleEffect : public LayerEffect {
public:
    // Opacity is not kept in a field of its own. It goes into the combiner, which is where a
    // reader of the effect has to look for it.
    StyleEffect(int type, int placement, int position = NoPosition, bool knocksOut = false,
                float opacity = 1.0f)
        : type_(type), placement_(placement), position_(position), knocksOut_(knocksOut)
    {
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetOpacity(opacity);
        combiner_ = c;
    }
    StyleEffect* Clone() const override { return new StyleEffect(*this); }
    int GetPlacement() const override { return placement_; }
    int GetType() const override { return type_; }
    int GetPosition() const override { return position_; }
    bool LayerKnocksOut() const override { return knocksOut_; }
    // A null or foreign effect fails the cast and compares unequal. Combiners match if both
    // handles are the same, two nulls included, or if both are set and their contents are equal,
    // so separately built effects can still be equal.
    bool IsEqual(const LayerEffect* other) const override
    {
        const auto* o = dynamic_cast<const StyleEffect*>(other);
        return o && o->type_ == type_ && o->placement_ == placement_ &&
               (o->combiner_ == combiner_ || (o->combiner_ && combiner_ && *o->combiner_ == *combiner_));
    }
    void Scale(float) override {}
    LayerCombiner::ptr_t GetCombiner() const override { return combiner_; }
    LayerCombiner::ptr_t* CombinerRef() override { return &combiner_; }

private:
    LayerCombiner::ptr_t combiner_;
    int type_;
    int placement_;
    int position_;
    bool knocksOut_;
};

// Channel 13 takes the given alpha and every other channel is a constant 90, so a test can make a
// detectable change by writing any other value.
PlanePtr flatPlane(ISize size, std::uint8_t alpha)
{
    return planeFrom(size, [&](int id, int, int) { return id == 13 ? alpha : std::uint8_t(90); });
}

} // namespace

// Kind -2 asks for recompositing and -3 for rederiving; the other kinds tried, 0 included, fall
// into the full set. Each case also checks that the two remaining sets stay empty.
TEST(NodeBase, ChangeKindsPickTheirSet)
{
    struct Case {
        int kind;
        int which; // 0 full, 1 recomposite, 2 rederive
    } cases[] = {{-2, 1}, {-3, 2}, {-4, 0}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        cRasterLayerSG n;
        // 0x1C has bits 2, 3 and 4 set, which stands for channels 2 to 4.
        n.AddChanges(ChannelSet(0x1C), c.kind);
        // The array order must match the numbering of Case::which, since k is compared with it.
        const ChannelSet sets[] = {n.fullChanges, n.recompositeChanges, n.rederiveChanges};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sets[k], ChannelSet(k == c.which ? 0x1C : 0)) << "kind " << c.kind;
    }
    cRasterLayerSG n;
    // A dirty record needs both channels and an area. Channels with an empty region, or a region
    // with no channels, leave pending empty.
    n.AddDirtyRegion(ChannelSet(0x1C), Region());
    n.AddDirtyRegion(ChannelSet(0), Region(IRect{0, 0, 8, 8}));
    EXPECT_TRUE(n.pending.isEmpty());
    // This node has no layer, so it outputs no channels and marking everything has nothing to
    // mark.
    EXPECT_EQ(n.OutputChannels(), ChannelSet(0));
    n.MarkAllDirty();
    EXPECT_TRUE(n.pending.isEmpty());
}

// The layer changes only its blend mode between two graphs.
TEST(NodeBase, ModeSwitchesMarkTheirChangeKind)
{
    struct Case {
        int mode;
        int which; // 0 full, 1 recomposite, 2 rederive
    } cases[] = {{LayerCombiner::kDissolve, 2}, {LayerCombiner::kPassThrough, 0}, {4 /* Multiply */, 1}};
    for (const Case& c : cases) {
        Layer::ptr_t before(newRaster(1, flatPlane({128, 128}, 255), 0, 0));
        NodeHarness g1({1200, 800});
        g1.add(before.data());
        g1.adoptAll();
        // The first graph must be adopted and prepared before the second one takes it as its
        // predecessor, since the marks come from comparing the two states.
        g1.prepare();
        Layer::ptr_t after(before->Clone());
        LayerCombiner::ptr_t mode(new LayerCombiner);
        mode.data()->SetMode(c.mode);
        after.data()->SetCombiner(mode);
        NodeHarness g2({1200, 800});
        cBaseNodeSG* n = g2.add(after.data());
        g2.adoptAll(&g1);
        // Exactly one set should hold all the node's output channels. The pixels did not change,
        // so the switch must show up as a change kind and not as a dirty region in pending.
        const ChannelSet sets[] = {n->fullChanges, n->recompositeChanges, n->rederiveChanges};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sets[k], k == c.which ? n->OutputChannels() : ChannelSet(0)) << "mode " << c.mode;
        EXPECT_TRUE(n->pending.isEmpty()) << "mode " << c.mode;
    }
}

// A layer moved on either axis, its pixels shared: the whole level is marked.
TEST(NodeBase, AMoveOnEitherAxisMarksEverything)
{
    // One move per axis, then one with mixed signs: {-3, 7} takes the layer from 64,64 to 61,71.
    const IPoint moves[] = {{5, 0}, {0, 5}, {-3, 7}};
    for (const IPoint& m : moves) {
        Layer::ptr_t before(newRaster(1, flatPlane({128, 128}, 255), 64, 64));
        NodeHarness g1({1200, 800});
        g1.add(before.data());
        g1.adoptAll();
        g1.prepare();
        Layer::ptr_t after(before->Clone());
        after.data()->SetOffset(64.0 + m.x, 64.0 + m.y);
        NodeHarness g2({1200, 800});
        cBaseNodeSG* n = g2.add(after.data());
        g2.adoptAll(&g1);
        EXPECT_EQ(n->pending.channels(), n->OutputChannels()) << m.x << "," << m.y;
        // The expected area is the full 1200 by 800 level, not just the union of the layer's old
        // and new rectangles.
        EXPECT_TRUE(sameArea(n->pending.colorRegion(), Region(IRect(0, 0, 1200, 800)))) << m.x << "," << m.y;
    }
}

// The edit at 70,80 in the plane lies in the 64-pixel tile starting at 64,64. With the layer at
// 64.5,128 that tile covers 128,192 to 192,256 in the document, the half pixel being dropped.
TEST(NodeBase, OneTilePixelChangeMarksThatTileOnly)
{
    Layer::ptr_t before(newRaster(1, flatPlane({256, 192}, 255), 64.5, 128.0));
    NodeHarness g1({1200, 800});
    g1.add(before.data());
    g1.adoptAll();
    g1.prepare();
    // Both levels are rendered first so that they carry no leftover dirt, and what is read from
    // level 1 later comes from the edit alone.
    g1.render(0);
    g1.render(1);

    Layer::ptr_t after(before->Clone());
    PlanePtr* slot = after.data()->ContentForEdit();
    const std::uint8_t v = 7;
    // Detaching first gives the clone its own plane, so the earlier layer keeps its pixels and
    // there is a difference to find. The value 7 replaces the constant 90 in channel 3 only.
    slot->detach()->getWritableChannel(3)->fillRect({70, 80, 72, 82}, &v);
    NodeHarness g2({1200, 800});
    cBaseNodeSG* n = g2.add(after.data());
    g2.adoptAll(&g1);
    EXPECT_EQ(n->pending.channels(), ChannelSet::of(3));
    ASSERT_EQ(n->pending.colorRegion().rects().size(), 1u);
    EXPECT_EQ(n->pending.colorRegion().rects()[0], IRect(64 + 64, 64 + 128, 128 + 64, 128 + 128));
    // Prepared, the change reaches the parent's record and the node's levels as that tile alone.
    const ChannelRegion dirty = g2.prepare();
    EXPECT_EQ(dirty.channels(), ChannelSet::of(3));
    EXPECT_TRUE(sameArea(dirty.colorRegion(), Region(IRect(128, 192, 192, 256))));
    // Level 1 is half size, so 128,192 to 192,256 becomes 64,96 to 96,128.
    EXPECT_TRUE(sameArea(n->levels.level(1).dirty.colorRegion(), Region(IRect(64, 96, 96, 128))));

    // The same plane object: nothing recorded.
    Layer::ptr_t same(before->Clone());
    NodeHarness g3({1200, 800});
    cBaseNodeSG* s = g3.add(same.data());
    g3.adoptAll(&g1);
    EXPECT_TRUE(s->pending.isEmpty());
}

// The glow is added before the shadow, yet the shadow's node must come first. effectIndex still
// gives the position in the layer's own list, which is 1 for the shadow.
TEST(NodeBase, EffectNodesInStackingOrder)
{
    Layer::ptr_t layer(newRaster(1, flatPlane({64, 64}, 255), 0, 0));
    layer.data()->AddEffect(LayerEffect::ptr_t(new StyleEffect(LayerEffect::TypeOuterGlow, LayerEffect::Behind)), -1);
    layer.data()->AddEffect(LayerEffect::ptr_t(new StyleEffect(LayerEffect::TypeDropShadow, LayerEffect::Behind)), -1);
    layer.data()->AddEffect(LayerEffect::ptr_t(new StyleEffect(7, LayerEffect::OnTop)), -1);
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.add(layer.data());
    g.adoptAll();
    // Nodes are grouped by placement: slot 0 holds the two Behind effects, slot 1 the OnTop one,
    // and slot 2 stays empty here.
    ASSERT_EQ(n->effectNodes[0].size(), 2u);
    EXPECT_EQ(n->effectNodes[0][0]->effectType, int(LayerEffect::TypeDropShadow));
    EXPECT_EQ(n->effectNodes[0][0]->effectIndex, 1);
    EXPECT_EQ(n->effectNodes[0][1]->effectType, int(LayerEffect::TypeOuterGlow));
    ASSERT_EQ(n->effectNodes[1].size(), 1u);
    EXPECT_TRUE(n->effectNodes[2].empty());
    EXPECT_EQ(n->effectNodes[0][0]->levels.levelCount(), n->levels.levelCount());
}

TEST(NodeBase, NewGraphNodeTakesOverCaches)
{
    Layer::ptr_t layer(newRaster(1, flatPlane({128, 128}, 200), 0, 0));
    NodeHarness g1({1200, 800});
    cBaseNodeSG* old = g1.addPrepared(layer.data());
    g1.render(0);
    // The channel pointers are taken before adoption, because adoption empties the old node's
    // cache. Finding the same addresses in the new node shows that the buffers were handed over
    // and not copied or rebuilt.
    const DataChannel* cachedAlpha = old->contentCache.level(0).plane().getChannel(13);
    const DataChannel* levelAlpha = old->levels.level(0).plane.getChannel(13);

    NodeHarness g2({1200, 800});
    cBaseNodeSG* n = g2.add(layer.data());
    g2.adoptAll(&g1);
    EXPECT_EQ(n->contentCache.level(0).plane().getChannel(13), cachedAlpha);
    EXPECT_EQ(n->levels.level(0).plane.getChannel(13), levelAlpha);
    EXPECT_EQ(n->contentBounds, IRect(0, 0, 128, 128));
    EXPECT_TRUE(n->pending.isEmpty()) << "an unchanged layer marks nothing";
    EXPECT_EQ(old->contentCache.levelCount(), 0);
    EXPECT_TRUE(n->levels.level(0).dirty.isEmpty()) << "what was rendered stays rendered";
}

// A node whose layer object was destroyed reads as hidden and empty.
TEST(NodeBase, DeadLayerIsHiddenAndEmpty)
{
    Layer::ptr_t layer(newRaster(5, flatPlane({128, 64}, 255), 64, 0));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    g.render(0);
    EXPECT_EQ(n->FindNode(5), n);
    // Dropping this handle destroys the layer while the node still exists, so the node must notice
    // the loss by itself on every lookup.
    layer.reset();
    EXPECT_EQ(n->FindNode(5), nullptr);
    EXPECT_FALSE(n->IsShown());
    n->MarkAllDirty();
    const ChannelRegion dirty = g.prepare();
    EXPECT_FALSE(n->visible);
    // Although everything was marked, the parent is told only of the area the layer used to cover,
    // 64,0 to 192,64, which has to be repainted without it.
    EXPECT_TRUE(sameArea(dirty.region(13), Region(IRect(64, 0, 192, 64))));
    EXPECT_EQ(n->contentCache.levelCount(), 0);
    EXPECT_TRUE(n->contentBounds.isEmpty());
    // A later graph adopting it compares nothing and marks everything.
    NodeHarness g2({1200, 800});
    Layer::ptr_t fresh(newRaster(5, flatPlane({64, 64}, 255), 0, 0));
    cBaseNodeSG* m = g2.add(fresh.data());
    g2.adoptAll(&g);
    // The new layer covers only 64 by 64, but the mark spans the whole level because there was no
    // old layer to compare with.
    EXPECT_EQ(m->pending.region(13).boundingRect(), m->levelRect());
}

TEST(NodeBase, EffectsInfoOfActiveEffects)
{
    using E = LayerEffect;
    struct Case {
        // Raw pointers created with the table. Each is handed to a layer exactly once in the loop
        // below, and the layer's handle then owns it.
        std::vector<StyleEffect*> effects;
        bool any;
        EffectsInfo want;
    };
    auto info = [](bool behind, bool onLayer, bool both, bool nonKnockout, bool outer, bool inner) {
        EffectsInfo i;
        i.behind = behind;
        i.onLayer = onLayer;
        i.both = both;
        i.nonKnockout = nonKnockout;
        i.strokeOuter = outer;
        i.strokeInner = inner;
        return i;
    };
    // Position decides the stroke flags: Outside sets outer, Inside sets inner, and Centre sets
    // both. An effect placed as Both sets only that flag, not behind or onLayer. In the last case
    // one of two effects does not knock out, and that is enough to set nonKnockout.
    Case cases[] = {
        {{}, false, info(false, false, false, false, false, false)},
        // Opacity 0 hides an effect...
        {{new StyleEffect(0, E::Behind, E::NoPosition, false, 0.0f)},
         false,
         info(false, false, false, false, false, false)},
        // ...but not a colour stroke.
        {{new StyleEffect(E::TypeColorStroke, E::OnTop, E::Outside, true, 0.0f)},
         true,
         info(false, true, false, false, true, false)},
        {{new StyleEffect(E::TypeColorStroke, E::OnTop, E::Centre, true)},
         true,
         info(false, true, false, false, true, true)},
        {{new StyleEffect(E::TypeColorStroke, E::Both, E::Inside, true)},
         true,
         info(false, false, true, false, false, true)},
        {{new StyleEffect(0, E::Behind, E::NoPosition, false),
          new StyleEffect(3, E::Behind, E::NoPosition, true)},
         true,
         info(true, false, false, true, false, false)},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Layer::ptr_t layer(newRaster(1, flatPlane({64, 64}, 255), 0, 0));
        for (StyleEffect* e : c.effects)
            layer.data()->AddEffect(LayerEffect::ptr_t(e), -1);
        NodeHarness g({1200, 800});
        cBaseNodeSG* n = g.addPrepared(layer.data());
        EffectsInfo got;
        // The result can be asked for without details by passing null; the second call fills the
        // flags.
        EXPECT_EQ(n->GetEffectsInfo(nullptr), c.any) << "case " << k;
        n->GetEffectsInfo(&got);
        EXPECT_EQ(got.behind, c.want.behind) << "case " << k;
        EXPECT_EQ(got.onLayer, c.want.onLayer) << "case " << k;
        EXPECT_EQ(got.both, c.want.both) << "case " << k;
        EXPECT_EQ(got.nonKnockout, c.want.nonKnockout) << "case " << k;
        EXPECT_EQ(got.strokeOuter, c.want.strokeOuter) << "case " << k;
        EXPECT_EQ(got.strokeInner, c.want.strokeInner) << "case " << k;
    }
}

// The node is wired by hand without a harness. Committing makes the current layer the previous
// one, so the next comparison starts from b, and lookup by id must still work afterwards.
TEST(NodeBase, RebindAndCommitMoveTheLayerReferences)
{
    Layer::ptr_t a(newRaster(1, flatPlane({64, 64}, 255), 0, 0));
    Layer::ptr_t b(a->Clone());
    // Declared after both layers, so it is destroyed before them and its references never outlive
    // their targets.
    cRasterLayerSG n;
    n.layerId = 1;
    n.previousLayer = a.data();
    n.currentLayer = b.data();
    n.CommitLayer();
    EXPECT_EQ(n.previousLayer.data(), b.data());
    EXPECT_EQ(n.FindNode(1), &n);
    EXPECT_EQ(n.FindNode(2), nullptr);
}
