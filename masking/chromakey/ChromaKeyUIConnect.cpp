// The panel's document side: connection, live recalculation, writing each
// result into the foreground layer, view modes, and closing.
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/SceneGraph.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "gui/widgets/OrvikParam.h"
#include "masking/chromakey/ChromaKernelParams.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "tools/base/DataUtils.h"
#include "view/ImageWindow.h"
#include "view/ProgressWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardItemModel>

#include <cmath>
#include <thread>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;
using Document::WorkSpace;
using Document::Detail::cSceneGraph;

namespace {

// Rounds toward minus infinity, so an offset of -0.5 becomes -1, where a plain cast would give 0
// and shift layers left of or above the origin by a pixel.
std::int32_t floorInt(double v)
{
    return std::int32_t(std::floor(v));
}

// Display filter of the view modes 1 to 6.
constexpr int kFilterOf[8] = {-1, 4, 5, 0, 1, 2, 3, -1};

} // namespace

// The context is null between connections, so the slots test this before they touch the document.
bool ChromaKeyUI::hasDocument() const
{
    return context && context->workSpace && context->workSpace->GetDocument();
}

// Both custom backgrounds must be at least 1; otherwise view mode 7 is disabled in OnConnect and
// handled like mode 0 in applyViewMode.
bool ChromaKeyUI::backgroundAvailable() const
{
    return context && context->customBackground1 >= 1 && context->customBackground2 >= 1;
}

// Stores the context first because hasDocument() reads it, then opens the transaction, hands
// source and mask to the thread, fills the controls and asks for the first run. Without a document
// the settings are still shown, but OK is disabled and nothing is computed.
void ChromaKeyUI::OnConnect(DataUtils* ctx, bool keepPixels, DataView::ImageWindow* window, QObject* own)
{
    context = ctx;
    imageWindow = window;
    owner = own;
    progressBar = DataView::makeProgressWidget(&thread->progress, window);

    const bool document = hasDocument();
    ui->btnBox->button(QDialogButtonBox::Ok)->setEnabled(document);
    if (document) {
        WorkSpace& ws = *context->workSpace;
        const IRect docRect{0, 0, ws.GetDocument()->GetWidth(), ws.GetDocument()->GetHeight()};
        const Document::Layer::ptr_t& layer = ws.GetDocument()->FindLayer(context->foregroundTag);
        // Clears what an earlier connection left, so a missing layer works with zero offsets.
        layerOffset[0] = layerOffset[1] = maskOffset[0] = maskOffset[1] = 0;
        if (layer) {
            layerOffset[0] = floorInt(layer->GetOffset().x);
            layerOffset[1] = floorInt(layer->GetOffset().y);
            maskOffset[0] = floorInt(layer->GetMaskOffset().x);
            maskOffset[1] = floorInt(layer->GetMaskOffset().y);
        }
        // Opened before the first edit, so that resetting the colours below also belongs to the
        // step that OnDisconnect commits or cancels.
        ws.BeginTransaction(QStringLiteral("ChromaKey"), QString(), WorkSpace::BusyEdit);
        PixelPlane source;
        if (Document::PlanePtr* pixels = ws.EditLayerPixels(context->foregroundTag, 4); pixels && *pixels) {
            const Document::PlanePtr& original = ws.GetLayerPixels(context->originalTag);
            // Every connection starts from the colours as received; the
            // layer's own alpha stays.
            if (!keepPixels && original)
                copyChannels(*pixels->detach(), *original, kColorChannels, docRect, IPoint{0, 0});
            // Taken after the reset above, so the thread works from the restored colours; without
            // layer pixels the source stays an empty plane.
            source = **pixels;
        }
        const Document::ChannelPtr* mask = layer ? &layer->GetMask() : nullptr;
        const int type = mask && *mask ? (*mask)->type() : kTypeUInt8;
        // The starting mask has the document's size and the layer mask's element type, or 8 bits
        // without a mask. It is filled with the maximum first, so document areas outside the layer
        // mask count as fully kept. With maskOffset (10, 20), mask element (0, 0) lands at
        // document (10, 20).
        DataChannel initial(ISize{docRect.right, docRect.bottom}, type);
        initial.fillRectMax(initial.rect());
        if (mask && *mask)
            initial.copyRect(**mask, (*mask)->rect(), IPoint{maskOffset[0], maskOffset[1]});
        thread->setSource(source, initial);
        {
            // The three records start out equal; runFinished takes the same mutex to read the
            // computed one.
            std::lock_guard<std::mutex> lock(thread->mutex);
            thread->requested = thread->current = thread->computed = ChromaKeyParams();
        }
        auto* model = qobject_cast<QStandardItemModel*>(ui->cbViewMode->model());
        // Row 7 is mode 7 because the form adds the modes in order from 0. Only the two flags
        // change; the item's others stay.
        if (QStandardItem* item = model ? model->item(7) : nullptr) {
            const Qt::ItemFlags on = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            item->setFlags(backgroundAvailable() ? item->flags() | on : item->flags() & ~on);
        }
    }
    // The first result is compared with default settings, not with those last written in an
    // earlier connection.
    appliedColor = ChromaKeyParams();

    ChromaKeyParams record;
    readSettings(record);
    if (m_viewMode == 7 && !backgroundAvailable())
        m_viewMode = 0;
    qDebug("ChromaKeyUI::OnConnect() : 0x%08X, 0x%08X, 0x%08X\n", unsigned(record.key[0].rgba()),
           unsigned(record.key[1].rgba()), unsigned(record.key[2].rgba()));
    toScreenFrom(record);
    ui->cbViewMode->setCurrentIndex(ui->cbViewMode->findData(m_viewMode));

    if (document) {
        if (imageWindow)
            imageWindow->SetSplitTabbedIndex(0, true);
        // Called directly because the combo box emits no change signal when its index was already
        // the wanted one.
        applyViewMode(m_viewMode);
        paramChanged();
    }
}

