// The TIFF JPEG decoder against libtiff (tiffcp files) and libjpeg (streams
// of every colour transform, restart markers, TIFF 6.0 table lists), and on
// hand-made streams for 12-bit packing, EOI and the frames it refuses.

#include "TiffPeerFiles.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "fileformats/codecs/tiff/TiffJpegCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <random>

namespace {

using namespace Orvik::Document::FileFormat;
using Codecs::TiffJpegCodec;
using TiffTest::MemoryTiff;

using Bytes = std::vector<std::uint8_t>;

int maxDifference(const Bytes& a, const Bytes& b)
{
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Smooth content: JPEG keeps it within a level or two, and chroma that
// changes slowly makes nearest and interpolated upsampling agree.
Bytes smoothPixels(std::uint32_t w, std::uint32_t h, int components)
{
    Bytes p(std::size_t(w) * h * std::size_t(components));
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                p[(std::size_t(y) * w + x) * std::size_t(components) + std::size_t(c)] =
                    std::uint8_t(40 + 30 * c + (c % 2 ? y : x) / 2 + (x + y) / 8);
    return p;
}

Bytes noisyPixels(std::uint32_t w, std::uint32_t h, int components, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes p(std::size_t(w) * h * std::size_t(components));
    for (auto& v : p)
        v = std::uint8_t(rng());
    return p;
}

struct Compress {
    J_COLOR_SPACE in = JCS_RGB;
    J_COLOR_SPACE out = JCS_YCbCr;
    int components = 3;
    int h0 = 2, v0 = 2;
    int restart = 0;
    int quality = 90;
    bool adobeOnly = false; // an Adobe marker in place of JFIF
};

Bytes jpegCompress(const Bytes& pixels, std::uint32_t w, std::uint32_t h, const Compress& how)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = how.components;
    cinfo.in_color_space = how.in;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, how.out);
    if (how.adobeOnly) {
        cinfo.write_JFIF_header = FALSE;
        cinfo.write_Adobe_marker = TRUE;
    }
    jpeg_set_quality(&cinfo, how.quality, TRUE);
    cinfo.comp_info[0].h_samp_factor = how.h0;
    cinfo.comp_info[0].v_samp_factor = how.v0;
    for (int c = 1; c < how.components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = c == 3 ? how.h0 : 1;
    if (how.components == 4) {
        cinfo.comp_info[3].h_samp_factor = how.h0;
        cinfo.comp_info[3].v_samp_factor = how.v0;
    }
    cinfo.restart_interval = how.restart;
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(w) * std::size_t(how.components);
    while (cinfo.next_scanline < h) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// libjpeg's decoding with nearest chroma samples, as the codec takes them.
Bytes jpegDecompress(const Bytes& stream, J_COLOR_SPACE outSpace)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, stream.data(), stream.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = outSpace;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components);
    Bytes out(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

bool contains(const Bytes& b, std::uint8_t first, std::uint8_t second)
{
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == first && b[i + 1] == second)
            return true;
    return false;
}

// One strip holding a whole stream, through the factory without tables.
struct StreamStrip {
    MemoryTiff t;
    StreamStrip(const Bytes& stream, std::uint32_t w, std::uint32_t h, int samples, std::uint32_t photometric)
        : t(TiffTest::toBytes(stream))
    {
        t->imageWidth = w;
        t->imageLength = h;
        t->rowsPerStrip = h;
        t->samplesPerPixel = std::uint32_t(samples);
        t->bitsPerSample = 8;
        t->photometric = photometric;
        t->compression = 7;
        t->createCodec();
    }
    Bytes read(std::size_t bytes, int* produced = nullptr)
    {
        Bytes out(bytes, 0);
        t->seek(0);
        t->getCodec()->reset();
        const int got = t->codecReadBytes(out.data(), int(bytes));
        if (produced)
            *produced = got;
        return out;
    }
};

TEST(TiffJpegCodec, DecodesTiffcpFilesLikeLibtiff)
{
    const std::uint32_t w = 61, h = 40;
    const struct {
        const char* name;
        int samples;
        const char* options;
        std::uint16_t photometric, subH;
    } cases[] = {
        {"gray", 1, "-c jpeg -r 16", PHOTOMETRIC_MINISBLACK, 1},
        {"ycbcr22", 3, "-c jpeg -r 16", PHOTOMETRIC_YCBCR, 2},
        {"rgb", 3, "-c jpeg:r -r 16", PHOTOMETRIC_RGB, 1},
    };
    for (const auto& c : cases) {
        TiffPeer::Image image;
        image.width = w;
        image.height = h;
        image.samples = std::uint16_t(c.samples);
        image.photometric = c.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
        image.pixels = smoothPixels(w, h, c.samples);
        const std::string raw = TiffPeer::tempPath(std::string("jpeg_") + c.name + "_raw.tif");
        const std::string coded = TiffPeer::tempPath(std::string("jpeg_") + c.name + ".tif");
        ASSERT_TRUE(TiffPeer::writeTiff(raw, image, COMPRESSION_NONE));
        ASSERT_TRUE(TiffPeer::tiffcp(c.options, raw, coded));
        const TiffPeer::File f = TiffPeer::readFile(coded);
        ASSERT_EQ(f.photometric, c.photometric) << c.name;
        ASSERT_EQ(f.subH, c.subH) << c.name;
        ASSERT_FALSE(f.jpegTables.empty()) << c.name;
        MemoryTiff t;
        TiffPeer::applyFields(t, f);
        t->createCodec();
        ASSERT_NE(dynamic_cast<TiffJpegCodec*>(t->getCodec().get()), nullptr);
        for (std::size_t s = 0; s < f.strips.size(); ++s) {
            int got = 0;
            const Bytes ours = TiffPeer::decodeStrip(t, f, s, f.strips[s].size(), &got);
            EXPECT_EQ(std::size_t(got), f.strips[s].size()) << c.name << " strip " << s;
            EXPECT_LE(maxDifference(ours, f.strips[s]), 2) << c.name << " strip " << s;
        }
    }
}

// YCbCr 1 x 1, written through libtiff's own JPEG support.
TEST(TiffJpegCodec, DecodesUnsubsampledYCbCrLikeLibtiff)
{
    TiffPeer::Image image;
    image.width = 45;
    image.height = 24;
    image.samples = 3;
    image.photometric = PHOTOMETRIC_YCBCR;
    image.pixels = noisyPixels(45, 24, 3, 3);
    const std::string path = TiffPeer::tempPath("jpeg_ycbcr11.tif");
    ASSERT_TRUE(TiffPeer::writeTiff(path, image, COMPRESSION_JPEG, 8, [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 95);
    }));
    const TiffPeer::File f = TiffPeer::readFile(path);
    ASSERT_EQ(f.subH, 1);
    MemoryTiff t;
    TiffPeer::applyFields(t, f);
    t->createCodec();
    for (std::size_t s = 0; s < f.strips.size(); ++s) {
        const Bytes ours = TiffPeer::decodeStrip(t, f, s, f.strips[s].size());
        EXPECT_LE(maxDifference(ours, f.strips[s]), 2) << "strip " << s;
    }
}

