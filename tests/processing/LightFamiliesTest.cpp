// The light and mix families (hard light, hard mix, linear light, overlay,
// pin light, soft light, vivid light): factories and entries, the edge rows
// of each mode, exhaustive 8-bit pairs, every type tuple against a double
// reference, and the vector path against the scalar loops.

#include "SeparableFamilyHarness.h"
#include "support/LogCapture.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace light_test {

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
using SeparableFamily::matches;
using SeparableFamily::nearHalf;
using SeparableFamily::referenceOver;
using SeparableFamily::run;
using SeparableFamily::runAt;
using SeparableFamily::sameValue;
using SeparableFamily::scalarOf;
using SeparableFamily::vectorOf;

// The values serve as indices into the three tables below, so a new mode must take the same
// position in each of them and in the enum.
enum Mode { Hard, Mix, Linear, Over, Pin, Soft, Vivid };
// The tests walk this list, so a mode missing here would go untested without any failure.
constexpr Mode kModes[] = {Hard, Mix, Linear, Over, Pin, Soft, Vivid};
// Each factory takes five type codes: result, backdrop, backdrop alpha, layer and layer alpha.
constexpr Entry kEntries[] = {&createProcessing_hard_light,   &createProcessing_hard_mix,
                              &createProcessing_linear_light, &createProcessing_overlay,
                              &createProcessing_pin_light,    &createProcessing_soft_light,
                              &createProcessing_vivid_light};
constexpr const char* kNames[] = {"hard light", "hard mix",   "linear light", "overlay",
                                  "pin light",  "soft light", "vivid light"};
// Chooses the formula of the double-precision reference. A wrong order here would compare one mode
// with the formula of another.
constexpr Separable kKinds[] = {Separable::HardLight, Separable::HardMix,  Separable::LinearLight,
                                Separable::Overlay,   Separable::PinLight, Separable::SoftLight,
                                Separable::VividLight};
// Only these three have a vector form; the others keep the scalar loops.
bool gated(Mode m)
{
    // The vector comparison at the end allows differences for these modes alone, so a mode that
    // gains a vector form has to be added here.
    return m == Hard || m == Over || m == Soft;
}

// The four codes stand for the result, the backdrop together with its alpha, the layer and the
// layer alpha.
ProcessingPtr make(Mode m, const Codes& c, float opacity = 1.0f, bool complement = false)
{
    return makeWith(kEntries[m], c, opacity, complement);
}

// The sample is given in the units of its own types, for example 0 to 255 for code -1, and the
// answer is comparable with a stored result.
double referenceOf(Mode m, const Codes& c, double opacity, bool complement, const Sample& v)
{
    return referenceOver(kKinds[m], c, opacity, complement, v);
}

} // namespace light_test

TEST(LightFamilies, EveryFactoryBuildsAll81MembersFresh)
{
    using namespace light_test;
    for (Mode m : kModes) {
        // The helper's fatal failures only leave the helper itself, so this wrapper is needed to
        // stop the test as well. The count is 3^4: three types for each of four free codes, as the
        // backdrop alpha must share the backdrop's type.
        ASSERT_NO_FATAL_FAILURE(expectAll81MembersFresh(kEntries[m], kNames[m]));
    }
    // Two calls, two objects: the opacity of one leaves the other alone.
    ProcessingPtr one = createProcessing_soft_light(-2, -3, -3, -1, -2),
                  two = createProcessing_soft_light(-2, -3, -3, -1, -2);
    // Both pointers are followed below, so a refused creation has to end the test here.
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.get(), two.get());
    // The argument types must read back in the order in which the factory took them.
    const int want[] = {-2, -3, -3, -1, -2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one->getArgType(i), want[i]);
    one->setOpacity(0.25f);
    // The second object still has the strength it was created with, which also fixes 1 as the
    // default.
    EXPECT_EQ(two->opacity(), 1.0f);
    // A count of one means that the local pointer is the only holder, so no cached copy is shared
    // behind the factory.
    EXPECT_EQ(one->refCount(), 1);
    EXPECT_EQ(two->refCount(), 1);
}

