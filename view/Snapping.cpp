// Snapping: a point or rectangle moves onto the nearest image edge, grid
// line, snap rectangle, selection edge, snap point or guide within five
// view pixels of the first pane, one axis at a time, and the magenta snap
// marker shows what it went to.
#include "view/Guidelines.h"

#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <cmath>
#include <limits>

namespace Orvik::DataView {

namespace {

// Stands for "no distance yet" in a record's dx and dy, and for "no corner has snapped yet" in
// SnapRect.
constexpr double kEmpty = std::numeric_limits<double>::max();

} // namespace

// Either distance is enough, because testX writes only dx, testY only dy and testLine both.
bool SnapFeedback::Record::filled() const
{
    return dx != kEmpty || dy != kEmpty;
}

void SnapFeedback::Record::clear()
{
    *this = Record();
    dx = dy = kEmpty;
    // Only a resting value: showSnapFeedback reads kind after filled() has passed, and by then a
    // test has set it.
    kind = 2;
}

void SnapFeedback::clear()
{
    for (Record& r : lines)
        r.clear();
}

// The running state of one search. Each closer line lowers the threshold of its axis, so a later
// line must come at least as near to count. SnapRect uses one object for four corners: thresholds
// and feedback carry over from corner to corner, while findSnap starts target and the counts
// afresh.
struct Guidelines::SnapSearch {
    DPoint p;
    std::uint32_t kinds = 0;
    double thresholdX = 0;
    double thresholdY = 0;
    DPoint target;
    int countX = 0;
    int countY = 0;
    // Set to 1 by a hit and not reset by findSnap, so after SnapRect they cover all four corners.
    int snappedX = 0;
    int snappedY = 0;
    // Slot 0 holds the horizontal line that fixed y, slot 1 the vertical line that fixed x and
    // slot 2 an angled guide. The slot number equals the kind its test writes.
    SnapFeedback feedback;

