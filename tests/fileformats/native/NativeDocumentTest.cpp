/*
 * Saves documents through FileFormatOrvik into byte arrays, reads them back and checks what
 * returns: layers, tiles, metadata, thumbnails and the index of the active document. Most tests
 * follow one path: build a document, wrap it with listOf, call saveList, then loadList or one of
 * the format's partial readers on a QBuffer. The damage tests change or cut the saved bytes in
 * between and expect an error message or a usable document. Those patches rely on the file's
 * layout: an 8-byte header, a 2-byte active index, the blocks, and last a directory with its CRC
 * and length.
 */
#include "NativeDocumentSupport.h"
#include "NativeTestSupport.h"

#include "document/LayerKinds.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikLayers.h"
#include "fileformats/native/TilePool.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <QFile>
#include <QImage>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

// Wraps each raw pointer in a history entry and names the entries from 1, so two documents become
// "Doc 1" and "Doc 2". The tests go on using the raw pointers afterwards and never delete them.
// The current index is stored unchecked and counts from 0.
DocumentList listOf(std::initializer_list<DocumentData*> docs, int current)
{
    DocumentList list;
    int n = 0;
    for (DocumentData* d : docs)
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(d), QStringLiteral("Doc %1").arg(++n)});
    list.snapshots.current = current;
    return list;
}

// Supplies a plane for saveList's composite argument. The root must have at least one child and
// its first child must have pixels, since neither is checked before dereferencing.
const PixelPlane& firstContent(const DocumentData& doc)
{
    const auto& top = static_cast<const LayerGroup&>(*doc.Root()).Children();
    return *top.front()->GetPixels();
}

} // namespace

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
struct RoundTripCase {
    const char* name;
    DocShape shape;
};

class NativeRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(NativeRoundTrip, LoadsEqualTileForTileAndSavesTheSameBytesAgain)
{
    // The parameter shapes only the first document. The second stays a one-channel 8-bit document
    // of 70 by 65, so each case also shows that two unlike documents in one project keep their own
    // size and format.
    const DocShape shape = GetParam().shape;
    DocumentData* first = generatedDocument(shape, 1);
    DocumentData* second = generatedDocument(DocShape{ChannelSet(0x2), kTypeUInt8, {70, 65}}, 9);
    // The second document is the active one: the index is no default.
    DocumentList list = listOf({first, second}, 1);
    // The project's own settings (the window's colours and tools) beside the documents.
    list.privateData = MetaData::ptr_t(new MetaData);
    list.privateData.detach()->SectionForEdit("/PROJECT/BackParams").detach()->SetValue("viewMode", 2);
    // Camera data belongs to a document, never to the project's own block.
    list.privateData.detach()->SectionForEdit("/EXIF").detach()->SetValue("Make", QStringLiteral("Cam"));
    FileFormatOrvik format;
    QString error;
    const QByteArray bytes = saveList(format, list, firstContent(*first), &error);
    // The saver's message is printed here because the lines below would only report a failed load
    // of empty bytes.
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();

    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    ASSERT_EQ(loaded.snapshots.documents.size(), 2u);
    EXPECT_EQ(loaded.snapshots.current, 1);
    EXPECT_EQ(loaded.snapshots.documents[0].second, QStringLiteral("Doc 1"));
    expectDocumentsEqual(*first, *DocumentData::FromHistory(loaded.snapshots.documents[0].first));
    expectDocumentsEqual(*second, *DocumentData::FromHistory(loaded.snapshots.documents[1].first));
    // Layer pixels are shown through their document's profile.
    const DocumentData& read = *DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    ASSERT_TRUE(read.GetProfile());
    // Counted so that the profile check cannot pass by finding no raster layer. Only the root's
    // direct children are visited; groups fail the cast and are skipped.
    int rasters = 0;
    for (const auto& layer : static_cast<const LayerGroup&>(*read.Root()).Children()) {
        if (const auto* raster = dynamic_cast<const RasterLayer*>(layer.get())) {
            ASSERT_TRUE(raster->GetPixels());
            EXPECT_EQ(raster->GetPixels()->profile(), read.GetProfile()) << raster->GetName().toStdString();
            ++rasters;
        }
    }
    EXPECT_EQ(rasters, 1);
    ASSERT_TRUE(loaded.privateData && loaded.privateData->GetSection("/PROJECT/BackParams"));
    EXPECT_EQ(loaded.privateData->GetSection("/PROJECT/BackParams")->GetValue("viewMode"), QVariant(2));
    EXPECT_FALSE(loaded.privateData->GetSection("/EXIF"));

