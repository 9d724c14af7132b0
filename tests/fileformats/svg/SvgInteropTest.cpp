// SVG as cairo (rsvg-convert, pdftocairo) and potrace write it: our XML tree
// holds the same elements in the same order, with the same attribute values
// and ids, as libxml2 reports through xmllint. A missing tool fails the test.

#include "SvgTestSupport.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace SvgTest;

// Only the input for the tools: the comparison runs on the files they write from it. It mixes
// gradient, clip, style sheet, transforms, dashes and text so that their output is varied.
const char* const kSource = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="240" height="120" viewBox="0 0 120 60">
  <defs>
    <linearGradient id="g1" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="blue"/></linearGradient>
    <clipPath id="c1"><circle cx="30" cy="30" r="25"/></clipPath>
  </defs>
  <style>rect.k { stroke: green; stroke-width: 2 }</style>
  <g transform="translate(5,5) rotate(10)" opacity="0.8">
    <rect class="k" x="0" y="0" width="50" height="30" fill="url(#g1)"/>
    <ellipse cx="80" cy="20" rx="15" ry="8" style="fill:rgb(20%,40%,60%);stroke:black"/>
  </g>
  <g clip-path="url(#c1)"><path d="M10 50 Q 30 10 50 50 T 90 50" fill="none" stroke="#123456" stroke-dasharray="3 1"/></g>
  <text x="10" y="55" font-family="DejaVu Sans" font-size="9">Ab &amp; c</text>
</svg>
)svg";

// libxml2's elements in document order, each with its attributes as
// xmllint prints them: ' name="value"', escaped, in document order. The
// debug dump gives the elements and how many attributes each has; the
// attribute values come whole from one XPath query.
struct LibxmlElement {
    QByteArray name;
    // Written as name, equals sign and quoted value, with character references decoded, and sorted
    // once filled, so the order of attributes plays no part in the comparison.
    QStringList attributes;
};

std::vector<LibxmlElement> libxmlElements(const QString& file)
{
    bool ok = false;
    const QByteArray dump = runTool("xmllint", {"--debug", file}, &ok);
    EXPECT_TRUE(ok) << "xmllint (libxml2-utils) is needed";
    std::vector<LibxmlElement> elements;
    std::vector<int> counts;
    for (const QByteArray& line : dump.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith("ELEMENT ")) {
            elements.push_back({t.mid(8), {}});
            counts.push_back(0);
        } else if (t.startsWith("ATTRIBUTE ") && !counts.empty()) {
            ++counts.back();
        }
    }
    QStringList values;
    for (const QByteArray& line : runTool("xmllint", {"--xpath", "//@*", file}, &ok).split('\n'))
        if (!line.trimmed().isEmpty())
            values.append(decodeXmlText(QString::fromUtf8(line.trimmed())));
    // Both xmllint runs go through the document in the same order, so the flat list can be dealt
    // out by the counts: with counts 3, 0 and 2 the first element takes values 0 to 2, the second
    // none and the third 3 and 4.
    int next = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (int k = 0; k < counts[i] && next < values.size(); ++k)
            elements[i].attributes.append(values[next++]);
        elements[i].attributes.sort();
    }
    // Values left over would mean that the two outputs do not belong together and that attributes
    // may have gone to the wrong elements.
    EXPECT_EQ(next, values.size());
    return elements;
}

// Appends a node before going into its children, which gives the document order of xmllint's dump.
// The declaration, document type and CDATA are named nodes in our tree but no elements to libxml2,
// so they are passed over.
void collect(const std::shared_ptr<XmlData>& node, std::vector<std::shared_ptr<XmlNodeData>>& out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        const auto child = asNode(node->childAt(i));
        if (!child || child->name() == "XMLDecl" || child->name() == "DOCTYPE" || child->name() == "CDATA")
            continue;
        out.push_back(child);
        collect(child, out);
    }
}

