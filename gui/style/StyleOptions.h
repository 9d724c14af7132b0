#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace Orvik::Style {

constexpr QStyle::PixelMetric customMetric(int n) { return QStyle::PixelMetric(QStyle::PM_CustomBase + n); }
constexpr QStyle::SubElement customElement(int n) { return QStyle::SubElement(QStyle::SE_CustomBase + n); }

// The program's own pixel metrics, above the toolkit's custom base. The
// unnamed ones are requested by widgets by number.
constexpr QStyle::PixelMetric PM_Custom1 = customMetric(1);
constexpr QStyle::PixelMetric PM_Custom2 = customMetric(2);
constexpr QStyle::PixelMetric PM_Custom3 = customMetric(3);
constexpr QStyle::PixelMetric PM_LineDockMarginLeft = customMetric(4);
constexpr QStyle::PixelMetric PM_LineDockMarginTop = customMetric(5);
constexpr QStyle::PixelMetric PM_LineDockMarginRight = customMetric(6);
constexpr QStyle::PixelMetric PM_LineDockMarginBottom = customMetric(7);
constexpr QStyle::PixelMetric PM_FloatingPanelMarginLeft = customMetric(8);
constexpr QStyle::PixelMetric PM_FloatingPanelMarginTop = customMetric(9);
constexpr QStyle::PixelMetric PM_FloatingPanelMarginRight = customMetric(10);
constexpr QStyle::PixelMetric PM_FloatingPanelMarginBottom = customMetric(11);
constexpr QStyle::PixelMetric PM_Custom12 = customMetric(12);
constexpr QStyle::PixelMetric PM_Custom13 = customMetric(13);
constexpr QStyle::PixelMetric PM_Custom14 = customMetric(14);
constexpr QStyle::PixelMetric PM_Custom15 = customMetric(15);
constexpr QStyle::PixelMetric PM_Custom16 = customMetric(16);
constexpr QStyle::PixelMetric PM_Custom17 = customMetric(17);
constexpr QStyle::PixelMetric PM_Custom18 = customMetric(18);
constexpr QStyle::PixelMetric PM_Custom19 = customMetric(19);
constexpr QStyle::PixelMetric PM_Custom20 = customMetric(20);
constexpr QStyle::PixelMetric PM_Custom21 = customMetric(21);
constexpr QStyle::PixelMetric PM_Custom22 = customMetric(22);
constexpr QStyle::PixelMetric PM_Custom23 = customMetric(23);
constexpr QStyle::PixelMetric PM_ParamBoxMinWidth = customMetric(24);
constexpr QStyle::PixelMetric PM_Custom25 = customMetric(25);
constexpr QStyle::PixelMetric PM_Custom26 = customMetric(26);
constexpr QStyle::PixelMetric PM_BusyChunkWidth = customMetric(27);
constexpr QStyle::PixelMetric PM_Custom28 = customMetric(28);

// The colour pairs' parts, asked for with a complex option.
constexpr QStyle::SubElement SE_ColorPairForeground = customElement(1);
constexpr QStyle::SubElement SE_ColorPairBackground = customElement(2);
constexpr QStyle::SubElement SE_ColorPairDefaultForeground = customElement(3);
constexpr QStyle::SubElement SE_ColorPairDefaultBackground = customElement(4);
constexpr QStyle::SubElement SE_ColorPairCorner = customElement(5);
constexpr QStyle::SubElement SE_ColorPairSmallForeground = customElement(6);
constexpr QStyle::SubElement SE_ColorPairSmallBackground = customElement(7);
constexpr QStyle::SubElement SE_ColorPairSmallDefaultForeground = customElement(8);
constexpr QStyle::SubElement SE_ColorPairSmallDefaultBackground = customElement(9);
constexpr QStyle::SubElement SE_ColorPairSmallCorner = customElement(10);

// A tool-button option carrying the polygon of an arrow or corner mark to
// paint; told from the toolkit's option by its version.
class StyleOptionToolButtonPolygon : public QStyleOptionToolButton {
public:
    enum { Version = 1001 };
    StyleOptionToolButtonPolygon() { version = Version; }
    QPolygon polygon;
};

inline const StyleOptionToolButtonPolygon* toolButtonPolygon(const QStyleOption* opt)
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
    return tool && tool->version == StyleOptionToolButtonPolygon::Version
               ? static_cast<const StyleOptionToolButtonPolygon*>(tool)
               : nullptr;
}

