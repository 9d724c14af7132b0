// References and use, shapes with their stroke and fill, gradients, layer
// structures, content bounds and whole loads into documents.

#include "SvgTestSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DPoint;
using LayerPtr = std::shared_ptr<SVGLayerStruct>;

// Reads the document and keeps the reader for inspection.
struct Loaded {
    // Wraps the body in a root element that binds the xlink prefix and reads it at once. A read
    // that fails throws out of the constructor, so tests of bad documents go through errorOf.
    explicit Loaded(const QByteArray& body, const QByteArray& size = "width='100' height='100'")
        : r("<svg xmlns:xlink='http://www.w3.org/1999/xlink' " + size + ">" + body + "</svg>")
    {
        r->readDocument();
    }
    SvgTest::Reader r;
    SvgFileStruct* operator->() { return r.svg.get(); }
    // Indexes the layer structures below root, not the elements below rootNode. The two trees
    // differ: an element that draws nothing has no layer, so the indexes can shift against the
    // source.
    const LayerPtr& layer(int i) { return r->root->children.at(std::size_t(i)); }
};

// Gives the message of a failed read, empty on success. The xlink prefix is not bound here, so
// bodies must use the plain attribute for references.
QString errorOf(const QByteArray& body, const QByteArray& size = "width='100' height='100'")
{
    return SvgTest::readError("<svg " + size + ">" + body + "</svg>");
}

// Bounds after the shape's transform has been applied: a rectangle 10 wide under a scale of 2 ends
// at 20.
Orvik::DRect pathBounds(const LayerPtr& l)
{
    return l->shapesData->paths->boundingRect(true);
}

// A negative index counts from the end, so -1 is the last node. Either way at() throws when the
// index is out of range, which fails the test instead of reading past the nodes.
DPoint node(const LayerPtr& l, int path, int index)
{
    const auto& nodes = l->shapesData->paths->paths().at(std::size_t(path))->nodes();
    const auto& n = index < 0 ? nodes.at(nodes.size() - std::size_t(-index)) : nodes.at(std::size_t(index));
    return {n.x, n.y};
}

TEST(SvgReferences, UseAndItsPlacement)
{
    Loaded a("<defs><rect id='r' width='1' height='1' transform='scale(2)' fill='blue'/></defs>"
             "<use href='#r' x='10' y='5' fill='red'/>"
             "<use xlink:href='#r' href='#none' transform='translate(1 1)'/><use href='#r'/>");
    // The definitions add no child of their own; the three are what the uses were replaced with.
    ASSERT_EQ(a->rootNode->children.size(), 3u);
    const auto& first = a->rootNode->children[0];
    // A use turns into a copy of its target, under the target's element name. The copy has no id,
    // so the id still leads to the original alone.
    EXPECT_EQ(first->name, "rect");
    EXPECT_TRUE(first->id.isEmpty());
    // The target's own transform comes first, then the placement of the use: (1, 1) is scaled to
    // (2, 2) and moved by (10, 5) to (12, 7).
    const DPoint p = first->transform.map({1, 1});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 7);
    // The referenced element's own fill beats the use's.
    EXPECT_EQ(first->styleAttributes.at("fill").value<QColor>(), QColor(Qt::blue));
    // "xlink:href" wins over "href"; a use without placement keeps the transform.
    EXPECT_EQ(a->rootNode->children[1]->transform.map({1, 1}).x, 3);
    EXPECT_EQ(a->rootNode->children[2]->transform.map({1, 1}).x, 2);
    // A use of nothing gives nothing.
    Loaded b("<rect width='5' height='5'/><use href='#missing'/>");
    EXPECT_EQ(b->rootNode->children.size(), 1u);
}