    // Selections keep only their visible bit, so the first save of a loaded
    // document is the reference: saving what it loads again changes nothing.
    const QByteArray secondSave = saveList(
        format, loaded, firstContent(*DocumentData::FromHistory(loaded.snapshots.documents[0].first)));
    DocumentList reloaded;
    ASSERT_TRUE(loadList(format, secondSave, reloaded));
    const QByteArray third = saveList(
        format, reloaded, firstContent(*DocumentData::FromHistory(reloaded.snapshots.documents[0].first)));
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes rather than two whole
    // files.
    EXPECT_TRUE(secondSave == third) << secondSave.size() << " vs " << third.size();
}

// The sizes lie around multiples of 64: 130 is two past 128, 65 by 64 is one past on one side and
// exact on the other, and 1 by 1 is the smallest image. The channel sets hold three, one, four and
// three bits, and the element types cover 8-bit, 16-bit and float.
INSTANTIATE_TEST_SUITE_P(Documents, NativeRoundTrip,
                         ::testing::Values(RoundTripCase{"Rgb8", {ChannelSet(0x1C), kTypeUInt8, {130, 130}}},
                                           RoundTripCase{"Gray16", {ChannelSet(0x2), kTypeUInt16, {65, 64}}},
                                           RoundTripCase{"CmykFloat",
                                                         {ChannelSet(0x1E0), kTypeFloat, {64, 70}}},
                                           RoundTripCase{"Lab16", {ChannelSet(0xE00), kTypeUInt16, {1, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeDocument, PoolWorkersWriteTheBytesOfOneThread)
{
    DocumentData* doc = generatedDocument(DocShape{ChannelSet(0x1C), kTypeUInt8, {300, 200}}, 3);
    DocumentList list = listOf({doc}, 0);
    // Two format objects save the same list and differ only in their thread count, so a difference
    // in the bytes can only come from how the work is spread or ordered.
    FileFormatOrvik one, many;
    one.m_SaveThreads = 1;
    many.m_SaveThreads = 4;
    const QByteArray a = saveList(one, list, firstContent(*doc));
    const QByteArray b = saveList(many, list, firstContent(*doc));
    // Checked first because two failed saves would both be empty and compare equal.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b);
}

TEST(NativeDocument, SharedMasksAreOnePoolItemPerTileAndShareAfterLoading)
{
    DocumentData* doc = generatedDocument(DocShape{ChannelSet(0x2), kTypeUInt8, {130, 70}}, 5);
    DocumentList list = listOf({doc}, 0);
    FileFormatOrvik format;
    const QByteArray bytes = saveList(format, list, firstContent(*doc));
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded));
    const DocumentData* d = DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    // Walks to the masks by position: the root's second child is the outer group, that group's
    // last child is the inner group, and the inner group's first two layers are the copies. The
    // casts are unchecked, so a change to the layout that generatedDocument builds must be
    // followed here.
    const auto& outer =
        static_cast<const LayerGroup&>(*static_cast<const LayerGroup&>(*d->Root()).Children()[1]);
    const auto& inner = static_cast<const LayerGroup&>(*outer.Children().back());
    const DataChannel& m1 = *inner.Children()[0]->GetMask();
    const DataChannel& m2 = *inner.Children()[1]->GetMask();
    // Asserting the count first keeps the loop below from passing over zero tiles.
    ASSERT_EQ(m1.tileCount(), 6);
    for (int k = 0; k < m1.tileCount(); ++k)
        EXPECT_EQ(m1.tileRecord(k), m2.tileRecord(k)) << k;
    // The two copies' content planes share their tiles too.
    const PixelPlane& p1 = *inner.Children()[0]->GetPixels();
    // Channel 1 is the only channel here, as ChannelSet(0x2) has just bit 1 set.
    const PixelPlane& p2 = *inner.Children()[1]->GetPixels();
    EXPECT_EQ(p1.getChannel(1)->tileRecord(0), p2.getChannel(1)->tileRecord(0));
}

TEST(NativeDocument, PlaneSaveGivesOneRasterLayerWithId1AndFlags363)
{
    PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, ISize{90, 40}, 4);
    FileFormatOrvik format;
    QByteArray bytes;
    {
        // The buffer writes straight into bytes. The inner scope ends it before bytes is read
        // again below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        auto request =
            format.CreateSaveOptions(2, -1, ISize{90, 40}, 0x7FFFFFFF, 0, QStringLiteral("NativeTest"));
        // The request is filled in order: options first, then the plane and its metadata, then the
        // device, and only then Save. The metadata is empty on purpose, which is what the
        // resolution checks below depend on.
        format.PrepareSaveFromPlane(request.data(), *plane, {}, MetaData::ptr_t(new MetaData));
        request.data()->m_pDevice = &buffer;
        ASSERT_TRUE(format.Save(request.data(), nullptr)) << format.m_LastError.toStdString();
    }
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    const DocumentData* d = DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    const auto& top = static_cast<const LayerGroup&>(*d->Root()).Children();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->GetId(), 1u);
    // Stored verbatim; giving the layer its pixels marks its bounds for renewal.
    EXPECT_EQ(top[0]->GetFlags() & ~std::uint32_t(Layer::PositionChanged),
              363u & ~std::uint32_t(Layer::PositionChanged));
    EXPECT_EQ(top[0]->GetOffset().x, 0.0);
    expectPlanesEqual(*plane, *top[0]->GetPixels(), "plane");
    // 72 dpi when the metadata has no resolution.
    EXPECT_EQ(d->GetMetaData()->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
    EXPECT_EQ(d->GetMetaData()->GetSection("/STD")->GetValue("ResolutionUnit").toInt(), 2);

    // The preview is at most 256 on its longer side; thumbnails up to 256 come from it.
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const QList<QSize> sizes = format.GetThumbnailSizes(&in);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], QSize(90, 40));
    EXPECT_LE(std::max(sizes[1].width(), sizes[1].height()), 256);
    QImage small, large;
    // 200 and 300 lie on either side of the preview's limit of 256, so both ways of making a
    // thumbnail are exercised.
    EXPECT_TRUE(format.LoadThumbnail(&in, &small, 200, nullptr));
    EXPECT_TRUE(format.LoadThumbnail(&in, &large, 300, nullptr));
    EXPECT_FALSE(small.isNull());
    EXPECT_FALSE(large.isNull());
    PixelPlane composite;
    // With no layers asked for, the reader gives back the stored composite, which for a plane save
    // equals the plane itself.
    ASSERT_TRUE(format.LoadPlane(&in, &composite, nullptr, nullptr, nullptr, nullptr));
    expectPlanesEqual(*plane, composite, "composite");
}

