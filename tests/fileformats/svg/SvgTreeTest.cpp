// The element tree, style sheets, the style lookup and the document's size
// and scale, with the failures of whole documents.

#include "SvgTestSupport.h"

#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace SvgTest;
using Orvik::DPoint;
using Orvik::Detail::Matrix3x3;

// Reads the reader's document and returns its root. The parse has to come first, since it fills
// the tree as well as the reader's `definitions`, `elementsById` and size. Later calls such as
// `valueBytes` still go through the same reader.
SvgNodeData::Ptr readTree(Reader& r)
{
    r->readDocument();
    return r->rootNode;
}

// Searches depth first in document order and returns the first descendant with that name. The
// starting node itself is not compared. No match gives a null pointer, which is what the
// `EXPECT_FALSE` checks on hidden elements rely on.
SvgNodeData::Ptr firstNamed(const SvgNodeData::Ptr& node, const QByteArray& name)
{
    for (const auto& c : node->children) {
        if (c->name == name)
            return c;
        if (auto found = firstNamed(c, name))
            return found;
    }
    return {};
}

// Turns a style value into text that can be compared, `#rrggbb` without alpha. A value that holds
// no colour reads as "invalid". So does a key missing from a map read with `[]`, so where that
// difference matters the tests use `count` instead.
QByteArray colorName(const QVariant& v)
{
    const QColor c = v.value<QColor>();
    return c.isValid() ? c.name().toLatin1() : QByteArray("invalid");
}

TEST(SvgDocumentSize, SizeAndScaleTable)
{
    struct Row {
        const char* svg;
        std::uint32_t width, height;
        double scale;
    };
    // The scale is the smaller of the two ratios of size to view box, and the final size follows
    // from it: 200x50 over 100x100 gives min(2, 0.5) = 0.5, hence 50x50. In the point row 64pt is
    // 85.33 px, cut to 85, and the scale comes from that whole number, 85/64.
    const Row rows[] = {
        {"<svg width='200' height='100' viewBox='0 0 100 50'/>", 200, 100, 2},
        {"<svg width='200' height='50' viewBox='0 0 100 100'/>", 50, 50, 0.5},
        {"<svg width='64pt' height='64pt' viewBox='0 0 64 64'/>", 85, 85, 85.0 / 64},
        {"<svg width='30' height='40'/>", 30, 40, 1},
        {"<svg viewBox='0,0,120,60'/>", 120, 60, 1},
        // A view box's fractional sides are cut, never rounded up.
        {"<svg viewBox='0 0 120.7 60.5'/>", 120, 60, 1},
        // A view box without height is no view box.
        {"<svg width='30' height='40' viewBox='0 0 100 0'/>", 30, 40, 1},
    };
    for (const Row& row : rows) {
        Reader r(row.svg);
        r->readDocument();
        EXPECT_EQ(r->width, row.width) << row.svg;
        EXPECT_EQ(r->height, row.height) << row.svg;
        EXPECT_DOUBLE_EQ(r->scale, row.scale) << row.svg;
    }
    // The root's transform takes the scale after the view-box origin.
    Reader r("<svg width='200' height='100' viewBox='10 10 100 50'/>");
    // With a scale of 2 the view-box origin (10, 10) lands on (0, 0), and x = 110 on (110 - 10) *
    // 2 = 200. Scaling before moving the origin would give 210 instead.
    const auto root = readTree(r);
    const DPoint p = root->transform.map({10, 10});
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_DOUBLE_EQ(root->transform.map({110, 60}).x, 200);
}

