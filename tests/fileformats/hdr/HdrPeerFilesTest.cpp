// Radiance pictures in other writers' layouts, put together by
// hdr_peer_files.py from the format's rules and checked there against vips
// (Radiance's own reader) and ImageMagick: our samples as stored must be
// the script's, exactly, and turned upright by the axes as the script turns
// them.

#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/hdr/HdrFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

namespace {

std::vector<float> rgbFloats(const PixelPlane& plane)
{
    std::vector<float> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    tGetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
    return v;
}

std::vector<float> floatFile(const QString& path)
{
    const QByteArray b = OrvikTest::fileBytes(path);
    std::vector<float> v(std::size_t(b.size()) / sizeof(float));
    std::memcpy(v.data(), b.constData(), v.size() * sizeof(float));
    return v;
}

std::string firstMismatch(const std::vector<float>& got, const std::vector<float>& want)
{
    if (got.size() != want.size())
        return std::to_string(got.size()) + " samples, " + std::to_string(want.size()) + " expected";
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "pixel " + std::to_string(i / 3) + " sample " + std::to_string(i % 3) + ": " +
                   std::to_string(got[i]) + " vs " + std::to_string(want[i]);
    return {};
}

void checkCase(const QString& dir, const QJsonObject& c)
{
    const QString name = c["name"].toString();
    SCOPED_TRACE(name.toStdString() + " " + c["recipe"].toString().toStdString());
    const QByteArray bytes = OrvikTest::fileBytes(dir + "/" + name + ".hdr");
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    PixelPlane plane;
    try {
        HdrFileStruct hdr(&buffer);
        hdr.seek(0);
        ContainerNode root;
        hdr.readHeader(root);
        ASSERT_TRUE(hdr.readResolution());
        hdr.selectCodec();
        hdr.decodePlane(plane, 1, nullptr);
        EXPECT_EQ(plane.size(), (ISize{c["length"].toInt(), c["lines"].toInt()}));
        EXPECT_EQ(firstMismatch(rgbFloats(plane), floatFile(dir + "/" + name + ".f32")), "");
        plane.applyOrientation(hdr.orientation);
    } catch (const FileFormatError& e) {
        FAIL() << e.message().toStdString();
    }
    EXPECT_EQ(plane.size(), (ISize{c["width"].toInt(), c["height"].toInt()}));
    EXPECT_EQ(firstMismatch(rgbFloats(plane), floatFile(dir + "/" + name + ".up32")), "");

    // What the format reports: the upright size and the exposure as written.
    FileFormatHDR format;
    QBuffer again;
    again.setData(bytes);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&again, &info, nullptr)) << format.m_LastError.toStdString();
    EXPECT_EQ(int(info.width), c["width"].toInt());
    EXPECT_EQ(int(info.height), c["height"].toInt());
    MetaData::ptr_t meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&again, &meta)) << format.m_LastError.toStdString();
    if (!c["exposure"].isNull())
        EXPECT_EQ(meta->GetSection("/IFD0")->GetValue("Exposure").toDouble(), c["exposure"].toDouble());
}

void generateAndCheck(const QStringList& seeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A peer's disagreement fails the test; our reads are checked all the same.
    EXPECT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/hdr/hdr_peer_files.py"),
                                        QStringList{QStringLiteral("--check"), dir.path()} + seeds, dir.path(),
                                        300000));
    const std::vector<QJsonObject> cases = OrvikTest::jsonLines(dir.path() + "/cases.jsonl");
    ASSERT_FALSE(cases.empty());
    for (const QJsonObject& c : cases)
        checkCase(dir.path(), c);
}

} // namespace

// Three seeds of four files that together draw run-length, flat, old-form
// (marker pairs too) and mixed scanlines (a flat first one too), six axis
// pairs, both signatures, EXPOSURE and widths on both sides of the
// run-length limits.
TEST(HdrPeerFiles, GeneratedFilesReadAsPeersReadThem)
{
    generateAndCheck({"11", "14", "26"});
}

// ORVIK_HDR_SEEDS="1 2 3 ..." hunts with other seeds.
TEST(HdrPeerFiles, DISABLED_Hunt)
{
    generateAndCheck(QString::fromLatin1(qgetenv("ORVIK_HDR_SEEDS")).split(' ', Qt::SkipEmptyParts));
}
