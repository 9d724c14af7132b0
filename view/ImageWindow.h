#pragma once
// The document view the main window embeds and the workspace connects to:
// a frame owning one GPU widget, the multi-viewport with its one or two
// panes, the layout of tabs, scroll bars and zoom box, and the guidelines.
// It offers the view operations as slots, keeps the scroll bars and zoom box
// in step with the view, runs the split modes, shows a progress widget over
// the view, re-emits the view's changes, and routes the GPU widget's input
// to the current tool, a temporary tool, its own hand (Space) or the
// assistant (ImageWindowInput.cpp). GUI thread only.

#include "storage/Geometry.h"
#include "view/HeldInput.h"
#include "view/PenTracker.h"
#include "view/ToolHost.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMouseEvent;
class QTabletEvent;
class QButtonGroup;
class SpinBoxBuster;

namespace Orvik::GPU {
class FastViewport;
class GPUWidget;
} // namespace Orvik::GPU

namespace Orvik::DataView {

class AbstractTool;
class Guidelines;
class ImageWindowLayout;
class MoveTool;
class MultiViewport;
class Navigator;
class ViewAssistant;

class ImageWindow : public QFrame, public ToolHost {
    Q_OBJECT
public:
    // What the window reads of the machine: the event clock (steady
    // milliseconds), the mouse buttons and keyboard modifiers down now and
    // the pointer's screen position. Tests replace them.
    struct Machine {
        std::function<std::int64_t()> clock;
        std::function<std::uint32_t()> buttons;
        std::function<std::uint32_t()> modifiers;
        std::function<QPoint()> pointer;
    };

    explicit ImageWindow(QWidget* parent = nullptr);
    ~ImageWindow() override;

    void SetMachine(const Machine& machine);
    const Machine& GetMachine() const { return machine_; }

    // ---- queries (neutral answers without a multi-viewport)
    GPU::GPUWidget* GetGPUWidget() const override;
    MultiViewport* GetMultiViewport() const { return mv_.get(); }
    GPU::FastViewport* MasterViewport() const override;
    GPU::FastViewport* SlaveViewport() const;
    GPU::FastViewport* Viewport(int index) const;
    GPU::FastViewport* CurrentViewport() const override;
    GPU::FastViewport* ActiveViewport() const;
    int CurrentPaneIndex() const override;
    bool HasImage() const override;
    ISize GetImageSize() const override;
    IRect GetImageRect() const;
    double GetImageZoom() const override;
    DPoint GetImageScale() const;
    DPoint GetImagePivot() const override;
    DRect GetVisibleImageRect(bool clipToImage) const override;
    bool IsScrollable() const;
    bool CanScroll() const;
    DPoint ImageToView(const DPoint& imagePoint) const override;
    DPoint ViewToImage(const DPoint& viewPoint) const override;
    IRect ImageRectToView(const IRect& imageRect) const;
    IRect ViewRectToImage(const IRect& viewRect) const;
    Guidelines* GetGuidelines() const { return guidelines_; }
    QWidget* GetProgressWidget() const override;
    ImageWindowLayout* GetLayout() const { return layout_; }
    int GetSplitMode() const;
    int GetSplitDirection() const;
    int GetSplitTabbedIndex() const;
    bool IsSplitSwapped() const;
    bool IsTemporaryToolActive() const { return temporaryActive_; }
    Navigator* GetNavigator() const { return navigator_; }
    ViewAssistant* GetInternalAssistant() const { return assistant_; }
    MoveTool* Hand() const { return hand_.get(); }

    // ---- what tools ask (ToolHost)
    bool HasPane(int pane) const override { return Viewport(pane) != nullptr; }
    ISize PaneSize(int pane) const override;
    bool PointerInPane(int pane, IPoint* position) const override;
    void ConnectDecoration(int pane, GPU::Decoration* decoration) override;
    void DisconnectDecoration(int pane, GPU::Decoration* decoration) override;
    AbstractTool* CurrentTool() const override { return tool_; }
    AbstractTool* ActiveTemporaryTool() const override { return temporaryActive_ ? temporary_ : nullptr; }
    std::uint32_t SnapKinds() const override;
    bool CanSnap(std::uint32_t kinds) const override;
    DPoint SnapPoint(const DPoint& imagePoint, std::uint32_t kinds, int* snappedX, int* snappedY) override;
    DPoint SnapRect(const DRect& imageRect, std::uint32_t kinds, int* snappedX, int* snappedY) override;
    void HideSnapFeedback() override;

    // ---- tools
    void SetTool(AbstractTool* tool);
    void SetTemporaryTool(AbstractTool* tool);
    void SetInternalAssistant(ViewAssistant* assistant);
    void SetNavigator(Navigator* navigator);
    // Start (n > 0), end with reconciliation (n < 0) or end plainly (n = 0)
    // the hand or any temporary tool.
    void SetHandActive(int n);

    // ---- split modes
    void SetSplitMode(int mode, int dir);
    void SetSplitSwapped(bool swapped);
    void SetSplitTabbedIndex(int index, bool emitSignal);
    void SetPaneTitle(int index, const QString& title);
    void SetClickTogglesTabs(bool on) { clickTogglesTabs_ = on; }
    // While on, in tabbed mode, a left press no tool takes shows the other
    // tab until the release: the user compares the result with the original.
    void SetPressToCompare(bool on) { SetClickTogglesTabs(on); }
    bool PressToCompare() const { return clickTogglesTabs_; }