void compareWithLibxml(const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    QFile device(file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    SvgFileStruct reader(&device);
    const auto document = reader.readXmlDocument();
    std::vector<std::shared_ptr<XmlNodeData>> elements;
    collect(document, elements);

    const std::vector<LibxmlElement> expected = libxmlElements(file);
    // An empty or failed dump must not pass as a match of nothing with nothing. The equal sizes
    // asserted next make the shared index safe to use.
    ASSERT_GT(expected.size(), 1u);
    ASSERT_EQ(elements.size(), expected.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        ASSERT_EQ(e->name(), expected[i].name) << i;
        QStringList ours;
        for (const auto& [attribute, value] : e->attributes()) {
            // XPath does not count namespace declarations as attributes, so xmllint's list lacks
            // them and ours has to leave them out.
            if (attribute == "xmlns" || attribute.startsWith("xmlns:"))
                continue;
            // libxml2 normalises white space in attribute values to spaces.
            QByteArray bytes = reader.valueBytes(value);
            for (char& c : bytes)
                if (c == '\n' || c == '\r' || c == '\t')
                    c = ' ';
            ours.append(QString::fromUtf8(attribute) + "=\"" + decodeXmlText(QString::fromUtf8(bytes)) +
                        "\"");
        }
        ours.sort();
        EXPECT_EQ(ours, expected[i].attributes) << e->name().constData() << " #" << i;
    }

    bool ok = false;
    const QByteArray ids = runTool("xmllint", {"--xpath", "//@id", file}, &ok);
    QStringList expectedIds;
    // A trimmed line reads id="g1"; dropping four characters in front and one behind leaves g1.
    for (const QByteArray& line : ids.split('\n'))
        if (!line.trimmed().isEmpty())
            expectedIds.append(QString::fromUtf8(line.trimmed().mid(4).chopped(1)));
    expectedIds.removeDuplicates();
    expectedIds.sort();
    QStringList ourIds;
    // Not sorted here: the comparison relies on elementsById giving its keys in ascending order
    // and each id once, hence the removal of duplicates and the sorting on the other side.
    for (const auto& [id, element] : reader.elementsById)
        ourIds.append(QString::fromUtf8(id));
    EXPECT_EQ(ourIds, expectedIds);

    // The whole document reads into an element tree.
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    SvgFileStruct full(&again);
    EXPECT_NO_THROW(full.readDocument());
    EXPECT_GT(full.width, 0u);

    // Cut anywhere, it fails with one of the format's messages.
    const QByteArray bytes = full.bytes();
    // The empty string stands for a read without error, which a cut document may also give. The
    // loop starts with a cut at 0, the empty file.
    const QStringList allowed = {"", "Read error!", "Missing 'svg' section!"};
    for (int cut = 0; cut < bytes.size(); cut += 97)
        EXPECT_TRUE(allowed.contains(SvgTest::readError(bytes.left(cut)))) << cut;
}

TEST(SvgInterop, CairoAndPotraceOutputMatchesLibxml2)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("source.svg");
    ASSERT_TRUE(OrvikTest::writeFileBytes(source, kSource));
    bool ok = false;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        OrvikTest::assertWriteFile(dir.filePath(name), bytes);
    };
    write("rsvg.svg", runTool("rsvg-convert", {"-f", "svg", source}, &ok));
    ASSERT_TRUE(ok) << "rsvg-convert (librsvg2-bin) is needed";
    write("source.pdf", runTool("rsvg-convert", {"-f", "pdf", source}, &ok));
    ASSERT_TRUE(ok);
    // pdftocairo and potrace write their output files themselves, while the output of rsvg-convert
    // is caught by runTool and saved by the lambda above. The PDF must exist before this step.
    runTool("pdftocairo", {"-svg", dir.filePath("source.pdf"), dir.filePath("poppler.svg")}, &ok);
    ASSERT_TRUE(ok) << "pdftocairo (poppler-utils) is needed";

    write("bitmap.pbm", ringAndBarBitmap());
    runTool("potrace", {"--svg", "-o", dir.filePath("potrace.svg"), dir.filePath("bitmap.pbm")}, &ok);
    ASSERT_TRUE(ok) << "potrace is needed";

    // An ASSERT inside compareWithLibxml leaves only that function, so the other files are still
    // compared after one has failed.
    for (const char* name : {"rsvg.svg", "poppler.svg", "potrace.svg"})
        compareWithLibxml(dir.filePath(name));
}

} // namespace
