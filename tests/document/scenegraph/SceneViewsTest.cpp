// Working channels (what the graph shows) and anchors (snapshots of what
// lies below a layer).
#include "GraphHarness.h"

#include "../DocumentTestSupport.h"
#include "document/scenegraph/GroupNode.h"
#include "document/scenegraph/RasterNode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace sgv = Orvik::Document::Detail;

namespace {

constexpr ISize kViewDoc{128, 128};

Layer::ptr_t maskedLayer(std::uint32_t id)
{
    Layer::ptr_t l = solidLayer(id, {0, 0, 64, 64}, 9, 9, 9, 255);
    // The mask covers the layer's 64x64 pixels and starts at 0, which the mask views below rely on
    // for the places they have not filled.
    l.data()->SetMask(ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8)));
    return l;
}

} // namespace

TEST(SceneViews, WorkingChannelRequests)
{
    const Layer::ptr_t plain = solidLayer(1, {0, 0, 64, 64}, 9, 9, 9, 255), masked = maskedLayer(2);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {masked, plain});
    // In set, bit 13 is alpha, bit 14 the mask and bit 15 the selection; 0x6000 therefore asks for
    // two extra channels at once. Mode 1 is the colour view, and mode 2 shows the alpha or the
    // mask. A refused request leaves the graph in the colour view with the word kRgba.
    struct Case {
        const char* name;
        std::uint32_t current, set;
        bool result;
        int mode;
        std::uint32_t word;
        const char* log; // expected warning, or empty
    } cases[] = {
        {"colour of another model", 1, 0xE00, false, 1, kRgba,
         "lib.doc: Set working channels from different color space ( old: 2 , new: 4"},
        {"two extra channels", 1, 0x6000, false, 1, kRgba, "lib.doc: Working extra channels must be one\n"},
        {"nothing", 1, 0x40000, false, 1, kRgba, "lib.doc: Set empty working channels\n"},
        {"mask without a mask falls back", 1, 0x4000, false, 1, kRgba, ""},
        {"mask of a masked layer", 2, 0x4000, true, 2, 0x4000, ""},
        {"alpha", 1, 0x2000, true, 2, 0x2000, ""},
        {"selection without one falls back", 1, 0x8000, false, 1, kRgba, ""},
    };
    for (const Case& c : cases) {
        cSceneGraph g(0, false);
        showDocument(g, doc, c.current);
        // Starts after the document is shown, so it records only what SetWorkingChannels writes.
        LogCapture log;
        EXPECT_EQ(g.SetWorkingChannels(DataStorage::ChannelSet(c.set)), c.result) << c.name;
        EXPECT_EQ(g.ViewMode(), c.mode) << c.name;
        EXPECT_EQ(g.StateWord(), c.word) << c.name;
        if (*c.log)
            EXPECT_EQ(log.records(), QStringList{QString::fromLatin1(c.log)}) << c.name;
        else
            EXPECT_TRUE(log.records().isEmpty()) << c.name;
    }
}

TEST(SceneViews, AnotherCurrentLayerLeavesTheAlphaView)
{
    const Layer::ptr_t a = solidLayer(1, {0, 0, 64, 64}, 9, 9, 9, 255), b = maskedLayer(2);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {b, a});
    cSceneGraph g(0, false);
    showDocument(g, doc, 1);
    ASSERT_TRUE(g.SetWorkingChannels(DataStorage::ChannelSet(0x2000)));
    // 4 reports that the view fell back to colour. The alpha view belonged to layer 1 and does not
    // pass on to layer 2, even though that layer has alpha too.
    EXPECT_EQ(g.SetCurrentLayer(b.get(), 0, false), 4);
    EXPECT_EQ(g.ViewMode(), 1);
    EXPECT_EQ(g.StateWord(), kRgba);
}

