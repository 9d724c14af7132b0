#pragma once
// The image window, its master pane and the navigator as the workspace
// sees them (the document model's view hooks): the workspace shows its
// composite through these without knowing the view's classes. Owned by
// whoever pairs a window with a workspace (the main window, tests).

#include "document/WorkSpaceHooks.h"
#include "document/WorkSpaceViewHooks.h"
#include "document/scenegraph/SceneViewport.h"

#include <QPointer>

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik::DataView {

class ImageWindow;
class Navigator;

class ViewportLink : public Document::WorkSpaceViewport, public Document::Detail::SceneViewport {
public:
    explicit ViewportLink(GPU::FastViewport* viewport = nullptr);
    void SetViewport(GPU::FastViewport* viewport);
    GPU::FastViewport* Viewport() const;

    QColor CanvasColor() const override;
    void SetCanvasColor(const QColor& color) override;
    Checkerboard GetCheckerboard() const override;
    void SetCheckerboard(const Checkerboard& checkerboard) override;
    bool BlockSignals(bool block) override;
    void ConnectBase(DataStorage::DataPyramid* source, float opacity) override;
    void DisconnectSource(DataStorage::DataPyramid* source) override;
    bool IsConnected(DataStorage::DataPyramid* source) const override;
    void ShowChannels(DataStorage::DataPyramid* source, std::uint32_t channels) override;
    ISize ImageSize() const override;
    DAffineTransform ImageToViewTransform() const override;
    Document::Detail::SceneViewport* SceneView() override { return this; }
    void SetOverlaySources(DataStorage::DataPyramid* mask, DataStorage::DataPyramid* activeLayer) override;
    void KeepOwnColours(const QColor& canvas, const Checkerboard& checkerboard) override;

    double GetScale() const override;
    DRect VisibleImageRect() const override;

    DataStorage::DataPyramid* MaskSource() const;
    DataStorage::DataPyramid* ActiveLayerSource() const;
    // Puts the kept colours back (signals blocked by the caller).
    void RestoreOwnColours();

private:
    QPointer<GPU::FastViewport> viewport_;
    QPointer<DataStorage::DataPyramid> mask_;
    QPointer<DataStorage::DataPyramid> activeLayer_;
    QColor ownCanvas_;
    Checkerboard ownChecker_;
};

class NavigatorLink : public Document::WorkSpaceNavigator {
public:
    explicit NavigatorLink(Navigator* navigator);
    Navigator* GetNavigator() const;
    Document::WorkSpaceViewport* NavigatorViewport() override;

private:
    QPointer<Navigator> navigator_;
    ViewportLink view_;
};

class CanvasToolLink;

class ImageWindowLink : public Document::WorkSpaceWindow {
public:
    explicit ImageWindowLink(ImageWindow* window);
    // The tool it attached leaves the window.
    ~ImageWindowLink() override;
    ImageWindowLink(const ImageWindowLink&) = delete;
    ImageWindowLink& operator=(const ImageWindowLink&) = delete;
    ImageWindow* Window() const;

    DPoint GetResolution() const override { return resolution_; }
    void SetResolution(const DPoint& resolution) override { resolution_ = resolution; }
    // The guides reach the window with the guidelines.
    void ReloadGuides() override {}
    void ShowComposite(std::uint32_t channelFormat) override;
    void ShowMaskView(int itemKind, int style, bool selectionChannel) override;
    void ShowActiveLayerOverlay(bool show, int itemKind) override;
    // The window's current tool becomes the view tool inside a
    // CanvasToolLink; any other canvas tool leaves the window without one.
    void SetTool(Document::WorkSpaceCanvasTool* tool) override;
    CanvasToolLink* CurrentTool() const { return tool_; }
    QObject* ViewSignals() override;
    Document::WorkSpaceViewport* MasterView() override;
    void SetNavigator(Document::WorkSpaceNavigator* navigator) override;
    // A filter that is also a view assistant becomes the window's; any
    // other leaves the window without one.
    void SetInternalAssistant(Document::WorkSpaceFilter* filter) override;
    void SetGuidesLocked(bool locked) override;
    void ShowCritical(const QString& title, const QString& text) override;

private:
    QPointer<ImageWindow> window_;
    ViewportLink master_;
    DPoint resolution_{72, 72};
    CanvasToolLink* tool_ = nullptr;
};

} // namespace Orvik::DataView
