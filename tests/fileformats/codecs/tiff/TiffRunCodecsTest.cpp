// PackBits, deflate and ThunderScan strips: the coding by example, damaged
// strips, and libtiff's files both ways.

#include "LibTiffFiles.h"
#include "fileformats/codecs/tiff/TiffTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffPackBitsCodec.h"
#include "fileformats/codecs/tiff/TiffZipCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <zlib.h>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::Document::FileFormat::Codecs;
using TiffTest::MemoryTiff;
using Bytes = std::vector<std::uint8_t>;

// Codes the input row by row with a codec built straight on the stream and returns what it wrote,
// since the device writes into t.data itself. rowLength must be above 0 for non-empty input, or
// the loop would never advance.
template <class Codec> QByteArray runEncode(const Bytes& in, int rowLength)
{
    MemoryTiff t;
    t->imageWidth = std::uint32_t(rowLength);
    Codec codec(t.tiff.get());
    for (size_t at = 0; at < in.size(); at += size_t(rowLength))
        codec.writeBytes(in.data() + at, int(std::min(in.size() - at, size_t(rowLength))));
    // Has to come before the data is returned: a deflate stream is complete only once it has been
    // ended.
    codec.finish();
    return t.data;
}

// Returns n bytes even after a short read; what the codec did not fill stays 0, so only got tells
// how much arrived. An error thrown by the codec passes through to the test and leaves got as it
// was.
template <class Codec> Bytes runDecode(const QByteArray& strip, size_t n, int* got = nullptr)
{
    MemoryTiff t(strip);
    t->imageWidth = 1;
    Codec codec(t.tiff.get());
    codec.reset();
    Bytes out(n);
    const int r = codec.readBytes(out.data(), int(n));
    if (got)
        *got = r;
    return out;
}

// Noise and runs in turn, so that a codec meets both: of each 120 pixels the first 40 are random
// and the other 80 hold i / 97, which changes once in 97 pixels. The same seed gives the same
// image.
TiffTest::Image texturedImage(unsigned seed)
{
    TiffTest::Image image;
    image.width = 514;
    image.height = 61;
    image.pixels.resize(size_t(image.width) * image.height);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (i / 40) % 3 == 0 ? std::uint8_t(rng()) : std::uint8_t(i / 97);
    return image;
}

