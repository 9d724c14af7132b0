// Loading and saving projects: the GUI thread chooses the file and prepares
// the thread; loadFinishEvent and saveFinishEvent put the result into the
// window. A load changes the window only when it succeeded (apart from the
// Lab copy, which the thread rebuilds once the file proved a project of
// this image).
#include "mainwindow/PluginUI.h"

#include "app/ProductInfo.h"
#include "app/oxb/BridgeLog.h"
#include "app/Settings.h"
#include "app/SettingsGroup.h"
#include "color/ColorExchange.h"
#include "color/PlaneColorFill.h"
#include "document/DocumentData.h"
#include "document/LayerBlending.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "gui/AskSaveChanges.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBar.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/EvalProgressBar.h"
#include "mainwindow/ProjectIO.h"
#include "mainwindow/ToolRegistry.h"
#include "mainwindow/WindowServices.h"
#include "storage/PlaneFills.h"
#include "storage/ProgressData.h"
#include "tools/base/MyAbstractTool.h"
#include "tools/selection/AbstractSelectionTool.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QPointer>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

using namespace Orvik;
using Orvik::Document::FileFormat::FileFormatManager;
using Orvik::Document::FileFormat::registerBuiltInFormats;

namespace {

constexpr int kProgressDelayMs = 1000;
// The GUI thread sleeps this long between two looks at a running thread, so a wait notices the end
// up to 50 ms late and repaints about 20 times a second at most.
constexpr int kWaitSliceMs = 50;

// Both paths live in the root settings. Loading and saving each read the two of them to propose a
// folder, so a change of either key affects both dialogs.
const QString kLoadPathKey = QStringLiteral("currentLoadPath");
const QString kSavePathKey = QStringLiteral("currentSavePath");

void logRecord(const char* text)
{
    qWarning("%s\n", text);
}

QString rootString(const QString& key)
{
    // Settings that cannot be opened read the same as a key that was not stored: callers get an
    // empty string and must cope with it.
    const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings();
    return group ? group->value(key, QString()).toString() : QString();
}

void storeRootString(const QString& key, const QString& value)
{
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings())
        group->setValue(key, value);
}

void processWithoutInput()
{
    // Paints, timers and queued slots run, while clicks and keys stay in the queue until events
    // are next processed without this flag. That keeps the user from starting a second action in
    // the middle of a wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A selection tool reads the document and the view's image when it goes on
// the view; after a load it goes on again once the view has taken the new
// document, so it never keeps the old document's selection or size.
void rebindSelectionToolLater(PluginUI& window)
{
    // A negative index means that no tool is active, so the test has to come before the index is
    // used on the tool list.
    const int active = window.activeToolIndex();
    if (active < 0)
        return;
    const MainWindow::ToolEntry& entry = window.toolRegistry().tools()[active];
    if (!qobject_cast<AbstractSelectionTool*>(entry.tool))
        return;
    // The timer fires after this function has returned, so the tool may be deleted by then: the
    // QPointer turns null in that case. The raw face pointer is looked at only after that check.
    // With the window as context the call is dropped if the window itself goes.
    QPointer<MyAbstractTool> tool(entry.tool);
    DataView::AbstractTool* face = entry.face;
    QTimer::singleShot(0, &window, [&window, tool, face] {
        // Only the tool that is still on the view.
        if (!tool || !window.isInteractive() || window.mainView->CurrentTool() != face)
            return;
        window.mainView->SetTool(nullptr);
        window.mainView->SetTool(face);
    });
}

const char* const kHostGone = "Slave: host is not running anymore";

QString trWindow(const char* text)
{
    return QCoreApplication::translate("PluginUIClass", text);
}

// path itself when no file has it, else the first "name-N.orvik" that is free:
// an unattended save must not replace a project the user kept.
QString freePath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    // With cat.orvik and cat-1.orvik already in the folder, n = 1 is taken and n = 2 gives
    // cat-2.orvik. completeBaseName cuts only the last suffix, so my.cat.orvik becomes
    // my.cat-1.orvik.
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(info.suffix());
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

// Index 0 is the keep list and index 1 the drop list. applyProjectData and fillProjectData both
// derive their keep flag from i == 0, so the order here must not change.
const QByteArray kListSections[2] = {QByteArrayLiteral("KeepColors"), QByteArrayLiteral("DropColors")};
const QStringList kListKeys = {QStringLiteral("(value)"), QStringLiteral("(stats)")};

} // namespace

// ---- projects