// Every colour transform the stream can declare, against libjpeg.
TEST(TiffJpegCodec, ColourTransformsFollowTheStream)
{
    const std::uint32_t w = 37, h = 21;
    const struct {
        const char* name;
        Compress how;
        std::uint32_t photometric;
        J_COLOR_SPACE out;
    } cases[] = {
        // JFIF YCbCr is converted even when the directory says RGB.
        {"jfif", {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 90}, 2, JCS_RGB},
        // Adobe transform 0 with R, G, B identifiers: delivered unconverted.
        {"adobe rgb", {JCS_RGB, JCS_RGB, 3, 1, 1, 0, 90}, 2, JCS_RGB},
        // Adobe transform 1 without JFIF: YCbCr, converted under either photometric.
        {"adobe ycbcr", {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 90, true}, 2, JCS_RGB},
        {"adobe ycbcr 6", {JCS_RGB, JCS_YCbCr, 3, 1, 1, 0, 90, true}, 6, JCS_RGB},
        // Adobe transform 0, identifiers C, M, Y, K: unconverted.
        {"cmyk", {JCS_CMYK, JCS_CMYK, 4, 1, 1, 0, 90}, 5, JCS_CMYK},
        // Adobe transform 2, identifiers 1 to 4: YCCK to CMYK.
        {"ycck", {JCS_CMYK, JCS_YCCK, 4, 2, 2, 0, 90}, 5, JCS_CMYK},
        {"ycck 1x1", {JCS_CMYK, JCS_YCCK, 4, 1, 1, 0, 90}, 5, JCS_CMYK},
        {"gray", {JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1, 1, 0, 90}, 1, JCS_GRAYSCALE},
    };
    for (const auto& c : cases) {
        const Bytes pixels = smoothPixels(w, h, c.how.components);
        const Bytes stream = jpegCompress(pixels, w, h, c.how);
        const Bytes expected = jpegDecompress(stream, c.out);
        StreamStrip strip(stream, w, h, c.how.components, c.photometric);
        int got = 0;
        const Bytes ours = strip.read(expected.size(), &got);
        EXPECT_EQ(std::size_t(got), expected.size()) << c.name;
        EXPECT_LE(maxDifference(ours, expected), 2) << c.name;
    }
}

