// Colour recovery: untouched opaque and clear pixels, the foreground solved
// from a Lab composite, desaturation strength, which key is taken out, alpha
// read by its own type, and the transform path.
#include "masking/chromakey/ColorRecovery.h"

#include "ChromaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace ChromaTest;
using Orvik::ns_ChromaKey::ChromaKernelParams;
using Orvik::ns_ChromaKey::runColorRecovery;

namespace {

const Lab16 kKeyK{30000, 10000, 60000};
const Lab16 kForeground{40000, 20000, 50000};

// X = a F + (1 - a) K, exact for the alphas used here.
Lab16 composite(float a)
{
    auto mix = [a](float f, float k) { return std::uint16_t(a * f + (1.0f - a) * k + 0.5f); };
    return {mix(kForeground.l, kKeyK.l), mix(kForeground.a, kKeyK.a), mix(kForeground.b, kKeyK.b)};
}

DataChannel floatAlpha(int w, int h, const std::vector<float>& v)
{
    DataChannel a({w, h}, kTypeFloat);
    writeAll(a, v);
    return a;
}

std::vector<std::uint16_t> channel16(const PixelPlane& p, int id)
{
    return readAll<std::uint16_t>(*p.getChannel(id));
}

} // namespace

TEST(ColorRecovery, SolvesTheForegroundAndLeavesOpaqueAndClear)
{
    // Pixels: alpha 0, 1, 0.25 and 0.5 over the composite of their alpha.
    const std::vector<float> alphas{0.0f, 1.0f, 0.25f, 0.5f};
    const PixelPlane lab = labPlane(4, 1, [&](int x, int) { return composite(alphas[std::size_t(x)]); });
    PixelPlane color(lab);
    const DataChannel alpha = floatAlpha(4, 1, alphas);
    ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    p.decontamination = 1.0f;
    ASSERT_TRUE(runColorRecovery(p, lab, alpha, nullptr, nullptr, color, nullptr));
    const auto l = channel16(color, kChL), a = channel16(color, kChA), b = channel16(color, kChB);
    const auto l0 = channel16(lab, kChL);
    EXPECT_EQ(l[0], l0[0]);
    EXPECT_EQ(l[1], l0[1]);
    for (int x : {2, 3}) {
        EXPECT_EQ(l[std::size_t(x)], kForeground.l) << x;
        EXPECT_EQ(a[std::size_t(x)], kForeground.a) << x;
        EXPECT_EQ(b[std::size_t(x)], kForeground.b) << x;
    }
}

TEST(ColorRecovery, FullDesaturationAtHalfAlphaKeepsAFewPercent)
{
    const PixelPlane lab = labPlane(1, 1, [](int, int) { return Lab16{30000, 32768 + 6400, 32768 - 6400}; });
    PixelPlane color(lab);
    ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    p.desaturation = 1.0f;
    p.buildDesatTable();
    ASSERT_TRUE(runColorRecovery(p, lab, floatAlpha(1, 1, {0.5f}), nullptr, nullptr, color, nullptr));
    const double keptA = (channel16(color, kChA)[0] - 32767.5) / (6400.5);
    const double keptB = (channel16(color, kChB)[0] - 32767.5) / (-6399.5);
    EXPECT_NEAR(keptA, 1.0 / 64.0, 0.002);
    EXPECT_NEAR(keptB, 1.0 / 64.0, 0.002);
    EXPECT_EQ(channel16(color, kChL)[0], 30000);
}

TEST(ColorRecovery, DesaturationKeepsChromaByAlphaToThePowerOfTheCurve)
{
    // Chroma kept = a ^ (1 + 5 s): s = 0.2 squares the alpha, full alpha keeps
    // all. A five-entry table holds the sampled alphas exactly; the default
    // one interpolates between its entries.
    using Orvik::ns_ChromaKey::recoverPixel;
    struct Case {
        int entries;
        float a;
    };
    for (const Case c : {Case{5, 0.5f}, Case{5, 0.75f}, Case{1000, 0.9f}, Case{2, 0.5f}}) {
        ChromaKernelParams p;
        p.desaturation = 0.2f;
        p.buildDesatTable(c.entries);
        const float key[3] = {0, 0, 0};
        float v[3] = {30000, 40000, 25000};
        recoverPixel(p, c.a, key, v);
        const double kept = c.entries == 2 ? c.a : std::pow(double(c.a), 2.0); // two entries: a straight line
        EXPECT_EQ(v[0], 30000) << c.entries << " " << c.a;
        EXPECT_NEAR(v[1], 32767.5 + (40000 - 32767.5) * kept, 1.0) << c.entries << " " << c.a;
        EXPECT_NEAR(v[2], 32767.5 + (25000 - 32767.5) * kept, 1.0) << c.entries << " " << c.a;
    }
}

