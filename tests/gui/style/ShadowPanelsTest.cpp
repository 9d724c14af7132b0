/*
 * Paints four kinds of panel through the installed style onto transparent images and compares
 * chosen pixels with palette colours or extended colour roles. The style is installed first,
 * because the standard palette and the Midlight value that the later blocks compare with are read
 * from it. Each block then fills a style option by hand, draws it through paintedBy and samples a
 * pixel on a line and others beside it, so a line that moves by one row is noticed.
 */
#include "StyleProbe.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik::Style;

TEST(ShadowPanels, ScrollBarsTabScrollButtonsStatusBarAndRoundedFrames)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    const QPalette palette = style->standardPalette();
    const QRgb midlight = asPainted(palette.color(QPalette::Active, QPalette::Midlight));

    // Scroll bars: a top line, a bottom line unless "noDownBorder", end
    // lines with "drawScrollEndLines".
    struct Bar {
        bool noDown, endLines;
    };
    for (const Bar b : {Bar{false, false}, Bar{true, false}, Bar{false, true}}) {
        QWidget widget;
        widget.setProperty("noDownBorder", b.noDown);
        widget.setProperty("drawScrollEndLines", b.endLines);
        QStyleOptionSlider bar;
        bar.rect = QRect(0, 0, 100, 14);
        bar.palette = palette;
        bar.orientation = Qt::Horizontal;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        // No sub-control is requested, so the sampled pixels belong to the bar's background panel.
        bar.subControls = QStyle::SC_None;
        const QImage image = paintedBy(100, 14, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ScrollBar, &bar, p, &widget); });
        EXPECT_EQ(image.pixel(50, 0), midlight);
        // Comparing the equality with a flag tests both directions: with noDownBorder the bottom
        // row must differ from Midlight.
        EXPECT_EQ(image.pixel(50, 13) == midlight, !b.noDown);
        EXPECT_EQ(image.pixel(0, 7) == midlight, b.endLines);
        EXPECT_EQ(image.pixel(50, 7), asPainted(palette.color(QPalette::Base))); // the shadow bars sit on Base
    }

    // A tab bar's scroll button of 20 × 30 is outlined in (x1, y1, x2 − 1, y2 − 2).
    QTabBar tabs;
    // The tab bar as parent is what makes this a tab bar's scroll button.
    auto* scroll = new QToolButton(&tabs);
    scroll->setArrowType(Qt::LeftArrow);
    QStyleOptionToolButton button;
    button.rect = QRect(0, 0, 20, 30);
    button.palette = palette;
    button.state = QStyle::State_Enabled;
    const QImage arrow = paintedBy(20, 30, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &button, p, scroll); });
    // Here x2 is 20 and y2 is 30, so the right line is column 19 and the bottom line row 28; row
    // 29 stays transparent.
    EXPECT_EQ(arrow.pixel(19, 10), midlight);
    EXPECT_EQ(arrow.pixel(10, 28), midlight);
    EXPECT_EQ(qAlpha(arrow.pixel(10, 29)), 0);
    EXPECT_EQ(arrow.pixel(3, 3), role(72));

    // The status bar: a line one row down, the window colour below it.
    QStyleOption status;
    status.rect = QRect(0, 0, 40, 10);
    status.palette = palette;
    const QImage bar = paintedBy(40, 10, [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelStatusBar, &status, p); });
    EXPECT_EQ(qAlpha(bar.pixel(20, 0)), 0);
    EXPECT_EQ(bar.pixel(20, 1), midlight);
    EXPECT_EQ(bar.pixel(20, 5), asPainted(QApplication::palette().color(QPalette::Window)));

    // The rounded panels' frame in role 103, 4.5 pixels in.
    StyleOptionShadowFrame frame;
    // The rect is 10 pixels larger each way than the frame, which leaves room for the offset: the
    // top line lands in row 4, the right one in column 53.
    frame.rect = QRect(0, 0, 60, 50);
    frame.frame = QRectF(0, 0, 50, 40);
    const QImage rounded = paintedBy(60, 50, [&](QPainter* p) { style->drawPrimitive(PE_WindowShadow, &frame, p); });
    EXPECT_EQ(rounded.pixel(25, 4), asPainted(color(103, QColor())));
    EXPECT_EQ(rounded.pixel(53, 20), asPainted(color(103, QColor())));
    EXPECT_EQ(qAlpha(rounded.pixel(25, 20)), 0);
}
