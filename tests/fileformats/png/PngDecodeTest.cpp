/*
 * Checks what the PNG loader makes of a file, pixel by pixel, against libpng or against values
 * worked out by hand. Inputs come either from ImageMagick and netpbm tools run as outside
 * programs, or from bytes put together chunk by chunk so that a single field can be damaged. Most
 * tests load such a file with loadPng and flatten the plane with planeRgba into four values a
 * pixel, so grey, palette and RGB results compare alike. Two tests change settings of the whole
 * process, the image size limits and the time zone, and put them back before checks that could end
 * the test early.
 */
#include "PngTestSupport.h"

#include "color/ColorXForm.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/png/PngAdam7.h"
#include "fileformats/png/PngFileStruct.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <time.h>

using namespace PngTest;

namespace {

// ImageMagick's files of every colour type, depth and interlace, decoded by
// us and by libpng, pixel for pixel.
struct MagickCase {
    // Labels failures and also names the output file, so two cases with the same name would
    // overwrite each other.
    const char* name;
    // Split at spaces and passed on without a shell, so an argument can neither contain a space
    // nor be quoted.
    const char* args;
};

// The alpha cases fill alpha with a ramp, across (i/w) or down (j/h). It is 0 in the first column
// or row and grows from there, so a lost or shifted alpha channel shows up.
const MagickCase kMagickCases[] = {
    {"grey1", "-colorspace gray -define png:color-type=0 -define png:bit-depth=1"},
    {"grey2", "-colorspace gray -define png:color-type=0 -define png:bit-depth=2"},
    {"grey4", "-colorspace gray -define png:color-type=0 -define png:bit-depth=4"},
    {"grey8", "-colorspace gray -define png:color-type=0 -define png:bit-depth=8"},
    {"grey16", "-colorspace gray -define png:color-type=0 -define png:bit-depth=16"},
    {"rgb8", "-define png:color-type=2 -define png:bit-depth=8"},
    {"rgb16", "-define png:color-type=2 -define png:bit-depth=16"},
    {"pal1", "-colors 2 -define png:color-type=3 -define png:bit-depth=1"},
    {"pal2", "-colors 4 -define png:color-type=3 -define png:bit-depth=2"},
    {"pal4", "-colors 16 -define png:color-type=3 -define png:bit-depth=4"},
    {"pal8", "-colors 256 -define png:color-type=3 -define png:bit-depth=8"},
    {"pal8trns", "-colors 200 -transparent-color white -fuzz 30% -transparent white -define png:color-type=3"},
    {"greyA8", "-colorspace gray -alpha set -channel A -fx i/w +channel -define png:color-type=4 -define png:bit-depth=8"},
    {"greyA16", "-colorspace gray -alpha set -channel A -fx i/w +channel -define png:color-type=4 -define png:bit-depth=16"},
    {"rgba8", "-alpha set -channel A -fx j/h +channel -define png:color-type=6 -define png:bit-depth=8"},
    {"rgba16", "-alpha set -channel A -fx j/h +channel -define png:color-type=6 -define png:bit-depth=16"},
    // Colour keys, each written with a bKGD as ImageMagick writes one.
    {"greyKey8", "-colorspace gray -fuzz 20% -transparent white -define png:color-type=0 -define png:bit-depth=8"},
    {"greyKey16", "-colorspace gray -fuzz 20% -transparent white -define png:color-type=0 -define png:bit-depth=16"},
    {"rgbKey16", "-fuzz 8% -transparent srgb(86.0563%,96.762%,84.8051%) -define png:color-type=2 -define png:bit-depth=16"},
};

// The tests of this fixture share one source picture in a temporary directory. It is made once for
// the suite, and make converts it into the variant a test asks for.
class PngMagick : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // The fixed seed gives the same plasma on each run. Neither 37 nor 23 is a multiple of 8,
        // so interlace passes end in partial blocks, and a 1-bit row fills 5 bytes with 3 bits to
        // spare.
        ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", "plasma:", dir->filePath("src.png")}));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory with the pictures in it.
        delete dir;
        dir = nullptr;
    }
    // Returns the bytes of the converted file, or nothing when the tool fails, which callers have
    // to test for. The interlaced variant gets its own file name, so both can be made from one
    // name.
    static QByteArray make(const QString& name, const QString& args, bool interlaced)
    {
        const QString out = dir->filePath(name + (interlaced ? "-i.png" : ".png"));
        QStringList list = {dir->filePath("src.png")};
        // Empty parts are dropped because a doubled space would otherwise reach the tool as an
        // empty argument.
        list += args.split(' ', Qt::SkipEmptyParts);
        list += {"-interlace", interlaced ? "PNG" : "none", out};
        if (!runTool("convert", list))
            return {};
        return OrvikTest::fileBytes(out);
    }
    static QTemporaryDir* dir;
};
QTemporaryDir* PngMagick::dir = nullptr;

// The full plane and a preview of at most `side` decoded in one pass.
std::pair<PixelPlane, PixelPlane> planeBesidePreview(const QByteArray& file, std::uint32_t side)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PngFileStruct png(&buffer);
    // The chunks are scanned before any pixels are asked for, as the loads in these tests all do:
    // the header and the place of the image data have to be known first.
    png.scanChunks();
    PixelPlane plane, preview;
    png.loadPlaneWithPreview(plane, preview, side, nullptr);
    return {plane, preview};
}

} // namespace

// Compares each case in both row orders with libpng, once as a plain load and once decoded beside
// a preview. The second run shows that making the preview does not disturb the full plane.
TEST_F(PngMagick, EveryTypeDepthAndInterlaceMatchesLibpng)
{
    for (const MagickCase& c : kMagickCases) {
        for (bool interlaced : {false, true}) {
            const QByteArray file = make(c.name, c.args, interlaced);
            ASSERT_FALSE(file.isEmpty()) << c.name;
            const Rgba expected = libpngDecode(file);
            ASSERT_GT(expected.width, 0) << c.name;
            const Loaded l = loadPng(file);
            ASSERT_TRUE(l.ok) << c.name << ": " << l.error.toStdString();
            const Rgba ours = planeRgba(l.plane);
            // planeRgba and libpng must also agree on the depth; otherwise equal numbers could
            // stand for different brightness.
            EXPECT_EQ(ours.depth, expected.depth) << c.name;
            EXPECT_EQ(ours.width, expected.width);
            EXPECT_EQ(ours.height, expected.height);
            EXPECT_EQ(ours.px, expected.px) << c.name << (interlaced ? " interlaced" : "");
            EXPECT_EQ(hint(l, "/TMP/FileHints", "FileFormat").toString(), "PNG");
            EXPECT_FALSE(hint(l, "/TMP/FileHints", "Truncated").toBool());
            // The full plane and a reduced preview decoded in one pass.
            const auto [plane, preview] = planeBesidePreview(file, 16);
            EXPECT_EQ(planeRgba(plane).px, expected.px) << c.name << " beside a preview";
            // For 37 x 23 and a side of 16 the factor is 2, as 37 / 2 still reaches 16 and 37 / 4
            // does not. The preview is then 19 x 12, rounded up so that the odd last column and
            // row are kept.
            const int a = int(PngFileStruct::reductionFactor(std::uint32_t(expected.width), std::uint32_t(expected.height), 16));
            ASSERT_GT(a, 1);
            const Rgba p = planeRgba(preview);
            ASSERT_EQ(p.width, (expected.width + a - 1) / a);
            ASSERT_EQ(p.height, (expected.height + a - 1) / a);
            // A preview pixel is a copy of one source pixel, the top left one of its block, and
            // not an average: with factor 2, pixel (3, 2) comes from (6, 4). That allows an exact
            // comparison.
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(p.px[std::size_t((y * p.width + x) * 4 + k)],
                                  expected.px[std::size_t((y * a * expected.width + x * a) * 4 + k)])
                            << c.name << " preview at " << x << "," << y;
        }
    }
}