void ChromaKeyUI::OnViewModeChanged(int mode)
{
    // Kept even without a document, so the choice is not lost.
    m_viewMode = mode;
    if (!hasDocument())
        return;
    applyViewMode(mode);
}

// Mode 7 shows the background layer behind the result, modes 1 to 6 show the layer mask through a
// display filter, and mode 0 shows the plain document. Modes 1 to 6 hide the selection outline and
// the others bring it back.
void ChromaKeyUI::applyViewMode(int mode)
{
    if (!hasDocument())
        return;
    WorkSpace& ws = *context->workSpace;
    if (imageWindow)
        imageWindow->SetSplitTabbedIndex(0, true);
    if (mode == 7 && backgroundAvailable()) {
        ws.SetLayerVisible(context->backgroundTag, true);
        ws.ShowDocumentChannels();
        outline.restore();
        return;
    }
    ws.SetLayerVisible(context->backgroundTag, false);
    if (mode == 0 || mode == 7) {
        ws.ShowDocumentChannels();
        outline.restore();
    } else if (mode >= 1 && mode <= 6) {
        cSceneGraph* graph = ws.SceneGraph();
        // Switches channels only when the mask is not already the sole one shown.
        if (graph && graph->StateWord() != cSceneGraph::kLayerMaskBit)
            ws.SetWorkingChannels(ChannelSet(cSceneGraph::kLayerMaskBit));
        // Mode 1 uses filter 4, mode 3 uses filter 0 and mode 6 uses filter 3. The range test
        // above keeps the -1 entries from being passed on.
        ws.SetMaskViewStyle(kFilterOf[mode]);
        outline.hide(ws, imageWindow);
    }
}

void ChromaKeyUI::paramChanged()
{
    // Blur Radius and Smart Blur exclude each other.
    QObject* from = sender();
    // The other control is zeroed with its signals blocked, otherwise its change would enter this
    // slot again. Setting Blur Radius to 2 while Smart Blur is 5 leaves 2 and 0.
    if (from == ui->vBlurRadius && ui->vBlurRadius->value() > 0)
        GUI::Detail::withSignalsBlocked(ui->vSmartBlur, [&] { ui->vSmartBlur->setIntValue(0); });
    else if (from == ui->vSmartBlur && ui->vSmartBlur->value() > 0)
        GUI::Detail::withSignalsBlocked(ui->vBlurRadius, [&] { ui->vBlurRadius->setIntValue(0); });

    ChromaKeyParams shown;
    fromScreenTo(shown);
    // The request is handed over before the document is tested; an unsuccessful request starts
    // nothing.
    if (!thread->request(shown) || !hasDocument())
        return;
    if (thread->isRunning()) {
        // In preparation the thread reads the newest request by itself.
        if (thread->state == 2)
            thread->interrupt();
        return;
    }
    // Waiting for the thread here would wait for the handler below us,
    // which sets it ready only once it returns; its follow-up runs the request.
    if (m_inFinished)
        return;
    startRun();
}

