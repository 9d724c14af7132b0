/*
 * Owns a view tool and, on destruction, takes it out of its window before the tool itself is
 * deleted.
 */
#include "view/WorkSpaceCanvasToolLink.h"

#include "view/AbstractTool.h"
#include "view/WorkSpaceViewLink.h"

namespace Orvik::DataView {

CanvasToolLink::CanvasToolLink(std::unique_ptr<AbstractTool> tool) : tool_(std::move(tool)) {}

CanvasToolLink::~CanvasToolLink()
{
    if (window_)
        window_->SetTool(nullptr);
}

Document::WorkSpaceWindow* CanvasToolLink::AttachedWindow() const
{
    return window_;
}

} // namespace Orvik::DataView
