// The unit rows the panels and the view's readouts rely on: physical units
// from pixels at a resolution, percent of a reference length, and the
// fewest-decimals text.
#include "gui/MeasureUnits.h"

#include <gtest/gtest.h>

namespace MeasureUnitRowsTest {

using namespace Orvik::GUI;

enum : int { px = 0, in = 1, mm = 2, cm = 3, pt = 4, pc = 5, pr = 6 };

TEST(MeasureUnitRows, PixelsPercentAndText)
{
    struct Case {
        double value;
        int from, to;
        double dpi, base, expected;
    };
    const Case cases[] = {
        {300, px, in, 300, 0, 1},      {300, px, mm, 300, 0, 25.4}, {300, px, cm, 300, 0, 2.54},
        {300, px, pt, 300, 0, 72.002}, // the stored 0.35277 mm, to three decimals
        {300, px, pc, 300, 0, 6},      {1, in, mm, 0, 0, 0},        {1, in, px, 0, 0, 0},
        {1, in, pt, 0, 0, 0},          {50, pr, px, 100, 1000, 500}, {50, pr, in, 100, 1000, 5},
        {50, pr, mm, 100, 1000, 127},  {500, px, pr, 100, 1000, 50}, {500, px, pr, 100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(convertUnits(c.value, c.from, c.to, c.dpi, c.base), c.expected, 1e-9)
            << c.value << " " << c.from << "->" << c.to;
    EXPECT_EQ(formatUnitValue(2.5, in, 0), "2.5");
    EXPECT_EQ(formatUnitValue(2, in, 0), "2");
    EXPECT_EQ(formatUnitValue(0.1234, in, 0), "0.123");
    EXPECT_EQ(formatUnitValue(12.345, px, 2), "12.35");
    EXPECT_EQ(formatUnitValue(12.5, pr, 2), "13");
    EXPECT_EQ(unitSuffix(pr), "%");
    EXPECT_EQ(unitLongName(7), QString());
}

} // namespace MeasureUnitRowsTest