TEST_F(PngMagick, PreviewAndReducedLoadsTakeEveryAthPixel)
{
    // The exclamation mark forces the size whatever the proportions. Both calls use one name, but
    // the interlaced file gets the ending "-i.png", so neither replaces the other.
    const QByteArray file = make("rgba8-big", "-resize 1100x37! -alpha set -channel A -fx j/h +channel", true);
    const QByteArray seq = make("rgba8-big", "-resize 1100x37! -alpha set -channel A -fx j/h +channel", false);
    for (const QByteArray& f : {file, seq}) {
        const Rgba full = libpngDecode(f);
        // 1100 x 37 divides evenly by none of the factors but 1 on both sides. Factor 8 gives 138
        // x 5, where rounding down would give 137 x 4 and lose the last column and row.
        for (std::uint32_t a : {1u, 2u, 4u, 8u}) {
            QBuffer buffer;
            buffer.setData(f);
            buffer.open(QIODevice::ReadOnly);
            PngFileStruct png(&buffer);
            png.scanChunks();
            PixelPlane plane;
            png.loadReducedPlane(plane, a, nullptr);
            const Rgba r = planeRgba(plane);
            ASSERT_EQ(r.width, (full.width + int(a) - 1) / int(a));
            ASSERT_EQ(r.height, (full.height + int(a) - 1) / int(a));
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(r.px[std::size_t((y * r.width + x) * 4 + k)],
                                  full.px[std::size_t((y * int(a) * full.width + x * int(a)) * 4 + k)])
                            << "a " << a << " at " << x << "," << y;
        }
        // The preview made in the same pass as the full plane (1100 / 2 >= 512).
        const auto [plane, preview] = planeBesidePreview(f, 512);
        EXPECT_EQ(planeRgba(plane).px, full.px);
        EXPECT_EQ(preview.width(), 550);
        EXPECT_EQ(preview.height(), 19);
        const Rgba p = planeRgba(preview);
        // Only the first of the four values of each pixel is compared here; the loads above have
        // compared all four.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_EQ(p.px[std::size_t((y * p.width + x) * 4)], full.px[std::size_t((2 * y * full.width + 2 * x) * 4)]);
    }
}

TEST(PngDecode, PreviewFactors)
{
    EXPECT_EQ(PngFileStruct::reductionFactor(4000, 3000, 512), 4u);
    EXPECT_EQ(PngFileStruct::reductionFactor(1000, 1000, 512), 1u);
    EXPECT_EQ(PngFileStruct::reductionFactor(1024, 10, 512), 2u);
    EXPECT_EQ(PngFileStruct::reductionFactor(4000, 3000, 256), 8u);
}

TEST(PngDecode, HeaderMessages)
{
    // One header and the exact text its load must report.
    struct Case {
        QByteArray header;
        const char* message;
    };
    QByteArray shortHeader = ihdr(1, 1, 8, 0);
    // A header is exactly 13 bytes, so one of 12 and one of 14 must both be refused.
    shortHeader.chop(1);
    const QByteArray longHeader = ihdr(1, 1, 8, 0) + QByteArray(1, '\0');
    QByteArray compression = ihdr(1, 1, 8, 0);
    // Bytes 0 to 7 hold width and height, then come depth, colour type, compression, filter and
    // interlace. Byte 10 is therefore the compression method and byte 11 below the filter method;
    // zero is the one value defined for either.
    compression[10] = 1;
    QByteArray filter = ihdr(1, 1, 8, 0);
    filter[11] = 1;
    const Case cases[] = {
        {shortHeader, "Damaged file!"},
        {longHeader, "Damaged file!"},
        {ihdr(0, 1, 8, 0), "Image width is zero!"},
        {ihdr(1, 0, 8, 0), "Image height is zero!"},
        {ihdr(1, 1, 3, 0), "Invalid bit depth!"},
        {ihdr(1, 1, 8, 1), "Invalid color type!"},
        {compression, "Unknown compression method!"},
        {filter, "Unknown filter method!"},
        {ihdr(1, 1, 8, 0, 2), "Unknown interlace method!"},
        // Pairs the standard forbids.
        {ihdr(1, 1, 4, 2), "Invalid bit depth!"},
        {ihdr(1, 1, 16, 3), "Invalid bit depth!"},
        {ihdr(1, 1, 2, 6), "Invalid bit depth!"},
    };
    // The image data is a filter byte and one sample, which suits a 1 x 1 grey image of 8 bits.
    // The error must therefore come from the header and not from the pixels.
    for (const Case& c : cases) {
        const Loaded l = loadPng(pngFile(c.header, {}, QByteArray(2, '\0')));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), c.message);
    }
    // The header's contents are valid here and only its checksum is wrong, so this message cannot
    // come from the field checks above.
    const QByteArray badCrc = signature() + chunk("IHDR", ihdr(1, 1, 8, 0), true) +
                              chunk("IDAT", deflated(QByteArray(2, '\0'))) + chunk("IEND", {});
    EXPECT_EQ(loadPng(badCrc).error.toStdString(), "CRC error!");
}