TEST(LightFamilies, RefusalsNameTheFirstThreeCodesOnceAndMismatchedBackdropsThrow)
{
    using namespace light_test;
    const struct {
        // The single b is passed for the backdrop and its alpha alike, so that the mismatch
        // checked further down cannot be the cause of these refusals.
        int r, b, s, sa;
        // The text carries only the result, backdrop and layer codes. In the first two rows the
        // layer alpha is at fault, so the record shows three codes that are fine by themselves.
        const char* record;
    } refusals[] = {
        {-1, -1, -1, -4, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
        {-1, -1, -1, 0, "lib.ds: ( -1, -1, -1 ) unsupported parameters type\n"},
        {-1, -4, -1, -1, "lib.ds: ( -1, -4, -1 ) unsupported parameters type\n"},
        {-1, 5, -2, -3, "lib.ds: ( -1, 5, -2 ) unsupported parameters type\n"},
        {-4, -1, -1, -1, "lib.ds: ( -4, -1, -1 ) unsupported parameters type\n"},
    };
    for (Mode m : kModes)
        for (const auto& r : refusals) {
            // A new capture for each row keeps the count at exactly one record per refusal.
            Orvik::Test::CriticalLogCapture log;
            EXPECT_FALSE(kEntries[m](r.r, r.b, r.b, r.s, r.sa));
            ASSERT_EQ(log.records().size(), 1);
            EXPECT_EQ(log.records()[0], r.record);
        }
    {
        // The rule switches the critical output of this category off. The factories must still
        // return null, but nothing may be recorded.
        QLoggingCategory::setFilterRules(QStringLiteral("lib.ds.critical=false"));
        Orvik::Test::CriticalLogCapture log;
        for (Mode m : kModes)
            EXPECT_FALSE(kEntries[m](-1, -1, -1, -1, 0));
        // Filter rules hold for the whole process, so they are reset before the check; otherwise
        // later tests that count records would find none.
        QLoggingCategory::setFilterRules(QString());
        EXPECT_TRUE(log.records().isEmpty());
    }
    // Once ended the process; now the record and an exception.
    for (Mode m : kModes) {
        Orvik::Test::CriticalLogCapture log;
        // The backdrop is 8-bit and its alpha 16-bit. Each code is valid alone, so this case is
        // told apart from an unsupported type by throwing instead of returning null.
        EXPECT_THROW(kEntries[m](-1, -1, -2, -1, -1), std::logic_error) << kNames[m];
        ASSERT_EQ(log.records().size(), 1);
        // Only the end of the record is compared, so whatever precedes the message may change.
        EXPECT_TRUE(log.records()[0].endsWith("Assert x1 channelType same as a1 channelType\n"));
    }
}

TEST(LightFamilies, EdgeRowsOfEachMode)
{
    using namespace light_test;
    const double nan = std::nan("");
    struct Row {
        Mode mode;
        // The order is result, backdrop and its alpha, layer, layer alpha. Inputs are written in
        // the units of their types, so full cover is 255, 65535 or 1.
        Codes codes;
        // With the flag set the mode works on complements. Soft light of backdrop 0.5 and layer
        // 0.75 is then taken at 0.5 and 0.25, which gives 0.375, and the stored value is 1 - 0.375
        // = 0.625.
        bool complement;
        float opacity;
        Sample in;             // backdrop, backdrop alpha, layer, layer alpha
        double scalar, vector; // the stored sample on each path
    };
    // At full cover and strength the stored sample is the mode's own value, so many rows can be
    // checked by hand. Hard light of backdrop 102 and layer 100 multiplies: 2 * 102 * 100 / 255 =
    // 80. At layer 200 it screens with 2 * 200 - 255 = 145: 102 + 145 - 102 * 145 / 255 = 189.
    // Linear light is b + 2s - 255, so 128 and 128 give 129. Pin light of 255 and 127 takes the
    // smaller of 255 and 2 * 127 = 254.
    const Row rows[] = {
        // Hard light.
        {Hard, {-1, -1, -1, -1}, false, 1, {102, 255, 100, 255}, 80, 80},
        {Hard, {-1, -1, -1, -1}, false, 1, {102, 255, 127, 255}, 102, 102},
        {Hard, {-1, -1, -1, -1}, false, 1, {102, 255, 128, 255}, 103, 103},
        {Hard, {-1, -1, -1, -1}, false, 1, {102, 255, 200, 255}, 189, 189},
        {Hard, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 255, 255},
        {Hard, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 0, 0},
        {Hard, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 128, 128},
        {Hard, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 144, 144},
        {Hard, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 100, 255}, 89, 89},
        {Hard, {-1, -1, -1, -1}, false, 1, {200, 128, 100, 128}, 152, 152},
        {Hard, {-1, -1, -1, -1}, true, 1, {200, 128, 100, 128}, 152, 152},
        {Hard, {-1, -1, -1, -1}, false, 1, {77, 0, 128, 128}, 128, 128},
        {Hard, {-1, -1, -1, -1}, true, 1, {77, 0, 0, 0}, 77, 77},
        {Hard, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Hard, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
        {Hard, {-1, -2, -1, -1}, false, 1, {32767, 0, 9, 0}, 127, 127},
        {Hard, {-1, -2, -1, -1}, true, 1, {32767, 0, 9, 0}, 128, 128},
        {Hard, {-1, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 128, 128},
        {Hard, {-2, -2, -1, -1}, false, 1, {12345, 65535, 0, 255}, 0, 0},
        {Hard, {-2, -2, -1, -1}, true, 1, {12345, 65535, 255, 255}, 65535, 65535},
        {Hard, {-2, -2, -1, -1}, false, 1, {1, 0, 77, 255}, 19789, 19789},
        {Hard, {-3, -3, -3, -3}, false, 1, {1e-10, 1, 0.5, 1}, 1e-10, 0}, // the tie: multiply side, then screen
        {Hard, {-3, -3, -3, -3}, false, 1, {0.6, 1, 0.75, 1}, 0.800000012, 0.800000012},
        {Hard, {-3, -1, -1, -1}, false, 1, {100, 0, 9, 0}, 0.392156899, 0.392156899},
        {Hard, {-3, -1, -1, -1}, true, 1, {100, 0, 9, 0}, 0.392156839, 0.392156839},
        {Hard, {-3, -3, -3, -3}, true, 1, {0.001, 0, 9, 0}, 0.000999987125, 0.000999987125},
        // Hard mix on its tie line, and mixed with partial cover.
        {Mix, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 0, 0},
        {Mix, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 255, 255},
        {Mix, {-1, -1, -1, -1}, false, 1, {128, 255, 127, 255}, 255, 255},
        {Mix, {-1, -1, -1, -1}, false, 1, {64, 255, 191, 255}, 0, 0},
        {Mix, {-1, -1, -1, -1}, false, 1, {200, 128, 100, 128}, 185, 185},
        {Mix, {-1, -1, -1, -1}, true, 1, {200, 128, 100, 128}, 185, 185},
        {Mix, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 178, 178},
        {Mix, {-1, -1, -1, -1}, true, 0.5f, {100, 255, 200, 255}, 177, 177},
        {Mix, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 100, 255}, 50, 50},
        {Mix, {-2, -2, -2, -2}, false, 1, {894, 65535, 64641, 65535}, 65535, 65535},
        {Mix, {-2, -2, -2, -2}, false, 1, {128, 65535, 65407, 65535}, 0, 0},
        {Mix, {-1, -3, -3, -3}, false, 1, {0.25, 1, 0.75, 1}, 0, 0},
        {Mix, {-1, -3, -3, -3}, true, 1, {0.25, 1, 0.75, 1}, 255, 255},
        {Mix, {-1, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 0, 0},
        {Mix, {-1, -3, -3, -3}, false, 1, {1, 1, 0, 1}, 255, 255},
        {Mix, {-1, -3, -3, -3}, true, 1, {1, 1, 0, 1}, 255, 255},
        {Mix, {-1, -3, -3, -3}, false, 1, {0, 1, 1, 1}, 0, 0},
        {Mix, {-1, -3, -3, -3}, true, 1, {0, 1, 1, 1}, 0, 0},
        {Mix, {-2, -1, -1, -1}, false, 1, {200, 0, 9, 0}, 51400, 51400},
        {Mix, {-2, -1, -1, -1}, true, 1, {200, 0, 9, 0}, 51400, 51400},
        {Mix, {-1, -3, -1, -1}, false, 1, {0.5, 0, 9, 0}, 128, 128},
        {Mix, {-1, -3, -1, -1}, true, 1, {0.5, 0, 9, 0}, 127, 127},
        // Linear light.
        {Linear, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 129, 129},
        {Linear, {-1, -1, -1, -1}, false, 1, {100, 255, 100, 255}, 45, 45},
        {Linear, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 255, 255},
        {Linear, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 0, 0},
        {Linear, {-1, -1, -1, -1}, false, 0.5f, {128, 255, 200, 255}, 192, 192},
        {Linear, {-1, -1, -1, -1}, false, 1, {128, 128, 200, 128}, 194, 194},
        {Linear, {-2, -2, -2, -3}, false, 1, {16384, 65535, 32768, 1.0}, 16385, 16385},
        {Linear, {-2, -2, -2, -3}, false, 1, {40000, 65535, 20000, 1.0}, 14465, 14465},
        {Linear, {-3, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 1.0, 1.0},
        {Linear, {-3, -1, -1, -1}, false, 1, {64, 255, 64, 255}, 0.0, 0.0},
        {Linear, {-2, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 62965, 62965},
        {Linear, {-2, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 33153, 33153},
        // Overlay.
        {Over, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 128, 128},
        {Over, {-1, -1, -1, -1}, false, 1, {100, 255, 100, 255}, 78, 78},
        {Over, {-1, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 188, 188},
        {Over, {-1, -1, -1, -1}, false, 1, {64, 255, 200, 255}, 100, 100},
        {Over, {-1, -1, -1, -1}, false, 1, {128, 128, 200, 128}, 176, 176},
        {Over, {-1, -1, -1, -1}, false, 0.5f, {128, 255, 200, 255}, 164, 164},
        {Over, {-2, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 40314, 40314},
        {Over, {-2, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 48351, 48351},
        {Over, {-2, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 33024, 33024},
        {Over, {-2, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 65535, 65535},
        {Over, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.25, 1}, 0.25, 0.25},
        {Over, {-1, -3, -3, -3}, false, 1, {0.5, 1, 0.25, 1}, 64, 64},
        // Pin light.
        {Pin, {-1, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 200, 200},
        {Pin, {-1, -1, -1, -1}, false, 1, {0, 255, 128, 255}, 1, 1},
        {Pin, {-1, -1, -1, -1}, false, 1, {10, 255, 128, 255}, 10, 10},
        {Pin, {-1, -1, -1, -1}, false, 1, {255, 255, 127, 255}, 254, 254},
        {Pin, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 255, 255},
        {Pin, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 0, 0},
        {Pin, {-1, -1, -1, -1}, false, 1, {200, 255, 0, 128}, 100, 100},
        {Pin, {-1, -1, -1, -1}, false, 0.5f, {200, 255, 0, 255}, 100, 100},
        {Pin, {-1, -2, -1, -1}, false, 1, {32896, 0, 9, 0}, 128, 128},
        {Pin, {-1, -2, -1, -1}, true, 1, {128, 0, 9, 0}, 1, 1},
        {Pin, {-1, -3, -1, -1}, false, 1, {0.3, 0, 9, 0}, 77, 77},
        {Pin, {-3, -3, -3, -3}, false, 1, {1.5, 1, 0.25, 1}, 0.5, 0.5}, // limited to 0..1
        {Pin, {-3, -3, -3, -3}, false, 1, {0.3, 1, 0.5, 1}, 0.3, 0.3},
        {Pin, {-3, -3, -3, -3}, false, 1, {0.3, 1, 0.75, 1}, 0.5, 0.5},
        {Pin, {-3, -3, -3, -3}, false, 1, {0.2, 0.5, 0.75, 0.5}, 0.48333335, 0.48333335},
        {Pin, {-3, -3, -3, -3}, false, 0.5f, {0.2, 0.5, 0.75, 0.5}, 0.37, 0.37},
        {Pin, {-3, -3, -3, -3}, false, 0, {0.3, 0.5, 0.75, 0.5}, 0.3, 0.3},
        {Pin, {-2, -3, -1, -1}, false, 1, {0.3, 0, 9, 0}, 19661, 19661},
        {Pin, {-2, -3, -1, -1}, true, 1, {0.3, 0, 9, 0}, 19660, 19660},
        {Pin, {-3, -3, -1, -1}, true, 1, {1e-9, 0, 9, 0}, 0.0, 0.0},
        {Pin, {-2, -1, -1, -1}, false, 1, {200, 255, 64, 255}, 32896, 32896},
        // Soft light: the three cases, the quarter, opacity and flag.
        {Soft, {-1, -1, -1, -1}, false, 1, {128, 255, 200, 255}, 158, 158},
        {Soft, {-1, -1, -1, -1}, false, 1, {128, 255, 50, 255}, 89, 89},
        {Soft, {-1, -1, -1, -1}, false, 1, {40, 255, 200, 255}, 74, 74},
        {Soft, {-1, -1, -1, -1}, false, 1, {63, 255, 200, 255}, 99, 99},
        {Soft, {-1, -1, -1, -1}, false, 1, {64, 255, 200, 255}, 100, 100},
        {Soft, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 128, 128},
        {Soft, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 0, 0},
        {Soft, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 255, 255},
        {Soft, {-1, -1, -1, -1}, false, 0.5f, {128, 255, 200, 255}, 143, 143},
        {Soft, {-1, -1, -1, -1}, true, 1, {128, 255, 200, 255}, 164, 164},
        {Soft, {-1, -1, -1, -1}, false, 1, {100, 0, 200, 128}, 200, 200},
        {Soft, {-1, -1, -1, -1}, false, 1, {100, 128, 200, 0}, 100, 100},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.25, 1, 1, 1}, 0.5, 0.5},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.75, 1}, 0.60355341, 0.60355341},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.25, 1}, 0.375, 0.375},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.2, 1, 0.75, 1}, 0.32400003, 0.32400003},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.25, 1, 0.75, 1}, 0.375, 0.375},
        {Soft, {-3, -3, -3, -3}, false, 1, {1, 1, 1, 1}, 1.0, 1.0},
        {Soft, {-3, -3, -3, -3}, false, 0.5f, {0.5, 1, 0.75, 1}, 0.55177671, 0.55177671},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.5, 0.5, 0.75, 0.5}, 0.61785114, 0.61785114},
        {Soft, {-3, -3, -3, -3}, true, 1, {0.5, 1, 0.75, 1}, 0.625, 0.625},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.5, 1, 2.0, 1}, 1.0, 1.0},
        {Soft, {-3, -3, -3, -3}, false, 1, {0.5, 1, -1.0, 1}, -0.25, -0.25},
        {Soft, {-3, -3, -3, -3}, false, 1, {-0.25, 1, 0.75, 1}, -1.125, -1.125},
        {Soft, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.75, 1}, 39554, 39554},
        {Soft, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.25, 1}, 24576, 24576},
        {Soft, {-2, -3, -3, -3}, false, 1, {0.2, 1, 0.75, 1}, 21233, 21233},
        {Soft, {-2, -3, -3, -3}, false, 1, {0.5, 1, 0.5, 1}, 32768, 32768},
        {Soft, {-2, -3, -3, -3}, true, 1, {0.5, 1, 0.75, 1}, 40959, 40959},
        {Soft, {-3, -1, -1, -1}, false, 1, {128, 255, 200, 255}, 0.61940008, 0.61940008},
        {Soft, {-3, -1, -1, -1}, false, 1, {128, 255, 50, 255}, 0.35000238, 0.35000238},
        {Soft, {-3, -1, -1, -1}, false, 1, {40, 255, 200, 255}, 0.29166916, 0.29166916},
        {Soft, {-3, -1, -1, -1}, true, 1, {128, 255, 200, 255}, 0.64411545, 0.64411545},
        {Soft, {-3, -2, -2, -2}, false, 1, {32768, 65535, 49152, 65535}, 0.60356462, 0.60356462},
        {Soft, {-3, -3, -3, -3}, false, 1, {-0.5, -1, 1, 1}, nan, 1.0}, // the root of a negative b
        // Vivid light.
        {Vivid, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 255, 255},
        {Vivid, {-1, -1, -1, -1}, false, 1, {255, 255, 0, 255}, 0, 0},
        {Vivid, {-1, -1, -1, -1}, false, 1, {64, 255, 128, 255}, 64, 64},
        {Vivid, {-1, -1, -1, -1}, false, 1, {64, 255, 127, 255}, 63, 63},
        {Vivid, {-1, -1, -1, -1}, false, 1, {200, 255, 128, 255}, 201, 201},
        {Vivid, {-1, -1, -1, -1}, false, 1, {100, 255, 200, 128}, 166, 166},
        {Vivid, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 166, 166},
        {Vivid, {-1, -1, -1, -1}, false, 1, {100, 0, 200, 255}, 200, 200},
        {Vivid, {-1, -1, -1, -1}, true, 1, {0, 255, 255, 255}, 255, 255},
        {Vivid, {-1, -1, -1, -1}, true, 1, {64, 255, 128, 255}, 64, 64},
        {Vivid, {-2, -1, -1, -1}, false, 1, {200, 0, 9, 0}, 51400, 51400},
        {Vivid, {-1, -2, -1, -1}, false, 1, {128, 0, 9, 0}, 0, 0},
        {Vivid, {-1, -2, -2, -2}, false, 0, {129, 65535, 9, 0}, 1, 1},
        {Vivid, {-3, -3, -3, -3}, false, 1, {0, 1, 1, 1}, 1.0, 1.0},
        {Vivid, {-3, -3, -3, -3}, false, 1, {1, 1, 0, 1}, 0.0, 0.0},
        {Vivid, {-3, -3, -3, -3}, false, 1, {0.1, 1, 0.5, 1}, 0.100000024, 0.100000024},
        {Vivid, {-3, -3, -3, -3}, false, 1, {1.5, 1, 0.25, 1}, 1.0, 1.0},
        {Vivid, {-3, -3, -3, -3}, false, 1, {-0.5, 1, 0.75, 1}, 0.0, 0.0},
        {Vivid, {-3, -3, -3, -3}, false, 1, {0.3, 2, 0.7, 2}, 0.3, 0.3},
        {Vivid, {-3, -3, -1, -1}, true, 1, {0.1, 0, 9, 0}, 0.100000024, 0.100000024},
        // Exact halves that a vector form would round to even: the scalar-only modes keep the
        // scalar loop's half up at every width.
        {Linear, {-1, -1, -1, -1}, false, 0.5f, {1, 255, 0, 255}, 1, 1},
        {Pin, {-1, -1, -1, -1}, false, 0.5f, {2, 255, 191, 255}, 65, 65},
        {Vivid, {-1, -1, -1, -1}, false, 0.5f, {1, 255, 1, 255}, 1, 1},
        {Mix, {-1, -1, -1, -1}, false, 0.5f, {1, 255, 0, 255}, 1, 1},
        // Out-of-range floats saturate in integer results, NaN gives 0 (once kept the low bits).
        {Hard, {-1, -3, -3, -3}, false, 1, {1.5, 0, 0.3, 0}, 255, 255},   // was 127
        {Hard, {-1, -3, -3, -3}, false, 1, {-0.25, 0, 0.3, 0}, 0, 0},     // was 193
        {Vivid, {-1, -3, -3, -3}, false, 1, {1.5, 0, 0.3, 0}, 255, 255},  // was 127
        {Vivid, {-1, -3, -3, -3}, false, 1, {-0.25, 0, 0.3, 0}, 0, 0},    // was 193
        {Vivid, {-1, -3, -3, -3}, false, 1, {nan, 0, 0.3, 0}, 0, 0},
        {Mix, {-2, -3, -3, -3}, false, 1, {1.5, 0, 0.3, 0}, 65535, 65535}, // was 32767
        {Linear, {-1, -3, -3, -3}, false, 1, {-0.25, 1, -0.5, 1}, 0, 0},   // a negative quotient
        {Pin, {-2, -3, -3, -3}, false, 1, {-0.1, 0, 0.3, 0}, 0, 0},        // was 58983
        {Soft, {-1, -3, -3, -3}, false, 1, {0.5, 1, nan, 1}, 0, 255},
        {Over, {-1, -3, -3, -3}, false, 1, {1.5, 0, 0.3, 0}, 255, 255},
    };
    for (const Row& r : rows) {
        ProcessingPtr op = make(r.mode, r.codes, r.opacity, r.complement);
        // One operation serves both paths, so a difference between the two values comes from the
        // path and not from the setup.
        const double scalar = scalarOf(*op, r.in), vector = vectorOf(*op, r.in);
        // The table holds NaN as an expected result, which a plain == would never match, hence the
        // helper. Both paths are judged together and printed together, with nine digits so that a
        // float can be told from its neighbour.
        EXPECT_TRUE(sameValue(scalar, r.scalar) && sameValue(vector, r.vector))
            << kNames[r.mode] << " (" << r.codes[0] << ", " << r.codes[1] << ", " << r.codes[2] << ", "
            << r.codes[3] << ") flag " << r.complement << " opacity " << r.opacity << " in " << r.in.b << ", "
            << r.in.ab << ", " << r.in.s << ", " << r.in.la << ": scalar " << std::setprecision(9) << scalar
            << " vector " << vector;
    }
}

