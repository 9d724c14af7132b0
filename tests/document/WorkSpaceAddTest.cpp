// Adding layers and selections to the document of a transaction: the
// clipping rule, selection ids, the paint target of the selection tools
// and releasing a clipping chain.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::asGroup;
using TestSupport::group;
using TestSupport::LogCapture;
using TestSupport::rasterLayer;

namespace {

// Only the Clipped bit is added to the flags rasterLayer gave, so the others keep their values. An
// id of 0 leaves the numbering to AddLayer, which returns the id it chose.
Layer::ptr_t clippedLayer(std::uint32_t id, bool clipped)
{
    Layer::ptr_t layer = rasterLayer(id);
    if (clipped)
        layer.data()->SetFlags(layer->GetFlags() | Layer::Clipped);
    return layer;
}

// Children top to bottom with their clipped flags; the transaction is open.
struct WorkSpaceAdd : ::testing::Test {
    // Builds a new workspace on each call, so a table test can call it once per case. The document
    // goes in before the transaction begins, and the signal is connected between the two, so
    // emitted holds nothing from SetDocument.
    void open(const std::vector<std::pair<std::uint32_t, bool>>& stack)
    {
        emitted.clear();
        ws = std::make_unique<WorkSpace>(3, true);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(100, 80);
        // Each AddLayer here puts its layer on top, so the list is walked from its end: for {1,
        // 2}, layer 2 goes in first and 1 lands above it.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            Layer::ptr_t layer = clippedLayer(it->first, it->second);
            doc.data()->AddLayer(layer, 0, 0, 1);
        }
        ws->SetDocument(doc);
        QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [this](int bits) { emitted.push_back(bits); });
        ws->BeginTransaction(QStringLiteral("Add"), QString(), 5);
    }
    // Reads the current document, so it also sees changes of a transaction that is still open. The
    // layer must exist, as the result of FindLayer is dereferenced at once.
    bool clipped(std::uint32_t id) const { return ws->GetDocument()->FindLayer(id)->GetFlags() & Layer::Clipped; }

    std::unique_ptr<WorkSpace> ws;
    std::vector<int> emitted;
};

} // namespace

TEST_F(WorkSpaceAdd, ClipRuleTable)
{
    // A reference of 0 names no neighbour. Placement 1 puts the layer above the reference, or on
    // top of the stack without one, and 2 puts it directly below.
    struct Case {
        std::vector<std::pair<std::uint32_t, bool>> stack;
        bool arrivesClipped;
        std::uint32_t reference;
        int placement;
        bool endsClipped;
        int pending;
    };
    // The new layer takes its clipping from the layer above it, whatever flag it arrives with. In
    // the first row it lands between 1, which is clipped, and 2, so it joins the chain. The
    // pending bits gain 0x40 only where the flag had to change: 0x61 against 0x21 in the rows
    // where it stays as it was.
    const Case cases[] = {
        {{{1, true}, {2, false}}, false, 1, 2, true, 0x61},   // directly below a clipped layer
        {{{1, true}, {2, false}}, true, 0, 1, false, 0x61},   // arrives clipped: loses it
        {{{1, false}, {2, false}}, false, 1, 2, false, 0x21}, // below an unclipped layer
        {{{1, true}}, false, 1, 1, false, 0x21},              // on top of the stack
    };
    for (const Case& c : cases) {
        open(c.stack);
        Layer::ptr_t layer = clippedLayer(0, c.arrivesClipped);
        const std::uint32_t id = ws->AddLayer(layer, false, 0, c.reference, c.placement);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(clipped(id), c.endsClipped) << id;
        // Only the low twelve bits are compared, but those exactly, so an extra bit among them
        // fails the case too.
        EXPECT_EQ(ws->PendingChangeBits() & 0xFFF, c.pending);
        // The transaction is ended before the next open() replaces the workspace.
        ws->Commit();
    }
}

TEST_F(WorkSpaceAdd, AddLayerMakesCurrentAndGetsAFreeId)
{
    open({{1, false}, {5, false}});
    Layer::ptr_t layer = rasterLayer(0);
    // A point selection on layer 1 is planted so that the check below has something to lose:
    // making the new layer current must drop it.
    ws->ActiveLayersForEdit().pathPointSelection[0] = {1};
    const std::uint32_t id = ws->AddLayer(layer, true, 0, 0, 1);
    EXPECT_NE(id, 1u);
    EXPECT_NE(id, 5u);
    EXPECT_EQ(ws->GetActiveLayers().ids, (std::vector<std::uint32_t>{id}));
    EXPECT_TRUE(ws->GetActiveLayers().pathPointSelection.empty());
    // All four bits of 0xE1 must be set and others are ignored. An unclipped layer added without
    // becoming current gives 0x21 in ClipRuleTable, so 0x80 and 0x40 come with the change of
    // current layer.
    EXPECT_EQ(ws->PendingChangeBits() & 0xE1, 0xE1);
    ws->Commit();
    // By the end of Commit the whole transaction has given a single signal.
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(ws->GetDocument()->RootGroup()->Children().front()->GetId(), id);
}

