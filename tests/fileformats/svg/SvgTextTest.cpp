// SVG text: characters with their white space, positions and styles; runs,
// their measures and fonts (fontconfig's PostScript names); text and
// text-on-path structures and layers; renders against rsvg-convert (the
// same fontconfig, FreeType and HarfBuzz underneath) in DejaVu Sans.

#include "SvgTestSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgText.h"
#include "platform/FontTables.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QFile>
#include <QRect>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace svgtext {

using namespace Orvik::Document::FileFormat;
using LayerPtr = std::shared_ptr<SVGLayerStruct>;
using Orvik::Detail::Matrix3x3;

const QByteArray kHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' ";

struct Doc {
    explicit Doc(const QByteArray& body, const QByteArray& size = "width='400' height='200'")
        : r(kHead + size + ">" + body + "</svg>")
    {
        r->readDocument();
    }
    SvgFileStruct* operator->() { return r.svg.get(); }
    // The first text element of the root.
    SvgNodeData::Ptr text()
    {
        for (const auto& c : r->rootNode->children)
            if (c && c->name == "text")
                return c;
        return {};
    }
    std::vector<SvgTextGlyph> glyphs()
    {
        std::vector<SvgTextGlyph> out;
        std::vector<SvgTextPositioning> stack;
        int counter = 0;
        double offset = 0, length = 0;
        r->collectTextGlyphs(out, stack, text(), counter, offset, length, {}, false);
        return out;
    }
    QString shown()
    {
        QString s;
        for (const SvgTextGlyph& g : glyphs())
            s.append(QChar(g.character));
        return s;
    }
    std::vector<SvgTextRun> runs()
    {
        std::vector<SvgTextRun> out;
        r->buildTextRuns(out, text());
        return out;
    }
    std::vector<LayerPtr> layers() { return r->root->children; }
    SvgTest::Reader r;
};

TEST(SvgTextContent, WhiteSpaceRows)
{
    const struct {
        const char* name;
        QByteArray body;
        QString shown;
    } rows[] = {
        {"spaces around a word", "<text>  Hello  </text>", "Hello"},
        {"spaces around a tspan", "<text>Hello <tspan>World</tspan> again</text>", "Hello World again"},
        // The first space goes in both modes: no tspan comes before it.
        {"preserve", "<text xml:space='preserve'> a\tb\n  c\r</text>", "a b   c"},
        {"line breaks and runs", "<text>a\r\n  b\n\tc</text>", "a b c"},
        {"entities", "<text>Tom &amp; Jerry</text>", "Tom & Jerry"},
        {"unknown tref", "<text>a<tref xlink:href='#nothing'/></text>", "a"},
        // Only a tspan puts back the space held before it.
        {"tref", "<defs><text id='t'>ref</text></defs><text>a <tref xlink:href='#t'/></text>", "aref"},
        {"title contributes", "<text>a<title>b</title></text>", "ab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Doc d(row.body);
        EXPECT_EQ(d.shown(), row.shown);
    }
}

TEST(SvgTextContent, StylesAndPositions)
{
    Doc d("<text x='10 20' font-weight='700' text-decoration='underline overline'>a"
          "<tspan dx='5' font-weight='400' text-decoration='line-through' text-anchor='end'>b</tspan>"
          "<tspan x='30' dx='1 2'>cd</tspan></text>");
    const auto g = d.glyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].weight, 75);
    EXPECT_FALSE(g[0].underline || g[0].overline || g[0].lineThrough);
    EXPECT_EQ(*g[0].x, 10);
    EXPECT_FALSE(g[0].dx);
    EXPECT_EQ(g[1].weight, 50);
    EXPECT_TRUE(g[1].lineThrough);
    EXPECT_EQ(g[1].anchor, 2);
    EXPECT_EQ(*g[1].x, 20);
    EXPECT_EQ(*g[1].dx, 5);
    // The tspan's own x wins; its dx values add to none outside.
    EXPECT_EQ(*g[2].x, 30);
    EXPECT_EQ(*g[2].dx, 1);
    EXPECT_FALSE(g[3].x);
    EXPECT_EQ(*g[3].dx, 2);

    // Two text paths add their lengths; the second offset divides by the sum.
    Doc p("<defs><path id='a' d='M0 0 L100 0'/><path id='b' d='M0 0 L0 300'/></defs>"
          "<text><textPath xlink:href='#a'>x</textPath><textPath xlink:href='#b' startOffset='50%'>y</textPath>"
          "</text>");
    std::vector<SvgTextGlyph> glyphs;
    std::vector<SvgTextPositioning> stack;
    int counter = 0;
    double offset = 0, length = 0;
    p->collectTextGlyphs(glyphs, stack, p.text(), counter, offset, length, {}, false);
    EXPECT_NEAR(length, 400, 1e-6);
    EXPECT_NEAR(offset, 0.5, 1e-9);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_TRUE(glyphs[0].onPath);
    EXPECT_EQ(glyphs[1].pathId, "b");
}

