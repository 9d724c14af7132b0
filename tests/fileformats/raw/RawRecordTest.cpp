// The development record from LibRaw's view, the camera colour, the levels
// and white point, and the filter record.

#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::MatrixDynamic;

LibRawView viewWith(const char* cdesc, int colors, std::uint32_t filters = 0x94949494u)
{
    LibRawView v;
    std::strncpy(v.cdesc, cdesc, 4);
    v.colors = colors;
    v.filters = filters;
    v.maximum = 4095;
    v.model = "Model";
    return v;
}

TEST(RawRecord, FlagsFromTheView)
{
    // The letters and the count decide together. Four RGBG colours count as 3, because the second
    // green folds into the first; GMCY is recognised only with 4 colours; one colour means
    // monochrome but leaves isRGBG set, since the letters still read RGBG.
    const struct {
        const char* what;
        LibRawView view;
        bool rgbg, gmcy, mono, exr;
        int colors;
    } cases[] = {
        {"RGBG of four", viewWith("RGBG", 4), true, false, false, false, 3},
        {"GMCY of four", viewWith("GMCY", 4), false, true, false, false, 4},
        {"GMCY of three", viewWith("GMCY", 3), false, false, false, false, 3},
        {"monochrome", viewWith("RGBG", 1), true, false, true, false, 1},
        {"RGB", viewWith("RGB", 3), false, false, false, false, 3},
    };
    for (const auto& c : cases) {
        CameraSensor s;
        s.FillFromLibRaw(c.view);
        EXPECT_EQ(s.isRGBG, c.rgbg) << c.what;
        EXPECT_EQ(s.isGMCY, c.gmcy) << c.what;
        EXPECT_EQ(s.isMonochrome, c.mono) << c.what;
        EXPECT_EQ(s.colors, c.colors) << c.what;
        EXPECT_EQ(s.temperature1, 2850.0);
        EXPECT_EQ(s.temperature2, 7500.0);
    }
    // The accepted names end in EXR, in upper or lower case, while one with EXR in the middle is
    // refused. Either name is enough: the third row is accepted through the normalized one alone.
    const struct {
        const char* model;
        const char* normalized;
        bool exr;
    } models[] = {{"FinePix F550exr", "", true}, {"F EXR 3", "", false}, {"F EXR 3", "Thing EXR", true}};
    for (const auto& m : models) {
        LibRawView v = viewWith("RGBG", 4);
        v.model = m.model;
        v.normalizedModel = m.normalized;
        CameraSensor s;
        s.FillFromLibRaw(v);
        EXPECT_EQ(s.isEXR, m.exr) << m.model;
    }
    LibRawView raf = viewWith("RGBG", 4);
    raf.fujiWidth = 1000;
    raf.dngVersion = 0x01040000;
    raf.camId = 392001;
    raf.aperture = 0;
    raf.focalLength = 50;
    CameraSensor s;
    s.FillFromLibRaw(raf);
    EXPECT_FALSE(s.isRaf);
    EXPECT_TRUE(s.isDirectRaf);
    EXPECT_EQ(s.fNumber, 0.0f);
    // The f-number is focal length over aperture; ISO truncates.
    raf.aperture = 4;
    raf.isoSpeed = 199.7f;
    CameraSensor lens;
    lens.FillFromLibRaw(raf);
    EXPECT_FLOAT_EQ(lens.fNumber, 12.5f);
    EXPECT_EQ(lens.isoSpeed, 199);
}

