// Standard SVG that every renderer reads alike: even-odd rings, opacity of
// nested groups, hidden elements, the cascade of own attributes over
// inherited declarations, strokes under transforms, nested view boxes and
// compact arc flags, and pictures placed in their boxes. Our composite
// against rsvg-convert's render.

#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include "document/LayerGroup.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace SvgStandardRead {

using SvgTest::Rgba;

namespace {

// Our composite of svg against librsvg's render at its size.
void expectAsLibrsvg(const QByteArray& svg, int tolerance, const std::string& name)
{
    // Ours comes first because its size is the size librsvg is asked to render at. A page that
    // loads with the wrong size is therefore not caught as such here; a test that cares about the
    // size has to check it on its own, as the narrow view box below does.
    const Rgba ours = SvgTest::rgbaOf(SvgTest::loadedComposite(svg));
    // The callers pass a tolerance of 3, or 6 in the tests given over to gradients.
    SvgTest::expectRendersAlike(ours, SvgTest::librsvg(svg, ours.w, ours.h), tolerance, name);
}

} // namespace

// Bodies are set into a page of 80 by 60. Where a body mixes rules, the colours tell which one
// won: several shapes that must stay hidden are red, and a fill that ought to win differs from the
// one it overrides.
TEST(SvgStandardRead, RendersAsLibrsvgDoes)
{
    // Some rows in numbers: half opacity inside half opacity leaves 0.25. The stroke of 1 under
    // scale(6) is 6 pixels wide. The 10 by 10 view box in an 80 by 40 svg scales by min(8, 4) = 4,
    // a 40 pixel square centred at x 20 to 60, and by 8 and 4 with aspect none. In the arcs "100
    // 20" is large-arc 1, sweep 0, then x 0 and y 20. The nested svg at 50% and 25% of the page
    // stands at (40, 15) and measures 20 by 30.
    const struct {
        const char* name;
        const char* body;
    } rows[] = {
        {"even-odd ring", "<path fill='#204080' fill-rule='evenodd' d='M40 5 A25 25 0 1 1 39.99 5 Z "
                          "M40 20 A10 10 0 1 1 39.99 20 Z'/>"},
        {"even-odd overlapping squares", "<path fill='#a02020' fill-rule='evenodd' d='M5 5 H45 V45 H5 Z "
                                         "M25 15 H70 V55 H25 Z'/>"},
        {"nested group opacity",
         "<g opacity='0.5'><g><rect x='10' y='10' width='40' height='40' fill='#000'/>"
         "</g></g>"},
        {"group inside a translucent group",
         "<g opacity='0.5'><g opacity='0.5'><rect x='10' y='10' width='40'"
         " height='40' fill='#008000'/></g></g>"},
        {"display none in a style",
         "<rect x='5' y='5' width='30' height='30' fill='red' style='display:none'/>"
         "<g style='display: none'><circle cx='50' cy='30' r='10'/></g>"
         "<rect x='40' y='5' width='10' height='10' fill='#00f'/>"},
        {"own fill over an ancestor's style",
         "<g style='fill:red'><rect x='5' y='5' width='30' height='30'"
         " fill='#0000ff'/><rect x='40' y='5' width='30' height='30'/></g>"},
        {"transform scales the stroke", "<rect x='2' y='2' width='8' height='6' fill='none' stroke='#000'"
                                        " stroke-width='1' transform='scale(6)'/>"},
        {"nested svg with a view box", "<svg x='10' y='10' width='40' height='40' viewBox='0 0 10 10'>"
                                       "<rect x='1' y='1' width='8' height='8' fill='#c06000'/></svg>"},
        {"nested svg, aspect kept", "<svg x='0' y='0' width='80' height='40' viewBox='0 0 10 10'>"
                                    "<rect width='10' height='10' fill='#006060'/></svg>"},
        {"rounded corners from ry alone",
         "<rect x='5' y='5' width='60' height='45' ry='18' fill='#206020'/>"},
        {"nested svg stretched", "<svg width='80' height='40' viewBox='0 0 10 10' preserveAspectRatio='none'>"
                                 "<rect width='10' height='10' fill='#600060'/></svg>"},
        {"compact arc flags", "<path fill='#308030' d='M20 10 a10 10 0 100 20 a10 10 0 100 -20z'/>"},
        {"exponents in path numbers", "<path fill='#803030' d='M1E1 5 L7e+1 5 L.7E2 4.5e1 L10 4.5E+1z'/>"},
        {"currentColor from the nearest color",
         "<g color='#30a060'><rect x='5' y='5' width='30' height='30'"
         " fill='currentColor'/><g style='color: #a03060'><circle cx='55'"
         " cy='30' r='15' fill='none' stroke='currentColor' stroke-width='6'/>"
         "</g></g>"},
        {"currentColor without a color",
         "<rect x='5' y='5' width='30' height='30' style='fill:currentColor'/>"},
        {"visibility",
         "<rect x='5' y='5' width='20' height='20' fill='red' visibility='hidden'/>"
         "<g style='visibility:hidden'><rect x='30' y='5' width='20' height='20' fill='red'/>"
         "<circle cx='65' cy='15' r='10' fill='#0000ff' visibility='visible'/>"
         "<text x='40' y='58' font-family='DejaVu Sans' font-size='36' font-weight='bold'>H</text></g>"
         "<rect x='5' y='30' width='70' height='5' fill='#008000' visibility='collapse '/>"},
        {"symbols through use",
         "<defs><symbol id='s' viewBox='0 0 10 10'><circle cx='5' cy='5' r='5'"
         " fill='#804000'/></symbol><symbol id='m' viewBox='5 5 10 10'"
         " preserveAspectRatio='xMaxYMin'><rect x='5' y='5' width='10' height='10'"
         " fill='#004080'/></symbol><symbol id='p'><rect width='8' height='8' fill='#408000'/>"
         "</symbol></defs><symbol id='never'><rect width='80' height='60' fill='red'/></symbol>"
         "<use xlink:href='#s' x='2' y='2' width='40' height='20'/>"
         "<use xlink:href='#m' x='44' y='2' width='34' height='20'/>"
         "<use href='#s' transform='translate(10 30) rotate(10)' width='20' height='20'/>"
         "<use xlink:href='#p' x='60' y='40'/>"},
        {"shapes inside links",
         "<a href='#x'><rect x='5' y='5' width='30' height='30' fill='#008080'/>"
         "<a xlink:href='#y' transform='translate(40 20)'><circle cx='15' cy='15' r='12'"
         " fill='#800080'/></a></a>"},
        {"dashes inherited and scaled with the shape",
         "<g stroke-dasharray='3 2' stroke-dashoffset='1'><path d='M5 10 H35 V25' fill='none' stroke='#000'"
         " stroke-width='2' transform='scale(2)'/></g><g stroke-dasharray='10 5'><path d='M5 45 H75'"
         " stroke='#000' stroke-width='4' style='stroke-dasharray: inherit'/></g>"},
        {"percentages on a nested svg and a use, against the page",
         "<svg x='50%' y='25%' width='25%' height='50%' viewBox='0 0 10 10' preserveAspectRatio='none'>"
         "<rect width='10' height='10' fill='#c06000'/></svg><defs><rect id='q' width='10' height='10'"
         " fill='#0060c0'/></defs><use href='#q' x='10%' y='50%'/>"},
        {"lengths with units in style declarations and style sheets",
         "<style>rect { stroke-width: 5px }</style><path d='M5 8 H75' style='stroke:#000;stroke-width:6px'/>"
         "<rect x='10' y='25' width='50' height='25' fill='#ccc' stroke='#008'/>"},
        {"a use's values reach what sets none of its own",
         "<defs><g id='u'><rect width='30' height='20'/><circle cx='50' cy='30' r='10' fill='#f0f'/></g>"
         "<rect id='v' width='20' height='20' fill='#00f' opacity='0.5'/></defs>"
         "<use xlink:href='#u' style='fill:#0a0' stroke='#a00' stroke-width='3' x='5' y='5'/>"
         "<use xlink:href='#v' fill='#0a0' opacity='0.5' x='50' y='35'/>"},
        {"a style sheet reaches the definitions beside it",
         "<style>.s0 { stop-color: #c00000 } .sym { fill: #0070c0 }</style><defs><linearGradient id='g'>"
         "<stop offset='0' class='s0'/><stop offset='1' stop-color='#00c000'/></linearGradient>"
         "<rect id='r' class='sym' width='20' height='20'/></defs>"
         "<rect x='5' y='5' width='40' height='30' fill='url(#g)'/><use href='#r' x='50' y='30'/>"},
        {"a style sheet inside defs reaches the later siblings",
         "<style>.other { fill: #0000c0 }</style><defs><style>.later { fill: #a06000 }</style></defs>"
         "<rect class='later' x='10' y='10' width='30' height='30'/><rect class='other' x='45' y='10'"
         " width='20' height='20'/>"},
    };
    for (const auto& row : rows) {
        // The xlink prefix has to be declared on the root, as bodies use xlink:href as well as the
        // plain href. Beginning with a QByteArray makes each + join text; two bare character
        // pointers could not be added.
        const QByteArray svg =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                       "xmlns:xlink='http://www.w3.org/1999/xlink' width='80' height='60'>") +
            row.body + "</svg>";
        expectAsLibrsvg(svg, 3, row.name);
    }
}

