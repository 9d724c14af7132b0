// Deleting and rasterising layers, the active layers and selection, and the
// default names of new layers, groups, selections and copies.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/effects/EffectFactory.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"
#include "scenegraph/GraphHarness.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::LogCapture;

namespace {

// A layer of the fixture: id, parent (0 the root), name, group, clipped.
struct Node {
    // Ids must be unique within a list and 0 is kept for the root. The defaults let a plain raster
    // layer at the root be written as just {2}.
    std::uint32_t id;
    std::uint32_t parent = 0;
    QString name = {};
    bool isGroup = false;
    bool clipped = false;
};

} // namespace

// Outside the anonymous namespace: the test classes derive from it.
struct WorkSpaceLayers : ::testing::Test {
    // Nodes listed top to bottom within each parent.
    void open(const std::vector<Node>& nodes, bool transaction = true)
    {
        ws = std::make_unique<WorkSpace>(3, true);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(100, 80);
        // Bottom first, each layer once its parent group is in.
        std::vector<bool> added(nodes.size(), false);
        // Passes repeat until one adds nothing. For {10 group, 11 in 10, 4} the first pass adds 4,
        // skips 11 and adds 10, and the second adds 11. A node whose parent never appears is left
        // out instead of looping forever. Keep all children of a group on one side of it in the
        // list: those before it go in one pass earlier than those after it, which would mix up
        // their order.
        for (bool progress = true; progress;) {
            progress = false;
            for (std::size_t i = nodes.size(); i-- > 0;) {
                const Node& n = nodes[i];
                if (added[i] || (n.parent && !doc->FindLayer(n.parent)))
                    continue;
                Layer::ptr_t layer =
                    n.isGroup ? TestSupport::group(n.id, n.name) : TestSupport::rasterLayer(n.id, n.name);
                if (n.clipped)
                    layer.data()->SetFlags(layer->GetFlags() | Layer::Clipped);
                // Each layer goes on top of its parent's children, which is why the list is walked
                // from its end.
                doc.data()->AddLayer(layer, n.parent, 0, 1);
                added[i] = progress = true;
            }
        }
        ws->SetDocument(doc);
        QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [this](int bits) { emitted.push_back(bits); });
        // Passing false leaves the workspace without a transaction, for the tests of calls that
        // must refuse to work then.
        if (transaction)
            ws->BeginTransaction(QStringLiteral("Edit"), QString(), 5);
    }
    // Writes the active list directly and so skips whatever SetActiveLayers checks or reports.
    void activate(std::uint32_t id) { ws->ActiveLayersForEdit().Set(id); }
    // Gives the ids top to bottom. The cast is unchecked, so a nonzero groupId must name an
    // existing group.
    std::vector<std::uint32_t> children(std::uint32_t groupId = 0) const
    {
        const DocumentData& doc = *ws->GetDocument();
        const Layer* g = groupId ? doc.FindLayer(groupId).get() : doc.Root().get();
        std::vector<std::uint32_t> ids;
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(g)->Children())
            ids.push_back(c->GetId());
        return ids;
    }
    bool clipped(std::uint32_t id) const { return ws->GetDocument()->FindLayer(id)->GetFlags() & Layer::Clipped; }

    std::unique_ptr<WorkSpace> ws;
    std::vector<int> emitted;
};

namespace {

// Everything except the ids keeps its default, including the edit target, which a test sets
// afterwards if it needs another.
ActiveLayers listOf(std::vector<std::uint32_t> ids)
{
    ActiveLayers a;
    a.ids = std::move(ids);
    return a;
}

} // namespace

