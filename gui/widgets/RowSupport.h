#pragma once

#include <QString>

class QAbstractSlider;
class QWidget;

namespace Orvik::GUI {

// A caption without its unit: the text up to (not including) the last ',',
// '(' or ideographic comma; the whole text when none occurs.
QString stripUnitSuffix(const QString& text);

// Number of positions of a slider: maximum − minimum + 1.
int sliderSteps(const QAbstractSlider* slider);

namespace Detail {
// Whether the mouse pointer lies over widget.
bool pointerOver(const QWidget* widget);
// The style's minimum width of a parameter row's spin box.
int paramSpinBoxWidth(const QWidget* widget);
} // namespace Detail

} // namespace Orvik::GUI