TEST_F(WorkSpaceAdd, AddLayerIntoANonGroupWarnsAndReturnsZero)
{
    open({{1, false}});
    // Started after open(), so that messages from building the fixture are not counted.
    LogCapture log;
    Layer::ptr_t layer = rasterLayer(0);
    // The third argument names raster layer 1 as the parent. The refusal is told by the return
    // value 0, so callers can't treat 0 as the id of an added layer.
    EXPECT_EQ(ws->AddLayer(layer, false, 1, 0, 1), 0u);
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_EQ(log.records().front(), QStringLiteral("lib.doc: ParentId( 1 ) isn't LayerGroup"));
    EXPECT_EQ(ws->GetDocument()->RootGroup()->Children().size(), 1u);
    ws->Commit();
}

TEST_F(WorkSpaceAdd, AddLayerIntoAGroup)
{
    open({{1, false}});
    Layer::ptr_t g = group(0);
    // The group comes in with id 0 as well, so the returned id is the only way to name it as the
    // parent in the next call.
    const std::uint32_t gid = ws->AddLayer(g, false, 0, 0, 1);
    Layer::ptr_t inner = rasterLayer(0);
    const std::uint32_t id = ws->AddLayer(inner, false, gid, 0, 1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ws->GetDocument()->FindParent(id)->GetId(), gid);
    ws->Commit();
}

TEST_F(WorkSpaceAdd, SelectionIdTable)
{
    struct Case {
        std::vector<std::uint32_t> existing;
        std::uint32_t expected;
    };
    // The new id is a free one, not simply the highest plus one: with 5 taken the answer is 4,
    // while with 1 taken it is 2.
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{5}, 4}};
    for (const Case& c : cases) {
        open({});
        for (std::uint32_t id : c.existing) {
            Selection::ptr_t s = Selection::ptr_t::make();
            // The selections already there carry an explicit id, while the one under test is left
            // without, so that AddSelection has to choose.
            s.data()->SetId(id);
            ws->AddSelection(s, false);
        }
        Selection::ptr_t s = Selection::ptr_t::make();
        EXPECT_EQ(ws->AddSelection(s, false), c.expected);
        EXPECT_EQ(ws->GetDocument()->Selections().front()->GetId(), c.expected); // at the top
        // Passing false leaves the active selection alone, so of these three bits only 0x100 is
        // set. SetActiveSelection is what brings 0x200 and 0x400 in the WorkSpaceLayers tests.
        EXPECT_EQ(ws->PendingChangeBits() & 0x700, 0x100);
        ws->Commit();
    }
}

TEST_F(WorkSpaceAdd, SelectionMaskForEditKeepsOrResetsTheCurrentSelection)
{
    open({});
    Selection::ptr_t out;
    // With no selection in the document the call makes one, sized to the document, and makes it
    // the active one. It returns the address of the mask slot, and out receives the selection
    // itself.
    ChannelPtr* mask = ws->SelectionMaskForEdit(out, true, false);
    ASSERT_TRUE(mask && *mask);
    ASSERT_TRUE(out);
    const std::uint32_t id = out->GetId();
    EXPECT_EQ(std::uint32_t(ws->GetActiveLayers().activeSelection), id);
    EXPECT_EQ((*mask)->width(), 100);
    EXPECT_EQ(ws->GetDocument()->Selections().size(), 1u);
    EXPECT_EQ(out->GetName(), QStringLiteral("Selection 1"));
    const std::uint8_t v = 200;
    // Painted so that the next two transactions can tell kept content from cleared content. The
    // detach comes before the write so that a channel shared with another holder is not changed.
    mask->detach()->fillRect({0, 0, 10, 10}, &v);
    ws->Commit();

    ws->BeginTransaction(QStringLiteral("Keep"), QString(), 5);
    // The last argument asks to keep the content: the same selection comes back with its painted
    // area and is marked Changed.
    mask = ws->SelectionMaskForEdit(out, true, true);
    ASSERT_TRUE(mask && *mask);
    EXPECT_EQ(out->GetId(), id);
    EXPECT_FALSE(DataStorage::DataChannel::dataBounds(**mask, IRect{0, 0, 100, 80}).isEmpty());
    EXPECT_EQ(out->GetFlags() & Selection::Changed, std::uint32_t(Selection::Changed));
    ws->Commit();

    ws->BeginTransaction(QStringLiteral("Reset"), QString(), 5);
    // Without keeping, the selection still keeps its id, but its mask is emptied and its offset
    // goes back to zero.
    mask = ws->SelectionMaskForEdit(out, true, false);
    EXPECT_EQ(out->GetId(), id);
    EXPECT_TRUE(DataStorage::DataChannel::dataBounds(**mask, IRect{0, 0, 100, 80}).isEmpty());
    EXPECT_EQ(out->GetOffset(), DPoint{});
    ws->Commit();
}