TEST(PngDecode, ChunkStreamFaults)
{
    // Row 0 is stored as it is (filter 0). Row 1 uses filter 2, the difference to the row above,
    // so its three bytes 01 turn 10 20 30 into 11 21 31.
    const QByteArray rows = QByteArray::fromHex("00102030" "02010101");
    const QByteArray data = deflated(rows);
    // Image data over several IDAT chunks, one of them empty.
    const QByteArray split = signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + chunk("IDAT", data.left(3)) +
                             chunk("IDAT", {}) + chunk("IDAT", data.mid(3)) + chunk("IEND", {});
    // Joins the IDAT chunks into one zlib stream. The first cut falls after 3 bytes, just behind
    // the stream's two header bytes, and the empty chunk must not be taken for the end of the
    // data.
    Loaded l = loadPng(split);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(planeRgba(l.plane).px,
              (std::vector<std::uint16_t>{0x10, 0x10, 0x10, 255, 0x20, 0x20, 0x20, 255, 0x30, 0x30, 0x30, 255,
                                          0x11, 0x11, 0x11, 255, 0x21, 0x21, 0x21, 255, 0x31, 0x31, 0x31, 255}));
    const QByteArray badIdat = signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + chunk("IDAT", data, true) +
                               chunk("IEND", {});
    EXPECT_EQ(loadPng(badIdat).error.toStdString(), "Unknown exception");
    // The pixels are complete in this file, yet the load must fail, because a file without IEND
    // has been cut off.
    const QByteArray noEnd = signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + chunk("IDAT", data);
    EXPECT_EQ(loadPng(noEnd).error.toStdString(), "Missing 'IEND' chunk!");
    const QByteArray noData = signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + chunk("IEND", {});
    EXPECT_EQ(loadPng(noData).error.toStdString(), "Missing 'IDAT' chunk!");
    // A chunk other than IHDR straight after the signature ends the load before any image is set
    // up.
    EXPECT_EQ(loadPng(signature() + chunk("tEXt", "a")).error.toStdString(), "Read error!");
    // A length near 2^32 after the header points past the end: refused, not
    // read as a step back. The device stops answering after many reads, so
    // a scan that went round in circles ends too and shows by its count.
    struct CountedBuffer : QBuffer {
        // Counts the reads that reach the device. Past 10000 it reports failure, so a scan caught
        // in a loop ends and the test can finish.
        int reads = 0;
        qint64 readData(char* d, qint64 n) override { return ++reads > 10000 ? -1 : QBuffer::readData(d, n); }
    } counted;
    QByteArray huge;
    // In 32 bits this length is -12. A chunk takes its length plus 12 bytes for length, type and
    // checksum, so the step to the next chunk would wrap to 0 and the scan would meet the same
    // chunk again and again.
    put32(huge, 0xFFFFFFF4u);
    huge.append("tEXt").append(QByteArray(16, 'a'));
    counted.setData(signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + huge + chunk("IDAT", data) + chunk("IEND", {}));
    // Unbuffered, so that each read goes to readData and is counted. With QIODevice's own buffer
    // many small reads would melt into one.
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    FileFormatPNG format;
    PixelPlane plane;
    ProfileRef profile;
    EXPECT_FALSE(format.LoadPlane(&counted, &plane, &profile, nullptr, nullptr, nullptr));
    EXPECT_EQ(format.m_LastError.toStdString(), "Read error!");
    // Far below the device's own cut-off of 10000, so the loader itself must have refused the
    // length.
    EXPECT_LT(counted.reads, 100);
    // 769 bytes is one more than 256 entries of 3 bytes, the largest palette there can be.
    EXPECT_EQ(loadPng(pngFile(ihdr(3, 2, 8, 3), chunk("PLTE", QByteArray(769, 'a')), rows)).error.toStdString(),
              "Invalid palette size!");
}

// The palette and the colour chunks end the load when damaged; which of the
// colour chunks is read depends on the others present.
TEST(PngDecode, DamagedPaletteAndColourChunksAreRefused)
{
    QByteArray chromaticities; // D50 white with wide primaries: no sRGB
    // The chunk stores each coordinate times 100000 as a 32-bit number, white point first and then
    // red, green and blue: 34570 stands for x = 0.3457.
    for (std::uint32_t v : {34570u, 35850u, 73470u, 26530u, 15960u, 84040u, 3660u, 10u})
        put32(chromaticities, v);
    QByteArray gamma;
    put32(gamma, 45455u);
    // The chunk is laid out as the profile's name, a zero to end it, the compression method and
    // the deflated profile. The 5 bytes are thus "icc", the terminator and method 0.
    const QByteArray profile = QByteArray("icc\0\0", 5) + deflated(QByteArray(132, '\0'));
    QByteArray otherMethod = profile;
    // Byte 4 is the compression method, right after the three letters and their terminator.
    otherMethod[4] = 1;
    // Where a damaged chunk is followed by another colour chunk, that one is intact. The load must
    // still fail and not quietly fall back to the next best description of the colours.
    const struct {
        const char* name;
        int colourType;
        QByteArray chunks;
        const char* message;
    } cases[] = {
        {"PLTE", 3, chunk("PLTE", QByteArray(6, 'a'), true), "CRC error!"},
        {"PLTE not whole entries", 3, chunk("PLTE", QByteArray(7, 'a')), "CRC error!"},
        {"iCCP", 2, chunk("iCCP", profile, true) + chunk("sRGB", QByteArray(1, '\0')), "CRC error!"},
        {"iCCP method", 2, chunk("iCCP", otherMethod), "Unknown profile compression method!"},
        {"sRGB", 2, chunk("sRGB", QByteArray(1, '\0'), true) + chunk("cHRM", chromaticities), "CRC error!"},
        {"cHRM", 2, chunk("cHRM", chromaticities, true), "CRC error!"},
        {"gAMA", 2, chunk("cHRM", chromaticities) + chunk("gAMA", gamma, true), "CRC error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One row of one pixel: a filter byte and an index for the palette type, a filter byte and
        // three samples for RGB.
        const QByteArray rows(c.colourType == 3 ? 2 : 4, '\0');
        const Loaded l = loadPng(pngFile(ihdr(1, 1, 8, c.colourType), c.chunks, rows));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), c.message);
    }
    // In a grey image sRGB is not read; without cHRM neither is gAMA.
    for (const QByteArray& ignored : {chunk("sRGB", QByteArray(1, '\0'), true), chunk("gAMA", gamma, true)}) {
        // The checksums are just as wrong as in the cases above, so a successful load shows that
        // these chunks were passed over unread.
        const Loaded l = loadPng(pngFile(ihdr(1, 1, 8, 0), ignored, QByteArray(2, '\0')));
        EXPECT_TRUE(l.ok) << l.error.toStdString();
    }
}

