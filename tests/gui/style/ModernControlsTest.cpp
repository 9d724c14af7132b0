/*
 * Paints Qt control elements through the installed "ModernStyle" and checks the result pixel by
 * pixel: button labels, scroll-bar parts, tabs, menu items, headers, combo labels and shaped
 * frames. Each test keeps an InstalledStyle alive for its whole body, fills a style option, and
 * lets paintedBy run drawControl on an image of the given size. Single pixels are then compared
 * with numbered role() colours or palette colours, and an alpha of zero stands for a pixel that
 * was left unpainted. Options and widget properties are changed between paintings, so the order of
 * the statements decides which case an image shows.
 */
#include "StyleProbe.h"

#include "gui/style/StyleDrawing.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

// Rows holding any painted pixel.
int inkedRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y))) {
                ++rows;
                // One painted pixel settles the row. Without the break the function would count
                // pixels instead of rows.
                break;
            }
    return rows;
}

} // namespace

TEST(ModernControls, ButtonLabelsAndScrollArrows)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    // Fetched after the installation, because a pointer taken earlier would name the style that
    // was current before it.
    QStyle* style = QApplication::style();
    // No arrow buttons on Modern scroll bars.
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 20, 20);
    for (const auto element : {QStyle::CE_ScrollBarAddLine, QStyle::CE_ScrollBarSubLine})
        EXPECT_EQ(inkedRows(paintedBy(20, 20, [&](QPainter* p) { style->drawControl(element, &bar, p); })), 0);

    // "PushWrapText" wraps a long label over several lines.
    QPushButton button;
    QStyleOptionButton label;
    label.rect = QRect(0, 0, 60, 80);
    label.palette = style->standardPalette();
    label.state = QStyle::State_Enabled;
    label.text = QStringLiteral("a label of many words");
    // Captures the label and the button by reference, so every call paints their present state.
    // The two calls below differ just in the button's property.
    const auto labelImage = [&] {
        return paintedBy(60, 80, [&](QPainter* p) { style->drawControl(QStyle::CE_PushButtonLabel, &label, p, &button); });
    };
    // Measured before the property is set, as the height of the unwrapped label. If it covers 10
    // rows, the wrapped label must cover at least 21, which two touching lines of the same height
    // would not reach.
    const int single = inkedRows(labelImage());
    button.setProperty("orvikShape", QStringLiteral("PushWrapText"));
    EXPECT_GT(inkedRows(labelImage()), 2 * single);

    // The label's 25 rows begin one above the button: a 10-pixel icon in a
    // 24-pixel button covers rows 6 to 15.
    QPixmap red(10, 10);
    red.fill(Qt::red);
    QStyleOptionButton icon;
    icon.rect = QRect(0, 0, 40, 24);
    // The spare 25 - 10 = 15 rows leave 7 above the icon after integer division. Counted from row
    // -1 this puts its top at row 6 and its last row at 15, so the probes at 5 and 16 catch a
    // shift by one in either direction.
    icon.icon = QIcon(red);
    icon.iconSize = QSize(10, 10);
    icon.state = QStyle::State_Enabled;
    const QImage iconImage = paintedBy(40, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_PushButtonLabel, &icon, p); });
    EXPECT_EQ(qAlpha(iconImage.pixel(20, 5)), 0);
    EXPECT_EQ(iconImage.pixel(20, 6), QColor(Qt::red).rgba());
    EXPECT_EQ(iconImage.pixel(20, 15), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(iconImage.pixel(20, 16)), 0);
}