TEST_F(WorkSpaceLayers, NextActiveLayerTable)
{
    struct Case {
        const char* name;
        std::vector<Node> tree;
        std::vector<std::uint32_t> deleted;
        std::vector<std::uint32_t> activeAfter;
    };
    // The search starts at the first deleted layer and looks below it, then above, among the
    // children of the same parent, passing over layers that are deleted too. Deleting {1, 3} gives
    // 2, and deleting {2, 3} finds nothing below and gives 1. In a group, deleting 12 gives its
    // sibling 11 rather than 4 outside. Only when no child is left does the group itself become
    // active, and an emptied root leaves the list empty.
    const Case cases[] = {
        {"below", {{1}, {2}, {3}}, {2}, {3}},
        {"above when it was the bottom", {{1}, {2}, {3}}, {3}, {2}},
        {"the group when it was the only child", {{10, 0, {}, true}, {11, 10}, {4}}, {11}, {10}},
        {"the group when it was the only child, below the top", {{4}, {10, 0, {}, true}, {11, 10}}, {11}, {10}},
        {"above inside a group when it was the bottom", {{10, 0, {}, true}, {11, 10}, {12, 10}, {4}}, {12}, {11}},
        {"none when the root is left empty", {{1}}, {1}, {}},
        {"several: the unlisted one below the first", {{1}, {2}, {3}, {4}}, {1, 3}, {2}},
        {"several at the bottom: the unlisted one above", {{1}, {2}, {3}}, {2, 3}, {1}},
        {"several inside a group: the topmost left", {{10, 0, {}, true}, {11, 10}, {12, 10}, {4}}, {11, 12}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.tree);
        // The deleted layer is made active first, so that a replacement has to be found.
        activate(c.deleted.front());
        ws->DeleteLayers(listOf(c.deleted));
        EXPECT_EQ(ws->GetActiveLayers().ids, c.activeAfter);
        for (std::uint32_t id : c.deleted)
            EXPECT_FALSE(ws->GetDocument()->FindLayer(id));
        // These bits are expected in every row, also when the last layer goes and nothing is
        // active afterwards.
        EXPECT_EQ(ws->PendingChangeBits() & 0xE1, 0xE1);
    }
}

TEST_F(WorkSpaceLayers, DeletingAClippingBaseReleasesItsChain)
{
    // Layers 1 and 2 are both clipped to 3. Without their base they would end up clipped to 4, so
    // deleting 3 has to clear both flags.
    open({{1, 0, {}, false, true}, {2, 0, {}, false, true}, {3}, {4}});
    ws->DeleteLayer(3);
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 2, 4}));
    EXPECT_FALSE(clipped(1));
    EXPECT_FALSE(clipped(2));
    EXPECT_EQ(ws->PendingChangeBits() & 0x61, 0x61);

    // Listed together with its base, a clipped layer just goes; the others are released.
    open({{1, 0, {}, false, true}, {2, 0, {}, false, true}, {3}, {4}});
    ws->DeleteLayers(listOf({2, 3}));
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_FALSE(clipped(1));

    // A clipped layer deleted alone leaves its chain as it is.
    open({{1, 0, {}, false, true}, {2, 0, {}, false, true}, {3}});
    // No node has the id 0, so the list comes down to layer 1. It is not a base, and so 2 stays
    // clipped to 3.
    ws->DeleteLayers(listOf({1, 0}));
    EXPECT_TRUE(clipped(2));
}

TEST_F(WorkSpaceLayers, AGroupListedWithItsChildIsDeletedOnce)
{
    open({{10, 0, {}, true}, {11, 10}, {12, 10}, {4}});
    LogCapture log;
    // The child is listed before its group. Deleting an id that can't be found logs a message, as
    // the test below shows for 77, so the empty log tells that 11 was not looked for again once it
    // was gone.
    ws->DeleteLayers(listOf({11, 10}));
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(log.records().isEmpty()) << log.records().join(QLatin1Char('\n')).toStdString();
}

