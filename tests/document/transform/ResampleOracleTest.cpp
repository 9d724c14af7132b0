// Bilinear and bicubic of opaque float planes against a direct evaluation of
// the kernels in double precision: destination pixel centres mapped to the
// source and shifted by half a pixel onto the sample grid, no minification.

#include "ResampleTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Orvik::Document::Detail;
using namespace Orvik::Test;
using Orvik::DPoint;
using Orvik::IRect;
using Orvik::DataStorage::kChBlue;
using Orvik::DataStorage::kChGreen;
using Orvik::DataStorage::kChRed;
using Orvik::Detail::Matrix3x3;

namespace {

// Cubic convolution weight of a tap at distance d, with a = -0.75. Half a pixel off the grid the
// four taps weigh -0.09375, 0.59375, 0.59375 and -0.09375, which sum to 1. Both pieces give 0 at d
// = 1, so a position exactly on a sample returns that sample.
double keys(double d)
{
    d = std::fabs(d);
    const double a = -0.75;
    if (d <= 1)
        return (a + 2) * d * d * d - (a + 3) * d * d + 1;
    if (d < 2)
        return a * d * d * d - 5 * a * d * d + 8 * a * d - 4 * a;
    return 0;
}

double linear(double d)
{
    d = std::fabs(d);
    return d < 1 ? 1 - d : 0;
}

// The value at grid position (gx, gy), or NaN when a tap falls outside;
// cubic values clamped to [0, top].
double evaluate(const std::vector<float>& s, int w, int h, double gx, double gy, bool cubic, double top = 1)
{
    // floor, not a plain cast, because positions left of or above the first sample are negative:
    // -0.2 must give -1, which the test below rejects, and not 0.
    const int i = int(std::floor(gx)), j = int(std::floor(gy));
    const int lo = cubic ? -1 : 0, hi = cubic ? 2 : 1;
    // A tap outside counts even if its weight would be 0. With w = 160, cubic accepts i from 1 to
    // 157 and bilinear from 0 to 158.
    if (i + lo < 0 || j + lo < 0 || i + hi >= w || j + hi >= h)
        return std::nan("");
    double v = 0;
    for (int r = lo; r <= hi; ++r)
        for (int c = lo; c <= hi; ++c) {
            const double k =
                cubic ? keys(gx - (i + c)) * keys(gy - (j + r)) : linear(gx - (i + c)) * linear(gy - (j + r));
            v += k * s[std::size_t((j + r) * w + (i + c))];
        }
    // Only the cubic weights can be negative and push the sum out of range; bilinear is a mean of
    // its four samples.
    return cubic ? std::clamp(v, 0.0, top) : v;
}

// A named mapping from destination to source coordinates, so a scale below 1 enlarges the picture.
struct OracleTransform {
    const char* name;
    Matrix3x3 toSource;
};

// Points are row vectors, so the leftmost factor of a product applies first and elements (0, 2)
// and (1, 2) hold the x and y coefficients of the divisor w.
std::vector<OracleTransform> oracleTransforms()
{
    Matrix3x3 rotateScale;
    rotateScale.rotate(10);
    // Turns and scales about (80, 80), the middle of the 160x160 planes used below. The
    // destination square shrinks to 128 a side and, turned by 10 degrees, spans about 148, so it
    // stays inside the source.
    rotateScale = Matrix3x3::translation(-80, -80) * rotateScale * Matrix3x3::scaling(0.8, 0.8) *
                  Matrix3x3::translation(80, 80);
    // Here w = 1 + 0.0008x - 0.0004y, which runs from 0.936 to 1.128 over a 160x160 destination
    // and so stays clear of 0.
    Matrix3x3 perspective = Matrix3x3::scaling(0.9, 0.9);
    perspective(0, 2) = 0.0008;
    perspective(1, 2) = -0.0004;
    // Here w depends on y alone: it is constant along a destination row and changes from row to
    // row.
    Matrix3x3 perspectiveDown = Matrix3x3::scaling(0.9, 0.9);
    perspectiveDown(1, 2) = 0.0008;
    return {{"rotate and enlarge", rotateScale},
            {"perspective", perspective},
            {"perspective down only", perspectiveDown}};
}

} // namespace

