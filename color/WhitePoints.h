#pragma once
// White points and chromatic adaptation: RGB-to-XYZ matrices from
// primaries, Bradford adaptation, correlated colour temperature
// (Robertson) and display names of white points.

#include "color/ColorTypes.h"

#include <QString>

namespace Orvik::CMM {

struct sNamedWhitePoint {
    char name[32];
    float x, y, Y;
};

// The three fixed entries and the daylight series D40..D149.
constexpr int kNamedWhitePointCount = 3 + 110;

sMatrix3 bradfordMatrix();

// result = M^-1 x diag(M dst / M src) x M, M the cone matrix (Bradford
// when null); false when M cannot be inverted.
bool coneAdaptationMatrix(sMatrix3& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destinationWhite,
                          const sMatrix3* cone = nullptr);
bool adaptXYZ(sCIEXYZ& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destinationWhite, const sCIEXYZ& value);
// matrix := Bradford(white -> D50) x matrix.
bool adaptMatrixToD50(sMatrix3& matrix, const sCIExyY& white);
// Linear RGB to XYZ with the white at Y = 1; false for collinear primaries.
bool primariesToXYZMatrix(sMatrix3& result, const sCIExyY& white, const sCIExyY primaries[3]);
// One of Robertson's 31 isotemperature lines: reciprocal temperature in
// mired, the line's point in CIE 1960 (u, v) and its slope.
struct sIsoTemperature {
    double mired, u, v, t;
};
// The 31 lines, 0 to 600 mired.
const sIsoTemperature* robertsonLines();
// Kelvin, or -1 outside Robertson's table.
double correlatedTemperature(const sCIExyY& white);
QString whitePointName(const sCIExyY& white);
// Fills table[0..109] with D40..D149; returns 110.
int fillDaylightSeries(sNamedWhitePoint* table);

} // namespace Orvik::CMM
