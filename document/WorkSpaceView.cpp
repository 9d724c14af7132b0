// The workspace's view hookup: the scene graph's composite shown in the
// image window's master pane and in the navigator, the window's view
// changes passed on to the scene graph and the path overlay, and the
// master pane's own colours saved and given back.

#include "app/OrvikApplication.h"
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/PathOverlay.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceGuideHooks.h"
#include "document/WorkSpaceHooks.h"
#include "document/WorkSpaceTool.h"
#include "document/WorkSpaceViewHooks.h"

namespace Orvik::Document {

namespace {

// Ties one image window and one navigator to the scene graph. Connecting a window releases the old
// one, saves the new pane's colours, hands over the graph's pyramids and then binds the filter or
// tool and the path overlay; releasing undoes those steps. From then on the window's signals drive
// the slots, which pass zoom and pan to the scene graph before the overlay's transform is
// recomputed. The saved colours, windowConnected_ and maskViewStyle_ carry state between these
// steps.
constexpr int kSchemeCanvas = 3;
constexpr int kSchemeChecker = 1;
// Bit 15, above the colour ids, so colourChannelCount never counts it.
constexpr std::uint32_t kSelectionChannel = 0x8000;
constexpr int kValidateLevel = 2;

// How many colour channels a channel set names (ids 1 to 12).
int colourChannelCount(std::uint32_t channels)
{
    int n = 0;
    // Bit 0 is skipped as well: 0x8006 has bits 1, 2 and 15 set and gives 2.
    for (int id = 1; id <= 12; ++id)
        n += (channels >> id) & 1u;
    return n;
}

std::function<double()>& scaleSource()
{
    static std::function<double()> source;
    return source;
}

// What the workspace saved of the view's own colours, for the view to keep.
void keepOwnColours(WorkSpaceViewport& view, const QColor& canvas, const QColor& first, const QColor& second,
                    int size)
{
    view.KeepOwnColours(canvas, {first, second, size});
}

// The path the overlay may show of a path target and that path's own
// transform: the path (a document path or a vector mask) with its
// placement, else a shapes layer's outline with its content placement.
struct ShownPath {
    PathOverlay::PathsPtr paths;
    Matrix3x3 transform;
    bool fromPath = false;
    bool fromShapes = false;
    bool ofLayer = false;
};

// Path data wins over a shapes layer. With neither, both from flags stay false and callers treat
// the result as nothing to show.
ShownPath shownPath(const PathTarget& target)
{
    ShownPath out;
    // Set before the branches, so a path that belongs to a layer is marked too; UpdatePathOverlay
    // then shows it only on request.
    out.ofLayer = bool(target.layer);
    if (target.pathData) {
        out.fromPath = true;
        out.paths = target.pathData->paths;
        out.transform = target.pathData->GetTransform().matrix;
    } else if (target.layer && target.layer->GetKind() == Layer::KindShapes) {
        if (const auto* shapes = qobject_cast<const ShapesLayer*>(target.layer.get()))
            if (const ShapesLayer::sDataHolder* data = shapes->shapeData.get()) {
                out.fromShapes = true;
                out.paths = data->paths;
                out.transform = data->GetTransform().matrix;
            }
    }
    return out;
}

} // namespace

double InterfaceScale()
{
    if (scaleSource())
        return scaleSource()();
    const OrvikApplication* app = OrvikApplication::instance();
    return app ? app->styleScale() : 1.0;
}

void SetInterfaceScaleSource(std::function<double()> source)
{
    // Takes effect at the next InterfaceScale call; an overlay already attached gets the new scale
    // through WorkSpace::Rescale.
    scaleSource() = std::move(source);
}

// Leaves window_ pointing at the old window; ConnectImageWindow overwrites it straight afterwards.
// navigator_ is kept too, ready for the next window.
void WorkSpace::releaseImageWindow()
{
    WorkSpaceWindow* old = window_;
    if (!old)
        return;
    // The order filter, WorkSpaceTool, other tool must match the attaching chain in
    // ConnectImageWindow, so that what was attached is what gets detached.
    if (filter_)
        filter_->DetachFromWindow();
    else if (dynamic_cast<WorkSpaceTool*>(tool_.get()))
        WorkSpaceTool::AttachToWindow(this, nullptr, old); // the window drives no tool of ours
    else if (tool_)
        tool_->DetachFromWindow();
    // The null signal and null slot act as wildcards, cutting every connection from this source to
    // the workspace at once.
    if (QObject* source = old->ViewSignals())
        disconnect(source, nullptr, this, nullptr);
    // Any value but 2 or 3 stops ImageWindowEffectSchemeChanged from painting a mask colour over
    // the user's.
    maskViewStyle_ = 4;
    if (WorkSpaceViewport* view = old->MasterView()) {
        if (windowConnected_) {
            // The window's own colours, as it had them or as the user last set them.
            const bool blocked = view->BlockSignals(true);
            view->SetCanvasColor(savedCanvas_);
            view->SetCheckerboard({savedCheckerFirst_, savedCheckerSecond_, savedCheckerSize_});
            // Restores the earlier state rather than plain false, so signals that were already
            // blocked stay blocked.
            view->BlockSignals(blocked);
        }
        DataStorage::DataPyramid* composite = &sceneGraph_->CompositePyramid();
        // Only the composite is connected by this code directly. The other two are merely offered
        // through SetOverlaySources, so each is tested before it is disconnected.
        if (view->IsConnected(&sceneGraph_->WorkingPyramid()))
            view->DisconnectSource(&sceneGraph_->WorkingPyramid());
        if (view->IsConnected(&sceneGraph_->SelectionPyramid()))
            view->DisconnectSource(&sceneGraph_->SelectionPyramid());
        if (view->IsConnected(composite))
            view->DisconnectSource(composite);
        view->SetOverlaySources(nullptr, nullptr);
        if (pathOverlay_)
            if (OverlayViewport* overlays = view->Overlays())
                pathOverlay_->DetachFromViewport(*overlays);
    }
    // Runs even without a master pane, so the graph keeps no pointer to the old view.
    sceneGraph_->SetViewport(nullptr);
    old->SetNavigator(nullptr);
    // The old window's guides let go of our guide tool.
    if (guideTool_ && guideWindow_) {
        guideTool_->FollowWindow(nullptr);
        guideWindow_ = nullptr;
    }
    windowConnected_ = false;
}

DataStorage::DataPyramid* WorkSpace::ValidateSelectionSource(int level)
{
    // Levels 0 and 1 return the pyramid as it stands, as does a workspace without a document.
    if (document_ && level > 1)
        sceneGraph_->Validate(level);
    return &sceneGraph_->SelectionPyramid();
}

void WorkSpace::SetLayerVisible(std::uint32_t id, bool visible)
{
    if (!document_ || !id)
        return;
    const Layer::ptr_t& layer = document_->FindLayer(id);
    // An unchanged flag returns early and spares the node update.
    if (!layer || bool(layer->GetFlags() & Layer::Visible) == visible)
        return;
    const_cast<Layer&>(*layer).SetVisible(visible);
    UpdateLayerNode(id, -1);
}

void WorkSpace::ShowDocumentChannels()
{
    const std::uint32_t own = std::uint32_t(sceneGraph_->CompositeChannels()) & Detail::cSceneGraph::kChannelBits;
    // An empty channel set is never applied, and an unchanged one is not set again.
    if (own && sceneGraph_->StateWord() != own)
        SetWorkingChannels(DataStorage::ChannelSet(own));
}

void WorkSpace::ConnectImageWindow(WorkSpaceWindow* window)
{
    // Null while a window is set passes this test and simply releases that window. The same window
    // is connected again if windowConnected_ is false.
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
        // Qt matches these strings at run time and reduces const T& to T, so the slots may take
        // references, but the type names must stay fully qualified as declared.
        connect(source, SIGNAL(ViewportMoved(Orvik::DPoint)), this, SLOT(ImageWindowMoved(Orvik::DPoint)));
        connect(source, SIGNAL(ViewportSized(Orvik::ISize)), this, SLOT(ImageWindowSized(Orvik::ISize)));
    }
    WorkSpaceViewport* view = window->MasterView();
    if (view) {
        // Read before any mask view can paint over this pane, so these are the window's own
        // colours.
        savedCanvas_ = view->CanvasColor();
        const WorkSpaceViewport::Checkerboard checker = view->GetCheckerboard();
        savedCheckerFirst_ = checker.first;
        savedCheckerSecond_ = checker.second;
        savedCheckerSize_ = checker.size;
        keepOwnColours(*view, savedCanvas_, savedCheckerFirst_, savedCheckerSecond_, savedCheckerSize_);
        view->SetOverlaySources(&sceneGraph_->WorkingPyramid(), &sceneGraph_->SelectionPyramid());
        // The viewport goes first so the graph can read its zoom and visible part when validating;
        // the composite is connected only after that.
        sceneGraph_->SetViewport(view->SceneView());
        sceneGraph_->Validate(kValidateLevel);
        view->ConnectBase(&sceneGraph_->CompositePyramid(), 1.0f);
    }
    if (document_) {
        updateViewChannels(true);
        // The earlier validation ran before the channels were updated, so it is repeated before
        // the composite is shown.
        sceneGraph_->Validate(kValidateLevel);
        window->ShowComposite(workingChannels_);
        if (sceneGraph_->ViewMode() != 1)
            updateMaskView();
        updateActiveLayerView();
    }
    window->SetNavigator(navigator_);
    if (filter_)
        filter_->AttachToWindow(window);
    else if (auto* tool = dynamic_cast<WorkSpaceTool*>(tool_.get()))
        WorkSpaceTool::AttachToWindow(this, tool, window);
    else if (tool_)
        tool_->AttachToWindow(window);
    SyncWindowResolution();
    if (pathOverlay_ && view)
        if (OverlayViewport* overlays = view->Overlays())
            pathOverlay_->AttachToViewport(*overlays, InterfaceScale());
    // False forces the update: the path may be unchanged, but the new view has its own transform.
    UpdatePathOverlay(false);
}

