/*
 * Tests two adjustments that replace a pixel's colour by one looked up in a gradient at the
 * pixel's lightness: a gradient made of stops and a random one made from a seed and channel
 * bounds. planeOf() and pixelsOf() move interleaved samples into and out of a plane, so a test
 * states its pixels as a plain list, applies a map, usually in place, and compares lists. The
 * tests cover lookup and alpha, the area written, cancelling, settings, the factory, and the
 * conversion of constant gradients into the plane's own colour model and depth.
 */
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/AdjustmentFactory.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/ColorExchange.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"
#include "support/CancelAfter.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace Orvik::Document;
using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

constexpr std::uint32_t kRgb = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue);
constexpr std::uint32_t kRgba = kRgb | (1u << kChAlpha);

// Builds a w x h plane from interleaved samples, with the channels in the plane's order and alpha
// last. The size of T picks the sample type: one byte, two bytes, and float for the rest, so T
// should be uint8, uint16 or float. The vector must hold w * h samples for each channel, since
// only its address is passed on.
template <class T> PixelPlane planeOf(std::uint32_t channels, int w, int h, const std::vector<T>& pixels)
{
    PixelPlane plane{ChannelSet(channels), int(sizeof(T) == 1 ? kTypeUInt8 : sizeof(T) == 2 ? kTypeUInt16 : kTypeFloat),
                     {w, h}};
    tSetData(plane, plane.rect(), pixels.data(), 0, PixelFormat(ChannelSet(channels), plane.defaultType()));
    return plane;
}

// Reads the whole plane back as interleaved samples. The format takes the plane's own sample type,
// so T has to be that type; with another one the buffer would have the wrong size and its values
// no meaning.
template <class T> std::vector<T> pixelsOf(const PixelPlane& plane, std::uint32_t channels)
{
    const PixelFormat format(ChannelSet(channels), plane.defaultType());
    std::vector<T> out(std::size_t(plane.width() * plane.height() * format.count()));
    tGetData(plane, plane.rect(), out.data(), 0, format);
    return out;
}

Region regionOf(const IRect& r)
{
    Region region;
    region.add(r);
    return region;
}

// Makes a stop from a position in 0 .. 1 and an opacity in percent. By default the stop is fully
// opaque and its opacity counts.
GradientData::Stop stopAt(float position, QColor colour, int opacity = 100, bool opacityOn = true)
{
    GradientData::Stop s;
    s.position = position;
    s.color = ColorExchange(colour);
    s.opacity = opacity;
    s.opacityEnabled = opacityOn;
    return s;
}

} // namespace

TEST(GradientMapSolid, DefaultGradientFollowsTheLuminance)
{
    // With smoothness 0 the default gradient runs along two straight pieces that meet at 0.33,
    // where it gives 0.5. For 0.5 that is 0.5 + 0.5 * (0.5 - 0.33) / (1 - 0.33) = 0.6269.
    // Smoothness 100 bends the pieces but keeps the points at 0, 0.33 and 1.
    const struct {
        float smoothness;
        float lambda;
        float expected;
    } cases[] = {{100, 0.5f, 0.6565f}, {0, 0.5f, 0.6269f}, {100, 0.33f, 0.5f}, {0, 0.33f, 0.5f}, {100, 0, 0}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smoothness << " " << c.lambda);
        // Red, green and blue are equal, so the luminance is lambda itself whatever weight each of
        // them has.
        PixelPlane plane = planeOf<float>(kRgba, 1, 1, {c.lambda, c.lambda, c.lambda, 1.0f});
        Adjustment_GradientMapSolid::Params p;
        p.smoothness = c.smoothness;
        applyGradientMapSolid(plane, plane, regionOf(plane.rect()), p, nullptr);
        const auto out = pixelsOf<float>(plane, kRgba);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[std::size_t(k)], c.expected, 1e-4f);
        EXPECT_EQ(out[3], 1.0f);
    }
    // 8-bit samples truncate: 0.5 gives 127.
    PixelPlane grey = planeOf<std::uint8_t>(kRgb, 1, 1, {84, 84, 84});
    Adjustment_GradientMapSolid::Params p;
    p.gradient.stops = {stopAt(0, Qt::black), stopAt(1, QColor(255, 255, 255))};
    // The value is written directly because a QColor built from 8-bit numbers has no component of
    // exactly 0.5: 128 / 255 is 0.502. Both stops share it, so the result does not depend on where
    // grey 84 falls.
    p.gradient.stops[0].color.values[0] = 0.5f; // red 0.5 everywhere
    p.gradient.stops[1].color.values[0] = 0.5f;
    applyGradientMapSolid(grey, grey, regionOf(grey.rect()), p, nullptr);
    EXPECT_EQ(pixelsOf<std::uint8_t>(grey, kRgb)[0], 127);
}

