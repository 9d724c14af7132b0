// Shapes, text and text-on-path layers in native files: their parameter
// records both ways, and older text-on-path records that follow a shapes
// layer.

#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include "document/LayerKinds.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikLayers.h"
#include "fileformats/native/OrvikShapesText.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/RecordIO.h"
#include "fileformats/native/TilePool.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

// Builds a single three-node path. The argument only shifts the second node's x, so callers get
// distinguishable outlines: mode 1 gives 31, mode 2 gives 32, and the guide path built with 9
// gives 39.
SharedPtr<VPaths> somePaths(int k)
{
    auto paths = SharedPtr<VPaths>::make();
    auto p = SharedPtr<VPath>::make();
    p.data()->moveTo(2, 3);
    p.data()->lineTo(30 + k, 4);
    p.data()->lineTo(12, 25);
    paths.data()->paths().push_back(p);
    return paths;
}

// Returns a bare pointer that the caller must hand to a document or a Layer::ptr_t. The fill mode
// also feeds somePaths, so a solid and a gradient layer differ in geometry as well as in fill.
ShapesLayer* shapesLayer(const QString& name, std::uint8_t fillMode, int opacity)
{
    auto* l = new ShapesLayer;
    l->SetName(name);
    auto data = SharedPtr<ShapesLayer::sDataHolder>::make();
    ShapesLayer::sDataHolder* d = data.data();
    d->paths = somePaths(int(fillMode));
    d->position = DPoint{4.25, 7.5};
    d->params = {15.0f, 1.5, 0.5, 0.1, 0, 0, 0};
    d->fill.mode = fillMode;
    d->fill.opacity = opacity;
    d->fill.color = ColorExchange(QColor(10, 200, 30));
    d->fill.alignWithLayer = false;
    // Gradient settings reach the file only with a gradient fill, and expectFillsEqual compares
    // them only then, so setting them for another mode would test nothing.
    if (fillMode == ShapeFill::Gradient) {
        d->fill.gradient.smoothness = 70;
        d->fill.layout.shape = GradientLayout::Radial;
        d->fill.layout.angle = 33;
    }
    d->stroke.mode = 1;
    d->stroke.cap = Qt::RoundCap;
    d->stroke.join = Qt::BevelJoin;
    d->stroke.width = 5;
    d->stroke.color = ColorExchange(QColor(0, 0, 255));
    d->stroke.opacity = 60;
    // The dash list is written only for the custom dash style. With a plain style the three dashes
    // would be lost on saving and expectStrokesEqual would fail on a round trip.
    d->stroke.style = Qt::CustomDashLine;
    d->stroke.dashes = {1, 2, 3};
    l->shapeData = data;
    return l;
}

// Makes a text layer whose values are picked to expose losses: a fractional size, different
// horizontal and vertical resolutions, and a bold italic default font that the HTML partly
// overrides. Ownership passes to the caller.
TextLayer* textLayer()
{
    auto* l = new TextLayer;
    l->SetName(QStringLiteral("Text"));
    auto data = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* d = data.data();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.7);
    font.setWeight(75);
    font.setItalic(true);
    font.setCapitalization(QFont::SmallCaps);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    d->document->setDefaultFont(font);
    // The default font is already bold and italic, so the b element changes nothing visible while
    // the "upright" span does. The non-ASCII characters check that the text survives its encoding.
    d->document->setHtml(QStringLiteral("<p>Hello <b>world</b> \u00e9\u4e16</p>"
                                        "<p align=\"right\"><span style=\"color:#c03010\">red</span> "
                                        "<u>under</u> <span style=\"font-style:normal\">upright</span> "
                                        "<span style=\"font-size:20pt\">big</span></p>"));
    d->boxSize = DPoint{120.5, 40};
    d->xform = {5.0f, 1.25, 1.0, 0, 0.2, 0.001, 0};
    d->position = DPoint{8, 9};
    d->SetDPI(300, 150);
    // A nonzero bend is needed here, because a warp style whose values are zero is not written to
    // the record.
    d->warp = sWarpParams{9, 1, 40, 10, 0};
    l->SetData(data);
    l->SetOffset(8, 9);
    return l;
}

// Makes a text-on-path layer with its own guide path, so the round trip covers the text parameters
// and the path reference together. Ownership of the bare pointer passes to the caller.
TextOnPathLayer* textOnPathLayer()
{
    auto* l = new TextOnPathLayer;
    l->SetName(QStringLiteral("On path"));
    auto data = TextOnPathLayer::DataPtr::make();
    TextOnPathLayer::sDataHolder* d = data.data();
    d->text = QStringLiteral("Along the way");
    d->fontFamily = QStringLiteral("Liberation Serif");
    d->fontSize = 14;
    d->weight = 63;
    d->italic = true;
    d->direction = 7;
    d->renderFlag = false;
    d->alignment = 3;
    d->pathOffset = -12;
    d->baselineOffset = 4;
    d->letterSpacing = -1;
    d->fill.mode = ShapeFill::Gradient;
    d->stroke.mode = 2;
    d->start = 0.125;
    d->end = 0.75;
    l->textData = data;
    // The guide is built from the outside in: the DocPath carries the name, its data holder
    // carries the outline. The data holder has to exist before the paths can be put into it.
    DocPath::ptr_t path(new DocPath);
    path.detach()->name = QStringLiteral("Guide");
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = somePaths(9);
    l->path = path;
    return l;
}