// Checks the message for a whole document, where an empty message means it was read. The root must
// be named exactly `svg`: a prefixed name, or an `svg` below another root, counts as missing.
TEST(SvgDocumentSize, ErrorsOfWholeDocuments)
{
    // Every `<g>` is closed again, so the markup is well formed and only its depth of 100000 can
    // make the row fail. An empty `svg` of the same size passes in the second row, so the lack of
    // content is not the cause.
    QByteArray deep = "<svg width='5' height='5'>";
    for (int i = 0; i < 100000; ++i)
        deep += "<g>";
    for (int i = 0; i < 100000; ++i)
        deep += "</g>";
    deep += "</svg>";
    // This local hides the helper function of the same name, which is why the loop below has to
    // call it as `SvgTest::readError`.
    const QString readError = "Read error!";
    const struct {
        QByteArray svg;
        QString message;
    } rows[] = {
        {"<?xml version='1.0' encoding='Shift_JIS'?><svg/>", "Unsupported encoding: Shift_JIS"},
        {"<?xml version='1.0' encoding='utf-8'?><svg width='5' height='5'/>", ""},
        {"<svg:svg xmlns:svg='http://www.w3.org/2000/svg'/>", "Missing 'svg' section!"},
        {"<x><svg/></x>", "Missing 'svg' section!"},
        {"<svg width='5' height='5'><g", readError},
        {"<svg width='-5' height='5'/>", readError},
        {"<svg width='NaN' height='5'/>", readError},
        {"<svg width='inf' height='5'/>", readError},
        {"<svg width='0' height='5' viewBox='0 0 0 5'/>", readError},
        {"<svg width='0' height='5' viewBox='0 0 10 5'/>", readError},
        {"<svg width='5' height='5' display='none'/>", readError},
        {deep, readError},
        {"<svg width='1e9' height='5'/>", "Image is too large!"},
        {"<svg width='60000' height='60000'/>", "Image is too large!"},
        {"<svg width='5' height='5' viewBox='0 0 1e300 1'/>", readError},
    };
    // The nested document is about 700 KB long, so a failure prints only the first 80 bytes of a
    // row.
    for (const auto& row : rows)
        EXPECT_EQ(SvgTest::readError(row.svg), row.message) << row.svg.left(80).constData();
}

// The same kinds of failure, seen through the file format's own entry point. It is stricter than
// the parser alone: a document that parses but yields no layers is an error here.
TEST(SvgDocumentSize, FormatEntryMessages)
{
    // One format object serves all the rows and the checks after them, so each failure has to
    // replace the message left by the one before. `CheckFile` must likewise overwrite the last
    // row's "Read error!".
    FileFormatSVG format;
    const struct {
        QByteArray bytes;
        QString message;
    } rows[] = {
        {"", "Bad File Format"},
        {"\x01\x02\xff garbage", "Bad File Format"},
        {"<?xml version='1.0' encoding='Shift_JIS'?><svg/>", "Unsupported encoding: Shift_JIS"},
        {"<svg:svg xmlns:svg='x'/>", "Missing 'svg' section!"},
        {"<svg width='-5' height='5'/>", "Read error!"},
        {"<svg width='1e9' height='5'/>", "Image is too large!"},
        // Nothing drawable: no layers come from the tree.
        {"<svg width='5' height='5'><g><title>t</title></g><defs><rect id='r' width='5'/></defs></svg>",
         "Read error!"},
    };
    for (const auto& row : rows) {
        QBuffer device;
        // `QBuffer` takes new data only while it is closed, so the buffer is filled first and
        // handed to `LoadData` unopened.
        device.setData(row.bytes);
        Orvik::Document::DocumentList documents;
        EXPECT_FALSE(format.LoadData(&device, &documents, nullptr));
        EXPECT_EQ(format.m_LastError, row.message) << row.bytes.constData();
        // A failed load must leave no half-built document behind in the list.
        EXPECT_EQ(documents.current(), nullptr);
    }
    QFile missing(QStringLiteral("/nonexistent/none.svg"));
    EXPECT_FALSE(format.CheckFile(&missing));
    EXPECT_EQ(format.m_LastError, "Can not open file");
    EXPECT_EQ(format.GetFormatId(), 9);
    EXPECT_STREQ(format.GetDefaultExtension(), "svg");
    EXPECT_EQ(format.GetFeatures(), 0xC7u);
}