TEST(GradientMapSolid, InkLightnessFoldsBlackIntoTheInks)
{
    // (1 - K) x luma601(1 - C, 1 - M, 1 - Y): half black without ink equals grey ink without black.
    constexpr std::uint32_t kCmyk = (1u << kChCyan) | (1u << kChMagenta) | (1u << kChYellow) | (1u << kChBlack);
    // The pixels have lightness (1 - 0.5) x 1 = 0.5, (1 - 0) x 0.5 = 0.5 and 1. The first two must
    // therefore get the same colour, although their inks differ.
    PixelPlane plane = planeOf<float>(kCmyk, 3, 1, {0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0});
    Adjustment_GradientMapSolid::Params p;
    p.smoothness = 0;
    applyGradientMapSolid(plane, plane, regionOf(plane.rect()), p, nullptr);
    const auto out = pixelsOf<float>(plane, kCmyk);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out[std::size_t(k)], out[std::size_t(4 + k)], 1e-6f) << k;
    // Paper white (lightness 1) maps elsewhere.
    EXPECT_NE(std::vector<float>(out.begin(), out.begin() + 4), std::vector<float>(out.begin() + 8, out.end()));
}

TEST(GradientMapSolid, StopsAndAlpha)
{
    // A single stop colours everything. Opacity acts on alpha only with useAlpha on: white falls
    // on the last stop, whose opacity 0 turns alpha 200 into 0. When no stop has its opacity
    // enabled, the gradient counts as opaque and alpha stays 200. Without stops the pixel is left
    // alone. Grey 40 is 0.157, which lies before the first stop at 0.2, so it takes that stop's
    // blue.
    const struct {
        const char* name;
        std::vector<GradientData::Stop> stops;
        bool useAlpha;
        std::uint8_t in[4];
        std::uint8_t out[4];
    } cases[] = {
        {"one stop", {stopAt(0.4f, QColor(10, 200, 30))}, false, {255, 255, 255, 200}, {10, 200, 30, 200}},
        {"alpha off", {stopAt(0, Qt::red, 100), stopAt(1, Qt::red, 0)}, false, {255, 255, 255, 200}, {255, 0, 0, 200}},
        {"alpha on", {stopAt(0, Qt::red, 100), stopAt(1, Qt::red, 0)}, true, {255, 255, 255, 200}, {255, 0, 0, 0}},
        {"no opacity stop", {stopAt(0, Qt::red, 0, false), stopAt(1, Qt::red, 0, false)}, true, {9, 9, 9, 200},
         {255, 0, 0, 200}},
        {"no stops", {}, true, {9, 8, 7, 200}, {9, 8, 7, 200}},
        {"inside the first stop", {stopAt(0.2f, Qt::blue), stopAt(0.8f, Qt::green)}, false, {40, 40, 40, 9},
         {0, 0, 255, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane = planeOf<std::uint8_t>(kRgba, 1, 1, {c.in[0], c.in[1], c.in[2], c.in[3]});
        Adjustment_GradientMapSolid::Params p;
        p.gradient.stops = c.stops;
        p.useAlpha = c.useAlpha;
        applyGradientMapSolid(plane, plane, regionOf(plane.rect()), p, nullptr);
        EXPECT_EQ(pixelsOf<std::uint8_t>(plane, kRgba), std::vector<std::uint8_t>(c.out, c.out + 4));
    }
}

TEST(GradientMapFrame, PlanesWithoutAlphaIndexedAndTheBoundingBox)
{
    // No Alpha: RGB is read at its own three positions.
    std::vector<std::uint8_t> rgb(5 * 4 * 3, 255);
    PixelPlane noAlpha = planeOf<std::uint8_t>(kRgb, 5, 4, rgb);
    Adjustment_GradientMapSolid::Params p;
    p.gradient.stops = {stopAt(0, Qt::black), stopAt(1, QColor(0, 128, 255))};
    // Asking for alpha on a plane that has none must neither fail nor disturb the colours. The
    // white input lands on the last stop, so every pixel becomes 0, 128, 255.
    p.useAlpha = true;
    applyGradientMapSolid(noAlpha, noAlpha, regionOf(noAlpha.rect()), p, nullptr);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        const auto out = pixelsOf<std::uint8_t>(noAlpha, kRgb);
        ASSERT_EQ(out[i], 0);
        ASSERT_EQ(out[i + 1], 128);
        ASSERT_EQ(out[i + 2], 255);
    }

    const std::uint32_t indexed = 1u << kChIndexed;
    std::vector<std::uint8_t> indices = {1, 2, 3, 4, 5, 6};
    PixelPlane palette = planeOf<std::uint8_t>(indexed, 3, 2, indices);
    // Palette indices are not colours, so both maps have to leave an indexed plane as it is.
    applyGradientMapSolid(palette, palette, regionOf(palette.rect()), p, nullptr);
    Adjustment_GradientMapNoise::Params noise;
    applyGradientMapNoise(palette, palette, noise, regionOf(palette.rect()), nullptr);
    EXPECT_EQ(pixelsOf<std::uint8_t>(palette, indexed), indices);

    // Two distant rectangles recolour their bounding box; outside it nothing changes.
    PixelPlane wide = planeOf<std::uint8_t>(kRgb, 100, 50, std::vector<std::uint8_t>(100 * 50 * 3, 255));
    Region two;
    // Rectangles are left, top, right, bottom with the last two exclusive. The box around both is
    // therefore x 2 .. 71 and y 3 .. 39. Pixel (40, 20) lies in neither rectangle but inside the
    // box, and (2, 39) is its bottom left corner, while (1, 20) and (40, 40) are just outside.
    two.add({2, 3, 4, 5});
    two.add({70, 30, 72, 40});
    applyGradientMapSolid(wide, wide, two, p, nullptr);
    const auto out = pixelsOf<std::uint8_t>(wide, kRgb);
    // Red alone tells the two cases apart: a recoloured pixel has the last stop's red of 0, an
    // untouched one still has 255.
    const auto red = [&](int x, int y) { return out[std::size_t((y * 100 + x) * 3)]; };
    EXPECT_EQ(red(40, 20), 0);
    EXPECT_EQ(red(2, 39), 0);
    EXPECT_EQ(red(1, 20), 255);
    EXPECT_EQ(red(40, 40), 255);
}

TEST(GradientMapFrame, ACancelAtAnyMilestoneLeavesTheDestination)
{
    const std::vector<std::uint8_t> pixels(6 * 4 * 4, 200);
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise);
        // Each run starts from fresh planes, so a cancelled run cannot inherit pixels from an
        // earlier one. Source and destination are separate and hold different values, 200 and 7,
        // which makes even a partial write visible.
        const auto run = [&](ProgressData* progress) {
            const PixelPlane source = planeOf<std::uint8_t>(kRgba, 6, 4, pixels);
            PixelPlane destination = planeOf<std::uint8_t>(kRgba, 6, 4, std::vector<std::uint8_t>(pixels.size(), 7));
            if (noise)
                applyGradientMapNoise(source, destination, Adjustment_GradientMapNoise::Params(),
                                      regionOf(source.rect()), progress);
            else
                applyGradientMapSolid(source, destination, regionOf(source.rect()), {}, progress);
            return pixelsOf<std::uint8_t>(destination, kRgba);
        };
        // With -1 the helper never cancels and only counts the progress calls of a complete run.
        // That count gives the loop below its list of moments to cancel at.
        OrvikTest::CancelAfter count(-1, OrvikTest::CancelAfter::Count::AdvanceCalls);
        const auto full = run(&count);
        // Shows that a complete run does change the destination; otherwise the comparisons with 7
        // below would hold for a map that writes nothing.
        ASSERT_NE(full, std::vector<std::uint8_t>(pixels.size(), 7));
        ASSERT_GE(count.reports(), 2);
        // Cancels once at each progress call of the full run. The destination must still hold its
        // old pixels after the last of them, so a map may write its result only when no cancel can
        // follow.
        for (int n = 0; n < count.reports(); ++n) {
            OrvikTest::CancelAfter cancel(n, OrvikTest::CancelAfter::Count::AdvanceCalls);
            EXPECT_EQ(run(&cancel), std::vector<std::uint8_t>(pixels.size(), 7)) << n;
        }
    }
}