// The colour space must match exactly, while the four values, alpha included, get a small
// tolerance for rounding in storage.
void expectColorsEqual(const ColorExchange& a, const ColorExchange& b)
{
    EXPECT_EQ(a.colorSpace, b.colorSpace);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a.values[i], b.values[i], 1e-6) << i;
}

// Gradient smoothness and layout are compared only for gradient fills. For other modes the record
// has no gradient blocks, so those fields cannot be expected to survive.
void expectFillsEqual(const ShapeFill& a, const ShapeFill& b)
{
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.alignWithLayer, b.alignWithLayer);
    expectColorsEqual(a.color, b.color);
    if (a.mode == ShapeFill::Gradient) {
        EXPECT_EQ(a.gradient.smoothness, b.gradient.smoothness);
        EXPECT_EQ(a.layout.shape, b.layout.shape);
        EXPECT_EQ(a.layout.angle, b.layout.angle);
    }
}

// Compares dashes whatever the style, so a stroke that goes through a file needs
// Qt::CustomDashLine, or an empty dash list, to come out equal.
void expectStrokesEqual(const ShapeStroke& a, const ShapeStroke& b)
{
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.cap, b.cap);
    EXPECT_EQ(a.join, b.join);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.dashes, b.dashes);
    expectColorsEqual(a.color, b.color);
}

// The text's runs of equal formatting, as it shows (each format resolved
// against the default font), paragraph by paragraph.
QStringList formattedRuns(const QTextDocument& document)
{
    QStringList runs;
    // Each paragraph contributes one alignment line, even when it has no text, followed by its
    // runs.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        runs << QStringLiteral("paragraph align %1").arg(int(block.blockFormat().alignment()));
        // Starts empty for each paragraph, and a look is never empty. The first fragment therefore
        // always opens a new run and cannot be merged into the alignment line or the paragraph
        // before.
        QString last;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Fills in what the fragment leaves unset from the default font. Without this, a
            // fragment that inherits bold and one that states it would look different although
            // they show the same.
            const QFont font = f.font().resolve(document.defaultFont());
            const QString look = QStringLiteral(" | weight %1 italic %2 underline %3 size %4 colour %5")
                                     .arg(font.weight())
                                     .arg(int(font.italic()))
                                     .arg(int(font.underline()))
                                     .arg(font.pointSizeF())
                                     .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                                       : QStringLiteral("none"));
            // Neighbouring fragments that look alike become one run, so a reader may split the
            // text differently without failing the comparison. The new text is inserted just
            // before the look at the end: "Hello | look" plus "world" becomes "Hello world |
            // look".
            if (look == last)
                runs.back().insert(runs.back().size() - look.size(), it.fragment().text());
            else
                runs << it.fragment().text() + look;
            last = look;
        }
    }
    return runs;
}

// Wraps the document in a list with a single entry and makes index 0 the current one. The ptr_t
// takes over the bare pointer, so callers must not delete it.
DocumentList oneDocument(DocumentData* doc)
{
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Doc")});
    list.snapshots.current = 0;
    return list;
}

// Relies on the root being a LayerGroup, as the cast is unchecked. The reference points into the
// document and must not outlive it.
const std::vector<Layer::ptr_t>& childrenOf(const DocumentData& doc)
{
    return static_cast<const LayerGroup&>(*doc.Root()).Children();
}

// Bytes of one field writer into a window for its reader.
template <class W> QByteArray bytesOf(W&& write)
{
    // The memory file is declared before the struct that writes through its buffer, so it is still
    // alive for as long as the struct is.
    MemoryFile f;
    OrvikFileStruct s(&f.buffer);
    write(s);
    return f.data;
}

template <class R> QString readBack(const QByteArray& bytes, R&& read)
{
    // The window covers exactly the given bytes, so a reader that asks for more raises an error.
    // The result is that error's message, or an empty string on success; the parsed value comes
    // back through what the caller's lambda captures.
    MemoryFile f(bytes);
    OrvikFileStruct s(&f.buffer);
    BlockFileStruct w(s, 0, bytes.size());
    return messageOf([&] { read(w); });
}

} // namespace