constexpr QStyle::PrimitiveElement customPrimitive(int n)
{
    return QStyle::PrimitiveElement(QStyle::PE_CustomBase + n);
}
// The program's own primitive elements.
constexpr QStyle::PrimitiveElement PE_ItemViewBase = customPrimitive(1);
constexpr QStyle::PrimitiveElement PE_NewsItemBackground = customPrimitive(2);
constexpr QStyle::PrimitiveElement PE_ToolButtonFrame = customPrimitive(3);
constexpr QStyle::PrimitiveElement PE_ToolButtonHighlight = customPrimitive(4);
constexpr QStyle::PrimitiveElement PE_CornerArrow = customPrimitive(5);
constexpr QStyle::PrimitiveElement PE_WindowShadow = customPrimitive(6);

// The program's own complex controls.
constexpr QStyle::ComplexControl customControl(int n)
{
    return QStyle::ComplexControl(QStyle::CC_CustomBase + n);
}
constexpr QStyle::ComplexControl CC_IconButton = customControl(2);
constexpr QStyle::ComplexControl CC_MainWindowSeparators = customControl(3);
constexpr QStyle::ComplexControl CC_LineDockFrame = customControl(4);
constexpr QStyle::ComplexControl CC_FloatingFrame = customControl(5);
constexpr QStyle::ComplexControl CC_PanelHeader = customControl(6);
constexpr QStyle::ComplexControl CC_ColorPair = customControl(7);
constexpr QStyle::ComplexControl CC_ColorPairSmall = customControl(8);
constexpr QStyle::ComplexControl CC_ColorSlider = customControl(9);
constexpr QStyle::ComplexControl CC_DualSlider = customControl(10);

// Their option records. Each carries a type of its own, so a painter never
// reads members a plain complex option does not have.
enum CustomOptionType {
    SO_IconButton = QStyleOption::SO_ComplexCustomBase + 1,
    SO_LineDockFrame,
    SO_PanelHeader,
    SO_ColorPair,
    SO_ColorSlider,
    SO_DualSlider,
};

template <int TypeNumber>
class StyleOptionOwnComplex : public QStyleOptionComplex {
public:
    enum { Type = TypeNumber, Version = 1 };
    StyleOptionOwnComplex() : QStyleOptionComplex(Version, Type) {}
    // The toolkit's copy makes a plain complex option: a copy stays what it copies.
    StyleOptionOwnComplex(const StyleOptionOwnComplex& other) : QStyleOptionComplex(other)
    {
        type = Type;
        version = other.version;
    }
    StyleOptionOwnComplex& operator=(const StyleOptionOwnComplex&) = default;
};

class StyleOptionIconButton : public StyleOptionOwnComplex<SO_IconButton> {
public:
    QIcon icon;
    bool on = false;
    bool pressed = false;
};

class StyleOptionLineDockFrame : public StyleOptionOwnComplex<SO_LineDockFrame> {
public:
    int dockArea = Qt::NoDockWidgetArea;
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
};

class StyleOptionPanelHeader : public StyleOptionOwnComplex<SO_PanelHeader> {
public:
    int headerHeight = 0;
    int titleMode = 0; // 1 shows the title
    bool noBottomLine = false;
    bool ownHeaderColor = false;
    QString title;
    QColor headerColor;
};

class StyleOptionColorPair : public StyleOptionOwnComplex<SO_ColorPair> {
public:
    QColor foreground;
    QColor background;
};

class StyleOptionColorSlider : public StyleOptionOwnComplex<SO_ColorSlider> {
public:
    int markerPosition = 0;
    int markerHalfSize = 0;
    QBrush barBrush;
};

class StyleOptionDualSlider : public StyleOptionOwnComplex<SO_DualSlider> {
public:
    int firstHandleOffset = 0;
    int secondHandleOffset = 0;
    int middleTop = 0;
    int firstPosition = 0;
    int secondPosition = 0;
    bool middleHovered = false;
    bool middlePressed = false;
    bool secondHovered = false;
    bool secondPressed = false;
    bool firstHovered = false;
    bool firstPressed = false;
    int handleWidth = 0;
    int inset = 0;
};

template <class Option>
const Option* ownOption(const QStyleOption* opt)
{
    return opt && opt->type == Option::Type && opt->version >= 1 ? static_cast<const Option*>(opt) : nullptr;
}

