#pragma once
// What the move and zoom tools share: their cursors, the key and button
// codes they read, the click zoom about a point and the continuous zoom
// about the pressed point.

#include "storage/Geometry.h"

#include <QCursor>

#include <cstdint>

namespace Orvik::GPU {
class GPUWidget;
}

namespace Orvik::DataView {

class ToolHost;

namespace ToolKeys {
constexpr int kLeftButton = 1;
constexpr int kEscape = 0x01000000;
constexpr int kControl = 0x01000021;
constexpr int kAlt = 0x01000023;
} // namespace ToolKeys

struct ViewToolCursors {
    QCursor handOpen, handClose, zoomIn, zoomOut, zoomNone;
    static const ViewToolCursors& get();
};

// The view at a press, for zooming about the pressed image point.
struct ZoomAnchor {
    IPoint press;
    double zoom = 1.0;
    DPoint pivot;
    DPoint imagePoint;
    static ZoomAnchor at(const ToolHost& window, const IPoint& press);
};

// One table step in or out about the anchor's image point; the window
// reports the settled view after 30 ms. False when the zoom stays.
bool zoomOneStep(ToolHost& window, const DPoint& imagePoint, bool out);
// One tick of the continuous zoom: 0.002 of slider travel about the
// anchor. False when the zoom stays.
bool zoomContinuousStep(ToolHost& window, const ZoomAnchor& anchor, bool out);
// The widget whose cursor a tool sets for cursor state `state`, or null
// when there is nothing to set: no window or widget, a refresh while the
// tool is not active on the view, or a leave (which restores the cursor).
GPU::GPUWidget* cursorTarget(ToolHost* window, int state, bool activeOnView);
// The visible image rectangle in whole pixels, to tell whether a drag moved the view.
IRect visibleImageRect(const ToolHost& window);

} // namespace Orvik::DataView
