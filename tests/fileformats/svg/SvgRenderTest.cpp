// Composites of LoadPlane against rsvg-convert's PNG of the same file
// (SvgRenderCompare.h; 3/255 away at most). Besides hand-made drawings,
// files as cairo (rsvg-convert -f svg) and potrace write them.

#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include "fileformats/svg/FileFormatSVG.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;
using SvgTest::Rgba;

// Puts SVG text through our loader and judges the pixels in two ways. The first test gathers
// hand-made drawings and two files written by other tools, reads each loaded composite as RGBA and
// has rsvg-convert draw the same bytes at the size our loader arrived at, with a few levels of
// difference allowed. The second test builds one crowded drawing by arithmetic alone, so its text
// is the same on every run, and compares a hash of the composite's channels with a fixed value,
// where no difference is allowed.
TEST(SvgRender, CompositesMatchLibrsvg)
{
    // The tolerance is the largest difference, in levels of 0 to 255 weighted by coverage, that
    // one channel of a pixel away from edges may show. A row that leaves it out gets 3.
    struct Fixture {
        std::string name;
        QByteArray svg;
        int tolerance = 3;
    };
    // Gradients: the gradient fill quantises its ramp a little differently
    // from librsvg, a few levels at most.
    std::vector<Fixture> fixtures = {
        {"fills", "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>"
                  "<rect x='5' y='5' width='40' height='30' fill='#c03020'/>"
                  "<circle cx='50' cy='35' r='18' fill='#2050d0' fill-opacity='0.5'/>"
                  "<polygon points='60,5 78,5 78,25' fill='#10a040' fill-rule='evenodd'/></svg>"},
        {"strokes", "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>"
                    "<rect x='10' y='10' width='30' height='30' fill='none' stroke='#000' stroke-width='4'"
                    " stroke-linejoin='round'/>"
                    "<line x1='50' y1='10' x2='75' y2='10' stroke='#a00' stroke-width='6' stroke-linecap='round'/>"
                    "<polyline points='50,30 60,50 70,30' fill='none' stroke='#00a' stroke-width='3'"
                    " stroke-linejoin='bevel'/></svg>"},
        // Corners of 90 degrees and wider, the closing one included: within
        // both miter limits (2 here, 4 in SVG), so both draw the full point;
        // the strokes are wide enough that a bevel leaves whole pixels out.
        {"miter joins",
         "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
         "<polyline points='12,70 12,12 50,12 90,52' fill='none' stroke='#206020'"
         " stroke-width='16' stroke-linejoin='miter'/>"
         "<polygon points='66,70 66,40 112,40 112,56 86,56 86,70' fill='#d0d0f0' stroke='#600060'"
         " stroke-width='10' stroke-linejoin='miter'/>"
         "</svg>"},
        {"viewbox-use", "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                        " width='120' height='80' viewBox='0 0 60 40'>"
                        "<defs><rect id='r' width='10' height='8'/></defs>"
                        "<g transform='translate(5 5)'><g transform='rotate(20)'>"
                        "<use xlink:href='#r' x='10' y='2' fill='#805010'/></g></g>"
                        "<use xlink:href='#r' x='40' y='25' fill='#108050'/></svg>"},
        {"gradients", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
                      "<defs><linearGradient id='l' x1='0' y1='0' x2='40' y2='0' gradientUnits='userSpaceOnUse'"
                      " gradientTransform='rotate(30 20 20)'><stop offset='0' stop-color='#ff0000'/>"
                      "<stop offset='1' stop-color='#0000ff'/></linearGradient>"
                      "<radialGradient id='r' cx='70' cy='30' r='25' gradientUnits='userSpaceOnUse'>"
                      "<stop offset='0' stop-color='#ffff00'/><stop offset='1' stop-color='#008000'/>"
                      "</radialGradient></defs>"
                      "<rect x='0' y='0' width='40' height='40' fill='url(#l)'/>"
                      "<rect x='45' y='5' width='50' height='50' fill='url(#r)'/></svg>",
         6},
        // The default units: fractions of each shape's box, across it.
        {"box-unit gradients", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
                               "<defs><linearGradient id='l' x1='0' x2='1'><stop offset='0' stop-color='#ff0000'/>"
                               "<stop offset='1' stop-color='#0000ff'/></linearGradient>"
                               "<linearGradient id='v' x1='0%' y1='0%' x2='0%' y2='100%'>"
                               "<stop offset='0' stop-color='#00ff00'/><stop offset='1' stop-color='#000080'/>"
                               "</linearGradient>"
                               "<radialGradient id='r'><stop offset='0' stop-color='#ffff00'/>"
                               "<stop offset='1' stop-color='#008000'/></radialGradient></defs>"
                               "<rect x='2' y='2' width='60' height='20' fill='url(#l)'/>"
                               "<rect x='2' y='28' width='30' height='30' fill='url(#v)'/>"
                               "<circle cx='75' cy='40' r='18' fill='url(#r)'/></svg>",
         6},
    };
    // cairo writes paths with style attributes, percentages of colour,
    // stroke transforms and gradients in user space; potrace relative
    // curves under a flipping scale, its size in points.
    bool ok = false;
    // The drawing is rewritten by rsvg-convert, so the loader meets cairo's markup and not the
    // text given here. The viewBox of 50 by 35 on 100 by 70 doubles every length: the stroke of 2
    // is drawn 4 pixels wide.
    const QByteArray cairo = SvgTest::runTool(
        "rsvg-convert", {"-f", "svg"}, &ok,
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='70' viewBox='0 0 50 35'>"
        "<defs><linearGradient id='l' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='#e02010'/>"
        "<stop offset='1' stop-color='#1030c0'/></linearGradient></defs>"
        "<rect x='2' y='2' width='20' height='14' fill='url(#l)'/>"
        "<g transform='translate(30 5) rotate(15)'><ellipse cx='6' cy='6' rx='8' ry='5' fill='#30a050'"
        " stroke='#202020' stroke-width='1.5'/></g>"
        "<path d='M5 30 L15 20 L25 30' fill='none' stroke='#a03080' stroke-width='2'/></svg>");
    // The flag is read here because the potrace call below writes to the same variable.
    ASSERT_TRUE(ok) << "rsvg-convert (librsvg2-bin) is needed";
    // The word does not occur in the drawing passed in, so finding it shows that the text came
    // from the writer.
    ASSERT_TRUE(cairo.contains("surface")) << cairo.toStdString();
    fixtures.push_back({"cairo", cairo, 3});
    // The output name "-" sends the SVG to standard output, so no file is left behind.
    const QByteArray potrace =
        SvgTest::runTool("potrace", {"--svg", "-o", "-"}, &ok, SvgTest::ringAndBarBitmap());
    ASSERT_TRUE(ok) << "potrace is needed";
    fixtures.push_back({"potrace", potrace});

    for (const auto& f : fixtures) {
        const Rgba ours = SvgTest::rgbaOf(SvgTest::loadedComposite(f.svg));
        // The reference is forced to our size, whatever units the file gives its own in. A load
        // that gave no pixels is caught by the width check in the helper; that check leaves only
        // the helper, so the remaining drawings are still compared.
        SvgTest::expectRendersAlike(ours, SvgTest::librsvg(f.svg, ours.w, ours.h), f.tolerance, f.name);
    }
}

