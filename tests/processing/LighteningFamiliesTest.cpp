// The colour dodge, lighten, plus, Lab plus and screen families: factories
// and entries, the edge rows of each mode and result type, exhaustive 8-bit
// pairs with the flag duality, every type tuple against a double reference,
// and the vector path against the scalar loops.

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

namespace lightening_test {

// Declared here, not by a directive: helpers of other files in the same
// batch share some of these names.
using SeparableFamily::Codes;
using SeparableFamily::Entry;
using SeparableFamily::Sample;
using SeparableFamily::Separable;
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

// The enumerators double as indices into kEntries, kNames and kKinds, so the four lists must keep
// the same order. A mode inserted into one of them alone would pair a factory with another mode's
// name or reference formula.
enum Mode { Dodge, Light, Plus, LabPlus, Screen };
constexpr Mode kModes[] = {Dodge, Light, Plus, LabPlus, Screen};
constexpr Entry kEntries[] = {&createProcessing_color_dodge, &createProcessing_lighten,
                              &createProcessing_plus, &createProcessing_plus_ab, &createProcessing_screen};
constexpr const char* kNames[] = {"colour dodge", "lighten", "plus", "Lab plus", "screen"};
// Selects the formula that the double reference evaluates for the mode at the same index.
constexpr Separable kKinds[] = {Separable::ColorDodge, Separable::Lighten, Separable::Plus, Separable::PlusAb,
                                Separable::Screen};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Codes holds four sample types in the order result, backdrop, layer colour, layer alpha, with -1
// for 8-bit, -2 for 16-bit and -3 for float. The factories take five codes, since the backdrop
// alpha has its own argument but must share the backdrop's type.
ProcessingPtr make(Mode m, const Codes& c, float opacity = 1.0f, bool complement = false)
{
    return makeWith(kEntries[m], c, opacity, complement);
}

// Works out the same composite in double precision, so a caller can tell whether a stored integer
// came from a value close to a half. The opacity should be the widened float that the operation
// was given: 0.6f is not exactly 0.6.
double referenceOf(Mode m, const Codes& c, double opacity, bool complement, const Sample& v)
{
    return referenceOver(kKinds[m], c, opacity, complement, v);
}

} // namespace lightening_test

// Three sample types in four independent positions give 3 * 3 * 3 * 3 = 81 members; the backdrop
// alpha adds no choice, as it follows the backdrop.
TEST(LighteningFamilies, EveryFactoryBuildsAll81MembersFresh)
{
    using namespace lightening_test;
    for (Mode m : kModes) {
        // A fatal assertion inside a helper only returns from that helper. The wrapper carries the
        // failure out here, so the remaining modes are not run after it.
        ASSERT_NO_FATAL_FAILURE(expectAll81MembersFresh(kEntries[m], kNames[m]));
    }
    // Two calls, two objects: the opacity of one leaves the other alone.
    ProcessingPtr one = createProcessing_plus_ab(-2, -3, -3, -1, -2),
                  two = createProcessing_plus_ab(-2, -3, -3, -1, -2);
    // Fatal, because the lines below dereference both pointers.
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.get(), two.get());
    // Neighbouring codes differ except for the backdrop and its alpha, which have to match. Two
    // adjacent arguments stored in swapped order would therefore show up.
    const int want[] = {-2, -3, -3, -1, -2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one->getArgType(i), want[i]);
    one->setOpacity(0.25f);
    EXPECT_EQ(two->opacity(), 1.0f);
    // A count of 1 means the local pointer is the sole owner, so the factory has kept no reference
    // of its own, for instance in a cache.
    EXPECT_EQ(one->refCount(), 1);
    EXPECT_EQ(two->refCount(), 1);
}

TEST(LighteningFamilies, RefusalsNameTheFirstThreeCodesOnceAndMismatchedBackdropsThrow)
{
    using namespace lightening_test;
    // The backdrop code b is passed twice, and the record prints result, backdrop and layer
    // colour. The backdrop alpha and the layer alpha are left out, so the first two rows, refused
    // for a layer alpha of -4 or 0, log three codes that are valid in themselves.
    const struct {
        int r, b, s, sa;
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
            // Built anew for each call, so that the size check below counts the records of that
            // one refusal and not a running total.
            Orvik::Test::CriticalLogCapture log;
            EXPECT_FALSE(kEntries[m](r.r, r.b, r.b, r.s, r.sa));
            ASSERT_EQ(log.records().size(), 1);
            EXPECT_EQ(log.records()[0], r.record);
        }
    {
        // With the category silenced a refusal must still return null, only without a record.
        // Filter rules hold for the whole process, so they are reset before the block ends;
        // otherwise later tests that expect a lib.ds record would capture none.
        QLoggingCategory::setFilterRules(QStringLiteral("lib.ds.critical=false"));
        Orvik::Test::CriticalLogCapture log;
        for (Mode m : kModes)
            EXPECT_FALSE(kEntries[m](-1, -1, -1, -1, 0));
        QLoggingCategory::setFilterRules(QString());
        EXPECT_TRUE(log.records().isEmpty());
    }
    // Once ended the process; now the record and an exception.
    for (Mode m : kModes) {
        Orvik::Test::CriticalLogCapture log;
        // Backdrop -1 and backdrop alpha -2 are both supported types, so this is a broken
        // precondition rather than an unsupported tuple: it throws where the cases above return
        // null.
        EXPECT_THROW(kEntries[m](-1, -1, -2, -1, -1), std::logic_error) << kNames[m];
        ASSERT_EQ(log.records().size(), 1);
        // Only the tail is compared, which leaves the text in front of the assertion message free
        // to change.
        EXPECT_TRUE(log.records()[0].endsWith("Assert x1 channelType same as a1 channelType\n"));
    }
}

