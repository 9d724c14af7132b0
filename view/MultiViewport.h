#pragma once
// Up to two fast viewports ("panes") showing two images of one picture in
// step, for example the edited result (pane 0) and the unedited image
// (pane 1), and a third viewport that draws the line between them. The
// image window's view requests go through here: they act on the active
// pane, and the other pane follows through the active pane's signals, its
// scale multiplied and its pivot divided by the ratio of the image sizes.
// The panes' signals are merged into this object's own. Split modes: 0 one
// pane, 1 tabbed (the current pane only), 2 split (one continuous view
// across both panes around a common pivot), 3 paired (each pane shows the
// whole picture). The layout places the panes; GUI thread only.

#include "storage/Geometry.h"
#include "view/Decoration.h"

#include <QObject>

namespace Orvik::GPU {
class FastViewport;
class GPUWidget;
} // namespace Orvik::GPU

namespace Orvik::DataView {

class MultiViewport : public QObject {
    Q_OBJECT
public:
    // The divider between split panes, in view pixels.
    static constexpr int kDividerWidth = 3;
    // The id of the divider decoration's line shape.
    static constexpr int kDividerLineId = 1;

    explicit MultiViewport(QObject* parent = nullptr);
    ~MultiViewport() override;
    MultiViewport(const MultiViewport&) = delete;
    MultiViewport& operator=(const MultiViewport&) = delete;

    // ---- widget and panes
    void SetWidget(GPU::GPUWidget* widget);
    GPU::GPUWidget* GetWidget() const { return widget_; }
    // Takes ownership of viewport; the old pane is deleted later.
    void SetViewport(int index, GPU::FastViewport* viewport);
    GPU::FastViewport* Viewport(int index) const;
    GPU::FastViewport* CurrentViewport() const;
    int ActiveIndex() const;
    int IndexOf(const GPU::FastViewport* viewport) const;
    GPU::FastViewport* ViewportAt(const IPoint& global, bool includeDivider) const;
    GPU::FastViewport* DividerViewport() const { return divider_; }
    GPU::Decoration& DividerDecoration() { return dividerLine_; }
    int DividerLineId() const { return kDividerLineId; }

    // ---- state the layout keeps here
    int GetSplitMode() const { return mode_; }
    void SetSplitMode(int mode) { mode_ = mode; }
    int GetSplitDirection() const { return direction_; }
    void SetSplitDirection(int direction) { direction_ = direction; }
    bool IsSwapped() const { return swapped_; }
    void SetSwapped(bool swapped) { swapped_ = swapped; }
    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int index) { current_ = index; }
    // Pane 0's share along the split axis, for the current direction.
    double GetDividerPosition() const { return dividerPosition_[direction_ ? 1 : 0]; }
    void SetDividerPosition(double position) { dividerPosition_[direction_ ? 1 : 0] = position; }
    int DriveIndex() const { return drive_; }
    DPoint CommonPivot() const { return common_; }

    // ---- the view of the active pane
    bool HasImage() const;
    ISize GetImageSize() const;
    IRect GetImageRect() const;
    DPoint GetScaledImageSize() const;
    DPoint GetImagePivot() const;
    DPoint GetImageScale() const;
    double GetImageZoom() const;
    ISize GetCombinedSize() const;
    // Both panes' area in pane index's view pixels.
    DRect PaneRect(int index) const;
    // View coordinates are those of the combined area in split mode, unless
    // paneLocal asks for the active pane's own.
    DPoint ImageToView(const DPoint& image, bool paneLocal = false) const;
    DRect MapRectToView(const DRect& image, bool paneLocal = false) const;
    DPoint ViewToImage(const DPoint& view, bool paneLocal = false) const;
    DRect MapRectToImage(const DRect& view, bool paneLocal = false) const;
    DRect VisibleImageRect(bool clip) const;