// Loads prefixes of one document that touches many parts of the syntax: a DOCTYPE with an entity,
// CDATA, a comment, a gradient and text. A prefix has to fail with one of the known messages.
TEST(SvgDocumentSize, TruncatedFilesFailCleanly)
{
    const QByteArray file =
        "<?xml version='1.0'?>\n<!DOCTYPE svg [ <!ENTITY a 'x'> ]>\n"
        "<svg width='100' height='50' viewBox='0 0 100 50'>\n"
        "<style><![CDATA[ rect.a { fill: red } #b { stroke: blue } ]]></style>\n"
        "<defs><linearGradient id='g'><stop offset='0'/></linearGradient></defs>\n"
        "<!-- comment --><g transform='translate(1,2) rotate(30)' style='fill:green'>\n"
        "<rect class='a' id='b' x='1' y='2' width='3' height='4'/><text>t&amp;</text></g>\n"
        "</svg>\n";
    // The list limits which messages may appear without tying one to a given cut, so a cut may
    // move to another place in the text. The empty entry is there for prefixes that the parser
    // alone accepts.
    const QStringList allowed = {"", "Read error!", "Missing 'svg' section!", "Bad File Format"};
    // The step of 97 starts with empty input and then stops inside the root's start tag, within
    // the `viewBox` value. The loop ends before the full length, so the whole file is never loaded
    // and `EXPECT_FALSE` can hold for each pass.
    for (int cut = 0; cut < file.size(); cut += 97) {
        // A new format for each cut, so that a message cannot be left over from the previous one.
        FileFormatSVG format;
        QBuffer device;
        device.setData(file.left(cut));
        Orvik::Document::DocumentList documents;
        EXPECT_FALSE(format.LoadData(&device, &documents, nullptr));
        EXPECT_TRUE(allowed.contains(format.m_LastError)) << cut << " " << format.m_LastError.toStdString();
        EXPECT_TRUE(allowed.contains(SvgTest::readError(file.left(cut)))) << cut;
    }
}

TEST(SvgElementTree, HiddenGroupStillRegistersItsDefinitions)
{
    Reader r("<svg width='5' height='5'><g display='none'><defs><rect id='d'/></defs><rect id='x'/></g>"
             "<g style='display:none'><circle/></g></svg>");
    const auto root = readTree(r);
    // Hidden by the attribute and by the style declaration alike.
    EXPECT_EQ(root->children.size(), 0u);
    // The rectangle in `defs` is registered although its group is hidden, so references to it can
    // still be resolved. Neither it nor the hidden `x` becomes a node of the tree, which is why
    // the search below finds no `rect`.
    EXPECT_EQ(r->definitions.count("d"), 1u);
    EXPECT_FALSE(firstNamed(root, "rect"));
    EXPECT_FALSE(firstNamed(root, "circle"));
}

TEST(SvgElementTree, NestedSvgTextAndUnknownElements)
{
    Reader r("<svg width='5' height='5'>a<svg x='10' y='20' viewBox='5 5 100 50'/>b<foo><bar/></foo>"
             "<svg x='50%' viewBox='0 0 0 5'/><metadata><x/></metadata><defs/><defs><rect/></defs></svg>");
    const auto root = readTree(r);
    QList<QByteArray> names;
    for (const auto& c : root->children)
        names.append(c->name);
    // Text becomes a child with an empty name, and an unknown element such as `foo` is kept with
    // its children. `metadata` and both `defs` leave no node, so the indexes below count only
    // these five.
    EXPECT_EQ(names, (QList<QByteArray>{"", "svg", "", "foo", "svg"}));
    EXPECT_EQ(r->valueBytes(root->children[0]->text), "a");
    // A nested `svg` moves its content by its position less the view-box origin: (10 - 5, 20 - 5)
    // = (5, 15). The last child's view box has no width, so only its `x` counts.
    EXPECT_EQ(root->children[1]->transform, Matrix3x3::translation(5, 15));
    // 50% of the page's width.
    EXPECT_EQ(root->children[4]->transform, Matrix3x3::translation(2.5, 0));
    EXPECT_EQ(root->children[3]->children[0]->name, "bar");
    // The child refers to its parent by plain address, so a parent must outlive any lookup that
    // climbs from its child.
    EXPECT_EQ(root->children[1]->parent, root.get());
}

// Values of 280 bytes and more must be read in full. The padding leaves the results unchanged:
// `scale(1)` is the identity, extra blanks between class names add no classes, and a `display`
// made of 300 blanks does not hide the element.
TEST(SvgElementTree, LongTransformIdAndClassAreRead)
{
    QByteArray transform = "translate(3,4)";
    while (transform.size() < 300)
        transform += " scale(1)";
    QByteArray cls = "big";
    while (cls.size() < 300)
        cls += "                    ";
    cls += "x";
    const QByteArray id(280, 'k');
    Reader r("<svg width='5' height='5'><rect id='" + id + "' class='" + cls + "' transform='" + transform +
             "' display='" + QByteArray(300, ' ') + "'/></svg>");
    const auto root = readTree(r);
    // An assert, because the next line indexes the list and would read past its end if the
    // rectangle had been dropped.
    ASSERT_EQ(root->children.size(), 1u);
    const auto rect = root->children[0];
    EXPECT_EQ(rect->id, id);
    EXPECT_EQ(rect->classes, (QList<QByteArray>{"big", "x"}));
    EXPECT_EQ(rect->transform, Matrix3x3::translation(3, 4));
}

