#pragma once

#include "gui/style/OrvikStyle.h"

#include <QColor>
#include <QPalette>

class QXmlStreamReader;

// Palette documents ("Standard.palette", "Extended.palette") and the extended
// colour roles every widget looks up by number.
//
// A document is XML: <!DOCTYPE palette>, a root "palette" and empty "color"
// elements with a "name" and "r;g;b" (or "r;g;b;a" for extended colours)
// values in "active" (and, for standard roles, "inactive" and "disabled").
namespace Orvik::Style {

// Role numbers 1 to 128 in the order of the documents' names; widgets across
// the program pass these numbers, so the order is fixed.
enum ExtendedRole : int {
    NoRole = 0,
    ToolButtonHighlight = 1,
    MenuItemHighlight = 2,
    Splitter1 = 5,
    ColorPaletteDelimiter = 17,
    ComponentDark = 31,
    ComponentLight = 32,
    TabLineHighlight = 43,
    TabLineShadow = 44,
    TabShadow = 45,
    TabBorder = 46,
    NavigatorTicks = 52,
    WindowTitle = 47,
    WindowBorder = 48,
    SliderFrame = 58,
    SliderArrow = 59,
    ProgressBarBackground = 61,
    ProgressBarItem = 62,
    IndicatorArrowBase = 54,
    IndicatorArrowShadow = 55,
    IndicatorArrowHidhlight = 56,
    IndicatorArrowDisabled = 57,
    TopBarBackground = 60,
    WindowBase = 64,
    DualSliderMiddleArea = 67,
    ActiveTabHeaderColor = 70,
    ButtonNormalColor = 72,
    ButtonHoveredColor = 73,
    ButtonClickedColor = 74,
    ButtonCheckedColor = 75,
    TooLButtonBorder = 77,
    ComboBoxFrameColor = 86,
    SliderHandleColor = 88,
    RGBSliderHandleColor = 91,
    BrushPresetUncheckedColor = 99,
    SliderHandleFrameColor = 100,
    MenuAndComboboxSplittersColor = 102,
    NotificationsNewsItemBackgroundColor = 111,
    OnKeyBoardFocusColor = 115,
    SliderRightColor = 128,
    ExtendedRoleCount = 128
};

// The document name of a role (empty outside 1 to 128).
QString extendedRoleName(int role);
// The role of a document name; 0 for "None" and unknown names.
int extendedRoleByName(const QString& name);
// The toolkit role of a standard name; QPalette::NoRole for any other text.
QPalette::ColorRole standardRoleByName(const QString& name);

// Read a document from a reader over an open file, starting from defaults.
// Malformed or truncated XML gives the defaults unchanged; a document type
// other than "palette" throws std::runtime_error("Type of document is not a palette").
QPalette readStandardPalette(QXmlStreamReader& reader, const QPalette& defaults);
ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& defaults);
inline QPalette readPalette(QXmlStreamReader& reader, const QPalette& defaults)
{
    return readStandardPalette(reader, defaults);
}
// Apply the "color" element the reader stands on; unknown names and badly
// formed values change nothing.
void readStandardColor(QXmlStreamReader& reader, QPalette& palette);
void readExtendedColor(QXmlStreamReader& reader, ExtendedPalette& palette);

// The application style's extended colour for role, or fallback when the
// style is not an OrvikStyle or has no entry for it.
QColor color(int role, const QColor& fallback);

} // namespace Orvik::Style