TEST(SvgReferences, CyclesEndAndNestingIsBounded)
{
    // Gradients naming each other, a use inside its own target and a text
    // path naming its ancestor all end.
    Loaded a("<defs><linearGradient id='a' href='#b'/><linearGradient id='b' href='#a' x1='3'/></defs>"
             "<g id='g'><rect width='5' height='5'/><use href='#g'/></g>"
             "<g id='t'><text><textPath href='#t'>x</textPath></text></g>"
             "<use id='u' href='#u'/>");
    EXPECT_TRUE(a->resolveReference("a"));
    // The gradient has no x1 itself and can only have it from the one it names, so following the
    // cycle must still pass on values before it stops.
    EXPECT_TRUE(a->resolveReference("a")->attributes.count("x1"));
    ASSERT_GE(a->root->children.size(), 1u);

    // Ten levels of ten nested uses would make 10^10 nodes. The budget is
    // lowered so each load stops within milliseconds; the default is only
    // larger.
    setSvgNodeLimit(50000);
    // Inside the definitions only the one final use expands the levels; outside, each level is
    // drawn in its own right as well. Both ways have to meet the limit.
    for (bool inDefs : {true, false}) {
        QByteArray body = inDefs ? "<defs>" : "";
        body += "<rect id='l0' width='1' height='1'/>";
        for (int level = 1; level <= 10; ++level) {
            body += "<g id='l" + QByteArray::number(level) + "'>";
            for (int i = 0; i < 10; ++i)
                body += "<use href='#l" + QByteArray::number(level - 1) + "'/>";
            body += "</g>";
        }
        body += inDefs ? "</defs><use href='#l10'/>" : "";
        // Level 5 alone would hold 10^5 rectangles, past the 50000 allowed. Going over the limit
        // fails the whole read; it does not return a shortened drawing.
        EXPECT_EQ(errorOf(body), "Read error!") << inDefs;
    }
    setSvgNodeLimit(kSvgMaxNodes);
    EXPECT_EQ(svgNodeLimit(), kSvgMaxNodes);

    // A long chain of gradients, each naming the next, ends unresolved
    // past the deepest nesting instead of running out of stack.
    QByteArray chain = "<defs>";
    // The last gradient names an id that does not exist, so the chain has no proper end. The
    // rectangle's fill makes the load itself walk the chain, before the direct call below does it
    // again.
    for (int i = 0; i < 100000; ++i)
        chain += "<linearGradient id='c" + QByteArray::number(i) + "' href='#c" + QByteArray::number(i + 1) +
                 "'/>";
    chain += "</defs><rect width='5' height='5' fill='url(#c0)'/>";
    Loaded c(chain);
    EXPECT_TRUE(c->resolveReference("c0"));
}

TEST(SvgReferences, GradientCompletion)
{
    Loaded a("<defs><linearGradient id='a' x1='1' x2='9'><stop offset='0' stop-color='red'/>"
             "<stop offset='1' stop-color='blue'/></linearGradient>"
             "<linearGradient id='b' xlink:href='#a' x1='5'><stop offset='0.5' stop-color='lime'/>"
             "</linearGradient>"
             "<linearGradient id='one'><stop offset='0' stop-color='red'/></linearGradient>"
             "<linearGradient id='c' href='#one'><stop offset='0' stop-color='blue'/></linearGradient>"
             "<linearGradient id='d' href='#one'> </linearGradient></defs>"
             "<rect width='5' height='5'/>");
    const auto b = a->resolveReference("b");
    ASSERT_TRUE(b);
    // The gradient's own x1 of 5 stays, while x2 is missing and comes from the named one as 9.
    EXPECT_EQ(a->toUserUnits(b->attributes.at("x1"), 0, 0), 5);
    EXPECT_EQ(a->toUserUnits(b->attributes.at("x2"), 0, 0), 9);
    // Stops come from the named gradient only to one that has none.
    EXPECT_EQ(b->children.size(), 1u);
    EXPECT_EQ(a->resolveReference("c")->children.size(), 1u);
    const auto d = a->resolveReference("d");
    ASSERT_TRUE(d);
    // Counted by element name and not by children, since the white space inside this gradient may
    // be a child as well. It must not pass for a stop of its own and keep the named gradient's
    // stop away.
    EXPECT_EQ(std::count_if(d->children.begin(), d->children.end(),
                            [](const auto& c) { return c->name == "stop"; }),
              1);
    EXPECT_FALSE(a->resolveReference("nothing"));
}

