// Vector paths into SVG shape elements (one table), path data and the
// transform items.

#include "fileformats/svg/SvgOutput.h"
#include "storage/VPaths.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::VPath;
using Orvik::DataStorage::VPaths;
using Orvik::DPoint;

// Distance of a control point from the end of its quarter segment, as a fraction of the radius:
// with radius 10 it stands about 5.52 along the tangent. The ellipse and rounded-rect builders
// below share it, so their corners bend alike.
constexpr double kK = 0.5522847498307932;

using PathBuilder = std::function<void(VPath&)>;

// Makes one path for each builder, in the order given. An empty list gives a set without paths,
// while a builder that does nothing gives a set holding a path without nodes; the table tests
// both.
Orvik::SharedPtr<VPaths> pathSet(const std::vector<PathBuilder>& builders)
{
    Orvik::SharedPtr<VPaths> set(new VPaths);
    for (const auto& b : builders) {
        auto* p = new VPath;
        b(*p);
        // The builder has filled the path through the raw pointer before PathPtr takes it. The
        // vector is reached through detach(), which gives the set in a form that may be changed.
        set.detach()->paths().push_back(VPaths::PathPtr(p));
    }
    return set;
}

// Joins the points by lines after turning them by angle degrees about the given point. Nothing
// closes the path here: a closed shape has to repeat its first point at the end.
PathBuilder polyline(std::vector<DPoint> points, double angle = 0, DPoint about = {})
{
    // Captured by value, as the builder runs later, when pathSet calls it and these parameters are
    // gone.
    return [points, angle, about](VPath& p) {
        const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
        bool first = true;
        for (const DPoint& q : points) {
            // With y down a positive angle turns clockwise on screen. The corner (0, 0) turned by
            // 30 about (5, 5) lands at x = 5 - 4.33 + 2.5 = 3.17 and, on the next line, y = 5 -
            // 2.5 - 4.33 = -1.83.
            const double x = about.x + (q.x - about.x) * c - (q.y - about.y) * s;
            const double y = about.y + (q.x - about.x) * s + (q.y - about.y) * c;
            if (first)
                p.moveTo(x, y);
            else
                p.lineTo(x, y);
            first = false;
        }
    };
}

// Four quarter segments from the point at startAngle (degrees, y down).
PathBuilder ellipse(double cx, double cy, double rx, double ry, double startAngle)
{
    return [=](VPath& p) {
        const double a = startAngle * M_PI / 180, c = std::cos(a), s = std::sin(a);
        // Maps from the ellipse's own axes to the page, so startAngle turns the whole ellipse and
        // not just its first point. A circle of radius 10 about (50, 50) with startAngle 90 begins
        // at (50, 60), which is why its row expects a rotate(90 50 50).
        const auto at = [&](double x, double y) { return DPoint{cx + x * c - y * s, cy + x * s + y * c}; };
        const DPoint start = at(rx, 0);
        p.moveTo(start.x, start.y);
        // Two control points and an end point a row, in the ellipse's own axes. The ends run from
        // (rx, 0) through (0, ry), (-rx, 0) and (0, -ry) back to the start, each row taking up
        // where the one before it stopped.
        const double q[4][6] = {{rx, kK * ry, kK * rx, ry, 0, ry},
                                {-kK * rx, ry, -rx, kK * ry, -rx, 0},
                                {-rx, -kK * ry, -kK * rx, -ry, 0, -ry},
                                {kK * rx, -ry, rx, -kK * ry, rx, 0}};
        for (const auto& seg : q) {
            const DPoint c1 = at(seg[0], seg[1]), c2 = at(seg[2], seg[3]);
            // Both sides decay to pointers, so this asks whether seg is the last row, not whether
            // the numbers agree. That row ends on the start point itself, which leaves no gap in
            // the outline.
            const DPoint e = seg == q[3] ? start : at(seg[4], seg[5]);
            p.cubicTo(c1, c2, e);
        }
    };
}

