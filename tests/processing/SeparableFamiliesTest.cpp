// The colour burn, darken, linear burn and multiply families: factories and
// entries, the constant check, the edge rows of each mode and result type,
// exhaustive 8-bit pairs, every type tuple against a double reference, and
// the vector path against the scalar loops.

#include "SeparableFamilyHarness.h"
#include "support/LogCapture.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace separable_test {

// Declared here, not by a directive: helpers of other files in the same
// batch share some of these names.
using SeparableFamily::Codes;
using SeparableFamily::Entry;
using SeparableFamily::Sample;
using SeparableFamily::Separable;
using SeparableFamily::eightBitPairsFrom;
using SeparableFamily::expectAll81MembersFresh;
using SeparableFamily::expectEveryTupleMatches;
using SeparableFamily::makeWith;
using SeparableFamily::nearHalf;
using SeparableFamily::referenceOver;
using SeparableFamily::run;
using SeparableFamily::runAt;
using SeparableFamily::sameValue;
using SeparableFamily::scalarOf;
using SeparableFamily::vectorOf;

// The values index kEntries, kNames and kKinds, so the order here must match the order in all
// three arrays. A new mode needs an entry at the same position in each. A slip would not fail to
// compile; it would run one factory against another mode's reference or label.
enum Mode { Burn, Dark, Lin, Mul };
constexpr Entry kEntries[] = {&createProcessing_color_burn, &createProcessing_darken,
                              &createProcessing_linear_burn, &createProcessing_multiply};
constexpr const char* kNames[] = {"colour burn", "darken", "linear burn", "multiply"};
// Tells the double-precision reference which formula to apply. It is kept apart from kEntries
// because the reference takes a kind while the tests build operations through a factory pointer.
constexpr Separable kKinds[] = {Separable::ColorBurn, Separable::Darken, Separable::LinearBurn,
                                Separable::Multiply};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Codes run in the order result, backdrop, layer, layer alpha. The backdrop alpha has no code of
// its own because it has to share the backdrop's type. In these tests -1 goes with 8-bit, -2 with
// 16-bit and -3 with float storage.
ProcessingPtr make(Mode m, const Codes& c, float opacity = 1.0f, bool complement = false)
{
    return makeWith(kEntries[m], c, opacity, complement);
}

// Takes the opacity as a double, so a caller holding a float should widen that float instead of
// writing the decimal again: double(0.6f) and 0.6 are different numbers, and a result close to a
// half could land on the other side.
double referenceOf(Mode m, const Codes& c, double opacity, bool complement, const Sample& v)
{
    return referenceOver(kKinds[m], c, opacity, complement, v);
}

} // namespace separable_test


// The count is 3 to the power 4: three storage types for each of result, backdrop, layer and layer
// alpha.
TEST(SeparableFamilies, EveryFactoryBuildsAll81MembersFresh)
{
    using namespace separable_test;
    for (Mode m : {Burn, Dark, Lin, Mul}) {
        // A fatal assertion inside a helper only returns from that helper. The wrapper carries the
        // failure out, so the loop stops at the first family that breaks.
        ASSERT_NO_FATAL_FAILURE(expectAll81MembersFresh(kEntries[m], kNames[m]));
    }
}