TEST_F(WorkSpaceLayers, RefusalsAndOutsideATransaction)
{
    open({{1}, {2}});
    {
        LogCapture log(QtCriticalMsg);
        // An unknown id is reported in the log instead of being thrown, and the tree stays as it
        // was. The block ends the capture before the next steps.
        ws->DeleteLayer(77);
        ASSERT_EQ(log.records().size(), 1);
        EXPECT_EQ(log.records().front(), QStringLiteral("lib.doc: Can't find parent group for LayerId(77)"));
    }
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 2}));
    ws->DeleteLayers(ActiveLayers());
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 2}));

    open({{1}, {2}}, false);
    // Outside a transaction the calls throw before touching the tree, which the last check
    // confirms.
    EXPECT_THROW(ws->DeleteLayer(1), std::runtime_error);
    EXPECT_THROW(ws->DeleteLayers(listOf({1, 2})), std::runtime_error);
    EXPECT_THROW(ws->RasterizeLayer(listOf({1})), std::runtime_error);
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(WorkSpaceLayers, DefaultNames)
{
    open({{1, 0, QStringLiteral("Background")},
          {2, 0, QStringLiteral("Sky 7 copy")},
          {10, 0, QStringLiteral("Group 3"), true},
          {11, 10, QStringLiteral("Sky")},
          {12, 10, QStringLiteral("Sky copy")},
          {13, 10, QStringLiteral("Sky copy 4")},
          {14, 10, QStringLiteral("Sky copyist")},
          {15, 10, QStringLiteral("Sea copyist 2")}});
    // The 7 counts although it stands in the middle of a name that doesn't begin with "Layer". For
    // groups it is ignored: the 3 of "Group 3" alone leads to 4.
    EXPECT_EQ(ws->MakeNewLayerName(true), QStringLiteral("Layer 8"));
    EXPECT_EQ(ws->MakeNewLayerName(false), QStringLiteral("Group 4"));
    // The highest copy number of the same base name is raised by one, so "Sky copy 4" leads to 5,
    // also when the name passed in is a copy itself. "Sky copyist" is not taken for a copy, and
    // neither is "Sea copyist 2", which is why "Sea" gets a plain "copy".
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Sky")), QStringLiteral("Sky copy 5"));
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Sky copy 4")), QStringLiteral("Sky copy 5"));
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Sea")), QStringLiteral("Sea copy"));
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Sky copyist")), QStringLiteral("Sky copyist copy"));
    // No layer is called Cloud, so the number in the passed name is what counts. A tail that is
    // not a number, as in the next line, is treated like an unnumbered copy and leads to 2.
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Cloud copy 2")), QStringLiteral("Cloud copy 3"));
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Cloud copy x")), QStringLiteral("Cloud copy 2"));
    // 2147483647 is the largest signed 32-bit value, so adding one must not wrap to a negative
    // number.
    EXPECT_EQ(ws->MakeCopyName(QStringLiteral("Cloud copy 2147483647")), QStringLiteral("Cloud copy 2147483648"));

    Selection::ptr_t s(new Selection);
    // The number of a selection counts whatever word stands before it, so "Mask 4" leads to
    // "Selection 5".
    s.data()->SetName(QStringLiteral("Mask 4"));
    ws->EditDocument().data()->AddSelection(s, 0, 1);
    EXPECT_EQ(ws->MakeNewSelectionName(), QStringLiteral("Selection 5"));
}

// Copied subtrees and new selections of the selection tools take these names.
TEST_F(WorkSpaceLayers, CopiesAndNewSelectionsAreNamed)
{
    open({{1, 0, QStringLiteral("Sky")}, {2, 0, QStringLiteral("Sky copy")}});
    Layer::ptr_t copied = TestSupport::group(9);
    TestSupport::asGroup(copied)->InsertLayer(TestSupport::rasterLayer(3, QStringLiteral("Sky")), 0, 1);
    WorkSpace::sCopyState state;
    state.nextId = 20;
    // With this set the copied layers get new names along with their new ids. The names are
    // checked against the workspace's document, where "Sky copy" exists, so "Sky" becomes "Sky
    // copy 2".
    state.rename = true;
    ws->RenumberSubtree(*TestSupport::asGroup(copied), state, DPoint{0, 0});
    EXPECT_EQ(TestSupport::asGroup(copied)->Children().front()->GetName(), QStringLiteral("Sky copy 2"));

    Selection::ptr_t s(new Selection);
    s.data()->SetName(QStringLiteral("Selection 2"));
    s.data()->SetVisible(true); // a saved selection: the tools start a new one
    ws->EditDocument().data()->AddSelection(s, 0, 1);
    Selection::ptr_t made;
    ASSERT_TRUE(ws->SelectionMaskForEdit(made, false, false));
    EXPECT_EQ(made->GetName(), QStringLiteral("Selection 3"));
}