TEST(ResampleOracle, OpaqueFloatPlanesMatchTheKernels)
{
    const int w = 160, h = 160;
    PixelPlane src = makePlane<float>({w, h}, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // One generator fills the channels in turn, so they hold different noise and a result taken
    // from the wrong channel would not match green. The fixed seed repeats the same picture on
    // each run.
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<float>(src, id, [&](int, int) { return unit(rng); });
    const auto green = readPlane<float>(src, kChGreen, src.rect());

    for (const OracleTransform& t : oracleTransforms())
        for (bool cubic : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (cubic ? " bicubic" : " bilinear"));
            PixelPlane dst = makePlane<float>({w, h}, {kChRed, kChGreen, kChBlue});
            ASSERT_TRUE(cubic ? resampleBicubic<float>(src, dst, dst.rect(), t.toSource, nullptr, nullptr)
                              : resampleBilinear<float>(src, dst, dst.rect(), t.toSource, nullptr, nullptr));
            const auto got = readPlane<float>(dst, kChGreen, dst.rect());
            int compared = 0;
            double worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const DPoint p = t.toSource.map({x + 0.5, y + 0.5});
                    // Sample k has its centre at k + 0.5, hence the half pixel taken off to reach
                    // the grid that evaluate works on.
                    const double e = evaluate(green, w, h, p.x - 0.5, p.y - 0.5, cubic);
                    // Border pixels, where part of the kernel has no samples, have no reference
                    // value here and are skipped.
                    if (std::isnan(e))
                        continue;
                    ++compared;
                    worst = std::max(worst, std::fabs(e - got[std::size_t(y * w + x)]));
                }
            // Guards against a pass by skipping: more than 12800 of the 25600 pixels must have
            // been compared.
            EXPECT_GT(compared, w * h / 2);
            EXPECT_LT(worst, 1e-3);
        }
}

// Nearest neighbour against its rule: the sample of the source pixel that
// holds the mapped centre (points within a hair of a pixel edge are left out).
TEST(ResampleOracle, NearestTakesThePixelUnderTheMappedCentre)
{
    const int w = 160, h = 160;
    PixelPlane src = makePlane<std::uint8_t>({w, h}, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(11);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<std::uint8_t>(src, id, [&](int, int) { return std::uint8_t(rng()); });
    const auto green = readPlane<std::uint8_t>(src, kChGreen, src.rect());
    for (const OracleTransform& t : oracleTransforms()) {
        SCOPED_TRACE(t.name);
        PixelPlane dst = makePlane<std::uint8_t>({w, h}, {kChRed, kChGreen, kChBlue});
        ASSERT_TRUE(resampleNearest<std::uint8_t>(src, dst, dst.rect(), t.toSource, nullptr, nullptr));
        const auto got = readPlane<std::uint8_t>(dst, kChGreen, dst.rect());
        int compared = 0, wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const DPoint p = t.toSource.map({x + 0.5, y + 0.5});
                // On a pixel edge a tiny rounding difference between two ways of mapping picks the
                // other neighbour, so such points prove nothing.
                auto nearEdge = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
                if (!(p.x > 0 && p.x < w && p.y > 0 && p.y < h) || nearEdge(p.x) || nearEdge(p.y))
                    continue;
                ++compared;
                const int c = int(std::floor(p.x)), r = int(std::floor(p.y));
                // Adds 1 for each mismatch; no tolerance applies, since nearest copies samples
                // unchanged.
                wrong += got[std::size_t(y * w + x)] != green[std::size_t(r * w + c)];
            }
        EXPECT_GT(compared, w * h / 2);
        EXPECT_EQ(wrong, 0);
        // The channel form follows the same rule.
        Orvik::DataStorage::DataChannel channel({w, h}, Orvik::DataStorage::kTypeUInt8);
        ASSERT_TRUE(resampleChannelNearest<std::uint8_t>(*src.getChannel(kChGreen), channel, src.rect(),
                                                         channel.rect(), t.toSource, nullptr, 0));
        const auto fromChannel = readChannel<std::uint8_t>(channel, channel.rect());
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Only a margin of 0.01 along the source border is left out. Points close to inner
                // pixel edges do count here, so both forms must settle them alike.
                const DPoint p = t.toSource.map({x + 0.5, y + 0.5});
                if (p.x > 0.01 && p.x < w - 0.01 && p.y > 0.01 && p.y < h - 0.01)
                    differ += fromChannel[std::size_t(y * w + x)] != got[std::size_t(y * w + x)];
            }
        EXPECT_EQ(differ, 0);
    }
}