PathBuilder roundedRect(double w, double h, double rx, double ry)
{
    // Alternates four edges with four corners and ends on its first point without an explicit
    // close. For 40 by 20 with radii 5 and 4 it starts at (5, 0), runs to (35, 0) and bends to
    // (40, 4) by way of (37.76, 0) and (40, 1.79).
    return [=](VPath& p) {
        p.moveTo(rx, 0);
        const auto corner = [&](DPoint c1, DPoint c2, DPoint e) {
            p.cubicTo(c1, c2, e);
        };
        p.lineTo(w - rx, 0);
        corner({w - rx + kK * rx, 0}, {w, ry - kK * ry}, {w, ry});
        p.lineTo(w, h - ry);
        corner({w, h - ry + kK * ry}, {w - rx + kK * rx, h}, {w - rx, h});
        p.lineTo(rx, h);
        corner({rx - kK * rx, h}, {0, h - ry + kK * ry}, {0, h - ry});
        p.lineTo(0, ry);
        corner({0, ry - kK * ry}, {rx - kK * rx, 0}, {rx, 0});
    };
}

QByteArray attributeText(const QVariant& v)
{
    // Point lists are stored as a variant list and need writePoints to become text; other values
    // go through valueText. The tables thus compare written text, rounding included, and not the
    // stored variants.
    if (v.userType() != QMetaType::QVariantList)
        return SVG::valueText(v);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    SVG::writePoints(&out, v.toList());
    return out.data();
}

// The element as name and "attribute=value" pairs in name order.
std::string describe(const SVG::Node* e)
{
    // A null element is an expected result, for a set that has nothing to draw, and the table
    // spells it "none".
    if (!e)
        return "none";
    std::string s = e->name.toStdString();
    for (const auto& [name, value] : e->attributes)
        s += " " + name.toStdString() + "=" + attributeText(value).toStdString();
    return s;
}

TEST(SvgShapeMatch, PathsIntoElements)
{
    const std::vector<DPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    struct Row {
        const char* what;
        std::vector<PathBuilder> paths;
        DPoint offset;
        std::string element;
    };
    // The offset is added to the coordinates, rotation centres included: the square turned about
    // (5, 5) with offset (5, 5) gets rotate(30 10 10). Radii 10 and 10.05 still pass as one circle
    // of r 10, 10 and 10.2 do not. A polygon drops the repeated closing point, so the triangle's
    // four points give three.
    const std::vector<Row> rows = {
        {"square", {polyline(square)}, {5, 5}, "rect height=10 width=10 x=5 y=5"},
        {"rotated square", {polyline(square, 30, {5, 5})}, {5, 5},
         "rect height=10 transform=rotate(30 10 10) width=10 x=5 y=5"},
        {"circle from the right", {ellipse(50, 50, 10, 10, 0)}, {0, 0}, "circle cx=50 cy=50 r=10"},
        {"circle from the lowest point", {ellipse(50, 50, 10, 10, 90)}, {0, 0},
         "circle cx=50 cy=50 r=10 transform=rotate(90 50 50)"},
        {"radii 10 and 10.05", {ellipse(0, 0, 10, 10.05, 0)}, {20, 30}, "circle cx=20 cy=30 r=10"},
        {"radii 10 and 10.2", {ellipse(0, 0, 10, 10.2, 0)}, {20, 30}, "ellipse cx=20 cy=30 rx=10 ry=10.2"},
        {"rotated ellipse", {ellipse(40, 40, 20, 10, -45)}, {0, 0},
         "ellipse cx=40 cy=40 rx=20 ry=10 transform=rotate(-45 40 40)"},
        {"rounded rect", {roundedRect(40, 20, 5, 4)}, {1, 2}, "rect height=20 rx=5 ry=4 width=40 x=1 y=2"},
        {"line", {polyline({{1, 2}, {3, 4}})}, {10, 0}, "line x1=11 x2=13 y1=2 y2=4"},
        {"polyline", {polyline({{0, 0}, {5, 5}, {10, 0}})}, {0, 0}, "polyline points=0,0 5,5 10,0"},
        {"triangle", {polyline({{0, 0}, {10, 0}, {5, 8}, {0, 0}})}, {1, 1}, "polygon points=1,1 11,1 6,9"},
        {"a square and a spike", {polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}, {0, 0}})}, {0, 0},
         "polygon points=0,0 10,0 10,10 0,10 0,0 5,5"},
        {"unequal sides", {polyline({{0, 0}, {10, 0}, {12, 8}, {0, 10}, {0, 0}})}, {0, 0},
         "polygon points=0,0 10,0 12,8 0,10"},
        {"two rectangles", {polyline(square), polyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}})}, {0, 0},
         "path d=M0 0 L10 0 L10 10 L0 10 L0 0 M20 0 L30 0 L30 10 L20 10 L20 0"},
        {"two subpaths",
         {[](VPath& p) {
             p.moveTo(0, 0);
             p.lineTo(10, 0);
             p.cubicTo({10, 5}, {5, 10}, {0, 10});
             p.moveTo(20, 0);
             p.lineTo(30, 0);
             p.lineTo(30, 10);
         }},
         {0, 0},
         "path d=M0 0 L10 0 C10 5 5 10 0 10 M20 0 L30 0 L30 10"},
        // Back at its start: closed, so that a stroke joins there.
        {"closed curve",
         {[](VPath& p) {
             p.moveTo(0, 0);
             p.lineTo(10, 0);
             p.cubicTo({10, 5}, {5, 10}, {0, 0});
         }},
         {0, 0},
         "path d=M0 0 L10 0 C10 5 5 10 0 0Z"},
        {"no nodes", {[](VPath&) {}}, {0, 0}, "none"},
        {"no paths", {}, {0, 0}, "none"},
    };
    for (const Row& r : rows) {
        // A new writer for each row, so that the child count below tells of this row alone: one
        // child if an element came back, none if the result was null.
        SvgWriter w;
        w.beginDocument();
        const auto set = pathSet(r.paths);
        const SVG::Node* e = w.addPathElement(*set, r.offset);
        EXPECT_EQ(describe(e), r.element) << r.what;
        EXPECT_EQ(w.root()->children.size(), e ? 1u : 0u) << r.what;
    }
}

