/*
 * Draws single control elements (scroll-bar handles, menu entries, tab shapes, combo labels,
 * panels and tab buttons) in the shadow styles and compares pixels or whole images. The options
 * are filled by hand, while dynamic properties on the widget passed along select the variants.
 * Positions are worked out from the options' rectangles and hold for the scale chosen when the
 * style is installed. Expected colours are read from the installed style or its palette, so that
 * style has to be in place before the option and the expectation are built.
 */
#include "StyleProbe.h"

#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleOptions.h"

#include <QComboBox>
#include <QMenu>
#include <QStyleOption>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

const char* const shadowStyles[] = {"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"};

// Any pixel that is not fully transparent counts as ink, so this suits elements painted without a
// background of their own. Both ends of the area are inclusive.
bool inkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)))
                return true;
    return false;
}

// Columns holding a pixel other than the background's.
bool marksIn(const QImage& image, int x1, int x2, QRgb background)
{
    // Scans the full height of columns x1 to x2, both included. It serves menu entries, whose
    // filled background would make a test on transparency useless.
    for (int y = 0; y < image.height(); ++y)
        for (int x = x1; x <= x2; ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// A plain, enabled entry without icon or check mark, which the tests then alter. The palette comes
// from the application's style, so an entry must not be built before the style is installed.
QStyleOptionMenuItem menuEntry(const QRect& rect, const QString& text)
{
    QStyleOptionMenuItem item;
    item.rect = rect;
    item.palette = QApplication::style()->standardPalette();
    item.state = QStyle::State_Enabled;
    item.text = text;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    item.font = QApplication::font();
    // Measured from the entry's own font, so that text widths agree with what is drawn.
    item.fontMetrics = QFontMetrics(item.font);
    return item;
}

} // namespace

TEST(ShadowControls, ScrollBarPillWithoutArrows)
{
    for (const char* name : shadowStyles) {
        const InstalledStyle installed(name, 1.0);
        QStyle* style = QApplication::style();
        // The arrow buttons leave the painter as it was.
        QStyleOptionSlider arrow;
        arrow.rect = QRect(0, 0, 20, 20);
        for (const auto element : {QStyle::CE_ScrollBarAddLine, QStyle::CE_ScrollBarSubLine}) {
            const QImage image = paintedBy(20, 20, [&](QPainter* p) {
                // Two unusual colours make a changed pen or brush visible. They are checked inside
                // the callback, while the painter is still active.
                p->setPen(Qt::red);
                p->setBrush(Qt::blue);
                style->drawControl(element, &arrow, p);
                EXPECT_EQ(p->pen().color(), QColor(Qt::red));
                EXPECT_EQ(p->brush().color(), QColor(Qt::blue));
            });
            EXPECT_FALSE(inkIn(image, image.rect())) << name;
        }
        // A horizontal slider of height 10: a pill framed on rows 1 and 8,
        // with "noDownBorder" on rows 1 and 9; lighter when hovered.
        struct Row {
            bool noDown, hovered;
            int bottom;
        };
        // The handle's rectangle ends at row 9. Normally the lower frame line is on row 8 and row
        // 9 stays empty; "noDownBorder" moves the line down to row 9.
        for (const Row row : {Row{false, false, 8}, Row{true, false, 9}, Row{false, true, 8}}) {
            QWidget bar;
            bar.setProperty("noDownBorder", row.noDown);
            QStyleOptionSlider slider;
            slider.rect = QRect(0, 0, 40, 10);
            slider.orientation = Qt::Horizontal;
            slider.palette = style->standardPalette();
            slider.state = QStyle::State_Enabled | (row.hovered ? QStyle::State_MouseOver : QStyle::State_None);
            // The image is two rows higher than the handle, so that row 10, just below the lower
            // "noDownBorder" line, exists and can be checked as empty.
            const QImage image = paintedBy(40, 12, [&](QPainter* p) { style->drawControl(QStyle::CE_ScrollBarSlider, &slider, p, &bar); });
            EXPECT_EQ(qAlpha(image.pixel(20, 0)), 0) << name;
            EXPECT_EQ(image.pixel(20, 1), role(58)) << name;
            EXPECT_EQ(image.pixel(20, row.bottom), role(58)) << name;
            EXPECT_EQ(qAlpha(image.pixel(20, row.bottom + 1)), 0) << name;
            const QColor fill = installedStyle()->extendedColor(117, QColor());
            // Row 5 lies inside the pill in all three cases. Hover lightens the fill by a tenth,
            // while the frame colour checked above stays the same.
            EXPECT_EQ(image.pixel(20, 5), asPainted(row.hovered ? fill.lighter(110) : fill)) << name;
        }
    }
}

TEST(ShadowControls, MenuSeparatorsCheckBoxesIconSquaresAndShortcuts)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    // Entries are filled with a slightly lightened window colour, not the plain one, so
    // comparisons with the background have to use this value.
    const QRgb background = asPainted(style->standardPalette().color(QPalette::Window).lighter(103));
    const QRgb line = role(102);

    // A separator with a text leaves the text's width free at the start
    // of the line's direction only for left-to-right menus.
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOptionMenuItem separator = menuEntry(QRect(0, 0, 100, 10), QStringLiteral("Ab"));
        separator.menuItemType = QStyleOptionMenuItem::Separator;
        separator.direction = dir;
        const QImage image = paintedBy(100, 10, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &separator, p); });
        const bool ltr = dir == Qt::LeftToRight;
        // Column 5 is under the text for left-to-right menus and therefore free, while a
        // right-to-left menu has its line there. Columns 94 and 96 show the reverse.
        EXPECT_EQ(image.pixel(5, 4) == line, !ltr);
        EXPECT_EQ(image.pixel(94, 4) == line, ltr);
        EXPECT_EQ(image.pixel(96, 4) == line, ltr);
        // The last three columns stay free in both directions: the left-to-right line ends at
        // column 96 of 0 to 99.
        EXPECT_EQ(image.pixel(97, 4), background);
    }

    // A checkable entry without an icon: the check mark drawn in a box of
    // side int(scaled(12) + 1), two scaled pixels from the left, hovered
    // while the entry is highlighted.
    for (const double factor : {1.0, 1.5}) {
        const InstalledStyle scaledStyle("ModernDarkShadow", factor);
        QStyle* current = QApplication::style();
        for (const bool selected : {false, true}) {
            QStyleOptionMenuItem check = menuEntry(QRect(0, 0, 120, 30), QString());
            check.palette = current->standardPalette();
            check.checkType = QStyleOptionMenuItem::NonExclusive;
            check.checked = true;
            if (selected)
                check.state |= QStyle::State_Selected;
            const QImage image = paintedBy(120, 30, [&](QPainter* p) { current->drawControl(QStyle::CE_MenuItem, &check, p); });
            // The expected image is built from the same style's primitive over a hand-filled
            // background. The whole images are then compared, so a wrong position, size or state
            // of the mark fails, as does a stray pixel.
            const QImage expected = paintedBy(120, 30, [&](QPainter* p) {
                const QColor back = check.palette.color(QPalette::Window).lighter(103);
                p->fillRect(check.rect, selected ? installedStyle()->extendedColor(2, QColor()) : back);
                QStyleOptionMenuItem box(check);
                // Factor 1.0 gives a side of 13 at (2, 8), and factor 1.5 a side of 19 at (3, 5).
                // In both cases the box is centred in the height of 30.
                const int side = int(12 * factor + 1);
                box.rect = QRect(int(2 * factor), int(14 - 6 * factor), side, side);
                if (selected)
                    box.state |= QStyle::State_MouseOver;
                current->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &box, p);
            });
            EXPECT_EQ(image, expected) << factor << selected;
        }
    }
    style = QApplication::style(); // the scaled styles replaced it

    // A checked entry with an icon gets a framed square only in a tool menu.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QColor window = style->standardPalette().color(QPalette::Window);
    const QColor c1 = installedStyle()->extendedColor(1, QColor());
    // The last two shapes are counter-examples: a menu with an empty shape or with "TopBar" must
    // leave both sampled points in the background colour.
    for (const char* shape : {"ToolType", "IconMenu", "", "TopBar"}) {
        QMenu menu;
        menu.setProperty("orvikShape", QString::fromLatin1(shape));
        QStyleOptionMenuItem entry = menuEntry(QRect(0, 0, 120, 24), QStringLiteral("Brush"));
        entry.icon = QIcon(red);
        entry.maxIconWidth = 24;
        entry.checkType = QStyleOptionMenuItem::NonExclusive;
        entry.checked = true;
        const QImage image = paintedBy(120, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &entry, p, &menu); });
        const bool tool = QByteArray(shape) == "ToolType" || QByteArray(shape) == "IconMenu";
        // Column 1 lies left of the icon and row 20 near the bottom of the entry, so the red
        // picture should not cover either point. The two mixes differ, which tells the square's
        // parts apart.
        EXPECT_EQ(image.pixel(1, 12), tool ? asPainted(mixColors(window, c1, 40)) : background) << shape;
        EXPECT_EQ(image.pixel(10, 20), tool ? asPainted(mixColors(window, c1, 85)) : background) << shape;
    }

    // The shortcut after the tab from four pixels past the text rectangle
    // (which ends at 200 - 40 - 17 - 15 = 128 + 17) to the right edge.
    QStyleOptionMenuItem shortcut = menuEntry(QRect(0, 0, 200, 20), QStringLiteral("Open\tCtrl+O"));
    // The entry reserves these 40 pixels at the right for shortcuts, which is the first amount
    // taken off the width of 200 in the sum above.
    shortcut.tabWidth = 40;
    const QImage withShortcut = paintedBy(200, 20, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &shortcut, p); });
    // Text must appear from column 17 and again from 149, with nothing from 80 to 148. Columns 61
    // to 79 are left unchecked, so the exact width of "Open" in the current font does not matter.
    EXPECT_TRUE(marksIn(withShortcut, 17, 60, background));
    EXPECT_FALSE(marksIn(withShortcut, 80, 148, background));
    EXPECT_TRUE(marksIn(withShortcut, 149, 199, background));

    // Mnemonics are underlined only when the style says so.
    const auto entryImage = [&](const QString& text) {
        QStyleOptionMenuItem item = menuEntry(QRect(0, 0, 120, 20), text);
        return paintedBy(120, 20, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &item, p); });
    };
    // Both answers of the style hint are accepted: with 0 the two images must be equal, otherwise
    // the underline must make them differ.
    EXPECT_EQ(entryImage(QStringLiteral("&Open")) == entryImage(QStringLiteral("Open")),
              style->styleHint(QStyle::SH_UnderlineShortcut) == 0);
}

