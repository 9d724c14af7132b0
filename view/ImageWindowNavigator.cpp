// The image window and its navigator: the navigator follows the window's
// multi-viewport, and the current tool and the assistant are attached to it
// while it is shown.
#include "view/ImageWindow.h"

#include "view/AbstractTool.h"
#include "view/FastViewport.h"
#include "view/MultiViewport.h"
#include "view/ViewAssistant.h"

#include <QEvent>

#include "view/Navigator.h"

namespace Orvik::DataView {

// The attached check makes this harmless to repeat: a Hide event followed by ReleaseNavigator
// detaches the tool once.
void ImageWindow::DetachFromNavigator(AbstractTool* tool)
{
    if (tool && tool->AttachedNavigator())
        tool->DetachNavigator();
}

void ImageWindow::DetachFromNavigator(ViewAssistant* assistant)
{
    if (assistant && assistant->IsNavigatorAttached())
        assistant->DetachNavigator();
}

void ImageWindow::AttachToNavigator(AbstractTool* tool)
{
    if (tool && navigator_ && !tool->AttachedNavigator())
        tool->AttachNavigator(navigator_);
}

void ImageWindow::AttachToNavigator(ViewAssistant* assistant)
{
    if (assistant && navigator_ && !assistant->IsNavigatorAttached())
        assistant->AttachNavigator(navigator_);
}

// Called while the navigator's QObject base is being destroyed, so its own methods can no longer
// be used. The pointer is just dropped, without the SetMultiViewport call that ReleaseNavigator
// makes.
void ImageWindow::NavigatorDestoryed(QObject*)
{
    DetachFromNavigator(tool_);
    DetachFromNavigator(assistant_);
    navigator_ = nullptr;
}

bool ImageWindow::NavigatorVisible() const
{
    return navigator_ && navigator_->isVisible();
}

void ImageWindow::FilterNavigatorEvent(QObject* watched, int type)
{
    if (!navigator_ || watched != static_cast<QObject*>(navigator_))
        return;
    if (type == QEvent::Show) {
        // The assistant is attached before the tool and detached after it.
        AttachToNavigator(assistant_);
        AttachToNavigator(tool_);
    } else if (type == QEvent::Hide) {
        DetachFromNavigator(tool_);
        DetachFromNavigator(assistant_);
    }
}

void ImageWindow::ReleaseNavigator()
{
    if (!navigator_)
        return;
    DetachFromNavigator(tool_);
    DetachFromNavigator(assistant_);
    // Also drops the destroyed connection; otherwise deleting this navigator later would clear the
    // pointer to its successor.
    disconnect(navigator_, nullptr, this, nullptr);
    navigator_->SetMultiViewport(nullptr);
    navigator_ = nullptr;
}

void ImageWindow::SetNavigator(Navigator* navigator)
{
    if (navigator == navigator_)
        return;
    if (navigator_) {
        // This connection's sender is the viewport, so the disconnect in ReleaseNavigator, which
        // names the navigator, does not cover it.
        if (GPU::FastViewport* v = navigator_->Viewport())
            disconnect(v, nullptr, this, nullptr);
        ReleaseNavigator();
    }
    navigator_ = navigator;
    if (!navigator_)
        return;
    connect(navigator_, &QObject::destroyed, this, &ImageWindow::NavigatorDestoryed);
    if (GPU::FastViewport* v = navigator_->Viewport())
        connect(v, &GPU::FastViewport::ViewportSized, this, &ImageWindow::OnNavigatorSized);
    navigator_->SetMultiViewport(mv_.get());
    // A navigator that is already visible sends no further Show event, so the attaching is done
    // here.
    if (navigator_->isVisible()) {
        AttachToNavigator(assistant_);
        AttachToNavigator(tool_);
    }
}

} // namespace Orvik::DataView
