// The workspace's view hookup: the scene graph's composite shown in the
// image window's master pane and in the navigator, the window's view
// changes passed on to the scene graph and the path overlay, and the
// master pane's own colours saved and given back.

#include "document/PathOverlay.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"
#include "document/WorkSpaceViewHooks.h"

namespace Orvik::Document {

namespace {

constexpr int kSchemeCanvas = 3;
constexpr int kSchemeChecker = 1;
constexpr std::uint32_t kSelectionChannel = 0x8000;
constexpr int kValidateLevel = 2;

// How many colour channels a channel set names (ids 1 to 12).
int colourChannelCount(std::uint32_t channels)
{
    int n = 0;
    for (int id = 1; id <= 12; ++id)
        n += (channels >> id) & 1u;
    return n;
}

} // namespace

void WorkSpace::releaseImageWindow()
{
    WorkSpaceWindow* old = window_;
    if (!old)
        return;
    if (filter_)
        filter_->DetachFromWindow();
    else if (tool_)
        tool_->DetachFromWindow();
    if (QObject* source = old->ViewSignals())
        disconnect(source, nullptr, this, nullptr);
    maskViewStyle_ = 4;
    if (WorkSpaceViewport* view = old->MasterView()) {
        if (windowConnected_) {
            // The window's own colours, as it had them or as the user last set them.
            const bool blocked = view->BlockSignals(true);
            view->SetCanvasColor(savedCanvas_);
            view->SetCheckerboard({savedCheckerFirst_, savedCheckerSecond_, savedCheckerSize_});
            view->BlockSignals(blocked);
        }
        DataStorage::DataPyramid* composite = &sceneGraph_->CompositePyramid();
        if (view->IsConnected(&sceneGraph_->WorkingPyramid()))
            view->DisconnectSource(&sceneGraph_->WorkingPyramid());
        if (view->IsConnected(&sceneGraph_->SelectionPyramid()))
            view->DisconnectSource(&sceneGraph_->SelectionPyramid());
        if (view->IsConnected(composite))
            view->DisconnectSource(composite);
        if (pathOverlay_)
            if (OverlayViewport* overlays = view->Overlays())
                pathOverlay_->DetachFromViewport(*overlays);
    }
    sceneGraph_->SetViewport(nullptr);
    old->SetNavigator(nullptr);
    windowConnected_ = false;
}

void WorkSpace::ConnectImageWindow(WorkSpaceWindow* window)
{
    if (window == window_ && (windowConnected_ || !window))
        return; // the same window again changes nothing
    releaseImageWindow();
    window_ = window;
    if (!window)
        return;
    windowConnected_ = true;

    if (QObject* source = window->ViewSignals()) {
        connect(source, SIGNAL(EffectSchemeChanged(int)), this, SLOT(ImageWindowEffectSchemeChanged(int)));
        connect(source, SIGNAL(SetBaseImage()), this, SLOT(ImageWindowSetBaseImage()));
        connect(source, SIGNAL(ImageZoomed(double)), this, SLOT(ImageWindowZoomed(double)));
        connect(source, SIGNAL(ViewportMoved(Orvik::DPoint)), this, SLOT(ImageWindowMoved(Orvik::DPoint)));
        connect(source, SIGNAL(ViewportSized(Orvik::ISize)), this, SLOT(ImageWindowSized(Orvik::ISize)));
    }
    WorkSpaceViewport* view = window->MasterView();
    if (view) {
        savedCanvas_ = view->CanvasColor();
        const WorkSpaceViewport::Checkerboard checker = view->GetCheckerboard();
        savedCheckerFirst_ = checker.first;
        savedCheckerSecond_ = checker.second;
        savedCheckerSize_ = checker.size;
        sceneGraph_->SetViewport(view->SceneView());
        sceneGraph_->Validate(kValidateLevel);
        view->ConnectBase(&sceneGraph_->CompositePyramid(), 1.0f);
    }
    if (document_) {
        updateViewChannels(true);
        sceneGraph_->Validate(kValidateLevel);
        window->ShowComposite(workingChannels_);
        if (sceneGraph_->ViewMode() != 1)
            updateMaskView();
        updateActiveLayerView();
    }
    window->SetNavigator(navigator_);
    if (filter_)
        filter_->AttachToWindow(window);
    else if (tool_)
        tool_->AttachToWindow(window);
    SyncWindowResolution();
    if (pathOverlay_ && view)
        if (OverlayViewport* overlays = view->Overlays())
            pathOverlay_->AttachToViewport(*overlays, 1.0);
    UpdatePathOverlay();
    updatePathOverlayTransform();
}

void WorkSpace::ConnectNavigator(WorkSpaceNavigator* navigator)
{
    if (navigator == navigator_)
        return;
    if (navigator_) {
        if (WorkSpaceViewport* view = navigator_->NavigatorViewport()) {
            for (DataStorage::DataPyramid* p : {&sceneGraph_->CompositePyramid(), &sceneGraph_->SelectionPyramid()})
                if (view->IsConnected(p))
                    view->DisconnectSource(p);
        }
        sceneGraph_->SetNavigatorViewport(nullptr);
        if (window_)
            window_->SetNavigator(nullptr);
    }
    navigator_ = navigator;
    if (!navigator)
        return;
    if (WorkSpaceViewport* view = navigator->NavigatorViewport()) {
        sceneGraph_->SetNavigatorViewport(view);
        sceneGraph_->Validate(kValidateLevel);
        view->ConnectBase(&sceneGraph_->CompositePyramid(), 1.0f);
        if (document_)
            view->ShowChannels(&sceneGraph_->CompositePyramid(), workingChannels_);
    }
    if (window_)
        window_->SetNavigator(navigator);
}

void WorkSpace::ImageWindowEffectSchemeChanged(int effect)
{
    WorkSpaceViewport* view = window_ ? window_->MasterView() : nullptr;
    if (!view)
        return;
    if (effect == kSchemeCanvas) {
        savedCanvas_ = view->CanvasColor();
    } else if (effect == kSchemeChecker) {
        const WorkSpaceViewport::Checkerboard c = view->GetCheckerboard();
        savedCheckerFirst_ = c.first;
        savedCheckerSecond_ = c.second;
        savedCheckerSize_ = c.size;
    }
    if (maskViewStyle_ != 2 && maskViewStyle_ != 3)
        return;
    // A black or white mask view keeps its colour whatever the user picks.
    const QColor mask = maskViewStyle_ == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const bool blocked = view->BlockSignals(true);
    if (workingChannels_ & kSelectionChannel) {
        if (effect == kSchemeCanvas)
            view->SetCanvasColor(mask);
    } else if (colourChannelCount(workingChannels_) == 1 && effect == kSchemeChecker) {
        view->SetCheckerboard({mask, mask, 64});
    }
    view->BlockSignals(blocked);
}

void WorkSpace::ImageWindowSetBaseImage()
{
    UpdatePathOverlay();
    updatePathOverlayTransform();
    if (!window_ || (!tool_ && !filter_))
        return;
    WorkSpaceViewport* view = window_->MasterView();
    const ISize size = view ? view->ImageSize() : ISize{};
    if (tool_ && tool_->FollowsImageSize())
        tool_->SetImageSize(size);
    if (filter_)
        filter_->SetImageSize(size);
}

void WorkSpace::ImageWindowZoomed(double imageZoom)
{
    sceneGraph_->ViewportZoomed(imageZoom);
    updatePathOverlayTransform();
}

void WorkSpace::ImageWindowMoved(const Orvik::DPoint&)
{
    sceneGraph_->ViewportPanned();
    updatePathOverlayTransform();
}

void WorkSpace::ImageWindowSized(const Orvik::ISize&)
{
    sceneGraph_->ViewportPanned();
    updatePathOverlayTransform();
}

void WorkSpace::updatePathOverlayTransform()
{
    if (!pathOverlay_ || overlayFrozen_ || !window_ || !pathOverlay_->Paths())
        return;
    WorkSpaceViewport* view = window_->MasterView();
    if (!view || view->ImageSize().isEmpty())
        return;
    pathOverlay_->SetTransform(view->ImageToViewTransform(), false);
}

} // namespace Orvik::Document
