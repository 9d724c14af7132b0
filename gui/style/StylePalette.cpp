/*
 * Turns palette XML into a toolkit QPalette or a table of extended colours, and answers colour
 * lookups by role number. Both readers go through readDocument, which copies the defaults, walks
 * the XML tokens and hands each "color" element to the matching read function. That function finds
 * the role by name, parses the components and overwrites only what parsed well, so a partial
 * document layers over the defaults. Names are resolved by linear scans of two constant tables,
 * and in the extended table the position itself is the role number. Later, color() asks the
 * application's style rather than any table here.
 */
#include "gui/style/StylePalette.h"

#include <QApplication>
#include <QStyle>
#include <QXmlStreamReader>

#include <array>
#include <stdexcept>

namespace Orvik::Style {

namespace {

// Document names of the extended roles 1 to 128, in number order. The
// spellings are the files' keys and stay as they are.
const std::array<const char*, ExtendedRoleCount> kExtendedNames = {
    "ToolButtonHighlight",
    "MenuItemHighlight",
    "Button1",
    "Button2",
    "Splitter1",
    "ChartPen",
    "ChartGrid",
    "Layers1",
    "Layers2",
    "Layers3",
    "ColorComponent1",
    "RangeGradientSlider1",
    "RangeGradientSlider2",
    "ColorWidget2Pen",
    "ColorPalette1",
    "ColorPalette2",
    "ColorPaletteDelimiter",
    "ColorPaletteInnerFrame",
    "ColorPaletteGradient0",
    "ColorPaletteGradient1",
    "ColorPaletteGradient2",
    "ColorBasketDark",
    "ColorBasketLight",
    "ColorBasketSelected",
    "ColorBasketNormal",
    "ColorButton1",
    "ColorButton2",
    "ColorButton3",
    "ColorButton4",
    "ColorButton5",
    "ComponentDark",
    "ComponentLight",
    "ViewportTilteScheme",
    "ZipViewUiBase",
    "ZipViewUiHighlight",
    "ZipViewUiText",
    "OverlayEdge",
    "OverlayTransparent",
    "SwatchesLine",
    "HintText",
    "HintBackground",
    "SepartingLines",
    "TabLineHighlight",
    "TabLineShadow",
    "TabShadow",
    "TabBorder",
    "WindowTitle",
    "WindowBorder",
    "RulersBackground",
    "RulersMarks",
    "RulersMouseMark",
    "NavigatorTicks",
    "RollupHeaderColor",
    "IndicatorArrowBase",
    "IndicatorArrowShadow",
    "IndicatorArrowHidhlight",
    "IndicatorArrowDisabled",
    "SliderFrame",
    "SliderArrow",
    "TopBarBackground",
    "ProgressBarBackground",
    "ProgressBarItem",
    "ShowCaseCheckedItem",
    "WindowBase",
    "WindowAlternateBase",
    "ViewportBackground",
    "DualSliderMiddleArea",
    "ViewportSplitterLine",
    "ViewportSplitterLineDisabled",
    "ActiveTabHeaderColor",
    "TabSelectedTextColor",
    "ButtonNormalColor",
    "ButtonHoveredColor",
    "ButtonClickedColor",
    "ButtonCheckedColor",
    "ButtonDisabledColor",
    "TooLButtonBorder",
    "RollupHeaderTextColor",
    "RollupTableInnerBorderColor",
    "DockingUnderTabTitleLineColor",
    "DockingWindowBorderColor",
    "DockingFilterFooterSeparatorColor",
    "SpinBoxBackgroundColor",
    "ScrollAreaDelimeter",
    "ShadowEffectColor",
    "ComboBoxFrameColor",
    "NavigatorImageFrameColor",
    "SliderHandleColor",
    "SliderLeftColor",
    "SpinBoxFrameColor",
    "RGBSliderHandleColor",
    "BrushPresetHoveredColor",
    "NewDockPresetClickedColor",
    "NewDockPresetHoveredColor",
    "NewDockPresetCheskedColor",
    "HistoryDefaultColor",
    "FileInfoDefaultColor",
    "FileInfoAlternativeColor",
    "BrushPresetUncheckedColor",
    "SliderHandleFrameColor",
    "ImageWindowCentralWidgetColor",
    "MenuAndComboboxSplittersColor",
    "FloatingDockFrameColor",
    "DoubleSliderHandsArea",
    "SliderDisableHandleFrameColor",
    "SliderDisableHandleColor",
    "PicturePresetComboBackSelectColor",
    "PicturePresetComboBackHoverColor",
    "PicturePresetComboFrameNormalColor",
    "PicturePresetComboFrameSelectColor",
    "NotificationsNewsItemBackgroundColor",
    "ProductModeHoveredColor",
    "ProductModeSelectedColor",
    "ProductModeActiveColor",
    "OnKeyBoardFocusColor",
    "HighLightDecorationColor",
    "ScrollSliderColor",
    "TabBackgroundColor",
    "TabRealBackgroundColor",
    "ToolBarBackground",
    "SpinBoxShadowColor",
    "ButtonHoveredFrame",
    "ButtonClickedFrame",
    "ToolButtonBG",
    "ComboboxNormalColor",
    "ComboboxHoveredColor",
    "ComboboxClickedColor",
    "SliderRightColor",
};

// Pairs a document's spelling with the toolkit role it sets; standardRoleByName is the reader of
// these pairs.
struct StandardName {
    const char* name;
    QPalette::ColorRole role;
};
// The pairs carry their role explicitly, so unlike kExtendedNames their order has no meaning. A
// toolkit role without a row here, such as PlaceholderText, cannot be set from a document.
const StandardName kStandardNames[] = {
    {"WindowText", QPalette::WindowText},
    {"Button", QPalette::Button},
    {"Light", QPalette::Light},
    {"Midlight", QPalette::Midlight},
    {"Dark", QPalette::Dark},
    {"Mid", QPalette::Mid},
    {"Text", QPalette::Text},
    {"BrightText", QPalette::BrightText},
    {"ButtonText", QPalette::ButtonText},
    {"Base", QPalette::Base},
    {"Window", QPalette::Window},
    {"Shadow", QPalette::Shadow},
    {"Highlight", QPalette::Highlight},
    {"HighlightedText", QPalette::HighlightedText},
    {"Link", QPalette::Link},
    {"LinkVisited", QPalette::LinkVisited},
    {"AlternateBase", QPalette::AlternateBase},
    {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText},
};

// "r;g;b" or "r;g;b;a" with empty parts dropped. False for another number of
// parts, a part that is not a number or a component outside 0 to 255.
bool parseComponents(QStringView text, int minParts, int maxParts, QRgb& out)
{
    // Dropping empty parts makes stray separators harmless: "10;;20;30;" still gives the three
    // parts 10, 20 and 30. A missing attribute arrives as empty text, gives no parts and fails the
    // count check.
    const auto parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() < minParts || parts.size() > maxParts)
        return false;
    // Alpha starts at 255, so "10;20;30" comes out opaque while "10;20;30;128" replaces it. The
    // array has four slots, so maxParts must not exceed 4.
    int c[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        c[i] = parts[i].trimmed().toInt(&ok);
        // Returning here leaves out untouched, since it is written only after every part has
        // passed.
        if (!ok || c[i] < 0 || c[i] > 255)
            return false;
    }
    out = qRgba(c[0], c[1], c[2], c[3]);
    return true;
}

// Result is the palette type and readColor the function that applies one element to it. Work is
// done on a copy, so the defaults stay available as the answer when the XML breaks off halfway,
// even after colours have been applied.
template <class Result, class ReadColor>
Result readDocument(QXmlStreamReader& reader, const Result& defaults, ReadColor readColor)
{
    Result result = defaults;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Invalid:
            // Malformed or truncated: nothing of it counts.
            return defaults;
        // The exception is not caught in this file: it passes through the public read functions to
        // their caller, and the partly filled copy is lost.
        case QXmlStreamReader::DTD:
            if (reader.dtdName() != QLatin1String("palette"))
                throw std::runtime_error("Type of document is not a palette");
            break;
        // Elements are matched by name at any depth, and other elements are passed over. readColor
        // looks only at the attributes and does not advance the reader, so this loop alone decides
        // which token comes next.
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("color"))
                readColor(reader, result);
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace

QString extendedRoleName(int role)
{
    // Roles count from 1 and the array from 0: role 1 reads index 0 and role 128 reads index 127.
    // The check also keeps NoRole from becoming index -1.
    if (role < 1 || role > ExtendedRoleCount)
        return QString();
    return QString::fromLatin1(kExtendedNames[size_t(role - 1)]);
}

// The inverse of extendedRoleName: "Splitter1" sits at index 4 and gives role 5. The comparison is
// exact and case-sensitive, so a respelt table entry would no longer match existing documents.
int extendedRoleByName(const QString& name)
{
    for (size_t i = 0; i < kExtendedNames.size(); ++i) {
        if (name == QLatin1String(kExtendedNames[i]))
            return int(i) + 1;
    }
    return NoRole;
}

QPalette::ColorRole standardRoleByName(const QString& name)
{
    for (const StandardName& s : kStandardNames) {
        if (name == QLatin1String(s.name))
            return s.role;
    }
    return QPalette::NoRole;
}

void readStandardColor(QXmlStreamReader& reader, QPalette& palette)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QPalette::ColorRole role = standardRoleByName(attributes.value(QLatin1String("name")).toString());
    // Without this return an unknown name would go on to set brushes for NoRole.
    if (role == QPalette::NoRole)
        return;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
    // Each group is parsed on its own, so a bad "inactive" value does not stop "active" or
    // "disabled" from being applied.
    for (const auto& [attribute, group] : groups) {
        // A group without three good components keeps what it had.
        QRgb rgb = 0;
        // Exactly three parts are accepted: "10;20;30;128" is refused here although
        // readExtendedColor takes it, and the brush is built without an alpha.
        if (parseComponents(attributes.value(QLatin1String(attribute)), 3, 3, rgb))
            palette.setBrush(group, role, QBrush(QColor(qRed(rgb), qGreen(rgb), qBlue(rgb))));
    }
}

void readExtendedColor(QXmlStreamReader& reader, ExtendedPalette& palette)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const int role = extendedRoleByName(attributes.value(QLatin1String("name")).toString());
    if (role == NoRole)
        return;
    // Extended colours have one value for all widget states, taken from "active". It is kept as a
    // QRgb with its alpha, and a value that fails to parse leaves the default entry in place.
    QRgb rgba = 0;
    if (parseComponents(attributes.value(QLatin1String("active")), 3, 4, rgba))
        palette[role] = rgba;
}

QPalette readStandardPalette(QXmlStreamReader& reader, const QPalette& defaults)
{
    return readDocument(reader, defaults, &readStandardColor);
}

ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& defaults)
{
    return readDocument(reader, defaults, &readExtendedColor);
}

QColor color(int role, const QColor& fallback)
{
    // The cast gives null for a style of another class, so callers can ask for a role under any
    // style and still get their fallback.
    if (const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style()))
        return style->extendedColor(role, fallback);
    return fallback;
}

} // namespace Orvik::Style
