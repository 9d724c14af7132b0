/*
 * Checks the drawing of single style primitives pixel by pixel. Each test first installs a named
 * style at a given scale, fills in a style option by hand, has the style draw it into a small
 * image through painted() and probes chosen pixels. Expected colours come from the same palette
 * that the option carries, so the option's palette and the probes must be kept in step. Where
 * nothing may be drawn, the tests look for zero alpha, which relies on the image starting out
 * transparent.
 */
#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StylePalette.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Orvik::Style;

namespace {

// The cast is unchecked, so this may be called only while an InstalledStyle object has put an
// OrvikStyle or a class derived from it in place. That is why the tests declare that object first
// and keep it to the end of their scope.
OrvikStyle* installedClassic()
{
    return static_cast<OrvikStyle*>(QApplication::style());
}

// Paints into a transparent image of the given size.

bool blank(const QImage& image, const QRect& area)
{
    // Both bounds are inclusive, as QRect's bottom() and right() are the last row and column
    // inside. The area must lie within the image. An empty area runs no iteration and counts as
    // blank, so a caller with a computed height has to make sure that it is above zero.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(OrvikStylePrimitives, ArrowsNeedTwoPixelsAndKeepOddSizesInPlace)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    option.palette = style->standardPalette();
    // One pixel in either direction is too little, however long the other side is, so both
    // orientations are tried.
    for (const QRect& thin : {QRect(0, 0, 1, 10), QRect(0, 0, 10, 1)}) {
        option.rect = thin;
        const QImage image = painted(QSize(12, 12), [&](QPainter* p) {
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, p);
        });
        EXPECT_TRUE(blank(image, image.rect())) << thin.width() << "x" << thin.height();
    }
    // Size 9 draws an 8-pixel picture placed as if it were 9 across.
    option.rect = QRect(2, 2, 9, 9);
    const QImage image = painted(QSize(14, 14), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, p);
    });
    EXPECT_FALSE(blank(image, QRect(2, 2, 8, 8)));
    // From 2, eight pixels reach column and row 9. Column 10 would still belong to the 9-pixel
    // rectangle, so this strip and the one below it prove that the picture was not stretched to
    // the full size.
    EXPECT_TRUE(blank(image, QRect(10, 0, 4, 14)));
    EXPECT_TRUE(blank(image, QRect(0, 10, 14, 4)));
}

TEST(OrvikStylePrimitives, ToolButtonDownArrowIsAShadedCorner)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QToolButton button;
    // The same primitive draws a plain arrow when no widget is passed. Here the button goes along
    // as the widget, and its property has to be set before painting.
    button.setProperty("orvikShape", QStringLiteral("ToolButton"));
    QStyleOption option;
    option.state = QStyle::State_Enabled;
    option.palette = style->standardPalette();
    option.rect = QRect(0, 0, 20, 20);
    const QImage image = painted(QSize(20, 20), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, p, &button);
    });
    const QColor dark = option.palette.color(QPalette::Dark);
    // Corner triangle (3,15), (15,3), (15,15): the long side in the shadow colour.
    EXPECT_EQ(image.pixelColor(9, 9), style->extendedColor(IndicatorArrowShadow, dark));
    // The long side runs where x + y = 18, which (9, 9) meets. Here the sum is 26, well inside the
    // triangle, while (5, 5) further down sums to 10 and lies outside.
    EXPECT_EQ(image.pixelColor(13, 13), style->extendedColor(IndicatorArrowBase, dark));
    EXPECT_TRUE(blank(image, QRect(0, 0, 20, 3)));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST(OrvikStylePrimitives, LineEditsInsideComboAndSpinBoxesGetNoPanel)
{
    const InstalledStyle installed("DarkStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QComboBox combo;
    // A combo box has a line edit only while it is editable; without this, lineEdit() returns null
    // and the style would see no widget at all.
    combo.setEditable(true);
    QSpinBox spin;
    QWidget plainParent;
    QLineEdit plain(&plainParent);
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 30, 20);
    frame.state = QStyle::State_Enabled;
    frame.palette = style->standardPalette();
    frame.lineWidth = 1;
    // The frame is captured by reference, so the later change of lineWidth takes effect in the
    // next call without building a new option.
    const auto paint = [&](const QWidget* w) {
        return painted(QSize(30, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, p, w); });
    };
    const QImage inCombo = paint(combo.lineEdit());
    EXPECT_TRUE(blank(inCombo, inCombo.rect()));
    // QSpinBox keeps its lineEdit() accessor protected, so the editor is fetched as a child
    // object.
    const QImage inSpin = paint(spin.findChild<QLineEdit*>());
    EXPECT_TRUE(blank(inSpin, inSpin.rect()));
    const QColor base = frame.palette.color(QPalette::Base);
    const QColor midlight = frame.palette.color(QPalette::Active, QPalette::Midlight);
    QImage framed = paint(&plain);
    EXPECT_EQ(framed.pixelColor(0, 10), midlight);
    EXPECT_EQ(framed.pixelColor(15, 10), base);
    frame.lineWidth = 0; // filled, no frame
    framed = paint(&plain);
    EXPECT_EQ(framed.pixelColor(0, 10), base);
}

