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
#include <QFontInfo>
#include <QFile>
#include <QRect>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace svgtext {

using namespace Orvik::Document::FileFormat;
using LayerPtr = std::shared_ptr<SVGLayerStruct>;
using Orvik::Detail::Matrix3x3;

// An unfinished start tag: whoever uses it appends the size attributes and the closing bracket.
// The xlink prefix has to be declared here because the bodies use xlink:href.
const QByteArray kHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' ";

// Wraps a body in an svg element and reads it at once, so the layers exist when the constructor
// returns; a failed read throws out of the test. Glyphs and runs are then collected again on
// request, which lets a test compare the intermediate steps with the finished layers of the same
// source.
struct Doc {
    // The size argument is pasted into the start tag as it is, so a viewBox can travel in it as
    // well.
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
    // Starts each time from an empty stack and zeroed counters, so repeated calls give the same
    // list. The offset and length that the collection reports for text paths are dropped here; a
    // test that needs them calls collectTextGlyphs itself.
    std::vector<SvgTextGlyph> glyphs()
    {
        std::vector<SvgTextGlyph> out;
        std::vector<SvgTextPositioning> stack;
        int counter = 0;
        double offset = 0, length = 0;
        r->collectTextGlyphs(out, stack, text(), counter, offset, length, {}, false);
        return out;
    }
    // The characters left after white space has been dealt with, put together in reading order.
    QString shown()
    {
        QString s;
        for (const SvgTextGlyph& g : glyphs())
            s.append(QChar(g.character));
        return s;
    }
    // Builds the runs anew from the node tree and returns copies, so a font or width taken from
    // them outlives the call, and the layers made by readDocument are not touched.
    std::vector<SvgTextRun> runs()
    {
        std::vector<SvgTextRun> out;
        r->buildTextRuns(out, text());
        return out;
    }
    // Layers in the order of the source, first text first. This refers to the reader's own list,
    // so references into it end with the Doc.
    const std::vector<LayerPtr>& layers() { return r->root->children; }
    SvgTest::Reader r;
};

TEST(SvgTextContent, WhiteSpaceRows)
{
    // In the preserve row the tab and the line feed become one space each, so the line feed and
    // the two spaces after it make three before "c". The carriage return at the end leaves nothing
    // behind. Without preserve, "\r\n  b" shrinks to a single space before "b".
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
    // Four characters give four glyphs: "a" from the text itself, "b" from the first tspan, "c"
    // and "d" from the second.
    const auto g = d.glyphs();
    ASSERT_EQ(g.size(), 4u);
    // CSS weights arrive on Qt 5's scale: 700 becomes 75, and 400 below becomes 50.
    EXPECT_EQ(g[0].weight, 75);
    // The attribute with two keywords sets none of the three flags, while a single keyword sets
    // its own, as "b" and the later text with only an underline show.
    EXPECT_FALSE(g[0].underline || g[0].overline || g[0].lineThrough);
    EXPECT_EQ(*g[0].x, 10);
    // A value that was not given stays empty instead of becoming 0, so x and dx have to be tested
    // before they are read.
    EXPECT_FALSE(g[0].dx);
    EXPECT_EQ(g[1].weight, 50);
    EXPECT_TRUE(g[1].lineThrough);
    EXPECT_EQ(g[1].anchor, 2);
    // The outer list x='10 20' is dealt out by character across elements, so "b" inside the tspan
    // takes the second entry.
    EXPECT_EQ(*g[1].x, 20);
    EXPECT_EQ(*g[1].dx, 5);
    // The tspan's own x wins; its dx values add to none outside.
    EXPECT_EQ(*g[2].x, 30);
    EXPECT_EQ(*g[2].dx, 1);
    // The tspan's x list has one entry, already used by "c". The outer list of two is used up as
    // well, so "d" has no x and follows the pen.
    EXPECT_FALSE(g[3].x);
    EXPECT_EQ(*g[3].dx, 2);
    // Below the element giving the x, every dx on the way adds up.
    Doc nested("<text x='10' dx='3'><tspan dx='4'>a</tspan></text>");
    const auto n = nested.glyphs();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(*n[0].x, 10);
    EXPECT_EQ(*n[0].dx, 7);
    // A stroke's width in the document's pixels: the view box doubles it.
    Doc scaled("<text stroke='#000' stroke-width='3' text-decoration='underline'>a</text>",
               "width='400' height='200' viewBox='0 0 200 100'");
    const auto s = scaled.glyphs();
    ASSERT_EQ(s.size(), 1u);
    // 400 pixels over 200 user units double every length: 3 * 2 = 6.
    EXPECT_EQ(s[0].strokeWidth, 6);
    EXPECT_TRUE(s[0].underline);
    EXPECT_FALSE(s[0].overline);

    // Two text paths add their lengths; the second offset divides by the sum.
    Doc p("<defs><path id='a' d='M0 0 L100 0'/><path id='b' d='M0 0 L0 300'/></defs>"
          "<text><textPath xlink:href='#a'>x</textPath><textPath xlink:href='#b' startOffset='50%'>y</textPath>"
          "</text>");
    // Collects by hand because length and offset are checked here, which glyphs() keeps to itself.
    std::vector<SvgTextGlyph> glyphs;
    std::vector<SvgTextPositioning> stack;
    int counter = 0;
    double offset = 0, length = 0;
    p->collectTextGlyphs(glyphs, stack, p.text(), counter, offset, length, {}, false);
    // The first path is 100 long and the second 300, and both are straight, so the sum is known
    // exactly.
    EXPECT_NEAR(length, 400, 1e-6);
    EXPECT_NEAR(offset, 0.5, 1e-9);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_TRUE(glyphs[0].onPath);
    // The reference is kept without its leading number sign, in the form of the path's id.
    EXPECT_EQ(glyphs[1].pathId, "b");
}

