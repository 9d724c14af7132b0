// The 8-bit Magic Brush combine against the per-pixel form it replaced, on
// random masks, coverage and colours over several tiles: every mode, a
// bounds rectangle that cuts tiles at odd places, tiles without coverage,
// values at both ends of their range, and source tiles that are (and are
// not) the stroke-start tiles.
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/brush/SampleValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using Orvik::IRect;
using Orvik::ISize;
using Orvik::MagicCombine;
using namespace Orvik::DataStorage;

namespace {

// Against tiles of 64 by 64, 150 by 131 gives two whole columns plus one of 22 pixels, and two
// whole rows plus one of 3, so partial tiles at the right and bottom edges take part too.
constexpr int kCombineW = 150, kCombineH = 131;

// Copies an 8-bit channel into one row-major vector without gaps, so sample (x, y) sits at y *
// width + x, the index the reference loop uses. The channel must be kTypeUInt8, as the buffer has
// one byte per sample.
std::vector<std::uint8_t> combineBytes(const DataChannel& ch)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

// Gives 0 and 255 about one time in six each, and otherwise bits 8 to 15 of the same draw. Plain
// uniform bytes would seldom reach the cases that branch: a new alpha of zero, and a candidate
// equal to its base.
std::uint8_t extreme8(std::mt19937& rng)
{
    const std::uint32_t p = rng();
    return p % 6 == 0 ? 0 : p % 6 == 1 ? 255 : std::uint8_t(p >> 8);
}

} // namespace

