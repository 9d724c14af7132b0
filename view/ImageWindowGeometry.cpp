/*
 * Turns window sizes, a divider share and scroll positions into rectangles and bar values by plain
 * arithmetic, without touching a widget. Split panes use exclusive right and bottom edges, while
 * the frame is worked out with exclusive edges and handed out as inclusive QRects. Splitting and
 * dragging both convert pane 0's share to a distance from the left or top edge and so mirror each
 * other. scrollBarState and pivotForScrollValue map in opposite directions and both read
 * scrollPastEdges, so a value fits only the flag setting it was made under.
 */
#include "view/ImageWindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

namespace {

// Inclusive rectangle from its four edges, as the widgets take it.
QRect edges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int roundAway(double v)
{
    return int(std::round(v));
}

} // namespace

int splitArrangement(int direction, bool swapped)
{
    return direction ? (swapped ? 3 : 2) : (swapped ? 1 : 0);
}

double clampDividerPosition(double position)
{
    if (!(position >= kDividerMin)) // NaN as well
        return kDividerMin;
    return std::min(position, kDividerMax);
}

SplitRects splitPaneRects(int width, int height, int arrangement, double position)
{
    SplitRects out;
    out.first = paneOneFirst(arrangement) ? 1 : 0;
    // position belongs to pane 0, so a leading pane 1 takes the rest. Width 1003, arrangement 0
    // and position 0.3 give split 700: pane 1 spans 0 to 700, the divider 700 to 703, pane 0 703
    // to 1003.
    const double share = out.first == 1 ? 1.0 - position : position;
    const int second = 1 - out.first;
    if (isStacked(arrangement)) {
        const int split = roundAway(double(height - kDividerWidth) * share);
        out.pane[out.first] = {0, 0, width, split};
        out.divider = {0, split, width, split + kDividerWidth};
        out.pane[second] = {0, split + kDividerWidth, width, height};
    } else {
        const int split = roundAway(double(width - kDividerWidth) * share);
        out.pane[out.first] = {0, 0, split, height};
        out.divider = {split, 0, split + kDividerWidth, height};
        out.pane[second] = {split + kDividerWidth, 0, width, height};
    }
    return out;
}

DividerLine dividerLine(int dividerWidth, int dividerHeight, int arrangement)
{
    if (isStacked(arrangement))
        return {0, 1, double(dividerWidth), double(dividerHeight - 2)};
    return {1, 0, double(dividerWidth - 2), double(dividerHeight)};
}

double dividerPositionAt(const IPoint& start, double startPosition, const IPoint& point, const ISize& widget,
                         int arrangement)
{
    const bool stacked = isStacked(arrangement);
    const int extent = stacked ? widget.height : widget.width;
    if (extent <= 0)
        return startPosition;
    const int moved = stacked ? point.y - start.y : point.x - start.x;
    const bool oneFirst = paneOneFirst(arrangement);
    // q is measured from the left or top edge. In arrangement 0 with extent 1000, a start of 0.5
    // and a move of +100 give q = 0.6, returned as 0.4 for pane 0.
    double q = double(moved) / double(extent) + (oneFirst ? 1.0 - startPosition : startPosition);
    q = clampDividerPosition(q);
    return oneFirst ? 1.0 - q : q;
}

FrameRects frameRects(const FrameInput& in)
{
    FrameRects out;
    int x0 = in.rect.left(), y0 = in.rect.top();
    int x1 = in.rect.right() + 1, y1 = in.rect.bottom() + 1;

    if (in.tabbed) {
        const int th = in.tabHeight;
        const int mid = x0 + (x1 - x0) / 2;
        const int first = in.tabZeroFirst ? 0 : 1;
        out.tab[first] = edges(x0, y0, mid - 1, y0 + th - 1);
        out.tab[1 - first] = edges(mid, y0, x1 - 1, y0 + th - 1);
        y0 += th;
    }

    int f = 0;
    x0 += 1;
    y0 += 1;
    if (in.modern) {
        f = 1;
    } else {
        x1 -= 1;
        y1 -= 1;
    }

    // Rulers only reshape the bars in the modern style.
    const bool rulersModern = in.modern && in.rulers > 0;
    const int r = rulersModern ? in.rulers : 0;
    int hH = in.barHeight, vW = in.barWidth;
    out.verticalBar = edges(x1 - vW, y0 - f + r, x1 - 1, y1 + f - hH - 1);
    if (!in.modern || in.darkShadow)
        out.joint = edges(x1 - vW, y1 + f - hH, x1 - 1, y1 - 1);
    else
        out.joint = edges(x1 - vW, y1 + f - hH - 1, x1, y1 - 1);

    // Without modern rulers the bars come off here, so rulerArea stops at them; with rulers it
    // includes their space and they come off below. The gpu rectangle ends at the same place
    // either way.
    if (!rulersModern) {
        x1 -= vW;
        vW = 0;
    }
    out.infoBar = edges(x0 - f + r, y1 - hH, x1 + f - 1 - (rulersModern ? hH : 0), y1 - 1);
    if (!rulersModern) {
        y1 -= hH;
        hH = 0;
    }
    out.rulerArea = QRect(x0, y0, x1 - x0, y1 - y0);
    // The extra 1 keeps a pixel free before the bars: a non-modern 200 by 100 window at 0,0 with
    // 16-pixel bars gets gpu columns 1 to 181 and a vertical bar from 183.
    x1 = x1 - vW - 1;
    y1 = y1 - hH - 1;
    out.gpu = edges(x0, y0, x1 - 1, y1 - 1);
    return out;
}

QRect gpuRectAfterRulers(const FrameRects& frame, const IPoint& rulerInset)
{
    QRect r = frame.gpu;
    r.setLeft(r.left() + rulerInset.x);
    r.setTop(r.top() + rulerInset.y);
    return r;
}

bool scrollPastEdges = false;

ScrollBarState scrollBarState(const ISize& view, double scaledWidth, double scaledHeight, const DPoint& origin,
                              const DPoint& scale)
{
    ScrollBarState s;
    const int e = view.width * 100, f = view.height * 100;
    const int d = roundAway(scaledWidth * 100.0), c = roundAway(scaledHeight * 100.0);
    // Past the edges: half a page more on either side, the range shifted by it.
    const int hx = scrollPastEdges ? e / 2 : 0, vx = scrollPastEdges ? f / 2 : 0;
    // A 400-pixel view of a 1000-pixel image has hMax 60000, and origin.x = -300 gives hValue
    // 30000. With scrollPastEdges these become 100000 and 50000.
    s.hMax = d - e + 2 * hx;
    s.vMax = c - f + 2 * vx;
    s.hValue = roundAway(-100.0 * origin.x) + hx;
    s.vValue = roundAway(-100.0 * origin.y) + vx;
    s.hPage = e;
    s.vPage = f;
    s.hStep = std::max(1, roundAway(scale.x * 100.0));
    s.vStep = std::max(1, roundAway(scale.y * 100.0));
    return s;
}

double pivotForScrollValue(int value, int viewExtent, double scale)
{
    const double past = scrollPastEdges ? double(viewExtent) * 0.5 : 0.0;
    // Goes from the view's edge to its centre, then to image units: value 30000, extent 400 and
    // scale 2 give (300 + 200) / 2 = 250.
    return (double(value) / 100.0 - past + double(viewExtent) * 0.5) / scale;
}

} // namespace Orvik::DataView
