// The guides, the measuring grid and the pixel grid as decorations of the
// image window's panes, all in view pixels with the identity transform.
#include "view/Guidelines.h"

#include "view/Decoration.h"
#include "view/FastViewport.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

namespace {

// The number of minor steps per major step and the major step in view
// pixels, so that no two lines come closer than 5 view pixels. False when
// the step is too small to draw at all.
bool gridSteps(double major, int subdivisions, double* step, int* minor)
{
    // Zero, negative and NaN steps must stop here: doubling zero or a negative step further down
    // would never reach 5.
    if (!std::isfinite(major) || major <= 1e-6)
        return false;
    const int s = std::max(subdivisions, 1);
    if (major >= 5.0) {
        int n = s;
        // When the full split is too dense, the largest divisor of the subdivisions that leaves
        // more than 5 pixels is taken. With a major step of 20 and 10 subdivisions, 5 gives 4
        // pixels and is refused, 2 gives 10 and is taken; if none fits, only major lines remain.
        if (major / s <= 5.0) {
            n = 1;
            for (int d = s / 2; d >= 2; --d)
                if (s % d == 0 && major / d > 5.0) {
                    n = d;
                    break;
                }
        }
        *step = major;
        *minor = n;
        return true;
    }
    // A smaller step is doubled until it fits, 1.5 becoming 3 and then 6, and gets no minor lines.
    // Each line then stands for several steps of the grid.
    while (major < 5.0)
        major *= 2.0;
    *step = major;
    *minor = 1;
    return true;
}

// One axis of grid lines: positions from `start` to `end` (view pixels),
// with `lo` the image's near edge; `put` adds a line at a position.
template <class Emit>
bool gridAxis(double zoom, double unitScale, double spacing, int subdivisions, double origin, double lo, double hi,
              double visibleLo, double visibleHi, Emit put)
{
    double w = 0;
    int n = 1;
    const double unitStep = unitScale * spacing;
    // The negated comparison refuses a NaN scale too.
    if (!(unitScale > 1e-6) || !gridSteps(unitStep, subdivisions, &w, &n))
        return false;
    const double g = lo + origin * zoom;
    // Both quotients count grid steps up to the origin, one from the view's zero and one from the
    // image's near edge. The smaller one makes the first line start before the later of those two
    // points. With lo 0, the origin 25 pixels in and a step of 10, k is 2 and v starts at 25 - 30
    // - 1 = -6, so the next lines fall at 4, 14 and 24.
    const double k = std::min(std::trunc(g / unitScale / spacing), std::trunc(origin * zoom / unitScale / spacing));
    double v = g - (k + 1) * spacing * unitScale - 1;
    const double end = std::min(visibleHi, hi);
    // Lines wholly before the visible part are not drawn: skip them at once.
    if (v + w < visibleLo)
        v += std::floor((visibleLo - v) / w - 1) * w;
    for (; v < end; v += w) {
        if (v > lo)
            put(v, true);
        // A major line before the near edge is not put, yet its minor lines may already lie on the
        // image, so each is tested for itself.
        for (int i = 1; i < n; ++i) {
            const double m = v + i * w / n;
            if (m > lo && m < hi)
                put(m, false);
        }
    }
    return true;
}

} // namespace

void Guidelines::DrawGuides(int pane)
{
    if (pane != 0)
        return;
    GPU::FastViewport* v = paneWithImage(0);
    // An empty list is still handed over below, so hiding the guides or losing the image clears
    // the lines.
    scratch_.clear();
    if (v && guidesVisible_) {
        const ISize size = v->GetViewportSize();
        const DRect clip = v->MapRectToImage(DRect(0, 0, size.width, size.height));
        // Each guide keeps its clipped ends x1 to y2 between calls. They are worked out again only
        // when the visible part of the image has changed.
        if (!(clip == clipCache_)) {
            clipCache_ = clip;
            for (GuidePosition& g : guides_)
                if (g.angle != GuideHiddenAngle)
                    g.ClipToRect(clip.left, clip.top, clip.right, clip.bottom);
        }
        for (const GuidePosition& g : guides_) {
            if (g.angle == GuideHiddenAngle)
                continue;
            const DPoint a = v->ImageToView(DPoint{g.x1, g.y1});
            const DPoint b = v->ImageToView(DPoint{g.x2, g.y2});
            // Ends that fall together in view pixels give no line.
            if (std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6)
                continue;
            scratch_.push_back(a);
            scratch_.push_back(b);
        }
    }
    GPU::Decoration& d = *guideDeco_;
    d.MarkChanged();
    d.SetShapeColor(1, guideColor_);
    d.SetShapeLinePattern(1, guidePattern_);
    // Two points make one line and the count passed is that of points: three guides give 6.
    d.UpdateLines(1, scratch_.data(), int(scratch_.size()));
    d.Update();
}