TEST_F(WorkSpaceLayers, RasterizeKeepsIdentityBlendingAndThumbnails)
{
    open({{1}, {2}});
    // The pointer stays in use after ownership passes to the layer handle below. The settings made
    // through it after AddLayer reach the document only because the document holds this same
    // object.
    auto* text = new TextLayer;
    text->SetId(5);
    text->SetName(QStringLiteral("Title"));
    *text->ContentForEdit() = TestSupport::rgbaPlane(16, 8, {0, 0, 16, 8});
    text->SetOffset(3.6, 2.2);
    text->SetLocks(Layer::LockPixels);
    Layer::ptr_t layer(text);
    // Reference 1 with placement 2 puts the text directly below layer 1, giving the order 1, 5, 2
    // that is checked after the rasterising.
    ws->EditDocument().data()->AddLayer(layer, 0, 1, 2);
    const LayerCombiner::ptr_t combiner = text->GetCombiner();
    text->SetBlendChannels(DataStorage::ChannelSet(0x2018));
    LayerCombinerFilter::ptr_t blendIf(new LayerCombinerFilter);
    blendIf.data()->thisLayer[0] = 40;
    text->SetCombinerFilter(blendIf);
    const LayerEffect::ptr_t shadow = createLayerEffect(LayerEffect::TypeDropShadow);
    text->AddEffect(shadow, -1);
    QImage thumb(8, 4, QImage::Format_ARGB32);
    thumb.fill(Qt::red);
    // The key is kept to show later that the raster layer has another one, although it takes over
    // the picture.
    const QString oldKey = ws->GetDocument()->MakeThumbnailKey(*text, 5);
    text->SetThumbnail(thumb, false, oldKey);
    const PlanePtr rendered = text->GetPixels();

    ws->RasterizeLayer(listOf({5}));
    // Looked up again because rasterising puts another layer object under the same id; text is not
    // the layer to check any more.
    const Layer::ptr_t& now = ws->GetDocument()->FindLayer(5);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->GetKind(), Layer::KindRaster);
    EXPECT_EQ(now->GetName(), QStringLiteral("Title"));
    EXPECT_EQ(now->GetLocks(), std::uint32_t(Layer::LockPixels));
    // Pointers are compared here and for the filter and the effect: the raster layer must carry
    // over the very same objects, not equal copies.
    EXPECT_EQ(now->GetCombiner().get(), combiner.get());
    EXPECT_EQ(std::uint32_t(now->GetBlendChannels()), 0x2018u);
    EXPECT_EQ(now->GetCombinerFilter().get(), blendIf.get());
    ASSERT_EQ(now->GetEffects().size(), 1u);
    EXPECT_EQ(now->GetEffects()[0].get(), shadow.get());
    EXPECT_EQ(now->GetOffset(), (DPoint{0, 0})); // (3, 2) fitted onto the tile grid
    const PlanePtr& pixels = ws->GetLayerPixels(5);
    ASSERT_TRUE(pixels);
    // The plane now spans the document's width of 100 instead of the 16 of the text.
    EXPECT_EQ(pixels->getChannel(DataStorage::kChAlpha)->rect().width(), 100);
    std::uint8_t a = 0;
    const DataStorage::DataChannel& alpha = *pixels->getChannel(DataStorage::kChAlpha);
    // With the layer offset at zero the position has moved into the pixels: the 16 by 8 block
    // starts at (3, 2) and ends at 3 + 16 = 19 and 2 + 8 = 10. The area up to its corner must stay
    // transparent.
    EXPECT_TRUE(alpha.isUniform(IRect{3, 2, 19, 10}, &a));
    EXPECT_EQ(a, 255);
    EXPECT_TRUE(alpha.isUniform(IRect{0, 0, 3, 2}, &a));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(children(), (std::vector<std::uint32_t>{1, 5, 2}));
    QImage carried;
    ASSERT_TRUE(now->GetThumbnail(carried, false, -1));
    EXPECT_EQ(carried.pixel(0, 0), thumb.pixel(0, 0));
    EXPECT_NE(now->GetThumbnailKey(false), oldKey);
    EXPECT_EQ(ws->PendingChangeBits() & 0xC0, 0xC0);

    // A layer without generated content becomes an empty raster layer; a
    // list that is not exactly one layer does nothing.
    const Layer* before = ws->GetDocument()->FindLayer(1).get();
    ws->RasterizeLayer(listOf({1, 2}));
    // The same object must still be there, so a list of two has replaced nothing.
    EXPECT_EQ(ws->GetDocument()->FindLayer(1).get(), before);
    // An id that isn't in the document gives an empty pointer.
    EXPECT_FALSE(ws->GetLayerPixels(77));
}

