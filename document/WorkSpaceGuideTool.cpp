// The embedded guide tool and what the connected window shows of the
// document's guides: the stored guides and the layer bounds to snap to.

#include "document/Guides.h"
#include "document/LayerGroup.h"
#include "document/LayerVisitors.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceGuideHooks.h"
#include "document/WorkSpaceHooks.h"

namespace Orvik::Document {

namespace {

GuideToolFactory gGuideToolFactory = nullptr;

} // namespace

void SetGuideToolFactory(GuideToolFactory factory)
{
    gGuideToolFactory = factory;
}

GuideToolFactory GetGuideToolFactory()
{
    return gGuideToolFactory;
}

void WorkSpace::SendGuidesToWindow()
{
    if (!window_ || !guideTool_)
        return;
    std::vector<DataView::GuidePosition> guides;
    GetGuides(guides);
    guideTool_->SetWindowGuides(guides);
}

void WorkSpace::SendLayerBoundsToWindow()
{
    if (!window_ || !guideTool_ || !document_)
        return;
    std::vector<DRect> rects;
    if (LayerGroup* root = document_->RootGroup()) {
        LayersBounds bounds(false, true, nullptr);
        root->Accept(bounds);
        // A layer over the whole document adds nothing the image edges don't.
        const DRect whole(0, 0, document_->GetWidth(), document_->GetHeight());
        for (const DRect& r : bounds.rects)
            if (!(r == whole))
                rects.push_back(r);
    }
    if (!rects.empty() || guideTool_->WindowHasSnapRects())
        guideTool_->SetWindowSnapRects(rects);
}

void WorkSpace::reloadWindowGuides()
{
    if (!window_)
        return;
    window_->ReloadGuides();
    SendGuidesToWindow();
}

void WorkSpace::guidesFollowWindow()
{
    if (!guideTool_ || guideWindow_ == window_)
        return;
    guideWindow_ = window_;
    guideTool_->FollowWindow(window_);
    SendGuidesToWindow();
    SendLayerBoundsToWindow();
}

} // namespace Orvik::Document