TEST(SvgShapes, GeometryRows)
{
    Loaded a("<rect width='100' height='50' rx='80'/>"
             "<polygon points='10 10 20 10 20 20'/>"
             "<polyline points='1 2 3'/><polygon points='5'/><polygon/>"
             "<rect id='r' width='10' height='10' transform='scale(2)' fill-rule='evenodd'/>"
             "<path d='M0 0 L10 0 Z M20 0 L30 0'/>"
             "<ellipse rx='10'/><circle r='50%'/><line x1='0' y1='0' x2='5' y2='5' fill='red'/>",
             "width='200' height='100'");
    // Ten shapes but eight layers: a polygon with the lone number 5 and one without points have no
    // complete point and are dropped, so the rectangle with the id is layer 3 and the line is
    // layer 7.
    ASSERT_EQ(a->root->children.size(), 8u);
    // rx 80 is clamped to 50, ry taken from it to 25.
    EXPECT_EQ(node(a.layer(0), 0, 0).x, 50);
    EXPECT_NEAR(node(a.layer(0), 0, 2).y, 25 - 25 * 0.5522847498307932, 1e-9);
    // The polygon closes back to its start; one point stays one point.
    EXPECT_EQ(node(a.layer(1), 0, -1).x, 10);
    EXPECT_EQ(node(a.layer(1), 0, -1).y, 10);
    // Three numbers make one pair, and the odd one at the end is ignored.
    EXPECT_EQ(a.layer(2)->shapesData->paths->paths()[0]->nodes().size(), 1u);
    // Transformed in the layer, untransformed by id, with the even-odd rule.
    EXPECT_EQ(pathBounds(a.layer(3)).right, 20);
    EXPECT_EQ(a->pathsById.at("r")->boundingRect(true).right, 10);
    // The flag is off for the even-odd rule asked for here and on for the first rectangle, which
    // names no rule and so gets the nonzero default.
    EXPECT_FALSE(a.layer(3)->shapesData->paths->paths()[0]->testFlag(Orvik::DataStorage::VPath::WindingFill));
    EXPECT_TRUE(a.layer(0)->shapesData->paths->paths()[0]->testFlag(Orvik::DataStorage::VPath::WindingFill));
    // The subpaths stay one path (a set would unite them): the first closed, the second open.
    ASSERT_EQ(a.layer(4)->shapesData->paths->paths().size(), 1u);
    // The nodes are the start, the line to 10, the node that closes back at 0, then a move to 20
    // and the line to 30. That puts the second subpath's move at index 3.
    EXPECT_EQ(a.layer(4)->shapesData->paths->paths()[0]->nodes().size(), 5u);
    EXPECT_EQ(a.layer(4)->shapesData->paths->paths()[0]->nodes()[3].type, Orvik::DataStorage::VPath::MoveTo);
    EXPECT_EQ(node(a.layer(4), 0, 2).x, 0);
    EXPECT_EQ(pathBounds(a.layer(5)).right, 10);
    // Half of the drawing's width of 200 and not of its height or diagonal; with the centre at 0
    // the right edge is at 100.
    EXPECT_EQ(pathBounds(a.layer(6)).right, 100);
    // A line is never filled.
    EXPECT_EQ(a.layer(7)->shapesData->fill.mode, Orvik::Document::ShapeFill::None);

    // A path has to begin with a move, and one that does not makes the read fail. After a close,
    // drawing may go on without a new move, from the start of the closed subpath.
    EXPECT_EQ(errorOf("<path d='L10 10'/>"), "Read error!");
    EXPECT_EQ(errorOf("<path d='M0 0 Z L5 5'/><path d='M0 0 Z Q1 1 2 2'/>"), "");
}

TEST(SvgShapes, StrokeAndOpacityRows)
{
    Loaded a("<rect width='5' height='5' stroke='red' stroke-width='50%' stroke-linecap='round'"
             " stroke-linejoin='bevel' fill-opacity='1.5' stroke-opacity='-0.5'/>"
             "<rect width='5' height='5' stroke='none' fill-opacity='0.005' stroke-width='1e30'/>"
             "<defs><linearGradient id='g'><stop stop-color='lime' stop-opacity='0.2'/></linearGradient></defs>"
             "<rect width='5' height='5' stroke='url(#g)' opacity='nan' stroke-linejoin='round'"
             " stroke-linecap='square'/>"
             "<g opacity='0.5'><rect width='5' height='5'/></g>",
             "width='400' height='200' viewBox='0 0 200 100'");
    ASSERT_EQ(a->root->children.size(), 4u);
    const auto& s0 = a.layer(0)->shapesData->stroke;
    // Mode 1 is a stroke that is drawn and mode 0, as in the second rectangle, one that is not.
    EXPECT_EQ(s0.mode, 1);
    EXPECT_EQ(s0.width, 200u);  // 50% of 200 user units, scale 2
    EXPECT_EQ(s0.cap, Qt::RoundCap);
    EXPECT_EQ(s0.join, Qt::BevelJoin);
    // Out of range opacities are clamped before they become whole percents: -0.5 gives 0, and the
    // fill's 1.5 gives 100.
    EXPECT_EQ(s0.opacity, 0u);
    EXPECT_EQ(a.layer(0)->shapesData->fill.opacity, 100);
    const auto& s1 = a.layer(1)->shapesData->stroke;
    EXPECT_EQ(s1.mode, 0);
    // A huge width is capped at 1048576, so the later conversion to an integer cannot overflow.
    // The width is worked out even though this rectangle has no stroke.
    EXPECT_EQ(s1.width, 1u << 20);
    // 0.005 is half a percent and is rounded up to 1, so a faint fill does not vanish.
    EXPECT_EQ(a.layer(1)->shapesData->fill.opacity, 1);
    const auto& s2 = a.layer(2)->shapesData->stroke;
    EXPECT_EQ(s2.mode, 1);
    // The stroke is checked as one plain colour: a gradient named for it comes down to the colour
    // of its stop, here lime.
    EXPECT_EQ(s2.color.toQColor(), QColor(0, 255, 0));
    EXPECT_EQ(s2.cap, Qt::SquareCap);
    EXPECT_EQ(s2.join, Qt::RoundJoin);
    // An opacity that is not a number ends up as 0 and does not travel on into the blending.
    EXPECT_EQ(a.layer(2)->opacity, 0);
    // A group's opacity is not applied to its shapes a second time.
    EXPECT_EQ(a.layer(3)->opacity, 0.5);
    EXPECT_EQ(a.layer(3)->children.at(0)->opacity, 1);
}

