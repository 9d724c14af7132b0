// Text layers as text with tspan runs, and text on a path as a textPath
// over its path definition.

#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include "document/DocPath.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/svg/SvgOutput.h"
#include "fileformats/svg/SvgSave.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

// The written text of what one record gives, and the tree for typed checks.
struct WrittenLayer {
    SvgWriter writer;
    QByteArray text;
    // Null when the layer wrote nothing, which is how the tests recognise dropped text. The
    // pointer reaches into the writer's tree, so it is good only while the WrittenLayer lives.
    const SVG::Node* element() const
    {
        return writer.root()->children.empty() ? nullptr : writer.root()->children.front().get();
    }
};

// Writes one record between beginDocument and endGroup, keeps the bytes and pipes them to xmllint,
// which refuses text that is not well-formed XML. The check is an EXPECT, so the caller still gets
// its tree. Where xmllint cannot be started, runTool leaves ok false and the test fails here too.
std::unique_ptr<WrittenLayer> written(const SVGLayerStruct& record, const SvgSaveState& state = {})
{
    auto w = std::make_unique<WrittenLayer>();
    w->writer.beginDocument();
    w->writer.writeLayer(record, state);
    w->writer.endGroup();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    w->writer.write(&out, nullptr);
    w->text = out.data();
    bool ok = false;
    SvgTest::runTool("xmllint", {"--noout", "-"}, &ok, w->text);
    EXPECT_TRUE(ok) << "xmllint refused:\n" << w->text.toStdString();
    return w;
}

// Hands fill two ways into the text: the data holder for settings such as the resolution, and a
// cursor in the empty document for formatted runs. The raw pointer d stays owned by r.textData.
SVGLayerStruct textRecord(const std::function<void(TextLayer::sDataHolder&, QTextCursor&)>& fill)
{
    SVGLayerStruct r;
    r.kind = SVGLayerStruct::Text;
    r.name = "words";
    r.textData = TextLayer::DataPtr(new TextLayer::sDataHolder);
    TextLayer::sDataHolder* d = r.textData.detach();
    // Set before fill runs, so that a test can replace it, as the case with 300 dots per inch
    // does.
    d->SetDPI(96, 96);
    QTextCursor cursor(d->document);
    fill(*d, cursor);
    return r;
}

// The size is in points, 12 being 16 pixels at 96 dots per inch. Naming the family keeps ascents
// and widths independent of the machine's default font.
QTextCharFormat sized(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    f.setFontFamily("DejaVu Sans");
    return f;
}

// A dash stands for an absent attribute, so one comparison can ask for a value or for none, and a
// missing attribute differs from an empty one.
QByteArray attr(const SVG::Node& n, const char* name)
{
    const auto it = n.attributes.find(name);
    return it == n.attributes.end() ? QByteArray("-") : SVG::valueText(it->second);
}

