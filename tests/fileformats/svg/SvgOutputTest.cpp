// The SVG output tree, value and colour texts, gradient definitions, style
// hoisting and serialisation; every document written is checked by xmllint
// (libxml2) as well.

#include "SvgTestSupport.h"

#include "fileformats/svg/SvgOutput.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <QBuffer>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::GradientData;

// Serialises into memory and hands back the bytes. The buffer has to be open for writing before
// the writer sees it. If write throws, the exception passes through and the partial output is
// lost, so the cancel test keeps its own buffer.
QByteArray writtenText(const SvgWriter& w, Orvik::DataStorage::ProgressData* progress = nullptr)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    w.write(&out, progress);
    return out.data();
}

// Pipes the text to xmllint: "-" reads standard input and --noout suppresses the echoed tree,
// leaving only the verdict. A refusal is a non-fatal failure, so the exact comparisons of the
// calling test still run.
void expectWellFormed(const QByteArray& text)
{
    bool ok = false;
    SvgTest::runTool("xmllint", {"--noout", "-"}, &ok, text);
    EXPECT_TRUE(ok) << "xmllint refused:\n" << text.toStdString();
}

// Builds a gradient with stops at 0 and 1 and leaves the geometry and opacities at their defaults
// for the caller to change. As the tests below show, kind 0 is written as linearGradient and kind
// 1 as radialGradient, while kind 2 gets no id.
SVG::Gradient twoStops(int kind, QColor a, QColor b)
{
    SVG::Gradient g;
    g.kind = kind;
    GradientData::Stop s0, s1;
    s0.position = 0;
    s0.color = Orvik::DataStorage::ColorExchange(a);
    s1.position = 1;
    s1.color = Orvik::DataStorage::ColorExchange(b);
    g.stops = {s0, s1};
    return g;
}

TEST(SvgOutputTree, DefsFirstNestedDefsAndSecondDocument)
{
    SvgWriter w;
    SVG::GroupNode* root = w.beginDocument();
    root->setAttribute("width", 10);
    root->setAttribute("height", 20);
    SVG::GroupNode* g = w.beginGroup();
    w.addElement("rect");
    // The root's defs, from inside a nested group; endGroup returns there.
    SVG::GroupNode* defs = w.beginDefs();
    // Closes the defs, not g: beginDefs opened it on top of the nested group, so the writer has to
    // come back to that group and not to the root.
    w.endGroup();
    EXPECT_EQ(w.current(), g);
    EXPECT_EQ(root->children.front().get(), defs);
    // Asking again reopens the existing defs instead of making a second one. That leaves defs open
    // above g, which is why two endGroup calls follow: the first closes defs, the second g.
    EXPECT_EQ(w.beginDefs(), defs);
    w.endGroup();
    w.endGroup();
    // A second defs added later comes first.
    auto late = std::make_shared<SVG::GroupNode>("defs");
    root->addChild(late);
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0], late);
    EXPECT_EQ(root->children[1].get(), defs);
    EXPECT_EQ(root->children[2].get(), g);
    // Attributes in byte-wise name order, the second value kept.
    root->setAttribute("width", 30);
    QList<QByteArray> names;
    for (const auto& a : root->attributes)
        names << a.first;
    // Only width and height were set here; version and the two xmlns entries come from
    // beginDocument. Setting width again replaces its value, so the name appears once.
    EXPECT_EQ(names, (QList<QByteArray>{"height", "version", "width", "xmlns", "xmlns:xlink"}));
    EXPECT_EQ(root->attributes.at("width").toInt(), 30);
    // Beginning again keeps the root and leaves only it open.
    w.beginGroup();
    EXPECT_EQ(w.beginDocument(), root);
    EXPECT_EQ(w.current(), root);
    // The four are late, defs, g and the group just begun: beginning again drops no children, it
    // only resets what is open.
    EXPECT_EQ(root->children.size(), 4u);
    // An empty text run and a group without children both count as having no content.
    EXPECT_FALSE(SVG::Tspan().hasContent());
    EXPECT_TRUE(SVG::Tspan("a").hasContent());
    EXPECT_FALSE(SVG::GroupNode("g").hasContent());
}

