// The GUI side of a quick-selection stroke: the work thread's reports open
// the stroke's transaction with a working copy of the current selection,
// copy the changed tiles back into it, and commit or roll back at the end.
// Runs on the GUI thread while the work thread waits for the report.
#include "tools/quickselect/SmartTool.h"

#include "color/PlaneColorFill.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "tools/base/DataUtils.h"
#include "document/StorageFit.h"

#include <cmath>

namespace Orvik {

using DataStorage::DataChannel;

namespace {

// Change bit announced when a stroke takes the selection for editing.
constexpr int kQuickSelectionEditBits = 0x400000;
constexpr int kQuickBusyCode = 6;

} // namespace

void SmartTool::SignalFromWorkThread(int tag, const void* data)
{
    Document::WorkSpace* ws = m_context ? m_context->workSpace : nullptr;
    if (!ws || !ws->GetDocument() || !data)
        return;
    qWarning("SmartTool::SignalFromWorkThread() : lambda = %d\n", m_lambda);
    const auto& event = *static_cast<const StrokeEvent*>(data);
    switch (tag) {
    case kStrokeBegins:
        beginStroke(event);
        break;
    case kResultsReady:
        copyToDocument();
        break;
    case kStrokeEnds:
        endStroke(false, event.toolId);
        break;
    case kStrokeCancelled:
        endStroke(true, event.toolId);
        break;
    default:
        break;
    }
}

bool SmartTool::labUsable(const ISize& documentSize) const
{
    const DataStorage::PixelPlane* lab = m_context->labImage.get();
    if (!lab || lab->size() != documentSize)
        return false;
    for (int id = DataStorage::kChL; id <= DataStorage::kChL + 2; ++id) {
        const DataChannel* c = lab->getChannel(id);
        if (!c || c->type() != DataStorage::kTypeUInt8)
            return false;
    }
    return true;
}

void SmartTool::beginStroke(const StrokeEvent& press)
{
    Document::WorkSpace* ws = m_context->workSpace;
    const ISize size = ws->GetDocument()->GetSize();
    // Another edit's transaction is not ours. Without a usable Lab copy (its
    // start-up build failed or was cancelled) growth would read nothing: the
    // stroke is refused before anything is staged.
    if (ws->IsInTransaction())
        return;
    if (!labUsable(size)) {
        qWarning("SmartTool: no Lab copy of the document's size, stroke refused\n");
        return;
    }
    const int mode = press.toolId;
    const bool keep = mode != kReplace && selectionHasContent();
    const QString name = QString(toolTitle()) + QLatin1String("{TC}") + QString(toolContext());
    ws->BeginTransaction(name, QString(toolIcon()), kQuickBusyCode);
    Document::Selection::ptr_t selection;
    Document::ChannelPtr* slot = ws->SelectionMaskForEdit(selection, true, keep);
    if (!slot || !*slot || !selection) {
        ws->CancelTransaction();
        return;
    }
    m_selectionId = selection->GetId();
    m_layerOffset = Document::Detail::floorPoint(selection->GetOffset());
    ws->NotifyChanges(kQuickSelectionEditBits);

    SmartToolCore& core = m_core;
    if (core.m_selectionCopy.size() != size) {
        core.m_selectionCopy = DataChannel(size, DataStorage::kTypeUInt8);
        core.m_regionMap = DataChannel(size, DataStorage::kTypeUInt8);
    }
    const DataChannel& edited = **slot;
    if (m_layerOffset.x != 0 || m_layerOffset.y != 0 || edited.size() != size)
        core.m_selectionCopy.fillRect(core.m_selectionCopy.rect(), nullptr);
    // Document pixel (x, y) is selection pixel (x - offset.x, y - offset.y).
    core.m_selectionCopy.copyRect(edited, IRect(0, 0, size.width, size.height).translated(-m_layerOffset.x, -m_layerOffset.y),
                                  IPoint{0, 0});

    m_labPlane = *m_context->labImage;
    whitenDroppedPixels();

    core.m_lambda = m_lambda;
    m_strokeRadius = float(penSize()) * 0.5f;
    setTransactionOpen(true);
    core.m_dirtyRegion.clear();
    m_appliedRegion.clear();
    if (4 * core.m_lambda != 0) {
        if (mode == kReplace)
            core.m_regionMap.fillRect(core.m_regionMap.rect(), nullptr);
        else
            // Growth never enters what is already in the target state.
            SmartToolCore::MakeBinaryMap_PP(core.m_selectionCopy, core.m_regionMap, mode == kAdd ? 255 : 0,
                                            core.m_selectionCopy.rect());
    }
}

void SmartTool::copyToDocument()
{
    DataStorage::Region& dirty = m_core.m_dirtyRegion;
    if (dirty.isEmpty())
        return;
    Document::WorkSpace* ws = m_context->workSpace;
    if (!transactionOpen() || !ws->IsInTransaction()) {
        dirty.clear();
        return;
    }
    m_appliedRegion.unite(dirty);
    const IPoint back{-m_layerOffset.x, -m_layerOffset.y};
    if (Document::ChannelPtr* slot = ws->EditSelectionMask(m_selectionId); slot && *slot) {
        // The slot may still share the staged version's channel: detach it
        // first, so undo keeps the selection as it was.
        slot->detach()->copyRects(m_core.m_selectionCopy, dirty.rects(), back);
        DataStorage::Region own;
        for (const IRect& r : dirty.rects())
            own.add(r.translated(back.x, back.y));
        ws->InvalidateSelectionRegion(m_selectionId,
                                      DataStorage::ChannelRegion(own, DataStorage::ChannelSet::of(DataStorage::kChSelection)),
                                      true);
        qWarning("pWS->InvalidateSelection() exec\n");
    }
    dirty.clear();
}

void SmartTool::endStroke(bool cancelled, int strokeMode)
{
    // Only the transaction this tool opened is ended here.
    Document::WorkSpace* ws = m_context->workSpace;
    if (!setTransactionOpen(false) || !ws->IsInTransaction())
        return;
    if (cancelled || m_appliedRegion.isEmpty()) {
        // Nothing reached the document: no undo state.
        ws->CancelTransaction();
        return;
    }
    ws->Commit();
    // A Replace stroke that selected something continues in Add.
    if (strokeMode == kReplace)
        setMode(kAdd);
}

void SmartTool::whitenDroppedPixels()
{
    // Pixels the current mask drops look white to the growth.
    Document::WorkSpace* ws = m_context->workSpace;
    const Document::Layer::ptr_t& layer = ws->GetDocument()->FindLayer(m_context->foregroundTag);
    const Document::ChannelPtr& mask = layer ? layer->GetMask() : Document::ChannelPtr();
    if (!mask)
        return;
    DataStorage::fillWhiteWhereMaskZero(m_labPlane, m_labPlane.rect(), *mask);
}

} // namespace Orvik