TEST_F(WorkSpaceLayers, ActiveLayersAndEditTarget)
{
    open({{1}, {2}});
    // EditLayerMask returns the mask slot even when it is empty, so a mask is given to the layer
    // by filling the slot.
    ws->EditLayerMask(2)->reset(new DataStorage::DataChannel(ISize{10, 10}, DataStorage::kTypeUInt8));
    const std::uint8_t v = 255;
    ws->EditLayerMask(2)->data()->fillRect({0, 0, 10, 10}, &v);

    ActiveLayers want = listOf({1});
    want.editTarget = ActiveLayers::EditMask; // layer 1 has no mask
    ws->SetActiveLayers(want);
    EXPECT_EQ(ws->GetActiveLayers().ids, (std::vector<std::uint32_t>{1}));
    // The request for the mask falls back to the content, since an edit target must exist on the
    // layer made active.
    EXPECT_EQ(ws->GetActiveLayers().editTarget, ActiveLayers::EditContent);
    EXPECT_EQ(ws->PendingChangeBits() & 0xC0, 0xC0);

    // The edit target in want is still EditMask; layer 2 has a mask, so this time it is accepted.
    want.ids = {2};
    ws->SetActiveLayers(want);
    EXPECT_EQ(ws->GetActiveLayers().editTarget, ActiveLayers::EditMask);
    // The scene graph has to follow the edit target, so its channel bits are checked along with
    // the workspace's own list.
    EXPECT_EQ(ws->SceneGraph()->StateWord() & Document::Detail::cSceneGraph::kChannelBits, 0x4000u);
    EXPECT_EQ(ws->PendingChangeBits() & 0x4, 0x4);
}