TEST(OrvikStylePrimitives, FakeDisabledLooksEnabledAndLeavesTheOptionAlone)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QWidget window;
    QWidget child(&window);
    child.setEnabled(false);
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 30, 20);
    button.palette = style->standardPalette();
    button.palette.setCurrentColorGroup(QPalette::Disabled);
    // There is no State_Enabled here, so the option describes a disabled button. The hover flag
    // gives the later comparison a state that differs from the default.
    button.state = QStyle::State_MouseOver;
    const auto paint = [&](const QWidget* w) {
        return painted(QSize(30, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, p, w); });
    };
    const QImage disabled = paint(&child);
    setFakeDisabled(&child, 1, false);
    const QImage fake = paint(&child);
    // The painter has to work on a copy: the caller's state and colour group must come back
    // exactly as they were set above.
    EXPECT_EQ(button.state, QStyle::State_MouseOver);
    EXPECT_EQ(button.palette.currentColorGroup(), QPalette::Disabled);
    // The reference picture comes from an option that is really enabled, painted for the same
    // child, so only the option differs between the two images.
    button.state |= QStyle::State_Enabled;
    button.palette.setCurrentColorGroup(QPalette::Active);
    const QImage enabled = paint(&child);
    EXPECT_EQ(fake, enabled);
    // Without this the equality above would also hold if the button looked the same in both
    // states.
    EXPECT_NE(disabled, enabled);
}

TEST(OrvikStylePrimitives, TriangularTabFrameWithoutBorderIsOneLine)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = installedClassic();
    QTabWidget tabs;
    tabs.setContentsMargins(0, 0, 0, 0);
    tabs.setProperty("orvikShape", QStringLiteral("BorderNone"));
    QStyleOptionTabWidgetFrame frame;
    frame.rect = QRect(0, 0, 40, 30);
    frame.palette = style->standardPalette();
    frame.shape = QTabBar::TriangularSouth;
    const QImage image = painted(QSize(40, 30), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, p, &tabs);
    });
    const QColor line = style->extendedColor(TabLineHighlight, frame.palette.color(QPalette::Dark));
    const QColor window = frame.palette.color(QPalette::Window);
    EXPECT_EQ(image.pixelColor(20, 28), line); // the bottom moves up one pixel first
    // The top, left and right edges show the plain window colour, so the line at the bottom is the
    // whole frame.
    EXPECT_EQ(image.pixelColor(20, 0), window);
    EXPECT_EQ(image.pixelColor(0, 15), window);
    EXPECT_EQ(image.pixelColor(39, 15), window);
}