TEST(ShadowControls, TabShapes)
{
    for (const char* name : shadowStyles) {
        const InstalledStyle installed(name, 1.0);
        QStyle* style = QApplication::style();
        const QRgb midlight = asPainted(style->standardPalette().color(QPalette::Active, QPalette::Midlight));
        QWidget parent;
        // The bar is a child of the widget because the style looks for some properties on the
        // parent; the parent also deletes it.
        auto* bar = new QTabBar(&parent);
        const auto shape = [&](const QStyleOptionTab& tab, const QWidget* w) {
            return paintedBy(60, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p, w); });
        };

        // A single tab takes the filled shape in colour 70, no page-side line.
        bar->addTab(QStringLiteral("One"));
        // This must run while the bar holds one tab, before the others are added. The filled shape
        // is expected although the tab is not selected.
        const QImage single = shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::OnlyOneTab, false), bar);
        EXPECT_EQ(single.pixel(30, 12), role(70)) << name;
        EXPECT_EQ(single.pixel(30, 22), midlight) << name;

        // The first tab's left side is square unless the parent says
        // "PrefTab" or "AllTabs".
        bar->addTab(QStringLiteral("Two"));
        bar->addTab(QStringLiteral("Three"));
        // With the middle of three tabs current, there is one tab on either side for the loop over
        // the indices further down.
        bar->setCurrentIndex(1);
        // The holder and its bar are new in each round, so a property from one case cannot reach
        // the next. The empty string stands for no property at all.
        for (const char* property : {"", "PrefTab", "AllTabs"}) {
            QWidget holder;
            auto* held = new QTabBar(&holder);
            held->addTab(QStringLiteral("A"));
            held->addTab(QStringLiteral("B"));
            // Makes the second tab current, so the first one lies to the left of it.
            held->setCurrentIndex(1);
            if (*property)
                holder.setProperty(property, true);
            const bool square = !*property;
            const QImage first = shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::Beginning, false), held);
            // A square corner carries the outline colour right up to pixel (0, 0), while a rounded
            // one leaves that pixel in another colour.
            EXPECT_EQ(first.pixel(0, 0) == midlight, square) << name << property;
            const QImage chosen = shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::Beginning, true), held);
            // The selected tab is judged by opacity instead of colour: a square corner is fully
            // opaque, a rounded one is not.
            EXPECT_EQ(qAlpha(chosen.pixel(0, 0)) == 255, square) << name << property;
        }

        // Without a tab bar a tab is neither first nor current: a first tab
        // looks like a middle one.
        QWidget plain;
        // No widget and a widget that is not a tab bar have to behave alike. The style cannot ask
        // either for its tabs, so the position in the option must make no difference.
        for (const QWidget* other : {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&plain)}) {
            for (const bool selected : {false, true})
                EXPECT_EQ(shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::Beginning, selected), other),
                          shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::Middle, selected), other))
                    << name << selected;
        }

        // "ActiveTabColor" fills the selected tab and its page-side line.
        for (const QColor& active : {QColor(), QColor(Qt::green)}) {
            // Setting an invalid QVariant removes a dynamic property, so the first round tests the
            // default colour and the second the green one.
            bar->setProperty("ActiveTabColor", active.isValid() ? QVariant(active) : QVariant());
            const QImage chosen = shape(northTab(QRect(0, 0, 60, 24), QStyleOptionTab::Middle, true), bar);
            const QRgb fill = active.isValid() ? active.rgba() : role(119);
            EXPECT_EQ(chosen.pixel(30, 12), fill) << name;
            EXPECT_EQ(chosen.pixel(30, 22), fill) << name;
        }

        // An unselected tab draws its rounded side away from the current
        // tab: right of it on the right, left of (or at) it on the left.
        bar->resize(300, 24);
        for (const int index : {0, 1, 2}) {
            // The rectangle comes from the bar's own layout, so each shape is drawn where that tab
            // really lies. The expected side depends on its place relative to the current tab.
            const QRect rect = bar->tabRect(index);
            const QStyleOptionTab tab = northTab(rect, QStyleOptionTab::Middle, false);
            const QImage image = paintedBy(300, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p, bar); });
            // Strictly greater, so the current tab itself counts as left: indices 0 and 1 have
            // their outline on the left edge and index 2 on the right.
            const bool right = index > bar->currentIndex();
            EXPECT_EQ(image.pixel(rect.right(), 12) == midlight, right) << name << index;
            EXPECT_EQ(image.pixel(rect.left(), 12) == midlight, !right) << name << index;
            EXPECT_EQ(image.pixel(rect.center().x(), 0), midlight) << name << index;
        }
    }
}

