// The camera raw format over LibRaw on DNGs from DngWriter.h: the file
// check, image information, thumbnails, metadata and the record, through
// the registry; the readers on LibRaw's own data against unprocessed_raw.

#include "DngWriter.h"

#include "fileformats/FileFormatManager.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "fileformats/raw/LibRawCompat.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/PixelTransfer.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::Document::MetaData;
using namespace DngTest;

// Builds the small picture the tests here share: 36 x 24 sensor samples with black at 64, sides
// that both 2 and 6 divide, so either colour pattern repeats a whole number of times. With the
// default thumbnail size of 0 x 0 the written file has no thumbnail.
DngContent content(Layout layout, std::uint32_t thumbW = 0, std::uint32_t thumbH = 0)
{
    DngContent s;
    s.layout = layout;
    s.width = 36;
    s.height = 24;
    s.black = 64;
    s.thumbWidth = thumbW;
    s.thumbHeight = thumbH;
    if (layout == Layout::XTrans6x6) {
        // Row by row, 0 for red, 1 for green and 2 for blue: 20 greens, 8 reds and 8 blues. The
        // Bayer layouts keep the pattern DngContent starts with.
        const std::uint8_t x[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                    1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
        std::copy(x, x + 36, s.cfa);
        s.make = "Fujifilm";
        s.model = "X-T1";
    }
    // The samples are made from the description itself, so layout, size, black and pattern have to
    // be set before this call.
    s.samples = rampSamples(s);
    return s;
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    OrvikTest::writeFileBytes(path, bytes);
    return path;
}

// LibRaw opened on bytes in memory and unpacked, for tests that call the readers directly. The
// bytes are declared before the LibRaw, and members are destroyed in reverse order, so the buffer
// outlives the object opened on it.
struct Opened {
    QByteArray bytes;
    std::unique_ptr<LibRaw> raw{new LibRaw(0)};
    bool ok = false;
    explicit Opened(const QByteArray& b) : bytes(b)
    {
        // Unpacking is tried only after a successful open; ok stays false if either step fails, so
        // each test asserts it before touching raw.
        ok = LibRawCompat::openBuffer(*raw, bytes) == LIBRAW_SUCCESS && raw->unpack() == LIBRAW_SUCCESS;
    }
};

TEST(RawFormat, FileCheck)
{
    FileFormatLibRaw format;
    // The buffers in this test are handed over closed, so the check has to cope with a device
    // nobody has opened.
    QBuffer empty;
    EXPECT_FALSE(format.CheckFile(&empty));
    EXPECT_EQ(format.m_LastError, "Bad File Format");
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    QBuffer pngBytes;
    pngBytes.open(QIODevice::WriteOnly);
    png.save(&pngBytes, "PNG");
    pngBytes.close();
    // Cleared so that the message expected below can't be one left over from the empty device.
    format.m_LastError.clear();
    EXPECT_FALSE(format.CheckFile(&pngBytes));
    EXPECT_EQ(format.m_LastError, "Bad File Format");
    ImageInfo info;
    EXPECT_FALSE(format.GetImageInfo(&empty, &info, nullptr));
    EXPECT_TRUE(format.GetThumbnailSizes(&empty).isEmpty());

    // A process is a sequential device, without the seeking a raw file needs. Started without
    // arguments, cat waits on its input and so stays alive during the check.
    QProcess pipe;
    pipe.start(QStringLiteral("cat"), QStringList());
    ASSERT_TRUE(pipe.waitForStarted());
    EXPECT_FALSE(format.CheckFile(&pipe));
    EXPECT_EQ(format.m_LastError, "File is sequential!");
    // Closing its input lets cat end; otherwise the wait below would run into its timeout.
    pipe.closeWriteChannel();
    pipe.waitForFinished();

    QBuffer dng;
    dng.setData(dngFile(content(Layout::Bayer2x2)));
    EXPECT_TRUE(format.CheckFile(&dng));
    // The check must not leave the device part way through the file.
    EXPECT_EQ(dng.pos(), 0);
    // The format only reads: both the save and the request for save options answer false.
    EXPECT_FALSE(format.Save(nullptr, nullptr));
    EXPECT_FALSE(format.CreateSaveOptions(2, -2, Orvik::ISize{1, 1}, 0, 0, {}));
}

// A 36-value CFAPattern without a 6 x 6 CFARepeatPatternDim before it is
// malformed (TIFF/EP: the count is the product of the dimensions) and ends
// the process inside LibRaw 0.20 (its own raw-identify crashes on these
// files): refused with the file check's message, never handed on.
TEST(RawFormat, AnXTransPatternWithoutItsDimensionsIsRefused)
{
    const QByteArray good = dngFile(content(Layout::XTrans6x6));
    // CFARepeatPatternDim, SHORT, 2 values: 6, 6 (little-endian entry).
    const QByteArray dim = QByteArray::fromHex("8d8203000200000006000600");
    const int at = good.indexOf(dim);
    ASSERT_GT(at, 0);
    // A directory entry takes 12 bytes (tag 2, type 2, count 4, value 4), so the next tag starts
    // at + 12. The patterns swapped below rely on the two entries being neighbours.
    ASSERT_EQ(good.mid(at + 12, 2), QByteArray::fromHex("8e82")) << "the pattern follows its dimensions";
    QByteArray renamed = good, twoByTwo = good, patternFirst = good;
    // Changes the high byte of the little-endian tag, 0x828D to 0x2A8D. The entry keeps its place
    // and size, but the dimensions can no longer be found under their tag.
    renamed[at + 1] = char(0x2A);
    // The value field starts 8 bytes into the entry. The dimensions now say 2 x 2, a product of 4,
    // while the pattern still counts 36.
    twoByTwo.replace(at + 8, 4, QByteArray::fromHex("02000200"));
    // Swaps the two 12-byte entries, so the pattern is met before its dimensions. The file's
    // length and its other offsets stay as they were.
    patternFirst.replace(at, 24, good.mid(at + 12, 12) + dim);
    for (const QByteArray& bytes : {renamed, twoByTwo, patternFirst}) {
        FileFormatLibRaw format;
        QBuffer device;
        device.setData(bytes);
        EXPECT_FALSE(format.CheckFile(&device));
        EXPECT_EQ(format.m_LastError, "Bad File Format");
        PixelPlane plane;
        // Load, information and thumbnail sizes are tried as well, because a caller may reach them
        // without asking CheckFile first.
        EXPECT_FALSE(format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr));
        EXPECT_FALSE(format.m_LastError.isEmpty());
        ImageInfo info;
        EXPECT_FALSE(format.GetImageInfo(&device, &info, nullptr));
        EXPECT_TRUE(format.GetThumbnailSizes(&device).isEmpty());
    }
    // The well-formed file, and a 2 x 2 pattern whose dimensions are gone
    // (older files name none), still open.
    QByteArray bayer = dngFile(content(Layout::Bayer2x2));
    // The same entry for the Bayer file, with dimensions 2 and 2; its tag is changed in the same
    // way as above.
    const int b = bayer.indexOf(QByteArray::fromHex("8d8203000200000002000200"));
    ASSERT_GT(b, 0);
    bayer[b + 1] = char(0x2A);
    for (const QByteArray& bytes : {good, bayer}) {
        FileFormatLibRaw format;
        QBuffer device;
        device.setData(bytes);
        EXPECT_TRUE(format.CheckFile(&device));
    }
}

