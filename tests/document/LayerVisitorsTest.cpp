// Walk order and stop, parent search, locks, default and duplicate names,
// hidden layers, layer bounds and the first validation.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitors.h"

#include "DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::asGroup;
using TestSupport::group;
using TestSupport::rasterLayer;

namespace {

// Records "E<id>", "L<id>", "G<id>" and "V<id>" in walk order.
class Recorder : public LayerVisitor {
public:
    Recorder(bool groupsFirst, bool forward) : LayerVisitor(groupsFirst, forward) {}
    void EnterGroup(LayerGroup* g) override
    {
        log += "E" + std::to_string(g->GetId()) + " ";
        LayerVisitor::EnterGroup(g);
    }
    void LeaveGroup(LayerGroup* g) override
    {
        log += "L" + std::to_string(g->GetId()) + " ";
        LayerVisitor::LeaveGroup(g);
    }
    // This is the one callback that groupsFirst moves. It is logged apart from enter and leave so
    // that its place shows in the string.
    void VisitGroup(LayerGroup* g) override { log += "G" + std::to_string(g->GetId()) + " "; }
    // Raster layers arrive here because this visitor does not override VisitRasterLayer. Groups do
    // not, as VisitGroup above takes them.
    void VisitLayer(Layer* l) override { log += "V" + std::to_string(l->GetId()) + " "; }
    std::string log;
};

// root: [1, group 2: [3, 4], 5]
Layer::ptr_t smallTree()
{
    Layer::ptr_t root = group(0);
    Layer::ptr_t g2 = group(2);
    // Each insert at index 0 lands in front of the earlier ones, so every child list is filled
    // last child first: 4 and then 3 give [3, 4].
    asGroup(g2)->InsertLayer(rasterLayer(4), 0, 1);
    asGroup(g2)->InsertLayer(rasterLayer(3), 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(5), 0, 1);
    asGroup(root)->InsertLayer(g2, 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(1), 0, 1);
    return root;
}

} // namespace

TEST(LayerVisitor, OrderForFlagCombinations)
{
    struct Case {
        bool groupsFirst, forward, stopBefore;
        const char* expected;
    };
    // Comparing the rows shows what each flag moves. With groupsFirst, G follows E directly;
    // without it, G comes after L, when the group has been left. The forward flag reverses the
    // children at every level but never swaps E and L.
    const Case cases[] = {
        {true, true, false, "E0 G0 V1 E2 G2 V3 V4 L2 V5 L0 "},
        {false, true, false, "E0 V1 E2 V3 V4 L2 G2 V5 L0 G0 "},
        {true, false, false, "E0 G0 V5 E2 G2 V4 V3 L2 V1 L0 "},
        {false, false, false, "E0 V5 E2 V4 V3 L2 G2 V1 L0 G0 "},
        {true, true, true, ""}, // stopped before the walk: not even the root
    };
    Layer::ptr_t root = smallTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Recorder r(c.groupsFirst, c.forward);
        // The flag is set between construction and Accept, since Accept has to honour a stop that
        // is already there.
        r.stop = c.stopBefore;
        root.data()->Accept(r);
        EXPECT_EQ(r.log, c.expected);
    }
}

TEST(LayerVisitor, StopEndsGroupsButLeavesThem)
{
    class StopAt3 : public Recorder {
    public:
        StopAt3() : Recorder(true, true) {}
        void VisitLayer(Layer* l) override
        {
            // The base call comes first so that layer 3 itself is logged before the walk is
            // stopped.
            Recorder::VisitLayer(l);
            if (l->GetId() == 3)
                stop = true;
        }
    } r;
    Layer::ptr_t root = smallTree();
    root.data()->Accept(r);
    // Layers 4 and 5 are missing, yet L2 and L0 are present. A visitor that keeps a stack of open
    // groups can rely on each enter having its leave, even after a stop.
    EXPECT_EQ(r.log, "E0 G0 V1 E2 G2 V3 L2 L0 ");
}