TEST(SeparableFamilies, RefusalsNameTheFirstThreeCodesOnceAndMismatchedBackdropsThrow)
{
    using namespace separable_test;
    // The record prints result, backdrop and layer, but not the layer alpha. In the first row the
    // bad code is the -4 of the layer alpha, yet the text shows three valid codes. The other rows
    // put the bad code in the result or the backdrop, where it does appear.
    const struct {
        int r, b, s, sa;
        const char* record;
    } refusals[] = {
        {-1, -1, -1, -4, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
        {0, -2, -3, -1, "lib.ds: ( 0, -2, -3 ) unsupported parameters type\n"},
        {-1, 5, -1, -1, "lib.ds: ( -1, 5, -1 ) unsupported parameters type\n"},
        {-4, -1, -1, -1, "lib.ds: ( -4, -1, -1 ) unsupported parameters type\n"},
    };
    for (Mode m : {Burn, Dark, Lin, Mul})
        for (const auto& r : refusals) {
            Orvik::Test::CriticalLogCapture log;
            // The backdrop code is passed twice, as colour and as alpha, so the two agree and the
            // refusal comes from an unsupported code, not from the mismatch check below. A refusal
            // returns a null pointer and does not throw.
            EXPECT_FALSE(kEntries[m](r.r, r.b, r.b, r.s, r.sa));
            // Fatal, because the next line reads record 0. It also shows that a refusal is logged
            // exactly once.
            ASSERT_EQ(log.records().size(), 1);
            EXPECT_EQ(log.records()[0], r.record);
        }
    {
        // Filter rules belong to the whole process, not to this block. They are put back before
        // the mismatch loop further down, which counts critical records again and would find none
        // with the category still muted.
        QLoggingCategory::setFilterRules(QStringLiteral("lib.ds.critical=false"));
        Orvik::Test::CriticalLogCapture log;
        // The first four codes are valid and only the layer alpha code, 0, is unsupported. The
        // factory must still return null with logging off, so the refusal cannot depend on the
        // message being written.
        for (Mode m : {Burn, Dark, Lin, Mul})
            EXPECT_FALSE(kEntries[m](-1, -1, -1, -1, 0));
        QLoggingCategory::setFilterRules(QString());
        EXPECT_TRUE(log.records().isEmpty());
    }
    for (Mode m : {Burn, Dark, Lin, Mul}) {
        Orvik::Test::CriticalLogCapture log;
        // Both codes are supported, but the backdrop is 16-bit (-2) and its alpha 8-bit (-1). That
        // breaks a precondition, so it throws, where an unsupported code yields null.
        EXPECT_THROW(kEntries[m](-1, -2, -1, -1, -1), std::logic_error) << kNames[m];
        ASSERT_EQ(log.records().size(), 1);
        // Compares only the end of the record, so whatever precedes the assertion text is not
        // pinned.
        EXPECT_TRUE(log.records()[0].endsWith("Assert x1 channelType same as a1 channelType\n"));
    }
}

TEST(SeparableFamilies, ShortcutAndConstantCheck)
{
    using namespace separable_test;
    const float zero = 0.0f, negZero = -0.0f, half = 0.5f;
    // An opacity of zero, below zero or NaN gives answer 1 whatever else is passed. Otherwise a
    // layer alpha of zero, of either sign, also gives 1, even when it is the only constant.
    // Failing both, four constants give -1 and fewer give 0. A NaN layer alpha does not count as
    // zero, so it gives -1 or 0 like an ordinary value. The shortcut column follows the opacity
    // alone: it stays false in the rows where only the layer alpha is zero.
    const struct {
        float opacity;
        // Only a dot has a meaning: it passes null for that operand. The letters merely mark the
        // position, so "ab.d" leaves out the layer colour.
        const char* uniform; // backdrop colour, backdrop alpha, layer colour, layer alpha
        const float* layerAlpha;
        bool shortcut;
        int answer;
    } rows[] = {
        {0.0f, "....", nullptr, true, 1},     {-0.0f, "....", nullptr, true, 1},
        {kNaN, "....", nullptr, true, 1},     {kNaN, "abcd", &half, true, 1},
        {-3.0f, "ab.d", &half, true, 1},      {0.5f, "...d", &zero, false, 1},
        {0.5f, "abcd", &zero, false, 1},      {0.5f, "...d", &negZero, false, 1},
        {0.5f, "abcd", &kNaN, false, -1},     {0.5f, ".bcd", &kNaN, false, 0},
        {1.0f, "abc.", nullptr, false, 0},    {0.5f, "abcd", &half, false, -1},
        {2.0f, "a.cd", &half, false, 0},      {1.0f, "....", nullptr, false, 0},
    };
    const float value = 0.25f;
    for (Mode m : {Burn, Dark, Lin, Mul})
        for (const auto& r : rows) {
            // Float codes in all four places, because the pointers built below refer to float
            // variables.
            ProcessingPtr op = make(m, {-3, -3, -3, -3}, r.opacity);
            const void* u[4];
            // The three colour slots share one nonzero value, since the answer must not depend on
            // it. Slot 3 takes the row's own layer alpha, which may be zero or NaN.
            for (int i = 0; i < 4; ++i)
                u[i] = r.uniform[i] == '.' ? nullptr : i == 3 ? static_cast<const void*>(r.layerAlpha) : &value;
            EXPECT_EQ(op->hasShortcut(), r.shortcut) << kNames[m] << " opacity " << r.opacity;
            EXPECT_EQ(op->checkConstant5(u[0], u[1], u[2], u[3]), r.answer)
                << kNames[m] << " opacity " << r.opacity << " " << r.uniform;
        }
    // The integer layer alphas compare their own width with 0.
    const std::uint8_t a8 = 0;
    // 256 has a zero low byte and a nonzero high byte. A check that looked at only eight bits of a
    // 16-bit alpha would take it for zero and answer 1; the full value has to give 0.
    const std::uint16_t a16 = 0, a16Low = 256;
    EXPECT_EQ(make(Dark, {-1, -1, -1, -1})->checkConstant5(nullptr, nullptr, nullptr, &a8), 1);
    EXPECT_EQ(make(Dark, {-1, -1, -1, -2})->checkConstant5(nullptr, nullptr, nullptr, &a16), 1);
    EXPECT_EQ(make(Dark, {-1, -1, -1, -2})->checkConstant5(nullptr, nullptr, nullptr, &a16Low), 0);
}

TEST(SeparableFamilies, EdgeRowsOfEachModeAndResultType)
{
    using namespace separable_test;
    const double nan = std::nan("");
    struct Row {
        Mode mode;
        Codes codes;
        // Inverts both colours, blends, then inverts the result. Darken of 200 and 100 becomes the
        // smaller of 55 and 155, which is 55, and 255 - 55 gives 200: the flag turns darken into
        // lighten.
        bool complement;
        float opacity;
        // Order is backdrop, backdrop alpha, layer, layer alpha, each in the units of its own
        // type: 0 to 255, 0 to 65535, or a float with 1.0 as full. When both alphas are 0 there is
        // nothing to blend, and the row expects the backdrop converted to the result type, as with
        // 77 staying 77.
        Sample in;
        // The two columns differ only for exact halves and for NaN. The scalar loop rounds a half
        // up, the vector path to the even neighbour: darken of 5 and 0 at half opacity is 2.5,
        // stored as 3 and as 2. With a NaN layer alpha in burn, the scalar loop passes NaN on in
        // floats and stores 0 in integers, while the vector path ends at full; the complement flag
        // then inverts the outcome.
        double scalar, vector; // the stored sample on each path
    };
    // First row traced: burn takes 1 - (1 - 128/255) / (192/255) = 1 - 127/192 = 0.3385, times 255
    // is 86.3, stored as 86. At half opacity the result lies midway between 128 and 86.3, hence
    // 107. With a backdrop alpha of 128, about half the weight goes to the plain layer colour 192,
    // which lifts it to 139. A layer of 0 would divide by zero, so two rows fix that case: a full
    // backdrop stays 255, while 254 falls to 0.
    const Row rows[] = {
        // Colour burn, 8-bit results.
        {Burn, {-1, -1, -1, -1}, false, 1, {128, 255, 192, 255}, 86, 86},
        {Burn, {-1, -1, -1, -1}, false, 0.5f, {128, 255, 192, 255}, 107, 107},
        {Burn, {-1, -1, -1, -1}, false, 1, {128, 128, 192, 255}, 139, 139},
        {Burn, {-1, -1, -1, -1}, false, 1, {128, 255, 192, 128}, 107, 107},
        {Burn, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 255, 255},
        {Burn, {-1, -1, -1, -1}, false, 1, {254, 255, 0, 255}, 0, 0},
        {Burn, {-1, -2, -1, -1}, false, 1, {65535, 65535, 0, 255}, 255, 255},
        {Burn, {-1, -3, -1, -1}, false, 1, {1.0, 1.0, 0, 255}, 255, 255},
        {Burn, {-1, -1, -1, -1}, false, 0.3f, {255, 255, 10, 77}, 255, 255},
        {Burn, {-1, -1, -1, -1}, false, 1, {255, 128, 0, 128}, 170, 170},
        {Burn, {-1, -1, -1, -1}, false, 1, {30, 0, 192, 255}, 192, 192},
        {Burn, {-1, -1, -1, -1}, false, 1, {50, 255, 192, 0}, 50, 50},
        {Burn, {-1, -1, -1, -1}, false, 1, {77, 0, 192, 0}, 77, 77},
        {Burn, {-1, -2, -1, -1}, false, 1, {32767, 0, 9, 0}, 127, 127},
        {Burn, {-1, -2, -1, -1}, true, 1, {32767, 0, 9, 0}, 128, 128},
        {Burn, {-1, -2, -1, -1}, false, 1, {32896, 0, 9, 0}, 128, 128},
        {Burn, {-1, -3, -1, -1}, false, 1, {0.5, 0, 9, 0}, 128, 128},
        {Burn, {-1, -3, -1, -1}, true, 1, {0.5, 0, 9, 0}, 127, 127},
        {Burn, {-1, -3, -1, -1}, true, 1, {0.25, 0, 9, 0}, 64, 64},
        {Burn, {-1, -1, -1, -1}, true, 1, {100, 255, 30, 255}, 113, 113},
        {Burn, {-1, -2, -2, -2}, false, 1, {40000, 65535, 30000, 65535}, 38, 38},
        {Burn, {-1, -1, -1, -1}, false, 1, {80, 255, 250, 255}, 77, 76},
        // Colour burn, 16-bit results.
        {Burn, {-2, -1, -1, -1}, false, 1, {128, 255, 192, 255}, 22186, 22186},
        {Burn, {-2, -1, -1, -1}, false, 0.5f, {128, 255, 192, 255}, 27541, 27541},
        {Burn, {-2, -1, -1, -1}, false, 1, {128, 128, 192, 255}, 35712, 35712},
        {Burn, {-2, -1, -1, -1}, false, 1, {128, 255, 192, 128}, 27520, 27520},
        {Burn, {-2, -1, -1, -1}, false, 1, {255, 128, 0, 128}, 43747, 43747},
        {Burn, {-2, -1, -1, -1}, true, 1, {100, 255, 30, 255}, 29127, 29127},
        {Burn, {-2, -2, -2, -2}, false, 1, {40000, 65535, 30000, 65535}, 9754, 9754},
        {Burn, {-2, -1, -1, -1}, false, 1, {80, 255, 250, 255}, 19661, 19660},
        {Burn, {-2, -1, -1, -1}, true, 1, {200, 0, 3, 0}, 51400, 51400},
        {Burn, {-2, -3, -1, -1}, false, 1, {0.5, 0, 3, 0}, 32768, 32768},
        {Burn, {-2, -3, -1, -1}, true, 1, {0.5, 0, 3, 0}, 32767, 32767},
        // Colour burn, float results.
        {Burn, {-3, -1, -1, -1}, false, 1, {128, 255, 192, 255}, 0.338541746, 0.338541746},
        {Burn, {-3, -1, -1, -1}, false, 0.5f, {128, 255, 192, 255}, 0.42025125, 0.42025125},
        {Burn, {-3, -1, -1, -1}, false, 1, {128, 128, 192, 255}, 0.544928968, 0.544928968},
        {Burn, {-3, -1, -1, -1}, false, 1, {128, 255, 192, 128}, 0.419930845, 0.419930845},
        {Burn, {-3, -1, -1, -1}, false, 1, {255, 128, 0, 128}, 0.667539299, 0.667539299},
        {Burn, {-3, -1, -1, -1}, false, 1, {77, 0, 5, 0}, 0.301960796, 0.301960796},
        {Burn, {-3, -1, -1, -1}, true, 1, {77, 0, 5, 0}, 0.301960766, 0.301960766},
        {Burn, {-3, -1, -1, -1}, true, 1, {1, 0, 5, 0}, 0.00392150879, 0.00392150879},
        {Burn, {-3, -2, -1, -1}, true, 1, {32768, 0, 5, 0}, 0.500007629, 0.500007629},
        {Burn, {-3, -3, -1, -1}, true, 1, {0.1, 0, 5, 0}, 0.100000024, 0.100000024},
        {Burn, {-3, -1, -1, -1}, true, 1, {100, 255, 30, 255}, 0.444444418, 0.444444418},
        {Burn, {-3, -2, -2, -2}, false, 1, {40000, 65535, 30000, 65535}, 0.148833275, 0.148833275},
        {Burn, {-3, -1, -1, -1}, false, 1, {80, 255, 250, 255}, 0.300000012, 0.300000012},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.75, 1}, 0.333333313, 0.333333313},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.8, 1, 0.5, 1}, 0.600000024, 0.600000024},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.5, 1, 2.0, 1}, 0.75, 0.75},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.5, 1, -0.5, 1}, 1.0, 1.0},
        {Burn, {-3, -3, -3, -3}, false, 1, {-0.5, 1, 0.5, 1}, 0.0, 0.0},
        {Burn, {-3, -3, -3, -3}, false, 1, {1.5, 1, 0.5, 1}, 1.0, 1.0},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.5, 0.5, 0.5, 2.0}, 0.166666672, 0.166666672},
        {Burn, {-3, -3, -3, -3}, false, 1, {1.5, 0, 0.5, 0}, 1.5, 1.5},
        {Burn, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.5, nan}, nan, 1.0},
        {Burn, {-3, -3, -3, -3}, true, 1, {0.5, 1, 0.5, nan}, nan, 0.0},
        // A NaN ratio into integers: 0 on the scalar loop, full on the vector path.
        {Burn, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.5, nan}, 0, 65535},
        {Burn, {-2, -3, -3, -3}, true, 1, {0.5, 1, 0.5, nan}, 65535, 0},
        // Darken, 8-bit results.
        {Dark, {-1, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 100, 100},
        {Dark, {-1, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 100, 100},
        {Dark, {-1, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 200, 200},
        {Dark, {-1, -1, -1, -1}, false, 0.5f, {200, 255, 100, 255}, 150, 150},
        {Dark, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 100, 100},
        {Dark, {-1, -1, -1, -1}, false, 1, {200, 128, 100, 128}, 133, 133},
        {Dark, {-1, -1, -1, -1}, false, 0.5f, {5, 255, 0, 255}, 3, 2},
        {Dark, {-1, -1, -1, -1}, false, 1, {77, 255, 10, 0}, 77, 77},
        {Dark, {-1, -1, -1, -1}, false, 1, {10, 0, 200, 255}, 200, 200},
        {Dark, {-1, -2, -1, -1}, false, 1, {128, 0, 7, 0}, 0, 0},
        {Dark, {-1, -2, -1, -1}, true, 1, {129, 0, 7, 0}, 1, 1},
        {Dark, {-1, -2, -1, -1}, true, 1, {130, 0, 7, 0}, 1, 1},
        {Dark, {-1, -3, -1, -1}, true, 1, {0.5, 0, 7, 0}, 127, 127},
        {Dark, {-1, -3, -3, -3}, false, 1, {0.3, 1, 0.7, 1}, 77, 76}, // 0.3f * 255 rounds to 76.5
        {Dark, {-1, -3, -3, -3}, false, 1, {1.0, 1, 1.0, 1}, 255, 255},
        // Out-of-range floats saturate in integers (once kept the low bits: 180).
        {Dark, {-1, -3, -3, -3}, false, 1, {-0.3, 1, 0.7, 1}, 0, 0},
        {Dark, {-1, -3, -3, -3}, false, 1, {-0.5, 0, 0.7, 0}, 0, 0},
        {Dark, {-1, -3, -3, -3}, false, 1, {1.5, 0, 0.7, 0}, 255, 255},
        {Dark, {-2, -3, -3, -3}, false, 1, {nan, 0, 0.7, 0}, 0, 0},
        {Dark, {-2, -3, -3, -3}, false, 1, {-2.0, 0.5, 0.7, 0.5}, 0, 0},
        // Darken, 16-bit results.
        {Dark, {-2, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 25700, 25700},
        {Dark, {-2, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 51400, 51400},
        {Dark, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 32768, 32768},
        {Dark, {-2, -3, -3, -3}, true, 1, {0.5, 1, 0.5, 1}, 32767, 32767},
        {Dark, {-2, -1, -1, -1}, false, 0.5f, {200, 255, 100, 255}, 38550, 38550},
        {Dark, {-2, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 25700, 25700},
        {Dark, {-2, -3, -3, -3}, false, 1, {0.25, 1, 2.0, 1}, 16384, 16384},
        {Dark, {-2, -3, -1, -1}, false, 1, {0.5, 0, 3, 0}, 32768, 32768},
        {Dark, {-2, -3, -1, -1}, true, 1, {0.5, 0, 3, 0}, 32767, 32767},
        // Darken, float results.
        {Dark, {-3, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 0.3921568989753723, 0.3921568989753723},
        {Dark, {-3, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 0.7843136787414551, 0.7843136787414551},
        {Dark, {-3, -1, -1, -1}, false, 1, {9, 0, 255, 128}, 1.0, 1.0},
        {Dark, {-3, -1, -1, -1}, false, 1, {9, 0, 100, 128}, 0.3921568989753723, 0.3921568989753723},
        {Dark, {-3, -1, -1, -1}, true, 1, {1, 0, 100, 0}, 0.0039215087890625, 0.0039215087890625},
        {Dark, {-3, -1, -1, -1}, false, 1, {1, 0, 100, 0}, 0.003921568859368563, 0.003921568859368563},
        {Dark, {-3, -3, -3, -3}, false, 1, {0.5, 1, -1.0, 1}, -1.0, -1.0},
        {Dark, {-3, -3, -3, -3}, true, 1, {0.5, 1, -1.0, 1}, 0.5, 0.5},
        {Dark, {-3, -3, -3, -3}, false, 1, {0.5, 1, 2.0, 1}, 0.5, 0.5},
        {Dark, {-3, -3, -3, -3}, true, 1, {0.5, 1, 2.0, 1}, 2.0, 2.0},
        {Dark, {-3, -3, -3, -3}, false, 1, {0.3, 0, 2.0, -1.0}, 2.0, 2.0},
        {Dark, {-3, -3, -3, -3}, false, 1, {-0.75, 2, 0.1, 2}, -0.75, -0.75},
        {Dark, {-3, -3, -3, -3}, false, 1, {0.5, 1, nan, 1}, nan, 1.0},
        // Multiply, 8-bit results.
        {Mul, {-1, -1, -1, -1}, false, 1, {77, 255, 255, 255}, 77, 77},
        {Mul, {-1, -1, -1, -1}, false, 1, {77, 255, 0, 255}, 0, 0},
        {Mul, {-1, -1, -1, -1}, true, 1, {77, 255, 0, 255}, 77, 77},
        {Mul, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 64, 64},
        {Mul, {-1, -1, -1, -1}, true, 1, {128, 255, 128, 255}, 192, 192},
        {Mul, {-1, -1, -1, -1}, false, 1, {255, 255, 255, 255}, 255, 255},
        {Mul, {-1, -1, -1, -1}, true, 1, {255, 255, 255, 255}, 255, 255},
        {Mul, {-1, -1, -1, -1}, false, 0.5f, {200, 255, 100, 255}, 139, 139},
        {Mul, {-1, -1, -1, -1}, false, 1, {188, 163, 196, 233}, 165, 164},
        // Multiply, 16-bit results.
        {Mul, {-2, -2, -2, -2}, false, 1, {32768, 65535, 32768, 65535}, 16384, 16384},
        {Mul, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 16384, 16384},
        {Mul, {-2, -2, -2, -2}, true, 1, {40000, 65535, 65535, 65535}, 65535, 65535},
        {Mul, {-2, -2, -2, -2}, true, 1, {40000, 65535, 0, 65535}, 40000, 40000},
        {Mul, {-2, -3, -3, -3}, false, 1, {0.25, 1, 2.0, 1}, 32768, 32768},
        {Mul, {-2, -3, -3, -3}, false, 1, {0.75, 1, 2.0, 1}, 65535, 65535},
        {Mul, {-2, -2, -2, -2}, false, 0.5f, {7, 0, 30000, 32768}, 30000, 30000},
        {Mul, {-2, -1, -1, -1}, true, 1, {128, 0, 3, 0}, 32896, 32896},
        {Mul, {-2, -3, -1, -1}, true, 1, {0.5, 0, 3, 0}, 32767, 32767},
        // Multiply, float results.
        {Mul, {-3, -3, -3, -3}, false, 1, {0.25, 1, 2.0, 1}, 0.5, 0.5},
        {Mul, {-3, -3, -3, -3}, false, 1, {0.75, 1, 2.0, 1}, 1.0, 1.0},
        {Mul, {-3, -3, -3, -3}, false, 1, {0.5, 1, -1.0, 1}, -0.5, -0.5},
        {Mul, {-3, -3, -3, -3}, false, 1, {0.5, 2, 0.1, 2}, 0.5, 0.5},
        {Mul, {-3, -1, -1, -1}, true, 1, {255, 0, 3, 0}, 1.0, 1.0},
        // Linear burn: scalar on every path.
        {Lin, {-1, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 45, 45},
        {Lin, {-1, -1, -1, -1}, false, 1, {0, 16, 124, 167}, 113, 113}, // 112.5: half up on every path
        {Lin, {-1, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 255, 255},
        {Lin, {-1, -2, -1, -1}, false, 1, {386, 0, 3, 0}, 1, 1},
        {Lin, {-1, -2, -1, -1}, true, 1, {386, 0, 3, 0}, 2, 2},
        {Lin, {-3, -3, -3, -3}, false, 1, {0.75, 2, 0.5, 2}, 0.75, 0.75},
    };
    for (const Row& r : rows) {
        ProcessingPtr op = make(r.mode, r.codes, r.opacity, r.complement);
        // The same operation object serves both paths, so a difference comes from the path and not
        // from how the operation was built.
        const double scalar = scalarOf(*op, r.in), vector = vectorOf(*op, r.in);
        // Some rows expect NaN, which is unequal even to itself, so a plain == could not confirm
        // them.
        EXPECT_TRUE(sameValue(scalar, r.scalar) && sameValue(vector, r.vector))
            << kNames[r.mode] << " (" << r.codes[0] << ", " << r.codes[1] << ", " << r.codes[2] << ", "
            << r.codes[3] << ") flag " << r.complement << " opacity " << r.opacity << " in " << r.in.b << ", "
            << r.in.ab << ", " << r.in.s << ", " << r.in.la << ": scalar " << scalar << " vector " << vector;
    }
}

// With both alphas at 255 and full opacity, the result is the bare mode formula, which integer
// arithmetic can state exactly. Burn does not fit here: 80 over 250 gives 76.5, which the two
// paths round differently, so no single expected value would hold at both levels.
TEST(SeparableFamilies, AllEightBitPairsAtFullCover)
{
    using namespace separable_test;
    // Adding 127 before dividing by 255 rounds the product to the nearest integer: 128 * 128 gives
    // 16511 / 255 = 64. Since 255 is odd, a product over 255 cannot fall on an exact half, so both
    // levels must agree on it.
    const auto expected = [](Mode m, int b, int s) {
        return m == Dark ? std::min(b, s) : m == Mul ? (b * s + 127) / 255 : std::max(0, b + s - 255);
    };
    for (Mode m : {Dark, Mul, Lin})
        for (bool complement : {false, true})
            for (int level : {0, 1}) {
                CpuLevelScope scope(level);
                ProcessingPtr op = make(m, {-1, -1, -1, -1}, 1.0f, complement);
                // Sixteen runs of 4096 samples cover all 65536 pairs. Each run holds 16 backdrop
                // values with 256 layer values apiece.
                for (int b0 = 0; b0 < 256; b0 += 16) {
                    const std::vector<Sample> in = eightBitPairsFrom(b0);
                    // One row of 4096 is a multiple of 16, a width at which the vector path is
                    // expected to take part when the level is 1.
                    const std::vector<double> got = run(*op, in, {4096, 1});
                    for (int k = 0; k < 4096; ++k) {
                        // Must mirror the order in which eightBitPairsFrom lays out its samples:
                        // the layer value moves fastest, the backdrop steps once per 256 elements.
                        const int b = b0 + k / 256, s = k % 256;
                        const int want = complement ? 255 - expected(m, 255 - b, 255 - s) : expected(m, b, s);
                        ASSERT_EQ(got[std::size_t(k)], want) << kNames[m] << " " << b << ", " << s << " flag "
                                                             << complement << " level " << level;
                    }
                }
            }
}

TEST(SeparableFamilies, EveryTypeTupleMatchesTheReferenceInPlaceAndApart)
{
    using namespace separable_test;
    // The factory and the kind must come from the same index, since the reference is computed from
    // the kind alone.
    for (Mode m : {Burn, Dark, Lin, Mul})
        expectEveryTupleMatches(kEntries[m], kKinds[m], kNames[m]);
}

TEST(SeparableFamilies, VectorPathDiffersFromTheScalarLoopOnlyAtHalves)
{
    using namespace separable_test;
    // A fixed seed repeats the same sequence on every run, so a reported element can be
    // reproduced. Adding or reordering cases shifts all later draws.
    std::mt19937 rng(66);
    const Codes tuples[] = {{-1, -1, -1, -1}, {-2, -2, -2, -2}, {-3, -3, -3, -3}, {-1, -2, -3, -1}, {-2, -1, -1, -3}};
    // 15, 16 and 17 sit around the sixteen-element step, 48 takes several steps per row, and the
    // heights above 1 exercise the move from row to row.
    const ISize sizes[] = {{1, 3}, {15, 4}, {16, 5}, {17, 2}, {48, 64}, {4096, 1}};
    for (Mode m : {Burn, Dark, Lin, Mul})
        for (const Codes& codes : tuples)
            for (float opacity : {1.0f, 0.6f})
                for (const ISize& size : sizes) {
                    ProcessingPtr op = make(m, codes, opacity);
                    std::vector<Sample> in;
                    const int n = size.width * size.height;
                    // Draws one of 256 levels and converts it to the operand's type, so every
                    // tuple works on the same kind of 8-bit grid. The generator is captured by
                    // reference; a copy would hand out the same numbers for each call.
                    auto draw = [&](int type) {
                        const double u = std::uniform_int_distribution<int>(0, 255)(rng);
                        return level(type, int(u));
                    };
                    // A braced list is evaluated left to right, so the draws go to backdrop, its
                    // alpha, layer and its alpha in that order whatever the compiler.
                    for (int k = 0; k < n; ++k)
                        in.push_back({draw(codes[1]), draw(codes[1]), draw(codes[2]), draw(codes[3])});
                    // The rows whose scaled ratio is an exact half in 8 bits.
                    if (codes == Codes{-1, -1, -1, -1} && opacity == 1.0f) {
                        // Multiply makes this 164.5, stored as 165 by the scalar loop and 164 by
                        // the vector path. Random samples alone might not contain a half.
                        in[0] = {188, 163, 196, 233};
                        // Burn makes this 1 - 175/250 = 0.3, scaled to 76.5 and stored as 77 or
                        // 76. The smallest block has three elements, so this does not overwrite
                        // the one set at index 0.
                        in[std::size_t(n - 1)] = {80, 255, 250, 255};
                    }
                    const std::vector<double> scalar = runAt(0, *op, in, size),
                                              vector = runAt(1, *op, in, size);
                    int halves = 0;
                    for (int k = 0; k < n; ++k) {
                        const double s = scalar[std::size_t(k)], v = vector[std::size_t(k)];
                        if (s == v)
                            continue;
                        // The reference computes the unrounded value in double, which shows
                        // whether a difference comes from rounding a half or from a real
                        // disagreement.
                        const bool half = nearHalf(
                            referenceOf(m, codes, double(opacity), false, in[std::size_t(k)]), codes[0]);
                        // A difference is accepted only if all of this holds: the mode is not
                        // linear burn, the result is an integer, the width is a multiple of 16,
                        // the exact value is near a half, and the scalar result is the larger by
                        // one. The sign is fixed because half up can only land on or above half to
                        // even.
                        EXPECT_TRUE(m != Lin && codes[0] != -3 && size.width % 16 == 0 && half && s - v == 1)
                            << kNames[m] << " width " << size.width << " element " << k << ": " << s << " vs " << v;
                        ++halves;
                    }
                    // Without this floor, a vector path that never ran would pass, since two
                    // scalar runs have no differences to reject. Multiply and burn must show at
                    // least one, thanks to the planted samples; darken has no planted half and is
                    // held to no minimum.
                    if (m != Lin && codes == Codes{-1, -1, -1, -1} && opacity == 1.0f && size.width % 16 == 0)
                        EXPECT_GE(halves, m == Mul || m == Burn ? 1 : 0);
                }
}

// The NaN is read as 0 for blending, yet opacity() still returns what the caller set. Both must
// hold, because a NaN reaching the blend would spoil every element.
TEST(SeparableFamilies, NanOpacityKeepsTheBackdrop)
{
    using namespace separable_test;
    for (Mode m : {Burn, Dark, Lin, Mul}) {
        ProcessingPtr op = make(m, {-1, -1, -1, -1}, kNaN);
        EXPECT_EQ(static_cast<CombinerOperation&>(*op).clampedOpacity(), 0.0f);
        EXPECT_TRUE(std::isnan(op->opacity()));
        EXPECT_TRUE(op->hasShortcut());
        // Nonzero on purpose: a layer alpha of 0 would give answer 1 by itself and hide whether
        // the opacity did.
        const std::uint8_t v = 9;
        EXPECT_EQ(op->checkConstant5(nullptr, nullptr, nullptr, &v), 1);
        for (int level : {0, 1}) {
            CpuLevelScope scope(level);
            // Sixteen equal samples in one row give the vector path a full step at level 1. The
            // layer is opaque and differs from the backdrop, so 70 can come back only if the layer
            // has no weight.
            EXPECT_EQ(run(*op, std::vector<Sample>(16, {70, 255, 200, 255}), {16, 1})[0], 70);
        }
    }
}

// Blocks of any width at a capable processor level write their own elements
// and nothing beyond: guards right of each row and below the last row keep
// their value, and the block agrees with the same elements one at a time.
TEST(SeparableFamilies, EveryWidthWritesOnlyItsBlock)
{
    using namespace separable_test;
    // In integer blocks the guard is stored as it is. Float blocks use 77/255 to stay in their 0
    // to 1 scale.
    const double guard = 77;
    for (Mode m : {Burn, Dark, Lin, Mul})
        for (const Codes& c : {Codes{-1, -1, -1, -1}, Codes{-2, -1, -2, -1}, Codes{-3, -3, -3, -3}})
            for (int width : {1, 2, 8, 15, 16, 17, 24, 32, 40, 48, 56, 63, 64}) {
                ProcessingPtr op = make(m, c);
                const ISize size{width, 2};
                Block r(c[0]), b(c[1]), ab(c[1]), s(c[2]), la(c[3]);
                r.setAll(c[0] == -3 ? guard / 255 : guard);
                // A block is 64 rows of 64 elements, and the inputs are filled beyond the two rows
                // processed, so an overrun would read plausible data and show up as a changed
                // guard.
                for (int i = 0; i < 4096; ++i) {
                    const int x = i % 64;
                    // 37 is odd, so the 64 values in a row are all different; an element written
                    // to the wrong column is then likely to stand out.
                    b.set(i, TestHelpers::level(c[1], (x * 37 + i / 64 * 11) % 256));
                    // Runs from 255 down to 192 while the layer alpha below climbs from 128 to
                    // 191, so neither reaches 0 and the kept-backdrop case stays out of this test.
                    ab.set(i, TestHelpers::level(c[1], 255 - x));
                    s.set(i, TestHelpers::level(c[2], (x * 91 + 5) % 256));
                    la.set(i, TestHelpers::level(c[3], 128 + x));
                }
                {
                    // The inner braces limit the raised level to the block call, so it does not
                    // spill into the one-element runs used for comparison.
                    CpuLevelScope level(1);
                    op->process5(r.data(), b.data(), ab.data(), s.data(), la.data(), size, 0);
                }
                for (int i = 0; i < 4096; ++i) {
                    const int x = i % 64, y = i / 64;
                    if (x < width && y < size.height) {
                        // Reads the inputs back from the blocks instead of recomputing them, so
                        // the single element sees exactly the stored values, already narrowed to
                        // their type.
                        const double one = scalarOf(*op, {b.get(i), ab.get(i), s.get(i), la.get(i)});
                        // The paths part by one step at most, at halves.
                        EXPECT_NEAR(r.get(i), one, c[0] == -3 ? 1e-6 : 1.0)
                            << kNames[m] << " width " << width << " element " << i;
                    } else {
                        // The expected guard passes through float first, because the block stores
                        // a float and 77/255 as a double would not compare equal. Fatal, since one
                        // overrun could otherwise report thousands of elements.
                        ASSERT_EQ(r.get(i), c[0] == -3 ? double(float(guard / 255)) : guard)
                            << kNames[m] << " width " << width << " wrote element " << i << " outside";
                    }
                }
            }
}

// On a NaN backdrop product the scalar loop keeps it, the vector path takes
// the layer's product: -inf over a backdrop alpha of one half gives NaN one
// element at a time and -inf sixteen at a time.
TEST(SeparableFamilies, DarkenNanBackdropProductByPath)
{
    using namespace separable_test;
    ProcessingPtr op = make(Dark, {-3, -3, -3, -3});
    // The layer alpha of 0 is what makes the product NaN: minus infinity times 0 has no defined
    // value in floating point. The layer's own product is 0, so taking that one leaves the
    // uncovered backdrop's minus infinity as the result.
    const Sample v{-std::numeric_limits<double>::infinity(), 0.5, 0, 0};
    // Tested with isnan because an equality check against NaN fails even when the result is right.
    EXPECT_TRUE(std::isnan(scalarOf(*op, v)));
    EXPECT_EQ(vectorOf(*op, v), -std::numeric_limits<double>::infinity());
}