namespace {

// Every block start and end of the records that a walk from the top reaches.
void blockBoundaries(const QByteArray& file, qint64 start, qint64 length, qint64 fixed, int depth,
                     std::vector<qint64>& out)
{
    // The depth limit lets levels 0 to 6 be walked and bounds the recursion whatever the bytes
    // hold.
    if (depth > 6 || length < 12)
        return;
    MemoryFile f(file);
    OrvikFileStruct s(&f.buffer);
    Directory dir;
    try {
        BlockFileStruct w(s, start, length);
        dir = OrvikFileStruct::readDirectory(w);
    } catch (const FileFormatError&) {
        // A block without a readable directory is a leaf. Its own start and end were already added
        // by the caller, so the walk simply stops here.
        return;
    }
    for (const DirectoryEntry& e : dir) {
        // Entry offsets count from the end of the fixed bytes in front of the blocks. At the top,
        // start is 8 and fixed is 2, so an entry with offset 0 begins at byte 10. Nested blocks
        // are walked with fixed 0.
        const qint64 at = start + fixed + qint64(e.offset);
        out.push_back(at);
        out.push_back(at + qint64(e.length));
        blockBoundaries(file, at, qint64(e.length), 0, depth + 1, out);
    }
}

QByteArray smallProject()
{
    DocumentData* doc = generatedDocument(DocShape{ChannelSet(0x1C), kTypeUInt8, {70, 66}}, 11);
    DocumentList list = listOf({doc}, 0);
    FileFormatOrvik format;
    return saveList(format, list, firstContent(*doc));
}

// The inner crc32 call with a null pointer yields zlib's starting value, which the outer call then
// carries over the bytes.
std::uint32_t crcOf(const QByteArray& bytes)
{
    return std::uint32_t(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

} // namespace

TEST(NativeDamaged, CutsAtEveryBlockBoundaryAreRefusedWithAMessage)
{
    const QByteArray bytes = smallProject();
    ASSERT_FALSE(bytes.isEmpty());
    std::vector<qint64> cuts;
    // Starts past the 8-byte header and names the 2 index bytes as fixed. A position can appear
    // twice, as the end of one block and the start of the next, which only repeats a check.
    blockBoundaries(bytes, 8, bytes.size() - 8, 2, 0, cuts);
    // Shows that the walk reached nested blocks. Without it an early stop would leave the loop
    // below with almost nothing to test.
    ASSERT_GT(cuts.size(), 20u);
    FileFormatOrvik format;
    for (qint64 cut : cuts) {
        // Cutting at 0 gives an empty file and cutting at the full size gives the whole one, so
        // neither is a damaged project in the sense meant here.
        if (cut <= 0 || cut >= bytes.size())
            continue;
        DocumentList list;
        EXPECT_FALSE(loadList(format, bytes.left(int(cut)), list)) << cut;
        EXPECT_FALSE(format.m_LastError.isEmpty()) << cut;
    }
}

// Bytes changed inside blocks, the directories' CRCs still right: every
// load ends, and what loads saves and loads again.
TEST(NativeDamaged, ChangedFieldsEndInAnErrorOrADocumentThatSavesAgain)
{
    const QByteArray bytes = smallProject();
    FileFormatOrvik format;
    int refused = 0;
    // Gives about 200 positions whatever the size: a file of 100000 bytes is probed at every 500th
    // byte. The lower bound of 1 keeps the loop moving when the file is shorter than 200 bytes.
    const int stride = std::max(1, bytes.size() / 200);
    // Begins after the header and the active index, and ends before the last 8 bytes, which are
    // the top directory's CRC and length.
    for (int at = 10; at < bytes.size() - 8; at += stride) {
        for (const char value : {char(0xFF), char(0x80)}) {
            QByteArray changed = bytes;
            changed[at] = value;
            DocumentList list;
            if (!loadList(format, changed, list)) {
                EXPECT_FALSE(format.m_LastError.isEmpty());
                ++refused;
                continue;
            }
            DocumentData* doc = list.current();
            ASSERT_TRUE(doc);
            // A fresh plane of the loaded document's size stands as the composite. firstContent
            // would not do, as a changed document may have no first layer with pixels.
            PixelPlane composite(ChannelSet(0x1C), kTypeUInt8, doc->GetSize());
            const QByteArray again = saveList(format, list, composite);
            // The saver may refuse what the reader accepted. Only a save that yields bytes has to
            // load again.
            if (again.isEmpty())
                continue;
            DocumentList reloaded;
            EXPECT_TRUE(loadList(format, again, reloaded)) << at;
        }
    }
    // At least one change must be refused, or the changed bytes would not have reached anything
    // the reader checks.
    EXPECT_GT(refused, 0);
}

// A top-level length grown far past the file, its CRC fixed up.
TEST(NativeDamaged, HugeLengthsWithTheirCrcFixedAreAClearError)
{
    const QByteArray bytes = smallProject();
    // The last 4 bytes hold the directory's length, which counts the entries and the CRC but not
    // itself. With three entries of 8 bytes it is 28, so the entries begin 32 bytes before the end
    // and take up 24 bytes. They are copied with memcpy as they may be unaligned.
    std::uint32_t dirLength;
    std::memcpy(&dirLength, bytes.constData() + bytes.size() - 4, 4);
    const int entriesAt = bytes.size() - 4 - int(dirLength);
    const int entryBytes = int(dirLength) - 4;
    for (int entry = 0; entry * 8 < entryBytes; ++entry) {
        QByteArray changed = bytes;
        // 4294967280 is just below the 32-bit limit, so adding nearly any offset to it in 32 bits
        // would wrap, and read as a signed number it is -16.
        const std::uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(changed.data() + entriesAt + entry * 8 + 4, &huge, 4);
        // Taken after the length is patched and over the entries alone, so the directory passes
        // its CRC check and the reader has to judge the length itself.
        const std::uint32_t crc = crcOf(changed.mid(entriesAt, entryBytes));
        std::memcpy(changed.data() + entriesAt + entryBytes, &crc, 4);
        FileFormatOrvik format;
        DocumentList list;
        if (!loadList(format, changed, list))
            EXPECT_FALSE(format.m_LastError.isEmpty());
        // The partial readers run on the same bytes. Their results are ignored: what counts is
        // that each call returns.
        PixelPlane plane;
        QByteArray copy = changed;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        format.LoadPlane(&in, &plane, nullptr, nullptr, nullptr, nullptr);
        QImage image;
        format.LoadThumbnail(&in, &image, 100, nullptr);
        format.GetThumbnailSizes(&in);
    }
}

namespace {

QByteArray jpegOf(int w, int h)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be set before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself and may replace it while growing. The pointer and size
    // are final only after jpeg_finish_compress, and the caller must release the memory with free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space to choose its defaults, so the colour space is set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; ++x) {
            // The cast wraps at 256, so column 300 would hold 44. Only a varied picture is needed,
            // not exact values.
            row[std::size_t(x) * 3] = static_cast<unsigned char>(x);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(info.next_scanline);
            row[std::size_t(x) * 3 + 2] = 90;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    // Copies the data, so the buffer can be freed below.
    QByteArray bytes(reinterpret_cast<const char*>(out), int(size));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// The file's top-level blocks with the preview replaced by an older JPEG thumbnail.
QByteArray withJpegThumbnail(const QByteArray& file, const QByteArray& jpeg)
{
    MemoryFile in(file);
    OrvikFileStruct s(&in.buffer);
    BlockFileStruct window(s, 8, s.size() - 8);
    const Directory dir = OrvikFileStruct::readDirectory(window);
    MemoryFile out;
    OrvikFileStruct o(&out.buffer);
    // Writes the 8 header bytes and active index 0, which fits the single document of
    // smallProject.
    o.writeHeader(0);
    BlockList entries;
    // writeBytes returns the number of bytes written, which becomes the entry's length. Entries
    // carry no offset, so they must be listed in the order in which their blocks are written.
    entries.push_back({kTagJpegThumbnail, std::uint64_t(o.writeBytes(jpeg.constData(), jpeg.size()))});
    for (const DirectoryEntry& e : dir) {
        if (e.tag == kTagPreview)
            continue;
        // The 10 is the header plus the index, the same base that blockBoundaries uses at the top
        // level. Blocks are copied unchanged, so the directories inside them stay valid.
        o.writeBytes(file.constData() + 10 + e.offset, int(e.length));
        entries.push_back({e.tag, e.length});
    }
    o.writeDirectory(entries);
    return out.data;
}

} // namespace

TEST(NativeDocument, OlderJpegThumbnailsGiveSizeAndImage)
{
    const QByteArray file = withJpegThumbnail(smallProject(), jpegOf(300, 200));
    FileFormatOrvik format;
    QByteArray copy = file;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    const QList<QSize> sizes = format.GetThumbnailSizes(&in);
    ASSERT_EQ(sizes.size(), 2) << format.m_LastError.toStdString();
    // The second size is the JPEG's own, taken at 300 by 200 with no limit of 256 applied.
    EXPECT_EQ(sizes[1], QSize(300, 200));
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&in, &image, 100, nullptr)) << format.m_LastError.toStdString();
    EXPECT_EQ(std::max(image.width(), image.height()), 100);
    DocumentList list;
    ASSERT_TRUE(loadList(format, file, list)) << format.m_LastError.toStdString();

