// The shift and contrast curve: the documented table of 8-bit values, the
// 16-bit and float members on their own range, and the in-place stage.
#include "masking/refine/ContrastCurve.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;
using Orvik::IRect;

TEST(ContrastCurve, EightBitTable)
{
    struct Case {
        int shift;
        int contrast;
        int in;
        int out;
    };
    // Inputs within 1 % of the end that the shift starts from, 2.55 levels, keep their value.
    // Shift 100 therefore leaves 2 alone and sends 3 to 255, and shift -100 leaves 253 alone and
    // sends 252 to 0. Shift 50 doubles the distance from the margin: (100 - 2.55) * 2 + 2.55 =
    // 197.45, rounded to 197. Shift -50 does the same from the top: 252.45 - (252.45 - 200) * 2 =
    // 147.55, rounded to 148.
    const Case cases[] = {
        {0, 0, 0, 0},       {0, 0, 77, 77},     {0, 0, 255, 255},  {100, 0, 0, 0},     {100, 0, 2, 2},
        {100, 0, 3, 255},   {-100, 0, 252, 0},  {-100, 0, 253, 253}, {-100, 0, 255, 255}, {50, 0, 100, 197},
        {0, 100, 127, 115}, {0, 100, 128, 140}, {0, 100, 100, 0},  {0, 100, 200, 255}, {0, 20, 64, 28},
        {0, 20, 127, 126},  {0, 20, 128, 129},  {0, 20, 192, 228}, {-50, 0, 200, 148}, {-50, 0, 252, 252},
        {-50, 0, 253, 253},
    };
    // The constructor wants a channel, but the curve is only called on single values here, so one
    // pixel is enough.
    DataChannel unused({1, 1}, kTypeUInt8);
    for (const Case& c : cases) {
        const ContrastCurve<std::uint8_t> curve(&unused, c.shift / 100.0f, c.contrast / 100.0f);
        EXPECT_EQ(int(curve(std::uint8_t(c.in))), c.out) << c.shift << " " << c.contrast << " " << c.in;
    }
    const ContrastCurve<std::uint8_t> identity(&unused, 0.0f, 0.0f);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(int(identity(std::uint8_t(i))), i);
}

TEST(ContrastCurve, OtherTypesStayInRange)
{
    DataChannel unusedF({1, 1}, kTypeFloat);
    DataChannel unused16({1, 1}, kTypeUInt16);
    for (const int shift : {-100, -30, 0, 40, 100}) {
        for (const int contrast : {0, 20, 100}) {
            const ContrastCurve<float> f(&unusedF, shift / 100.0f, contrast / 100.0f);
            // Runs from -0.02 to 1.02, a little past both ends, so that inputs outside the range
            // must also come out clamped to 0..1.
            for (int i = -2; i <= 102; ++i) {
                const float v = f(i / 100.0f);
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
        }
    }
    // The 16-bit member on its own range: shift 50 doubles from the 1 % margin.
    const ContrastCurve<std::uint16_t> s(&unused16, 0.5f, 0.0f);
    // Worked through: 9344.65 * 2 + 655.35 + 0.5 = 19345.15, so 19345 is expected.
    EXPECT_EQ(int(s(std::uint16_t(10000))), int(std::floor((10000 - 655.35f) * 2 + 655.35f + 0.5f)));
    const ContrastCurve<std::uint16_t> c(&unused16, 0.0f, 1.0f);
    EXPECT_EQ(int(c(std::uint16_t(0))), 0);
    EXPECT_EQ(int(c(std::uint16_t(65535))), 65535);
}

TEST(ContrastCurve, AppliesInPlaceOverUniformAndMixedTiles)
{
    DataChannel mask({130, 70}, kTypeUInt8);
    const std::uint8_t v100 = 100;
    mask.fillRect({0, 0, 64, 64}, &v100); // a uniform tile
    std::vector<std::uint8_t> ramp(130);
    for (int x = 0; x < 130; ++x)
        ramp[std::size_t(x)] = std::uint8_t(x);
    // Row 69 lies in the second row of 64-pixel tiles and makes those tiles mixed, while the tile
    // filled above stays uniform. One call thus has to handle both kinds.
    setData(mask, {0, 69, 130, 70}, ramp.data(), 0);
    // applyContrast takes whole percentages, while the curve's constructor takes fractions: 50
    // here matches 0.5f below, and turns 100 into 197 as in the table.
    ASSERT_TRUE(applyContrast(mask, 50, 0));
    std::uint8_t corner = 0;
    getData(mask, {10, 10, 11, 11}, &corner, 0);
    EXPECT_EQ(corner, 197);
    std::vector<std::uint8_t> row(130);
    getData(mask, {0, 69, 130, 70}, row.data(), 0);
    DataChannel unused({1, 1}, kTypeUInt8);
    const ContrastCurve<std::uint8_t> curve(&unused, 0.5f, 0.0f);
    for (int x = 0; x < 130; ++x)
        EXPECT_EQ(row[std::size_t(x)], curve(std::uint8_t(x))) << x;
    // An element type without a curve is reported by an exception, not by a false return.
    DataChannel other({4, 4}, kTypeDouble);
    EXPECT_THROW(applyContrast(other, 10, 0), std::invalid_argument);
    // One step per tile: a flat record ends at exactly 1.
    ProgressData progress(true);
    ASSERT_TRUE(applyContrast(mask, 10, 0, &progress));
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
}

TEST(ContrastCurve, TileJobStaysInsideItsRectangle)
{
    // One uniform tile cut by the rectangle, one mixed: outside stays 100.
    DataChannel mask({100, 64}, kTypeUInt8);
    const std::uint8_t v100 = 100, v50 = 50;
    mask.fillRect(mask.rect(), &v100);
    // This one pixel makes the second tile mixed. It lies outside the rectangle, so it must also
    // keep its 50.
    mask.fillRect({90, 0, 91, 1}, &v50);
    ContrastJob<std::uint8_t> job(&mask, 0.3f, 0.0f);
    // Covers columns 10 to 79, so it cuts through both tiles. The uniform tile can't just have its
    // single value replaced: afterwards it holds new values inside the rectangle and 100 outside.
    const IRect rect{10, 20, 80, 30};
    ASSERT_TRUE(runTileJob(job, rect));
    std::vector<std::uint8_t> got(100 * 64);
    getData(mask, mask.rect(), got.data(), 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint8_t before = x == 90 && y == 0 ? 50 : 100;
            const bool inside = x >= 10 && x < 80 && y >= 20 && y < 30;
            // The job can be called on a single value like the curve itself, which gives the
            // expected result without a second curve object.
            ASSERT_EQ(got[std::size_t(y) * 100 + x], inside ? job(before) : before) << x << "," << y;
        }
}