TEST(SvgFills, PaintsAndGradients)
{
    Loaded a("<defs>"
             "<linearGradient id='l'><stop offset='0.2' stop-color='red'/><stop offset='0.8' stop-color='blue'/>"
             "</linearGradient>"
             "<linearGradient id='flat' x1='10' x2='10.4' y1='5' y2='5' gradientUnits='userSpaceOnUse'><stop stop-color='red'/>"
             "<stop offset='1' stop-color='blue' stop-opacity='0.5'/></linearGradient>"
             "<radialGradient id='small' r='0.05' gradientUnits='userSpaceOnUse'><stop stop-color='red'/><stop offset='1' stop-color='lime'/>"
             "</radialGradient>"
             "<linearGradient id='none'/>"
             // In the default box units: 0.2 pixels of a box 100 wide.
             "<linearGradient id='boxflat' x1='0.5' x2='0.502'><stop stop-color='red'/>"
             "<stop offset='1' stop-color='lime'/></linearGradient></defs>"
             "<rect width='100' height='50' fill='url(#l)'/>"
             "<rect width='100' height='50' fill='url(#flat)'/>"
             "<rect width='100' height='50' fill='url(#small)'/>"
             "<rect width='100' height='50' fill='url(#none)'/>"
             "<rect width='100' height='50' fill='none'/>"
             "<rect width='100' height='50'/>"
             "<rect width='100' height='50' fill='url(#l)' transform='matrix(-1 0 0 1 100 0)'/>"
             // Flat bounds and a singular transform leave nothing to lay out.
             "<path d='M0 0 L10 0' fill='url(#l)'/>"
             "<rect width='10' height='10' fill='url(#l)' transform='scale(0)'/>"
             "<rect width='100' height='50' fill='url(#boxflat)'/>");
    using Orvik::Document::ShapeFill;
    // Layers follow the shapes in document order, as the definitions give none. Layer 7, the path
    // with flat bounds, has no check of its own; the same case is tried through fillPaint at the
    // end.
    const auto& f0 = a.layer(0)->shapesData->fill;
    EXPECT_EQ(f0.mode, ShapeFill::Gradient);
    // Two stops are given, at 0.2 and 0.8. The end colours are repeated at 0 and 1, so the list
    // covers the whole range and makes four.
    ASSERT_EQ(f0.gradient.stops.size(), 4u);
    EXPECT_EQ(f0.gradient.stops[0].position, 0);
    EXPECT_EQ(f0.gradient.stops[3].position, 1);
    EXPECT_EQ(f0.gradient.stops[3].color.toQColor(), QColor(Qt::blue));
    EXPECT_NEAR(f0.layout.scale, 1, 1e-9);
    EXPECT_NEAR(f0.layout.offsetY, -0.5, 1e-9);
    const auto& f1 = a.layer(1)->shapesData->fill;
    // The vector runs from 10 to 10.4, less than a pixel, so there is no room for a blend and the
    // area past the end decides: the last stop's colour as a solid fill. The tiny radius and the
    // vector in box units (0.002 of 100) come down to their last stop the same way.
    EXPECT_EQ(f1.mode, ShapeFill::Solid);
    EXPECT_EQ(f1.color.toQColor(), QColor(Qt::blue));
    // Qt::green is full green, the colour SVG calls lime, and not SVG's darker green.
    EXPECT_EQ(a.layer(2)->shapesData->fill.color.toQColor(), QColor(Qt::green));
    // A gradient without stops paints nothing, like a fill of none. A shape that does not mention
    // a fill at all, layer 5, is black.
    EXPECT_EQ(a.layer(3)->shapesData->fill.mode, ShapeFill::None);
    EXPECT_EQ(a.layer(4)->shapesData->fill.mode, ShapeFill::None);
    EXPECT_EQ(a.layer(5)->shapesData->fill.mode, ShapeFill::Solid);
    EXPECT_EQ(a.layer(5)->shapesData->fill.color.toQColor(), QColor(Qt::black));
    // A mirror gives a negative scale.
    EXPECT_NEAR(a.layer(6)->shapesData->fill.layout.scale, -1, 1e-9);
    EXPECT_EQ(a.layer(8)->shapesData->fill.mode, ShapeFill::Solid);
    EXPECT_EQ(a.layer(8)->shapesData->fill.color.toQColor(), QColor(Qt::blue));
    EXPECT_EQ(a.layer(9)->shapesData->fill.color.toQColor(), QColor(Qt::green));
    // A box without height cannot carry a gradient in box units, so the call returns the last
    // stop's colour instead of a gradient.
    const QVariant flat = a->fillPaint(a->rootNode->children.at(0), {0, 0, 10, 0});
    EXPECT_EQ(flat.value<QColor>(), QColor(Qt::blue));
}