TEST(ModernControls, NorthTabShapes)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    const auto shape = [&](const QStyleOptionTab& tab, const QWidget* widget = nullptr) {
        // The tabs below span columns 10 to 49 of the 60, which leaves ten clear columns on either
        // side where painting beyond the rectangle would show.
        return paintedBy(60, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p, widget); });
    };
    // A middle tab leaves its right border to the next tab; the last one draws it.
    const QImage middle = shape(northTab(QRect(10, 0, 40, 24), QStyleOptionTab::Middle, false));
    const QImage last = shape(northTab(QRect(10, 0, 40, 24), QStyleOptionTab::End, false));
    EXPECT_EQ(middle.pixel(10, 12), role(44));
    EXPECT_EQ(middle.pixel(49, 12), role(45));
    EXPECT_EQ(last.pixel(49, 12), role(44));
    EXPECT_EQ(qAlpha(middle.pixel(50, 12)), 0); // nothing outside its rectangle
    // Rounded top corners (radius scaled(4)), square bottom corners.
    EXPECT_EQ(qAlpha(middle.pixel(10, 0)), 0);
    // Column 10 is the tab's outermost column, so finding the line colour there proves that the
    // bottom corner is not rounded. The line lies on row 22, one above the last row of the 24.
    EXPECT_EQ(middle.pixel(10, 22), role(43)); // the bottom line, full width
    EXPECT_EQ(middle.pixel(30, 22), role(43));
    // Selected: filled with the active colour, its bottom line one pixel short.
    const QImage selected = shape(northTab(QRect(10, 0, 40, 24), QStyleOptionTab::Middle, true));
    EXPECT_EQ(selected.pixel(30, 12), role(70));
    // The same pixel holds the line colour 43 in the unselected tab. Here the fill has replaced
    // it.
    EXPECT_EQ(selected.pixel(30, 22), role(70));
    EXPECT_EQ(selected.pixel(10, 20), role(43)); // its side keeps the line colour
    // An "ActiveTabColor" that names no colour fills with black.
    QTabBar bar;
    bar.setProperty("ActiveTabColor", QStringLiteral("no such colour"));
    EXPECT_EQ(shape(northTab(QRect(10, 0, 40, 24), QStyleOptionTab::Middle, true), &bar).pixel(30, 12),
              QColor(Qt::black).rgba());
    // The same bar now carries a real QColor, which replaces the string and must be used as it is.
    // Both cases also show that the property takes precedence over role 70.
    bar.setProperty("ActiveTabColor", QColor(Qt::green));
    EXPECT_EQ(shape(northTab(QRect(10, 0, 40, 24), QStyleOptionTab::Middle, true), &bar).pixel(30, 12),
              QColor(Qt::green).rgba());
}

TEST(ModernControls, SelectedTabIsBoldAndElided)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    QTabBar bar;
    bar.setElideMode(Qt::ElideRight);
    bar.addTab(QStringLiteral("A rather long tab title that cannot fit"));
    QStyleOptionTab tab = northTab(QRect(0, 0, 80, 24), QStyleOptionTab::OnlyOneTab, false);
    tab.text = bar.tabText(0);
    // Isolates the label by painting the tab twice in the same state, once complete and once as
    // the bare shape. Pixels that differ belong to the text. Returns their count and the rightmost
    // column, which is -1 if nothing differs.
    const auto ink = [&](bool selected) {
        QStyleOptionTab copy = tab;
        copy.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        const QImage full = paintedBy(80, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTab, &copy, p, &bar); });
        const QImage plain =
            paintedBy(80, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &copy, p, &bar); });
        int count = 0;
        int right = -1;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                if (full.pixel(x, y) != plain.pixel(x, y)) {
                    ++count;
                    right = std::max(right, x);
                }
        return std::make_pair(count, right);
    };
    const QRect text = style->subElementRect(QStyle::SE_TabBarTabText, &tab, &bar);
    const auto [selectedInk, selectedRight] = ink(true);
    // Guards the next check: with no text painted the right edge would be -1 and would pass any
    // limit.
    EXPECT_GT(selectedInk, 0);
    EXPECT_LE(selectedRight, text.right()); // elided to the text rectangle
    QFont bold = bar.font();
    // Weight 75 is bold on the 0 to 99 scale of Qt 5. Bold glyphs are usually wider, so the title
    // has to be measured in this font.
    bold.setWeight(75);
    const QString elided =
        QFontMetrics(bold).elidedText(bar.tabText(0), Qt::ElideRight, text.width(), Qt::TextShowMnemonic);
    // U+2026 is the ellipsis that Qt puts in place of the text it cuts off. Finding it confirms
    // that the title really is too long for the rectangle, so the limit checked above is a
    // meaningful one.
    EXPECT_TRUE(elided.endsWith(QChar(0x2026)));
}