TEST(ColorRecovery, RecoveredPixelRoundsToNearestAndClamps)
{
    using Orvik::ns_ChromaKey::recoverPixel;
    // F = (X - (1 - a) K) / a, blended with X by the strength, then rounded.
    struct Case {
        float strength, a;
        float key[3], lab[3];
        float want[3];
    };
    const Case cases[] = {
        {1.0f, 0.5f, {0, 0, 0}, {100.25f, 100.75f, 40000}, {201, 202, 65535}},
        {1.0f, 0.25f, {400, 800, 1200}, {400.1f, 800.2f, 800}, {400, 801, 0}},
        {0.5f, 0.5f, {0, 0, 0}, {1000.3f, 10.0f, 0.6f}, {1500, 15, 1}},
    };
    for (const Case& c : cases) {
        ChromaKernelParams p;
        p.decontamination = c.strength;
        float v[3] = {c.lab[0], c.lab[1], c.lab[2]};
        recoverPixel(p, c.a, c.key, v);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], c.want[i]) << c.lab[i];
    }
}

TEST(ColorRecovery, TakesOutTheRightKey)
{
    const Lab16 other{50000, 50000, 20000};
    const PixelPlane lab = labPlane(1, 1, [](int, int) { return composite(0.5f); });
    const DataChannel alpha = floatAlpha(1, 1, {0.5f});
    ChromaKernelParams p = kernelParams({other, kKeyK}, 2, 20);
    p.decontamination = 1.0f;

    // The key index names key 1.
    DataChannel index({1, 1}, kTypeUInt8);
    const std::uint8_t one = 1;
    index.fillRect(index.rect(), &one);
    PixelPlane byIndex(lab);
    ASSERT_TRUE(runColorRecovery(p, lab, alpha, &index, nullptr, byIndex, nullptr));
    EXPECT_EQ(channel16(byIndex, kChA)[0], kForeground.a);

    // The adaptive mode's local key wins over a stale index.
    const PixelPlane local = labPlane(1, 1, [](int, int) { return kKeyK; });
    const std::uint8_t zero = 0;
    index.fillRect(index.rect(), &zero);
    PixelPlane byLocal(lab);
    ASSERT_TRUE(runColorRecovery(p, lab, alpha, &index, &local, byLocal, nullptr));
    EXPECT_EQ(channel16(byLocal, kChB)[0], kForeground.b);

    // An index left from a run with more keys names the last used key.
    const std::uint8_t two = 2;
    index.fillRect(index.rect(), &two);
    PixelPlane stale(lab);
    ASSERT_TRUE(runColorRecovery(p, lab, alpha, &index, nullptr, stale, nullptr));
    EXPECT_EQ(channel16(stale, kChA)[0], kForeground.a);
}

TEST(ColorRecovery, AlphaIsReadByItsOwnType)
{
    // An 8-bit Lab plane with alpha of every type at 0.5 gives the same colour.
    const PixelPlane lab = labPlane(1, 1, [](int, int) { return composite(0.5f); });
    ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    p.decontamination = 1.0f;
    const DataChannel af = floatAlpha(1, 1, {0.5f});
    for (int type : {int(kTypeUInt16), int(kTypeFloat)}) {
        PixelPlane color(ChannelSet(0xE00u), kTypeUInt8, {1, 1});
        ASSERT_TRUE(runColorRecovery(p, lab, DataChannel(af, type), nullptr, nullptr, color, nullptr));
        // The 8-bit sample is the nearest level, not the one below.
        EXPECT_EQ(readAll<std::uint8_t>(*color.getChannel(kChA))[0], std::lround(kForeground.a / 257.0)) << type;
    }
    // A bright foreground over the key at half alpha: every 8-bit channel
    // takes its 16-bit level / 257, to the nearest.
    const std::uint16_t bright[3] = {60000, 20000, 60000};
    const PixelPlane over = labPlane(1, 1, [&](int, int) {
        return Lab16{std::uint16_t((bright[0] + kKeyK.l) / 2), std::uint16_t((bright[1] + kKeyK.a) / 2),
                     std::uint16_t((bright[2] + kKeyK.b) / 2)};
    });
    PixelPlane color(ChannelSet(0xE00u), kTypeUInt8, {1, 1});
    ASSERT_TRUE(runColorRecovery(p, over, af, nullptr, nullptr, color, nullptr));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(readAll<std::uint8_t>(*color.getChannel(kChL + c))[0], std::lround(bright[c] / 257.0)) << c;
}

namespace {

// Lab 16-bit to an RGB-ordered 16-bit plane: R = L, G = A, B = B.
class LabToRgbCopy : public ColorTransform {
public:
    void convert(const void* src, void* dst, int n) const override
    {
        std::memcpy(dst, src, std::size_t(n) * 6);
    }
    std::uint32_t inputColorFormat() const override { return 0; }
    std::uint32_t outputColorFormat() const override { return 0; }
    PixelFormat inputFormat() const override { return PixelFormat(ChannelSet(0xE00u), kTypeUInt16); }
    PixelFormat outputFormat() const override { return PixelFormat(ChannelSet(0x1Cu), kTypeUInt16); }
};

} // namespace