TEST(SceneViews, AnchorBelowTheBottomOfAPassThroughGroup)
{
    const Layer::ptr_t under = solidLayer(1, {0, 0, 100, 100}, 250, 0, 0, 255);
    // The same layers are tried in both kinds of group, because the mode decides whether the
    // anchor sees past the group's own bottom.
    for (int mode : {LayerCombiner::kPassThrough, LayerCombiner::kNormal}) {
        const Layer::ptr_t bottom = solidLayer(2, {32, 32, 128, 128}, 0, 250, 0, 255);
        const Layer::ptr_t top = solidLayer(3, {64, 64, 128, 128}, 0, 0, 250, 255);
        const DocumentData::ptr_t doc = documentOf(kViewDoc, {groupOf(9, mode, {top, bottom}), under});
        cSceneGraph g(0, false);
        showDocument(g, doc, 2); // anchor 0 goes below the current layer
        // No Validate comes before this call, so the call itself has to bring the snapshot up to
        // date.
        const PixelPlane& snap = g.GetRenderedPlane();
        if (mode == LayerCombiner::kNormal) {
            // Below the bottom of an isolated group there is nothing.
            EXPECT_EQ(snap.width(), 0);
            continue;
        }
        ASSERT_EQ(snap.size(), kViewDoc);
        // Red without green: the layer under the group is in the snapshot, the current layer is
        // not. (110, 110) lies inside both layers of the group but beyond the lower layer's edge
        // at 100, so it stays transparent.
        EXPECT_EQ(pixelAt(snap, 70, 70).r, 250);
        EXPECT_EQ(pixelAt(snap, 70, 70).g, 0);
        EXPECT_EQ(pixelAt(snap, 110, 110).a, 0);
        // The snapshot must not stand in for the image: the composite still shows the top layer's
        // blue here.
        EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 70, 70).b, 250);
    }
}

TEST(SceneViews, AnchorsAreReusedAndMoved)
{
    const Layer::ptr_t a = solidLayer(1, {0, 0, 64, 64}, 9, 9, 9, 255);
    const Layer::ptr_t b = solidLayer(2, {0, 0, 64, 64}, 9, 9, 9, 255);
    const Layer::ptr_t c = solidLayer(3, {0, 0, 64, 64}, 9, 9, 9, 255);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {c, b, a});
    cSceneGraph g(0, false);
    showDocument(g, doc, 2);
    g.Validate(sgv::SGValidateFullSync);
    auto anchorsIn = [&] {
        int n = 0;
        for (const auto& node : g.Nodes())
            n += node->kind == cBaseNodeSG::KindAnchor;
        return n;
    };
    // Three layers and one anchor, which showDocument placed below the current layer.
    ASSERT_EQ(g.Nodes().size(), 4u);
    const cBaseNodeSG* first = g.Anchor(0).node.data();
    ASSERT_TRUE(first);
    // An anchor's id is that of its layer with a marker bit: bit 30 for below the layer, bit 31
    // for above it. It can thus share the node list with the layer's own node.
    EXPECT_EQ(first->layerId, 2u | (1u << 30));
    // The anchor already stands at this place, so the node must be kept; a new one would have lost
    // its snapshot.
    g.SetAnchor(0, 2, 2);
    EXPECT_EQ(g.Anchor(0).node.data(), first);
    EXPECT_EQ(g.SetCurrentLayer(c.get(), 0, true), 0);
    // Anchor 0 has followed the current layer to layer 3. A count of 1 shows that the node at the
    // old place is gone.
    EXPECT_EQ(anchorsIn(), 1);
    EXPECT_EQ(g.Anchor(0).node->layerId, 3u | (1u << 30));
    g.SetAnchor(1, 3, 3); // above the top layer
    EXPECT_EQ(g.Anchor(1).node->layerId, 3u | (1u << 31));
    EXPECT_EQ(anchorsIn(), 2);
}