void WorkSpace::ConnectNavigator(WorkSpaceNavigator* navigator)
{
    if (navigator == navigator_)
        return;
    if (navigator_) {
        if (WorkSpaceViewport* view = navigator_->NavigatorViewport()) {
            for (DataStorage::DataPyramid* p :
                 {&sceneGraph_->CompositePyramid(), &sceneGraph_->WorkingPyramid(),
                  &sceneGraph_->SelectionPyramid()})
                if (view->IsConnected(p))
                    view->DisconnectSource(p);
        }
        // The graph and the window both drop the old panel before navigator_ is replaced. A null
        // argument ends there, leaving no navigator.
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
    // Only the part that changed is read back. The other may currently show a mask colour, which
    // must not be saved as the user's.
    if (effect == kSchemeCanvas) {
        savedCanvas_ = view->CanvasColor();
    } else if (effect == kSchemeChecker) {
        const WorkSpaceViewport::Checkerboard c = view->GetCheckerboard();
        savedCheckerFirst_ = c.first;
        savedCheckerSecond_ = c.second;
        savedCheckerSize_ = c.size;
    }
    keepOwnColours(*view, savedCanvas_, savedCheckerFirst_, savedCheckerSecond_, savedCheckerSize_);
    if (maskViewStyle_ != 2 && maskViewStyle_ != 3)
        return;
    // A black or white mask view keeps its colour whatever the user picks.
    const QColor mask = maskViewStyle_ == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255);
    // Unblocked, these writes could re-enter this slot and save the mask colour as the user's own.
    const bool blocked = view->BlockSignals(true);
    // The selection is masked through the canvas, a single colour channel through the
    // checkerboard. With style 2, channels 0x0002 and effect 1, the count is 1 and the
    // checkerboard turns black; 0x0006 counts 2 and changes nothing.
    if (workingChannels_ & kSelectionChannel) {
        if (effect == kSchemeCanvas)
            view->SetCanvasColor(mask);
    } else if (colourChannelCount(workingChannels_) == 1 && effect == kSchemeChecker) {
        // Equal colours make the checkerboard a flat area.
        view->SetCheckerboard({mask, mask, 64});
    }
    view->BlockSignals(blocked);
}

