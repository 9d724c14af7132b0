// Vector paths into SVG shape elements: a rectangle, circle, ellipse,
// rounded rectangle, line, polyline or polygon when the path has exactly
// that geometry (rotated ones with a rotation item), else a path.

#include "app/StaticTables.h"
#include "fileformats/svg/SvgOutput.h"
#include "storage/PixelPlane.h"
#include "storage/VPathCache.h"
#include "storage/VPaths.h"

#include <QPainterPath>
#include <QPointF>

#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {
namespace svgshape {

// Tolerance for lengths and coordinates that should be equal. The comparison includes the bound
// itself, and a NaN fails it.
constexpr double kLength = 9.999999974752427e-7;
constexpr double kAngle = 1e-6;
// Looser tolerance for the length of curve handles. matchEllipse also uses it to choose between a
// circle and an ellipse.
constexpr double kHandle = 0.1;
constexpr double kDegrees = 57.29577951308232;
using StaticTables::kCircleConstant;

using Point = SvgWriter::PathPoint;

double dist(const Point& a, const Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool same(double a, double b)
{
    return std::fabs(a - b) <= kLength;
}

// Compared without a tolerance: the closed shapes are recognised only when the last point repeats
// the first exactly.
bool exactlyEqual(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

bool nearHandle(double length, double expected)
{
    return std::fabs(length - expected) <= kHandle;
}

double angleOf(const Point& from, const Point& to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * kDegrees;
}

// Adds the rotation, in degrees about (cx, cy), to the element and reports the same values in
// turn. An angle within kAngle of zero adds nothing and leaves turn as addPathElement reset it.
void rotateAbout(SVG::Node* e, double angle, double cx, double cy, SvgWriter::Turn& turn)
{
    if (std::fabs(angle) > kAngle || !std::isfinite(angle)) {
        e->appendRotate(angle, cx, cy);
        turn = {angle, cx, cy};
    }
}

// count lets a closed path leave out its repeated last point; it must not exceed the number of
// points.
QVariantList pointList(const std::vector<Point>& points, std::size_t count, DPoint offset)
{
    QVariantList list;
    list.reserve(int(count));
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(QPointF(points[i].x + offset.x, points[i].y + offset.y));
    return list;
}

} // namespace svgshape
} // namespace

using namespace svgshape;

// Brings the paths to one list of points with kinds 0 to 3: move, line, first point of a curve,
// further point of a curve. A single path hands over its own nodes, whose type numbers must agree
// with these kinds; several paths are read from their combined painter path.
SvgWriter::PointList SvgWriter::collectPathPoints(const DataStorage::VPaths& paths)
{
    PointList out;
    const auto& list = paths.paths();
    if (list.empty())
        return out;
    if (list.size() == 1) {
        const DataStorage::VPath& p = *list.front();
        out.points.reserve(p.nodes().size());
        for (const auto& n : p.nodes())
            out.points.push_back({n.x, n.y, int(n.type)});
        out.closed = p.isClosed();
        return out;
    }
    const QPainterPath& combined = paths.cache()->path;
    out.points.reserve(std::size_t(combined.elementCount()));
    for (int i = 0; i < combined.elementCount(); ++i) {
        const QPainterPath::Element e = combined.elementAt(i);
        const int kind = e.type == QPainterPath::LineToElement        ? 1
                         : e.type == QPainterPath::CurveToElement     ? 2
                         : e.type == QPainterPath::CurveToDataElement ? 3
                                                                      : 0;
        out.points.push_back({e.x, e.y, kind});
    }
    // The combined path counts as closed when its very first and very last points coincide within
    // kLength.
    if (!out.points.empty()) {
        const Point& a = out.points.front();
        const Point& b = out.points.back();
        out.closed = same(a.x, b.x) && same(a.y, b.y);
    }
    return out;
}

// Tries the closed shapes from the most special to the most general, since a rectangle would also
// pass as a polygon, and falls back to a path element. Returns null when there are no points or
// the first one is not a move. turn may be null; otherwise it is reset and then receives the
// rotation of a matched shape.
SVG::Node* SvgWriter::addPathElement(const DataStorage::VPaths& paths, DPoint offset, Turn* turn)
{
    Turn unused;
    Turn& given = turn ? *turn : unused;
    given = {};
    const PointList list = collectPathPoints(paths);
    if (list.points.empty())
        return nullptr;
    // A basic shape element holds one outline, so several paths go straight to the path element.
    if (paths.paths().size() == 1) {
        SVG::Node* e = nullptr;
        if (list.closed) {
            if (!(e = matchRect(list, offset, given)) && !(e = matchEllipse(list, offset, given)) &&
                !(e = matchRoundedRect(list, offset, given)))
                e = matchPolygon(list, offset);
        } else {
            e = matchPolyline(list, offset);
        }
        if (e)
            return e;
    }
    if (list.points.front().kind != 0)
        return nullptr;
    SVG::Path* path = addPath();
    Point curve[3];
    int collected = 0;
    for (const Point& p : list.points) {
        const double x = p.x + offset.x, y = p.y + offset.y;
        switch (p.kind) {
        case 0:
            path->moveTo(x, y);
            break;
        case 1:
            path->lineTo(x, y);
            break;
        case 2:
            // A curve arrives as three points: kind 2 opens it and two of kind 3 complete it. The
            // segment is written at the third point, and a kind 3 with no curve open is ignored.
            curve[0] = {x, y, 2};
            collected = 1;
            break;
        case 3:
            if (collected == 0)
                break;
            curve[collected++] = {x, y, 3};
            if (collected == 3) {
                path->curveTo(curve[0].x, curve[0].y, curve[1].x, curve[1].y, curve[2].x, curve[2].y);
                collected = 0;
            }
            break;
        default:
            break;
        }
    }
    if (list.closed)
        path->closePath();
    return path;
}

SVG::Node* SvgWriter::matchRect(const PointList& list, DPoint offset, Turn& turn)
{
    const auto& p = list.points;
    if (p.size() != 5 || p[0].kind != 0 || !exactlyEqual(p[4], p[0]))
        return nullptr;
    for (int i = 1; i <= 4; ++i)
        if (p[std::size_t(i)].kind != 1)
            return nullptr;
    // Equal diagonals together with equal opposite sides prove a rectangle at any angle; without
    // the diagonals a parallelogram would pass.
    if (!same(dist(p[0], p[2]), dist(p[1], p[3])) || !same(dist(p[1], p[2]), dist(p[0], p[3])) ||
        !same(dist(p[2], p[3]), dist(p[0], p[1])))
        return nullptr;
    // The first edge gives the width, whatever its direction, and the rotation makes up for it.
    // Corners (20,0), (20,10), (0,10), (0,0) give width 10, height 20 and centre (10,5): a
    // rectangle at (5,-5) turned by 90 degrees about that centre.
    const double width = dist(p[0], p[1]), height = dist(p[0], p[3]);
    const double cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4 + offset.x;
    const double cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4 + offset.y;
    SVG::Node* e = addRect(cx - width / 2, cy - height / 2, width, height);
    rotateAbout(e, angleOf(p[0], p[1]), cx, cy, turn);
    return e;
}

// Expects a move and four curves: points 0, 3, 6 and 9 lie on the outline, the others up to 11 are
// handles, and point 12 repeats point 0.
SVG::Node* SvgWriter::matchEllipse(const PointList& list, DPoint offset, Turn& turn)
{
    const auto& q = list.points;
    if (q.size() != 13 || q[0].kind != 0 || !exactlyEqual(q[12], q[0]) || q[1].kind != 2 || q[4].kind != 2 ||
        q[7].kind != 2 || q[10].kind != 2)
        return nullptr;
    // These are the diagonals between the handles at points 0 and 6. They are equal only when the
    // handles stand square to the axis through those two points, so a skewed ellipse is turned
    // down.
    if (!same(dist(q[1], q[7]), dist(q[5], q[11])))
        return nullptr;
    // a is the half axis through points 0 and 6, b the one through 3 and 9. The handles at 3 and 9
    // run along the first axis and are measured against a, those at 0 and 6 against b.
    const double a = dist(q[0], q[6]) / 2, b = dist(q[3], q[9]) / 2;
    const double ka = kCircleConstant * a, kb = kCircleConstant * b;
    if (!nearHandle(dist(q[2], q[3]), ka) || !nearHandle(dist(q[3], q[4]), ka) || !nearHandle(dist(q[8], q[9]), ka) ||
        !nearHandle(dist(q[9], q[10]), ka))
        return nullptr;
    if (!nearHandle(dist(q[11], q[0]), kb) || !nearHandle(dist(q[0], q[1]), kb) || !nearHandle(dist(q[5], q[6]), kb) ||
        !nearHandle(dist(q[6], q[7]), kb))
        return nullptr;
    Point c;
    // Point 12 is left out of the mean: it repeats point 0 and would pull the centre towards it.
    for (int i = 0; i < 12; ++i) {
        c.x += q[std::size_t(i)].x;
        c.y += q[std::size_t(i)].y;
    }
    c.x /= 12;
    c.y /= 12;
    // Taken before the offset goes into c, because q[0] is still without it.
    const double angle = angleOf(c, q[0]);
    c.x += offset.x;
    c.y += offset.y;
    SVG::Node* e = std::fabs(a - b) > kHandle ? addEllipse(c.x, c.y, a, b) : addCircle(c.x, c.y, a);
    rotateAbout(e, angle, c.x, c.y, turn);
    return e;
}

SVG::Node* SvgWriter::matchRoundedRect(const PointList& list, DPoint offset, Turn& turn)
{
    const auto& p = list.points;
    if ((p.size() != 15 && p.size() != 17) || p[0].kind != 0 || !exactlyEqual(p.back(), p[0]) ||
        (p[1].kind != 1 && p[1].kind != 2))
        return nullptr;
    // Brings the outline to 16 points: an edge and a corner curve, four times. A path of 17 points
    // that starts with an edge has them all; one of 15 lacks two edges of no length, so the point
    // before a curve that follows no line is doubled to stand for the missing edge. The repeated
    // last point is then dropped.
    std::vector<Point> n;
    n.reserve(18);
    int i = 1;
    for (const Point& pt : p) {
        if (pt.kind == 2) {
            if (i != 0)
                n.push_back(n.back());
            ++i;
        } else if (pt.kind == 1) {
            i = 0;
        }
        n.push_back(pt);
    }
    n.pop_back();
    if (n.size() != 16)
        return nullptr;
    if (!same(dist(n[0], n[8]), dist(n[1], n[9])) || !same(dist(n[4], n[12]), dist(n[5], n[13])))
        return nullptr;
    // Points 4 and 13 lie on opposite sides, as do 0 and 9. With a width of 100 and an edge of 80
    // between points 0 and 1, rx is (100 - 80) / 2 = 10.
    const double width = dist(n[4], n[13]), height = dist(n[0], n[9]);
    const double rx = (width - dist(n[0], n[1])) / 2, ry = (height - dist(n[4], n[5])) / 2;
    const double kx = kCircleConstant * rx, ky = kCircleConstant * ry;
    if (!nearHandle(dist(n[1], n[2]), kx) || !nearHandle(dist(n[7], n[8]), kx) ||
        !nearHandle(dist(n[9], n[10]), kx) || !nearHandle(dist(n[15], n[0]), kx))
        return nullptr;
    if (!nearHandle(dist(n[3], n[4]), ky) || !nearHandle(dist(n[5], n[6]), ky) ||
        !nearHandle(dist(n[11], n[12]), ky) || !nearHandle(dist(n[13], n[14]), ky))
        return nullptr;
    Point c;
    for (const Point& pt : n) {
        c.x += pt.x;
        c.y += pt.y;
    }
    c.x = c.x / double(n.size()) + offset.x;
    c.y = c.y / double(n.size()) + offset.y;
    SVG::Node* e = addRoundedRect(c.x - width / 2, c.y - height / 2, width, height, rx, ry);
    rotateAbout(e, angleOf(n[13], n[4]), c.x, c.y, turn);
    return e;
}

SVG::Node* SvgWriter::matchPolygon(const PointList& list, DPoint offset)
{
    const auto& p = list.points;
    if (p.size() < 2 || p[0].kind != 0 || !exactlyEqual(p.back(), p[0]))
        return nullptr;
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        if (p[i].kind != 1)
            return nullptr;
    // The closing point is left out, as a polygon element closes itself.
    return addPolygon(pointList(p, p.size() - 1, offset));
}

SVG::Node* SvgWriter::matchPolyline(const PointList& list, DPoint offset)
{
    const auto& p = list.points;
    if (p.empty() || p[0].kind != 0)
        return nullptr;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].kind != 1)
            return nullptr;
    if (p.size() == 2)
        return addLine(p[0].x + offset.x, p[0].y + offset.y, p[1].x + offset.x, p[1].y + offset.y);
    return addPolyline(pointList(p, p.size(), offset));
}

