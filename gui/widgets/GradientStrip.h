#pragma once

#include <QColor>
#include <QRgb>

#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace Orvik::DataStorage {
class GradientData;
}

namespace Orvik::GUI {

// The colours of a gradient's stops as the screen under widget shows them,
// each with its opacity as alpha.
std::vector<QColor> gradientStopColors(const DataStorage::GradientData& gradient, const QWidget* widget);

// One non-premultiplied ARGB colour per column of a strip count columns
// wide. Columns outside the stops' range take the outer stops' colours;
// disabled strips are lightened greys keeping their alpha.
void gradientColumns(const DataStorage::GradientData& gradient, const std::vector<QColor>& stopColors, int count,
                     bool enabled, QRgb* out);

// A strip over a chequerboard with a one-pixel dark frame just outside
// rect (inclusive edges); widget picks the display profile.
void drawGradientStrip(QPainter& painter, const QWidget* widget, const DataStorage::GradientData& gradient,
                       const QRect& rect, bool enabled);

// The lightened grey of a disabled control for a colour.
int disabledGrey(int red, int green, int blue);

} // namespace Orvik::GUI