TEST(LighteningFamilies, EdgeRowsOfEachModeAndResultType)
{
    using namespace lightening_test;
    const double nan = std::nan("");
    // One sample and what both paths must store for it. Integer samples are given as stored, so an
    // 8-bit opaque alpha is 255, a 16-bit one 65535 and a float one 1.
    struct Row {
        Mode mode;
        Codes codes;
        // With the flag set the rule works on inverted colours and inverts the result, while
        // alphas stay as they are. Plus on 200 and 100 becomes 55 + 155 = 210, stored as 255 - 210
        // = 45.
        bool complement;
        // Scales the layer alpha. Dodge of 64 by 128 gives about 128.5 at full cover, and at 0.5
        // the midpoint between that and the backdrop, 96.
        float opacity;
        Sample in;             // backdrop, backdrop alpha, layer, layer alpha
        // The two differ in a few rows only. The scalar loop adds 0.5 and truncates, while the
        // vector path rounds halves to even, so 0.5 becomes 1 or 0; a NaN layer can also end at
        // opposite ends of the integer range.
        double scalar, vector; // the stored sample on each path
    };
    // The result is (1 - la) * ab * b + (1 - ab) * la * s + ab * la * mode(b, s), divided by the
    // united alpha ab + la - ab * la. Lighten of 0 and 255 with both alphas 128/255 = 0.502 gives
    // 0 + 0.25 + 0.252 = 0.502 over 0.752, which is 0.6675 or 170. When both alphas are 0 there is
    // nothing to divide by and the backdrop passes through, converted to the result type.
    const Row rows[] = {
        // Colour dodge, 8-bit results.
        {Dodge, {-1, -1, -1, -1}, false, 1, {64, 255, 128, 255}, 129, 129},
        {Dodge, {-1, -1, -1, -1}, false, 1, {100, 255, 100, 255}, 165, 165},
        {Dodge, {-1, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 255, 255},
        {Dodge, {-1, -1, -1, -1}, false, 1, {77, 255, 0, 255}, 77, 77},
        {Dodge, {-1, -1, -1, -1}, false, 1, {1, 255, 255, 255}, 255, 255},
        {Dodge, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 0, 0},
        {Dodge, {-1, -1, -1, -1}, false, 0.5f, {64, 255, 128, 255}, 96, 96},
        {Dodge, {-1, -1, -1, -1}, false, 1, {0, 128, 255, 128}, 85, 85},
        {Dodge, {-1, -1, -1, -1}, false, 1, {128, 128, 255, 128}, 213, 213},
        {Dodge, {-1, -1, -1, -1}, false, 1, {64, 128, 128, 128}, 107, 107},
        {Dodge, {-1, -1, -1, -1}, false, 1, {77, 200, 250, 0}, 77, 77},
        {Dodge, {-1, -1, -1, -1}, false, 1, {250, 0, 77, 200}, 77, 77},
        {Dodge, {-1, -1, -1, -1}, false, 1, {178, 102, 183, 90}, 197, 197}, // 197.49998: (X + Y) + T
        // Colour dodge, 16-bit results over 8-bit inputs.
        {Dodge, {-2, -1, -1, -1}, false, 1, {10, 255, 232, 255}, 28494, 28494},
        {Dodge, {-2, -1, -1, -1}, false, 1, {200, 128, 100, 200}, 46388, 46388},
        {Dodge, {-2, -1, -1, -1}, false, 0.5f, {200, 128, 100, 200}, 48192, 48192},
        {Dodge, {-2, -1, -1, -1}, true, 1, {200, 128, 100, 200}, 30489, 30489},
        {Dodge, {-2, -1, -1, -1}, false, 1, {0, 255, 255, 255}, 0, 0},
        {Dodge, {-2, -1, -1, -1}, false, 1, {50, 255, 255, 255}, 65535, 65535},
        {Dodge, {-2, -1, -1, -1}, false, 1, {50, 0, 255, 0}, 12850, 12850},
        // Colour dodge, float results.
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.25, 1, 0.5, 1}, 0.5, 0.5},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.6, 1, 0.5, 1}, 1.0, 1.0},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0, 1, 1, 1}, 0, 0},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.5, 1, 1, 1}, 1.0, 1.0},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.5, 0.5, 1, 0.5}, 0.833333313, 0.833333313},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0, 0.5, 0.5, 0.5}, 0.166666672, 0.166666672},
        {Dodge, {-3, -1, -1, -1}, false, 1, {3, 27, 100, 0}, 0.0117647061, 0.0117647061},
        {Dodge, {-3, -3, -3, -3}, false, 1, {1, 0.5, 1, 0.5}, 1.0, 1.0},
        {Dodge, {-3, -1, -1, -1}, false, 1, {255, 253, 255, 254}, 0.99999994, 0.99999994},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.5, 1, 2.0, 1}, 1.0, 1.0},
        {Dodge, {-3, -3, -3, -3}, false, 1, {0.5, 1, -1.0, 1}, 0.25, 0.25},
        {Dodge, {-3, -3, -3, -3}, false, 1, {nan, 1, 0.5, 1}, nan, 1.0},
        {Dodge, {-3, -3, -3, -3}, false, 1, {-0.5, 1, 0, 1}, -0.5, -0.5},
        // Lighten, 8-bit results.
        {Light, {-1, -1, -1, -1}, false, 1, {153, 255, 51, 255}, 153, 153},
        {Light, {-1, -1, -1, -1}, false, 1, {100, 255, 200, 255}, 200, 200},
        {Light, {-1, -1, -1, -1}, true, 1, {153, 255, 51, 255}, 51, 51},
        {Light, {-1, -1, -1, -1}, true, 1, {100, 255, 200, 255}, 100, 100},
        {Light, {-1, -1, -1, -1}, false, 1, {77, 200, 250, 0}, 77, 77},
        {Light, {-1, -1, -1, -1}, false, 1, {250, 0, 77, 200}, 77, 77},
        {Light, {-1, -1, -1, -1}, false, 1, {99, 0, 5, 0}, 99, 99},
        {Light, {-1, -1, -1, -1}, false, 1, {0, 255, 255, 128}, 128, 128},
        {Light, {-1, -1, -1, -1}, false, 1, {0, 128, 255, 255}, 255, 255},
        {Light, {-1, -1, -1, -1}, false, 1, {0, 128, 255, 128}, 170, 170},
        {Light, {-1, -1, -1, -1}, false, 1, {255, 128, 0, 128}, 170, 170},
        {Light, {-1, -1, -1, -1}, false, 1, {255, 255, 255, 255}, 255, 255},
        {Light, {-1, -1, -1, -1}, false, 1, {100, 33, 100, 77}, 100, 100},
        {Light, {-1, -1, -1, -1}, false, 0.5f, {0, 255, 255, 255}, 128, 128},
        {Light, {-1, -1, -1, -1}, false, 1, {25, 204, 187, 180}, 146, 146}, // P * max(b, s) would give 147
        {Light, {-1, -3, -3, -3}, false, 1, {0.5, 1, 1.25, 1}, 255, 255},
        {Light, {-1, -3, -3, -3}, false, 1, {0.5, 1, 0.3, 0.5}, 128, 128},
        {Light, {-1, -3, -3, -3}, false, 1, {0.5, 1, nan, 1}, 0, 255},
        {Light, {-1, -3, -3, -3}, true, 1, {0.5, 1, nan, 1}, 255, 0},
        {Light, {-1, -3, -3, -3}, false, 1, {0.5, 0, nan, 0}, 128, 128},
        {Light, {-1, -2, -1, -1}, false, 1, {39321, 65535, 51, 255}, 153, 153},
        // Out-of-range floats saturate in integers (once kept the low bits).
        {Light, {-1, -3, -3, -3}, false, 1, {1.25, 0, 0.3, 0}, 255, 255}, // was 63
        {Light, {-1, -3, -3, -3}, true, 1, {1.25, 0, 0.3, 0}, 255, 255},
        {Light, {-1, -3, -3, -3}, false, 1, {2.0, 0, 0.3, 0}, 255, 255}, // was 254
        {Light, {-1, -3, -3, -3}, false, 1, {-0.25, 0, 0.3, 0}, 0, 0},   // was 193
        {Light, {-1, -3, -3, -3}, false, 1, {-0.001, 0, 0.3, 0}, 0, 0},
        {Light, {-1, -3, -3, -3}, false, 1, {nan, 0, 0.3, 0}, 0, 0},
        {Light, {-1, -3, -3, -3}, true, 1, {nan, 0, 0.3, 0}, 255, 255},
        {Light, {-2, -3, -3, -3}, false, 1, {1.5, 0, 0.3, 0}, 65535, 65535},       // was 32767
        {Light, {-2, -3, -3, -3}, true, 1, {1.5, 0, 0.3, 0}, 65535, 65535},        // was 32766
        {Light, {-2, -3, -3, -3}, false, 1, {2.0, 0, 0.3, 0}, 65535, 65535},       // was 65534
        {Light, {-2, -3, -3, -3}, false, 1, {-0.1, 0, 0.3, 0}, 0, 0},              // was 58983
        {Light, {-2, -3, -3, -3}, false, 1, {1.0000076, 0, 0.3, 0}, 65535, 65535}, // was 0
        {Light, {-2, -3, -3, -3}, true, 1, {nan, 0, 0.3, 0}, 65535, 65535},
        {Light, {-1, -3, -3, -3}, false, 1, {-0.25, 1, -0.5, 1}, 0, 0}, // a quotient of -0.25: was 193
        {Light, {-2, -3, -3, -3}, false, 1, {-0.25, 1, -0.5, 1}, 0, 0}, // was 49153
        {Light, {-3, -3, -3, -3}, false, 1, {-0.25, 1, -0.5, 1}, -0.25, -0.25},
        // Lighten, 16-bit and float results.
        {Light, {-2, -2, -2, -2}, false, 1, {32768, 65535, 16384, 65535}, 32768, 32768},
        {Light, {-3, -3, -3, -3}, false, 1, {0.75, 1, 0.25, 1}, 0.75, 0.75},
        {Light, {-3, -3, -3, -3}, true, 1, {0.75, 1, 0.25, 1}, 0.25, 0.25},
        // Screen.
        {Screen, {-1, -1, -1, -1}, false, 1, {128, 255, 64, 255}, 160, 160},
        {Screen, {-1, -1, -1, -1}, false, 1, {128, 255, 64, 128}, 144, 144},
        {Screen, {-1, -1, -1, -1}, false, 0.5f, {200, 100, 50, 255}, 138, 138},
        {Screen, {-1, -1, -1, -1}, true, 1, {128, 255, 64, 255}, 32, 32},
        {Screen, {-2, -2, -2, -2}, false, 1, {32768, 65535, 16384, 65535}, 40960, 40960},
        {Screen, {-2, -2, -2, -2}, true, 1, {32768, 65535, 16384, 65535}, 8192, 8192},
        {Screen, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.25, 1}, 0.625, 0.625},
        {Screen, {-3, -3, -3, -3}, false, 1, {0.5, 0.5, 0.25, 0.5}, 0.458333343, 0.458333343},
        {Screen, {-1, -1, -1, -1}, false, 1, {90, 255, 7, 0}, 90, 90},
        {Screen, {-1, -1, -1, -1}, false, 1, {9, 0, 77, 255}, 77, 77},
        {Screen, {-1, -2, -1, -1}, false, 1, {128, 0, 7, 0}, 0, 0},
        {Screen, {-1, -2, -1, -1}, true, 1, {129, 0, 7, 0}, 1, 1},
        {Screen, {-1, -2, -1, -1}, false, 1, {130, 0, 7, 0}, 1, 1},
        {Screen, {-1, -3, -1, -1}, false, 1, {0.5, 0, 7, 0}, 128, 128},
        {Screen, {-1, -3, -1, -1}, true, 1, {0.5, 0, 7, 0}, 127, 127},
        {Screen, {-2, -3, -1, -1}, false, 1, {0.5, 0, 7, 0}, 32768, 32768},
        {Screen, {-2, -3, -1, -1}, true, 1, {0.5, 0, 7, 0}, 32767, 32767},
        {Screen, {-3, -3, -3, -3}, false, 1, {0.5, 1, 1.5, 1}, 1.0, 1.0},
        {Screen, {-1, -3, -3, -3}, false, 1, {-0.5, 1, -0.5, 1}, 0, 0},
        // Plus (Linear Dodge).
        {Plus, {-1, -1, -1, -1}, false, 1, {100, 255, 100, 255}, 200, 200},
        {Plus, {-1, -1, -1, -1}, false, 1, {200, 255, 100, 255}, 255, 255},
        {Plus, {-1, -1, -1, -1}, true, 1, {200, 255, 100, 255}, 45, 45},
        {Plus, {-1, -1, -1, -1}, true, 1, {100, 255, 100, 255}, 0, 0},
        {Plus, {-1, -1, -1, -1}, true, 1, {255, 255, 255, 255}, 255, 255},
        {Plus, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 100, 255}, 150, 150},
        {Plus, {-1, -1, -1, -1}, false, 0.5f, {200, 255, 100, 255}, 228, 228},
        {Plus, {-1, -1, -1, -1}, false, 0.5f, {0, 255, 255, 255}, 128, 128},
        {Plus, {-1, -1, -1, -1}, false, 0.5f, {255, 255, 0, 255}, 255, 255},
        {Plus, {-1, -1, -1, -1}, false, 0.5f, {0, 255, 1, 255}, 1, 0}, // an exact half
        {Plus, {-1, -1, -1, -1}, false, 1, {100, 128, 100, 128}, 134, 134},
        {Plus, {-1, -1, -1, -1}, false, 1, {200, 128, 100, 128}, 185, 185},
        {Plus, {-1, -2, -1, -1}, false, 1, {128, 0, 3, 0}, 0, 0},
        {Plus, {-1, -2, -1, -1}, true, 1, {128, 0, 3, 0}, 1, 1},
        {Plus, {-1, -2, -1, -1}, true, 1, {127, 0, 3, 0}, 0, 0},
        {Plus, {-3, -3, -3, -3}, false, 1, {-0.5, 0, -0.5, 1}, -0.5, -0.5},
        {Plus, {-1, -3, -3, -3}, false, 1, {0.5, 1, nan, 1}, 0, 255},
        {Plus, {-1, -3, -3, -3}, true, 1, {0.5, 1, nan, 1}, 255, 0},
        // Lab plus about 128/255 (once 0.5: a neutral layer shifted the backdrop).
        {LabPlus, {-1, -1, -1, -1}, false, 1, {77, 255, 128, 255}, 77, 77},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {128, 255, 128, 255}, 128, 128},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {255, 255, 128, 255}, 255, 255},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {0, 255, 128, 255}, 0, 0},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {255, 255, 128, 255}, 255, 255},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {128, 255, 255, 255}, 255, 255},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {127, 255, 255, 255}, 254, 254},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {0, 255, 129, 255}, 1, 1},
        {LabPlus, {-1, -1, -1, -1}, false, 0.5f, {100, 255, 200, 255}, 136, 136},
        {LabPlus, {-1, -1, -1, -1}, false, 1, {100, 128, 100, 128}, 91, 91},
        {LabPlus, {-2, -2, -2, -2}, false, 1, {32896, 65535, 32896, 65535}, 32896, 32896},
        {LabPlus, {-2, -2, -2, -2}, false, 1, {40000, 65535, 32896, 65535}, 40000, 40000},
        {LabPlus, {-3, -3, -3, -3}, false, 1, {0.5, 1, 0.501960814, 1}, 0.49999994, 0.49999994}, // the sum
                                                                                                 // rounds
        {LabPlus, {-3, -3, -3, -3}, false, 1, {0.25, 1, 0.25, 1}, 0, 0},
        {LabPlus, {-3, -1, -1, -1}, false, 1, {77, 0, 128, 255}, 0.501960814, 0.501960814},
    };
    for (const Row& r : rows) {
        ProcessingPtr op = make(r.mode, r.codes, r.opacity, r.complement);
        const double scalar = scalarOf(*op, r.in), vector = vectorOf(*op, r.in);
        // Some rows expect NaN, which compares unequal to itself, so sameValue is used instead of
        // a plain comparison. The message prints nine significant digits, enough to tell any two
        // floats apart.
        EXPECT_TRUE(sameValue(scalar, r.scalar) && sameValue(vector, r.vector))
            << kNames[r.mode] << " (" << r.codes[0] << ", " << r.codes[1] << ", " << r.codes[2] << ", "
            << r.codes[3] << ") flag " << r.complement << " opacity " << r.opacity << " in " << r.in.b << ", "
            << r.in.ab << ", " << r.in.s << ", " << r.in.la << ": scalar " << std::setprecision(9) << scalar
            << " vector " << vector;
    }
}