// Waits until the previous result has been handled, checks again that the panel is still open, and
// only then starts the thread.
void ChromaKeyUI::startRun()
{
    waitUntil([this] { return ready.load(); });
    // The wait ran events: the panel may have been closed meanwhile.
    if (m_closing || !hasDocument() || thread->state == 0)
        return;
    // The last run's result is handled; its thread may still be ending
    // (start would then be ignored).
    thread->waitForEnd();
    // Goes false here and true again at the end of runFinished, so it also covers the gap between
    // the thread's end and the writing of its result.
    ready = false;
    thread->start(QThread::InheritPriority);
    if (imageWindow && progressBar && !imageWindow->GetProgressWidget())
        imageWindow->SetProgressWidget(progressBar, 1000);
}

// Blocks the caller but keeps the event queue moving, because runFinished must be delivered for
// ready to change. User input is held back, so no click can start a nested action. The condition
// is tested again after the events to save a needless sleep.
void ChromaKeyUI::waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        // The finished handler is delivered by name: from inside a queued
        // call the event loop would not hand out calls posted before it.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (done())
            break;
        std::this_thread::sleep_for(m_poll);
    }
}

// Writes the mask first, then the colours if they changed, and reports both to the document in one
// invalidation. An unusable result writes nothing, but the panel still becomes ready and the
// follow-up is still queued.
void ChromaKeyUI::runFinished()
{
    // The document edits below may process events while they wait for the
    // render thread.
    const QScopedValueRollback<bool> handling(m_inFinished, true);
    if (hasDocument() && thread->resultUsable()) {
        WorkSpace& ws = *context->workSpace;
        const std::uint32_t tag = context->foregroundTag;
        const IRect docRect{0, 0, ws.GetDocument()->GetWidth(), ws.GetDocument()->GetHeight()};
        const IPoint mo{maskOffset[0], maskOffset[1]};
        const IPoint lo{layerOffset[0], layerOffset[1]};
        if (Document::ChannelPtr* slot = ws.EditLayerMask(tag); slot && *slot) {
            DataChannel& mask = *slot->detach();
            const DataChannel& alpha = thread->alphaChannel;
            const DataChannel* sourceAlpha = thread->sourcePlane.getChannel(kChAlpha);
            if (thread->sourceHasAlpha && sourceAlpha) {
                // Both factors are placed as the copy below places the
                // alpha: document (x, y) at mask (x, y) - maskOffset; the
                // source's alpha is in layer coordinates.
                ProcessingPtr mul = createProcessing_mul(mask.type(), sourceAlpha->type(), alpha.type());
                DstArg dst;
                dst.channel = &mask;
                // The document rectangle in mask coordinates, cut to the mask. With maskOffset
                // (10, 5), a 100 x 80 document spans (-10, -5) to (90, 75).
                const IRect r = IRect::intersected(docRect.translated(-mo.x, -mo.y), mask.rect());
                if (!r.isEmpty() && r.right > r.left && r.bottom > r.top)
                    dst.region = Region(r);
                // With layerOffset (4, 0) and maskOffset (10, 5) the shifts are (-6, -5) and (-10,
                // -5). Mask element (0, 0) is document (10, 5) and multiplies source alpha (6, 5)
                // by computed alpha (10, 5).
                applyProcessing(*mul, dst, SrcArg{sourceAlpha, lo.x - mo.x, lo.y - mo.y},
                                SrcArg{&alpha, -mo.x, -mo.y});
            } else {
                mask.copyRect(alpha, docRect, IPoint{-mo.x, -mo.y});
            }
        }
        ChromaKeyParams computed;
        {
            std::lock_guard<std::mutex> lock(thread->mutex);
            computed = thread->computed;
        }
        const bool then = appliedColor.needsColorWork();
        const bool now = computed.needsColorWork();
        ChannelSet dirty = ChannelSet::of(kChMask);
        // Colours are written when colour work is on with new settings, or when it has just been
        // switched on or off. Without the second test, switching it off would leave the recovered
        // colours in the layer. If neither holds, only the mask is marked dirty.
        if ((now && appliedColor != computed) || now != then) {
            appliedColor = computed;
            if (Document::PlanePtr* pixels = ws.EditLayerPixels(tag, 4); pixels && *pixels) {
                const ChannelSet colours = thread->colorPlane.getChannels();
                copyChannels(*pixels->detach(), thread->colorPlane, colours, docRect, IPoint{-lo.x, -lo.y});
                dirty = ChannelSet(std::uint32_t(colours) | std::uint32_t(dirty));
            }
        }
        ws.InvalidateLayer(tag, dirty, true);
    }
    removeProgressWidget();
    if (imageWindow)
        imageWindow->SetSplitTabbedIndex(0, true);
    // Set after all document edits, since startRun and OnDisconnect take it as the sign that the
    // result is completely written.
    ready = true;
    // A change that came after the thread's last look at the request is
    // computed by another run, once this one has really ended.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Runs from the event queue after this handler has returned, so everything may have
            // changed and is tested again, including a run that another call has started.
            if (m_closing || !hasDocument() || thread->state == 0 || !ready)
                return;
            thread->waitForEnd();
            if (!thread->isRunning() && ready && thread->needsRun())
                startRun();
        },
        Qt::QueuedConnection);
}