TEST(GradientMapSolid, SaveAndLoad)
{
    Adjustment_GradientMapSolid a;
    a.params.smoothness = 37.5f;
    a.params.useAlpha = true;
    a.params.gradient.smoothness = 61;
    // The two stops differ in each field, and one has its colour and its opacity switched off, so
    // a field that is lost or swapped in the settings makes the maps unequal.
    a.params.gradient.stops = {stopAt(0.1f, QColor(10, 20, 30), 40, false), stopAt(0.7f, QColor(200, 100, 0), 90)};
    a.params.gradient.stops[0].colorEnabled = false;
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW group(&store, QStringLiteral("Layer"));
    a.Save(group);
    Adjustment_GradientMapSolid b;
    b.Load(group);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(b.params.gradient.smoothness, 61);
    EXPECT_EQ(b.params.gradient.stops[0].color.toQColor(), QColor(10, 20, 30));

    // Stored out of order and out of range: sorted and clamped.
    Orvik::SettingsArrayRW array(group, QStringLiteral("gradientsPoints"), 2);
    // Row 0 becomes position 1 with opacity 0, because 1.5 is clamped and NaN reads as 0. Row 1
    // becomes position 0 with opacity 100. Sorting by position then swaps them, so the row stored
    // second is stops[0].
    array.setIndex(0);
    array.setValue(QStringLiteral("position"), 1.5);
    array.setValue(QStringLiteral("opacity"), std::numeric_limits<double>::quiet_NaN());
    array.setIndex(1);
    array.setValue(QStringLiteral("position"), -0.25);
    array.setValue(QStringLiteral("opacity"), 400);
    b.Load(group);
    ASSERT_EQ(b.params.gradient.stops.size(), 2u);
    EXPECT_EQ(b.params.gradient.stops[0].position, 0.0f);
    EXPECT_EQ(b.params.gradient.stops[0].opacity, 100);
    EXPECT_EQ(b.params.gradient.stops[1].position, 1.0f);
    EXPECT_EQ(b.params.gradient.stops[1].opacity, 0);

    Orvik::SettingsMap empty;
    Orvik::SettingsGroupRW none(&empty, QStringLiteral("Layer"));
    // b still holds stops and a smoothness of 37.5 from the last load. Loading from an empty store
    // has to clear both, not keep what was there.
    b.Load(none);
    EXPECT_TRUE(b.params.gradient.stops.empty());
    EXPECT_EQ(b.params.smoothness, 100.0f);
}