TEST_F(WorkSpaceLayers, WritesThroughAMaskSlotLeaveTheUndoneVersionAlone)
{
    // The slot is written without a detach of its own, as a quick edit may.
    open({{1}});
    // Both masks are made and committed in the first transaction, so that the painting below has
    // an earlier version to return to.
    ws->EditLayerMask(1)->reset(new DataStorage::DataChannel(ISize{10, 10}, DataStorage::kTypeUInt8));
    Selection::ptr_t s(new Selection);
    s.data()->SetChannel(ChannelPtr::make(ISize{10, 10}, DataStorage::kTypeUInt8));
    ws->EditDocument().data()->AddSelection(s, 0, 1);
    // The selection was made without an id, so the one it carries after AddSelection is used for
    // the later lookups.
    const std::uint32_t id = s->GetId();
    ws->Commit();
    ws->BeginTransaction(QStringLiteral("Paint"), QString(), 5);
    const std::uint8_t on = 255;
    // Since the caller doesn't detach, the slot handed out must already be separate from the
    // committed version. Otherwise the fill would reach that version too, and the undo below would
    // show 255 instead of 0.
    ws->EditLayerMask(1)->data()->fillRect({0, 0, 10, 10}, &on);
    ws->EditSelectionMask(id)->data()->fillRect({0, 0, 10, 10}, &on);
    ws->Commit();
    // Each mask uniform at the value given.
    auto expectMasks = [&](int want, const char* where) {
        SCOPED_TRACE(where);
        // Starts at 1, which is neither of the wanted values, so a query that leaves v untouched
        // can't pass by chance. It is set again before the second mask for the same reason.
        std::uint8_t v = 1;
        ASSERT_TRUE(ws->GetDocument()->FindLayer(1)->GetMask());
        EXPECT_TRUE(ws->GetDocument()->FindLayer(1)->GetMask()->isUniform(&v));
        EXPECT_EQ(v, want);
        v = 1;
        ASSERT_TRUE(ws->GetDocument()->FindSelection(id, false));
        EXPECT_TRUE(ws->GetDocument()->FindSelection(id, false)->Channel()->isUniform(&v));
        EXPECT_EQ(v, want);
    };
    expectMasks(255, "painted");
    ws->Undo();
    expectMasks(0, "undone");
    ws->Redo();
    expectMasks(255, "redone");
}

TEST_F(WorkSpaceLayers, ActiveSelectionInsideAndOutsideATransaction)
{
    open({{1}});
    Selection::ptr_t s(new Selection);
    ws->EditDocument().data()->AddSelection(s, 0, 1);
    const std::uint32_t id = s->GetId();
    // Within the transaction the change only shows in the pending bits, and the workspace and its
    // document must agree on the active selection.
    ws->SetActiveSelection(id);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, std::int32_t(id));
    EXPECT_EQ(ws->GetDocument()->GetActiveLayers().activeSelection, std::int32_t(id));
    EXPECT_EQ(ws->PendingChangeBits() & 0x600, 0x600);
    ws->Commit();

    emitted.clear();
    // Without a transaction the change is signalled at once and marks the document as modified.
    // The 0 means no active selection, and the one left is remembered as the previous.
    ws->SetActiveSelection(0);
    EXPECT_EQ(ws->PreviousSelectionId(), id);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted.front() & 0x40600, 0x40600);
    EXPECT_TRUE(ws->IsModified());
    emitted.clear();
    // Setting the same value again is no change and gives no signal.
    ws->SetActiveSelection(0);
    EXPECT_TRUE(emitted.empty());
}

namespace {

// Every level of g's composite drawn, coarsest first, as views zoomed to each
// level in turn would; a new graph shows level 0 before any other.
void drawEveryLevel(Document::Detail::cSceneGraph& g, const DocumentData::ptr_t& doc, bool fresh)
{
    TestSupport::FakeViewport view;
    view.visible = DRect{0, 0, double(doc->GetWidth()), double(doc->GetHeight())};
    g.SetViewport(&view);
    if (fresh) {
        // A second document of the same layers, for the graph to see anew.
        auto again = [&] {
            // The document is new but takes the same layer handles, so no pixels are copied.
            DocumentData::ptr_t d = TestSupport::documentOf(ISize{doc->GetWidth(), doc->GetHeight()}, {});
            static_cast<LayerGroup*>(d.data()->RootForEdit().data())->ChildrenForEdit() =
                static_cast<const LayerGroup*>(doc->Root().get())->Children();
            return d;
        };
        // Level 0 is drawn for the first document, then a second one is shown before the loop goes
        // through the other levels.
        TestSupport::showDocument(g, again());
        g.Validate(Document::Detail::SGValidateViewSync);
        TestSupport::showDocument(g, again());
    }
    // Runs after the block above because the number of levels is read from the composite on
    // display. A new graph stops at 1, its level 0 having been validated already.
    for (int i = g.Composite().levelCount() - 1; i >= (fresh ? 1 : 0); --i) {
        // Level i is half the size of the one before it, so level 2 is asked for with a scale of
        // 0.25.
        view.scale = std::ldexp(1.0, -i);
        g.Validate(Document::Detail::SGValidateViewSync);
    }
    // The viewport is a local, so the graph must let go of it before this function returns.
    g.SetViewport(nullptr);
}

} // namespace

