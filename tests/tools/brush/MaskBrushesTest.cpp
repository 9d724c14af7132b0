// The Erase opacity, Desaturation and Restore brushes: the inverted
// multiply with its strength and constant tiles, the colour sample and its
// tolerance ramp, the grey mix, and the restore of the Original's colours
// and alpha (an image without Alpha counting as opaque).
#include "tools/brush/InvertMulOperation.h"
#include "tools/brush/MaskBrushes.h"

#include "color/ColorXForm.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// The lists are passed to PixelFormat without a count, so -1 marks where they end.
const int kBrushRgbIds[] = {kChRed, kChGreen, kChBlue, -1};
const int kBrushRgbaIds[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};

// Builds a one-row 8-bit image. The input is read in RGBA layout whatever the target holds, so
// without Alpha the fourth byte has no channel to land in and its value does not matter.
PixelPlane brushImage(const std::vector<std::array<std::uint8_t, 4>>& pixels, bool withAlpha)
{
    const int* ids = withAlpha ? kBrushRgbaIds : kBrushRgbIds;
    const PixelFormat format(ids, kTypeUInt8);
    PixelPlane plane(format.getChannels(), kTypeUInt8, {int(pixels.size()), 1});
    const PixelFormat rgba(kBrushRgbaIds, kTypeUInt8);
    tSetData(plane, IRect(0, 0, int(pixels.size()), 1), pixels.data(), 0, rgba);
    return plane;
}

// Reads the row back in RGBA layout even from a plane without Alpha. The fourth byte then comes
// out as 255, which the Restore test relies on for its flat images.
std::vector<std::array<std::uint8_t, 4>> brushPixels(const PixelPlane& plane)
{
    std::vector<std::array<std::uint8_t, 4>> out(std::size_t(plane.width()));
    tGetData(plane, IRect(0, 0, plane.width(), 1), out.data(), 0, PixelFormat(kBrushRgbaIds, kTypeUInt8));
    return out;
}

// T and type are given separately and must agree, since the samples are handed over in the
// channel's own element type.
template <class T> DataChannel row(int type, const std::vector<T>& values)
{
    DataChannel ch({int(values.size()), 1}, type);
    setData(ch, ch.rect(), values.data(), 0);
    return ch;
}

// T must match the element type of the channel: the buffer is sized in T, one entry per sample.
template <class T> std::vector<T> values(const DataChannel& ch)
{
    std::vector<T> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

} // namespace

TEST(EraseBrush, InvertedMultiplyByCoverageAndStrength)
{
    // Coverage: none, a tip edge, full; opacity 100 % and 50 % (strength 128).
    const DataChannel coverage = row<std::uint16_t>(kTypeUInt16, {0, 16384, 65535});
    const DataChannel base = row<std::uint8_t>(kTypeUInt8, {255, 255, 255});
    struct Case {
        float opacity;
        std::vector<std::uint8_t> expected;
    };
    // At full opacity the edge sample gives 255 * (65535 - 16384) / 65535 = 191. At 50 % the
    // coverage is first scaled by 128/255, so 16384 becomes 8224 and leaves 223, while 65535
    // becomes 32896 and leaves 127 rather than 128.
    for (const Case& c : {Case{1.0f, {255, 191, 0}}, Case{0.5f, {255, 223, 127}}}) {
        DataChannel working = base;
        plainErase(c.opacity, Region(working.rect()), base, coverage, working);
        EXPECT_EQ(values<std::uint8_t>(working), c.expected) << c.opacity;
    }
    // 16-bit and float masks follow the same rule.
    DataChannel w16(base, kTypeUInt16), b16(base, kTypeUInt16);
    plainErase(0.5f, Region(w16.rect()), b16, coverage, w16);
    // 32896 is full coverage at strength 128, 65535 * 128 / 255, so 32639 of the mask remains.
    EXPECT_EQ(values<std::uint16_t>(w16)[2], std::uint16_t((65535 - 32896) * 65535ull / 65535));
    DataChannel wf(base, kTypeFloat), bf(base, kTypeFloat);
    plainErase(1.0f, Region(wf.rect()), bf, coverage, wf);
    EXPECT_FLOAT_EQ(values<float>(wf)[1], float(65535 - 16384) / 65535.0f);
    // A repeated pass starts again from the stroke-start mask.
    DataChannel again = base;
    // Both passes read base and write again. Had the second one read its own output, the edge
    // would drop from 191 to about 143.
    plainErase(1.0f, Region(again.rect()), base, coverage, again);
    plainErase(1.0f, Region(again.rect()), base, coverage, again);
    EXPECT_EQ(values<std::uint8_t>(again)[1], 191);
}

