// The TGA, BMP and Radiance run lengths and the PNG image data against
// ImageMagick: its compressed files
// decode to its own pixels, and the files our encoders write open in it
// with our pixels. Our PNG image data also passes pngcheck and libpng.

#include "CodecTestSupport.h"

#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/codecs/PackBitsCodec.h"
#include "fileformats/codecs/PngZipCodec.h"
#include "fileformats/codecs/TgaRleCodec.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>

#include <png.h>
#include <zlib.h>

namespace {

using namespace Orvik::Document::FileFormat;
using CodecTest::MemoryStream;

// The tests check codecs against outside programs, mostly in two directions. A file written by
// convert is read through our codec and compared with the pixels convert itself reports; then a
// pattern is encoded through our codec, wrapped in a header built by hand, and handed back to
// convert. The PNG test goes outward only, and adds pngcheck and libpng as judges. Codecs work at
// the current position of a MemoryStream, so a test seeks to the start of the image data before
// using one. The helpers read little-endian fields, make the pattern, and turn tool output into
// samples.
constexpr int kPeerWidth = 37;
// The size is repeated as the literal 37x6 in the arguments to convert, so both places must change
// together.
constexpr int kPeerHeight = 6;

// Runs ImageMagick's convert; its standard output.
QByteArray magick(const QStringList& arguments)
{
    // Standard output and standard error stay separate channels, so messages can't mix with pixel
    // bytes. The checks here don't stop the test: after a failure the caller gets whatever was
    // written, perhaps nothing.
    QProcess process;
    process.start(QStringLiteral("convert"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "convert did not finish";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The casts to unsigned keep a byte of 0x80 or more from spreading its sign over the result. Bytes
// 25 00 (hex) give 37. There is no bounds check, so at + 1 must lie inside the array.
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
    // With x below 9 a row holds a run of nine equal bytes, 120 in row 3. From 9 to 19 neighbours
    // differ by 13, in row 0 from 117 to 247. From 20 on, values repeat in fours, 100, 120, 140
    // and 160, and one last 180 stands alone. An encoder thus has to switch between runs and
    // literals inside a row.
    QByteArray gray;
    for (int y = 0; y < kPeerHeight; ++y)
        for (int x = 0; x < kPeerWidth; ++x)
            gray.append(char(x < 9 ? 40 * y : x < 20 ? (x * 13 + y) & 0xFF : x / 4 * 20));
    return gray;
}

TEST(CodecPeers, TgaBothWays)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.tga");
    magick({"-size", "37x6", "gradient:", "-depth", "8", "-type", "Grayscale", "-compress", "RLE", "tga:" + theirs});
    const QByteArray file = OrvikTest::expectFileBytes(theirs);
    ASSERT_GE(file.size(), 18);
    ASSERT_EQ(file[2], 11); // run-length gray
    ASSERT_EQ(le16(file, 12), kPeerWidth);
    MemoryStream in(file, kByteOrderII);
    // Byte 0 is the length of the ID field that lies between the 18-byte header and what follows,
    // so it must be skipped too.
    in->seek(18 + std::uint8_t(file[0]));
    Codecs::TgaRleCodec reader(in.get(), 8);
    QByteArray decoded(kPeerWidth * kPeerHeight, 0);
    // Its rows come out in the order they are stored.
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(decoded.data() + y * kPeerWidth, kPeerWidth), kPeerWidth);
    // convert gives rows from the top down while the loop kept the stored order. The two agree
    // only if the file is stored top-down, and the vertical gradient would expose a flip.
    EXPECT_EQ(decoded, magick({theirs, "-depth", "8", "gray:-"}));

    const QByteArray pixels = peerPattern();
    // The header starts as zeros and only the fields that matter are set. Width and height fit in
    // their low bytes, so the high bytes at 13 and 15 stay 0.
    MemoryStream out(QByteArray(18, 0), kByteOrderII);
    out.data[2] = 11;
    out.data[12] = char(kPeerWidth);
    out.data[14] = char(kPeerHeight);
    out.data[16] = 8;
    out.data[17] = 0x20; // top-left origin
    // The stream begins at position 0, so without this seek the codec would write over the header.
    out->seek(18);
    Codecs::TgaRleCodec writer(out.get(), 8);
    for (int y = 0; y < kPeerHeight; ++y)
        writer.writeBytes(pixels.constData() + y * kPeerWidth, kPeerWidth);
    const QString ours = dir.filePath("ours.tga");
    OrvikTest::assertWriteFile(ours, out.data);
    EXPECT_EQ(magick({ours, "-depth", "8", "gray:-"}), pixels);
}

TEST(CodecPeers, BmpRle8BothWays)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.bmp");
    magick({"-size", "37x6", "gradient:", "-depth", "8", "-type", "Palette", "-compress", "RLE", "bmp3:" + theirs});
    const QByteArray file = OrvikTest::expectFileBytes(theirs);
    ASSERT_GE(file.size(), 54);
    ASSERT_EQ(le32At(file, 30), 1); // RLE8
    ASSERT_EQ(le32At(file, 18), kPeerWidth);
    const int height = le32At(file, 22);
    // A top-down bitmap stores its height as a negative number, so this check also settles the row
    // order used below.
    ASSERT_EQ(height, kPeerHeight); // bottom-up
    // The info header starts at byte 14 with its own size, and the palette follows it: a 40-byte
    // header puts the palette at 54.
    const int paletteAt = 14 + le32At(file, 14);
    MemoryStream in(file, kByteOrderII);
    in->seek(le32At(file, 10));
    Codecs::RLE8 reader(in.get());
    // Rows are padded to a multiple of four bytes, here 37 to 40. The reader is asked for the
    // padded length and must report all of it.
    const int stride = (kPeerWidth + 3) & ~3;
    QByteArray gray;
    QByteArray rows(stride * kPeerHeight, 0);
    // The first row decoded is the bottom one, so it goes to row 5 of the buffer and the last to
    // row 0.
    for (int y = 0; y < kPeerHeight; ++y)
        EXPECT_EQ(reader.readBytes(rows.data() + (kPeerHeight - 1 - y) * stride, stride), stride);
    // Skips the three padding bytes of a row and looks up each index. Palette entries take four
    // bytes, blue first; in a gray palette the three colours are equal, so the first byte is
    // enough.
    for (int y = 0; y < kPeerHeight; ++y)
        for (int x = 0; x < kPeerWidth; ++x)
            gray.append(file[paletteAt + 4 * std::uint8_t(rows[y * stride + x])]);
    EXPECT_EQ(gray, magick({theirs, "-depth", "8", "gray:-"}));

