#pragma once

#include <QSize>

#include <functional>

class QComboBox;
class QFrame;
class QLayout;
class QObject;
class QStyle;
class QWidget;

// Interface scaling: one factor enlarges every size of the program's own
// drawing. Widgets and layouts remember their unscaled sizes in dynamic
// properties ("MinSizeScaled", "MarginsScaled", …) so repeated changes never
// compound; "IgnoreScale" exempts an object.
namespace Orvik::Style {

// What the scale needs to know of the primary screen.
struct ScreenFacts {
    QSize virtualSize; // bounding size of all screens of its virtual desktop
    double logicalDpi = 96.0;
};
// Replaces the screen query (tests); an empty function restores the real one.
// Forgets the automatic factor computed so far.
void setScreenQuery(std::function<ScreenFacts()> query);

// The application style's factor; 1 when it is not an OrvikStyle.
double scale();
// The largest factor the screen allows: 1 to 3 in quarters (halves above 2).
double maxScale();
// The screen's dots per inch / 96 within 1 and maxScale(), quantised.
double autoScale();
// Installs style as the application style at factor (0: automatic), rescales
// every window, reports the factor to the application and emits styleChanged.
void setScale(QStyle* style, double factor);

void scaleWidget(QWidget* widget, double factor, bool recursive);
void rescaleWidget(QWidget* widget, bool recursive);
inline void scaleWidgetSizes(QWidget* widget, bool recursive)
{
    scaleWidget(widget, scale(), recursive);
}
void scaleLayout(QLayout* layout, double factor);
// The application font's pixel size: "FontSizeScaled" (12) × scale.
void applyFontScale(QObject* application);
void setIgnoreScale(QObject* object, bool on, bool recursive);
void setIgnoreScaleFixed(QFrame* frame, bool mark);
void updateLayoutsRecursive(QWidget* widget);
void invalidateLayoutRecursive(QLayout* layout);
// The options page's scale list: "Auto", then the factors up to maxScale().
void fillScaleCombo(QComboBox* combo);

} // namespace Orvik::Style