SVG::Node* SvgWriter::addCircle(double cx, double cy, double r)
{
    return addElement("circle", {{"cx", cx}, {"cy", cy}, {"r", r}});
}

SVG::Node* SvgWriter::addEllipse(double cx, double cy, double rx, double ry)
{
    return addElement("ellipse", {{"cx", cx}, {"cy", cy}, {"rx", rx}, {"ry", ry}});
}

SVG::Node* SvgWriter::addLine(double x1, double y1, double x2, double y2)
{
    return addElement("line", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
}

SVG::Node* SvgWriter::addRect(double x, double y, double width, double height)
{
    return addElement("rect", {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

SVG::Node* SvgWriter::addRoundedRect(double x, double y, double width, double height, double rx, double ry)
{
    return addElement("rect", {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"rx", rx}, {"ry", ry}});
}

SVG::Node* SvgWriter::addPolygon(const QVariantList& points)
{
    return addElement("polygon", {{"points", points}});
}

SVG::Node* SvgWriter::addPolyline(const QVariantList& points)
{
    return addElement("polyline", {{"points", points}});
}

SVG::Node* SvgWriter::addImage(const DataStorage::PixelPlane& plane)
{
    SVG::Node* e = addElement("image");
    e->setAttribute("width", plane.width());
    e->setAttribute("height", plane.height());
    e->setAttribute("xlink:href", SVG::planeVariant(plane));
    return e;
}

} // namespace Orvik::Document::FileFormat