TEST(ShadowControls, ComboLabels)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QComboBox box;
    QStyleOptionComboBox combo;
    combo.palette = style->standardPalette();
    combo.state = QStyle::State_Enabled;
    combo.rect = QRect(0, 0, 120, 24);
    // The option is captured by reference, so each call draws with the text, rectangle and flags
    // set most recently.
    const auto label = [&] {
        return paintedBy(combo.rect.width(), 24, [&](QPainter* p) {
            // A red pen to start with shows that the placeholder's dimmed colour is set by the
            // style and not taken over from the painter.
            p->setPen(Qt::red);
            style->drawControl(QStyle::CE_ComboBoxLabel, &combo, p, &box);
        });
    };
    // A placeholder shows, dimmed, only for an empty current text.
    EXPECT_FALSE(inkIn(label(), QRect(0, 0, 120, 24)));
    // The property belongs to the widget, while the current text lives in the option and is still
    // empty here.
    box.setProperty("PlaceholderText", QStringLiteral("Pick"));
    const QImage placeholder = label();
    EXPECT_TRUE(inkIn(placeholder, QRect(0, 0, 120, 24)));
    const QRgb dimmed = asPainted(combo.palette.color(QPalette::Disabled, QPalette::WindowText));
    bool dimmedInk = false;
    // One exact match is enough, because antialiased letters consist largely of blended colours.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            dimmedInk |= placeholder.pixel(x, y) == dimmed;
    EXPECT_TRUE(dimmedInk);
    // An editable combo box, or an edit field of 8 pixels, shows no text.
    combo.currentText = QStringLiteral("Item");
    EXPECT_TRUE(inkIn(label(), QRect(0, 0, 120, 24)));
    // The text in the option stays "Item", so the missing ink is due to the editable flag alone.
    combo.editable = true;
    EXPECT_FALSE(inkIn(label(), QRect(0, 0, 120, 24)));
    combo.editable = false;
    combo.currentText = QStringLiteral("i"); // fits in 9 pixels
    bool seen8 = false, seen9 = false;
    // How much of the width goes to the arrow and margins is up to the style, so the loop tries
    // widths until the edit field is exactly 8 or 9 pixels wide, the two sides of the limit.
    for (int width = 8; width < 80; ++width) {
        combo.rect = QRect(0, 0, width, 24);
        const int field = style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField, &box).width();
        if (field == 8) {
            seen8 = true;
            EXPECT_FALSE(inkIn(label(), QRect(0, 0, width, 24))) << width;
        }
        if (field == 9) {
            seen9 = true;
            EXPECT_TRUE(inkIn(label(), QRect(0, 0, width, 24))) << width;
        }
    }
    // Without the two flags the loop could pass without having met either width.
    EXPECT_TRUE(seen8 && seen9);
}