// Saves one document holding both shape fills, text, text on a path and a raster layer, loads it,
// and compares field by field. It then checks that saving has become stable.
TEST(NativeShapesText, EveryKindRoundTripsAndSavesTheSameBytesAgain)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(60, 50);
    const PlanePtr base = patternPlane(ChannelSet(0x201C), kTypeUInt8, {60, 50}, 4);
    ShapesLayer* solid = shapesLayer(QStringLiteral("Solid"), ShapeFill::Solid, 40);
    ShapesLayer* gradient = shapesLayer(QStringLiteral("Gradient"), ShapeFill::Gradient, 70);
    TextLayer* text = textLayer();
    TextOnPathLayer* onPath = textOnPathLayer();
    // Each layer goes in at index 0 and pushes the earlier ones up. With the base added last, the
    // order is base 0, on path 1, text 2, gradient 3, solid 4, which the indices below depend on.
    for (Layer* l : std::initializer_list<Layer*>{solid, gradient, text, onPath})
        addLayer(*doc, l, 0);
    addLayer(*doc, rasterLayer(QStringLiteral("Base"), base, {0, 0}, 2, 1.0f), 0);
    const DocumentList source = oneDocument(doc);

    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, source, *base, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    const DocumentData& back = *DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    const auto& top = childrenOf(back);
    // An assertion rather than an expectation, because the code below indexes up to 4 and would
    // run off a shorter list.
    ASSERT_EQ(top.size(), 5u);

    for (int i : {3, 4}) {
        const ShapesLayer& want = i == 4 ? *solid : *gradient;
        // The cast is unchecked, so the kind is asserted before any shape member is read through
        // it.
        const auto& got = static_cast<const ShapesLayer&>(*top[std::size_t(i)]);
        SCOPED_TRACE(want.GetName().toStdString());
        ASSERT_EQ(got.GetKind(), int(Layer::KindShapes));
        ASSERT_TRUE(got.shapeData);
        expectFillsEqual(want.shapeData->fill, got.shapeData->fill);
        expectStrokesEqual(want.shapeData->stroke, got.shapeData->stroke);
        EXPECT_EQ(got.shapeData->position.x, 4.25);
        EXPECT_EQ(got.shapeData->params.scaleX, 1.5);
        ASSERT_EQ(got.shapeData->paths->paths().size(), 1u);
        EXPECT_EQ(got.shapeData->paths->paths()[0]->nodes().size(), want.shapeData->paths->paths()[0]->nodes().size());
        // Rendering comes later: an empty cache plane of the document's channels.
        ASSERT_TRUE(got.shapeData->plane);
        EXPECT_EQ(got.shapeData->plane->getChannels(kAllChannelsMask), ChannelSet(0x201C));
        EXPECT_EQ(got.shapeData->plane->width(), 0);
    }
    {
        const auto& got = static_cast<const TextLayer&>(*top[2]);
        ASSERT_EQ(got.GetKind(), int(Layer::KindText));
        const TextLayer::sDataHolder& a = *text->textData;
        const TextLayer::sDataHolder& b = *got.textData;
        EXPECT_EQ(b.document->toPlainText(), a.document->toPlainText());
        const QStringList runs = formattedRuns(*a.document);
        // Ten entries: two alignment lines, one run for the first paragraph and seven for the
        // second. "Hello", "world" and the rest share bold 75 and italic, so they merge; in the
        // second paragraph the plain spaces between the four styled words count as runs of their
        // own.
        ASSERT_EQ(runs.size(), 10) << runs.join('\n').toStdString();
        EXPECT_EQ(formattedRuns(*b.document), runs);
        const QFont af = a.document->defaultFont(), bf = b.document->defaultFont();
        EXPECT_EQ(bf.family(), af.family());
        // The stored size, not a whole-point one: text must not shrink at every save.
        EXPECT_FLOAT_EQ(float(bf.pointSizeF()), 10.7f);
        EXPECT_EQ(bf.weight(), 75);
        EXPECT_TRUE(bf.italic());
        EXPECT_EQ(bf.capitalization(), QFont::SmallCaps);
        EXPECT_EQ(bf.styleStrategy(), QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
        EXPECT_EQ(b.boxSize.x, 120.5);
        EXPECT_EQ(b.xform.perspectiveX, 0.001);
        EXPECT_EQ(b.position.x, 8);
        EXPECT_EQ(b.dpi.x, 300);
        EXPECT_EQ(b.warp.style, 9);
        EXPECT_EQ(b.warp.bend, 40);
        EXPECT_EQ(b.warp.orientation, 1);
        // This text is warped, so the layer offset is checked against the warped origin and not
        // against the plain position.
        EXPECT_EQ(got.GetOffset().y, b.WarpedOrigin().y);
    }
    {
        const auto& got = static_cast<const TextOnPathLayer&>(*top[1]);
        ASSERT_EQ(got.GetKind(), int(Layer::KindTextOnPath));
        const TextOnPathLayer::sDataHolder& a = *onPath->textData;
        const TextOnPathLayer::sDataHolder& b = *got.textData;
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.fontFamily, a.fontFamily);
        EXPECT_EQ(b.weight, 63u);
        EXPECT_EQ(b.direction, 7u);
        EXPECT_FALSE(b.renderFlag);
        EXPECT_EQ(b.pathOffset, -12);
        EXPECT_EQ(b.letterSpacing, -1);
        EXPECT_EQ(b.stroke.mode, 2);
        EXPECT_EQ(b.start, 0.125);
        EXPECT_EQ(b.end, 0.75);
        expectFillsEqual(a.fill, b.fill);
        ASSERT_TRUE(got.path);
        EXPECT_EQ(got.path->name, QStringLiteral("Guide"));
    }
    // The stable point is measured from the loaded document: its save, loaded and saved once more,
    // must give identical bytes. The very first save is not part of this comparison.
    const QByteArray second = saveList(format, loaded, *base);
    DocumentList again;
    ASSERT_TRUE(loadList(format, second, again));
    EXPECT_TRUE(second == saveList(format, again, *base));
}