TEST(SvgFills, GradientGeometryExamples)
{
    const Orvik::Detail::Matrix3x3 identity;
    // For a linear row the two points are start and end, for the radial one the centre and a point
    // on the rim. In the linear rows the offset is the vector's middle less the centre of the
    // bounds, as a share of their size: the middle (50, 0) against (50, 25) in a height of 50
    // gives -0.5. The vector pointing down has the angle -90.
    const struct {
        bool radial;
        DPoint a, e;
        Orvik::Detail::RectT<int> bounds;
        double angle, scale, x, y;
    } rows[] = {
        {false, {0, 0}, {100, 0}, {0, 0, 100, 50}, 0, 1, 0, -0.5},
        {false, {0, 0}, {0, 100}, {0, 0, 100, 100}, -90, 1, -0.5, 0},
        {true, {50, 50}, {100, 50}, {0, 0, 100, 100}, 0, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SVG::Gradient g;
        if (row.radial)
            radialGradientGeometry(g, identity, row.a, row.e, row.bounds);
        else
            linearGradientGeometry(g, identity, row.a, row.e, row.bounds);
        EXPECT_NEAR(g.angle, row.angle, 1e-9);
        EXPECT_NEAR(g.r, row.scale, 1e-9);
        EXPECT_NEAR(g.x, row.x, 1e-9);
        EXPECT_NEAR(g.y, row.y, 1e-9);
    }
}

TEST(SvgLayerStructures, WalkRows)
{
    Loaded a("<g id='Layer 1'><rect width='5' height='5'/></g><g/><g><title>x</title></g>"
             "<switch><rect width='5' height='5'/><circle r='3'/></switch>"
             "<a><rect width='5' height='5'/></a><svg><rect width='1' height='1'/></svg>"
             "<text>t</text><image width='5' height='5'/>");
    // The link is a group, the text gives its structure; the image without
    // a picture none.
    ASSERT_EQ(a->root->children.size(), 5u);
    EXPECT_EQ(a.layer(4)->kind, SVGLayerStruct::Text);
    EXPECT_EQ(a.layer(0)->name, "Layer 1");
    EXPECT_EQ(a.layer(0)->children.size(), 1u);
    EXPECT_EQ(a.layer(0)->children[0]->kind, SVGLayerStruct::Shapes);
    // The switch is kept with both of its children; it does not pick one of them.
    EXPECT_EQ(a.layer(1)->children.size(), 2u);
    EXPECT_EQ(a.layer(2)->kind, SVGLayerStruct::Group);
    ASSERT_EQ(a.layer(2)->children.size(), 1u);
    EXPECT_EQ(a.layer(2)->children[0]->kind, SVGLayerStruct::Shapes);
    EXPECT_EQ(a.layer(3)->kind, SVGLayerStruct::Group);
}

TEST(SvgContentBounds, Rows)
{
    // The curve's expected bounds are those of its end points, (0, 0) and (10, 10); the control
    // points at 100 and -100 do not widen them. The 50% gives 50 because a drawing without a size
    // takes percentages of 100.
    const struct {
        const char* body;
        double left, top, right, bottom;
    } rows[] = {
        {"<rect x='10' y='20' width='100' height='50'/>", 10, 20, 110, 70},
        {"<g transform='translate(100 0)'><circle cx='50' cy='50' r='10'/></g>", 140, 40, 160, 60},
        {"<path d='M0 0 C100 100 -100 100 10 10'/>", 0, 0, 10, 10},
        // A flat first shape is kept when the next one comes.
        {"<line x1='0' y1='5' x2='50' y2='5'/><rect x='10' y='10' width='5' height='5'/>", 0, 5, 50, 15},
        // A shape defining one axis only adds nothing.
        {"<line x1='0' x2='500'/><polygon points=''/><rect x='1' y='2' width='3' height='4'/>", 1, 2, 4, 6},
        {"<rect x='0' y='0' width='50%' height='10'/>", 0, 0, 50, 10},
        {"<ellipse cx='50' cy='40' rx='30' ry='20'/>", 20, 20, 80, 60},
    };
    for (const auto& row : rows) {
        SvgTest::Reader r(QByteArray("<svg>") + row.body + "</svg>");
        // An error thrown by the read is swallowed on purpose: only the element tree matters here,
        // and the assertion after it checks that there is one.
        try {
            r->readDocument();
        } catch (...) {
        }
        ASSERT_TRUE(r->rootNode) << row.body;
        Orvik::Detail::RectT<double> e;
        SvgTest::Reader fresh(QByteArray("<svg>") + row.body + "</svg>");
        try {
            fresh->readDocument();
        } catch (...) {
        }
        // Bounds of the tree as read, before the root moves it.
        fresh->rootNode->transform = Orvik::Detail::Matrix3x3();
        // A separate reader does the measuring, so nothing left over from reading the drawing can
        // enter the result. The rectangle starts out empty and grows with each shape.
        SvgTest::Reader measure(QByteArray("<svg/>"));
        measure->contentBounds(fresh->rootNode, e);
        EXPECT_EQ(e.left, row.left) << row.body;
        EXPECT_EQ(e.top, row.top) << row.body;
        EXPECT_EQ(e.right, row.right) << row.body;
        EXPECT_EQ(e.bottom, row.bottom) << row.body;
    }
    // Without view box and size the drawing is sized by and moved to its bounds.
    Loaded a("<rect x='10' y='20' width='100' height='50'/>", "");
    // The content spans 10 to 110 and 20 to 70, hence 100 by 50, and is moved by (-10, -20) so
    // that it starts at the origin.
    EXPECT_EQ(a->width, 100u);
    EXPECT_EQ(a->height, 50u);
    EXPECT_EQ(pathBounds(a.layer(0)).left, 0);
    EXPECT_EQ(pathBounds(a.layer(0)).top, 0);
}

// What a loaded drawing tells the rest of the program: its pixel size, 96
// pixels per inch, and that it came without a profile (the built-in one is
// given).
void expectLoadedMetadata(const Orvik::Document::MetaData::ptr_t& meta, uint width, uint height)
{
    // The ASSERTs leave only this helper when they fail; the calling test goes on with its other
    // checks.
    ASSERT_TRUE(meta);
    const auto& standard = meta->GetSection("/STD");
    const auto& hints = meta->GetSection("/TMP/FileHints");
    ASSERT_TRUE(standard && hints);
    const struct {
        const char* key;
        QVariant value;
    } rows[] = {{"XResolution", 96.0}, {"YResolution", 96.0}, {"ResolutionUnit", 2},
                {"Width", width},      {"Height", height}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(standard->HasValue(row.key));
        // The stored type is compared by itself because QVariant converts between number types
        // when comparing: an int 96 would equal the double 96.0 and hide a value stored with the
        // wrong type.
        EXPECT_EQ(standard->GetValue(row.key).userType(), row.value.userType());
        EXPECT_EQ(standard->GetValue(row.key), row.value);
    }
    EXPECT_EQ(hints->GetValue("FileFormat").toString(), "SVG");
    EXPECT_EQ(hints->GetValue("MissingProfile"), QVariant(true));
}

// A whole load through the format, and its flattened image.
TEST(SvgLoad, DocumentLayersAndComposite)
{
    const QByteArray bytes = "<svg width='40' height='20'><rect id='a' width='40' height='20' fill='#ff0000'/>"
                             "<g id='b'><rect x='20' width='20' height='20' fill='#0000ff'/></g>"
                             "<circle id='c' cx='5' cy='5' r='2' fill='lime'/></svg>";
    FileFormatSVG format;
    QBuffer device;
    device.setData(bytes);
    Orvik::Document::DocumentList documents;
    ASSERT_TRUE(format.LoadData(&device, &documents, nullptr)) << format.m_LastError.toStdString();
    const auto* doc = documents.current();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetSize().width, 40);
    EXPECT_EQ(doc->GetSize().height, 20);
    const auto* root = static_cast<const Orvik::Document::LayerGroup*>(doc->Root().get());
    ASSERT_EQ(root->Children().size(), 3u);
    // Index 0 is the top: the element read last.
    EXPECT_EQ(root->Children()[0]->GetName(), "c");
    EXPECT_EQ(root->Children()[1]->GetName(), "b");
    EXPECT_EQ(root->Children()[2]->GetName(), "a");
    // Ids count from 1 in reading order, so the active layer is the first element read, which lies
    // at the bottom.
    EXPECT_EQ(doc->GetActiveLayers().ids, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(doc->GetProfile());
    expectLoadedMetadata(doc->GetMetaData(), 40, 20);

    Orvik::DataStorage::PixelPlane plane;
    Orvik::Document::MetaData::ptr_t meta;
    // The first load has moved the position in the device, so it must be rewound before the same
    // bytes are read again.
    device.seek(0);
    ASSERT_TRUE(format.LoadPlane(&device, &plane, nullptr, &meta, nullptr, nullptr));
    expectLoadedMetadata(meta, 40, 20);
    ASSERT_EQ(plane.width(), 40);
    // Reads one sample by asking whether a rectangle of one pixel is uniform. That holds for any
    // single pixel, and the call leaves the value in v.
    const auto at = [&](int channel, int x, int y) {
        std::uint8_t v = 0;
        plane.getChannel(channel)->isUniform({x, y, x + 1, y + 1}, &v);
        return int(v);
    };
    // The points lie in the red left half outside the circle, in the blue right half and at the
    // circle's centre, so the last one also shows that the element read last is drawn on top.
    EXPECT_EQ(at(2, 10, 15), 255);
    EXPECT_EQ(at(4, 10, 15), 0);
    EXPECT_EQ(at(4, 30, 10), 255);
    EXPECT_EQ(at(3, 5, 5), 255);
    EXPECT_EQ(at(13, 30, 10), 255);
}

} // namespace