namespace {

// The filled rectangle is given in the channel's own coordinates, and x and y then move the
// channel in the document. Filling 8 to 24 with an offset of 10 covers 18 to 34.
Selection::ptr_t selectionOf(std::uint32_t id, const IRect& filled, std::uint8_t value, double x, double y)
{
    Selection::ptr_t s(new Selection);
    s.data()->SetId(id);
    ChannelPtr ch = ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8));
    ch.data()->fillRect(filled, &value);
    s.data()->SetChannel(ch);
    s.data()->SetOffset(x, y);
    return s;
}

int viewSample(DataStorage::DataPyramid& p, int id, int x, int y)
{
    const DataStorage::DataChannel* ch = p.level(0).channelForRead(p.level(0).rect(), id);
    // -1 lies outside the range of samples, so a missing channel cannot be taken for an empty one.
    return ch ? sampleAt(*ch, x, y) : -1;
}

} // namespace

TEST(SceneViews, ViewModeFollowsTheShownChannel)
{
    const Layer::ptr_t masked = maskedLayer(2);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {masked});
    // The document has both a mask and a selection, so none of the requests below falls back for
    // lack of its channel.
    doc.data()->SelectionsForEdit().push_back(selectionOf(7, {0, 0, 8, 8}, 255, 0, 0));
    // A style is accepted only while its own channel is shown. With the selection shown, mask
    // style 3 is refused and selection style 2 taken; with alpha shown, both are refused and the
    // mode stays 4. The initial styles are 0 for the mask and 1 for the selection.
    struct Case {
        const char* name;
        std::uint32_t set;
        int maskStyle, selectionStyle; // -1 leaves the initial style
        bool maskStyleTaken, selectionStyleTaken;
        int viewMode;
    } cases[] = {
        {"colour", kRgba, -1, -1, false, false, 4},
        {"alpha", 0x2000, -1, -1, false, false, 4},
        {"mask", 0x4000, -1, -1, false, false, 0},
        {"mask with style 5", 0x4000, 5, -1, true, false, 5},
        {"selection", 0x8000, -1, -1, false, false, 1},
        {"selection with style 2", 0x8000, 3, 2, false, true, 2},
        {"alpha keeps its mode", 0x2000, 1, 1, false, false, 4},
    };
    for (const Case& c : cases) {
        cSceneGraph g(0, false);
        g.UpdateFromDocument(doc, 7, activeOf(2), 1);
        g.SetWorkingChannels(DataStorage::ChannelSet(c.set));
        if (c.maskStyle >= 0) {
            EXPECT_EQ(g.SetMaskViewStyle(c.maskStyle), c.maskStyleTaken) << c.name;
        }
        if (c.selectionStyle >= 0) {
            EXPECT_EQ(g.SetSelectionViewStyle(c.selectionStyle), c.selectionStyleTaken) << c.name;
        }
        EXPECT_EQ(g.GetViewMode(), c.viewMode) << c.name;
    }
}

