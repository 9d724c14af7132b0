#pragma once

#include <QRgb>

#include <functional>

class QWidget;

// Colours shown in gradients are converted for the screen that shows them.
// Without an installed conversion (and on an sRGB screen) it is the identity.
namespace Orvik::GUI {

// Converts count 32-bit ARGB pixels in place for the screen showing widget.
using DisplayColorConversion = std::function<void(QRgb* pixels, int count, const QWidget* widget)>;

// An empty function restores the identity.
void setDisplayColorConversion(DisplayColorConversion conversion);
void convertForDisplay(QRgb* pixels, int count, const QWidget* widget);

// Installs the conversion from the working RGB profile to the profile of
// the widget's screen through the colour services. The executable calls it
// once at start-up, after the colour services are registered.
void installScreenColorConversion();

} // namespace Orvik::GUI