// Checks both directions of the plain fill's opacity: the writer puts it into the colour's alpha,
// and the reader takes it out again.
TEST(NativeShapesText, FillOpacityTravelsInTheColourAlphaForPlainFills)
{
    struct Case {
        std::uint8_t mode;
        int opacity;
        int colourBytes; // the colour record: length, space, components (and alpha)
    };
    // Full opacity leaves the alpha out, giving 14 bytes, and anything less adds a four-byte
    // alpha, giving 18. The gradient case stays at 14 even at opacity 40, since its opacity is not
    // written with the colour.
    for (const Case& c : {Case{1, 100, 14}, Case{1, 40, 18}, Case{0, 0, 18}, Case{2, 40, 14}}) {
        SCOPED_TRACE(c.opacity);
        ShapeFill fill;
        fill.mode = c.mode;
        fill.opacity = c.opacity;
        fill.color = ColorExchange(QColor(1, 2, 3));
        const QByteArray bytes = bytesOf([&](BaseReadWrite& s) { writeShapeFill(s, fill); });
        // One byte stands on either side of the colour record, so opacity 100 makes 16 bytes and
        // opacity 40 makes 20.
        EXPECT_EQ(bytes.size(), 1 + c.colourBytes + 1);
        ShapeFill back;
        // No case writes 55, so the value shows whether the reader touched the opacity. Plain
        // fills must replace it, even with 100 when no alpha was stored; a gradient fill must
        // leave it alone.
        back.opacity = 55;
        EXPECT_EQ(readBack(bytes, [&](BaseReadWrite& s) { readShapeFill(s, back); }), QString());
        EXPECT_EQ(back.mode, c.mode);
        // A gradient fill's opacity travels in its geometry block instead.
        EXPECT_EQ(back.opacity, c.mode == 2 ? 55 : c.opacity);
        // Once the alpha has become the opacity, the colour itself is opaque again. Keeping it in
        // both places would count the transparency twice.
        EXPECT_EQ(back.color.values[3], 1.0f);
    }
}

// Covers the stroke record's layout, the mapping of cap and join numbers to Qt's values, and the
// refusal of a dash count the data cannot hold.
TEST(NativeShapesText, StrokeFieldsMapAndCountsAreChecked)
{
    ShapeStroke stroke;
    stroke.style = Qt::CustomDashLine;
    stroke.dashes = {1, 2, 3};
    const QByteArray dashed = bytesOf([&](BaseReadWrite& s) { writeShapeStroke(s, stroke); });
    // Offset of the style byte: three single bytes, with cap at 1 and join at 2, then a four-byte
    // field, an opaque 14-byte colour and another four-byte field, which makes 25.
    const int styleAt = 3 + 4 + 14 + 4;
    EXPECT_EQ(std::uint8_t(dashed[styleAt]), 6);
    // After the style come a four-byte count and three dashes of four bytes, 42 bytes in total.
    EXPECT_EQ(dashed.size(), styleAt + 1 + 4 + 12);
    stroke.style = Qt::SolidLine;
    const QByteArray solid = bytesOf([&](BaseReadWrite& s) { writeShapeStroke(s, stroke); });
    // The stroke still holds its three dashes here, but a solid line ends the record at the style
    // byte, without even a zero count.
    EXPECT_EQ(solid.size(), styleAt + 1);
    EXPECT_EQ(std::uint8_t(solid[styleAt]), 1);

    struct Case {
        std::uint8_t cap, join;
        Qt::PenCapStyle wantCap;
        Qt::PenJoinStyle wantJoin;
    };
    // Stored numbers are not Qt's own. Caps 2 and 3 mean square and round, joins 1, 2 and 3 mean
    // mitre, bevel and round. Caps 0 and 4 fall back to flat and join 9 to mitre.
    for (const Case& c : {Case{0, 9, Qt::FlatCap, Qt::MiterJoin}, Case{4, 2, Qt::FlatCap, Qt::BevelJoin},
                          Case{3, 3, Qt::RoundCap, Qt::RoundJoin}, Case{2, 1, Qt::SquareCap, Qt::MiterJoin}}) {
        QByteArray bytes = solid;
        // Patching the written bytes lets the test feed the reader numbers outside its table, such
        // as join 9, that no Qt value would produce.
        bytes[1] = char(c.cap);
        bytes[2] = char(c.join);
        ShapeStroke back;
        readBack(bytes, [&](BaseReadWrite& s) { readShapeStroke(s, back); });
        EXPECT_EQ(back.cap, c.wantCap) << int(c.cap);
        EXPECT_EQ(back.join, c.wantJoin) << int(c.join);
    }
    // A dash count beyond the record is refused before anything is made for it.
    QByteArray huge = dashed.left(styleAt + 1);
    // The record ends right after a count of more than two billion, so the window has no dash
    // bytes left. The refusal must come from comparing the count with the remaining size, before
    // the list is allocated.
    huge.append("\xff\xff\xff\x7f", 4);
    ShapeStroke back;
    EXPECT_EQ(readBack(huge, [&](BaseReadWrite& s) { readShapeStroke(s, back); }),
              QStringLiteral("Read beyond of file!"));
}