TEST(MagicCombineKernel, EightBitMatchesThePerPixelForm)
{
    // The fixed seed makes a failing round repeatable. Adding or removing a draw changes the data
    // of whatever is drawn after it.
    std::mt19937 rng(59);
    const ISize size{kCombineW, kCombineH};
    const std::size_t n = std::size_t(kCombineW) * kCombineH;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::uint8_t> base(n), cand(n);
        std::vector<std::uint16_t> cov(n);
        std::vector<std::uint8_t> baseRgb[3], srcRgb[3];
        for (auto& v : baseRgb)
            v.resize(n);
        for (auto& v : srcRgb)
            v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int x = int(i % kCombineW), y = int(i / kCombineW);
            base[i] = extreme8(rng);
            cand[i] = extreme8(rng);
            // One draw picks both the kind of coverage and its value: a fifth zero, a fifth full,
            // the rest bits 7 to 22. The forced zero needs x < 64 and y < 64 together, which is
            // the top-left 64 by 64 block.
            const std::uint32_t p = rng();
            // The first tile column has no coverage at all.
            cov[i] = x < 64 && y < 64 ? 0 : p % 5 == 0 ? 0 : p % 5 == 1 ? 65535 : std::uint16_t(p >> 7);
            for (int k = 0; k < 3; ++k) {
                baseRgb[k][i] = extreme8(rng);
                srcRgb[k][i] = extreme8(rng);
            }
        }
        DataChannel baseMask(size, kTypeUInt8), candidate(size, kTypeUInt8), coverage(size, kTypeUInt16);
        setData(baseMask, baseMask.rect(), base.data(), 0);
        setData(candidate, candidate.rect(), cand.data(), 0);
        setData(coverage, coverage.rect(), cov.data(), 0);
        static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, kTypeUInt8);
        PixelPlane baseImage(format.getChannels(), kTypeUInt8, size);
        for (int k = 0; k < 3; ++k)
            setData(*baseImage.getWritableChannel(ids[k]), baseImage.rect(), baseRgb[k].data(), 0);
        PixelPlane source = baseImage;
        // Odd rounds share every source tile with the start image.
        if (round % 2 == 0)
            for (int k = 0; k < 3; ++k)
                setData(*source.getWritableChannel(ids[k]), source.rect(), srcRgb[k].data(), 0);
        // The mode repeats after three rounds and the choice of source after two, so six rounds
        // pair each mode with both kinds of source, and twelve rounds do that twice with fresh
        // data.
        const int mode = 1 + round % 3;
        // Left falls in 0..39, top in 0..29, right in 121..150 and bottom in 112..131, with right
        // and bottom exclusive. The rectangle is therefore never empty and always crosses the tile
        // edges at x = 64 and y = 64.
        const IRect bounds(int(rng() % 40), int(rng() % 30), kCombineW - int(rng() % 30), kCombineH - int(rng() % 20));

        // The working copies start equal to the stroke-start data, as do w and out below, so
        // samples outside the bounds or skipped by the mode must come out exactly as they went in.
        DataChannel working = baseMask;
        PixelPlane workingImage = baseImage;
        MagicCombine(coverage, baseMask, candidate, working, baseImage, source, workingImage, mode).run(bounds);

        // The per-pixel form.
        std::vector<std::uint8_t> w = base;
        std::vector<std::uint8_t> out[3] = {baseRgb[0], baseRgb[1], baseRgb[2]};
        // With source equal to start colour B, the mix (a0·B + (a1·B − a0·B)·f) / t reduces to B.
        // Odd rounds therefore expect the start colours untouched, while the mask still moves.
        const bool mixes = round % 2 == 0;
        for (int y = bounds.top; y < bounds.bottom; ++y)
            for (int x = bounds.left; x < bounds.right; ++x) {
                const std::size_t i = std::size_t(y) * kCombineW + std::size_t(x);
                if (cov[i] == 0)
                    continue;
                // The comparisons are strict, so an equal candidate skips the colours as well as
                // the mask. Without the skip, base = candidate would still pull the colour from
                // start towards source by f. Calculate has no such gate.
                if ((mode == Orvik::kMagicClean && !(cand[i] < base[i])) ||
                    (mode == Orvik::kMagicRepair && !(cand[i] > base[i])))
                    continue;
                // The result is compared exactly, so the reference stays in single precision and
                // keeps this order of operations. For base 51, candidate 255 and coverage 32768:
                // a0 = 0.2, a1 = 1, f is about 0.5, t about 0.6, and the mask becomes 153.
                const float a0 = float(base[i]) / 255.0f, a1 = float(cand[i]) / 255.0f;
                const float f = float(cov[i]) / 65535.0f;
                const float t = a0 + (a1 - a0) * f;
                w[i] = Orvik::BrushDetail::storeSample<std::uint8_t>(t * 255.0f);
                // t is the divisor of the colour mix. It is zero when base and candidate are both
                // 0, or when full coverage meets candidate 0; the start colour then stays.
                if (t == 0.0f || !mixes)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    // Colours are mixed premultiplied and divided by the new alpha. With a0 = 0.2,
                    // a1 = 1, f = 0.5, start 100 and source 200: (20 + (200 − 20) · 0.5) / 0.6 =
                    // 183.3.
                    const float base0 = float(baseRgb[k][i]), src = float(srcRgb[k][i]);
                    out[k][i] = Orvik::BrushDetail::storeSample<std::uint8_t>(
                        (a0 * base0 + (a1 * src - a0 * base0) * f) / t);
                }
            }
        // The whole image is compared, not just the bounds, so a write outside the rectangle fails
        // as well.
        ASSERT_EQ(combineBytes(working), w);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(combineBytes(*workingImage.getChannel(ids[k])), out[k]) << k;
    }
}

