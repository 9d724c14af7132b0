// Conversions between (pixel format, profile) pairs: when there is a
// routine, which profiles stand in for missing ones, and plane copies that
// convert through storage's seam.

#include "color/BuiltinProfiles.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/LogCapture.h"

#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::CMM;
using namespace Orvik::DataStorage;
using namespace ServiceTest;

namespace {

PixelFormat idFormat(std::vector<int> ids, int type)
{
    return PixelFormat(ids, type);
}

} // namespace

TEST(ColorXForm, WhenThereIsARoutine)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    const cProfile::ptr_t srgb = m->getProfile(QStringLiteral("*sRGB"));
    const cProfile::ptr_t adobe = fileProfile(kAdobeRgb);
    const PixelFormat rgbaF = idFormat({kChRed, kChGreen, kChBlue, kChAlpha}, kTypeFloat);
    const PixelFormat rgbF = idFormat({kChRed, kChGreen, kChBlue}, kTypeFloat);
    const PixelFormat labF = idFormat({kChL, kChA, kChB}, kTypeFloat);
    const PixelFormat rgb8 = idFormat({kChRed, kChGreen, kChBlue}, kTypeUInt8);
    const PixelFormat alphaF = idFormat({kChAlpha}, kTypeFloat);
    const PixelFormat indexed8 = idFormat({kChIndexed}, kTypeUInt8);
    // Green is 16-bit between two 8-bit channels, so no single element type describes the pixel.
    const PixelFormat::Entry mixedEntries[] = {{kChRed, kTypeUInt8}, {kChGreen, kTypeUInt16}, {kChBlue, kTypeUInt8}, {-1, 0}};
    const PixelFormat mixed(mixedEntries);

    // The field records is the number of critical log lines a row must produce. Having no routine
    // is not an error in itself: of the seven rows without one, only the mixed element types are
    // logged.
    struct Case {
        const char* what;
        PixelFormat src;
        cProfile::ptr_t srcProfile;
        PixelFormat dst;
        cProfile::ptr_t dstProfile;
        bool routine;
        int records;
    };
    const Case cases[] = {
        {"same profile object", rgbaF, srgb, rgbaF, srgb, false, 0},
        {"both without profile", rgbaF, {}, rgbaF, {}, false, 0},
        {"none against the working one", rgb8, {}, rgb8, srgb, false, 0},
        {"RGB to Lab, working profiles", rgbF, {}, labF, {}, true, 0},
        {"between two RGB profiles", rgb8, srgb, rgb8, adobe, true, 0},
        {"alpha alone", alphaF, {}, rgbF, srgb, false, 0},
        {"mixed element types", rgb8, srgb, mixed, adobe, false, 1},
        {"indexed", indexed8, srgb, rgb8, adobe, false, 0},
        {"64-bit floats", idFormat({kChRed, kChGreen, kChBlue}, kTypeDouble), srgb, rgb8, adobe, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps one row's log lines out of the next row's count.
        Orvik::Test::CriticalLogCapture log;
        const cProcessing::ptr_t r = getColorXForm(c.src, c.srcProfile, c.dst, c.dstProfile, XFormOptions());
        EXPECT_EQ(bool(r), c.routine) << c.what;
        EXPECT_EQ(log.records().size(), c.records) << c.what;
    }

    // RGB to Lab through the working profiles: white is L* 100, a* = b* = 0.
    const cProcessing::ptr_t toLab = getColorXForm(rgbF, {}, labF, {}, XFormOptions());
    ASSERT_TRUE(toLab);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    float lab[3] = {};
    toLab->process(white, lab, 1);
    EXPECT_NEAR(lab[0] * 100.0f, 100.0f, 0.5f);
    // Float Lab keeps a* and b* within 0 to 1. The factor is 65535 / 256, and 128 is then taken
    // off, so a neutral pixel holds about 0.500008 in both.
    EXPECT_NEAR(lab[1] * 255.99609375f - 128.0f, 0.0f, 0.5f);
    EXPECT_NEAR(lab[2] * 255.99609375f - 128.0f, 0.0f, 0.5f);

    // The transform is the cached one: asking again builds nothing.
    const int builds = m->xformManager()->builds();
    const cProcessing::ptr_t again = getColorXForm(rgbF, {}, labF, {}, XFormOptions());
    ASSERT_TRUE(again);
    // Each call makes a new processing object around the cached transform. toLab is still held
    // here, so the two addresses could not coincide through reuse of freed memory.
    EXPECT_NE(again, toLab);
    EXPECT_EQ(m->xformManager()->builds(), builds);
}

TEST(ColorXForm, PlaneCopiesConvertBetweenProfiles)
{
    // Registration comes first because copyData below relies on the registered services to convert
    // between the planes' profiles.
    registerColorServices();
    const cProfile::ptr_t adobe = fileProfile(kAdobeRgb);
    const cProfile::ptr_t srgb = cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*sRGB"));
    const ChannelSet rgba = ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
    const ISize size{130, 70}; // more than one tile, partial tiles
    PixelPlane src(rgba, kTypeUInt8, size, toProfileRef(adobe));
    PixelPlane dst(rgba, kTypeUInt8, size, toProfileRef(srgb));
    // Packed RGBA bytes, 130 * 70 * 4 = 36400 of them. The cast makes the whole product a
    // std::size_t.
    std::vector<std::uint8_t> pixels(std::size_t(size.width) * size.height * 4);
    // Alpha varies like the colours, the first pixel being 0, 37, 74, 111, so the alpha check
    // below would notice a constant written in its place.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 37 + i / 511);
    const PixelFormat rgba8(rgba, kTypeUInt8);
    const IRect all{0, 0, size.width, size.height};
    tSetData(src, all, pixels.data(), 0, rgba8);

    copyData(dst, src, all, IPoint{0, 0});
    std::vector<std::uint8_t> copied(pixels.size());
    tGetData(dst, all, copied.data(), 0, rgba8);

    // The same pixels through the routine directly; alpha passes unchanged.
    const PixelFormat rgb8(ChannelSet(rgba.bits() & ~(1u << kChAlpha)), kTypeUInt8);
    const cProcessing::ptr_t direct = getColorXForm(rgb8, adobe, rgb8, srgb, XFormOptions());
    ASSERT_TRUE(direct);
    std::size_t differing = 0;
    // Steps four bytes at a time while the routine reads three from &pixels[p], which leaves alpha
    // out of the conversion. Colour differences are counted and checked once instead of asserted
    // for 27300 samples.
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        std::uint8_t expected[3];
        direct->process(&pixels[p], expected, 1);
        for (int c = 0; c < 3; ++c)
            differing += copied[p + c] != expected[c];
        EXPECT_EQ(copied[p + 3], pixels[p + 3]);
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(copied, pixels); // something was converted

    // A plane without profile takes the working RGB profile: sRGB to sRGB copies.
    PixelPlane plain(rgba, kTypeUInt8, size);
    // dst already holds sRGB pixels, so when the missing profile stands for sRGB there is nothing
    // to convert, and the plane must read back as copied, not as the Adobe RGB bytes in pixels.
    copyData(plain, dst, all, IPoint{0, 0});
    std::vector<std::uint8_t> same(pixels.size());
    tGetData(plain, all, same.data(), 0, rgba8);
    EXPECT_EQ(same, copied);
}