void WorkSpace::ImageWindowSetBaseImage()
{
    // Comes before the tool test because the overlay needs no tool: overlayView refuses an empty
    // image, so a new base image may be what first lets the path appear.
    UpdatePathOverlay(false);
    if (!window_ || (!tool_ && !filter_))
        return;
    WorkSpaceViewport* view = window_->MasterView();
    const ISize size = view ? view->ImageSize() : ISize{};
    // A tool gets the size only if it asks for it, a filter in every case.
    if (tool_ && tool_->FollowsImageSize())
        tool_->SetImageSize(size);
    if (filter_)
        filter_->SetImageSize(size);
}

void WorkSpace::ImageWindowZoomed(double imageZoom)
{
    sceneGraph_->ViewportZoomed(imageZoom);
    UpdatePathOverlayTransform();
}

void WorkSpace::ImageWindowMoved(const Orvik::DPoint&)
{
    // The position argument is unused; the graph is only told that the view moved.
    sceneGraph_->ViewportPanned();
    UpdatePathOverlayTransform();
}

void WorkSpace::ImageWindowSized(const Orvik::ISize&)
{
    // Resizing changes the visible part, so it is reported as a pan.
    sceneGraph_->ViewportPanned();
    UpdatePathOverlayTransform();
}

void WorkSpace::Rescale()
{
    if (pathOverlay_)
        pathOverlay_->Rescale(InterfaceScale());
}