// Numbers written without separators, as minifiers write them: a sign or a
// second point starts the next number in transforms and point lists too.
TEST(SvgStandardRead, JoinedNumbersAsLibrsvgDoes)
{
    // As they must be read: 40-5 is 40 and -5; .8.3-.3.8 is .8, .3, -.3, .8; -30-10-10 is a turn
    // of -30 about (-10, -10); 2.5.5 is 2.5 and .5; 1e1-2E0 is 10 and -2, since a minus after the
    // digits of an exponent starts a new number. The polygon's points are (-20, -20), (20, -20)
    // and (0, 20).
    const char* shapes[] = {
        "<rect width='20' height='20' fill='#c04000' transform='translate(40-5)'/>",
        "<rect width='20' height='20' fill='#c04000' transform='matrix(.8.3-.3.8 30 5)'/>",
        "<rect width='20' height='20' fill='#c04000' transform='translate(20 30)rotate(-30-10-10)'/>",
        "<rect width='20' height='20' fill='#c04000' transform='translate(10 10)scale(2.5.5)'/>",
        "<polygon points='-20-20 20-20 0 20' fill='#0040c0' transform='translate(32 32)'/>",
        "<polyline points='5 5 40 5 40 25 5 25' fill='#0040c0' transform='translate(1e1-2E0)'/>",
    };
    for (const char* shape : shapes) {
        const QByteArray svg =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>") + shape + "</svg>";
        // The markup serves as the name too, so a failure can be told by the very numbers that
        // were misread.
        expectAsLibrsvg(svg, 3, shape);
    }
}

