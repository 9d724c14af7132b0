/*
 * Checks the converters that unpack runs of pixels into 16-bit working slots, call a per-pixel
 * function on them and pack the answer again. Each case wraps two format codes and a function in a
 * fake transform, then converts through the object the factory picks, a cDefCMMProcessing built
 * directly, or both, which must agree exactly. SlotProbe records the slots that reach the function
 * and supplies its answer. That state is static, so the tests that use it reset it first and stay
 * on one thread.
 */
#include "color/DefCMMProcessing.h"

#include "color/ProcessingFactory.h"
#include "color/StaticProcessing.h"
#include "FakeTransform.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using Orvik::CMM::cColorFormat;
using Orvik::CMM::cProcessing;
using Orvik::DataStorage::cDefCMMProcessing;
using Orvik::DataStorage::createCMMProcessing;
using Orvik::Test::fakeTransform;
using Orvik::Test::SlotProbe;

namespace {

// Order bits that are or-ed into a format code. For R 10, G 20, B 30, A 40 the stored order is 40
// 30 20 10 with kRev, 40 10 20 30 with kLast and 30 20 10 40 with both; 396441 is 393369 with both
// set.
constexpr std::uint32_t kRev = 0x400, kLast = 0x800;

// Samples of a code's type from doubles (floats as given, integers truncated).
std::vector<std::uint8_t> runBytes(std::uint32_t code, const std::vector<double>& samples)
{
    const cColorFormat f(code);
    std::vector<std::uint8_t> bytes(samples.size() * std::size_t(f.bytesPerSample()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Kind 0 is a four-byte float and kind 1 a byte; whatever else comes in takes the 16-bit
        // branch. Samples for integer codes must lie within the type's range, since converting an
        // out-of-range double to an unsigned type is undefined.
        if (f.kind() == 0) {
            const float v = float(samples[i]);
            std::memcpy(&bytes[i * 4], &v, 4);
        } else if (f.kind() == 1) {
            bytes[i] = std::uint8_t(samples[i]);
        } else {
            const std::uint16_t v = std::uint16_t(samples[i]);
            std::memcpy(&bytes[i * 2], &v, 2);
        }
    }
    return bytes;
}

// The inverse of runBytes. Widening a float or an integer to double is exact, so the tests can
// compare samples with ==, except for NaN, which never equals itself.
std::vector<double> runSamples(std::uint32_t code, const std::vector<std::uint8_t>& bytes)
{
    const cColorFormat f(code);
    std::vector<double> samples(bytes.size() / std::size_t(f.bytesPerSample()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (f.kind() == 0) {
            float v;
            std::memcpy(&v, &bytes[i * 4], 4);
            samples[i] = v;
        } else if (f.kind() == 1) {
            samples[i] = bytes[i];
        } else {
            std::uint16_t v;
            std::memcpy(&v, &bytes[i * 2], 2);
            samples[i] = v;
        }
    }
    return samples;
}

// Both converters the pair can have: the factory's and the run-time one.
struct ConverterPair {
    // Both work on the same transform. For a format that cannot be converted, chosen is null,
    // while building the run-time converter throws.
    cProcessing::ptr_t chosen, runTime;
};

ConverterPair convertersFor(std::uint32_t in, std::uint32_t out, Orvik::CMM::PixelFn fn)
{
    const auto t = fakeTransform(in, out, fn);
    return {createCMMProcessing(t), cProcessing::ptr_t(new cDefCMMProcessing(t))};
}

// Runs one pixel run through each converter of the pair, checks they agree
// and returns the output samples and the slots the transform saw.
struct RunResult {
    std::vector<double> out;
    std::array<std::uint16_t, Orvik::CMM::kWorkingSlots> seen;
};

// Leaves resetting SlotProbe and setting its answer to the caller, because a reset in here would
// wipe an answer the caller has just filled in.
RunResult runBoth(std::uint32_t in, std::uint32_t out, const std::vector<double>& samples, int pixels = 1)
{
    const ConverterPair c = convertersFor(in, out, &SlotProbe::fn);
    EXPECT_TRUE(c.chosen) << in << " -> " << out;
    const auto src = runBytes(in, samples);
    RunResult results[2];
    int i = 0;
    for (const auto& p : {c.chosen, c.runTime}) {
        // The 0xCD fill makes a sample that the converter fails to write stand out from the zeros
        // the probe answers by default.
        std::vector<std::uint8_t> dst(std::size_t(cColorFormat(out).bytesPerPixel()) * std::size_t(pixels), 0xCD);
        if (p)
            p->process(src.data(), dst.data(), pixels);
        results[i].out = runSamples(out, dst);
        // Copied at once, since the second converter overwrites the probe's slots. With several
        // pixels only the last one's slots remain.
        results[i].seen = SlotProbe::seen();
        ++i;
    }
    EXPECT_EQ(results[0].out, results[1].out) << in << " -> " << out;
    EXPECT_EQ(results[0].seen, results[1].seen) << in << " -> " << out;
    return results[1];
}

float randomFloatSample(std::mt19937& rng)
{
    // Holds NaN, both infinities, values around the ends of the range, and two that scale to a
    // half: 32767.5 when multiplied by 65535 and 32639.5 when multiplied by 65280, where rounding
    // decides the result.
    static const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     -0.0f, 0.0f, 0.5f, 1.0f, 1.004f, -0.2f, 1e30f, -1e30f, 0.99999f,
                                     32767.5f / 65535.0f, 32639.5f / 65280.0f};
    if (rng() % 8 == 0)
        return specials[rng() % (sizeof specials / sizeof *specials)];
    // The range runs past 0 and 1 on both sides, so clamping is exercised by ordinary samples too.
    return std::uniform_real_distribution<float>(-0.3f, 1.3f)(rng);
}

} // namespace

// The strongest single check: every compile-time pair gives the run-time
// converter's bits, on random samples with NaN, infinities and the edges.
TEST(DefCMMProcessing, EveryCompileTimePairMatchesTheRunTimeConverter)
{
    using namespace Orvik::DataStorage::Detail;
    std::mt19937 rng(1812);
    constexpr int kPixels = 301;
    int pairs = 0;
    // Pairs are formed within the float codes and within the integer codes, not across them: 8 * 8
    // + 16 * 16 = 320, the total checked at the end.
    for (const bool floats : {true, false}) {
        const std::uint32_t* codes = floats ? kFloatCodes : kIntegerCodes;
        const int n = floats ? 8 : 16;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                const cColorFormat in(codes[a]), out(codes[b]);
                const auto t = fakeTransform(in.code(), out.code(), &Orvik::Test::scramble);
                const cProcessing::ptr_t chosen = createCMMProcessing(t);
                ASSERT_TRUE(chosen);
                // If the factory fell back to the run-time converter, the comparison below would
                // set that converter against itself and prove nothing.
                ASSERT_EQ(dynamic_cast<const cDefCMMProcessing*>(chosen.get()), nullptr) << in.code();
                const cDefCMMProcessing runTime(t);

                std::vector<std::uint8_t> src(std::size_t(in.bytesPerPixel()) * kPixels);
                if (floats) {
                    // Floats are drawn one by one because raw random bytes would rarely fall near
                    // 0 to 1; integer codes can take random bytes as they are.
                    for (std::size_t i = 0; i < src.size(); i += 4) {
                        const float v = randomFloatSample(rng);
                        std::memcpy(&src[i], &v, 4);
                    }
                } else {
                    for (auto& v : src)
                        v = std::uint8_t(rng());
                }
                // A guard past the run catches a converter writing too far.
                const std::size_t outBytes = std::size_t(out.bytesPerPixel()) * kPixels;
                std::vector<std::uint8_t> d1(outBytes + 16, 0xA5), d2(outBytes + 16, 0xA5);
                chosen->process(src.data(), d1.data(), kPixels);
                runTime.process(src.data(), d2.data(), kPixels);
                ASSERT_EQ(d1, d2) << in.code() << " -> " << out.code();
                // d1 equals d2 including the guard, so checking the guard of d1 covers both
                // converters.
                for (std::size_t i = outBytes; i < d1.size(); ++i)
                    ASSERT_EQ(d1[i], 0xA5);
                ++pairs;
            }
    }
    EXPECT_EQ(pairs, 320);
}