TEST(OrvikStylePrimitives, MenuMarksAndItemViewBase)
{
    const InstalledStyle installed("MidStyle", 2.0);
    OrvikStyle* style = installedClassic();
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 20, 20);
    item.palette = style->standardPalette();
    item.state = QStyle::State_Enabled;
    item.checkType = QStyleOptionMenuItem::Exclusive;
    item.checked = false;
    QImage image = painted(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &item, p); });
    EXPECT_TRUE(blank(image, image.rect()));
    item.checked = true;
    image = painted(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &item, p); });
    // k = 4 at scale 2: the dot spans columns 6 to 13 on the middle row.
    EXPECT_EQ(qAlpha(image.pixel(5, 10)), 0);
    // The dot reaches k = 4 pixels to each side of the centre at 20 / 2 = 10: columns 10 - 4 = 6
    // to 10 + 4 - 1 = 13. The edge pixels need only some alpha, not the full colour.
    EXPECT_GT(qAlpha(image.pixel(6, 10)), 0);
    EXPECT_GT(qAlpha(image.pixel(13, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(14, 10)), 0);

    QStyleOptionViewItem view;
    view.rect = QRect(0, 0, 10, 10);
    view.palette = style->standardPalette();
    // A colour set for the Disabled group alone shows which group was read: the state below lacks
    // State_Enabled, so this green must appear.
    view.palette.setColor(QPalette::Disabled, QPalette::Base, QColor(10, 200, 30));
    view.state = QStyle::State_None;
    image = painted(QSize(10, 10), [&](QPainter* p) { style->drawPrimitive(PE_ItemViewBase, &view, p); });
    EXPECT_EQ(image.pixelColor(5, 5), QColor(10, 200, 30));
    // A plain QStyleOption does not carry the view item type, and the primitive must then draw
    // nothing rather than read fields that are not there.
    QStyleOption wrongType;
    wrongType.rect = view.rect;
    image = painted(QSize(10, 10), [&](QPainter* p) { style->drawPrimitive(PE_ItemViewBase, &wrongType, p); });
    EXPECT_TRUE(blank(image, image.rect()));
}

TEST(OrvikStylePrimitives, TreeBranchLinesAndTheExpander)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QPalette pal = installedClassic()->standardPalette();
    const QRgb dotted = asPainted(mixColor(pal.color(QPalette::Window), pal.color(QPalette::Text), 50));
    // Counts exact matches of the dot colour, so a pixel of any other colour does not count
    // towards a line.
    const auto dots = [&](const QImage& image, const QRect& segment) {
        int count = 0;
        for (int y = segment.top(); y <= segment.bottom(); ++y)
            for (int x = segment.left(); x <= segment.right(); ++x)
                count += image.pixel(x, y) == dotted ? 1 : 0;
        return count;
    };
    // A 21-pixel cell: centre (10, 10).
    const QRect right(10, 10, 11, 1), left(0, 10, 10, 1), below(10, 11, 1, 10), above(10, 0, 1, 7);
    struct Case {
        QStyle::State state;
        Qt::LayoutDirection direction;
        std::vector<QRect> lines, clear;
    };
    const Case cases[] = {
        {QStyle::State_Item, Qt::LeftToRight, {right, above}, {left, below}},
        {QStyle::State_Item, Qt::RightToLeft, {left, above}, {right, below}},
        {QStyle::State_Sibling, Qt::LeftToRight, {below, above}, {left, right}},
        {QStyle::State_Open, Qt::LeftToRight, {above}, {left, right, below}},
        {QStyle::State_None, Qt::LeftToRight, {}, {left, right, below, above}},
    };
    QStyleOption option;
    option.rect = QRect(0, 0, 21, 21);
    option.palette = pal;
    for (const Case& c : cases) {
        option.state = c.state;
        option.direction = c.direction;
        const QImage image = painted(QSize(21, 21), [&](QPainter* p) { installedClassic()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, p); });
        // A dotted line paints about every second pixel, and one less is accepted because the
        // pattern may start on either phase. The 11-pixel segment needs 11 / 2 - 1 = 4 dots, the
        // 7-pixel one 7 / 2 - 1 = 2.
        for (const QRect& line : c.lines)
            EXPECT_GE(dots(image, line), line.width() * line.height() / 2 - 1) << int(c.state) << " " << c.direction;
        for (const QRect& line : c.clear)
            EXPECT_TRUE(blank(image, line)) << int(c.state) << " " << c.direction;
    }
    // The expander: a Base box from 7 to 14 with a minus, and a plus bar while closed.
    const QRgb base = asPainted(pal.color(QPalette::Base));
    for (const bool open : {false, true}) {
        option.state = QStyle::State_Children | (open ? QStyle::State_Open : QStyle::State_None);
        option.direction = Qt::LeftToRight;
        const QImage image = painted(QSize(21, 21), [&](QPainter* p) { installedClassic()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, p); });
        EXPECT_EQ(image.pixel(7, 10), dotted) << open;
        EXPECT_EQ(image.pixel(8, 8), base) << open;
        EXPECT_EQ(image.pixel(9, 11), dotted) << open;
        EXPECT_EQ(image.pixel(13, 11), dotted) << open;
        // Column 11 is the middle of the minus, which spans 9 to 13 on row 11. Two rows above it
        // lies the upright bar of the plus, so this pixel tells closed from open.
        EXPECT_EQ(image.pixel(11, 9), open ? base : dotted) << open;
    }
}