// The dock lines' layouts ask for their margins with this option; the value
// sits after five words the style does not read. Its own version tells it
// from a plain complex option, which has no such words to read.
class StyleOptionLineDock : public QStyleOptionComplex {
public:
    enum { Version = 1001 };
    enum Orientation { Horizontal = 1, Vertical = 2 };
    StyleOptionLineDock() { version = Version; }
    int reserved[5] = {0, 0, 0, 0, 0};
    int orientation = Horizontal;
};

// A tool-button option that also carries rectangles of the button's own parts
// (the drop-down arrow is centred on their bounds). Told apart from the
// toolkit's option by its version.
class StyleOptionToolButtonRects : public QStyleOptionToolButton {
public:
    enum { Version = 1000 };
    StyleOptionToolButtonRects() { version = Version; }
    QList<QRect> rects;
};

inline const StyleOptionToolButtonRects* toolButtonRects(const QStyleOption* opt)
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
    return tool && tool->version == StyleOptionToolButtonRects::Version
               ? static_cast<const StyleOptionToolButtonRects*>(tool)
               : nullptr;
}

inline const StyleOptionLineDock* lineDockOption(const QStyleOption* opt)
{
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(opt);
    return complex && complex->version == StyleOptionLineDock::Version
               ? static_cast<const StyleOptionLineDock*>(complex)
               : nullptr;
}

} // namespace Orvik::Style

#include <QMargins>

class QLayoutItem;

namespace Orvik::Style {

// What the main window's separator painter reads of an item of the window's
// layout, beside the item's QLayoutItem geometry and emptiness. The window's
// items implement it together with QLayoutItem; other layout items get no lines.
class MainWindowSeparatorItem {
public:
    virtual ~MainWindowSeparatorItem() = default;
    // The contents margins of the item's widget: a side whose margin is above 0
    // gets a line across the item's ends.
    virtual QMargins separatorMargins() const = 0;
};

// Kept clear of the numbers above, which grow with new controls.
constexpr int SO_MainWindowSeparators = QStyleOption::SO_ComplexCustomBase + 64;

// The main window's rows and columns for CC_MainWindowSeparators. Row items
// get lines along their top and bottom, column items along their left and right.
class StyleOptionMainWindowSeparators : public StyleOptionOwnComplex<SO_MainWindowSeparators> {
public:
    QList<QLayoutItem*> firstRow;
    QList<QLayoutItem*> secondRow;
    QList<QLayoutItem*> firstColumn;
    QList<QLayoutItem*> secondColumn;
};

} // namespace Orvik::Style

// What the value widgets hand to the styles.
#include <QStyleOptionSlider>

namespace Orvik::Style {

// A view tab of the image window: a tool-button option (its text left empty)
// followed by the tab's facts.
constexpr QStyle::ControlElement CE_ViewTab = QStyle::ControlElement(QStyle::CE_CustomBase + 4);
class StyleOptionViewTab : public QStyleOptionToolButton {
public:
    bool flag = false;
    bool checked = false;
    bool enabled = false;
    QString text;
};

// A slider whose groove shows a gradient; told from the toolkit's slider
// option by version 2. A solid transparent brush asks for the ordinary groove.
class StyleOptionGradientSlider : public QStyleOptionSlider {
public:
    enum { Version = 2 };
    StyleOptionGradientSlider() { version = Version; }
    // The toolkit's copy resets the version; a copy stays what it copies.
    StyleOptionGradientSlider(const StyleOptionGradientSlider& other) : StyleOptionGradientSlider() { *this = other; }
    StyleOptionGradientSlider& operator=(const StyleOptionGradientSlider&) = default;
    QBrush grooveBrush;
};

inline const StyleOptionGradientSlider* gradientSliderOption(const QStyleOption* opt)
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    return slider && slider->version >= StyleOptionGradientSlider::Version
               ? static_cast<const StyleOptionGradientSlider*>(slider)
               : nullptr;
}

