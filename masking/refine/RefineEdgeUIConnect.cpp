// The panel's document side: connection, the calculation policy, writing
// each result into the mask or selection, the data choice, view modes,
// Reset All, the window's events and closing.
#include "masking/refine/RefineEdgeUI.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/SceneGraph.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineThread.h"
#include "tools/base/DataUtils.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/ProgressWidgets.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <thread>
#include <utility>

namespace Orvik {

using namespace DataStorage;
using Document::WorkSpace;
using Document::Detail::cSceneGraph;
using ns_RefineEdge::calcParams;

namespace {

constexpr std::uint32_t kSelectionBit = 0x8000;
// Display code of the view modes 1 to 6.
constexpr int kDisplayOf[8] = {-1, 4, 5, 0, 1, 2, 3, -1};

IPoint floorPoint(const DPoint& p)
{
    return IPoint{int(std::floor(p.x)), int(std::floor(p.y))};
}

void showChannel(WorkSpace& workspace, std::uint32_t bit)
{
    cSceneGraph* graph = workspace.SceneGraph();
    if (graph && graph->StateWord() != bit)
        workspace.SetWorkingChannels(ChannelSet(bit));
}

// A document-sized copy of `channel`, which lies at `offset`.
DataChannel inDocument(const DataChannel& channel, ISize size, IPoint offset)
{
    DataChannel out(size, channel.type());
    out.copyRect(channel, IRect{0, 0, size.width, size.height}.translated(-offset.x, -offset.y), IPoint{0, 0});
    return out;
}

} // namespace

bool RefineEdgeUI::hasDocument() const
{
    return dataUtils && dataUtils->workSpace && dataUtils->workSpace->GetDocument();
}

void RefineEdgeUI::OnConnect(DataUtils* data, DataView::ImageWindow* window)
{
    dataUtils = data;
    bindWindow(window);
    progressBar = DataView::makeProgressWidget(&thread->progress, window);

    const bool document = hasDocument();
    ui->btnBox->button(QDialogButtonBox::Ok)->setEnabled(document);
    selectionPresent = false;
    selectionId = 0;
    ISize size{0, 0};
    if (document) {
        WorkSpace& ws = *dataUtils->workSpace;
        const auto& doc = ws.GetDocument();
        size = ISize{doc->GetWidth(), doc->GetHeight()};
        selectionId = std::uint32_t(ws.GetActiveLayers().activeSelection);
        if (selectionId) {
            const Document::Selection::ptr_t& selection = doc->FindSelection(selectionId, true);
            selectionPresent = selection && selection->Channel() && !selection->CurrentBounds().isEmpty();
        }
    }
    ui->btnUseSelect->setEnabled(selectionPresent);
    (selectionPresent ? ui->btnUseSelect : ui->btnUseMask)->setChecked(true);
    ui->vDecontame->setEnabled(!selectionPresent);
    ui->vDesaturate->setEnabled(!selectionPresent);

    if (document) {
        WorkSpace& ws = *dataUtils->workSpace;
        const auto& doc = ws.GetDocument();
        layerOffset = maskOffset = selectionOffset = IPoint{0, 0};
        savedMask = DataChannel(size, kTypeUInt8);
        savedMask.fillRectMax(savedMask.rect());
        if (const Document::Layer::ptr_t& layer = doc->FindLayer(dataUtils->foregroundTag)) {
            layerOffset = floorPoint(layer->GetOffset());
            maskOffset = floorPoint(layer->GetMaskOffset());
            if (const Document::ChannelPtr& mask = layer->GetMask())
                savedMask = inDocument(*mask, size, maskOffset);
        }
        savedSelection = DataChannel();
        if (selectionPresent) {
            const Document::Selection::ptr_t& selection = doc->FindSelection(selectionId, true);
            selectionOffset = floorPoint(selection->GetOffset());
            savedSelection = inDocument(*selection->Channel(), size, selectionOffset);
        }
        const Document::PlanePtr& original = ws.GetLayerPixels(dataUtils->originalTag);
        thread->setSourceImage(original ? *original : PixelPlane());
        thread->setSourceAlpha(selectionPresent ? savedSelection : savedMask);
        // The record of the data chosen: opening with the defaults runs nothing.
        calcParams start;
        start.maskMode = selectionPresent ? 0 : 1;
        thread->resetParams(start);
        if (auto* model = qobject_cast<QStandardItemModel*>(ui->cbViewMode->model()))
            if (QStandardItem* item = model->item(7))
                item->setEnabled(false);
        ws.BeginTransaction(QStringLiteral("Refine"), QString(), WorkSpace::BusyEdit);
    }
    appliedParams = calcParams();

    readSettings();
    {
        calcParams p = readParams();
        p.maskMode = selectionPresent ? 0 : 1;
        setParams(p);
    }

    tools.resetMarks(document ? size : ISize{0, 0});
    if (document) {
        const MarkSnapshot marks = tools.currentMarks();
        thread->setMarks(marks.red, marks.blue, tools.currentStateId());
        calcParams p = thread->requestedParams();
        p.strokeVersion = tools.currentStateId();
        thread->resetParams(p);
    }
    if (window)
        tools.attachToWindow(window);

    ui->cbViewMode->setCurrentIndex(viewMode);
    applyViewMode(viewMode);
    if (document)
        paramChanged();
    checkUndoRedo();
    for (const auto& [id, e] : toolMap)
        if (e.button && e.button->isChecked()) {
            toolBtnClicked(true, id);
            break;
        }
    installFilters(true);
}

void RefineEdgeUI::installFilters(bool on)
{
    QObject* targets[] = {imageWindow, toolMap[ToolUtils::HandTool].button, toolMap[ToolUtils::ZoomTool].button};
    for (QObject* o : targets)
        if (o) {
            if (on)
                o->installEventFilter(this);
            else
                o->removeEventFilter(this);
        }
}

void RefineEdgeUI::paramChanged()
{
    // A switch of the data asks for its own run once its input is in place.
    if (!hasDocument() || closing || switchingData)
        return;
    if (inFinished) {
        // Waiting for the thread here would wait for the handler below us,
        // which sets the calculation idle only once it returns.
        changeDeferred = true;
        return;
    }
    calcParams wanted = readParams();
    const calcParams before = thread->requestedParams();
    // The stroke fields follow the marks the thread holds; they change only
    // with the marks, while the thread is stopped, so a restart never pairs
    // a new version with old marks.
    wanted.noStrokes = before.noStrokes;
    wanted.strokeVersion = before.strokeVersion;
    wanted.decontamination = before.decontamination;
    const bool marksChanged = tools.currentStateId() != thread->markVersion();
    if (!marksChanged) {
        thread->request(wanted);
        if (calcParams::equals(wanted, thread->workingParams()))
            return;
        if (thread->isRunning() || !calcIdle) {
            // The running pass takes the new record at its next stage; a
            // finished one not yet handled is followed by the next run.
            if (thread->isRunning())
                thread->restart();
            return;
        }
        startCalc();
        return;
    }
    waitUntilIdle();
    if (!hasDocument() || closing)
        return;
    const MarkSnapshot marks = tools.currentMarks();
    const auto empty = [](const DataChannel& c) {
        return c.width() <= 0 || c.height() <= 0 || DataChannel::dataBounds(c, c.rect()).isEmpty();
    };
    wanted = readParams();
    wanted.noStrokes = empty(marks.red) && empty(marks.blue) ? 1 : 0;
    wanted.strokeVersion = tools.currentStateId();
    thread->setMarks(marks.red, marks.blue, wanted.strokeVersion);
    thread->request(wanted);
    startCalc();
}

void RefineEdgeUI::startCalc()
{
    if (switchingData)
        return;
    waitUntilIdle();
    if (!hasDocument() || closing || switchingData)
        return;
    thread->waitForEnd();
    if (!thread->needsRun())
        return;
    calcIdle = false;
    thread->start(QThread::InheritPriority);
    if (imageWindow && progressBar && !imageWindow->GetProgressWidget())
        imageWindow->SetProgressWidget(progressBar, 1000);
}

void RefineEdgeUI::waitUntilIdle()
{
    const auto idle = [this] { return !thread->isRunning() && calcIdle; };
    while (!idle()) {
        // The finished handler is delivered by name: from inside a queued
        // call the event loop would not hand out calls posted since.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (idle())
            break;
        std::this_thread::sleep_for(poll);
    }
}

void RefineEdgeUI::waitForCalc(bool cancel)
{
    if (!thread->isRunning() && calcIdle)
        return;
    if (cancel)
        thread->cancel();
    waitUntilIdle();
}

void RefineEdgeUI::removeProgressWidget()
{
    if (imageWindow && imageWindow->GetProgressWidget())
        imageWindow->SetProgressWidget(nullptr, 0);
}

void RefineEdgeUI::runFinished()
{
    // The document edits below may process events while they wait for the
    // render thread.
    const QScopedValueRollback<bool> handling(inFinished, true);
    removeProgressWidget();
    if (hasDocument() && thread->hasResult()) {
        WorkSpace& ws = *dataUtils->workSpace;
        const auto& doc = ws.GetDocument();
        const IRect all{0, 0, doc->GetWidth(), doc->GetHeight()};
        const calcParams done = thread->finishedParams();
        const DataChannel& alpha = thread->resultAlpha();
        if (done.maskMode) {
            const std::uint32_t tag = dataUtils->foregroundTag;
            if (Document::ChannelPtr* slot = ws.EditLayerMask(tag); slot && *slot)
                slot->detach()->copyRect(alpha, all, IPoint{-maskOffset.x, -maskOffset.y});
            ChannelSet dirty(cSceneGraph::kLayerMaskBit);
            if (!calcParams::equals(appliedParams, done)) {
                appliedParams = done;
                const PixelPlane& colours = thread->resultColours();
                if (!colours.getChannels().isEmpty())
                    if (Document::PlanePtr* pixels = ws.EditLayerPixels(tag, 4); pixels && *pixels) {
                        copyChannels(*pixels->detach(), colours, colours.getChannels(), all,
                                     IPoint{-layerOffset.x, -layerOffset.y});
                        dirty = ChannelSet(std::uint32_t(dirty) | std::uint32_t(colours.getChannels()));
                    }
            }
            ws.InvalidateLayer(tag, dirty, true);
        } else if (selectionId) {
            if (Document::ChannelPtr* slot = ws.EditSelectionMask(selectionId); slot && *slot)
                slot->detach()->copyRect(alpha, all, IPoint{-selectionOffset.x, -selectionOffset.y});
            ws.InvalidateSelection(selectionId, true);
        }
    }
    calcIdle = true;
    // A change that came after the calculation's last look at the request
    // is computed by the next run, once this one has really ended.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closing || switchingData || !hasDocument() || !calcIdle || thread->isRunning())
                return;
            if (std::exchange(changeDeferred, false))
                paramChanged();
            if (calcIdle && !thread->isRunning())
                startCalc();
        },
        Qt::QueuedConnection);
}