    // Ours: a gray palette, bottom-up rows, the end of the bitmap after them.
    const QByteArray pixels = peerPattern();
    // These 54 bytes hold the place of the 14-byte file header and the 40-byte info header, which
    // need the final size and are filled in last.
    MemoryStream out(QByteArray(54, 0), kByteOrderII);
    out->seek(54);
    // Entry i is the gray i, so the pattern's gray values can be written directly as palette
    // indices.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c)
            out->writeU8(c < 3 ? std::uint8_t(i) : 0);
    Codecs::RLE8 writer(out.get());
    // Unlike the reader above, the writer gets rows of 37 bytes without padding.
    for (int y = kPeerHeight - 1; y >= 0; --y)
        writer.writeBytes(pixels.constData() + y * kPeerWidth, kPeerWidth);
    out->writeU8(0);
    out->writeU8(1);
    // Must be taken after the end marker and before the seek back, since it goes into both
    // headers.
    const int size = out.data.size();
    out->seek(0);
    out->writeU8('B');
    out->writeU8('M');
    out->writeU32(std::uint32_t(size));
    out->writeU32(0);
    // The pixel data starts after the headers and 256 palette entries of four bytes, at 1078.
    out->writeU32(54 + 1024);
    for (std::uint32_t v : {40u, std::uint32_t(kPeerWidth), std::uint32_t(kPeerHeight)})
        out->writeU32(v);
    out->writeU16(1);
    out->writeU16(8);
    // Compression 1 is RLE8, and the image size leaves out headers and palette. These six fields
    // complete the 54 reserved bytes exactly; one more would run into the palette.
    for (std::uint32_t v : {1u, std::uint32_t(size - 54 - 1024), 2835u, 2835u, 256u, 0u})
        out->writeU32(v);
    const QString ours = dir.filePath("ours.bmp");
    OrvikTest::assertWriteFile(ours, out.data);
    EXPECT_EQ(magick({ours, "-depth", "8", "gray:-"}), pixels);
}

