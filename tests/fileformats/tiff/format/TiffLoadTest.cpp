// TIFF loading: the file test, image information, orientation, the reader
// dispatch, thumbnails from reduced pages and EXIF JPEGs, metadata, the
// profile hint, transparency masks and cancellation.
#include "TiffFormatTestSupport.h"
#include "TiffReadTestSupport.h"

#include "document/MetaData.h"
#include "storage/DataChannel.h"

#include "storage/PlaneImage.h"
#include "fileformats/BaseBehaviours.h"
#include "support/LogCapture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace TiffFormatTest;
using TiffReadTest::TiffBuild;

// Reads through a buffer, counting the bytes handed out.
class RecordingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // Counts at the readData level, so bytes QIODevice fetches ahead and bytes read twice are
    // included. The tests compare it with limits far from the expected amount, not with exact
    // figures.
    qint64 bytesRead = 0;

protected:
    // QIODevice calls this for the actual transfer. The result is 0 at the end and -1 on failure;
    // neither may change the sum, hence the test for a positive count.
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = QBuffer::readData(data, max);
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

class SequentialBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // The data could still be sought. Only the answer to this question changes, which is enough to
    // test the refusal of sequential devices.
    bool isSequential() const override { return true; }
};

// An uncompressed 8-bit grey file with one strip. Each pair in extra becomes a tag with a single
// value, and type applies to all of them, so a test can store a tag such as Orientation as LONG
// instead of SHORT.
QByteArray gray8(std::uint32_t w, std::uint32_t h, std::vector<std::pair<std::uint16_t, std::uint32_t>> extra = {},
                 std::uint16_t type = TiffReadTest::kShort)
{
    TiffBuild b = TiffBuild::image(w, h, 8, 1, 1);
    for (auto [tag, v] : extra)
        b.tag(tag, {v}, type);
    QByteArray strip(int(w * h), '\0');
    // The values run from 0 to 250 and start again. No sample is 0xFF, which the search for a JPEG
    // marker in MakerNotePreviewAtItsFileOffset relies on.
    for (int i = 0; i < strip.size(); ++i)
        strip[i] = char(i % 251);
    b.strips.push_back(strip);
    return b.bytes();
}

// Both the name and the header count: the same good bytes pass as .TIFF and .tif but fail as .dat,
// and a .tif name does not help a wrong header. Both refusals give the same message.
TEST(TiffLoad, CheckFile)
{
    const QByteArray good = gray8(4, 4);
    QTemporaryDir dir;
    struct Row {
        const char* name;
        QByteArray bytes;
        bool ok;
    };
    QByteArray big = good;
    // Byte 2 is the low byte of the little-endian version number. 42 is classic TIFF, 43 is
    // BigTIFF, which is refused here. Writing to the copy detaches it, so good keeps its 42.
    big[2] = 43;
    const Row rows[] = {{"a.TIFF", good, true}, {"a.tif", good, true}, {"a.dat", good, false}, {"b.tif", big, false}};
    for (const Row& r : rows) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(r.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(r.bytes);
        out.close();
        QFile in(path);
        FileFormatTiff format;
        // The file is handed over without being opened, and so are the buffers below.
        EXPECT_EQ(format.CheckFile(&in), r.ok) << r.name;
        if (!r.ok)
            EXPECT_EQ(format.m_LastError, QStringLiteral("Bad File Format"));
    }
    QByteArray copy = good;
    QBuffer buffer(&copy);
    FileFormatTiff format;
    // A plain buffer has no file name, so the extension rule must not refuse it. The sequential
    // one below holds the same bytes and fails for its kind alone, with its own message.
    EXPECT_TRUE(format.CheckFile(&buffer));
    SequentialBuffer sequential(&copy);
    EXPECT_FALSE(format.CheckFile(&sequential));
    EXPECT_EQ(format.m_LastError, QStringLiteral("File is sequential!"));
}

