// The adaptive key: likeness of a pixel to the keys, tiles far from any key
// kept whole, pixels equal to their local key removed, and the three passes
// against a model.
#include "masking/chromakey/AdaptiveKey.h"

#include "ChromaTestSupport.h"
#include "processing/PlaneBlur.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ChromaTest;
using Orvik::ns_ChromaKey::keyLikeness;
using Orvik::ns_ChromaKey::runAdaptiveAlpha;

namespace {
const Lab16 kGreen{40000, 20000, 45000};
const Lab16 kRed{30000, 50000, 40000};
} // namespace

TEST(AdaptiveKey, LikenessRamp)
{
    const auto p = kernelParams({kGreen}, 2, 20);
    const float h = p.highLevel;
    EXPECT_EQ(keyLikeness(p, kGreen.a, kGreen.b), 1.0f);
    EXPECT_EQ(keyLikeness(p, kGreen.a + h / 8.0f, kGreen.b), 1.0f);
    EXPECT_NEAR(keyLikeness(p, kGreen.a + h / 2.0f, kGreen.b), 0.5f, 1e-6);
    EXPECT_EQ(keyLikeness(p, kGreen.a + h * 6.0f / 7.0f + 1.0f, kGreen.b), 0.0f);
}

TEST(AdaptiveKey, WithoutAHighLevelOnlyTheExactKeyIsLike)
{
    const auto p = kernelParams({kGreen}, 0, 0);
    EXPECT_EQ(keyLikeness(p, kGreen.a, kGreen.b), 1.0f);
    EXPECT_EQ(keyLikeness(p, kGreen.a + 1.0f, kGreen.b), 0.0f);
    EXPECT_EQ(keyLikeness(p, kGreen.a, kGreen.b - 1.0f), 0.0f);
}

TEST(AdaptiveKey, KeyFreePixelsBesideTheKeyInOneTileAreKept)
{
    // 320 x 20: the blur radius is 4, so from x = 40 on no key weight
    // reaches, inside the same (mixed) tile as the key strip.
    const auto p = kernelParams({kGreen}, 2, 20);
    const PixelPlane lab = labPlane(320, 20, [](int x, int) { return x < 4 ? kGreen : kRed; });
    DataChannel alpha({320, 20}, kTypeFloat);
    ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr));
    ASSERT_FALSE(alpha.isTileUniform(alpha.tileNumber(0, 0)));
    const auto v = readAll<float>(alpha);
    EXPECT_EQ(v[std::size_t(10 * 320 + 1)], 0.0f);
    for (int x : {40, 63})
        EXPECT_EQ(v[std::size_t(10 * 320 + x)], 1.0f) << x;
}

TEST(AdaptiveKey, DriftingLuminanceStaysKeyAndIsRemoved)
{
    // A backdrop whose L drifts while A and B stay at the key: every pixel is
    // key-like, and equal to its local key where the blur leaves L alone.
    const auto p = kernelParams({kGreen}, 2, 20);
    const PixelPlane lab = labPlane(200, 100, [](int x, int) {
        return Lab16{std::uint16_t(20000 + x * 100), kGreen.a, kGreen.b};
    });
    DataChannel alpha({200, 100}, kTypeUInt8);
    Orvik::DataStorage::PixelPlane keys;
    ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr, 1.0, &keys));
    const auto k = readAll<std::uint16_t>(*keys.getChannel(kChAlpha));
    const auto v = readAll<std::uint8_t>(alpha);
    // Mid picture the blurred L equals the pixel's (a linear ramp), so alpha is 0.
    EXPECT_EQ(v[std::size_t(50 * 200 + 100)], 0);
    EXPECT_EQ(k[std::size_t(50 * 200 + 100)], 65535);
}

TEST(AdaptiveKey, FarTileIsUniformlyKept)
{
    const auto p = kernelParams({kGreen}, 2, 20);
    const PixelPlane lab = labPlane(640, 128, [](int x, int) { return x < 64 ? kGreen : kRed; });
    for (int type : {int(kTypeUInt8), int(kTypeUInt16), int(kTypeFloat)}) {
        DataChannel alpha({640, 128}, type);
        ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr));
        const int far = alpha.tileNumber(9, 1);
        ASSERT_TRUE(alpha.isTileUniform(far)) << type;
        const auto v = readAll<float>(DataChannel(alpha, kTypeFloat));
        EXPECT_EQ(v[std::size_t(100 * 640 + 600)], 1.0f) << type;
        // The key area itself is removed.
        EXPECT_EQ(v[10], 0.0f) << type;
    }
}

TEST(AdaptiveKey, CancelStops)
{
    const auto p = kernelParams({kGreen}, 2, 20);
    const PixelPlane lab = labPlane(64, 64, [](int, int) { return kGreen; });
    DataChannel alpha({64, 64}, kTypeUInt8);
    ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(runAdaptiveAlpha(p, lab, alpha, &progress));
}

TEST(AdaptiveKey, TheLocalKeyIsTakenWithinAFifthOfTheShortSide)
{
    // Two fully key-like shades (A off the key by -h/8 and +h/8) meet at
    // x = 100 of a 200 x 20 backdrop. The blur spans 20 / 5 = 4 pixels, so
    // ten columns from the seam the local key is the pixel's own shade.
    const auto p = kernelParams({kGreen}, 0, 20);
    const float d = p.highLevel / 8.0f;
    const PixelPlane lab = labPlane(200, 20, [&](int x, int) {
        return Lab16{kGreen.l, std::uint16_t(float(kGreen.a) + (x < 100 ? -d : d)), kGreen.b};
    });
    DataChannel alpha({200, 20}, kTypeUInt8);
    ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr));
    const auto v = readAll<std::uint8_t>(alpha);
    for (const int x : {89, 110})
        EXPECT_LE(v[std::size_t(10 * 200 + x)], 3) << x;
}