void RefineEdgeUI::channelChanged()
{
    const bool mask = ui->btnUseMask->isChecked();
    ui->vDecontame->setEnabled(mask);
    ui->vDesaturate->setEnabled(mask);
    if (hasDocument()) {
        // The waits and the document edits below process events: a queued
        // recalculation must not start a run while the thread's alpha, its
        // records and the document are half switched.
        const QScopedValueRollback<bool> switching(switchingData, true);
        WorkSpace& ws = *dataUtils->workSpace;
        const auto& doc = ws.GetDocument();
        const IRect all{0, 0, doc->GetWidth(), doc->GetHeight()};
        waitForCalc(true);
        // The input below belongs to the thread until its run has ended.
        thread->waitForEnd();
        if (mask) {
            thread->setSourceAlpha(savedMask);
            if (selectionId && savedSelection.width() > 0) {
                if (Document::ChannelPtr* slot = ws.EditSelectionMask(selectionId); slot && *slot)
                    slot->detach()->copyRect(savedSelection, all, IPoint{-selectionOffset.x, -selectionOffset.y});
                ws.InvalidateSelection(selectionId, true);
            }
        } else {
            thread->setSourceAlpha(savedSelection);
            const std::uint32_t tag = dataUtils->foregroundTag;
            if (Document::ChannelPtr* slot = ws.EditLayerMask(tag); slot && *slot)
                slot->detach()->copyRect(savedMask, all, IPoint{-maskOffset.x, -maskOffset.y});
            appliedParams = calcParams();
            const Document::PlanePtr& original = ws.GetLayerPixels(dataUtils->originalTag);
            ChannelSet dirty(cSceneGraph::kLayerMaskBit);
            if (original)
                if (Document::PlanePtr* pixels = ws.EditLayerPixels(tag, 4); pixels && *pixels) {
                    const ChannelSet colours = original->getChannels(ChannelSet(cSceneGraph::kChannelBits &
                                                                                  ~cSceneGraph::kLayerMaskBit));
                    copyChannels(*pixels->detach(), *original, colours, all, IPoint{-layerOffset.x, -layerOffset.y});
                    dirty = ChannelSet(std::uint32_t(dirty) | std::uint32_t(colours));
                }
            ws.InvalidateLayer(tag, dirty, true);
        }
        // The new input has no result yet: the next request runs afresh.
        calcParams none = thread->requestedParams();
        none.maskMode = mask ? 0 : 1;
        thread->resetParams(none);
        applyViewMode(viewMode);
    }
    paramChanged();
}