    // A JPEG block that is no JPEG is a damaged file.
    const QByteArray broken = withJpegThumbnail(smallProject(), QByteArray(64, 'x'));
    QByteArray brokenCopy = broken;
    QBuffer b(&brokenCopy);
    b.open(QIODevice::ReadOnly);
    EXPECT_FALSE(format.LoadThumbnail(&b, &image, 100, nullptr));
    EXPECT_EQ(format.m_LastError, QStringLiteral("Damaged file!"));
}

TEST(NativeDocument, OlderGuideListsBecomeGuidelinesAndInfoNamesTheActiveDocument)
{
    DocumentData* doc = generatedDocument(DocShape{ChannelSet(0x1C), kTypeUInt8, {100, 50}}, 4);
    MetaData::ptr_t meta(new MetaData);
    // The older form is a list of positions for each direction, separated by semicolons.
    meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("GuidelinesHorz", QStringLiteral("10;20"));
    meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("GuidelinesVert", QStringLiteral("5"));
    doc->SetMetaData(meta);
    DocumentList list = listOf({doc}, 0);
    FileFormatOrvik format;
    const QByteArray bytes = saveList(format, list, firstContent(*doc));
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded));
    const MetaDataSection::ptr_t& orvik = loaded.current()->GetMetaData()->GetSection("/ORVIK");
    ASSERT_TRUE(orvik);
    // Each guide becomes a point and an angle, with the missing coordinate set to the middle of
    // the 100 by 50 document. The horizontal guide at 10 gives 50:10:0 and the vertical one at 5
    // gives 5:25:90. Horizontal guides come first.
    EXPECT_EQ(orvik->GetValue("Guidelines").toString(), QStringLiteral("50:10:0;50:20:0;5:25:90;"));
    EXPECT_FALSE(orvik->HasValue("GuidelinesHorz"));
    EXPECT_FALSE(orvik->HasValue("GuidelinesVert"));
    EXPECT_EQ(
        loaded.current()->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(),
        QStringLiteral("Orvik"));

    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&in, &info, nullptr));
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.height, 50);
    EXPECT_EQ(info.channelCount, 4u);
    EXPECT_EQ(info.colorModel, 2u);
    EXPECT_EQ(info.bitsPerChannel, 8u);
    // An index naming no document record, the count of documents among them.
    for (const char index : {5, 1}) {
        // Byte 8 is the first byte of the active index. The open buffer works on copy itself, so
        // it sees the change without being opened again.
        copy[8] = index;
        EXPECT_FALSE(format.GetImageInfo(&in, &info, nullptr));
        // Loading leaves no document current then.
        DocumentList last;
        ASSERT_TRUE(loadList(format, copy, last));
        EXPECT_EQ(last.snapshots.current, -1) << int(index);
    }
}

