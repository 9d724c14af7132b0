#pragma once

#include <QString>

class QStyle;

namespace Orvik::Style {

// The style to create for a stored style name: empty or unknown names give
// "ModernDarkShadow"; modern names are kept; older names map by the words
// they contain ("Gray"/"Dark" dark, "Mid" mid, else light).
QString resolveStyleName(const QString& stored);
// A new, uninstalled style of that name (owned by the caller); unknown names
// give an "OrvikStyle".
QStyle* createStyle(const QString& name);
// Primary screen's logical DPI / 96, computed once, within 1 and the style's
// maximum, in steps of 0.25 (0.5 above 2).
double autoScale();
// The same rule for a given DPI, for tests.
double scaleForDpi(double logicalDpi);

} // namespace Orvik::Style