    // Offers the vertical line x = a, which the marker shows from y1 to y2. A distance equal to
    // the threshold still counts: at scale 1 a line exactly 5 pixels away is a hit, one at 5.1 is
    // not.
    void testX(double a, double y1, double y2)
    {
        if (kinds & kSnapNoX)
            return;
        const double d = std::fabs(a - p.x);
        if (d > thresholdX)
            return;
        target.x = a;
        ++countX;
        SnapFeedback::Record& r = feedback.lines[1];
        if (!r.filled())
            snappedX = 1;
        else if (!(d < thresholdX))
            return; // a tie keeps the line found first
        thresholdX = d;
        r.x1 = r.x2 = a;
        r.y1 = y1;
        r.y2 = y2;
        r.kind = 1;
        r.dx = d;
    }
    // The rules of testX with the axes exchanged: the line is y = a and the record goes to slot 0.
    void testY(double a, double x1, double x2)
    {
        if (kinds & kSnapNoY)
            return;
        const double d = std::fabs(a - p.y);
        if (d > thresholdY)
            return;
        target.y = a;
        ++countY;
        SnapFeedback::Record& r = feedback.lines[0];
        if (!r.filled())
            snappedY = 1;
        else if (!(d < thresholdY))
            return;
        thresholdY = d;
        r.y1 = r.y2 = a;
        r.x1 = x1;
        r.x2 = x2;
        r.kind = 0;
        r.dy = d;
    }
    void testRect(const DRect& r)
    {
        testX(r.left, r.top, r.bottom);
        testX(r.right, r.top, r.bottom);
        // A rectangle from 10 to 30 then offers x = 20 besides its two edges.
        if (kinds & kSnapCentreLines)
            testX((r.left + r.right) * 0.5, r.top, r.bottom);
        testY(r.top, r.left, r.right);
        testY(r.bottom, r.left, r.right);
        if (kinds & kSnapCentreLines)
            testY((r.top + r.bottom) * 0.5, r.left, r.right);
    }
    // Drops a perpendicular from p onto the guide; f is its foot. t is not clamped to the ends, so
    // the guide acts as an endless line. With p at (4, 0) and a guide from (0, 0) to (10, 10), t
    // and v are both about 2.83 and f is (2, 2); a threshold of 5 accepts it and both thresholds
    // drop to 2.
    void testLine(const GuidePosition& g)
    {
        const double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
        const double len = std::hypot(dx, dy);
        // Guards the divisions below. Written as a negation so that a NaN length leaves here too.
        if (!(len > 1e-6))
            return;
        const double ux = dx / len, uy = dy / len;
        const double t = (p.x - g.x1) * ux + (p.y - g.y1) * uy;
        const DPoint f{g.x1 + t * ux, g.y1 + t * uy};
        const double v = std::hypot(f.x - p.x, f.y - p.y);
        // v is a straight distance while the thresholds are per axis, so the guide has to fit
        // within the smaller one and be no farther than the lines already recorded.
        double limit = std::min(thresholdX, thresholdY);
        const SnapFeedback::Record& rx = feedback.lines[1];
        const SnapFeedback::Record& ry = feedback.lines[0];
        SnapFeedback::Record& ra = feedback.lines[2];
        if (rx.filled())
            limit = std::min(limit, rx.dx);
        if (ry.filled())
            limit = std::min(limit, ry.dy);
        if (ra.filled())
            limit = std::min(limit, std::hypot(ra.dx, ra.dy));
        if (v > limit)
            return;
        target = f;
        if (!ra.filled()) {
            if (std::fabs(ux) > 1e-6)
                snappedX = 1;
            if (std::fabs(uy) > 1e-6)
                snappedY = 1;
        } else if (!(v < limit)) {
            return;
        }
        // The thresholds become the two parts of this move. A vertical or horizontal record whose
        // distance no longer matches them is then left out by showSnapFeedback.
        thresholdX = std::fabs(f.x - p.x);
        thresholdY = std::fabs(f.y - p.y);
        ra.x1 = g.x1;
        ra.y1 = g.y1;
        ra.x2 = g.x2;
        ra.y2 = g.y2;
        ra.kind = 2;
        ra.dx = thresholdX;
        ra.dy = thresholdY;
    }
};

// Tells whether some source could offer a line at all. No distance is measured, so true does not
// promise a hit. snapping_ and snapKinds_ are applied here; SnapPoint and SnapRect work with the
// kinds just as they are passed in.
bool Guidelines::CanSnap(std::uint32_t kinds, GPU::FastViewport* pane) const
{
    if (!snapping_)
        return false;
    kinds &= snapKinds_;
    if (!kinds)
        return false;
    if ((kinds & kSnapGrid) && gridVisible_)
        return true;
    // Image edges and selection are read from the pane, so without one these two sources drop out.
    if ((kinds & kSnapImageEdges) && pane) {
        const ISize size = pane->GetImageSize();
        if (size.width > 0 && size.height > 0)
            return true;
    }
    if ((kinds & kSnapGuides) && guidesVisible_ && !guides_.empty())
        return true;
    if ((kinds & kSnapRects) && !snapRects_.empty())
        return true;
    if ((kinds & kSnapPoints) && !snapPoints_.empty())
        return true;
    if ((kinds & kSnapSelection) && pane) {
        const DRect s = pane->SelectionBounds();
        if (s.left < s.right && s.top < s.bottom)
            return true;
    }
    return false;
}

// Measures s.p against the sources that s.kinds enables. The caller sets p, kinds and both
// thresholds first.
void Guidelines::findSnap(SnapSearch& s) const
{
    // An axis without a hit keeps its own coordinate, which makes its offset zero.
    s.target = s.p;
    s.countX = s.countY = 0;
    GPU::FastViewport* pane = window_ ? window_->MasterViewport() : nullptr;
    const ISize image = pane ? pane->GetImageSize() : ISize{};
    if ((s.kinds & kSnapImageEdges) && pane)
        s.testRect(DRect(0, 0, image.width, image.height));
    if ((s.kinds & kSnapGrid) && gridVisible_) {
        // A zero step (spacing, resolution or subdivisions) offers no lines.
        const int subdivisions = grid_.subdivisions;
        // The distance between neighbouring lines, subdivisions included: a unit of 100 image
        // pixels, a spacing of 1 and 4 subdivisions give 25.
        const double hx = subdivisions > 0 ? RulerUnitScale(1.0, grid_.unit, resolution_.x, image.width) *
                                                 grid_.spacing / subdivisions
                                           : 0.0;
        const double hy = subdivisions > 0 ? RulerUnitScale(1.0, grid_.unit, resolution_.y, image.height) *
                                                 grid_.spacing / subdivisions
                                           : 0.0;
        if (std::isfinite(hx) && hx > 1e-6) {
            // Finds the grid lines on either side of p. trunc rounds toward zero, so left of the
            // origin k must be one less: with origin 3, step 10 and p.x = -4, the quotient -0.7
            // gives 0, then -1, and the lines tested are -7 and 3.
            double k = std::trunc((s.p.x - origin_.x) / hx);
            if (origin_.x > s.p.x)
                k -= 1;
            // Recorded with zero length at the point's own y; showSnapFeedback lengthens it for
            // display.
            for (const double a : {origin_.x + k * hx, origin_.x + (k + 1) * hx})
                s.testX(a, s.p.y, s.p.y);
        }
        if (std::isfinite(hy) && hy > 1e-6) {
            double k = std::trunc((s.p.y - origin_.y) / hy);
            if (origin_.y > s.p.y)
                k -= 1;
            for (const double a : {origin_.y + k * hy, origin_.y + (k + 1) * hy})
                s.testY(a, s.p.x, s.p.x);
        }
    }
    if (s.kinds & kSnapRects)
        for (const DRect& r : snapRects_)
            s.testRect(r);
    if ((s.kinds & kSnapSelection) && pane) {
        const DRect sel = pane->SelectionBounds();
        if (sel.left < sel.right && sel.top < sel.bottom)
            s.testRect(sel);
    }
    if (s.kinds & kSnapPoints) {
        const std::vector<DPoint>& q = snapPoints_;
        // Four points that run around an upright rectangle, such as (0, 0), (8, 0), (8, 6), (0,
        // 6), count as that rectangle, so the marker spans whole sides and centre lines apply. The
        // comparison is exact; other sets offer each point's own x and y.
        if (q.size() == 4 && q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x) {
            s.testRect(DRect(q[0].x, q[0].y, q[2].x, q[2].y));
        } else {
            for (const DPoint& pt : q) {
                s.testX(pt.x, pt.y, pt.y);
                s.testY(pt.y, pt.x, pt.x);
            }
        }
    }
    if ((s.kinds & kSnapGuides) && guidesVisible_) {
        for (const GuidePosition& g : guides_) {
            if (g.angle == GuideHiddenAngle)
                continue;
            switch (g.kind()) {
            case GuidePosition::kVertical:
                s.testX(g.x, g.y1, g.y2);
                break;
            case GuidePosition::kHorizontal:
                s.testY(g.y, g.x1, g.x2);
                break;
            case GuidePosition::kAngled:
                if (!g.IsDegenerate() && (s.kinds & (kSnapNoX | kSnapNoY)) != (kSnapNoX | kSnapNoY))
                    s.testLine(g);
                break;
            }
        }
    }
    // The marker's lines reach the snapped point.
    auto extend = [](double& a, double& b, double to) {
        // Keeps the direction of the line: 10 to 40 stretched to 55 becomes 10 to 55, and 40 to 10
        // becomes 55 to 10.
        if (a <= b) {
            a = std::min(a, to);
            b = std::max(b, to);
        } else {
            b = std::min(b, to);
            a = std::max(a, to);
        }
    };
    // Done after all the tests, because target.y can change until the last guide has been tried.
    if (s.countX) {
        SnapFeedback::Record& r = s.feedback.lines[1];
        extend(r.y1, r.y2, s.target.y);
    }
    if (s.countY) {
        SnapFeedback::Record& r = s.feedback.lines[0];
        extend(r.x1, r.x2, s.target.x);
    }
}

// Returns the move to add to the point, not the new position. Without a pane or a positive scale
// nothing is searched, both flags come back as 0 and the marker stays as it was.
DPoint Guidelines::SnapPoint(const DPoint& point, std::uint32_t kinds, int* snappedX, int* snappedY)
{
    GPU::FastViewport* pane = window_ ? window_->MasterViewport() : nullptr;
    const double z = pane ? pane->GetScale() : 0.0;
    SnapSearch s;
    s.p = point;
    s.kinds = kinds;
    DPoint offset;
    if (z > 0) {
        // Five view pixels in image pixels: 2.5 at scale 2, 10 at scale 0.5.
        s.thresholdX = s.thresholdY = 5.0 / z;
        findSnap(s);
        offset = {s.target.x - point.x, s.target.y - point.y};
        showSnapFeedback(s);
    }
    if (snappedX)
        *snappedX = s.snappedX;
    if (snappedY)
        *snappedY = s.snappedY;
    return offset;
}

// Finds one move for the whole rectangle, so its size is kept; x and y may come from different
// corners. With left 12, right 32 and lines at 10 and 33, the left corner first gives -2, then the
// right corner is nearer and gives +1.
DPoint Guidelines::SnapRect(const DRect& rect, std::uint32_t kinds, int* snappedX, int* snappedY)
{
    GPU::FastViewport* pane = window_ ? window_->MasterViewport() : nullptr;
    const double z = pane ? pane->GetScale() : 0.0;
    SnapSearch s;
    s.kinds = kinds;
    DPoint offset;
    if (z > 0) {
        s.thresholdX = s.thresholdY = 5.0 / z;
        double bestX = kEmpty, bestY = kEmpty;
        const DPoint corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                                   {rect.left, rect.bottom}};
        for (const DPoint& c : corners) {
            s.p = c;
            findSnap(s);
            const double dx = std::fabs(s.target.x - c.x), dy = std::fabs(s.target.y - c.y);
            // The count is needed because a corner without a hit has dx = 0 and would otherwise
            // beat every real snap.
            if (s.countX && dx < bestX) {
                bestX = dx;
                offset.x = s.target.x - c.x;
            }
            if (s.countY && dy < bestY) {
                bestY = dy;
                offset.y = s.target.y - c.y;
            }
            // Later corners must come closer than the best found so far.
            if (bestX != kEmpty)
                s.thresholdX = std::min(s.thresholdX, bestX);
            if (bestY != kEmpty)
                s.thresholdY = std::min(s.thresholdY, bestY);
        }
        showSnapFeedback(s);
    }
    if (snappedX)
        *snappedX = s.snappedX;
    if (snappedY)
        *snappedY = s.snappedY;
    return offset;
}

