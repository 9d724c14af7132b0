/*
 * Checks the colours the style gives to buttons, radio indicators, line edits and the item-view
 * base, by painting one primitive at a time and reading pixels. The tests are mostly tables: a
 * case sets the option's state, the scale or a widget property, and the image is compared with the
 * extended colour role or palette colour expected for it. The style has to be installed before any
 * colour is looked up, since both role and the standard palette ask the installed style. State can
 * come from the option and from the widget, so the two are set to agree.
 */
#include "StyleProbe.h"

#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

// Paints one command button panel in the given state. The widget may be null, as in the focus
// test; then the option alone decides the look.
QImage commandPanel(QStyle::State state, const QWidget* widget, int width = 60, int height = 24)
{
    QStyleOptionButton opt;
    opt.rect = QRect(0, 0, width, height);
    opt.palette = QApplication::style()->standardPalette();
    opt.state = state;
    return paintedBy(width, height, [&](QPainter* p) {
        QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, p, widget);
    });
}

} // namespace

// Hover outranks pressed and checked: hovered with Sunken expects 122 and 73, not the 123 and 74
// of a plain press. Without State_Enabled the hover and checked flags have no effect and the idle
// pair 86 and 72 remains, unless the button is fake-disabled, which brings the hovered and pressed
// colours back.
TEST(ShadowPrimitives, CommandButtonColoursByState)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    using S = QStyle::StateFlag;
    struct Case {
        const char* name;
        QStyle::State state;
        bool fakeDisabled;
        int border, fill;
    };
    const Case cases[] = {
        {"idle", S::State_Enabled, false, 86, 72},
        {"hovered", S::State_Enabled | S::State_MouseOver, false, 122, 73},
        {"hovered pressed", S::State_Enabled | S::State_MouseOver | S::State_Sunken, false, 122, 73},
        {"hovered checked", S::State_Enabled | S::State_MouseOver | S::State_On, false, 122, 73},
        {"checked", S::State_Enabled | S::State_On, false, 75, 75},
        {"pressed", S::State_Enabled | S::State_Sunken, false, 123, 74},
        {"disabled hovered", S::State_MouseOver, false, 86, 72},
        {"disabled checked", S::State_On, false, 86, 72},
        {"fake-disabled hovered", S::State_MouseOver, true, 122, 73},
        {"fake-disabled pressed", S::State_Sunken, true, 123, 74},
    };
    for (const Case& c : cases) {
        // The window owns the button, so both go at the end of the round and no disabled or
        // fake-disabled mark reaches the next case.
        QWidget window;
        auto* button = new QPushButton(&window);
        // The widget has to match the option. The fake-disabled cases lack State_Enabled too, so
        // their button is really disabled first and marked afterwards.
        if (!(c.state & QStyle::State_Enabled))
            button->setEnabled(false);
        if (c.fakeDisabled)
            setFakeDisabled(button, 1, false);
        const QImage image = commandPanel(c.state, button);
        // Row 0 at mid-width lies on the border, and row 12 is the middle of the 24-pixel height,
        // well inside the fill.
        EXPECT_EQ(image.pixel(30, 0), role(c.border)) << c.name;
        EXPECT_EQ(image.pixel(30, 12), role(c.fill)) << c.name;
    }
}

// With focus, rows 0 and 1 both take role 115 at scales 1.0 and 1.5. Without it the border in role
// 86 is one row thick at 1.0 and 1.4 and two rows at 1.5. Row 2 is the fill in all five cases, so
// neither frame may grow to three rows.
TEST(ShadowPrimitives, FocusFrameIsTwoPixelsAtEveryScale)
{
    struct Case {
        double scale;
        bool focus;
        int secondRow; // role of row 1
    };
    const Case cases[] = {
        {1.0, true, 115}, {1.5, true, 115}, {1.0, false, 72}, {1.4, false, 72}, {1.5, false, 86},
    };
    for (const Case& c : cases) {
        // The scale is fixed when the style is installed, hence a new installation per case.
        const InstalledStyle installed("ModernMidShadow", c.scale);
        const QStyle::State state = QStyle::State_Enabled | (c.focus ? QStyle::State_HasFocus : QStyle::State_None);
        const QImage image = commandPanel(state, nullptr);
        EXPECT_EQ(image.pixel(30, 0), role(c.focus ? 115 : 86)) << c.scale;
        EXPECT_EQ(image.pixel(30, 1), role(c.secondRow)) << c.scale << " " << c.focus;
        EXPECT_EQ(image.pixel(30, 2), role(72)) << c.scale;
    }
}

