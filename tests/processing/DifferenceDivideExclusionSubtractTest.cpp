// The difference, divide, exclusion and subtract families, and the linear
// burn rows by result type: factories and entries, edge rows of each mode
// on both paths, exhaustive 8-bit pairs, every type tuple against a double
// reference, and the vector path against the scalar loops.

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

namespace blend_iii_test {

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

// The values index kEntries, kNames and kKinds, so those three arrays must keep this order.
enum Mode { Diff, Div, Excl, Sub, Lin };
constexpr Entry kEntries[] = {&createProcessing_difference, &createProcessing_divide, &createProcessing_exclusion,
                              &createProcessing_subtract, &createProcessing_linear_burn};
constexpr const char* kNames[] = {"difference", "divide", "exclusion", "subtract", "linear burn"};
constexpr Separable kKinds[] = {Separable::Difference, Separable::Divide, Separable::Exclusion, Separable::Subtract,
                                Separable::LinearBurn};
// Leaves out linear burn, which is covered here only by its own rows and the 8-bit pair test.
constexpr Mode kFamilies[] = {Diff, Div, Excl, Sub};
constexpr float kInf = std::numeric_limits<float>::infinity();

ProcessingPtr make(Mode m, const Codes& c, float opacity = 1.0f, bool complement = false)
{
    return makeWith(kEntries[m], c, opacity, complement);
}

double referenceOf(Mode m, const Codes& c, double opacity, bool complement, const Sample& v)
{
    return referenceOver(kKinds[m], c, opacity, complement, v);
}

// One hand-worked case. The four codes give the types of the result, the backdrop with its alpha,
// the layer and the layer alpha; the sample holds backdrop, backdrop alpha, layer and layer alpha
// in that order.
struct Row {
    Mode mode;
    Codes codes;
    bool complement;
    float opacity;
    Sample in;
    // Kept apart because the two paths may round a value halfway between two levels differently.
    double scalar, vector; // the stored sample on each path
};

// Builds a new operation for each row and runs it on both paths. The check does not stop at a
// mismatch, so one run reports every bad row with its inputs.
void checkRows(const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        ProcessingPtr op = make(r.mode, r.codes, r.opacity, r.complement);
        const double scalar = scalarOf(*op, r.in), vector = vectorOf(*op, r.in);
        EXPECT_TRUE(sameValue(scalar, r.scalar) && sameValue(vector, r.vector))
            << kNames[r.mode] << " (" << r.codes[0] << ", " << r.codes[1] << ", " << r.codes[2] << ", "
            << r.codes[3] << ") flag " << r.complement << " opacity " << r.opacity << " in " << r.in.b << ", "
            << r.in.ab << ", " << r.in.s << ", " << r.in.la << ": scalar " << scalar << " vector " << vector;
    }
}

// In these codes -1 stands for 8-bit samples, -2 for 16-bit and -3 for float.
constexpr Codes k8{-1, -1, -1, -1};
constexpr Codes k16{-2, -2, -2, -2};
constexpr Codes kF{-3, -3, -3, -3};

} // namespace blend_iii_test


TEST(BlendFamiliesIII, EveryFactoryBuildsAll81MembersFreshAndApart)
{
    using namespace blend_iii_test;
    for (Mode m : kFamilies) {
        // A fatal failure inside the helper only returns from the helper; the macro makes it end
        // this test too. The 81 members are 3 * 3 * 3 * 3: three types each for result, backdrop,
        // layer and layer alpha, with the backdrop's alpha sharing the backdrop's type.
        ASSERT_NO_FATAL_FAILURE(expectAll81MembersFresh(kEntries[m], kNames[m]));
        // Two calls, two objects: the opacity of one leaves the other alone.
        ProcessingPtr first = kEntries[m](-3, -1, -1, -2, -1), second = kEntries[m](-3, -1, -1, -2, -1);
        EXPECT_NE(first.get(), second.get());
        first->setOpacity(0.25f);
        EXPECT_EQ(second->opacity(), 1.0f);
        EXPECT_EQ(static_cast<CombinerOperation&>(*second).clampedOpacity(), 1.0f);
    }
    // The four entries differ only in the family they build.
    std::set<const void*> families;
    // On the usual ABIs the first word of a polymorphic object points to its class's table of
    // virtual functions. With the same codes in each call, four different words mean four
    // different classes. The set compares only the addresses, so it does not matter that the
    // objects are already destroyed.
    for (Mode m : kFamilies)
        families.insert(*reinterpret_cast<const void* const*>(kEntries[m](-3, -2, -2, -1, -3).get()));
    EXPECT_EQ(families.size(), 4u);
}