TEST(MagicCombineKernel, WideMasksMoveTowardsTheCandidateByCoverage)
{
    // A row of coverage 0, a quarter, a half and full over a mask at 20 %
    // with a candidate at 100 %: the mask moves that share of the way.
    const ISize size{4, 1};
    const std::vector<std::uint16_t> cov{0, 16384, 32768, 65535};
    const double share[] = {0.0, 16384.0 / 65535.0, 32768.0 / 65535.0, 1.0};
    for (const int type : {int(kTypeUInt16), int(kTypeFloat)}) {
        SCOPED_TRACE(type);
        const double full = type == kTypeUInt16 ? 65535.0 : 1.0;
        DataChannel coverage(size, kTypeUInt16);
        setData(coverage, coverage.rect(), cov.data(), 0);
        DataChannel baseMask(size, type), candidate(size, type);
        std::vector<float> fifth(4, 0.2f), one(4, 1.0f);
        // 13107 is exactly a fifth of 65535, so the 16-bit mask starts at 0.2 without rounding
        // error.
        std::vector<std::uint16_t> fifth16(4, 13107), one16(4, 65535);
        if (type == kTypeUInt16) {
            setData(baseMask, baseMask.rect(), fifth16.data(), 0);
            setData(candidate, candidate.rect(), one16.data(), 0);
        } else {
            setData(baseMask, baseMask.rect(), fifth.data(), 0);
            setData(candidate, candidate.rect(), one.data(), 0);
        }
        static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, type);
        PixelPlane baseImage(format.getChannels(), type, size);
        // Source and start image are the same here and the colours are not checked; only the mask
        // matters. Calculate is used because it applies whichever way the candidate lies.
        PixelPlane source = baseImage;
        DataChannel working = baseMask;
        PixelPlane workingImage = baseImage;
        MagicCombine(coverage, baseMask, candidate, working, baseImage, source, workingImage, Orvik::kMagicCalculate)
            .run(IRect(0, 0, 4, 1));
        std::vector<float> got(4);
        // Converting to float first puts both depths on one 0..1 scale. The expected row is about
        // 0.2, 0.4, 0.6 and 1.0.
        getData(DataChannel(working, kTypeFloat), working.rect(), got.data(), 0);
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(got[std::size_t(x)], 0.2 + 0.8 * share[x], 2.0 / full + 1e-6) << x;
    }
}

TEST(MagicCombineKernel, WideColoursMixByTheirMasksShare)
{
    // The colour under a moved mask is the blend of start and source
    // colours weighted by each one's alpha: a0·B·(1−f) + a1·S·f over the new
    // alpha. Masks at 20 % and 100 %, start colour 0.8, source 0.1.
    const ISize size{4, 1};
    const std::vector<std::uint16_t> cov{0, 16384, 32768, 65535};
    const struct {
        int mask, colour;
    } cases[] = {{kTypeUInt16, kTypeUInt16},
                 {kTypeFloat, kTypeFloat},
                 {kTypeUInt8, kTypeUInt16},
                 {kTypeUInt8, kTypeFloat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.colour);
        // Writes the value as float and lets the channel conversion bring it to the wanted depth,
        // so one 0..1 number serves 8-bit, 16-bit and float channels.
        auto filled = [&](int type, float v) {
            DataChannel ch(size, type);
            const std::vector<float> values(4, v);
            DataChannel asFloat(size, kTypeFloat);
            setData(asFloat, asFloat.rect(), values.data(), 0);
            ch = DataChannel(asFloat, type);
            return ch;
        };
        DataChannel coverage(size, kTypeUInt16);
        setData(coverage, coverage.rect(), cov.data(), 0);
        const DataChannel baseMask = filled(c.mask, 0.2f), candidate = filled(c.mask, 1.0f);
        static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, c.colour);
        PixelPlane baseImage(format.getChannels(), c.colour, size);
        for (int k = 0; k < 3; ++k)
            *baseImage.getWritableChannel(ids[k]) = filled(c.colour, 0.8f);
        PixelPlane source = baseImage;
        for (int k = 0; k < 3; ++k)
            *source.getWritableChannel(ids[k]) = filled(c.colour, 0.1f);
        DataChannel working = baseMask;
        PixelPlane workingImage = baseImage;
        MagicCombine(coverage, baseMask, candidate, working, baseImage, source, workingImage,
                     Orvik::kMagicCalculate)
            .run(IRect(0, 0, 4, 1));

        // The start alpha as stored, per mask depth: 0.2 is exactly 51 of 255 and 13107 of 65535,
        // and in float it is the nearest single-precision value.
        const double a0 = double(c.mask == kTypeUInt8    ? 51 / 255.0
                                 : c.mask == kTypeUInt16 ? 13107 / 65535.0
                                                         : 0.2f);
        const double tol = c.colour == kTypeUInt16 ? 1.5 / 65535 : 1e-5;
        std::vector<float> mask(4);
        getData(DataChannel(working, kTypeFloat), working.rect(), mask.data(), 0);
        // For integer masks, slightly more than half a step: enough for rounding to nearest, too
        // little for a result one step off.
        const double maskTol = c.mask == kTypeUInt8 ? 0.6 / 255 : c.mask == kTypeUInt16 ? 0.6 / 65535 : 1e-6;
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(mask[std::size_t(x)], a0 + (1 - a0) * cov[std::size_t(x)] / 65535.0, maskTol)
                << "mask x " << x;
        for (int k = 0; k < 3; ++k) {
            std::vector<float> got(4);
            getData(DataChannel(*workingImage.getChannel(ids[k]), kTypeFloat), workingImage.rect(),
                    got.data(), 0);
            for (int x = 0; x < 4; ++x) {
                const double f = cov[std::size_t(x)] / 65535.0;
                // The expectation has to start from the stored colour. In 16 bits 0.8 is exactly
                // 52428, but 0.1 falls at 6553.5 and is stored as 6554.
                const double b = c.colour == kTypeUInt16 ? std::round(0.8 * 65535) / 65535 : double(0.8f);
                const double s = c.colour == kTypeUInt16 ? std::round(0.1 * 65535) / 65535 : double(0.1f);
                // At x = 2, f is about 0.5: (0.2 · 0.8 · 0.5 + 0.1 · 0.5) / (0.1 + 0.5) = 0.217,
                // far nearer the source than an even mix of 0.45, because the source carries five
                // times the alpha. The divisor is the unrounded new alpha, not the stored mask.
                const double want = x == 0 ? b : (a0 * b * (1 - f) + 1.0 * s * f) / (a0 * (1 - f) + 1.0 * f);
                EXPECT_NEAR(got[std::size_t(x)], want, tol) << "channel " << k << " x " << x;
            }
        }
    }
}