// Looks only at which blocks a layer record contains, by listing the tags in the order they were
// written.
TEST(NativeShapesText, WarpsWithoutValuesAndEmptyTextsWriteNoBlock)
{
    auto blocksOf = [](const Layer::ptr_t& layer, std::uint32_t tag) {
        MemoryFile file;
        OrvikFileStruct s(&file.buffer);
        TileWriter writer;
        OrvikLayerStruct l;
        l.tag = tag;
        l.layer = layer;
        const int n = writeLayer(s, writer, l);
        // A record's directory of blocks closes it, so the window has to end exactly where the
        // record does; n is the length that writeLayer returned.
        BlockFileStruct w(s, 0, n);
        std::vector<std::uint32_t> tags;
        for (const DirectoryEntry& e : OrvikFileStruct::readDirectory(w))
            tags.push_back(e.tag);
        return tags;
    };
    TextLayer* text = textLayer();
    // The owner keeps the layer alive while the bare pointer is still used to change it between
    // the two writes.
    Layer::ptr_t owner(text);
    // A style alone does not count as a warp: style 3 with zero values writes no block 42, and
    // raising the bend to 1 below makes it appear.
    text->textData.detach()->warp = sWarpParams{3, 0, 0, 0, 0};
    EXPECT_EQ(blocksOf(owner, kTagText), (std::vector<std::uint32_t>{8, 7}));
    text->textData.detach()->warp.bend = 1;
    EXPECT_EQ(blocksOf(owner, kTagText), (std::vector<std::uint32_t>{8, 7, 42}));
    // Gradient blocks only for gradient fills; the shape data always.
    EXPECT_EQ(blocksOf(Layer::ptr_t(shapesLayer(QStringLiteral("S"), 1, 100)), kTagShapes),
              (std::vector<std::uint32_t>{38}));
    // A gradient fill adds blocks 31 and 32 ahead of the shape data in 38.
    EXPECT_EQ(blocksOf(Layer::ptr_t(shapesLayer(QStringLiteral("G"), 2, 100)), kTagShapes),
              (std::vector<std::uint32_t>{31, 32, 38}));
}

// Styles 1 to 15 are the named warps; any other number is no warp.
TEST(NativeShapesText, WarpStylesOneToFifteenTravel)
{
    // Each pair is the style written and the style expected back. The edges are covered from both
    // sides: 15 is kept while 16 becomes 0, and -1 becomes 0 too.
    const std::pair<int, int> cases[] = {{1, 1}, {9, 9}, {14, 14}, {15, 15}, {16, 0}, {-1, 0}};
    for (const auto& [style, read] : cases) {
        MemoryFile file;
        OrvikFileStruct s(&file.buffer);
        const int n = writeTextWarp(s, sWarpParams{style, 1, 40, 10, 5});
        // The length does not depend on the style, so an unknown style is still written in full;
        // it is the reader that turns it into 0, keeping the bend and distortion.
        ASSERT_EQ(n, 14);
        BlockFileStruct w(s, 0, n);
        sWarpParams back{};
        readTextWarp(w, back);
        EXPECT_EQ(back.style, read) << style;
        EXPECT_EQ(back.bend, 40);
        EXPECT_EQ(back.verticalDistortion, 5);
    }
}

