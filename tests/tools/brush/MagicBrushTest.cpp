// The Magic Brush's candidate mask for Clean, Repair and Calculate, the
// per-colour parameters, alpha power, Lab mode, the Keep = Drop pair,
// foreground recovery, and the combine step into the working mask.
#include "tools/brush/MagicColours.h"
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include "color/ColorXForm.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QColor>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

const int kMagicRgbIds[] = {kChRed, kChGreen, kChBlue, -1};
constexpr std::uint32_t kMagicRgbSet = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue);

using Rgb = std::array<std::uint8_t, 3>;

PixelPlane magicImage(const std::vector<Rgb>& pixels)
{
    PixelPlane plane(ChannelSet(kMagicRgbSet), kTypeUInt8, {int(pixels.size()), 1});
    tSetData(plane, IRect(0, 0, int(pixels.size()), 1), pixels.data(), 0, PixelFormat(kMagicRgbIds, kTypeUInt8));
    return plane;
}

std::vector<Rgb> magicPixels(const PixelPlane& plane)
{
    std::vector<Rgb> out(std::size_t(plane.width()));
    tGetData(plane, IRect(0, 0, plane.width(), 1), out.data(), 0, PixelFormat(kMagicRgbIds, kTypeUInt8));
    return out;
}

MagicColour rgbColour(float r, float g, float b, int trans = 0, int weight = 100)
{
    return {{r, g, b}, trans, weight};
}

// The 8-bit candidate of every pixel, starting from a full candidate.
std::vector<int> candidates(MagicModel& model, const MagicParams& params, const std::vector<MagicColour>& keep,
                            const std::vector<MagicColour>& drop, const std::vector<Rgb>& pixels)
{
    PixelPlane image = magicImage(pixels);
    DataChannel candidate(image.size(), kTypeUInt8);
    candidate.fillRectMax(candidate.rect());
    model.prepare(params, keep, drop, nullptr, image);
    model.computeTile(image.rect(), image, candidate);
    std::vector<std::uint8_t> v(pixels.size());
    getData(candidate, candidate.rect(), v.data(), 0);
    return {v.begin(), v.end()};
}

// Grey pixels at the given distances (along red) from (100, 100, 100).
std::vector<Rgb> atDistances(const std::vector<int>& d)
{
    std::vector<Rgb> out;
    for (int x : d)
        out.push_back({std::uint8_t(100 + x), 100, 100});
    return out;
}

MagicParams magicParams(int mode, int threshold = 10, int transition = 90)
{
    MagicParams p;
    p.mode = mode;
    p.threshold = threshold;
    p.transition = transition;
    return p;
}

} // namespace

TEST(MagicBrush, EffectiveMode)
{
    struct Case {
        int mode, keep, drop, expected;
    };
    for (const Case c : {Case{3, 1, 1, 3}, Case{3, 0, 1, 1}, Case{3, 1, 0, 2}, Case{3, 0, 0, 0}, Case{1, 1, 0, 0},
                         Case{1, 0, 2, 1}, Case{2, 0, 1, 0}, Case{2, 2, 0, 2}, Case{7, 1, 1, 0}})
        EXPECT_EQ(magicEffectiveMode(c.mode, c.keep, c.drop), c.expected) << c.mode << c.keep << c.drop;
}