TEST(SvgOutputValues, NumberColourAndLengthTexts)
{
    struct Row {
        QVariant value;
        QByteArray text;
    };
    // Each row pairs a value with its exact text. Colours use a name where there is one, else hex,
    // shortened when each pair repeats (#112233 gives #123, #123456 stays). Alpha is ignored and
    // an invalid colour gives "none". Doubles keep eight significant digits, so -123456.789 ends
    // in .79. Inches become points: 0.5 * 72 = 36pt. A length without unit and a gradient give
    // empty text.
    const std::vector<Row> rows = {
        {QColor(255, 0, 0), "red"},
        {QColor(0, 255, 255), "cyan"},
        {QColor(255, 0, 255), "magenta"},
        {QColor(128, 128, 128), "gray"},
        {QColor(47, 79, 79), "darkslategray"},
        {QColor(0x11, 0x22, 0x33), "#123"},
        {QColor(0x12, 0x34, 0x56), "#123456"},
        {QColor(255, 0, 0, 128), "red"},
        {QColor(), "none"},
        {1234567.0, "1234567"},
        {4100010.5, "4100010.5"},
        {-123456.789, "-123456.79"},
        {0.1, "0.1"},
        {1e-7, "1e-07"},
        {2.5f, "2.5"},
        {12, "12"},
        {QVariant::fromValue(SVG::Length{SVG::UnitInch, 0.5}), "36pt"},
        {QVariant::fromValue(SVG::Length{SVG::UnitPercent, 50}), "50%"},
        {QVariant::fromValue(SVG::Length{SVG::UnitEm, 1.5}), "1.5em"},
        {QVariant::fromValue(SVG::Length{SVG::UnitNone, 3}), ""},
        {QString::fromUtf8("Ä"), "\xc3\x84"},
        {QVariant::fromValue(twoStops(0, Qt::red, Qt::blue)), ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SVG::valueText(r.value), r.text) << r.text.toStdString();
    EXPECT_EQ(SVG::valueText(SVG::styleDefaults().at("font-size")), "12pt");
    // 12/72 inch is 12pt, the default font size, so it matches although it is stored in inches.
    // The next line has the same number, 1/6, in user units and must not match: the unit counts as
    // well as the number.
    EXPECT_TRUE(SVG::equalsDefault("font-size", QVariant::fromValue(SVG::Length{SVG::UnitInch, 12.0 / 72.0})));
    EXPECT_FALSE(SVG::equalsDefault("font-size", QVariant::fromValue(SVG::Length{SVG::UnitUser, 1.0 / 6.0})));
}

TEST(SvgOutputGradients, IdsEqualityAndDefinitions)
{
    SVG::GradientTable table;
    SVG::Gradient a = twoStops(0, Qt::red, Qt::blue);
    a.x = 10;
    a.y = 10;
    // Only dx is set, so the end point is (10 + 90, 10 + 0). The x2 and y2 checks further down
    // expect 100 and 10.
    a.dx = 90;
    EXPECT_EQ(table.registerGradient(a), "SVG::Gradient0");
    SVG::Gradient same = a;
    // A shift of 5e-7 is within the comparison tolerance, so the table returns the id it already
    // gave out and adds no entry.
    same.x += 5e-7;
    EXPECT_EQ(table.registerGradient(same), "SVG::Gradient0");
    SVG::Gradient lighter = a;
    // Stop opacity is a percentage: 99 is enough to make a different gradient and is written as
    // 0.99 below.
    lighter.stops[1].opacity = 99;
    EXPECT_EQ(table.registerGradient(lighter), "SVG::Gradient1");
    SVG::Gradient other = a;
    other.kind = 2;
    // A refused kind gets an empty id and uses up no number, since the loop below still starts at
    // SVG::Gradient2.
    EXPECT_EQ(table.registerGradient(other), "");
    // Adds nine gradients that differ only in r, giving eleven with the first two. Going past nine
    // is needed to get a two-digit id for the order check.
    for (int i = 2; i < 11; ++i) {
        SVG::Gradient g = a;
        g.r = i;
        EXPECT_EQ(table.registerGradient(g), "SVG::Gradient" + QByteArray::number(i));
    }
    SvgWriter w;
    SVG::GroupNode* root = w.beginDocument();
    table.writeGradients(w, *root);
    ASSERT_EQ(root->children.size(), 1u);
    const auto& defs = static_cast<const SVG::GroupNode&>(*root->children[0]);
    ASSERT_EQ(defs.children.size(), 11u);
    QList<QByteArray> ids;
    for (const auto& g : defs.children)
        ids << g->attributes.at("id").toByteArray();
    // Definitions come out in byte-wise id order, not in order of registration: "SVG::Gradient10"
    // sorts before "SVG::Gradient2".
    EXPECT_EQ(ids.mid(0, 4), (QList<QByteArray>{"SVG::Gradient0", "SVG::Gradient1", "SVG::Gradient10",
                                                 "SVG::Gradient2"}));
    const auto& first = static_cast<const SVG::GroupNode&>(*defs.children[0]);
    EXPECT_EQ(SVG::valueText(first.attributes.at("x2")), "100");
    EXPECT_EQ(SVG::valueText(first.attributes.at("y2")), "10");
    ASSERT_EQ(first.children.size(), 2u);
    EXPECT_EQ(first.children[0]->attributes.at("stop-color").toByteArray(), "red");
    EXPECT_EQ(first.children[1]->attributes.at("stop-color").toByteArray(), "blue");
    EXPECT_EQ(first.children[0]->attributes.count("stop-opacity"), 0u);
    const auto& second = static_cast<const SVG::GroupNode&>(*defs.children[1]);
    EXPECT_EQ(second.children[1]->attributes.at("stop-opacity").toByteArray(), "0.99");

    // Radial rotation about the centre; black stops and opaque ones say nothing.
    struct Radial {
        double x, y;
        QByteArray transform;
    };
    // The angle changes sign, 30 becoming rotate(-30). The centre is left out only when both
    // coordinates are 0; with (0, 20) both must be written.
    for (const Radial& r : {Radial{10, 20, "rotate(-30 10 20)"}, Radial{0, 0, "rotate(-30)"},
                            Radial{0, 20, "rotate(-30 0 20)"}}) {
        SVG::GradientTable t;
        SVG::Gradient g = twoStops(1, Qt::black, Qt::white);
        g.angle = 30;
        g.x = r.x;
        g.y = r.y;
        g.stops[1].opacity = 40;
        g.stops[0].opacity = 40;
        // Both stops carry an opacity of 40, but this one has it switched off, so only the second
        // may write stop-opacity.
        g.stops[0].opacityEnabled = false;
        t.registerGradient(g);
        SvgWriter rw;
        SVG::GroupNode* rr = rw.beginDocument();
        t.writeGradients(rw, *rr);
        // Steps from the root to its defs and on to the single gradient in it; each loop pass has
        // its own table and writer, so index 0 is the one just registered.
        const auto& e = static_cast<const SVG::GroupNode&>(
            *static_cast<const SVG::GroupNode&>(*rr->children[0]).children[0]);
        EXPECT_EQ(e.name, "radialGradient");
        EXPECT_EQ(e.attributes.at("gradientTransform").toByteArray(), r.transform);
        EXPECT_EQ(e.children[0]->attributes.count("stop-color"), 0u);
        EXPECT_EQ(e.children[0]->attributes.count("stop-opacity"), 0u);
        EXPECT_EQ(e.children[1]->attributes.at("stop-color").toByteArray(), "white");
        EXPECT_EQ(e.children[1]->attributes.at("stop-opacity").toByteArray(), "0.4");
    }
}

// The written attributes of the elements named, in document order.
QList<QByteArray> elementLines(const QByteArray& text, const QByteArray& name)
{
    // Works on trimmed lines and so relies on each element starting a line of its own. The
    // character after the name must be a space, ">" or "/", otherwise "line" would also match
    // linearGradient. Closing tags never match because they begin with "</".
    QList<QByteArray> lines;
    for (const QByteArray& l : text.split('\n'))
        if (l.trimmed().startsWith("<" + name + " ") || l.trimmed().startsWith("<" + name + ">") ||
            l.trimmed().startsWith("<" + name + "/"))
            lines << l.trimmed();
    return lines;
}

TEST(SvgOutputStyles, HoistingExamples)
{
    SvgWriter w;
    w.beginDocument();
    // Two red children: the group takes red.
    w.beginGroup()->setAttribute("id", QByteArray("two"));
    w.addElement("rect")->setFill(QColor(Qt::red));
    w.addElement("rect")->setFill(QColor(Qt::red));
    w.endGroup();
    // Two red and one without: the default wins, nothing on the group.
    w.beginGroup()->setAttribute("id", QByteArray("three"));
    w.addElement("circle")->setFill(QColor(Qt::red));
    w.addElement("circle")->setFill(QColor(Qt::red));
    w.addElement("circle");
    w.endGroup();
    // One child's stroke width moves up; opacity stays where it is.
    SVG::GroupNode* one = w.beginGroup();
    one->setAttribute("id", QByteArray("one"));
    one->setAttribute("opacity", 0.5);
    SVG::Node* single = w.addElement("line");
    single->setAttribute("stroke-width", 3);
    // This 1.0 is the default and vanishes from the output. Were opacity moved up like
    // stroke-width, it would replace the group's 0.5 and change the picture.
    single->setAttribute("opacity", 1.0);
    w.endGroup();
    // Root children keep their own values; a default under a red group stays.
    SVG::Node* top = w.addElement("ellipse");
    top->setFill(QColor(Qt::blue));
    // 1/6 inch equals the 12pt default, so the ellipse is expected to keep only its fill.
    top->setAttribute("font-size", QVariant::fromValue(SVG::Length{SVG::UnitInch, 1.0 / 6.0}));
    SVG::GroupNode* red = w.beginGroup();
    red->setFill(QColor(Qt::red));
    w.addElement("polygon")->setFill(QColor(Qt::black));
    w.addElement("polygon")->setFill(QColor(Qt::black));
    w.addElement("polygon");
    w.endGroup();
    w.endGroup();

    const QByteArray text = writtenText(w);
    expectWellFormed(text);
    const QList<QByteArray> groups = elementLines(text, "g");
    // Fatal on purpose: the checks below index groups 0 to 3, which stand in document order as
    // two, three, one and the red group.
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0], "<g fill=\"red\" id=\"two\">");
    EXPECT_EQ(elementLines(text, "rect"), (QList<QByteArray>{"<rect/>", "<rect/>"}));
    EXPECT_EQ(groups[1], "<g id=\"three\">");
    EXPECT_EQ(elementLines(text, "circle"),
              (QList<QByteArray>{"<circle fill=\"red\"/>", "<circle fill=\"red\"/>", "<circle/>"}));
    EXPECT_EQ(groups[2], "<g id=\"one\" opacity=\"0.5\" stroke-width=\"3\">");
    EXPECT_EQ(elementLines(text, "line"), QList<QByteArray>{"<line/>"});
    EXPECT_EQ(elementLines(text, "ellipse"), QList<QByteArray>{"<ellipse fill=\"blue\"/>"});
    // Black overrides the inherited red in two children of three: black
    // moves up to the group and the third child says red.
    EXPECT_EQ(groups[3], "<g fill=\"black\">");
    EXPECT_EQ(elementLines(text, "polygon"),
              (QList<QByteArray>{"<polygon/>", "<polygon/>", "<polygon fill=\"red\"/>"}));
}