void PluginUI::setFileFormatManagers(FileFormatManager* allFormats, FileFormatManager* native)
{
    // Null for native is allowed and switches projects off as a whole: both buttons are disabled
    // and the drop handlers are emptied. The drop lambda holds the bare native pointer, so that
    // manager must stay alive until other handlers are set.
    m_allFormats = allFormats;
    m_nativeFormat = native;
    btnOrvikLoad->setEnabled(native != nullptr);
    btnOrvikSave->setEnabled(native != nullptr);
    // A drop opens only what the native format loads, and through that same
    // manager: a file it accepted must not fall through to other decoders.
    if (native)
        setDropHandlers([native](const QString& suffix) { return native->supportsSuffix(suffix, 0); },
                        [this](const QString& path) { loadImage(path, true); });
    else
        setDropHandlers({}, {});
}

void PluginUI::createProjectThreads()
{
    m_loadThread = new FileLoadThread(this);
    m_saveThread = new FileSaveThread(this);
    // finished is emitted from the worker, and the queued connection brings the slot to the
    // window's thread, where it may touch widgets. It also means the slot runs only when events
    // are processed: a thread can be over while its result has not yet reached the window.
    connect(m_loadThread, &QThread::finished, this, &PluginUI::loadFinishEvent, Qt::QueuedConnection);
    connect(m_saveThread, &QThread::finished, this, &PluginUI::saveFinishEvent, Qt::QueuedConnection);
    // Images: the native, camera-raw and raster groups; projects: the native
    // format alone. Both silent: the window reports failures itself.
    registerBuiltInFormats();
    auto* allFormats = new FileFormatManager(true, false, true, true, false, this);
    allFormats->setSilent(true);
    allFormats->setFormatFlags(4);
    auto* native = new FileFormatManager(true, false, false, false, false, this);
    native->setSilent(true);
    setFileFormatManagers(allFormats, native);
}

void PluginUI::stopProjectThreads()
{
    // Blocks until the running threads have ended. Cancelling first lets them stop early; wait
    // alone would sit through the whole load or save. A finish report queued by the end of a
    // thread can still arrive later, and the finish events ignore it once m_closing is set.
    for (QThread* thread : {static_cast<QThread*>(m_loadThread), static_cast<QThread*>(m_saveThread)}) {
        if (!thread || !thread->isRunning())
            continue;
        if (thread == m_loadThread)
            m_loadThread->progress().cancel();
        else
            m_saveThread->progress().cancel();
        thread->wait();
    }
}

void PluginUI::cancelProjectThreads()
{
    // Only asks, and returns at once. The threads end in their own time, and the usual finish
    // events then find isCancelled set, show no failure message and give the window back.
    if (m_loadThread && m_loadThread->isRunning())
        m_loadThread->progress().cancel();
    if (m_saveThread && m_saveThread->isRunning())
        m_saveThread->progress().cancel();
}

bool PluginUI::projectThreadRunning() const
{
    // Turns false as soon as the thread ends, which is before the queued finish event has run. In
    // that gap only m_interactive still says that the window is busy, so loadImage tests both.
    return (m_loadThread && m_loadThread->isRunning()) || (m_saveThread && m_saveThread->isRunning());
}

void PluginUI::my_btnOrvikLoad_clicked()
{
    // The empty path makes loadImage ask for a file.
    loadImage(QString(), true);
}

void PluginUI::my_btnOrvikSave_clicked()
{
    // Nothing while the start-up calculation or a load or save runs.
    if (!m_interactive)
        return;
    saveImage(true);
}

