#pragma once

#include <QStyle>

class QPainter;
class QStyleOptionComplex;
class QWidget;

namespace Orvik::Style {

class ModernDarkShadow;

// The shadow styles' look of the program's own complex controls: main-window
// separators, line-dock frames, the floating LUT panel, panel headers and the
// colour and dual sliders. False for a control it does not draw; with a
// missing or foreign option it draws nothing and answers true.
bool drawShadowCustomControl(const ModernDarkShadow& style, QStyle::ComplexControl cc, const QStyleOptionComplex* opt,
                             QPainter* p, const QWidget* w);

} // namespace Orvik::Style
