#pragma once

#include <QCursor>
#include <QRegion>
#include <QSize>
#include <QStringList>

class QComboBox;
class QFrame;
class QPalette;
class QStyle;
class QWidget;

// Style selection and the widget services the rest of the program calls.
namespace Orvik::Style {

// A new style for a name (not installed, owned by the caller); unknown and
// empty names give an OrvikStyle.
QStyle* createStyle(const QString& name);
// The names the style family knows, but the old proxy style.
QStringList styleNames();
// True for the styles offered to the user (the three "…Shadow" styles).
bool isStyleOffered(const QString& name);
QString defaultStyleName();
// The stored "Style" setting to the style the application installs.
QString validStyleName(const QString& name);
// The options page's style list: the three offered styles, current selected.
void fillStyleCombo(QComboBox* combo);

bool isModernStyle();
bool isModernDarkShadow();

// "FakeDisabled": disabled widgets drawn with their enabled look.
// state 1 sets it, -1 clears it, anything else changes nothing.
void setFakeDisabled(QWidget* widget, int state, bool recursive);
void applyFakePalette(QWidget* widget, const QPalette& palette, bool recursive);
void clearFakePalette(QWidget* widget, bool recursive);
// Walks up to the window: false at an explicitly disabled widget without the
// mark, else whether the mark was met (or inherited was set).
bool isFakeDisabled(const QWidget* widget, bool inherited = false);

void setButtonShape(QWidget* widget, const char* shape);
void setWidgetShape(QWidget* button, const char* iconName, const char* shape, const QSize& size = QSize());
// A cursor from ":/cursors/"; the arrow cursor when the image cannot be loaded.
QCursor loadCursor(const char* name, int hotX = -1, int hotY = -1, const QSize& size = QSize(-1, -1));
void setListPalette(QFrame* frame);
// A plain list frame: Light and Dark from the style's component colours,
// Base and Text as the application palette has them.
void polishListView(QFrame* frame);
void setComboEditable(QComboBox* combo, bool editable, bool unused = false);
// The outline of a window with corners rounded on 8 × scale pixels.
QRegion roundedRegion(const QRect& rect);
inline QRegion roundedMask(const QRect& rect)
{
    return roundedRegion(rect);
}
Qt::WindowFlags dialogWindowFlags();

} // namespace Orvik::Style
