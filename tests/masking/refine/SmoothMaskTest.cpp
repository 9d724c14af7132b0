// Smoothing: the pass plans, the histogram pass against a sorting reference,
// the rank mean, and the block driver over 8-bit, 16-bit and float masks.
#include "masking/refine/SmoothMask.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

// Trimmed mean of the window around (x, y) with clamped coordinates.
int smoothReference(const std::vector<std::uint8_t>& img, int w, int h, int x, int y, int r)
{
    // Holds all (2r+1)^2 samples of the window. Near a border the clamped coordinates repeat the
    // edge samples, so the count, and with it the ranks used below, is the same for each pixel.
    std::vector<int> win;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int cx = std::clamp(x + dx, 0, w - 1);
            const int cy = std::clamp(y + dy, 0, h - 1);
            win.push_back(img[std::size_t(cy) * w + cx]);
        }
    std::sort(win.begin(), win.end());
    // m is the median's index in the sorted window, and the mean covers the 2r+1 ranks centred on
    // it. For r = 1 there are 9 samples, m is 4 and ranks 3 to 5 are averaged.
    const int m = int(win.size()) / 2;
    int sum = 0;
    for (int i = m - r; i <= m + r; ++i)
        sum += win[std::size_t(i)];
    // Integer division drops the fraction. The pass is compared for exact equality, so it has to
    // truncate in the same way.
    return sum / (2 * r + 1);
}

} // namespace

TEST(SmoothMask, PlanTable)
{
    struct Case {
        int smooth, ones, twos, threes;
    };
    for (const Case c : {Case{1, 1, 0, 0}, Case{2, 1, 0, 0}, Case{17, 9, 0, 0}, Case{20, 8, 1, 0},
                         Case{100, 8, 9, 8}}) {
        const SmoothPlan p = smoothPlan(c.smooth);
        EXPECT_EQ(p.ones, c.ones) << c.smooth;
        EXPECT_EQ(p.twos, c.twos) << c.smooth;
        EXPECT_EQ(p.threes, c.threes) << c.smooth;
        // The three counts weighted 1, 2 and 3 must add up to half the smooth value, rounded up.
        // For 100 that is 8 + 2 * 9 + 3 * 8 = 50; for 20 it is 8 + 2 * 1 = 10.
        EXPECT_EQ(p.ones + 2 * p.twos + 3 * p.threes, (c.smooth + 1) / 2) << c.smooth;
    }
}

TEST(SmoothMask, RankWindowMean)
{
    // 0, 0, 10, 10, 10, 10, 20, 20, 200; the median (rank 4) lies in bin 10, first rank 2.
    int hist[256] = {};
    hist[0] = 2;
    hist[10] = 4;
    hist[20] = 2;
    hist[200] = 1;
    // Ranks 3 to 5 all lie inside bin 10, which holds ranks 2 to 5, so the mean never leaves the
    // median's bin.
    EXPECT_EQ(rankWindowMean(2, 4, 10, hist, 1), 10);
    // A reach of 4 takes in all nine samples: 0 + 0 + 4 * 10 + 2 * 20 + 200 = 280, and 280 / 9
    // truncates to 31. The sum has to walk out of the median's bin in both directions and skip the
    // empty bins between.
    EXPECT_EQ(rankWindowMean(2, 4, 10, hist, 4), 31);
    // With a reach of 0 the mean is the median sample alone.
    EXPECT_EQ(rankWindowMean(2, 4, 10, hist, 0), 10);
}

TEST(SmoothMask, PassMatchesSortingReference)
{
    // The fixed seed makes the sequence the same on every run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    for (const int r : {1, 2, 3}) {
        const int w = 23;
        const int h = 17;
        // The frame of 4 samples on each side is wider than the largest radius, 3.
        const int f = 4;
        const int stride = w + 2 * f;
        std::vector<std::uint8_t> img(std::size_t(w) * h);
        // About three quarters of the samples are 0 or 255 and the rest are spread over the full
        // range. That gives windows with many ties and with large jumps between neighbouring
        // ranks.
        for (auto& v : img)
            v = std::uint8_t(rng() % 4 == 0 ? rng() % 256 : (rng() % 2) * 255);
        // The frame around the copied image stays zero while the reference clamps its coordinates.
        // Results at the border can therefore match only if the pass supplies the edge samples
        // itself instead of averaging these zeros.
        std::vector<std::uint8_t> in(std::size_t(stride) * (h + 2 * f)), out(in.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(img.begin() + std::ptrdiff_t(y) * w, w, in.begin() + std::ptrdiff_t(y + f) * stride + f);
        ASSERT_TRUE(trimmedMedianPass(w, h, r, r, f, in.data(), out.data()));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(int(out[std::size_t(y + f) * stride + x + f]), smoothReference(img, w, h, x, y, r))
                    << r << " " << x << " " << y;
    }
}