TEST(TiffLoad, OrientationTurnsInfoAndPlaneButNotTheStoredSize)
{
    // Tag 274 is Orientation, and 6 asks for a quarter turn clockwise. The stored 4000 x 3000 is
    // therefore shown as 3000 x 4000, in the image information as well as in the loaded plane.
    QByteArray bytes = gray8(4000, 3000, {{274, 6}});
    QBuffer buffer(&bytes);
    FileFormatTiff format;
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
    EXPECT_EQ(info.width, 3000u);
    EXPECT_EQ(info.height, 4000);
    const Loaded loaded = loadTiff(bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(loaded.plane.width(), 3000);
    EXPECT_EQ(loaded.plane.height(), 4000);
    // The metadata keeps the width as stored, 4000, although the plane beside it is 3000 wide.
    // Code that compares the two must take the turn into account.
    EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("Width").toUInt(), 4000u);
    EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(),
              QStringLiteral("TIFF"));
}

TEST(TiffLoad, ReaderDispatchAndRefusals)
{
    // YCbCr over Deflate: described, not read.
    {
        // Three 8-bit samples with photometric 6, YCbCr; tag 259 set to 8 is Deflate. The 48 zero
        // bytes are 4 x 4 x 3 but no valid Deflate stream, so the expected colour space error
        // cannot come from decoding them.
        TiffBuild b = TiffBuild::image(4, 4, 8, 3, 6);
        b.tag(259, {8}, TiffReadTest::kShort);
        b.strips.push_back(QByteArray(48, '\0'));
        QByteArray bytes = b.bytes();
        QBuffer buffer(&bytes);
        FileFormatTiff format;
        ImageInfo info;
        EXPECT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
        // GetImageInfo succeeds all the same; a colour model of 0 is how it shows a colour space
        // it does not name.
        EXPECT_EQ(info.colorModel, 0u);
        const Loaded loaded = loadTiff(bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QStringLiteral("Unsupported color space!"));
    }
    struct Row {
        std::uint32_t bits;
        std::uint32_t sampleFormat;
        const char* error;
        int type;
    };
    // 12-bit integers land in a 16-bit plane (-2), 20 bits are refused, and 16 bits with sample
    // format 3, IEEE floating point, land in a float plane (-3). Type 0 marks the refused row,
    // which has no plane to look at.
    const Row rows[] = {{12, 1, "", -2}, {20, 1, "Unsupported bit depth!", 0}, {16, 3, "", -3}};
    for (const Row& r : rows) {
        TiffBuild b = TiffBuild::image(4, 2, r.bits, 1, 1);
        b.tag(339, {r.sampleFormat}, TiffReadTest::kShort);
        // Rows are padded to whole bytes: at 12 bits, 4 samples are 48 bits, so (48 + 7) / 8 gives
        // 6 bytes a row and 12 for both rows. At 20 bits it is 10 a row.
        b.strips.push_back(QByteArray(int((4 * r.bits + 7) / 8 * 2), char(0x3C)));
        const Loaded loaded = loadTiff(b.bytes());
        EXPECT_EQ(loaded.error, QString::fromLatin1(r.error)) << r.bits;
        if (r.type)
            EXPECT_EQ(loaded.plane.defaultType(), r.type) << r.bits;
    }
    // No strip offsets: a damaged file, logged once.
    TiffBuild none = TiffBuild::image(4, 4, 8, 1, 1);
    none.writeStripTags = false;
    // The capture must exist before the load. The whole list of records is compared below, so a
    // second message for the same failure would break the test.
    Orvik::Test::CriticalLogCapture log;
    const Loaded loaded = loadTiff(none.bytes());
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, QStringLiteral("Damaged file!"));
    EXPECT_EQ(log.records(), QStringList{QStringLiteral("default: FileFormatTiff::LoadPlane() : exception caught "
                                                        "Damaged file!\n")});
}

TEST(TiffLoad, MissingProfileOnlyWithoutOne)
{
    const Loaded without = loadTiff(gray8(8, 8));
    ASSERT_TRUE(without.ok);
    EXPECT_TRUE(without.metadata->GetSection("/TMP/FileHints")->GetValue("MissingProfile").toBool());
    // The hint tells that the file had no profile, yet the caller still gets one to work with.
    // Both halves matter: the pointer alone does not show whether the file carried a profile.
    EXPECT_TRUE(without.profile.data());
    const Saved saved = saveTiff(patternPlane(kRgb, -1, 8, 8));
    const Loaded with = loadTiff(saved.bytes);
    ASSERT_TRUE(with.ok);
    // With an embedded profile the hint is absent, not stored as false, so readers of the hint
    // must cope with a missing value.
    EXPECT_FALSE(with.metadata->GetSection("/TMP/FileHints")->HasValue("MissingProfile"));
    EXPECT_TRUE(with.profile.data());
}

