// Bilinear and bicubic of opaque float planes against a direct evaluation of
// the kernels in double precision: destination pixel centres mapped to the
// source and shifted by half a pixel onto the sample grid, no minification.

#include "ResampleTestUtil.h"

#include <gtest/gtest.h>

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

// The value at grid position (gx, gy), or NaN when a tap falls outside.
double evaluate(const std::vector<float>& s, int w, int h, double gx, double gy, bool cubic)
{
    const int i = int(std::floor(gx)), j = int(std::floor(gy));
    const int lo = cubic ? -1 : 0, hi = cubic ? 2 : 1;
    if (i + lo < 0 || j + lo < 0 || i + hi >= w || j + hi >= h)
        return std::nan("");
    double v = 0;
    for (int r = lo; r <= hi; ++r)
        for (int c = lo; c <= hi; ++c) {
            const double k =
                cubic ? keys(gx - (i + c)) * keys(gy - (j + r)) : linear(gx - (i + c)) * linear(gy - (j + r));
            v += k * s[std::size_t((j + r) * w + (i + c))];
        }
    return cubic ? std::clamp(v, 0.0, 1.0) : v;
}

} // namespace

TEST(ResampleOracle, OpaqueFloatPlanesMatchTheKernels)
{
    const int w = 160, h = 160;
    PixelPlane src = makePlane<float>({w, h}, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<float>(src, id, [&](int, int) { return unit(rng); });
    const auto green = readPlane<float>(src, kChGreen, src.rect());

    Matrix3x3 rotateScale;
    rotateScale.rotate(10);
    rotateScale = Matrix3x3::translation(-80, -80) * rotateScale * Matrix3x3::scaling(0.8, 0.8) *
                  Matrix3x3::translation(80, 80);
    Matrix3x3 perspective = Matrix3x3::scaling(0.9, 0.9);
    perspective(0, 2) = 0.0008;
    perspective(1, 2) = -0.0004;
    const struct {
        const char* name;
        Matrix3x3 toSource;
    } transforms[] = {{"rotate and enlarge", rotateScale}, {"perspective", perspective}};
    for (const auto& t : transforms)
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
                    const double e = evaluate(green, w, h, p.x - 0.5, p.y - 0.5, cubic);
                    if (std::isnan(e))
                        continue;
                    ++compared;
                    worst = std::max(worst, std::fabs(e - got[std::size_t(y * w + x)]));
                }
            EXPECT_GT(compared, w * h / 2);
            EXPECT_LT(worst, 1e-3);
        }
}