TEST(SvgTextRuns, RunsAndLayers)
{
    const struct {
        const char* name;
        QByteArray body;
        std::vector<bool> starts; // per run: starts a layer
    } rows[] = {
        {"one style", "<text>Hello</text>", {true}},
        {"size change continues", "<text>ab<tspan font-size='30'>cd</tspan></text>", {true, false}},
        {"fill change starts", "<text>ab<tspan fill='red'>cd</tspan></text>", {true, true}},
        {"dy starts", "<text>ab<tspan dy='5'>cd</tspan></text>", {true, true}},
        {"x elsewhere starts", "<text x='0 100'>ab</text>", {true, true}},
        {"x elsewhere with dx 0 starts", "<text x='0 100' dx='0 0'>ab</text>", {true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Doc d(row.body);
        const auto runs = d.runs();
        ASSERT_EQ(runs.size(), row.starts.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].startsLayer, row.starts[i]) << i;
    }
    // An x at the pen, within 1e-6, keeps the run; a space advances by the
    // width of a space, not its (empty) bounding box.
    Doc first("<text font-family='DejaVu Sans' font-size='20'>a</text>");
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    const QFontMetricsF m(first.runs()[0].font, &device);
    const double pen = m.boundingRect("a").width();
    for (const auto& [delta, runs] : {std::pair<double, std::size_t>{5e-7, 1}, {1e-3, 2}}) {
        Doc d("<text font-family='DejaVu Sans' font-size='20' x='0 " + QByteArray::number(pen + delta, 'g', 17) +
              "'>ab</text>");
        EXPECT_EQ(d.runs().size(), runs) << delta;
    }
    const double space = m.horizontalAdvance(QChar(' '));
    // A moved pen keeps the advances as they were summed: the box of "a",
    // then the space's width.
    Doc spaced("<text font-family='DejaVu Sans' font-size='20'>a <tspan dx='3' fill='red'>b</tspan></text>");
    const auto r = spaced.runs();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text, "a ");
    EXPECT_NEAR(r[1].transform.map({0, 0}).x, pen + space + 3, 1e-9);
    EXPECT_NEAR(r[0].width, pen, 1e-9);
    // Without a move the pen is set to the run's full advance.
    Doc joined("<text font-family='DejaVu Sans' font-size='20'>a <tspan fill='red'>b</tspan></text>");
    EXPECT_NEAR(joined.runs()[1].transform.map({0, 0}).x, m.horizontalAdvance("a "), 1e-9);
}


// Alpha of a composite or of rsvg-convert's render, row by row.
struct Ink {
    int w = 0, h = 0;
    std::vector<int> alpha;
    QRect bounds() const
    {
        QRect r;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha[std::size_t(y * w + x)] > 64)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    double sum() const
    {
        double s = 0;
        for (int a : alpha)
            s += a;
        return s;
    }
};

