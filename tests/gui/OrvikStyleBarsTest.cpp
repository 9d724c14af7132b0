/*
 * Paints menu items and tool bars through the installed style into small images and compares
 * chosen pixels with colours derived from the style's palette. A test installs the style first,
 * fills an option record by hand and passes it to drawControl inside painted, which yields the
 * image. Expected colours go through asPainted before they are compared with raw pixels. The cases
 * sit in tables that pair an option's settings with the places to look at, so a new case is
 * normally a new row.
 */
#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StylePalette.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Style;

namespace {

// The cast is unchecked, so an InstalledStyle that put an OrvikStyle in the application has to be
// alive whenever this is called.
OrvikStyle* barsStyle()
{
    return static_cast<OrvikStyle*>(QApplication::style());
}

// Whether some pixel of area differs from colour.
bool marksIn(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's bottom and right are the last row and column inside, hence <=. A null rectangle has
    // both at -1, so the loops do not run and the answer is false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != asPainted(colour))
                return true;
    return false;
}

// Needs one pixel of exactly this colour; glyph edges blended with the background do not count, so
// the text looked for must have strokes with a solid core.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == asPainted(colour))
                return true;
    return false;
}

} // namespace

TEST(OrvikStyleBars, MenuItemsBackgroundMarksAndText)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QPalette pal = barsStyle()->standardPalette();
    const QColor plain = pal.color(QPalette::Window).lighter(103);
    const QColor highlight = barsStyle()->extendedColor(MenuItemHighlight, pal.color(QPalette::Dark));
    // In a 200 × 22 item: the check square 13 wide at (2, 5); the sub-menu
    // arrow 9 wide with its right edge 4 pixels in, at (188, 7); both mirror.
    const QRect checkLeft(2, 5, 13, 13), checkRight(185, 5, 13, 13);
    const QRect arrowRight(188, 7, 9, 9), arrowLeft(3, 7, 9, 9);
    struct Case {
        const char* name;
        QStyleOptionMenuItem::MenuItemType type;
        QStyle::State state;
        Qt::LayoutDirection direction;
        bool checked;
        bool selectedLook;
        // marked has to contain some drawing and clear has to be bare background; a null marked
        // means that the case draws no mark.
        QRect marked, clear;
    };
    const QStyle::State on = QStyle::State_Enabled;
    const QStyle::State picked = QStyle::State_Enabled | QStyle::State_Selected;
    // The highlight needs both Selected and Enabled: the disabled row carries State_Selected alone
    // and still expects the plain background.
    const Case cases[] = {
        {"plain", QStyleOptionMenuItem::Normal, on, Qt::LeftToRight, false, false, QRect(), checkLeft},
        {"selected", QStyleOptionMenuItem::Normal, picked, Qt::LeftToRight, false, true, QRect(), checkLeft},
        {"selected but disabled", QStyleOptionMenuItem::Normal, QStyle::State_Selected, Qt::LeftToRight, false, false, QRect(), checkLeft},
        {"checked", QStyleOptionMenuItem::Normal, on, Qt::LeftToRight, true, false, checkLeft, checkRight},
        {"checked, right to left", QStyleOptionMenuItem::Normal, on, Qt::RightToLeft, true, false, checkRight, checkLeft},
        {"sub-menu", QStyleOptionMenuItem::SubMenu, on, Qt::LeftToRight, false, false, arrowRight, arrowLeft},
        {"sub-menu, right to left", QStyleOptionMenuItem::SubMenu, on, Qt::RightToLeft, false, false, arrowLeft, arrowRight},
    };
    for (const Case& c : cases) {
        QStyleOptionMenuItem item;
        item.rect = QRect(0, 0, 200, 22);
        item.palette = pal;
        item.state = c.state;
        item.direction = c.direction;
        item.menuItemType = c.type;
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        item.checked = c.checked;
        const QImage image = painted(QSize(200, 22), [&](QPainter* p) { barsStyle()->drawControl(QStyle::CE_MenuItem, &item, p); });
        const QColor background = c.selectedLook ? highlight : plain;
        // Halfway along the top edge, clear of the check and arrow squares; these items have no
        // text, so only the background can be here.
        EXPECT_EQ(image.pixel(100, 1), asPainted(background)) << c.name;
        // marksIn is false for a null rectangle, so cases without a mark have to skip this check.
        if (!c.marked.isNull()) {
            EXPECT_TRUE(marksIn(image, c.marked, background)) << c.name;
        }
        EXPECT_FALSE(marksIn(image, c.clear, background)) << c.name;
    }

    // The text in ButtonText, or HighlightedText on a selected item, after the check column.
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 22);
    item.palette = pal;
    // Strong red and blue replace the palette's text colours, so each can be searched for without
    // confusing it with the background or the other one.
    item.palette.setColor(QPalette::ButtonText, QColor(250, 0, 0));
    item.palette.setColor(QPalette::HighlightedText, QColor(0, 0, 250));
    item.text = QStringLiteral("MMMM");
    const QRect textArea(17, 0, 100, 22);
    for (const bool selected : {false, true}) {
        item.state = selected ? picked : on;
        const QImage image = painted(QSize(200, 22), [&](QPainter* p) { barsStyle()->drawControl(QStyle::CE_MenuItem, &item, p); });
        EXPECT_EQ(hasColour(image, textArea, QColor(0, 0, 250)), selected);
        EXPECT_EQ(hasColour(image, textArea, QColor(250, 0, 0)), !selected);
        // Columns 0 to 15 stay bare because the item is unchecked: the text must not run into the
        // check column, which is kept even when empty.
        EXPECT_FALSE(marksIn(image, QRect(0, 0, 16, 22), selected ? highlight : plain)) << selected;
    }
}

