/*
 * Takes a shape posted on the GUI thread through a work thread and back into the document's
 * selection. RunLocked hands a post to AcceptRequest, which copies it to m_posted; TakeWork moves
 * that copy to m_job, and DoWork draws it into m_mask and reports by number to
 * SignalFromWorkThread. The GUI side prepares the mask and opens the transaction on the first
 * report, and merges or rolls back on the last. DoWork reads m_mask right after its first report,
 * so it counts on StartOperation having finished by then.
 */
#include "tools/selection/ShapeSelectionJob.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/ProgressWeights.h"
#include "tools/selection/ShapeRaster.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace Orvik {

using DataStorage::DataChannel;

namespace {

// A post: the shape and the mode, settings taken on the GUI thread.
struct ShapePost {
    const DRect* box = nullptr;
    const std::vector<DPoint>* vertices = nullptr;
    int mode = 0;
};

// Rounds towards minus infinity, where a plain cast would round towards zero: -0.5 gives -1, not
// 0.
IPoint flooredOffset(const DPoint& p) { return {int(std::floor(p.x)), int(std::floor(p.y))}; }

} // namespace

ShapeSelectionJob::ShapeSelectionJob(int kind, QObject* parent)
    : QObject(parent), m_kind(std::clamp(kind, 0, 3))
{
    // SLOT turns the signature into text that is looked up at run time, so a change to the slot's
    // name or parameters must be repeated here; the compiler does not notice a mismatch.
    Start(this, SLOT(SignalFromWorkThread(int, const void*)), true, QThread::NormalPriority);
}

ShapeSelectionJob::~ShapeSelectionJob()
{
    // The thread calls our overrides: it must end before the members go.
    Stop();
}

void ShapeSelectionJob::setUndoName(const QString& name, const QString& icon)
{
    m_undoName = name;
    m_undoIcon = icon;
}

void ShapeSelectionJob::setFeather(int radius) { m_feather = std::clamp(radius, 0, kMaxFeather); }

void ShapeSelectionJob::postRect(const DRect& box, int mode)
{
    ShapePost post;
    post.box = &box;
    post.mode = mode;
    // The post borrows the caller's box by address and lives on this stack frame, so AcceptRequest
    // has to copy it before RunLocked returns.
    RunLocked(&post);
}

void ShapeSelectionJob::postVertices(const std::vector<DPoint>& vertices, int mode)
{
    ShapePost post;
    post.vertices = &vertices;
    post.mode = mode;
    RunLocked(&post);
}

// Copies the post and the settings of this moment into m_posted. A post of the wrong sort for
// m_kind, or an empty vertex list, is ignored and leaves an earlier waiting shape in place; an
// accepted one replaces it, so the last post wins.
void ShapeSelectionJob::AcceptRequest(const void* request)
{
    const auto& post = *static_cast<const ShapePost*>(request);
    Input in;
    in.mode = std::clamp(post.mode, 0, 3);
    in.feather = m_feather;
    in.antialias = m_antialias;
    if (m_kind <= 1) {
        if (!post.box)
            return;
        in.box = *post.box;
    } else {
        if (!post.vertices || post.vertices->empty())
            return;
        in.vertices = *post.vertices;
        const DPoint first = in.vertices.front();
        // Points (0,0), (10,0), (10,10) get (0,0) appended; a single point already equals its own
        // first point and stays alone.
        if (in.vertices.back().x != first.x || in.vertices.back().y != first.y)
            in.vertices.push_back(first);
    }
    m_posted = std::move(in);
    m_hasPosted = true;
}

bool ShapeSelectionJob::TakeWork()
{
    if (!m_hasPosted)
        return false;
    m_job = std::move(m_posted);
    m_posted = Input();
    // Cleared before the shape is checked, so a box without area, such as left 10 and right 10, is
    // used up and not offered again.
    m_hasPosted = false;
    if (m_kind <= 1)
        return m_job.box.left < m_job.box.right && m_job.box.top < m_job.box.bottom;
    return !m_job.vertices.empty();
}

void ShapeSelectionJob::DoWork()
{
    DataStorage::ProgressData& progress = Progress();
    // The bar appears only when the job outlasts the window's delay.
    const bool started = IsEnabled();
    if (started) {
        SignalToGUI(-1, nullptr);
        SignalToGUI(3, nullptr);
    }
    // Without this a skipped raster would leave the previous job's rectangle to be merged.
    m_dirty = IRect();
    DataStorage::ProgressWeights weights;
    weights.add(QStringLiteral("fillShape"), 0.5);
    weights.add(QStringLiteral("bluring"), m_job.feather >= 1 ? 0.5 : 0.0);
    progress.beginPhase(weights.fraction(QStringLiteral("fillShape")));

    // Nothing to draw into when the document went away before the start.
    if (m_mask.width() > 0 && m_mask.height() > 0) {
        switch (m_kind) {
        case 0:
            m_dirty = ShapeRaster::rasterRectangle(m_mask, m_job.box, &progress);
            break;
        case 1:
            m_dirty = ShapeRaster::rasterEllipse(m_mask, m_job.box, m_job.antialias, &progress);
            break;
        default:
            m_dirty = ShapeRaster::rasterPolygon(m_mask, m_job.vertices, m_job.antialias);
            break;
        }
    }
    // The geometry is no longer needed, but m_job.mode must survive: FinishOperation reads it on
    // the GUI thread.
    m_job.box = DRect();
    m_job.vertices.clear();

    if (IsEnabled() && !m_dirty.isEmpty() && m_job.feather > 0 && !progress.isCancelled()) {
        progress.beginPhase(weights.fraction(QStringLiteral("bluring")));
        m_dirty = ShapeRaster::featherMask(m_mask, m_dirty, m_job.feather, &progress);
    }
    // A cancelled blur leaves a half-feathered mask: never merge it.
    const bool result = IsEnabled() && !m_dirty.isEmpty() && !progress.isCancelled();
    if (started)
        SignalToGUI(4, nullptr);
    // Sent even when the job was disabled at the start, so finishSignals is still reached although
    // no transaction was opened.
    SignalToGUI(result ? -2 : -3, nullptr);
}