// Hard edges between near-white and dark ring past the sample range; each
// component is brought back into range before the colour transform, as
// libjpeg does, or near-white pixels beside an edge lose up to a sixteenth.
TEST(TiffJpegCodec, ComponentsAreInRangeBeforeTheColourTransform)
{
    const std::uint32_t w = 40, h = 24;
    const std::uint8_t bright[][4] = {{255, 250, 238, 0}, {246, 255, 255, 0}, {255, 255, 230, 0}, {20, 24, 30, 0}};
    const struct {
        const char* name;
        Compress how;
        std::uint32_t photometric;
        J_COLOR_SPACE out;
    } cases[] = {
        {"ycbcr 1x1", {JCS_RGB, JCS_YCbCr, 3, 1, 1, 0, 75}, 6, JCS_RGB},
        {"ycbcr 2x2", {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 75}, 6, JCS_RGB},
        {"ycck", {JCS_CMYK, JCS_YCCK, 4, 1, 1, 0, 75}, 5, JCS_CMYK},
    };
    for (const auto& c : cases) {
        const int n = c.how.components;
        Bytes pixels(std::size_t(w) * h * std::size_t(n));
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                // Blocks of 5 so that the edges fall inside the 8 x 8 blocks.
                const std::uint8_t* v = bright[(x / 5 + y / 5) % 4];
                for (int k = 0; k < n; ++k)
                    pixels[(std::size_t(y) * w + x) * std::size_t(n) + std::size_t(k)] =
                        std::uint8_t(n == 4 ? 255 - v[k] : v[k]);
            }
        const Bytes stream = jpegCompress(pixels, w, h, c.how);
        const Bytes expected = jpegDecompress(stream, c.out);
        StreamStrip strip(stream, w, h, n, c.photometric);
        EXPECT_LE(maxDifference(strip.read(expected.size()), expected), 2) << c.name;
    }
}

// Restart markers after every second MCU, and 0xFF bytes stuffed with 0x00
// in noisy data: neither reaches the Huffman decoder.
TEST(TiffJpegCodec, RestartIntervalsAndStuffedBytes)
{
    const std::uint32_t w = 75, h = 35;
    const Bytes pixels = noisyPixels(w, h, 3, 5);
    const Bytes stream = jpegCompress(pixels, w, h, {JCS_RGB, JCS_YCbCr, 3, 2, 2, 2, 95});
    ASSERT_TRUE(contains(stream, 0xFF, 0xD0));
    ASSERT_TRUE(contains(stream, 0xFF, 0xDD));
    ASSERT_TRUE(contains(stream, 0xFF, 0x00));
    const Bytes expected = jpegDecompress(stream, JCS_RGB);
    StreamStrip strip(stream, w, h, 3, 6);
    EXPECT_LE(maxDifference(strip.read(expected.size()), expected), 2);
}

