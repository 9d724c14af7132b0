/*
 * Passes the workspace's display requests on to an image window, its master viewport and the
 * navigator. Views and overlay sources are held through QPointer, so when one is destroyed its
 * pointer turns null, and the getters fall back to default values. ImageWindowLink retargets its
 * ViewportLink at the window's current master before changing colours or channels through it, and
 * sets mask colours with signals blocked. A window link and a tool link point at each other, and
 * SetTool keeps both ends in step.
 */
#include "view/WorkSpaceViewLink.h"

#include "document/WorkSpaceFilter.h"
#include "gui/OrvikMessageBox.h"
#include "storage/DataPyramid.h"
#include "view/DrawItem.h"
#include "view/FastViewport.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"
#include "view/ViewAssistant.h"
#include "view/WorkSpaceCanvasToolLink.h"

namespace Orvik::DataView {

ViewportLink::ViewportLink(GPU::FastViewport* viewport) : viewport_(viewport) {}

void ViewportLink::SetViewport(GPU::FastViewport* viewport)
{
    viewport_ = viewport;
}

DataStorage::DataPyramid* ViewportLink::MaskSource() const
{
    return mask_.data();
}

DataStorage::DataPyramid* ViewportLink::ActiveLayerSource() const
{
    return activeLayer_.data();
}

GPU::FastViewport* ViewportLink::Viewport() const
{
    return viewport_.data();
}

// The workspace's canvas colour is the colour mask views are drawn in: the
// viewport's overlay colour (its changes are scheme part 3).
QColor ViewportLink::CanvasColor() const
{
    return viewport_ ? viewport_->OverlayColor() : QColor();
}

void ViewportLink::SetCanvasColor(const QColor& color)
{
    // An invalid colour is ignored, so RestoreOwnColours changes no canvas colour until
    // KeepOwnColours has stored a valid one.
    if (viewport_ && color.isValid())
        viewport_->SetOverlayColor(color);
}

Document::WorkSpaceViewport::Checkerboard ViewportLink::GetCheckerboard() const
{
    if (!viewport_)
        return {};
    const GPU::FastViewport::sEffectScheme& s = viewport_->GetCheckerScheme();
    return {s.first, s.second, s.size};
}

void ViewportLink::SetCheckerboard(const Checkerboard& c)
{
    if (viewport_ && c.size > 0)
        viewport_->SetCheckerScheme({c.first, c.second, c.size});
}

bool ViewportLink::BlockSignals(bool block)
{
    return viewport_ ? viewport_->blockSignals(block) : false;
}

void ViewportLink::ConnectBase(DataStorage::DataPyramid* source, float opacity)
{
    if (!viewport_ || !source || viewport_->IsConnected(source))
        return;
    // The first 0 stands where ShowMaskView passes its item kind; ShowComposite later picks out
    // the sources whose effect is 0.
    viewport_->ConnectSource(source, DPoint{0, 0}, 0, opacity, 0);
}

void ViewportLink::DisconnectSource(DataStorage::DataPyramid* source)
{
    if (viewport_ && source && viewport_->IsConnected(source))
        viewport_->DisconnectSource(source);
}

bool ViewportLink::IsConnected(DataStorage::DataPyramid* source) const
{
    return viewport_ && source && viewport_->IsConnected(source);
}

void ViewportLink::ShowChannels(DataStorage::DataPyramid* source, std::uint32_t channels)
{
    if (!viewport_ || !source || !viewport_->IsConnected(source))
        return;
    viewport_->SetSourceChannels(source, DataStorage::ChannelSet(channels), true);
    viewport_->SetSourceActive(source, true, true);
}

ISize ViewportLink::ImageSize() const
{
    return viewport_ ? viewport_->GetImageSize() : ISize{};
}

DAffineTransform ViewportLink::ImageToViewTransform() const
{
    return viewport_ ? viewport_->ImageToViewTransform() : DAffineTransform();
}

void ViewportLink::SetOverlaySources(DataStorage::DataPyramid* mask, DataStorage::DataPyramid* activeLayer)
{
    // Stored only: the sources are connected when ShowMaskView or ShowActiveLayerOverlay first
    // needs them.
    mask_ = mask;
    activeLayer_ = activeLayer;
}

void ViewportLink::KeepOwnColours(const QColor& canvas, const Checkerboard& checkerboard)
{
    ownCanvas_ = canvas;
    ownChecker_ = checkerboard;
}

void ViewportLink::RestoreOwnColours()
{
    SetCanvasColor(ownCanvas_);
    SetCheckerboard(ownChecker_);
}

double ViewportLink::GetScale() const
{
    return viewport_ ? viewport_->GetScale() : 1.0;
}

DRect ViewportLink::VisibleImageRect() const
{
    return viewport_ ? viewport_->VisibleImageRect(nullptr, true) : DRect();
}

NavigatorLink::NavigatorLink(Navigator* navigator)
    : navigator_(navigator), view_(navigator ? navigator->Viewport() : nullptr)
{
}

Navigator* NavigatorLink::GetNavigator() const
{
    return navigator_.data();
}

Document::WorkSpaceViewport* NavigatorLink::NavigatorViewport()
{
    // Looked up again on each call, because view_ would otherwise keep the viewport seen at
    // construction. The result is never null, unlike MasterView's; with the navigator gone it is a
    // link without a viewport.
    view_.SetViewport(navigator_ ? navigator_->Viewport() : nullptr);
    return &view_;
}

ImageWindowLink::ImageWindowLink(ImageWindow* window)
    : window_(window), master_(window ? window->MasterViewport() : nullptr)
{
}

ImageWindowLink::~ImageWindowLink()
{
    // Clears the tool's pointer back to this object, which ~CanvasToolLink would otherwise call
    // through after it is gone.
    SetTool(nullptr);
}

ImageWindow* ImageWindowLink::Window() const
{
    return window_.data();
}

void ImageWindowLink::ShowComposite(std::uint32_t channelFormat)
{
    GPU::FastViewport* master = window_ ? window_->MasterViewport() : nullptr;
    if (!master)
        return;
    master_.SetViewport(master);
    // No mask view paints over the window's own colours any more.
    const bool blocked = master->blockSignals(true);
    master_.RestoreOwnColours();
    // Puts back the state found before the block rather than false, so a block set by the caller
    // stays in force.
    master->blockSignals(blocked);
    // The mask is switched off but stays connected, so the next ShowMaskView takes its
    // SetSourceEffect branch.
    if (DataStorage::DataPyramid* mask = master_.MaskSource(); mask && master->IsConnected(mask))
        master->SetSourceActive(mask, false, true);
    // The composite is the base source the workspace connected.
    for (GPU::DrawItemWO* item : master->Sources())
        if (item->GetEffect() == 0)
            if (auto* pyramid = qobject_cast<DataStorage::DataPyramid*>(item->GetSource()))
                master_.ShowChannels(pyramid, channelFormat);
}

void ImageWindowLink::ShowMaskView(int itemKind, int style, bool selectionChannel)
{
    GPU::FastViewport* master = window_ ? window_->MasterViewport() : nullptr;
    DataStorage::DataPyramid* mask = master_.MaskSource();
    if (!master || !mask)
        return;
    master_.SetViewport(master);
    if (master->IsConnected(mask))
        master->SetSourceEffect(mask, itemKind, false);
    else
        master->ConnectSource(mask, DPoint{0, 0}, itemKind, 1.0f);
    // The mask colours are the document's display, not the user's choice:
    // the workspace must not save them.
    const bool blocked = master->blockSignals(true);
    bool shown = true;
    // Styles 2 and 3 use plain black or white. With the selection channel the colour becomes the
    // viewport's overlay colour and the mask stays on; without it the checkerboard gets two equal
    // colours, which makes it flat, and the mask is switched off. Other styles bring back the kept
    // colours.
    if (style == 2 || style == 3) {
        const QColor colour = style == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255);
        if (selectionChannel) {
            master_.SetCanvasColor(colour);
        } else {
            master_.SetCheckerboard({colour, colour, 64});
            shown = false;
        }
    } else {
        master_.RestoreOwnColours();
    }
    master->SetSourceActive(mask, shown, true);
    master->blockSignals(blocked);
}