TEST(ShadowPrimitives, ToolButtonMixedFillAndBackground)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    OrvikStyle* style = installedStyle();
    const QColor c1 = style->extendedColor(1, QColor());
    const QColor idle = style->extendedColor(72, QColor());
    using S = QStyle::StateFlag;
    struct Case {
        QStyle::State state;
        int percent;
    };
    // Hover takes 10 off the percentage and checked takes 20; together they take 30, which gives
    // the 70 of the last row.
    const Case cases[] = {
        {S::State_Enabled, 100},
        {S::State_Enabled | S::State_MouseOver, 90},
        {S::State_Enabled | S::State_Sunken, 85},
        {S::State_Enabled | S::State_On, 80},
        {S::State_Enabled | S::State_MouseOver | S::State_On, 70},
    };
    QToolButton tool;
    // This property selects the mixed fill. The button further down leaves it unset and is filled
    // with a plain role instead.
    tool.setProperty("orvikShape", QStringLiteral("ToolButton"));
    for (const Case& c : cases) {
        QStyleOptionToolButton opt;
        opt.rect = QRect(0, 0, 30, 30);
        opt.state = c.state;
        const QImage image = paintedBy(30, 30, [&](QPainter* p) {
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, p, &tool);
        });
        EXPECT_EQ(image.pixel(15, 15), asPainted(mixColors(idle, c1, c.percent))) << c.percent;
    }
    // Another shape: an idle button is filled with role 124 unless "NoBG";
    // either way it gets its Midlight frame.
    QWidget bar;
    auto* plain = new QToolButton(&bar);
    // The same button is painted twice with the property changed in between, so the style must
    // read it at paint time.
    for (const bool noBackground : {false, true}) {
        plain->setProperty("NoBG", noBackground);
        QStyleOptionToolButton opt;
        opt.rect = QRect(0, 0, 30, 30);
        opt.palette = style->standardPalette();
        opt.state = QStyle::State_Enabled;
        const QImage image = paintedBy(30, 30, [&](QPainter* p) {
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, p, plain);
        });
        // The image starts transparent, so an alpha of 0 in the centre proves that no background
        // was filled.
        if (noBackground)
            EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);
        else
            EXPECT_EQ(image.pixel(15, 15), role(124));
        EXPECT_EQ(image.pixel(0, 15), asPainted(opt.palette.color(QPalette::Active, QPalette::Midlight)));
    }
}

TEST(ShadowPrimitives, RadioFocusRingsLineEditAndOwnElements)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    OrvikStyle* style = installedStyle();
    QStyleOptionButton radio;
    radio.rect = QRect(0, 0, 16, 16);
    radio.palette = style->standardPalette();
    radio.state = QStyle::State_Enabled | QStyle::State_On;
    // The option is captured by reference, so the focus flag added below shows up in the second
    // painting.
    const auto radioImage = [&] {
        return paintedBy(16, 16, [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, p); });
    };
    QPixmap picture;
    // Without the picture the comparison below would have nothing to compare with, so the test
    // stops here.
    ASSERT_TRUE(style->cachedPixmap("skin/radiobutton-checked.svg", picture));
    const QImage alone = paintedBy(16, 16, [&](QPainter* p) { p->drawPixmap(0, 0, picture); });
    EXPECT_EQ(radioImage(), alone); // no focus: only the picture
    radio.state |= QStyle::State_HasFocus;
    const QImage focused = radioImage();
    EXPECT_NE(focused, alone);
    const QRgb ring = focused.pixel(1, 7); // the left of the rings, in the focus colour
    // The margin of 60 asks for a clearly blue ring without tying the test to an exact colour.
    EXPECT_GT(qBlue(ring), qRed(ring) + 60);

    // A line edit marked "NoFrame" paints nothing; an unmarked one its frame.
    QLineEdit edit;
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 40, 20);
    frame.palette = style->standardPalette();
    frame.lineWidth = 1;
    for (const bool noFrame : {true, false}) {
        edit.setProperty("NoFrame", noFrame);
        const QImage image =
            paintedBy(40, 20, [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, p, &edit); });
        if (noFrame) {
            // An empty paint function gives the untouched image, so the comparison covers the
            // whole area and not just one pixel.
            EXPECT_EQ(image, paintedBy(40, 20, [](QPainter*) {}));
        } else {
            EXPECT_EQ(image.pixel(20, 0), asPainted(frame.palette.color(QPalette::Active, QPalette::Midlight)));
            EXPECT_EQ(image.pixel(20, 10), role(72));
        }
    }

    // The item-view base needs a view-item option of version 4.
    for (const int version : {3, 4}) {
        QStyleOptionViewItem item;
        item.version = version;
        item.rect = QRect(0, 0, 10, 10);
        item.palette = style->standardPalette();
        const QImage image =
            paintedBy(10, 10, [&](QPainter* p) { style->drawPrimitive(PE_ItemViewBase, &item, p); });
        // 0u is a fully transparent pixel: given the version 3 option, the style must leave the
        // image alone.
        EXPECT_EQ(image.pixel(5, 5), version == 3 ? 0u : asPainted(item.palette.color(QPalette::Base))) << version;
    }
}
