// A small file made with the container, metadata, profile and path writers
// and a hand-made composite plane with its tile pool, checked by our own
// directory reader and by orvik_walk.py, the independent reader of the
// format (struct and zlib only), which also decodes the composite.

#include "color/BuiltinProfiles.h"
#include "document/DocPath.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikMetaBlocks.h"
#include "fileformats/native/OrvikValues.h"
#include "storage/VPaths.h"

#include "NativeTestSupport.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace OrvikWalkTest {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

constexpr int kWidth = 70;
constexpr int kHeight = 3;

std::uint8_t sample(int x, int y)
{
    return std::uint8_t(x * 3 + y * 5);
}

// A plane of gray (8-bit, two tiles: one coded, one uniform) and alpha
// (16-bit, uniform channel), its pool block, and the composite it holds.
struct SampleFile {
    QByteArray bytes;
    QByteArray composite;
};

SampleFile makeSample()
{
    SampleFile out;
    NativeTest::MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    s.writeHeader(0);
    BlockList top;

    // Composite plane.
    {
        std::uint64_t n = writeChannelSet(s, (1u << 1) | (1u << 13));
        BlockList channels;
        std::uint64_t c =
            s.writeU32(kWidth) + s.writeU32(kHeight) + s.writeU8(std::uint8_t(-1)) + s.writeU8(0);
        c += writeLeb128(s, 0) + writeLeb128(s, 1);
        channels.push_back({25, c});
        std::uint64_t a =
            s.writeU32(kWidth) + s.writeU32(kHeight) + s.writeU8(std::uint8_t(-2)) + s.writeU8(77);
        a += s.writeU16(0x1234);
        channels.push_back({25, a});
        n += c + a + s.writeDirectory(channels);
        top.push_back({0x800001, n});
    }
    // File metadata.
    MetaData md;
    md.SectionForEdit("/ORVIK/View").data()->SetValue("Zoom", 1.5f);
    md.SectionForEdit("/ORVIK").data()->SetValue("Guidelines", QStringLiteral("50:10:0;"));
    top.push_back({0x80000f, writeMetaData(s, &md, false)});
    // A document record's fields with metadata, profile and a path.
    {
        std::uint64_t n = writeString(s, QStringLiteral("Doc")) + s.writeU32(kWidth) + s.writeU32(kHeight);
        n += writeChannelSet(s, 0x2002) + s.writeU8(std::uint8_t(-1)) + s.writeU32(0) + s.writeU32(1);
        BlockList blocks;
        MetaData docMeta;
        docMeta.SectionForEdit("/STD").data()->SetValue("XResolution", 300.0);
        docMeta.SectionForEdit("/STD").data()->SetValue("Levels", QVariantList{1, 2, 3});
        blocks.push_back({0x800004, writeMetaData(s, &docMeta, true)});
        blocks.push_back({3, writeProfile(s, CMM::BuildSRGBProfile())});
        DocPath path;
        path.name = QStringLiteral("Path 1");
        path.data = DocPath::DataPtr::make();
        path.data.data()->paths = SharedPtr<DataStorage::VPaths>::make();
        auto vpath = SharedPtr<DataStorage::VPath>::make();
        vpath.data()->moveTo(1, 1);
        vpath.data()->lineTo(20, 2);
        path.data.data()->paths.data()->paths().push_back(vpath);
        blocks.push_back({40, std::uint64_t(writeDocPath(s, &path))});
        for (const BlockEntry& b : blocks)
            n += b.length;
        n += s.writeDirectory(blocks);
        top.push_back({0x800017, n});
    }
    // The tile pool: one coded tile, one uniform tile.
    {
        const qint64 start = s.pos();
        OrvikFileStruct::setCodecById(s, CodecZipPred);
        s.writeU8(CodecZipPred);
        QByteArray tile(4096, '\0');
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                tile[y * 64 + x] = char(sample(x, y));
        const qint64 placeholder = s.pos();
        s.writeU16(0);
        const int coded = s.codecWriteBytes(tile.constData(), tile.size());
        s.seek(placeholder);
        s.writeU16(std::uint16_t(coded));
        s.seek(placeholder + 2 + coded);
        s.writeU16(1);
        s.writeU8(9);
        top.push_back({30, std::uint64_t(s.pos() - start)});
    }
    s.writeDirectory(top);
    out.bytes = file.data;

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out.composite.append(char(x < 64 ? sample(x, y) : 9));
    for (int i = 0; i < kWidth * kHeight; ++i)
        out.composite.append("\x34\x12", 2);
    return out;
}

// Our reader: every record's directory, recursively.
int walk(BaseReadWrite& record)
{
    int records = 1;
    const Directory directory = OrvikFileStruct::readDirectory(record);
    qint64 at = record.size() - 4;
    const std::uint32_t directoryLength = record.readU32At(at);
    std::uint64_t blocks = 0;
    for (const DirectoryEntry& e : directory)
        blocks += e.length;
    // Blocks end where the directory starts.
    const qint64 base = record.size() - 4 - qint64(directoryLength) - qint64(blocks);
    for (const DirectoryEntry& e : directory) {
        if (e.length == 0 || !(e.tag & 0x800000) || e.tag == 0x800003)
            continue;
        BlockFileStruct block(record, base, e);
        records += walk(block);
    }
    return records;
}

QString walkerScript()
{
    return qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/tests/fileformats/native/orvik_walk.py");
}

// The walker's exit code and what it printed.
int runWalker(const QString& file, const QString& composite, QString* output)
{
    QProcess walker;
    walker.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{walkerScript(), file};
    if (!composite.isEmpty())
        args << QStringLiteral("--expect-composite") << composite;
    walker.start(QStringLiteral(ORVIK_PYTHON3), args);
    if (!walker.waitForFinished(60000))
        return -1;
    *output = QString::fromLocal8Bit(walker.readAll());
    return walker.exitStatus() == QProcess::NormalExit ? walker.exitCode() : -1;
}

TEST(OrvikWalk, OurReaderOpensEveryRecord)
{
    const SampleFile sampleFile = makeSample();
    NativeTest::MemoryFile file(sampleFile.bytes);
    OrvikFileStruct s(&file.buffer);
    ASSERT_TRUE(s.checkSignature());
    BlockFileStruct window(s, 8, s.size() - 8);
    // File, composite, file metadata with ORVIK and View, document with its
    // metadata and STD.
    EXPECT_EQ(walk(window), 1 + 1 + 3 + 3);
}

TEST(OrvikWalk, IndependentReaderChecksEveryCrcAndTheComposite)
{
    const SampleFile sampleFile = makeSample();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sample.orvik"));
    const QString raw = dir.filePath(QStringLiteral("sample.composite"));
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, sampleFile.bytes));
    ASSERT_TRUE(OrvikTest::writeFileBytes(raw, sampleFile.composite));
    QString output;
    EXPECT_EQ(runWalker(path, raw, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("composite: 2 channels equal"))) << output.toStdString();

    // It does check: a flipped directory byte, a changed pixel.
    QByteArray flipped = sampleFile.bytes;
    flipped[flipped.size() - 12] = char(flipped[flipped.size() - 12] ^ 1);
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, flipped));
    EXPECT_EQ(runWalker(path, QString(), &output), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("CRC error"))) << output.toStdString();
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, sampleFile.bytes));
    QByteArray other = sampleFile.composite;
    other[75] = char(other[75] + 1);
    ASSERT_TRUE(OrvikTest::writeFileBytes(raw, other));
    EXPECT_EQ(runWalker(path, raw, &output), 1) << output.toStdString();
}

} // namespace OrvikWalkTest