// The products are 40,000 * 60,000 = 2,400,000,000, above the signed 32-bit limit of
// 2,147,483,647.
TEST(SvgOutputStyles, WeightsOfManyLongValuesDoNotOverflow)
{
    // 40,000 children with a 60,000-byte value: a 32-bit weight wraps
    // negative and the default would win.
    SvgWriter w;
    w.beginDocument();
    w.beginGroup();
    const QByteArray family(60000, 'F');
    for (int i = 0; i < 40000; ++i)
        w.addElement("rect")->setAttribute("font-family", family);
    // The one child without a font family speaks for the default. Once the long value wins and
    // moves to the group, this child would inherit it, so it must get an explicit "Times" to look
    // as before.
    w.addElement("rect");
    w.endGroup();
    w.endGroup();
    SVG::GradientTable gradients;
    // Hoisting happens while the tree is copied, so the result can be checked on the nodes without
    // serialising a huge document.
    const auto copy = SVG::copyOutputTree(w, gradients);
    const auto& g = static_cast<const SVG::GroupNode&>(*copy->children.at(0));
    EXPECT_EQ(g.attributes.at("font-family").toByteArray(), family);
    EXPECT_EQ(g.children[0]->attributes.count("font-family"), 0u);
    EXPECT_EQ(g.children.back()->attributes.at("font-family").toByteArray(), "Times");
}