// Non-null means the overlay exists, is not frozen and has an image with area to draw on, so
// callers use pathOverlay_ without testing it.
WorkSpaceViewport* WorkSpace::overlayView() const
{
    if (!pathOverlay_ || overlayFrozen_ || !window_)
        return nullptr;
    WorkSpaceViewport* view = window_->MasterView();
    if (!view)
        return nullptr;
    const ISize size = view->ImageSize();
    return size.width > 0 && size.height > 0 ? view : nullptr;
}

void WorkSpace::UpdatePathOverlay(bool onlyWhenChanged)
{
    WorkSpaceViewport* view = overlayView();
    if (!view)
        return;
    ShownPath path;
    if (document_)
        path = shownPath(document_->GetPathTarget(active_.activePath, active_));
    // A layer's path is drawn only while the bound tool or filter works on it.
    const bool asked = (tool_ && tool_->PathOverlayFollows()) || (filter_ && filter_->PathOverlayFollows());
    // A document path without a layer is shown regardless of tool. A vector mask or a shapes
    // outline also needs asked to be true.
    const bool shown = (path.fromPath && (!path.ofLayer || asked)) || (path.fromShapes && asked);
    // A reference, so clearing it below also clears the workspace's active selection.
    PathOverlay::PointSelection& selection = active_.pathPointSelection;
    if (shown) {
        // The transform is not compared here; zoom, pan and resize update it through
        // UpdatePathOverlayTransform.
        if (onlyWhenChanged && pathOverlay_->Paths() == path.paths && pathOverlay_->Selection() == selection)
            return;
        Matrix3x3 transform = view->ImageToViewTransform();
        // Image-to-view matrix first, then the path's placement. UpdatePathOverlayTransform must
        // combine them in the same order, or the path would jump at the next zoom.
        transform.multiply(path.transform);
        // Point selections refer to particular paths, so one that no longer fits is dropped before
        // it reaches the overlay.
        if (!path.paths || !PathOverlay::IsSelectionValid(selection, path.paths.get()))
            selection.clear();
        pathOverlay_->SetPaths(path.paths, selection, transform, false);
        return;
    }
    // Nothing is shown and nothing selected, so there is nothing to clear.
    if (onlyWhenChanged && !pathOverlay_->Paths() && pathOverlay_->Selection().empty())
        return;
    pathOverlay_->SetPaths({}, {}, std::nullopt, false);
}

void WorkSpace::UpdatePathOverlayTransform()
{
    WorkSpaceViewport* view = overlayView();
    // Having paths means UpdatePathOverlay already decided to show them, so the tool and filter
    // are not asked again.
    if (!view || !pathOverlay_->Paths() || !document_)
        return;
    const PathTarget target = document_->GetPathTarget(active_.activePath, active_);
    const ShownPath path = shownPath(target);
    if (!path.fromPath && !path.fromShapes)
        return;
    Matrix3x3 transform = view->ImageToViewTransform();
    transform.multiply(path.transform);
    // Replaces the transform alone; paths and point selection stay as they were.
    pathOverlay_->SetTransform(transform, false);
}

} // namespace Orvik::Document