void PluginUI::loadImage(const QString& givenPath, bool project)
{
    // Never two loads, nor a load over a running calculation or save.
    if (!m_interactive || projectThreadRunning())
        return;
    // The collapsed top bar's pop-up would stay over the dialog and the view.
    if (!topRollup->isExpanded() && topRollup->popupWidget()->isVisible()) {
        topRollup->hidePopup();
        processWithoutInput();
    }
    logRecord("PUI.load.0");
    // An unmodified document is replaced without a question. Cancel leaves everything as it is,
    // Save has to succeed before the load goes on, and the remaining answer falls through and
    // gives up the changes.
    if (m_workspace->GetDocument() && m_workspace->IsModified()) {
        const int answer = GUI::askSaveChanges(this, m_fileName);
        processWithoutInput();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save) {
            saveImage(false);
            processWithoutInput();
            // saveImage only starts the thread, so its outcome has to be waited for here. Events
            // are processed between the sleeps to keep the window painted. If the save dialog was
            // cancelled no thread runs, the loop is skipped, and m_saveSucceeded is still false
            // from the start of saveImage.
            while (m_saveThread->isRunning()) {
                QThread::msleep(kWaitSliceMs);
                processWithoutInput();
            }
            // The finish report is queued: take it before reading the outcome.
            m_saveThread->wait();
            processWithoutInput();
            // A cancelled, failed or refused save leaves the work unsaved:
            // loading now would lose it.
            if (!m_saveSucceeded)
                return;
        }
    }
    logRecord("PUI.load.1");
    FileFormatManager* manager = project ? m_nativeFormat : m_allFormats;
    if (!manager)
        return;

    QString path = givenPath;
    // A path that names an existing file is loaded without a dialog. An empty path, a folder or a
    // missing file leads to the dialog, with the path serving at most as a hint for where it
    // starts.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        logRecord("PUI.load.2");
        const QString stored = rootString(kLoadPathKey);
        QString start;
        if (project)
            start = MainWindow::projectStartPath(stored, rootString(kSavePathKey), m_fileName);
        else if (stored.isEmpty())
            start = path;
        else if (!path.isEmpty())
            start = QFileInfo(stored).absolutePath() + QLatin1Char('/') + QFileInfo(path).fileName();
        else
            start = stored;
        // For images the stored folder is joined with the wanted name: stored /a/x.jpg and a
        // missing /b/y.png start the dialog at /a/y.png. Anything but exactly one chosen file
        // leaves path empty, which counts as cancelled below.
        const QStringList chosen = manager->GetOpenFileNames(this, start, 1, QString());
        path = chosen.size() == 1 ? chosen.first() : QString();
        raise();
        activateWindow();
    }
    if (path.isEmpty()) {
        logRecord("load dialog canceled.");
        return;
    }
    logRecord("PUI.load.3");
    // Stored before the load has run, so a file that then fails to load is still where the next
    // dialog starts.
    storeRootString(kLoadPathKey, path);

    if (mainView->GetSplitMode() == 1)
        mainView->SetSplitTabbedIndex(1, true);
    // From here until loadFinishEvent the window refuses another load or a save from the button.
    // No return may be added between this line and the start of the thread, or nothing would make
    // the window interactive again.
    setInteractive(false, true);

    // loadFinishEvent treats a cancelled progress as a failed load, so a cancel left from an
    // earlier run must be cleared before the thread starts.
    m_loadThread->progress().reset();
    m_progressBar->setProgress(&m_loadThread->progress());
    m_progressBar->setButtonMode(1);
    mainView->SetProgressWidget(m_progressBar, kProgressDelayMs);

    // The size of the open document goes to the thread as the expected one; without a document it
    // is an empty size.
    const Document::DocumentData* current = m_workspace->GetDocument().get();
    const ISize expected = current ? ISize{current->GetWidth(), current->GetHeight()} : ISize{};
    // Paint the busy window now: a paint waiting until the thread has taken
    // every worker for the Lab copy held the event loop for over 100 ms.
    if (GPU::GPUWidget* view = mainView->GetGPUWidget())
        view->repaint();
    m_loadThread->prepare(path, manager, m_data.get(), expected);
    m_loadThread->start(QThread::InheritPriority);
    logRecord("load thread run");
}