TEST(OrvikStylePrimitives, WindowFrameBelowTheTitle)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    QStyleOption option;
    option.rect = QRect(0, 0, 100, 80);
    option.palette = installedClassic()->standardPalette();
    // The two groups get clearly different highlights, so a frame drawn from the wrong group
    // fails. An inactive window is expected in the Disabled colours even though State_Enabled
    // stays set.
    option.palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 240));
    option.palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(120, 120, 120));
    const int title = installedClassic()->pixelMetric(QStyle::PM_TitleBarHeight, &option);
    // With a title height of zero the area beside the title would be empty and its blank check
    // would pass without testing anything.
    ASSERT_GT(title, 0);
    for (const bool active : {true, false}) {
        option.state = QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None);
        const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Disabled;
        const QColor highlight = option.palette.color(group, QPalette::Highlight);
        const QColor window = option.palette.color(group, QPalette::Window);
        const QImage image = painted(QSize(100, 80), [&](QPainter* p) { installedClassic()->drawPrimitive(QStyle::PE_FrameWindow, &option, p); });
        const QRgb outer = asPainted(mixColor(highlight, Qt::black, 50));
        EXPECT_EQ(image.pixel(50, 79), outer) << active;
        EXPECT_EQ(image.pixel(0, title + 5), outer) << active;
        EXPECT_EQ(image.pixel(99, title + 5), outer) << active;
        // The inner line on the left has its own shade: a mix of 50 against 57 on the right and
        // bottom when active, darker by 120 against 130 when not.
        EXPECT_EQ(image.pixel(1, title + 5), asPainted(active ? mixColor(highlight, window, 50) : window.darker(120))) << active;
        const QRgb inner = asPainted(active ? mixColor(highlight, window, 57) : window.darker(130));
        EXPECT_EQ(image.pixel(98, title + 5), inner) << active;
        EXPECT_EQ(image.pixel(50, 78), inner) << active;
        // Nothing beside the title or inside the frame.
        EXPECT_TRUE(blank(image, QRect(0, 0, 100, title))) << active;
        // The frame is two pixels thick, so the inside spans columns 2 to 97 and rows from the
        // title height to 77.
        EXPECT_TRUE(blank(image, QRect(2, title, 96, 78 - title))) << active;
    }
}
