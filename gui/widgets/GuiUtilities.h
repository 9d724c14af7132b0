#pragma once

#include <QString>

class QFont;
class QIcon;
class QPainter;
class QPixmap;
class QRect;
class QWidget;

// The family name of the interface font: "Roboto" at start, replaced by what
// getRobotoFont found (the registered font's family, or a fallback).
extern QString str_Robot;

// The interface font. Registers ":/fonts/Roboto-Regular.ttf" once when the
// system does not know the family; falls back to Verdana when that fails.
QFont getRobotoFont();

namespace Orvik::GUI {

// An icon from the pictures baseName + "-normal.png", "-pressed.png",
// "-hot.png", "-disabled.png" and "-pressed-disabled.png"; missing ones are left out.
QIcon loadStateIcon(const QString& baseName);
// ":/png/Resources/" + name, else ":/png/" + name.
QPixmap loadResourcePixmap(const QString& name);
void applyApplicationIcon(QWidget* widget);
// A soft shadow to the right of and below rect: width pixels wide, starting
// inset pixels inside the rectangle's corners. Always returns false.
bool drawRectShadow(QPainter* painter, const QRect& rect, int width, int inset, double opacity);

} // namespace Orvik::GUI