TEST(TiffPackBitsCodec, CodingByExample)
{
    const QByteArray a = "A";
    struct Case {
        Bytes plain;
        QByteArray coded;
    };
    // A count byte n up to 127 announces n + 1 literal bytes, and one above 128 repeats the next
    // byte 257 - n times: 0xFE gives 3, 0xFF gives 2, and 130 bytes split into 128 (0x81) and 2.
    // Lengths are passed because a zero byte would otherwise end the string.
    const Case cases[] = {
        {{'A', 'A', 'A', 'B', 'C', 'C'}, QByteArray("\xFE" "A" "\x00" "B" "\xFF" "C", 6)},
        {Bytes(130, 'A'), QByteArray("\x81" "A" "\xFF" "A", 4)},
        {{'Z'}, QByteArray("\x00" "Z", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runEncode<TiffPackBitsCodec>(c.plain, int(c.plain.size())), c.coded);
        EXPECT_EQ(runDecode<TiffPackBitsCodec>(c.coded, c.plain.size()), c.plain);
    }
    // 0x80 is no packet at all.
    EXPECT_EQ(runDecode<TiffPackBitsCodec>(QByteArray("\x80\x01" "AB\x80\xFE" "C", 7), 5),
              (Bytes{'A', 'B', 'C', 'C', 'C'}));
}

TEST(TiffPackBitsCodec, EndOfDataIsReadError)
{
    // A literal of 6 with 2 bytes left, a run without its value, and nothing at all. Each throws,
    // where the deflate codec reports 0 bytes.
    for (const QByteArray& strip : {QByteArray("\x05" "AB", 3), QByteArray("\xFE", 1), QByteArray()}) {
        try {
            runDecode<TiffPackBitsCodec>(strip, 6);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Read error!"));
        }
    }
}

TEST(TiffZipCodec, StripIsOneZlibStreamAndReadingStopsBehindIt)
{
    Bytes in(20000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::uint8_t((i * i) >> 7);
    // Twenty writes of 1000 bytes must form one stream, as a single uncompress call has to give
    // back all of them.
    const QByteArray strip = runEncode<TiffZipCodec>(in, 1000);
    Bytes plain(in.size());
    uLongf plainLength = uLongf(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &plainLength, reinterpret_cast<const Bytef*>(strip.constData()),
                         uLong(strip.size())),
              Z_OK);
    EXPECT_EQ(plain, in);

    // The bytes added behind the strip must be neither decoded nor consumed.
    MemoryTiff t(strip + QByteArray(5000, 'x'));
    TiffZipCodec codec(t.tiff.get());
    codec.reset();
    Bytes out(in.size());
    EXPECT_EQ(codec.readBytes(out.data(), int(out.size())), int(out.size()));
    EXPECT_EQ(out, in);
    EXPECT_EQ(codec.readBytes(out.data(), 10), 0); // after the end
    // The position must be the first byte behind the zlib data, even if the codec took in more
    // input than it used.
    EXPECT_EQ(t->pos(), strip.size());
    EXPECT_EQ(codec.finish(), 0);
}

TEST(TiffZipCodec, DamagedStrips)
{
    const Bytes in(5000, 3);
    const QByteArray strip = runEncode<TiffZipCodec>(in, 5000);
    int got = -1;
    runDecode<TiffZipCodec>(strip.left(strip.size() / 2), in.size(), &got);
    EXPECT_EQ(got, 0); // ended early
    runDecode<TiffZipCodec>(QByteArray(), in.size(), &got);
    EXPECT_EQ(got, 0);
    QByteArray corrupt = strip;
    // The low four bits are now 9, where zlib accepts only 8, deflate.
    corrupt[0] = 0x79; // not a zlib header
    try {
        runDecode<TiffZipCodec>(corrupt, in.size());
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_FALSE(e.message().isEmpty()); // zlib's own text
    }
}

TEST(TiffRunCodecs, LibTiffReadsOursAndWeReadItsFiles)
{
    QTemporaryDir dir;
    const TiffTest::Image image = texturedImage(21);
    const int rowLength = int(image.width) * image.samples;
    const QString plain = dir.filePath("plain.tif");
    ASSERT_TRUE(TiffTest::writeTiff(plain, image, 1, nullptr, 1));
    struct Case {
        int compression;
        const char* tool;
    };
    for (const Case& c : {Case{8, "zip"}, Case{32773, "packbits"}}) {
        const QByteArray ours = c.compression == 8 ? runEncode<TiffZipCodec>(image.pixels, rowLength)
                                                   : runEncode<TiffPackBitsCodec>(image.pixels, rowLength);
        const Bytes raw(ours.begin(), ours.end());
        const QString ourFile = dir.filePath(QStringLiteral("ours%1.tif").arg(c.compression));
        ASSERT_TRUE(TiffTest::writeTiff(ourFile, image, c.compression, &raw, 1));
        EXPECT_EQ(TiffTest::decodedStrip(ourFile), image.pixels) << c.tool;

        const QString theirs = dir.filePath(QStringLiteral("theirs%1.tif").arg(c.compression));
        // 1000 rows a strip is more than the image's 61, so the one raw strip read below holds
        // every pixel.
        ASSERT_TRUE(TiffTest::runTool("tiffcp", {"-c", c.tool, "-r", "1000", plain, theirs}));
        const QByteArray strip = TiffTest::toBytes(TiffTest::rawStrip(theirs));
        const Bytes decoded = c.compression == 8 ? runDecode<TiffZipCodec>(strip, image.pixels.size())
                                                 : runDecode<TiffPackBitsCodec>(strip, image.pixels.size());
        EXPECT_EQ(decoded, image.pixels) << c.tool;
    }
}

Bytes thunderRows(const QByteArray& codes, std::uint32_t width, int rows, int* got)
{
    MemoryTiff t(codes);
    t->imageWidth = width;
    t->bitsPerSample = 4;
    TiffThunderScanCodec codec(t.tiff.get());
    // The 0xEE filling shows which bytes the codec left unwritten.
    Bytes out(size_t(codec.rowBytes()) * size_t(rows), 0xEE);
    *got = codec.readBytes(out.data(), int(out.size()));
    return out;
}

TEST(TiffThunderScanCodec, CodesByExample)
{
    // Pixels are four bits, the high half of a byte first: the first codes give 5, 6, 5 and 9, so
    // 0x56 and 0x59.
    int got = 0;
    // 0xC5 sets 5; 0x5B is +1, none, -1; 0xC9 sets 9.
    EXPECT_EQ(thunderRows(QByteArray("\xC5\x5B\xC9", 3), 4, 1, &got), (Bytes{0x56, 0x59}));
    EXPECT_EQ(got, 2);
    // A run of 4 from an odd pixel completes its byte first and clears the
    // low half where it ends; 3-bit deltas +1 and -3 (past the row end).
    EXPECT_EQ(thunderRows(QByteArray("\xC3\x04\xC7\xC1\x8D", 5), 8, 1, &got), (Bytes{0x33, 0x33, 0x37, 0x12}));
    // A run reaching the row end only completes the byte it starts in.
    const Bytes rows = thunderRows(QByteArray("\xC3\x07\xC3\x04", 4), 4, 2, &got);
    EXPECT_EQ(rows[0], 0x33);
    // Still the filling: the run of 7 starts at pixel 1 and passes the end of the 4-pixel row, yet
    // the row counts as read.
    EXPECT_EQ(rows[1], 0xEE);
    EXPECT_EQ(got, 4);
}

TEST(TiffThunderScanCodec, EndOfDataKeepsCompleteRows)
{
    int got = -1;
    thunderRows(QByteArray("\xC1\xC2\xC3\xC4\xC5", 5), 4, 3, &got);
    // Four pixels fill the first row of 2 bytes; the fifth starts a row that is never completed,
    // so it is not counted.
    EXPECT_EQ(got, 2);
    thunderRows(QByteArray(), 4, 3, &got);
    EXPECT_EQ(got, 0);
    // A directory claiming one bit per pixel keeps the pixels in the row.
    MemoryTiff t(QByteArray(64, '\xC7'));
    t->imageWidth = 16;
    t->bitsPerSample = 1;
    TiffThunderScanCodec codec(t.tiff.get());
    // 16 pixels of one bit make a row of 2 bytes, while four-bit pixels would need 8. The spare
    // bytes catch a write past the row.
    Bytes row(codec.rowBytes() + 8, 0xEE);
    EXPECT_EQ(codec.readBytes(row.data(), int(codec.rowBytes())), 2);
    EXPECT_EQ(row[2], 0xEE);
}

} // namespace