// A gradient rect inside a layer group: with one child, the group takes
// the child's fill (a single value always moves up).
TEST(SvgOutputSerialization, LayoutOfAGradientRectInALayerGroup)
{
    SvgWriter w;
    SVG::GroupNode* root = w.beginDocument();
    root->setAttribute("width", 100);
    root->setAttribute("height", 50);
    SVG::GroupNode* g = w.beginGroup();
    g->setAttribute("id", QByteArray("Layer 1"));
    g->setAttribute("opacity", 1.0);
    // The gradient runs from (10, 25) to (10 + 80, 25), hence x2 is 90 and y2 stays 25. Its second
    // stop is black, the default stop colour, so only its opacity of 0.5 is written.
    SVG::Gradient gradient = twoStops(0, Qt::red, Qt::black);
    gradient.x = 10;
    gradient.y = 25;
    gradient.dx = 80;
    gradient.stops[1].opacity = 50;
    SVG::Node* rect = w.addRect(10, 10, 80, 30);
    rect->setFill(QVariant::fromValue(gradient));
    rect->setAttribute("opacity", 1.0);
    w.endGroup();
    w.endGroup();
    // The test never registers the gradient or opens defs: writing the tree collects it, puts the
    // defs first and turns the fill into a url reference. Both opacities of 1 are dropped as
    // defaults.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg height=\"50\" version=\"1.1\" width=\"100\" xmlns=\"http://www.w3.org/2000/svg\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
        "   <defs>\n"
        "      <linearGradient gradientUnits=\"userSpaceOnUse\" id=\"SVG::Gradient0\" x1=\"10\" x2=\"90\""
        " y1=\"25\" y2=\"25\">\n"
        "         <stop offset=\"0\" stop-color=\"red\"/>\n"
        "         <stop offset=\"1\" stop-opacity=\"0.5\"/>\n"
        "      </linearGradient>\n"
        "   </defs>\n"
        "   <g fill=\"url(#SVG::Gradient0)\" id=\"Layer 1\">\n"
        "      <rect height=\"30\" width=\"80\" x=\"10\" y=\"10\"/>\n"
        "   </g>\n"
        "</svg>\n";
    const QByteArray text = writtenText(w);
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    expectWellFormed(text);
}