namespace {

// Shared by the two load tests below. The view box of 30 by 20 in a size of 60 by 40 scales the
// drawing by 2, and the content brings together a gradient, an arc, a moved group and a use.
const char* const kFixture =
    "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
    " width='60' height='40' viewBox='0 0 30 20'>\n<defs><linearGradient id='g' x1='0' x2='30'>"
    "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
    "<path id='p' d='M0 0 L5 0 A2 2 0 0 1 5 4 Z'/></defs>\n"
    "<g id='shapes' transform='translate(1 1)'><rect width='10' height='5' fill='url(#g)'/>"
    "<circle cx='20' cy='10' r='4' stroke='black' stroke-width='1'/></g>\n"
    "<use xlink:href='#p' x='2' y='12' fill='lime'/></svg>\n";

TEST(SvgLoad, RegistryByFileName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("drawing.svg");
    Orvik::Document::DocumentList documents;
    ASSERT_TRUE(SvgTest::loadedByFileName(kFixture, name, documents));
    const auto* doc = documents.current();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetSize().width, 60);
    const auto* root = static_cast<const Orvik::Document::LayerGroup*>(doc->Root().get());
    // Two entries at the top level: the group at the bottom, index 1, and above it the shape that
    // came from the use. The definitions give no layer.
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(root->Children()[1]->GetName(), "shapes");
    EXPECT_EQ(root->Children()[1]->GetKind(), Orvik::Document::Layer::KindGroup);
    EXPECT_EQ(root->Children()[0]->GetKind(), Orvik::Document::Layer::KindShapes);
    // A registry without the flag does not know the format.
    FileFormatManager plain(true, false, false, true);
    plain.setSilent(true);
    Orvik::Document::DocumentList none;
    // This is the file that has just loaded, so the refusal comes from the registry and not from
    // the file.
    EXPECT_FALSE(plain.loadFile(name, none, nullptr));
}

