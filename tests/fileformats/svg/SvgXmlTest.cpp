// The byte-level XML reader and its node model: what becomes a node, what
// stays in the file, and how malformed or hostile input ends.

#include "SvgTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace SvgTest;
using Orvik::Document::FileFormat::SVG::FileDataRef;

// Text and comment nodes have no name and show up as empty strings, so one list comparison checks
// the number, the order and roughly the kind of the direct children.
QList<QByteArray> childNames(const std::shared_ptr<XmlData>& node)
{
    QList<QByteArray> names;
    for (int i = 0; i < node->childCount(); ++i)
        names.append(node->childAt(i)->name());
    return names;
}

TEST(SvgXmlReader, DocumentLevelNodesInOrder)
{
    // The entity value holds a '>' inside quotes and the subset has a ']' before the real end, so
    // a reader that stopped at the first '>' would cut the DOCTYPE short. The line feeds between
    // the nodes must not become text nodes.
    Reader r("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" [ <!ENTITY e \"a > b\"> ]>\n"
             "<!-- note -->\n<svg/>");
    const auto doc = r->readXmlDocument();
    EXPECT_EQ(doc->name(), "/");
    ASSERT_EQ(childNames(doc), (QList<QByteArray>{"XMLDecl", "DOCTYPE", "", "svg"}));
    const auto decl = doc->childAt(0);
    EXPECT_EQ(decl->attribute("version").toDouble(), 1.0);
    EXPECT_EQ(decl->attribute("encoding").toByteArray(), "UTF-8");
    EXPECT_EQ(r->valueBytes(doc->childAt(2)->value()), " note ");
}

TEST(SvgXmlReader, LongValuesStayInTheFile)
{
    // The two lengths sit on either side of the limit: 256 bytes are still copied into the
    // attribute, 257 become an offset and a length into the file.
    const QByteArray v256(256, 'a'), v257(257, 'b');
    Reader r("<svg a='" + v256 + "' b=\"" + v257 + "\"/>");
    const auto svg = r->readXmlDocument()->child("svg");
    EXPECT_EQ(svg->attribute("a").userType(), int(QMetaType::QByteArray));
    EXPECT_EQ(svg->attribute("a").toByteArray(), v256);
    const QVariant b = svg->attribute("b");
    ASSERT_TRUE(SVG::holdsFileDataRef(b));
    // The offset is that of the first byte after the opening quote: 8 bytes for the tag up to the
    // first value, 256 for the value and 5 up to the second one make 269.
    EXPECT_EQ(b.value<FileDataRef>().first, 269);
    EXPECT_EQ(b.value<FileDataRef>().second, 257);
    // A reference does not convert to bytes by itself, so code that calls toByteArray on a long
    // value sees it as empty; valueBytes handles both forms.
    EXPECT_TRUE(b.toByteArray().isEmpty());
    EXPECT_EQ(r->valueBytes(b), v257);
    // A reference reads only within the file: to its last byte, never past it.
    const qint64 size = r.buffer.size();
    EXPECT_EQ(r->valueBytes(QVariant::fromValue(FileDataRef{269, size - 269})), r.buffer.data().mid(269));
    // One byte too many gives nothing at all, not the part that would still fit.
    EXPECT_TRUE(r->valueBytes(QVariant::fromValue(FileDataRef{269, size - 268})).isEmpty());
    EXPECT_TRUE(r->valueBytes(QVariant::fromValue(FileDataRef{size + 1, 0})).isEmpty());
}

TEST(SvgXmlReader, QuotesSpacesAndEmptyElements)
{
    // A value ends only at the kind of quote that opened it, so the other kind is plain content.
    // Entities stay undecoded in the node; valueText is what decodes them.
    Reader r("<svg a='say \"hi\"' b=\"it's\" c='&amp;'><g>\n  <rect /></g></svg>");
    const auto svg = r->readXmlDocument()->child("svg");
    EXPECT_EQ(svg->attribute("a").toByteArray(), "say \"hi\"");
    EXPECT_EQ(svg->attribute("b").toByteArray(), "it's");
    EXPECT_EQ(svg->attribute("c").toByteArray(), "&amp;");
    const auto g = svg->child("g");
    ASSERT_EQ(childNames(g), (QList<QByteArray>{"", "rect"}));
    // The line feed is skipped, the two spaces are text.
    EXPECT_EQ(r->valueBytes(g->childAt(0)->value()), "  ");
}

TEST(SvgXmlReader, ByteOrderMarkIsTextBeforeTheDeclaration)
{
    Reader r("\xEF\xBB\xBF<?xml version='1.0'?><svg/>");
    const auto doc = r->readXmlDocument();
    // The mark must not hide the declaration that follows: it becomes a text child and XMLDecl is
    // still recognised after it.
    ASSERT_EQ(childNames(doc), (QList<QByteArray>{"", "XMLDecl", "svg"}));
    EXPECT_EQ(r->valueBytes(doc->childAt(0)->value()), "\xEF\xBB\xBF");
}

TEST(SvgXmlReader, StrayEndTagEndsChildrenThenOwnEndTagIsFound)
{
    // The unmatched end tag stops the reading of g's children, so circle is passed over in the
    // search for g's own end tag. After that, path is read as a child of svg again.
    Reader r("<svg><g><rect/></x><circle/></g><path/></svg>");
    const auto svg = r->readXmlDocument()->child("svg");
    ASSERT_EQ(childNames(svg), (QList<QByteArray>{"g", "path"}));
    EXPECT_EQ(childNames(svg->child("g")), (QList<QByteArray>{"rect"}));
}

TEST(SvgXmlReader, ShortCommentAndTerminatorsWithPartialMatches)
{
    // Extra dashes or brackets come right before the terminators. After "x-" the scan has to find
    // "-->" starting at the second dash, and after "a]]" it has to find "]]>" in the last three
    // bytes; restarting after a failed match without stepping back would miss both.
    Reader r("<svg><!-- a --><g/><!--x--->"
             "<![CDATA[a]]]]><rect/></svg>");
    const auto svg = r->readXmlDocument()->child("svg");
    ASSERT_EQ(childNames(svg), (QList<QByteArray>{"", "g", "", "CDATA", "rect"}));
    const QVariant comment = svg->childAt(0)->value();
    // Comment content is a file reference even at three bytes; the 256-byte limit seen with
    // attributes does not apply to it.
    EXPECT_EQ(comment.value<FileDataRef>().second, 3);
    EXPECT_EQ(r->valueBytes(comment), " a ");
    EXPECT_EQ(r->valueBytes(svg->childAt(2)->value()), "x-");
    // The CDATA node carries its text in a child, not in its own value.
    EXPECT_EQ(r->valueBytes(svg->childAt(3)->childAt(0)->value()), "a]]");
}

TEST(SvgXmlReader, ProcessingInstructionsAreSkippedNotTheEndOfTheDocument)
{
    // The stylesheet instruction starts with the same five characters as the declaration, so the
    // reader has to look further to avoid a second XMLDecl.
    Reader r(
        "<?xml version='1.0'?>\n<?xml-stylesheet href='a.css' type='text/css'?>\n<!ELEMENT x ANY>\n<svg/>");
    const auto doc = r->readXmlDocument();
    EXPECT_EQ(childNames(doc), (QList<QByteArray>{"XMLDecl", "svg"}));
}

TEST(SvgXmlReader, IdsRegisterAndLaterOnesWin)
{
    // At 300 bytes the id is over the limit for copied values and is held as a file reference.
    const QByteArray longId(300, 'i');
    Reader r("<svg><g id='a'/><rect id='a'/><circle id='" + longId + "'/></svg>");
    // The returned tree is not needed: ids are registered in elementsById while the document is
    // read.
    r->readXmlDocument();
    ASSERT_EQ(r->elementsById.count("a"), 1u);
    EXPECT_EQ(r->elementsById["a"]->name(), "rect");
    // A long id is read from the file, not registered as empty.
    ASSERT_EQ(r->elementsById.count(longId), 1u);
    EXPECT_EQ(r->elementsById.count(""), 0u);
}

TEST(SvgXmlReader, Utf16InputIsReadAsUtf8)
{
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><svg width=\"10\" height=\"20\">"
                       "<text id=\"t\">caf\u00e9</text></svg>");
    for (bool big : {false, true}) {
        // The byte order mark comes first, since it tells the two byte orders apart; the
        // declaration says UTF-16 in both cases.
        QByteArray bytes = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            // The accented letter U+00E9 becomes 00 E9 in big-endian and E9 00 in little-endian
            // order. All characters of the text fit in one UTF-16 unit, so no surrogate pairs
            // arise.
            bytes.append(big ? hi : lo).append(big ? lo : hi);
        }
        Reader r(bytes);
        r->readDocument();
        EXPECT_EQ(r->encoding, 2);
        EXPECT_EQ(r->width, 10u);
        EXPECT_EQ(r->height, 20u);
        const auto t = r->elementsById.at("t");
        EXPECT_EQ(r->valueText(t->childAt(0)->value()), QStringLiteral("caf\u00e9"));
    }
}