TEST(NativeDocument, MetaInfoAndPlaneMetadataAreTheActiveDocuments)
{
    // Two documents of their own sizes and metadata; the second is active.
    DocumentData* docs[2] = {generatedDocument(DocShape{ChannelSet(0x1C), kTypeUInt8, {100, 50}}, 4),
                             generatedDocument(DocShape{ChannelSet(0x1C), kTypeUInt8, {70, 65}}, 5)};
    const double resolution[2] = {150.0, 300.0};
    const char* author[2] = {"one", "two"};
    for (int i = 0; i < 2; ++i) {
        MetaData::ptr_t meta(new MetaData);
        MetaDataSection* std = meta.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", resolution[i]);
        std->SetValue("Author", QString::fromLatin1(author[i]));
        docs[i]->SetMetaData(meta);
    }
    // The second document is active, so a reader that fell back to the first would return 150 and
    // "one" and fail below.
    DocumentList list = listOf({docs[0], docs[1]}, 1);
    FileFormatOrvik format;
    // The composite has the size of the active document, which is why LoadPlane is expected to
    // give a width of 70.
    const PlanePtr composite = patternPlane(docs[1]->GetChannels(), kTypeUInt8, {70, 65}, 6);
    const QByteArray bytes = saveList(format, list, *composite);
    ASSERT_FALSE(bytes.isEmpty()) << format.m_LastError.toStdString();

    // ASSERT leaves only the lambda, not the test, so the later readers are still checked after a
    // failure. The text in what tells which reader failed.
    const auto expectActive = [](const MetaData::ptr_t& meta, const char* what) {
        ASSERT_TRUE(meta) << what;
        const MetaDataSection::ptr_t& std = meta->GetSection("/STD");
        ASSERT_TRUE(std) << what;
        // Width and Height are never set by this test, so they have to be filled in from the
        // active document.
        EXPECT_EQ(std->GetValue("Width").toUInt(), 70u) << what;
        EXPECT_EQ(std->GetValue("Height").toUInt(), 65u) << what;
        EXPECT_EQ(std->GetValue("XResolution").toDouble(), 300.0) << what;
        EXPECT_EQ(std->GetValue("Author").toString(), QStringLiteral("two")) << what;
        const MetaDataSection::ptr_t& hints = meta->GetSection("/TMP/FileHints");
        ASSERT_TRUE(hints) << what;
        EXPECT_EQ(hints->GetValue("FileFormat").toString(), QStringLiteral("Orvik")) << what;
    };
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded));
    expectActive(loaded.current()->GetMetaData(), "document");

    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    MetaData::ptr_t info(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&in, &info)) << format.m_LastError.toStdString();
    expectActive(info, "meta info");

    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    PixelPlane plane;
    // Starts out null and must be created by LoadPlane, whereas LoadMetaInfo above was handed an
    // empty block to fill.
    MetaData::ptr_t planeMeta;
    ASSERT_TRUE(format.LoadPlane(&again, &plane, nullptr, &planeMeta, nullptr, nullptr))
        << format.m_LastError.toStdString();
    EXPECT_EQ(plane.width(), 70);
    expectActive(planeMeta, "plane");
}

