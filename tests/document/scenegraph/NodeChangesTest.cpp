// Cache refresh and change collection: shrinking bounds, tile snapping
// and sharing, and the mask rectangle rules.
#include "EffectDoubles.h"
#include "NodeHarness.h"

#include "document/scenegraph/ChangeRecord.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// Colour channels hold one value throughout, and alpha (id 13) is 255 inside `opaque` and 0
// outside it. The right and bottom edges are exclusive, so the rectangle passed here becomes the
// content bounds, shifted by the layer's offset.
PlanePtr changesPlane(ISize size, std::uint8_t colour, const IRect& opaque)
{
    return planeFrom(size, [&](int id, int x, int y) {
        if (id != 13)
            return colour;
        return std::uint8_t(x >= opaque.left && x < opaque.right && y >= opaque.top && y < opaque.bottom ? 255
                                                                                                         : 0);
    });
}

} // namespace

TEST(NodeChanges, ShrinkingBoundsClearsTheUncoveredAlpha)
{
    Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 50, {0, 0, 128, 128}), 64, 0));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    EXPECT_EQ(n->contentBounds, IRect(64, 0, 192, 128));

    // The clone stands for the next state of the same layer, so the first harness keeps the old
    // pixels to compare with. CalcBounds must follow SetPixels, because the bounds depend on the
    // new alpha.
    Layer::ptr_t smaller(layer->Clone());
    static_cast<RasterLayer*>(smaller.data())->SetPixels(changesPlane({128, 128}, 50, {0, 0, 64, 64}));
    smaller.data()->CalcBounds(nullptr);
    NodeHarness g2({1200, 800});
    cBaseNodeSG* m = g2.add(smaller.data());
    // adoptAll pairs nodes by index, so the node in g2 takes over from the one in g. The first
    // harness therefore needs at least as many nodes and must still be alive here.
    g2.adoptAll(&g);
    const ChannelRegion dirty = g2.prepare();
    EXPECT_EQ(m->contentBounds, IRect(64, 0, 128, 64));
    // Old bounds minus new bounds: 128 x 128 less 64 x 64 leaves an L-shaped area of 12288 pixels,
    // which the adopted cache still holds as opaque unless Prepare clears it.
    Region uncovered(IRect(64, 0, 192, 128));
    uncovered.subtract(IRect(64, 0, 128, 64));
    const DataChannel* alpha = m->contentCache.level(0).plane().getChannel(13);
    for (const IRect& r : uncovered.rects()) {
        // Starts at 1 so that the check for 0 cannot pass on a value that was never written.
        std::uint8_t v = 1;
        EXPECT_TRUE(alpha->isUniform(r, &v));
        EXPECT_EQ(v, 0);
    }
    // Cutting the report down to the uncovered area lets Prepare report more than that, but never
    // less.
    Region reported = dirty.region(13);
    reported.intersect(uncovered);
    EXPECT_TRUE(sameArea(reported, uncovered));
}

// Reported areas are copied as whole tiles only when the layer sits on the
// tile grid; there the cache shares the layer's tiles.
TEST(NodeChanges, SnappingOnlyAtTileAlignedOffsets)
{
    // The offset is floored before the grid test: 64.9 becomes 64 and counts as aligned, while 65
    // is one pixel off the 64-pixel grid.
    struct Case {
        double x, y;
        bool snapped;
    } cases[] = {{64, 128, true}, {65, 128, false}, {0, 0, true}, {64.9, 0, true}};
    for (const Case& c : cases) {
        Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 200, {0, 0, 128, 128}), c.x, c.y));
        NodeHarness g({1200, 800});
        cBaseNodeSG* n = g.addPrepared(layer.data());
        const IPoint o = nodeFloor(layer->GetOffset());
        const DataChannel* cached = n->contentCache.level(0).plane().getChannel(3);
        const DataChannel* own = layer->GetPixels()->getChannel(3);
        // Layer tile (1, 1) starts at layer pixel (64, 64), which is o + 64 in the document. At
        // offset (64, 128) that is document tile (2, 3); at 65 the document tile straddles two
        // layer tiles and cannot be shared.
        const int docTile = cached->tileNumber((o.x + 64) / 64, (o.y + 64) / 64);
        // Equal tile records mean that cache and layer refer to the same tile, not merely to equal
        // samples.
        EXPECT_EQ(cached->tileRecord(docTile) == own->tileRecord(own->tileNumber(1, 1)), c.snapped)
            << "tiles shared at " << c.x << "," << c.y;

        // Rewrite the whole plane but report one pixel.
        const std::uint8_t v = 100;
        // The pixels change without telling the node, so what reaches the cache shows exactly how
        // far the single reported pixel was widened.
        layer.data()->ContentForEdit()->detach()->getWritableChannel(3)->fillRect({0, 0, 128, 128}, &v);
        n->AddDirtyRect(ChannelSet::of(3), {o.x + 10, o.y + 10, o.x + 11, o.y + 11});
        g.prepare();
        const DataChannel* now = n->contentCache.level(0).plane().getChannel(3);
        EXPECT_EQ(sampleAt(*now, o.x + 10, o.y + 10), 100);
        // Layer pixels (10, 10) and (40, 40) fall in the same document tile in each case. A
        // snapped refresh takes the whole tile and gives 100; otherwise just the reported pixel is
        // copied and this one keeps 200.
        EXPECT_EQ(sampleAt(*now, o.x + 40, o.y + 40), c.snapped ? 100 : 200) << c.x << "," << c.y;
    }
}

