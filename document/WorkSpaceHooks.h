#pragma once
// What the workspace needs of the objects above the document model: the
// image window it is shown in, and the tool and filter bound to it. The
// view and tool layers implement these; the document model never includes
// them.

#include "storage/Geometry.h"

#include <QVariant>

#include <cstdint>

class QObject;

namespace Orvik::Document {

class WorkSpaceCanvasTool;
class WorkSpaceFilter;
class WorkSpaceNavigator;
class WorkSpaceViewport;

class WorkSpaceWindow {
public:
    virtual ~WorkSpaceWindow() = default;

    virtual DPoint GetResolution() const = 0;
    virtual void SetResolution(const DPoint& resolution) = 0;
    // The guides stored in the document replace the window's.
    virtual void ReloadGuides() = 0;
    // The composite becomes the base image, shown with the channel format;
    // the window's own canvas colour and checkerboard come back.
    virtual void ShowComposite(std::uint32_t channelFormat) = 0;
    // The mask pyramid shown as view item `itemKind` in display style `style`;
    // `selectionChannel` when the working channels include the selection.
    virtual void ShowMaskView(int itemKind, int style, bool selectionChannel) = 0;
    // The active layer's overlay as view item `itemKind`, or hidden.
    virtual void ShowActiveLayerOverlay(bool show, int itemKind) = 0;
    // The canvas tool the window drives with its events; null for none.
    virtual void SetTool(WorkSpaceCanvasTool* tool) { (void)tool; }

    // For ConnectImageWindow: the object that emits the view's changes
    // (EffectSchemeChanged(int), SetBaseImage(), ImageZoomed(double),
    // ViewportMoved(Orvik::DPoint), ViewportSized(Orvik::ISize)), the master
    // pane, and the navigator the window follows (null: none).
    virtual QObject* ViewSignals() { return nullptr; }
    virtual WorkSpaceViewport* MasterView() { return nullptr; }
    virtual void SetNavigator(WorkSpaceNavigator*) {}
    // The bound filter's assistant becomes the window's (null: none); the
    // previous one is told to leave.
    virtual void SetInternalAssistant(WorkSpaceFilter* filter) { (void)filter; }
    // The window's guides may not be edited while locked.
    virtual void SetGuidesLocked(bool locked) { (void)locked; }
    // A critical message with an OK button over the window.
    virtual void ShowCritical(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
    }
};

// A tool or filter bound to the workspace.
class WorkSpaceClient {
public:
    virtual ~WorkSpaceClient() = default;

    // Whether its canvas part is attached to an image window.
    virtual bool IsAttachedToWindow() const = 0;
    // The change bits it subscribes to beyond the workspace's defaults.
    virtual int ChangeMask() const { return 0; }
    virtual void WorkSpaceChanged(int bits) = 0;
    // Behaviour declared by name ("ApplyInitValidations", "SOF_EditId", ...).
    virtual QVariant Property(const char* name) const = 0;
    // A tool whose path the overlay must follow after a commit.
    virtual bool PathOverlayFollows() const { return false; }

    // Its canvas part joins or leaves the window the workspace is shown in.
    virtual void AttachToWindow(WorkSpaceWindow*) {}
    virtual void DetachFromWindow() {}
    // Whether it follows the image size (a filter always does), and the size.
    virtual bool FollowsImageSize() const { return false; }
    virtual void SetImageSize(const ISize&) {}
};

} // namespace Orvik::Document
