/*
 * Runs brightness/contrast and invert on small planes and compares the samples with values worked
 * out by hand or by a formula. Most tests start from a ramp whose sample at index i is level i, so
 * a result can be read as a lookup table of the mapping. Besides the arithmetic they cover which
 * channels are touched, how out-of-range settings are limited, and element types without an
 * operation. Source and destination are sometimes one plane and sometimes two, because with two
 * the channels that are not computed must still be copied over.
 */
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Invert.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {
// Adjusts a full ramp in place and returns channel id, so element i of the result is the output
// for input level i. Null progress and buffers are accepted.
template <class T> std::vector<T> adjusted(double brightness, double contrast, std::uint32_t set, int type, int id)
{
    Adjustment_BrightnessContrast a;
    a.brightness = brightness;
    a.contrast = contrast;
    PixelPlane p = ramp<T>(set, type);
    a.Apply(p, p, whole(p, set), nullptr, nullptr);
    return get<T>(p, id);
}
} // namespace

TEST(BrightnessContrast, Rows)
{
    // Brightness -200 gives the factor -200 / 200 + 1 = 0, so light drops to 0; on ink the same
    // setting gives full ink.
    for (std::uint8_t v : adjusted<std::uint8_t>(-200, 0, kRGB, -1, 2))
        EXPECT_EQ(v, 0);
    for (std::uint8_t v : adjusted<std::uint8_t>(-200, 0, kCMYK, -1, 8))
        EXPECT_EQ(v, 255);
    // Contrast -200 collapses every level to the middle, 127.5 for bytes and 32767.5 for 16 bits,
    // and integer types drop the fraction.
    for (std::uint8_t v : adjusted<std::uint8_t>(0, -200, kRGB, -1, 3))
        EXPECT_EQ(v, 127);
    for (std::uint16_t v : adjusted<std::uint16_t>(0, -200, kRGB, -2, 3))
        EXPECT_EQ(v, 32767);
    for (float v : adjusted<float>(0, -200, kRGB, -3, 3))
        EXPECT_FLOAT_EQ(v, 0.5f);
    const auto up = adjusted<std::uint8_t>(100, 0, kRGB, -1, 4);
    const auto down = adjusted<std::uint8_t>(-100, 0, kRGB, -1, 4);
    for (int x = 0; x < 256; ++x) {
        // Brightness 100 counts twice, so the factor is 200 / 200 + 1 = 2, but -100 gives 0.5.
        // Halving truncates, as the integer division here does.
        EXPECT_EQ(up[x], std::min(255, 2 * x)) << x;
        EXPECT_EQ(down[x], x / 2) << x;
    }
    // Brightening ink lowers it.
    EXPECT_LT(adjusted<std::uint8_t>(50, 0, kCMYK, -1, 5)[200], 200);
}

TEST(BrightnessContrast, InkIsTheComplementMapped)
{
    // On ink the light mapping runs on the complement: out = F - f(F - in),
    // f(x) = kb (M + kc (x - M)), a positive brightness counting twice.
    for (const auto& [brightness, contrast] : {std::pair{30.0, 20.0}, std::pair{-40.0, -30.0}, std::pair{0.0, 60.0}}) {
        const double kb = (brightness > 0 ? 2 * brightness : brightness) / 200 + 1, kc = contrast / 200 + 1;
        auto ink = [&](double in, double F) {
            // Contrast comes before brightness, and swapping them would change the result. For -40
            // and -30 the factors are 0.8 and 0.85: ink 0.2 is light 0.8, which maps to 0.8 * (0.5
            // + 0.85 * 0.3) = 0.604, giving ink 0.396.
            const double light = kb * (F / 2 + kc * (F - in - F / 2));
            return F - std::min(F, std::max(0.0, light));
        };
        const auto f = adjusted<float>(brightness, contrast, kCMYK, -3, 6);
        const auto b = adjusted<std::uint8_t>(brightness, contrast, kCMYK, -1, 6);
        for (int i = 0; i < 256; ++i) {
            ASSERT_NEAR(f[i], ink(i / 255.0, 1.0), 1e-5) << brightness << " " << contrast << " at " << i;
            // Bytes may differ by one level, since the reference does not round to whole samples.
            ASSERT_NEAR(b[i], ink(i, 255.0), 1.0) << brightness << " " << contrast << " at " << i;
        }
    }
}