void PluginUI::loadFinishEvent()
{
    // While the window closes, nothing here may touch the view or the workspace any more; the
    // result stays with the thread.
    if (m_closing)
        return;
    mainView->SetProgressWidget(nullptr, kProgressDelayMs);
    const bool labReady = m_loadThread->labReady();
    const bool cancelled = m_loadThread->progress().isCancelled();
    // A load that finished its work but was cancelled late is still thrown away: both conditions
    // must hold before anything of the window's document is replaced.
    const bool ok = labReady && !cancelled;
    QString message;
    if (ok) {
        logRecord("PUI.load.6");
        m_fileName = QFileInfo(m_loadThread->manager()->lastLoadedPath()).fileName();
        Document::DocumentList& list = m_loadThread->documents();
        const int index = list.snapshots.currentIndex();
        auto& pair = list.snapshots.documents[std::size_t(index)];
        // The list gives up its reference while the layers are added through d, and doc keeps the
        // document alive meanwhile. The finished document goes back into the same pair further
        // down.
        Document::DocumentData::ptr_t doc(Document::DocumentData::FromHistory(pair.first));
        pair.first.reset();
        Document::DocumentData* d = doc.detach();

        const ClassifyLayers& layers = m_loadThread->layers();
        // The layer tags must be taken over before the two checks below: these read them to see
        // which helper layers the project lacks, and to place the new layers.
        m_data->foregroundTag = layers.Foreground;
        m_data->backgroundTag = layers.Background;
        m_data->backgroundColorId = layers.Background_Color;
        m_data->originalTag = layers.Original;
        m_data->backgroundOriginalId = layers.Background_Original;

        const DataStorage::ChannelSet docSet = d->GetChannels();
        // An id of 0 means that the project has no such layer. An invisible one of size 0 x 0 is
        // added in its place, so that the id is set from here on without a full plane being
        // allocated.
        if (!m_data->backgroundOriginalId) {
            auto* layer = new Document::RasterLayer;
            layer->SetPixels(Document::PlanePtr::make(
                DataStorage::PixelPlane(docSet, d->GetElementType(), ISize{0, 0}, d->GetProfile())));
            layer->SetBlendChannels(docSet);
            layer->SetCombiner(Document::LayerCombiner::ptr_t(new Document::LayerCombiner));
            layer->SetVisible(false);
            layer->SetName(QLatin1String(MainWindow::kBackgroundOriginalLayerName));
            Document::Layer::ptr_t added(layer);
            m_data->backgroundOriginalId = d->AddLayer(added, 0, m_data->foregroundTag, 2);
        }

        // Has to come before the background colour layer is made: it may replace
        // m_backgroundColor, and a missing layer is filled with that colour. It also sets the view
        // mode that is saved on the next lines.
        applyProjectData(list.privateData.get());
        // Opening the document announces a change that realigns the mode
        // with the old document's channels: keep the project's own.
        const int restoredMode = m_viewMode;

        if (!m_data->backgroundColorId) {
            // Unlike the empty layer above, this one covers the whole document and is visible,
            // since its colour is part of what the user sees.
            const ISize size{d->GetWidth(), d->GetHeight()};
            DataStorage::PixelPlane colour(docSet, d->GetElementType(), size, d->GetProfile());
            DataStorage::fillRectColor(colour, colour.rect(), DataStorage::ColorExchange(m_backgroundColor));
            auto* layer = new Document::RasterLayer;
            layer->SetPixels(Document::PlanePtr::make(colour));
            layer->SetBlendChannels(docSet);
            layer->SetCombiner(Document::LayerCombiner::ptr_t(new Document::LayerCombiner));
            layer->SetVisible(true);
            layer->SetName(QLatin1String(MainWindow::kBackgroundColorLayerName));
            Document::Layer::ptr_t added(layer);
            m_data->backgroundColorId = d->AddLayer(added, 0, m_data->backgroundTag, 2);
        }

        // The window's source image is refilled from the project's own original layer, so later
        // calculations start from the loaded picture. The profile is set separately and comes from
        // the document.
        DataStorage::PixelPlane original(*d->FindLayer(m_data->originalTag)->GetPixels());
        m_data->source().assign(original);
        m_data->source().setProfile(d->GetProfile());

        // The pair takes the document over before doc lets go; in the other order d could lose its
        // last owner between the two lines.
        pair.first = Document::UndoTreeDocument::ptr_t(d);
        doc.reset();
        m_workspace->SetDocuments(list.snapshots, m_fileName, true);

        // Comes after SetDocuments, whose change notice would otherwise override the mode. A
        // negative mode, which stands for none chosen, becomes 0.
        setViewMode(restoredMode < 0 ? 0 : restoredMode);
        logRecord("PUI.load.8");
        // The title reads path, channels and size from the workspace, so it can only be right
        // after SetDocuments.
        updateWindowTitle();
        QTimer::singleShot(0, this, &PluginUI::zoomInit);
        logRecord("PUI.load.9a");
    } else {
        // A cancel by the user is no failure and gives no message. The text is built now because
        // it reads the path and error from the thread, which are released below.
        if (!cancelled && !m_loadThread->errorText().isEmpty())
            message = MainWindow::loadFailureText(m_loadThread->path(), m_loadThread->errorText());
        logRecord("PUI.load.9b");
    }
    m_loadThread->release();
    // The window is made usable before the message box opens, so the box does not run over a
    // window that still counts as busy.
    setInteractive(true, true);
    rebindSelectionToolLater(*this);
    if (!message.isEmpty())
        MainWindow::showMessageBox(QMessageBox::Information, this, m_productTitle, message, QMessageBox::Ok);
    logRecord(ok ? "load thread completed." : "load thread failed.");
}

