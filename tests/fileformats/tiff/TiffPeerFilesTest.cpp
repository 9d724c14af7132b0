// Files of other writers (tifffile, ImageMagick, tiffcp, vips) read as their
// decoders read them: equal at 8 and 16 bits, within 1 where the peer
// rounds a packed depth or a colour map and we truncate.
#include "TiffPathBuild.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

namespace {

using namespace TiffReadTest;

class TiffPeerFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new QTemporaryDir;
        // Each test fails with the script's errors: a failure in the set-up
        // would only skip them.
        s_Made = OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/tiff_peer_files.py"), {s_Dir->path()},
                                         s_Dir->path(), 120000, &s_Error)
                     .has_value();
    }
    static void TearDownTestSuite()
    {
        delete s_Dir;
        s_Dir = nullptr;
    }
    static QByteArray file(const QString& name)
    {
        return OrvikTest::fileBytes(QDir(s_Dir->path()).filePath(name));
    }
    static QTemporaryDir* s_Dir;
    static bool s_Made;
    static std::string s_Error;
};

QTemporaryDir* TiffPeerFiles::s_Dir = nullptr;
bool TiffPeerFiles::s_Made = false;
std::string TiffPeerFiles::s_Error;

TEST_F(TiffPeerFiles, ReadAsThePeersDecodeThem)
{
    ASSERT_TRUE(s_Made) << s_Error;
    struct Row {
        const char* name;
        int colours;
        bool alpha;
        int tolerance;
    };
    std::vector<Row> rows = {
        {"tf_rgb8", 3, false, 0},       {"tf_rgb16_mm", 3, false, 0},      {"tf_gray16", 1, false, 0},
        {"tf_rgba16", 3, true, 0},      {"tf_palette8", 3, false, 0},      {"tf_rgba8_associated", 3, true, 0},
        {"tf_lab8", 3, false, 0},       {"im_rgb16_msb", 3, false, 0},     {"im_rgb10", 3, false, 1},
        {"im_cmyk8", 4, false, 0},      {"im_palette", 3, false, 1},       {"im_rgb8", 3, false, 0},
        {"tiffcp_lzw_predictor", 3, false, 0}, {"tiffcp_none", 3, false, 0},
        // Tiles and separate planes.
        {"tf_rgb8_tiles", 3, false, 0},  {"tf_rgba16_planar_tiles_mm", 3, true, 0}, {"tf_rgb8_planar_strips", 3, false, 0},
        {"tf_palette8_tiles", 3, false, 0}, {"tiffcp_rgb8_separate", 3, false, 0},
        {"tiffcp_rgb8_separate_tiles", 3, false, 0}, {"im_rgb16_tiles", 3, false, 0}, {"im_rgb8_plane", 3, false, 0},
        {"im_rgba16_plane_tiles", 3, true, 0}, {"tiffcp_rgb8_lzw2_separate_tiles", 3, false, 0},
        {"tiffcp_rgb8_zip2_tiles", 3, false, 0},
        // Predictor tags that libtiff does not use.
        {"lt_rgb8_none_p2", 3, false, 0}, {"lt_rgb8_packbits_p2", 3, false, 0},
        // Orientation and MinIsWhite.
        {"tf_rgb8_orient2", 3, false, 0}, {"tf_rgb8_orient3", 3, false, 0}, {"tf_rgb8_orient4", 3, false, 0},
        {"tf_rgb8_orient5", 3, false, 0}, {"tf_rgb8_orient6", 3, false, 0}, {"tf_rgb8_orient7", 3, false, 0},
        {"tf_rgb8_orient8", 3, false, 0}, {"tf_gray8_miniswhite", 1, false, 0}, {"tf_gray16_miniswhite", 1, false, 0},
        {"vips_gray4_miniswhite", 1, false, 0},
        // Two's-complement samples.
        {"tf_s8_gray", 1, false, 0}, {"tf_s8_rgb_p2", 3, false, 0}, {"tf_s8_rgb_planar_p2", 3, false, 0},
        {"tf_s8_rgba_associated", 3, true, 0}, {"tf_s16_gray", 1, false, 0}, {"tf_s16_rgb_p2_mm", 3, false, 0},
        {"tf_s16_rgb_tiles", 3, false, 0}, {"tf_s16_rgba_p2_tiles", 3, true, 0},
        {"tf_s16_rgba_planar_tiles_mm", 3, true, 0}, {"tf_s16_gray_miniswhite", 1, false, 0},
        // Subsampled YCbCr: units of odd edges and tiles, the 2 x 2 of a
        // directory without YCbCrSubSampling, JPEG streams of other sampling.
        {"ycc_raw_21", 3, false, 1}, {"ycc_raw_42_tiles", 3, false, 1}, {"ycc_raw_implied_22", 3, false, 1},
        {"ycc_jpeg_21", 3, false, 2}, {"ycc_jpeg_42", 3, false, 2},
        // JPEG strips of tiffcp, vips and ImageMagick: only YCbCr goes to
        // RGB; CIELab, RGB, gray and CMYK components as stored; with an
        // Adobe segment too. libjpeg interpolates 2 x 2 chroma, we repeat it.
        {"tiffcp_jpeg_rgb", 3, false, 8}, {"vips_jpeg_rgb", 3, false, 8}, {"im_jpeg_rgb", 3, false, 2},
        {"tiffcp_jpeg_rgb_stored", 3, false, 2}, {"tiffcp_jpeg_gray", 1, false, 2},
        {"tiffcp_jpeg_gray_2strips", 1, false, 2}, {"vips_jpeg_gray", 1, false, 2}, {"im_jpeg_gray", 1, false, 2},
        {"tiffcp_jpeg_cmyk", 4, false, 2}, {"tiffcp_jpeg_cmyk_2strips", 4, false, 2}, {"vips_jpeg_cmyk", 4, false, 2},
        {"im_jpeg_cmyk", 4, false, 2}, {"tiffcp_jpeg_lab", 3, false, 2}, {"tiffcp_jpeg_lab_2strips", 3, false, 2},
        {"vips_jpeg_lab", 3, false, 2}, {"im_jpeg_lab", 3, false, 2}, {"tiffcp_jpeg_lab_2strips_adobe0", 3, false, 2},
        {"tiffcp_jpeg_rgb_stored_adobe0", 3, false, 2}, {"tiffcp_jpeg_rgb_adobe1", 3, false, 8},
        // Our own CIELab strips of before they were marked, through the transform.
        {"own_jpeg_lab_transformed", 3, false, 2},
    };
    static const char* const grays[] = {"im_gray1", "im_gray2",  "im_gray3",  "im_gray4",  "im_gray5",  "im_gray6",
                                        "im_gray7", "im_gray8",  "im_gray9",  "im_gray10", "im_gray11", "im_gray12",
                                        "im_gray13", "im_gray14", "im_gray15", "im_gray16"};
    for (const char* gray : grays)
        rows.push_back({gray, 1, false, 1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray raw = file(QString::fromLatin1(row.name) + ".raw");
        PixelPlane plane;
        const QString error = readFile(file(QString::fromLatin1(row.name) + ".tif"), plane);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Our elements hold every colour channel and Alpha; the peer's the
        // colours and, when the file has one, the alpha.
        const std::vector<std::uint32_t> all = elements(plane);
        const std::size_t n = std::size_t(row.colours) + 1;
        const std::size_t take = row.alpha ? n : n - 1;
        std::vector<std::uint32_t> ours;
        for (std::size_t i = 0; i < all.size(); i += n)
            ours.insert(ours.end(), all.begin() + i, all.begin() + i + take);
        ASSERT_EQ(std::size_t(raw.size()), ours.size() * 2);
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const int peer = std::uint8_t(raw[int(2 * i)]) | (std::uint8_t(raw[int(2 * i + 1)]) << 8);
            worst = std::max(worst, std::abs(peer - int(ours[i])));
        }
        EXPECT_LE(worst, row.tolerance);
    }
}