TEST(SvgElementTree, AttributesRoutedByName)
{
    Reader r(
        "<svg width='5' height='5'><circle fill='red' cy='2' cx='1' d='M0 0' offset='0.25' points='1,2 3 4'"
        " stroke-dasharray='1 2' display='inline' x='abc'/><path d='M 0 0'/></svg>");
    const auto root = readTree(r);
    const auto circle = root->children[0];
    // The keys come out sorted, not in source order (`cy` stands before `cx` in the markup), so
    // the expected list is alphabetical. `fill` is absent because it is routed to
    // `styleAttributes`.
    QList<QByteArray> keys;
    for (const auto& [k, v] : circle->attributes)
        keys.append(k);
    EXPECT_EQ(keys,
              (QList<QByteArray>{"cx", "cy", "d", "display", "offset", "points", "stroke-dasharray", "x"}));
    EXPECT_EQ(circle->attributes["cx"].value<SVG::Length>().value, 1);
    // A plain fraction is stored as a percentage, 0.25 as 25, so code that uses stops has only one
    // form to handle.
    EXPECT_EQ(circle->attributes["offset"].value<SVG::Length>().unit, SVG::UnitPercent);
    EXPECT_EQ(circle->attributes["offset"].value<SVG::Length>().value, 25);
    // Commas and blanks both separate numbers, and the points stay a flat list: two pairs give
    // four entries.
    EXPECT_EQ(circle->attributes["points"].toList().size(), 4);
    EXPECT_EQ(circle->attributes["stroke-dasharray"].toByteArray(), "1 2");
    // The key list above has already shown that `x` is present. Its unreadable value is stored as
    // an invalid variant, not left out.
    EXPECT_FALSE(circle->attributes["x"].isValid());
    EXPECT_EQ(colorName(circle->styleAttributes["fill"]), "#ff0000");
    // Path data is read on path elements only.
    EXPECT_EQ(root->children[1]->attributes["d"].toList().size(), 1);
}

// `parseAttribute` is called directly here, without reading the document first.
TEST(SvgElementTree, AttributeDispatchOnEmptyNodeAndTransformValue)
{
    Reader r("<svg/>");
    auto node = std::make_shared<SvgNodeData>("g");
    // A null node has to be tolerated. There is no result to check, only that the call returns.
    r->parseAttribute(nullptr, "fill", QByteArray("red"));
    r->parseAttribute(node, "transform", QByteArray("translate(1,2)"));
    EXPECT_EQ(node->transform, Matrix3x3::translation(1, 2));
    EXPECT_TRUE(node->styleAttributes.empty());
    r->parseAttribute(node, "letter-spacing", QByteArray("normal"));
    // The count is asserted before `[]` is used, since `[]` would create the entry and hide a
    // missing one. `normal` is therefore stored as a present key with an invalid value, which
    // differs from no entry.
    ASSERT_EQ(node->styleAttributes.count("letter-spacing"), 1u);
    EXPECT_FALSE(node->styleAttributes["letter-spacing"].isValid());
    r->parseAttribute(node, "offset", QByteArray("abc"));
    EXPECT_EQ(node->attributes.count("offset"), 1u);
    EXPECT_FALSE(node->attributes["offset"].isValid());
}