TEST(RawFormat, RegistryInformationThumbnailsAndMetadata)
{
    registerFileFormatLibRaw();
    FileFormatManager registry(false, false, true, false, false);
    FileFormatBase* format = registry.pickFormat(QStringLiteral("dng"), 0, 0, true);
    ASSERT_TRUE(format);
    ASSERT_EQ(format->GetFormatId(), 12);

    QBuffer device;
    device.setData(dngFile(content(Layout::Bayer2x2, 600, 400)));
    ImageInfo info;
    ASSERT_TRUE(format->GetImageInfo(&device, &info, nullptr));
    EXPECT_EQ(info.width, 36u);
    EXPECT_EQ(info.height, 24);
    EXPECT_EQ(info.colorModel, 2u);

    const QList<QSize> sizes = format->GetThumbnailSizes(&device);
    ASSERT_EQ(sizes.size(), 1) << "the file has one thumbnail";
    EXPECT_EQ(sizes[0], QSize(600, 400));
    QImage thumb;
    ASSERT_TRUE(format->LoadThumbnail(&device, &thumb, 256, nullptr));
    // The longer side comes down to 256; the other, 400 * 256 / 600 = 170.67, is cut to 170.
    EXPECT_EQ(thumb.size(), QSize(256, 170));
    // Nearest pixel: each output pixel shows the source pixel under its
    // centre, so the ramp (red x * 255 / 600, green y * 255 / 400) comes back.
    int wrong = 0;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) {
            // The two scales differ a little, 600 / 256 = 2.344 and 400 / 170 = 2.353, because the
            // height was cut. For x = 255 the centre falls at 598.8, so column 598 is expected,
            // with red 598 * 255 / 600 = 254.
            const int sx = int(std::floor((x + 0.5) * 600.0 / 256.0)), sy = int(std::floor((y + 0.5) * 400.0 / 170.0));
            const QColor c = thumb.pixelColor(x, y);
            // Mismatches are counted and checked once, so a wrong scaling gives one failure
            // instead of thousands.
            wrong += c.red() != sx * 255 / 600 || c.green() != sy * 255 / 400 || c.blue() != 96;
        }
    EXPECT_EQ(wrong, 0);

    QBuffer bare;
    bare.setData(dngFile(content(Layout::Bayer2x2)));
    EXPECT_TRUE(format->GetThumbnailSizes(&bare).isEmpty());
    QImage none;
    EXPECT_FALSE(format->LoadThumbnail(&bare, &none, 256, nullptr)) << "no thumbnail is no success";
    EXPECT_TRUE(none.isNull());

    ProgressData cancelled;
    cancelled.cancel();
    QImage stopped;
    EXPECT_FALSE(format->LoadThumbnail(&device, &stopped, 256, &cancelled));
    EXPECT_EQ(format->m_LastError, "Canceled by user");

    // The caller has to supply the MetaData object: with a null pointer the load fails instead of
    // creating one.
    MetaData::ptr_t empty;
    EXPECT_FALSE(format->LoadMetaInfo(&device, &empty));
    MetaData::ptr_t meta(new MetaData);
    ASSERT_TRUE(format->LoadMetaInfo(&device, &meta));
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Make").toString(), "Canon");
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), 36);
    // One byte for each part of the version: 1.4.0.0.
    EXPECT_EQ(meta->GetSection("/EXIF")->GetValue("dng_version").toUInt(), 0x01040000u);
    EXPECT_TRUE(meta->GetSection("/TMP/LensInfo/makernotes"));
    // The space at the end belongs to the section's name, and the lookup has to include it.
    EXPECT_TRUE(meta->GetSection("/GPS/gpstimestamp "));
    const auto record = meta->GetSection("/TMP/FILTER_Raw");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetValue("Type").toString(), "Orvik::Document::Filters::PostProcessing");
    EXPECT_FALSE(record->HasValue("ToneCurve")) << "raw samples are not kept without the option bit";
    EXPECT_EQ(record->GetValue("Make").toString(), "Canon");
}