// Rows asked one by one, or in odd pieces, equal one read.
TEST(TiffJpegCodec, PartialBandsEqualOneRead)
{
    const std::uint32_t w = 50, h = 40;
    const Bytes stream = jpegCompress(smoothPixels(w, h, 3), w, h, {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 90});
    StreamStrip strip(stream, w, h, 3, 6);
    const std::size_t rowBytes = std::size_t(w) * 3;
    const Bytes whole = strip.read(rowBytes * h);
    for (std::size_t piece : {rowBytes, rowBytes * 5, rowBytes / 2 + 1}) {
        Bytes pieces(whole.size(), 0);
        strip.t->seek(0);
        strip.t->getCodec()->reset();
        for (std::size_t at = 0; at < pieces.size();) {
            // Each call delivers whole rows; a piece smaller than a row
            // gives the start of the next row.
            const std::size_t n = std::min(piece < rowBytes ? rowBytes : piece, pieces.size() - at);
            ASSERT_EQ(strip.t->codecReadBytes(pieces.data() + at, int(n)), int(n));
            at += n;
        }
        EXPECT_EQ(pieces, whole) << piece;
    }
}

// A TIFF 6.0 strip: bare entropy-coded data, the tables at file offsets
// named by JPEGQTables, JPEGDCTables and JPEGACTables, geometry from the
// directory.
TEST(TiffJpegCodec, Tiff6StripFromTableLists)
{
    const std::uint32_t w = 48, h = 32;
    const Bytes stream = jpegCompress(smoothPixels(w, h, 3), w, h, {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 85});
    const Bytes expected = jpegDecompress(stream, JCS_RGB);
    Bytes quant[4], dc[4], ac[4];
    Bytes entropy;
    for (std::size_t i = 2; i + 4 <= stream.size();) {
        const int marker = (stream[i] << 8) | stream[i + 1];
        const std::size_t length = std::size_t((stream[i + 2] << 8) | stream[i + 3]);
        std::size_t p = i + 4;
        const std::size_t end = i + 2 + length;
        if (marker == 0xFFDB) {
            while (p < end) {
                const int id = stream[p] & 15;
                quant[id].assign(stream.begin() + std::ptrdiff_t(p + 1), stream.begin() + std::ptrdiff_t(p + 65));
                p += 65;
            }
        } else if (marker == 0xFFC4) {
            while (p < end) {
                const int cls = stream[p] >> 4, id = stream[p] & 15;
                int sum = 0;
                for (int k = 1; k <= 16; ++k)
                    sum += stream[p + std::size_t(k)];
                (cls ? ac : dc)[id].assign(stream.begin() + std::ptrdiff_t(p + 1),
                                           stream.begin() + std::ptrdiff_t(p + 17 + std::size_t(sum)));
                p += 17 + std::size_t(sum);
            }
        } else if (marker == 0xFFDA) {
            entropy.assign(stream.begin() + std::ptrdiff_t(end), stream.end());
            break;
        }
        i = end;
    }
    ASSERT_FALSE(entropy.empty());
    ASSERT_FALSE(quant[1].empty());
    ASSERT_FALSE(ac[1].empty());
    Bytes file(16, 0); // something before the tables
    std::vector<std::uint32_t> qOffsets, dcOffsets, acOffsets;
    auto place = [&](const Bytes& table, std::vector<std::uint32_t>& offsets) {
        offsets.push_back(std::uint32_t(file.size()));
        file.insert(file.end(), table.begin(), table.end());
    };
    // Component i uses table i: luma tables 0, chroma tables 1.
    for (int c = 0; c < 3; ++c) {
        place(quant[c ? 1 : 0], qOffsets);
        place(dc[c ? 1 : 0], dcOffsets);
        place(ac[c ? 1 : 0], acOffsets);
    }
    const std::uint32_t stripOffset = std::uint32_t(file.size());
    file.insert(file.end(), entropy.begin(), entropy.end());
    MemoryTiff t(TiffTest::toBytes(file));
    t->imageWidth = w;
    t->imageLength = h;
    t->rowsPerStrip = h;
    t->samplesPerPixel = 3;
    t->bitsPerSample = 8;
    t->photometric = 6;
    t->yCbCrSubSamplingH = 2;
    t->yCbCrSubSamplingV = 2;
    t->compression = 6;
    t->jpegQTables = qOffsets;
    t->jpegDCTables = dcOffsets;
    t->jpegACTables = acOffsets;
    t->createCodec();
    Bytes ours(expected.size(), 0);
    t->seek(stripOffset);
    t->getCodec()->reset();
    EXPECT_EQ(t->codecReadBytes(ours.data(), int(ours.size())), int(ours.size()));
    EXPECT_LE(maxDifference(ours, expected), 2);
}

