#include "document/UserCommands.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <QString>

#include <cmath>

namespace Orvik::Document::UserCommands {

namespace {

const Selection* activeSelection(const WorkSpace& workspace)
{
    const std::uint32_t id = std::uint32_t(workspace.GetActiveLayers().activeSelection);
    if (!workspace.GetDocument() || id == 0)
        return nullptr;
    return workspace.GetDocument()->FindSelection(id, false).get();
}

// A fresh document-sized channel at the origin for the active selection
// (made when there is none), all 255, in the open transaction.
DataStorage::DataChannel* coverDocument(WorkSpace& workspace)
{
    Selection::ptr_t selection;
    ChannelPtr* slot = workspace.SelectionMaskForEdit(selection, true, false);
    if (!slot || !*slot || !selection)
        return nullptr;
    DataStorage::DataChannel* channel = slot->detach();
    channel->fillRectMax(channel->rect());
    selection.data()->MarkChanged();
    return channel;
}

} // namespace

bool Deselect(WorkSpace& workspace)
{
    if (!activeSelection(workspace))
        return false;
    workspace.BeginTransaction(QStringLiteral("Deselect"), QString(), WorkSpace::BusyEdit);
    workspace.SetActiveSelection(0);
    workspace.Commit();
    return true;
}

bool SelectAll(WorkSpace& workspace)
{
    if (!workspace.GetDocument())
        return false;
    workspace.BeginTransaction(QStringLiteral("Select All"), QString(), WorkSpace::BusyEdit);
    coverDocument(workspace);
    workspace.Commit();
    return true;
}

bool InverseSelection(WorkSpace& workspace)
{
    const Selection* before = activeSelection(workspace);
    if (!before)
        return false;
    // The old values stay reachable through this reference while the
    // selection gets its new channel.
    const ChannelPtr old = before->Channel();
    const DPoint offset = before->GetOffset();
    workspace.BeginTransaction(QStringLiteral("Inverse select"), QString(), WorkSpace::BusyEdit);
    if (DataStorage::DataChannel* inverted = coverDocument(workspace); inverted && old) {
        // 255 × (255 − s) / 255 is exactly 255 − s; where the old channel
        // does not reach, the 255 stays.
        if (DataStorage::ProcessingPtr op = DataStorage::createProcessing_invert_mul(inverted->type(), inverted->type(), old->type())) {
            DataStorage::DstArg dst;
            dst.channel = inverted;
            dst.region = DataStorage::Region(inverted->rect());
            DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{inverted, 0, 0},
                                         DataStorage::SrcArg{old.get(), int(std::floor(offset.x)), int(std::floor(offset.y))});
        }
    }
    workspace.Commit();
    return true;
}

} // namespace Orvik::Document::UserCommands