// Deleting the last layer of a masked group, as the user does, then undoing
// and redoing it: every level of the shown composite equals a fresh drawing.
TEST(WorkSpaceLayersComposite, LastLayerOfAMaskedGroupDeletedUndoneAndRedone)
{
    // Large enough for the composite to have at least two levels, which the comparison insists on
    // below.
    const ISize size{1024, 128};
    // The group is composited both as pass through and as normal.
    for (int mode : {int(LayerCombiner::kPassThrough), int(LayerCombiner::kNormal)}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Layer::ptr_t group =
            TestSupport::groupOf(2, mode, {TestSupport::solidLayer(1, {100, 20, 900, 110}, 220, 30, 20, 255)});
        ChannelPtr mask = ChannelPtr::make(size, int(DataStorage::kTypeUInt8));
        const std::uint8_t half = 128;
        // A value of 128 lets the group through only in part, so the red of layer 1 mixes with the
        // white layer 9 underneath.
        mask.data()->fillRect({0, 0, size.width, size.height}, &half);
        group.data()->SetMask(mask);
        group.data()->SetMaskOffset(IPoint{0, 0});
        // Made with the same arguments as the fresh graph further down, so that both graphs draw
        // under equal settings.
        WorkSpace ws(0, false);
        ws.SetDocument(TestSupport::documentOf(
            size, {group, TestSupport::solidLayer(9, {0, 0, size.width, size.height}, 255, 255, 255, 255)}));
        Document::Detail::cSceneGraph& shown = *ws.SceneGraph();
        // All levels are filled before the deletion. Pixels that a later step fails to redraw
        // would then still show the red layer.
        drawEveryLevel(shown, ws.GetDocument(), true);
        auto expectFresh = [&](const char* step) {
            SCOPED_TRACE(step);
            // The shown graph is only asked to bring itself up to date, while the other one starts
            // from nothing. A difference therefore means that a step left an old area behind.
            drawEveryLevel(shown, ws.GetDocument(), false);
            Document::Detail::cSceneGraph fresh(0, false);
            drawEveryLevel(fresh, ws.GetDocument(), true);
            // The levels are walked in pairs, so the counts must match first. A failed ASSERT
            // leaves only this lambda, and the test goes on with its next step.
            ASSERT_EQ(shown.Composite().levelCount(), fresh.Composite().levelCount());
            ASSERT_GE(shown.Composite().levelCount(), 2);
            for (int i = 0; i < shown.Composite().levelCount(); ++i) {
                const DataStorage::PixelPlane& a = shown.Composite().level(i).plane;
                const DataStorage::PixelPlane& b = fresh.Composite().level(i).plane;
                int differing = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        const TestSupport::Pixel p = TestSupport::pixelAt(a, x, y), q = TestSupport::pixelAt(b, x, y);
                        // The comparison adds 0 or 1, so a pixel counts once however many of its
                        // channels differ, and a level reports one failure with the total.
                        differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
                    }
                EXPECT_EQ(differing, 0) << "level " << i;
            }
        };
        ws.BeginTransaction(QStringLiteral("Delete"), QString(), 5);
        ws.DeleteLayer(1);
        ws.Commit();
        // The group stays in the document although its last layer is gone, so an empty group with
        // a mask is what gets drawn here.
        ASSERT_TRUE(ws.GetDocument()->FindLayer(2));
        ASSERT_FALSE(ws.GetDocument()->FindLayer(1));
        expectFresh("deleted");
        ws.Undo();
        ASSERT_TRUE(ws.GetDocument()->FindLayer(1));
        expectFresh("undone");
        ws.Redo();
        ASSERT_FALSE(ws.GetDocument()->FindLayer(1));
        expectFresh("redone");
    }
}