TEST(SvgTextRuns, RunsAndLayers)
{
    // A text document can hold several formats, so a change of size makes a new run within the
    // same layer. A change of fill or a moved position opens a new layer. In the x rows, "b" is
    // sent to 100, far from where "a" ends; a dx of 0 beside it changes nothing.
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
        // Has to stop the test here, as the loop indexes both lists by the size of one.
        ASSERT_EQ(runs.size(), row.starts.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].startsLayer, row.starts[i]) << i;
    }
    // An x at the pen, within 1e-6, keeps the run; a space advances by the
    // width of a space, not its (empty) bounding box.
    Doc first("<text font-family='DejaVu Sans' font-size='20'>a</text>");
    // A one-pixel device that only lends its resolution to the font metrics. Qt takes dots per
    // metre: 96 / 0.0254 is 3779.5, rounded to 3780. Without the device the metrics would follow
    // the screen's resolution and could differ from the run's.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    const QFontMetricsF m(first.runs()[0].font, &device);
    // The pen moves by the bounding box of "a", not by its advance, so the expected position has
    // to be measured the same way.
    const double pen = m.boundingRect("a").width();
    // 5e-7 lies inside the tolerance of 1e-6 and leaves "ab" in one run; 1e-3 lies outside and
    // splits it in two.
    for (const auto& [delta, runs] : {std::pair<double, std::size_t>{5e-7, 1}, {1e-3, 2}}) {
        // 17 significant digits carry a double through text unchanged; with fewer, the small delta
        // would be rounded away.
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
    // Mapping the origin through the run's transform gives the place where the run starts: the box
    // of "a", one space, and the dx of 3.
    EXPECT_NEAR(r[1].transform.map({0, 0}).x, pen + space + 3, 1e-9);
    // The run's own width is that of its box, so the trailing space counts for the pen but not
    // here.
    EXPECT_NEAR(r[0].width, pen, 1e-9);
    // Without a move the pen is set to the run's full advance.
    Doc joined("<text font-family='DejaVu Sans' font-size='20'>a <tspan fill='red'>b</tspan></text>");
    EXPECT_NEAR(joined.runs()[1].transform.map({0, 0}).x, m.horizontalAdvance("a "), 1e-9);
}


// A long line measures each character against a short window instead of
// the whole line (which was quadratic): its pen still ends where the whole
// line's box does, its width is the whole box, and a run cut to a path's
// length is cut where chopping one character at a time cuts it.
TEST(SvgTextRuns, LongLinesKeepTheirMeasures)
{
    // 600 characters with pairs such as "AV" and "To", whose distance depends on both letters, so
    // adding up single advances would not give the width of the whole line.
    QByteArray line;
    for (int i = 0; i < 60; ++i)
        line += "AVTofyWa.j";
    const QByteArray font = " font-family='DejaVu Sans' font-size='20'";
    Doc d("<text" + font + ">" + line + "<tspan dx='3' fill='red'>b</tspan></text>", "width='8000' height='200'");
    const auto r = d.runs();
    ASSERT_EQ(r.size(), 2u);
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    const QFontMetricsF m(r[0].font, &device);
    const double whole = m.boundingRect(QString::fromLatin1(line)).width();
    EXPECT_NEAR(r[0].width, whole, 1e-9);
    // The pen is a sum of many partial measures where rounding adds up, hence a wider tolerance
    // than for the width, which is compared with one measure of the whole line.
    EXPECT_NEAR(r[1].transform.map({0, 0}).x, whole + 3, 1e-6);

    // The path is 2500 pixels long and the line is longer, so the run has to be cut.
    const QByteArray defs = "<defs><path id='p' d='M0 100 L2500 100'/></defs>";
    Doc onPath(defs + "<text" + font + "><textPath xlink:href='#p'>" + line + "</textPath></text>",
               "width='8000' height='200'");
    const auto p = onPath.runs();
    ASSERT_EQ(p.size(), 1u);
    QString t = QString::fromLatin1(line);
    // The slow but plain reference: drops one character from the end and measures the whole rest
    // again until it fits the path.
    while (!t.isEmpty() && m.boundingRect(t).width() > 2500)
        t.chop(1);
    // What is left has to be a long line still, or the comparison would not be about long lines.
    ASSERT_GT(t.size(), 64);
    EXPECT_NEAR(p[0].width, m.boundingRect(t).width(), 1e-9);
}