TEST(LighteningFamilies, AllEightBitPairsAtFullCoverAndTheFlagDuality)
{
    using namespace lightening_test;
    // The results are compared exactly, so the lambdas below have to round as the operation does.
    // Dividing by 255 instead of multiplying by this float could change the last bit and tip a
    // value over a half.
    constexpr float k8 = 1.0f / 255.0f;
    // Colour dodge by its rule, in single precision as the family forms it.
    const auto dodge = [&](int b, int s, bool vector) {
        // The order of these two tests decides the corner: a black backdrop under a full layer
        // stays 0 instead of becoming 255. The second test also keeps the divisor below from
        // reaching zero.
        if (b == 0)
            return 0;
        if (s == 255)
            return 255;
        // For b = 64 and s = 128 this is 0.251 / 0.498 = 0.50394, or 128.504 of 255, stored as
        // 129. For b = 100 and s = 200 the quotient is above 1 and the next test caps it at 255.
        const float q = float(b) * k8 / (1.0f - float(s) * k8);
        if (q >= 1.0f)
            return 255;
        // nearbyint follows the current rounding mode, by default halves to even, as the vector
        // path does; adding 0.5 and truncating sends halves up.
        return vector ? int(std::nearbyint(q * 255.0f)) : int(q * 255.0f + 0.5f);
    };
    const auto screen = [&](int b, int s, bool vector) {
        const float x = float(s) * k8, y = float(b) * k8;
        // The sum is formed before the product is taken away, and in single precision another
        // grouping may round differently. For 128 and 64 it comes to 192 - 32.125 = 159.875,
        // stored as 160.
        const float co = (x + y) - x * y;
        if (co >= 1.0f)
            return 255;
        return vector ? int(std::nearbyint(co * 255.0f)) : int(co * 255.0f + 0.5f);
    };
    const auto expected = [&](Mode m, int b, int s, bool vector) {
        switch (m) {
        case Dodge:
            return dodge(b, s, vector);
        case Light:
            return std::max(b, s);
        case Plus:
            // Both plus rules and lighten are exact in whole 8-bit steps at full cover, so they
            // need no float model and give the same value on either path.
            return std::min(b + s, 255);
        case LabPlus:
            // 128 is the neutral layer value: it returns the backdrop unchanged. A backdrop of 127
            // with a layer of 255 gives 254, and 0 with 129 gives 1.
            return std::clamp(b + s - 128, 0, 255);
        case Screen:
            return screen(b, s, vector);
        }
        // No stored sample is negative, so a mode without a case above would fail the comparison.
        return -1;
    };
    for (Mode m : kModes)
        for (int level : {0, 1}) {
            // Level 0 selects the scalar loops and level 1 the vector path, for this pass of the
            // loop.
            CpuLevelScope scope(level);
            ProcessingPtr plain = make(m, {-1, -1, -1, -1}), flagged = make(m, {-1, -1, -1, -1}, 1.0f, true);
            // Sixteen batches of 4096 samples cover the 65536 pairs: k / 256 adds 0 to 15 to b0,
            // and k % 256 runs through the layer values. The width of 4096 is a multiple of 16,
            // which the vector path needs.
            for (int b0 = 0; b0 < 256; b0 += 16) {
                std::vector<Sample> in, inverse;
                for (int k = 0; k < 4096; ++k) {
                    in.push_back({double(b0 + k / 256), 255, double(k % 256), 255});
                    // Only the colours are inverted. The alphas stay at 255, as the flag does not
                    // touch cover.
                    inverse.push_back({double(255 - (b0 + k / 256)), 255, double(255 - k % 256), 255});
                }
                const std::vector<double> got = run(*plain, in, {4096, 1});
                const std::vector<double> flaggedGot = run(*flagged, in, {4096, 1});
                const std::vector<double> inverseGot = run(*plain, inverse, {4096, 1});
                // Matters for dodge and screen only, the two rules whose expected value has to be
                // rounded.
                const bool vector = level == 1 && m != LabPlus;
                for (int k = 0; k < 4096; ++k) {
                    const int b = b0 + k / 256, s = k % 256;
                    ASSERT_EQ(got[std::size_t(k)], expected(m, b, s, vector))
                        << kNames[m] << " " << b << ", " << s << " level " << level;
                    // The flagged operation on (b, s) must equal 255 minus the plain one on (255 -
                    // b, 255 - s). This ties the two variants together without a second set of
                    // formulas.
                    ASSERT_EQ(flaggedGot[std::size_t(k)], 255 - inverseGot[std::size_t(k)])
                        << kNames[m] << " flagged " << b << ", " << s << " level " << level;
                }
                // Inverting plus gives a closed form, b + s - 255 floored at 0, which checks the
                // flag independently of the plain operation: 200 and 100 give 45, 100 and 100 give
                // 0.
                if (m == Plus)
                    for (int k = 0; k < 4096; ++k)
                        ASSERT_EQ(flaggedGot[std::size_t(k)], std::max(b0 + k / 256 + k % 256 - 255, 0));
            }
        }
}