// A refused call returns null and logs one record naming result, backdrop and layer. The layer
// alpha is not printed, so a bad one, such as -4 or 5, is reported as ( -1, -1, -1 ).
TEST(BlendFamiliesIII, RefusalsNameTheFirstThreeCodesOnceAndMismatchedBackdropsThrow)
{
    using namespace blend_iii_test;
    const struct {
        int r, b, s, sa;
        const char* record;
    } refusals[] = {
        {-4, -1, -1, -1, "lib.ds: ( -4, -1, -1 ) unsupported parameters type\n"},
        {-1, -1, -1, -4, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
        {-1, -1, -1, 5, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
        {-1, 0, -2, -1, "lib.ds: ( -1, 0, -2 ) unsupported parameters type\n"},
        {3, -2, -3, -1, "lib.ds: ( 3, -2, -3 ) unsupported parameters type\n"},
    };
    for (Mode m : kFamilies)
        for (const auto& r : refusals) {
            // A new capture for each call, so that the count of one applies to that call alone.
            Orvik::Test::CriticalLogCapture log;
            EXPECT_FALSE(kEntries[m](r.r, r.b, r.b, r.s, r.sa)) << kNames[m];
            ASSERT_EQ(log.records().size(), 1);
            EXPECT_EQ(log.records()[0], r.record);
        }
    {
        // With the category switched off a refusal still returns null but must log nothing.
        QLoggingCategory::setFilterRules(QStringLiteral("lib.ds.critical=false"));
        Orvik::Test::CriticalLogCapture log;
        for (Mode m : kFamilies)
            EXPECT_FALSE(kEntries[m](-4, -1, -1, -1, -1));
        // Filter rules apply to the whole process, so they are reset here; the loop below counts
        // records again. The checks in between are EXPECT, not ASSERT, because an early return
        // would skip this reset.
        QLoggingCategory::setFilterRules(QString());
        EXPECT_TRUE(log.records().isEmpty());
    }
    // The backdrop and its alpha must share one type. The pair 0 and -1 also holds an unsupported
    // code, yet it throws and logs only the mismatch, so the types are compared before the codes
    // are refused.
    for (Mode m : kFamilies)
        for (const auto& pair : {std::array<int, 2>{-1, -2}, std::array<int, 2>{-3, -1}, std::array<int, 2>{0, -1}}) {
            Orvik::Test::CriticalLogCapture log;
            EXPECT_THROW(kEntries[m](-1, pair[0], pair[1], -1, -1), std::logic_error) << kNames[m];
            ASSERT_EQ(log.records().size(), 1);
            EXPECT_TRUE(log.records()[0].endsWith("Assert x1 channelType same as a1 channelType\n"));
        }
}

// Half opacity takes the middle of 200 and 150, which is 175. With the flag the samples are
// complemented, blended and complemented back: 255 - |55 - 205| = 105. The two-term row is exactly
// 60.5 on paper, so the grouping of the float steps decides between 60 and 61.
TEST(BlendFamiliesIII, DifferenceRows)
{
    using namespace blend_iii_test;
    // With both alphas 0 the backdrop passes through and only its type changes. A 16-bit 128 is
    // 128 / 257 = 0.498 of an 8-bit level and gives 0; under the flag the complement 65407 / 257 =
    // 254.502 becomes 254, and 255 - 254 leaves 1. An 8-bit 123 widens exactly to 123 * 257 =
    // 31611, so there the flag changes nothing.
    checkRows({
        {Diff, k8, false, 1, {200, 255, 50, 255}, 150, 150},
        {Diff, k8, false, 1, {50, 255, 200, 255}, 150, 150},
        {Diff, k8, false, 1, {100, 255, 100, 255}, 0, 0},
        {Diff, k8, false, 1, {255, 255, 0, 255}, 255, 255},
        {Diff, k8, true, 1, {200, 255, 50, 255}, 105, 105},
        {Diff, k8, true, 1, {100, 255, 100, 255}, 255, 255},
        {Diff, k8, false, 0.5f, {200, 255, 50, 255}, 175, 175},
        {Diff, k8, false, 0, {123, 200, 50, 255}, 123, 123},
        // The two-term form: the three-term sum would give 61.
        {Diff, k8, false, 1, {93, 150, 43, 150}, 60, 60},
        {Diff, k16, false, 1, {40000, 65535, 10000, 65535}, 30000, 30000},
        {Diff, k16, true, 1, {40000, 65535, 10000, 65535}, 35535, 35535},
        {Diff, kF, false, 1, {0.75, 1, 0.25, 1}, 0.5, 0.5},
        {Diff, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Diff, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
        {Diff, {-2, -1, -1, -1}, false, 1, {123, 0, 9, 0}, 31611, 31611},
        {Diff, {-2, -1, -1, -1}, true, 1, {123, 0, 9, 0}, 31611, 31611},
    });
}

// The quotient is capped at full, and 0 over 0 counts as full. 3 / 10 * 255 = 76.5 is a tie: the
// scalar loop rounds it up to 77, the vector path to the even 76, and with the flag the same tie
// gives 255 - 77 = 178 and 255 - 76 = 179.
TEST(BlendFamiliesIII, DivideRows)
{
    using namespace blend_iii_test;
    // Partial alphas mix in the plain samples. With backdrop alpha 128 the layer shows through
    // where the backdrop is absent: 0.498 * 200 + 0.502 * 127.5 = 163.6, stored as 164. A layer
    // alpha of 0 returns the backdrop and a backdrop alpha of 0 returns the layer, with or without
    // the flag.
    checkRows({
        {Div, k8, false, 1, {0, 255, 0, 255}, 255, 255},
        {Div, k8, false, 1, {100, 255, 50, 255}, 255, 255},
        {Div, k8, false, 1, {100, 255, 200, 255}, 128, 128},
        {Div, k8, false, 1, {3, 255, 10, 255}, 77, 76},
        {Div, k8, false, 1, {1, 255, 6, 255}, 42, 42},
        {Div, k8, true, 1, {252, 255, 245, 255}, 178, 179},
        {Div, k8, true, 1, {3, 255, 10, 255}, 0, 0},
        {Div, k8, false, 0.5f, {100, 255, 200, 255}, 114, 114},
        {Div, k8, false, 1, {100, 255, 200, 128}, 114, 114},
        {Div, k8, false, 1, {100, 128, 200, 255}, 164, 164},
        {Div, k8, false, 1, {100, 200, 30, 0}, 100, 100},
        {Div, k8, true, 1, {100, 200, 30, 0}, 100, 100},
        {Div, k8, false, 1, {100, 0, 30, 255}, 30, 30},
        {Div, k8, true, 1, {100, 0, 30, 255}, 30, 30},
        {Div, k16, false, 1, {10000, 65535, 40000, 65535}, 16384, 16384},
        {Div, k16, false, 1, {40000, 65535, 10000, 65535}, 65535, 65535},
        {Div, k16, true, 1, {10000, 65535, 40000, 65535}, 0, 0},
        {Div, kF, false, 1, {0.25, 1, 0.5, 1}, 0.5, 0.5},
        {Div, kF, false, 1, {0, 1, 0, 1}, 1.0, 1.0},
        {Div, kF, false, 1, {0.5, 1, 2.0, 1}, 0.25, 0.25},
        {Div, kF, false, 1, {2.0, 1, 0.5, 1}, 1.0, 1.0},
        // Float results keep what the steps give; integers saturate.
        {Div, kF, false, 1, {-0.25, 1, 0, 1}, -kInf, -kInf},
        {Div, {-1, -3, -3, -3}, false, 1, {-0.25, 1, 0, 1}, 0, 0},
        {Div, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Div, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
    });
}

// The blend is b + s - 2 * b * s on the 0 to 1 scale: 200 + 100 - 2 * 200 * 100 / 255 = 143.1.
// With the flag, 55 and 155 also give 143.1, and 255 - 143 = 112. The rows whose two results
// differ lie on or beside a half: layer 1 over 0 at half opacity is 0.5, stored as 1 or 0.
TEST(BlendFamiliesIII, ExclusionRows)
{
    using namespace blend_iii_test;
    checkRows({
        {Excl, k8, false, 1, {200, 255, 100, 255}, 143, 143},
        {Excl, k8, true, 1, {200, 255, 100, 255}, 112, 112},
        {Excl, k8, false, 0.5f, {200, 255, 100, 255}, 172, 172},
        {Excl, k8, false, 0.5f, {0, 255, 1, 255}, 1, 0},
        {Excl, k8, false, 1, {64, 255, 2, 128}, 65, 64},
        {Excl, k8, false, 1, {200, 128, 100, 128}, 148, 148},
        {Excl, k8, true, 1, {200, 128, 100, 128}, 137, 137},
        {Excl, k8, false, 1, {128, 255, 128, 255}, 127, 127},
        {Excl, k8, true, 1, {128, 255, 128, 255}, 128, 128},
        {Excl, k8, false, 1, {255, 255, 0, 255}, 255, 255},
        {Excl, k8, true, 1, {255, 255, 0, 255}, 0, 0},
        {Excl, k8, false, 1, {255, 255, 255, 255}, 0, 0},
        {Excl, k8, false, 1, {77, 0, 200, 0}, 77, 77},
        {Excl, k8, true, 1, {77, 0, 200, 0}, 77, 77},
        {Excl, k8, false, 1, {77, 200, 200, 0}, 77, 77},
        {Excl, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Excl, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
    });
}

// The difference stops at 0, and with the flag at full: 200 and 50 become 55 and 205, whose
// difference is cut to 0 and complemented to 255. Layer 1 over 255 at half opacity is 254.5,
// stored as 255 by the scalar loop and 254 by the vector path. A float layer of -0.5 would lift
// the result to 1.5, which saturates.
TEST(BlendFamiliesIII, SubtractRows)
{
    using namespace blend_iii_test;
    checkRows({
        {Sub, k8, false, 1, {200, 255, 50, 255}, 150, 150},
        {Sub, k8, false, 1, {50, 255, 200, 255}, 0, 0},
        {Sub, k8, false, 1, {90, 255, 90, 255}, 0, 0},
        {Sub, k8, false, 1, {90, 255, 0, 255}, 90, 90},
        {Sub, k8, false, 1, {90, 255, 255, 255}, 0, 0},
        {Sub, k8, true, 1, {50, 255, 200, 255}, 105, 105},
        {Sub, k8, true, 1, {200, 255, 50, 255}, 255, 255},
        {Sub, k8, false, 1, {90, 200, 40, 0}, 90, 90},
        {Sub, k8, true, 1, {90, 200, 40, 0}, 90, 90},
        {Sub, k8, false, 1, {90, 0, 40, 255}, 40, 40},
        {Sub, k8, true, 1, {90, 0, 40, 255}, 40, 40},
        {Sub, k8, false, 1, {77, 0, 200, 0}, 77, 77},
        {Sub, k8, false, 0.5f, {255, 255, 1, 255}, 255, 254},
        {Sub, {-1, -1, -3, -1}, false, 1, {120, 255, 1.5, 255}, 0, 0},
        {Sub, {-1, -1, -3, -1}, false, 1, {255, 255, -0.5, 255}, 255, 255},
        {Sub, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Sub, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
    });
}

// Out-of-range floats once kept the low bits of the truncated integer (1.5
// gave 127, -0.5 gave 129, a quotient of -0.01 gave 254); they saturate.
TEST(BlendFamiliesIII, OutOfRangeFloatsSaturateInIntegerResults)
{
    using namespace blend_iii_test;
    std::vector<Row> rows;
    // One alpha or both are 0 in each row, so the blend itself has no weight and all four modes
    // share the same results. The first six rows pass the backdrop through, the last two the
    // layer. A NaN is stored as 0, and with the flag as the complement of that, 255.
    for (Mode m : kFamilies) {
        rows.push_back({m, {-1, -3, -1, -1}, false, 1, {1.5, 0, 9, 0}, 255, 255});
        rows.push_back({m, {-1, -3, -1, -1}, false, 1, {2.0, 0, 9, 0}, 255, 255});
        rows.push_back({m, {-1, -3, -1, -1}, false, 1, {-0.5, 0, 9, 0}, 0, 0});
        rows.push_back({m, {-2, -3, -1, -1}, false, 1, {1.5, 0, 9, 0}, 65535, 65535});
        rows.push_back({m, {-1, -3, -1, -1}, false, 1, {std::nan(""), 0, 9, 0}, 0, 0});
        rows.push_back({m, {-1, -3, -1, -1}, true, 1, {std::nan(""), 0, 9, 0}, 255, 255});
        rows.push_back({m, {-1, -1, -3, -3}, false, 1, {9, 0, -0.01, 1}, 0, 0});
        rows.push_back({m, {-2, -1, -3, -3}, false, 1, {9, 0, -0.01, 1}, 0, 0});
    }
    checkRows(rows);
    // A float result of -0 (exclusion of -0 over -0 under a transparent
    // layer) is stored as +0 on both paths.
    ProcessingPtr op = make(Excl, kF);
    const Sample negZero{-0.0, 1, -0.0, 0};
    EXPECT_FALSE(std::signbit(run(*op, {negZero}, {1, 1})[0]));
    // The level holds until the end of the scope, so the single-sample check has to come first.
    // Sixteen samples make the row wide enough for the vector path.
    CpuLevelScope level(1);
    EXPECT_FALSE(std::signbit(run(*op, std::vector<Sample>(16, negZero), {16, 1})[0]));
}

// The blend is b + s - 1, cut at 0: 200 + 100 - 255 = 45 in 8 bits and 45 * 257 = 11565 in 16.
// With the flag it becomes the sum cut at full, so 100 and 100 give 200. Both paths must agree in
// each row, halves included: a 16-bit result of 0.1 is 6553.5, stored as 6554, or as 65535 - 58982
// = 6553 with the flag.
TEST(BlendFamiliesIII, LinearBurnRowsByResultType)
{
    using namespace blend_iii_test;
    // Float results show the order of the steps. 200 and 100 give 45 / 255 = 0.1764706 on paper,
    // but adding first and then taking 1 away in single precision changes the seventh digit. The
    // flag costs digits in the same way, since 1 - (1 - 1 / 255) no longer returns 1 / 255
    // exactly. Values above 1 are stored as 1, while the negative rows keep -0.5 and -1.
    checkRows({
        // 8-bit results.
        {Lin, k8, false, 1, {200, 255, 100, 255}, 45, 45},
        {Lin, k8, true, 1, {200, 255, 100, 255}, 255, 255},
        {Lin, k8, true, 1, {100, 255, 100, 255}, 200, 200},
        {Lin, {-1, -2, -2, -2}, false, 1, {40000, 65535, 30000, 65535}, 17, 17},
        {Lin, {-1, -2, -1, -1}, false, 1, {51400, 65535, 100, 255}, 45, 45},
        {Lin, {-1, -3, -3, -3}, false, 1, {0.5, 1, 0.75, 1}, 64, 64},
        {Lin, {-1, -3, -3, -3}, true, 1, {0.5, 1, 0.75, 1}, 255, 255},
        {Lin, k8, false, 0.5f, {200, 255, 101, 255}, 123, 123},
        {Lin, k8, false, 0.5f, {100, 255, 201, 255}, 73, 73},
        {Lin, k8, false, 1, {200, 128, 100, 128}, 115, 115},
        {Lin, k8, true, 1, {200, 128, 100, 128}, 185, 185},
        {Lin, k8, true, 1, {200, 0, 100, 0}, 200, 200},
        {Lin, {-1, -2, -1, -1}, false, 1, {129, 0, 9, 0}, 0, 0},
        {Lin, {-1, -2, -1, -1}, true, 1, {129, 0, 9, 0}, 1, 1},
        {Lin, {-1, -3, -3, -3}, false, 1, {0.5, 1, 2.0, 1}, 255, 255},
        {Lin, {-1, -3, -3, -3}, true, 1, {0.5, 1, -1.0, 1}, 0, 0},
        // 16-bit results.
        {Lin, {-2, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 11565, 11565},
        {Lin, k16, false, 1, {40000, 65535, 30000, 65535}, 4465, 4465},
        {Lin, k16, false, 1, {32768, 65535, 32768, 65535}, 1, 1},
        {Lin, k16, false, 1, {32768, 65535, 32767, 65535}, 0, 0},
        {Lin, k16, true, 1, {30000, 65535, 30000, 65535}, 60000, 60000},
        {Lin, k16, true, 1, {40000, 65535, 30000, 65535}, 65535, 65535},
        {Lin, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 0, 0},
        {Lin, {-2, -3, -3, -3}, false, 1, {0.75, 1, 0.75, 1}, 32768, 32768},
        {Lin, {-2, -3, -3, -3}, true, 1, {0.75, 1, 0.75, 1}, 65535, 65535},
        {Lin, k16, false, 0.5f, {7, 0, 30000, 32768}, 30000, 30000},
        {Lin, {-2, -3, -1, -1}, false, 1, {0.5, 0, 9, 0}, 32768, 32768},
        {Lin, {-2, -3, -1, -1}, true, 1, {0.5, 0, 9, 0}, 32767, 32767},
        {Lin, {-2, -3, -1, -1}, false, 1, {0.1, 0, 9, 0}, 6554, 6554},
        {Lin, {-2, -3, -1, -1}, true, 1, {0.1, 0, 9, 0}, 6553, 6553},
        {Lin, {-2, -3, -3, -3}, false, 1, {0.25, 2, 0.5, 2}, 16384, 16384},
        {Lin, {-2, -3, -3, -3}, false, 1, {0.25, 1, 2.0, 1}, 65535, 65535},
        {Lin, {-2, -3, -3, -3}, true, 1, {0.25, 1, 2.0, 1}, 65535, 65535},
        {Lin, {-2, -3, -3, -3}, false, 1, {0.5, 1, -1.0, 1}, 0, 0},
        {Lin, {-2, -3, -3, -3}, false, 1, {2.0, 1, 0.5, 0}, 65535, 65535},
        // Float results: (b + s) - 1 grouped as written.
        {Lin, {-3, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 0.17647075653076172, 0.17647075653076172},
        {Lin, {-3, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 0.17647075653076172, 0.17647075653076172},
        {Lin, {-3, -1, -1, -1}, false, 1, {100, 255, 100, 255}, 0.0, 0.0},
        {Lin, {-3, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 1.0, 1.0},
        {Lin, {-3, -1, -1, -1}, true, 1, {100, 255, 100, 255}, 0.7843136787414551, 0.7843136787414551},
        {Lin, {-3, -1, -1, -1}, false, 1, {9, 0, 255, 128}, 1.0, 1.0},
        {Lin, {-3, -1, -1, -1}, false, 1, {9, 0, 100, 128}, 0.3921568989753723, 0.3921568989753723},
        {Lin, {-3, -1, -1, -1}, true, 1, {1, 0, 9, 0}, 0.0039215087890625, 0.0039215087890625},
        {Lin, {-3, -1, -1, -1}, false, 1, {1, 0, 9, 0}, 0.003921568859368563, 0.003921568859368563},
        {Lin, {-3, -2, -1, -1}, true, 1, {1, 0, 9, 0}, 1.52587890625e-05, 1.52587890625e-05},
        {Lin, {-3, -2, -1, -1}, false, 1, {1, 0, 9, 0}, 1.5259021893143654e-05, 1.5259021893143654e-05},
        {Lin, {-3, -3, -1, -1}, true, 1, {0.1, 0, 9, 0}, 0.10000002384185791, 0.10000002384185791},
        {Lin, kF, false, 1, {2.0, 1, 0.5, 0}, 1.0, 1.0},
        {Lin, kF, false, 1, {-0.5, 1, 0.5, 0}, -0.5, -0.5},
        {Lin, kF, false, 1, {0.3, 0, -1.0, 0.5}, -1.0, -1.0},
        {Lin, kF, false, 1, {0.5, 1, 2.0, 1}, 1.0, 1.0},
        {Lin, kF, true, 1, {0.5, 1, -1.0, 1}, 0.0, 0.0},
    });
}

TEST(BlendFamiliesIII, AllEightBitPairsAtFullCoverAndTheFlagDuality)
{
    using namespace blend_iii_test;
    // Divide: the single-precision quotient, rounded as each path rounds.
    const auto divide = [](int b, int s, bool even) {
        // This also covers s = 0, so the division below never has a zero divisor.
        if (b >= s)
            return 255;
        // Scaling by 1 / 255 in single precision is part of the expected value. 1 over 6 is 42.5
        // on paper, yet both paths store 42, because the float steps fall just short of the half.
        const float q = (float(b) * (1.0f / 255.0f)) / (float(s) * (1.0f / 255.0f));
        // nearbyint sends ties to the even level under the default rounding mode, as the vector
        // path does; adding a half and truncating sends them up, as the scalar loop does.
        return even ? int(std::nearbyint(q * 255.0f)) : int(q * 255.0f + 0.5f);
    };
    // Exclusion is not among the modes tested here, so the default branch is linear burn. Only
    // divide uses the rounding choice: the other three give whole levels at full cover and cannot
    // tie.
    const auto expected = [&](Mode m, int b, int s, bool even) {
        switch (m) {
        case Diff:
            return std::abs(b - s);
        case Sub:
            return std::max(0, b - s);
        case Div:
            return divide(b, s, even);
        default:
            return std::max(0, b + s - 255);
        }
    };
    for (Mode m : {Diff, Sub, Div, Lin})
        for (bool complement : {false, true})
            for (int level : {0, 1}) {
                CpuLevelScope scope(level);
                ProcessingPtr op = make(m, k8, 1.0f, complement);
                // Each run covers 16 backdrop levels with all 256 layer levels, 4096 samples in
                // one row, so sixteen runs reach every pair.
                for (int b0 = 0; b0 < 256; b0 += 16) {
                    const std::vector<Sample> in = eightBitPairsFrom(b0);
                    const std::vector<double> got = run(*op, in, {4096, 1});
                    for (int k = 0; k < 4096; ++k) {
                        // Must follow the order in which eightBitPairsFrom lays out the pairs,
                        // with the layer running fastest. For b0 = 32 and k = 700 this gives b =
                        // 34 and s = 188.
                        const int b = b0 + k / 256, s = k % 256;
                        const bool even = level == 1 && m != Lin;
                        const int want =
                            complement ? 255 - expected(m, 255 - b, 255 - s, even) : expected(m, b, s, even);
                        ASSERT_EQ(got[std::size_t(k)], want) << kNames[m] << " " << b << ", " << s << " flag "
                                                             << complement << " level " << level;
                    }
                }
            }
    // Linear burn with the flag is min(255, b + s).
    ProcessingPtr op = make(Lin, k8, 1.0f, true);
    // Both steps divide 255, so the loops include the two ends, 0 and 255.
    for (int b = 0; b < 256; b += 5)
        for (int s = 0; s < 256; s += 3)
            ASSERT_EQ(run(*op, {{double(b), 255, double(s), 255}}, {1, 1})[0], std::min(255, b + s));
}

TEST(BlendFamiliesIII, EveryTypeTupleMatchesTheReferenceInPlaceAndApart)
{
    using namespace blend_iii_test;
    for (Mode m : kFamilies)
        expectEveryTupleMatches(kEntries[m], kKinds[m], kNames[m]);
}

TEST(BlendFamiliesIII, VectorPathDiffersFromTheScalarLoopOnlyAtHalvesAndNaN)
{
    using namespace blend_iii_test;
    std::mt19937 rng(68);
    // Three tuples of one type and two mixed ones. Only kF and the last have a float layer alpha,
    // so only they receive a NaN below.
    const Codes tuples[] = {k8, k16, kF, {-1, -2, -3, -1}, {-2, -1, -1, -3}};
    // The widths lie below, at and above 16 and at larger multiples of it, because the two paths
    // may differ only in rows whose width is a multiple of 16.
    const ISize sizes[] = {{1, 3}, {15, 4}, {16, 5}, {17, 2}, {48, 64}, {4096, 1}};
    for (Mode m : kFamilies)
        for (const Codes& codes : tuples)
            for (bool complement : {false, true})
                for (float opacity : {1.0f, 0.6f})
                    for (const ISize& size : sizes) {
                        ProcessingPtr op = make(m, codes, opacity, complement);
                        std::vector<Sample> in;
                        const int n = size.width * size.height;
                        // Draws one of 256 steps whatever the type and lets level() turn it into a
                        // sample, so 16-bit and float inputs also meet the ends of their range
                        // often.
                        auto draw = [&](int type) {
                            return level(type, std::uniform_int_distribution<int>(0, 255)(rng));
                        };
                        // A braced list is evaluated from left to right, so with the fixed seed
                        // each field gets the same draw on any compiler.
                        for (int k = 0; k < n; ++k)
                            in.push_back({draw(codes[1]), draw(codes[1]), draw(codes[2]), draw(codes[3])});
                        // A NaN layer alpha where floats allow it.
                        if (codes[3] == -3)
                            in[std::size_t(n / 2)].la = std::nan("");
                        // The same operation and input go through both levels, so a difference can
                        // come only from the path taken.
                        const std::vector<double> scalar = runAt(0, *op, in, size),
                                                  vector = runAt(1, *op, in, size);
                        for (int k = 0; k < n; ++k) {
                            const double s = scalar[std::size_t(k)], v = vector[std::size_t(k)];
                            if (sameValue(s, v))
                                continue;
                            const Sample& e = in[std::size_t(k)];
                            if (std::isnan(e.la)) {
                                // NaN: 0 (or NaN) on the scalar loop, full on the vector path.
                                EXPECT_EQ(v, complement ? 0 : fullOf(codes[0]));
                                continue;
                            }
                            // The exact value decides whether a difference is allowed: it has to
                            // lie next to the middle between two levels of the result type.
                            const bool half =
                                nearHalf(referenceOf(m, codes, double(opacity), complement, e), codes[0]);
                            // A tie may leave the vector result one level below the scalar one,
                            // never above, as in 77 against 76 for 3 over 10. The flag turns the
                            // direction round, as in 178 against 179. Float results and rows of
                            // other widths must match exactly.
                            EXPECT_TRUE(codes[0] != -3 && size.width % 16 == 0 && half &&
                                        s - v == (complement ? -1 : 1))
                                << kNames[m] << " width " << size.width << " element " << k << ": " << s << " vs "
                                << v;
                        }
                    }
}

TEST(BlendFamiliesIII, ConstantCheckAndShortcut)
{
    using namespace blend_iii_test;
    // The check takes pointers to constant inputs, so the values need addresses; a null pointer
    // stands for an input that is not constant.
    const float zero = 0.0f, negZero = -0.0f, half = 0.5f, value = 0.25f;
    for (Mode m : kFamilies) {
        EXPECT_TRUE(make(m, kF, 0.0f)->hasShortcut());
        EXPECT_FALSE(make(m, kF, 0.5f)->hasShortcut());
        // Opacity 0 settles the answer by itself, even with no constant known. The answer 1 goes
        // with the cases in which the backdrop stays as it is.
        EXPECT_EQ(make(m, kF, 0.0f)->checkConstant5(nullptr, nullptr, nullptr, nullptr), 1);
        // The last pointer is the layer alpha. A zero there is enough without the other three, and
        // -0 counts as well because it compares equal to 0.
        EXPECT_EQ(make(m, kF, 0.5f)->checkConstant5(nullptr, nullptr, nullptr, &zero), 1);
        EXPECT_EQ(make(m, kF, 0.5f)->checkConstant5(nullptr, nullptr, nullptr, &negZero), 1);
        // With nothing at zero the answer depends on how much is known: -1 when all four inputs
        // are constant, and 0 as soon as one of them is missing.
        EXPECT_EQ(make(m, kF, 0.5f)->checkConstant5(&value, &value, &value, &half), -1);
        EXPECT_EQ(make(m, kF, 0.5f)->checkConstant5(nullptr, &value, &value, &half), 0);
    }
}
