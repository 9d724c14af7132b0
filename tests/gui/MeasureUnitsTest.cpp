/*
 * Checks the unit table, the conversion between units and the text made from a value. The same
 * small int codes pick rows of the table and are passed to convertUnits and formatUnitValue, so
 * all three tests depend on one numbering. Conversion and formatting are table driven: a new case
 * is one more row, and a failing row prints its value.
 */
#include "gui/MeasureUnits.h"

#include <gtest/gtest.h>

using namespace Orvik::GUI;

namespace {

// The values are positions in the unit table, so they have to follow the order of names in
// TableInRulerOrder.
enum : int { px = 0, in = 1, mm = 2, cm = 3, pt = 4, pc = 5, pr = 6 };

// base is the length in pixels that 100 percent stands for: with a base of 200, 50 percent is 100
// px.
struct ConversionCase {
    double value;
    int from;
    int to;
    double dpi;
    double base;
    double expected;
};

} // namespace

TEST(MeasureUnits, TableInRulerOrder)
{
    const char* names[] = {"pixels", "inches", "mm", "cm", "points", "picas", "percent"};
    for (int i = 0; i < measureUnitCount; ++i)
        EXPECT_EQ(unitLongName(i), QString::fromLatin1(names[i])) << i;
    EXPECT_TRUE(unitLongName(7).isEmpty());
    EXPECT_TRUE(unitLongName(-1).isEmpty());
    EXPECT_EQ(unitSuffix(px), "px");
    EXPECT_EQ(unitSuffix(mm), "mm");
    EXPECT_EQ(unitSuffix(pr), "%");
}

TEST(MeasureUnits, Conversions)
{
    const ConversionCase cases[] = {
        {72, px, mm, 72, 0, 25.4},
        {72, px, in, 72, 0, 1},
        {1, in, px, 72, 0, 72},
        {10, mm, px, 72, 0, 10 * 72 / 25.4}, // pixels are not rounded
        {100, px, cm, 72, 0, 3.53},          // 3.5277… to two decimals
        {1, px, pt, 72, 0, 1.0},             // 1.00002… to three decimals
        {12, pt, pc, 72, 0, 1.0},
        {-0.25, px, mm, 25.4, 0, -0.3},      // half away from zero
        {0.25, px, mm, 25.4, 0, 0.3},
        // No resolution: physical results are 0, never a division by zero.
        {72, px, mm, 0, 0, 0},
        {1, in, px, 0, 0, 0},
        {5, mm, mm, 0, 0, 5},
        // Percent against the base in pixels.
        {50, pr, px, 0, 200, 100},
        {50, px, pr, 0, 200, 25},
        {50, px, pr, 72, 0, 0},
        {100, pr, mm, 72, 72, 25.4},
        {1, in, pr, 72, 144, 50},
        {0.0000001, pr, px, 72, 200, 0},
        // 300 px at 300 dpi in every physical unit; points and picas use the
        // stored 0.35277 and 4.23333 mm, not 25.4 / 72 and 25.4 / 6.
        {300, px, in, 300, 0, 1},
        {300, px, cm, 300, 0, 2.54},
        {300, px, pt, 300, 0, 72.002},
        {300, px, pc, 300, 0, 6},
        {1, pt, px, 25.4, 0, 0.35277},
        {1, pc, px, 25.4, 0, 4.23333},
    };
    // The tolerance is tight enough to test the rounding to zero: 0.0000001 percent of 200 px is
    // 2e-7 before rounding, which would miss 0 by more than 1e-9.
    for (const auto& c : cases)
        EXPECT_NEAR(convertUnits(c.value, c.from, c.to, c.dpi, c.base), c.expected, 1e-9)
            << c.value << " from " << c.from << " to " << c.to << " at " << c.dpi << " dpi, base " << c.base;
}

TEST(MeasureUnits, FormatUsesFewestDecimals)
{
    // pixelDecimals matters for pixels: 72.4 px gives 72 with 0 and 72.4 with 1, while 25.4 mm
    // keeps its decimal even with 0. A value that rounds to zero loses its minus sign.
    struct {
        double value;
        int unit;
        int pixelDecimals;
        const char* text;
    } cases[] = {
        {72, px, 0, "72"},
        {72.4, px, 0, "72"},
        {72.4, px, 1, "72.4"},
        {25.4, mm, 0, "25.4"},
        {1, in, 0, "1"},
        {1.5, in, 0, "1.5"},
        {1.23456, in, 0, "1.235"},
        {3.53, cm, 0, "3.53"},
        {-2, mm, 0, "-2"},
        {-0.0000001, mm, 0, "0"},
        {12, pr, 3, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatUnitValue(c.value, c.unit, c.pixelDecimals), QString::fromLatin1(c.text)) << c.value;
}