TEST(DefCMMProcessing, InputConversions)
{
    // 8-bit samples widen by 257 (128 gives 32896), but 8-bit Lab by 256 (128 gives 32768). 16-bit
    // Lab goes through (v * 256 + 128) / 257, truncated, so 129 gives 33152 / 257 = 128. Floats
    // scale by 65535, or by 65280 for Lab, then round and clamp: Lab 1.004 would be 65541 and
    // becomes 65535. NaN becomes 0.
    struct Case {
        std::uint32_t code;
        double sample;
        std::uint16_t slot;
    } cases[] = {
        {393241, 128, 32896},        {393241, 255, 65535},     {262169, 255, 65280},     {262169, 128, 32768},
        {262170, 65535, 65280},      {262170, 129, 128},       {262170, 32896, 32768},   {393242, 1234, 1234},
        {393240, -0.2, 0},           {393240, 1.2, 65535},     {393240, 0.5, 32768},     {393240, NAN, 0},
        {393240, -INFINITY, 0},      {393240, INFINITY, 65535}, {262168, 1.0, 65280},    {262168, 1.004, 65535},
        {262168, -0.01, 0},          {262168, 0.5, 32640},     {262168, NAN, 0},         {262168, 1e30, 65535},
    };
    for (const Case& c : cases) {
        SlotProbe::reset();
        const RunResult r = runBoth(c.code, c.code, {c.sample, c.sample, c.sample});
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.seen[std::size_t(k)], c.slot) << c.code << " " << c.sample;
    }
}

