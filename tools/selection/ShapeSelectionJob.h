#pragma once
// The work job of a shape selection tool: a finished shape is handed over
// on the GUI thread, rasterised and feathered on the job's own work thread
// into a scratch mask of the document's size, and merged into the current
// selection on the GUI thread inside one workspace transaction, which the
// job opens when it starts (report -1) and commits when the result is
// merged (-2) or rolls back when there is none or it was cancelled (-3).
//
// The selection tool owns one job and hands it its workspace, undo name
// and shape settings; what the tool shows on screen around a job travels
// through the two hooks.

#include "document/WorkJob.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace Orvik::Document {
class WorkSpace;
}

namespace Orvik {

class ShapeSelectionJob : public QObject, public Document::WorkJobContext {
    Q_OBJECT
public:
    // The work state a running job shows.
    static constexpr int kBusyCode = 66;
    static constexpr int kMaxFeather = 250;

    // kind: 0 rectangle, 1 ellipse, 2 free lines, 3 polylines.
    explicit ShapeSelectionJob(int kind, QObject* parent = nullptr);
    ~ShapeSelectionJob() override;

    int kind() const { return m_kind; }
    void setWorkSpace(Document::WorkSpace* workspace) { m_workspace = workspace; }
    // The undo step's name and icon.
    void setUndoName(const QString& name, const QString& icon);
    // Taken with each hand-over. The feather is brought into 0..250.
    void setFeather(int radius);
    int feather() const { return m_feather; }
    void setAntialias(bool on) { m_antialias = on; }
    bool antialias() const { return m_antialias; }

    // Hand-overs, in image coordinates. The mode (0 New, 1 Include,
    // 2 Exclude, 3 Intersect) is the one in force now; a later change does
    // not reach this shape. A vertex list is closed when it is not.
    void postRect(const DRect& box, int mode);
    void postVertices(const std::vector<DPoint>& vertices, int mode);

    // Stops a running job (its transaction is rolled back), drops what was
    // handed over and not yet taken, and takes work again.
    void cancelJob();

    // A job has started and its result is not yet merged or discarded.
    bool busy() const { return m_busy; }
    // The rectangle the last job wrote (grown by the feather), document coordinates.
    const IRect& dirtyRect() const { return m_dirty; }
    const DataStorage::DataChannel& shapeMask() const { return m_mask; }

    // Called after every merge or discard (the tool hides its shape and shows
    // the selection again), and after a roll-back (the tool re-reads the selection).
    std::function<void()> onFinished;
    std::function<void()> onRolledBack;
    // Tags 3 and 4, around every started job: show (true) or hide the
    // progress bar over the view.
    std::function<void(bool)> onProgressBar;

public slots:
    void SignalFromWorkThread(int tag, const void* data);

protected:
    void AcceptRequest(const void* request) override;
    bool TakeWork() override;
    void DoWork() override;

private:
    struct Input {
        DRect box;
        std::vector<DPoint> vertices;
        int mode = 0;
        int feather = 0;
        bool antialias = false;
    };

    void StartOperation();
    void FinishOperation();
    void CancelOperation();
    void finishSignals();

    const int m_kind;
    Document::WorkSpace* m_workspace = nullptr;
    QString m_undoName;
    QString m_undoIcon;
    int m_feather = 0;
    bool m_antialias = false;

    Input m_posted;   // under the thread's mutex
    bool m_hasPosted = false;
    Input m_job;      // the work thread's copy
    DataStorage::DataChannel m_mask;
    IRect m_dirty;
    bool m_busy = false;
    bool m_transaction = false; // the open transaction is this job's
};

} // namespace Orvik