// 8-bit results are the kernel values rounded to the nearest integer.
TEST(ResampleOracle, EightBitFiltersRoundTheKernelValue)
{
    const int w = 160, h = 160;
    PixelPlane src = makePlane<std::uint8_t>({w, h}, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(12);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<std::uint8_t>(src, id, [&](int, int) { return std::uint8_t(rng()); });
    const auto bytes = readPlane<std::uint8_t>(src, kChGreen, src.rect());
    // The samples keep their 0 to 255 scale as floats, which is why evaluate is given 255 as its
    // upper clamp.
    const std::vector<float> green(bytes.begin(), bytes.end());
    const OracleTransform t = oracleTransforms()[0];
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        PixelPlane dst = makePlane<std::uint8_t>({w, h}, {kChRed, kChGreen, kChBlue});
        ASSERT_TRUE(cubic ? resampleBicubic<std::uint8_t>(src, dst, dst.rect(), t.toSource, nullptr, nullptr)
                          : resampleBilinear<std::uint8_t>(src, dst, dst.rect(), t.toSource, nullptr, nullptr));
        const auto got = readPlane<std::uint8_t>(dst, kChGreen, dst.rect());
        int compared = 0;
        double worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const DPoint p = t.toSource.map({x + 0.5, y + 0.5});
                const double e = evaluate(green, w, h, p.x - 0.5, p.y - 0.5, cubic, 255);
                if (std::isnan(e))
                    continue;
                ++compared;
                worst = std::max(worst, std::fabs(e - got[std::size_t(y * w + x)]));
            }
        EXPECT_GT(compared, w * h / 2);
        // Rounding to nearest is off by at most 0.5, and 0.001 is left for the arithmetic.
        // Truncation would show errors close to 1.
        EXPECT_LE(worst, 0.501);
    }
}

// Shrinking by 4 across and 2 down: rows are averaged in pairs (columns in
// fours, the last block holding two) and the kernel runs on that reduced
// grid. The source varies down only, so each destination row is a kernel
// over row-pair means.
TEST(ResampleOracle, UnevenShrinkAveragesBlocksBeforeTheKernel)
{
    // 62 columns make 15 blocks of four and one of two; 32 rows make 16 pairs.
    const int w = 62, h = 32;
    DataChannel src({w, h}, Orvik::DataStorage::kTypeFloat);
    std::vector<float> v(std::size_t(w * h));
    // Gives eighths from 0 to 0.5, which float holds exactly. The pair means differ (0.0625,
    // 0.375, 0.375, 0.0625 for the first four), so a wrong row or weight shows.
    const auto rowValue = [](int y) { return float(y * y % 7) / 8.0f; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[std::size_t(y * w + x)] = rowValue(y);
    Orvik::DataStorage::setData(src, src.rect(), v.data(), 0);
    std::vector<double> pairs(std::size_t(h / 2));
    for (int r = 0; r < h / 2; ++r)
        pairs[std::size_t(r)] = (double(rowValue(2 * r)) + rowValue(2 * r + 1)) / 2;
    const Matrix3x3 m = Matrix3x3::scaling(4, 2);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        DataChannel dst({16, 16}, Orvik::DataStorage::kTypeFloat);
        // The last bicubic argument turns clamping off, so the channel result is compared with the
        // raw kernel sum, while the plane result further down is compared with the sum clamped to
        // [0, 1].
        ASSERT_TRUE(cubic ? resampleChannelBicubic<float>(src, dst, src.rect(), dst.rect(), m, nullptr, 0.0f, false)
                          : resampleChannelBilinear<float>(src, dst, src.rect(), dst.rect(), m, nullptr, 0.0f));
        // The plane form of an opaque plane holding the same samples.
        PixelPlane plane = makePlane<float>({w, h}, {Orvik::DataStorage::kChGray});
        Orvik::DataStorage::setData(*plane.getWritableChannel(Orvik::DataStorage::kChGray), plane.rect(), v.data(),
                                    0);
        PixelPlane out = makePlane<float>({16, 16}, {Orvik::DataStorage::kChGray});
        ASSERT_TRUE(cubic ? resampleBicubic<float>(plane, out, out.rect(), m, nullptr, nullptr)
                          : resampleBilinear<float>(plane, out, out.rect(), m, nullptr, nullptr));
        // Destination row y sits at reduced row y + 0.25: (2 (y + 0.5) - 0.5) / 2.
        for (int y = 2; y < 14; ++y) {
            double want = 0;
            // Four taps serve both kernels: linear gives 0 at distances 1.25 and 1.75, leaving
            // weights 0.75 and 0.25. With y from 2 to 13, r runs from 1 to 15 and stays within the
            // 16 pairs.
            for (int r = y - 1; r <= y + 2; ++r)
                want += (cubic ? keys(y + 0.25 - r) : linear(y + 0.25 - r)) * pairs[std::size_t(r)];
            // The source is constant along a row, so columns 2 to 13 must all give the same value.
            // By the rule above, column 13 sits at 13.375 on the reduced grid, where the cubic
            // reaches block 15, the one of two columns; dividing its sum by four would show here.
            for (float got : readChannel<float>(dst, {2, y, 14, y + 1}))
                ASSERT_NEAR(got, want, 1e-5) << "row " << y;
            for (float got : readPlane<float>(out, Orvik::DataStorage::kChGray, {2, y, 14, y + 1}))
                ASSERT_NEAR(got, std::clamp(want, 0.0, 1.0), 1e-5) << "plane row " << y;
        }
    }
}