TEST(SvgStyleSheets, SelectorMatchAndWeightTable)
{
    SvgNodeData rect("rect");
    rect.id = "logo";
    // Runs of blanks and tabs separate the names, so this adds two classes and no empty one.
    rect.addClasses("big  \t x");
    SvgNodeData ab("p");
    ab.id = "a";
    ab.classes = {"ab", "b"};
    // The weight is worked out from the selector's text alone, so selectors that do not match have
    // one too. An id counts 100, a class 10 and an element name 0, so `p#a.b` weighs 110. The
    // empty selector weighs 1000, above the others in the table.
    const struct {
        const SvgNodeData* node;
        const char* selector;
        bool matches;
        int weight;
    } rows[] = {
        {&rect, "rect", true, 0},      {&rect, "*", true, 0},         {&rect, "", true, 1000},
        {&rect, "#logo", true, 100},   {&rect, "rect.big", true, 10}, {&rect, ".x", true, 10},
        {&rect, "circle", false, 0},   {&rect, "a:hover", false, 10}, {&ab, "p#a.b", true, 110},
        {&ab, ".a.b", true, 20},       {&rect, "#", true, 0},         {&ab, "#a.b", true, 110},
        {&rect, "g > rect", false, 0}, {&rect, ".small", false, 10}, {&ab, ".a", false, 10},
    };
    EXPECT_EQ(rect.classes, (QList<QByteArray>{"big", "x"}));
    for (const auto& row : rows) {
        EXPECT_EQ(selectorMatches(*row.node, row.selector), row.matches) << row.selector;
        EXPECT_EQ(selectorSpecificity(row.selector), row.weight) << row.selector;
    }
}

TEST(SvgStyleSheets, WeightsAndOrderDecide)
{
    Reader r("<svg width='5' height='5'><style>rect { fill: red } #r { fill: blue } rect { fill: green }\n"
             "* { stroke: black } g rect, circle { stroke-width: 3 }</style>"
             "<rect id='r'/><rect/><rect id='r2' style='fill:yellow;stroke' fill='white'/><circle/></svg>");
    const auto root = readTree(r);
    ASSERT_EQ(root->children.size(), 4u);
    // The id rule weighs 100 and beats the later `rect` rule, which weighs 0. For the plain
    // rectangle the two `rect` rules weigh the same, so the later green one wins.
    EXPECT_EQ(colorName(root->children[0]->declaredStyle["fill"]), "#0000ff");
    EXPECT_EQ(colorName(root->children[1]->declaredStyle["fill"]), "#008000");
    // The element's own style beats the sheet, and the `fill` attribute does not enter
    // `declaredStyle`. The bare `stroke` has no value, yet it still replaces the black set by the
    // `*` rule.
    EXPECT_EQ(colorName(root->children[2]->declaredStyle["fill"]), "#ffff00");
    EXPECT_EQ(colorName(root->children[2]->declaredStyle["stroke"]), "invalid");
    EXPECT_EQ(colorName(root->children[3]->declaredStyle["stroke"]), "#000000");
    // Read as a length, as the attribute would be.
    EXPECT_EQ(root->children[3]->declaredStyle["stroke-width"].value<SVG::Length>().value, 3);
    // The sheet stands inside the root and still styles it, so the root's style has to be settled
    // after its `style` child has been read.
    EXPECT_EQ(colorName(root->declaredStyle["stroke"]), "#000000");
}

TEST(SvgStyleSheets, SheetsThatEndEarlyAndCData)
{
    const auto rulesOf = [](const QByteArray& text) {
        DataSourceMem source(text);
        SvgCssParser parser(&source);
        return parser.parse();
    };
    // Each of these three sheets yields no rules at all, even though a plain `fill: red` is part
    // of it. Callers must therefore expect an empty list from text that is not empty.
    EXPECT_TRUE(rulesOf("/* c */ rect { fill: red }").isEmpty());
    EXPECT_TRUE(rulesOf("rect { fill: red; stroke-width: 50% }").isEmpty());
    EXPECT_TRUE(rulesOf("rect { fill: red; stroke: 1px !important }").isEmpty());
    const SvgStyleRules fonts = rulesOf("a, b { font-family: Times New Roman, serif; fill:red } c { }");
    // A selector list becomes one rule for each selector, with the declarations repeated, while
    // `c` has none and gives no rule. In the value the blank after the comma goes and the blanks
    // inside the font name stay.
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_EQ(fonts[1].selector, "b");
    EXPECT_EQ(fonts[0].declarations[0], SvgDeclaration("font-family", "Times New Roman,serif"));
    // Quotes belong to values.
    const SvgStyleRules quoted = rulesOf("text { font-family: 'DejaVu Sans', \"A\"; fill: red }");
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(quoted[0].declarations,
              (SvgDeclarations{{"font-family", "'DejaVu Sans',\"A\""}, {"fill", "red"}}));

    // The attribute is cut at each semicolon and empty pieces are kept as pairs of empty strings.
    // A doubled or trailing semicolon thus adds a pair, four here, and code that walks the list
    // has to cope with an empty name.
    const auto declarations = parseStyleAttribute("fill:red;;stroke:blue;");
    EXPECT_EQ(declarations, (SvgDeclarations{{"fill", "red"}, {"", ""}, {"stroke", "blue"}, {"", ""}}));
    EXPECT_EQ(parseStyleAttribute("fill:url(data:x)")[0].second, "x)");

    // Both rules weigh the same, so the later red one would win if both were used. Blue shows that
    // the text after the CDATA section is not taken, and that the line break before it does not
    // stand in for the sheet.
    Reader r("<svg width='5' height='5'><style>\n<![CDATA[ rect { fill: blue } ]]>rect { fill: red }</style>"
             "<rect/></svg>");
    const auto root = readTree(r);
    EXPECT_EQ(colorName(root->children[0]->declaredStyle["fill"]), "#0000ff");
}