TEST(LayerVisitors, Parents)
{
    DocumentData doc;
    doc.RootForEdit() = smallTree();
    // Deeper: group 6 inside group 2, layer 7 inside group 6.
    Layer::ptr_t g6 = group(6);
    asGroup(g6)->InsertLayer(rasterLayer(7), 0, 1);
    // The root is detached before the search, so the slot that comes back belongs to this document
    // alone and the insert changes no other holder of the root.
    asGroup(doc.RootForEdit().detach()->FindLayerForEdit(2))->InsertLayer(g6, 0, 1);

    EXPECT_EQ(doc.FindParent(1).get(), doc.Root().get());
    EXPECT_EQ(doc.FindParent(3)->GetId(), 2u);
    // The root has no parent, so its id 0 gives the same empty handle as an id that does not
    // exist. A caller cannot tell the two apart from the result.
    EXPECT_FALSE(doc.FindParent(0));
    EXPECT_FALSE(doc.FindParent(99));

    std::vector<LayerGroup*> groups;
    // The last argument picks the direction: true lists the nearest parent first and the root
    // last, false starts from the root. The layer itself is not in the list.
    doc.GetParentsToLayer(7, groups, true);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->GetId(), 6u);
    EXPECT_EQ(groups[1]->GetId(), 2u);
    EXPECT_EQ(groups[2], doc.RootGroup());
    doc.GetParentsToLayer(7, groups, false);
    EXPECT_EQ(groups.front(), doc.RootGroup());
    doc.GetParentsToLayer(2, groups, true); // a group's own parents
    // The vector still held three entries from the call before, so a size of 1 also shows that the
    // list is refilled and not appended to.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], doc.RootGroup());
}

TEST(LayerVisitors, Locks)
{
    DocumentData doc;
    doc.RootForEdit() = smallTree();
    doc.RootGroup()->SetLocks(0x2); // the root's locks are never inherited
    // The raw pointer is taken from a detached root, so the locks set through it land in this
    // document's tree.
    Layer* g2 = doc.RootForEdit().detach()->FindLayerForEdit(2).data();
    g2->SetLocks(0x4);
    g2->FindLayerForEdit(3).data()->SetLocks(0x1);

    std::uint32_t inherited = 0, own = 0;
    // Layer 3 has 0x1 of its own and gets 0x4 from group 2, while the root's 0x2 appears in
    // neither value. The returned group is the direct parent.
    LayerGroup* first = doc.CalcTotalLocks(3, inherited, own);
    EXPECT_EQ(own, 0x1u);
    EXPECT_EQ(inherited, 0x4u);
    EXPECT_EQ(first->GetId(), 2u);
    // The total is the union of both parts: 0x1 | 0x4 = 0x5.
    EXPECT_EQ(doc.GetTotalLocks(3), 0x5u);

    first = doc.CalcTotalLocks(2, inherited, own); // a group: own locks, root above
    EXPECT_EQ(own, 0x4u);
    EXPECT_EQ(inherited, 0u);
    EXPECT_EQ(first, doc.RootGroup());

    // A failed lookup returns null but still writes both outputs, replacing the 0 and 0x4 left by
    // the call above. Callers must therefore test the pointer before they read 16 as a set of
    // locks.
    EXPECT_EQ(doc.CalcTotalLocks(42, inherited, own), nullptr);
    EXPECT_EQ(inherited, 16u);
    EXPECT_EQ(own, 16u);
    EXPECT_EQ(doc.GetTotalLocks(42), 16u);
}

TEST(LayerVisitors, DefaultNameNumbers)
{
    Layer::ptr_t root = group(0);
    asGroup(root)->InsertLayer(rasterLayer(1, QStringLiteral("Layer 2")), 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(2, QStringLiteral("Layer 7 copy")), 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(3, QStringLiteral("Sky")), 0, 1);
    // This name carries two numbers. Only the one after "Layer" may count, or the 12 would beat
    // the 7 expected below.
    asGroup(root)->InsertLayer(rasterLayer(5, QStringLiteral("Layer 3 copy 12")), 0, 1);
    asGroup(root)->InsertLayer(group(4, QStringLiteral("Group 9")), 0, 1);

    FindMaxLayerNameId layers(FindMaxLayerNameId::Layers);
    root.data()->Accept(layers);
    // The candidates are 2, 7 and 3. "Sky" has no number, and "Group 9" is left out because the
    // walk was asked for layers.
    EXPECT_EQ(layers.processing.maximum, 7);
    FindMaxLayerNameId groups(FindMaxLayerNameId::Groups);
    root.data()->Accept(groups);
    EXPECT_EQ(groups.processing.maximum, 9);
}