// The outermost svg's x and y place nothing; percentages below it count
// against its view box, else its size.
TEST(SvgStandardRead, OutermostSvgPlaceAndPercentages)
{
    // The first square has to stay in the page's corner in spite of x and y. In the second
    // document the percentages count against 8.8 by 6.6: x 4.4, y 1.32, width 3.52 and height
    // 2.64. The view box is scaled by 40 / 8.8, so the inner svg covers 16 by 12 pixels from (20,
    // 6), all on whole pixels.
    const char* const documents[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' x='20' y='10' width='40' height='30'>"
        "<rect width='10' height='10' fill='#a00000'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' x='50%' width='40' height='30' viewBox='0 0 8.8 6.6'>"
        "<svg x='50%' y='20%' width='40%' height='40%' viewBox='0 0 1 1' preserveAspectRatio='none'>"
        "<rect width='1' height='1' fill='#00a000'/></svg></svg>",
    };
    for (const char* d : documents)
        expectAsLibrsvg(d, 3, d);
    // A view box a little wider than the page's height allows: the page
    // keeps the size it gives.
    const QByteArray narrow =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 12.0105 12' width='12.0105'"
        " height='12'><rect width='12.0105' height='12' fill='#0000a0'/></svg>";
    // The size is checked directly, because the comparison renders librsvg's picture at whatever
    // size ours has and would accept a page of 13 pixels. Both the width of 12.0105 and the height
    // of 12 have to come out as 12.
    const Orvik::DataStorage::PixelPlane plane = SvgTest::loadedComposite(narrow);
    EXPECT_EQ(plane.width(), 12);
    EXPECT_EQ(plane.height(), 12);
    expectAsLibrsvg(narrow, 3, "a view box a little wider");
}