TEST(TiffLoad, BlankArtistGivesNoAuthor)
{
    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
    meta.detach()->SectionForEdit("/STD").detach()->SetValue("Author", QStringLiteral("   "));
    meta.detach()->SectionForEdit("/STD").detach()->SetValue("Copyright", QStringLiteral(" (c) Me "));
    SaveSetup s;
    s.metadata = meta;
    Saved saved = saveTiff(patternPlane(kRgb, -1, 8, 8), s);
    ASSERT_TRUE(saved.ok);
    QBuffer buffer(&saved.bytes);
    FileFormatTiff format;
    // A fresh object, so that what is found in it can only come from the file.
    MetaData::ptr_t read(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, &read));
    EXPECT_FALSE(read->GetSection("/STD")->HasValue("Author"));
    EXPECT_EQ(read->GetSection("/STD")->GetValue("Copyright").toString(), QStringLiteral("(c) Me"));
}

// libtiff's file with the four describing texts: UTF-8 as it is, other bytes
// through the 8-bit code page (1252 unless set).
TEST(TiffLoad, DescribingTextsOfAnOutsideFile)
{
    // Gives a path in a temporary place; libtiff then writes the file there itself, so our own
    // writer has no part in how the texts are stored.
    TempFile file(QByteArray(), QStringLiteral("texts.tif"));
    TIFF* tif = TIFFOpen(file.path.toLocal8Bit().constData(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_MAKE, "Maker");
    // Valid UTF-8 with a letter that code page 1252 lacks, so decoding through the code page would
    // give a different text. The blank at the end has to go.
    TIFFSetField(tif, TIFFTAG_MODEL, "Mod\xC3\xA8le \xD0\x96 ");
    // 0xEB would start a three-byte UTF-8 sequence, but a blank follows, so the text is not UTF-8
    // and goes through the code page. 0x80 is the euro sign in 1252 and a control character in
    // Latin-1, which tells these two apart.
    TIFFSetField(tif, TIFFTAG_ARTIST, "Zo\xEB \x80");
    TIFFSetField(tif, TIFFTAG_COPYRIGHT, "\xC2\xA9 2026");
    std::uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TIFFWriteEncodedStrip(tif, 0, rows, 8);
    // Closing writes the directory with the tags, so the bytes may be fetched only after this.
    TIFFClose(tif);
    const QByteArray bytes = OrvikTest::fileBytes(file.path);
    using Orvik::Document::MetaData;
    // Reading the metadata alone and loading the whole image must give the same texts.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "load" : "metadata only");
        MetaData::ptr_t meta(new MetaData);
        if (full) {
            const Loaded l = loadTiff(bytes);
            ASSERT_TRUE(l.ok);
            meta = l.metadata;
        } else {
            QBuffer buffer;
            buffer.setData(bytes);
            FileFormatTiff format;
            ASSERT_TRUE(format.LoadMetaInfo(&buffer, &meta));
        }
        const auto std = meta->GetSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetValue("Make").toString(), QStringLiteral("Maker"));
        EXPECT_EQ(std->GetValue("Model").toString(), QString::fromUtf8("Mod\xC3\xA8le \xD0\x96"));
        EXPECT_EQ(std->GetValue("Author").toString(), QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC"));
        EXPECT_EQ(std->GetValue("Copyright").toString(), QString::fromUtf8("\xC2\xA9 2026"));
    }
}

// A reduced 160 x 120 page in IFD0 and the full 400 x 300 image in its
// SubIFD, both uncompressed gray, written by libtiff.
QByteArray reducedWithSubIfd()
{
    TempFile file(QByteArray(), QStringLiteral("sub.tif"));
    TIFF* tif = TIFFOpen(file.path.toLocal8Bit().constData(), "w");
    // Writes one page filled with a single grey value, so one pixel of a thumbnail tells which
    // page it was made from: 10 for the reduced page, 200 for the full image.
    auto page = [&](std::uint32_t w, std::uint32_t h, std::uint32_t kind, std::uint8_t value) {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, kind);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
        if (kind == FILETYPE_REDUCEDIMAGE) {
            // Announces one sub-directory. libtiff then puts the next directory written into this
            // SubIFD and fills in its offset, so the reduced page must be written first and the
            // full image straight after it.
            std::uint64_t offsets[1] = {0};
            TIFFSetField(tif, TIFFTAG_SUBIFD, 1, offsets);
        }
        std::vector<std::uint8_t> data(std::size_t(w) * h, value);
        TIFFWriteEncodedStrip(tif, 0, data.data(), tmsize_t(data.size()));
        TIFFWriteDirectory(tif);
    };
    page(160, 120, FILETYPE_REDUCEDIMAGE, 10);
    page(400, 300, 0, 200);
    TIFFClose(tif);
    return OrvikTest::fileBytes(file.path);
}