TEST(ModernControls, MenuSeparatorsShortcutsAndCheckedIcons)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 200, 20);
    item.palette = style->standardPalette();
    item.state = QStyle::State_Enabled;
    item.maxIconWidth = 16;
    const auto menu = [&](const QStyleOptionMenuItem& opt) {
        return paintedBy(200, 20, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &opt, p); });
    };
    // Separators: the line runs from the text to the margin, mirrored for
    // right-to-left.
    QStyleOptionMenuItem separator = item;
    separator.menuItemType = QStyleOptionMenuItem::Separator;
    separator.text = QStringLiteral("Group");
    const QImage ltr = menu(separator);
    // The middle row by integer division: (0 + 19) / 2 = 9.
    const int y = (0 + 19) / 2;
    EXPECT_EQ(ltr.pixel(190, y), role(102));
    EXPECT_NE(ltr.pixel(6, y), role(102));
    separator.direction = Qt::RightToLeft;
    const QImage rtl = menu(separator);
    EXPECT_EQ(rtl.pixel(6, y), role(102));
    EXPECT_NE(rtl.pixel(190, y), role(102));

    // The text after a tab is the shortcut, drawn right of the text rectangle.
    QStyleOptionMenuItem entry = item;
    entry.menuItemType = QStyleOptionMenuItem::Normal;
    entry.text = QStringLiteral("Open");
    entry.tabWidth = 60;
    // Painted with the same tabWidth as the next image, so that the shortcut is the sole
    // difference between the two.
    const QImage plain = menu(entry);
    entry.text = QStringLiteral("Open\tCtrl+O");
    const QImage withShortcut = menu(entry);
    // With the icon width of 16 the text starts at 3 + 16 = 19. Its width is 200 - 60 - 19 - 15 +
    // 1 = 107, so it ends at column 125 and the comparison covers columns 129 to 199. A change of
    // maxIconWidth or tabWidth above must be repeated in these two lines.
    const int xm = 3 + std::max(16, 14);
    const int textRight = xm + (200 - 60 - xm - 15 + 1) - 1;
    int differences = 0;
    for (int x = textRight + 4; x < 200; ++x)
        for (int row = 0; row < 20; ++row)
            differences += withShortcut.pixel(x, row) != plain.pixel(x, row);
    EXPECT_GT(differences, 0);

    // A checked entry with an icon sits on a framed square.
    QPixmap blue(8, 8); // smaller than the square, which shows around it
    blue.fill(Qt::blue);
    QStyleOptionMenuItem checked = item;
    checked.menuItemType = QStyleOptionMenuItem::Normal;
    checked.checkType = QStyleOptionMenuItem::NonExclusive;
    checked.checked = true;
    checked.icon = QIcon(blue);
    checked.rect = QRect(0, 0, 200, 24);
    const QImage square = paintedBy(200, 24, [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &checked, p); });
    const QColor window = checked.palette.color(QPalette::Window);
    const QColor c1 = installedStyle()->extendedColor(1, checked.palette.color(QPalette::Dark));
    EXPECT_EQ(square.pixel(1, 12), asPainted(mixColors(window, c1, 40))); // its frame, inset scaled(1)
}

