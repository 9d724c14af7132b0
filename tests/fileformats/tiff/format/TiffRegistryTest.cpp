// The TIFF format in a registry made with its flag: an image saved through
// the registry (LZW, planar, MM, the registry's temporary file) is read by
// libtiff as written, and the registry loads it back at its size.
#include "TiffFormatTestSupport.h"

#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"

#include <gtest/gtest.h>

namespace {

using namespace TiffFormatTest;

TEST(TiffRegistry, SavesThroughTheRegistryAndLoadsBack)
{
    registerFileFormatTiff();
    FileFormatManager manager(false, false, false, true, false);
    FileFormatBase* format = manager.pickFormat(QStringLiteral("tif"), 1, 100, true);
    ASSERT_TRUE(dynamic_cast<FileFormatTiff*>(format));
    EXPECT_STREQ(format->GetFilterString(), "Tagged Image File Format (*.tif *.tiff)");

    const PixelPlane plane = patternPlane(kRgb, -1, 120, 90);
    SaveOptionsRef ref = format->CreateSaveOptions(2, -1, plane.size(), FeatureProfile, 0, QString());
    auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
    options->m_Compression = 5;
    options->m_Planar = 2;
    options->m_ByteOrder = 0x4D4D;
    options->m_Plane = plane;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("saved.tif"));
    options->m_FileName = path;
    ASSERT_TRUE(manager.saveFile(options, nullptr));

    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("MM"));
    EXPECT_EQ(libtiffImage(bytes), samplesOf<std::uint8_t>(plane, kRgb, -1));
    const Loaded loaded = loadTiff(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(samplesOf<std::uint8_t>(loaded.plane, kRgb, -1), samplesOf<std::uint8_t>(plane, kRgb, -1));

    Orvik::Document::DocumentList documents;
    ASSERT_TRUE(manager.loadFile(path, documents, nullptr));
    ASSERT_TRUE(documents.current());
    EXPECT_EQ(documents.current()->GetWidth(), 120);
    EXPECT_EQ(documents.current()->GetHeight(), 90);
}

TEST(TiffRegistry, AFailedSaveLeavesTheTargetAsItWas)
{
    registerFileFormatTiff();
    FileFormatManager manager(false, false, false, true, false);
    FileFormatBase* format = manager.pickFormat(QStringLiteral("tif"), 1, 100, true);
    ASSERT_TRUE(format);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kept.tif"));
    {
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
    progress.cancel();
    EXPECT_FALSE(manager.saveFile(options, &progress));
    EXPECT_EQ(manager.lastError(), QStringLiteral("Canceled by user"));
    EXPECT_EQ(readAll(path), QByteArray("the earlier file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tif")});
}

} // namespace