void PluginUI::saveImage(bool project)
{
    logRecord("PUI.save.0");
    // The dialogs and widgets below belong to the window's thread. A call from elsewhere is logged
    // and dropped, and m_saveSucceeded keeps its old value.
    if (QThread::currentThread() != thread()) {
        logRecord("Attempt call saveImage() from other thread");
        return;
    }
    // Cleared before the first of the early returns below, so that loadImage, which waits on a
    // save, reads a refused or cancelled one as not saved. Only saveFinishEvent sets it to true.
    m_saveSucceeded = false;
    if (!m_workspace->GetDocument() || projectThreadRunning())
        return;
    logRecord("PUI.save.1");
    const auto& active = m_workspace->GetActiveLayers().ids;
    // Saving needs exactly one active layer with a real id; with none, several or id 0 the call
    // ends silently.
    if (active.size() != 1 || active.front() == 0)
        return;
    logRecord("PUI.save.3");
    FileFormatManager* manager = project ? m_nativeFormat : m_allFormats;
    if (!manager)
        return;

    const QString savePath = rootString(kSavePathKey);
    const QString loadPath = rootString(kLoadPathKey);
    const Document::PlanePtr& rendered = m_workspace->GetCompositePlane(2);
    // Copied out of the reference into a plane of its own; when nothing has been rendered, an
    // empty plane stands in.
    const DataStorage::PixelPlane composite = rendered ? *rendered : DataStorage::PixelPlane();

    Document::FileFormat::SaveRequestPtr request;
    if (project) {
        Document::DocumentList list;
        m_workspace->GetDocuments(list.snapshots);
        fillProjectData(list);
        request = manager->SaveDocumentDialog(this, MainWindow::proposedProjectPath(savePath, loadPath, m_fileName),
                                              list, composite, QString());
    } else {
        QString path = MainWindow::proposedSavePath(savePath, loadPath, m_fileName);
        // The proposed name turns to PNG when the picture has translucent pixels or the manager
        // cannot write the suffix: cat.jpg with a soft edge is proposed as cat.png. The user can
        // still choose otherwise in the dialog.
        if (DataStorage::hasTranslucentAlpha(composite) || !manager->supportsSuffix(QFileInfo(path).suffix(), 1))
            path = MainWindow::replaceSuffix(path, QStringLiteral(".png"));
        Document::MetaData::ptr_t metadata = m_workspace->GetDocument()->GetMetaData();
        // Colours and tool settings of the project do not belong in an exported image. The section
        // is removed from a copy, because the document still needs its own metadata unchanged.
        if (metadata && metadata->HasSection(MainWindow::kProjectSection)) {
            metadata = Document::MetaData::ptr_t(new Document::MetaData(*metadata));
            metadata.data()->RemoveSection(MainWindow::kProjectSection);
        }
        request = manager->SavePlaneDialog(this, path, composite, metadata.get(), QString(), 0);
    }
    raise();
    activateWindow();
    if (!request) {
        // No thread was started, so no finish event follows. The cancelled progress and the
        // cleared m_saveSucceeded are what is left to show that nothing was saved.
        m_saveThread->progress().cancel();
        logRecord("save dialog canceled.");
        return;
    }
    // The target is remembered once the dialog is accepted, whether or not the writing then
    // succeeds.
    storeRootString(kSavePathKey, request->targetPath());
    setInteractive(false, true);
    m_saveThread->progress().reset();
    m_progressBar->setProgress(&m_saveThread->progress());
    m_progressBar->setButtonMode(1);
    mainView->SetProgressWidget(m_progressBar, kProgressDelayMs);
    m_saveThread->prepare(manager, request);
    m_saveThread->start(QThread::InheritPriority);
    logRecord("save thread run");
}

void PluginUI::saveFinishEvent()
{
    if (m_closing)
        return;
    mainView->SetProgressWidget(nullptr, kProgressDelayMs);
    const bool saved = m_saveThread->result();
    const bool cancelled = m_saveThread->progress().isCancelled();
    // A save that was cancelled does not count as saved even if the thread reports a result, so
    // the document stays modified.
    const bool ok = saved && !cancelled;
    m_saveSucceeded = ok;
    if (!ok) {
        // The error text is read from the manager here, before release lets the thread's data go.
        // A cancelled save stays silent.
        if (!cancelled && m_saveThread->manager())
            MainWindow::showMessageBox(
                QMessageBox::Information, this, m_productTitle,
                MainWindow::saveFailureText(m_saveThread->targetPath(), m_saveThread->manager()->lastError()),
                QMessageBox::Ok);
    } else {
        m_workspace->SaveFinished(m_fileName);
    }
    m_saveThread->release();
    setInteractive(true, true);
    logRecord(ok ? "save thread completed." : "save thread failed.");
}