// A sheet inside `defs` goes on applying after its group has closed, so it also colours the next
// rectangle at root level. A sheet placed directly in a group ends with that group: the last
// circle gets no `fill` entry at all.
TEST(SvgStyleSheets, DefsStyleReachesLaterSiblingsOwnStyleOnlyDescendants)
{
    Reader r("<svg width='5' height='5'><g><defs><style>rect { fill: red }</style></defs><rect/></g><rect/>"
             "<g><style>circle { fill: blue }</style><circle/></g><circle/></svg>");
    const auto root = readTree(r);
    EXPECT_EQ(colorName(root->children[0]->children[0]->declaredStyle["fill"]), "#ff0000");
    EXPECT_EQ(colorName(root->children[1]->declaredStyle["fill"]), "#ff0000");
    EXPECT_EQ(colorName(root->children[2]->children[0]->declaredStyle["fill"]), "#0000ff");
    EXPECT_EQ(root->children[3]->declaredStyle.count("fill"), 0u);
}

TEST(SvgStyleLookup, PrecedenceAndInheritance)
{
    Reader r("<svg width='5' height='5'>"
             "<g style='fill:red'><rect fill='blue'/></g>"
             "<g fill='red'><rect fill='blue'/><rect/></g>"
             "<g opacity='0.5'><g><rect/></g></g>"
             "<rect letter-spacing='normal'/><rect/>"
             "<g style='font-style:italic'><text font-style='normal'/><text/></g>"
             "<g style='font-size:10px'><text font-size='40px'/><text/></g>"
             "<g font-size='20px'><g font-size='larger'><text/><g><text/></g></g></g></svg>");
    const auto root = readTree(r);
    const auto& c = root->children;
    // What an ancestor declares is only inherited: the element's own attribute wins.
    EXPECT_EQ(colorName(c[0]->children[0]->styleProperty("fill")), "#0000ff");
    EXPECT_EQ(colorName(c[1]->children[0]->styleProperty("fill")), "#0000ff");
    EXPECT_EQ(colorName(c[1]->children[1]->styleProperty("fill")), "#ff0000");
    // The value is found two levels up, past a group that does not set it.
    EXPECT_EQ(c[2]->children[0]->children[0]->styleProperty("opacity").toDouble(), 0.5);
    EXPECT_FALSE(c[3]->styleProperty("letter-spacing").isValid());
    const auto plain = c[4];
    // With nothing set on the element or its ancestors the defaults apply: black fill, no stroke
    // colour, a stroke width of 1 and a font size of 1/6 inch, which is 16 px at 96 dpi.
    EXPECT_EQ(colorName(plain->styleProperty("fill")), "#000000");
    EXPECT_EQ(colorName(plain->styleProperty("stroke")), "invalid");
    EXPECT_EQ(plain->styleProperty("stroke-width"), QVariant(1));
    EXPECT_EQ(plain->styleProperty("font-size").value<SVG::Length>().value, 1.0 / 6);
    EXPECT_FALSE(plain->styleProperty("stroke-dasharray").isValid());
    EXPECT_EQ(colorName(SvgNodeData::styleProperty(nullptr, "fill")), "#000000");
    EXPECT_EQ(c[5]->children[0]->fontStyle(), 0);
    EXPECT_EQ(c[5]->children[1]->fontStyle(), 1);
    // Joins unit and value in one string, so that a mismatch shows both. Unit 1 is the pixel, so
    // 40px reads as "1:40".
    const auto sizeOf = [](const SvgNodeData::Ptr& n) {
        const auto l = n->fontSize().value<SVG::Length>();
        return QString("%1:%2").arg(l.unit).arg(l.value);
    };
    EXPECT_EQ(sizeOf(c[6]->children[0]), "1:40");
    EXPECT_EQ(sizeOf(c[6]->children[1]), "1:10");
    // A relative size applies once, where it is given (20 px × 1.2 at every depth below).
    EXPECT_EQ(sizeOf(c[7]->children[0]->children[0]), "1:24");
    EXPECT_EQ(sizeOf(c[7]->children[0]->children[1]->children[0]), "1:24");
}