void Guidelines::DrawGrid(int pane)
{
    GPU::FastViewport* v = paneWithImage(pane);
    if (!v || !gridVisible_) {
        // The pane number is an index into the decorations, so it is checked before one is hidden.
        if (pane == 0 || pane == 1)
            gridDeco_[pane]->SetVisible(false);
        return;
    }
    const ISize image = v->GetImageSize();
    const IRect r = v->MapRectToView(IRect(0, 0, image.width, image.height));
    GPU::Decoration& d = *gridDeco_[pane];
    if (r.isEmpty()) {
        d.SetVisible(false);
        return;
    }
    const double z = v->GetScale();
    const ISize size = v->GetViewportSize();
    // The whole-pixel rectangle places the lines; this unrounded one, cut to the pane, limits how
    // far they reach.
    const DRect whole = v->MapRectToView(DRect(0, 0, image.width, image.height));
    const DRect vis = DRect::intersected(whole, DRect(0, 0, size.width, size.height));
    scratch_.clear();
    scratchMinor_.clear();
    // Major and minor lines go to separate lists because they are two shapes, 1 and 2, with the
    // same colour but their own patterns.
    auto add = [this](const DPoint& a, const DPoint& b, bool major) {
        std::vector<DPoint>& list = major ? scratch_ : scratchMinor_;
        list.push_back(a);
        list.push_back(b);
    };
    // Each axis has its own resolution and origin, while spacing and subdivisions are common to
    // both.
    const bool rows = gridAxis(z, RulerUnitScale(z, grid_.unit, resolution_.y, r.bottom - r.top), grid_.spacing,
                               grid_.subdivisions, origin_.y, r.top, r.bottom, vis.top, vis.bottom,
                               [&](double y, bool major) { add({vis.left, y}, {vis.right, y}, major); });
    const bool columns = gridAxis(z, RulerUnitScale(z, grid_.unit, resolution_.x, r.right - r.left), grid_.spacing,
                                  grid_.subdivisions, origin_.x, r.left, r.right, vis.left, vis.right,
                                  [&](double x, bool major) { add({x, vis.top}, {x, vis.bottom}, major); });
    d.MarkChanged();
    d.SetShapeColor(1, grid_.color);
    d.SetShapeColor(2, grid_.color);
    d.SetShapeLinePattern(1, grid_.majorPattern);
    d.SetShapeLinePattern(2, grid_.minorPattern);
    d.UpdateLines(1, scratch_.data(), int(scratch_.size()));
    d.UpdateLines(2, scratchMinor_.data(), int(scratchMinor_.size()));
    // One axis that can be drawn is enough to show the grid.
    d.SetVisible(rows || columns);
    d.Update();
}

void Guidelines::DrawPixelGrid(int pane)
{
    if (pane != 0 && pane != 1)
        return;
    GPU::Decoration& d = *pixelGridDeco_[pane];
    GPU::FastViewport* v = paneWithImage(pane);
    const double z = v ? v->GetScale() : 0.0;
    IRect r;
    if (v) {
        const ISize image = v->GetImageSize();
        r = v->MapRectToView(IRect(0, 0, image.width, image.height));
    }
    scratch_.clear();
    // Below the minimum zoom, or with nothing to show, the old lines are emptied as well as
    // hidden.
    if (!v || !pixelGridVisible_ || z < pixelGrid_.minimumZoom || r.isEmpty()) {
        d.MarkChanged();
        d.UpdateLines(1, nullptr, 0);
        d.SetVisible(false);
        d.Update();
        return;
    }
    const DAffineTransform t = v->ImageToViewTransform();
    const ISize size = v->GetViewportSize();
    const DRect visible = v->VisibleImageRect(nullptr, true);
    // Rounded outwards, so that a pixel cut by the pane's edge gets both its boundaries; those
    // beyond the pane are dropped in the walk.
    const IRect cells(int(std::floor(visible.left)), int(std::floor(visible.top)), int(std::ceil(visible.right)),
                      int(std::ceil(visible.bottom)));
    const DRect whole = v->MapRectToView(DRect(0, 0, v->GetImageSize().width, v->GetImageSize().height));
    const DRect area = DRect::intersected(whole, DRect(0, 0, size.width, size.height));
    // Boundaries of one axis, a block of 128 at a time: the block's two ends
    // go through the transform, those between are spread evenly.
    auto walk = [&](int from, int to, bool columns) {
        const int extent = columns ? size.width : size.height;
        auto at = [&](int i) {
            const DPoint p = t.map(columns ? DPoint{double(i), 0.0} : DPoint{0.0, double(i)});
            return int(std::lround(columns ? p.x : p.y));
        };
        // A range from 0 to 300 is walked as 0 to 128, 128 to 256 and 256 to 300.
        for (int b0 = from; b0 <= to; b0 += 128) {
            const int b1 = std::min(b0 + 128, to);
            const int m = std::max(b1 - b0, 1);
            const int first = at(b0), last = at(b1);
            const int span = last == first ? 1 : last - first;
            for (int j = 0; j <= b1 - b0; ++j) {
                if (j == b1 - b0 && b1 != to)
                    break; // the next block starts there
                // Boundaries land on whole view pixels, so cells can differ by one: at zoom 7.5 a
                // block spans 960, and from 0 its boundaries fall at 0, 8, 15 and 23. Each is
                // counted from the block's start, so rounding does not add up.
                const int pos = first + int(std::lround(double(j) * span / m));
                if (pos < 0 || pos >= extent)
                    continue;
                if (columns) {
                    scratch_.push_back({double(pos), area.top});
                    scratch_.push_back({double(pos), area.bottom});
                } else {
                    scratch_.push_back({area.left, double(pos)});
                    scratch_.push_back({area.right, double(pos)});
                }
            }
            // Without this stop, a range of exactly 128 would start another block at its end and
            // add that boundary twice.
            if (b1 == to)
                break;
        }
    };
    walk(cells.top, cells.bottom, false);
    walk(cells.left, cells.right, true);
    d.MarkChanged();
    d.SetShapeColor(1, pixelGrid_.color);
    d.SetShapeLinePattern(1, pixelGrid_.pattern);
    // The share of the set opacity grows with the zoom: half up to zoom 6, three quarters at 9,
    // all of it from 12 on.
    d.SetShapeOpacity(1, float(pixelGrid_.opacity * std::clamp(z * 0.5 / 6.0, 0.5, 1.0)));
    d.UpdateLines(1, scratch_.data(), int(scratch_.size()));
    d.SetVisible(true);
    d.Update();
}

} // namespace Orvik::DataView