TEST_F(WorkSpaceAdd, SelectionMaskForEditCopiesAVisibleSelectionWhenKeepingContent)
{
    open({});
    Selection::ptr_t saved = Selection::ptr_t::make();
    saved.data()->SetChannel(ChannelPtr::make(ISize{100, 80}, DataStorage::kTypeUInt8));
    // The Visible flag is what makes the call below work on a copy, although this selection is the
    // active one.
    saved.data()->SetFlags(saved->GetFlags() | Selection::Visible);
    saved.data()->SetName(QStringLiteral("Selection 4"));
    const std::uint32_t savedId = ws->AddSelection(saved, true);
    Selection::ptr_t out;
    // The saved selection stays in the document next to the new one, which takes the next number
    // in its name, 5 after 4, and is not visible.
    ASSERT_TRUE(ws->SelectionMaskForEdit(out, true, true));
    EXPECT_NE(out->GetId(), savedId);
    EXPECT_EQ(out->GetName(), QStringLiteral("Selection 5"));
    EXPECT_FALSE(out->GetFlags() & Selection::Visible);
    EXPECT_EQ(ws->GetDocument()->Selections().size(), 2u);
    ws->Commit();
}

TEST_F(WorkSpaceAdd, ReleaseClippedLayersTable)
{
    struct Case {
        std::vector<std::pair<std::uint32_t, bool>> stack;
        std::uint32_t base;
        int bits;
        std::vector<std::uint32_t> stillClipped;
    };
    // Walks upward from the base while the neighbours are clipped. In the second row base 4
    // releases 3, then meets the unclipped 2 and stops, so 1 keeps its flag. The result is 0x40 if
    // a layer was released and 0 otherwise; a base that is clipped itself releases nothing.
    const Case cases[] = {
        {{{1, true}, {2, true}, {3, false}}, 3, 0x40, {}},
        {{{1, true}, {2, false}, {3, true}, {4, false}}, 4, 0x40, {1}}, // only the run directly above
        {{{1, true}, {2, false}}, 1, 0, {1}},                        // topmost child
        {{{1, false}, {2, false}}, 2, 0, {}},                        // upper neighbour not clipped
        {{{1, true}, {2, true}}, 2, 0, {1, 2}},                      // clipped itself
    };
    for (const Case& c : cases) {
        open(c.stack);
        // This is a reference to the workspace's own document pointer, so the releases made
        // through it and the root group are what clipped() reads afterwards.
        DocumentData::ptr_t& doc = ws->EditDocument();
        LayerGroup* root = asGroup(ws->EditRootGroup(doc, 0));
        EXPECT_EQ(ws->ReleaseClippedLayers(doc, *root, c.base), c.bits) << c.base;
        for (const auto& [id, wasClipped] : c.stack) {
            // Layers that were never clipped are not in the list either, so they are expected to
            // stay unclipped.
            const bool expect =
                std::find(c.stillClipped.begin(), c.stillClipped.end(), id) != c.stillClipped.end();
            EXPECT_EQ(clipped(id), expect) << "base " << c.base << " layer " << id;
        }
        ws->Commit();
    }
}

TEST_F(WorkSpaceAdd, RenumberSubtreeGivesFreshIdsDepthFirstAndMoves)
{
    open({});
    Layer::ptr_t outer = group(7);
    Layer::ptr_t inner = group(8);
    asGroup(inner)->InsertLayer(rasterLayer(9), 0, 1);
    asGroup(outer)->InsertLayer(inner, 0, 1);
    const Layer::ptr_t source = rasterLayer(3); // still held by the copy's source
    // Inserted last and on top, so the source comes before the inner group when the tree is
    // walked.
    asGroup(outer)->InsertLayer(source, 0, 1);
    WorkSpace::sCopyState state;
    state.nextId = 20;
    // The walk goes top to bottom and into each group after the group itself: 3 becomes 20, 8
    // becomes 21 and 9 becomes 22, leaving nextId at 23. The outer group passed in gets no record.
    ws->RenumberSubtree(*asGroup(outer), state, DPoint{64, 0});
    ASSERT_EQ(state.records.size(), 3u);
    EXPECT_EQ(state.records[0].oldId, 3u);
    EXPECT_EQ(state.records[0].newId, 20u);
    EXPECT_EQ(state.records[1].oldId, 8u);
    EXPECT_EQ(state.records[2].oldId, 9u);
    EXPECT_EQ(state.records[2].newId, 22u);
    EXPECT_EQ(state.nextId, 23u);
    EXPECT_EQ(asGroup(outer)->Children().front()->GetOffset(), (DPoint{64, 0}));
    // The source pointer still shares the layer that was inserted, so the renumbering must write
    // to a copy of its own.
    EXPECT_EQ(source->GetId(), 3u); // detached, not renumbered in place
    EXPECT_EQ(source->GetOffset(), DPoint{});
    ws->Commit();
}