TEST(LighteningFamilies, EveryTypeTupleMatchesTheReferenceInPlaceAndApart)
{
    using namespace lightening_test;
    // The factory and the reference kind are taken at the same index, so a mismatch between the
    // lists at the top would appear here as wrong blend values.
    for (Mode m : kModes)
        expectEveryTupleMatches(kEntries[m], kKinds[m], kNames[m]);
}

TEST(LighteningFamilies, VectorPathDiffersFromTheScalarLoopOnlyAtHalvesAndNan)
{
    using namespace lightening_test;
    // A fixed seed repeats the same samples on each run, so a failing element can be found again.
    std::mt19937 rng(67);
    // Three uniform tuples and two mixed ones, so conversions between sample types are compared as
    // well as the blend itself.
    const Codes tuples[] = {
        {-1, -1, -1, -1}, {-2, -2, -2, -2}, {-3, -3, -3, -3}, {-1, -2, -3, -1}, {-2, -1, -1, -3}};
    // The widths lie on both sides of 16 and on multiples of it. At 1, 15 and 17 no difference at
    // all is accepted below; at 16, 48 and 4096 the listed exceptions are.
    const ISize sizes[] = {{1, 3}, {15, 4}, {16, 5}, {17, 2}, {48, 64}, {4096, 1}};
    for (Mode m : kModes)
        for (const Codes& codes : tuples)
            for (float opacity : {1.0f, 0.5f, 0.6f})
                for (const ISize& size : sizes) {
                    ProcessingPtr op = make(m, codes, opacity);
                    std::vector<Sample> in;
                    const int n = size.width * size.height;
                    auto draw = [&](int type) {
                        return level(type, std::uniform_int_distribution<int>(0, 255)(rng));
                    };
                    // The members of a braced list are evaluated from left to right, so the draws
                    // reach the four fields in a fixed order.
                    for (int k = 0; k < n; ++k)
                        in.push_back({draw(codes[1]), draw(codes[1]), draw(codes[2]), draw(codes[3])});
                    // An exact half of the plus rules, and a NaN layer colour.
                    if (codes == Codes{-1, -1, -1, -1} && opacity == 0.5f)
                        in[0] = {0, 255, 1, 255};
                    // Only a float layer can hold a NaN, so the integer tuples are left as drawn.
                    if (codes[2] == -3)
                        in[std::size_t(n - 1)].s = std::nan("");
                    const std::vector<double> scalar = runAt(0, *op, in, size),
                                              vector = runAt(1, *op, in, size);
                    for (int k = 0; k < n; ++k) {
                        const double s = scalar[std::size_t(k)], v = vector[std::size_t(k)];
                        if (sameValue(s, v))
                            continue;
                        const Sample& e = in[std::size_t(k)];
                        const bool nanRow = std::isnan(e.s);
                        // The tie is judged from the double reference and not from either stored
                        // result, so an off-by-one away from a half still counts as a failure.
                        const bool half =
                            nearHalf(referenceOf(m, codes, double(opacity), false, e), codes[0]);
                        // A difference is accepted only from a mode other than Lab plus and at a
                        // width divisible by 16, and only for a NaN layer or a tie in an integer
                        // result. In a tie the scalar value must be the larger by exactly 1: 0.5
                        // becomes 1 against 0, while 1.5 becomes 2 on both paths.
                        EXPECT_TRUE(m != LabPlus && size.width % 16 == 0 &&
                                    (nanRow || (codes[0] != -3 && half && s - v == 1)))
                            << kNames[m] << " width " << size.width << " element " << k << ": " << s << " vs "
                            << v;
                    }
                    // Makes sure the tie really occurs, since the loop above would also pass if
                    // the paths never differed. Layer 1 over backdrop 0 at half opacity is exactly
                    // 0.5 of an 8-bit step.
                    if (codes == Codes{-1, -1, -1, -1} && opacity == 0.5f && size.width % 16 == 0 &&
                        m == Plus)
                        EXPECT_EQ(scalar[0] - vector[0], 1);
                }
}