TEST(NativeDamaged, GroupsNestedDeeperThan256AreDamaged)
{
    // One depth on each side of the limit. Both are saved; only the deeper one is refused, and
    // that happens when loading.
    for (const int depth : {256, 257}) {
        auto* doc = new DocumentData;
        doc->SetChannels(ChannelSet(0x201C));
        doc->SetSize(8, 8);
        // Parent 0 stands for the root. addLayer returns the new group's id, which becomes the
        // parent of the next group, so the loop builds one chain.
        std::uint32_t parent = 0;
        for (int i = 0; i < depth; ++i)
            parent = addLayer(*doc, new LayerGroup, parent);
        addLayer(*doc,
                 rasterLayer(QStringLiteral("Deep"), patternPlane(ChannelSet(0x201C), kTypeUInt8, {8, 8}, 1),
                             {0, 0}, 2, 1.0f),
                 parent);
        DocumentList list = listOf({doc}, 0);
        FileFormatOrvik format;
        const QByteArray bytes = saveList(format, list, PixelPlane());
        ASSERT_FALSE(bytes.isEmpty());
        DocumentList loaded;
        EXPECT_EQ(loadList(format, bytes, loaded), depth == 256) << depth;
        if (depth > 256)
            EXPECT_EQ(format.m_LastError, QStringLiteral("Damaged file!"));
    }
}