TEST(GradientMapNoise, RendersReproduciblyAndLoadsUntrustedValues)
{
    std::vector<float> ramp;
    for (int i = 0; i < 64; ++i)
        ramp.insert(ramp.end(), {i / 63.0f, i / 63.0f, i / 63.0f, 1.0f});
    // Renders a grey ramp of 64 pixels from 0 to 1, so the output samples the gradient over its
    // whole length and a change anywhere in it is likely to show.
    const auto render = [&](const Adjustment_GradientMapNoise::Params& p) {
        PixelPlane plane = planeOf<float>(kRgba, 64, 1, ramp);
        applyGradientMapNoise(plane, plane, p, regionOf(plane.rect()), nullptr);
        return pixelsOf<float>(plane, kRgba);
    };
    Adjustment_GradientMapNoise::Params p;
    const auto first = render(p);
    EXPECT_EQ(render(p), first);
    p.seed = 1;
    EXPECT_NE(render(p), first);
    p.seed = 0;
    // When the lower and upper bound of a channel meet, there is no room left for noise. 0.25 is
    // exact in a float, so the comparison can be exact too; the 1.0 is the alpha.
    p.channel1Min = p.channel1Max = p.channel2Min = p.channel2Max = p.channel3Min = p.channel3Max = 0.25f;
    for (float v : render(p))
        ASSERT_TRUE(v == 0.25f || v == 1.0f);
    p = {};
    p.useTransparency = true;
    for (std::size_t i = 3; i < first.size(); i += 4)
        ASSERT_LE(render(p)[i], 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW group(&store, QStringLiteral("Layer"));
    Orvik::SettingsGroupRW g(group, QStringLiteral("GradientMapNoise"));
    // Negative and NaN roughness both have to load as 0, and so does a NaN channel bound. The
    // values are written in the nested group, while Load gets the group around it and finds the
    // nested one itself.
    g.setValue(QStringLiteral("Roughness"), -5.0);
    g.setValue(QStringLiteral("Channel2Max"), double(nan));
    g.setValue(QStringLiteral("ColorModelType"), 7);
    Adjustment_GradientMapNoise a;
    a.Load(group);
    EXPECT_EQ(a.params.roughness, 0.0f);
    EXPECT_EQ(a.params.channel2Max, 0.0f);
    Adjustment_GradientMapNoise::Params rgb = a.params;
    rgb.colorModelType = 0;
    EXPECT_EQ(render(a.params), render(rgb)); // an unknown model reads as RGB
    g.setValue(QStringLiteral("Roughness"), double(nan));
    a.Load(group);
    EXPECT_EQ(a.params.roughness, 0.0f);

    Adjustment_GradientMapNoise saved;
    // A negative seed has to survive the round trip with its sign, as another seed would render
    // another gradient.
    saved.params.seed = -12;
    saved.params.colorModelType = 2;
    saved.params.dithering = true;
    Orvik::SettingsMap store2;
    Orvik::SettingsGroupRW group2(&store2, QStringLiteral("Layer"));
    saved.Save(group2);
    Adjustment_GradientMapNoise back;
    back.Load(group2);
    EXPECT_TRUE(saved.IsEqual(back));
}

TEST(GradientMap, FactoryKnowsBothMaps)
{
    const Adjustment::ptr_t solid = createAdjustmentByNativeCode(12);
    const Adjustment::ptr_t noise = createAdjustmentByNativeCode(13);
    ASSERT_TRUE(solid && noise);
    EXPECT_EQ(solid->GetType(), Adjustment::TypeGradientMapSolid);
    EXPECT_EQ(noise->GetType(), Adjustment::TypeGradientMapNoise);
    EXPECT_TRUE(solid->AffectsAlpha() && noise->AffectsAlpha());
}

// Both maps recolour grey, Lab, CMYK and 16-bit planes in the plane's own
// model: a constant gradient (one stop, or a noise gradient whose channel
// bounds meet) gives every pixel the model's own value of its colour. White
// and black are L* 100 and 0 with neutral a* and b* (128 of 255), grey 1 and
// 0, no ink; HSB hue 0 and 120 at full saturation are pure red and green.
// The working grey has gamma 2.2 over luminance (sRGB's red and green give
// 0.2225 and 0.7169 in the D50 connection space); Lab is the connection
// space's, where sRGB green is L* 87.82, a* -79.27, b* 80.99.
TEST(GradientMapFrame, ConstantGradientsInEveryColourModelAndDepth)
{
    constexpr std::uint32_t kGrayA = (1u << kChGray) | (1u << kChAlpha);
    constexpr std::uint32_t kLabA = (1u << kChL) | (1u << kChA) | (1u << kChB) | (1u << kChAlpha);
    constexpr std::uint32_t kCmykA =
        (1u << kChCyan) | (1u << kChMagenta) | (1u << kChYellow) | (1u << kChBlack) | (1u << kChAlpha);
    constexpr float kNeutral = 128.0f / 255.0f;
    enum Map { Solid, NoiseRgb, NoiseHsb, NoiseLab };
    // Expected values follow from the figures above. Green on grey is 0.7169^(1 / 2.2) = 0.8596
    // and red is 0.2225^(1 / 2.2) = 0.5050. Green in Lab is stored as 87.82 / 100 = 0.8782,
    // (-79.27 + 128) / 255 = 0.1911 and (80.99 + 128) / 255 = 0.8196. HSB hue is a fraction of a
    // full turn, so 120 degrees is 1 / 3.
    const struct {
        const char* name;
        Map map;
        float colour[3]; // the stop's RGB, or the noise gradient's three channels
        std::uint32_t channels;
        int type;
        std::vector<float> expected; // colour channels in the plane's order, 0..1
    } cases[] = {
        {"solid white on grey 16", Solid, {1, 1, 1}, kGrayA, kTypeUInt16, {1}},
        {"solid black on grey 8", Solid, {0, 0, 0}, kGrayA, kTypeUInt8, {0}},
        {"solid white on Lab float", Solid, {1, 1, 1}, kLabA, kTypeFloat, {1, kNeutral, kNeutral}},
        {"solid black on Lab 16", Solid, {0, 0, 0}, kLabA, kTypeUInt16, {0, kNeutral, kNeutral}},
        {"solid white on CMYK 16", Solid, {1, 1, 1}, kCmykA, kTypeUInt16, {0, 0, 0, 0}},
        {"solid green on RGB 16", Solid, {0, 1, 0}, kRgba, kTypeUInt16, {0, 1, 0}},
        {"solid green on grey 8", Solid, {0, 1, 0}, kGrayA, kTypeUInt8, {0.8596f}},
        {"RGB white on grey float", NoiseRgb, {1, 1, 1}, kGrayA, kTypeFloat, {1}},
        {"RGB black on grey 16", NoiseRgb, {0, 0, 0}, kGrayA, kTypeUInt16, {0}},
        {"RGB white on Lab 8", NoiseRgb, {1, 1, 1}, kLabA, kTypeUInt8, {1, kNeutral, kNeutral}},
        {"RGB black on Lab float", NoiseRgb, {0, 0, 0}, kLabA, kTypeFloat, {0, kNeutral, kNeutral}},
        {"RGB white on CMYK float", NoiseRgb, {1, 1, 1}, kCmykA, kTypeFloat, {0, 0, 0, 0}},
        {"RGB blue on RGB 16", NoiseRgb, {0, 0, 1}, kRgba, kTypeUInt16, {0, 0, 1}},
        {"RGB red on grey 16", NoiseRgb, {1, 0, 0}, kGrayA, kTypeUInt16, {0.5050f}},
        {"RGB green on Lab 16", NoiseRgb, {0, 1, 0}, kLabA, kTypeUInt16, {0.8782f, 0.1911f, 0.8196f}},
        {"HSB red on RGB 16", NoiseHsb, {0, 1, 1}, kRgba, kTypeUInt16, {1, 0, 0}},
        {"HSB green on RGB float", NoiseHsb, {1.0f / 3, 1, 1}, kRgba, kTypeFloat, {0, 1, 0}},
        {"HSB white on grey 8", NoiseHsb, {0.6f, 0, 1}, kGrayA, kTypeUInt8, {1}},
        {"Lab white on RGB 8", NoiseLab, {1, kNeutral, kNeutral}, kRgba, kTypeUInt8, {1, 1, 1}},
        {"Lab mid grey on Lab 16", NoiseLab, {0.5f, kNeutral, kNeutral}, kLabA, kTypeUInt16, {0.5f, kNeutral, kNeutral}},
        {"Lab black on grey float", NoiseLab, {0, kNeutral, kNeutral}, kGrayA, kTypeFloat, {0}},
        {"Lab white on CMYK 8", NoiseLab, {1, kNeutral, kNeutral}, kCmykA, kTypeUInt8, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Samples go in and come out as floats whatever the plane's own type is. The transfer
        // converts them, so one table serves all depths.
        const PixelFormat format(ChannelSet(c.channels), kTypeFloat);
        const int count = format.count();
        // Three pixels of different lightness, alpha 0.75.
        std::vector<float> pixels(std::size_t(3 * count), 0.0f);
        for (int p = 0; p < 3; ++p) {
            for (int k = 0; k < count - 1; ++k)
                pixels[std::size_t(p * count + k)] = 0.25f + 0.25f * float(p);
            pixels[std::size_t(p * count + count - 1)] = 0.75f;
        }
        PixelPlane plane{ChannelSet(c.channels), c.type, {3, 1}};
        tSetData(plane, plane.rect(), pixels.data(), 0, format);
        if (c.map == Solid) {
            Adjustment_GradientMapSolid::Params p;
            // A single stop gives its colour at any lightness, so its position of 0.5 has no
            // influence.
            p.gradient.stops = {stopAt(0.5f, QColor::fromRgbF(c.colour[0], c.colour[1], c.colour[2]))};
            applyGradientMapSolid(plane, plane, regionOf(plane.rect()), p, nullptr);
        } else {
            Adjustment_GradientMapNoise::Params p;
            p.colorModelType = c.map == NoiseRgb ? 0 : c.map == NoiseHsb ? 1 : 2;
            // Equal bounds take the randomness out of the noise gradient and leave the given
            // colour, read in the chosen colour model.
            p.channel1Min = p.channel1Max = c.colour[0];
            p.channel2Min = p.channel2Max = c.colour[1];
            p.channel3Min = p.channel3Max = c.colour[2];
            applyGradientMapNoise(plane, plane, p, regionOf(plane.rect()), nullptr);
        }
        std::vector<float> out(pixels.size());
        tGetData(plane, plane.rect(), out.data(), 0, format);
        // The loop below indexes expected by channel, so a row with too few values has to stop the
        // test before it reads past the end.
        ASSERT_EQ(c.expected.size(), std::size_t(count - 1));
        // Within an 8-bit code and a half; deeper planes keep a quarter of one.
        const double near = c.type == kTypeUInt8 ? 1.5 / 255 : 0.25 / 255;
        for (int p = 0; p < 3; ++p) {
            for (int k = 0; k < count - 1; ++k)
                EXPECT_NEAR(out[std::size_t(p * count + k)], c.expected[std::size_t(k)], near) << p << " " << k;
            EXPECT_NEAR(out[std::size_t(p * count + count - 1)], 0.75f, 1.0 / 255) << p;
        }
    }
}
