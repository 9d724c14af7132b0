// Bounds, projection and hit tests of the decoration shapes.
#include "view/DecoShape.h"

#include "storage/VPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik::GPU {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Snaps to whole pixels, halves going away from zero: 2.5 gives 3 and -2.5 gives -3.
float roundedCoord(double v)
{
    return float(std::round(v));
}

// Right and bottom one past the maximum, at least one representable step.
DRect pointBounds(const std::vector<DPoint>& pts)
{
    if (pts.empty())
        return {};
    DRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const DPoint& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    const double inf = std::numeric_limits<double>::infinity();
    // A single point at 5 spans 5 to 6. At 1e17 adding 1 is lost to rounding, so the next
    // representable double keeps the rectangle from collapsing.
    r.right = r.right + 1 > r.left ? r.right + 1 : std::nextafter(r.left, inf);
    r.bottom = r.bottom + 1 > r.top ? r.bottom + 1 : std::nextafter(r.top, inf);
    return r;
}

DRect grown(DRect r, double by)
{
    // Growing an empty rectangle would turn "nothing there" into an area that can be hit and
    // drawn.
    if (r.isEmpty())
        return r;
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

DRect toDRect(const IRect& r)
{
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

// The culling test every projection starts with: the bounds (identity) or
// the mapped bounds must meet the view rectangle.
bool meetsView(const DRect& bounds, const DAffineTransform& t, const IRect& view)
{
    const DRect b = t.isIdentity() ? bounds : t.mapRect(bounds);
    return b.intersects(toDRect(view));
}

void pushMapped(std::vector<float>& out, const DAffineTransform& t, const DPoint& p)
{
    const DPoint q = t.map(p);
    out.push_back(roundedCoord(q.x));
    out.push_back(roundedCoord(q.y));
}

} // namespace

cDecoShape::cDecoShape(Decoration* owner, int id, const DecoStyle& style)
    : owner_(owner), id_(id), drawMode_(style.drawMode), opacity_(style.opacity), color_(style.color),
      linePattern_(style.linePattern), lineWidth_(style.lineWidth)
{
}

cDecoShape::~cDecoShape() = default;

// Only shapes with a negative id can be hit. The bounds are tested before the shape's own hit(),
// so the tolerances there count only within the bounds, and the shapes can rely on p lying inside
// them.
bool cDecoShape::hitTest(const DPoint& p, int mode, std::vector<int>& ids)
{
    if (!visible_ || id_ >= 0 || !bounds().contains(p.x, p.y) || !hit(p, mode))
        return false;
    ids.push_back(id_);
    return true;
}

QColor cDecoShape::drawColor() const
{
    QColor c = color_;
    // Opacity scales the colour's own alpha: 0.5 times 0.5 gives 0.25. The clamp keeps the product
    // in the range setAlphaF accepts.
    c.setAlphaF(std::clamp(c.alphaF() * double(opacity_), 0.0, 1.0));
    return c;
}

// Thin lines stay easy to pick: width 1 gives 2.25, raised to 3.5, while width 10 gives 6.75.
double cDecoShape::lineTolerance() const
{
    return std::max(lineWidth_ / 2 + 1.75, 3.5);
}

// --- points, line, lines, polyline ---

cShapePoints::cShapePoints(Decoration* owner, int id, const DecoStyle& style, std::vector<DPoint> points)
    : cDecoShape(owner, id, style), points_(std::move(points))
{
}

DRect cShapePoints::bounds()
{
    if (!isVisible())
        return {};
    return grown(pointBounds(points_), lineWidth() / 2);
}

// Leaves vertices_ empty when the shape is hidden or out of view. keepInside suits separate points
// only; in a connected line, dropping a vertex would join its neighbours directly.
void cShapePoints::projectPoints(const DAffineTransform& t, const IRect& view, bool keepInside)
{
    vertices_.clear();
    const DRect b = bounds();
    if (b.isEmpty() || !meetsView(b, t, view))
        return;
    const bool identity = t.isIdentity();
    vertices_.reserve(points_.size() * 2);
    for (const DPoint& p : points_) {
        const DPoint q = identity ? p : t.map(p);
        const float x = roundedCoord(q.x), y = roundedCoord(q.y);
        // Tested after rounding, with right and bottom exclusive: for a right edge of 100, 99.4
        // becomes 99 and stays, 99.6 becomes 100 and goes.
        if (keepInside && !(x >= float(view.left) && x < float(view.right) && y >= float(view.top) &&
                            y < float(view.bottom)))
            continue;
        vertices_.push_back(x);
        vertices_.push_back(y);
    }
}

bool cShapeDots::hit(const DPoint& p, int mode)
{
    // hitTest has already found the point within the bounds, which is all this mode asks for; the
    // line shapes below do the same.
    if (mode == kHitInside)
        return true;
    const double limit = lineWidth() / 2 + 3.5;
    for (const DPoint& q : points_)
        if (std::hypot(p.x - q.x, p.y - q.y) <= limit)
            return true;
    return false;
}

bool cShapeLine::hit(const DPoint& p, int mode)
{
    if (mode == kHitInside)
        return true;
    const double limit = lineTolerance();
    // Joins each point to the next. Writing i + 1 < size() rather than i < size() - 1 avoids
    // unsigned wrap-around when there are no points.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        if (Detail::distanceToSegment(p, points_[i], points_[i + 1]) <= limit)
            return true;
    return false;
}

bool cShapeLines::hit(const DPoint& p, int mode)
{
    if (mode == kHitInside)
        return true;
    const double limit = lineTolerance();
    // Points are taken in separate pairs, 0-1, 2-3 and so on; an odd last point belongs to no
    // line.
    for (std::size_t i = 0; i + 1 < points_.size(); i += 2)
        if (Detail::distanceToSegment(p, points_[i], points_[i + 1]) <= limit)
            return true;
    return false;
}

// --- area ---

cShapeArea::cShapeArea(Decoration* owner, int id, const DecoStyle& style, const DRect& rect, bool filled)
    : cDecoShape(owner, id, style), filled_(filled), rect_(rect)
{
}

DRect cShapeArea::bounds()
{
    return isVisible() ? rect_ : DRect();
}

void cShapeArea::project(const DAffineTransform& t, const IRect& view)
{
    vertices_.clear();
    if (!isVisible() || rect_.isEmpty() || !t.mapRect(rect_).intersects(toDRect(view)))
        return;
    const DPoint corners[4] = {{rect_.left, rect_.top},
                               {rect_.right, rect_.top},
                               {rect_.right, rect_.bottom},
                               {rect_.left, rect_.bottom}};
    float v[4][2];
    for (int i = 0; i < 4; ++i) {
        const DPoint q = t.map(corners[i]);
        v[i][0] = roundedCoord(q.x);
        v[i][1] = roundedCoord(q.y);
    }
    if (!filled_) {
        // Keep the outline on the last pixels inside the exclusive rectangle:
        // the sides farthest right and farthest down on screen step in by
        // one. Angles are measured with y down from the first edge (the
        // image's x axis); the image's y axis turns a quarter clockwise from
        // it, or anticlockwise when the transform mirrors. Each side faces
        // outward into one quadrant: the one facing 0..89 degrees is the
        // right side, the one facing 90..179 the bottom.
        const double ux = double(v[1][0] - v[0][0]), uy = double(v[1][1] - v[0][1]);
        const int d = int(std::round(std::atan2(uy, ux) * 57.29578));
        // The cross product of the first two edges tells the turning direction. With x mirrored,
        // the corners (-10,20), (-30,20), (-30,40) give -400, so d is 180, w is 90, and the right
        // side is the one from corner 3 to corner 0.
        double turn = ux * double(v[2][1] - v[1][1]) - uy * double(v[2][0] - v[1][0]);
        // Rounding can collapse an edge to nothing, so the sign then comes from the transform's
        // determinant.
        if (turn == 0)
            turn = t(0, 0) * t(1, 1) - t(0, 1) * t(1, 0);
        const int w = turn < 0 ? d - 90 : d + 90;
        // Outward directions of the sides from corner i to corner i + 1.
        const int facing[4] = {w + 180, d, w, d + 180};
        int x1 = 1, y1 = 2; // zero-based first corners of the right and bottom sides
        for (int i = 0; i < 4; ++i) {
            // The % operator keeps the sign of a negative angle, so -270 becomes 90 only after 360
            // is added. The four directions lie 90 degrees apart, so exactly one falls in each
            // quadrant.
            const int a = ((facing[i] % 360) + 360) % 360;
            if (a < 90)
                x1 = i;
            else if (a < 180)
                y1 = i;
        }
        // Each side moves as a whole, through both its corners. For (10,20) to (30,40)
        // untransformed, sides 1 and 2 are picked and the outline ends at x 29 and y 39.
        const int x2 = (x1 + 1) % 4, y2 = (y1 + 1) % 4;
        v[x1][0] -= 1;
        v[x2][0] -= 1;
        v[y1][1] -= 1;
        v[y2][1] -= 1;
    }
    // The fifth pair repeats the first corner and closes the outline.
    for (int i = 0; i < 5; ++i) {
        vertices_.push_back(v[i % 4][0]);
        vertices_.push_back(v[i % 4][1]);
    }
}

bool cShapeArea::hit(const DPoint& p, int mode)
{
    if (mode == kHitInside)
        return rect_.contains(p.x, p.y);
    // The edges run along the last pixels inside the exclusive rectangle, in image coordinates.
    const DPoint a{rect_.left, rect_.top}, b{rect_.right - 1, rect_.top},
        c{rect_.right - 1, rect_.bottom - 1}, d{rect_.left, rect_.bottom - 1};
    const DPoint* edges[4][2] = {{&a, &b}, {&b, &c}, {&c, &d}, {&d, &a}};
    for (const auto& e : edges)
        if (Detail::distanceToSegment(p, *e[0], *e[1]) <= 3.5)
            return true;
    return false;
}

// --- pie ---

cShapePie::cShapePie(Decoration* owner, int id, const DecoStyle& style, DPoint centre, double radius,
                     double aspect, double start, double end, bool filled)
    : cDecoShape(owner, id, style), filled_(filled), centre_(centre), radius_(radius), aspect_(aspect),
      start_(start), end_(end)
{
}

// Covers the full ellipse, whatever the start and end angles. The negated comparison also rejects
// a NaN radius.
DRect cShapePie::bounds()
{
    if (!isVisible() || !(radius_ > 0))
        return {};
    const double inf = std::numeric_limits<double>::infinity();
    DRect r{centre_.x - radius_, centre_.y - radius_ * aspect_, centre_.x + radius_,
            centre_.y + radius_ * aspect_};
    // Keeps a flat pie, such as one with aspect 0, from having empty bounds.
    if (r.right == r.left)
        r.right = std::nextafter(r.left, inf);
    if (r.bottom == r.top)
        r.bottom = std::nextafter(r.top, inf);
    return r;
}

// The count grows with the square root of the size on screen: before the clamp, radius 600 gives
// 250 segments and radius 150 gives 125. At least 6 are used, even for a tiny pie.
int cShapePie::segmentsFor(double viewRadius)
{
    const double n = std::round(250.0 * std::sqrt(std::fabs(viewRadius) / 600.0));
    return int(std::clamp(n, 6.0, double(kMaxSegments)));
}

void cShapePie::project(const DAffineTransform& t, const IRect& view)
{
    vertices_.clear();
    const DRect b = bounds();
    if (b.isEmpty() || !meetsView(b, t, view))
        return;
    const int n = segmentsFor(t.horizontalScale() * radius_);
    vertices_.reserve(std::size_t(n + 2) * 2);
    // n segments need n + 1 points. The sine is subtracted because y grows downwards, so angles
    // run anticlockwise in the image.
    for (int i = 0; i <= n; ++i) {
        const double a = start_ + i * (end_ - start_) / n;
        pushMapped(vertices_, t,
                   {centre_.x + radius_ * std::cos(a), centre_.y - radius_ * aspect_ * std::sin(a)});
    }
    const std::size_t last = vertices_.size() - 2;
    // Partial arcs get a closing chord back to the start. A full turn whose ends round to the same
    // pixel doesn't get that point twice.
    if (vertices_[last] != vertices_[0] || vertices_[last + 1] != vertices_[1]) {
        vertices_.push_back(vertices_[0]);
        vertices_.push_back(vertices_[1]);
    }
    const DPoint c = t.map(centre_);
    viewCentre_[0] = int(std::round(c.x));
    viewCentre_[1] = int(std::round(c.y));
}

bool cShapePie::hit(const DPoint& p, int mode)
{
    const double dx = p.x - centre_.x;
    // Dividing by the aspect turns the ellipse into a circle: with radius 100 and aspect 0.5, a
    // point 50 below the centre counts as 100 away, right on the edge.
    const double dy = aspect_ != 0 ? (p.y - centre_.y) / aspect_ : 0.0;
    const double d = std::hypot(dx, dy);
    if (mode != kHitInside)
        return d >= radius_ - 3.5 && d <= radius_ + 3.5;
    if (d > radius_)
        return false;
    // For a nearly full turn the chord's ends almost coincide, so the side test below would mean
    // nothing.
    if (std::fabs(end_ - start_) >= 2 * kPi - 0.05)
        return true;
    auto onArc = [&](double a) {
        return DPoint{centre_.x + radius_ * std::cos(a), centre_.y - radius_ * aspect_ * std::sin(a)};
    };
    // The arc's midpoint shows which side of the chord belongs to the shape. For a half turn from
    // 0 with radius 100 around (0,0), the midpoint is (0,-100): (0,-50) is on its side and hits,
    // (0,50) misses.
    const DPoint s = onArc(start_), e = onArc(end_), m = onArc((start_ + end_) / 2);
    auto side = [&](const DPoint& q) { return (e.x - s.x) * (q.y - s.y) - (e.y - s.y) * (q.x - s.x); };
    const double sp = side(p), sm = side(m);
    return (sp >= 0) == (sm >= 0);
}

// --- path ---

cShapePath::cShapePath(Decoration* owner, int id, const DecoStyle& style, DataStorage::VPaths* paths)
    : cDecoShape(owner, id, style), paths_(paths)
{
}

cShapePath::~cShapePath() = default;

void cShapePath::setPaths(DataStorage::VPaths* paths)
{
    paths_ = SharedPtr<DataStorage::VPaths>(paths);
    // The old outlines belong to the previous paths, so outline hits find nothing until the next
    // project().
    polylines_.clear();
}

DRect cShapePath::bounds()
{
    if (!isVisible() || !paths_)
        return {};
    return grown(paths_->boundingRect(true), lineWidth() / 2);
}

// Gives only the first polyline. The static empty vector lets a reference be returned when there
// is none; a returned reference holds until the next project() or setPaths().
const std::vector<float>& cShapePath::vertices() const
{
    static const std::vector<float> none;
    return polylines_.empty() ? none : polylines_.front();
}

void cShapePath::project(const DAffineTransform& t, const IRect& view)
{
    polylines_.clear();
    // Kept for hit(), which must map its point with the same transform that produced the
    // polylines.
    projected_ = t;
    const DRect b = bounds();
    if (b.isEmpty() || !meetsView(b, t, view))
        return;
    const bool identity = t.isIdentity();
    const int grow = int(lineWidth() / 2);
    std::vector<DataStorage::VPath::Polygon> polygons;
    for (const auto& path : paths_->paths()) {
        if (!path)
            continue;
        polygons.clear();
        if (identity)
            path->flatten(polygons, 0, 0.5);
        else
            path->flattenTransformed(polygons, t, 0, 0.5);
        for (const auto& poly : polygons) {
            if (poly.empty())
                continue;
            std::vector<float> v;
            v.reserve(poly.size() * 2);
            double x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
            for (const DPoint& q : poly) {
                v.push_back(roundedCoord(q.x));
                v.push_back(roundedCoord(q.y));
                x0 = std::min(x0, q.x);
                y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x);
                y1 = std::max(y1, q.y);
            }
            // Culling works per polygon, on unrounded coordinates widened to whole pixels: x from
            // 2.3 to 7.6 gives 2 to 9, with 9 exclusive. Polygons out of view are not stored, so
            // their outlines can't be hit either.
            IRect box{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)) + 1,
                      int(std::ceil(y1)) + 1};
            if (!box.isEmpty())
                box = {box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
            if (box.intersects(view))
                polylines_.push_back(std::move(v));
        }
    }
}

bool cShapePath::hit(const DPoint& p, int mode)
{
    if (mode == kHitInsidePath) {
        // Uses the paths themselves, so p stays in image coordinates here. paths_ isn't tested
        // because hitTest asks bounds() first, which returns early without paths.
        for (const auto& path : paths_->paths())
            if (path && path->contains(p))
                return true;
        return false;
    }
    // The stored polylines are in view coordinates, so the point is mapped to them and the
    // tolerance counts in screen pixels, whatever the zoom.
    const DPoint q = projected_.map(p);
    const double limit = lineTolerance();
    for (const auto& v : polylines_)
        for (std::size_t i = 0; i + 3 < v.size(); i += 2)
            if (Detail::distanceToSegment(q, {v[i], v[i + 1]}, {v[i + 2], v[i + 3]}) <= limit)
                return true;
    return false;
}

} // namespace Orvik::GPU