TEST(MagicCombineKernel, WideEqualCandidateLeavesMaskAndColours)
{
    // Clean only lowers the mask and Repair only raises it: a candidate equal
    // to the mask (0.5) under full coverage changes neither the mask nor the
    // start colour 0.8, whatever the source colour (0.1).
    const ISize size{4, 1};
    // Calculate is left out because it would apply here: with equal masks and full coverage its
    // mix gives the source colour 0.1.
    for (const int mode : {int(Orvik::kMagicClean), int(Orvik::kMagicRepair)})
        for (const int type : {int(kTypeUInt16), int(kTypeFloat)}) {
            SCOPED_TRACE(testing::Message() << mode << " " << type);
            auto filled = [&](float v) {
                DataChannel asFloat(size, kTypeFloat);
                const std::vector<float> values(4, v);
                setData(asFloat, asFloat.rect(), values.data(), 0);
                return DataChannel(asFloat, type);
            };
            DataChannel coverage(size, kTypeUInt16);
            const std::uint16_t full = 65535;
            coverage.fillRect(coverage.rect(), &full);
            // Both come from the same conversion of 0.5, so they are equal sample for sample even
            // in 16 bits, where 0.5 falls between two steps.
            const DataChannel baseMask = filled(0.5f), candidate = filled(0.5f);
            static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
            const PixelFormat format(ids, type);
            PixelPlane baseImage(format.getChannels(), type, size), source(format.getChannels(), type, size);
            for (int k = 0; k < 3; ++k) {
                *baseImage.getWritableChannel(ids[k]) = filled(0.8f);
                *source.getWritableChannel(ids[k]) = filled(0.1f);
            }
            DataChannel working = baseMask;
            PixelPlane workingImage = baseImage;
            MagicCombine(coverage, baseMask, candidate, working, baseImage, source, workingImage, mode)
                .run(IRect(0, 0, 4, 1));
            std::vector<float> got(4);
            getData(DataChannel(working, kTypeFloat), working.rect(), got.data(), 0);
            for (int x = 0; x < 4; ++x)
                EXPECT_NEAR(got[std::size_t(x)], 0.5, 1.0 / 65535) << "mask x " << x;
            getData(DataChannel(*workingImage.getChannel(kChGreen), kTypeFloat), workingImage.rect(), got.data(), 0);
            for (int x = 0; x < 4; ++x)
                EXPECT_NEAR(got[std::size_t(x)], 0.8, 1.0 / 65535) << "colour x " << x;
        }
}