// A stroke of no width paints nothing, nor one below half a pixel (the
// layers' strokes are whole pixels): the same as the shape without one.
TEST(SvgStandardRead, StrokesOfNoWholePixelPaintNothing)
{
    // The %1 marks where the stroke attributes go, inside the opening tag. A shape, plain text and
    // text along a path are tried, so that none of the three gets a stroke of its own making.
    const char* const shapes[] = {
        "<rect x='5' y='5' width='30' height='20' fill='#000'%1/>",
        "<text x='5' y='55' font-family='DejaVu Sans' font-size='28' font-weight='bold'%1>Hm</text>",
        ("<defs><path id='t' d='M5 50 H75'/></defs><text font-family='DejaVu Sans' font-size='28'%1>"
         "<textPath xlink:href='#t'>Hm</textPath></text>"),
    };
    // Built as a QString, since the bodies come from QString::arg, and turned into bytes at the
    // end for the loader.
    auto page = [](const QString& body) {
        return ("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                "width='80'"
                " height='60'>" +
                body + "</svg>")
            .toUtf8();
    };
    for (const char* shape : shapes) {
        // The reference is our own render with the marker replaced by nothing, not librsvg's
        // picture, as the rule tested is about how our layers hold strokes. One render serves all
        // three widths.
        const SvgTest::Rgba plain = SvgTest::rgbaOf(SvgTest::loadedComposite(page(QString(shape).arg(""))));
        for (const char* width : {"0", "0.2", "0.4"}) {
            // The inner arg puts the width in first, so the text handed to the outer one has no
            // marker left and the shape's own %1 is the one replaced.
            const QString stroked =
                QString(shape).arg(QString(" stroke='#f00' stroke-width='%1'").arg(width));
            const SvgTest::Rgba ours = SvgTest::rgbaOf(SvgTest::loadedComposite(page(stroked)));
            // Compared pixel for pixel without a tolerance: a faint trace of the red stroke is
            // enough to fail.
            EXPECT_EQ(ours.px, plain.px) << stroked.toStdString();
        }
    }
}

// Dash patterns as the stroke reads them: pairs, odd counts repeated,
// percentages, offsets into a dash or a gap under each cap, patterns that
// void themselves, inherited ones and ones scaled with their shape.
TEST(SvgStandardRead, DashesAsLibrsvgDoes)
{
    // Left open on purpose: the width and the row's attributes follow, and the row's body ends the
    // tag. The path has two corners, so the dashes also have to run on around them.
    const char* path = "<path d='M5 10 H75 V50 H20' fill='none' stroke='#000' ";
    // Three values repeat to make pairs: 10 5 3 10 5 3, a pattern 36 long. Percentages count
    // against the page's diagonal over the square root of 2, 100 / 1.414 = 70.7, so 10% is 7.07.
    // With 10 6, offset 13 starts 3 into the gap, and -5 is the same as 11, 1 into the gap. Offset
    // 30 into 12 4 2 4, 22 long, is 8 into the first dash. Empty dashes with offset 8 put the
    // first dot at 14 - 8 = 6.
    const struct {
        const char* name;
        const char* body;
    } rows[] = {
        {"pairs", "stroke-dasharray='10 5'/>"},
        {"odd count repeated", "stroke-dasharray='10,5,3'/>"},
        {"percentages", "stroke-dasharray='10% 5%'/>"},
        {"offset into a dash, square caps",
         "stroke-dasharray='10 6' stroke-dashoffset='3' stroke-linecap='square'/>"},
        {"offset into a gap, round caps",
         "stroke-dasharray='10 6' stroke-dashoffset='13' stroke-linecap='round'/>"},
        {"negative offset", "stroke-dasharray='10 6' stroke-dashoffset='-5' stroke-linecap='round'/>"},
        {"in a style", "style='stroke-dasharray: 12 4 2 4; stroke-dashoffset: 30'/>"},
        {"a negative length draws solid", "stroke-dasharray='10 -5'/>"},
        // Dots wide enough to have pixels away from their edges.
        {"dots of round caps on empty dashes",
         "stroke-dasharray='0 14' stroke-linecap='round' stroke-width='8'/>"},
        {"dots of square caps on empty dashes",
         "stroke-dasharray='0 14' stroke-dashoffset='8' stroke-linecap='square' stroke-width='8'/>"},
    };
    for (const auto& row : rows) {
        // Rows without a stroke width get 4. It must not be added to the others, as XML allows an
        // attribute just once in a tag and the document would no longer parse.
        const QByteArray width = QByteArray(row.body).contains("stroke-width") ? "" : "stroke-width='4' ";
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>") +
                               path + width + row.body + "</svg>";
        expectAsLibrsvg(svg, 3, row.name);
    }
}