TEST(ShadowControls, PanelsAndBeforeAfterTabs)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    const QPalette palette = style->standardPalette();
    // Pop-up panels filled by their properties.
    struct Fill {
        const char* property;
        QRgb colour;
    };
    // The same panel is drawn once without a property and once with each of two properties; the
    // inside changes while the top line stays the same.
    for (const Fill f : {Fill{"", asPainted(palette.color(QPalette::Base))},
                         Fill{"TXTpopup", role(125)},
                         Fill{"NewsWidgetsContainer", asPainted(palette.color(QPalette::Window))}}) {
        QWidget popup;
        popup.resize(50, 40);
        if (*f.property)
            popup.setProperty(f.property, true);
        QStyleOption plain;
        // initFrom copies the widget's palette into the option, so the style's palette has to be
        // assigned afterwards or it would be overwritten.
        plain.initFrom(&popup);
        plain.palette = palette;
        const QImage image = paintedBy(50, 40, [&](QPainter* p) { style->drawControl(CE_PopupFrame, &plain, p, &popup); });
        EXPECT_EQ(image.pixel(20, 20), f.colour) << f.property;
        EXPECT_EQ(image.pixel(20, 0), asPainted(palette.color(QPalette::Midlight))) << f.property;
    }
    // The tool-bar panel in colour 120.
    QWidget toolBar;
    toolBar.resize(100, 30);
    StyleOptionHandlePanel panel;
    panel.rect = QRect(0, 0, 100, 30);
    panel.palette = palette;
    const QImage bar = paintedBy(100, 30, [&](QPainter* p) { style->drawControl(CE_HandlePanel, &panel, p, &toolBar); });
    EXPECT_EQ(bar.pixel(50, 15), role(120));
    // The corner has the same colour as the middle, so the fill reaches the edge without a frame
    // or a rounding.
    EXPECT_EQ(bar.pixel(0, 0), role(120));

    // "After", checked: round top left corner, solid outline, no bottom
    // line; unchecked and not marked: only a bottom line.
    QWidget button;
    // The tab option below is given no palette, so the button carries the one that the expected
    // colours are taken from.
    button.setPalette(palette);
    button.setProperty("After", true);
    const QRgb base = asPainted(palette.color(QPalette::Base));
    const QRgb windowColour = asPainted(palette.color(QPalette::Window));
    const QRgb line = asPainted(palette.color(QPalette::Midlight));
    for (const bool checked : {true, false}) {
        StyleOptionViewTab tab;
        tab.rect = QRect(0, 0, 80, 24);
        tab.checked = checked;
        tab.enabled = true;
        const QImage image = paintedBy(80, 24, [&](QPainter* p) { style->drawControl(CE_StyledTabButton, &tab, p, &button); });
        // Column 78 lies just inside the right edge: base colour for a checked tab, window colour
        // for one that is not.
        EXPECT_EQ(image.pixel(78, 2), checked ? base : windowColour) << checked;
        // The window colour is expected in both cases, for the checked tab because its rounded
        // corner leaves this pixel out of the fill.
        EXPECT_EQ(image.pixel(0, 0), windowColour) << checked;
        // Row 23 is the last one. The checked tab keeps its fill down to it, so it runs into
        // whatever lies below, while the unchecked tab is closed off by the line.
        EXPECT_EQ(image.pixel(40, 23), checked ? base : line) << checked;
    }
}
