// The workspace's selection commands: select all, inverse and deselect,
// each one undo state, none without something to act on.
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"

#include "DocumentTestSupport.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Runs the selection commands on a workspace with one 128 x 64 document and reads the result back
// as coverage values at document pixels. The fixture commits a small offset selection as a
// transaction of its own, so a later Undo has that state to return to. After each command the
// tests look the active selection up again by id and translate document pixels into its channel,
// which keeps them independent of whether a command changes the selection object or puts another
// in its place.
constexpr int kSelectionDocW = 128, kSelectionDocH = 64;

struct SelectionCommandsTest : ::testing::Test {
    SelectionCommandsTest() : ws(3, false)
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(kSelectionDocW, kSelectionDocH);
        Layer::ptr_t layer = TestSupport::rasterLayer(1, QStringLiteral("Layer 1"));
        doc.data()->AddLayer(layer, 0, 0, 1);
        ws.SetDocument(doc);
    }

    // A 20 x 10 selection placed at (5, 3): 200 everywhere but 255 at its
    // own (0, 0) and 0 at (1, 0).
    std::uint32_t addPlacedSelection()
    {
        ws.BeginTransaction(QStringLiteral("Select"), QString(), WorkSpace::BusyEdit);
        auto channel = ChannelPtr::make(ISize{20, 10}, DataStorage::kTypeUInt8);
        const std::uint8_t most = 200, full = 255, none = 0;
        channel.data()->fillRect(channel->rect(), &most);
        // Rectangles are left, top, right, bottom with the last two exclusive, so this and the
        // next fill touch one pixel each. Full, partial and zero cover in one channel let the
        // inverse be checked at both extremes and in between.
        channel.data()->fillRect({0, 0, 1, 1}, &full);
        channel.data()->fillRect({1, 0, 2, 1}, &none);
        Selection::ptr_t s = Selection::ptr_t::make();
        s.data()->SetChannel(channel);
        s.data()->SetOffset(5.0, 3.0);
        const std::uint32_t id = ws.AddSelection(s, true);
        ws.Commit();
        return id;
    }

    const Selection* active() const
    {
        // An active id of 0 means no selection. The pointer is looked up on each call because a
        // command or an Undo may leave another object under the same id.
        const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
        return id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    }

    // The active selection's value at a document pixel (0 outside its channel).
    int coverAt(int x, int y) const
    {
        // A missing selection or channel gives -1, which cannot be mistaken for a cover of 0.
        // Document pixel (8, 7) with the offset (5, 3) reads channel pixel (3, 4), which holds
        // 200.
        const Selection* s = active();
        if (!s || !s->Channel())
            return -1;
        // The offset is cut to whole pixels, which is exact for the offsets used here.
        const int cx = x - int(s->GetOffset().x), cy = y - int(s->GetOffset().y);
        if (cx < 0 || cy < 0 || cx >= s->Channel()->width() || cy >= s->Channel()->height())
            return 0;
        std::uint8_t v = 0;
        DataStorage::getData(*s->Channel(), {cx, cy, cx + 1, cy + 1}, &v, 0);
        return v;
    }

    WorkSpace ws;
};

} // namespace

TEST_F(SelectionCommandsTest, NothingToActOnChangesNothing)
{
    EXPECT_FALSE(UserCommands::Deselect(ws));
    EXPECT_FALSE(UserCommands::InverseSelection(ws));
    EXPECT_FALSE(ws.CanUndo());
    // SelectAll would have a document to act on, so its refusal here comes with a transaction
    // already open. The cancel closes that transaction without committing it.
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), WorkSpace::BusyEdit);
    EXPECT_FALSE(UserCommands::SelectAll(ws));
    ws.CancelTransaction();
}

TEST_F(SelectionCommandsTest, InverseIs255MinusTheSelectionOverTheWholeDocument)
{
    const std::uint32_t id = addPlacedSelection();
    ASSERT_EQ(coverAt(5 + 3, 3 + 4), 200);
    ASSERT_TRUE(UserCommands::InverseSelection(ws));
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->GetId(), id);
    // An unselected pixel counts as 0 and becomes 255, 200 becomes 255 - 200 = 55, and the two
    // special pixels swap extremes. (24, 12) is the last pixel of the placed channel; (25, 3) and
    // (5, 13) are the first ones past its edges.
    const struct {
        int x, y, cover;
    } cases[] = {
        {5 + 3, 3 + 4, 55},      {5, 3, 0},   {6, 3, 255},     {5 + 19, 3 + 9, 55}, {5 + 20, 3, 255},
        {5, 3 + 10, 255},        {4, 3, 255}, {5, 2, 255},     {0, 0, 255},         {kSelectionDocW - 1, kSelectionDocH - 1, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coverAt(c.x, c.y), c.cover) << c.x << "," << c.y;
    // The inverse reaches past the old 20 x 10 channel, so the channel has to grow to the
    // document's size.
    EXPECT_EQ(active()->Channel()->size(), (ISize{kSelectionDocW, kSelectionDocH}));

    // One undo state: the placed selection comes back.
    ws.Undo();
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->GetOffset(), (DPoint{5.0, 3.0}));
    EXPECT_EQ(coverAt(5 + 3, 3 + 4), 200);
    EXPECT_EQ(coverAt(0, 0), 0);
}

TEST_F(SelectionCommandsTest, SelectAllCoversTheDocumentAndDeselectKeepsTheSelectionListed)
{
    const std::uint32_t id = addPlacedSelection();
    ASSERT_TRUE(UserCommands::SelectAll(ws));
    ASSERT_TRUE(active());
    std::uint8_t v = 0;
    EXPECT_TRUE(active()->Channel()->isUniform(&v));
    EXPECT_EQ(v, 255);
    EXPECT_EQ(active()->Channel()->size(), (ISize{kSelectionDocW, kSelectionDocH}));
    EXPECT_EQ(coverAt(0, 0), 255);

    ASSERT_TRUE(UserCommands::Deselect(ws));
    EXPECT_EQ(ws.GetActiveLayers().activeSelection, 0);
    // Deselect clears the active id only; the selection stays in the document and Undo can make it
    // active again.
    EXPECT_TRUE(ws.GetDocument()->FindSelection(id, false));
    EXPECT_FALSE(UserCommands::Deselect(ws));
    // The refused second Deselect left no state, so the first Undo takes back the successful
    // Deselect and the next one SelectAll.
    ws.Undo();
    EXPECT_EQ(std::uint32_t(ws.GetActiveLayers().activeSelection), id);
    EXPECT_EQ(coverAt(0, 0), 255);
    ws.Undo();
    EXPECT_EQ(coverAt(0, 0), 0);
    EXPECT_EQ(coverAt(5 + 3, 3 + 4), 200);
}