TEST(SvgLoad, TruncatedFixturesLoadOrFailCleanly)
{
    QList<QByteArray> fixtures{kFixture};
    // The seeds are found through an environment variable. If it is unset the path leads nowhere
    // and the list stays at the one built-in fixture.
    QDir seeds(QString::fromLocal8Bit(qgetenv("ORVIK_SOURCE_DIR")) + "/fuzz/corpus/fuzz_svg_load");
    for (const QString& f : seeds.entryList({"*.svg"}, QDir::Files)) {
        QFile in(seeds.filePath(f));
        if (in.open(QIODevice::ReadOnly))
            fixtures << in.readAll();
    }
    // Asks for at least three seed files besides the built-in fixture, so a wrong folder fails the
    // test instead of quietly testing less.
    ASSERT_GT(fixtures.size(), 3);
    // One format object serves all the loads, so a failed one must not disturb those that follow,
    // and the message read after a failure has to belong to that load.
    FileFormatSVG format;
    for (const QByteArray& bytes : fixtures) {
        for (int cut = 0; cut < bytes.size(); cut += 97) {
            QBuffer device;
            device.setData(bytes.left(cut));
            Orvik::Document::DocumentList documents;
            // A cut document may still load, and that is accepted; only a failure is checked, for
            // carrying one of the known messages.
            if (!format.LoadData(&device, &documents, nullptr)) {
                EXPECT_TRUE(format.m_LastError == "Read error!" || format.m_LastError == "Bad File Format" ||
                            format.m_LastError == "Missing 'svg' section!")
                    << cut << ": " << format.m_LastError.toStdString();
            }
        }
    }
}

} // namespace

namespace {

// A global because Qt takes the message handler as a plain function pointer, which cannot carry
// state of its own. It is set to 0 right before the handler goes in.
int g_imageWarnings = 0;

void countImageWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other kinds are dropped while this handler is installed, so it should stay in
    // place only around the call under test.
    if (type == QtWarningMsg && text.contains("SVG: image"))
        ++g_imageWarnings;
}

