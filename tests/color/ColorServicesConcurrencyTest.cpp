// Work threads convert through cached transforms while the GUI thread
// replaces the profile they use: a transform never changes under its
// holders; they see either the old or the new conversion, whole.

#include "color/BuiltinProfiles.h"
#include "color/ColorExchange.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"

#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Orvik::CMM;
using namespace Orvik::DataStorage;
using namespace ServiceTest;

namespace {

std::vector<std::uint8_t> rampPixels()
{
    // Holds 4096 RGB pixels of three bytes each. The term i / 253 shifts the pattern along the
    // way, since i * 29 alone would repeat every 256 bytes; at i = 253 the byte is (7337 + 1) mod
    // 256 = 170.
    std::vector<std::uint8_t> px(3 * 4096);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = std::uint8_t(i * 29 + i / 253);
    return px;
}

// Fits 8-bit RGB to 8-bit RGB only: the output is sized like the input, and the pixel count is the
// byte count over three.
std::vector<std::uint8_t> convertedBy(const cXForm& t, const std::vector<std::uint8_t>& in)
{
    std::vector<std::uint8_t> out(in.size());
    t.convert(in.data(), out.data(), int(in.size() / 3));
    return out;
}

} // namespace

TEST(ColorServicesConcurrency, ReplacingAProfileNeverChangesATransformInUse)
{
    cManagerCMM_Profile m;
    m.populate();
    const cProfile::ptr_t srgb = m.getProfile(QStringLiteral("*sRGB"));
    m.registerProfile(QStringLiteral("-display"), fileProfile(kAdobeRgb));
    const std::vector<std::uint8_t> in = rampPixels();
    // Looks "-display" up anew on each call, so a worker gets whichever profile is registered at
    // that moment.
    auto request = [&] {
        return m.xformManager()->getXForm(srgb, kRgb8.value, m.getProfile(QStringLiteral("-display")), kRgb8.value,
                                          cheapOptions());
    };
    // Taken before the workers start, while "-display" is still the Adobe RGB profile.
    const std::vector<std::uint8_t> toWide = convertedBy(*request(), in);
    const std::vector<std::uint8_t> identity = in; // sRGB to an sRGB copy

    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0}, conversions{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            while (!done) {
                // The pointer is held across both conversions because a replacement may land
                // between them, and the same object must still give the same bytes.
                const cXForm::ptr_t held = request();
                if (!held)
                    continue;
                const std::vector<std::uint8_t> first = convertedBy(*held, in);
                const std::vector<std::uint8_t> second = convertedBy(*held, in);
                const bool whole = first == toWide || first == identity;
                const bool stable = first == second;
                if (!whole || !stable)
                    ++mismatches;
                ++conversions;
            }
        });
    // Even rounds install an sRGB profile and odd ones Adobe RGB, so each registration changes the
    // conversion, beginning with round 0.
    for (int round = 0; round < 30; ++round) {
        const cProfile::ptr_t next = round % 2 ? fileProfile(kAdobeRgb) : BuildSRGBProfile();
        m.registerProfile(QStringLiteral("-display"), next);
        std::this_thread::yield();
    }
    // The thirty replacements can finish before the workers have done much; waiting for 40
    // completed passes, summed over the four threads, keeps the test from ending with nothing
    // checked.
    while (conversions < 40)
        std::this_thread::yield();
    done = true;
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(ColorServicesConcurrency, ThreadsShareTheManagersAndColourValues)
{
    cManagerCMM_Profile::instance(); // created on the GUI thread
    const ColorExchange green = [] {
        ColorExchange c(ColorSpace_RGB);
        c.values[1] = 1.0f;
        return c;
    }();
    // Computed on one thread first as the reference; the workers only read green and each writes
    // to a Lab value of its own.
    ColorExchange expected(ColorSpace_LAB);
    green.convertTo(expected);
    const cProfile::ptr_t wide = fileProfile(kAdobeRgb);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                ColorExchange lab(ColorSpace_LAB);
                green.convertTo(lab);
                if (!lab.isEqual(expected, false))
                    ++wrong;
                const PixelFormat rgb(std::vector<int>{kChRed, kChGreen, kChBlue}, kTypeUInt16);
                if (!getColorXForm(rgb, {}, rgb, wide, XFormOptions()))
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
