#pragma once
// The base of the tools that paint with a circular brush. The GUI thread
// samples pointer motion into stroke events and posts them to the tool's
// own work thread; the work thread walks each batch, calls the derived
// tool's painting (DrawOne, DrawPair, Apply) and reports back through a
// blocking queued connection:
//   -1 a stroke begins (open the transaction, set transactionOpen),
//   -2 a stroke ends (commit or roll back, clear transactionOpen),
//   -3 the batch was interrupted by disabling the thread (roll back),
//   -4 results are ready (copy them into the document).
// Because a report blocks the work thread, every document edit happens on
// the GUI thread while the work thread waits, and every wait of the GUI
// thread for the work thread goes through WaitIdle, which keeps handling
// the reports. Also here: brush size and hardness, the outline that follows
// the pointer, the options panel and the right-click pop-up with their
// size, hardness and defaults controls.

#include "document/WorkJob.h"
#include "storage/Geometry.h"
#include "tools/base/ContextUiEvent.h"
#include "tools/base/MyAbstractTool.h"
#include "view/Decoration.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <vector>

class OrvikParam;
class PowerParam;
class QPushButton;
class QVBoxLayout;

namespace Orvik {

class ThreadTool : public MyAbstractTool, public Document::WorkJobContext {
    Q_OBJECT
public:
    // The unit of work handed to the work thread.
    struct StrokeEvent {
        int toolId = 0;    // selects the brush kind
        int kind = 0;      // kPress, kMove, kRelease
        DPoint point;      // image coordinates, not rounded
        int modifiers = 0; // Qt::KeyboardModifiers
    };
    enum { kPress = 1, kMove = 2, kRelease = 3 };
    // Tags of SignalFromWorkThread.
    enum { kStrokeBegins = -1, kStrokeEnds = -2, kStrokeCancelled = -3, kResultsReady = -4 };
    // Outline shape ids.
    enum { kCross = 1, kHardnessCircle = 2, kSizeCircle = 3 };

    static constexpr int kDefaultMaxSize = 500;
    static constexpr int kDefaultPenSize = 10;
    static constexpr int kDefaultPenHard = 50;
    // Pointer travel between stroke samples, in screen pixels (exclusive).
    static constexpr int kSampleSpacing = 5;

    ThreadTool(bool secondView, QObject* parent);
    ~ThreadTool() override;

    int maxSize() const { return maxSize_; }
    int penSize() const { return penSize_; }
    int penHard() const { return penHard_; }
    bool hardnessShown() const { return hardnessShown_; }
    void setHardnessShown(bool shown);

    bool strokeActive() const { return strokeActive_; }
    bool hasLastPoint() const { return hasLastPoint_; }
    DPoint currentPoint() const { return currentPoint_; }
    // 0 none yet, 1 horizontal (y held), 2 vertical (x held).
    int axisLock() const { return axisLock_; }
    // Written by the derived tool inside its reports; read by the work thread.
    bool transactionOpen() const { return transactionOpen_.load(); }
    // Returns the previous value.
    bool setTransactionOpen(bool open) { return transactionOpen_.exchange(open); }

    GPU::Decoration& Outline() { return outline_; }
    // The panel and the pop-up once built (null before, or once deleted).
    QWidget* paramsUI() const { return panel_; }
    QWidget* contextUI() const { return popup_; }
    GUI::ContextUiEvent* contextFilter() const { return popupFilter_; }
    PowerParam* sizeControl(bool popup) const;
    OrvikParam* hardnessControl(bool popup) const;
    QPushButton* defaultsButton(bool popup) const;

    virtual void setPenParameters(int size, int hardness);
    virtual void UpdateBrushShape();
    virtual void UpdateBrushCursor();
    // On the work thread: the press that starts a stroke, and the segment
    // between two events of it.
    virtual void DrawOne(const StrokeEvent& press) = 0;
    virtual void DrawPair(const StrokeEvent& earlier, const StrokeEvent& later) = 0;
    // On the work thread, after a batch: turns what was drawn into results.
    virtual void Apply(int toolId);
    virtual QWidget* CreateContextUI();

    void getToolParameters(Orvik::ToolParameterMap& map) override;
    void setToolParameters(const Orvik::ToolParameterMap& map) override;
    QWidget* CreateParamsUI() override;

    void AttachWindow(DataView::ToolHost* window) override;
    void DetachWindow() override;
    void UpdateCursor(int state) override;
    void OnImageZoomed(double zoom) override;
    void enterEvent(const IPoint& position) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const DataView::PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const DataView::PenState* pen) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

public slots:
    // Stored as given; the size controls' range follows.
    virtual void setMaxSize(int size);
    // Clamped to 1..maxSize.
    virtual void setPenSize(int size);
    // Clamped to 0..100.
    virtual void setPenHard(int hardness);
    // On the GUI thread, through a blocking queued connection: data is the
    // StrokeEvent concerned, valid during the call only.
    virtual void SignalFromWorkThread(int tag, const void* data) = 0;
    virtual void ExecContextUI();
    virtual void AcceptContextUI(bool ok);
    virtual void Retranslate();
    virtual void setDefaults();

signals:
    void drawed();
    void DefaultsClicked();

protected:
    // Queues one event for the work thread; called under the thread's mutex.
    virtual void PostJob(const StrokeEvent& event);

    void AcceptRequest(const void* request) override;
    bool TakeWork() override;
    void DoWork() override;

    // The window that owns the pop-up (null without a window).
    QWidget* popupParent() const;
    // The layout of the panel or the pop-up, null when it does not exist.
    QVBoxLayout* controlsLayout(bool popup) const;

    QPointer<QWidget> popup_;
    QPointer<QWidget> panel_;
    QPointer<GUI::ContextUiEvent> popupFilter_;
    int savedSize_ = kDefaultPenSize;
    int savedHard_ = kDefaultPenHard;

private:
    struct Controls {
        PowerParam* size = nullptr;
        OrvikParam* hardness = nullptr;
        QPushButton* defaults = nullptr;
    };

    void buildControls(QWidget* parent, QVBoxLayout* layout, Controls& controls);
    // The controls of the panel or the pop-up while it exists.
    const Controls* controls(bool popup) const;
    void placeHardness(bool popup);
    int sizeLinearEnd() const { return maxSize_ <= 200 ? 0 : 100; }
    int pane() const { return secondView() ? 1 : 0; }
    bool viewShowsImage() const;
    bool pointMapsInsideImage(const IPoint& viewPoint) const;
    void moveOutline(const IPoint& viewPoint);
    DPoint constrained(const DPoint& point) const;
    void post(int kind, const DPoint& point, int modifiers);
    void queueContextUI();

    Controls panelControls_;
    Controls popupControls_;
    GPU::Decoration outline_;
    GPU::FastViewport* outlineViewport_ = nullptr;

    IPoint lastScreenPoint_;
    DPoint currentPoint_;
    DPoint anchorPoint_;
    bool hasLastPoint_ = false;
    bool strokeActive_ = false;
    int axisLock_ = 0;

    // Filled on the GUI thread under eventMutex_; the work thread moves
    // them to its own list.
    std::vector<StrokeEvent> pending_;
    std::vector<StrokeEvent> work_;
    std::mutex eventMutex_;
    StrokeEvent previous_;
    std::atomic<bool> transactionOpen_{false};

    int maxSize_ = kDefaultMaxSize;
    int penSize_ = kDefaultPenSize;
    int penHard_ = kDefaultPenHard;
    bool hardnessShown_ = false;
};

} // namespace Orvik