TEST(DefCMMProcessing, OutputConversions)
{
    // The 8-bit steps lie between 129 and 130 and between 386 and 387, 257 apart. For 8-bit Lab,
    // 65408 / 256 = 255.5 must stay at 255, since 256 would wrap to 0 in a byte. 16-bit Lab scales
    // by 257 / 256: 32640 gives 32767.5, rounded to 32768, and 65535 would pass the range and is
    // held there. Float Lab is likewise capped at 1.0.
    struct Case {
        std::uint32_t code;
        std::uint16_t working;
        double sample;
    } cases[] = {
        {393241, 65535, 255}, {393241, 129, 0},         {393241, 130, 1},     {393241, 386, 1},
        {393241, 387, 2},     {262169, 65280, 255},     {262169, 65408, 255}, {262169, 65535, 255},
        {262170, 65280, 65535}, {262170, 65535, 65535}, {262170, 32768, 32896}, {262170, 32640, 32768},
        {393242, 4321, 4321}, {262168, 65535, 1.0},     {262168, 65280, 1.0}, {393240, 65535, 1.0},
        {393240, 32768, double(32768.0f * (1.0f / 65535.0f))},
    };
    for (const Case& c : cases) {
        SlotProbe::reset();
        // Must follow the reset, which sets the answer back to zeros.
        SlotProbe::answer().fill(c.working);
        const RunResult r = runBoth(c.code, c.code, {0, 0, 0});
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.out[std::size_t(k)], c.sample) << c.code << " " << c.working;
    }
    // Pins the expected value used in the last row, a product with the float reciprocal; a
    // division could differ from it in the last bit.
    EXPECT_EQ(float(32768.0f * (1.0f / 65535.0f)), 0.50000763f);
}