TEST(SvgShapeMatch, TransformItems)
{
    struct Row {
        std::function<void(SVG::Node&)> append;
        QByteArray text;
    };
    // Steps that change nothing are expected to leave no text, and arguments that repeat a default
    // are dropped: scale(2) for 2 and 2, translate(5) for a y of 0, rotate(30) about the origin. A
    // zero that comes before a needed value stays, as in translate(0 5) and rotate(30 0 2). The
    // rotation by 0.0000001 is small but not zero, so it is written.
    const std::vector<Row> rows = {
        {[](SVG::Node& n) { n.appendScale(2, 2); }, "scale(2)"},
        {[](SVG::Node& n) { n.appendScale(1, 1); }, ""},
        {[](SVG::Node& n) { n.appendScale(1, 2); }, "scale(1 2)"},
        {[](SVG::Node& n) { n.appendTranslate(5, 0); }, "translate(5)"},
        {[](SVG::Node& n) { n.appendTranslate(0, 5); }, "translate(0 5)"},
        {[](SVG::Node& n) { n.appendTranslate(0, 0); }, ""},
        {[](SVG::Node& n) { n.appendRotate(0.0000001); }, "rotate(1e-07)"},
        {[](SVG::Node& n) { n.appendRotate(0); }, ""},
        {[](SVG::Node& n) { n.appendRotate(30, 0, 0); }, "rotate(30)"},
        {[](SVG::Node& n) { n.appendRotate(30, 0, 2); }, "rotate(30 0 2)"},
        {[](SVG::Node& n) { n.appendSkew(10, 0); }, "skewX(10)"},
        {[](SVG::Node& n) { n.appendSkew(0, 0); }, ""},
        {[](SVG::Node& n) { n.appendSkew(10, 20); }, "skewX(10) skewY(20)"},
        {[](SVG::Node& n) {
             n.appendTranslate(3, 0);
             n.appendRotate(45);
         },
         "translate(3) rotate(45)"},
        {[](SVG::Node& n) {
             // Prepending after the rotation must give the same text as appending the translation
             // before it in the row above; the order of the items decides what the transform does.
             n.appendRotate(45);
             n.prependTranslate(3, 0);
         },
         "translate(3) rotate(45)"},
        {[](SVG::Node& n) {
             n.appendRotate(45);
             n.prependTranslate(0, 0);
         },
         "rotate(45)"},
        // Rows act on (x, y, 1): the first two columns are SVG's a b, c d, e f.
        {[](SVG::Node& n) { n.appendMatrix(Orvik::Detail::Matrix3x3(1, 2, 0, 3, 4, 0, 5, 6, 1)); },
         "matrix(1 2 3 4 5 6)"},
        {[](SVG::Node& n) { n.appendMatrix(Orvik::Detail::Matrix3x3()); }, ""},
    };
    for (const Row& r : rows) {
        SVG::Node n("rect");
        r.append(n);
        // A missing attribute reads as empty text here, so the rows expecting "" hold both for no
        // transform at all and for an empty one.
        EXPECT_EQ(n.attributes.count("transform") ? n.attributes.at("transform").toByteArray() : QByteArray(), r.text);
    }
}

} // namespace
