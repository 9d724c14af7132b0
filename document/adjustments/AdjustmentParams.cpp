/*
 * Decides whether levels or curves parameters leave samples unchanged, comparing numbers with an
 * absolute tolerance of 1e-6.
 */
#include "document/adjustments/AdjustmentParams.h"

#include <cmath>

namespace Orvik::Document {

namespace {
constexpr double kParamEpsilon = 1e-6;

bool near(double a, double b)
{
    return std::fabs(a - b) <= kParamEpsilon;
}
} // namespace

bool LevelsParams::isDefault() const
{
    return near(SrcDark, 0) && near(SrcLight, 1) && near(Gamma, 1) && near(DstDark, 0) && near(DstLight, 1);
}

// Mode 0 looks at the table alone. Otherwise three points or more never count as identity, even on
// the diagonal.
bool CurvesParams::isIdentity() const
{
    if (mode == 0)
        return table.empty();
    if (points.size() >= 3)
        return false;
    if (points.size() < 2)
        return true;
    return near(points[0].first, 0) && near(points[0].second, 0) && near(points[1].first, 1) &&
           near(points[1].second, 1);
}

} // namespace Orvik::Document