TEST(SvgTextOut, TextLayers)
{
    // An empty document: nothing, not even the id.
    EXPECT_EQ(written(textRecord([](auto&, auto&) {}))->element(), nullptr);

    // One paragraph at the origin: x and y on the text only.
    auto one = written(textRecord([](auto&, QTextCursor& c) { c.insertText("Hello", sized(12)); }));
    ASSERT_TRUE(one->element());
    const auto& text = static_cast<const SVG::GroupNode&>(*one->element());
    EXPECT_EQ(text.name, "text");
    EXPECT_NE(attr(text, "x"), "-");
    EXPECT_NE(attr(text, "y"), "-");
    EXPECT_EQ(attr(text, "transform"), "-");
    EXPECT_EQ(attr(text, "text-anchor"), "-");
    ASSERT_EQ(text.children.size(), 1u);
    EXPECT_EQ(attr(*text.children[0], "x"), "-");
    EXPECT_EQ(attr(*text.children[0], "y"), "-");
    // The tree still carries 12pt and black on the tspan, while the serialised text checked below
    // shows neither of them.
    EXPECT_EQ(attr(*text.children[0], "font-size"), "12pt");
    EXPECT_EQ(attr(*text.children[0], "fill"), "black");
    // The run's family moves up to the text; a tspan left without
    // attributes is written as its text alone. The baseline lies one
    // ascent (DejaVu Sans at 16 px) below the layer's top.
    EXPECT_TRUE(one->text.contains("   <text font-family=\"DejaVu Sans\" id=\"words\" x=\"0\" y=\"15\">\n"
                                   "      Hello\n   </text>\n"))
        << one->text.toStdString();

    // Two paragraphs, the second with two runs: its first run gets y.
    auto two = written(textRecord([](auto&, QTextCursor& c) {
        c.insertText("First", sized(10));
        c.insertBlock();
        QTextCharFormat bold = sized(10);
        bold.setFontWeight(75);
        bold.setFontUnderline(true);
        bold.setFontStrikeOut(true);
        c.insertText("Sec", bold);
        QTextCharFormat red = sized(10);
        red.setForeground(QColor(Qt::red));
        c.insertText("ond", red);
    }));
    const auto& t2 = static_cast<const SVG::GroupNode&>(*two->element());
    // One child per run, in reading order: "First", "Sec", "ond". "Sec" opens the second paragraph
    // and needs a position of its own; "ond" goes on where "Sec" ends.
    ASSERT_EQ(t2.children.size(), 3u);
    EXPECT_NE(attr(*t2.children[1], "y"), "-");
    EXPECT_NE(attr(*t2.children[1], "x"), "-");
    EXPECT_EQ(attr(*t2.children[2], "y"), "-");
    EXPECT_EQ(attr(*t2.children[1], "font-weight"), "bold");
    // This run has both underline and strike-out, and only the strike-out is written; the next
    // record tries the underline alone.
    EXPECT_EQ(attr(*t2.children[1], "text-decoration"), "line-through");
    EXPECT_EQ(attr(*t2.children[2], "fill"), "red");
    auto styled = written(textRecord([](auto&, QTextCursor& c) {
        QTextCharFormat f = sized(10);
        f.setFontUnderline(true);
        f.setFontItalic(true);
        c.insertText("Styled", f);
    }));
    const auto& t3 = static_cast<const SVG::GroupNode&>(*styled->element());
    ASSERT_EQ(t3.children.size(), 1u);
    EXPECT_EQ(attr(*t3.children[0], "text-decoration"), "underline");
    EXPECT_EQ(attr(*t3.children[0], "font-style"), "italic");

    // Anchors of point text by the first block's alignment.
    for (const auto& [alignment, anchor] :
         {std::pair<Qt::Alignment, QByteArray>{Qt::AlignRight, "end"}, {Qt::AlignHCenter, "middle"},
          {Qt::AlignJustify, "-"}, {Qt::AlignLeft, "-"}}) {
        // The init capture makes a plain variable for the lambda, since C++17 does not let a
        // lambda capture a structured binding.
        auto a = written(textRecord([alignment = alignment](auto&, QTextCursor& c) {
            QTextBlockFormat b;
            b.setAlignment(alignment);
            // An empty QTextDocument already has one block, so this sets the first paragraph's
            // alignment without an insertBlock.
            c.setBlockFormat(b);
            c.insertText("x", sized(10));
        }));
        EXPECT_EQ(attr(*a->element(), "text-anchor"), anchor);
    }
    // 300 dots per inch: the resolution's scale.
    auto dense = written(textRecord([](TextLayer::sDataHolder& d, QTextCursor& c) {
        d.SetDPI(300, 300);
        c.insertText("x", sized(10));
    }));
    // 300 / 96 = 3.125; the records at 96 dots per inch have a factor of 1 and get no transform.
    EXPECT_EQ(attr(*dense->element(), "transform"), "scale(3.125)");
    // The weights are on Qt 5's scale from 0 to 99, where 50 is normal and 75 bold. 70 is none of
    // its named weights and gives "normal", not the nearer "bold".
    for (const auto& [weight, keyword] : {std::pair<int, QByteArray>{50, "normal"}, {75, "bold"}, {63, "600"},
                                          {70, "normal"}, {0, "100"}, {87, "900"}})
        EXPECT_EQ(fontWeightKeyword(weight), keyword) << weight;
}

