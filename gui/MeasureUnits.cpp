/*
 * Converts lengths between pixels, physical units and percent, and turns them into text. Percent
 * becomes pixels through the base length, and pixels become millimetres through the resolution;
 * the way to the target runs through the same steps in reverse. Unit numbers index the table, so
 * its order must agree with unitPixels and unitPercent.
 */
#include "gui/MeasureUnits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

// Short names are translated with the disambiguation "Short".
const MeasureUnit measureUnits[measureUnitCount] = {
    {"px", QT_TRANSLATE_NOOP("Measure", "pixels"), 0, 0, 1},
    {"in", QT_TRANSLATE_NOOP("Measure", "inches"), 25.4, 3, 0.05},
    {"mm", QT_TRANSLATE_NOOP("Measure", "mm"), 1, 1, 1},
    {"cm", QT_TRANSLATE_NOOP("Measure", "cm"), 10, 2, 0.1},
    {"pt", QT_TRANSLATE_NOOP("Measure", "points"), 0.35277, 3, 1},
    {"pc", QT_TRANSLATE_NOOP("Measure", "picas"), 4.23333, 3, 1},
    {"pr", QT_TRANSLATE_NOOP("Measure", "percent"), 0, 0, 1},
};

namespace {

constexpr double kTiny = 1e-6;

bool inTable(int unit)
{
    return unit >= 0 && unit < measureUnitCount;
}

// 12.3456 to 2 decimals becomes 1234.56, then 1235, then 12.35.
double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale; // std::round: half away from zero
}

} // namespace

QString unitSuffix(int unit)
{
    if (unit == unitPercent)
        return QStringLiteral("%");
    if (!inTable(unit))
        return {};
    return QCoreApplication::translate("Measure", measureUnits[unit].shortName, "Short");
}

QString unitLongName(int index)
{
    if (!inTable(index))
        return {};
    return QCoreApplication::translate("Measure", measureUnits[index].longName);
}

double convertUnits(double value, int from, int to, double dpi, double percentBase)
{
    if (from == to)
        return value;
    if (!inTable(from) || !inTable(to))
        return 0;
    // Percent goes on as pixels: 10 percent of 800 is 80 pixels, which at 100 dpi are 20.32 mm or
    // 0.8 inches.
    if (from == unitPercent) {
        if (std::fabs(value) < kTiny)
            return 0;
        value = percentBase * value / 100.0;
        from = unitPixels;
        if (to == unitPixels)
            return value;
    }
    if (to == unitPercent) {
        // Recurses only once, since the inner target is pixels. Without a resolution it yields 0,
        // and so does the percentage.
        if (from != unitPixels)
            value = convertUnits(value, from, unitPixels, dpi, percentBase);
        if (std::fabs(percentBase) < kTiny)
            return 0;
        return value * 100.0 / percentBase;
    }
    // Pixels and physical units meet through millimetres, which need a resolution.
    if (std::fabs(dpi) < kTiny)
        return 0;
    const double mmPerPixel = 25.4 / dpi;
    const double mm = value * (from == unitPixels ? mmPerPixel : measureUnits[from].mmPerUnit);
    if (to == unitPixels)
        return mm / mmPerPixel;
    return roundTo(mm / measureUnits[to].mmPerUnit, measureUnits[to].decimals);
}

QString formatUnitValue(double value, int unit, int pixelDecimals)
{
    int most = unit == unitPixels || !inTable(unit) ? pixelDecimals : measureUnits[unit].decimals;
    most = std::max(0, most);
    QString text;
    // Stops at the first text close enough: 1.25 inches tries "1" and a single decimal, then takes
    // "1.25". If none fits, the longest stands, so 0.12345 inches reads "0.123".
    for (int decimals = 0; decimals <= most; ++decimals) {
        text = QString::number(value, 'f', decimals);
        if (std::fabs(text.toDouble() - value) <= kTiny)
            break;
    }
    // A value that rounds to zero reads "0", never "-0".
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text.remove(0, 1);
    return text;
}

} // namespace Orvik::GUI
