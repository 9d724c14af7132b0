#pragma once
// The guide tool a workspace embeds, as the document model sees it: the
// view layer makes it (it draws and drags the guides of the image window)
// and installs the factory; the workspace only tells it which window it is
// shown in and hands it the guides and snapping rectangles for that
// window. Without an installed factory a workspace has no guide tool.

#include "storage/Geometry.h"

#include <memory>
#include <vector>

namespace Orvik::DataView {
struct GuidePosition;
}

namespace Orvik::Document {

class WorkSpace;
class WorkSpaceWindow;

class WorkSpaceGuideTool {
public:
    virtual ~WorkSpaceGuideTool() = default;

    // Leaves the window whose guides it edited and registers with the
    // guides of this one (null: none).
    virtual void FollowWindow(WorkSpaceWindow* window) = 0;
    // The guides of the followed window are replaced.
    virtual void SetWindowGuides(const std::vector<DataView::GuidePosition>& guides) = 0;
    virtual bool WindowHasSnapRects() const = 0;
    virtual void SetWindowSnapRects(const std::vector<DRect>& rects) = 0;
};

using GuideToolFactory = std::unique_ptr<WorkSpaceGuideTool> (*)(WorkSpace& workspace);
// Workspaces built afterwards embed a tool made by it; null removes it.
void SetGuideToolFactory(GuideToolFactory factory);
GuideToolFactory GetGuideToolFactory();

} // namespace Orvik::Document