// Alpha of a composite or of rsvg-convert's render, row by row.
struct Ink {
    // Both sizes stay 0 when a picture could not be had, which the callers' checks of w turn into
    // the end of the test.
    int w = 0, h = 0;
    std::vector<int> alpha;
    // Smallest box around the pixels above alpha 64, so the faint rim of antialiased glyphs does
    // not count. Uniting with a null QRect gives the other one, so the first pixel starts the box,
    // and a picture without ink leaves it empty.
    QRect bounds() const
    {
        QRect r;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha[std::size_t(y * w + x)] > 64)
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    // Adds every pixel, faint ones included, in units of 0 to 255. The tests divide two such sums
    // or hold one against a bound in the same units.
    double sum() const
    {
        double s = 0;
        for (int a : alpha)
            s += a;
        return s;
    }
};

// Loads the bytes as a flat composite and copies out its alpha, channel 13. When the plane has no
// such channel the alpha stays 0 everywhere, so a drawing without ink and a missing channel look
// the same to the tests.
Ink ours(const QByteArray& svg)
{
    const Orvik::DataStorage::PixelPlane plane = SvgTest::loadedComposite(svg);
    Ink out;
    out.w = plane.width();
    out.h = plane.height();
    out.alpha.assign(std::size_t(out.w * out.h), 0);
    if (const Orvik::DataStorage::DataChannel* ch = plane.getChannel(13)) {
        // Sized for the whole plane, so the channel's rectangle must not be larger than the
        // plane's width times height.
        std::vector<std::uint8_t> bytes(out.alpha.size());
        Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
        std::copy(bytes.begin(), bytes.end(), out.alpha.begin());
    }
    return out;
}

// Has rsvg-convert draw the bytes at the given size and reads the PNG from its standard output.
// The source goes through a temporary folder that disappears on return. When the tool is missing
// or fails, a failure is recorded and an Ink of size 0 comes back.
Ink theirs(const QByteArray& svg, int w, int h)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("in.svg"));
    f.open(QIODevice::WriteOnly);
    f.write(svg);
    // Closing writes out what is still buffered; the tool opens the file by name and would
    // otherwise find it short or empty.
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
        // Allowed deviation of the ink ratio from 1. A row may give its own, as the rotated one
        // does.
        double ink = 0.03;
    } rows[] = {
        {"plain", "<text x='20' y='60'" + font + " font-size='32'>Hello, World</text>"},
        {"anchor middle", "<text x='200' y='60'" + font + " font-size='28' text-anchor='middle'>Centred text</text>"},
        {"anchor end", "<text x='380' y='60'" + font + " font-size='28' text-anchor='end'>Right edge</text>"},
        {"bold and a smaller tspan",
         "<text x='20' y='80'" + font + " font-size='36' font-weight='bold'>Big<tspan font-size='18'>small</tspan>"
         "</text>"},
        {"two fills", "<text x='20' y='80'" + font + " font-size='30'>red <tspan fill='#0000ff'>blue</tspan></text>"},
        // Fragments of one anchored chunk move together.
        {"middle chunk in two fills", "<text x='200' y='60'" + font + " font-size='28' text-anchor='middle'>Left "
                                      "<tspan fill='#0000ff'>and right</tspan></text>"},
        {"end chunk lowered by dy", "<text x='380' y='60'" + font + " font-size='28' text-anchor='end'>Up "
                                    "<tspan dy='30'>and down</tspan></text>"},
        // The text layer antialiases turned glyphs a little heavier than
        // cairo (5.6 % more ink here); their bounds agree.
        {"rotated", "<text x='60' y='60'" + font + " font-size='30' transform='rotate(15 60 60)'>Turned</text>",
         0.065},
        {"scaled view box", "<text x='10' y='30'" + font + " font-size='16'>Half size</text>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row is picked by its name, so renaming it takes its view box away. With the view
        // box, 200 x 100 units fill 400 x 200 pixels and the font size of 16 is drawn at 32.
        const QByteArray size = QByteArray(row.name) == "scaled view box" ? "width='400' height='200' viewBox='0 0 200 100'"
                                                                          : "width='400' height='200'";
        const QByteArray svg = kHead + size + ">" + row.body + "</svg>";
        const Ink a = ours(svg);
        ASSERT_EQ(a.w, 400);
        const Ink b = theirs(svg, a.w, a.h);
        ASSERT_EQ(b.w, a.w);
        const QRect ra = a.bounds(), rb = b.bounds();
        // Without ink in the reference the edges would mean nothing and the ratio below would
        // divide by 0.
        ASSERT_FALSE(rb.isEmpty());
        EXPECT_LE(std::abs(ra.left() - rb.left()), 2) << ra.left() << " " << rb.left();
        EXPECT_LE(std::abs(ra.right() - rb.right()), 2) << ra.right() << " " << rb.right();
        EXPECT_LE(std::abs(ra.top() - rb.top()), 2) << ra.top() << " " << rb.top();
        EXPECT_LE(std::abs(ra.bottom() - rb.bottom()), 2) << ra.bottom() << " " << rb.bottom();
        // Edges alone would not notice a wrong weight or a missing letter in the middle; the sum
        // of the ink does.
        EXPECT_NEAR(a.sum() / b.sum(), 1.0, row.ink);
    }
}


