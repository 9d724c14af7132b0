// The TGA, BMP and Radiance run lengths against ImageMagick: its compressed files
// decode to its own pixels, and the files our encoders write open in it
// with our pixels.

#include "CodecTestSupport.h"

#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/codecs/PackBitsCodec.h"
#include "fileformats/codecs/TgaRleCodec.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::MemoryStream;

// Checks the TGA, BMP and Radiance codecs in both directions against ImageMagick's convert, which
// must be on the path. For reading, convert makes a compressed file in a temporary folder; the
// test finds the pixel data through the header, decodes it row by row and compares it with the
// pixels convert prints for the same file. For writing, a codec packs a pattern behind a header
// built by hand, and convert decodes the saved file. TGA and BMP must match exactly as 8-bit gray,
// while Radiance is compared as 16-bit samples within 2.
constexpr int kPeerWidth = 37;
constexpr int kPeerHeight = 6;

// Runs ImageMagick's convert; its standard output.
QByteArray magick(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    // These are EXPECTs because a googletest ASSERT can only leave a function returning void.
    // After a failure the caller goes on with whatever output there is.
    EXPECT_TRUE(process.waitForFinished(60000)) << "convert did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // An unopened file gives an empty array, which the callers' size or header checks then catch
    // before indexing into it.
    return file.readAll();
}

void saveBytes(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this goes out of scope, so its bytes are flushed before convert
    // opens it. A failed ASSERT here leaves only this helper, not the calling test.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int le16(const QByteArray& b, int at)
{
    // The casts stop bytes from 0x80 up from being sign-extended into the other bits. Bytes 0x34
    // 0x12 give 0x1234; the caller makes sure both exist.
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
    // Byte 0 is the length of an optional ID field between the 18-byte header and the pixels; a
    // run-length gray file without a colour map has nothing else there.
    in->seek(18 + std::uint8_t(file[0]));
    Codecs::TgaRleCodec reader(in.get(), 8);
    QByteArray decoded(kPeerWidth * kPeerHeight, 0);
    // Its rows come out in the order they are stored.
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(decoded.data() + y * kPeerWidth, kPeerWidth), kPeerWidth);
    EXPECT_EQ(decoded, magick({theirs, "-depth", "8", "gray:-"}));

    const QByteArray pixels = peerPattern();
    // The zeros already say no ID field and no colour map, and they serve as the high bytes of
    // width and height, since 37 and 6 fit in one byte each.
    MemoryStream out(QByteArray(18, 0), kByteOrderII);
    out.data[2] = 11;
    out.data[12] = char(kPeerWidth);
    out.data[14] = char(kPeerHeight);
    out.data[16] = 8;
    out.data[17] = 0x20; // top-left origin
    // The header was set directly in the buffer, so the position has to be moved past it or the
    // first packets would overwrite it.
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
    // The palette follows the 14-byte file header and the info header, whose size is stored at
    // offset 14.
    const int paletteAt = 14 + le32At(file, 14);
    MemoryStream in(file, kByteOrderII);
    in->seek(le32At(file, 10));
    Codecs::RLE8 reader(in.get());
    // Decoded BMP rows are padded to a multiple of four bytes: (37 + 3) & ~3 = 40.
    const int stride = (kPeerWidth + 3) & ~3;
    QByteArray gray;
    QByteArray rows(stride * kPeerHeight, 0);
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(rows.data() + (kPeerHeight - 1 - y) * stride, stride), stride);
    // The decoded bytes are palette indices. Entries are four bytes long, and for gray the first
    // colour byte stands for all three. Stopping at the width leaves out the padding.
    for (int y = 0; y < kPeerHeight; ++y)
        for (int x = 0; x < kPeerWidth; ++x)
            gray.append(file[paletteAt + 4 * std::uint8_t(rows[y * stride + x])]);
    EXPECT_EQ(gray, magick({theirs, "-depth", "8", "gray:-"}));

    // Ours: a gray palette, bottom-up rows, the end of the bitmap after them.
    const QByteArray pixels = peerPattern();
    // The header is left blank at first because two of its fields depend on the compressed size,
    // known only after encoding.
    MemoryStream out(QByteArray(54, 0), kByteOrderII);
    out->seek(54);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c)
            out->writeU8(c < 3 ? std::uint8_t(i) : 0);
    Codecs::RLE8 writer(out.get());
    for (int y = kPeerHeight - 1; y >= 0; --y)
        writer.writeBytes(pixels.constData() + y * kPeerWidth, kPeerWidth);
    // The pair 0, 1 is the RLE8 escape that ends the bitmap.
    out->writeU8(0);
    out->writeU8(1);
    // Taken before the position goes back to 0. The header fields below fill exactly the 54
    // reserved bytes: 14 for the file header, 40 for the info header.
    const int size = out.data.size();
    out->seek(0);
    out->writeU8('B');
    out->writeU8('M');
    out->writeU32(std::uint32_t(size));
    out->writeU32(0);
    // The pixel data starts after both headers and a palette of 256 entries of four bytes: 54 +
    // 1024 = 1078.
    out->writeU32(54 + 1024);
    for (std::uint32_t v : {40u, std::uint32_t(kPeerWidth), std::uint32_t(kPeerHeight)})
        out->writeU32(v);
    out->writeU16(1);
    out->writeU16(8);
    // Compression 1 is RLE8; the image size next to it counts the packed data alone, without
    // headers and palette.
    for (std::uint32_t v : {1u, std::uint32_t(size - 54 - 1024), 2835u, 2835u, 256u, 0u})
        out->writeU32(v);
    const QString ours = dir.filePath("ours.bmp");
    saveBytes(ours, out.data);
    EXPECT_EQ(magick({ours, "-depth", "8", "gray:-"}), pixels);
}