// Separates two kinds of damage: a length that exceeds the block is an error, while a stream that
// stops early is tolerated.
TEST(NativeShapesText, RichTextLengthsAreCheckedAgainstTheBlock)
{
    // 4 GB of text announced in a block of a few bytes.
    QByteArray block("\xfe\xff\xff\xff\x00\x00\x00\x00", 8);
    MemoryFile f(block);
    OrvikFileStruct s(&f.buffer);
    BlockFileStruct w(s, 0, block.size());
    EXPECT_EQ(messageOf([&] { readTextHtml(w); }), QStringLiteral("Read beyond of file!"));
    // A short codec stream reads as an empty text.
    const QByteArray written = bytesOf([](BaseReadWrite& o) { writeTextHtml(o, QStringLiteral("some rich text")); });
    QByteArray cut = written.left(10);
    MemoryFile g(cut);
    OrvikFileStruct t(&g.buffer);
    BlockFileStruct v(t, 0, cut.size());
    // Starts non-empty so that an empty result can only come from the reader's return value, not
    // from the initial state.
    QString text = QStringLiteral("x");
    EXPECT_EQ(messageOf([&] { text = readTextHtml(v); }), QString());
    EXPECT_TRUE(text.isEmpty());
}

namespace {

// An older file: a shapes layer followed by two text-on-path records of the
// oldest form and an older text record, in one root group.
QByteArray olderTextFile(std::uint32_t followedId)
{
    MemoryFile out;
    OrvikFileStruct s(&out.buffer);
    TileWriter writer;
    s.writeHeader(0);
    // The write calls return their byte counts, and the sums become the lengths in the entry
    // lists. A write that is not added to its total would make the reader look for records in the
    // wrong place.
    int doc = writeNativeString(s, QStringLiteral("Old"));
    doc += s.writeU32(40);
    doc += s.writeU32(30);
    doc += writeNativeChannelSet(s, ChannelSet(0x201C));
    // The two casts keep the bit pattern of a signed type code when it is stored in one byte.
    doc += s.writeU8(std::uint8_t(std::int8_t(kTypeUInt8)));
    doc += s.writeU32(0);
    doc += s.writeU32(0);
    OrvikLayerStruct root;
    root.blendMode = 1;
    int group = writeLayerHeader(s, root);
    EntryList children;
    {
        ShapesLayer* shapes = shapesLayer(QStringLiteral("Outline"), 1, 100);
        OrvikLayerStruct l;
        l.tag = kTagShapes;
        // The id that the followers name when the caller passes 3.
        l.id = 3;
        l.name = shapes->GetName();
        l.layer = Layer::ptr_t(shapes);
        const int len = writeLayer(s, writer, l);
        children.push_back({kTagShapes, std::uint64_t(len)});
        group += len;
    }
    // Two followers of the same layer, written after it, so the test shows that the first one does
    // not use up the outline the second one needs.
    for (std::uint32_t id : {5u, 6u}) {
        OrvikLayerStruct h;
        h.id = std::int32_t(id);
        h.name = QStringLiteral("Follower %1").arg(id);
        int len = writeLayerHeader(s, h);
        len += s.writeU32(followedId);
        len += s.writeDouble(96) + s.writeDouble(96) + s.writeDouble(1) + s.writeDouble(2);
        len += writeNativeString(s, QStringLiteral("Liberation Sans"));
        len += s.writeU32(12) + s.writeU32(50) + s.writeU8(0);
        len += writeColor(s, ColorExchange(QColor(250, 5, 6)));
        // The 4 comes back as the direction, and the 1 that starts the next group of numbers as
        // the alignment.
        len += s.writeU32(0) + s.writeU32(0) + s.writeU32(4) + s.writeU8(1);
        len += s.writeU32(1) + s.writeU32(3) + s.writeU32(0) + s.writeU32(2);
        // An empty entry list means no text block, which is why the loaded follower has an empty
        // text.
        len += writeEntries(s, EntryList());
        children.push_back({kTagOldTextOnPath, std::uint64_t(len)});
        group += len;
    }
    {
        OrvikLayerStruct h;
        h.id = 8;
        h.name = QStringLiteral("Old text");
        // The loader must carry this header offset into both the layer offset and the text's own
        // position.
        h.offset = IPoint{11, 12};
        int len = writeLayerHeader(s, h);
        len += s.writeU32(0) + s.writeU32(0);
        len += s.writeFloat(0) + s.writeDouble(1) + s.writeDouble(1) + s.writeDouble(0) + s.writeDouble(0);
        len += s.writeDouble(72) + s.writeDouble(72) + s.writeU8(1);
        len += writeEntries(s, EntryList());
        children.push_back({kTagOldText, std::uint64_t(len)});
        group += len;
    }
    // The children's entry list follows the children and counts towards the group. The document
    // then closes the same way, with a single entry for the whole group.
    group += writeEntries(s, children);
    doc += group;
    doc += writeEntries(s, EntryList{{kTagGroup, std::uint64_t(group)}});
    BlockList top{{kTagDocument, std::uint64_t(doc)}};
    // The pool is written before the directory and gets the same list, so the directory comes last
    // in the file.
    writePool(s, writer, top, nullptr);
    s.writeDirectory(top);
    return out.data;
}

} // namespace

