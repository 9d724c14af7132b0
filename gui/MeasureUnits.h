#pragma once
// The seven measure units of rulers, grids and readouts, in ruler order
// (pixels, inches, mm, cm, points, picas, percent), and the conversions
// between them. Pixels need a resolution to reach the physical units and
// percent needs a base length in pixels (the image's width or height).

#include <QString>

namespace Orvik::GUI {

struct MeasureUnit {
    const char* shortName;
    const char* longName;
    double mmPerUnit; // 0 for pixels and percent, which are not physical
    int decimals;
    double step;
};

inline constexpr int measureUnitCount = 7;
inline constexpr int unitPixels = 0;
inline constexpr int unitPercent = 6;

// The table; an index outside 0..6 is the caller's error.
extern const MeasureUnit measureUnits[measureUnitCount];

// The short name translated in the context "Measure" ("Short"); "%" for percent.
QString unitSuffix(int unit);
// The long name translated in the context "Measure"; empty outside the table.
QString unitLongName(int index);

// value in `from` expressed in `to`. A resolution or percent base of 0
// gives 0 rather than dividing by it. Physical targets are rounded half
// away from zero to their decimals; pixels are not rounded.
double convertUnits(double value, int from, int to, double dpi, double percentBase);

// Fixed-point text with the fewest decimals (at most the unit's, for
// pixels at most pixelDecimals) that show value within 1e-6.
QString formatUnitValue(double value, int unit, int pixelDecimals);

} // namespace Orvik::GUI