// A path reaching far past a small page: the layer holds what the page
// can show, and the page shows what librsvg draws.
TEST(SvgStandardRead, FarPathsRenderNearThePage)
{
    // Both paths reach thousands of units past a page of 16 by 16. The stroke leaves it on the
    // right at a height of about 10; the triangle comes in from the left and has its tip at (14,
    // 14), inside the page.
    for (const char* body : {"<path d='M2 2 L5000 3000' stroke='#000' stroke-width='2'/>",
                             "<path d='M-5000 -3000 L14 14 L-5000 14 z' fill='#080'/>"}) {
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>") + body +
                               "</svg>";
        Orvik::Document::DocumentList documents;
        const Orvik::Document::LayerGroup* root = SvgTest::loadedRoot(svg, documents);
        // The assertions return from the test before the layer or its pixels are used, so a failed
        // load does not lead to a null or missing child being read. The path must also come in as
        // exactly one layer.
        ASSERT_TRUE(root && root->Children().size() == 1u) << body;
        const Orvik::Document::Layer& layer = *root->Children()[0];
        ASSERT_TRUE(layer.GetPixels()) << body;
        // Four times the page's side, an upper bound and not the exact size: it leaves room for a
        // margin around the page but fails if the layer follows the path for its 5000 units.
        EXPECT_LE(layer.GetPixels()->width(), 64) << body;
        EXPECT_LE(layer.GetPixels()->height(), 64) << body;
        // The small layer alone would prove little, since a path cut in the wrong place is small
        // too; the part on the page has to look right as well.
        expectAsLibrsvg(svg, 3, body);
    }
}

// Stop offsets out of order or outside 0 to 1: each is held within 0 to 1
// and at least at the offsets before it, so every colour keeps its place.
TEST(SvgStandardRead, GradientStopsAsLibrsvgDoes)
{
    // In the first row 0.3 is raised to 0.6: red holds up to 0.6, jumps to green there and fades
    // to blue at 1. The offsets 1.5 and 150% become 1, and -0.5 becomes 0. Two stops at 0.5 keep
    // their order and make a sharp edge. The currentColor stops take the color given on the stop
    // itself, whether as an attribute or beside a style.
    const struct {
        const char* name;
        const char* stops;
    } rows[] = {
        {"a stop before an earlier one", "<stop offset='0.6' stop-color='#ff0000'/><stop offset='0.3' "
                                         "stop-color='#00ff00'/><stop offset='1' stop-color='#0000ff'/>"},
        {"an offset past 1",
         "<stop offset='0' stop-color='#ff0000'/><stop offset='1.5' stop-color='#0000ff'/>"},
        {"a percentage past 100",
         "<stop offset='20%' stop-color='#ff0000'/><stop offset='150%' stop-color='#00ff00'/>"},
        {"a negative offset",
         "<stop offset='-0.5' stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/>"},
        {"a hard step", "<stop offset='0.5' stop-color='#ff0000'/><stop offset='0.5' stop-color='#0000ff'/>"},
        {"currentColor stops", "<stop offset='0' color='#00a0a0' stop-color='currentColor'/><stop offset='1'"
                               " style='stop-color:currentColor' color='#c0c000'/>"},
    };
    for (const auto& row : rows) {
        // A linear gradient without coordinates runs from left to right over the filled box. The
        // rectangle is the whole page of 80, so an offset can be read as a column: 0.5 is x 40 and
        // 0.6 is x 48.
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>"
                                          "<defs><linearGradient id='g'>") +
                               row.stops +
                               "</linearGradient></defs><rect width='80' height='60' fill='url(#g)'/></svg>";
        // The gradient fill quantises its ramp a few levels off librsvg's.
        expectAsLibrsvg(svg, 6, row.name);
    }
}