TEST(BrightnessContrast, IdentitySharesSourceTiles)
{
    // Whole tiles are shared rather than copied.
    PixelPlane s(ChannelSet(kRGB), -1, {128, 128});
    std::vector<std::uint8_t> v(128 * 128);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint8_t(i * 7);
    put(s, 2, v);
    PixelPlane d(ChannelSet(kRGB), -1, s.size());
    Adjustment_BrightnessContrast a;
    a.Apply(s, d, whole(s, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(d, 2), get<std::uint8_t>(s, 2));
    // Equal samples would also result from a copy; equal tile records show that the storage itself
    // is shared.
    EXPECT_EQ(d.getChannel(2)->tileRecord(0), s.getChannel(2)->tileRecord(0));
}

TEST(BrightnessContrast, LabChangesLOnly)
{
    PixelPlane s = ramp<std::uint8_t>(kLab, -1);
    PixelPlane d(ChannelSet(kLab), -1, s.size());
    Adjustment_BrightnessContrast a;
    a.brightness = 40;
    a.Apply(s, d, whole(s, kLab), nullptr, nullptr);
    EXPECT_NE(get<std::uint8_t>(d, 9), get<std::uint8_t>(s, 9));
    // The destination began as a separate plane, so a and b also have to be carried over and not
    // merely left alone.
    EXPECT_EQ(get<std::uint8_t>(d, 10), get<std::uint8_t>(s, 10));
    EXPECT_EQ(get<std::uint8_t>(d, 11), get<std::uint8_t>(s, 11));
}

TEST(BrightnessContrast, ParametersAreClamped)
{
    SettingsMap map;
    SettingsGroupRW root(&map, QStringLiteral("Root"));
    struct Row {
        double in, out;
    };
    // Load limits both settings to -200 .. 200 and turns NaN into 0.
    for (const Row& r : {Row{1e9, 200}, Row{-1e9, -200}, Row{std::nan(""), 0}, Row{55, 55}}) {
        SettingsGroupRW g(root, QStringLiteral("BrightnessContrast"));
        g.setValue("Brightness", r.in);
        g.setValue("Contrast", r.in);
        Adjustment_BrightnessContrast a;
        a.Load(root);
        EXPECT_EQ(a.brightness, r.out) << r.in;
        EXPECT_EQ(a.contrast, r.out) << r.in;
    }
    // Set directly, out-of-range values are clamped when applied: 1e9 acts as 200.
    EXPECT_EQ(adjusted<std::uint16_t>(1e9, 1e9, kRGB, -2, 2), adjusted<std::uint16_t>(200, 200, kRGB, -2, 2));
    // NaN set directly acts as 0 too, so the samples stay those of an unadjusted ramp.
    EXPECT_EQ(adjusted<std::uint8_t>(std::nan(""), 0, kRGB, -1, 2), adjusted<std::uint8_t>(0, 0, kRGB, -1, 2));
}

TEST(Invert, TwiceIsIdentityAndValues)
{
    Adjustment_Invert a;
    PixelPlane p = ramp<std::uint16_t>(kRGB, -2);
    const auto before = get<std::uint16_t>(p, 3);
    a.Apply(p, p, whole(p, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<std::uint16_t>(p, 3)[0], 65535);
    a.Apply(p, p, whole(p, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<std::uint16_t>(p, 3), before);
    PixelPlane q = ramp<std::uint8_t>(kLab, -1);
    a.Apply(q, q, whole(q, kLab), nullptr, nullptr);
    // In Lab the a and b channels are inverted like L: 255 - 128 = 127.
    EXPECT_EQ(get<std::uint8_t>(q, 10)[128], 127);
}

TEST(Invert, ChannelSelection)
{
    Adjustment_Invert a;
    // Alpha beside colour stays; a lone Mask is inverted.
    PixelPlane p = ramp<std::uint8_t>(kRGB | bit(13) | bit(14), -1);
    // Channel 14 is left out of the region here, so the second call finds its ramp untouched.
    a.Apply(p, p, whole(p, kRGB | bit(13)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(p, 2)[0], 255);
    EXPECT_EQ(get<std::uint8_t>(p, 13)[0], 0);
    a.Apply(p, p, whole(p, bit(14)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(p, 14)[0], 255);
    // Still 255 from the first call; a second inversion of channel 3 would have brought it back to
    // 0.
    EXPECT_EQ(get<std::uint8_t>(p, 3)[0], 255);
    // A missing channel is skipped.
    PixelPlane g = ramp<std::uint8_t>(bit(2) | bit(3), -1);
    EXPECT_NO_THROW(a.Apply(g, g, whole(g, kRGB), nullptr, nullptr));
    EXPECT_EQ(get<std::uint8_t>(g, 3)[10], 245);
}

TEST(Invert, ChannelOfAnotherElementTypeDoesNotThrow)
{
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    // Replaces one byte channel by a float one, so the operation has to be chosen for each channel
    // and not once for the plane.
    p.removeChannel(3);
    p.addChannel(3, -3);
    const float q = 0.25f;
    p.getWritableChannel(3)->fillRect(p.rect(), &q);
    Adjustment_Invert a;
    EXPECT_NO_THROW(a.Apply(p, p, whole(p, kRGB), nullptr, nullptr));
    EXPECT_FLOAT_EQ(get<float>(p, 3)[0], 0.75f);
    EXPECT_EQ(get<std::uint8_t>(p, 2)[0], 255);
    Adjustment_BrightnessContrast bc;
    bc.brightness = -200;
    EXPECT_NO_THROW(bc.Apply(p, p, whole(p, kRGB), nullptr, nullptr));
    EXPECT_FLOAT_EQ(get<float>(p, 3)[0], 0.f);
}

TEST(BrightnessInvert, TypesWithoutAnOperationPassTheSourceThrough)
{
    // 64-bit float and an 8-byte opaque element: nothing to compute, so a
    // separate destination receives the source unchanged, and in place
    // nothing changes.
    for (int type : {int(kTypeDouble), 8}) {
        PixelPlane s(ChannelSet(kRGB), type, {70, 3});
        // Both types are eight bytes wide, so the samples travel as 64-bit integers and are
        // compared bit for bit. A pattern that reads as NaN in a double still equals itself this
        // way.
        std::vector<std::uint64_t> v(std::size_t(s.width()) * std::size_t(s.height()));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = 0x0102030405060708ull * (i + 1);
        for (int id : {2, 3, 4})
            put(s, id, v);
        Adjustment_BrightnessContrast bc;
        bc.brightness = 60;
        Adjustment_Invert invert;
        // The list type is spelled out because the two pointers have different types and none
        // could be deduced.
        for (Adjustment* a : std::initializer_list<Adjustment*>{&bc, &invert}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << a->objectName().toStdString());
            PixelPlane d(ChannelSet(kRGB), type, s.size());
            EXPECT_NO_THROW(a->Apply(s, d, whole(s, kRGB), nullptr, nullptr));
            for (int id : {2, 3, 4})
                EXPECT_EQ(get<std::uint64_t>(d, id), v) << "channel " << id;
            // Works on a copy so that s still holds v for the next adjustment.
            PixelPlane same(s);
            EXPECT_NO_THROW(a->Apply(same, same, whole(same, kRGB), nullptr, nullptr));
            EXPECT_EQ(get<std::uint64_t>(same, 2), v);
        }
    }
}