TEST(OrvikStyleBars, ToolBarLinesByAreaAndPosition)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QPalette pal = barsStyle()->standardPalette();
    const QColor window = pal.color(QPalette::Window);
    // None means that the style leaves the pixel unpainted. It has no colour, so the probe loop
    // treats it separately and does not pass it to colourOf.
    enum Kind { None, Light, Corner, Dark, PaletteLight };
    const auto colourOf = [&](Kind kind) {
        switch (kind) {
        case Light:
            return window.lighter(104);
        case Corner:
            return mixColor(window, window.darker(178), 50);
        case Dark:
            return pal.color(QPalette::Dark);
        case PaletteLight:
            return pal.color(QPalette::Light);
        default:
            return QColor();
        }
    };
    struct Probe {
        QPoint at;
        Kind kind;
    };
    struct Case {
        Qt::ToolBarArea area;
        QStyleOptionToolBar::ToolBarPosition position;
        const char* shape;
        QSize size;
        std::vector<Probe> probes;
    };
    using P = QStyleOptionToolBar;
    // Horizontal bars are probed at x = 20 and vertical ones at y = 20, halfway along the lines.
    // With Top and Middle, Corner lies on the last row, 19; with Top and OnlyOne an extra Light
    // line takes row 19 and pushes Corner in to 18. Left and End do the same with columns 19 and
    // 18, while Right and OnlyOne do it from the other side, with Corner at 0 and Light at 1.
    const Case cases[] = {
        {Qt::TopToolBarArea, P::OnlyOne, "", {40, 20}, {{{20, 0}, Light}, {{20, 19}, Light}, {{20, 18}, Corner}, {{0, 10}, None}}},
        {Qt::TopToolBarArea, P::Middle, "", {40, 20}, {{{20, 0}, Light}, {{20, 19}, Corner}, {{20, 18}, None}}},
        {Qt::BottomToolBarArea, P::Beginning, "", {40, 20}, {{{20, 19}, Light}, {{20, 18}, Corner}, {{20, 0}, Light}, {{20, 1}, None}}},
        {Qt::BottomToolBarArea, P::End, "", {40, 20}, {{{20, 19}, Corner}, {{20, 0}, Corner}, {{20, 1}, Light}}},
        {Qt::LeftToolBarArea, P::Middle, "", {20, 40}, {{{0, 20}, Light}, {{19, 20}, Corner}, {{18, 20}, None}}},
        {Qt::LeftToolBarArea, P::End, "", {20, 40}, {{{0, 20}, Light}, {{18, 20}, Corner}, {{19, 20}, Light}}},
        {Qt::RightToolBarArea, P::OnlyOne, "", {20, 40}, {{{0, 20}, Corner}, {{1, 20}, Light}, {{19, 20}, None}}},
        {Qt::RightToolBarArea, P::Middle, "", {20, 40}, {{{0, 20}, Light}, {{19, 20}, Corner}, {{1, 20}, None}}},
        // A "ToolBar" shape: a dark and a light frame moved out at the area's sides.
        {Qt::TopToolBarArea, P::OnlyOne, "ToolBar", {40, 20},
         {{{20, 19}, Dark}, {{20, 0}, PaletteLight}, {{0, 10}, PaletteLight}, {{39, 10}, PaletteLight}, {{20, 10}, None}}},
        {Qt::TopToolBarArea, P::OnlyOne, "TopBar", {40, 20}, {{{20, 0}, None}, {{20, 19}, None}}},
    };
    for (const Case& c : cases) {
        QWidget bar;
        // The shape travels as a property of the widget and not in the option, so bar has to be
        // passed to drawControl as well.
        bar.setProperty("orvikShape", QString::fromLatin1(c.shape));
        QStyleOptionToolBar option;
        option.rect = QRect(QPoint(), c.size);
        option.palette = pal;
        option.state = QStyle::State_Enabled;
        option.toolBarArea = c.area;
        option.positionOfLine = c.position;
        option.lineWidth = 1;
        const QImage image = painted(c.size, [&](QPainter* p) { barsStyle()->drawControl(QStyle::CE_ToolBar, &option, p, &bar); });
        for (const Probe& probe : c.probes) {
            // Alpha 0 is stricter than a comparison with the window colour: it also fails when the
            // style fills the pixel with that very colour.
            if (probe.kind == None)
                EXPECT_EQ(qAlpha(image.pixel(probe.at)), 0) << c.area << " " << c.position << " " << c.shape << " " << probe.at.x() << "," << probe.at.y();
            else
                EXPECT_EQ(image.pixel(probe.at), asPainted(colourOf(probe.kind)))
                    << c.area << " " << c.position << " " << c.shape << " " << probe.at.x() << "," << probe.at.y();
        }
        // A line width of 0 switches off all the drawing, for the shaped bars too; the reference
        // is an image on which nothing was painted.
        option.lineWidth = 0;
        const QImage none = painted(c.size, [&](QPainter* p) { barsStyle()->drawControl(QStyle::CE_ToolBar, &option, p, &bar); });
        EXPECT_EQ(none, painted(c.size, [](QPainter*) {}));
    }
}
