// Subsampled YCbCr units to RGB rows, raw and LZW, against libtiff's RGBA
// reading; bands, fill order, short data and sample sizes.

#include "TiffPeerFiles.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "fileformats/codecs/tiff/TiffYCbCrCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Orvik::Document::FileFormat;
using TiffTest::MemoryTiff;
using Bytes = std::vector<std::uint8_t>;

Bytes randomUnits(std::uint32_t w, std::uint32_t h, int subH, int subV, unsigned seed)
{
    const std::size_t units = ((w + std::uint32_t(subH) - 1) / std::uint32_t(subH)) *
                              ((h + std::uint32_t(subV) - 1) / std::uint32_t(subV));
    Bytes b(units * std::size_t(subH * subV + 2));
    std::mt19937 rng(seed);
    for (auto& v : b)
        v = std::uint8_t(rng());
    return b;
}

void setGeometry(MemoryTiff& t, std::uint32_t w, std::uint32_t h, int subH, int subV, std::uint32_t compression)
{
    t->imageWidth = w;
    t->imageLength = h;
    t->rowsPerStrip = h;
    t->samplesPerPixel = 3;
    t->bitsPerSample = 8;
    t->photometric = 6;
    t->yCbCrSubSamplingH = std::uint32_t(subH);
    t->yCbCrSubSamplingV = std::uint32_t(subV);
    t->compression = compression;
}

Bytes readRows(MemoryTiff& t, std::size_t bytes, qint64 offset = 0, int* produced = nullptr)
{
    Bytes out(bytes, 0);
    t->seek(offset);
    t->getCodec()->reset();
    const int got = t->codecReadBytes(out.data(), int(bytes));
    if (produced)
        *produced = got;
    return out;
}

// libtiff's RGBA reading applies each unit's chroma to all its pixels, as
// the codec does; files written raw and with LZW by libtiff.
TEST(TiffYCbCrCodec, MatchesLibtiffRgbaReading)
{
    const struct {
        std::uint32_t w, h;
        int subH, subV;
        std::uint16_t compression;
    } cases[] = {
        {5, 6, 2, 2, COMPRESSION_NONE}, {13, 7, 2, 2, COMPRESSION_NONE}, {12, 8, 4, 2, COMPRESSION_NONE},
        {9, 4, 2, 1, COMPRESSION_NONE}, {10, 9, 1, 1, COMPRESSION_NONE}, {13, 7, 2, 2, COMPRESSION_LZW},
        // 4 x 4 only at whole units across: libtiff's RGBA reading of a
        // partial last 4 x 4 unit column differs from the plain unit rule.
        {16, 12, 4, 4, COMPRESSION_LZW}, {16, 11, 4, 4, COMPRESSION_NONE}, {13, 8, 4, 2, COMPRESSION_NONE},
    };
    for (const auto& c : cases) {
        const std::string name = "ycbcr_" + std::to_string(c.w) + "x" + std::to_string(c.h) + "_" +
                                 std::to_string(c.subH) + std::to_string(c.subV) + "_" + std::to_string(c.compression);
        Bytes units = randomUnits(c.w, c.h, c.subH, c.subV, c.w * 31 + c.h);
        const std::string path = TiffPeer::tempPath(name + ".tif");
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, c.w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, c.h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, c.compression);
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, c.subH, c.subV);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.h);
        float refBlackWhite[6] = {0, 255, 128, 255, 128, 255};
        TIFFSetField(tif, TIFFTAG_REFERENCEBLACKWHITE, refBlackWhite);
        ASSERT_GE(TIFFWriteEncodedStrip(tif, 0, units.data(), tmsize_t(units.size())), 0);
        TIFFClose(tif);
        tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        std::vector<std::uint32_t> rgba(std::size_t(c.w) * c.h);
        ASSERT_TRUE(TIFFReadRGBAImageOriented(tif, c.w, c.h, rgba.data(), ORIENTATION_TOPLEFT, 0));
        TIFFClose(tif);
        const TiffPeer::File f = TiffPeer::readFile(path);
        MemoryTiff t;
        TiffPeer::applyFields(t, f);
        t->createCodec();
        int got = 0;
        const Bytes ours = readRows(t, std::size_t(c.w) * 3 * c.h, qint64(f.offsets[0]), &got);
        ASSERT_EQ(got, int(c.w * 3 * c.h)) << name;
        int worst = 0;
        for (std::size_t i = 0; i < rgba.size(); ++i)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int((rgba[i] >> (8 * k)) & 0xFF) - int(ours[i * 3 + std::size_t(k)])));
        EXPECT_LE(worst, 1) << name;
    }
}

// Width 5 with 2 x 2: three units per band, rows of 15 bytes; the sixth
// column of each unit row is converted but never delivered.
TEST(TiffYCbCrCodec, FixedExamples)
{
    const struct {
        std::uint8_t y, cb, cr;
        std::uint8_t r, g, b;
    } cases[] = {
        {255, 128, 128, 255, 255, 255},
        {0, 128, 255, 178, 0, 0},
        {128, 128, 128, 128, 128, 128},
        {0, 255, 128, 0, 0, 225},
    };
    for (const auto& c : cases) {
        Bytes units;
        for (int u = 0; u < 3; ++u)
            units.insert(units.end(), {c.y, c.y, c.y, c.y, c.cb, c.cr});
        MemoryTiff t(TiffTest::toBytes(units));
        setGeometry(t, 5, 2, 2, 2, 1);
        t->createCodec();
        const Bytes rows = readRows(t, 30);
        for (std::size_t i = 0; i < 30; i += 3) {
            EXPECT_EQ(rows[i], c.r) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
            EXPECT_EQ(rows[i + 1], c.g) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
            EXPECT_EQ(rows[i + 2], c.b) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
        }
    }
}