// Forwards to the installed fonts and counts the PostScript-name queries.
class CountingFonts final : public Orvik::Platform::FontTables {
public:
    // Keeps a reference, so the wrapped tables have to outlive this object.
    explicit CountingFonts(Orvik::Platform::FontTables& base) : m_Base(base) {}
    QStringList families() override { return m_Base.families(); }
    std::vector<Orvik::Platform::FontStyle> styles(const QString& f) override { return m_Base.styles(f); }
    int countFonts(const Orvik::Platform::LogicalFont& f) override { return m_Base.countFonts(f); }
    bool readTable(const Orvik::Platform::LogicalFont& f, const char* tag, QByteArray& t) override
    {
        return m_Base.readTable(f, tag, t);
    }
    // The one query that is counted, whether or not a face is found. Result and output arguments
    // are passed on as the wrapped tables give them.
    bool faceByPostScriptName(const QString& name, QString& family, QString& style) override
    {
        ++queries;
        return m_Base.faceByPostScriptName(name, family, style);
    }
    int queries = 0;

private:
    Orvik::Platform::FontTables& m_Base;
};

TEST(SvgTextFonts, FamiliesAndPostScriptNames)
{
    // The installed tables are fetched before the swap below; taken afterwards, the wrapper would
    // forward to itself.
    CountingFonts counting(Orvik::Platform::fontTables());
    Orvik::Platform::setFontTables(&counting);
    // Names looked up earlier in the same process would be answered from the cache and never reach
    // the counter.
    clearInstalledFontCache();
    const QFont family = matchInstalledFont("DejaVu Sans");
    EXPECT_EQ(family.family(), "DejaVu Sans");
    // A name that is an installed family is settled without asking for PostScript names.
    EXPECT_EQ(counting.queries, 0);
    const QFont regular = matchInstalledFont("DejaVuSans");
    EXPECT_EQ(regular.family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(regular).weight(), QFont::Normal);
    const QFont bold = matchInstalledFont("DejaVuSans-Bold");
    EXPECT_EQ(bold.family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);
    // One query for each of the two PostScript names, none for the family.
    EXPECT_EQ(counting.queries, 2);
    // Case matters; an unknown name falls back to a serif Times, asked once.
    for (int i = 0; i < 3; ++i) {
        const QFont unknown = matchInstalledFont("dejavusans-bold");
        EXPECT_EQ(unknown.family(), "Times");
        EXPECT_EQ(unknown.styleHint(), QFont::Serif);
    }
    // 2 from before and 1 for the unknown name: the second and third round of the loop are
    // answered from the cache, so failures are remembered as well.
    EXPECT_EQ(counting.queries, 3);
    // The wrapper is a local, so the pointer to it has to go before the test ends. The checks
    // above are all EXPECTs, which lets a failing one still reach this line; a failed ASSERT would
    // return first.
    Orvik::Platform::setFontTables(nullptr);

    // The first family of a list, apostrophes dropped; its size from the
    // user units at 96 dots per inch.
    Doc d("<text font-family=\"'DejaVu Sans', serif\" font-size='24'>a</text>");
    const QFont f = d.runs().at(0).font;
    EXPECT_EQ(f.family(), "DejaVu Sans");
    // 24 * 72 / 96 = 18.
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 18);
}

// Global because Qt's message handler is a plain function and cannot carry state. A test sets it
// to 0 before it installs the handler.
int g_textWarnings = 0;

// Counts only warnings about SVG text. While it is installed, other messages are swallowed, not
// passed to the previous handler.
void countTextWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.contains("SVG: text"))
        ++g_textWarnings;
}