TEST(SceneViews, AChannelShownAloneSkipsTheComposite)
{
    // The probes are read from channel 13 of the working pyramid, whichever channel is shown. For
    // the mask, (5, 5) lies in the part filled with 77, (40, 40) in the unfilled part, and (100,
    // 100) outside the mask.
    struct Probe {
        int x, y, value;
    };
    // Mask styles 4 and 5 and the alpha show the channel on its own; styles 0 and 1 lay it over
    // the image and so need the composite as well.
    struct Case {
        const char* name;
        std::uint32_t set;
        int style; // -1 keeps the initial one
        bool alone;
        std::vector<Probe> probes;
    } cases[] = {
        {"mask style 4", 0x4000, 4, true, {{5, 5, 77}, {40, 40, 0}, {100, 100, 0}}},
        {"mask style 5", 0x4000, 5, true, {{5, 5, 77}, {40, 40, 0}}},
        {"mask style 0 over the composite", 0x4000, 0, false, {{5, 5, 77}, {40, 40, 0}}},
        {"mask style 1 over the composite", 0x4000, 1, false, {{5, 5, 77}}},
        {"alpha", 0x2000, -1, true, {{5, 5, 255}, {40, 40, 255}, {100, 100, 0}}},
    };
    for (const Case& c : cases) {
        const Layer::ptr_t masked = maskedLayer(2);
        const std::uint8_t v = 77;
        masked.data()->GetMask().data()->fillRect({0, 0, 32, 32}, &v);
        const DocumentData::ptr_t doc = documentOf(kViewDoc, {masked});
        cSceneGraph g(0, false);
        int validated = 0;
        QObject::connect(&g, &cSceneGraph::Validated, [&] { ++validated; });
        showDocument(g, doc, 2);
        ASSERT_TRUE(g.SetWorkingChannels(DataStorage::ChannelSet(c.set))) << c.name;
        if (c.style >= 0)
            g.SetMaskViewStyle(c.style);
        g.Validate(sgv::SGValidateFullSync);
        // Validated is announced once in each case, also when the composite itself was not drawn.
        EXPECT_EQ(validated, 1) << c.name;
        // A skipped composite must keep its dirty area. If it were cleared, a later return to the
        // colour view would find nothing left to draw.
        EXPECT_EQ(g.Composite().level(0).dirty.isEmpty(), !c.alone) << c.name;
        DataStorage::DataPyramid& w = g.WorkingPyramid();
        ASSERT_EQ(w.level(0).size(), kViewDoc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(viewSample(w, 13, p.x, p.y), p.value) << c.name << " " << p.x << "," << p.y;
    }
}

TEST(SceneViews, AMaskEditReachesTheMaskView)
{
    const Layer::ptr_t masked = maskedLayer(2);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {masked});
    cSceneGraph g(0, false);
    showDocument(g, doc, 2);
    ASSERT_TRUE(g.SetWorkingChannels(DataStorage::ChannelSet(0x4000)));
    g.Validate(sgv::SGValidateFullSync);
    EXPECT_EQ(viewSample(g.WorkingPyramid(), 13, 40, 40), 0);
    const std::uint8_t v = 33;
    // The edit takes three steps: write the samples, mark the layer's mask as changed, then tell
    // the graph which node and channel to refresh.
    masked.data()->GetMask().data()->fillRect({32, 32, 48, 48}, &v);
    masked.data()->MarkMaskChanged();
    g.InvalidateNode(2, DataStorage::ChannelSet::of(DataStorage::kChMask));
    g.Validate(sgv::SGValidateFullSync);
    EXPECT_EQ(viewSample(g.WorkingPyramid(), 13, 40, 40), 33);
    // (50, 50) is in the same 64-pixel tile as the edit but outside the filled 32 to 48, so it
    // keeps its 0.
    EXPECT_EQ(viewSample(g.WorkingPyramid(), 13, 50, 50), 0);
}

