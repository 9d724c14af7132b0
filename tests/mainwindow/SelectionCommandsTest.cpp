/*
 * Runs the selection commands on a document built in memory, without a window, and reads back mask
 * samples, selection samples and undo states. SelectionRun holds the workspace and prepares the
 * selection and the layer offset through transactions of its own. The helper expectOneState then
 * runs one command by its code and compares the undo state and document version before and after.
 * The order matters: preparation comes first, since it changes the document and its history too,
 * and the samples are read last, from the result the helper leaves in place.
 */
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/SelectionCommands.h"

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::MainWindow::SelectionCommands;

namespace {

constexpr ISize kDocSize{100, 80}; // two tile columns and rows
// One bit for each channel id, so the set is built by shifting 1 by the ids and joining the bits.
constexpr ChannelSet kRgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

// An opaque host image: the cut-out mask starts at 255 everywhere.
struct SelectionRun {
    SelectionRun() : ws(3, false), data(&ws)
    {
        PixelPlane image(kRgba, kTypeUInt8, kDocSize);
        image.getWritableChannel(kChAlpha)->fillRectMax(image.rect());
        Orvik::MainWindow::buildHostDocument(data, ws, image, nullptr, {}, QStringLiteral("doc"));
    }

    // The active selection becomes value over rect: a document-sized channel
    // at the origin, or (tight) a channel of just rect placed at its corner.
    void select(const IRect& rect, std::uint8_t value, bool tight = false)
    {
        // Even the test's own edit goes through a transaction: the mask is fetched for editing
        // after the begin, and the result becomes part of the document with the commit.
        ws.BeginTransaction(QStringLiteral("test selection"), QString(), 5);
        Selection::ptr_t out;
        ChannelPtr* slot = ws.SelectionMaskForEdit(out, true, false);
        if (tight) {
            *slot = ChannelPtr::make(ISize{rect.width(), rect.height()}, kTypeUInt8);
            // A tight channel has coordinates of its own that start at 0. For the rectangle 10,
            // 10, 40, 40 it is 30 by 30 samples, filled over its own whole rectangle, and this
            // offset places it at (10, 10) in the document.
            out.data()->SetOffset(rect.left, rect.top);
            slot->detach()->fillRect(slot->get()->rect(), &value);
        } else {
            slot->detach()->fillRect(rect, &value);
        }
        // The samples were written straight into the channel, so the selection is told about the
        // change before the commit.
        out.data()->MarkChanged();
        ws.Commit();
    }

    // Layer and mask carry separate offsets, and both are set to the same value so that they stay
    // aligned. The offsets are set, not added to, and a document pixel p is afterwards mask pixel
    // p minus by.
    void moveForeground(IPoint by)
    {
        ws.BeginTransaction(QStringLiteral("test move"), QString(), 5);
        Layer* layer = ws.EditLayer(ws.EditDocument(), data.foregroundTag, 0).data();
        layer->SetOffset(by);
        layer->SetMaskOffset(by);
        ws.Commit();
    }

    // Null when no selection is active, which the workspace reports as id 0. The pointer belongs
    // to the current document version, so it is looked up again on each call instead of being kept
    // across commands.
    const Selection* selection() const
    {
        const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
        return id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    }

    // Reads one sample in the mask channel's own coordinates. For a moved layer the caller has to
    // subtract the layer's offset from the document position first.
    std::uint8_t maskAt(int x, int y) const
    {
        std::uint8_t v = 0;
        getData(*ws.GetDocument()->FindLayer(data.foregroundTag)->GetMask(), IRect{x, y, x + 1, y + 1}, &v, 0);
        return v;
    }

    // Reads one sample in the selection channel's own coordinates, which equal document
    // coordinates only while the selection sits at the origin. There must be an active selection,
    // since the result of selection() is used without a check.
    std::uint8_t selectionAt(int x, int y) const
    {
        std::uint8_t v = 0;
        getData(*selection()->Channel(), IRect{x, y, x + 1, y + 1}, &v, 0);
        return v;
    }

    QString stateName() const { return ws.UndoTree().CurrentState().name; }

    // Declared before data because members are initialised in declaration order and data is
    // constructed from the address of ws. Destruction runs the other way round, so data goes
    // first.
    WorkSpace ws;
    ::DataUtils data;
};

// Runs a command and checks it recorded exactly one state of that name, or
// none when name is empty (the document version did not change).
void expectOneState(SelectionRun& run, SelectionCommands& commands, int code, const QString& name)
{
    // Taken after the caller's preparation, so the states which that preparation recorded do not
    // count as the command's.
    const QString before = run.stateName();
    const DocumentData* version = run.ws.GetDocument().get();
    commands.selectCommand(code);
    if (name.isEmpty()) {
        EXPECT_EQ(run.ws.GetDocument().get(), version) << "code " << code << " changed the document";
        EXPECT_EQ(run.stateName(), before);
        return;
    }
    EXPECT_EQ(run.stateName(), name) << "code " << code;
    // One undo must lead straight back to the earlier name. Had the command recorded two states,
    // it would stop at the first of them. The redo then restores the command's result, because
    // callers go on to read samples from it.
    run.ws.Undo();
    EXPECT_EQ(run.stateName(), before) << "code " << code << " recorded more than one state";
    run.ws.Redo();
}

} // namespace

class SelectionCommandsTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the colour services are registered before
    // any document is built.
    static void SetUpTestSuite() { registerColorServices(); }
};

TEST_F(SelectionCommandsTest, ClearingTheMaskBySelection)
{
    const QString inside = QStringLiteral("Clear select{TC}HotkeysUI");
    const QString outside = QStringLiteral("Clear out of select{TC}HotkeysUI");
    const IRect all{0, 0, kDocSize.width, kDocSize.height};
    // Code 4 scales the mask by the unselected share and code 5 by the selected share. Over a mask
    // of 255 a selection of 128 leaves 255 - 128 = 127 inside for code 4 and 128 for code 5. Where
    // the selection is 0, code 4 keeps 255 and code 5 leaves 0.
    const struct {
        const char* name;
        IRect selected;
        std::uint8_t value;
        IPoint layerMove;
        bool tight;
        int code;
        // Mask samples at the document pixels (20, 20), inside the selection, and (60, 70), outside it.
        int maskInside;
        int maskOutside;
    } cases[] = {
        {"feathered 128, clear inside", IRect{10, 10, 40, 40}, 128, {}, false, 4, 127, 255},
        {"feathered 128, clear outside", IRect{10, 10, 40, 40}, 128, {}, false, 5, 128, 0},
        {"whole document, clear inside", all, 255, {}, false, 4, 0, 0},
        {"whole document, clear outside", all, 255, {}, false, 5, 255, 255},
        // The layer moved by (10, 5): the document pixel (20, 20) is mask (10, 15).
        {"moved layer, clear inside", IRect{15, 15, 40, 40}, 255, {10, 5}, false, 4, 0, 255},
        {"moved layer, clear outside", IRect{15, 15, 40, 40}, 255, {10, 5}, false, 5, 255, 0},
        // A selection channel smaller than the document: nothing is selected
        // beyond it, so clearing outside erases there too.
        {"tight channel, clear inside", IRect{10, 10, 40, 40}, 255, {}, true, 4, 0, 255},
        {"tight channel, clear outside", IRect{10, 10, 40, 40}, 255, {}, true, 5, 255, 0},
        {"tight channel, moved layer", IRect{15, 15, 40, 40}, 255, {10, 5}, true, 5, 255, 0},
        // Taller than wide and moved sideways only: the offsets keep their axes.
        {"tight column, moved layer", IRect{15, 15, 25, 40}, 255, {10, 0}, true, 4, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionRun run;
        // With an empty callback the commands run without asking whether the window is
        // interactive.
        SelectionCommands commands(&run.data, {});
        run.select(c.selected, c.value, c.tight);
        run.moveForeground(c.layerMove);
        expectOneState(run, commands, c.code, c.code == 4 ? inside : outside);
        // Document positions become mask positions by subtracting the move: with (10, 5), the
        // outside sample (60, 70) is read at mask (50, 65).
        const IPoint m = c.layerMove;
        EXPECT_EQ(run.maskAt(20 - m.x, 20 - m.y), c.maskInside);
        EXPECT_EQ(run.maskAt(60 - m.x, 70 - m.y), c.maskOutside);
        // With a move of 10, mask column 95 lies at document column 105, past the width of 100.
        // Clearing outside must not reach it although nothing is selected there.
        if (m.x != 0) {
            // Mask samples beyond the document's right edge are not the document's: kept.
            EXPECT_EQ(run.maskAt(kDocSize.width - 5, 20), 255);
        }
    }
}

TEST_F(SelectionCommandsTest, SelectCommandsRecordTheirStatesAndSkipNoOps)
{
    const IRect all{0, 0, kDocSize.width, kDocSize.height};
    // A command is a no-op when it would change nothing, judged by the samples and not by whether
    // a selection exists. An all-zero selection counts as none, and 254 everywhere is not yet
    // everything. A tight 10 by 10 channel is 255 in every sample of its own but covers only a
    // corner, so selecting all must still record a state.
    const struct {
        const char* name;
        bool makeSelection;
        IRect selected;
        std::uint8_t value;
        int code;
        const char* state; // empty: nothing happens
        bool tight = false;
    } cases[] = {
        {"deselect without selection", false, {}, 0, 1, ""},
        {"deselect of an all-zero selection", true, IRect{0, 0, 10, 10}, 0, 1, ""},
        {"deselect", true, IRect{0, 0, 10, 10}, 200, 1, "Deselect"},
        {"deselect of a whole selection", true, all, 255, 1, "Deselect"},
        {"select all without selection", false, {}, 0, 2, "Select All"},
        {"select all over a part", true, IRect{0, 0, 10, 10}, 255, 2, "Select All"},
        {"select all over a 254 everywhere", true, all, 254, 2, "Select All"},
        {"select all when all is selected", true, all, 255, 2, ""},
        {"select all over a full part at the corner", true, IRect{0, 0, 10, 10}, 255, 2, "Select All", true},
        {"inverse without selection", false, {}, 0, 3, ""},
        {"inverse", true, IRect{10, 10, 40, 40}, 128, 3, "Inverse select"},
        {"clear without selection", false, {}, 0, 4, ""},
        {"clear with an empty selection", true, IRect{0, 0, 10, 10}, 0, 5, ""},
        {"unknown code", true, IRect{0, 0, 10, 10}, 255, 9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionRun run;
        SelectionCommands commands(&run.data, {});
        if (c.makeSelection)
            run.select(c.selected, c.value, c.tight);
        expectOneState(run, commands, c.code, QString::fromLatin1(c.state));
    }

    // What the commands leave.
    SelectionRun run;
    SelectionCommands commands(&run.data, {});
    commands.AllSelect();
    ASSERT_NE(run.selection(), nullptr);
    EXPECT_EQ(run.selectionAt(0, 0), 255);
    EXPECT_EQ(run.selectionAt(99, 79), 255);
    // Replaces the full selection left by AllSelect. The inverse then gives 255 - 128 = 127 inside
    // the rectangle and 255 at (5, 5), which shows that the earlier 255 there had been cleared.
    run.select(IRect{10, 10, 40, 40}, 128);
    commands.InverseSelect();
    EXPECT_EQ(run.selectionAt(20, 20), 127);
    EXPECT_EQ(run.selectionAt(5, 5), 255);
    commands.DeSelect();
    EXPECT_EQ(run.selection(), nullptr);
}

TEST_F(SelectionCommandsTest, NothingHappensWhileTheWindowIsNotInteractive)
{
    SelectionRun run;
    bool interactive = false;
    // The callback captures the flag by reference, so changing the flag later affects this same
    // object.
    SelectionCommands commands(&run.data, [&] { return interactive; });
    run.select(IRect{10, 10, 40, 40}, 255);
    for (int code = 1; code <= 5; ++code)
        expectOneState(run, commands, code, QString());
    interactive = true;
    // Nor while another edit holds the workspace's transaction.
    run.ws.BeginTransaction(QStringLiteral("another edit"), QString(), 5);
    // The calls must neither throw nor touch the open edit. The samples below are therefore read
    // before the commit: the mask is still 255, and the selection is still 255 inside and 0
    // outside.
    for (int code = 1; code <= 5; ++code)
        EXPECT_NO_THROW(commands.selectCommand(code));
    EXPECT_EQ(run.maskAt(20, 20), 255);
    ASSERT_NE(run.selection(), nullptr);
    EXPECT_EQ(run.selectionAt(20, 20), 255);
    EXPECT_EQ(run.selectionAt(5, 5), 0);
    run.ws.Commit();
    // The same object works again once the transaction is closed, so it was the open edit that
    // held the commands back.
    commands.delInnerSelect();
    EXPECT_EQ(run.maskAt(20, 20), 0);
}

TEST_F(SelectionCommandsTest, LayerVisibilityIsNoUndoState)
{
    SelectionRun run;
    SelectionCommands commands(&run.data, {});
    const std::uint32_t id = run.data.backgroundTag;
    // Looks the layer up in the current document on each call, so it reports the state after a
    // change and not that of an older version.
    const auto visible = [&] { return bool(run.ws.GetDocument()->FindLayer(id)->GetFlags() & Layer::Visible); };
    const QString state = run.stateName();
    const bool before = visible();
    commands.setLayerVisible(id, !before);
    EXPECT_EQ(visible(), !before);
    // Repeating the call with the same value must change nothing: the method sets visibility and
    // does not toggle it.
    commands.setLayerVisible(id, !before);
    EXPECT_EQ(visible(), !before);
    commands.setLayerVisible(id, before);
    EXPECT_EQ(visible(), before);
    // After three calls the undo history still stands at the same state, and no transaction has
    // been left open that would block later edits.
    EXPECT_EQ(run.stateName(), state);
    EXPECT_FALSE(run.ws.IsInTransaction());
    commands.setLayerVisible(0xFFFFFFu, false); // no such layer
}