TEST(RawRecord, BlackLevelsFromThePattern)
{
    // Bayer 0x94949494: R G / G B; pattern 2 x 2 with values per position.
    const struct {
        const char* what;
        std::uint32_t black;
        // cblack holds four additions per colour, then the rows and columns of a pattern at 4 and
        // 5, then its values from 6 on. Per colour, 100 + {1, 2, 3} gives 101, 102, 103, and the
        // fourth addition is not averaged in. In the 2 x 2 pattern 10 20 / 30 40 the greens sit at
        // 20 and 30, hence 25. No black at all leaves the vector empty, not three zeros.
        std::uint32_t cblack[10];
        std::vector<std::uint16_t> expected;
    } cases[] = {
        {"none", 0, {0, 0, 0, 0, 0, 0}, {}},
        {"common black", 256, {0, 0, 0, 0, 0, 0}, {256, 256, 256}},
        {"per colour", 100, {1, 2, 3, 4, 0, 0}, {101, 102, 103}},
        {"pattern", 0, {0, 0, 0, 0, 2, 2, 10, 20, 30, 40}, {10, 25, 40}},
    };
    for (const auto& c : cases) {
        LibRawView v = viewWith("RGBG", 4);
        v.black = c.black;
        std::copy(std::begin(c.cblack), std::end(c.cblack), v.cblack.begin());
        CameraSensor s;
        s.FillFromLibRaw(v);
        EXPECT_EQ(s.blackLevels, c.expected) << c.what;
    }
    // A 6 x 6 black pattern whose entries follow the colours of the 6 x 6
    // filter: each colour's mean is its own level.
    const char xt[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                           {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};
    LibRawView six = viewWith("RGBG", 3, 9);
    six.cblack[4] = six.cblack[5] = 6;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            six.xtrans[std::size_t(r)][std::size_t(c)] = xt[r][c];
            // The pattern values start at index 6: row 1, column 2 is entry 6 + 6 + 2 = 14, a blue
            // cell, so 1200. Reading one cell off would blend the levels and miss the round
            // numbers.
            six.cblack[std::size_t(6 + r * 6 + c)] = 1000u + 100u * std::uint32_t(xt[r][c]);
        }
    CameraSensor x;
    x.FillFromLibRaw(six);
    EXPECT_EQ(x.blackLevels, (std::vector<std::uint16_t>{1000, 1100, 1200}));
    // Without a filter pattern every entry belongs to every colour.
    LibRawView full = viewWith("RGB", 3, 0);
    // A 1 x 2 pattern of 40 and 60: with filters 0 there are no cells to tell the colours apart,
    // so all three get the mean, (40 + 60) / 2 = 50.
    full.cblack[4] = 1;
    full.cblack[5] = 2;
    full.cblack[6] = 40;
    full.cblack[7] = 60;
    CameraSensor f;
    f.FillFromLibRaw(full);
    EXPECT_EQ(f.blackLevels, (std::vector<std::uint16_t>{50, 50, 50}));

    LibRawView gmcy = viewWith("GMCY", 4);
    gmcy.black = 50;
    CameraSensor g;
    g.FillFromLibRaw(gmcy);
    EXPECT_TRUE(g.blackLevels.empty()) << "GMCY measures its own";
}

