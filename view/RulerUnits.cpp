/*
 * Gives the view pixels that one ruler unit spans, going through dots per inch for physical units,
 * and the default ruler colours.
 */
#include "view/RulerUnits.h"

#include "gui/style/StylePalette.h"

#include <cmath>

namespace Orvik::DataView {

double RulerUnitScale(double zoom, int unit, double dpi, double extent)
{
    switch (unit) {
    case kUnitPixels:
        return zoom;
    case kUnitInches:
        return zoom * dpi;
    case kUnitMillimetres:
        return zoom * dpi / 25.4;
    case kUnitCentimetres:
        return zoom * dpi / 2.54;
    case kUnitPoints:
        return zoom * dpi / 72.0;
    case kUnitPicas:
        return zoom * dpi / 6.0;
    case kUnitPercent:
        // The extent already includes the zoom: 800 view pixels give 8 per percent. An empty
        // extent gives 1 instead of a zero scale.
        return std::fabs(extent) < 1e-6 ? 1.0 : extent * 0.01;
    default:
        return 1.0;
    }
}

RulerStyle DefaultRulerStyle()
{
    RulerStyle style;
    style.background = Style::color(49, QColor(Qt::white));
    style.text = Style::color(50, QColor(Qt::black));
    style.marker = Style::color(51, QColor(136, 136, 136));
    return style;
}

} // namespace Orvik::DataView