TEST(ColorRecovery, TransformWritesEveryColourChannel)
{
    const PixelPlane lab = labPlane(2, 1, [](int, int) { return composite(0.5f); });
    PixelPlane color(ChannelSet(0x1Cu), kTypeUInt16, {2, 1});
    ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    p.decontamination = 1.0f;
    p.transform = TransformRef(new LabToRgbCopy);
    ASSERT_TRUE(runColorRecovery(p, lab, floatAlpha(2, 1, {0.5f, 1.0f}), nullptr, nullptr, color, nullptr));
    EXPECT_EQ(channel16(color, kChRed)[0], kForeground.l);
    EXPECT_EQ(channel16(color, kChGreen)[0], kForeground.a);
    EXPECT_EQ(channel16(color, kChBlue)[0], kForeground.b);
    EXPECT_EQ(channel16(color, kChRed)[1], 0); // opaque: not rewritten
}

TEST(ColorRecovery, SolvedColoursOutsideTheLabRangeAreClampedBeforeTheTransform)
{
    // Nearly clear pixels whose solved L overshoots and whose A undershoots.
    const float alpha = 0.1f;
    const Lab16 seen{40000, 500, 60000};
    const PixelPlane lab = labPlane(1, 1, [&](int, int) { return seen; });
    PixelPlane color(ChannelSet(0x1Cu), kTypeUInt16, {1, 1});
    ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    p.decontamination = 1.0f;
    p.transform = TransformRef(new LabToRgbCopy);
    ASSERT_TRUE(runColorRecovery(p, lab, floatAlpha(1, 1, {alpha}), nullptr, nullptr, color, nullptr));
    auto solved = [&](double x, double k) {
        return std::lround(std::clamp((x - (1.0 - alpha) * k) / alpha, 0.0, 65535.0));
    };
    EXPECT_EQ(channel16(color, kChRed)[0], solved(seen.l, kKeyK.l));
    EXPECT_EQ(channel16(color, kChGreen)[0], solved(seen.a, kKeyK.a));
    EXPECT_EQ(channel16(color, kChBlue)[0], solved(seen.b, kKeyK.b));
}

// Inputs that do not fit are refused before any pixel is read or written:
// a channel of another type or size would be read past its end.
TEST(ColorRecovery, RefusesPlanesThatDoNotFitAndLeavesTheOutput)
{
    const auto make = [] { return labPlane(4, 3, [](int x, int y) { return composite(0.25f * float(x + y) / 5.0f); }); };
    const DataChannel alpha = floatAlpha(4, 3, std::vector<float>(12, 0.5f));
    const DataChannel eightBit({4, 3}, kTypeUInt8);
    const DataChannel wide({5, 3}, kTypeUInt16);
    struct Case {
        const char* name;
        std::function<void(PixelPlane& lab, PixelPlane& keys, PixelPlane& color)> spoil;
    };
    const Case cases[] = {
        {"no lab channel", [](PixelPlane& lab, PixelPlane&, PixelPlane&) { lab.removeChannel(kChB); }},
        {"8-bit lab channel", [&](PixelPlane& lab, PixelPlane&, PixelPlane&) { lab.setChannel(kChA, eightBit); }},
        {"lab channel of another size", [&](PixelPlane& lab, PixelPlane&, PixelPlane&) { lab.setChannel(kChL, wide); }},
        {"no local key channel", [](PixelPlane&, PixelPlane& keys, PixelPlane&) { keys.removeChannel(kChA); }},
        {"8-bit local keys", [&](PixelPlane&, PixelPlane& keys, PixelPlane&) { keys.setChannel(kChB, eightBit); }},
        {"local keys of another size", [&](PixelPlane&, PixelPlane& keys, PixelPlane&) { keys.setChannel(kChL, wide); }},
        {"output of another size", [](PixelPlane&, PixelPlane&, PixelPlane& color) { color.resize({3, 3}, false); }},
        {"output without colour channels",
         [](PixelPlane&, PixelPlane&, PixelPlane& color) { color = PixelPlane(ChannelSet::of(kChAlpha), kTypeUInt16, {4, 3}); }},
    };
    const ChromaKernelParams p = kernelParams({kKeyK}, 2, 20);
    for (const Case& c : cases) {
        PixelPlane lab = make(), keys = make(), color = make();
        c.spoil(lab, keys, color);
        const PixelPlane before(color);
        EXPECT_FALSE(runColorRecovery(p, lab, alpha, nullptr, &keys, color, nullptr)) << c.name;
        for (int id : {int(kChL), int(kChA), int(kChB)})
            if (color.getChannel(id) && color.size() == before.size())
                EXPECT_EQ(channel16(color, id), channel16(before, id)) << c.name;
    }
    // The same planes unspoilt are taken.
    PixelPlane lab = make(), keys = make(), color = make();
    EXPECT_TRUE(runColorRecovery(p, lab, alpha, nullptr, &keys, color, nullptr));
}