// ImageMagick's 16-bit samples of a Radiance file, taken as stored (no
// transfer curve applied on the way out).
std::vector<int> magickLinear16(const QString& path)
{
    const QByteArray raw = magick({path, "-set", "colorspace", "sRGB", "-depth", "16", "rgb:-"});
    std::vector<int> samples;
    for (int i = 0; i + 1 < raw.size(); i += 2)
        samples.push_back(le16(raw, i));
    return samples;
}

// An RGBE pixel's channel as a 16-bit sample.
int rgbeTo16(std::uint8_t mantissa, std::uint8_t exponent)
{
    if (exponent == 0)
        return 0;
    // The exponent is biased by 128 and the mantissa is a fraction of 256, hence 136. Mantissa 200
    // with exponent 127 gives 200 / 512 = 0.390625, or 25600 as a sample. Values above 1.0 are
    // clamped, as a 16-bit sample cannot hold them.
    const double value = std::ldexp(double(mantissa), int(exponent) - 136);
    return int(std::lround(std::min(value, 1.0) * 65535.0));
}

TEST(RunLengthPeers, RadianceBothWays)
{
    QTemporaryDir dir;
    constexpr int width = 20;
    const QString theirs = dir.filePath("theirs.hdr");
    magick({"-size", "20x3", "gradient:red-blue", theirs});
    const QByteArray file = fileBytes(theirs);
    // An empty line ends the text header. The size line follows it, and the scanlines start right
    // after that line's newline.
    const int geometry = file.indexOf("\n\n");
    ASSERT_GT(geometry, 0);
    const int dataAt = file.indexOf('\n', geometry + 2) + 1;
    ASSERT_EQ(file.mid(geometry + 2, dataAt - geometry - 2), QByteArray("-Y 3 +X 20\n"));
    // The 2, 2 marker shows that convert wrote run-length scanlines; flat pixels would not
    // exercise the decoder.
    ASSERT_EQ(file.mid(dataAt, 2), QByteArray("\x02\x02"));
    MemoryStream in(file, kByteOrderMM);
    in->seek(dataAt);
    Codecs::NewRleCodec reader(in.get());
    const std::vector<int> expected = magickLinear16(theirs);
    ASSERT_EQ(int(expected.size()), 3 * width * 3);
    for (int y = 0; y < 3; ++y) {
        QByteArray line(4 * width, 0);
        ASSERT_EQ(reader.readBytes(line.data(), line.size()), line.size());
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(rgbeTo16(std::uint8_t(line[4 * x + c]), std::uint8_t(line[4 * x + 3])),
                            expected[size_t((y * width + x) * 3 + c)], 2)
                    << "at " << x << ", " << y;
    }
    // Three scanlines must use up the file exactly.
    EXPECT_EQ(in->pos(), file.size());

    // Ours: runs, pairs and literals in every component.
    QByteArray pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x)
            pixels.append(char(x < 8 ? 200 : 100 + 7 * x)).append(char(x / 3 * 30 + y)).append(char(128))
                .append(char(127 + y));
    MemoryStream out(QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 20\n"), kByteOrderMM);
    out->seek(out.data.size());
    Codecs::NewRleCodec writer(out.get());
    for (int y = 0; y < 2; ++y)
        EXPECT_GT(writer.writeBytes(pixels.constData() + 4 * width * y, 4 * width), 0);
    const QString ours = dir.filePath("ours.hdr");
    saveBytes(ours, out.data);
    const std::vector<int> read = magickLinear16(ours);
    ASSERT_EQ(int(read.size()), 2 * width * 3);
    for (int i = 0; i < 2 * width; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(read[size_t(3 * i + c)], rgbeTo16(std::uint8_t(pixels[4 * i + c]), std::uint8_t(pixels[4 * i + 3])), 2)
                << "pixel " << i;
}

} // namespace