TEST(SceneViews, SelectionViewFollowsAMovedSelection)
{
    const Layer::ptr_t plain = solidLayer(1, {0, 0, 64, 64}, 9, 9, 9, 255);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {plain});
    const Selection::ptr_t sel = selectionOf(7, {8, 8, 24, 24}, 200, 10, 5);
    doc.data()->SelectionsForEdit().push_back(sel);
    cSceneGraph g(0, false);
    // Bit 8 in the result reports the new selection view. The other bits are masked out because
    // they do not matter here.
    EXPECT_EQ(g.UpdateFromDocument(doc, 7, activeOf(1), 1) & 8, 8); // the view appeared
    ASSERT_TRUE(g.SetWorkingChannels(DataStorage::ChannelSet(0x8000)));
    EXPECT_EQ(g.WorkingMode(), 3);
    g.Validate(sgv::SGValidateFullSync);
    // The filled 8 to 24 moved by (10, 5) gives (18, 13) to (34, 29). The bounds follow the filled
    // part and not the whole 64x64 channel.
    EXPECT_EQ(g.SelectionBounds(), IRect(18, 13, 34, 29));
    struct Probe {
        int x, y, value;
    };
    // Each probe is read twice: from channel 15 of the selection's own pyramid and from channel 13
    // of the working pyramid that displays it. Both have to follow each change.
    auto check = [&](const char* when, std::initializer_list<Probe> probes) {
        for (const Probe& p : probes) {
            EXPECT_EQ(viewSample(g.SelectionPyramid(), 15, p.x, p.y), p.value) << when << " " << p.x << "," << p.y;
            EXPECT_EQ(viewSample(g.WorkingPyramid(), 13, p.x, p.y), p.value) << when << " " << p.x << "," << p.y;
        }
    };
    // Right and bottom edges are exclusive: (33, 28) is the last filled pixel and (34, 28) the
    // first empty one. (10, 5) is the channel's corner, where nothing is filled.
    check("placed", {{18, 13, 200}, {33, 28, 200}, {17, 13, 0}, {34, 28, 0}, {10, 5, 0}});
    // Moved by a step that is no multiple of the tile size: no tile snapping
    // may drag in or leave behind pixels.
    sel.data()->SetOffset(50, 47);
    g.InvalidateSelectionNode(7);
    g.Validate(sgv::SGValidateFullSync);
    // 8 + 50 = 58 and 8 + 47 = 55. The probes that follow also check that the old place has been
    // cleared.
    EXPECT_EQ(g.SelectionBounds(), IRect(58, 55, 74, 71));
    check("moved", {{18, 13, 0}, {33, 28, 0}, {58, 55, 200}, {73, 70, 200}, {57, 55, 0}, {74, 70, 0}});
    // Another selection object of the same id takes the view over.
    const Selection::ptr_t other = selectionOf(7, {0, 0, 4, 4}, 90, 0, 0);
    // 0 means that the view stays as it is, since the id is the same. No mark is set before the
    // next validation, so the exchange itself has to cause the redraw, including the clearing at
    // (58, 55).
    EXPECT_EQ(g.SetCurrentSelection(other.get()), 0);
    g.Validate(sgv::SGValidateFullSync);
    check("replaced", {{0, 0, 90}, {3, 3, 90}, {58, 55, 0}, {4, 4, 0}});
    // On the tile grid the refresh is snapped to whole tiles.
    other.data()->SetOffset(64, 64);
    g.InvalidateSelectionNode(7);
    g.Validate(sgv::SGValidateFullSync);
    EXPECT_EQ(g.SelectionBounds(), IRect(64, 64, 68, 68));
    // The refresh may cover the whole tile from 64 to 128, but the drawn pixels must still end at
    // 68.
    check("on the grid", {{64, 64, 90}, {67, 67, 90}, {68, 68, 0}, {127, 127, 0}, {0, 0, 0}});
    // No selection any more: the view goes away and the colour view returns.
    EXPECT_EQ(g.SetCurrentSelection(nullptr), 4);
    // Mode 3 was the selection view and 1 is the colour view. The 4 returned above is the same
    // signal as when a view falls back after a change of layer.
    EXPECT_EQ(g.WorkingMode(), 1);
}

TEST(SceneViews, ReplacingALayerNodeRendersTheNewLayer)
{
    // result is what ReplaceLayerNode returns: 4 when the shown channel vanishes with the old
    // layer, 0 when the view can stay. Only the mask view loses its channel, as the new layer has
    // alpha and colour but no mask.
    struct Case {
        const char* name;
        std::uint32_t set;
        int result, mode;
    } cases[] = {
        {"colour view stays", kRgba, 0, 1},
        {"mask view of a layer now without a mask falls back", 0x4000, 4, 1},
        {"alpha view stays", 0x2000, 0, 2},
    };
    for (const Case& c : cases) {
        const Layer::ptr_t old = maskedLayer(2);
        const DocumentData::ptr_t doc = documentOf(kViewDoc, {old});
        cSceneGraph g(0, false);
        showDocument(g, doc, 2);
        g.SetWorkingChannels(DataStorage::ChannelSet(c.set));
        g.Validate(sgv::SGValidateFullSync);
        // The same id as the old layer, so it takes over that node, but a different colour: green
        // 180 against 9 proves that the new pixels were drawn.
        const Layer::ptr_t fresh = solidLayer(2, {0, 0, 64, 64}, 0, 180, 0, 255);
        EXPECT_EQ(g.ReplaceLayerNode(2, fresh.data()), c.result) << c.name;
        EXPECT_EQ(g.WorkingMode(), c.mode) << c.name;
        EXPECT_EQ(g.ReplaceLayerNode(99, fresh.data()), 0) << c.name; // no such node
        // Back to colour before the composite is read, because a view that shows one channel alone
        // does not draw it.
        g.SetWorkingChannels(DataStorage::ChannelSet(kRgba));
        g.Validate(sgv::SGValidateFullSync);
        const Pixel p = pixelAt(*g.GetCompositePlane(), 10, 10);
        EXPECT_EQ(p.g, 180) << c.name;
        EXPECT_EQ(p.a, 255) << c.name;
        EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 100, 100).a, 0) << c.name;
    }
}

