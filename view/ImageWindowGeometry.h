#pragma once
// The arithmetic of the image window's layout and scroll bars, kept apart
// from the widgets so that each rule can be checked on its own numbers:
// where the frame's children go, how two panes and the 3-pixel divider
// share the view, where a divider drag lands, and what the scroll bars show.

#include "storage/Geometry.h"

#include <QRect>

namespace Orvik::DataView {

// The panes' order on screen: 0 side by side, 1 side by side with the panes
// exchanged, 2 stacked, 3 stacked and exchanged. Pane 1 ("Before") comes
// first (left or top) unless the panes are exchanged.
int splitArrangement(int direction, bool swapped);
inline bool isStacked(int arrangement) { return arrangement >= 2; }
inline bool paneOneFirst(int arrangement) { return arrangement == 0 || arrangement == 2; }

constexpr int kDividerWidth = 3;
constexpr double kDividerMin = 0.1;
constexpr double kDividerMax = 0.9;

double clampDividerPosition(double position);

// The two panes and the divider inside the GPU widget (exclusive right and
// bottom), for split and paired modes. position is pane 0's share of the
// length both panes share.
struct SplitRects {
    IRect pane[2];
    IRect divider;
    int first = 1; // the pane on the left or top
};
SplitRects splitPaneRects(int width, int height, int arrangement, double position);

// The divider's line inside its own rectangle: the middle column (side by
// side) or row (stacked) of the three pixels.
struct DividerLine {
    double x0, y0, x1, y1;
};
DividerLine dividerLine(int dividerWidth, int dividerHeight, int arrangement);

// Where the divider lands when a drag that began at start (with the divider
// at startPosition) is at point, in a GPU widget of the given size.
double dividerPositionAt(const IPoint& start, double startPosition, const IPoint& point, const ISize& widget,
                         int arrangement);

// The window's children, as inclusive QRects like the widgets take them.
struct FrameInput {
    QRect rect;              // the window's layout rectangle
    bool tabbed = false;     // the two tab buttons take a row on top
    bool tabZeroFirst = false;
    int tabHeight = 0;       // a tab button's size hint height
    bool modern = false;     // the modern style family
    bool darkShadow = false; // the modern dark-shadow variant
    int barHeight = 0;       // the horizontal bar's size hint height
    int barWidth = 0;        // the vertical bar's size hint width
    int rulers = 0;          // ruler thickness when the rulers are shown (modern style only counts)
};
struct FrameRects {
    QRect tab[2]; // by tab index; empty outside tabbed mode
    QRect verticalBar;
    QRect joint;
    QRect infoBar;
    QRect rulerArea; // what the rulers and corner take from, before they move the view's corner
    QRect gpu;       // before the rulers move its top-left corner
};
FrameRects frameRects(const FrameInput& in);
// The GPU widget once the rulers took rulerInset from its left and top.
QRect gpuRectAfterRulers(const FrameRects& frame, const IPoint& rulerInset);

// The scroll bars in hundredths of a pane pixel.
struct ScrollBarState {
    int hMax = 0, vMax = 0; // ranges start at 0; a negative maximum has no travel
    int hValue = 0, vValue = 0;
    int hPage = 0, vPage = 0;
    int hStep = 1, vStep = 1;
};
// Process-wide: when set, the scroll ranges reach half a viewport beyond
// the image edges on every side. Off by default; dialogs that embed an
// image window may change it and put it back.
extern bool scrollPastEdges;

// view: the viewport size (both panes in split mode); scaled: the zoomed
// image size in pane pixels; origin: the pane position of image point (0, 0).
ScrollBarState scrollBarState(const ISize& view, double scaledWidth, double scaledHeight, const DPoint& origin,
                              const DPoint& scale);
// The pivot a scroll-bar value asks for on its axis.
double pivotForScrollValue(int value, int viewExtent, double scale);

} // namespace Orvik::DataView