void ChromaKeyUI::removeProgressWidget()
{
    if (imageWindow && imageWindow->GetProgressWidget())
        imageWindow->SetProgressWidget(nullptr, 0);
}

// The settings are saved for OK and Cancel alike. Then the view is restored, the thread is brought
// to rest, the transaction is ended and the source released; the pointers are dropped last.
void ChromaKeyUI::OnDisconnect(bool apply)
{
    ChromaKeyParams shown;
    fromScreenTo(shown);
    qDebug("ChromaKeyUI::OnDisconnect() : 0x%08X, 0x%08X, 0x%08X\n", unsigned(shown.key[0].rgba()),
           unsigned(shown.key[1].rgba()), unsigned(shown.key[2].rgba()));
    writeSettings(shown);
    m_viewMode = 0;

    if (hasDocument()) {
        WorkSpace& ws = *context->workSpace;
        if (imageWindow)
            imageWindow->SetSplitTabbedIndex(0, true);
        ws.SetLayerVisible(context->backgroundTag, false);
        ws.ShowDocumentChannels();
        outline.restore();

        // Set before the wait, because the events it lets through could otherwise start another
        // run through startRun or the queued follow-up.
        m_closing = true;
        if (thread->isRunning() || !ready) {
            // With apply the running pass may finish: its result is written
            // during the wait.
            if (!apply)
                thread->progress.cancel();
            // Both conditions are needed: the thread can have ended while runFinished is still
            // pending, and a commit at that moment would miss the last result.
            waitUntil([this] { return !thread->isRunning() && ready.load(); });
        }
        if (ws.IsInTransaction()) {
            if (apply)
                ws.Commit();
            else
                ws.CancelTransaction();
        }
        layerOffset[0] = layerOffset[1] = maskOffset[0] = maskOffset[1] = 0;
        // The source may be cleared only once the thread has really ended, as a run reads it.
        thread->waitForEnd();
        thread->clearSource();
        m_closing = false;
    }
    removeProgressWidget();
    // Deleted after it was taken out of the window, and through the event loop, so events still
    // under way do not meet a destroyed widget.
    if (progressBar)
        progressBar->deleteLater();
    progressBar = nullptr;
    // From here on hasDocument() is false and late slot calls leave the document alone.
    context = nullptr;
    imageWindow = nullptr;
    owner = nullptr;
}

} // namespace Orvik::ns_ChromaKey