// An edit above an anchor redraws from the anchor's snapshot, also after an
// edit below it on a clipping base whose coarser levels no view has drawn yet.
TEST(SceneViews, AnchorSnapshotHoldsAfterAnEditOnAClippingBaseBelow)
{
    // Wide enough for a second pyramid level, which the check of levelCount below makes sure of.
    // The test needs a coarser level that the view passes leave undrawn.
    const ISize size{1024, 128};
    for (bool clipping : {false, true}) {
        SCOPED_TRACE(clipping ? "clipping chain below" : "plain layer below");
        const Layer::ptr_t white = solidLayer(9, {0, 0, 1024, 128}, 255, 255, 255, 255);
        Layer::ptr_t clipped = solidLayer(4, {0, 0, 512, 128}, 0, 0, 255, 255);
        // Clipped ties this layer to the one directly below it, so together with the base it forms
        // the chain. It covers the left half of the base only.
        clipped.data()->SetFlags(clipped->GetFlags() | Layer::Clipped);
        const Layer::ptr_t base = solidLayer(5, {0, 0, 1024, 128}, 0, 200, 0, 255);
        // Shares its id with base and differs in colour, so showing a document with base2 counts
        // as an edit of layer 5. top and top2 form the same kind of pair for layer 3.
        const Layer::ptr_t base2 = solidLayer(5, {0, 0, 1024, 128}, 0, 100, 0, 255);
        const Layer::ptr_t top = solidLayer(3, {0, 0, 64, 64}, 200, 0, 0, 255);
        const Layer::ptr_t top2 = solidLayer(3, {0, 0, 64, 64}, 100, 0, 0, 255);
        auto doc = [&](const Layer::ptr_t& t, const Layer::ptr_t& b) {
            return clipping ? documentOf(size, {t, clipped, b, white}) : documentOf(size, {t, b, white});
        };
        FakeViewport view;
        view.visible = DRect{0, 0, 1024, 128};
        cSceneGraph g(0, false);
        g.SetViewport(&view);
        showDocument(g, doc(top, base), 3, 2);
        ASSERT_GE(g.Composite().levelCount(), 2);
        for (int i = 0; i < 3; ++i)
            g.Validate(sgv::SGValidateViewSync);
        // First the edit below the anchor, then, after a validation, the one above it. The order
        // matters: the second edit can use the snapshot only if the pass between them has renewed
        // it.
        showDocument(g, doc(top, base2), 3, 2);
        g.Validate(sgv::SGValidateViewSync);
        showDocument(g, doc(top2, base2), 3, 2);
        g.Validate(sgv::SGValidateViewSync);
        ASSERT_TRUE(g.Anchor(0).node);
        // The node is checked to exist first. The cast relies on an anchor's node being a
        // cAnchorBgrSG.
        EXPECT_TRUE(static_cast<const sgv::cAnchorBgrSG*>(g.Anchor(0).node.data())->snapshotValid);
        g.SetViewport(nullptr);
    }
}