// A hand-made baseline stream: one 8-bit quantisation table of ones, DC
// and AC tables of one 1-bit code each (DC category dcSymbol, AC end of
// block), the given frame and entropy bytes.
struct Frame {
    int precision = 8;
    int lines = 8, width = 8;
    std::vector<std::array<int, 3>> components{{1, 0x11, 0}}; // id, sampling, quant table
    int dcSymbol = 0;
};

Bytes handMade(const Frame& f, const Bytes& entropy)
{
    Bytes s = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0x00};
    s.insert(s.end(), 64, 1);
    const auto count = std::uint8_t(f.components.size());
    Bytes sof = {0xFF, 0xC0, 0, std::uint8_t(8 + 3 * count), std::uint8_t(f.precision),
                 std::uint8_t(f.lines >> 8), std::uint8_t(f.lines), std::uint8_t(f.width >> 8), std::uint8_t(f.width),
                 count};
    for (const auto& c : f.components)
        sof.insert(sof.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])});
    s.insert(s.end(), sof.begin(), sof.end());
    for (std::uint8_t cls : {0x00, 0x10}) {
        s.insert(s.end(), {0xFF, 0xC4, 0, 20, cls, 1});
        s.insert(s.end(), 15, 0);
        s.push_back(cls ? 0 : std::uint8_t(f.dcSymbol));
    }
    Bytes sos = {0xFF, 0xDA, 0, std::uint8_t(6 + 2 * count), count};
    for (const auto& c : f.components)
        sos.insert(sos.end(), {std::uint8_t(c[0]), 0x00});
    sos.insert(sos.end(), {0, 63, 0});
    s.insert(s.end(), sos.begin(), sos.end());
    s.insert(s.end(), entropy.begin(), entropy.end());
    return s;
}

// 12-bit samples: two in three bytes, 8 pixels in 12 bytes.
TEST(TiffJpegCodec, TwelveBitSamplesArePacked)
{
    Frame f;
    f.precision = 12;
    f.dcSymbol = 5;
    // DC code 0, five bits 10000 (+16), AC end of block 0: a flat block of
    // 16 / 8 = 2 above the 12-bit middle, 2050 = 0x802.
    const Bytes stream = handMade(f, {0x41, 0xFF, 0xD9});
    StreamStrip strip(stream, 8, 8, 1, 1);
    EXPECT_EQ(strip.t->getCodec()->readBytes(nullptr, 0), 0);
    int got = 0;
    const Bytes rows = strip.read(8 * 12, &got);
    ASSERT_EQ(got, 96);
    for (std::size_t i = 0; i < rows.size(); i += 3) {
        EXPECT_EQ(rows[i], 0x80) << i;
        EXPECT_EQ(rows[i + 1], 0x28) << i;
        EXPECT_EQ(rows[i + 2], 0x02) << i;
    }
}

// After EOI the entropy-coded data is zero bits for as long as asked: eight
// blocks decode from a stream whose data is nothing but EOI.
TEST(TiffJpegCodec, EndOfImageGivesZeroBits)
{
    Frame f;
    f.width = 64;
    const Bytes stream = handMade(f, {0xFF, 0xD9});
    StreamStrip strip(stream, 64, 8, 1, 1);
    int got = 0;
    const Bytes rows = strip.read(64 * 8, &got);
    ASSERT_EQ(got, 64 * 8);
    EXPECT_EQ(rows, Bytes(64 * 8, 128));
}