TEST(SmoothMask, IsolatedPixelGoesEdgeStaysAndUniformIsUntouched)
{
    DataChannel m({40, 30}, kTypeUInt8);
    const std::uint8_t full = 255;
    m.fillRect({20, 0, 40, 30}, &full); // a straight edge
    // The nine-sample window around any pixel near this one holds a single 255, at rank 8. Ranks 3
    // to 5 are all 0, so the pixel vanishes.
    m.fillRect({5, 5, 6, 6}, &full);    // an isolated pixel
    DataChannel out({40, 30}, kTypeUInt8);
    // Next to the straight edge, column 19 sees six zeros and three 255s, column 20 the reverse.
    // Ranks 3 to 5 fall on the majority in both cases, so neither column changes.
    ASSERT_TRUE(smoothMask(m, out, 1, m.rect()));
    std::vector<std::uint8_t> got(40 * 30), expect(40 * 30, 0);
    getData(out, out.rect(), got.data(), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            expect[std::size_t(y) * 40 + x] = 255;
    EXPECT_EQ(got, expect);

    DataChannel flat({70, 70}, kTypeUInt8);
    const std::uint8_t v = 90;
    flat.fillRect(flat.rect(), &v);
    // A strength of 100 runs the longest plan in the table, here in place. A mean of equal samples
    // is exact, so repeated passes must not let the value drift down from 90.
    ASSERT_TRUE(smoothMask(flat, flat, 100, flat.rect()));
    std::uint8_t u = 0;
    ASSERT_TRUE(flat.isUniform(&u));
    EXPECT_EQ(u, 90);

    // A patch of NaN in a float mask counts as clear.
    DataChannel nan({40, 30}, kTypeFloat);
    const float bad = std::numeric_limits<float>::quiet_NaN();
    // At 10 by 10 the patch is too large for one small pass to remove as noise, so its
    // disappearance shows that NaN itself is read as 0.
    nan.fillRect({10, 10, 20, 20}, &bad);
    ASSERT_TRUE(smoothMask(nan, nan, 1, nan.rect()));
    // Prefilled with 1 so that zeros can only come from the channel. A NaN left anywhere would
    // fail the comparison too, since NaN is not equal to itself.
    std::vector<float> cleared(40 * 30, 1.0f);
    getData(nan, nan.rect(), cleared.data(), 0);
    EXPECT_EQ(cleared, std::vector<float>(40 * 30, 0.0f));
}

TEST(SmoothMask, InPlaceAndWiderTypesFollowTheEightBitResult)
{
    std::mt19937 rng(3);
    const int w = 90;
    const int h = 70;
    std::vector<std::uint8_t> img(std::size_t(w) * h);
    // Columns 0 to 37 are 0 or 128, columns 46 and up are 255, and the jitter of 0 to 8 makes
    // columns 38 to 45 a ragged mix for the smoothing to work on.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img[std::size_t(y) * w + x] = std::uint8_t((x + (rng() % 9)) > 45 ? 255 : (rng() % 3 == 0 ? 128 : 0));
    DataChannel m8({w, h}, kTypeUInt8);
    setData(m8, m8.rect(), img.data(), 0);
    DataChannel ref({w, h}, kTypeUInt8);
    ASSERT_TRUE(smoothMask(m8, ref, 20, m8.rect()));
    std::vector<std::uint8_t> r8(img.size());
    getData(ref, ref.rect(), r8.data(), 0);
    // Guards the comparisons below: a smoothing that did nothing would otherwise pass them all.
    EXPECT_NE(r8, img);

    DataChannel same(m8);
    // Source and destination are the same channel here. Equality with the two-channel result
    // requires that no window reads samples already smoothed in the same run.
    ASSERT_TRUE(smoothMask(same, same, 20, same.rect()));
    std::vector<std::uint8_t> s8(img.size());
    getData(same, same.rect(), s8.data(), 0);
    EXPECT_EQ(s8, r8);

    // 0 / 128 / 255 scaled to 16-bit (x257) and float (/255): the same ranks, so
    // the same samples within the truncation of the 8-bit means (one per pass).
    DataChannel m16(m8, kTypeUInt16);
    ASSERT_TRUE(smoothMask(m16, m16, 20, m16.rect()));
    DataChannel mf(m8, kTypeFloat);
    ASSERT_TRUE(smoothMask(mf, mf, 20, mf.rect()));
    const double slack = smoothPlan(20).passes();
    std::vector<std::uint16_t> r16(img.size());
    getData(m16, m16.rect(), r16.data(), 0);
    std::vector<float> rf(img.size());
    getData(mf, mf.rect(), rf.data(), 0);
    for (std::size_t i = 0; i < img.size(); ++i) {
        // Dividing by 257 brings 16-bit samples back to 8-bit levels, as 255 * 257 = 65535, so the
        // slack is in 8-bit levels for both wider types.
        EXPECT_NEAR(r16[i] / 257.0, r8[i], slack) << i;
        EXPECT_NEAR(rf[i] * 255.0, r8[i], slack) << i;
        EXPECT_GE(rf[i], 0.0f);
        EXPECT_LE(rf[i], 1.0f);
    }
}
