// The guided smoothing of the alpha: flat guide, uniform alpha, edges that
// the guide shows, the whole guided filter, radius clipping and cancel.
#include "masking/chromakey/SmartBlur.h"

#include "ChromaTestSupport.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace ChromaTest;
using Orvik::ns_ChromaKey::smartBlurAlpha;

namespace {

// Plain box mean of a w x h float image, window cut at the border.
std::vector<float> naiveBoxMean(const std::vector<float>& v, int w, int h, int r)
{
    std::vector<float> out(v.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            int n = 0;
            for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
                for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) {
                    s += v[std::size_t(yy * w + xx)];
                    ++n;
                }
            out[std::size_t(y * w + x)] = float(s / n);
        }
    return out;
}

DataChannel alphaPattern(int w, int h, int type)
{
    DataChannel a({w, h}, kTypeFloat);
    std::vector<float> v(std::size_t(w * h));
    for (int i = 0; i < w * h; ++i)
        v[std::size_t(i)] = float((i * 37) % 101) / 100.0f;
    writeAll(a, v);
    return DataChannel(a, type);
}

} // namespace

TEST(SmartBlur, FlatGuideAveragesTheAlpha)
{
    // With a flat guide a = 0 and b = the box mean of the alpha, so the
    // result is the box mean of that box mean.
    const int w = 70, h = 40, r = 2;
    DataChannel alpha = alphaPattern(w, h, kTypeFloat);
    const auto before = readAll<float>(alpha);
    DataChannel guide({w, h}, kTypeUInt16);
    const std::uint16_t mid = 30000;
    guide.fillRect(guide.rect(), &mid);
    ASSERT_TRUE(smartBlurAlpha(alpha, guide, r, 0.01f, nullptr));
    const auto expected = naiveBoxMean(naiveBoxMean(before, w, h, r), w, h, r);
    const auto got = readAll<float>(alpha);
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 1e-4) << i;
}

TEST(SmartBlur, UniformAlphaStaysUniform)
{
    for (int type : {int(kTypeUInt8), int(kTypeUInt16), int(kTypeFloat)}) {
        DataChannel alpha({80, 80}, type);
        alpha.fillRectMax(alpha.rect());
        DataChannel guide = alphaPattern(80, 80, kTypeUInt16);
        ASSERT_TRUE(smartBlurAlpha(alpha, guide, 5, 0.01f, nullptr));
        const auto v = readAll<float>(DataChannel(alpha, kTypeFloat));
        for (float x : v)
            ASSERT_EQ(x, 1.0f) << type;
    }
}

TEST(SmartBlur, EdgeInTheGuideKeepsTheEdge)
{
    // Alpha and guide step together: the fit follows the guide, where a box
    // mean would spread the step over the window.
    const int w = 64, h = 16;
    DataChannel alpha({w, h}, kTypeUInt8), guide({w, h}, kTypeUInt16);
    const std::uint8_t full = 255;
    const std::uint16_t bright = 65535;
    alpha.fillRect({32, 0, w, h}, &full);
    guide.fillRect({32, 0, w, h}, &bright);
    ASSERT_TRUE(smartBlurAlpha(alpha, guide, 3, 0.01f, nullptr));
    const auto v = readAll<std::uint8_t>(alpha);
    EXPECT_LE(v[std::size_t(8 * w + 31)], 20);
    EXPECT_GE(v[std::size_t(8 * w + 32)], 235);
}

TEST(SmartBlur, LargeRadiusIsClipped)
{
    // 4 x 4 with radius 5 uses a 3 x 3 window: the same as radius 1.
    DataChannel a = alphaPattern(4, 4, kTypeFloat), b = alphaPattern(4, 4, kTypeFloat);
    DataChannel guide({4, 4}, kTypeUInt16);
    ASSERT_TRUE(smartBlurAlpha(a, guide, 5, 0.01f, nullptr));
    ASSERT_TRUE(smartBlurAlpha(b, guide, 1, 0.01f, nullptr));
    EXPECT_EQ(readAll<float>(a), readAll<float>(b));
}

