// The TGA and BMP run lengths against ImageMagick: its compressed files
// decode to its own pixels, and the files our encoders write open in it
// with our pixels.

#include "CodecTestSupport.h"

#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/codecs/TgaRleCodec.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::MemoryStream;

constexpr int kPeerWidth = 37;
constexpr int kPeerHeight = 6;

// Runs ImageMagick's convert; its standard output.
QByteArray magick(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "convert did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void saveBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int le16(const QByteArray& b, int at)
{
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}

int le32At(const QByteArray& b, int at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Gray rows with runs, pairs and literals.
QByteArray peerPattern()
{
    QByteArray gray;
    for (int y = 0; y < kPeerHeight; ++y)
        for (int x = 0; x < kPeerWidth; ++x)
            gray.append(char(x < 9 ? 40 * y : x < 20 ? (x * 13 + y) & 0xFF : x / 4 * 20));
    return gray;
}

TEST(RunLengthPeers, TgaBothWays)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.tga");
    magick({"-size", "37x6", "gradient:", "-depth", "8", "-type", "Grayscale", "-compress", "RLE", "tga:" + theirs});
    const QByteArray file = fileBytes(theirs);
    ASSERT_GE(file.size(), 18);
    ASSERT_EQ(file[2], 11); // run-length gray
    ASSERT_EQ(le16(file, 12), kPeerWidth);
    MemoryStream in(file, kByteOrderII);
    in->seek(18 + std::uint8_t(file[0]));
    Codecs::TgaRleCodec reader(in.get(), 8);
    QByteArray decoded(kPeerWidth * kPeerHeight, 0);
    // Its rows come out in the order they are stored.
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(decoded.data() + y * kPeerWidth, kPeerWidth), kPeerWidth);
    EXPECT_EQ(decoded, magick({theirs, "-depth", "8", "gray:-"}));

    const QByteArray pixels = peerPattern();
    MemoryStream out(QByteArray(18, 0), kByteOrderII);
    out.data[2] = 11;
    out.data[12] = char(kPeerWidth);
    out.data[14] = char(kPeerHeight);
    out.data[16] = 8;
    out.data[17] = 0x20; // top-left origin
    out->seek(18);
    Codecs::TgaRleCodec writer(out.get(), 8);
    for (int y = 0; y < kPeerHeight; ++y)
        writer.writeBytes(pixels.constData() + y * kPeerWidth, kPeerWidth);
    const QString ours = dir.filePath("ours.tga");
    saveBytes(ours, out.data);
    EXPECT_EQ(magick({ours, "-depth", "8", "gray:-"}), pixels);
}

TEST(RunLengthPeers, BmpRle8BothWays)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.bmp");
    magick({"-size", "37x6", "gradient:", "-depth", "8", "-type", "Palette", "-compress", "RLE", "bmp3:" + theirs});
    const QByteArray file = fileBytes(theirs);
    ASSERT_GE(file.size(), 54);
    ASSERT_EQ(le32At(file, 30), 1); // RLE8
    ASSERT_EQ(le32At(file, 18), kPeerWidth);
    const int height = le32At(file, 22);
    ASSERT_EQ(height, kPeerHeight); // bottom-up
    const int paletteAt = 14 + le32At(file, 14);
    MemoryStream in(file, kByteOrderII);
    in->seek(le32At(file, 10));
    Codecs::RLE8 reader(in.get());
    const int stride = (kPeerWidth + 3) & ~3;
    QByteArray gray;
    QByteArray rows(stride * kPeerHeight, 0);
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(rows.data() + (kPeerHeight - 1 - y) * stride, stride), stride);
    for (int y = 0; y < kPeerHeight; ++y)
        for (int x = 0; x < kPeerWidth; ++x)
            gray.append(file[paletteAt + 4 * std::uint8_t(rows[y * stride + x])]);
    EXPECT_EQ(gray, magick({theirs, "-depth", "8", "gray:-"}));

    // Ours: a gray palette, bottom-up rows, the end of the bitmap after them.
    const QByteArray pixels = peerPattern();
    MemoryStream out(QByteArray(54, 0), kByteOrderII);
    out->seek(54);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c)
            out->writeU8(c < 3 ? std::uint8_t(i) : 0);
    Codecs::RLE8 writer(out.get());
    for (int y = kPeerHeight - 1; y >= 0; --y)
        writer.writeBytes(pixels.constData() + y * kPeerWidth, kPeerWidth);
    out->writeU8(0);
    out->writeU8(1);
    const int size = out.data.size();
    out->seek(0);
    out->writeU8('B');
    out->writeU8('M');
    out->writeU32(std::uint32_t(size));
    out->writeU32(0);
    out->writeU32(54 + 1024);
    for (std::uint32_t v : {40u, std::uint32_t(kPeerWidth), std::uint32_t(kPeerHeight)})
        out->writeU32(v);
    out->writeU16(1);
    out->writeU16(8);
    for (std::uint32_t v : {1u, std::uint32_t(size - 54 - 1024), 2835u, 2835u, 256u, 0u})
        out->writeU32(v);
    const QString ours = dir.filePath("ours.bmp");
    saveBytes(ours, out.data);
    EXPECT_EQ(magick({ours, "-depth", "8", "gray:-"}), pixels);
}

} // namespace
