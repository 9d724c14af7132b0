#pragma once
// The units rulers, grids and readouts count in (the measure units of
// gui/MeasureUnits.h, in the same order), how many view pixels one unit
// spans, and the colours and unit the rulers and their corner are drawn in.

#include <QColor>

namespace Orvik::DataView {

enum RulerUnit : int {
    kUnitPixels = 0,
    kUnitInches = 1,
    kUnitMillimetres = 2,
    kUnitCentimetres = 3,
    kUnitPoints = 4,
    kUnitPicas = 5,
    kUnitPercent = 6,
};

// View pixels per unit at view scale `zoom`; dpi is the resolution along
// the axis and extent the image's length along it in view pixels (percent
// counts against it). With zoom 1 and the image size it gives image pixels
// per unit. Any other unit gives 1.
double RulerUnitScale(double zoom, int unit, double dpi, double extent);

struct RulerStyle {
    QColor background;
    QColor text;
    QColor marker;
    int unit = kUnitPixels;
};

// The current style's ruler colours (white, black and grey outside the
// program's styles) and unit pixels.
RulerStyle DefaultRulerStyle();

} // namespace Orvik::DataView