TEST(RawRecord, ExtendedDataMatrices)
{
    LibRawView v = viewWith("GMCY", 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            v.camXyz[std::size_t(r)][std::size_t(c)] = float(r * 3 + c + 1) / 10.0f;
    v.defaultCrop = {1, 2, 30, 20};
    CameraSensor s;
    s.FillFromLibRaw(v);
    FillCameraSensorWithExtendedData(s, v);
    // One row per camera colour, one column for each of X, Y and Z. cameraToPCS has that same
    // number of rows at this point; after SetWhitePoint it has three.
    EXPECT_EQ(s.colorMatrix1.rows, 4);
    EXPECT_EQ(s.colorMatrix1.cols, 3);
    EXPECT_EQ(s.cameraToPCS.rows, 4);
    EXPECT_EQ(s.defaultCropOrigin, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(s.defaultCropSize, (std::vector<std::int32_t>{30, 20}));

    CameraSensor empty;
    LibRawView zero = viewWith("RGBG", 4);
    empty.FillFromLibRaw(zero);
    FillCameraSensorWithExtendedData(empty, zero);
    EXPECT_EQ(empty.colorMatrix1.rows, 3);
    EXPECT_EQ(empty.colorMatrix1[0][0], 1.0);
    EXPECT_EQ(empty.colorMatrix2[2][2], 1.0);

    CameraSensor mono;
    LibRawView m = viewWith("RGBG", 1);
    mono.FillFromLibRaw(m);
    FillCameraSensorWithExtendedData(mono, m);
    EXPECT_EQ(mono.colorMatrix1[1][1], 1.0);
    EXPECT_TRUE(mono.defaultCropOrigin.empty());
    EXPECT_EQ(mono.cameraToPCS.rows, 0);
}

TEST(RawRecord, CameraWhiteAndTheFilesOwnMatrix)
{
    // The camera's multipliers become its as-shot neutral (the reciprocals,
    // 1 at the top); a colour without one leaves no as-shot white.
    const struct {
        const char* what;
        // Each neutral entry is the smallest multiplier over its own: 1 / 2, 1 / 1 and 1 / 1.25
        // give 0.5, 1, 0.8, and for 1, 2, 4 red is the one at the top. The fourth multiplier is 0
        // throughout and does not count as missing, whereas a zero blue empties the whole neutral.
        std::array<float, 4> mul;
        int colors;
        std::vector<double> neutral;
    } whites[] = {
        {"DNG neutral 0.5 1 0.7", {2.0f, 1.0f, 1.25f, 0.0f}, 4, {0.5, 1.0, 0.8}},
        {"green not lowest", {1.0f, 2.0f, 4.0f, 0.0f}, 4, {1.0, 0.5, 0.25}},
        {"blue missing", {2.0f, 1.0f, 0.0f, 0.0f}, 4, {}},
        {"monochrome", {2.0f, 1.0f, 1.5f, 0.0f}, 1, {}},
    };
    for (const auto& w : whites) {
        LibRawView v = viewWith("RGBG", w.colors);
        v.camMul = w.mul;
        CameraSensor s;
        s.FillFromLibRaw(v);
        ASSERT_EQ(s.asShotNeutral.size(), w.neutral.size()) << w.what;
        for (std::size_t k = 0; k < w.neutral.size(); ++k)
            EXPECT_NEAR(s.asShotNeutral[k], w.neutral[k], 1e-6) << w.what;
    }

    // No table matrix for the camera: the DNG's own, the D65 one of two.
    LibRawView v = viewWith("RGBG", 4);
    // 21 is D65 in the EXIF light source codes. The two matrices differ, so the values tell which
    // one was taken, and swapping the codes below must swap the choice: it follows the illuminant,
    // not the position.
    v.dngIlluminant = {17, 21};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            v.dngColorMatrix[0][std::size_t(r)][std::size_t(c)] = r == c ? 0.5f : 0.0f;
            v.dngColorMatrix[1][std::size_t(r)][std::size_t(c)] = float(r * 3 + c + 1) / 10.0f;
        }
    CameraSensor s;
    s.FillFromLibRaw(v);
    FillCameraSensorWithExtendedData(s, v);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(float(s.colorMatrix1[r][c]), float(r * 3 + c + 1) / 10.0f);
            EXPECT_FLOAT_EQ(float(s.cameraToPCS[r][c]), float(r * 3 + c + 1) / 10.0f);
        }
    v.dngIlluminant = {21, 17};
    CameraSensor first;
    first.FillFromLibRaw(v);
    FillCameraSensorWithExtendedData(first, v);
    EXPECT_EQ(first.colorMatrix1[0][0], 0.5);
    EXPECT_EQ(first.colorMatrix1[0][1], 0.0);
}

// Columns come first and the values run row by row, so matrix(4, 3, ...) is three rows of four.
// The list must hold no more than cols * rows values, because std::copy does not check the room in
// m.data.
MatrixDynamic<double> matrix(int cols, int rows, std::initializer_list<double> v)
{
    MatrixDynamic<double> m(cols, rows);
    std::copy(v.begin(), v.end(), m.data);
    return m;
}

// The white of a temperature on Robertson's table: solve for xy along the
// daylight locus is not needed; a white's own temperature decides the weight.
TEST(RawColor, MatrixWeightsByTemperature)
{
    CameraSensor s;
    s.temperature1 = 2850;
    s.temperature2 = 7500;
    // With the identity as the first matrix and zeros as the second, m[0][0] of the blend is the
    // weight of the first one itself.
    s.colorMatrix1 = matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    s.colorMatrix2 = matrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Whites of about 2000, 9000 and 5000 K (Planckian locus).
    const struct {
        RawXY xy;
        double g;
    } cases[] = {{{0.5267, 0.4133}, 1.0}, {{0.2834, 0.2970}, 0.0}, {{0.3451, 0.3516}, 0.3065}};
    for (const auto& c : cases) {
        const double t = ChromaticityToTemperatureTint(c.xy).temperature;
        const MatrixDynamic<double> m = s.ColorMatrixForWhite(c.xy);
        // The weight runs linearly in 1 / T between the two calibration temperatures. At 5000 K it
        // is (1/5000 - 1/7500) / (1/2850 - 1/7500) = 0.0000667 / 0.0002175, about 0.3065. Below
        // 2850 K it stays at 1 and above 7500 K at 0. The 0.3065 in the table also marks the case
        // whose exact value is computed from the measured t.
        const double expect = c.g == 0.3065 ? (1 / t - 1 / 7500.0) / (1 / 2850.0 - 1 / 7500.0) : c.g;
        EXPECT_NEAR(m[0][0], expect, 1e-12) << t;
        if (c.g == 0.3065)
            EXPECT_NEAR(m[0][0], 0.3065, 0.002) << t;
    }
    CameraSensor none;
    EXPECT_EQ(none.ColorMatrixForWhite({0.3457, 0.3585}).rows, 0);
}