// ImageMagick's 16-bit samples of a Radiance file, taken as stored (no
// transfer curve applied on the way out).
std::vector<int> magickLinear16(const QString& path)
{
    // Setting the colorspace this way only relabels the samples, where a conversion would change
    // their values.
    const QByteArray raw = magick({path, "-set", "colorspace", "sRGB", "-depth", "16", "rgb:-"});
    std::vector<int> samples;
    for (int i = 0; i + 1 < raw.size(); i += 2)
        samples.push_back(le16(raw, i));
    return samples;
}

// An RGBE pixel's channel as a 16-bit sample.
int rgbeTo16(std::uint8_t mantissa, std::uint8_t exponent)
{
    // In RGBE an exponent of 0 means black, whatever the mantissa holds.
    if (exponent == 0)
        return 0;
    // 136 is the exponent's bias of 128 plus the mantissa's 8 bits. Mantissa 128 with exponent 128
    // gives 0.5, hence 32768; mantissa 200 with exponent 129 gives 1.5625 and is cut to 65535.
    const double value = std::ldexp(double(mantissa), int(exponent) - 136);
    return int(std::lround(std::min(value, 1.0) * 65535.0));
}

TEST(CodecPeers, RadianceBothWays)
{
    QTemporaryDir dir;
    constexpr int width = 20;
    const QString theirs = dir.filePath("theirs.hdr");
    magick({"-size", "20x3", "gradient:red-blue", theirs});
    const QByteArray file = OrvikTest::expectFileBytes(theirs);
    // A blank line ends the header text. The resolution line comes next, and the scanlines start
    // right after its newline.
    const int geometry = file.indexOf("\n\n");
    ASSERT_GT(geometry, 0);
    const int dataAt = file.indexOf('\n', geometry + 2) + 1;
    ASSERT_EQ(file.mid(geometry + 2, dataAt - geometry - 2), QByteArray("-Y 3 +X 20\n"));
    // Two bytes of 2 open a scanline whose four components are run-length coded one after another,
    // the form this codec reads.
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
    // Three rows must use up the file exactly, so the reader may neither stop short nor take bytes
    // beyond its last row.
    EXPECT_EQ(in->pos(), file.size());

    // Ours: runs, pairs and literals in every component.
    QByteArray pixels;
    // The exponents 127 and 128 keep even the largest mantissa, 233, below 1.0 (233 / 256 is about
    // 0.91), so the cut in rgbeTo16 can't hide a wrong value.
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
    OrvikTest::assertWriteFile(ours, out.data);
    const std::vector<int> read = magickLinear16(ours);
    ASSERT_EQ(int(read.size()), 2 * width * 3);
    for (int i = 0; i < 2 * width; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(read[size_t(3 * i + c)], rgbeTo16(std::uint8_t(pixels[4 * i + c]), std::uint8_t(pixels[4 * i + 3])), 2)
                << "pixel " << i;
}

// A PNG chunk: length, type, data, CRC-32 of type and data.
void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    // The checksum covers type and data but not the length, and the length counts the data alone:
    // an empty IEND has length 0 yet still a checksum over its type.
    QByteArray body = QByteArray(type, 4) + data;
    const std::uint32_t crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    const auto length = std::uint32_t(data.size());
    png.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    png += body;
    png.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
}

// The rows libpng decodes from a PNG file, 16-bit samples big-endian as
// stored; empty when libpng refuses the file.
QByteArray libpngRows(const QString& path)
{
    QByteArray rows;
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!file)
        return rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports an error by jumping back here with a nonzero
    // result. The jump point must therefore be set before the calls that read the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return QByteArray();
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    rows.resize(int(rowBytes * height));
    std::vector<png_bytep> pointers(height);
    // libpng writes through these pointers straight into rows, so rows must not be resized or
    // copied until reading is done.
    for (png_uint_32 y = 0; y < height; ++y)
        pointers[y] = reinterpret_cast<png_bytep>(rows.data()) + rowBytes * y;
    png_read_image(png, pointers.data());
    // Reads on to IEND, so damage after the last row also makes the file count as refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rows;
}

