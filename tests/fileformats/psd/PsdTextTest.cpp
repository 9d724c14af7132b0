// Text layers in PSD files: type tool trees made from engine-data text as
// other programs write it (one table of rows: refused, incomplete, runs,
// fonts, transforms), and text layers saved and read back through the
// format with the editable option. The tests pin DejaVu Sans.

#include "PsdTestSupport.h"

#include "document/LayerGroup.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/TextLayer.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace PsdTextTests {

using namespace PsdTest;
using namespace Orvik;
using namespace Orvik::Document;

// One type tool sample as fragments of engine-data text, which engineText pastes together
// unchecked. The defaults form a plain text that imports completely, so a test row replaces just
// the fragments it is about.
struct Engine {
    QByteArray text = "Hello";
    // Run lengths count the text's final separator too: "Hello" has 5 letters and the run is 6.
    // Several runs are written with single spaces between them, since engineText counts the
    // pieces.
    QByteArray paragraphRuns = "6";
    QByteArray paragraphProps = "<< /Justification 0 >>";
    QByteArray styleRuns = "6";
    // The run's size, 24, differs from the 12 in defaults, so a test can tell which sheet a size
    // came from. Font 0 is the index of the entry in fonts.
    QByteArray styleData = "<< /Font 0 /FontSize 24.0 >>";
    // PointBase makes point text. A row that wants box text puts BoxBounds here instead, and an
    // empty string leaves the layer without geometry.
    QByteArray geometry = "/PointBase [ 0.0 0.0 ]";
    QByteArray fonts = "<< /Name (DejaVuSans) >>";
    QByteArray defaults = "<< /Font 0 /FontSize 12.0 >>";
};

// "[ a b ]" of paragraph properties or style sheet data, one per run.
QByteArray runArray(const QByteArray& sheetKey, const QByteArray& innerKey, const QByteArray& each, int count)
{
    QByteArray out = "[ ";
    // The same sheet is repeated for the whole array, so text built this way can't give two runs
    // different properties. A test that needs that edits the parsed tree afterwards.
    for (int i = 0; i < count; ++i)
        out += "<< /" + sheetKey + " << /" + innerKey + " " + each + " >> >> ";
    return out + "]";
}

// Fills the fragments into the nesting the importer looks through: text, paragraph runs, style
// runs and shape under EngineDict, fonts and the default sheet under ResourceDict.
QByteArray engineText(const Engine& e)
{
    // The number of sheets follows from the lengths: "2 2 1" splits into 3 pieces and so gets 3
    // sheets. A doubled space would add an empty piece and with it a sheet without a length.
    const int paragraphs = e.paragraphRuns.split(' ').size();
    const int styles = e.styleRuns.split(' ').size();
    return "<< /EngineDict << /AntiAlias 1 /Editor << /Text (" + e.text + ") >> /ParagraphRun << /RunLengthArray [ " +
           e.paragraphRuns + " ] /RunArray " + runArray("ParagraphSheet", "Properties", e.paragraphProps, paragraphs) +
           " >> /StyleRun << /RunLengthArray [ " + e.styleRuns + " ] /RunArray " +
           runArray("StyleSheet", "StyleSheetData", e.styleData, styles) +
           " >> /Rendered << /Shapes << /Children [ << /Cookie << /Photoshop << " + e.geometry +
           " >> >> >> ] >> >> >> /ResourceDict << /FontSet [ " + e.fonts + " ] /StyleSheetSet [ << /StyleSheetData " +
           e.defaults + " >> ] >> >>";
}

// Builds the tree the importer takes as a layer's type tool data: the transform beside a TxLr
// child, which holds the orientation and the parsed engine data. The default transform is the
// identity moved to (20, 30), the corner of the layer rectangle in importTree.
ContainerNode::ptr_t typeTool(const Engine& e, std::vector<double> transform = {1, 0, 0, 1, 20, 30},
                              const QByteArray& orientation = "Hrzn")
{
    ContainerNode::ptr_t root = makeContainerNode("0");
    DataNode::ptr_t t = makeDataNode("Transform");
    // The values go in as given, the four matrix numbers first and the shift last. Their count
    // isn't checked here.
    for (double v : transform)
        t->append(v);
    root->setData(t);
    ContainerNode::ptr_t txlr = makeContainerNode("TxLr");
    ContainerNode::ptr_t ornt = makeContainerNode("Ornt");
    DataNode::ptr_t o = makeDataNode("Ornt");
    o->setValue(orientation);
    ornt->setData(o);
    txlr->setChild(ornt);
    const QByteArray text = engineText(e);
    // The parser works on raw bytes and a length, so text has to stay alive until it returns. It
    // adds its result to txlr under the name EngineData, the path the tests search later.
    EngineDataReader::parse(text.constData(), std::size_t(text.size()), "EngineData", *txlr);
    root->setChild(txlr);
    return root;
}