TEST(DefCMMProcessing, ExtraChannelsTravelAroundTheTransform)
{
    // A code holds the sample kind in its low three bits, the colour channels from bit 3 and the
    // extras from bit 7. 393369 is 0x60099: 8-bit, three colours, one extra. As the transform
    // answers zeros, whatever is nonzero in the output came from an extra channel or from the
    // opaque fill.
    struct Case {
        std::uint32_t in, out;
        std::vector<double> samples;
        std::vector<double> expected; // output samples, the transform answering zeros
    } cases[] = {
        {393241, 393369, {1, 2, 3}, {0, 0, 0, 255}},           // opaque alpha added
        {393242, 393370, {1, 2, 3}, {0, 0, 0, 65535}},
        {393240, 393368, {0.1, 0.2, 0.3}, {0, 0, 0, 1.0}},
        {393369, 524450, {1, 2, 3, 40}, {0, 0, 0, 0, 40 * 257}}, // 8-bit alpha into 16 bits
        {393369, 262169, {1, 2, 3, 40}, {0, 0, 0}},              // alpha dropped
        {327817, 327817, {7, 9}, {0, 9}},
        {393240, 393369, {0.1, 0.2, 0.3}, {0, 0, 0, 255}},       // float to 8-bit with alpha
    };
    for (const Case& c : cases) {
        SlotProbe::reset();
        EXPECT_EQ(runBoth(c.in, c.out, c.samples).out, c.expected) << c.in << " -> " << c.out;
    }
    SlotProbe::reset();
    // A gray sample is copied into the first three slots, so its extra channel lands in slot 3 and
    // not in slot 1.
    const RunResult gray = runBoth(327817, 327817, {7, 9});
    EXPECT_EQ((std::vector<std::uint16_t>(gray.seen.begin(), gray.seen.begin() + 4)),
              (std::vector<std::uint16_t>{7 * 257, 7 * 257, 7 * 257, 9 * 257}));
}

TEST(DefCMMProcessing, OrderBitsOnInput)
{
    // Whatever the stored order, the transform sees the colours in their plain order and the
    // extras after them. In the Lab rows the colours widen by 256 but the extra by 257, so 17
    // arrives as 4369.
    struct Case {
        std::uint32_t code;
        std::vector<double> samples;
        std::vector<std::uint16_t> working; // the first slots the transform sees
    } cases[] = {
        {396441, {10, 20, 30, 40}, {30 * 257, 20 * 257, 10 * 257, 40 * 257}}, // B G R A
        {393369 | kLast, {10, 20, 30, 40}, {20 * 257, 30 * 257, 40 * 257, 10 * 257}}, // A R G B
        {393369 | kRev, {10, 20, 30, 40}, {40 * 257, 30 * 257, 20 * 257, 10 * 257}},  // A B G R
        {327817 | kRev, {9, 7}, {7 * 257, 7 * 257, 7 * 257, 9 * 257}},                 // A, gray
        {327817 | kLast, {9, 7}, {7 * 257, 7 * 257, 7 * 257, 9 * 257}},
        {0x50109 | kRev, {5, 9, 7}, {7 * 257, 7 * 257, 7 * 257, 9 * 257, 5 * 257}},    // e1, e0, gray
        {262297 | kRev | kLast, {128, 0, 255, 17}, {255 * 256, 0, 128 * 256, 17 * 257}}, // b a L A
        {262297 | kLast, {17, 255, 0, 128}, {255 * 256, 0, 128 * 256, 17 * 257}},        // A L a b
        {262297 | kRev, {17, 128, 0, 255}, {255 * 256, 0, 128 * 256, 17 * 257}},         // A b a L
    };
    for (const Case& c : cases) {
        SlotProbe::reset();
        const cDefCMMProcessing p(fakeTransform(c.code, 393241, &SlotProbe::fn));
        const auto src = runBytes(c.code, c.samples);
        std::uint8_t dst[3];
        p.process(src.data(), dst, 1);
        // Compares only as many slots as the row lists; the ones behind them are left unchecked.
        EXPECT_EQ((std::vector<std::uint16_t>(SlotProbe::seen().begin(), SlotProbe::seen().begin() + c.working.size())),
                  c.working)
            << c.code;
    }
}