TEST(RawFormat, ThumbnailSizesFollowTheLibRawVersion)
{
    // A 160 x 120 thumbnail in the main directory and a 600 x 400 preview
    // in a second sub-directory. LibRaw lists both from 0.21; before, it
    // knows only the one it decodes, the larger.
    DngContent s = content(Layout::Bayer2x2, 160, 120);
    s.previewWidth = 600;
    s.previewHeight = 400;
    QBuffer device;
    device.setData(dngFile(s));
    FileFormatLibRaw format;
    QList<QSize> sizes = format.GetThumbnailSizes(&device);
    // Sorted by width, so the comparison doesn't depend on the order in which the sizes are
    // listed.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
#if LIBRAW_COMPILE_CHECK_VERSION_NOTLESS(0, 21)
    EXPECT_EQ(sizes, (QList<QSize>{QSize(160, 120), QSize(600, 400)}));
#else
    EXPECT_EQ(sizes, QList<QSize>{QSize(600, 400)});
#endif
    QImage thumb;
    ASSERT_TRUE(format.LoadThumbnail(&device, &thumb, 256, nullptr));
    // Shows which picture was decoded: the 160 x 120 one has sides of 4 to 3 and would give a
    // height of 192 at this width, not 170.
    EXPECT_EQ(thumb.size(), QSize(256, 170));
}