TEST(ModernControls, ScrollPillHeadersComboLabelsAndFrames)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    QWidget scroll;
    QStyleOptionSlider slider;
    slider.rect = QRect(0, 0, 40, 12);
    slider.orientation = Qt::Horizontal;
    slider.state = QStyle::State_Enabled;
    for (const bool noDown : {false, true}) {
        // Set on the very widget that is passed to drawControl. In the 12-pixel height the pill
        // covers rows 1 to 10, or 1 to 11 when the property is true.
        scroll.setProperty("noDownBorder", noDown);
        const QImage pill =
            paintedBy(40, 12, [&](QPainter* p) { style->drawControl(QStyle::CE_ScrollBarSlider, &slider, p, &scroll); });
        EXPECT_EQ(qAlpha(pill.pixel(20, 0)), 0);
        EXPECT_EQ(pill.pixel(20, 1), role(58));
        EXPECT_EQ(pill.pixel(20, noDown ? 11 : 10), role(58)) << noDown;
        EXPECT_EQ(qAlpha(pill.pixel(1, 6)), 0); // two pixels in at the ends
        EXPECT_GT(qAlpha(pill.pixel(2, 6)), 0);
        EXPECT_EQ(pill.pixel(20, 5), role(117));
    }

    // Headers: a two-pixel border, or with the parent's "noDownBorder" a
    // bottom line and a right separator only.
    QWidget parent;
    // The style receives this child while the property is set on its parent, so the header must
    // look one level up. The parent owns the child and deletes it.
    auto* view = new QWidget(&parent);
    QStyleOptionHeader header;
    header.rect = QRect(0, 0, 50, 20);
    header.orientation = Qt::Horizontal;
    header.position = QStyleOptionHeader::OnlyOneSection;
    for (const bool flat : {false, true}) {
        parent.setProperty("noDownBorder", flat);
        const QImage section =
            paintedBy(50, 20, [&](QPainter* p) { style->drawControl(QStyle::CE_HeaderSection, &header, p, view); });
        // Role 64 is the fill, as the centre probe below shows. In the flat case it reaches the
        // top and left edges, where the framed case has role 48.
        EXPECT_EQ(section.pixel(25, 0), role(flat ? 64 : 48)) << flat;
        EXPECT_EQ(section.pixel(25, 1), role(flat ? 64 : 48)) << flat;
        EXPECT_EQ(section.pixel(25, 19), role(48)) << flat;
        EXPECT_EQ(section.pixel(49, 10), role(48)) << flat; // the right border or separator
        EXPECT_EQ(section.pixel(0, 10), role(flat ? 64 : 48)) << flat;
        EXPECT_EQ(section.pixel(25, 10), role(64)) << flat;
    }

    // Combo labels: nothing in 8 pixels or less; the placeholder in the
    // disabled WindowText colour even when disabled.
    QWidget combo;
    combo.setProperty("PlaceholderText", QStringLiteral("WWWW"));
    QStyleOptionComboBox box;
    box.rect = QRect(0, 0, 100, 22);
    box.palette = style->standardPalette();
    // Without State_Enabled the combo box counts as disabled.
    box.state = QStyle::State_None;
    box.editable = false;
    const QImage placeholder =
        paintedBy(100, 22, [&](QPainter* p) { style->drawControl(QStyle::CE_ComboBoxLabel, &box, p, &combo); });
    const QRgb dim = asPainted(box.palette.color(QPalette::Disabled, QPalette::WindowText));
    bool found = false;
    // Smoothed glyph edges blend with the background, so one pixel in the exact colour is enough.
    // Both loop conditions test the flag, which ends the search at the first match.
    for (int y = 0; y < 22 && !found; ++y)
        for (int x = 0; x < 100 && !found; ++x)
            found = placeholder.pixel(x, y) == dim;
    EXPECT_TRUE(found);
    box.rect = QRect(0, 0, 8, 22);
    // The text is set and the box enabled, so that the narrow rectangle is what keeps the label
    // from being drawn.
    box.currentText = QStringLiteral("W");
    box.state = QStyle::State_Enabled;
    EXPECT_EQ(inkedRows(paintedBy(8, 22, [&](QPainter* p) { style->drawControl(QStyle::CE_ComboBoxLabel, &box, p, &combo); })),
              0);

    // A Panel frame shaped "RoundedFill" is a rounded panel filled with Midlight.
    QFrame frameWidget;
    // The shape name is a property of the widget and not part of the option, so the frame widget
    // has to be passed to drawControl as well.
    frameWidget.setProperty("orvikShape", QStringLiteral("RoundedFill"));
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 40, 30);
    frame.palette = style->standardPalette();
    frame.frameShape = QFrame::Panel;
    frame.lineWidth = 1;
    frame.state = QStyle::State_Sunken;
    const QImage panel =
        paintedBy(40, 30, [&](QPainter* p) { style->drawControl(QStyle::CE_ShapedFrame, &frame, p, &frameWidget); });
    EXPECT_EQ(panel.pixel(20, 15), asPainted(frame.palette.color(QPalette::Midlight)));
    EXPECT_EQ(qAlpha(panel.pixel(0, 0)), 0); // rounded corner
}