// Gradients that repeat or reflect past their ends, gradients that take
// their stops, units, transform and spread from the gradient they name,
// user-space gradients laid over the viewport by default, and definitions
// in a second defs element.
// Gentle slopes: the fill samples pixels half a pixel off librsvg.
TEST(SvgStandardRead, GradientSpreadsAndReferencesAsLibrsvgDoes)
{
    const char* stops = "<stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/>";
    // The shared stops are put between open and rest, so they land in the gradient that open
    // leaves unclosed. In most rows with a reference that is a, and g has to fetch them through
    // its link. Rows that close defs in open also have to leave one open at the end, as the page
    // adds a closing tag after rest; the gradient outside the definitions does so with a new defs.
    const struct {
        const char* name;
        const char* open;
        const char* rest;
        // Rows that give no shape fill the whole page of 300 by 200. There x2 of 0.4 makes a
        // period of 120 pixels, repeated two and a half times. The smaller rectangles tell the
        // viewport from the box: a user-space gradient runs over 300 units although its shape is
        // 150 wide, and a radius of 40% is 0.4 * 255 = 102.
        const char* shape = "<rect width='300' height='200' fill='url(#g)'/>";
    } rows[] = {
        {"linear, repeated", "<linearGradient id='g' x2='0.4' spreadMethod='repeat'>", "</linearGradient>"},
        {"linear, reflected", "<linearGradient id='g' x1='0.2' x2='0.55' spreadMethod='reflect'>",
         "</linearGradient>"},
        {"repeated under a transform",
         "<linearGradient id='g' x1='0.3' x2='0.7' spreadMethod='repeat' gradientTransform='rotate(20)'>",
         "</linearGradient>"},
        {"radial in user space, repeated",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='150' cy='100' r='90' "
         "spreadMethod='repeat'>",
         "</radialGradient>"},
        {"radial, reflected",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='120' cy='90' r='70' "
         "spreadMethod='reflect'>",
         "</radialGradient>"},
        {"spread and units through a reference",
         "<linearGradient id='a' gradientUnits='userSpaceOnUse' x1='0' x2='120' spreadMethod='repeat'>",
         "</linearGradient><linearGradient id='g' xlink:href='#a'/>"},
        {"units and transform from a radial one",
         "<radialGradient id='a' gradientUnits='userSpaceOnUse' gradientTransform='translate(60 0)'>",
         "</radialGradient><linearGradient id='g' xlink:href='#a' x1='0' x2='200'/>"},
        {"own stops over the named ones", "<linearGradient id='a' x1='0.5'>",
         "</linearGradient><linearGradient id='g' xlink:href='#a'><stop offset='0' stop-color='#0f0'/>"
         "<stop offset='0.6' stop-color='#000'/></linearGradient>"},
        {"a named gradient outside the definitions",
         "<linearGradient id='g' xlink:href='#a'/></defs><linearGradient id='a' x1='0.4'>",
         "</linearGradient><defs>"},
        {"a named gradient's single stop", "<linearGradient id='a'><stop offset='0' stop-color='#0a0'/>",
         "</linearGradient><linearGradient id='g' xlink:href='#a'/>"},
        {"linear in user space, across the viewport",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse'>", "</linearGradient>",
         "<rect x='50' y='20' width='150' height='100' fill='url(#g)'/>"},
        {"radial in user space, centred in the viewport",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse'>", "</radialGradient>",
         "<rect x='20' y='20' width='250' height='160' fill='url(#g)'/>"},
        {"a radius's percentage of the diagonal",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' r='40%'>", "</radialGradient>",
         "<rect x='20' y='20' width='250' height='160' fill='url(#g)'/>"},
        {"a second defs element", "</defs><defs><linearGradient id='g'>", "</linearGradient>"},
        {"radial in a square box, by its defaults", "<radialGradient id='g'>", "</radialGradient>",
         "<rect x='20' y='20' width='160' height='160' fill='url(#g)'/>"},
    };
    for (const auto& row : rows) {
        // This row brings its own stop, and the shared two would turn its plain colour into a
        // ramp. It is found by its name, so renaming the row means changing this text too. The
        // std::string makes the comparison one of characters and not of pointers.
        const bool single = std::string(row.name) == "a named gradient's single stop";
        const QByteArray svg =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                       "xmlns:xlink='http://www.w3.org/1999/xlink' width='300' height='200'>"
                       "<defs>") +
            row.open + (single ? "" : stops) + row.rest + "</defs>" + row.shape + "</svg>";
        expectAsLibrsvg(svg, 6, row.name);
    }
}

