// Band and mix together on a body with fine hairs over a flat background:
// every seed is background, so the estimate is the background and each
// pixel becomes (1 - w) * mask + w * t with t = min(1, alpha * D / 50),
// through the passes alone and through the calculation thread.
#include "masking/refine/EdgeBand.h"
#include "masking/refine/EdgeMix.h"
#include "masking/refine/RefineThread.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/HairScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;

// Refines a synthetic hair scene and compares the output with a closed formula, first by calling
// the band and mix passes directly, then through calcThread. The image is 16-bit Lab with two flat
// channels, so only the middle one carries coverage, and the mask is a hard cut of that coverage.
// The band is made from the mask and then weighs the mix; the tests read a band back to predict
// each pixel. On the thread path all inputs are set before start and the result is read after
// waitForEnd.
TEST(RefineQuality, HairsOverFlatBackgroundFollowTheirCoverage)
{
    const int w = HairScene::kWidth;
    const int h = HairScene::kHeight;
    const ChannelSet lab((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2)));
    const std::uint16_t backL = HairScene::kBackL, backA = HairScene::kBackA, backB = HairScene::kBackB;
    std::vector<double> alpha(std::size_t(w) * h, 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = HairScene::coverage(x, y);
    PixelPlane full(lab, kTypeUInt16, {w, h});
    full.getWritableChannel(kChL)->fillRect(full.rect(), &backL);
    full.getWritableChannel(kChL + 2)->fillRect(full.rect(), &backB);
    std::vector<std::uint16_t> a(alpha.size());
    std::vector<std::uint8_t> m(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        a[i] = HairScene::labA(alpha[i]);
        // A hair of coverage 0.2 starts at 0 in the mask, so a value above 0 there can only come
        // from the mix.
        m[i] = alpha[i] >= 0.5 ? 255 : 0;
    }
    setData(*full.getWritableChannel(kChL + 1), full.rect(), a.data(), 0);
    DataChannel mask({w, h}, kTypeUInt8);
    setData(mask, mask.rect(), m.data(), 0);

    DataChannel band({w, h}, kTypeUInt16), strokes({w, h}, kTypeUInt16), out({w, h}, kTypeUInt8);
    ASSERT_TRUE(makeRadiusMap(mask, band, 40));
    // The closing 0 and 50 match the ramp expected below: it starts at distance 0 and is full at
    // 50.
    ASSERT_TRUE(makeRadiusMix<std::uint8_t>(full, 1, full, mask, band, strokes, out, 0, 50));

    std::vector<std::uint16_t> b(alpha.size());
    getData(band, band.rect(), b.data(), 0);
    std::vector<std::uint8_t> got(alpha.size());
    getData(out, out.rect(), got.data(), 0);
    int worst = 0;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const double wgt = b[i] / 65535.0;
        // 257 turns 16-bit steps into 8-bit ones (65535 / 255). The other channels equal the
        // background, so this difference is the whole distance: 6425 / 257 = 25, and 25 / 50 gives
        // t = 0.5.
        const double t = std::min(1.0, std::max(0.0, (a[i] - double(backA)) / 257.0 / 50.0));
        const double expect = (1.0 - wgt) * m[i] + wgt * t * 255.0;
        // Rounded before the comparison, so a deviation just under 1.5 levels still passes as 1.
        worst = std::max(worst, int(std::lround(std::abs(got[i] - expect))));
    }
    EXPECT_LE(worst, 1);
    // Inside the band the hairs take their own coverage: a 0.2 hair is no longer 0.
    const std::size_t hair = std::size_t(0) * w + 410; // row 0: coverage 0.2
    // The mask is 0 at this pixel, so the (1 - w) * mask term drops out.
    EXPECT_NEAR(got[hair], std::lround(HairScene::target(0.2) * 255.0 * b[hair] / 65535.0), 1);
    // Needed beside the tolerance of 1, which would accept 0 if the expected value were 1.
    EXPECT_GT(got[hair], 0);
}

namespace {

// The hair scene as a 16-bit Lab image with its coverage and the mask
// alpha >= 0.5.
struct HairPlanes {
    static constexpr int w = HairScene::kWidth;
    static constexpr int h = HairScene::kHeight;
    // Parentheses select the count-and-value constructor; braces would make a list of two
    // elements.
    std::vector<double> alpha = std::vector<double>(std::size_t(w) * h, 0.0);
    PixelPlane image{ChannelSet((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2))), kTypeUInt16, {w, h}};
    DataChannel mask{{w, h}, kTypeUInt8};