// Loads the older file twice: once with followers that name the shapes layer, once with followers
// that name the text layer.
TEST(NativeShapesText, OlderTextOnPathFollowsItsShapesLayerWhichEndsHidden)
{
    FileFormatOrvik format;
    DocumentList list;
    ASSERT_TRUE(loadList(format, olderTextFile(3), list)) << format.m_LastError.toStdString();
    const DocumentData& doc = *DocumentData::FromHistory(list.snapshots.documents[0].first);
    const auto& top = childrenOf(doc);
    // The shapes layer stays in the document beside its two followers and the old text; it is
    // hidden, not replaced.
    ASSERT_EQ(top.size(), 4u);
    const Layer& shapes = *doc.FindLayer(3);
    EXPECT_EQ(shapes.GetKind(), int(Layer::KindShapes));
    EXPECT_FALSE(shapes.GetFlags() & Layer::Visible);
    for (std::uint32_t id : {5u, 6u}) {
        const auto& l = static_cast<const TextOnPathLayer&>(*doc.FindLayer(id));
        ASSERT_EQ(l.GetKind(), int(Layer::KindTextOnPath));
        ASSERT_TRUE(l.path);
        // The old record has no path of its own, so the path takes both its name and its outline
        // from the followed layer.
        EXPECT_EQ(l.path->name, QStringLiteral("Outline"));
        ASSERT_TRUE(l.path->data && l.path->data->paths);
        EXPECT_EQ(l.path->data->paths->paths().size(), 1u);
        // Its colour is the fill; without a text block the text is empty.
        EXPECT_NEAR(l.textData->fill.color.values[0], 250 / 255.0, 1e-6);
        EXPECT_TRUE(l.textData->text.isEmpty());
        EXPECT_EQ(l.textData->direction, 4u);
        EXPECT_EQ(l.textData->alignment, 1u);
    }
    const auto& text = static_cast<const TextLayer&>(*doc.FindLayer(8));
    EXPECT_EQ(text.GetOffset().x, 11);
    EXPECT_EQ(text.GetOffset().y, 12);
    EXPECT_EQ(text.textData->position.y, 12);
    // Loading must not leave the PathLayerIds value behind in the metadata. A missing section
    // passes as well as one without the value.
    const MetaDataSection::ptr_t& tmp = doc.GetMetaData()->GetSection("/TMP");
    EXPECT_TRUE(!tmp || !tmp->HasValue("PathLayerIds"));

    // Following a layer that is no shapes layer is a damaged file.
    DocumentList bad;
    EXPECT_FALSE(loadList(format, olderTextFile(8), bad));
    EXPECT_EQ(format.m_LastError, QStringLiteral("Damaged file!"));
}

