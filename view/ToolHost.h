#pragma once
// What a canvas tool reads and asks of the image window it is attached
// to: the GPU widget for cursors, the current pane's view mapping, the
// view operations, which tools are in charge, and the guidelines'
// snapping. The image window implements it; tests use a small fake.
// Positions are pixels of the pane that received the event; the mapping
// queries answer for the current pane. GUI thread only.

#include "storage/Geometry.h"

#include <cstdint>

class QWidget;

namespace Orvik::GPU {
class Decoration;
class FastViewport;
class GPUWidget;
} // namespace Orvik::GPU

namespace Orvik::DataView {

class AbstractTool;

class ToolHost {
public:
    virtual ~ToolHost() = default;

    virtual GPU::GPUWidget* GetGPUWidget() const = 0;
    // Pane 0, and the current pane (null when there is none).
    virtual GPU::FastViewport* MasterViewport() const = 0;
    virtual GPU::FastViewport* CurrentViewport() const = 0;
    // 0 or 1; anything else (the divider, none) has no pane.
    virtual int CurrentPaneIndex() const = 0;
    virtual bool HasImage() const = 0;
    virtual ISize GetImageSize() const = 0;
    virtual double GetImageZoom() const = 0;
    virtual DPoint GetImagePivot() const = 0;
    virtual DRect GetVisibleImageRect(bool clipToImage) const = 0;
    virtual DPoint ImageToView(const DPoint& imagePoint) const = 0;
    virtual DPoint ViewToImage(const DPoint& viewPoint) const = 0;

    virtual bool HasPane(int pane) const = 0;
    // A pane's size in view pixels ((0, 0) when it does not exist).
    virtual ISize PaneSize(int pane) const = 0;
    // The pointer's position in the pane's pixels; true when it lies inside.
    virtual bool PointerInPane(int pane, IPoint* position) const = 0;
    virtual void ConnectDecoration(int pane, GPU::Decoration* decoration) = 0;
    virtual void DisconnectDecoration(int pane, GPU::Decoration* decoration) = 0;

    virtual void SetImagePivot(const DPoint& imagePivot, bool testPivotChange) = 0;
    virtual void SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange) = 0;
    virtual void FitRect2Viewport(const IRect& imageRect, bool testZoomRange) = 0;
    // Report the settled view after 100 ms (longDelay) or 30 ms.
    virtual void RestartUpdateTimer(bool longDelay) = 0;

    virtual AbstractTool* CurrentTool() const = 0;
    // The hand or another temporary tool while it is active, else null.
    virtual AbstractTool* ActiveTemporaryTool() const = 0;

    // Snapping through the window's guidelines: the kinds they offer,
    // whether any of the asked kinds has something to snap to, and the
    // offset that snaps a point or rectangle (writing which axes snapped).
    virtual std::uint32_t SnapKinds() const = 0;
    virtual bool CanSnap(std::uint32_t kinds) const = 0;
    virtual DPoint SnapPoint(const DPoint& imagePoint, std::uint32_t kinds, int* snappedX, int* snappedY) = 0;
    virtual DPoint SnapRect(const DRect& imageRect, std::uint32_t kinds, int* snappedX, int* snappedY) = 0;
    virtual void HideSnapFeedback() = 0;

    // A job's progress widget over the view, shown after the delay (none
    // removes it), and the widget such progress widgets are made for.
    virtual void SetProgressWidget(QWidget* widget, int delayMs) = 0;
    virtual QWidget* GetProgressWidget() const = 0;
    virtual QWidget* ProgressParent() = 0;
};

} // namespace Orvik::DataView