    // ---- other
    void SetBackgroundColor(const QColor& color);
    void SetProgressWidget(QWidget* widget, int delayMs) override;
    QWidget* ProgressParent() override { return this; }
    void RestartUpdateTimer(bool longDelay) override;
    void RestartTimer(int ms);
    int UpdateTimerId() const { return timerId_; }

public slots:
    void Reset();
    void Fit2Viewport(bool testZoomRange = false);
    void FitWidth2Viewport(bool testZoomRange = false);
    void FitHeight2Viewport(bool testZoomRange = false);
    void FitFilled2Viewport(bool testZoomRange = false);
    void FitRect2Viewport(const IRect& imageRect, bool testZoomRange = true) override;
    void SetImagePivot(const DPoint& imagePivot, bool testPivotChange = true) override;
    void SetImageZoom(double imageZoom, bool testZoomRange = true);
    void SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange = true) override;
    void SetImageScale(const DPoint& imageScale, bool testZoomRange = true);
    void SetImagePivotScale(const DPoint& imagePivot, const DPoint& imageScale, bool testZoomRange = true);

signals:
    void DefferedUpdate();
    void InternalAssistantChanged();
    void SplitModeChanged(int mode);
    void SplitDirectionChanged(int dir);
    void SplitTabbedIndexChanged(int tabIndex);
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Orvik::DPoint& imagePivot);
    void ViewportSized(const Orvik::ISize& viewportSize);
    void NavigatorSized(const Orvik::ISize& viewportSize);
    void EffectSchemeChanged(int effect);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void Retranslate();
    void UpdateViewportX();
    void UpdateViewportY();
    void UpdateScrolls();
    void BeginDragScrolls();
    void EndDragScrolls();
    void NavigatorDestoryed(QObject* object);
    void ShowProgressWidget();
    void onTabClicked(int index, bool emitSignal = true);
    void OnResizeGPU();
    void OnStyleChange();
    void OnSetBaseImage();
    void OnImageZoomed(double zoom);
    void OnViewportMoved(const Orvik::DPoint& pivot);
    void OnViewportSized(const Orvik::ISize& size);
    void OnNavigatorSized(const Orvik::ISize& size);
    void OnMenuSplitDivider(QAction* action);
    void OnZoomBoxChanged();

private:
    friend class ImageWindowRouter;
    void StepZoomBox(int steps);
    int Now() const;
    void DetachFromNavigator(AbstractTool* tool);
    void DetachFromNavigator(ViewAssistant* assistant);
    void AttachToNavigator(AbstractTool* tool);
    void AttachToNavigator(ViewAssistant* assistant);
    bool NavigatorVisible() const;
    void FilterNavigatorEvent(QObject* watched, int type);
    void ReleaseNavigator();
    void ToolsCursor(int state);
    // A view change reaches the tools that take input and the assistant.
    template <typename Call> void TellViewChange(Call&& call);
    // A view operation on the multi-viewport, then the settled-view timer.
    template <typename Op> void ViewOp(Op&& op);

    // ---- input routing (ImageWindowInput.cpp)
    bool TakesInput() const;
    AbstractTool* ToolInCharge() const { return temporaryActive_ ? temporary_ : tool_; }
    bool SetHoveredPane(GPU::FastViewport* pane, const QPoint& globalPos);
    void ClearHoveredPane();
    void RestoreDividerCursor();
    IPoint PointerInPane() const;
    IPoint ToPane(const QPoint& globalPos) const;
    bool FilterGpuEvent(QEvent* event);
    bool OnMousePress(QMouseEvent* e, int time);
    bool OnMouseRelease(QMouseEvent* e, int time);
    bool OnMouseDoubleClick(QMouseEvent* e, int time);
    bool OnMouseMove(QMouseEvent* e, int time);
    bool OnWheel(class QWheelEvent* e, int time);
    bool OnKeyPress(class QKeyEvent* e, int time);
    bool OnKeyRelease(class QKeyEvent* e, int time);
    void OnTablet(QTabletEvent* e, int time);
    bool FilterOtherEvent(QObject* watched, QEvent* event, int time);
    void StartTemporary(AbstractTool* tool);
    void OpenDividerMenu(const QPoint& globalPos);
    bool ToggleTabOnPress(std::uint32_t buttons);
    const PenState* PenFor(int kind, int button, std::uint32_t buttons, int time, bool updateDefault);

    std::unique_ptr<MultiViewport> mv_;
    ImageWindowLayout* layout_ = nullptr;
    Navigator* navigator_ = nullptr; // cleared when it is destroyed
    AbstractTool* tool_ = nullptr;
    ViewAssistant* assistant_ = nullptr;
    int popupCount_ = 0;
    QObject* hovered_ = nullptr; // a pane or the divider viewport
    bool dividerCursor_ = false; // the divider's cursor is shown over a saved one
    int activity_ = 1;
    bool temporaryActive_ = false;
    AbstractTool* temporary_ = nullptr;
    std::unique_ptr<MoveTool> hand_;
    Guidelines* guidelines_ = nullptr;
    HeldInput held_;
    IPoint handStart_;
    int enterBalance_ = 0;
    PenTracker pens_;
    int timerId_ = 0;
    bool scrollDragging_ = false;
    GPU::FastViewport* lastViewport_ = nullptr;
    DPoint lastScale_;
    DRect lastVisible_;
    bool clickTogglesTabs_ = false;
    int tabToggle_ = 0;
    GPU::GPUWidget* gpu_ = nullptr;
    QButtonGroup* tabGroup_ = nullptr;
    SpinBoxBuster* buster_ = nullptr;
    QPointer<QWidget> lastPopupWidget_;
    Machine machine_;
};

} // namespace Orvik::DataView