// Chromaticities (and gamma) without an embedded profile build the file's
// RGB profile; the engine's Lab of a red and a grey pixel is compared with
// the CIE formulas (primaries to XYZ, Bradford to D50, XYZ to Lab).
TEST(PngDecode, ChromaticitiesAndGammaBuildTheProfile)
{
    Orvik::DataStorage::registerColorServices();
    const double white[2] = {0.3127, 0.3290};
    const double adobe[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    // Differs from the set above in green alone, (0.30, 0.60) against (0.21, 0.71). The pairs are
    // x and y of red, green and blue.
    const double srgb[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    // Builds the chunk from the white point and three primaries. Rounding matters: a product such
    // as 0.3290 * 100000 may fall just below 32900, and a plain cast would then lose one.
    auto chrm = [&](const double* p) {
        QByteArray d;
        put32(d, std::uint32_t(std::lround(white[0] * 100000)));
        put32(d, std::uint32_t(std::lround(white[1] * 100000)));
        for (int i = 0; i < 6; ++i)
            put32(d, std::uint32_t(std::lround(p[i] * 100000)));
        return chunk("cHRM", d);
    };
    // Scales a chromaticity to a colour of luminance 1, so y must not be zero. The white point
    // above gives about (0.950, 1, 1.089).
    auto xyzOf = [](double x, double y) { return std::array<double, 3>{x / y, 1.0, (1 - x - y) / y}; };
    // Lab (D50) of a linear RGB triple under primaries p and a D65 white.
    auto labOf = [&](const double* p, const double rgb[3]) {
        // Chromaticities say nothing about how strong each primary is. The strengths S are found
        // by requiring that full red, green and blue add up to the white w; the pixel's XYZ is
        // then the sum of the primaries weighted by S and the linear samples.
        std::array<double, 3> c[3] = {xyzOf(p[0], p[1]), xyzOf(p[2], p[3]), xyzOf(p[4], p[5])};
        const std::array<double, 3> w = xyzOf(white[0], white[1]);
        // Solve sum_i S_i c_i = w (Cramer).
        auto det = [](const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& d) {
            return a[0] * (b[1] * d[2] - b[2] * d[1]) - b[0] * (a[1] * d[2] - a[2] * d[1]) +
                   d[0] * (a[1] * b[2] - a[2] * b[1]);
        };
        const double D = det(c[0], c[1], c[2]);
        // Cramer's rule: for each strength, white takes the place of that primary's column. D is
        // zero only when the three primaries lie on one line, which neither set does.
        const double S[3] = {det(w, c[1], c[2]) / D, det(c[0], w, c[2]) / D, det(c[0], c[1], w) / D};
        double xyz[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                xyz[k] += S[i] * c[i][std::size_t(k)] * rgb[i];
        // Bradford D65 -> D50.
        const double M[3][3] = {{1.0478112, 0.0228866, -0.0501270},
                                {0.0295424, 0.9904844, -0.0170491},
                                {-0.0092345, 0.0150436, 0.7521316}};
        double a[3];
        for (int k = 0; k < 3; ++k)
            a[k] = M[k][0] * xyz[0] + M[k][1] * xyz[1] + M[k][2] * xyz[2];
        const double d50[3] = {0.9642, 1.0, 0.8249};
        // The cube root is too steep near black, so CIE replaces it by a straight line below
        // 216/24389, about 0.0089, where the two meet.
        auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
        const double fx = f(a[0] / d50[0]), fy = f(a[1] / d50[1]), fz = f(a[2] / d50[2]);
        return std::array<double, 3>{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
    };
    // Turns an encoded sample into linear light. It captures nothing, which lets the table below
    // convert it to a plain function pointer with the unary plus.
    auto srgbCurve = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    QByteArray linear;
    put32(linear, 100000); // gamma 1
    QByteArray encoded;
    put32(encoded, 45455); // samples are light to the power 0.45455
    // Says how each file's samples should become light. Without a gamma the sRGB curve applies.
    // The last case expects that curve although its chunk states gamma 1, because primaries equal
    // to sRGB's make the file count as sRGB.
    struct Case {
        const char* name;
        QByteArray chunks;
        const double* primaries;
        double (*decode)(double);
    } cases[] = {
        {"wide primaries, gamma 1", chrm(adobe) + chunk("gAMA", linear), adobe, [](double v) { return v; }},
        {"wide primaries, no gamma", chrm(adobe), adobe, +srgbCurve},
        {"wide primaries, gamma 0.45455", chrm(adobe) + chunk("gAMA", encoded), adobe,
         [](double v) { return std::pow(v, 1 / 0.45455); }},
        {"sRGB primaries", chrm(srgb) + chunk("gAMA", linear), srgb, +srgbCurve},
    };
    // Two pixels: red and a mid grey.
    const QByteArray rows = QByteArray::fromHex("00" "ff0000" "808080");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = loadPng(pngFile(ihdr(2, 1, 8, 2), c.chunks, rows));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // None of these files embeds a profile, so whatever is found here was built from the
        // chromaticities.
        ASSERT_TRUE(l.profile);
        PixelPlane lab(ChannelSet(0xE00u), kTypeUInt16, {2, 1});
        const ChannelSet colour(0x1FFEu);
        // The transform goes from the loaded plane's format and profile to a 16-bit Lab plane, so
        // the profile is judged by the colours it yields and not by its bytes.
        const auto xform = Orvik::DataStorage::getColorXForm(l.plane.getPixelFormat(colour), l.profile.get(),
                                                             lab.getPixelFormat(colour), nullptr);
        ASSERT_TRUE(xform);
        Orvik::DataStorage::copyData(lab, l.plane, *xform, l.plane.rect(), {0, 0});
        std::vector<std::uint16_t> got(6);
        tGetData(lab, lab.rect(), got.data(), 0, PixelFormat(ChannelSet(0xE00u), kTypeUInt16));
        const double red[3] = {1, 0, 0};
        // The grey pixel is the sample 0x80, or 128 / 255 = 0.502. That stays 0.502 with gamma 1
        // but becomes about 0.216 through the sRGB curve, so a wrong curve misses the expected L
        // clearly.
        const double g = c.decode(128 / 255.0);
        const double grey[3] = {g, g, g};
        const std::array<double, 3> want[2] = {labOf(c.primaries, red), labOf(c.primaries, grey)};
        // L is stored with 65535 for 100. The a and b values are stored with 257 steps a unit and
        // shifted by 128, so 32896 / 257 - 128 = 0 is neutral. The tolerances leave room for the
        // engine's tables and rounding.
        for (int px = 0; px < 2; ++px) {
            EXPECT_NEAR(got[std::size_t(px) * 3] * 100.0 / 65535.0, want[px][0], 1.5) << px;
            EXPECT_NEAR(got[std::size_t(px) * 3 + 1] / 257.0 - 128, want[px][1], 3.0) << px;
            EXPECT_NEAR(got[std::size_t(px) * 3 + 2] / 257.0 - 128, want[px][2], 3.0) << px;
        }
    }
}

TEST(PngDecode, ColourKeysPalettesAndBackground)
{
    // 2-bit grey, 4 pixels 0..3, key 3: the key pixel is transparent white,
    // with a bKGD too (a background is a viewer's suggestion; libpng and
    // every editor keep the transparency).
    const QByteArray row = QByteArray::fromHex("001B");
    QByteArray key, bg;
    // A grey key is a 16-bit number at any depth and is compared with the sample as stored, before
    // scaling. The row 0x1B holds 0, 1, 2, 3, which load as 0, 85, 170 and 255, so the key is 3
    // and not 255.
    put16(key, 3);
    put16(bg, 1);
    Loaded plain = loadPng(pngFile(ihdr(4, 1, 2, 0), chunk("tRNS", key), row));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(planeRgba(plain.plane).px, (std::vector<std::uint16_t>{0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255,
                                                                     255, 255, 255, 0}));
    const QByteArray greyWithBg = pngFile(ihdr(4, 1, 2, 0), chunk("tRNS", key) + chunk("bKGD", bg), row);
    Loaded withBg = loadPng(greyWithBg);
    EXPECT_EQ(planeRgba(withBg.plane).px, planeRgba(plain.plane).px);
    EXPECT_EQ(planeRgba(withBg.plane).px, libpngDecode(greyWithBg).px);
    // 8-bit RGB key (10, 20, 30) with bKGD (40, 50, 60): the key pixel keeps
    // its colour, transparent.
    QByteArray rgbKey, rgbBack;
    // An RGB key is three 16-bit numbers even when the samples have 8 bits. The first pixel, 0a 14
    // 1e, matches it in all three channels.
    put16(rgbKey, 10), put16(rgbKey, 20), put16(rgbKey, 30);
    put16(rgbBack, 40), put16(rgbBack, 50), put16(rgbBack, 60);
    const QByteArray rgbFile = pngFile(ihdr(2, 1, 8, 2), chunk("tRNS", rgbKey) + chunk("bKGD", rgbBack),
                                       QByteArray::fromHex("000a141e010203"));
    Loaded rgb = loadPng(rgbFile);
    ASSERT_TRUE(rgb.ok) << rgb.error.toStdString();
    EXPECT_EQ(planeRgba(rgb.plane).px, (std::vector<std::uint16_t>{10, 20, 30, 0, 1, 2, 3, 255}));
    EXPECT_EQ(planeRgba(rgb.plane).px, libpngDecode(rgbFile).px);
    // 1-bit grey with key 1: white transparent, black opaque.
    QByteArray key1;
    // The row byte 0x40 is 01 followed by padding bits, so pixel 0 is black and pixel 1 is white
    // and matches the key.
    put16(key1, 1);
    Loaded bits = loadPng(pngFile(ihdr(2, 1, 1, 0), chunk("tRNS", key1), QByteArray::fromHex("0040")));
    EXPECT_EQ(planeRgba(bits.plane).px, (std::vector<std::uint16_t>{0, 0, 0, 255, 255, 255, 255, 0}));
    // 16 entries, 3 alphas: the others opaque; index 20 has no entry and reads black.
    QByteArray pal;
    // Entry i is (10i, 200, i), so each entry differs and a shifted index would show.
    for (int i = 0; i < 16; ++i)
        pal.append(char(i * 10)).append(char(200)).append(char(i));
    Loaded p = loadPng(pngFile(ihdr(4, 1, 8, 3), chunk("PLTE", pal) + chunk("tRNS", QByteArray::fromHex("0a1428")),
                               QByteArray::fromHex("0000020f14")));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    // The pixels use indices 0, 2, 15 and 20. Alphas 10, 20 and 40 belong to entries 0 to 2, so
    // entry 15 is opaque. Index 20 lies past the 16 entries and gives opaque black instead of an
    // error.
    EXPECT_EQ(planeRgba(p.plane).px, (std::vector<std::uint16_t>{0, 200, 0, 10, 20, 200, 2, 40, 150, 200, 15, 255,
                                                                 0, 0, 0, 255}));
    // A tRNS far longer than 256 entries keeps 256.
    Loaded longT = loadPng(pngFile(ihdr(4, 1, 8, 3), chunk("PLTE", pal) + chunk("tRNS", QByteArray(4000, '\x07')),
                                   QByteArray::fromHex("0000020f14")));
    ASSERT_TRUE(longT.ok);
    // The alpha of the first pixel, showing that the overlong list was shortened and not thrown
    // away.
    EXPECT_EQ(planeRgba(longT.plane).px[3], 7);
    // A full palette with a full tRNS: the last index has its own alpha.
    QByteArray full, alphas;
    for (int i = 0; i < 256; ++i) {
        full.append(char(i)).append(char(255 - i)).append(char(i / 2));
        // Gives each index an alpha of its own: 0 becomes 0x55 and 255 becomes 0xAA. Loading index
        // 255 catches tables that are one entry short.
        alphas.append(char(i ^ 0x55));
    }
    const QByteArray fullFile =
        pngFile(ihdr(2, 1, 8, 3), chunk("PLTE", full) + chunk("tRNS", alphas), QByteArray::fromHex("0000ff"));
    Loaded last = loadPng(fullFile);
    ASSERT_TRUE(last.ok) << last.error.toStdString();
    EXPECT_EQ(planeRgba(last.plane).px, (std::vector<std::uint16_t>{0, 255, 0, 0x55, 255, 0, 127, 0xAA}));
    EXPECT_EQ(planeRgba(last.plane).px, libpngDecode(fullFile).px);
    // A grey-ramp palette loads grey; with cHRM it stays RGB.
    QByteArray ramp;
    // The entries 0, 85, 170 and 255 are what plain 2-bit grey samples would scale to, so the
    // palette says no more than the indices do.
    for (int i = 0; i < 4; ++i)
        ramp.append(QByteArray(3, char(i * 85)));
    const QByteArray rampRow = QByteArray::fromHex("001B");
    Loaded g = loadPng(pngFile(ihdr(4, 1, 2, 3), chunk("PLTE", ramp), rampRow));
    EXPECT_TRUE(g.plane.hasChannel(kChGray));
    EXPECT_EQ(planeRgba(g.plane).px[4], 85);
    // Red and green on the ramp but blue off it: a colour palette.
    QByteArray offRamp = ramp;
    // Byte 5 is the blue of entry 1, which becomes (85, 85, 0). A ramp check that looked at red or
    // green alone would take this palette for grey.
    offRamp[5] = char(0);
    const QByteArray offFile = pngFile(ihdr(4, 1, 2, 3), chunk("PLTE", offRamp), rampRow);
    Loaded o = loadPng(offFile);
    EXPECT_TRUE(o.plane.hasChannel(kChRed));
    EXPECT_EQ(planeRgba(o.plane).px, libpngDecode(offFile).px);
    EXPECT_EQ(planeRgba(o.plane).px[6], 0);
    QByteArray chrm;
    // Even the sRGB primaries with their usual white keep the picture RGB: the presence of the
    // chunk decides, because the profile built from it describes RGB.
    for (std::uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
        put32(chrm, v);
    Loaded c = loadPng(pngFile(ihdr(4, 1, 2, 3), chunk("PLTE", ramp) + chunk("cHRM", chrm), rampRow));
    EXPECT_TRUE(c.plane.hasChannel(kChRed));
}

TEST(PngDecode, CgbiFileSwapsRedAndBlueAfterReconstruction)
{
    // 2x2 RGBA: raw deflate; row 1 uses Paeth against row 0 as stored.
    const QByteArray rows = QByteArray::fromHex("00" "0102030405060708" "04" "0101010101010101");
    // CgBI stands before IHDR, so the header is not the first chunk in this kind of file. The
    // second argument of deflated asks for the stream without zlib's header and checksum.
    const QByteArray file = signature() + chunk("CgBI", QByteArray::fromHex("50002000")) +
                            chunk("IHDR", ihdr(2, 2, 8, 6)) + chunk("IDAT", deflated(rows, true)) +
                            chunk("IEND", {});
    // Filters refer to bytes as stored, so red and blue may be swapped only once the next row no
    // longer needs this one. Pixel 0 of row 1 is 1 2 3 4 plus 1 each, stored as 2 3 4 5 and shown
    // as 4 3 2 5. Colours are not rescaled by alpha.
    const Loaded l = loadPng(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // Row 1 stored: Paeth of (b = above, a = left, c = upper-left) + 1.
    EXPECT_EQ(planeRgba(l.plane).px, (std::vector<std::uint16_t>{3, 2, 1, 4, 7, 6, 5, 8, 4, 3, 2, 5, 8, 7, 6, 9}));
}

TEST(PngDecode, InterlacedTinyImages)
{
    // 1x1: only pass 0. 3x1: passes 0 (x 0), 3 (x 2), 5 (x 1); pass 1 is empty.
    Loaded one = loadPng(pngFile(ihdr(1, 1, 8, 0, 1), {}, QByteArray::fromHex("0042")));
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(planeRgba(one.plane).px, (std::vector<std::uint16_t>{0x42, 0x42, 0x42, 255}));
    // Each pass that has pixels brings a filter byte of its own, so the data is three rows of two
    // bytes. In file order they fill x 0, x 2 and x 1.
    Loaded three = loadPng(pngFile(ihdr(3, 1, 8, 0, 1), {}, QByteArray::fromHex("000a" "000c" "000b")));
    ASSERT_TRUE(three.ok) << three.error.toStdString();
    // A decoder that expected a row from the empty passes would run out of data and set this hint.
    EXPECT_FALSE(hint(three, "/TMP/FileHints", "Truncated").toBool());
    EXPECT_EQ(planeRgba(three.plane).px,
              (std::vector<std::uint16_t>{10, 10, 10, 255, 11, 11, 11, 255, 12, 12, 12, 255}));
}

TEST(PngDecode, TruncatedDataStopsAndSaysSo)
{
    // 4 rows of 130 grey pixels, data for 2 only: the rest blank, hinted.
    QByteArray rows;
    // Only two rows are supplied, filled with 50 and 51, while the header below asks for 70.
    // Missing rows are not an error: the load succeeds and the hint tells the caller.
    for (int y = 0; y < 2; ++y)
        rows += QByteArray(1, '\0') + QByteArray(130, char(50 + y));
    const Loaded l = loadPng(pngFile(ihdr(130, 70, 8, 0), {}, rows));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_TRUE(hint(l, "/TMP/FileHints", "Truncated").toBool());
    const Rgba px = planeRgba(l.plane);
    // With four values a pixel, row y starts at y * 130 * 4. Rows 0 and 1 have arrived; row 2, the
    // first one missing, and the last row must be blank.
    EXPECT_EQ(px.px[0], 50);
    EXPECT_EQ(px.px[std::size_t(130 * 4)], 51);
    EXPECT_EQ(px.px[std::size_t(2 * 130 * 4)], 0);
    EXPECT_EQ(px.px[std::size_t(69 * 130 * 4)], 0);
    // Undecoded tiles stay the shared zero tile.
    const DataChannel* grey = l.plane.getChannel(kChGray);
    // This tile lies in the second band, below the rows that arrived. It must not have been filled
    // in just to hold zeros.
    EXPECT_TRUE(grey->isTileUniform(grey->tileNumber(0, 1)));
}

// Damaged image data ends the load with zlib's words for the damage.
TEST(PngDecode, DamagedImageDataSaysWhy)
{
    const QByteArray rows = QByteArray::fromHex("00102030" "02010101");
    const QByteArray good = deflated(rows);
    QByteArray header = good;
    // The two header bytes, read as one number, must be a multiple of 31. Flipping the lowest bit
    // breaks that and nothing else.
    header[1] = char(header[1] ^ 1);
    QByteArray sum = good;
    // The stream ends with a checksum of the unpacked bytes. With its last byte inverted the
    // pixels still unpack, so the fault shows only at the very end.
    sum[sum.size() - 1] = char(~sum[sum.size() - 1]);
    // A stream that asks for a preset dictionary, which image data never has.
    QByteArray preset(64, '\0');
    z_stream z{};
    deflateInit(&z, 6);
    // Has to come after deflateInit and before the first deflate call; it sets the flag in the
    // stream header that makes inflate stop and ask for the same dictionary.
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>("words"), 5);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.constData()));
    z.avail_in = uInt(rows.size());
    z.next_out = reinterpret_cast<Bytef*>(preset.data());
    z.avail_out = uInt(preset.size());
    // One call is enough, as 64 bytes hold far more than these 8 bytes of rows can deflate to. The
    // array is then cut to what was really written.
    deflate(&z, Z_FINISH);
    preset.resize(int(z.total_out));
    deflateEnd(&z);
    // Byte 2 of a stream begins the first block, its low three bits being the final flag and the
    // block type. 0xFF sets the type to 3, which does not exist, so "invalid block type" is due.
    const struct {
        const char* name;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"header", header, "incorrect header check"},
        {"block type", good.left(2) + QByteArray::fromHex("ff") + good.mid(3), "invalid block type"},
        {"checksum", sum, "incorrect data check"},
        {"preset dictionary", preset, "need dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = loadPng(signature() + chunk("IHDR", ihdr(3, 2, 8, 0)) + chunk("IDAT", c.data) +
                                 chunk("IEND", {}));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), c.message);
    }
}