    HairPlanes()
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[std::size_t(y) * w + x] = HairScene::coverage(x, y);
        const std::uint16_t backL = HairScene::kBackL, backB = HairScene::kBackB;
        image.getWritableChannel(kChL)->fillRect(image.rect(), &backL);
        image.getWritableChannel(kChL + 2)->fillRect(image.rect(), &backB);
        std::vector<std::uint16_t> a(alpha.size());
        std::vector<std::uint8_t> m(alpha.size());
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            a[i] = HairScene::labA(alpha[i]);
            m[i] = alpha[i] >= 0.5 ? 255 : 0;
        }
        setData(*image.getWritableChannel(kChL + 1), image.rect(), a.data(), 0);
        setData(mask, mask.rect(), m.data(), 0);
    }
    double target(std::size_t i) const { return HairScene::target(alpha[i]); }
};

// Runs one calculation to its end and returns the alpha row by row. The marks carry the record's
// own strokeVersion, so both name the same state. Without a result the vector stays zero-filled at
// full size, which keeps the callers' indexing valid.
std::vector<std::uint8_t> refinedByThread(const HairPlanes& s, const calcParams& p, const DataChannel& blue)
{
    Orvik::ns_RefineEdge::calcThread t;
    t.setSourceImage(s.image);
    t.setSourceAlpha(s.mask);
    t.setMarks(DataChannel(), blue, p.strokeVersion);
    t.request(p);
    t.start();
    t.waitForEnd();
    // Not an ASSERT, since a fatal gtest assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(t.hasResult());
    std::vector<std::uint8_t> got(s.alpha.size());
    if (t.hasResult())
        getData(t.resultAlpha(), t.resultAlpha().rect(), got.data(), 0);
    return got;
}

} // namespace

TEST(RefineQuality, TheThreadRefinesHairsByTheirCoverage)
{
    const HairPlanes s;
    std::vector<std::uint8_t> m(s.alpha.size());
    getData(s.mask, s.mask.rect(), m.data(), 0);

    // EdgeRadius 40, no marks: the band weighs the mix.
    calcParams p;
    p.edgeRadius = 40;
    const std::vector<std::uint8_t> got = refinedByThread(s, p, DataChannel());
    DataChannel band({s.w, s.h}, kTypeUInt16);
    // Must use the same radius as p.edgeRadius, or the predicted weights no longer belong to the
    // thread's result.
    ASSERT_TRUE(makeRadiusMap(s.mask, band, 40));
    std::vector<std::uint16_t> b(s.alpha.size());
    getData(band, band.rect(), b.data(), 0);
    double worst = 0.0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double wgt = b[i] / 65535.0;
        const double expect = (1.0 - wgt) * m[i] / 255.0 + wgt * s.target(i);
        worst = std::max(worst, std::abs(got[i] / 255.0 - expect));
    }
    EXPECT_LE(worst, 1.0 / 255.0 + 1e-9);

    // A full blue mark over the hairs and no radius: the hairs take their
    // coverage, within what D above 50 and the 8-bit rounding allow.
    DataChannel blue({s.w, s.h}, kTypeUInt8);
    const std::uint8_t full = 255;
    blue.fillRect({380, 0, 450, s.h}, &full);
    calcParams marked;
    // The radius stays at its default, so the marks alone give this run something to do.
    marked.noStrokes = 0;
    marked.strokeVersion = 1;
    const std::vector<std::uint8_t> hairs = refinedByThread(s, marked, blue);
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < hairs.size(); ++i)
        if (s.alpha[i] > 0.0 && s.alpha[i] < 1.0) {
            sum += std::abs(hairs[i] / 255.0 - s.alpha[i]);
            ++count;
        }
    // Guards the division below and proves that partly covered pixels were compared.
    ASSERT_GT(count, 0);
    // The ramp min(1, alpha * D / 50) strays furthest from alpha where it first reaches 1, at
    // alpha = 50 / D, by 1 - 50 / D. With D = 100, for example, alpha 0.5 becomes 1, an error of
    // 0.5. The last term allows one 8-bit step.
    EXPECT_LE(sum / count, (1.0 - 50.0 / HairScene::kDistance) + 1.0 / 255.0);
}