TEST(CodecPeers, PngImageDataPassesPngcheckAndOpensInLibpngAndImageMagick)
{
    constexpr int width = 23;
    constexpr int height = 7;
    // The unit is the number of samples in a pixel: it sets the row length, 69 for RGB and 23 for
    // gray, and is passed to the codec.
    struct Case {
        const char* what;
        int colorType;
        int depth;
        int unit;
    };
    for (const Case& c : {Case{"RGB, 8 bits", 2, 8, 3}, Case{"gray, 16 bits", 0, 16, 1}}) {
        SCOPED_TRACE(c.what);
        const int samples = width * c.unit;
        std::vector<std::uint16_t> image(size_t(samples * height));
        // Rows 0 and 1 are flat, 7 and 1007; the others vary. Row 2, sample 1 is (2791 + 1954) * 2
        // = 9490. Larger products wrap to 16 bits, and the 8-bit case uses only the low byte, 18
        // for 9490.
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < samples; ++i)
                image[size_t(y * samples + i)] = std::uint16_t(y < 2 ? 1000 * y + 7 : (i * 2791 + y * 977) * (i % 5 + 1));
        MemoryStream idat;
        {
            Codecs::PngZipCodec codec(idat.get(), c.unit, false, 6);
            codec.reset();
            for (int y = 0; y < height; ++y) {
                const std::uint16_t* row = image.data() + y * samples;
                if (c.depth == 16) {
                    codec.writeArray(row, samples);
                } else {
                    QByteArray bytes;
                    for (int i = 0; i < samples; ++i)
                        bytes.append(char(row[i] & 0xFF));
                    codec.writeBytes(bytes.constData(), bytes.size());
                }
            }
            // Comes after the last row and before idat.data is put into the chunk, so that the
            // compressed stream is complete.
            codec.finish();
        }
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        QByteArray ihdr;
        for (int v : {width, height})
            ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
        // After depth and colour type come the compression, filter and interlace methods, all 0,
        // which makes the 13 bytes of an IHDR.
        ihdr.append(char(c.depth)).append(char(c.colorType)).append(char(0)).append(char(0)).append(char(0));
        appendPngChunk(png, "IHDR", ihdr);
        appendPngChunk(png, "IDAT", idat.data);
        appendPngChunk(png, "IEND", QByteArray());
        QTemporaryDir dir;
        const QString path = dir.filePath("ours.png");
        OrvikTest::assertWriteFile(path, png);

        QProcess pngcheck;
        pngcheck.start(QStringLiteral("pngcheck"), {path});
        ASSERT_TRUE(pngcheck.waitForFinished(60000));
        EXPECT_EQ(pngcheck.exitCode(), 0) << pngcheck.readAllStandardOutput().toStdString();
        const QByteArray rows = libpngRows(path);
        // Also catches a file libpng refused, since that gives no rows. The expected sizes are 483
        // bytes for RGB and 322 for 16-bit gray.
        ASSERT_EQ(rows.size(), samples * height * c.depth / 8);
        for (int i = 0; i < samples * height; ++i) {
            const int value = c.depth == 16 ? std::uint8_t(rows[2 * i]) << 8 | std::uint8_t(rows[2 * i + 1])
                                            : std::uint8_t(rows[i]);
            ASSERT_EQ(value, c.depth == 16 ? image[size_t(i)] : image[size_t(i)] & 0xFF) << "libpng, sample " << i;
        }

        const QByteArray decoded =
            magick({path, "-depth", QString::number(c.depth), c.colorType == 2 ? "rgb:-" : "gray:-"});
        ASSERT_EQ(decoded.size(), samples * height * c.depth / 8);
        for (int i = 0; i < samples * height; ++i) {
            // convert's 16-bit samples are read low byte first here, while libpng's rows above
            // have the high byte first.
            const int value = c.depth == 16 ? le16(decoded, 2 * i) : std::uint8_t(decoded[i]);
            const int want = c.depth == 16 ? image[size_t(i)] : image[size_t(i)] & 0xFF;
            ASSERT_EQ(value, want) << "sample " << i;
        }
    }
}

} // namespace