TEST(RawColor, WhitePointMultipliers)
{
    const RawXY d50 = D50Chromaticity();
    const std::vector<double> xyz = D50XYZ();
    const struct {
        // Each multiplier is the largest response over its own: 1 / 0.5, 1 / 1 and 1 / 0.25 give
        // 2, 1, 4. A response of 0 must give 1000 rather than infinity.
        double response[3];
        float mul[3];
    } cases[] = {{{0.5, 1.0, 0.25}, {2, 1, 4}}, {{0, 0, 0}, {1000, 1000, 1000}}, {{1, 2, 4}, {4, 2, 1}}};
    for (const auto& c : cases) {
        CameraSensor s;
        s.colors = 3;
        // A diagonal matrix that maps D50's XYZ to the wanted response.
        MatrixDynamic<double> m(3, 3);
        for (int k = 0; k < 3; ++k)
            m[k][k] = c.response[k] / xyz[std::size_t(k)];
        s.colorMatrix1 = m;
        s.colorMatrix2 = m;
        if (c.response[0] == 0) {
            EXPECT_THROW(s.SetWhitePoint(d50), Orvik::MatrixError);
            EXPECT_EQ(s.camMul[0], 1000.0f) << "the white is written before the inversion";
            continue;
        }
        s.SetWhitePoint(d50);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s.camMul[k], c.mul[k], 1e-4) << k;
        EXPECT_EQ(s.cameraToPCS.rows, 3);
        // D50 just reaches 1 in the strongest channel: the inverse of the
        // diagonal divided by the largest response.
        const double top = std::max({c.response[0], c.response[1], c.response[2]});
        // For the responses 1, 2, 4 the diagonal is 4X, 2Y and Z. Applied to the scaled response
        // 0.25, 0.5, 1 it gives D50's XYZ back.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s.cameraToPCS[k][k], top * xyz[std::size_t(k)] / c.response[k], 1e-9) << k;
    }
    // Four colours: a 3 x 4 camera-to-PCS.
    CameraSensor four;
    four.colors = 4;
    // Four rows of three. Such a matrix has no ordinary inverse, so the way back has to be a 3 x 4
    // matrix that takes four camera values to three.
    four.colorMatrix1 = matrix(3, 4, {0.6, 0.3, 0.1, 0.2, 0.7, 0.1, 0.1, 0.2, 0.7, 0.3, 0.3, 0.4});
    four.colorMatrix2 = four.colorMatrix1;
    four.SetWhitePoint(d50);
    EXPECT_EQ(four.cameraToPCS.rows, 3);
    EXPECT_EQ(four.cameraToPCS.cols, 4);
    EXPECT_EQ(four.cameraWhite.size(), 4u);
}

TEST(RawLevels, HistogramsAndNeutral)
{
    std::vector<std::int32_t> h(65536, 0);
    h[100] = 255;
    h[200] = 1;
    h[4000] = 100;
    // The level is the lowest bin with at least total / 256 samples at or below it. 356 / 256 is
    // about 1.4, and bin 100 alone holds 255, so the answer is 100.
    EXPECT_EQ(BlackLevelFromHistogram(h, 356), 100u);
    EXPECT_EQ(BlackLevelFromHistogram(std::vector<std::int32_t>(16, 0), 10), 0u);

    std::vector<std::int32_t> low(65536, 0);
    low[0] = 10;
    low[1] = 10;
    std::vector<std::int32_t> top(65536, 0);
    top[1000] = 1000;
    top[3000] = 10;
    // The levels are divided by the largest one. The second histogram has only bins 0 and 1 and
    // counts as 65535, so the first, at 3000, becomes 3000 / 65535, about 0.046.
    const std::vector<double> n = EstimateAutoNeutral({top, low, {}}, {0, 0, 0});
    ASSERT_EQ(n.size(), 3u);
    EXPECT_DOUBLE_EQ(n[0], 3000.0 / 65535.0);
    EXPECT_DOUBLE_EQ(n[1], 1.0) << "only bins 0 and 1: the top bin";
    EXPECT_EQ(n[2], 0.0) << "an empty histogram: level 0";
    // A black above the level leaves 0, not a wrapped number; all 0 gives 1s.
    const std::vector<double> dark = EstimateAutoNeutral({top, top}, {5000, 5000});
    EXPECT_EQ(dark, (std::vector<double>{1.0, 1.0}));
    // The first black of 5000 lies above the level of 3000, so that colour gives 0. The second
    // keeps 3000, is then the largest and becomes 1.
    const std::vector<double> mixed = EstimateAutoNeutral({top, top}, {5000, 0});
    EXPECT_EQ(mixed, (std::vector<double>{0.0, 1.0}));
}