TEST(EraseBrush, ConstantTilesAreSettledWhole)
{
    // The second argument is the strength out of 255, so 255 is full opacity and 128 about half.
    ProcessingPtr full = createBrushInvertMul(kTypeUInt8, 255);
    ProcessingPtr half = createBrushInvertMul(kTypeUInt16, 128);
    ASSERT_TRUE(full && half);
    // No operation exists for double masks; the factory answers with a null pointer.
    EXPECT_FALSE(createBrushInvertMul(kTypeDouble, 255));
    // Arguments 0 and 1 take the mask's element type. Argument 2, the coverage, is 16-bit whatever
    // the mask is.
    EXPECT_EQ(full->getArgType(0), kTypeUInt8);
    EXPECT_EQ(full->getArgType(2), kTypeUInt16);
    EXPECT_EQ(half->getArgType(1), kTypeUInt16);
    const std::uint8_t zero8 = 0, some8 = 9;
    const std::uint16_t zero = 0, fullCoverage = 65535, some = 100;
    // The first pointer is the base's constant, the second the coverage's, and null stands for an
    // input that is not uniform. A result of 1 goes with an output equal to the base: an empty
    // mask stays empty, and zero coverage erases nothing.
    EXPECT_EQ(full->checkConstant3(&zero8, nullptr), 1);
    EXPECT_EQ(full->checkConstant3(&some8, nullptr), 0);
    EXPECT_EQ(full->checkConstant3(nullptr, &zero), 1);
    // A result of -1 goes with an output that is one value across the tile: full coverage at full
    // strength gives 0 whatever the base holds.
    EXPECT_EQ(full->checkConstant3(nullptr, &fullCoverage), -1);
    // At strength 128 the same coverage leaves 127/255 of a varying base, so the tile has to be
    // worked through sample by sample, which is the result 0.
    EXPECT_EQ(half->checkConstant3(nullptr, &fullCoverage), 0);
    EXPECT_EQ(full->checkConstant3(nullptr, &some), 0);
    // With both inputs uniform the output is uniform too, even for values that are neither 0 nor
    // full.
    EXPECT_EQ(full->checkConstant3(&some8, &some), -1);

    // Whole tiles: a uniform full coverage at full strength clears the mask.
    DataChannel base({128, 64}, kTypeUInt8);
    base.fillRectMax(base.rect());
    DataChannel coverage({128, 64}, kTypeUInt16);
    // Rectangles are given by their corners, so this covers the left half; the right half keeps
    // zero coverage and must come through unchanged.
    coverage.fillRectMax({0, 0, 64, 64});
    DataChannel working = base;
    plainErase(1.0f, Region(working.rect()), base, coverage, working);
    // Starts at a value neither half should hold, so the 0 below must have been written by
    // isUniform.
    std::uint8_t v = 1;
    EXPECT_TRUE(working.isUniform({0, 0, 64, 64}, &v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(working.isUniform({64, 0, 128, 64}, &v));
    EXPECT_EQ(v, 255);
}

TEST(EraseBrush, SampleAndTolerance)
{
    // Sample (100, 100, 100); red moved by 5, 28 and 52 levels: normalised
    // distances 0.0196, 0.11 and 0.204 against tolerance 20 (0.02 .. 0.2).
    const PixelPlane image = brushImage(
        {{100, 100, 100, 255}, {105, 100, 100, 255}, {128, 100, 100, 255}, {152, 100, 100, 255}, {9, 9, 9, 0}}, true);
    // The point (0.7, 0.2) belongs to pixel (0, 0): fractions are cut off. Rounding would pick the
    // second pixel, whose red is 105.
    const EraseSample sample = makeEraseSample(image, {0.7, 0.2}, true, 20, false);
    ASSERT_TRUE(sample.enabled);
    // Three colour components are compared; Alpha is not among them.
    EXPECT_EQ(sample.count, 3);
    EXPECT_FLOAT_EQ(sample.maxValue, 255.0f);
    EXPECT_NEAR(sample.components[0], 100.0f / 255.0f, 1e-6f);

    DataChannel candidate({5, 1}, kTypeUInt8);
    // Prefilled with 255, so the zeros expected below can come from sampling alone.
    candidate.fillRectMax(candidate.rect());
    sampleEraseTile(sample, candidate.rect(), image, candidate);
    const auto c = values<std::uint8_t>(candidate);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 0);
    // On the ramp between 0.02 and 0.2: (0.1098 - 0.02) / 0.18 is 0.499, or about 127. Below the
    // ramp the candidate is 0, fully erased, and above it 255, fully kept.
    EXPECT_NEAR(c[2], 255 * (28.0 / 255 - 0.02) / 0.18, 1);
    EXPECT_EQ(c[3], 255);

    // Full coverage at full opacity: the working mask takes the candidate.
    const DataChannel base = row<std::uint8_t>(kTypeUInt8, {255, 255, 255, 255, 255});
    DataChannel coverage({5, 1}, kTypeUInt16);
    coverage.fillRectMax(coverage.rect());
    DataChannel working = base;
    sampledErase(1.0f, Region(working.rect()), base, candidate, coverage, working);
    EXPECT_EQ(values<std::uint8_t>(working), values<std::uint8_t>(candidate));

    // A transparent start pixel erases without sampling; an image without
    // Alpha is opaque; sampling off stays off.
    EXPECT_FALSE(makeEraseSample(image, {4.5, 0.0}, true, 20, false).enabled);
    // The stored alpha byte of 0 is dropped with the missing channel, so it cannot switch sampling
    // off.
    EXPECT_TRUE(makeEraseSample(brushImage({{1, 2, 3, 0}}, false), {0.0, 0.0}, true, 20, false).enabled);
    EXPECT_FALSE(makeEraseSample(image, {0.0, 0.0}, false, 20, false).enabled);
    // A start outside the image is not clamped to its edge; pixel (0, 0) is opaque and would have
    // enabled sampling.
    EXPECT_FALSE(makeEraseSample(image, {-3.0, 0.0}, true, 20, false).enabled);
}

TEST(DesaturationBrush, MixesTowardsGrey)
{
    // Called in both desaturation tests, so each can run on its own.
    registerColorServices();
    const PixelPlane base = brushImage({{200, 40, 40, 255}, {200, 40, 40, 255}}, true);
    PixelPlane source = base;
    PixelPlane gray = makeGrayPlane(base);
    // Writes the fully grey version into source, with gray as the intermediate plane. The strokes
    // then mix between base and source, so this has to run first.
    desaturateTile(base.rect(), base, gray, source);
    const auto grey = brushPixels(source);
    // Equal channels mean grey; the margin of 2 allows for rounding in the colour conversion.
    EXPECT_NEAR(grey[0][0], grey[0][1], 2);
    EXPECT_NEAR(grey[0][1], grey[0][2], 2);
    EXPECT_EQ(grey[0][3], 255);

    // Full coverage must give the grey pixel exactly, and 32768, about half, the mean of grey and
    // original. Both pixels share one colour, so index 0 serves as the reference for either.
    const DataChannel coverage = row<std::uint16_t>(kTypeUInt16, {65535, 32768});
    PixelPlane working = base;
    desaturateStroke(base.rect(), 1.0f, base, source, coverage, working);
    const auto out = brushPixels(working);
    EXPECT_EQ(out[0], grey[0]);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(out[1][std::size_t(k)], (int(grey[0][std::size_t(k)]) + int(brushPixels(base)[0][std::size_t(k)])) / 2.0, 1);
}

TEST(RestoreBrush, BringsBackTheOriginal)
{
    // The original: an opaque blue pixel and a transparent one.
    const PixelPlane original = brushImage({{0, 0, 250, 255}, {0, 0, 250, 0}}, true);
    const PixelPlane base = brushImage({{200, 0, 0, 255}, {200, 0, 0, 255}}, true);
    const DataChannel baseMask = row<std::uint8_t>(kTypeUInt8, {40, 200});
    DataChannel coverage({2, 1}, kTypeUInt16);
    coverage.fillRectMax(coverage.rect());

    // The stroke reads baseMask and base and writes these copies, so the same inputs can serve the
    // cases below.
    DataChannel mask = baseMask;
    PixelPlane working = base;
    restoreStroke(base.rect(), 1.0f, baseMask, base, original, coverage, mask, working);
    // The mask takes the original's alpha, 255 and 0, whatever it held before.
    EXPECT_EQ(values<std::uint8_t>(mask), (std::vector<std::uint8_t>{255, 0}));
    const auto out = brushPixels(working);
    // The original's alpha goes to the mask; the working plane keeps its own Alpha of 255.
    EXPECT_EQ(out[0], (std::array<std::uint8_t, 4>{0, 0, 250, 255}));
    // Full strength makes the pixel the original's, colour and alpha alike.
    EXPECT_EQ(out[1], (std::array<std::uint8_t, 4>{0, 0, 250, 255}));
    // Below it, where the original's alpha is 0 the stroke-start colours stay.
    const DataChannel most = row<std::uint16_t>(kTypeUInt16, {60000, 60000});
    PixelPlane partial = base;
    DataChannel partialMask = baseMask;
    restoreStroke(base.rect(), 1.0f, baseMask, base, original, most, partialMask, partial);
    EXPECT_EQ(brushPixels(partial)[1], (std::array<std::uint8_t, 4>{200, 0, 0, 255}));
    // The mask still moves towards the original's alpha of 0: 200 * (1 - 0.9155) is about 17.
    EXPECT_NEAR(values<std::uint8_t>(partialMask)[1], 200 * (1 - 60000.0 / 65535), 1);

    // Half opacity: the mask halfway.
    DataChannel halfMask = baseMask;
    PixelPlane halfWorking = base;
    restoreStroke(base.rect(), 0.5f, baseMask, base, original, coverage, halfMask, halfWorking);
    // The target is 255, so 40 rises to about 147.5. The margin of 1 absorbs the strength being
    // 128/255 and not exactly one half.
    EXPECT_NEAR(values<std::uint8_t>(halfMask)[0], (40 + 255) / 2.0, 1);

    // Images without Alpha count as opaque on both sides.
    const PixelPlane flatOriginal = brushImage({{0, 0, 250, 0}, {0, 0, 250, 0}}, false);
    // The alpha bytes of 0 are dropped here, so the second pixel, whose mask fell to 0 above, now
    // rises from 200 to 255.
    const PixelPlane flatBase = brushImage({{200, 0, 0, 0}, {200, 0, 0, 0}}, false);
    DataChannel flatMask = baseMask;
    PixelPlane flatWorking = flatBase;
    restoreStroke(flatBase.rect(), 1.0f, baseMask, flatBase, flatOriginal, coverage, flatMask, flatWorking);
    EXPECT_EQ(values<std::uint8_t>(flatMask), (std::vector<std::uint8_t>{255, 255}));
    EXPECT_EQ(brushPixels(flatWorking)[1], (std::array<std::uint8_t, 4>{0, 0, 250, 255}));
}

TEST(DesaturationBrush, HalfStrengthGoesHalfwayUnderFullCoverage)
{
    registerColorServices();
    const PixelPlane base = brushImage({{200, 40, 40, 255}}, true);
    PixelPlane source = base;
    PixelPlane gray = makeGrayPlane(base);
    desaturateTile(base.rect(), base, gray, source);
    const auto grey = brushPixels(source);
    // Here the half comes from the opacity and the coverage is full, the reverse of the other
    // desaturation test; both must land on the same mean.
    const DataChannel coverage = row<std::uint16_t>(kTypeUInt16, {65535});
    PixelPlane working = base;
    desaturateStroke(base.rect(), 0.5f, base, source, coverage, working);
    const auto out = brushPixels(working);
    const auto before = brushPixels(base);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(out[0][std::size_t(k)], (int(grey[0][std::size_t(k)]) + int(before[0][std::size_t(k)])) / 2.0, 1) << k;
}