TEST(SvgXmlReader, ValueTextDecodesPredefinedEntitiesAndCharacterReferences)
{
    // A reference that names no allowed character stays in the text as written: an unknown entity,
    // code 0 and the surrogate D800. In the second value 1114111 is 10FFFF in decimal, so the
    // first two references give the same four UTF-8 bytes, and E000 is the first code point after
    // the surrogates.
    Reader r("<svg a='a&amp;b &lt;&#65;&#x42;&gt; &unknown; &#0; &#xD800; &quot;&apos;'"
             " b='&#x10FFFF;&#1114111;&#x110000;&#xE000;'/>");
    const auto svg = r->readXmlDocument()->child("svg");
    EXPECT_EQ(r->valueText(svg->attribute("a")), QStringLiteral("a&b <AB> &unknown; &#0; &#xD800; \"'"));
    // The last code point XML allows is a character; one past it is not.
    EXPECT_EQ(r->valueText(svg->attribute("b")),
              QString::fromUtf8("\xF4\x8F\xBF\xBF\xF4\x8F\xBF\xBF&#x110000;\xEE\x80\x80"));
}

TEST(SvgXmlReader, HostileInputEndsWithReadErrorOrNoNode)
{
    // Each input breaks off inside a different construct, so each scanning loop has to notice the
    // end of the data itself.
    const QByteArray cases[] = {
        "<svg",     "<svg a='x",          "<svg><!-- x", "<svg><![CDATA[ x", "<!DOCTYPE svg [ <!ENTITY",
        "<svg><g>", "<?xml-stylesheet x", "<svg a="};
    for (const QByteArray& c : cases) {
        Reader r(c);
        EXPECT_THROW(r->readXmlDocument(), FileFormatError) << c.constData();
    }
    // Nesting is capped: a deep document fails instead of exhausting the stack.
    QByteArray deep;
    // These elements are not closed either, so an error would come in any case; the point is that
    // it comes as an exception before the recursion uses up the stack.
    for (int i = 0; i < 100000; ++i)
        deep += "<g>";
    Reader r("<svg>" + deep);
    EXPECT_THROW(r->readXmlDocument(), FileFormatError);
    QByteArray fine = "<svg>";
    // With the root this makes 256 open elements, a depth that must still be read, so the cap may
    // not be set lower.
    for (int i = 0; i < 255; ++i)
        fine += "<g>";
    for (int i = 0; i < 255; ++i)
        fine += "</g>";
    Reader ok(fine + "</svg>");
    EXPECT_NO_THROW(ok->readXmlDocument());
}