TEST(PngDecode, InterlacedDataEndingEarlyKeepsWhatArrived)
{
    // 130 x 130 grey, Adam7, the data cut after n pass rows: the pixels of
    // those rows are there, every other one blank, and a band no row reached
    // holds no tiles.
    using namespace Orvik::Document::FileFormat::PngAdam7;
    constexpr int kSide = 130;
    // Setting the lowest bit keeps a value from being 0, so a pixel that arrived cannot be
    // mistaken for a blank one. The mask keeps it within a byte: (8, 0) gives 56, then 57.
    auto value = [](int x, int y) { return std::uint16_t(((x * 7 + y * 13) & 0xFE) | 1); };
    std::vector<QByteArray> passRows;
    // Runs parallel to passRows: entry r lists the pixels that row r carries, in the order of its
    // samples.
    std::vector<std::vector<std::pair<int, int>>> covered;
    // Walks passes and rows in the order they are stored in a file, so that the first n entries
    // are just what a file cut after n rows contains.
    for (int p = 0; p < 7; ++p)
        for (int y = kY0[p]; y < kSide; y += kDy[p]) {
            QByteArray row(1, '\0');
            covered.emplace_back();
            for (int x = kX0[p]; x < kSide; x += kDx[p]) {
                row.append(char(value(x, y)));
                covered.back().emplace_back(x, y);
            }
            passRows.push_back(row);
        }
    // The last pass holds the odd rows, 65 of the 245 pass rows, so it begins after 180. The cuts
    // thus fall early in pass 0, three rows before the end of pass 5, inside pass 6, and nowhere.
    const int beforePass6 = int(passRows.size()) - kSide / 2;
    for (int n : {8, beforePass6 - 3, beforePass6 + 20, int(passRows.size())}) {
        SCOPED_TRACE(n);
        QByteArray rows;
        std::vector<std::uint16_t> expected(std::size_t(kSide) * kSide * 4, 0);
        // Blank means black and opaque, since a grey image without a key has no alpha to lose.
        for (std::size_t i = 0; i < std::size_t(kSide) * kSide; ++i)
            expected[i * 4 + 3] = 255;
        // Adds the rows to the file and their pixels to the expected picture side by side. Pixels
        // of later passes stay blank and are not filled in from their neighbours.
        for (int r = 0; r < n; ++r) {
            rows += passRows[std::size_t(r)];
            for (const auto& [x, y] : covered[std::size_t(r)])
                for (int k = 0; k < 3; ++k)
                    expected[(std::size_t(y) * kSide + std::size_t(x)) * 4 + std::size_t(k)] = value(x, y);
        }
        const QByteArray file = pngFile(ihdr(kSide, kSide, 8, 0, 1), {}, rows);
        const Loaded l = loadPng(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(hint(l, "/TMP/FileHints", "Truncated").toBool(), n < int(passRows.size()));
        EXPECT_EQ(planeRgba(l.plane).px, expected);
        // The same with a preview made in the same pass.
        QBuffer device;
        device.setData(file);
        FileFormatPNG format;
        PixelPlane withPreview;
        ProfileRef profile;
        QImage preview;
        // This goes through the format's own entry point with a preview image, which must neither
        // change the plane nor fail when data is missing.
        ASSERT_TRUE(format.LoadPlane(&device, &withPreview, &profile, nullptr, &preview, nullptr));
        EXPECT_FALSE(preview.isNull());
        EXPECT_EQ(planeRgba(withPreview).px, expected);
        if (n == 8) { // pass 0 up to row 56
            // The cast gives both pointers one type, as l is const and withPreview is not, and a
            // braced list needs a single type. Pass 0 rows 0 to 56 leave these lower tiles
            // untouched.
            for (const PixelPlane* plane : {&l.plane, static_cast<const PixelPlane*>(&withPreview)}) {
                const DataChannel* grey = plane->getChannel(kChGray);
                EXPECT_TRUE(grey->isTileUniform(grey->tileNumber(0, 1)));
                EXPECT_TRUE(grey->isTileUniform(grey->tileNumber(1, 2)));
            }
        }
    }
}

TEST(PngDecode, HugeClaimsFailOrStayCheap)
{
    // A tiny file claiming 40000 x 40000: loads at once, truncated, blank.
    const Loaded big = loadPng(pngFile(ihdr(40000, 40000, 8, 0), {}, QByteArray::fromHex("00ff")));
    ASSERT_TRUE(big.ok) << big.error.toStdString();
    // 1.6 billion pixels are claimed and one is supplied. The load can only stay cheap because
    // tiles without data take no memory of their own.
    EXPECT_TRUE(hint(big, "/TMP/FileHints", "Truncated").toBool());
    // Sides near 2^32 are refused before anything is allocated.
    const Loaded wide = loadPng(pngFile(ihdr(0xFFFFFFFFu, 2, 8, 6), {}, QByteArray(2, '\0')));
    EXPECT_FALSE(wide.ok);
    EXPECT_EQ(wide.error.toStdString(), "Image is too large!");
    // The limits hold for the whole process, so they are restored before the results are checked;
    // the three loads in between only store what happened.
    const ImageSizeLimits saved = imageSizeLimits();
    setImageSizeLimits({64, 64 * 64});
    const Loaded limited = loadPng(pngFile(ihdr(65, 1, 8, 0), {}, QByteArray(66, '\0')));
    const Loaded pixels = loadPng(pngFile(ihdr(64, 65, 8, 0), {}, QByteArray(65, '\0')));
    // Exactly at both limits, 64 a side and 4096 pixels, so the limits themselves are still
    // allowed. The data is 64 rows of a filter byte and 64 samples.
    const Loaded fits = loadPng(pngFile(ihdr(64, 64, 8, 0), {}, QByteArray(65 * 64, '\0')));
    setImageSizeLimits(saved);
    EXPECT_EQ(limited.error.toStdString(), "Image is too large!");
    EXPECT_EQ(pixels.error.toStdString(), "Image is too large!");
    EXPECT_TRUE(fits.ok);
}

TEST(PngDecode, ResolutionAndTime)
{
    QByteArray phys;
    // 2835 pixels a metre times 0.0254 metres an inch is the 72.009 expected below. The last byte,
    // 1, says that the unit is the metre.
    put32(phys, 2835), put32(phys, 2835), phys.append('\1');
    QByteArray unit0;
    put32(unit0, 2835), put32(unit0, 2835), unit0.append('\0');
    QByteArray time;
    // Seven bytes: the year in two, high byte first, then month, day, hour, minute and second.
    // This one is 29 February 2024, 13:05:09.
    put16(time, 2024), time.append(char(2)).append(char(29)).append(char(13)).append(char(5)).append(char(9));
    const QByteArray row = QByteArray::fromHex("0000");
    // tIME is universal time: read in a zone two hours east of it, it is
    // 15:05:09 there.
    const QByteArray zone = qgetenv("TZ");
    // POSIX counts zones westward, so "-02" means two hours east of universal time. tzset makes
    // the C library read the variable again.
    qputenv("TZ", "UTC-02");
    tzset();
    const Loaded a = loadPng(pngFile(ihdr(1, 1, 8, 0), chunk("pHYs", phys) + chunk("tIME", time), row));
    EXPECT_NEAR(hint(a, "/STD", "XResolution").toDouble(), 72.009, 1e-9);
    // Each axis its own: 3937 and 11811 pixels a metre, at 0.0254 m an inch.
    QByteArray apart;
    put32(apart, 3937), put32(apart, 11811), apart.append('\1');
    const Loaded d = loadPng(pngFile(ihdr(1, 1, 8, 0), chunk("pHYs", apart), row));
    EXPECT_NEAR(hint(d, "/STD", "XResolution").toDouble(), 99.9998, 1e-9);
    EXPECT_NEAR(hint(d, "/STD", "YResolution").toDouble(), 299.9994, 1e-9);
    const QDateTime read = hint(a, "/TMP/IFD0", "DateTime").toDateTime();
    EXPECT_EQ(read, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9), Qt::UTC));
    EXPECT_EQ(read.toLocalTime().time(), QTime(15, 5, 9));
    // And a save writes the universal time of now.
    PixelPlane plane = a.plane;
    // Saved while the zone is still shifted: a writer that used local time would be two hours off,
    // far beyond the 120 seconds allowed below.
    const QByteArray saved = saveToBytes(plane, {});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A null value means that the variable was not set at all, which differs from an empty one, so
    // it is removed again. This happens before the first ASSERT that follows, which could leave
    // the test.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    const int at = saved.indexOf("tIME");
    ASSERT_GT(at, 0);
    const QByteArray stamp = saved.mid(at + 4, 7);
    ASSERT_EQ(stamp.size(), 7);
    // The year bytes need the unsigned cast: 2024 is 07 E8, and E8 as a signed char would be
    // negative. The other fields stay below 128.
    const QDateTime written(QDate((std::uint8_t(stamp[0]) << 8) | std::uint8_t(stamp[1]), stamp[2], stamp[3]),
                            QTime(stamp[4], stamp[5], stamp[6]), Qt::UTC);
    EXPECT_LE(std::abs(written.secsTo(now)), 120) << written.toString(Qt::ISODate).toStdString();
    // With unit 0 the numbers give only the shape of a pixel and no real size, so the resolution
    // falls back to 72 and is not computed as 72.009.
    const Loaded b = loadPng(pngFile(ihdr(1, 1, 8, 0), chunk("pHYs", unit0), row));
    EXPECT_EQ(hint(b, "/STD", "XResolution").toDouble(), 72.0);
    EXPECT_TRUE(hint(b, "/TMP/FileHints", "MissingProfile").toBool());
}