void RefineEdgeUI::OnViewModeChanged(int mode)
{
    viewMode = mode;
    applyViewMode(mode);
}

void RefineEdgeUI::applyViewMode(int mode)
{
    if (!hasDocument())
        return;
    WorkSpace& ws = *dataUtils->workSpace;
    const bool mask = ui->btnUseMask->isChecked();
    ws.SetLayerVisible(dataUtils->backgroundTag, false);
    if (mode <= 0 || mode >= 7) {
        ws.ShowDocumentChannels();
        outline.restore();
        return;
    }
    if (!mask) {
        outline.restore();
        ws.SetMaskViewStyle(4);
    }
    showChannel(ws, mask ? cSceneGraph::kLayerMaskBit : kSelectionBit);
    if (mask) {
        ws.SetMaskViewStyle(kDisplayOf[mode]);
        if (selectionPresent)
            outline.hide(ws, imageWindow);
    } else {
        ws.SetSelectionViewStyle(kDisplayOf[mode]);
    }
}

void RefineEdgeUI::on_btnDefault_clicked()
{
    calcParams p;
    p.maskMode = ui->btnUseMask->isChecked() ? 1 : 0;
    setParams(p);
    if (tools.hasHistory()) {
        ISize size{0, 0};
        if (hasDocument())
            size = ISize{dataUtils->workSpace->GetDocument()->GetWidth(),
                         dataUtils->workSpace->GetDocument()->GetHeight()};
        tools.resetMarks(size);
        checkUndoRedo();
    }
    paramChanged();
}