bool PluginUI::writeProjectNow(const QString& path, QString* error)
{
    using namespace Orvik::Document::FileFormat;
    // Writes the project on the calling thread, with no dialog and no progress bar, and returns
    // when the file is written or has failed. error must not be null; it is filled only when the
    // result is false.
    if (!m_nativeFormat || !m_workspace->GetDocument()) {
        *error = textBadFileFormat();
        return false;
    }
    Document::DocumentList list;
    m_workspace->GetDocuments(list.snapshots);
    fillProjectData(list);
    const Document::PlanePtr& rendered = m_workspace->GetCompositePlane(2);
    const DataStorage::PixelPlane composite = rendered ? *rendered : DataStorage::PixelPlane();
    // The format is picked by the longer side: a composite of 3000 x 2000 asks for one that can
    // take 3000.
    const auto side = std::uint32_t(std::max(composite.width(), composite.height()));
    FileFormatBase* format = m_nativeFormat->pickFormat(QStringLiteral("orvik"), 1, side, true);
    SaveOptionsRef options;
    if (format)
        options = format->CreateSaveOptions(colorModelOfSet(composite.getChannels()), composite.getColorType(),
                                            composite.size(), 0x7FFFFFFF, 0, QString());
    // Covers both failures, no format for this size and a format that made no options, since
    // options stays empty in either case.
    if (!options) {
        *error = textBadFileFormat();
        return false;
    }
    // The options must be filled with the document and the target name before SaveRequest wraps
    // them for the manager.
    auto* request = const_cast<FileSaveOptionsBase*>(options.data());
    format->PrepareSaveFromDocument(request, list, composite);
    request->m_FileName = path;
    if (!m_nativeFormat->Save(std::make_shared<SaveRequest>(options), nullptr)) {
        *error = m_nativeFormat->lastError();
        return false;
    }
    return true;
}

