/*
 * Gives the canvas tools their shared cursors and zoom moves. A ZoomAnchor records the view at a
 * press; each continuous step computes the pivot from that record, while a single step works from
 * the current view. Both go through SetImagePivotZoom and return false when the zoom would stay
 * the same. Other helpers round the visible image area and choose the widget whose cursor to set.
 */
#include "view/ViewToolSupport.h"

#include "storage/PlaneImage.h"
#include "view/AbstractTool.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ViewResources.h"
#include "view/ZoomSteps.h"

#include <cmath>

namespace Orvik::DataView {

const ViewToolCursors& ViewToolCursors::get()
{
    static const ViewToolCursors cursors = [] {
        // Must come first, as the cursor images aren't registered until this runs.
        initViewResources();
        ViewToolCursors c;
        DataStorage::loadCursor(c.handOpen, QStringLiteral("HandOpen.png"), -1, -1);
        DataStorage::loadCursor(c.handClose, QStringLiteral("HandClose.png"), -1, -1);
        DataStorage::loadCursor(c.zoomIn, QStringLiteral("ZoomIn.png"), 6, 6);
        DataStorage::loadCursor(c.zoomOut, QStringLiteral("ZoomOut.png"), 6, 6);
        DataStorage::loadCursor(c.zoomNone, QStringLiteral("ZoomNone.png"), 6, 6);
        return c;
    }();
    return cursors;
}

ZoomAnchor ZoomAnchor::at(const ToolHost& window, const IPoint& press)
{
    ZoomAnchor a;
    a.press = press;
    a.zoom = window.GetImageZoom();
    a.pivot = window.GetImagePivot();
    a.imagePoint = window.ViewToImage({double(press.x), double(press.y)});
    return a;
}

bool zoomOneStep(ToolHost& window, const DPoint& a, bool out)
{
    const double zoom = window.GetImageZoom();
    const double next = out ? previousZoomStep(zoom) : nextZoomStep(zoom);
    if (next == zoom)
        return false;
    // The image point under the click stays where it is.
    const DPoint pivot = window.GetImagePivot();
    // The pivot's distance from the clicked point scales by k: going from zoom 1 to 2, k is 0.5,
    // so pivot 100 with point 40 moves to 70.
    const double k = zoom / next;
    window.SetImagePivotZoom({a.x + (pivot.x - a.x) * k, a.y + (pivot.y - a.y) * k}, next, true);
    window.RestartUpdateTimer(false);
    return true;
}

bool zoomContinuousStep(ToolHost& window, const ZoomAnchor& anchor, bool out)
{
    const double zoom = window.GetImageZoom();
    const double next = sliderPositionToZoom(zoomToSliderPosition(zoom) + (out ? -0.002 : 0.002));
    if (next == zoom)
        return false;
    const DPoint& a = anchor.imagePoint;
    // Measured from the press, not the last step, so rounding doesn't build up over a long zoom.
    const double k = anchor.zoom / next;
    window.SetImagePivotZoom({a.x + (anchor.pivot.x - a.x) * k, a.y + (anchor.pivot.y - a.y) * k}, next, true);
    return true;
}

IRect visibleImageRect(const ToolHost& window)
{
    const DRect r = window.GetVisibleImageRect(true);
    return {int(std::lround(r.left)), int(std::lround(r.top)), int(std::lround(r.right)), int(std::lround(r.bottom))};
}

GPU::GPUWidget* cursorTarget(ToolHost* window, int state, bool activeOnView)
{
    if (!window)
        return nullptr;
    if (state == AbstractTool::kCursorRefresh && !activeOnView)
        return nullptr;
    GPU::GPUWidget* widget = window->GetGPUWidget();
    // On leave the widget's cursor is restored here, and null tells the caller there is none to
    // set.
    if (widget && state == AbstractTool::kCursorLeave) {
        widget->RestoreCursor();
        return nullptr;
    }
    return widget;
}

} // namespace Orvik::DataView