namespace {

// The first pixel of a plain netpbm file as a colour pnmtopng takes.
QString firstPixelColour(const QByteArray& plain)
{
    // Plain netpbm is text split by white space: the magic, width, height and largest value, then
    // the samples. The first sample is thus word 4, provided the header has no comment lines.
    const QList<QByteArray> t = plain.simplified().split(' ');
    const bool grey = t.value(0) == "P2";
    const double scale = 65535.0 / t.value(3).toDouble();
    QString c = "rgb:";
    // Grey repeats word 4 for all three parts, colour takes words 4 to 6. Sample 2 with a largest
    // value of 3 is scaled to 43690 and gives "rgb:aaaa/aaaa/aaaa".
    for (int k = 0; k < 3; ++k)
        c += QString("%1%2").arg(k ? "/" : "").arg(int(t.value(grey ? 4 : 4 + k).toDouble() * scale + 0.5), 4, 16,
                                                   QChar('0'));
    return c;
}

// The same file with its image data cut into chunks of one byte, an empty
// IDAT before, between and after them.
QByteArray splitImageData(const QByteArray& file)
{
    QByteArray out = file.left(8), data;
    bool written = false;
    // Steps from chunk to chunk after the 8-byte signature. Each is its data plus 12 bytes: the
    // length, the type and the checksum.
    for (int at = 8; at + 12 <= file.size();) {
        const int n = int(std::uint32_t(std::uint8_t(file[at])) << 24 | std::uint8_t(file[at + 1]) << 16 |
                          std::uint8_t(file[at + 2]) << 8 | std::uint8_t(file[at + 3]));
        const QByteArray type = file.mid(at + 4, 4);
        if (type == "IDAT") {
            data += file.mid(at + 8, n);
        } else {
            // The image data is written out when the next chunk of another type arrives, so it
            // keeps its place in the file. The file must therefore have a chunk after its image
            // data, as IEND is.
            if (!data.isEmpty() && !written) {
                out += chunk("IDAT", {});
                for (char b : data)
                    out += chunk("IDAT", QByteArray(1, b)) + chunk("IDAT", {});
                written = true;
            }
            // Other chunks are copied whole, with their own checksums; only the new IDAT chunks
            // get freshly made ones.
            out += file.mid(at, n + 12);
        }
        at += n + 12;
    }
    return out;
}

} // namespace