void PluginUI::hostHasGone(std::chrono::milliseconds limit)
{
    // A save or load under way decides what is still unsaved.
    while (projectThreadRunning()) {
        QThread::msleep(kWaitSliceMs);
        processWithoutInput();
    }
    processWithoutInput();
    if (!m_nativeFormat || !m_workspace->GetDocument() || !m_workspace->IsModified()) {
        OXB::rpc_timed_error_box(limit, "%s", kHostGone);
        return;
    }
    QString folder = MainWindow::startFolder(rootString(kSavePathKey), rootString(kLoadPathKey), m_fileName);
    // The last used folder may be gone or read-only by now, for instance on a removed drive; the
    // user's documents folder is then the fallback.
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    const QString path =
        freePath(folder + QLatin1Char('/') + MainWindow::documentBaseName(m_fileName) + QStringLiteral(".orvik"));

    // Whole seconds left, rounded up: the box says 1 until it closes.
    const auto secondsLeft = [](qint64 ms) { return std::max<qint64>(1, (ms + 999) / 1000); };
    // Both values go into one arg call, which replaces the places in a single pass: a path that
    // itself contains %2 is left alone.
    const auto question = [&path](qint64 seconds) {
        return QString::fromLatin1(kHostGone) + QStringLiteral("\n\n") +
               trWindow("The window has to close, and its changes have not been saved. "
                        "Save them as the project\n%1\nfirst?\n\nUnanswered, they are saved there "
                        "in %2 seconds.")
                   .arg(QDir::toNativeSeparators(path), QString::number(seconds));
    };
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), question(secondsLeft(limit.count())),
                    QMessageBox::Save | QMessageBox::Discard, this);
    box.button(QMessageBox::Save)->setText(trWindow("Save Project"));
    box.button(QMessageBox::Discard)->setText(trWindow("Close without saving"));
    box.setDefaultButton(QMessageBox::Save);
    bool unanswered = false;
    QTimer limitTimer;
    QTimer countdown;
    QElapsedTimer sinceShown;
    // Outside the block below: the ticks call it while the box runs.
    const auto schedule = [&countdown, &secondsLeft](qint64 remaining) {
        // Waits just until the shown number changes: with 10500 ms left 11 is shown and the next
        // tick comes after 500 ms, when 10 is due; from then on the waits are 1000 ms. At one
        // second there is nothing left to count and the timer is not started again.
        const qint64 seconds = secondsLeft(remaining);
        if (seconds > 1)
            countdown.start(int(std::max<qint64>(1, remaining - (seconds - 1) * 1000)));
    };
    if (limit.count() > 0) {
        limitTimer.setSingleShot(true);
        // QTimer takes an int, so a limit beyond INT_MAX milliseconds is cut to that instead of
        // overflowing.
        limitTimer.setInterval(int(std::min<std::chrono::milliseconds::rep>(limit.count(), INT_MAX)));
        connect(&limitTimer, &QTimer::timeout, &box, [&box, &unanswered] {
            // The flag is what tells a timeout from an answer, so the code after exec does not
            // depend on the value that done passes on.
            unanswered = true;
            box.done(QMessageBox::Save);
        });
        // Each tick falls where the shown number drops; the time is read again
        // every time, so a late or early tick only delays or repeats a number.
        countdown.setSingleShot(true);
        countdown.setTimerType(Qt::PreciseTimer);
        connect(&countdown, &QTimer::timeout, &box, [&] {
            const qint64 remaining = limit.count() - sinceShown.elapsed();
            box.setText(question(secondsLeft(remaining)));
            schedule(remaining);
        });
        sinceShown.start();
        limitTimer.start();
        schedule(limit.count());
    }
    const int answer = box.exec();
    // The single-shot timers may still be pending after an early answer. Their slots write to the
    // box and end it, which must not happen in an event loop run further down.
    countdown.stop();
    limitTimer.stop();
    // Silence counts as Save: the work is dropped only if the user gave another answer before the
    // limit.
    if (answer != QMessageBox::Save && !unanswered) {
        OXB::rpc_error("The unsaved work was dropped\n");
        return;
    }
    QString error;
    if (writeProjectNow(path, &error)) {
        OXB::rpc_error("The unsaved work was saved as %s\n", path.toLocal8Bit().constData());
        return;
    }
    // The work could not be written, so the box names the path and the reason; it too is bound by
    // the limit, as there may be nobody to close it.
    OXB::rpc_timed_error_box(limit, "%s",
                             trWindow("The project %1 could not be saved:\n%2")
                                 .arg(QDir::toNativeSeparators(path), error)
                                 .toLocal8Bit()
                                 .constData());
}

// ---- the private section

void PluginUI::applyProjectData(const Document::MetaData* privateData)
{
    // A file without the private section leaves colours, tool settings and view mode as they are
    // in the window.
    if (!privateData || !privateData->HasSection(MainWindow::kProjectSection))
        return;
    const Document::MetaDataSection& section = *privateData->GetSection(MainWindow::kProjectSection);

    // One list present means that both are set: the missing one gets two invalid values, so the
    // old project's colours do not linger beside the new ones. With neither present the current
    // colours stay.
    if (section.HasSubsection(kListSections[0]) || section.HasSubsection(kListSections[1])) {
        for (int i = 0; i < 2; ++i) {
            QVariantList values{QVariant(), QVariant()};
            if (const Document::MetaDataSection* list = section.FindSubsection(kListSections[i]).get())
                values = {list->GetValue("(value)"), list->GetValue("(stats)")};
            // The list's own reader skips malformed entries and keeps five.
            setStep3Colors(kListKeys, values, i == 0);
        }
    }

    if (const Document::MetaDataSection* params = section.FindSubsection("ToolParams").get()) {
        for (MainWindow::ToolList& list : m_registry->modes) {
            for (MainWindow::ToolEntry& entry : list) {
                if (!entry.hasParameters())
                    continue;
                // Tool 12 is looked up as Tool_12. fillProjectData builds the same name, and the
                // two must stay alike or saved settings are no longer found.
                const QByteArray name = QByteArrayLiteral("Tool_") + QByteArray::number(entry.toolId);
                const Document::MetaDataSection* tool = params->FindSubsection(name).get();
                if (!tool)
                    continue;
                MainWindow::restoreToolParameters(entry, *tool);
                // An active entry's tool object works with its own live parameters, so restoring
                // the entry alone would not reach it. The id goes first, so that the tool takes
                // the parameters as those of this entry.
                if (entry.active) {
                    entry.tool->setToolId(entry.toolId);
                    entry.tool->setToolParameters(entry.parameters);
                }
            }
        }
    }

    if (const Document::MetaDataSection* back = section.FindSubsection("BackParams").get()) {
        const QVariant colour = back->GetValue("backColor");
        if (colour.canConvert<QColor>() && colour.value<QColor>().isValid()) {
            m_backgroundColor = colour.value<QColor>();
            // Only the display is to follow; a signal from here would pass for a new choice by the
            // user. The earlier blocking state is put back rather than simply set to false.
            const bool blocked = btnPopupColor->blockSignals(true);
            btnPopupColor->setColor(m_backgroundColor);
            btnPopupColor->blockSignals(blocked);
            // The view button with id 1 wears the background colour itself, so its palette has to
            // follow the restored one.
            if (QAbstractButton* colourMode = m_viewButtons ? m_viewButtons->button(1) : nullptr) {
                QPalette palette = colourMode->palette();
                for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
                    palette.setBrush(role, m_backgroundColor);
                colourMode->setPalette(palette);
            }
        }
        // A missing or unreadable value leaves isInt false and m_viewMode untouched. Otherwise 3
        // stays 3, while 5 and -1 both become 0.
        bool isInt = false;
        const int mode = back->GetValue("viewMode").toInt(&isInt);
        // Only the four modes exist; anything else shows the cut-out.
        if (isInt)
            m_viewMode = mode >= 0 && mode <= 3 ? mode : 0;
    }
}