TEST(RawFormat, TreeAgreesWithRawIdentify)
{
    QTemporaryDir dir;
    const QByteArray bytes = dngFile(content(Layout::Bayer2x2, 600, 400));
    const QString path = writeTemp(dir, "t.dng", bytes);
    QProcess identify;
    identify.start(QStringLiteral("raw-identify"), {QStringLiteral("-v"), path});
    // Also fails if raw-identify can't be started, so the tool has to be installed where the tests
    // run.
    ASSERT_TRUE(identify.waitForFinished(60000));
    const QString text = QString::fromUtf8(identify.readAllStandardOutput());
    ASSERT_TRUE(text.contains("Camera: Canon EOS 5D Mark II")) << text.toStdString();
    EXPECT_TRUE(text.contains("Full size:     36 x 24"));
    EXPECT_TRUE(text.contains("Thumb size:   600 x 400"));
    EXPECT_TRUE(text.contains("Filter pattern: RGGBRGGBRGGBRGGB"));
    EXPECT_TRUE(text.contains("black: 64"));

    Opened o(bytes);
    ASSERT_TRUE(o.ok);
    ContainerNode root;
    // Called without a format object: the tree is filled from the opened LibRaw alone.
    FileFormatLibRaw::FillRawMetaData(root, *o.raw);
    ASSERT_EQ(root.children().size(), 5u);
    // The order of the sections is checked too, not just their presence.
    const char* order[] = {"TMP", "STD", "XMP", "GPS", "EXIF"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(root.getChild(i)->name(), QByteArray(order[i]));
    EXPECT_EQ(root.findPath("/STD")->getData("Model")->valueAt(0).toString(), "EOS 5D Mark II");
    EXPECT_EQ(root.findPath("/EXIF")->getData("colors")->valueAt(0).toInt(), 3);
    EXPECT_EQ(root.findPath("/STD")->getData("Width")->valueAt(0).toInt(), 36);
}

// Runs LibRaw's unprocessed_raw, which writes its result beside the input as path + ".pgm"; the
// input must therefore lie in a writable directory that still exists on return. A timeout or a
// failing exit code gives an empty array.
QByteArray unprocessedRaw(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("unprocessed_raw"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return OrvikTest::fileBytes(path + ".pgm");
}

TEST(RawFormat, MosaicEqualsUnprocessedRawAndBlacks)
{
    QTemporaryDir dir;
    const QByteArray bytes = dngFile(content(Layout::Bayer2x2));
    const QByteArray pgm = unprocessedRaw(writeTemp(dir, "m.dng", bytes));
    ASSERT_FALSE(pgm.isEmpty());
    // "P5\n36 24\n65535\n" then big-endian samples.
    const int header = pgm.indexOf("65535\n") + 6;
    Opened o(bytes);
    ASSERT_TRUE(o.ok);
    const LibRawView view = LibRawCompat::viewOf(*o.raw);
    CameraSensor s;
    s.FillFromLibRaw(view);
    EXPECT_EQ(s.blackLevels, (std::vector<std::uint16_t>{64, 64, 64}));
    PixelPlane plane;
    ASSERT_TRUE(s.ReadBayerImage(plane, view));
    ASSERT_EQ(plane.width(), 36);
    ASSERT_EQ(plane.height(), 24);
    std::vector<std::uint16_t> rgb(36 * 24 * 3);
    // 0x1C has bits 2, 3 and 4 set, the red, green and blue channels; -2 goes with 16-bit
    // integers, as -3 does with floats.
    tGetData(plane, plane.rect(), rgb.data(), 0, PixelFormat(ChannelSet(0x1Cu), -2));
    for (int i = 0; i < 36 * 24; ++i) {
        // The casts matter: where char is signed, a byte from 0x80 up would be negative and spoil
        // the high half of the sample.
        const std::uint16_t want =
            std::uint16_t((std::uint8_t(pgm[header + 2 * i]) << 8) | std::uint8_t(pgm[header + 2 * i + 1]));
        // A mosaic pixel holds a single colour and the other two read 0, so the sum is the sample
        // whichever colour the pixel has.
        ASSERT_EQ(rgb[std::size_t(i) * 3] + rgb[std::size_t(i) * 3 + 1] + rgb[std::size_t(i) * 3 + 2], want) << i;
    }
    // The length is given because the pattern starts with a zero byte, which would otherwise end
    // the string at once. The values are red, green, green, blue.
    EXPECT_EQ(s.cfaPattern.left(4), QByteArray("\x00\x01\x01\x02", 4));
    // Runs on a sensor that FillFromLibRaw has already filled from the same view.
    FillCameraSensorWithExtendedData(s, view);
    EXPECT_EQ(s.colorMatrix1.rows, 3);
}

TEST(RawFormat, OtherLayoutsThroughLibRaw)
{
    // 6 x 6: X-Trans pattern of 36 bytes.
    {
        Opened o(dngFile(content(Layout::XTrans6x6)));
        ASSERT_TRUE(o.ok);
        const LibRawView view = LibRawCompat::viewOf(*o.raw);
        CameraSensor s;
        s.FillFromLibRaw(view);
        EXPECT_TRUE(s.isXTrans);
        PixelPlane plane;
        // X-Trans goes through the same mosaic reader as Bayer; only the size of the pattern
        // differs.
        ASSERT_TRUE(s.ReadBayerImage(plane, view));
        EXPECT_EQ(s.cfaPattern.size(), 36);
    }
    // LinearRaw: full colour.
    {
        Opened o(dngFile(content(Layout::LinearRaw)));
        ASSERT_TRUE(o.ok);
        const LibRawView view = LibRawCompat::viewOf(*o.raw);
        CameraSensor s;
        s.FillFromLibRaw(view);
        EXPECT_TRUE(s.isFullColor);
        PixelPlane plane;
        // Three samples for each pixel leave no mosaic to read, so this layout has a reader of its
        // own.
        ASSERT_TRUE(ReadFullColorImage(s, plane, view));
        EXPECT_EQ(plane.width(), 36);
    }
    // Monochrome: identity matrices.
    {
        Opened o(dngFile(content(Layout::Mono)));
        ASSERT_TRUE(o.ok);
        const LibRawView view = LibRawCompat::viewOf(*o.raw);
        CameraSensor s;
        s.FillFromLibRaw(view);
        EXPECT_TRUE(s.isMonochrome);
        FillCameraSensorWithExtendedData(s, view);
        EXPECT_EQ(s.colorMatrix1[0][0], 1.0);
        PixelPlane plane;
        // Monochrome data takes the full-colour reader too, and comes out as a grey channel.
        ASSERT_TRUE(ReadFullColorImage(s, plane, view));
        EXPECT_TRUE(plane.hasChannel(kChGray));
    }
}

} // namespace