TEST(SvgTextLayers, TextStructures)
{
    const QByteArray font = " font-family='DejaVu Sans' font-size='20'";
    Doc one("<text id='t' x='10' y='40'" + font + ">Hello</text>");
    ASSERT_EQ(one.layers().size(), 1u);
    const LayerPtr& l = one.layers()[0];
    EXPECT_EQ(l->kind, SVGLayerStruct::Text);
    EXPECT_EQ(l->name, "t");
    const QTextDocument* doc = l->textData->document;
    EXPECT_EQ(doc->blockCount(), 1);
    EXPECT_EQ(doc->toPlainText(), "Hello");
    // Walks the fragments of the first block, which the block count above makes the whole text. A
    // fragment is a stretch in one format, so text in a single style has to give exactly one.
    int fragments = 0;
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it)
        ++fragments;
    EXPECT_EQ(fragments, 1);
    EXPECT_EQ(l->textData->dpi.x, 96);
    // The box's top lies one ascent above the baseline at y = 40.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    const QFont runFont = one.runs()[0].font;
    // Rounds the top only after the ascent is taken off, as the layer's position is in whole
    // pixels. The font comes from the run, so the expected value uses the same face and size as
    // the layer.
    EXPECT_EQ(l->position.y, std::lround(40 - QFontMetricsF(runFont, &device).ascent()));
    EXPECT_EQ(l->position.x, 10);

    // A size change keeps one structure with two formats; a fill change
    // makes two; a gradient shows its first stop; no fill is black.
    Doc sized("<text" + font + ">ab<tspan font-size='30'>cd</tspan></text>");
    ASSERT_EQ(sized.layers().size(), 1u);
    fragments = 0;
    for (auto it = sized.layers()[0]->textData->document->begin().begin(); !it.atEnd(); ++it)
        ++fragments;
    EXPECT_EQ(fragments, 2);
    Doc fills("<defs><linearGradient id='g'><stop offset='0' stop-color='#ff0000'/>"
              "<stop offset='1' stop-color='#0000ff'/></linearGradient></defs>"
              "<text" + font + " fill='url(#g)'>ab<tspan fill='none'>cd</tspan></text>");
    ASSERT_EQ(fills.layers().size(), 2u);
    // Colour of the first stretch of a layer's text, enough here because a change of fill starts a
    // layer of its own.
    const auto colourOf = [](const LayerPtr& r) {
        return r->textData->document->begin().begin().fragment().charFormat().foreground().color();
    };
    EXPECT_EQ(colourOf(fills.layers()[0]), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(fills.layers()[1]), QColor(Qt::black));

    // The middle anchor shifts the box by half its width.
    Doc middle("<text x='200' y='40'" + font + " text-anchor='middle'>Centre</text>");
    const LayerPtr& m = middle.layers().at(0);
    EXPECT_EQ(m->position.x, std::lround(200 - m->textData->ContentSize().x / 2));

    // A transform that cannot be taken apart gives no layer and one warning.
    g_textWarnings = 0;
    // The handler is in place only while the document is read, and the old one returns before any
    // check can leave the test.
    const QtMessageHandler previous = qInstallMessageHandler(countTextWarnings);
    // A horizontal scale of 0 flattens the text to a line and has no inverse. The second text
    // shows that the loading goes on after it.
    Doc flat("<text" + font + " transform='scale(0 1)'>x</text><text" + font + ">y</text>");
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_textWarnings, 1);
    ASSERT_EQ(flat.layers().size(), 1u);
    EXPECT_EQ(flat.layers()[0]->textData->document->toPlainText(), "y");

    // Numbers from the file stay within what fonts and integers take.
    Doc wild("<text font-size='1e30' x='1e30' stroke-width='1e30'>a</text><text font-size='-5'>b</text>"
             "<text font-size='0'>c</text>");
    for (const LayerPtr& r : wild.layers()) {
        const QFont f = r->textData->document->begin().begin().fragment().charFormat().font();
        EXPECT_GT(f.pointSizeF(), 0);
        EXPECT_LE(f.pointSizeF(), 16000);
    }
    // Looks at the first text only, the one with the huge numbers; the sizes of -5 and 0 are
    // covered by the loop over the layers.
    const auto glyphs = wild.glyphs();
    // The width is capped at 2 to the power of 20, and the x below at the largest int, where a
    // plain conversion of 1e30 would be undefined.
    EXPECT_EQ(glyphs.at(0).strokeWidth, 1 << 20);
    EXPECT_EQ(wild.runs().at(0).x, std::numeric_limits<int>::max());
}