TEST(TiffLoad, ThumbnailsTakeTheSmallestImageLargeEnough)
{
    QByteArray bytes = reducedWithSubIfd();
    ASSERT_FALSE(bytes.isEmpty());
    FileFormatTiff format;
    {
        QBuffer buffer(&bytes);
        const QList<QSize> sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), 2);
        // The full image is listed first although it sits in the SubIFD of the reduced page.
        EXPECT_EQ(sizes[0], QSize(400, 300));
        EXPECT_EQ(sizes[1], QSize(160, 120));
    }
    struct Row {
        int size;
        std::uint8_t value;
        bool fullRead;
    };
    // 160 x 120 is large enough for 128, so the page with value 10 serves. For 256 it is too small
    // and the full image has to be read.
    for (const Row r : {Row{128, 10, false}, Row{256, 200, true}}) {
        RecordingBuffer buffer(&bytes);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, &image, r.size, nullptr)) << format.m_LastError.toStdString();
        EXPECT_LE(std::max(image.width(), image.height()), r.size);
        EXPECT_EQ(qGray(image.pixel(0, 0)), r.value);
        // The full image alone is 120000 bytes, the reduced page 19200, so the count shows which
        // of them was read.
        EXPECT_EQ(buffer.bytesRead > 400 * 300, r.fullRead) << buffer.bytesRead;
    }
}

// Our preview, a sub-directory now and a second directory in files of
// before: either serves a small thumbnail without the full image being
// read, and the image is still the one loaded.
TEST(TiffLoad, PreviewAsSubIfdOrSecondDirectory)
{
    const int w = 600, h = 450;
    std::vector<std::uint8_t> values(std::size_t(w) * h * 3);
    // Red is 220, green and blue are 30: a reddish plane that cannot be taken for grey or for
    // swapped channels.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint8_t(i % 3 == 0 ? 220 : 30);
    PixelPlane plane(ChannelSet(kRgb), -1, Orvik::ISize{w, h});
    Orvik::DataStorage::tSetData(plane, plane.rect(), values.data(), 0, PixelFormat(ChannelSet(kRgb), -1));
    const QByteArray ours = saveTiff(plane).bytes;
    // The old layout: the preview in a second directory, made by libtiff.
    TempFile file(QByteArray(), QStringLiteral("old.tif"));
    TIFF* tif = TIFFOpen(file.path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tif, nullptr);
    // Without a SubIFD tag libtiff chains the second directory behind the first. Kind 1 marks it
    // as a reduced image; it is also the only one that is compressed.
    for (auto [pw, ph, kind] : {std::array<std::uint32_t, 3>{600, 450, 0}, std::array<std::uint32_t, 3>{256, 192, 1}}) {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, kind);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pw);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, ph);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, ph);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, kind ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
        std::vector<std::uint8_t> data(std::size_t(pw) * ph * 3);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(i % 3 == 0 ? 220 : 30);
        TIFFWriteEncodedStrip(tif, 0, data.data(), tmsize_t(data.size()));
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    for (QByteArray bytes : {ours, OrvikTest::fileBytes(file.path)}) {
        FileFormatTiff format;
        {
            QBuffer buffer(&bytes);
            const QList<QSize> sizes = format.GetThumbnailSizes(&buffer);
            ASSERT_EQ(sizes.size(), 2);
            EXPECT_EQ(sizes[0], QSize(600, 450));
            EXPECT_EQ(sizes[1], QSize(256, 192));
        }
        RecordingBuffer buffer(&bytes);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, &image, 200, nullptr)) << format.m_LastError.toStdString();
        // 256 x 192 scaled to a longer side of 200 gives 192 * 200 / 256 = 150.
        EXPECT_EQ(image.size(), QSize(200, 150));
        // The limit is 270000 bytes, a third of the 810000 the full RGB image takes, so the
        // thumbnail cannot have come from it.
        EXPECT_LT(buffer.bytesRead, w * h);
        // The limits leave room for small changes in the preview and its scaling. The full image
        // below must match sample by sample.
        EXPECT_GT(qRed(image.pixel(70, 70)), 180);
        EXPECT_LT(qGreen(image.pixel(70, 70)), 70);
        const Loaded loaded = loadTiff(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(loaded.plane.size(), plane.size());
        EXPECT_EQ(samplesOf<std::uint8_t>(loaded.plane, kRgb, -1), values);
    }
}