// netpbm's colour keys (grey 2, 4, 8, 16 bits, RGB 8 and 16), palettes with
// one or several alpha entries and significant-bit files, each also with its
// image data in one-byte and empty IDAT chunks, at sizes down to one pixel,
// decode as libpng decodes them.
TEST(PngDecode, NetpbmKeysPalettesAndSplitDataMatchLibpng)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.ppm"), img = dir.filePath("img.pnm"), mask = dir.filePath("mask.pgm");
    struct Case {
        const char* name;
        const char* pipeline; // src.ppm to the image
        // Makes the colour of the first pixel transparent, so each of these pictures has at least
        // one pixel that matches its key.
        bool key;
    };
    const Case cases[] = {
        {"rgb8-key", "cat", true},
        {"rgb16-key", "pnmdepth 65535", true},
        {"grey2-key", "ppmtopgm | pnmdepth 3", true},
        {"grey4-key", "ppmtopgm | pnmdepth 15", true},
        {"grey8-key", "ppmtopgm", true},
        {"grey16-key", "ppmtopgm | pnmdepth 65535", true},
        {"palette-key", "pnmquant 7", true},
        {"palette-alpha", "pnmquant 9", false},
        {"rgb10-sbit", "pnmdepth 1023", false},
    };
    // The narrow sizes leave several interlace passes without any pixels, and there the rows are
    // as short as a row can be.
    for (const char* size : {"37x23", "1x1", "1x17", "17x1"}) {
        ASSERT_TRUE(runTool("convert", {"-seed", "3", "-size", size, "plasma:", "-depth", "8", src}));
        // Reducing the mask to a largest value of 3 and widening it again leaves at most four
        // alphas: 0, 85, 170 and 255. The palette then needs only a few entries for each colour.
        ASSERT_TRUE(runTool("sh", {"-c", QString("ppmtopgm %1 | pnmdepth 3 | pnmdepth 255 > %2").arg(OrvikTest::shellArg(src), OrvikTest::shellArg(mask))}));
        for (const Case& c : cases) {
            // The parentheses give the input to the pipeline as a whole. Without them the
            // redirection would apply to its last command, and the first would wait for input of
            // its own.
            ASSERT_TRUE(runTool("sh", {"-c", QString("(%1) < %2 > %3").arg(c.pipeline, OrvikTest::shellArg(src), OrvikTest::shellArg(img))})) << c.name;
            QByteArray plain;
            ASSERT_TRUE(runTool("pamtopnm", {"-plain", img}, &plain));
            for (bool interlaced : {false, true}) {
                QStringList args;
                if (interlaced)
                    args << "-interlace";
                if (c.key)
                    args << "-transparent" << firstPixelColour(plain);
                else if (QByteArray(c.name) == "palette-alpha")
                    args << "-alpha" << mask;
                QByteArray png;
                ASSERT_TRUE(runTool("pnmtopng", args << img, &png)) << c.name;
                // The split file must decode like the one it was made from, so both are held
                // against libpng.
                for (const QByteArray& file : {png, splitImageData(png)}) {
                    SCOPED_TRACE(std::string(c.name) + " " + size + (interlaced ? " interlaced" : "") +
                                 (file.size() > png.size() ? " split" : ""));
                    const Rgba expected = libpngDecode(file);
                    ASSERT_GT(expected.width, 0);
                    const Loaded l = loadPng(file);
                    ASSERT_TRUE(l.ok) << l.error.toStdString();
                    EXPECT_EQ(planeRgba(l.plane).px, expected.px);
                    // Checks the generated file and not the loader: if the tool had left out the
                    // key, comparing two opaque pictures would prove nothing about keys.
                    if (c.key)
                        EXPECT_EQ(expected.px[3], 0u);
                }
            }
        }
    }
}