TEST(LightFamilies, AllEightBitPairsAtFullCover)
{
    using namespace light_test;
    const Codes all8{-1, -1, -1, -1};
    for (Mode m : kModes)
        for (int level : {0, 1}) {
            // The level must be in force while the operations run, so the scope opens before them
            // and lasts for the whole sweep of backdrops.
            CpuLevelScope scope(level);
            ProcessingPtr plain = make(m, all8), flagged = make(m, all8, 1.0f, true);
            // The 65536 pairs go in 16 batches, each holding 16 backdrops with all 256 layer
            // values.
            for (int b0 = 0; b0 < 256; b0 += 16) {
                const std::vector<Sample> in = eightBitPairsFrom(b0);
                const std::vector<double> got = run(*plain, in, {4096, 1});
                const std::vector<double> flaggedGot = run(*flagged, in, {4096, 1});
                for (int k = 0; k < 4096; ++k) {
                    // Undoes the order of the batch, in which the layer value runs fastest: with
                    // b0 = 32, k = 1000 is backdrop 35 and layer 232.
                    const int b = b0 + k / 256, s = k % 256;
                    const double g = got[std::size_t(k)], f = flaggedGot[std::size_t(k)];
                    if (m == Mix) {
                        // Off the tie line the sum decides; on it, the single-precision test:
                        // 0 for backdrop 0 and the even backdrops 64 to 94, full elsewhere.
                        const bool full = b + s > 255 || (b + s == 255 && b != 0 && !(b >= 64 && b <= 94 && b % 2 == 0));
                        ASSERT_EQ(g, full ? 255 : 0) << b << ", " << s;
                        // The exact expectation above replaces both the reference and the
                        // comparison with the flagged result for this mode.
                        continue;
                    }
                    // The ends of the layer range would divide by zero in vivid light. They must
                    // give the layer value itself for every backdrop, even 0 under 255 and 255
                    // under 0. The reference check below still applies to them.
                    if (m == Vivid && (s == 0 || s == 255))
                        ASSERT_EQ(g, s) << b;
                    // Both alphas are full, so the reference reduces to the mode's own formula,
                    // evaluated in double precision.
                    const double ref = referenceOf(m, all8, 1.0, false, {double(b), 255, double(s), 255});
                    ASSERT_TRUE(matches(-1, g, ref)) << kNames[m] << " " << b << ", " << s << " level " << level;
                    // The modes that mirror themselves change only by rounding under the flag.
                    if (m == Hard || m == Over || m == Linear)
                        ASSERT_LE(std::fabs(g - f), 1) << kNames[m] << " flagged " << b << ", " << s;
                }
            }
        }
}