// The floating-point predictor on samples that are not read as floats:
// libtiff refuses these files, and so do we.
TEST_F(TiffPeerFiles, PredictorsThatDoNotFitAreRefused)
{
    ASSERT_TRUE(s_Made) << s_Error;
    for (const char* name : {"lt_gray8_zip_p3", "lt_gray16_zip_p3", "lt_gray32_zip_p3", "lt_float8_zip_p3"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = file(QString::fromLatin1(name) + ".tif");
        ASSERT_FALSE(bytes.isEmpty());
        PixelPlane plane;
        EXPECT_EQ(readFile(bytes, plane).toStdString(), "Unsupported compression: Predictor 3");
    }
}

// Float planes: equal to tifffile's decode brought into [0, 1]; the
// preview of every file is the image plane at (G X, G Y).
TEST_F(TiffPeerFiles, FloatPlanesAndPreviews)
{
    ASSERT_TRUE(s_Made) << s_Error;
    struct Row {
        const char* name;
        int colours;
        bool alpha;
    };
    const Row rows[] = {
        {"tf_f16_rgb", 3, false},        {"tf_f32_gray_mm", 1, false},       {"tf_f64_gray", 1, false},
        {"tf_f32_rgba_tiles", 3, true},  {"tf_f32_rgb_planar_tiles", 3, false}, {"tf_f16_gray_planar_alpha", 1, true},
        {"tf_u32_rgb", 3, false},        {"tf_u64_gray_tiles_mm", 1, false}, {"tf_u32_planar", 3, false},
        {"tiffcp_f32_tiles", 3, false},  {"tiffcp_f32_zip2", 3, false},     {"raw2tiff_float", 1, false},       {"raw2tiff_double", 1, false},
        {"raw2tiff_slong", 1, false},
        // The floating-point predictor.
        {"tiffcp_f32_zip3", 3, false},   {"tiffcp_f16_lzw3", 3, false},     {"tiffcp_f64_zip3_tiles", 1, false},
        {"p3_f16_mm", 3, false},         {"p3_f24", 3, false},              {"p3_f24_mm", 1, false},
        {"p3_f32_mm", 3, false},         {"p3_f32", 3, false},              {"p3_f32_planar_mm", 3, false},
        {"p3_f64_mm", 3, false},         {"im_f32_zip", 3, false},          {"im_f32_lzw", 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray raw = file(QString::fromLatin1(row.name) + ".f32");
        PixelPlane plane;
        const QString error = readFile(file(QString::fromLatin1(row.name) + ".tif"), plane);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const std::vector<float> all = floatElements(plane);
        const std::size_t n = std::size_t(row.colours) + 1;
        const std::size_t take = row.alpha ? n : n - 1;
        std::vector<float> ours;
        for (std::size_t i = 0; i < all.size(); i += n) {
            ours.insert(ours.end(), all.begin() + i, all.begin() + i + take);
            if (!row.alpha)
                EXPECT_EQ(all[i + n - 1], 1.0f);
        }
        ASSERT_EQ(std::size_t(raw.size()), ours.size() * 4);
        std::vector<float> peer(ours.size());
        std::memcpy(peer.data(), raw.constData(), std::size_t(raw.size()));
        EXPECT_EQ(ours, peer);
    }
    std::vector<const char*> names;
    for (const Row& row : rows)
        names.push_back(row.name);
    for (const char* name : {"tf_rgb8_tiles", "tf_rgba16_planar_tiles_mm", "tf_rgb8_planar_strips", "tf_palette8_tiles",
                             "tiffcp_rgb8_separate_tiles", "im_rgb16_tiles", "im_rgb8_plane", "im_rgba16_plane_tiles",
                             "tf_s8_gray", "tf_s8_rgb_p2", "tf_s8_rgb_planar_p2", "tf_s16_rgb_p2_mm", "tf_s16_rgb_tiles",
                             "tf_s16_rgba_planar_tiles_mm"})
        names.push_back(name);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Opened f(file(QString::fromLatin1(name) + ".tif"));
        ASSERT_TRUE(f.layout());
        PixelPlane plane, preview, full;
        f.tiff->readImageWithPreview(plane, preview, 2, nullptr);
        ASSERT_TRUE(f.layout());
        f.tiff->readImage(full, 1, nullptr);
        const auto image = TiffPathTest::anyElements(plane);
        EXPECT_EQ(image, TiffPathTest::anyElements(full));
        const int g = (plane.width() + preview.width() - 1) / preview.width();
        ASSERT_GT(g, 1);
        const auto small = TiffPathTest::anyElements(preview);
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                ASSERT_EQ(TiffPathTest::pixelOf(small, preview, x, y), TiffPathTest::pixelOf(image, plane, g * x, g * y))
                    << x << ", " << y;
    }
}

} // namespace