// A gradient fill fades with its fill opacity as a colour fill does, also
// when the opacity is inherited or a stroke is drawn over it.
TEST(SvgStandardRead, GradientFillOpacityAsLibrsvgDoes)
{
    // In the second shape the inherited 0.3 multiplies the stop's own opacity of 0.5, which leaves
    // 0.15 at the rim. In the third the stroke reaches 3 pixels into the faded fill and has to
    // stay opaque, since fill opacity does not touch strokes.
    const char* shapes[] = {
        "<rect x='4' y='4' width='56' height='40' fill='url(#g)' fill-opacity='0.5'/>",
        "<g fill-opacity='0.3'><circle cx='32' cy='24' r='20' fill='url(#r)'/></g>",
        ("<rect x='8' y='8' width='48' height='32' style='fill:url(#g);fill-opacity:0.6' stroke='#080'"
         " stroke-width='6'/>"),
    };
    for (const char* shape : shapes) {
        // Both gradients are defined on each page, and the shape picks one by its id. The page is
        // 64 by 48.
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'><defs>"
                                          "<linearGradient id='g'><stop offset='0' stop-color='#f00'/>"
                                          "<stop offset='1' stop-color='#00f'/></linearGradient>"
                                          "<radialGradient id='r'><stop offset='0' stop-color='#ff0'/>"
                                          "<stop offset='1' stop-color='#008' stop-opacity='0.5'/>"
                                          "</radialGradient></defs>") +
                               shape + "</svg>";
        expectAsLibrsvg(svg, 6, shape);
    }
}

// Pictures in boxes of another aspect: placed by the alignment (centred by
// default), with their own opacity, named by either form of the reference.
TEST(SvgStandardRead, PicturesPlaceAsLibrsvgDoes)
{
    // Twice as wide as high, with a red left half and a blue right half, so that a picture that is
    // shifted, mirrored or turned the wrong way differs from librsvg's.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 30));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgb(30, 30, 200));
    QByteArray png;
    // The buffer writes straight into png, which therefore holds the whole file once save has
    // returned.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Stops here if the picture can't be encoded, since the rows below would otherwise compare
    // pages without one.
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // The picture travels inside the document, so neither renderer has to find a file. Base64 uses
    // no quotes, which lets it stand in a quoted attribute as it is.
    const QByteArray data = "data:image/png;base64," + png.toBase64();
    // The box of 60 by 50 scales the picture by min(3, 5) = 3 to 60 by 30. The 20 left over in
    // height put it at y 5 + 10 = 15 when centred, at 5 with xMinYMin and at 25 with xMaxYMax. The
    // box of 40 by 50 gives 40 by 20, at y 20 centred and 35 with xMidYMax. With none it is
    // stretched to the full 60 by 50. In the box of 40 by 10 it keeps its size and starts at x 40.
    const struct {
        const char* name;
        const char* attributes;
        const char* href;
    } rows[] = {
        {"wide box, centred", "x='10' y='5' width='60' height='50'", "xlink:href"},
        {"tall box, centred", "x='5' y='5' width='40' height='50'", "xlink:href"},
        {"xMinYMin", "x='5' y='5' width='60' height='50' preserveAspectRatio='xMinYMin meet'", "xlink:href"},
        {"xMaxYMax", "x='5' y='5' width='60' height='50' preserveAspectRatio='xMaxYMax'", "xlink:href"},
        {"xMidYMax", "x='5' y='5' width='40' height='50' preserveAspectRatio=' xMidYMax meet '",
         "xlink:href"},
        {"none fills the box", "x='5' y='5' width='60' height='50' preserveAspectRatio='none'", "xlink:href"},
        {"centred under a transform", "width='40' height='40' transform='translate(30 10) rotate(90)'",
         "xlink:href"},
        // At their own size, so that no resampling blurs the faded colours.
        {"own opacity", "x='10' y='5' width='20' height='30' opacity='0.5'", "xlink:href"},
        {"opacity in a style", "x='30' y='5' width='40' height='10' style='opacity:0.25'", "xlink:href"},
        {"plain href", "x='10' y='5' width='60' height='50'", "href"},
    };
    for (const auto& row : rows) {
        // The row's third column is the name of the reference attribute, so the same data goes in
        // once as xlink:href and once as plain href.
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                                          "xmlns:xlink='http://www.w3.org/1999/xlink' width='80' height='60'>"
                                          "<rect width='4' height='4' fill='#000'/><image ") +
                               row.attributes + " " + row.href + "='" + data + "'/></svg>";
        expectAsLibrsvg(svg, 3, row.name);
    }
}

} // namespace SvgStandardRead
