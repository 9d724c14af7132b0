// The GUI side of a masking-brush stroke: the work thread's reports open the
// stroke's transaction with copies of the edited layer, copy the computed
// mask (and, for the kinds that change them, the colours) into the layer at
// each update, and commit or roll back at the end. Runs on the GUI thread
// while the work thread waits for the report to return.
#include "tools/brushes/BrushTool.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "tools/base/DataUtils.h"
#include "tools/brush/MagicModel.h"
#include "tools/brushes/BrushStroke.h"

namespace Orvik {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Colour channels 1 to 12.
constexpr std::uint32_t kColourIds = 0x1FFEu;

} // namespace

void BrushTool::SignalFromWorkThread(int tag, const void* userData)
{
    Document::WorkSpace* ws = dataUtils_ ? dataUtils_->workSpace : nullptr;
    if (!ws || !ws->GetDocument() || !userData)
        return;
    const auto& event = *static_cast<const StrokeEvent*>(userData);
    switch (tag) {
    case kStrokeBegins:
        beginStroke(event);
        break;
    case kResultsReady:
        updateLayer();
        break;
    case kStrokeEnds:
        // The work thread reports every update before the end; what an
        // Apply left uncopied (a report sequence without that update) still
        // lands here, so the result never depends on the batching.
        if (transactionOpen())
            updateLayer();
        endStroke(false);
        break;
    case kStrokeCancelled:
        endStroke(true);
        break;
    default:
        break;
    }
}

void BrushTool::beginStroke(const StrokeEvent& press)
{
    BrushStroke& s = *stroke_;
    Document::WorkSpace* ws = dataUtils_->workSpace;
    const int kind = press.toolId;
    const std::uint32_t tag = dataUtils_->foregroundTag;
    s.pendingRegion().clear();
    s.updateRegion().clear();
    s.strokeRegion.clear();

    // A Magic stroke without usable colours does nothing; so does a stroke
    // without its layer, or while another edit holds the transaction.
    if (kind == kMagic &&
        magicEffectiveMode(params_.mode, dataUtils_->keepColors.size(), dataUtils_->dropColors.size()) == kMagicNone)
        return;
    const Document::Layer::ptr_t& layer = ws->GetDocument()->FindLayer(tag);
    const Document::PlanePtr& pixels = ws->GetLayerPixels(tag);
    if (!layer || !pixels || ws->IsInTransaction())
        return;

    // Shared copies: the tiles are cloned only where the stroke writes.
    const ISize size = pixels->size();
    if (const Document::ChannelPtr& mask = layer->GetMask()) {
        s.baseMask = *mask;
    } else {
        // No mask shows the whole layer.
        s.baseMask = DataChannel(size, DataStorage::kTypeUInt8);
        s.baseMask.fillRectMax(s.baseMask.rect());
    }
    s.workingMask = s.baseMask;
    s.baseImage = *pixels;
    s.workingImage = *pixels;
    if (s.coverage.size() != size)
        s.coverage = DataChannel(size, DataStorage::kTypeUInt16);
    const std::uint16_t zero = 0;
    s.coverage.fillRect(s.coverage.rect(), &zero);
    s.lastCoverage = s.coverage;
    const Document::PlanePtr& original =
        dataUtils_->originalTag ? ws->GetLayerPixels(dataUtils_->originalTag) : Document::PlanePtr();
    s.hasOriginal = bool(original);
    s.original = original ? *original : PixelPlane();

    const QString name = QString(toolTitle()) + QLatin1String("{TC}") + QString(toolContext());
    ws->BeginTransaction(name, QString(toolIcon()), 6);
    prepareStroke(kind, press.point);
    setTransactionOpen(true);
}

void BrushTool::updateLayer()
{
    BrushStroke& s = *stroke_;
    DataStorage::Region& update = s.updateRegion();
    if (update.isEmpty())
        return;
    Document::WorkSpace* ws = dataUtils_->workSpace;
    const std::uint32_t tag = dataUtils_->foregroundTag;
    // A layer gone since the stroke began is never written; what this
    // update held is dropped, so the stroke's end sees no change from it.
    if (!transactionOpen() || !ws->IsInTransaction() || !ws->GetDocument()->FindLayer(tag) ||
        !ws->GetLayerPixels(tag)) {
        update.clear();
        return;
    }
    Document::ChannelPtr* mask = ws->EditLayerMask(tag);
    if (!mask) {
        update.clear();
        return;
    }
    // The slot's channel may still be the staged version's: detach it first,
    // so undo keeps the mask as it was.
    if (*mask && mask->get()->size() == s.workingMask.size())
        mask->detach()->copyRects(s.workingMask, update.rects(), IPoint{0, 0});
    else
        mask->reset(new DataChannel(s.workingMask));
    ChannelSet changed = ChannelSet::of(DataStorage::kChMask);

    const int kind = toolId();
    const bool colours = kind == kMagic || kind == kRestore || kind == kDesaturation ||
                         (kind == kErase && s.eraseSample.enabled && s.eraseSample.erasedecont);
    if (colours) {
        const ChannelSet c = s.workingImage.getChannels(ChannelSet(kColourIds));
        if (Document::PlanePtr* plane = ws->EditLayerPixels(tag, 4); plane && *plane) {
            DataStorage::copyChannels(*plane->detach(), s.workingImage, c, update, IPoint{0, 0});
            changed = ChannelSet(std::uint32_t(changed) | std::uint32_t(c));
        }
    }
    ws->InvalidateLayerRegion(tag, changed, DataStorage::ChannelRegion(update, changed), true);
    s.strokeRegion.unite(update);
    update.clear();
}

void BrushTool::endStroke(bool cancelled)
{
    // Only the transaction this tool opened is ended here.
    Document::WorkSpace* ws = dataUtils_->workSpace;
    if (setTransactionOpen(false) && ws->IsInTransaction()) {
        if (!cancelled && !stroke_->strokeRegion.isEmpty())
            ws->Commit();
        else
            ws->CancelTransaction();
    }
}

void BrushTool::DetachWindow()
{
    ThreadTool::DetachWindow();
    releaseStroke();
}

void BrushTool::releaseStroke()
{
    BrushStroke& s = *stroke_;
    std::vector<std::uint16_t>().swap(s.stamper.stampBuffer);
    s.baseMask = DataChannel();
    s.workingMask = DataChannel();
    s.candidateMask = DataChannel();
    s.coverage = DataChannel();
    s.lastCoverage = DataChannel();
    s.baseImage = PixelPlane();
    s.workingImage = PixelPlane();
    s.sourceCopy = PixelPlane();
    s.original = PixelPlane();
    s.hasOriginal = false;
    std::vector<std::uint8_t>().swap(s.tileDone);
    s.doneOnce = false;
}

} // namespace Orvik
