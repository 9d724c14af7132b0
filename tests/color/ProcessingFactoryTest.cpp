/*
 * Checks which kind of converter createCMMProcessing picks for a pair of pixel formats, and what
 * it logs when it refuses one. Fake transforms supply the format codes and a per-pixel function,
 * so no profiles are needed. The tests also pin down ownership: a converter shares its transform
 * and keeps it alive after the caller has let go.
 */
#include "color/ProcessingFactory.h"

#include "color/DefCMMProcessing.h"
#include "FakeTransform.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeinfo>

using Orvik::CMM::cProcessing;
using Orvik::DataStorage::cDefCMMProcessing;
using Orvik::DataStorage::createCMMProcessing;
using Orvik::DataStorage::tDefCMMProcessing;

namespace {

enum class Chosen { CompileTime, RunTime, None };

// The shift binds tighter than the OR, so this is 393241 + 256: the three-channel 8-bit code with
// an extra-channel count of 2 from bit 7 up.
constexpr std::uint32_t kTwoExtras8 = 393241 | 2u << 7; // R, G, B, A and a mask

Chosen kindOf(const cProcessing::ptr_t& p)
{
    if (!p)
        return Chosen::None;
    // Anything that is not a cDefCMMProcessing counts as compile time here, so the exact template
    // instance is checked in a test of its own.
    return dynamic_cast<const cDefCMMProcessing*>(p.get()) ? Chosen::RunTime : Chosen::CompileTime;
}

} // namespace

TEST(ProcessingFactory, DecisionTable)
{
    // The low three bits of a code give the bytes per sample: 393241 ends in 1, and 0x6001B ends
    // in 3, which is the size named in its record.
    struct Case {
        std::uint32_t in, out;
        Chosen chosen;
        const char* record; // the critical record expected, if any
    } cases[] = {
        {393369, 393242, Chosen::CompileTime, nullptr},
        {327690, 524449, Chosen::CompileTime, nullptr},
        {262169, 393369, Chosen::CompileTime, nullptr},
        {393240, 262296, Chosen::CompileTime, nullptr},
        {393241, 393240, Chosen::RunTime, nullptr}, // integer to float
        {393240, 393241, Chosen::RunTime, nullptr},
        {kTwoExtras8, 393241, Chosen::RunTime, nullptr},
        {393241, kTwoExtras8, Chosen::RunTime, nullptr},
        {396441, 393241, Chosen::RunTime, nullptr}, // order bits
        {393241, 394265, Chosen::RunTime, nullptr},
        {393241, 0x30019, Chosen::RunTime, nullptr}, // XYZ output
        {0x30019, 393241, Chosen::RunTime, nullptr},
        {0x30018, 393240, Chosen::RunTime, nullptr}, // float XYZ input
        {393241 | 0x1000, 393241, Chosen::None, "lib.cmm: Pixel format not supported\n"},
        {393241, 393241 | 0x2000, Chosen::None, "lib.cmm: Pixel format not supported\n"},
        {0x6001B, 393241, Chosen::None, "lib.cmm: Unsupported bytes size: 3"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the records of one pair from being counted for the
        // next.
        Orvik::Test::CriticalLogCapture log;
        const auto t = Orvik::Test::fakeTransform(c.in, c.out, &Orvik::Test::scramble);
        const cProcessing::ptr_t p = createCMMProcessing(t);
        EXPECT_EQ(kindOf(p), c.chosen) << c.in << " -> " << c.out;
        if (c.record) {
            ASSERT_EQ(log.records().size(), 1) << c.in << " -> " << c.out;
            EXPECT_EQ(log.records()[0], c.record);
        } else {
            // Falling back to the run-time converter is a normal choice and must stay silent.
            EXPECT_TRUE(log.records().isEmpty()) << c.in << " -> " << c.out;
        }
        // The converter holds the transform for its life.
        if (p) {
            // One reference belongs to t and one to the converter.
            EXPECT_EQ(t.get()->refCount(), 2);
        }
    }
}

TEST(ProcessingFactory, CompileTimeConverterIsTheOneForThePair)
{
    const auto a = createCMMProcessing(Orvik::Test::fakeTransform(393369, 393242, &Orvik::Test::scramble));
    EXPECT_NE((dynamic_cast<const tDefCMMProcessing<393369, 393242>*>(a.get())), nullptr);
    const auto b = createCMMProcessing(Orvik::Test::fakeTransform(327690, 524449, &Orvik::Test::scramble));
    EXPECT_NE((dynamic_cast<const tDefCMMProcessing<327690, 524449>*>(b.get())), nullptr);
    // The channel-count bits are not consulted: an RGB code claiming four
    // channels is served as plain RGB.
    const auto c = createCMMProcessing(Orvik::Test::fakeTransform(0x60021, 393241, &Orvik::Test::scramble));
    // The low bits of 0x60021 are 4 * 8 + 1 and those of 393241 are 3 * 8 + 1, yet both lead to
    // the same instance.
    EXPECT_NE((dynamic_cast<const tDefCMMProcessing<393241, 393241>*>(c.get())), nullptr);
}

TEST(ProcessingFactory, InvalidOrMissingTransformGivesNull)
{
    Orvik::Test::CriticalLogCapture log;
    // A transform without a pixel function and a null pointer are refused alike, each with its own
    // record.
    EXPECT_FALSE(createCMMProcessing(Orvik::Test::fakeTransform(393241, 393241, nullptr)));
    EXPECT_FALSE(createCMMProcessing(cProcessing::xform_ptr()));
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], "lib.cmm: XForm not valid\n");
    EXPECT_EQ(log.records()[1], "lib.cmm: XForm not valid\n");
}

TEST(ProcessingFactory, ConverterKeepsItsTransformAlive)
{
    cProcessing::ptr_t p;
    {
        const auto t = Orvik::Test::fakeTransform(393241, 393241, &Orvik::Test::passThrough);
        p = createCMMProcessing(t);
    }
    ASSERT_TRUE(p);
    // With t gone at the end of the block, the converter's reference is the last one.
    EXPECT_EQ(p->ownedTransform()->refCount(), 1);
    const std::uint8_t src[3] = {1, 2, 3};
    std::uint8_t dst[3] = {};
    p->process(src, dst, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(dst, dst + 3), (std::vector<std::uint8_t>{1, 2, 3}));
}
