// What the format's save writes, read by orvik_walk.py (the independent
// reader): every CRC and block, and the inflated composite equal to the
// saved pixels.

#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_Invert.h"

#include <QFile>
#include <QTemporaryDir>

using namespace NativeTest;

namespace {

const QString kWalker = QStringLiteral("tests/fileformats/native/orvik_walk.py");

// The plane's channels in increasing id, each row by row, elements as stored.
QByteArray rawPlane(const PixelPlane& plane)
{
    // Builds the bytes the walker compares with: no padding, and no trace of the tiles, whose
    // unused parts beyond the width and height are left out.
    QByteArray out;
    for (int id : plane.getChannels(kAllChannelsMask)) {
        const DataChannel& c = *plane.getChannel(id);
        const int es = c.elementSize();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // The quotients pick the tile and the remainders the element in it: x = 70, y = 3
                // is column 1 of row 0, element 3 * 64 + 6 = 198.
                DataChannel::TileReadOnly t(&c, c.tileNumber(x / kTileSize, y / kTileSize));
                const int i = (y % kTileSize) * kTileSize + x % kTileSize;
                out.append(reinterpret_cast<const char*>(t.data()) + i * es, es);
            }
    }
    return out;
}

} // namespace

TEST(NativeWalk, TheIndependentReaderFindsTheSavedComposite)
{
    // Both sizes leave partly filled tiles: 130 x 70 covers 3 x 2 tiles with three 8-bit channels,
    // 65 x 3 covers 2 x 1 with one 16-bit channel.
    for (const DocShape& shape :
         {DocShape{ChannelSet(0x1C), kTypeUInt8, {130, 70}}, DocShape{ChannelSet(0x2), kTypeUInt16, {65, 3}}}) {
        DocumentData* doc = generatedDocument(shape, 21);
        DocumentList list;
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Walk")});
        const auto& top = static_cast<const LayerGroup&>(*doc->Root()).Children();
        // The pixels of the first child serve as the composite; nothing is blended. This is a
        // reference into the document that list holds, so list must stay alive until rawPlane has
        // read it.
        const PixelPlane& composite = *top.front()->GetPixels();
        FileFormatOrvik format;
        const QByteArray bytes = saveList(format, list, composite);
        ASSERT_FALSE(bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("walk.orvik"));
        const QString raw = dir.filePath(QStringLiteral("walk.raw"));
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, bytes));
        // Both files come from the same plane, so a difference found by the walker lies in the
        // saving or in its own reading.
        ASSERT_TRUE(OrvikTest::writeFileBytes(raw, rawPlane(composite)));
        // A run that gives no result becomes empty text, which lacks the expected phrase and so
        // fails the test.
        const QString output = QString::fromLocal8Bit(
            OrvikTest::pythonOutput(kWalker, {path, QStringLiteral("--expect-composite"), raw}, dir.path(), 60000)
                .value_or(QByteArray()));
        EXPECT_TRUE(output.contains(QStringLiteral("channels equal"))) << output.toStdString();
    }
}

TEST(NativeWalk, TheIndependentReaderWalksEveryLayerKind)
{
    auto* doc = new DocumentData;
    // Mask 0x201C has bits 2, 3, 4 and 13 set: four channels, the same set as in the planes made
    // below.
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(40, 30);
    const PlanePtr base = patternPlane(ChannelSet(0x201C), kTypeUInt8, {40, 30}, 8);
    auto* adjust = new AdjustLayer;
    adjust->SetName(QStringLiteral("Invert"));
    adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
    addLayer(*doc, adjust, 0);
    auto* smart = new SmartObjectLayer;
    smart->SetName(QStringLiteral("Smart"));
    smart->embeddedData = QByteArray("file", 4);
    smart->SetSourcePlane(patternPlane(ChannelSet(0x201C), kTypeUInt8, {10, 10}, 9));
    SmartObjectLayer::sSmartFilter filter;
    // Only the id and the parameters are set; the "disabled 0 mode 2" expected further down comes
    // from the filter's defaults.
    filter.filterId = QStringLiteral("blur");
    filter.parameters = QByteArray("<x/>");
    smart->FiltersForEdit().push_back(filter);
    addLayer(*doc, smart, 0);
    // These three keep the state their constructors give them, which shows that layers without
    // content can be saved and walked too.
    for (Layer* l : std::initializer_list<Layer*>{new ShapesLayer, new TextLayer, new TextOnPathLayer})
        addLayer(*doc, l, 0);
    addLayer(*doc, rasterLayer(QStringLiteral("Base"), base, {0, 0}, 2, 1.0f), 0);
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Kinds")});
    FileFormatOrvik format;
    QString error;
    // The base plane doubles as the composite, and the error text is kept so that a failed save
    // explains itself.
    const QByteArray bytes = saveList(format, list, *base, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.orvik"));
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, bytes));
    const QString output =
        QString::fromLocal8Bit(OrvikTest::pythonOutput(kWalker, {path}, dir.path(), 60000).value_or(QByteArray()));
    // No ids are assigned above: the adjustment layer, added first, is expected as 1 and the smart
    // object, added second, as 2. The lines may appear in whatever order, since each is searched
    // for in the whole output.
    for (const char* line : {"layer adjustment 'Invert' id 1 kind 6", "layer smart object 'Smart' id 2 embedded",
                             "smart filter 'blur' disabled 0 mode 2", "layer shapes", "layer text ",
                             "layer text on path", "layer raster 'Base'"})
        EXPECT_TRUE(output.contains(QString::fromLatin1(line))) << line << "\n" << output.toStdString();
}