TEST(NodeChanges, MaskRectanglesAndHiddenLayers)
{
    Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 200, {0, 0, 128, 128}), 0, 0));
    // A mask without any non-zero sample still has a one-pixel rectangle.
    layer.data()->SetMask(ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8)));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    EXPECT_EQ(n->maskBounds, IRect(0, 0, 1, 1));
    // The mask cache needs a level for each level of the node, even for a mask that hides
    // everything.
    EXPECT_EQ(n->maskCache.levelCount(), n->levels.levelCount());

    // Hiding the layer with nothing pending reports its content bounds to
    // the parent but adds nothing to its own levels.
    g.render(0);
    // render(0) works on level 0 alone. Clearing the records on the node's levels ensures that
    // whatever is found after the next prepare comes from hiding the layer.
    n->levels.clearDirty();
    layer.data()->SetVisible(false);
    const ChannelRegion dirty = g.prepare();
    EXPECT_TRUE(sameArea(dirty.region(13), Region(IRect(0, 0, 128, 128))));
    EXPECT_TRUE(n->levels.level(0).dirty.isEmpty());
    EXPECT_FALSE(n->visible);
}

TEST(NodeChanges, ExtendByEffectsWithoutEnabledEffects)
{
    Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 200, {0, 0, 128, 128}), 0, 0));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    IRect r{10, 10, 50, 50};
    // The same rectangle is passed twice, and without effects it must come back unchanged.
    n->ExtendByEffects(0, r, r);
    EXPECT_EQ(r, IRect(10, 10, 50, 50));
    EXPECT_TRUE(n->effectsMargin.isEmpty());
    n->levels.clearDirty();
    // The negative corner would also reveal any clipping to the document.
    IRect q{-5, -5, 20, 20};
    n->ExtendByEffects(0, q, q);
    EXPECT_EQ(q, IRect(-5, -5, 20, 20)) << "a level with nothing dirty is left alone";
}

TEST(NodeChanges, EffectsHiddenSwitchRendersTheOutputAnew)
{
    Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 200, {0, 0, 128, 128}), 0, 0));
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    g.render(0);
    n->levels.clearDirty();
    // No effect is attached, so the switch alone has to cause the refresh.
    layer.data()->SetEffectsDisabled(true);
    const ChannelRegion dirty = g.prepare();
    EXPECT_TRUE(n->effectsHidden);
    EXPECT_EQ(dirty.channels(), n->OutputChannels());
    // The expected extent is the node's levelRect(), not the content bounds that hiding a layer
    // reports. Comparing bounding rectangles checks the extent, not that the region has no gaps.
    EXPECT_EQ(dirty.region(13).boundingRect(), n->levelRect());
    // Unlike hiding, this also marks the node's own level, because its output has to be rendered
    // again.
    EXPECT_EQ(n->levels.level(0).dirty.region(2).boundingRect(), n->levelRect());
}

