// Conversions of standard profiles against an independent colour engine
// (lcms2, linked by these tests only). Profiles come from the Debian
// packages scripts/install-deps.sh installs: icc-profiles-free
// (/usr/share/color/icc), colord-data (.../icc/colord) and libgs-common
// (.../icc/ghostscript). lcms2 runs with the observer adaptation state 0
// that our transforms carry, so absolute intent undoes the adaptation of
// both ends as ours does.

#include "color/ColorFormat.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Orvik::CMM;

namespace {

constexpr const char* kSRGB = "/usr/share/color/icc/colord/sRGB.icc";

cProfile::ptr_t loadOurs(const char* path)
{
    auto* p = new cProfile;
    const cProfile::ptr_t held(p);
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return cProfile::ptr_t();
    return held;
}

struct LcmsProfile {
    explicit LcmsProfile(const char* path) : h(cmsOpenProfileFromFile(path, "r")) {}
    ~LcmsProfile()
    {
        if (h)
            cmsCloseProfile(h);
    }
    LcmsProfile(const LcmsProfile&) = delete;
    LcmsProfile& operator=(const LcmsProfile&) = delete;
    cmsHPROFILE h;
};

// lcms2's figures for 8-bit pixels, converted in float (no grid of its own)
// and rounded to 8 bits.
std::vector<std::uint8_t> lcmsConvert(const char* from, cmsUInt32Number inFormat, int inChannels, const char* to,
                                      cmsUInt32Number outFormat, int outChannels, int intent,
                                      const std::vector<std::uint8_t>& src)
{
    cmsSetAdaptationState(0.0);
    const LcmsProfile a(from), b(to);
    if (!a.h || !b.h)
        return {};
    cmsHTRANSFORM t = cmsCreateTransform(a.h, inFormat, b.h, outFormat, cmsUInt32Number(intent), 0);
    if (!t)
        return {};
    const std::size_t pixels = src.size() / std::size_t(inChannels);
    std::vector<float> in(src.size()), out(pixels * std::size_t(outChannels));
    for (std::size_t i = 0; i < src.size(); ++i)
        in[i] = float(src[i]) / 255.0f;
    cmsDoTransform(t, in.data(), out.data(), cmsUInt32Number(pixels));
    cmsDeleteTransform(t);
    std::vector<std::uint8_t> bytes(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        bytes[i] = std::uint8_t(std::lround(std::min(1.0f, std::max(0.0f, out[i])) * 255.0f));
    return bytes;
}

} // namespace

// Gray to RGB in absolute intent clips the red channel of a D50 gray below
// its white in a D65 space: every level, including those past the clip,
// converts as the reference does, precalculated or stage by stage.
TEST(ReferenceCmm, GrayToRgbAbsoluteKeepsTheLevelsPastAClippedChannel)
{
    const char* grays[] = {"/usr/share/color/icc/Gray.icc", "/usr/share/color/icc/ghostscript/ps_gray.icc"};
    std::vector<std::uint8_t> levels(256);
    for (int i = 0; i < 256; ++i)
        levels[std::size_t(i)] = std::uint8_t(i);
    const cProfile::ptr_t srgb = loadOurs(kSRGB);
    ASSERT_TRUE(srgb);
    for (const char* path : grays) {
        const cProfile::ptr_t gray = loadOurs(path);
        ASSERT_TRUE(gray) << path;
        for (const int intent : {1, 3}) {
            const std::vector<std::uint8_t> want =
                lcmsConvert(path, TYPE_GRAY_FLT, 1, kSRGB, TYPE_RGB_FLT, 3, intent, levels);
            ASSERT_EQ(want.size(), 256u * 3) << path;
            for (const std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
                const cXForm::ptr_t t(new cXForm(gray.data(), kGray8.code(), srgb.data(), kRgb8.code(), intent, flags));
                ASSERT_TRUE(t->isValid()) << path;
                std::vector<std::uint8_t> got(want.size());
                t->convert(levels.data(), got.data(), 256);
                // The grid's interpolation across the clip's kink may add one.
                const int tolerance = flags ? 1 : 2;
                for (std::size_t i = 0; i < got.size(); ++i)
                    ASSERT_LE(std::abs(int(got[i]) - int(want[i])), tolerance)
                        << path << " intent " << intent << " flags " << flags << " level " << i / 3 << " channel "
                        << i % 3;
            }
        }
    }
}