TEST(LayerVisitors, DuplicateNames)
{
    // The existing list includes the duplicated layer's own name, as it would in a document where
    // a layer is being copied.
    struct Case {
        const char* duplicated;
        std::vector<const char*> existing;
        const char* expected;
    };
    // The new number is one above the highest copy of the same stem, and gaps are not filled: a
    // plain "copy" counts as 1, so with "copy 4" present the next is 5 and not 2. The stem of
    // "Layer 1 copy 2" is "Layer 1", so the result is "copy 3" and not a copy of a copy.
    const Case cases[] = {
        {"Layer 1", {"Layer 1"}, "Layer 1 copy"},
        {"Layer 1", {"Layer 1", "Layer 1 copy"}, "Layer 1 copy 2"},
        {"Layer 1", {"Layer 1", "Layer 1 copy", "Layer 1 copy 4"}, "Layer 1 copy 5"},
        {"Layer 1 copy 2", {"Layer 1 copy 2"}, "Layer 1 copy 3"},
        // Another stem does not count; a copy number that does not read counts 1.
        {"Sky", {"Sky", "Layer 1 copy 8", "Sky copy x"}, "Sky copy 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duplicated);
        Layer::ptr_t root = group(0);
        std::uint32_t id = 1;
        for (const char* name : c.existing)
            asGroup(root)->InsertLayer(rasterLayer(id++, QString::fromLatin1(name)), 0, 1);
        // The visitor receives the name before the walk and gathers the numbers during it, so
        // NewName means something only after Accept.
        FindNextDuplicateName walk(QString::fromLatin1(c.duplicated));
        root.data()->Accept(walk);
        EXPECT_EQ(walk.processing.NewName(), QString::fromLatin1(c.expected));
    }
}

TEST(LayerVisitors, HiddenLayers)
{
    // root: [1 clipped, 2 hidden base, hidden group 3: [4], 5]
    Layer::ptr_t root = group(0);
    Layer::ptr_t g3 = group(3);
    asGroup(g3)->InsertLayer(rasterLayer(4), 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(5), 0, 1);
    asGroup(root)->InsertLayer(g3, 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(2), 0, 1);
    asGroup(root)->InsertLayer(rasterLayer(1), 0, 1);
    for (std::uint32_t id : {1u, 2u, 4u, 5u})
        asGroup(root)->FindLayerForEdit(id).data()->SetBlendChannels(0x201C);
    asGroup(root)->FindLayerForEdit(1).data()->SetFlags(0x96B | Layer::Clipped);
    asGroup(root)->FindLayerForEdit(2).data()->SetVisible(false);
    asGroup(root)->FindLayerForEdit(3).data()->SetVisible(false);

    Helpers::CollectHiddenLayers walk;
    root.data()->Accept(walk);
    // Layer 1 is listed although its own visibility was not turned off, because it is clipped to
    // the hidden layer 2. Group 3 stands for its content: layer 4 inside it is not listed
    // separately.
    EXPECT_EQ(walk.ids, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(LayerVisitors, BoundsClippedToMask)
{
    Layer::ptr_t root = group(0);
    Layer::ptr_t layer = rasterLayer(1);
    auto* raster = static_cast<RasterLayer*>(layer.data());
    // The content fills only a quarter of the plane, so bounds of the content and bounds of the
    // plane give different rectangles.
    raster->SetPixels(TestSupport::rgbaPlane(100, 100, {0, 0, 50, 50}));
    raster->SetBlendChannels(0x201C);
    raster->SetOffset(10.0, 0.0);
    asGroup(root)->InsertLayer(layer, 0, 1);

    LayersBounds plain(false, true, nullptr);
    root.data()->Accept(plain);
    ASSERT_EQ(plain.rects.size(), 1u);
    // The content spans 0 to 50 and the layer stands at x = 10, which gives 10 to 60.
    EXPECT_EQ(plain.rects[0], DRect(10, 0, 60, 50));

    LayersBounds whole(true, false, nullptr);
    root.data()->Accept(whole);
    ASSERT_EQ(whole.rects.size(), 1u);
    // With both flags swapped the full 100 by 100 plane is measured, transparent part included, so
    // the right edge is 100 + 10 = 110.
    EXPECT_EQ(whole.rects[0], DRect(10, 0, 110, 100));

    // A mask that lies away from the content: nothing is left.
    ChannelPtr mask = ChannelPtr::make(ISize{20, 20}, int(DataStorage::kTypeUInt8));
    const std::uint8_t on = 255;
    mask.data()->fillRect({0, 0, 20, 20}, &on);
    raster->SetMask(mask);
    raster->SetMaskOffset(IPoint{80, 80});
    LayersBounds clipped(false, true, nullptr);
    root.data()->Accept(clipped);
    // The mask covers 80 to 100 in both directions and the content ends at (60, 50). An empty
    // intersection adds no rectangle at all, so users of the list need not expect empty ones.
    EXPECT_TRUE(clipped.rects.empty());

    ActiveLayers excluded;
    excluded.Set(1);
    LayersBounds none(true, false, &excluded);
    root.data()->Accept(none);
    EXPECT_TRUE(none.rects.empty());
}

TEST(LayerVisitors, InitValidations)
{
    class Requests : public ThumbnailRequests {
    public:
        bool ThumbnailsEnabled() const override { return true; }
        void RequestThumbnail(const DocumentData*, int kind, std::uint32_t id) override
        {
            asked.push_back({kind, id});
        }
        std::vector<std::pair<int, std::uint32_t>> asked;
    } requests;

    DocumentData doc;
    doc.SetSize(64, 64);
    // The layers are created with id 0 and receive 1, 2 and 3 from AddLayer in the order of the
    // calls. The expectations below depend on that order.
    Layer::ptr_t named = rasterLayer(0, QStringLiteral("Layer 1"));
    Layer::ptr_t unnamed = rasterLayer(0);
    Layer::ptr_t so(new SmartObjectLayer);
    // A file path with no embedded data is what makes this smart object count as linked.
    static_cast<SmartObjectLayer*>(so.data())->linkedFile.path = QStringLiteral("/tmp/linked.psd");
    so.data()->SetName(QStringLiteral("linked"));
    doc.AddLayer(named, 0, 0, 1);
    doc.AddLayer(unnamed, 0, 0, 1);
    doc.AddLayer(so, 0, 0, 1);
    Selection::ptr_t sel(new Selection);
    doc.AddSelection(sel, 0, 1);
    // A layer that already has its thumbnail asks for none.
    doc.SetThumbnail(0, 1, QImage(4, 4, QImage::Format_ARGB32), QStringLiteral("k"));

    InitValidations walk(doc, &requests);
    // The walk validates and so changes layers, which is why the root is detached first.
    doc.RootForEdit().detach()->Accept(walk);
    EXPECT_TRUE(walk.linkedSmartObject);
    ASSERT_EQ(walk.unnamed.size(), 1u);
    EXPECT_EQ(walk.unnamed[0]->GetId(), 2u);
    // Each AddLayer put its layer in front of the earlier ones, so the walk asks for 3 before 2.
    // There is no {0, 1}, because layer 1 was given its thumbnail above.
    const std::vector<std::pair<int, std::uint32_t>> expected{{0, 0}, {3, 1}, {0, 3}, {0, 2}};
    EXPECT_EQ(requests.asked, expected);
    // Every layer was validated: blend channels follow the document.
    EXPECT_EQ(doc.FindLayer(2)->GetBlendChannels().bits(), 0x2000u);

    InitValidations quiet(doc, nullptr);
    doc.RootForEdit().data()->Accept(quiet);
    // Without a request object the walk still does the rest of its work. Layer 2 is found unnamed
    // a second time, so the walk reports such layers but does not name them.
    EXPECT_EQ(quiet.unnamed.size(), 1u);
}