Ink ours(const QByteArray& svg)
{
    QBuffer device;
    device.setData(svg);
    FileFormatSVG format;
    Orvik::DataStorage::PixelPlane plane;
    Ink out;
    if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr)) {
        ADD_FAILURE() << format.m_LastError.toStdString();
        return out;
    }
    out.w = plane.width();
    out.h = plane.height();
    out.alpha.assign(std::size_t(out.w * out.h), 0);
    if (const Orvik::DataStorage::DataChannel* ch = plane.getChannel(13)) {
        std::vector<std::uint8_t> bytes(out.alpha.size());
        Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
        std::copy(bytes.begin(), bytes.end(), out.alpha.begin());
    }
    return out;
}

Ink theirs(const QByteArray& svg, int w, int h)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("in.svg"));
    f.open(QIODevice::WriteOnly);
    f.write(svg);
    f.close();
    bool ok = false;
    const QByteArray png = SvgTest::runTool(
        "rsvg-convert", {"-w", QString::number(w), "-h", QString::number(h), dir.filePath("in.svg")}, &ok);
    Ink out;
    if (!ok) {
        ADD_FAILURE() << "rsvg-convert (librsvg2-bin) is needed";
        return out;
    }
    const QImage img = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    out.w = img.width();
    out.h = img.height();
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.alpha.push_back(qAlpha(img.pixel(x, y)));
    return out;
}

TEST(SvgTextRender, InkMatchesLibrsvg)
{
    const QByteArray font = " font-family='DejaVu Sans'";
    const struct {
        const char* name;
        QByteArray body;
        double ink = 0.03;
    } rows[] = {
        {"plain", "<text x='20' y='60'" + font + " font-size='32'>Hello, World</text>"},
        {"anchor middle", "<text x='200' y='60'" + font + " font-size='28' text-anchor='middle'>Centred text</text>"},
        {"anchor end", "<text x='380' y='60'" + font + " font-size='28' text-anchor='end'>Right edge</text>"},
        {"bold and a smaller tspan",
         "<text x='20' y='80'" + font + " font-size='36' font-weight='bold'>Big<tspan font-size='18'>small</tspan>"
         "</text>"},
        {"two fills", "<text x='20' y='80'" + font + " font-size='30'>red <tspan fill='#0000ff'>blue</tspan></text>"},
        // The text layer antialiases turned glyphs a little heavier than
        // cairo (5.6 % more ink here); their bounds agree.
        {"rotated", "<text x='60' y='60'" + font + " font-size='30' transform='rotate(15 60 60)'>Turned</text>",
         0.065},
        {"scaled view box", "<text x='10' y='30'" + font + " font-size='16'>Half size</text>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray size = QByteArray(row.name) == "scaled view box" ? "width='400' height='200' viewBox='0 0 200 100'"
                                                                          : "width='400' height='200'";
        const QByteArray svg = kHead + size + ">" + row.body + "</svg>";
        const Ink a = ours(svg);
        ASSERT_EQ(a.w, 400);
        const Ink b = theirs(svg, a.w, a.h);
        ASSERT_EQ(b.w, a.w);
        const QRect ra = a.bounds(), rb = b.bounds();
        ASSERT_FALSE(rb.isEmpty());
        EXPECT_LE(std::abs(ra.left() - rb.left()), 2) << ra.left() << " " << rb.left();
        EXPECT_LE(std::abs(ra.right() - rb.right()), 2) << ra.right() << " " << rb.right();
        EXPECT_LE(std::abs(ra.top() - rb.top()), 2) << ra.top() << " " << rb.top();
        EXPECT_LE(std::abs(ra.bottom() - rb.bottom()), 2) << ra.bottom() << " " << rb.bottom();
        EXPECT_NEAR(a.sum() / b.sum(), 1.0, row.ink);
    }
}

} // namespace svgtext