TEST(SmartBlur, CancelLeavesAlphaUntouched)
{
    DataChannel alpha = alphaPattern(64, 64, kTypeUInt8);
    const auto before = readAll<std::uint8_t>(alpha);
    DataChannel guide({64, 64}, kTypeUInt16);
    ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(smartBlurAlpha(alpha, guide, 2, 0.01f, &progress));
    EXPECT_EQ(readAll<std::uint8_t>(alpha), before);
}

TEST(SmartBlur, EqualsTheGuidedFilterOverAVaryingGuide)
{
    // The local linear fit written out with plain box means: a soft guide
    // ramp with a step, an alpha that only partly follows it.
    const int w = 70, h = 30, r = 2;
    for (const float eps : {0.01f, 0.1f}) {
        DataChannel alpha = alphaPattern(w, h, kTypeFloat);
        const auto p = readAll<float>(alpha);
        std::vector<std::uint16_t> g16(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g16[std::size_t(y * w + x)] = std::uint16_t(x * 300 + y * 500 + (x >= 35 ? 30000 : 0));
        DataChannel guide({w, h}, kTypeUInt16);
        writeAll(guide, g16);
        std::vector<float> I(g16.size()), pI(g16.size()), II(g16.size());
        for (std::size_t i = 0; i < I.size(); ++i) {
            I[i] = float(g16[i] / 65535.0);
            pI[i] = p[i] * I[i];
            II[i] = I[i] * I[i];
        }
        const auto mP = naiveBoxMean(p, w, h, r), mI = naiveBoxMean(I, w, h, r);
        const auto mIP = naiveBoxMean(pI, w, h, r), mII = naiveBoxMean(II, w, h, r);
        std::vector<float> a(I.size()), b(I.size());
        for (std::size_t i = 0; i < I.size(); ++i) {
            const double var = std::max(0.0, double(mII[i]) - double(mI[i]) * mI[i]) + eps;
            a[i] = float((double(mIP[i]) - double(mI[i]) * mP[i]) / var);
            b[i] = float(mP[i] - a[i] * mI[i]);
        }
        const auto mA = naiveBoxMean(a, w, h, r), mB = naiveBoxMean(b, w, h, r);
        ASSERT_TRUE(smartBlurAlpha(alpha, guide, r, eps, nullptr));
        const auto got = readAll<float>(alpha);
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], std::clamp(mA[i] * I[i] + mB[i], 0.0f, 1.0f), 2e-4) << eps << " " << i;
    }
}

using OrvikTest::CancelAfter;

TEST(SmartBlur, ACancelAtAnyStepLeavesAlphaUntouched)
{
    const int w = 20, h = 12;
    DataChannel guide = alphaPattern(w, h, kTypeUInt16);
    const DataChannel start = alphaPattern(w, h, kTypeUInt8);
    const auto before = readAll<std::uint8_t>(start);
    // A full run counts the steps.
    CancelAfter counter(-1);
    DataChannel full(start);
    ASSERT_TRUE(smartBlurAlpha(full, guide, 2, 0.01f, &counter));
    const int steps = counter.reports();
    ASSERT_GT(steps, 5);
    ASSERT_NE(readAll<std::uint8_t>(full), before);
    for (int k = 1; k <= steps; ++k) {
        DataChannel alpha(start);
        CancelAfter progress(k);
        EXPECT_FALSE(smartBlurAlpha(alpha, guide, 2, 0.01f, &progress)) << k;
        ASSERT_EQ(readAll<std::uint8_t>(alpha), before) << k;
    }
}

TEST(SmartBlur, NothingToDoIsDone)
{
    // Radius 0 and an empty channel: true, nothing written.
    DataChannel alpha = alphaPattern(20, 12, kTypeUInt8);
    const auto before = readAll<std::uint8_t>(alpha);
    DataChannel guide = alphaPattern(20, 12, kTypeUInt16);
    EXPECT_TRUE(smartBlurAlpha(alpha, guide, 0, 0.01f, nullptr));
    EXPECT_EQ(readAll<std::uint8_t>(alpha), before);
    DataChannel empty({0, 12}, kTypeUInt8), emptyGuide({0, 12}, kTypeUInt16);
    EXPECT_TRUE(smartBlurAlpha(empty, emptyGuide, 2, 0.01f, nullptr));
}