// A strip claiming more rows than its frame has: the frame's rows as libjpeg
// decodes them, then black rows, as libtiff gives them, decoded from nothing
// (a tiny stream behind a huge tile took seconds to read).
TEST(TiffJpegCodec, RowsPastTheFrameAreBlack)
{
    const std::uint8_t kSof0[] = {0xFF, 0xC0};
    const std::uint32_t w = 16, claimed = 64;
    for (const std::uint32_t lines : {8u, 12u}) {
        const Bytes stream = jpegCompress(noisyPixels(w, lines, 1, 5), w, lines, {JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1, 1, 0, 90});
        const Bytes libjpeg = jpegDecompress(stream, JCS_GRAYSCALE);
        ASSERT_EQ(libjpeg.size(), std::size_t(w) * lines);
        int got = 0;
        const Bytes rows = StreamStrip(stream, w, claimed, 1, 1).read(std::size_t(w) * claimed, &got);
        ASSERT_EQ(got, int(w * claimed)) << lines;
        EXPECT_LE(maxDifference(Bytes(rows.begin(), rows.begin() + std::ptrdiff_t(libjpeg.size())), libjpeg), 2)
            << lines;
        EXPECT_EQ(Bytes(rows.begin() + std::ptrdiff_t(libjpeg.size()), rows.end()), Bytes(w * (claimed - lines), 0))
            << lines;
        // A frame of 0 lines sets no end: its rows still decode.
        Bytes open = stream;
        const auto sof = std::search(open.begin(), open.end(), std::begin(kSof0), std::end(kSof0));
        ASSERT_LT(std::distance(sof, open.end()), std::ptrdiff_t(open.size()));
        ASSERT_GT(std::distance(sof, open.end()), 7);
        sof[5] = sof[6] = 0;
        got = 0;
        const Bytes openRows = StreamStrip(open, w, claimed, 1, 1).read(std::size_t(w) * claimed, &got);
        ASSERT_GE(got, int(libjpeg.size())) << lines;
        EXPECT_LE(maxDifference(Bytes(openRows.begin(), openRows.begin() + std::ptrdiff_t(libjpeg.size())), libjpeg), 2)
            << lines;
    }
}

// Frames the MCU layout does not cover, and components without their
// quantisation table, are refused before any block is decoded.
TEST(TiffJpegCodec, RefusesFramesItCannotLayOut)
{
    using C = std::array<int, 3>;
    const struct {
        const char* name;
        std::vector<C> components;
        int precision;
    } cases[] = {
        {"two components", {C{1, 0x11, 0}, C{2, 0x11, 0}}, 8},
        {"five components", {C{1, 0x11, 0}, C{2, 0x11, 0}, C{3, 0x11, 0}, C{4, 0x11, 0}, C{5, 0x11, 0}}, 8},
        {"sampling 0", {C{1, 0x01, 0}, C{2, 0x11, 0}, C{3, 0x11, 0}}, 8},
        {"sampling 5", {C{1, 0x51, 0}, C{2, 0x11, 0}, C{3, 0x11, 0}}, 8},
        {"gray 2x2", {C{1, 0x22, 0}}, 8},
        {"chroma 2x1", {C{1, 0x22, 0}, C{2, 0x21, 0}, C{3, 0x11, 0}}, 8},
        {"luma below chroma", {C{1, 0x11, 0}, C{2, 0x22, 0}, C{3, 0x22, 0}}, 8},
        {"fourth unlike first", {C{1, 0x22, 0}, C{2, 0x11, 0}, C{3, 0x11, 0}, C{4, 0x11, 0}}, 8},
        {"undefined quantisation table", {C{1, 0x11, 0}, C{2, 0x11, 3}, C{3, 0x11, 0}}, 8},
        {"16-bit precision", {C{1, 0x11, 0}}, 16},
    };
    for (const auto& c : cases) {
        Frame f;
        f.components = c.components;
        f.precision = c.precision;
        StreamStrip strip(handMade(f, {0xFF, 0xD9}), 8, 8, int(c.components.size()), 1);
        strip.t->seek(0);
        try {
            strip.t->getCodec()->reset();
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QString("Damaged file!")) << c.name;
        }
        // Nothing is decoded from a refused header.
        Bytes out(64, 0);
        EXPECT_EQ(strip.t->codecReadBytes(out.data(), 64), 0) << c.name;
    }
}