TEST(DefCMMProcessing, OrderBitsOnOutputAndRoundTrip)
{
    struct Case {
        std::uint32_t code;
        std::vector<double> expected; // R 10, G 20, B 30, A 40 written in this code's order
    } cases[] = {
        {393369, {10, 20, 30, 40}},        {393369 | kRev, {40, 30, 20, 10}},
        {393369 | kLast, {40, 10, 20, 30}}, {396441, {30, 20, 10, 40}},
    };
    for (const Case& c : cases) {
        // The input side has the plain order, so just the output order is under test. Widening a
        // byte by 257 and narrowing it again is exact: 10 becomes 2570 and then 10.
        const cDefCMMProcessing p(fakeTransform(393369, c.code, &Orvik::Test::passThrough));
        const auto src = runBytes(393369, {10, 20, 30, 40});
        std::vector<std::uint8_t> dst(4);
        p.process(src.data(), dst.data(), 1);
        EXPECT_EQ(runSamples(c.code, dst), c.expected) << c.code;
        // Read back through the same code, the pixel is unchanged.
        const cDefCMMProcessing back(fakeTransform(c.code, c.code, &Orvik::Test::passThrough));
        std::vector<std::uint8_t> again(4);
        back.process(dst.data(), again.data(), 1);
        EXPECT_EQ(again, dst) << c.code;
    }
}

TEST(DefCMMProcessing, ExtraCountsDifferBetweenSides)
{
    SlotProbe::reset();
    // RGB with two extras into RGB with one: the first extra is kept.
    const cDefCMMProcessing keep(fakeTransform(0x60119, 393369, &SlotProbe::fn));
    // Five bytes per pixel, three colours and two extras. The output has room for one extra, so 77
    // stays and 88 is dropped.
    const auto src = runBytes(0x60119, {1, 2, 3, 77, 88});
    std::vector<std::uint8_t> dst(4);
    keep.process(src.data(), dst.data(), 1);
    EXPECT_EQ(dst[3], 77);
    // RGB into CMYK with two extras: both come out full.
    const cDefCMMProcessing fill(fakeTransform(393242, 0x80122, &SlotProbe::fn));
    // The source has no extras to copy, so both are filled with 65535. The CMYK pixel takes six
    // 16-bit samples, hence the twelve bytes of output.
    const auto rgb = runBytes(393242, {1, 2, 3});
    std::vector<std::uint8_t> cmyk(12);
    fill.process(rgb.data(), cmyk.data(), 1);
    EXPECT_EQ(runSamples(0x80122, cmyk), (std::vector<double>{0, 0, 0, 0, 65535, 65535}));
}

TEST(DefCMMProcessing, ReversedLabRunReadsEachPixelInPlace)
{
    // Three 16-bit Lab pixels stored b, a, L; passed through to plain Lab.
    const cDefCMMProcessing p(fakeTransform(262170 | kRev, 262170, &Orvik::Test::passThrough));
    // runBytes looks only at the sample type, so the code without kRev will do. Several pixels are
    // needed here: reversing the run as a whole would also swap the first and the last pixel.
    const auto src = runBytes(262170, {3, 2, 65535, 6, 32896, 4, 9, 8, 7});
    std::vector<std::uint8_t> dst(18);
    p.process(src.data(), dst.data(), 3);
    // 16-bit Lab round trips: (v * 256 + 128) / 257 and back.
    EXPECT_EQ(runSamples(262170, dst), (std::vector<double>{65535, 2, 3, 4, 32896, 6, 7, 8, 9}));
}

