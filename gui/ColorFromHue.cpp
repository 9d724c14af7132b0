/*
 * Turns a hue in degrees into its fully saturated colour by 60-degree segments, in each of which
 * one channel ramps while the others stay at 0 or 255; hue 90 gives (127, 255, 0).
 */
#include "gui/ColorFromHue.h"

namespace Orvik::GUI {

QColor colorFromHue(int hue)
{
    // 360 itself passes and ends the last segment, giving red just like 0.
    if (hue > 360)
        hue %= 360;
    if (hue < 0)
        hue = 0;
    const auto ramp = [](float f) { return int(f * 255.0f); };
    const int segment = hue <= 60 ? 0 : hue <= 120 ? 1 : hue <= 180 ? 2 : hue <= 240 ? 3 : hue <= 300 ? 4 : 5;
    const float f = float(hue - segment * 60) / 60.0f;
    switch (segment) {
    case 0: return QColor(255, ramp(f), 0);
    case 1: return QColor(ramp(1 - f), 255, 0);
    case 2: return QColor(0, 255, ramp(f));
    case 3: return QColor(0, ramp(1 - f), 255);
    case 4: return QColor(ramp(f), 0, 255);
    default: return QColor(255, 0, ramp(1 - f));
    }
}

} // namespace Orvik::GUI