// Image records into raster layers: the pixels resampled through the
// record's transform, with the record's opacity, and a transform that cannot place
// them (singular, not finite, too large) leaving the layer out with one
// warning while the other records still get their layers and ids in order.
TEST(SvgImageLayers, PlacedByTheirTransformOrLeftOut)
{
    using Orvik::Detail::Matrix3x3;
    namespace DS = Orvik::DataStorage;
    // The document gives just the rectangle; the image records are made by hand and appended to
    // its root, so their transforms can hold values no parser has to accept first.
    Loaded l("<rect id='a' width='10' height='10'/>", "width='400' height='300'");
    // The bits set are 2, 3, 4 and 13, the channel numbers the load test above reads as red,
    // green, blue and alpha.
    const DS::ChannelSet channels(0x201C);
    const auto image = [&](const char* name, const Matrix3x3& m) {
        auto r = std::make_shared<SVGLayerStruct>();
        r->kind = SVGLayerStruct::Image;
        r->name = name;
        r->opacity = 0.5;
        r->transform = m;
        r->image = Orvik::Document::PlanePtr::make(channels, DS::kTypeUInt8, Orvik::ISize{100, 50});
        const std::uint8_t red[4] = {255, 0, 0, 255};
        // The plane is held through a sharing pointer; detach() gives access for writing, and the
        // fill makes the 100 by 50 pixels opaque red.
        DS::fillRectPixel(*r->image.detach(), {0, 0, 100, 50}, red);
        return r;
    };
    Matrix3x3 turned;
    turned.rotate(90); // (u, v) -> (-v, u)
    // The left factor is applied first: the turn, then the move by 300. A point (u, v) ends at
    // (300 - v, u), so the 100 by 50 picture covers 250 to 300 across and 0 to 100 down. The other
    // order would put it outside the drawing.
    turned = turned * Matrix3x3::translation(300, 0);
    const std::vector<LayerPtr> records = {
        image("scaled", Matrix3x3(2, 0, 0, 0, 2, 0, 10, 20, 1)),
        image("singular", Matrix3x3::scaling(0, 1)),
        image("not finite", Matrix3x3(std::nan(""), 0, 0, 0, 1, 0, 0, 0, 1)),
        image("too large", Matrix3x3::scaling(20000, 1)), // 2,000,000 pixels wide
        image("turned", turned),
    };
    for (const LayerPtr& r : records)
        l->root->children.push_back(r);

    Orvik::Document::DocumentData doc;
    // Channels, sample type and size have to be in place before buildLayers, which makes the
    // layers for this document.
    doc.SetChannels(channels);
    doc.SetElementType(l->sampleType);
    doc.SetSize(400, 300);
    Orvik::Document::ActiveLayers active;
    g_imageWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countImageWarnings);
    l->buildLayers(doc, active, nullptr);
    // The old handler is back before any check runs, so gtest's and Qt's later messages take their
    // usual way.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_imageWarnings, 3);

    const auto* root = static_cast<const Orvik::Document::LayerGroup*>(doc.Root().get());
    ASSERT_EQ(root->Children().size(), 3u);
    EXPECT_EQ(root->Children()[2]->GetName(), "a");
    // The rectangle has id 1, so the first picture gets 2. The records left out stay at 0 and use
    // up no number, which is why the turned picture, fifth in the list, gets 3.
    EXPECT_EQ(records[0]->layerId, 2);
    EXPECT_EQ(records[1]->layerId, 0);
    EXPECT_EQ(records[4]->layerId, 3);
    const struct {
        const char* name;
        Orvik::IRect placed; // offset and size of the resampled pixels
    } rows[] = {{"scaled", {10, 20, 210, 120}}, {"turned", {250, 0, 300, 100}}};
    // For the scaled picture, twice 100 by 50 at (10, 20) gives the corners (10, 20) and (210,
    // 120). Layers are looked up by name because their order is the reverse of the records'.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Orvik::Document::Layer* layer = nullptr;
        for (const auto& c : root->Children())
            if (c->GetName() == row.name)
                layer = c.get();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetKind(), Orvik::Document::Layer::KindRaster);
        EXPECT_EQ(layer->GetCombiner()->opacity, 0.5f);
        EXPECT_EQ(layer->GetCombiner()->mode, 2);
        const auto& pixels = layer->GetPixels();
        ASSERT_TRUE(pixels);
        // Where the pixels lie in the document: the storage's offset plus
        // the covered part of it.
        const DS::DataChannel* alpha = pixels->getChannel(DS::kChAlpha);
        ASSERT_TRUE(alpha);
        const Orvik::IRect covered = DS::DataChannel::dataBounds(*alpha, alpha->rect());
        const Orvik::IRect placed{
            int(layer->GetOffset().x) + covered.left, int(layer->GetOffset().y) + covered.top,
            int(layer->GetOffset().x) + covered.right, int(layer->GetOffset().y) + covered.bottom};
        EXPECT_EQ(placed, row.placed);
        // The inside is the picture's red, opaque.
        std::uint8_t v = 0;
        // Ten pixels are taken off each side, as resampling may blend the picture's edge with the
        // empty surroundings. Of the turned picture, 50 by 100, an area of 30 by 80 is left to
        // check.
        const Orvik::IRect inner{covered.left + 10, covered.top + 10, covered.right - 10,
                                 covered.bottom - 10};
        EXPECT_TRUE(pixels->getChannel(DS::kChRed)->isUniform(inner, &v));
        EXPECT_EQ(v, 255);
        EXPECT_TRUE(pixels->getChannel(DS::kChAlpha)->isUniform(inner, &v));
        EXPECT_EQ(v, 255);
    }
}

} // namespace