// Text that holds nothing but white space makes no layer, whichever way it
// comes about; text around it keeps its spaces.
TEST(SvgTextLayers, BlankTextMakesNoLayer)
{
    // The texts are those of the layers expected, so an empty list asks for no layer at all. In
    // "spaces moved apart", the x of 100 sends the spaces to a layer of their own, which is
    // dropped, leaving "a". In "text keeps its spaces", the two spaces after "a" stay with it, and
    // "b", a space and "c" share the layer at 100.
    const struct {
        const char* name;
        QByteArray body;
        QStringList texts;
    } rows[] = {
        {"lone space", "<text xml:space='preserve'> </text>", {}},
        {"space-only tspan apart", "<text xml:space='preserve'><tspan x='50' y='50'> </tspan></text>", {}},
        {"space held before a tspan", "<text xml:space='preserve'>  <tspan/></text>", {}},
        {"spaces after a tspan", "<text xml:space='preserve'><tspan/>  </text>", {}},
        // The tspan's end tag is missing: </text> is skipped as a stray one.
        {"tspan closed by the text's end tag", "<text xml:space='preserve'>  <tspan></text></tspan></text>", {}},
        {"spaces moved apart", "<text x='10 100' xml:space='preserve'>a  </text>", {"a"}},
        {"white space other than spaces", "<text x='10 100' xml:space='preserve'>a\xc2\xa0\xe3\x80\x80</text>",
         {"a"}},
        {"spaces on a path", "<defs><path id='p' d='M0 50 L300 50'/></defs>"
                             "<text xml:space='preserve'><textPath xlink:href='#p'>  <tspan/></textPath></text>",
         {}},
        {"text keeps its spaces",
         "<text xml:space='preserve'><tspan x='10'>a</tspan>  <tspan x='100'>b</tspan> <tspan>c</tspan></text>",
         {"a  ", "b c"}},
        {"plain text", "<text>Hello <tspan>World</tspan></text>", {"Hello World"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Doc d(row.body);
        QStringList texts;
        // The kind decides which of the two data pointers to read. Gathering the texts first lets
        // one comparison check number, order and content.
        for (const LayerPtr& l : d.layers())
            texts << (l->kind == SVGLayerStruct::TextOnPath ? l->textOnPathData->text
                                                             : l->textData->document->toPlainText());
        EXPECT_EQ(texts, row.texts);
    }
}

// A textPath whose target holds no path data has nothing to follow: its
// text is plain text, as the writer saves a text on a path without a path.
TEST(SvgTextLayers, TextPathWithoutPathDataIsPlainText)
{
    // What counts is whether the data yields a point: "M 1" lacks its second number and gives
    // none, while a lone complete move does, though it has no length.
    const struct {
        const char* name;
        QByteArray defs;
        int kind;
    } rows[] = {
        {"path without d", "<path id='p'/>", SVGLayerStruct::Text},
        {"empty d", "<path id='p' d=''/>", SVGLayerStruct::Text},
        {"a move without its y", "<path id='p' d='M 1'/>", SVGLayerStruct::Text},
        {"no such id", "<path id='q' d='M0 50 L300 50'/>", SVGLayerStruct::Text},
        {"a lone move", "<path id='p' d='M0 50'/>", SVGLayerStruct::TextOnPath},
        {"a line", "<path id='p' d='M0 50 L300 50'/>", SVGLayerStruct::TextOnPath},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Doc d("<defs>" + row.defs + "</defs><text font-size='14'><textPath xlink:href='#p'>along</textPath></text>");
        ASSERT_EQ(d.layers().size(), 1u);
        const LayerPtr& l = d.layers().front();
        EXPECT_EQ(l->kind, row.kind);
        // The words must survive in both kinds, so losing the path never loses the text.
        EXPECT_EQ(l->kind == SVGLayerStruct::TextOnPath ? l->textOnPathData->text
                                                         : l->textData->document->toPlainText(),
                  "along");
    }
}

TEST(SvgTextLayers, DecomposeTransformRows)
{
    // A half turn comes out as two scales of -1 with no rotation, not as 180 degrees. The skew
    // leaves rotation and scales alone and shows in the shear only.
    const struct {
        const char* name;
        QByteArray transform;
        double rotation, sx, sy;
        bool sheared;
    } rows[] = {
        {"identity", "", 0, 1, 1, false},
        {"scale", "scale(2 3)", 0, 2, 3, false},
        {"rotate 30", "rotate(30)", 30, 1, 1, false},
        {"rotate 180", "rotate(180)", 0, -1, -1, false},
        {"skewX", "skewX(30)", 0, 1, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Matrix3x3 m;
        svgParseTransform(m, row.transform);
        const SvgDecomposedTransform t = decomposeTransform(m);
        EXPECT_NEAR(t.rotation, row.rotation, 1e-9);
        EXPECT_NEAR(t.scaleX, row.sx, 1e-9);
        EXPECT_NEAR(t.scaleY, row.sy, 1e-9);
        // Compared with exactly 0, unlike the values above, which may be off by 1e-9: a rotation
        // or a scale must not leave even a tiny shear.
        EXPECT_EQ(t.shear != 0, row.sheared) << t.shear;
        EXPECT_EQ(t.fifth, 0);
    }
}

TEST(SvgTextLayers, TextOnPathStructures)
{
    const QByteArray defs = "<defs><path id='p' d='M10 100 L310 100'/></defs>";
    const QByteArray font = " font-family='DejaVu Sans' font-size='20'";
    // How anchor and offset become a stretch of the path. A middle anchor takes the largest
    // stretch centred on the offset: 25% reaches from 0 to 0.5, 75% from 0.5 to 1. An end anchor
    // runs from 0 to the offset, a start anchor from the offset to 1. The alignments are 0 for
    // start, 1 for middle and 2 for end.
    const struct {
        const char* anchor;
        const char* offset;
        double from, to;
        int alignment;
    } ranges[] = {{"middle", "25%", 0, 0.5, 1}, {"middle", "75%", 0.5, 1, 1}, {"end", "40%", 0, 0.4, 2},
                  {"start", "10%", 0.1, 1, 0}};
    for (const auto& row : ranges) {
        SCOPED_TRACE(std::string(row.anchor) + " " + row.offset);
        Doc d(defs + "<text" + font + " text-anchor='" + row.anchor + "'><textPath xlink:href='#p' startOffset='" +
              row.offset + "'>along</textPath></text>");
        ASSERT_EQ(d.layers().size(), 1u);
        const LayerPtr& l = d.layers()[0];
        EXPECT_EQ(l->kind, SVGLayerStruct::TextOnPath);
        const auto& h = *l->textOnPathData;
        EXPECT_NEAR(h.start, row.from, 1e-9);
        EXPECT_NEAR(h.end, row.to, 1e-9);
        EXPECT_EQ(h.alignment, std::uint32_t(row.alignment));
        EXPECT_EQ(h.text, "along");
        EXPECT_EQ(h.fontFamily, "DejaVu Sans");
        // 20 user units are 20 * 72 / 96 = 15 points.
        EXPECT_EQ(h.fontSize, 15u);
        ASSERT_TRUE(l->textPath);
        EXPECT_EQ(l->textPath->name, "p");
        // The path's place is held beside its outline; this one begins at (10, 100).
        EXPECT_EQ(l->textPath->data->position.x, 10);
        EXPECT_EQ(l->textPath->data->position.y, 100);
    }
    // With the end anchor the run moves back by the advance its box leaves
    // out: here the trailing space's.
    Doc ended(defs + "<text xml:space='preserve'" + font + " text-anchor='end'><textPath xlink:href='#p'>ab  "
              "</textPath></text>");
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(96 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(96 / 0.0254)));
    const double space = QFontMetricsF(ended.runs().at(0).font, &device).horizontalAdvance(QChar(' '));
    // Of the two trailing spaces one remains, as the last one is held back and no tspan follows to
    // release it.
    ASSERT_EQ(ended.runs().at(0).text, "ab ");
    // Cut towards zero, not rounded: an advance of 6.7 would give -6.
    EXPECT_EQ(ended.layers().at(0)->textOnPathData->pathOffset, int(std::trunc(-space)));
    // Stroke reaches text on a path; none given draws none.
    Doc stroked(defs + "<text" + font + " stroke='#00ff00' stroke-width='2'><textPath xlink:href='#p'>s</textPath>"
                "</text><text" + font + "><textPath xlink:href='#p'>n</textPath></text>");
    ASSERT_EQ(stroked.layers().size(), 2u);
    EXPECT_EQ(stroked.layers()[0]->textOnPathData->stroke.mode, 1);
    EXPECT_EQ(stroked.layers()[0]->textOnPathData->stroke.width, 2u);
    EXPECT_EQ(stroked.layers()[0]->textOnPathData->stroke.color.toQColor(), QColor(0, 255, 0));
    EXPECT_EQ(stroked.layers()[1]->textOnPathData->stroke.mode, 0);
    EXPECT_EQ(stroked.layers()[1]->textOnPathData->fill.mode, Orvik::Document::ShapeFill::Solid);
    // A second half in another size is dropped; in another fill it makes a
    // second structure on the same path.
    Doc sized(defs + "<text" + font + "><textPath xlink:href='#p'>ab<tspan font-size='30'>cd</tspan></textPath>"
              "</text>");
    ASSERT_EQ(sized.layers().size(), 1u);
    // On a path a change of size cannot continue the layer as it does in plain text, because the
    // structure has a single font size.
    EXPECT_EQ(sized.layers()[0]->textOnPathData->text, "ab");
    Doc filled(defs + "<text" + font + "><textPath xlink:href='#p'>ab<tspan fill='red'>cd</tspan></textPath>"
               "</text>");
    ASSERT_EQ(filled.layers().size(), 2u);
    EXPECT_EQ(filled.layers()[1]->textOnPathData->text, "cd");
    EXPECT_EQ(filled.layers()[1]->textPath->name, "p");
}

// Through the registry: text, text on a path and a picture become their
// layers, and the composite shows the text's ink.
TEST(SvgTextLayers, LoadedDocument)
{
    // A format without alpha, so the picture is opaque and its ink is simply its area.
    QImage pixel(4, 4, QImage::Format_RGB32);
    pixel.fill(qRgb(0, 128, 255));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    pixel.save(&png, "PNG");
    const QByteArray svg = kHead + "width='400' height='200'><defs><path id='p' d='M20 150 Q200 60 380 150'/></defs>"
                           "<image x='300' y='10' width='40' height='40' xlink:href='data:image/png;base64," +
                           png.data().toBase64() +
                           "'/><text id='hello' x='20' y='50' font-family='DejaVu Sans' font-size='30'>Hello</text>"
                           "<text id='curve' font-family='DejaVu Sans' font-size='24'>"
                           "<textPath xlink:href='#p'>along the curve</textPath></text></svg>";
    QTemporaryDir dir;
    // The list keeps the loaded document, so root and the layers below are valid only while it
    // lives.
    Orvik::Document::DocumentList documents;
    ASSERT_TRUE(SvgTest::loadedByFileName(svg, dir.filePath("drawing.svg"), documents));
    const auto* root = static_cast<const Orvik::Document::LayerGroup*>(documents.current()->Root().get());
    ASSERT_EQ(root->Children().size(), 3u);
    using Orvik::Document::Layer;
    // The children run from the top layer down, the reverse of the source: "curve" is written
    // last, is painted over the others and comes first here, and the picture comes last.
    EXPECT_EQ(root->Children()[0]->GetKind(), Layer::KindTextOnPath);
    EXPECT_EQ(root->Children()[0]->GetName(), "curve");
    EXPECT_EQ(root->Children()[1]->GetKind(), Layer::KindText);
    EXPECT_EQ(root->Children()[1]->GetName(), "hello");
    EXPECT_EQ(root->Children()[2]->GetKind(), Layer::KindRaster);
    const auto* onPath = static_cast<const Orvik::Document::TextOnPathLayer*>(root->Children()[0].get());
    ASSERT_TRUE(onPath->path);
    EXPECT_EQ(onPath->textData->text, "along the curve");

    // This loads the bytes a second time, now as a flat composite, so layers and pixels are
    // checked on two separate loads.
    const Ink ink = ours(svg);
    ASSERT_EQ(ink.w, 400);
    const Ink reference = theirs(svg, 400, 200);
    // Each part of the drawing has its ink where librsvg puts it.
    // librsvg draws no text on a path: there, the ink lies along the curve.
    Ink curve = ink;
    // Blanks the upper 70 rows, which hold the word and the picture, so that what remains is the
    // text on the path.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 400; ++x)
            curve.alpha[std::size_t(y * 400 + x)] = 0;
    // About 39 fully opaque pixels (10000 / 255), enough to tell drawn text from none.
    EXPECT_GT(curve.sum(), 10000);
    EXPECT_TRUE(QRect(15, 70, 375, 90).contains(curve.bounds())) << curve.bounds().x() << " " << curve.bounds().bottom();
    // One area for the word and one for the picture, each compared by itself, so that ink missing
    // in one cannot be made up by the other.
    for (const QRect& area : {QRect(0, 0, 200, 70), QRect(290, 0, 110, 60)}) {
        // Works on copies, as the next area needs the full pictures again.
        Ink a = ink, b = reference;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (!area.contains(x, y))
                    a.alpha[std::size_t(y * 400 + x)] = b.alpha[std::size_t(y * 400 + x)] = 0;
        SCOPED_TRACE(area.y());
        ASSERT_GT(b.sum(), 0);
        EXPECT_NEAR(a.sum() / b.sum(), 1.0, 0.1);
        const QRect ra = a.bounds(), rb = b.bounds();
        // Horizontal and vertical distance are added, so a corner may be off by 4 pixels in all,
        // not in each direction.
        EXPECT_LE((ra.topLeft() - rb.topLeft()).manhattanLength(), 4) << ra.x() << "," << ra.y() << " " << rb.x() << "," << rb.y();
        EXPECT_LE((ra.bottomRight() - rb.bottomRight()).manhattanLength(), 4)
            << ra.right() << "," << ra.bottom() << " " << rb.right() << "," << rb.bottom();
    }
}

} // namespace svgtext