// A JPEG of 32 x 16 as an EXIF-style thumbnail directory (IFD1) behind a
// main image whose orientation is given.
QByteArray withJpegThumbnail(std::uint32_t orientation, bool outside, QColor right = QColor(0, 0, 255),
                             std::uint16_t type = TiffReadTest::kShort)
{
    // The left half is blue and the right half takes the given colour, so a turn can be seen from
    // which colour ends on top. With the default colour the picture is plain blue.
    QImage small(32, 16, QImage::Format_RGB32);
    small.fill(QColor(0, 0, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            small.setPixelColor(x, y, right);
    QByteArray jpeg;
    QBuffer jb(&jpeg);
    jb.open(QIODevice::WriteOnly);
    small.save(&jb, "JPG", 95);
    QByteArray bytes = gray8(64, 64, {{274, orientation}}, type);
    // In the files of gray8 the directory comes last, and its final four bytes are the link to the
    // next directory. The place must be noted before anything is appended.
    const int linkAt = bytes.size() - 4;
    const std::uint32_t jpegAt = std::uint32_t(bytes.size());
    bytes.append(jpeg);
    // A TIFF directory has to begin at an even offset, and a JPEG may have an odd length.
    if (bytes.size() % 2)
        bytes.append('\0');
    const std::uint32_t ifd1 = std::uint32_t(bytes.size());
    auto le16 = [&](std::uint32_t v) { bytes.append(char(v)).append(char(v >> 8)); };
    auto le32 = [&](std::uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); };
    le16(2);
    // Tags 513 and 514 hold the offset and length of the JPEG, each as one LONG (type 4). With
    // outside set, the offset points far beyond the end, while the JPEG itself stays in the file
    // and its length stays right.
    le16(513), le16(4), le32(1), le32(outside ? 0x7FFFFFF0u : jpegAt);
    le16(514), le16(4), le32(1), le32(std::uint32_t(jpeg.size()));
    le32(0);
    // The link is patched last, since the place of IFD1 is known only once the JPEG and its
    // padding are in.
    bytes[linkAt] = char(ifd1);
    bytes[linkAt + 1] = char(ifd1 >> 8);
    bytes[linkAt + 2] = char(ifd1 >> 16);
    bytes[linkAt + 3] = char(ifd1 >> 24);
    return bytes;
}

TEST(TiffLoad, ExifJpegThumbnailTurnedByTheOrientation)
{
    FileFormatTiff format;
    QByteArray bytes = withJpegThumbnail(6, false);
    QBuffer buffer(&bytes);
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, &image, 16, nullptr)) << format.m_LastError.toStdString();
    // 32 x 16 turned a quarter: taller than wide, and blue.
    EXPECT_LT(image.width(), image.height());
    EXPECT_GT(qBlue(image.pixel(0, 0)), 200);
    // Its data outside the file: the full image is taken instead.
    QByteArray broken = withJpegThumbnail(1, true);
    QBuffer b2(&broken);
    QImage image2;
    ASSERT_TRUE(format.LoadThumbnail(&b2, &image2, 16, nullptr));
    // The main image is grey, so equal red and blue show that it was used; the JPEG would have
    // given strong blue and hardly any red.
    EXPECT_EQ(qBlue(image2.pixel(0, 0)), qRed(image2.pixel(0, 0)));
}