TEST(SvgXmlNodes, AttributeNamesInByteOrderAndChildLookups)
{
    XmlNodeData n("rect");
    // Names are added out of order and x twice. Indexing follows the sorted names, not the order
    // of insertion, and the second x replaces the first value, which leaves three attributes.
    n.setAttribute("y", QByteArray("1"));
    n.setAttribute("x", QByteArray("2"));
    n.setAttribute("width", QByteArray("3"));
    n.setAttribute("x", QByteArray("4"));
    EXPECT_EQ(n.attributeCount(), 3);
    EXPECT_EQ(n.attributeName(0), "width");
    EXPECT_EQ(n.attributeName(1), "x");
    EXPECT_EQ(n.attributeName(2), "y");
    // An index out of range on either side gives an empty name, so callers need no bounds check of
    // their own.
    EXPECT_TRUE(n.attributeName(3).isEmpty());
    EXPECT_TRUE(n.attributeName(-1).isEmpty());
    EXPECT_EQ(n.attribute("x").toByteArray(), "4");
    EXPECT_FALSE(n.value().isValid());

    XmlNodeData doc("/");
    auto first = std::make_shared<XmlNodeData>("svg");
    doc.appendChild(std::make_shared<XmlSimpleData>(QVariant(QByteArray("t"))));
    doc.appendChild(first);
    doc.appendChild(std::make_shared<XmlNodeData>("svg"));
    // Two children share the name, and the comparison is by pointer, so it proves that the first
    // one is returned and not just an equal one.
    EXPECT_EQ(doc.child("svg"), first);
    EXPECT_FALSE(doc.childAt(-1));
    EXPECT_FALSE(doc.childAt(doc.childCount()));
    // A text node has no name, attributes or children of its own.
    const auto leaf = doc.childAt(0);
    EXPECT_TRUE(leaf->name().isEmpty());
    EXPECT_EQ(leaf->childCount(), 0);
    EXPECT_EQ(leaf->attributeCount(), 0);
    EXPECT_FALSE(leaf->childAt(0));
    EXPECT_EQ(leaf->value().toByteArray(), "t");
    // The text child has an empty name, yet a lookup for the empty name must not find it.
    EXPECT_FALSE(doc.hasChild(""));
}

