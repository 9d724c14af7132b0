#pragma once

#include <QColor>

namespace Orvik::GUI {

// The opaque, fully saturated colour of a hue in degrees (a larger hue is
// taken modulo 360), from a linear ramp in 60-degree segments.
QColor colorFromHue(int hue);

} // namespace Orvik::GUI
