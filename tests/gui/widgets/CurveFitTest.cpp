#include "gui/widgets/CurvesWidget.h"

#include <gtest/gtest.h>

using Orvik::GUI::CurvesWidget;
using Points = CurvesWidget::Points;

// A drawn table within two rows of the straight line between its ends is that
// line: the fit keeps only the two ends. Rows 0, 10, … 100 of a 101-row box
// with the middle entry lifted by d.
TEST(CurveFit, ATableWithinTwoRowsOfALineFitsToItsEnds)
{
    for (const int d : {0, 1, 2, -2}) {
        std::vector<int> table(11);
        for (int i = 0; i < 11; ++i)
            table[std::size_t(i)] = 10 * i;
        table[5] += d;
        Points out;
        ASSERT_TRUE(CurvesWidget::fitPoints(out, table, 101)) << d;
        EXPECT_EQ(out, (Points{{0.f, 0.f}, {1.f, 1.f}})) << d;
    }
}