TEST(SvgTransforms, AccumulatedTransformOfNestedGroups)
{
    Reader r("<svg width='5' height='5'><g transform='translate(5,0)'><g transform='scale(2)'/></g></svg>");
    const auto root = readTree(r);
    // The inner transform acts first: (1, 0) is scaled to (2, 0) and then moved to (7, 0). The
    // opposite order would give 12.
    const DPoint p = root->children[0]->children[0]->accumulatedTransform().map({1, 0});
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_TRUE(SvgNodeData::accumulatedTransform(nullptr).isIdentity());
}

TEST(SvgFonts, ResolverTables)
{
    const auto size = [](const SvgNodeData& n) { return n.fontSize().value<SVG::Length>(); };
    SvgNodeData rootNode("svg");
    EXPECT_EQ(size(rootNode).unit, SVG::UnitInch);
    EXPECT_DOUBLE_EQ(size(rootNode).value, 1.0 / 6);
    EXPECT_EQ(rootNode.fontStretch(), 5);
    EXPECT_EQ(rootNode.fontStyle(), 0);
    EXPECT_EQ(rootNode.fontWeight(), 400);

    // A null parent value leaves the parent without a size, so relative words start from the
    // default: `larger` gives 1/6 * 1.2 = 0.2 inch. `larger` and `smaller` keep the parent's unit,
    // as 2em becomes 2 / 1.2 em, and a percentage is returned as it stands.
    const struct {
        const char* parentValue;
        const char* value;
        double unit, size;
    } sizes[] = {
        {nullptr, "20px", 1, 20},       {nullptr, "150%", 3, 150},  {"20px", "larger", 1, 24},
        {nullptr, "larger", 2, 0.2},    {"20px", "inherit", 1, 20}, {nullptr, "medium", 2, 0.16667},
        {"2em", "smaller", 4, 2 / 1.2},
    };
    for (const auto& row : sizes) {
        // The nodes are built by hand with raw text as values, so the resolver has to parse the
        // text itself. The parent is held until the end of the pass because the child does not own
        // it.
        auto parent = std::make_shared<SvgNodeData>("g");
        if (row.parentValue)
            parent->styleAttributes["font-size"] = QByteArray(row.parentValue);
        auto child = std::make_shared<SvgNodeData>("text");
        child->styleAttributes["font-size"] = QByteArray(row.value);
        parent->appendChild(child);
        EXPECT_EQ(size(*child).unit, row.unit) << row.value;
        EXPECT_DOUBLE_EQ(size(*child).value, row.size) << row.value;
    }

    // Numbers are rounded to the nearest hundred with halves going up (450 to 500, 449 to 400),
    // then kept within 100 to 900. `bolder` adds 100 to the inherited weight, `lighter` stops at
    // 100, and an unknown word takes the parent's weight.
    const struct {
        const char* parentValue;
        const char* value;
        int weight;
    } weights[] = {{nullptr, "550", 600},   {nullptr, "450", 500},  {nullptr, "449", 400},
                   {nullptr, "0", 100},     {nullptr, "1000", 900}, {nullptr, "bolder", 500},
                   {"100", "lighter", 100}, {"bold", "x", 700},     {nullptr, "-60", 100}};
    for (const auto& row : weights) {
        auto parent = std::make_shared<SvgNodeData>("g");
        if (row.parentValue)
            parent->styleAttributes["font-weight"] = QByteArray(row.parentValue);
        auto child = std::make_shared<SvgNodeData>("text");
        child->styleAttributes["font-weight"] = QByteArray(row.value);
        parent->appendChild(child);
        EXPECT_EQ(child->fontWeight(), row.weight) << row.value;
    }

    // Widths run up to 9 with 5 as the default. `wider` and `narrower` move one step from the
    // parent's width, and 9 stays 9. An unknown word takes the parent's width.
    const struct {
        const char* parentValue;
        const char* value;
        int stretch;
    } stretches[] = {{"ultra-expanded", "wider", 9},
                     {nullptr, "narrower", 4},
                     {nullptr, "condensed", 3},
                     {"expanded", "odd", 7}};
    for (const auto& row : stretches) {
        auto parent = std::make_shared<SvgNodeData>("g");
        if (row.parentValue)
            parent->styleAttributes["font-stretch"] = QByteArray(row.parentValue);
        auto child = std::make_shared<SvgNodeData>("text");
        child->styleAttributes["font-stretch"] = QByteArray(row.value);
        parent->appendChild(child);
        EXPECT_EQ(child->fontStretch(), row.stretch) << row.value;
    }

    // The words are case sensitive: `Italic` is not recognised, so the parent's oblique (2) is
    // used. An explicit `normal` is a value of its own and stops the parent's italic.
    const struct {
        const char* parentValue;
        const char* value;
        int style;
    } styles[] = {
        {"italic", "inherit", 1}, {"oblique", "Italic", 2}, {nullptr, "italic", 1}, {"italic", "normal", 0}};
    for (const auto& row : styles) {
        auto parent = std::make_shared<SvgNodeData>("g");
        if (row.parentValue)
            parent->styleAttributes["font-style"] = QByteArray(row.parentValue);
        auto child = std::make_shared<SvgNodeData>("text");
        child->styleAttributes["font-style"] = QByteArray(row.value);
        parent->appendChild(child);
        EXPECT_EQ(child->fontStyle(), row.style) << row.value;
    }
}

} // namespace