TEST(TiffLoad, MakerNoteCameraOrientationTurnsTheThumbnail)
{
    // The thumbnail's left half blue, its right half red: turned as 6 the
    // top is blue, as 8 it is red.
    struct Row {
        std::uint32_t ifd0;
        int camera; // -1: no maker note
        bool tall;
        bool redTop;
        std::uint16_t type = TiffReadTest::kShort;
    };
    // A LONG whose low half is 6 names no turn: the thumbnail stays as the
    // main picture does.
    const Row rows[] = {{1, -1, false, false}, {1, 1, true, false}, {1, 2, true, true},
                        {6, 0, false, false},  {6, 5, true, false}, {0x10006, -1, false, false, TiffReadTest::kLong}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "IFD0 " << r.ifd0 << ", CameraOrientation " << r.camera);
        QByteArray bytes = withJpegThumbnail(r.ifd0, false, QColor(255, 0, 0), r.type);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        TiffFileStruct tiff(&buffer);
        const ContainerNode::ptr_t root = makeContainerNode();
        // Must come before the maker note is added: it fills the empty root, including the TMP
        // node the maker note is hung under.
        ASSERT_TRUE(tiff.readDirectories(root));
        if (r.camera >= 0) {
            const ContainerNode::ptr_t maker = makeContainerNode(QByteArrayLiteral("MakerNote"));
            const ContainerNode::ptr_t camera = makeContainerNode(QByteArrayLiteral("CameraInfo"));
            const DataNode::ptr_t value = makeDataNode(QByteArrayLiteral("CameraOrientation"));
            value->setValue(r.camera);
            camera->setData(value);
            maker->addChild(camera);
            root->findPath(QByteArrayLiteral("TMP"))->addChild(maker);
        }
        PixelPlane plane;
        ASSERT_TRUE(tiff.loadThumbnailImage(root, plane, 3, 16, nullptr));
        EXPECT_EQ(plane.height() > plane.width(), r.tall) << plane.width() << " x " << plane.height();
        if (!r.tall)
            continue;
        const std::vector<std::uint8_t> rgb = samplesOf<std::uint8_t>(plane, kRgb, -1);
        // The red sample in row 2, middle column. For a plane 16 wide that is (2 * 16 + 8) * 3 =
        // 120, well inside the upper half and away from the border between the colours, where JPEG
        // blurs them.
        const std::size_t top = (std::size_t(2) * std::size_t(plane.width()) + std::size_t(plane.width() / 2)) * 3;
        EXPECT_EQ(rgb[top] > 200, r.redTop);
        EXPECT_EQ(rgb[top + 2] > 200, !r.redTop);
    }
}

// The maker note's preview is found by its file offset (the entry's value
// counts from the maker note): IFD1's own pointer leads outside the file
// here, so only the preview gives the 32 x 16 picture.
TEST(TiffLoad, MakerNotePreviewAtItsFileOffset)
{
    QByteArray bytes = withJpegThumbnail(1, true);
    // FF D8 opens a JPEG. The grey samples end at 250, so the image data cannot give a false hit
    // before it.
    const int jpegAt = bytes.indexOf(QByteArray("\xFF\xD8", 2));
    ASSERT_GT(jpegAt, 0);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TiffFileStruct tiff(&buffer);
    const ContainerNode::ptr_t root = makeContainerNode();
    ASSERT_TRUE(tiff.readDirectories(root));
    const ContainerNode::ptr_t ifd1 = root->findPath(QByteArrayLiteral("TMP/IFD1"));
    ASSERT_TRUE(ifd1);
    // IFD1's length is still correct, only its offset leads outside, so the node can serve the
    // preview as well.
    const DataNode::ptr_t length = ifd1->getData(QByteArrayLiteral("JPEGInterchangeFormatLength"));
    ASSERT_TRUE(length);
    const DataNode::ptr_t at = makeDataNode(QByteArrayLiteral("JPEGInterchangeFormat"));
    // The value 8 and the Offset attribute disagree on purpose: at byte 8 of the file there is no
    // JPEG, so the picture is found only if the attribute is used.
    at->setValue(8u);
    at->setAttribute(QByteArrayLiteral("Offset"), jpegAt);
    const ContainerNode::ptr_t preview = makeContainerNode(QByteArrayLiteral("PreviewImage"));
    preview->setData(at);
    preview->setData(length);
    const ContainerNode::ptr_t maker = makeContainerNode(QByteArrayLiteral("MakerNote"));
    maker->addChild(preview);
    root->findPath(QByteArrayLiteral("TMP"))->addChild(maker);
    PixelPlane plane;
    ASSERT_TRUE(tiff.loadThumbnailImage(root, plane, 3, 16, nullptr));
    // The main image is 64 x 64, so falling back to it would show in the size.
    EXPECT_EQ(plane.width(), 32);
    EXPECT_EQ(plane.height(), 16);
}

