// Working channels (what the graph shows) and anchors (snapshots of what
// lies below a layer).
#include "GraphHarness.h"

#include "../DocumentTestSupport.h"
#include "document/scenegraph/GroupNode.h"

#include <gtest/gtest.h>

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
    l.data()->SetMask(ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8)));
    return l;
}

} // namespace

TEST(SceneViews, WorkingChannelRequests)
{
    const Layer::ptr_t plain = solidLayer(1, {0, 0, 64, 64}, 9, 9, 9, 255), masked = maskedLayer(2);
    const DocumentData::ptr_t doc = documentOf(kViewDoc, {masked, plain});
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
    EXPECT_EQ(g.SetCurrentLayer(b.get(), 0, false), 4);
    EXPECT_EQ(g.ViewMode(), 1);
    EXPECT_EQ(g.StateWord(), kRgba);
}

TEST(SceneViews, AnchorBelowTheBottomOfAPassThroughGroup)
{
    const Layer::ptr_t under = solidLayer(1, {0, 0, 100, 100}, 250, 0, 0, 255);
    for (int mode : {LayerCombiner::kPassThrough, LayerCombiner::kNormal}) {
        const Layer::ptr_t bottom = solidLayer(2, {32, 32, 128, 128}, 0, 250, 0, 255);
        const Layer::ptr_t top = solidLayer(3, {64, 64, 128, 128}, 0, 0, 250, 255);
        const DocumentData::ptr_t doc = documentOf(kViewDoc, {groupOf(9, mode, {top, bottom}), under});
        cSceneGraph g(0, false);
        showDocument(g, doc, 2); // anchor 0 goes below the current layer
        const PixelPlane& snap = g.GetRenderedPlane();
        if (mode == LayerCombiner::kNormal) {
            // Below the bottom of an isolated group there is nothing.
            EXPECT_EQ(snap.width(), 0);
            continue;
        }
        ASSERT_EQ(snap.size(), kViewDoc);
        EXPECT_EQ(pixelAt(snap, 70, 70).r, 250);
        EXPECT_EQ(pixelAt(snap, 70, 70).g, 0);
        EXPECT_EQ(pixelAt(snap, 110, 110).a, 0);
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
    ASSERT_EQ(g.Nodes().size(), 4u);
    const cBaseNodeSG* first = g.Anchor(0).node.data();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->layerId, 2u | (1u << 30));
    g.SetAnchor(0, 2, 2);
    EXPECT_EQ(g.Anchor(0).node.data(), first);
    EXPECT_EQ(g.SetCurrentLayer(c.get(), 0, true), 0);
    EXPECT_EQ(anchorsIn(), 1);
    EXPECT_EQ(g.Anchor(0).node->layerId, 3u | (1u << 30));
    g.SetAnchor(1, 3, 3); // above the top layer
    EXPECT_EQ(g.Anchor(1).node->layerId, 3u | (1u << 31));
    EXPECT_EQ(anchorsIn(), 2);
}