namespace {

// One document whose shapes record holds older shape data of the tag (and
// a current 38 block too when asked): two paths, the second a curve.
QByteArray olderShapesFile(std::uint32_t tag, bool withCurrent)
{
    MemoryFile out;
    OrvikFileStruct s(&out.buffer);
    TileWriter writer;
    s.writeHeader(0);
    int doc = writeNativeString(s, QStringLiteral("Old"));
    doc += s.writeU32(40) + s.writeU32(30);
    doc += writeNativeChannelSet(s, ChannelSet(0x201C));
    doc += s.writeU8(std::uint8_t(std::int8_t(kTypeUInt8)));
    doc += s.writeU32(0) + s.writeU32(0);
    OrvikLayerStruct root;
    root.blendMode = 1;
    int group = writeLayerHeader(s, root);
    OrvikLayerStruct h;
    h.id = 2;
    h.offset = IPoint{10, 20};
    int layer = writeLayerHeader(s, h);
    ShapeFill fill;
    ShapeStroke stroke;
    stroke.mode = 1;
    // The width matters to the expected result: the loaded position includes the stroke's extent,
    // which is 12 for a width of 6.
    stroke.width = 6;
    layer += writeShapeFill(s, fill) + writeShapeStroke(s, stroke);
    EntryList blocks;
    // The older transform is an angle and four doubles, read back as angle 30, scales 2 and 3, and
    // shear 0.5. It holds no perspective, so that has to load as 0. The number of paths follows.
    int len = s.writeFloat(30.0f) + s.writeDouble(2) + s.writeDouble(3) + s.writeDouble(0.5) + s.writeDouble(0);
    len += s.writeU32(2);
    auto node = [&](double x, double y, int type) { return s.writeDouble(x) + s.writeDouble(y) + s.writeU8(type); };
    for (int k = 0; k < 2; ++k) {
        // The three forms differ in what precedes a path: tag 37 has two integers and two doubles,
        // the first integer being the group, tag 36 has one integer that is not the group, and tag
        // 33 has nothing.
        if (tag == 37)
            len += s.writeU32(5) + s.writeU32(9) + s.writeDouble(0.5) + s.writeDouble(0.5);
        else if (tag == 36)
            len += s.writeU32(9);
        // The first byte is the path's mode, 1 and then 2, and the second its convex flag. Only
        // tag 37 adds a further byte, for the winding fill.
        len += s.writeU8(std::uint8_t(k + 1)) + s.writeU8(1);
        if (tag == 37)
            len += s.writeU8(1);
        if (k == 0) {
            len += s.writeU32(3) + node(0, 0, 0) + node(5, 0, 1) + node(5, 5, 1);
        } else {
            // A cubic curve takes three nodes: type 2 opens it and two of type 3 complete it,
            // after the starting node of type 0.
            len += s.writeU32(4) + node(0, 0, 0) + node(1, 2, 2) + node(3, 4, 3) + node(5, 6, 3);
        }
    }
    blocks.push_back({tag, std::uint64_t(len)});
    layer += len;
    if (withCurrent) {
        // This layer only lends its parameters and single path to the current block; it is never
        // added to the file as a layer, and the owner frees it.
        ShapesLayer* current = shapesLayer(QStringLiteral("C"), 1, 100);
        Layer::ptr_t owner(current);
        const int g = writePathGeometry(s, DPoint{1, 1}, current->shapeData->params, current->shapeData->paths.get());
        blocks.push_back({38, std::uint64_t(g)});
        layer += g;
    }
    layer += writeEntries(s, blocks);
    group += layer;
    group += writeEntries(s, EntryList{{kTagShapes, std::uint64_t(layer)}});
    doc += group;
    doc += writeEntries(s, EntryList{{kTagGroup, std::uint64_t(group)}});
    BlockList top{{kTagDocument, std::uint64_t(doc)}};
    writePool(s, writer, top, nullptr);
    s.writeDirectory(top);
    return out.data;
}

} // namespace

// Runs the same expectations over the three older forms, then checks which data is used when a
// current block is present too.
TEST(NativeShapesText, OlderShapeDataGivesPathsPlacedAtTheOffsetAndStrokeExtent)
{
    for (std::uint32_t tag : {33u, 36u, 37u}) {
        SCOPED_TRACE(tag);
        FileFormatOrvik format;
        DocumentList list;
        ASSERT_TRUE(loadList(format, olderShapesFile(tag, false), list)) << format.m_LastError.toStdString();
        const DocumentData& doc = *DocumentData::FromHistory(list.snapshots.documents[0].first);
        const auto& l = static_cast<const ShapesLayer&>(*doc.FindLayer(2));
        const ShapesLayer::sDataHolder& d = *l.shapeData;
        // Offset (10, 20) plus the extent of a 6-pixel mitred stroke.
        EXPECT_EQ(d.position.x, 22);
        EXPECT_EQ(d.position.y, 32);
        EXPECT_FLOAT_EQ(d.params.angle, 30.0f);
        EXPECT_EQ(d.params.scaleY, 3);
        EXPECT_EQ(d.params.shearX, 0.5);
        EXPECT_EQ(d.params.perspectiveX, 0);
        ASSERT_EQ(d.paths->paths().size(), 2u);
        const VPath& first = *d.paths->paths()[0];
        const VPath& curve = *d.paths->paths()[1];
        EXPECT_EQ(first.nodes().size(), 3u);
        EXPECT_EQ(first.mode(), 1);
        EXPECT_TRUE(first.testFlag(VPath::Convex));
        // The older record brings no bounds, so they must be marked for recalculation.
        EXPECT_TRUE(first.testFlag(VPath::BoundsDirty));
        // Only tag 37 stores a winding flag and a group; the others must load with the flag off
        // and group 0.
        EXPECT_EQ(first.testFlag(VPath::WindingFill), tag == 37);
        EXPECT_EQ(first.group(), tag == 37 ? 5 : 0);
        ASSERT_EQ(curve.nodes().size(), 4u);
        EXPECT_EQ(curve.nodes()[1].type, VPath::CurveTo);
        EXPECT_EQ(curve.mode(), 2);
    }
    // A current block wins over older data.
    FileFormatOrvik format;
    DocumentList list;
    ASSERT_TRUE(loadList(format, olderShapesFile(37, true), list));
    const auto& l = static_cast<const ShapesLayer&>(
        *DocumentData::FromHistory(list.snapshots.documents[0].first)->FindLayer(2));
    // The current block's position is taken as stored, without adding offset or stroke extent: (1,
    // 1) instead of (22, 32). The single path, against two in the older block, shows that the two
    // were not combined.
    EXPECT_EQ(l.shapeData->position.x, 1);
    EXPECT_EQ(l.shapeData->paths->paths().size(), 1u);
}