TEST(MagicBrush, CandidateByModeAndParameters)
{
    const MagicColour grey = rgbColour(100, 100, 100);
    const MagicColour black = rgbColour(0, 0, 0), white = rgbColour(255, 255, 255);
    MagicParams power = magicParams(1);
    power.alphaPower = 50;
    MagicParams weighted = magicParams(2);
    weighted.useWeight = true;
    struct Case {
        const char* name;
        MagicParams params;
        std::vector<MagicColour> keep, drop;
        std::vector<Rgb> pixels;
        std::vector<int> expected;
    };
    const std::vector<Rgb> ramp = atDistances({0, 10, 30, 50, 90, 120});
    const std::vector<Case> cases = {
        {"clean", magicParams(1), {}, {grey}, ramp, {0, 0, 64, 128, 255, 255}},
        {"repair", magicParams(2), {grey}, {}, ramp, {255, 255, 191, 128, 0, 0}},
        {"calculate with drops only is clean", magicParams(3), {}, {grey}, ramp, {0, 0, 64, 128, 255, 255}},
        {"calculate with keeps only is repair", magicParams(3), {grey}, {}, ramp, {255, 255, 191, 128, 0, 0}},
        {"calculate between black and white",
         magicParams(3),
         {white},
         {black},
         {{0, 0, 0}, {128, 128, 128}, {250, 250, 250}, {255, 255, 255}},
         {0, 128, 255, 255}},
        {"alpha power 50 turns 0.25 into 0.5", power, {}, {grey}, atDistances({30}), {128}},
        {"equal threshold and transition make steps", magicParams(1, 50, 50), {}, {grey}, atDistances({49, 51}),
         {0, 255}},
        {"repair step", magicParams(2, 50, 50), {grey}, {}, atDistances({49, 51}), {255, 0}},
        {"out-of-range values stay finite", magicParams(1, 120, -5), {}, {grey}, atDistances({0, 50}), {255, 255}},
        // trans 5 is raised to threshold + 10 = 20: distance 15 lies halfway.
        {"weights raise trans", weighted, {rgbColour(100, 100, 100, 5, 100)}, {}, atDistances({15}), {128}},
        // Weights 40 and 80 become 0.5 and 1.
        {"weights normalised",
         weighted,
         {rgbColour(100, 100, 100, 90, 40), rgbColour(200, 200, 200, 90, 80)},
         {},
         {{100, 100, 100}, {200, 200, 200}},
         {128, 255}},
        // A Keep colour equal to a Drop colour is skipped, not divided by.
        {"keep equal to drop", magicParams(3), {grey}, {grey}, atDistances({0, 50}), {255, 255}},
        {"keep equal to drop beside a real pair",
         magicParams(3),
         {black, white},
         {black},
         {{0, 0, 0}, {128, 128, 128}},
         {0, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MagicModel model;
        const std::vector<int> got = candidates(model, c.params, c.keep, c.drop, c.pixels);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1) << i;
    }
}

TEST(MagicBrush, NoModeComputesNothing)
{
    MagicModel model;
    EXPECT_EQ(candidates(model, magicParams(1), {rgbColour(0, 0, 0)}, {}, atDistances({0})),
              std::vector<int>{255});
    EXPECT_EQ(model.effectiveMode(), 0);
}

TEST(MagicBrush, LabModeUsesLabDistances)
{
    registerColorServices();
    MagicParams p = magicParams(1);
    p.useLab = true;
    // White in Lab is (100, 128, 128) in the model scale.
    MagicModel model;
    const auto got = candidates(model, p, {}, {{{100.0f, 128.0f, 128.0f}, 0, 100}},
                                {{255, 255, 255}, {0, 0, 0}, {200, 200, 200}});
    EXPECT_EQ(model.workFormat().indexOf(kChL), 0);
    EXPECT_LE(got[0], 2);
    EXPECT_EQ(got[1], 255);
    // L* of 200 grey is about 81: 19 away, a fifth of the ramp from 10 to 90.
    EXPECT_NEAR(got[2], 255 * (19.0 - 10.0) / 80.0, 8);
}

TEST(MagicBrush, ForegroundRecovery)
{
    MagicParams p = magicParams(3);
    p.decont = true;
    const std::vector<Rgb> pixels = {{128, 128, 128}, {250, 250, 250}, {0, 0, 0}};
    // The pixels after one tile of the model, from a full candidate.
    const auto recovered = [&](const MagicParams& q, const std::vector<MagicColour>& keep,
                               const std::vector<MagicColour>& drop, const std::array<float, 3>* recovery) {
        PixelPlane image = magicImage(pixels);
        DataChannel candidate(image.size(), kTypeUInt8);
        candidate.fillRectMax(candidate.rect());
        MagicModel model;
        model.prepare(q, keep, drop, recovery, image);
        EXPECT_EQ(model.hasTransforms(), q.useLab);
        model.computeTile(image.rect(), image, candidate);
        return magicPixels(image);
    };
    // By the Drop-to-Keep difference: grey (D about 0.5) is moved by
    // 1 - 0.5 * (1 - 0.25 * 0.25) of it, past white; opaque pixels keep theirs.
    {
        const auto out = recovered(p, {rgbColour(255, 255, 255)}, {rgbColour(0, 0, 0)}, nullptr);
        EXPECT_EQ(out[0], (Rgb{255, 255, 255}));
        EXPECT_EQ(out[1], (Rgb{250, 250, 250}));
        // Black lies on the Drop colour: no pair weighs in, nothing to move by.
        EXPECT_EQ(out[2], (Rgb{0, 0, 0}));
    }
    // In Lab the colours go out and back through the transforms; opaque
    // pixels are not touched by the round trip.
    registerColorServices();
    MagicParams lab = p;
    lab.useLab = true;
    {
        const auto out =
            recovered(lab, {{{100.0f, 128.0f, 128.0f}, 0, 100}}, {{{0.0f, 128.0f, 128.0f}, 0, 100}}, nullptr);
        EXPECT_GT(out[0][0], 200);
        EXPECT_EQ(out[1], (Rgb{250, 250, 250}));
    }
    // With a recovery colour: mixed with it by (1 - D) * strength.
    p.recovery = lab.recovery = 100;
    {
        const std::array<float, 3> red{255.0f, 0.0f, 0.0f};
        const auto out = recovered(p, {rgbColour(255, 255, 255)}, {rgbColour(0, 0, 0)}, &red);
        EXPECT_NEAR(out[0][0], 191, 1);
        EXPECT_NEAR(out[0][1], 64, 1);
        EXPECT_EQ(out[1], (Rgb{250, 250, 250}));
        EXPECT_EQ(out[2], (Rgb{255, 0, 0}));
    }
    // In Lab a grey recovery colour comes back grey: the chosen colour's a
    // and b and the pixels' share one scale.
    for (const int g : {60, 128, 230}) {
        SCOPED_TRACE(g);
        const std::array<float, 3> grey = magicScaleColour(QColor(g, g, g), true);
        const auto out = recovered(lab, {{magicScaleColour(Qt::white, true), 0, 100}},
                                   {{magicScaleColour(Qt::black, true), 0, 100}}, &grey);
        EXPECT_EQ(out[2], (Rgb{std::uint8_t(g), std::uint8_t(g), std::uint8_t(g)}));
    }
}

TEST(MagicBrush, CombineFollowsModeAndCoverage)
{
    // Four pixels: candidate below base, above base, and the same two at half coverage.
    const ISize size{4, 1};
    auto channel8 = [&](std::vector<std::uint8_t> v) {
        DataChannel ch(size, kTypeUInt8);
        setData(ch, ch.rect(), v.data(), 0);
        return ch;
    };
    const DataChannel base = channel8({200, 100, 200, 100});
    const DataChannel cand = channel8({50, 250, 50, 250});
    DataChannel coverage(size, kTypeUInt16);
    const std::uint16_t cov[] = {65535, 65535, 32768, 32768};
    setData(coverage, coverage.rect(), cov, 0);
    const PixelPlane baseImage = magicImage({{100, 100, 100}, {100, 100, 100}, {100, 100, 100}, {100, 100, 100}});
    const PixelPlane source = magicImage({{200, 0, 0}, {200, 0, 0}, {200, 0, 0}, {200, 0, 0}});

    struct Case {
        int mode;
        std::vector<int> mask;
    };
    for (const Case& c : {Case{1, {50, 100, 125, 100}}, Case{2, {200, 250, 200, 175}}, Case{3, {50, 250, 125, 175}}}) {
        SCOPED_TRACE(c.mode);
        DataChannel working = base;
        PixelPlane workingImage = baseImage;
        MagicCombine(coverage, base, cand, working, baseImage, source, workingImage, c.mode).run(working.rect());
        std::vector<std::uint8_t> m(4);
        getData(working, working.rect(), m.data(), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m[std::size_t(i)], c.mask[std::size_t(i)]) << i;
    }
    // Premultiplied mix at half coverage, pixel 3 in Calculate: t = (100 + 250) / 2 / 255,
    // red = (100/255 * 100 + (250/255 * 200 - 100/255 * 100) / 2) / t.
    DataChannel working = base;
    PixelPlane workingImage = baseImage;
    MagicCombine(coverage, base, cand, working, baseImage, source, workingImage, 3).run(working.rect());
    const auto out = magicPixels(workingImage);
    EXPECT_EQ(out[0][0], 200);
    EXPECT_EQ(out[0][1], 0);
    EXPECT_NEAR(out[3][0], (100.0 * 100 + (250.0 * 200 - 100.0 * 100) / 2) / 175.0, 1);
    EXPECT_NEAR(out[3][1], (100.0 * 100 - 100.0 * 100 / 2) / 175.0, 1);

    // No coverage changes nothing; an unsupported type pair is left alone.
    DataChannel none(size, kTypeUInt16);
    DataChannel untouched = base;
    PixelPlane image2 = baseImage;
    MagicCombine(none, base, cand, untouched, baseImage, source, image2, 3).run(untouched.rect());
    EXPECT_EQ(untouched.tileRecord(0), base.tileRecord(0));
    DataChannel base16(base, kTypeUInt16), cand16(cand, kTypeUInt16), work16(base, kTypeUInt16);
    MagicCombine(coverage, base16, cand16, work16, baseImage, source, image2, 3).run(work16.rect());
    std::vector<std::uint16_t> w16(4);
    getData(work16, work16.rect(), w16.data(), 0);
    EXPECT_EQ(w16[0], 200 * 257);
}

TEST(MagicBrush, WholePieceCalculateMatchesThePixelRule)
{
    // Calculate computes a piece pair by pair; it must agree with the rule
    // for one pixel, for ramps and steps and with a Keep = Drop pair.
    std::vector<Rgb> pixels;
    for (int i = 0; i < 200; ++i)
        pixels.push_back({std::uint8_t(i * 37 % 256), std::uint8_t(i * 91 % 256), std::uint8_t(i * 13 % 256)});
    const std::vector<MagicColour> keep = {rgbColour(250, 30, 30), rgbColour(20, 220, 40), rgbColour(90, 90, 200)};
    const std::vector<MagicColour> drop = {rgbColour(20, 220, 40), rgbColour(128, 128, 128)};
    // With recovery on, the piece also keeps every pair's weight per pixel.
    MagicParams recovering = magicParams(3, 50, 50);
    recovering.decont = true;
    for (const MagicParams& params : {magicParams(3), magicParams(3, 50, 50), magicParams(3, 0, 100), recovering}) {
        MagicModel model;
        const std::vector<int> got = candidates(model, params, keep, drop, pixels);
        std::vector<float> weights(6);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const float p[3] = {float(pixels[i][0]), float(pixels[i][1]), float(pixels[i][2])};
            float sum = 0.0f;
            const float d = model.value(p, weights.data(), sum);
            ASSERT_EQ(got[i], int(std::floor(d * 255.0f + 0.5f))) << i << " " << params.threshold;
        }
    }
}