namespace {

TEST(SvgElementTree, CopyIsDeepWithoutDeclaredAttributesAndClasses)
{
    auto group = std::make_shared<SvgNodeData>("g");
    group->id = "a";
    group->transform = Matrix3x3::translation(1, 2);
    group->classes = {"c"};
    group->attributes["x"] = 1;
    group->declaredAttributes["y"] = 2;
    group->declaredStyle["fill"] = QColor(Qt::red);
    auto child = std::make_shared<SvgNodeData>("rect");
    group->appendChild(child);
    auto root = std::make_shared<SvgNodeData>("svg");
    // Gives the group a parent, so that the null parent of the copy below shows that the link was
    // dropped and not merely never set.
    root->appendChild(group);

    const auto copy = std::make_shared<SvgNodeData>(*group);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(copy->id, "a");
    EXPECT_EQ(copy->transform, group->transform);
    EXPECT_TRUE(copy->classes.isEmpty());
    EXPECT_TRUE(copy->declaredAttributes.empty());
    EXPECT_EQ(copy->attributes.count("x"), 1u);
    EXPECT_EQ(copy->declaredStyle.count("fill"), 1u);
    ASSERT_EQ(copy->children.size(), 1u);
    // The child must be a new node whose parent is the copy. A shared child could name only one of
    // the two groups as its parent, and lookups from it would climb into the wrong tree.
    EXPECT_NE(copy->children[0], child);
    EXPECT_EQ(copy->children[0]->parent, copy.get());
}

TEST(SvgXmlValues, TextDecodesByTheDeclaredEncoding)
{
    Reader r(
        "<?xml version='1.0' encoding='ISO-8859-1'?><svg width='1' height='1'><text id='t'>caf\xE9 &amp; "
        "</text></svg>");
    r->readDocument();
    EXPECT_EQ(r->encoding, 0);
    // The byte E9 becomes é only through the declared encoding, since alone it is not valid UTF-8.
    // The entity is resolved as well, and the blank at the end is kept.
    EXPECT_EQ(r->valueText(r->elementsById.at("t")->childAt(0)->value()), QStringLiteral("caf\u00e9 & "));
    // A value that is not a reference into the input is turned into text by the variant itself.
    EXPECT_EQ(r->valueText(QVariant(42)), QStringLiteral("42"));
    // A reference outside the input reads as nothing.
    EXPECT_TRUE(r->valueBytes(QVariant::fromValue(SVG::FileDataRef{1 << 20, 4})).isEmpty());
    EXPECT_TRUE(r->valueBytes(QVariant::fromValue(SVG::FileDataRef{-1, 4})).isEmpty());
}

} // namespace