TEST(RawLevels, PatternShiftAndRounding)
{
    CameraSensor s;
    s.cfaPattern = QByteArray("\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02", 16);
    const QByteArray old = s.cfaPattern;
    s.topMargin = 8;
    s.leftMargin = 2;
    s.ShiftCfaPattern();
    EXPECT_EQ(s.cfaPattern, old);
    s.topMargin = 0;
    // In this layout each group of four bytes is one 2 x 2 cell. Moving one column right turns R G
    // / G B into G R / B G, so 0 1 1 2 becomes 1 0 2 1 in all four groups.
    s.leftMargin = 1;
    s.ShiftCfaPattern();
    EXPECT_EQ(s.cfaPattern, QByteArray("\x01\x00\x02\x01\x01\x00\x02\x01\x01\x00\x02\x01\x01\x00\x02\x01", 16));
    // 4 x 4 and 6 x 6 patterns of distinct entries, shifted down and right.
    CameraSensor grid;
    grid.cfaLayout = 2;
    grid.cfaPattern.resize(16);
    for (int i = 0; i < 16; ++i)
        grid.cfaPattern[i] = char(i);
    // Layout 2 reads the 16 bytes as a 4 x 4 grid. The new first entry is old row 1, column 2,
    // which is 1 * 4 + 2 = 6; the row then goes on 7, 4, 5, and the last row comes from old row 0.
    grid.topMargin = 1;
    grid.leftMargin = 2;
    grid.ShiftCfaPattern();
    EXPECT_EQ(grid.cfaPattern, QByteArray("\x06\x07\x04\x05\x0a\x0b\x08\x09\x0e\x0f\x0c\x0d\x02\x03\x00\x01", 16));
    CameraSensor six;
    six.isXTrans = true;
    six.cfaPattern.resize(36);
    for (int i = 0; i < 36; ++i)
        six.cfaPattern[i] = char(i);
    six.topMargin = 7;
    six.leftMargin = 4;
    six.ShiftCfaPattern();
    // Row 0 is old row 1 from column 4 on, wrapping; row 5 is old row 0.
    EXPECT_EQ(six.cfaPattern.left(6), QByteArray("\x0a\x0b\x06\x07\x08\x09", 6));
    EXPECT_EQ(six.cfaPattern.mid(30, 6), QByteArray("\x04\x05\x00\x01\x02\x03", 6));

    EXPECT_EQ(roundTemperature(5000.5), 5001);
    EXPECT_EQ(roundTemperature(70000.0), 65535) << "saturates";
    EXPECT_EQ(roundTint(-0.5), -1);
    EXPECT_EQ(roundTint(-1e9), -32768);
}

TEST(RawLevels, NeutralOfD50ResponseIsD50)
{
    CameraSensor s;
    s.colors = 3;
    s.temperature1 = 2850;
    s.temperature2 = 7500;
    s.colorMatrix1 = matrix(3, 3, {0.9, 0.1, 0.0, 0.2, 0.8, 0.1, 0.0, 0.1, 0.7});
    s.colorMatrix2 = s.colorMatrix1;
    // This is the camera's response to D50, so solving it back must return D50. With both matrices
    // equal the temperature weight has no effect on the result.
    const std::vector<double> response = s.colorMatrix1 * D50XYZ();
    const RawXY xy = s.NeutralToXY(response);
    EXPECT_NEAR(xy.x, 0.3457, 1e-9);
    EXPECT_NEAR(xy.y, 0.3585, 1e-9);
    EXPECT_EQ(s.NeutralToXY({0.5}).x, 0.3457);

    s.asShotNeutral = response;
    s.autoNeutral = response;
    s.ComputeWhiteTemperatures();
    // The temperature sits in a signed 16-bit field but holds an unsigned value, so it is cast
    // back on reading; without the cast anything above 32767, such as the 40000 of the record
    // test, would look negative.
    EXPECT_EQ(std::uint16_t(s.asShotTemperature), 5001);
    EXPECT_EQ(s.autoTemperature, s.asShotTemperature);
}

