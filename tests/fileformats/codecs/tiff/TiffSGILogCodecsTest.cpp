// The SGI log codecs: the luminance and chroma rules code by code against
// libtiff's own decoding (files it writes from raw log values and reads
// back as XYZ), and our codecs on the strips it encodes.

#include "fileformats/codecs/tiff/TiffTestSupport.h"

#include "fileformats/codecs/tiff/LogLuvCells.h"
#include "fileformats/codecs/tiff/TiffSGILogCodecs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <tiffio.h>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::Document::FileFormat::Codecs;
using TiffTest::MemoryTiff;

// A log image from raw values (16-bit LogL or 32-bit LogLuv items),
// rowsPerStrip rows a strip.
bool writeLogTiff(const QString& path, int compression, int photometric, std::uint32_t width, std::uint32_t height,
                  const void* raw, size_t itemSize, std::uint32_t rowsPerStrip)
{
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    // Has to be set before SGILOGDATAFMT below: that tag belongs to the SGILog codec, and libtiff
    // knows it only once the compression is chosen.
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, photometric == PHOTOMETRIC_LOGL ? 1 : 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // LogL takes its raw values as the 16-bit format.
    TIFFSetField(t, TIFFTAG_SGILOGDATAFMT, photometric == PHOTOMETRIC_LOGL ? SGILOGDATAFMT_16BIT : SGILOGDATAFMT_RAW);
    bool ok = true;
    // itemSize is the bytes of a whole pixel: 2 for LogL, and 4 for LogLuv, whose packed value is
    // one item although the directory says three samples.
    const auto* bytes = static_cast<const std::uint8_t*>(raw);
    for (std::uint32_t y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<std::uint8_t*>(bytes + size_t(y) * width * itemSize), y, 0) >= 0;
    TIFFClose(t);
    return ok;
}

// libtiff's decoding as floats (Y, or X Y Z), one row at a time.
template <class Check> void readFloatRows(const QString& path, int channels, Check check)
{
    // The ASSERT macros return without a value, so this function has to stay void and hands its
    // rows to check instead.
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
    std::uint32_t width = 0, height = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    // channels must fit the file, 1 for LogL and 3 for LogLuv, or libtiff would write past the
    // row. The buffer is reused, so check must not keep a reference to it.
    std::vector<float> row(size_t(width) * size_t(channels));
    for (std::uint32_t y = 0; y < height; ++y) {
        ASSERT_GE(TIFFReadScanline(t, row.data(), y, 0), 0);
        check(y, row);
    }
    TIFFClose(t);
}

// The strip as it is stored, still coded, to feed to our own codec.
std::vector<std::uint8_t> rawStripOf(const QString& path, std::uint32_t strip)
{
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    std::vector<std::uint8_t> bytes(size_t(TIFFRawStripSize(t, strip)));
    // A failed read returns a negative size, which becomes an empty strip.
    bytes.resize(size_t(std::max<tmsize_t>(0, TIFFReadRawStrip(t, strip, bytes.data(), tmsize_t(bytes.size())))));
    TIFFClose(t);
    return bytes;
}

// Compares after rounding ours to float. The relative part allows 2e-6 at 1.0, about 17 float
// steps; the tiny constant lets zero match zero. A NaN on either side counts as a mismatch.
bool sameFloat(double ours, float theirs)
{
    return std::fabs(float(ours) - theirs) <= 2e-6f * std::fabs(theirs) + 1e-30f;
}