void ShapeSelectionJob::cancelJob()
{
    Progress().cancel();
    // Work stays off until the waiting shape is cleared; switched on earlier, the thread could
    // still take the shape being dropped.
    SetRunning(false);
    if (std::mutex* mutex = GetMutex()) {
        std::lock_guard<std::mutex> lock(*mutex);
        m_posted = Input();
        m_hasPosted = false;
    }
    SetRunning(true);
}

void ShapeSelectionJob::SignalFromWorkThread(int tag, const void*)
{
    switch (tag) {
    case -1:
        StartOperation();
        break;
    case -2:
        FinishOperation();
        break;
    case -3:
        CancelOperation();
        break;
    case 3:
    case 4:
        if (onProgressBar)
            onProgressBar(tag == 3);
        break;
    default:
        break;
    }
}

void ShapeSelectionJob::StartOperation()
{
    m_busy = true;
    const Document::DocumentData* doc = m_workspace ? m_workspace->GetDocument().get() : nullptr;
    const ISize size = doc ? doc->GetSize() : ISize{};
    // A mask of the right size is refilled instead of allocated again. Without a document the size
    // is empty, and DoWork then draws nothing.
    if (m_mask.size() == size) {
        m_mask.fillRect(m_mask.rect(), nullptr);
    } else {
        DataChannel fresh(size, DataStorage::kTypeUInt8);
        m_mask.swap(fresh);
    }
    // Another edit's transaction is not ours to commit or roll back.
    if (doc && !m_workspace->IsInTransaction()) {
        m_workspace->BeginTransaction(m_undoName, m_undoIcon, kBusyCode);
        m_transaction = true;
    }
}

void ShapeSelectionJob::FinishOperation()
{
    // If another edit's transaction was open at the start, m_transaction is false: nothing is
    // merged and just the end is reported.
    if (m_transaction && m_workspace && m_workspace->IsInTransaction()) {
        const int mode = m_job.mode;
        const Document::DocumentData* doc = m_workspace->GetDocument().get();
        const std::uint32_t current = std::uint32_t(m_workspace->GetActiveLayers().activeSelection);
        const Document::Selection* selection = current ? doc->FindSelection(current, false).get() : nullptr;
        IRect bounds;
        IPoint position;
        if (selection) {
            bounds = selection->CurrentBounds();
            position = flooredOffset(selection->GetOffset());
        }
        const bool have = selection && !bounds.isEmpty();
        // The bounds are in the selection channel's own coordinates and m_dirty is in the
        // document's, so they are shifted first: left 10 with offset 5 is compared as 15.
        const ShapeRaster::MergePlan plan =
            ShapeRaster::planShapeMerge(mode, have, bounds.translated(position.x, position.y), m_dirty);
        if (!plan.apply) {
            CancelOperation();
            return;
        }
        Document::Selection::ptr_t out;
        Document::ChannelPtr* slot = m_workspace->SelectionMaskForEdit(out, true, plan.combine);
        if (slot && *slot && out) {
            // Kept content keeps its place; a fresh channel starts at the origin.
            const IPoint at = plan.combine ? flooredOffset(out->GetOffset()) : IPoint{};
            ShapeRaster::mergeShape(*slot->detach(), m_mask, plan, mode, at, bounds);
            out.data()->MarkChanged();
        }
        // Ownership ends before the commit, so a CancelOperation reached from here on would not
        // roll back.
        m_transaction = false;
        m_workspace->ValidateSelectionSource(3);
        m_workspace->Commit();
    }
    finishSignals();
}

void ShapeSelectionJob::CancelOperation()
{
    const bool rollBack = m_transaction && m_workspace && m_workspace->IsInTransaction();
    m_transaction = false;
    if (rollBack)
        m_workspace->CancelTransaction();
    finishSignals();
    if (rollBack && onRolledBack)
        onRolledBack();
}

void ShapeSelectionJob::finishSignals()
{
    // Cleared before the hook runs, so that code called from it finds the job idle.
    m_busy = false;
    if (onFinished)
        onFinished();
}

} // namespace Orvik