TEST(RawFilterRecord, KeysByConditionAndReload)
{
    CameraSensor s;
    s.colors = 3;
    s.colorMatrix1 = matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    s.colorMatrix2 = s.colorMatrix1;
    s.cameraToPCS = matrix(4, 3, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    s.FillToneTable();
    s.asShotTemperature = std::int16_t(std::uint16_t(40000));
    s.asShotTint = -12;
    s.autoTemperature = 6500;
    s.scaleY = 2.0f;
    s.defaultCropOrigin = {3, 5};
    s.defaultCropSize = {30, 20};
    s.cfaPattern = QByteArray("\x00\x01\x01\x02", 4);
    const auto record = [](const ContainerNode& root) { return root.findPath("/TMP/FILTER_Raw"); };

    ContainerNode kept;
    s.WriteFilterRecord(kept, true);
    ContainerNode::ptr_t r = record(kept);
    ASSERT_TRUE(r);
    const char* rawOnly[] = {"ToneCurve", "ColorMatrix1", "ColorMatrix2", "Temperature1", "Temperature2",
                             "ColorTempAuto", "TintAuto"};
    // getData gives a node even for a key that is not there, so presence is tested by comparing
    // the node's name with the key.
    for (const char* key : rawOnly)
        EXPECT_EQ(r->getData(key)->name(), QByteArray(key)) << key;
    EXPECT_EQ(r->getData("ToneCurve")->values().size(), 4096u);
    EXPECT_EQ(r->getData("ColorTempAsShot")->valueAt(0).toInt(), 40000);
    EXPECT_EQ(r->getData("TintAsShot")->valueAt(0).toInt(), -12);
    EXPECT_EQ(r->getData("Type")->valueAt(0).toString(), "Orvik::Document::Filters::PostProcessing");
    EXPECT_EQ(r->getData("CameraToPCS_Size")->valueAt(0).toInt(), 3);
    EXPECT_EQ(r->getData("CameraToPCS_Size")->valueAt(1).toInt(), 4);
    // Both keys depend on the sensor: they are absent here and appear in the second write at the
    // end, once isGMCY is set and rawCount is 7.
    EXPECT_NE(r->getData("WhiteBalance3")->name(), QByteArray("WhiteBalance3"));
    EXPECT_NE(r->getData("ShutterCount")->name(), QByteArray("ShutterCount"));
    EXPECT_EQ(r->getData("ColorTempAuto")->valueAt(0).toInt(), 6500);
    EXPECT_EQ(r->getData("DefaultScaleH")->valueAt(0).toFloat(), 1.0f);
    EXPECT_EQ(r->getData("DefaultScaleV")->valueAt(0).toFloat(), 2.0f);
    EXPECT_EQ(r->getData("DefaultCropOrigin")->valueAt(1).toUInt(), 5u);
    EXPECT_EQ(r->getData("DefaultCropSize")->valueAt(1).toUInt(), 20u);
    // Mosaic type 0: no pattern keys.
    EXPECT_NE(r->getData("CFAPattern")->name(), QByteArray("CFAPattern"));
    EXPECT_NE(r->getData("CFARepeatPatternDIM")->name(), QByteArray("CFARepeatPatternDIM"));

    ContainerNode bare;
    s.WriteFilterRecord(bare, false);
    for (const char* key : rawOnly)
        EXPECT_NE(record(bare)->getData(key)->name(), QByteArray(key)) << key;
    EXPECT_EQ(record(bare)->getData("CameraToPCS")->values().size(), 12u);

    // A second load into the same root replaces the values.
    s.isGMCY = true;
    s.rawCount = 7;
    // Appending instead of replacing would leave a second TMP or FILTER_Raw child or a second Type
    // key, which the counts of 1 below would catch.
    s.WriteFilterRecord(kept, true);
    EXPECT_EQ(kept.children().size(), 1u);
    EXPECT_EQ(kept.getChild("TMP")->children().size(), 1u);
    std::size_t types = 0;
    for (const DataNode::ptr_t& d : record(kept)->dataNodes())
        types += d->name() == "Type";
    EXPECT_EQ(types, 1u);
    EXPECT_EQ(record(kept)->getData("WhiteBalance3")->name(), QByteArray("WhiteBalance3"));
    EXPECT_EQ(record(kept)->getData("ShutterCount")->valueAt(0).toUInt(), 7u);
}

} // namespace