// FillOrder 2 reverses the bits of raw units and of LZW data alike, as
// libtiff writes and reads them.
TEST(TiffYCbCrCodec, FillOrderAppliesToRawAndLzwData)
{
    const Bytes units = randomUnits(7, 4, 2, 2, 5);
    MemoryTiff plain(TiffTest::toBytes(units));
    setGeometry(plain, 7, 4, 2, 2, 1);
    plain->createCodec();
    const Bytes expected = readRows(plain, 7 * 3 * 4);
    Bytes reversed = units;
    for (auto& b : reversed)
        b = Codecs::TiffCodec::reversedBitsTable()[b];
    MemoryTiff swapped(TiffTest::toBytes(reversed));
    setGeometry(swapped, 7, 4, 2, 2, 1);
    swapped->fillOrder = 2;
    swapped->createCodec();
    EXPECT_EQ(readRows(swapped, expected.size()), expected);

    // The same units LZW-coded by libtiff's encoder with FillOrder 2.
    const std::string path = TiffPeer::tempPath("ycbcr_lzw_fill.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 7);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    ASSERT_GE(TIFFWriteEncodedStrip(tif, 0, const_cast<std::uint8_t*>(units.data()), tmsize_t(units.size())), 0);
    TIFFClose(tif);
    const TiffPeer::File f = TiffPeer::readFile(path);
    ASSERT_EQ(f.fillOrder, 2);
    MemoryTiff lzw;
    TiffPeer::applyFields(lzw, f);
    lzw->createCodec();
    ASSERT_NE(dynamic_cast<Codecs::TiffLZWYCbCrCodec*>(lzw->getCodec().get()), nullptr);
    EXPECT_EQ(readRows(lzw, expected.size(), qint64(f.offsets[0])), expected);
}

// A last band with fewer rows than v delivers the rows asked for; pieces
// of any size equal one read.
TEST(TiffYCbCrCodec, BandsAndPieces)
{
    const Bytes units = randomUnits(6, 5, 2, 4, 8);
    MemoryTiff t(TiffTest::toBytes(units));
    setGeometry(t, 6, 5, 2, 4, 1);
    t->createCodec();
    int got = 0;
    const Bytes whole = readRows(t, 18 * 5, 0, &got);
    EXPECT_EQ(got, 90);
    Bytes pieces(whole.size());
    t->seek(0);
    t->getCodec()->reset();
    for (std::size_t at = 0; at < pieces.size(); at += 18)
        ASSERT_EQ(t->codecReadBytes(pieces.data() + at, 18), 18);
    EXPECT_EQ(pieces, whole);
}

// The data ending inside a band is the end: the complete bands before it,
// never the previous band's pixels again.
TEST(TiffYCbCrCodec, ShortRawReadEndsTheData)
{
    const Bytes units = randomUnits(6, 6, 2, 2, 12);
    MemoryTiff full(TiffTest::toBytes(units));
    setGeometry(full, 6, 6, 2, 2, 1);
    full->createCodec();
    const Bytes expected = readRows(full, 18 * 6);
    // Two bands and half of the third.
    const Bytes cut(units.begin(), units.begin() + 3 * 6 * 2 + 9);
    MemoryTiff t(TiffTest::toBytes(cut));
    setGeometry(t, 6, 6, 2, 2, 1);
    t->createCodec();
    int got = 0;
    const Bytes rows = readRows(t, 18 * 6, 0, &got);
    EXPECT_EQ(got, 18 * 4);
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + got, expected.begin()));
    Bytes more(18);
    EXPECT_EQ(t->codecReadBytes(more.data(), 18), 0);
}

// Units are bytes: other sample sizes are refused, not misread.
TEST(TiffYCbCrCodec, RefusesSamplesOtherThanEightBits)
{
    for (std::uint32_t compression : {1u, 5u})
        for (std::uint32_t bits : {16u, 12u, 4u}) {
            MemoryTiff t(QByteArray(64, '\0'));
            setGeometry(t, 4, 4, 2, 2, compression);
            t->bitsPerSample = bits;
            try {
                t->createCodec();
                ADD_FAILURE() << bits << " bits accepted";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.message(), QString("Unsupported bit depth!"));
            }
        }
}

// Huge claimed widths are refused or read within the request; odd
// subsampling factors from a damaged directory are refused.
TEST(TiffYCbCrCodec, DamagedGeometry)
{
    MemoryTiff t(QByteArray(64, '\0'));
    setGeometry(t, 4, 4, 3, 2, 1);
    t->createCodec();
    EXPECT_THROW(t->getCodec()->reset(), FileFormatError);
    setGeometry(t, 0x7FFFFFF0u / 3, 4, 4, 4, 1);
    t->createCodec();
    EXPECT_THROW(t->getCodec()->reset(), FileFormatError);
}

} // namespace