// Of the 65536 16-bit pairs on the tie line b + s = 65535, the single-precision
// test makes 13367 full, the full backdrop among them.
TEST(LightFamilies, HardMixSixteenBitTieLine)
{
    using namespace light_test;
    ProcessingPtr op = make(Mix, {-2, -2, -2, -2});
    std::vector<Sample> in;
    // Each pair sums to exactly 65535, where single-precision rounding alone decides between empty
    // and full. The index of an element is its backdrop value.
    for (int b = 0; b < 65536; ++b)
        in.push_back({double(b), 65535, double(65535 - b), 65535});
    int full = 0;
    // The length divides 65536 evenly, so the sixteen batches leave no remainder.
    for (int at = 0; at < 65536; at += 4096) {
        const std::vector<Sample> part(in.begin() + at, in.begin() + at + 4096);
        const std::vector<double> got = run(*op, part, {4096, 1});
        for (double g : got) {
            // With full cover and strength this mode has no values in between, so anything else is
            // an error and not a rounding matter.
            ASSERT_TRUE(g == 0 || g == 65535);
            full += g == 65535;
        }
        // The batch from 61440 is the last one, and its final element is backdrop 65535 with layer
        // 0, which must come out full.
        if (at == 61440)
            EXPECT_EQ(got.back(), 65535);
    }
    // The exact count guards the rounding of the sum: a change in the precision or the order of
    // the single-precision steps could move pairs across the line.
    EXPECT_EQ(full, 13367);
}