void ImageWindowLink::ShowActiveLayerOverlay(bool show, int itemKind)
{
    GPU::FastViewport* master = window_ ? window_->MasterViewport() : nullptr;
    DataStorage::DataPyramid* selection = master_.ActiveLayerSource();
    if (!master || !selection)
        return;
    // itemKind counts only when the source is connected here; hiding deactivates the source and
    // keeps the connection, so showing it again uses the earlier kind.
    if (show) {
        if (!master->IsConnected(selection))
            master->ConnectSource(selection, DPoint{0, 0}, itemKind, 1.0f);
        master->SetSourceActive(selection, true, true);
    } else if (master->IsConnected(selection)) {
        master->SetSourceActive(selection, false, true);
    }
}

void ImageWindowLink::SetTool(Document::WorkSpaceCanvasTool* tool)
{
    // Moving tool T from link A to link B: B records T, A.SetTool(nullptr) clears T's window and
    // takes T out of A's window, then T points at B and B's window gets it.
    auto* next = dynamic_cast<CanvasToolLink*>(tool);
    if (tool_ && tool_ != next)
        tool_->window_ = nullptr;
    tool_ = next;
    if (next) {
        // A tool attached to another window leaves it first.
        if (next->window_ && next->window_ != this)
            next->window_->SetTool(nullptr);
        // Has to follow the removal above, which sets next->window_ to null.
        next->window_ = this;
    }
    if (window_)
        window_->SetTool(next ? next->Tool() : nullptr);
}

QObject* ImageWindowLink::ViewSignals()
{
    return window_.data();
}

Document::WorkSpaceViewport* ImageWindowLink::MasterView()
{
    master_.SetViewport(window_ ? window_->MasterViewport() : nullptr);
    // Null without a window; a window without a master pane yields a link whose getters return
    // defaults.
    return window_ ? &master_ : nullptr;
}

void ImageWindowLink::SetNavigator(Document::WorkSpaceNavigator* navigator)
{
    if (!window_)
        return;
    // A null navigator or one of another class casts to null, which leaves the window without a
    // navigator.
    auto* link = dynamic_cast<NavigatorLink*>(navigator);
    window_->SetNavigator(link ? link->GetNavigator() : nullptr);
}

void ImageWindowLink::SetInternalAssistant(Document::WorkSpaceFilter* filter)
{
    if (window_)
        window_->SetInternalAssistant(dynamic_cast<ViewAssistant*>(filter));
}

void ImageWindowLink::SetGuidesLocked(bool locked)
{
    // Without guidelines the request is dropped; it is not stored for later.
    if (window_ && window_->GetGuidelines())
        window_->GetGuidelines()->SetLocked(locked);
}

void ImageWindowLink::ShowCritical(const QString& title, const QString& text)
{
    OrvikMessageBox::critical(window_.data(), title, text, QMessageBox::Ok);
}

} // namespace Orvik::DataView