void RefineEdgeUI::OnDisconnect(bool accepted)
{
    const bool undoable = tools.canUndo() || tools.canRedo();
    installFilters(false);
    if (imageWindow) {
        imageWindow->SetTool(nullptr);
        tools.detachFromWindow(imageWindow);
    }
    writeSettings();
    viewMode = 0;
    if (hasDocument()) {
        WorkSpace& ws = *dataUtils->workSpace;
        ws.SetLayerVisible(dataUtils->backgroundTag, false);
        ws.ShowDocumentChannels();
        outline.restore();
        // The marks stay until the calculation is done with them: a stroke
        // whose queued recalculation has not run yet is taken in by OK here,
        // and a recalculation delivered during the waits below finds the
        // user's marks, not cleared ones. Cancel starts nothing more.
        if (accepted)
            paramChanged();
        else
            closing = true;
        // OK keeps a running result (written during the wait); Cancel ends it.
        waitForCalc(!accepted);
        // OK keeps the last values: a change the finished run missed is computed now.
        for (int i = 0; accepted && i < 3 && thread->needsRun(); ++i) {
            startCalc();
            waitForCalc(false);
        }
        closing = true;
        // Events ran during the waits: a queued follow-up may have started a run.
        waitForCalc(!accepted);
        thread->waitForEnd();
        // Nothing runs any more. Cleared before the transaction ends: the
        // window's undo buttons look at the marks when it reports the end.
        tools.resetMarks(ISize{0, 0});
        if (ws.IsInTransaction()) {
            if (accepted)
                ws.Commit();
            else
                ws.CancelTransaction();
        }
        layerOffset = maskOffset = selectionOffset = IPoint{0, 0};
        savedMask = DataChannel();
        savedSelection = DataChannel();
        thread->clearData();
        closing = false;
    } else {
        tools.resetMarks(ISize{0, 0});
    }
    removeProgressWidget();
    if (progressBar)
        progressBar->deleteLater();
    progressBar = nullptr;
    changeDeferred = false;
    dataUtils = nullptr;
    bindWindow(nullptr);
    // The marks' history is gone: whoever shows its undo state looks again,
    // now at the document's (a rollback without edits reports nothing).
    if (undoable)
        emit tools.UndoRedoChanged();
}

bool RefineEdgeUI::eventFilter(QObject* object, QEvent* event)
{
    if (!isConnected())
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (object == toolMap[ToolUtils::HandTool].button) {
            QTimer::singleShot(0, this, &RefineEdgeUI::zoomFitToView);
            return true;
        }
        if (object == toolMap[ToolUtils::ZoomTool].button) {
            QTimer::singleShot(0, this, &RefineEdgeUI::zoomScaleToOne);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::ContextMenu && imageWindow && object == imageWindow) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        GPU::FastViewport* viewport = imageWindow->CurrentViewport();
        bool pen = false;
        for (int id : {ToolUtils::MinusTool, ToolUtils::PlusTool, ToolUtils::EraseTool})
            pen = pen || (toolMap[id].button && toolMap[id].button->isChecked());
        if (pen && viewport && viewport->GetViewportRect().contains(menu->pos())) {
            QTimer::singleShot(0, this, &RefineEdgeUI::ExecContextUI);
            event->accept();
            return true;
        }
    }
    return false;
}

void RefineEdgeUI::zoomFitToView()
{
    if (!imageWindow)
        return;
    if (imageWindow->HasImage() && imageWindow->IsScrollable())
        imageWindow->Fit2Viewport(false);
    else
        imageWindow->Reset();
}

void RefineEdgeUI::zoomScaleToOne()
{
    if (imageWindow)
        imageWindow->Reset();
}

} // namespace Orvik