// Exact candidates at and beside the ends of each ramp, through the tile
// (float candidate) and the pixel rule alike. Pixels lie along red from
// (100, 100, 100); in Calculate the Drop colour is that grey and the Keep
// colour (200, 100, 100), so a pixel x along red lies 100 - x from the Keep end.
TEST(MagicBrush, RampEndsAndSteps)
{
    const MagicColour grey = rgbColour(100, 100, 100), reddish = rgbColour(200, 100, 100);
    struct Case {
        const char* name;
        MagicParams params;
        std::vector<MagicColour> keep, drop;
        std::vector<int> along;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"repair near", magicParams(2), {grey}, {}, {9, 10, 11}, {1.0f, 1.0f, 79.0f / 80}},
        {"repair far", magicParams(2), {grey}, {}, {89, 90, 91}, {1.0f / 80, 0.0f, 0.0f}},
        {"clean near", magicParams(1), {}, {grey}, {9, 10, 11}, {0.0f, 0.0f, 1.0f / 80}},
        {"clean far", magicParams(1), {}, {grey}, {89, 90, 91}, {79.0f / 80, 1.0f, 1.0f}},
        {"calculate near the keep end",
         magicParams(3),
         {reddish},
         {grey},
         {91, 90, 89},
         {1.0f, 1.0f, 79.0f / 80}},
        {"calculate far from it", magicParams(3), {reddish}, {grey}, {11, 10, 9}, {1.0f / 80, 0.0f, 0.0f}},
        // Threshold = transition = 0: on a Keep colour full, on a Drop colour none.
        {"repair step at 0", magicParams(2, 0, 0), {grey}, {}, {0, 1}, {1.0f, 0.0f}},
        {"clean step at 0", magicParams(1, 0, 0), {}, {grey}, {0, 100}, {0.0f, 1.0f}},
        {"calculate step at 0", magicParams(3, 0, 0), {reddish}, {grey}, {100, 0}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgb> pixels = atDistances(c.along);
        PixelPlane image = magicImage(pixels);
        DataChannel candidate(image.size(), kTypeFloat);
        candidate.fillRectMax(candidate.rect());
        MagicModel model;
        model.prepare(c.params, c.keep, c.drop, nullptr, image);
        model.computeTile(image.rect(), image, candidate);
        std::vector<float> got(pixels.size());
        getData(candidate, candidate.rect(), got.data(), 0);
        std::vector<float> weights(c.keep.size() * c.drop.size() + 1);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-4) << "tile, " << c.along[i];
            const float p[3] = {float(pixels[i][0]), float(pixels[i][1]), float(pixels[i][2])};
            float sum = 0.0f;
            EXPECT_NEAR(model.value(p, weights.data(), sum), c.expected[i], 1e-4) << "pixel, " << c.along[i];
        }
    }
}

// A recovery colour with any alpha is taken, as its red, green and blue;
// a fully transparent one is none.
TEST(MagicBrush, RecoveryColourNeedsAlpha)
{
    struct Case {
        std::uint32_t argb;
        bool taken;
    };
    for (const Case& c : {Case{0xFF102030u, true}, Case{0x01102030u, true}, Case{0x00102030u, false}}) {
        std::array<float, 3> out{-1.0f, -1.0f, -1.0f};
        EXPECT_EQ(magicRecoveryColour(c.argb, false, out), c.taken) << std::hex << c.argb;
        if (c.taken) {
            EXPECT_EQ(out[0], 16.0f);
            EXPECT_EQ(out[1], 32.0f);
            EXPECT_EQ(out[2], 48.0f);
        }
    }
}