// A header refused after a strip that decoded leaves nothing to read either.
TEST(TiffJpegCodec, RefusedHeaderAfterAGoodStripReadsNothing)
{
    Frame bad;
    bad.components = {{1, 0x22, 0}};
    Bytes both = handMade(Frame{}, {0xFF, 0xD9});
    const auto second = std::int64_t(both.size());
    const Bytes refused = handMade(bad, {0xFF, 0xD9});
    both.insert(both.end(), refused.begin(), refused.end());
    StreamStrip strip(both, 8, 8, 1, 1);
    EXPECT_EQ(strip.read(64), Bytes(64, 128));
    strip.t->seek(second);
    EXPECT_THROW(strip.t->getCodec()->reset(), FileFormatError);
    Bytes out(64, 0);
    EXPECT_EQ(strip.t->codecReadBytes(out.data(), 64), 0);
}

// Bands are sized in 64 bits: one beyond 2^31 bytes is refused, not wrapped.
TEST(TiffJpegCodec, RefusesBandsBeyondTwoGigabytes)
{
    MemoryTiff t(QByteArray(64, '\0'));
    t->imageWidth = 80000000; // rows of 240 MB, bands of 16 rows
    t->rowsPerStrip = 16;
    t->samplesPerPixel = 3;
    t->bitsPerSample = 8;
    t->photometric = 6;
    t->yCbCrSubSamplingH = 2;
    t->yCbCrSubSamplingV = 2;
    t->compression = 7;
    t->createCodec();
    Frame f; // its tables, for a header the bare strip does not have
    TiffJpegCodec codec(t.tiff.get(), handMade(f, {}));
    t->seek(0);
    try {
        codec.reset();
        ADD_FAILURE() << "accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QString("Damaged file!"));
    }
}

// Cut and damaged streams give whole rows (whole bands) or nothing.
TEST(TiffJpegCodec, DamagedStreamsGiveCompleteRows)
{
    const std::uint32_t w = 40, h = 48;
    const Bytes stream = jpegCompress(noisyPixels(w, h, 3, 9), w, h, {JCS_RGB, JCS_YCbCr, 3, 2, 2, 0, 80});
    const std::size_t rowBytes = std::size_t(w) * 3;
    {
        const Bytes whole = StreamStrip(stream, w, h, 3, 6).read(rowBytes * h);
        Bytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() * 2 / 3));
        int got = 0;
        const Bytes rows = StreamStrip(cut, w, h, 3, 6).read(rowBytes * h, &got);
        EXPECT_GT(got, 0);
        EXPECT_LT(got, int(rowBytes * h));
        EXPECT_EQ(got % int(rowBytes * 16), 0);
        EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + got, whole.begin()));
    }
    std::mt19937 rng(4);
    for (int trial = 0; trial < 200; ++trial) {
        Bytes damaged = stream;
        for (int k = 0; k < 1 + trial % 4; ++k)
            damaged[rng() % damaged.size()] = std::uint8_t(rng());
        if (trial % 5 == 0)
            damaged.resize(rng() % damaged.size());
        StreamStrip strip(damaged, w, h, 3, 6);
        Bytes out(rowBytes * h);
        strip.t->seek(0);
        int got = -1;
        try {
            strip.t->getCodec()->reset();
            got = strip.t->codecReadBytes(out.data(), int(out.size()));
        } catch (const FileFormatError&) {
            continue;
        }
        EXPECT_GE(got, 0);
        EXPECT_LE(got, int(out.size()));
        EXPECT_EQ(got % int(rowBytes), 0);
    }
}

} // namespace