// What one import left behind: whether it was complete, and the document's top layers, which
// outlive the document itself.
struct Imported {
    bool complete = false;
    std::vector<Layer::ptr_t> layers;
    // The first text layer, or null when the import refused the tree. The pointer belongs to
    // layers, so it is good just as long as this object.
    const TextLayer* text() const
    {
        for (const Layer::ptr_t& l : layers)
            if (l->GetKind() == Layer::KindText)
                return static_cast<const TextLayer*>(l.data());
        return nullptr;
    }
};

// Runs the text import alone, without a file: the document, the reader's state and the layer
// record are set by hand to what reading a file would have supplied.
Imported importTree(const ContainerNode::ptr_t& tree)
{
    // The reader needs a device, but the tree reaches it through the record, so the buffer starts
    // out empty.
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&device, 1);
    psd.colorModel = 2;
    DocumentData doc;
    // 0x201C has bits 2, 3, 4 and 13 set: the three colour channels and alpha of an RGB document.
    doc.SetChannels(ChannelSet(0x201C));
    doc.SetElementType(-1);
    doc.SetSize(200, 100);
    PsdLayerRecord r;
    r.name = QStringLiteral("Title");
    r.rect = IRect(20, 30, 120, 60);
    r.typeTool = tree;
    r.layerFlags = Layer::Visible;
    std::vector<std::uint32_t> active;
    Imported out;
    out.complete = psd.importTextLayer(doc, r, active, 0);
    // doc goes away when this function returns, so the layer pointers are taken into the result
    // first.
    out.layers = static_cast<const LayerGroup&>(*doc.Root()).Children();
    return out;
}

// The text's blocks in order. They are handles into the layer's QTextDocument and may not be used
// after the layer is gone. A QTextDocument has at least one block, so index 0 exists even for
// empty text.
std::vector<QTextBlock> blocksOf(const TextLayer& l)
{
    std::vector<QTextBlock> out;
    for (QTextBlock b = l.textData->document->begin(); b.isValid(); b = b.next())
        out.push_back(b);
    return out;
}

// Format of the first stretch of equally formatted characters. The first block must hold text, as
// an empty block has no fragment to ask.
QTextCharFormat firstFormat(const TextLayer& l)
{
    const QTextBlock b = l.textData->document->begin();
    return b.begin().fragment().charFormat();
}