// An RGB image of w x h with a transparency mask of the same size.
QByteArray withMask(std::uint32_t w, std::uint32_t h)
{
    TempFile file(QByteArray(), QStringLiteral("mask.tif"));
    TIFF* tif = TIFFOpen(file.path.toLocal8Bit().constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3, 90);
    TIFFWriteEncodedStrip(tif, 0, rgb.data(), tmsize_t(rgb.size()));
    // Ends the RGB page and starts an empty directory; the mask has to set all its tags anew.
    TIFFWriteDirectory(tif);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_MASK);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MASK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    // One bit a pixel, rows padded to whole bytes: 1000 pixels take 125 bytes. The upper half of
    // the rows is set to ones, the lower half stays 0.
    const std::size_t row = (w + 7) / 8;
    std::vector<std::uint8_t> bits(row * h, 0);
    for (std::uint32_t y = 0; y < h / 2; ++y)
        std::fill_n(bits.begin() + std::ptrdiff_t(y * row), row, 0xFF);
    TIFFWriteEncodedStrip(tif, 0, bits.data(), tmsize_t(bits.size()));
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return OrvikTest::fileBytes(file.path);
}

TEST(TiffLoad, ChannelFromTheMaskOfTheSameSize)
{
    QByteArray bytes = withMask(1000, 800);
    FileFormatTiff format;
    // The mask is 1000 wide in both rounds; one column less in the channel is enough for
    // LoadChannel to refuse it, as nothing is scaled to fit.
    for (int w : {1000, 999}) {
        QBuffer buffer(&bytes);
        ChannelRef channel(new Orvik::DataStorage::DataChannel(Orvik::ISize{w, 800}, -1));
        ChannelRef other = channel; // a second holder keeps the zero content
        const bool ok = format.LoadChannel(&buffer, channel);
        EXPECT_EQ(ok, w == 1000);
        if (!ok)
            continue;
        // Each start value differs from the one expected below, so a read that delivers nothing
        // fails the test.
        std::uint8_t top = 0, bottom = 1, kept = 1;
        Orvik::DataStorage::getData(*channel, Orvik::IRect{0, 0, 1, 1}, &top, 0);
        Orvik::DataStorage::getData(*channel, Orvik::IRect{0, 799, 1, 800}, &bottom, 0);
        Orvik::DataStorage::getData(*other, Orvik::IRect{0, 0, 1, 1}, &kept, 0);
        // Set bits of the mask become 255 and clear ones 0. The second holder must still see 0, so
        // LoadChannel has to detach the shared channel before it writes.
        EXPECT_EQ(top, 255);
        EXPECT_EQ(bottom, 0);
        EXPECT_EQ(kept, 0);
    }
}

TEST(TiffLoad, CancelGivesCanceledByUser)
{
    Orvik::DataStorage::ProgressData progress;
    // Cancelled before the load begins, so the outcome does not depend on timing.
    progress.cancel();
    const Loaded loaded = loadTiff(gray8(64, 64), &progress);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, QStringLiteral("Canceled by user"));
}

} // namespace

namespace {

TEST(TiffLoad, LzwFileCutAtEveryByte)
{
    SaveSetup s;
    s.compression = 5;
    s.division = 1;
    // 30 rows make four strips of 8, 8, 8 and 6 rows, so the cuts fall inside strips as well as
    // between them.
    s.rowsPerStrip = 8;
    s.features = FeatureAlpha; // no profile: the strips are most of the file
    const Saved saved = saveTiff(patternPlane(kRgb, -1, 40, 30), s);
    ASSERT_TRUE(saved.ok);
    // Runs from the empty file to one byte short of the whole. A cut file may load or be refused,
    // but a loaded one must have the full width and a refused one must say why; a crash at any
    // length ends the test.
    for (int n = 0; n < saved.bytes.size(); ++n) {
        const Loaded cut = loadTiff(saved.bytes.left(n));
        if (cut.ok)
            EXPECT_EQ(cut.plane.width(), 40) << n;
        else
            EXPECT_FALSE(cut.error.isEmpty()) << n;
    }
}

} // namespace