TEST(SvgXmlNodes, DataSources)
{
    QByteArray bytes("abcdef");
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DataSourceFile empty(&device, 2, 0);
    char c = 0;
    EXPECT_TRUE(empty.atEnd());
    EXPECT_FALSE(empty.getChar(&c));

    // The window starts at offset 2 and is 3 bytes long, so reading ends after "cde" although the
    // device still holds an "f".
    DataSourceFile file(&device, 2, 3);
    QByteArray read;
    while (file.getChar(&c))
        read.append(c);
    EXPECT_EQ(read, "cde");
    // A character can be put back even after the end was reached; the source then counts as
    // unfinished until it is read again.
    file.ungetChar('e');
    EXPECT_FALSE(file.atEnd());
    ASSERT_TRUE(file.getChar(&c));
    EXPECT_EQ(c, 'e');

    // The braces matter: with empty parentheses instead, this line would declare a function.
    DataSourceMem mem(QByteArray{});
    EXPECT_TRUE(mem.atEnd());
    EXPECT_NE(dynamic_cast<DataSourceMem*>(dataSourceFor(QVariant(12), &device).get()), nullptr);
    // An invalid variant has no content to read from, so it is refused with an exception instead
    // of giving an empty source.
    EXPECT_THROW(dataSourceFor(QVariant(), &device), FileFormatError);
    const QVariant ref = QVariant::fromValue(SVG::FileDataRef{1000, 300});
    EXPECT_EQ(ref.value<SVG::FileDataRef>().first, 1000);
    EXPECT_EQ(ref.value<SVG::FileDataRef>().second, 300);
    EXPECT_TRUE(ref.toByteArray().isEmpty());
}

} // namespace