TEST(DefCMMProcessing, InPlaceEqualsOutOfPlace)
{
    std::mt19937 rng(7);
    // Input and output share one code, so each pixel is written over the bytes it was read from
    // and has to be read completely beforehand. Random bytes may form NaN in the float code, which
    // is harmless because the buffers are compared as bytes.
    for (const std::uint32_t code : {393369u, 396441u, 262298u, 393368u}) {
        const ConverterPair c = convertersFor(code, code, &Orvik::Test::scramble);
        for (const auto& p : {c.chosen, c.runTime}) {
            std::vector<std::uint8_t> src(std::size_t(cColorFormat(code).bytesPerPixel()) * 97);
            for (auto& v : src)
                v = std::uint8_t(rng());
            std::vector<std::uint8_t> apart(src.size()), inPlace = src;
            p->process(src.data(), apart.data(), 97);
            p->process(inPlace.data(), inPlace.data(), 97);
            EXPECT_EQ(inPlace, apart) << code;
        }
    }
}

TEST(DefCMMProcessing, EmptyOrNegativeCountTouchesNothing)
{
    SlotProbe::reset();
    const ConverterPair c = convertersFor(393369, 393369, &SlotProbe::fn);
    for (const auto& p : {c.chosen, c.runTime})
        for (const int count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
            std::uint8_t src[4] = {1, 2, 3, 4}, dst[4] = {9, 9, 9, 9};
            p->process(src, dst, count);
            EXPECT_EQ(std::vector<std::uint8_t>(dst, dst + 4), std::vector<std::uint8_t>(4, 9));
        }
    EXPECT_EQ(SlotProbe::calls(), 0);
}

TEST(DefCMMProcessing, UnsupportedSampleKindIsLoggedAndConvertsNothing)
{
    // The capture has to exist before the converters do, as the messages are logged while they are
    // constructed.
    Orvik::Test::CriticalLogCapture log;
    SlotProbe::reset();
    // Sample kind 3 stands on the input side here and on the output side in the next converter.
    // The two messages differ by one space, and the comparison below is exact.
    const cDefCMMProcessing rgb(fakeTransform(0x6001B, 393241, &SlotProbe::fn));
    const cDefCMMProcessing lab(fakeTransform(393241, 0x4001B, &SlotProbe::fn));
    EXPECT_FALSE(rgb.hasSteps());
    EXPECT_FALSE(lab.hasSteps());
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.cmm: Unsupported bytes size: 3");
    EXPECT_EQ(log.records()[1], "lib.cmm: Unsupported bytes size:  3");
    std::uint8_t src[16] = {}, dst[16] = {};
    // Without steps the call must return before it reaches the transform's function.
    rgb.process(src, dst, 1);
    EXPECT_EQ(SlotProbe::calls(), 0);
}

TEST(DefCMMProcessing, FormatsBeyondTheWorkingSlotsAreRefused)
{
    // 15 colour channels and 2 extras need 17 slots; so do 3 + 14 on input.
    const std::uint32_t wide = 15u << 3 | 2u << 7 | 1u, narrow = 393241;
    // The first pair puts the oversized format on the output side, the second on the input side;
    // either alone must be refused.
    for (const auto& [in, out] : {std::pair{narrow, wide}, std::pair{wide, narrow}}) {
        const auto t = fakeTransform(in, out, &Orvik::Test::scramble);
        // The constructor reports the refusal by throwing, the factory by returning null and
        // logging one line. The capture starts only after the direct construction, so it counts
        // the factory's line alone.
        EXPECT_THROW(cDefCMMProcessing{t}, std::invalid_argument);
        Orvik::Test::CriticalLogCapture log;
        EXPECT_FALSE(createCMMProcessing(t));
        ASSERT_EQ(log.records().size(), 1);
        EXPECT_EQ(log.records()[0], "lib.cmm: Pixel format not supported\n");
    }
    // An empty transform pointer is refused at construction as well, with the same exception type.
    EXPECT_THROW(cDefCMMProcessing{cProcessing::xform_ptr()}, std::invalid_argument);
    // Sixteen slots exactly still convert.
    const std::uint32_t full = 14u << 3 | 2u << 7 | 1u;
    EXPECT_TRUE(createCMMProcessing(fakeTransform(full, full, &Orvik::Test::scramble)));
}