namespace {

// Gives the bytes in the host's order, as the memcpy patches above do, so searches and patches
// match only where that is also the file's order.
QByteArray u32Bytes(std::uint32_t v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// A stored name: its UTF-16 units and the 0 unit.
QByteArray nameBytes(const QString& name)
{
    return QByteArray(reinterpret_cast<const char*>(name.utf16()), 2 * name.size()) + QByteArray(2, '\0');
}

// Replaces the u32 in front of the one record named so; false when the
// name is not there once.
bool patchId(QByteArray& file, const QString& name, std::uint32_t from, std::uint32_t to)
{
    // The id is stored right before the name. For "Inner" the pattern is 4 bytes of id, 10 of text
    // and 2 of terminator, 16 in all, which makes a chance match unlikely.
    const QByteArray old = u32Bytes(from) + nameBytes(name);
    const int at = file.indexOf(old);
    if (at < 0 || file.indexOf(old, at + 1) >= 0)
        return false;
    // Puts 4 bytes in place of 4, so no block moves and no stored length or directory entry has to
    // change.
    file.replace(at, 4, u32Bytes(to));
    return true;
}

// Root: a raster layer "Flat", then "Outer" holding "Inner" holding "Leaf".
struct Nested {
    DocumentData* doc;
    // Ids handed out by addLayer, kept so that patchId can find the groups in the saved bytes.
    std::uint32_t outer, inner;
};

Nested nestedDocument()
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(0x201C));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(8, 8);
    // Both raster layers, "Flat" and "Leaf", use this one plane.
    const PlanePtr plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {8, 8}, 2);
    Nested n{doc, 0, 0};
    addLayer(*doc, rasterLayer(QStringLiteral("Flat"), plane, {0, 0}, 2, 1.0f), 0);
    auto* outer = new LayerGroup;
    outer->SetName(QStringLiteral("Outer"));
    n.outer = addLayer(*doc, outer, 0);
    auto* inner = new LayerGroup;
    inner->SetName(QStringLiteral("Inner"));
    n.inner = addLayer(*doc, inner, n.outer);
    addLayer(*doc, rasterLayer(QStringLiteral("Leaf"), plane, {0, 0}, 2, 1.0f), n.inner);
    return n;
}

} // namespace

TEST(NativeDocument, ANestedGroupOfId0IsStillAGroup)
{
    const Nested n = nestedDocument();
    DocumentList list = listOf({n.doc}, 0);
    FileFormatOrvik format;
    QByteArray bytes = saveList(format, list, PixelPlane());
    // 0 is also the id that stands for the root when layers are added, so a reader going by the id
    // alone could mistake "Inner" for the root or lose its children.
    ASSERT_TRUE(patchId(bytes, QStringLiteral("Inner"), n.inner, 0));
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, bytes, loaded)) << format.m_LastError.toStdString();
    const auto& top = static_cast<const LayerGroup&>(*loaded.current()->Root()).Children();
    ASSERT_EQ(top.size(), 2u);
    // The order of the two top layers is not assumed, so the group is picked by name.
    const Layer::ptr_t& outer = top[0]->GetName() == "Outer" ? top[0] : top[1];
    ASSERT_TRUE(outer->IsGroup());
    const auto& inOuter = static_cast<const LayerGroup&>(*outer).Children();
    ASSERT_EQ(inOuter.size(), 1u);
    EXPECT_EQ(inOuter[0]->GetName(), "Inner");
    ASSERT_TRUE(inOuter[0]->IsGroup());
    // The group must get an id of its own on loading, as 0 is taken by the root.
    EXPECT_NE(inOuter[0]->GetId(), 0u);
    const auto& inInner = static_cast<const LayerGroup&>(*inOuter[0]).Children();
    ASSERT_EQ(inInner.size(), 1u);
    EXPECT_EQ(inInner[0]->GetName(), "Leaf");
}