// The dual slider's record with its track brushes; told from the plain record
// by version 2, so painters that read only the handles keep working.
class StyleOptionDualSliderTracks : public StyleOptionDualSlider {
public:
    enum { Version = 2 };
    StyleOptionDualSliderTracks() { version = Version; }
    StyleOptionDualSliderTracks(const StyleOptionDualSliderTracks& other) : StyleOptionDualSliderTracks()
    {
        *this = other;
    }
    StyleOptionDualSliderTracks& operator=(const StyleOptionDualSliderTracks&) = default;
    QBrush lightTrack; // the track colours lightened (factor 150)
    QBrush track;
    int trackInset = 3;
    QBrush button;
    QBrush midlight;
};

inline const StyleOptionDualSliderTracks* dualSliderTracks(const QStyleOption* opt)
{
    const auto* dual = ownOption<StyleOptionDualSlider>(opt);
    return dual && dual->version >= StyleOptionDualSliderTracks::Version
               ? static_cast<const StyleOptionDualSliderTracks*>(dual)
               : nullptr;
}

} // namespace Orvik::Style

// ---- Records of the Modern family's own elements and the classic own controls.
#include <QPen>
#include <QRectF>

namespace Orvik::Style {

constexpr QStyle::ControlElement customControlElement(int n)
{
    return QStyle::ControlElement(QStyle::CE_CustomBase + n);
}
constexpr QStyle::ControlElement CE_HandlePanel = customControlElement(1);
constexpr QStyle::ControlElement CE_PopupFrame = customControlElement(2);
constexpr QStyle::ControlElement CE_ColorButtonSwatch = customControlElement(3);
constexpr QStyle::ControlElement CE_StyledTabButton = customControlElement(4);
constexpr QStyle::ControlElement CE_ColorSwatch = customControlElement(5);
constexpr QStyle::ControlElement CE_ColorSwatchMarker = customControlElement(6);

enum OwnOptionType {
    SO_HandlePanel = QStyleOption::SO_CustomBase + 1,
    SO_ColorSwatch,
    SO_ColorSwatchMarker,
    SO_ShadowFrame,
};

// The tool-bar panel: an option of its own kind, so the handle flag is only
// read where a widget wrote it.
class StyleOptionHandlePanel : public QStyleOption {
public:
    enum { Type = SO_HandlePanel, Version = 1 };
    StyleOptionHandlePanel() : QStyleOption(Version, Type) {}
    int reserved = 0;
    bool showHandle = false;
};

// The colour button: a tool-button option followed by its swatch. The Modern
// styles read the two flags as "animated" and "framed" and the last number as
// the marker's dash offset; the classic style reads them as focus frame,
// plain frame and the focus pen's width.
// Carries a version of its own, so a plain tool-button option is never read
// past its end.
class StyleOptionColorButton : public QStyleOptionToolButton {
public:
    enum { Version = 1002 };
    StyleOptionColorButton() { version = Version; }
    QRect swatch;
    bool animated = false;
    bool framed = false;
    QColor color;
    int hasColor = 0;
    QPen markerPen;
    int dashOffset = 0;
};

inline const StyleOptionColorButton* colorButtonOption(const QStyleOption* opt)
{
    return opt && opt->type == QStyleOption::SO_ToolButton && opt->version == StyleOptionColorButton::Version
               ? static_cast<const StyleOptionColorButton*>(opt)
               : nullptr;
}

// A colour swatch of the colour widgets.
class StyleOptionColorSwatch : public QStyleOption {
public:
    enum { Type = SO_ColorSwatch, Version = 1 };
    StyleOptionColorSwatch() : QStyleOption(Version, Type) {}
    QColor color;
    bool enabled = true;
    QColor frameColor;
    int frameWidth = 0;
    int radius = 0;
    bool bevel = false;
    bool separator = false;
};

class StyleOptionColorSwatchMarker : public QStyleOption {
public:
    enum { Type = SO_ColorSwatchMarker, Version = 1 };
    StyleOptionColorSwatchMarker() : QStyleOption(Version, Type) {}
    int inset = 0;
    int radius = 0;
};

// The rounded panels' frame (PE_WindowShadow): the panel's rectangle in doubles.
class StyleOptionShadowFrame : public QStyleOption {
public:
    enum { Type = SO_ShadowFrame, Version = 1 };
    StyleOptionShadowFrame() : QStyleOption(Version, Type) {}
    QRectF frame;
};

template <class Option>
const Option* ownPlainOption(const QStyleOption* opt)
{
    return opt && opt->type == Option::Type && opt->version >= 1 ? static_cast<const Option*>(opt) : nullptr;
}

} // namespace Orvik::Style