// Bounds and amount of ink. The box starts inside out, so the first pixel added sets all four
// sides. A pixel below alpha 128 counts in the sum but not in the box: alpha 51 adds 0.2 and moves
// no side, so faint edges of glyphs do not widen the bounds.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double sum = 0;
    void add(int x, int y, int alpha)
    {
        sum += alpha / 255.0;
        if (alpha < 128)
            return;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// Text without formats of its own (the document's default font) drawn by
// librsvg from what we write: where our layer draws it, about as much ink.
TEST(SvgTextOut, WrittenTextDrawsWhereTheLayerDraws)
{
    SVGLayerStruct r = textRecord([](TextLayer::sDataHolder& d, QTextCursor&) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(24);
        d.document->setDefaultFont(font);
        d.document->setPlainText(QStringLiteral("Hello SVG"));
        d.position = {20, 15};
        // The plane is handed over with a default-made size; the loops below take width and height
        // from it only after Render.
        d.pixels = PlanePtr::make(Orvik::DataStorage::ChannelSet(0x201C), -1, Orvik::ISize{});
    });
    r.position = {20, 15};
    TextLayer::sDataHolder* d = r.textData.detach();
    QAbstractTextDocumentLayout::PaintContext context;
    d->Render(nullptr, {300, 100}, context, nullptr);
    Ink ours;
    {
        const auto& plane = *d->pixels;
        std::vector<std::uint8_t> a(std::size_t(plane.width() * plane.height()));
        Orvik::DataStorage::getData(*plane.getChannel(13), plane.rect(), a.data(), 0);
        // Plane pixels count from the layer's corner, so pixel (0, 0) is added as (20, 15) to be
        // comparable with librsvg's picture of the whole document.
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x)
                ours.add(x + 20, y + 15, a[std::size_t(y * plane.width() + x)]);
    }
    // Writes a whole document here, not a lone layer as written() does, so that the drawing has
    // the 300 x 100 pixels the layer was rendered for.
    SvgSaveState state;
    state.documentSize = {300, 100};
    state.layers = std::make_shared<SVGLayerStruct>();
    state.layers->children.push_back(std::make_shared<SVGLayerStruct>(r));
    SvgWriter w;
    w.writeDocument(state);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    w.write(&out, nullptr);
    // The font was set as 24 pixels: 24 * 72 / 96 = 18 points.
    EXPECT_TRUE(out.data().contains("font-size=\"18pt\"")) << out.data().toStdString();
    const SvgTest::Rgba drawn = SvgTest::librsvg(out.data(), 300, 100);
    ASSERT_EQ(drawn.w, 300);
    Ink theirs;
    for (int y = 0; y < drawn.h; ++y)
        for (int x = 0; x < drawn.w; ++x)
            theirs.add(x, y, drawn.at(x, y)[3]);
    // Keeps the ratio below from dividing by nothing, and stops two blank pictures from passing as
    // equal.
    ASSERT_GT(ours.sum, 50);
    EXPECT_NEAR(theirs.left, ours.left, 2);
    EXPECT_NEAR(theirs.top, ours.top, 2);
    EXPECT_NEAR(theirs.right, ours.right, 2);
    EXPECT_NEAR(theirs.bottom, ours.bottom, 2);
    EXPECT_NEAR(theirs.sum / ours.sum, 1.0, 0.03) << out.data().toStdString();
}

// A horizontal path of 400 pixels.
DocPath::ptr_t straightPath()
{
    // The outline starts at (0, 0) and its place (10, 50) is kept apart in the holder; the tests
    // find that place again as the text's translate.
    DocPath::ptr_t path(new DocPath);
    Orvik::SharedPtr<Orvik::DataStorage::VPaths> paths(new Orvik::DataStorage::VPaths);
    auto* p = new Orvik::DataStorage::VPath;
    p->moveTo(0, 0);
    p->lineTo(400, 0);
    paths.detach()->paths().push_back(Orvik::DataStorage::VPaths::PathPtr(p));
    DocPath::sDataHolder* d = path.data()->DataForEdit().detach();
    d->paths = paths;
    d->position = {10, 50};
    return path;
}