TEST(NativeDamaged, ADocumentWiderThanTheLargestSideIsDamaged)
{
    for (const std::uint32_t width : {300000u, 400000u}) {
        const Nested n = nestedDocument();
        DocumentList list = listOf({n.doc}, 0);
        FileFormatOrvik format;
        QByteArray bytes = saveList(format, list, PixelPlane());
        // The document record: its name, then the width.
        const QByteArray header = nameBytes(QStringLiteral("Doc 1")) + u32Bytes(8);
        const int at = bytes.indexOf(header);
        ASSERT_GE(at, 0);
        // The name "Doc 1" takes 12 bytes with its terminator, so the width lies 12 bytes after
        // the match. Only the width changes; the height and the 8 by 8 layers stay as they were.
        bytes.replace(at + header.size() - 4, 4, u32Bytes(width));
        DocumentList loaded;
        EXPECT_EQ(loadList(format, bytes, loaded), width == 300000) << width;
        if (width > 300000) {
            EXPECT_EQ(format.m_LastError, QStringLiteral("Damaged file!"));
        } else {
            ASSERT_NE(loaded.current(), nullptr);
            EXPECT_EQ(loaded.current()->GetSize().width, 300000);
        }
    }
}

// What the reader would refuse as damaged is refused when saving: a
// document or a layer past the largest side is never saved as a project
// that cannot be opened again.
TEST(NativeSave, SidesPastTheLargestAreRefused)
{
    struct Case {
        ISize doc, layer;
        int layerX;
        bool patterned; // tiles of their own rather than one uniform value
        bool saved;
    };
    // 300000 is the largest side allowed and 300001 the first refused, tested for width, height
    // and layers. A layer's own side counts even when hardly any of it shows: at -300000 a layer
    // of 300001 covers only pixel 0 of the document. The last layer, 300000 wide at -299990, ends
    // exactly at the document's right edge and is saved.
    const Case cases[] = {
        {{300000, 1}, {300000, 1}, 0, true, true},
        {{300001, 1}, {10, 1}, 0, true, false},
        {{1, 300001}, {1, 300001}, 0, false, false},
        {{10, 1}, {300001, 1}, 0, false, false},
        {{10, 1}, {300001, 1}, -300000, true, false},
        {{10, 1}, {300000, 1}, -299990, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doc.width << "x" << c.doc.height << " layer " << c.layer.width << "x"
                                        << c.layer.height << (c.patterned ? " patterned" : ""));
        PlanePtr plane(new PixelPlane(ChannelSet(0x201C), kTypeUInt8, c.layer));
        if (c.patterned) {
            const std::uint8_t one = 200;
            // Setting one pixel of each channel to 200 is enough to make its first tile differ
            // within itself. The other tiles stay as created.
            for (int id : plane->getChannels())
                plane.detach()->getWritableChannel(id)->fillRect(IRect{0, 0, 1, 1}, &one);
        }
        auto* doc = new DocumentData;
        doc->SetChannels(plane->getChannels(kAllChannelsMask));
        doc->SetElementType(kTypeUInt8);
        doc->SetSize(c.doc.width, c.doc.height);
        addLayer(*doc, rasterLayer(QStringLiteral("Wide"), plane, {c.layerX, 0}, 2, 1.0f), 0);
        doc->SetMetaData(MetaData::ptr_t(new MetaData));
        const DocumentList list = listOf({doc}, 0);
        FileFormatOrvik format;
        QString error;
        const QByteArray project =
            saveList(format, list, PixelPlane(ChannelSet(0x201C), kTypeUInt8, c.doc), &error);
        EXPECT_EQ(!project.isEmpty(), c.saved);
        // The message must also be empty after a successful save, so an error left behind by a
        // good save is caught too.
        EXPECT_EQ(error.toStdString(), c.saved ? "" : "Image is too large!");
        if (c.saved) {
            DocumentList loaded;
            EXPECT_TRUE(loadList(format, project, loaded)) << format.m_LastError.toStdString();
        }
    }
}