void PluginUI::fillProjectData(Document::DocumentList& documents)
{
    Document::MetaData::ptr_t& slot = documents.privateData;
    // The list may come without private data; it is created on demand, and an existing one is
    // edited with its other sections kept.
    if (!slot)
        slot = Document::MetaData::ptr_t(new Document::MetaData);
    Document::MetaDataSection::ptr_t& sectionSlot = slot.detach()->SectionForEdit(MainWindow::kProjectSection);
    Document::MetaDataSection* section = sectionSlot.detach();

    for (int i = 0; i < 2; ++i) {
        const bool keep = i == 0;
        QStringList names;
        QVariantList values;
        getStep3Colors(names, values, keep);
        const QTreeWidget* tree = keep ? treeKeep : treeDrop;
        // An empty list is removed rather than skipped, so that a section left from an earlier
        // save does not bring back colours the user has deleted.
        if (tree->topLevelItemCount() == 0 || names.size() < 2) {
            section->RemoveSubsection(kListSections[i]);
            continue;
        }
        Document::MetaDataSection* list = section->SubsectionForEdit(kListSections[i]).detach();
        // Relies on getStep3Colors returning at least two values along with the two names; only
        // the number of names is checked above.
        for (int k = 0; k < 2; ++k)
            list->SetValue(names[k].toUtf8(), values[k]);
    }

    Document::MetaDataSection* params = section->SubsectionForEdit("ToolParams").detach();
    for (MainWindow::ToolList& list : m_registry->modes) {
        for (MainWindow::ToolEntry& entry : list) {
            if (!entry.hasParameters())
                continue;
            // For inactive tools the registry's map is current. The active tool may have been
            // changed since, so its live values are read over the copy, and the registry entry
            // itself is not altered by saving.
            ToolParameterMap copy = entry.parameters;
            if (entry.active) {
                entry.tool->setToolId(entry.toolId);
                entry.tool->getToolParameters(copy);
            }
            const QByteArray name = QByteArrayLiteral("Tool_") + QByteArray::number(entry.toolId);
            Document::MetaDataSection* tool = params->SubsectionForEdit(name).detach();
            for (auto it = copy.cbegin(); it != copy.cend(); ++it)
                tool->SetValue(it.key().toUtf8(), it.value());
        }
    }

    Document::MetaDataSection* back = section->SubsectionForEdit("BackParams").detach();
    back->SetValue("backColor", m_backgroundColor);
    // Modes 2 and 3 are not kept: a project saved in either opens in mode 0, while mode 1 is
    // stored as 1.
    back->SetValue("viewMode", m_viewMode == 2 || m_viewMode == 3 ? 0 : m_viewMode);
}

void PluginUI::updateWindowTitle()
{
    QString title = QStringLiteral("%1 %2 v.%3")
                        .arg(ProductInfo::vendorName(), ProductInfo::productName(), ProductInfo::shortVersion());
    // Without a document the title is only vendor, product and version.
    if (const Document::DocumentData* d = m_workspace->GetDocument().get())
        title += MainWindow::documentTitleSuffix(m_workspace->FilePath(), d->GetChannels().bits(), d->GetElementType(),
                                                 d->GetWidth(), d->GetHeight());
    setWindowTitle(title);
}