// An eXIf chunk's orientation turns the picture as viewers show it; one
// that is damaged, out of range or unreadable leaves it as stored and never
// fails the load.
TEST(PngDecode, ExifOrientationTurnsThePicture)
{
    // A first directory holding Orientation alone, in either byte order.
    const auto exif = [](bool motorola, std::uint32_t orientation, bool cut = false) {
        QByteArray b;
        const auto u16 = [&](std::uint32_t v) {
            if (motorola)
                b.append(char(v >> 8)).append(char(v));
            else
                b.append(char(v)).append(char(v >> 8));
        };
        const auto u32 = [&](std::uint32_t v) {
            if (motorola)
                u16(v >> 16), u16(v & 0xFFFF);
            else
                u16(v & 0xFFFF), u16(v >> 16);
        };
        b.append(motorola ? "MM" : "II");
        // The header is the number 42 and the offset 8 of the first directory, counted from the
        // byte order mark. The directory starts with its count of entries, 1.
        u16(42), u32(8), u16(1);
        // Tag 274 is Orientation, type 3 a 16-bit number, one of them. The value fills the first
        // half of a 4-byte field in either byte order, so two zero bytes follow it.
        u16(274), u16(3), u32(1), u16(orientation), u16(0);
        u32(0);
        return cut ? b.left(12) : b;
    };
    const struct {
        const char* name;
        QByteArray extra;
        int width;
        // The stored row is 10, 200. Turned clockwise its left pixel comes out on top, so the
        // order stays; turned the other way the right one does, giving 200, 10.
        std::vector<std::uint8_t> greys; // top to bottom, left to right
    } cases[] = {
        {"none", {}, 2, {10, 200}},
        {"6, clockwise", chunk("eXIf", exif(true, 6)), 1, {10, 200}},
        {"8, anticlockwise", chunk("eXIf", exif(true, 8)), 1, {200, 10}},
        {"3, half turn, Intel order", chunk("eXIf", exif(false, 3)), 2, {200, 10}},
        {"2, mirrored", chunk("eXIf", exif(false, 2)), 2, {200, 10}},
        {"damaged", chunk("eXIf", exif(true, 6), true), 2, {10, 200}},
        {"9", chunk("eXIf", exif(true, 9)), 2, {10, 200}},
        {"cut short", chunk("eXIf", exif(true, 6, true)), 2, {10, 200}},
        {"no TIFF header", chunk("eXIf", QByteArray("Exif\0\0", 6) + exif(true, 6)), 2, {10, 200}},
        {"one byte", chunk("eXIf", "M"), 2, {10, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = pngFile(ihdr(2, 1, 8, 0), c.extra, QByteArray::fromHex("000AC8"));
        const Loaded l = loadPng(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.plane.width(), c.width);
        const Rgba got = planeRgba(l.plane);
        // Two pixels of four values whichever way the picture lies. Values 0 and 4 are then the
        // first and second grey, side by side or one above the other.
        ASSERT_EQ(got.px.size(), 8u);
        EXPECT_EQ(got.px[0], c.greys[0]);
        EXPECT_EQ(got.px[4], c.greys[1]);
        FileFormatPNG format;
        QBuffer device;
        device.setData(file);
        ImageInfo info;
        // The size reported without loading any pixels must already be the turned one, or a caller
        // would set aside the wrong shape.
        ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr));
        EXPECT_EQ(int(info.width), c.width);
        // The picture is 2 x 1 or 1 x 2, so width and height add up to 3.
        EXPECT_EQ(info.height, 3 - c.width);
    }
}