// Many small overlapping layers (groups at several opacities, gradients,
// strokes) on a size that leaves partial edge tiles: the composite's bytes
// are pinned, so a faster way through the layers cannot change one of them.
QByteArray manySmallLayers()
{
    // Both gradients use user space, so they are laid out in the coordinates of the group that
    // uses them and move and turn with it. The radial one also fades to half opacity, which makes
    // what lies underneath count.
    QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"333\" height=\"211\">"
                   "<defs><linearGradient id=\"l\" x1=\"0\" x2=\"30\" gradientUnits=\"userSpaceOnUse\">"
                   "<stop offset=\"0\" stop-color=\"#c33\"/><stop offset=\"1\" stop-color=\"#33c\"/>"
                   "</linearGradient><radialGradient id=\"r\" cx=\"10\" cy=\"10\" r=\"12\" "
                   "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"#ff0\"/>"
                   "<stop offset=\"1\" stop-color=\"#0a0\" stop-opacity=\"0.5\"/></radialGradient></defs>";
    for (int i = 0; i < 240; ++i) {
        // 37 shares no factor with 320, nor 53 with 200, so the positions scatter without a short
        // cycle. x runs from -8 to 311 and y from -8 to 191, so some shapes hang over the edge.
        // For i = 10: 370 % 320 - 8 = 42 and 530 % 200 - 8 = 122.
        const int x = (i * 37) % 320 - 8, y = (i * 53) % 200 - 8;
        // The turn is about (10, 10), the centre of the circles below, so for a circle it moves
        // the gradient but not the outline. Every fifth group is translucent as a whole.
        s += "<g transform=\"translate(" + QByteArray::number(x) + " " + QByteArray::number(y) + ") rotate(" +
             QByteArray::number(i % 90) + " 10 10)\"" + (i % 5 == 0 ? " opacity=\"0.6\"" : "") + ">";
        // The flat colour lies between 0x100000 and 0xFFFFFE, so it always has the six hex digits
        // a colour needs; i = 2 gives 0x100000 + 15838, "#103dde".
        const QByteArray fill = i % 3 == 0   ? "url(#l)"
                                : i % 3 == 1 ? "url(#r)"
                                             : "#" + QByteArray::number(0x100000 + (i * 7919) % 0xEFFFFF, 16);
        // This opacity belongs to the shape and multiplies with its group's: at i = 35 both apply,
        // 0.6 * 0.7 = 0.42.
        const QByteArray paint = " fill=\"" + fill + "\" stroke=\"#222\" stroke-width=\"" +
                                 QByteArray::number(1 + i % 3) + "\"" + (i % 7 == 0 ? " opacity=\"0.7\"" : "");
        s += i % 2 ? "<rect width=\"24\" height=\"16\" rx=\"3\"" + paint + "/>"
                   : "<circle cx=\"10\" cy=\"10\" r=\"9\"" + paint + "/>";
        // A group inside the group, so opacities nest; at i = 55 the blue square ends up at 0.6 *
        // 0.5 = 0.3.
        if (i % 11 == 0)
            s += "<g opacity=\"0.5\"><rect x=\"4\" y=\"4\" width=\"9\" height=\"9\" fill=\"#08f\"/></g>";
        s += "</g>";
    }
    return s + "</svg>";
}

// A single changed byte always changes the hash, since each step is reversible modulo 2^64. An
// intended change in rendering therefore needs a new constant, which the failure message prints.
TEST(SvgRender, ManySmallLayersCompositeIsPinned)
{
    const Orvik::DataStorage::PixelPlane plane = SvgTest::loadedComposite(manySmallLayers());
    // The hash covers samples only, so the size is checked separately and first.
    ASSERT_EQ(plane.width(), 333);
    ASSERT_EQ(plane.height(), 211);
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a over R, G, B, A
    // Holds one channel at a byte per sample, 333 * 211 = 70263 in all, and is refilled for each
    // channel.
    std::vector<std::uint8_t> bytes(std::size_t(plane.width() * plane.height()));
    // The channels are hashed one whole plane after another, not pixel by pixel, and their order
    // is part of the pinned value. A missing channel ends the test before it is read.
    for (int id : {2, 3, 4, 13}) {
        const Orvik::DataStorage::DataChannel* ch = plane.getChannel(id);
        ASSERT_NE(ch, nullptr) << id;
        Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
        for (std::uint8_t b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
    }
    EXPECT_EQ(hash, 0x5d526b687c139a73ull) << std::hex << hash;
}

} // namespace