TEST(SvgOutputSerialization, EmptyTreesTextsPointsAndEscapes)
{
    // A writer on which no document was begun still writes the XML declaration, and nothing else.
    SvgWriter none;
    EXPECT_EQ(writtenText(none), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");

    SvgWriter w;
    SVG::GroupNode* root = w.beginDocument();
    root->setAttribute("width", 4);
    // Tab and line feed must become character references, because a parser turns raw ones inside
    // an attribute into spaces. The control character 0x01 cannot appear in XML 1.0 at all and is
    // dropped, so g and h end up adjacent.
    w.beginGroup()->setAttribute("id", QString::fromUtf8("a&b<c\"d>e\tf\ng\x01h\xe2\x82\xac"));
    w.endGroup();
    // Runs share one line: a break between them would read as a space.
    w.beginText();
    // The sequence "]]>" is not allowed in XML character data, so its ">" has to be escaped as
    // well.
    w.addTspan("x < y & ]]> z");
    w.addTspan("second");
    w.endGroup();
    w.addPolyline({QPointF(0, 0), QPointF(10.5, 3)});
    w.addPolygon({});
    w.endGroup();
    const QByteArray text = writtenText(w);
    expectWellFormed(text);
    // Skips the declaration line, which the empty writer above has already checked.
    const QByteArray body = text.mid(text.indexOf('\n') + 1);
    EXPECT_EQ(body.toStdString(),
              "<svg version=\"1.1\" width=\"4\" xmlns=\"http://www.w3.org/2000/svg\""
              " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
              "   <g id=\"a&amp;b&lt;c&quot;d&gt;e&#9;f&#10;gh\xe2\x82\xac\">\n"
              "   </g>\n"
              "   <text>\n"
              "      x &lt; y &amp; ]]&gt; zsecond\n"
              "   </text>\n"
              "   <polyline points=\"0,0 10.5,3\"/>\n"
              "   <polygon points=\"\"/>\n"
              "</svg>\n");
    // Bytes that are no UTF-8 and characters XML forbids leave nothing.
    QByteArray out;
    // The eleven bytes are a, a stray 0xff, an encoded surrogate (three bytes), U+FFFE (three
    // bytes), b, a vertical tab and a carriage return. The literal is split before b because b
    // would otherwise be read as part of the hex escape. The return survives as a reference, since
    // parsers turn a raw one into a line feed.
    SVG::appendEscaped(out, QByteArray("a\xff\xed\xa0\x80\xef\xbf\xbe" "b\x0b\r", 11), true);
    EXPECT_EQ(out, "ab&#13;");
    out.clear();
    // With false the text is treated as element content, where tabs, line feeds and quotes may
    // stand as they are.
    SVG::appendEscaped(out, "t\tl\n\"q\"", false);
    EXPECT_EQ(out, "t\tl\n\"q\"");
}

TEST(SvgOutputSerialization, NonFiniteElementsAreLeftOut)
{
    SvgWriter w;
    w.beginDocument();
    // The only rectangle with finite numbers throughout, and the one that the count of 1 below
    // refers to.
    w.addRect(1, 2, 3, 4);
    w.addCircle(std::nan(""), 2, 3);
    w.addPath()->lineTo(HUGE_VAL, 0);
    // The rectangle itself is finite here and in the next line; a bad number in the transform
    // alone is enough to leave the element out.
    w.addRect(0, 0, 1, 1)->appendTranslate(0, -HUGE_VAL);
    w.addRect(0, 0, 1, 1)->appendScale(2, std::nan(""));
    SVG::Gradient wide = twoStops(1, Qt::red, Qt::blue);
    wide.r = HUGE_VAL;
    // An infinite radius in the fill gradient removes the rectangle that uses it too, and the
    // gradient must not reach the output as "inf".
    w.addRect(0, 0, 2, 2)->setAttribute("fill", QVariant::fromValue(wide));
    w.endGroup();
    const QByteArray text = writtenText(w);
    EXPECT_FALSE(text.contains("nan")) << text.toStdString();
    EXPECT_FALSE(text.contains("inf")) << text.toStdString();
    EXPECT_EQ(elementLines(text, "rect").size(), 1);
    EXPECT_TRUE(elementLines(text, "circle").isEmpty());
    EXPECT_TRUE(elementLines(text, "path").isEmpty());
}

TEST(SvgOutputSerialization, CancelStopsAfterTheAttributeWhereItIsSeen)
{
    SvgWriter w;
    w.beginDocument();
    w.addRect(1, 2, 3, 4);
    w.endGroup();
    OrvikTest::CancelAfter progress(2);
    // Kept outside the try block so that the bytes written before the exception can still be
    // examined.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        w.write(&out, &progress);
        // Without this a write that ignored the cancel would reach the end of the block and skip
        // the message check unnoticed.
        ADD_FAILURE() << "no cancel";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), "Canceled by user");
    }
    // height, width, then the cancel is seen after x.
    EXPECT_TRUE(out.data().endsWith("<rect height=\"4\" width=\"3\" x=\"1\"")) << out.data().toStdString();
}

// Takes three bytes of every write: a full disk.
struct ShortDevice : QIODevice {
    // Opens itself, because QIODevice::write refuses a device that is not open and would never
    // call writeData.
    ShortDevice() { open(QIODevice::WriteOnly); }
    qint64 readData(char*, qint64) override { return -1; }
    // Returns the number of bytes taken, which QIODevice::write passes on. A piece of up to three
    // bytes succeeds in full; a longer one comes back short without being reported as -1, so the
    // writer must compare counts and not just look for a negative result.
    qint64 writeData(const char* data, qint64 n) override
    {
        const qint64 taken = std::min<qint64>(n, 3);
        written.append(data, int(taken));
        return taken;
    }
    QByteArray written;
};

TEST(SvgOutputSerialization, ShortWritesAreWriteErrors)
{
    SvgWriter w;
    w.beginDocument();
    // Nothing but the bare root is needed: its output already holds pieces longer than three
    // bytes.
    w.endGroup();
    ShortDevice device;
    try {
        w.write(&device, nullptr);
        ADD_FAILURE() << "a short write passed";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), "Write error!");
    }
}

} // namespace
