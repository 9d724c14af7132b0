/*
 * Draws a table of style elements with little or nothing around them and checks whether any pixel
 * was painted. Each row holds a Draw function made by control() or complex(), which builds a typed
 * option, lets the row fill it in and hands it to the installed style. The test runs the table
 * under two styles with no widget, a parentless widget and an empty tab bar, then once more
 * without an option.
 */
#include "StyleProbe.h"

#include "gui/style/StyleOptions.h"

#include <QStyleOption>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>

using namespace Orvik::Style;

namespace {

// How an element is drawn: its option (null for none) and a widget.
using Draw = std::function<void(QStyle*, QPainter*, bool withOption, const QWidget*)>;

// The option type has to be named by the caller, since it cannot be deduced from a lambda passed
// as std::function.
template <class Option>
Draw control(QStyle::ControlElement element, std::function<void(Option&)> fill)
{
    // The element and the fill function are captured by value because the returned function
    // outlives this call. The option is built anew for each drawing, so one pass cannot affect the
    // next.
    return [=](QStyle* style, QPainter* p, bool withOption, const QWidget* w) {
        Option opt;
        opt.rect = QRect(0, 0, 60, 30);
        opt.palette = style->standardPalette();
        opt.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        // The row's changes come after the defaults, so they can replace them or, as with state
        // |=, add to them.
        fill(opt);
        style->drawControl(element, withOption ? &opt : nullptr, p, w);
    };
}

// Works like control(), but complex controls have their own draw call and need an option derived
// from QStyleOptionComplex.
template <class Option>
Draw complex(QStyle::ComplexControl cc, std::function<void(Option&)> fill)
{
    return [=](QStyle* style, QPainter* p, bool withOption, const QWidget* w) {
        Option opt;
        opt.rect = QRect(0, 0, 60, 30);
        opt.palette = style->standardPalette();
        opt.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        fill(opt);
        style->drawComplexControl(cc, withOption ? &opt : nullptr, p, w);
    };
}

// Any alpha above zero counts as ink, so this relies on images that start fully clear.
bool anyInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

// The elements that read their widget, its parent or the option: without
// them properties read as absent and the option's state, palette and font
// stand in; without an option nothing is drawn.
TEST(MissingWidget, ElementsDrawFromTheOptionAlone)
{
    struct Row {
        const char* name;
        Draw draw;
    };
    const Row rows[] = {
        {"tab shape", control<QStyleOptionTab>(QStyle::CE_TabBarTabShape, [](auto& o) {
             o.position = QStyleOptionTab::Beginning;
             o.state |= QStyle::State_Selected;
         })},
        {"unselected tab shape", control<QStyleOptionTab>(QStyle::CE_TabBarTabShape, [](auto& o) { o.position = QStyleOptionTab::End; })},
        {"menu item", control<QStyleOptionMenuItem>(QStyle::CE_MenuItem, [](auto& o) {
             // Qt menus split the text at the tab: the label stands before it, the shortcut after
             // it.
             o.text = QStringLiteral("Open\tCtrl+O");
             o.checkType = QStyleOptionMenuItem::NonExclusive;
         })},
        {"tab label", control<QStyleOptionTab>(QStyle::CE_TabBarTabLabel, [](auto& o) { o.text = QStringLiteral("Tab"); })},
        {"header section", control<QStyleOptionHeader>(QStyle::CE_HeaderSection, [](auto&) {})},
        {"header label", control<QStyleOptionHeader>(QStyle::CE_HeaderLabel, [](auto& o) { o.text = QStringLiteral("Name"); })},
        {"scroll-bar slider", control<QStyleOptionSlider>(QStyle::CE_ScrollBarSlider, [](auto&) {})},
        {"combo label", control<QStyleOptionComboBox>(QStyle::CE_ComboBoxLabel, [](auto& o) { o.currentText = QStringLiteral("Item"); })},
        {"menu-bar item", control<QStyleOptionMenuItem>(QStyle::CE_MenuBarItem, [](auto& o) { o.text = QStringLiteral("File"); })},
        {"spin box", complex<QStyleOptionSpinBox>(QStyle::CC_SpinBox, [](auto& o) { o.subControls = QStyle::SC_All; })},
        {"scroll bar", complex<QStyleOptionSlider>(QStyle::CC_ScrollBar, [](auto& o) {
             o.subControls = QStyle::SC_All;
             // With a minimum of 0 this gives the bar a range to scroll, so the slider does not
             // fill the whole groove.
             o.maximum = 10;
             o.pageStep = 2;
         })},
        {"tool button", complex<QStyleOptionToolButton>(QStyle::CC_ToolButton, [](auto& o) {
             o.subControls = QStyle::SC_ToolButton;
             o.text = QStringLiteral("Go");
             o.toolButtonStyle = Qt::ToolButtonTextOnly;
         })},
        {"icon button", complex<StyleOptionIconButton>(CC_IconButton, [](auto&) {})},
        {"tool-bar panel", control<StyleOptionHandlePanel>(CE_HandlePanel, [](auto& o) { o.showHandle = true; })},
        {"pop-up panel", control<QStyleOption>(CE_PopupFrame, [](auto&) {})},
        {"colour button", control<StyleOptionColorButton>(CE_ColorButtonSwatch, [](auto& o) {
             o.swatch = o.rect;
             o.framed = true;
             o.hasColor = 1;
             o.color = Qt::red;
         })},
        {"before/after tab", control<StyleOptionViewTab>(CE_StyledTabButton, [](auto& o) {
             o.checked = true;
             o.text = QStringLiteral("After");
         })},
        {"colour slider", complex<StyleOptionColorSlider>(CC_ColorSlider, [](auto& o) {
             o.markerHalfSize = 4;
             o.barBrush = QBrush(Qt::blue);
         })},
        {"line dock", complex<StyleOptionLineDockFrameRects>(CC_LineDockFrame, [](auto& o) {
             o.dockArea = Qt::LeftDockWidgetArea;
             o.secondRect = QRect(2, 2, 20, 10);
         })},
        {"floating panel", complex<QStyleOptionComplex>(CC_FloatingFrame, [](auto&) {})},
        {"panel header", complex<StyleOptionPanelHeaderLook>(CC_PanelHeader, [](auto& o) {
             o.headerHeight = 20;
             o.titleMode = 1;
             o.rounded = true;
             o.title = QStringLiteral("Layers");
         })},
        {"dual slider", complex<StyleOptionDualSliderBrushes>(CC_DualSlider, [](auto& o) {
             // The two handles are 8 wide and stand 30 apart within the 60-pixel rectangle, so
             // they do not overlap.
             o.firstPosition = 10;
             o.secondPosition = 40;
             o.handleWidth = 8;
             o.firstHandleOffset = 4;
             o.secondHandleOffset = 4;
         })},
    };
    QWidget orphan; // a widget without a parent
    QTabBar lonelyBar; // a tab bar without a parent or tabs
    for (const char* styleName : {"ModernStyle", "ModernDarkShadow"}) {
        const InstalledStyle installed(styleName, 1.0);
        // The style is fetched after the installation, inside the loop, because each pass replaces
        // the application's style.
        QStyle* style = QApplication::style();
        for (const Row& row : rows) {
            // The casts give the list one element type, which the loop needs to accept null beside
            // two different widget classes.
            for (const QWidget* widget : {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&orphan),
                                          static_cast<const QWidget*>(&lonelyBar)}) {
                const QImage image = paintedBy(60, 30, [&](QPainter* p) { row.draw(style, p, true, widget); });
                // The icon button may stay blank with its default option. It is still drawn, so
                // that the code runs with each of the three widgets.
                EXPECT_TRUE(anyInk(image) || QLatin1String(row.name) == QLatin1String("icon button"))
                    << styleName << " " << row.name << (!widget ? " no widget" : widget == &lonelyBar ? " tab bar" : " orphan");
            }
            // Without an option there is no rectangle, state or palette to draw from, so the style
            // must leave before reading it.
            const QImage none = paintedBy(60, 30, [&](QPainter* p) { row.draw(style, p, false, nullptr); });
            EXPECT_FALSE(anyInk(none)) << styleName << " " << row.name << " without option";
        }
        // A tool button asked with an option of another kind draws nothing.
        QStyleOptionComplex other;
        // A qstyleoption_cast to the tool-button option gives null for this type, although the
        // pointer itself is not null. The enabled and hovered state must not lead to a highlight
        // either.
        other.rect = QRect(0, 0, 60, 30);
        other.state = QStyle::State_Enabled | QStyle::State_MouseOver;
        EXPECT_FALSE(anyInk(paintedBy(60, 30, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &other, p, &orphan); })));
    }
}
