/*
 * Turns the window's selection actions into edits of the document's selection or of the foreground
 * layer's mask. The slots go through selectCommand, which refuses while the window is busy or a
 * transaction is open, then looks at the current selection so that a command with no effect leaves
 * no undo state. Codes 1 to 3 end in UserCommands; 4 and 5 run clearMaskBySelection, which
 * multiplies the mask by the selection inside a transaction of its own.
 */
#include "mainwindow/SelectionCommands.h"

#include "mainwindow/DataUtils.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/Selection.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/Region.h"

#include <QString>

#include <cmath>

namespace Orvik::MainWindow {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using Document::Selection;
using Document::WorkSpace;

namespace {

// The undo-state names, shown translated in the context "HotkeysUI".
const QString kClearInside = QStringLiteral("Clear select{TC}HotkeysUI");
const QString kClearOutside = QStringLiteral("Clear out of select{TC}HotkeysUI");

IPoint floored(const DPoint& p)
{
    // A plain cast rounds towards zero and would put -0.5 into pixel 0; floor puts it into pixel
    // -1, so negative offsets keep their grid.
    return {int(std::floor(p.x)), int(std::floor(p.y))};
}

const Selection* currentSelection(const WorkSpace& ws, bool needContent)
{
    // Id 0 stands for no active selection. The pointer returned carries no ownership, so callers
    // finish with it before they change the document.
    const std::uint32_t id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    if (!ws.GetDocument() || id == 0)
        return nullptr;
    return ws.GetDocument()->FindSelection(id, needContent).get();
}

// Whether the selection's channel holds value everywhere (false without a channel).
bool holdsOnly(const Selection& s, std::uint8_t value)
{
    const DataChannel* channel = s.Channel().get();
    std::uint8_t found = 0;
    // A channel that is not 8-bit answers false even if uniform, so the command then runs instead
    // of being skipped.
    return channel && channel->type() == DataStorage::kTypeUInt8 && channel->isUniform(&found) && found == value;
}

} // namespace

SelectionCommands::SelectionCommands(::DataUtils* data, std::function<bool()> interactive, QObject* parent)
    : QObject(parent), data_(data), interactive_(std::move(interactive))
{
}

void SelectionCommands::DeSelect()
{
    selectCommand(1);
}

void SelectionCommands::AllSelect()
{
    selectCommand(2);
}

void SelectionCommands::InverseSelect()
{
    selectCommand(3);
}

void SelectionCommands::delInnerSelect()
{
    selectCommand(4);
}

void SelectionCommands::delOuterSelect()
{
    selectCommand(5);
}

void SelectionCommands::selectCommand(int code)
{
    WorkSpace* ws = data_ ? data_->workspace() : nullptr;
    // Another edit's open transaction is not ours to extend.
    if (!ws || !ws->GetDocument() || ws->IsInTransaction() || (interactive_ && !interactive_()))
        return;
    switch (code) {
    case 1: {
        const Selection* s = currentSelection(*ws, false);
        if (s && s->Channel() && !holdsOnly(*s, 0))
            Document::UserCommands::Deselect(*ws);
        break;
    }
    case 2: {
        const Document::DocumentData& doc = *ws->GetDocument();
        const Selection* s = currentSelection(*ws, true);
        // Already all selected means the channel covers the document exactly: for 800x600, offset
        // (0, 0), size 800x600 and 255 in each pixel. One pixel of 254 is enough to select again.
        const bool everything = s && floored(s->GetOffset()) == IPoint{0, 0} &&
                                s->Channel()->size() == doc.GetSize() && holdsOnly(*s, 255);
        if (!everything)
            Document::UserCommands::SelectAll(*ws);
        break;
    }
    case 3:
        if (currentSelection(*ws, false))
            Document::UserCommands::InverseSelection(*ws);
        break;
    case 4:
        clearMaskBySelection(false);
        break;
    case 5:
        clearMaskBySelection(true);
        break;
    default:
        break;
    }
}

void SelectionCommands::clearMaskBySelection(bool outside)
{
    // Public, so the workspace and transaction checks are repeated here; interactive_ is asked in
    // selectCommand only.
    WorkSpace* ws = data_ ? data_->workspace() : nullptr;
    if (!ws || !ws->GetDocument() || ws->IsInTransaction())
        return;
    const Selection* selection = currentSelection(*ws, true);
    const Document::Layer::ptr_t& layer = ws->GetDocument()->FindLayer(data_->foregroundTag);
    // Without a selection, or a mask to erase, there is nothing to do.
    if (!selection || !selection->Channel() || !layer || !layer->GetMask())
        return;
    // Own handle on the channel, taken before the transaction opens and read again by the
    // operation below.
    const Document::ChannelPtr selectionChannel = selection->Channel();
    const IPoint s = floored(selection->GetOffset());
    const IPoint l = floored(layer->GetOffset());
    const int width = ws->GetDocument()->GetWidth();
    const int height = ws->GetDocument()->GetHeight();

    ws->BeginTransaction(outside ? kClearOutside : kClearInside, QString(), 6);
    Document::ChannelPtr* slot = ws->EditLayerMask(data_->foregroundTag);
    if (slot && *slot) {
        DataChannel* mask = slot->detach();
        // Order of the types: destination, first source, second source. The mask is both
        // destination and first source, so it is changed in place.
        const int types[3] = {mask->type(), mask->type(), selectionChannel->type()};
        const DataStorage::ProcessingPtr op =
            outside ? DataStorage::createProcessing_mul(types[0], types[1], types[2])
                    : DataStorage::createProcessing_invert_mul(types[0], types[1], types[2]);
        if (op) {
            DataStorage::DstArg dst;
            dst.channel = mask;
            // The document's area in the layer's coordinates.
            dst.region = DataStorage::Region(IRect{-l.x, -l.y, width - l.x, height - l.y});
            // Outside the selection's channel nothing is selected: clearing
            // outside the selection erases there too.
            dst.fillOutside = outside;
            dst.fillValue = 0;
            // Works in layer coordinates: with the layer at (10, 5) and the selection at (30, 25),
            // the selection is laid at (20, 20). For mask 200 and selection 51, clearing inside
            // leaves 200 × 204 / 255 = 160, clearing outside 200 × 51 / 255 = 40.
            DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{mask, 0, 0},
                                         DataStorage::SrcArg{selectionChannel.get(), s.x - l.x, s.y - l.y});
        }
        ws->InvalidateLayer(data_->foregroundTag, ChannelSet::of(DataStorage::kChMask), true);
    }
    // Reached without a mask slot too; a transaction left open would make later selection commands
    // return at once.
    ws->Commit();
}

void SelectionCommands::setLayerVisible(std::uint32_t layerId, bool visible)
{
    WorkSpace* ws = data_ ? data_->workspace() : nullptr;
    if (ws)
        ws->SetLayerVisible(layerId, visible);
}

} // namespace Orvik::MainWindow