TEST(LightFamilies, EveryTypeTupleMatchesTheReferenceInPlaceAndApart)
{
    using namespace light_test;
    // The factory and the reference formula are picked by the same index, so each mode is held
    // against its own formula.
    for (Mode m : kModes)
        expectEveryTupleMatches(kEntries[m], kKinds[m], kNames[m], true);
}

TEST(LightFamilies, VectorPathDiffersOnlyAtHalvesAndNanAndTheScalarModesNeverLeaveTheLoop)
{
    using namespace light_test;
    // A fixed seed makes the draws repeat, so an element named in a failure message can be found
    // again.
    std::mt19937 rng(69);
    // Three tuples keep one type throughout, and two mix types so that the conversions between
    // them take part as well.
    const Codes tuples[] = {
        {-1, -1, -1, -1}, {-2, -2, -2, -2}, {-3, -3, -3, -3}, {-1, -2, -3, -1}, {-2, -1, -1, -3}};
    // Widths 16, 48 and 4096 are multiples of 16, while 1, 15 and 17 are not. The second group
    // must agree exactly on both paths.
    const ISize sizes[] = {{1, 3}, {15, 4}, {16, 5}, {17, 2}, {48, 64}, {4096, 1}};
    for (Mode m : kModes)
        for (const Codes& codes : tuples)
            for (float opacity : {1.0f, 0.5f, 0.6f})
                for (const ISize& size : sizes) {
                    ProcessingPtr op = make(m, codes, opacity);
                    std::vector<Sample> in;
                    const int n = size.width * size.height;
                    // Samples of any type come from 256 steps, which makes exact halves and equal
                    // operands likelier than free draws would.
                    auto draw = [&](int type) {
                        return level(type, std::uniform_int_distribution<int>(0, 255)(rng));
                    };
                    // A braced list is evaluated from left to right, so the four draws happen in a
                    // fixed order. In an ordinary function call the order would be open and the
                    // data could vary between compilers.
                    for (int k = 0; k < n; ++k)
                        in.push_back({draw(codes[1]), draw(codes[1]), draw(codes[2]), draw(codes[3])});
                    // A NaN layer colour.
                    if (codes[2] == -3)
                        in[std::size_t(n - 1)].s = std::nan("");
                    // The same object and input go through level 0 and level 1, leaving the path
                    // as the only difference.
                    const std::vector<double> scalar = runAt(0, *op, in, size),
                                              vector = runAt(1, *op, in, size);
                    for (int k = 0; k < n; ++k) {
                        const double s = scalar[std::size_t(k)], v = vector[std::size_t(k)];
                        // Equal results need no excuse, and two NaN results must count as equal
                        // too. Whatever passes this line has to be explained by the condition
                        // below.
                        if (sameValue(s, v))
                            continue;
                        const Sample& e = in[std::size_t(k)];
                        // Only the last element can hold a NaN, and only when the layer is float.
                        const bool nanRow = std::isnan(e.s);
                        // The double-precision reference shows whether the exact value lies close
                        // to a half in the result type, the one place where the two rounding rules
                        // may part.
                        const bool half =
                            nearHalf(referenceOf(m, codes, double(opacity), false, e), codes[0]);
                        // Rounding halves up can only end above rounding to even, never below:
                        // 64.5 gives 65 in the loop and 64 in the vector form, so s - v must be
                        // exactly 1. Float results are not rounded to integers and may differ only
                        // for the NaN element. At width 17 any difference fails, even among the
                        // first sixteen elements, and a mode outside the gated three may not
                        // differ at all.
                        EXPECT_TRUE(gated(m) && size.width % 16 == 0 &&
                                    (nanRow || (codes[0] != -3 && half && s - v == 1)))
                            << kNames[m] << " width " << size.width << " element " << k << ": " << s << " vs "
                            << v;
                    }
                }
}