TEST(TiffSGILog, EveryLogLCodeAgainstLibTiff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logl.tif");
    std::vector<std::int16_t> codes(65536);
    // Codes from 32768 up turn negative here, which keeps their bits: the top bit is the sign of
    // the luminance.
    for (int i = 0; i < 65536; ++i)
        codes[size_t(i)] = std::int16_t(i);
    ASSERT_TRUE(writeLogTiff(path, COMPRESSION_SGILOG, PHOTOMETRIC_LOGL, 4096, 16, codes.data(), 2, 16));
    int mismatches = 0;
    readFloatRows(path, 1, [&](std::uint32_t y, const std::vector<float>& row) {
        for (std::uint32_t x = 0; x < 4096; ++x)
            mismatches += !sameFloat(SGILog::luminance16(int(y * 4096 + x)), row[x]);
    });
    EXPECT_EQ(mismatches, 0);

    // Our codec on libtiff's run-length strip.
    MemoryTiff t(TiffTest::toBytes(rawStripOf(path, 0)));
    t->imageWidth = 4096;
    t->rowsPerStrip = 16;
    t->compression = 34676;
    t->photometric = 32844;
    t->bitsPerSample = 16;
    // The compression and the other fields are set first, as the codec is chosen and built from
    // them.
    t->createCodec();
    std::vector<std::int16_t> out(65536);
    t->getCodec()->reset();
    ASSERT_EQ(t->codecReadArray(out.data(), 65536), 65536);
    // The rules were compared with libtiff above, so here the codec only has to agree with them,
    // after scaling to 16 bits.
    for (int i = 0; i < 65536; i += 1)
        ASSERT_EQ(std::uint16_t(out[size_t(i)]), SGILog::output(SGILog::luminance16(i))) << i;
    EXPECT_EQ(std::uint16_t(out[0]), 0);
    EXPECT_EQ(std::uint16_t(out[0x8000 | 0x4000]), 0); // negative
    // 2^((16384 + 0.5) / 256 - 64) is about 1.00135, so the output is held at the top of its
    // range.
    EXPECT_EQ(std::uint16_t(out[0x4000]), 65535);       // just above 1
}

TEST(TiffSGILog, EveryLogLuv24CodeAgainstLibTiff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("luv24.tif");
    constexpr std::uint32_t kSide = 4096; // 2^24 codes
    std::vector<std::uint32_t> codes(size_t(kSide) * kSide);
    // Each 24-bit code sits in a 32-bit item with the top byte zero, and pixel (x, y) holds code y
    // * 4096 + x.
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = std::uint32_t(i);
    ASSERT_TRUE(writeLogTiff(path, COMPRESSION_SGILOG24, PHOTOMETRIC_LOGLUV, kSide, kSide, codes.data(), 4, 64));
    long mismatches = 0;
    readFloatRows(path, 3, [&](std::uint32_t y, const std::vector<float>& row) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            double xyz[3];
            SGILog::xyzOf24(y * kSide + x, xyz);
            for (int c = 0; c < 3; ++c)
                mismatches += !sameFloat(xyz[c], row[size_t(x) * 3 + size_t(c)]);
        }
    });
    EXPECT_EQ(mismatches, 0);

    // Above the table the chroma is neutral.
    double u = 0, v = 0;
    // 16288 is the last index with a cell. The 14-bit field runs on to 16383, and those 95 indexes
    // give u = 4/19 and v = 9/19, equal-energy white. The failing call comes last, so u and v hold
    // its result.
    EXPECT_TRUE(SGILog::decodeChroma(16288, u, v));
    EXPECT_FALSE(SGILog::decodeChroma(16289, u, v));
    EXPECT_NEAR(u, 0.21052632, 1e-7);
    EXPECT_NEAR(v, 0.47368422, 1e-7);
    int total = 0;
    // before must be the number of cells in all earlier rows; one wrong entry would shift the
    // chroma of the rows behind it.
    for (const SGILog::CellRow& r : SGILog::kCellRows) {
        EXPECT_EQ(r.before, total);
        total += r.cells;
    }
    EXPECT_EQ(total, SGILog::kCellCount);
}