TEST(NodeChanges, AnEffectSwitchedOffRendersTheOutputAnew)
{
    Layer::ptr_t layer(newRaster(1, changesPlane({128, 128}, 200, {0, 0, 128, 128}), 0, 0));
    PaintedEffect::Look shadow;
    shadow.area = {0, 0, 256, 256};
    // The layer's smart pointer keeps the effect alive, so the raw pointer stays usable for as
    // long as the layer exists.
    auto* e = new PaintedEffect(shadow);
    layer.data()->AddEffect(LayerEffect::ptr_t(e), -1);
    NodeHarness g({1200, 800});
    cBaseNodeSG* n = g.addPrepared(layer.data());
    g.render(0);
    n->levels.clearDirty();
    // The flag is flipped directly on the effect and no dirty rectangle is added, so Prepare has
    // to notice the difference by itself.
    e->disabled = true;
    const ChannelRegion dirty = g.prepare();
    EXPECT_EQ(dirty.channels(), n->OutputChannels());
    EXPECT_EQ(dirty.region(13).boundingRect(), n->levelRect());
}

namespace {

using Document::Detail::ChangeRecord;
using DataStorage::ChannelRegion;
using DataStorage::ChannelSet;

// ChannelSet takes a bit mask, not a channel id, hence the shift.
const ChannelSet kAlphaOnly(1u << DataStorage::kChAlpha);

ChannelRegion alphaAt(const IRect& r)
{
    ChannelRegion c;
    c.add(kAlphaOnly, r);
    return c;
}

} // namespace

// Each level's own areas are clipped to the rectangle on that level:
// 101 >> 1 = 50, (301 + 1) >> 1 = 151; 101 >> 2 = 25, (301 + 3) >> 2 = 76.
TEST(ChangeRecord, ClipTakesTheRectangleToEveryLevel)
{
    ChangeRecord r;
    // Level 0 lives in `base`; coarser levels are indexed by their level number in `coarse`. The
    // heights 100, 50 and 25 match the clip's bottom edge on each level, so just the left and
    // right edges cut anything.
    r.base = alphaAt({0, 0, 1000, 100});
    r.at(1) = alphaAt({0, 0, 500, 50});
    r.at(2) = alphaAt({0, 0, 250, 25});
    r.clip({101, 0, 301, 100});
    EXPECT_TRUE(sameArea(r.base.region(DataStorage::kChAlpha), Region(IRect{101, 0, 301, 100})));
    EXPECT_TRUE(sameArea(r.coarse[1].region(DataStorage::kChAlpha), Region(IRect{50, 0, 151, 50})));
    EXPECT_TRUE(sameArea(r.coarse[2].region(DataStorage::kChAlpha), Region(IRect{25, 0, 76, 25})));
}

// Uniting keeps both records' areas on every level, also a level only the
// other record has; a record with areas on a coarse level only is not empty.
TEST(ChangeRecord, UniteKeepsEveryLevelOfBoth)
{
    ChangeRecord a, b;
    a.at(1) = alphaAt({0, 0, 10, 10});
    b.at(1) = alphaAt({20, 0, 30, 10});
    b.at(3) = alphaAt({0, 0, 4, 4});
    EXPECT_TRUE(a.base.isEmpty());
    EXPECT_FALSE(a.isEmpty());
    // The base of b is empty, so its channels have to be gathered from the coarse levels.
    EXPECT_EQ(std::uint32_t(b.channels()), std::uint32_t(kAlphaOnly));
    a.unite(b);
    // A fatal check, since indexing level 3 below would otherwise run past the end.
    ASSERT_GE(a.coarse.size(), 4u);
    // Two separate 10 x 10 squares give 200, so neither record's area replaced the other's.
    EXPECT_EQ(DataStorage::regionArea(a.coarse[1].region(DataStorage::kChAlpha)), 200);
    EXPECT_TRUE(sameArea(a.coarse[3].region(DataStorage::kChAlpha), Region(IRect{0, 0, 4, 4})));
}

// A level-0 area on level 1: clipped to the bounds, then halved outward,
// for the mask channels as for the colour groups.
TEST(ChangeRecord, OnLevelClipsThenScalesEveryChannel)
{
    for (int id : {int(DataStorage::kChAlpha), int(DataStorage::kChVMask)}) {
        SCOPED_TRACE(id);
        ChannelRegion c;
        // The left edge -64 is clipped to 0. The odd right edge 131 shows the outward rounding:
        // (131 + 1) >> 1 = 66, not 65.
        c.add(ChannelSet(1u << id), {-64, 0, 131, 10});
        const ChannelRegion out = Document::Detail::onLevel(c, 1, {0, 0, 200, 100});
        EXPECT_TRUE(sameArea(out.region(id), Region(IRect{0, 0, 66, 5})));
    }
}