// Needs a positive scale for its divisions; SnapPoint and SnapRect check that before they call.
void Guidelines::showSnapFeedback(const SnapSearch& s)
{
    GPU::FastViewport* pane = window_ ? window_->MasterViewport() : nullptr;
    if (!pane)
        return;
    const double z = pane->GetScale();
    const double shortest = 5.0 / z, extension = 50.0 / z;
    std::vector<DPoint> points;
    auto put = [&](DPoint a, DPoint b) {
        points.push_back(pane->ImageToView(a));
        points.push_back(pane->ImageToView(b));
    };
    for (const SnapFeedback::Record& r : s.feedback.lines) {
        if (!r.filled())
            continue;
        // Only a record that still matches the final threshold is drawn; one displaced by a nearer
        // line keeps its larger distance and fails here.
        if (r.kind == 1 && std::fabs(r.dx - s.thresholdX) <= 1e-6) {
            double y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
            // At scale 2 a line of zero length at y = 40 is drawn from 15 to 65, which is 100 view
            // pixels.
            if (y2 - y1 < shortest) {
                y1 -= extension;
                y2 += extension;
            }
            put({r.x1, y1}, {r.x1, y2});
        } else if (r.kind == 0 && std::fabs(r.dy - s.thresholdY) <= 1e-6) {
            double x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
            if (x2 - x1 < shortest) {
                x1 -= extension;
                x2 += extension;
            }
            put({x1, r.y1}, {x2, r.y1});
        } else if (r.kind == 2 && std::fabs(r.dx - s.thresholdX) <= 1e-6 && std::fabs(r.dy - s.thresholdY) <= 1e-6) {
            put({r.x1, r.y1}, {r.x2, r.y2});
        }
    }
    // Reached with an empty list too when nothing snapped, so lines of an earlier snap are not
    // passed on again. snapMarker_ must be set.
    GPU::Decoration& d = *snapMarker_;
    d.MarkChanged();
    d.UpdateLines(1, points.data(), int(points.size()));
    d.SetVisible(true);
    d.Update();
}

void Guidelines::HideSnapFeedback()
{
    snapMarker_->SetVisible(false);
}

} // namespace Orvik::DataView