// Each row builds a tree, imports it and compares the outcome, then looks at the text layer if it
// has a check. The last loop repeats this with two runs whose sheets differ.
TEST(PsdText, ImportRows)
{
    struct Row {
        const char* what;
        // A function rather than a finished tree, so that each tree is built inside the loop,
        // under the trace naming its row.
        std::function<ContainerNode::ptr_t()> tree;
        // 1 complete, 0 incomplete (hidden layer beside), -1 refused.
        int outcome;
        // Null where the outcome is all the row tests.
        std::function<void(const TextLayer&)> check;
    };
    // Makes a row's tree function from an edit of the default Engine, so a row shows just what
    // differs from a plain import.
    const auto with = [](std::function<void(Engine&)> edit, std::vector<double> transform = {1, 0, 0, 1, 20, 30},
                         QByteArray orientation = "Hrzn") {
        // Captured by value: edit, transform and orientation are parameters of with and are gone
        // by the time the row runs.
        return [=] {
            Engine e;
            edit(e);
            return typeTool(e, transform, orientation);
        };
    };
    const std::vector<Row> rows = {
        {"no type tool data", [] { return makeContainerNode("0"); }, -1, nullptr},
        {"no text", with([](Engine& e) { e.text = ""; }), -1, nullptr},
        {"a paragraph without properties", with([](Engine& e) { e.paragraphProps = "<< >>"; }), -1, nullptr},
        {"final carriage return dropped", with([](Engine& e) { e.text = "abcde\r"; }), 1,
         [](const TextLayer& l) {
             // The text is 6 characters here, just what the default run of 6 covers. The return
             // ends the first paragraph and must not open an empty second block.
             ASSERT_EQ(blocksOf(l).size(), 1u);
             EXPECT_EQ(blocksOf(l)[0].text(), QStringLiteral("abcde"));
             EXPECT_EQ(l.GetName(), QStringLiteral("Title"));
             EXPECT_TRUE(l.GetFlags() & Layer::Visible);
         }},
        {"breaks inside and between paragraphs",
         with([](Engine& e) {
             // The literal is split because "\x03c" would be read as one character, 0x3C. The runs
             // 2, 2 and 1 cover "a" and its return, "b" and the \x03, and "c".
             e.text = "a\rb\x03" "c";
             e.paragraphRuns = "2 2 1";
             e.paragraphProps = "<< /Justification 6 /SpaceBefore 10.0 /SpaceAfter 6.0 /FirstLineIndent 4.0 >>";
         }),
         1,
         [](const TextLayer& l) {
             // Both breaks start a new block, but \x03 stays inside the paragraph. So "b" gets the
             // space before (10) and no space after, since its paragraph goes on, while "c" gets
             // neither the space before nor the first line indent.
             const std::vector<QTextBlock> b = blocksOf(l);
             ASSERT_EQ(b.size(), 3u);
             EXPECT_EQ(b[0].text(), QStringLiteral("a"));
             EXPECT_EQ(b[2].text(), QStringLiteral("c"));
             EXPECT_EQ(b[0].blockFormat().topMargin(), 10.0);
             EXPECT_EQ(b[1].blockFormat().bottomMargin(), 0.0);
             EXPECT_EQ(b[1].blockFormat().topMargin(), 10.0);
             EXPECT_EQ(b[2].blockFormat().textIndent(), 0.0);
             EXPECT_EQ(b[2].blockFormat().topMargin(), 0.0);
             // The mask drops the vertical alignment bits, leaving the horizontal part to compare.
             EXPECT_EQ(b[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
         }},
        {"faux bold false keeps a bold face; tracking without size",
         with([](Engine& e) {
             // The boldness comes from the font's name, and FauxBold false must not take it away.
             e.fonts = "<< /Name (DejaVuSans-Bold) >>";
             e.styleData = "<< /Font 0 /FauxBold false /Tracking 100.0 /FontCaps 2 >>";
         }),
         1,
         [](const TextLayer& l) {
             const QTextCharFormat f = firstFormat(l);
             EXPECT_TRUE(f.font().bold());
             // The run names no size, so its tracking gives no spacing, even though the size
             // itself falls back to the default sheet's 12 points.
             EXPECT_EQ(f.fontLetterSpacing(), 0.0);
             EXPECT_EQ(f.fontCapitalization(), QFont::AllUppercase);
             EXPECT_EQ(f.font().pointSizeF(), 12.0);
         }},
        {"right-aligned paragraphs", with([](Engine& e) {
             e.text = "a\rb";
             // Lengths 2 and 1 cover "a" with its return and "b". The style run keeps its length
             // of 6, which is longer than the 3 characters, and the import must still be complete.
             e.paragraphRuns = "2 1";
             e.paragraphProps = "<< /Justification 1 >>";
         }),
         1,
         [](const TextLayer& l) {
             const std::vector<QTextBlock> b = blocksOf(l);
             ASSERT_EQ(b.size(), 2u);
             EXPECT_EQ(b[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         }},
        {"centred", with([](Engine& e) { e.paragraphProps = "<< /Justification 2 >>"; }), 1,
         [](const TextLayer& l) {
             EXPECT_EQ(blocksOf(l)[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         }},
        {"faux bold and italic on a regular face", with([](Engine& e) {
             // No Font and no FontSize in the run: the face has to come from the default sheet,
             // with bold and italic put on top.
             e.styleData = "<< /FauxBold true /FauxItalic true >>";
         }),
         1,
         [](const TextLayer& l) {
             EXPECT_EQ(firstFormat(l).font().weight(), int(QFont::Bold));
             EXPECT_TRUE(firstFormat(l).font().italic());
         }},
        {"small caps come in as normal capitalisation", with([](Engine& e) {
             e.styleData = "<< /FontCaps 1 /FontSize 24.0 /Tracking 50.0 >>";
         }),
         1,
         [](const TextLayer& l) {
             // FontCaps 1 is dropped without making the import incomplete, unlike FontCaps 2
             // above, which becomes all uppercase.
             EXPECT_EQ(firstFormat(l).fontCapitalization(), QFont::MixedCase);
             // Tracking is in thousandths of the font size: 50 / 1000 * 24 = 1.2.
             EXPECT_DOUBLE_EQ(firstFormat(l).fontLetterSpacing(), 1.2);
         }},
        {"horizontal scale 1.05 is close enough", with([](Engine& e) { e.styleData = "<< /HorizontalScale 1.05 >>"; }),
         1, nullptr},
        {"horizontal scale 1.2 is not", with([](Engine& e) { e.styleData = "<< /HorizontalScale 1.2 >>"; }), 0,
         nullptr},
        {"vertical text", with([](Engine&) {}, {1, 0, 0, 1, 20, 30}, "Vrtc"), 0, nullptr},
        {"a zero transform keeps the identity", with([](Engine&) {}, {0, 0, 0, 0, 5, 5}), 0,
         [](const TextLayer& l) {
             // A matrix of zeros has no angle or scale to work out, and dividing by its zero
             // lengths would give values that aren't finite. The identity must stand instead, with
             // the layer marked incomplete.
             EXPECT_EQ(l.textData->xform.angle, 0.0f);
             EXPECT_EQ(l.textData->xform.scaleX, 1.0);
             EXPECT_TRUE(std::isfinite(l.textData->xform.scaleY));
         }},
        {"xx 0 is a quarter turn", with([](Engine&) {}, {0, 1, -1, 0, 20, 30}), 1,
         [](const TextLayer& l) { EXPECT_FLOAT_EQ(std::fabs(l.textData->xform.angle), 90.0f); }},
        {"hostile run lengths",
         with([](Engine& e) {
             // A negative length and 2147483648, one more than a 32-bit int holds. The import must
             // neither loop nor cut the text on them: "Hello" comes in whole.
             e.paragraphRuns = "-5 2147483648";
             e.styleRuns = "-5 2147483648 7";
         }),
         1, [](const TextLayer& l) { EXPECT_EQ(blocksOf(l)[0].text(), QStringLiteral("Hello")); }},
        {"box text", with([](Engine& e) { e.geometry = "/BoxBounds [ 5.0 6.0 80.0 40.0 ]"; }), 1,
         [](const TextLayer& l) {
             // The last two numbers are taken as width and height as they stand, without
             // subtracting the first two: 80 and 40, not 75 and 34.
             EXPECT_EQ(l.textData->boxSize.x, 80.0);
             EXPECT_EQ(l.textData->boxSize.y, 40.0);
         }},
        {"no geometry", with([](Engine& e) { e.geometry = ""; }), 0, nullptr},
        {"no default style sheet: plain, 24 points", with([](Engine& e) {
             // With an empty default sheet and no Font in the run, nothing states underline or
             // strike-out, and both must come out off.
             e.defaults = "<< >>";
             e.styleData = "<< /FontSize 24.0 >>";
         }),
         1,
         [](const TextLayer& l) {
             EXPECT_FALSE(firstFormat(l).fontStrikeOut());
             EXPECT_FALSE(firstFormat(l).fontUnderline());
             EXPECT_EQ(firstFormat(l).font().pointSizeF(), 24.0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Imported got = importTree(row.tree());
        // False covers both incomplete and refused; the layers tell the two apart below.
        EXPECT_EQ(got.complete, row.outcome == 1);
        const TextLayer* text = got.text();
        if (row.outcome == -1) {
            // A refused tree must leave the document untouched, so that the caller can still bring
            // the layer in some other way.
            EXPECT_TRUE(got.layers.empty());
            continue;
        }
        // Fatal, because the lines below and the row's check dereference the pointer.
        ASSERT_TRUE(text);
        if (row.outcome == 0) {
            // An incomplete import is marked for the user by a warning sign before the name, and
            // the text layer is hidden.
            EXPECT_EQ(text->GetName(), QStringLiteral("\u26A0 Title"));
            EXPECT_FALSE(text->GetFlags() & Layer::Visible);
        }
        // Calling an empty std::function would throw.
        if (row.check)
            row.check(*text);
    }
    // Baseline shifts of two runs: 0 and 0.00005 are one shift, 0 and 0.5 are not.
    for (const auto& [second, complete] : {std::pair<double, bool>{0.00005, true}, {0.5, false}}) {
        Engine e;
        // Two runs of 3 cover the 5 letters and the final separator, and give RunArray two sheets
        // to edit.
        e.styleRuns = "3 3";
        ContainerNode::ptr_t tree = typeTool(e);
        for (const auto& [run, value] : {std::pair<const char*, double>{"[0]", 0.0}, {"[1]", second}}) {
            DataNode::ptr_t shift = makeDataNode("BaselineShift");
            shift->setValue(value);
            // The parsed array's elements are addressed with brackets, "[0]", while the trees
            // built for saving further down are searched with a bare "0".
            tree->findPath(QByteArray("TxLr/EngineData/EngineDict/StyleRun/RunArray/") + run +
                           "/StyleSheet/StyleSheetData")
                ->setData(shift);
        }
        EXPECT_EQ(importTree(tree).complete, complete) << second;
    }
}

// Makes a rendered text layer with one run, ready to be added to a document. The caller owns the
// returned pointer and should put it in a Layer::ptr_t before anything else can fail.
TextLayer* textLayer(const QString& text, double points, const XFormUtils::sXForm::Params& xform, DPoint at)
{
    auto* layer = new TextLayer;
    layer->SetName(QStringLiteral("Text"));
    TextLayer::DataPtr holder = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* d = holder.data();
    // At 72 dots per inch a point is one pixel, so sizes need no conversion.
    d->SetDPI(72, 72);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    // The size goes both to the document's default font and to the inserted run, because the saved
    // tree keeps a default sheet beside the run sheets.
    d->document->setDefaultFont(font);
    QTextCursor cursor(d->document);
    QTextCharFormat f;
    f.setFont(font);
    f.setForeground(QColor(200, 20, 40));
    cursor.insertText(text, f);
    d->xform = xform;
    // The same point goes to the text data here and to the layer's offset below; the two have to
    // agree.
    d->position = at;
    d->pixels = PlanePtr::make(ChannelSet(0x201C), -1, ISize{0, 0});
    QAbstractTextDocumentLayout::PaintContext context;
    d->Render(nullptr, ISize{300, 200}, context, nullptr);
    layer->SetData(holder);
    layer->SetOffset(at.x, at.y);
    layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    layer->SetBlendChannels(ChannelSet(0x201C));
    return layer;
}

// Saves the documents with text kept editable and opens the file again the
// same way: the one layer it holds must be a text layer of that name.
void reopenAsText(const DocumentList& list, const QString& name, QByteArray& file, Doc& back,
                  const TextLayer*& got)
{
    // The results come back through parameters because the fatal assertions need a function
    // returning void. They leave just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with got still null.
    QString error;
    file = saveDocument(list, 0x2, 1, &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    loadDoc(file, back, 0x2);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& top = static_cast<const LayerGroup&>(*back.doc()->Root()).Children();
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0]->GetKind(), Layer::KindText);
    // Points into the document held by back, so back has to outlive it.
    got = static_cast<const TextLayer*>(top[0].data());
    EXPECT_EQ(got->GetName(), name);
}

TEST(PsdText, SavedTextLayersComeBackAsText)
{
    // Rotation, unequal scales and shear together, so that a mistake in the order of combining or
    // separating them shows up in the values read back.
    XFormUtils::sXForm::Params x;
    x.angle = 30.0f;
    x.scaleX = 1.5;
    x.scaleY = 0.75;
    x.shearX = 0.2;
    struct Row {
        QString text;
        XFormUtils::sXForm::Params xform;
    };
    // The second text has a character outside Latin-1, which a save through 8-bit text would lose.
    for (const Row& row : {Row{QStringLiteral("Plain"), XFormUtils::sXForm::Params()},
                           Row{QStringLiteral("Turned \u5C0F"), x}}) {
        SCOPED_TRACE(row.text.toStdString());
        auto* doc = new DocumentData;
        doc->SetChannels(ChannelSet(0x201C));
        doc->SetElementType(-1);
        doc->SetSize(300, 200);
        TextLayer* text = textLayer(row.text, 10.5, row.xform, DPoint{40, 50});
        // Takes ownership of the new layer. It also keeps text valid for the comparisons at the
        // end of the loop.
        Layer::ptr_t owner(text);
        doc->AddLayer(owner, 0, 0, 1);
        const DocumentList list = listOf(doc);
        // The tree: 10.5 points are 11 in the runs and 10.5 in the default sheet.
        const ContainerNode::ptr_t tree = buildTextLayerTree(*text, text->GetOffset());
        ASSERT_TRUE(tree);
        const ContainerNode::ptr_t engine = tree->findPath("TxLr/EngineData");
        // The run's size is rounded to whole points, 10.5 to 11, while the default sheet checked
        // next keeps the fraction.
        EXPECT_EQ(engine->findPath("EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData")
                      ->getData("FontSize")->valueAt(0).toDouble(), 11.0);
        EXPECT_EQ(engine->findPath("ResourceDict/StyleSheetSet/0/StyleSheetData")
                      ->getData("FontSize")->valueAt(0).toDouble(), 10.5);
        EXPECT_EQ(tree->getData("Rectangle")->values().size(), 4u);

        QByteArray file;
        Doc back;
        const TextLayer* reopened = nullptr;
        ASSERT_NO_FATAL_FAILURE(reopenAsText(list, QStringLiteral("Text"), file, back, reopened));
        EXPECT_TRUE(file.contains("8BIMTySh"));
        const TextLayer& got = *reopened;
        EXPECT_EQ(got.textData->document->toPlainText(), row.text);
        const auto& a = row.xform;
        const auto& b = got.textData->xform;
        // The transform is compared within a tolerance, as its angle, scales and shear needn't
        // survive the save to the last bit.
        EXPECT_NEAR(a.angle, b.angle, 1e-4);
        EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4);
        EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4);
        EXPECT_NEAR(a.shearX, b.shearX, 1e-4);
        EXPECT_NEAR(text->GetOffset().x, got.GetOffset().x, 1e-3);
        EXPECT_NEAR(text->GetOffset().y, got.GetOffset().y, 1e-3);
        const QTextCharFormat f = got.textData->document->begin().begin().fragment().charFormat();
        // The run's rounded size wins over the default sheet's 10.5, so a fractional size doesn't
        // survive saving and opening.
        EXPECT_EQ(f.font().pointSizeF(), 11.0);
        EXPECT_EQ(f.foreground().color().red(), 200);
        // Without the option the same file opens as pixels.
        Doc flat;
        // Same bytes, but with flags 0: the text data is still in the file and the option alone
        // decides between text and pixels.
        loadDoc(file, flat);
        ASSERT_TRUE(flat.ok);
        EXPECT_EQ(static_cast<const LayerGroup&>(*flat.doc()->Root()).Children()[0]->GetKind(), Layer::KindRaster);
    }
}

// A saved layer of two paragraphs, three style runs and two fonts: paragraph
// runs each count their text and separator, every run names its own font in
// a set holding each font once, and box text keeps its place whatever its
// alignment.
TEST(PsdText, SavedParagraphsRunsAndFontsComeBackAsMade)
{
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "box text" : "point text");
        auto* layer = new TextLayer;
        layer->SetName(QStringLiteral("Runs"));
        TextLayer::DataPtr holder = TextLayer::DataPtr::make();
        TextLayer::sDataHolder* d = holder.data();
        d->SetDPI(72, 72);
        QFont sans(QStringLiteral("DejaVu Sans")), serif(QStringLiteral("DejaVu Serif"));
        sans.setPointSizeF(12);
        serif.setPointSizeF(12);
        d->document->setDefaultFont(sans);
        if (box) {
            // The box's width is given twice, to the text data and to the QTextDocument, which
            // wraps and aligns its lines by it.
            d->boxSize = DPoint{150, 60};
            d->document->setTextWidth(150);
        }
        QTextCursor cursor(d->document);
        // insertBlock() below carries the current block format on, so both paragraphs are
        // right-aligned. That makes the offset check at the end meaningful: alignment moves the
        // glyphs, but must not move the layer.
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        cursor.setBlockFormat(right);
        // Formats a and b differ in font alone and b and c in font and colour, which makes three
        // runs. c uses the font of a again, so the font set must hold 2 entries for 3 runs.
        QTextCharFormat a, b, c;
        a.setFont(sans);
        a.setForeground(QColor(200, 0, 0));
        b.setFont(serif);
        b.setForeground(QColor(200, 0, 0));
        c.setFont(sans);
        c.setForeground(QColor(0, 0, 200));
        cursor.insertText(QStringLiteral("Sans"), a);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Serif"), b);
        cursor.insertText(QStringLiteral("Blue"), c);
        d->position = DPoint{40, 50};
        d->pixels = PlanePtr::make(ChannelSet(0x201C), -1, ISize{0, 0});
        QAbstractTextDocumentLayout::PaintContext context;
        d->Render(nullptr, ISize{300, 200}, context, nullptr);
        layer->SetData(holder);
        layer->SetOffset(40, 50);
        layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        layer->SetBlendChannels(ChannelSet(0x201C));

        const ContainerNode::ptr_t tree = buildTextLayerTree(*layer, layer->GetOffset());
        ASSERT_TRUE(tree);
        const ContainerNode::ptr_t engine = tree->findPath("TxLr/EngineData");
        const DataNode::ptr_t lengths = engine->findPath("EngineDict/ParagraphRun")->getData("RunLengthArray");
        ASSERT_EQ(lengths->values().size(), 2u);
        EXPECT_EQ(lengths->valueAt(0).toInt(), 5); // "Sans" and its separator
        EXPECT_EQ(lengths->valueAt(1).toInt(), 9); // "SerifBlue"
        const ContainerNode::ptr_t fonts = engine->findPath("ResourceDict/FontSet");
        ASSERT_EQ(fonts->children().size(), 2u);
        for (const auto& [run, isSerif] : {std::pair<const char*, bool>{"0", false}, {"1", true}, {"2", false}}) {
            const int font = engine->findPath(QByteArray("EngineDict/StyleRun/RunArray/") + run +
                                              "/StyleSheet/StyleSheetData")
                                 ->getData("Font")
                                 ->valueAt(0)
                                 .toInt();
            // Checked fatally before the number is used as an index into the font set.
            ASSERT_TRUE(font >= 0 && font < 2) << run;
            const QString name = fonts->children()[std::size_t(font)]->getData("Name")->valueAt(0).toString();
            EXPECT_EQ(name.contains(QLatin1String("Serif")), isSerif) << run << " " << name.toStdString();
        }

        auto* doc = new DocumentData;
        doc->SetChannels(ChannelSet(0x201C));
        doc->SetElementType(-1);
        doc->SetSize(300, 200);
        Layer::ptr_t owner(layer);
        doc->AddLayer(owner, 0, 0, 1);
        QByteArray file;
        Doc back;
        const TextLayer* reopened = nullptr;
        ASSERT_NO_FATAL_FAILURE(reopenAsText(listOf(doc), QStringLiteral("Runs"), file, back, reopened));
        const TextLayer& got = *reopened;
        // toPlainText() gives the paragraph separator as a line feed.
        EXPECT_EQ(got.textData->document->toPlainText(), QStringLiteral("Sans\nSerifBlue"));
        // The last paragraph's first fragment is "Serif", which must not have taken over the font
        // of the run before or after it.
        EXPECT_EQ(got.textData->document->lastBlock().begin().fragment().charFormat().font().family(),
                  QStringLiteral("DejaVu Serif"));
        EXPECT_NEAR(got.GetOffset().x, 40, 1e-3);
        EXPECT_NEAR(got.GetOffset().y, 50, 1e-3);
    }
}

// The numbers run up to 15, with 0 for no warp. Unknown names and numbers outside the table on
// either side (16 and -1) fall back to no warp instead of failing.
TEST(PsdText, WarpStyleNames)
{
    EXPECT_EQ(warpStyleFromKey("warpArc"), 1);
    EXPECT_EQ(warpStyleFromKey("warpTwist"), 15);
    EXPECT_EQ(warpStyleFromKey("warpUnknown"), 0);
    EXPECT_EQ(warpStyleToKey(15), QByteArray("warpTwist"));
    EXPECT_EQ(warpStyleToKey(16), QByteArray("warpNone"));
    EXPECT_EQ(warpStyleToKey(-1), QByteArray("warpNone"));
}

} // namespace PsdTextTests