TEST(AdaptiveKey, NearTheBackdropAPixelIsMeasuredAgainstTheBackdropsColour)
{
    // Left the key itself, right a colour too far from it to count as key
    // (0.95 of the high level in A) yet inside the alpha ramp once weighted
    // by 0.8. Only key-like pixels make the local key, so next to the
    // backdrop it is the key's colour.
    const auto p = kernelParams({kGreen}, 0, 20);
    const float off = 0.95f * p.highLevel;
    const PixelPlane lab = labPlane(200, 20, [&](int x, int) {
        return x < 100 ? kGreen : Lab16{kGreen.l, std::uint16_t(float(kGreen.a) + off), kGreen.b};
    });
    DataChannel alpha({200, 20}, kTypeUInt8);
    ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr));
    const double da = std::uint16_t(float(kGreen.a) + off) - double(kGreen.a);
    const double want = 255.0 * std::sqrt(0.8 * da * da) / p.highLevel;
    const auto v = readAll<std::uint8_t>(alpha);
    for (const int x : {101, 104})
        EXPECT_NEAR(v[std::size_t(10 * 200 + x)], want, 1.0) << x;
}

TEST(AdaptiveKey, EqualsTheThreePassModel)
{
    // A lit two-key backdrop with drifting L behind a soft-edged object,
    // measured by the passes written out: likeness from A and B, the
    // likeness-weighted blur over a fifth of the short side, then each pixel
    // against its local key with L weighted in.
    const auto p = kernelParams({kGreen, kRed}, 3, 30);
    const int w = 150, h = 90;
    const PixelPlane lab = labPlane(w, h, [](int x, int y) {
        const int dx = x - 100, dy = y - 45;
        const double r = std::sqrt(double(dx * dx + dy * dy));
        const double o = std::clamp((30.0 - r) / 6.0, 0.0, 1.0); // object coverage
        const Lab16 back = y < 45 ? kGreen : kRed;
        const double l = back.l + x * 40.0 - y * 25.0, a = back.a + (x % 7) * 90.0, b = back.b - (y % 5) * 120.0;
        const Lab16 obj{52000, 36000, 26000};
        return Lab16{std::uint16_t(o * obj.l + (1 - o) * l + 0.5), std::uint16_t(o * obj.a + (1 - o) * a + 0.5),
                     std::uint16_t(o * obj.b + (1 - o) * b + 0.5)};
    });
    DataChannel alpha({w, h}, kTypeUInt16);
    ASSERT_TRUE(runAdaptiveAlpha(p, lab, alpha, nullptr));

    const auto a = readAll<std::uint16_t>(*lab.getChannel(kChA)), b = readAll<std::uint16_t>(*lab.getChannel(kChB));
    std::vector<std::uint16_t> like(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        double best = 1e30;
        for (const Lab16& k : {kGreen, kRed})
            best = std::min(best, std::pow(a[i] - double(k.a), 2) + std::pow(b[i] - double(k.b), 2));
        const double f = std::min(1.0, std::sqrt(best) / p.highLevel);
        like[i] = std::uint16_t(std::clamp((0.5 - f) * 1.4 + 0.5, 0.0, 1.0) * 65535.0 + 0.5);
    }
    DataChannel likeness({w, h}, kTypeUInt16);
    writeAll(likeness, like);
    PixelPlane keys(lab);
    keys.setChannel(kChAlpha, likeness);
    blurPlane(keys, keys, float(std::min(w, h)) / 5.0f, nullptr, false, true);

    const auto l = readAll<std::uint16_t>(*lab.getChannel(kChL));
    const auto kl = readAll<std::uint16_t>(*keys.getChannel(kChL)), ka = readAll<std::uint16_t>(*keys.getChannel(kChA)),
               kb = readAll<std::uint16_t>(*keys.getChannel(kChB)), kk = readAll<std::uint16_t>(*keys.getChannel(kChAlpha));
    const auto got = readAll<std::uint16_t>(alpha);
    int partial = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        double t = 1.0;
        if (kk[i] / 65535.0 >= 1e-4) {
            const double dl = double(l[i]) - kl[i], da = double(a[i]) - ka[i], db = double(b[i]) - kb[i];
            const double d = std::sqrt((dl * dl / 6.5025 + da * da + db * db) * 0.8);
            t = std::clamp((d - p.lowLevel) / (p.highLevel - p.lowLevel), 0.0, 1.0);
        }
        partial += t > 0.05 && t < 0.95 ? 1 : 0;
        ASSERT_NEAR(got[i], t * 65535.0, 2.0) << i % w << "," << i / w;
    }
    EXPECT_GT(partial, 100); // the ramp is exercised, not only its ends
}

TEST(AdaptiveKey, RefusesMismatchedInput)
{
    const auto p = kernelParams({kGreen}, 2, 20);
    const PixelPlane lab = labPlane(8, 8, [](int, int) { return kGreen; });
    DataChannel wide({9, 8}, kTypeUInt8), doubles({8, 8}, kTypeDouble);
    EXPECT_FALSE(runAdaptiveAlpha(p, lab, wide, nullptr));
    EXPECT_FALSE(runAdaptiveAlpha(p, lab, doubles, nullptr));
    double v = 1.0;
    EXPECT_TRUE(doubles.isUniform(&v));
    EXPECT_EQ(v, 0.0);
}