// How the plus operations read, pass through and quantise samples, in both
// flag states: the pass-through with both alphas 0, the quantisation with
// the layer alpha 0 over an opaque float backdrop (the ratio is the backdrop).
TEST(LighteningFamilies, PlusSampleAccessRows)
{
    using namespace lightening_test;
    // kAny marks a flagged value that is not checked. It can be -1 because no row expects that as
    // a result.
    const double nan = std::nan(""), kAny = -1;
    // The flag inverts before quantising and again afterwards, so halves fall the other way. A
    // float 0.5 is 127.5 and stores 128 plainly, but flagged it gives 255 - 128 = 127. In floats
    // the double inversion costs precision instead: 1 - (1 - 1e-10) comes back as 0.
    const struct {
        Codes codes;
        Sample in;
        double plain, flagged;
    } rows[] = {
        // Pass-through.
        {{-2, -1, -1, -1}, {128, 0, 9, 0}, 32896, 32896},
        {{-2, -1, -1, -1}, {255, 0, 9, 0}, 65535, 65535},
        {{-1, -2, -1, -1}, {127, 0, 9, 0}, 0, 0},
        {{-1, -2, -1, -1}, {128, 0, 9, 0}, 0, 1},
        {{-1, -2, -1, -1}, {129, 0, 9, 0}, 0, 1},
        {{-1, -2, -1, -1}, {130, 0, 9, 0}, 1, 1},
        {{-1, -2, -1, -1}, {32767, 0, 9, 0}, 127, 128},
        {{-1, -2, -1, -1}, {65535, 0, 9, 0}, 255, 255},
        {{-1, -3, -1, -1}, {0.5, 0, 9, 0}, 128, 127},
        {{-1, -3, -1, -1}, {0.25, 0, 9, 0}, 64, 64},
        {{-1, -3, -1, -1}, {1.0, 0, 9, 0}, 255, 255},
        {{-1, -3, -1, -1}, {0.1, 0, 9, 0}, 26, 25},
        {{-2, -3, -1, -1}, {0.5, 0, 9, 0}, 32768, 32767},
        {{-2, -3, -1, -1}, {0.1, 0, 9, 0}, 6554, 6553},
        {{-2, -3, -1, -1}, {1.0, 0, 9, 0}, 65535, 65535},
        {{-3, -1, -1, -1}, {128, 0, 9, 0}, 0.501960814, 0.501960754},
        {{-3, -1, -1, -1}, {255, 0, 9, 0}, 1.0, 1.0},
        {{-3, -3, -1, -1}, {0.1, 0, 9, 0}, 0.1, 0.100000024},
        {{-3, -3, -1, -1}, {1e-10, 0, 9, 0}, 1e-10, 0},
        {{-3, -3, -1, -1}, {nan, 0, 9, 0}, nan, nan},
        {{-1, -3, -1, -1}, {nan, 0, 9, 0}, 0, 255},
        {{-2, -3, -1, -1}, {nan, 0, 9, 0}, 0, 65535},
        // Quantisation of a ratio.
        {{-1, -3, -1, -1}, {0.998, 1, 9, 0}, 254, 254},
        {{-1, -3, -1, -1}, {0.999, 1, 9, 0}, 255, 255},
        {{-1, -3, -1, -1}, {1.0 / 3.0, 1, 9, 0}, 85, 85},
        {{-1, -3, -1, -1}, {0.0019607842, 1, 9, 0}, 1, kAny}, // 0.49999997 + 0.5 rounds to 1
        {{-1, -3, -1, -1}, {0.0019607840, 1, 9, 0}, 0, kAny},
        {{-2, -3, -1, -1}, {0.5, 1, 9, 0}, 32768, 32767},
        {{-2, -3, -1, -1}, {0.998, 1, 9, 0}, 65404, 65404},
        {{-3, -3, -3, -3}, {0, 0, -0.5, 1}, -0.5, 0},
        // Reading: 1.5 and -0.25 are used as stored, colour and alpha alike.
        {{-3, -3, -3, -3}, {0.25, 1.5, 0, 0}, 0.25, 0.25},
        {{-3, -3, -3, -3}, {1.5, 1, 0, 0}, 1.0, 1.5},
    };
    for (const auto& r : rows)
        for (bool flag : {false, true}) {
            if (flag && r.flagged == kAny)
                continue;
            ProcessingPtr op = make(Plus, r.codes, 1.0f, flag);
            // Only the scalar loop is measured here, so each row needs a single value per flag
            // state.
            const double got = scalarOf(*op, r.in);
            EXPECT_TRUE(sameValue(got, flag ? r.flagged : r.plain))
                << "(" << r.codes[0] << ", " << r.codes[1] << ") flag " << flag << " in " << r.in.b << ", "
                << r.in.ab << ": " << std::setprecision(9) << got;
        }
    // A zero ratio is stored as +0, never -0.
    for (int level : {0, 1}) {
        CpuLevelScope scope(level);
        ProcessingPtr op = make(Screen, {-3, -3, -3, -3});
        // Sixteen equal samples fill a width the vector path accepts. Negative zero in both
        // colours makes the screen sum itself -0, the case that has to be normalised.
        const double got = run(*op, std::vector<Sample>(16, {-0.0, 1, -0.0, 1}), {16, 1})[0];
        EXPECT_EQ(got, 0.0);
        // The equality above holds for -0 too, so the sign bit has to be checked separately.
        EXPECT_FALSE(std::signbit(got)) << "level " << level;
    }
}