TEST(SvgTextOut, TextOnPathLayers)
{
    SvgSaveState state;
    state.documentSize = {500, 200};
    state.paths.push_back(straightPath());
    // The key is the layerId that the records below carry. A record with another id finds no path
    // name here, which the last case uses.
    state.pathNames[7] = "SVG::Path0";
    // Fills in values shared by the cases and calls set last, so each case can override them.
    // Whatever neither touches keeps the holder's own default.
    const auto record = [](const std::function<void(TextOnPathLayer::sDataHolder&)>& set) {
        SVGLayerStruct r;
        r.kind = SVGLayerStruct::TextOnPath;
        r.layerId = 7;
        r.textOnPathData = TextOnPathLayer::DataPtr(new TextOnPathLayer::sDataHolder);
        TextOnPathLayer::sDataHolder* d = r.textOnPathData.detach();
        d->text = "on a path";
        d->fontFamily = "DejaVu Sans";
        d->fontSize = 12;
        d->resolutionX = d->resolutionY = 96;
        set(*d);
        return r;
    };
    // The written nesting is text, textPath, tspan; path and span step down one level each. Both
    // need a layer that wrote something, as element() is dereferenced unchecked.
    const auto path = [](const WrittenLayer& w) -> const SVG::Node& {
        return *static_cast<const SVG::GroupNode&>(*w.element()).children.at(0);
    };
    const auto span = [&](const WrittenLayer& w) -> const SVG::Node& {
        return *static_cast<const SVG::GroupNode&>(path(w)).children.at(0);
    };
    // Fit: a text longer than its stretch gives nothing; at the start it is written.
    const auto longText = [](TextOnPathLayer::sDataHolder& d) {
        // On the path of 400 pixels an end of 0.1 leaves at most 40 pixels, far too few for 200
        // letters.
        d.text = QString(200, 'W');
        d.end = 0.1;
    };
    EXPECT_EQ(written(record([&](auto& d) { longText(d), d.alignment = 3; }), state)->element(), nullptr);
    EXPECT_NE(written(record([&](auto& d) { longText(d), d.alignment = 0; }), state)->element(), nullptr);

    auto middle = written(record([](auto& d) {
                              d.alignment = 1;
                              d.start = 0.2;
                              d.end = 0.6;
                          }),
                          state);
    EXPECT_EQ(attr(*middle->element(), "text-anchor"), "middle");
    // The middle of the range: (0.2 + 0.6) / 2 = 0.4.
    EXPECT_EQ(attr(path(*middle), "startOffset"), "40%");
    EXPECT_EQ(attr(path(*middle), "xlink:href"), "#SVG::Path0");
    EXPECT_EQ(attr(*middle->element(), "transform"), "translate(10 50)");
    EXPECT_EQ(attr(*middle->element(), "font-size"), "12pt");
    // Set at 192 dots per inch, the points grow by 192 / 96 at SVG's 96.
    auto fine = written(record([](auto& d) { d.resolutionX = d.resolutionY = 192; }), state);
    EXPECT_EQ(attr(*fine->element(), "font-size"), "24pt");

    auto end = written(record([](auto& d) {
                           d.alignment = 2;
                           d.end = 1.0;
                           d.pathOffset = 5;
                           d.baselineOffset = 3;
                           d.stroke.mode = 1;
                           d.stroke.width = 1;
                       }),
                       state);
    // End-anchored text hangs from the end of its range, so 1.0 gives 100%.
    EXPECT_EQ(attr(path(*end), "startOffset"), "100%");
    // Both offsets change sign on the way out: 5 along the path becomes dx -5, and 3 from the
    // baseline becomes dy -3.
    EXPECT_EQ(attr(span(*end), "dx"), "-5");
    EXPECT_EQ(attr(span(*end), "dy"), "-3");
    EXPECT_EQ(attr(*end->element(), "stroke-width"), "1");

    auto side = written(record([](auto& d) {
                            d.direction = 0x4;
                            d.start = 0.1;
                            d.end = 0.5;
                        }),
                        state);
    EXPECT_EQ(attr(path(*side), "side"), "right");
    // On the right side the offset comes from the end of the range, not from the 0.1 of start.
    EXPECT_EQ(attr(path(*side), "startOffset"), "50%");
    auto atStart = written(record([](auto&) {}), state);
    // An offset of zero is left out, so the reference is the textPath's only attribute in the text
    // below.
    EXPECT_EQ(attr(path(*atStart), "startOffset"), "-");
    EXPECT_TRUE(atStart->text.contains("<textPath xlink:href=\"#SVG::Path0\">")) << atStart->text.toStdString();

    // Without a path: a plain text with one tspan.
    SVGLayerStruct loose = record([](auto&) {});
    loose.layerId = 8;
    auto plain = written(loose, state);
    const auto& t = static_cast<const SVG::GroupNode&>(*plain->element());
    ASSERT_EQ(t.children.size(), 1u);
    EXPECT_EQ(t.children[0]->name, "tspan");
    EXPECT_EQ(attr(t, "transform"), "-");
}

} // namespace