TEST(TiffSGILog, LogLuv32AgainstLibTiff)
{
    // Every luminance with one chroma, every chroma with a few luminances.
    std::vector<std::uint32_t> codes;
    for (std::uint32_t l = 0; l < 65536; ++l)
        codes.push_back(l << 16 | 0x6A78);
    // Zero, about 1/16, 1 and 2.2, and about -1, the last with the sign bit set.
    for (std::uint32_t l : {0x0000u, 0x3C00u, 0x4000u, 0x4123u, 0xC000u})
        for (std::uint32_t uv = 0; uv < 65536; ++uv)
            codes.push_back(l << 16 | uv);
    QTemporaryDir dir;
    const QString path = dir.filePath("luv32.tif");
    // Six blocks of 65536 codes make exactly 96 rows of 4096; a count that is no multiple of the
    // width would lose its tail.
    const std::uint32_t width = 4096, height = std::uint32_t(codes.size() / width);
    ASSERT_TRUE(writeLogTiff(path, COMPRESSION_SGILOG, PHOTOMETRIC_LOGLUV, width, height, codes.data(), 4, 8));
    long mismatches = 0;
    readFloatRows(path, 3, [&](std::uint32_t y, const std::vector<float>& row) {
        for (std::uint32_t x = 0; x < width; ++x) {
            double xyz[3];
            SGILog::xyzOf32(codes[size_t(y) * width + x], xyz);
            for (int c = 0; c < 3; ++c)
                mismatches += !sameFloat(xyz[c], row[size_t(x) * 3 + size_t(c)]);
        }
    });
    EXPECT_EQ(mismatches, 0);

    // Our codec on libtiff's first strip, and a strip cut inside a row.
    const std::vector<std::uint8_t> strip = rawStripOf(path, 0);
    for (bool cut : {false, true}) {
        MemoryTiff t(TiffTest::toBytes(strip).left(cut ? int(strip.size()) - 3 : int(strip.size())));
        t->imageWidth = width;
        t->rowsPerStrip = 8;
        t->samplesPerPixel = 3;
        t->bitsPerSample = 16;
        t->compression = 34676;
        t->photometric = 32845;
        t->createCodec();
        t->getCodec()->reset();
        std::vector<std::int16_t> out(size_t(width) * 3 * 8);
        // The 3 missing bytes belong to the eighth row, so that row is dropped whole and seven
        // remain.
        ASSERT_EQ(t->codecReadArray(out.data(), int(out.size())), cut ? int(width) * 3 * 7 : int(out.size()));
        // Looks only at the seven rows both passes deliver. The step of 97 shares no factor with
        // 4096, so the samples move across the columns.
        for (size_t i = 0; i < size_t(width) * 7; i += 97) {
            double xyz[3];
            SGILog::xyzOf32(codes[i], xyz);
            // The green row of the XYZ to RGB matrix; its factors add up to 1, so a pixel with X =
            // Y = Z keeps its luminance.
            const double g = -1.022 * xyz[0] + 1.978 * xyz[1] + 0.044 * xyz[2];
            EXPECT_EQ(std::uint16_t(out[i * 3 + 1]), SGILog::output(g)) << i;
        }
    }
}

TEST(TiffSGILog, RowsOfHandMadePackets)
{
    // LogL values 0, 0x8000 | 0x4000 and 0x4000: a literal of the high
    // bytes, then a run of three zero low bytes.
    MemoryTiff t(QByteArray("\x03\x00\xC0\x40\x81\x00", 6));
    // A count byte from 128 up repeats the next byte count - 126 times, so 0x81 gives 3 here,
    // unlike in PackBits.
    t->imageWidth = 3;
    t->compression = 34676;
    t->photometric = 32844;
    t->createCodec();
    // Starts at 1 so that the zeros expected below must have been written by the codec.
    std::int16_t out[3] = {1, 1, 1};
    EXPECT_EQ(t->codecReadArray(out, 3), 3);
    EXPECT_EQ(std::uint16_t(out[0]), 0);
    EXPECT_EQ(std::uint16_t(out[1]), 0);
    EXPECT_EQ(std::uint16_t(out[2]), 65535);
    // LogLuv24 reads three bytes a pixel; a short pixel ends the rows.
    MemoryTiff luv(QByteArray("\x80\x3F\xFF\x80\x3F", 5));
    luv->imageWidth = 1;
    luv->samplesPerPixel = 3;
    luv->compression = 34677;
    luv->createCodec();
    // Room for two pixels, but only the first has its three bytes. 0x803FFF is luminance 512 with
    // chroma 16383, past the table and so neutral, which makes green about 0.06 and not zero.
    std::int16_t rgb[6] = {};
    EXPECT_EQ(luv->codecReadArray(rgb, 6), 3);
    EXPECT_GT(std::uint16_t(rgb[1]), 0);
}

} // namespace
