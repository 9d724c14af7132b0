#include "view/WorkSpaceViewLink.h"

#include "storage/DataPyramid.h"
#include "view/DrawItem.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

namespace Orvik::DataView {

ViewportLink::ViewportLink(GPU::FastViewport* viewport) : viewport_(viewport) {}

void ViewportLink::SetViewport(GPU::FastViewport* viewport)
{
    viewport_ = viewport;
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
    view_.SetViewport(navigator_ ? navigator_->Viewport() : nullptr);
    return &view_;
}

ImageWindowLink::ImageWindowLink(ImageWindow* window)
    : window_(window), master_(window ? window->MasterViewport() : nullptr)
{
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
    // The composite is the base source the workspace connected.
    for (GPU::DrawItemWO* item : master->Sources())
        if (item->GetEffect() == 0)
            if (auto* pyramid = qobject_cast<DataStorage::DataPyramid*>(item->GetSource()))
                master_.ShowChannels(pyramid, channelFormat);
}

QObject* ImageWindowLink::ViewSignals()
{
    return window_.data();
}

Document::WorkSpaceViewport* ImageWindowLink::MasterView()
{
    master_.SetViewport(window_ ? window_->MasterViewport() : nullptr);
    return window_ ? &master_ : nullptr;
}

void ImageWindowLink::SetNavigator(Document::WorkSpaceNavigator* navigator)
{
    if (!window_)
        return;
    auto* link = dynamic_cast<NavigatorLink*>(navigator);
    window_->SetNavigator(link ? link->GetNavigator() : nullptr);
}

} // namespace Orvik::DataView