// A 3 x 2 block writes elements 0 to 2 and 64 to 66 of the result and
// nothing else; a width or height of 0 writes nothing.
TEST(LighteningFamilies, BlocksWriteOnlyTheirElements)
{
    using namespace lightening_test;
    for (Mode m : kModes)
        for (const ISize size : {ISize{3, 2}, ISize{0, 2}, ISize{3, 0}}) {
            ProcessingPtr op = make(m, {-2, -1, -1, -1}, 0.5f);
            Block r(-2), b(-1), ab(-1), s(-1), la(-1);
            // The marker must be a value the blend cannot produce. An 8-bit backdrop of 100 is
            // 25700 in 16 bits and each mode yields at least that for these inputs, well above
            // 12345.
            r.setAll(12345);
            b.setAll(100);
            ab.setAll(200);
            s.setAll(150);
            la.setAll(255);
            op->process5(r.data(), b.data(), ab.data(), s.data(), la.data(), size, 0);
            for (int i = 0; i < 4096; ++i) {
                // The block is 64 samples wide, so i % 64 is the column and i / 64 the row. With a
                // width or height of 0 nothing lies inside, and all 4096 elements must keep the
                // marker.
                const bool inside = i % 64 < size.width && i / 64 < size.height;
                // Comparing the two conditions checks both directions at once: elements inside
                // must have changed and those outside must not.
                EXPECT_EQ(r.get(i) == 12345, !inside) << kNames[m] << " element " << i;
            }
        }
}