// An edit of the layer over an anchor leaves what lies below untouched: the
// anchor's snapshot serves however the layers below are grouped or clipped,
// for a stroke and for an edit that gives the layer a new object.
TEST(SceneViews, AnchorSnapshotServesEditsOverGroupsAndChains)
{
    const ISize size{128, 128};
    const Layer::ptr_t white = solidLayer(9, {0, 0, 128, 128}, 255, 255, 255, 255);
    const Layer::ptr_t a = solidLayer(1, {0, 0, 96, 96}, 0, 0, 200, 255);
    const Layer::ptr_t b = solidLayer(2, {0, 0, 128, 128}, 0, 200, 0, 255);
    Layer::ptr_t clipped = solidLayer(4, {0, 0, 64, 128}, 0, 0, 255, 255);
    clipped.data()->SetFlags(clipped->GetFlags() | Layer::Clipped);
    const Layer::ptr_t base = solidLayer(5, {0, 0, 128, 128}, 0, 100, 0, 255);
    // Each list goes from the top down and ends in the white layer. In all four cases an opaque
    // green layer covers that white completely, which the last probe depends on.
    const struct {
        const char* name;
        std::vector<Layer::ptr_t> below;
    } cases[] = {
        {"clipping chain", {clipped, base, white}},
        {"pass-through group", {groupOf(20, LayerCombiner::kPassThrough, {a, b}), white}},
        {"isolated group", {groupOf(21, LayerCombiner::kNormal, {a, b}), white}},
        {"clipping chain in a pass-through group", {groupOf(22, LayerCombiner::kPassThrough, {clipped, base}), white}},
    };
    // Crosses the tile border at 64 in both directions, so the edit touches four tiles.
    const IRect stroke{40, 40, 72, 72};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cSceneGraph g(0, false);
        std::vector<DocumentData::ptr_t> docs; // the graph reads the shown documents' layers
        // Makes a new object for layer 3 on each call but passes on the same objects below it. To
        // the graph, only the layer over the anchor has changed.
        auto show = [&](std::uint8_t red) {
            std::vector<Layer::ptr_t> layers{solidLayer(3, stroke, red, 0, 0, 255)};
            layers.insert(layers.end(), c.below.begin(), c.below.end());
            docs.push_back(documentOf(size, {}));
            static_cast<LayerGroup*>(docs.back().data()->RootForEdit().data())->ChildrenForEdit() = layers;
            // Layer 3 is made current, which puts anchor 0 directly below it and above the group
            // or chain under test.
            showDocument(g, docs.back(), 3);
        };
        auto anchorServes = [&] {
            const cBaseNodeSG* anchor = g.Anchor(0).node.data();
            // A missing anchor counts as not serving, and the test for null comes before the cast.
            return anchor && static_cast<const sgv::cAnchorBgrSG*>(anchor)->snapshotValid;
        };
        show(10);
        g.Validate(sgv::SGValidateFullSync);
        // A stroke over part of the layer.
        g.InvalidateNodeRegion(3, DataStorage::ChannelSet(kRgba),
                               DataStorage::ChannelRegion{Region{stroke}, DataStorage::ChannelSet(kRgba)});
        // The mark is handed to the nodes before the validation. The region is limited to the
        // stroke, so nothing below the anchor is reported as changed.
        g.CommitNodes();
        g.Validate(sgv::SGValidateFullSync);
        EXPECT_TRUE(anchorServes()) << "stroke";
        // The layer edited into a new object of another colour.
        show(200);
        g.InvalidateNode(3, DataStorage::ChannelSet(kRgba));
        g.Validate(sgv::SGValidateFullSync);
        EXPECT_TRUE(anchorServes()) << "new layer object";
        // Guards against a snapshot that is valid but was used wrongly: the new layer's red must
        // have replaced the earlier 10.
        EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 50, 50).r, 200);
        // Outside the stroke the green of the layers below must remain. The white at the bottom
        // would give 255 here if the group or chain were left out.
        EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 100, 100).r, 0);
    }
}