    // ---- keeping the panes together
    void BeginUpdate() { ++lock_; }
    void EndUpdate();
    // Copies pane source's view (or its requested one) into target, or
    // into both panes for target 2.
    void SyncFrom(int source, int target, bool useRequested);
    void ApplyPendingViews();
    void UpdateCommonPivot(int index);
    // Pane index, about to get paneRect (widget pixels), takes the view of
    // the common pivot as its requested view.
    void SetPanePivot(int index, const ISize& paneSize, const IRect& paneRect);
    void ResetPanMode();
    void EmitViewportMoved() { emit ViewportMoved(GetImagePivot()); }
    void EmitSetBaseImage() { emit SetBaseImage(); }
    void SetMouseTracking(bool on);

signals:
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Orvik::DPoint& imagePivot);
    void ViewportSized(const Orvik::ISize& viewportSize);
    void EffectSchemeChanged(int effect);
    // The owning window restarts its update timer: 100 ms after a click
    // operation, else 30 ms.
    void DeferredUpdate(bool clickOperation);

public slots:
    void Reset();
    void FitRect2Viewport(const Orvik::IRect& imageRect, bool testZoomRange = true);
    void Fit2Viewport(bool testZoomRange = false);
    void FitWidth2Viewport(bool testZoomRange = false);
    void FitHeight2Viewport(bool testZoomRange = false);
    // The flag is ignored: filling is never clamped to the zoom range.
    void FitFilled2Viewport(bool testZoomRange = false);
    void SetImagePivot(const Orvik::DPoint& imagePivot, bool testPivotChange = true);
    void SetImageZoom(double imageZoom, bool testZoomRange = true);
    void SetImagePivotZoom(const Orvik::DPoint& imagePivot, double imageZoom, bool testZoomRange = true);
    void SetImageScale(const Orvik::DPoint& imageScale, bool testZoomRange = true);
    void SetImagePivotScale(const Orvik::DPoint& imagePivot, const Orvik::DPoint& imageScale,
                            bool testZoomRange = true);
    void EmitDefferedUpdate(bool clickOperation) { emit DeferredUpdate(clickOperation); }
    void Repaint(int deferMS);
    void Repaint() { Repaint(0); }
    void OnResizeGPU(int, int) {}
    // The widget is being destroyed: forgotten here; every viewport forgets
    // it by itself.
    void OnDestroyedGPU();

protected slots:
    void OnSetBaseImage();
    void OnImageZoomed(double imageZoom);
    void OnViewportMoved(const Orvik::DPoint& imagePivot);
    void OnViewportSized(const Orvik::ISize& viewportSize);
    void OnEffectSchemeChanged(int effect);

private:
    GPU::FastViewport* ActivePane() const { return Viewport(ActiveIndex()); }
    int SenderIndex() const;
    // Image size of pane a over that of pane b, per axis; (1, 1) unless
    // both have an image.
    DPoint SizeRatio(int a, int b) const;
    // The pane's pivot for the common pivot at pane 0's scale, in the
    // combined area paneArea (the pane's view pixels) of a pane of width w
    // and height h; and the common pivot back from a pane pivot.
    DPoint PanePivotFromCommon(const DPoint& common, const DPoint& scale, const DRect& paneArea,
                               const ISize& paneSize) const;
    static DPoint CommonFromPanePivot(const DPoint& pivot, const DPoint& scale, const DRect& paneArea,
                                      const ISize& paneSize);
    // Pane o's view (pivot, scale) in split mode from the common pivot and
    // pane 0's scale s0, over its current area.
    void SplitView(int o, const DPoint& s0, DPoint& pivot, DPoint& scale) const;
    // The combined area's shift in the active pane's view pixels.
    DPoint CombinedShift(bool paneLocal) const;
    void FollowPane(int bit, double zoom, const DPoint& pivot, const ISize& size);
    void Fit(double zoom, const DPoint& pivot);
    bool FitSizes(ISize& view, ISize& image) const;

    int mode_ = 0;
    int direction_ = 0;
    bool swapped_ = false;
    int current_ = 0;
    int drive_ = 2;
    int lock_ = 0;
    double dividerPosition_[2] = {0.5, 0.5};
    DPoint common_{0, 0};
    int pendingMask_ = 0;
    int pendingSource_ = 2;
    GPU::GPUWidget* widget_ = nullptr;
    GPU::FastViewport* panes_[2] = {nullptr, nullptr};
    GPU::Decoration dividerLine_;
    GPU::FastViewport* divider_ = nullptr;
};

} // namespace Orvik::DataView
