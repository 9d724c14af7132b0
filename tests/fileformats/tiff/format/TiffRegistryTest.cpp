// The TIFF format in a registry made with its flag: an image saved through
// the registry (LZW, planar, MM, the registry's temporary file) is read by
// libtiff as written, and the registry loads it back at its size; DNGs are
// left to the raw format.
#include "TiffFormatTestSupport.h"
#include "../../raw/DngWriter.h"

#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/raw/FileFormatLibRaw.h"

#include <gtest/gtest.h>

namespace {

using namespace TiffFormatTest;

TEST(TiffRegistry, SavesThroughTheRegistryAndLoadsBack)
{
    registerFileFormatTiff();
    FileFormatManager manager(false, false, false, true, false);
    FileFormatBase* format = manager.pickFormat(QStringLiteral("tif"), 1, 100, true);
    // Besides checking the choice by extension, this justifies the static_cast of the save options
    // below.
    ASSERT_TRUE(dynamic_cast<FileFormatTiff*>(format));
    EXPECT_STREQ(format->GetFilterString(), "Tagged Image File Format (*.tif *.tiff)");

    const PixelPlane plane = patternPlane(kRgb, -1, 120, 90);
    SaveOptionsRef ref = format->CreateSaveOptions(2, -1, plane.size(), FeatureProfile, 0, QString());
    // A plain pointer into what ref holds, so ref has to live until the save is done.
    auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
    options->m_Compression = 5;
    options->m_Planar = 2;
    options->m_ByteOrder = 0x4D4D;
    options->m_Plane = plane;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("saved.tif"));
    options->m_FileName = path;
    ASSERT_TRUE(manager.saveFile(options, nullptr));

    const QByteArray bytes = OrvikTest::fileBytes(path);
    // The two bytes of 0x4D4D are the letters MM, the TIFF mark for big-endian data.
    ASSERT_TRUE(bytes.startsWith("MM"));
    // An independent decoder comes first: a mistake made alike by our writer and our reader would
    // cancel out in the comparison below, but not here.
    EXPECT_EQ(libtiffImage(bytes), samplesOf<std::uint8_t>(plane, kRgb, -1));
    const Loaded loaded = loadTiff(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(samplesOf<std::uint8_t>(loaded.plane, kRgb, -1), samplesOf<std::uint8_t>(plane, kRgb, -1));

    // Only the size is checked on this path, since the pixels of the same file were compared
    // above.
    Orvik::Document::DocumentList documents;
    ASSERT_TRUE(manager.loadFile(path, documents, nullptr));
    ASSERT_TRUE(documents.current());
    EXPECT_EQ(documents.current()->GetWidth(), 120);
    EXPECT_EQ(documents.current()->GetHeight(), 90);
}

// Saves over an existing file with a progress that is already cancelled, then checks the refusal,
// the reported reason and the folder's contents.
TEST(TiffRegistry, AFailedSaveLeavesTheTargetAsItWas)
{
    registerFileFormatTiff();
    FileFormatManager manager(false, false, false, true, false);
    FileFormatBase* format = manager.pickFormat(QStringLiteral("tif"), 1, 100, true);
    ASSERT_TRUE(format);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kept.tif"));
    {
        // The inner scope closes the file, so its text is on disk before the save starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the earlier file");
    }
    const PixelPlane plane = patternPlane(kRgb, -1, 64, 48);
    SaveOptionsRef ref = format->CreateSaveOptions(2, -1, plane.size(), FeatureProfile, 0, QString());
    auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
    options->m_Plane = plane;
    options->m_FileName = path;
    Orvik::DataStorage::ProgressData progress;
    // Cancelled before the save begins, so the failure does not depend on timing.
    progress.cancel();
    EXPECT_FALSE(manager.saveFile(options, &progress));
    EXPECT_EQ(manager.lastError(), QStringLiteral("Canceled by user"));
    EXPECT_EQ(OrvikTest::fileBytes(path), QByteArray("the earlier file"));
    // The listing must show the target alone; a file left beside it under an ordinary name would
    // fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tif")});
}

// First asks the TIFF format directly, which must refuse the DNG, then loads the same bytes
// through the registry, where the raw format has to take over.
TEST(TiffRegistry, DngsGoOnToTheRawFormat)
{
    registerFileFormatTiff();
    registerFileFormatLibRaw();
    for (DngTest::Layout layout : {DngTest::Layout::LinearRaw, DngTest::Layout::Bayer2x2}) {
        DngTest::DngContent content;
        content.layout = layout;
        content.width = 36;
        content.height = 24;
        // The samples are made from the content, so layout and size must be set before this call.
        content.samples = DngTest::rampSamples(content);
        const QByteArray bytes = DngTest::dngFile(content);

        FileFormatTiff tiff;
        QBuffer device;
        device.setData(bytes);
        PixelPlane plane;
        EXPECT_FALSE(tiff.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr));
        // The exact text matters: the file must be refused as a foreign format.
        EXPECT_EQ(tiff.m_LastError, QStringLiteral("Bad File Format"));

        // Under a .tif name the TIFF format is tried first, and raster formats
        // come before camera raw in the registry's order.
        FileFormatManager::Flags flags;
        // Both groups are needed: raster brings in the TIFF format that refuses the file,
        // cameraRaw the one that reads it.
        flags.raster = true;
        flags.cameraRaw = true;
        FileFormatManager manager(flags);
        QTemporaryDir dir;
        // The same bytes go under both names, so the result must not depend on the extension.
        for (const char* name : {"raw.dng", "raw.tif"}) {
            const QString path = QDir(dir.path()).filePath(QLatin1String(name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            // Closed by hand because the file object lives on to the end of the loop body, and the
            // load below needs all bytes on disk.
            file.close();
            // A new list for each name, so current() cannot be a document left from the round
            // before.
            Orvik::Document::DocumentList documents;
            ASSERT_TRUE(manager.loadFile(path, documents, nullptr)) << name << ": " << manager.lastError().toStdString();
            ASSERT_TRUE(documents.current());
            EXPECT_EQ(documents.current()->GetWidth(), 36) << name;
            EXPECT_EQ(documents.current()->GetHeight(), 24) << name;
        }
    }
}

} // namespace
