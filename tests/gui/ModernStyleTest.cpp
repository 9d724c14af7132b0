/*
 * Asks the modern styles for numbers and rectangles instead of painting: pixel metrics, style
 * hints, sizes from contents, sub-control and sub-element rectangles, and the layout of a tab.
 * Some tests install a style at a given scale through InstalledStyle and query
 * QApplication::style(); others build a ModernDarkShadow directly. Much of the behaviour depends
 * on what comes with the query, so the same question is often asked with and without an option, or
 * again after a dynamic property was set on the widget.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleFamily.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Style;

TEST(ModernStyleMetrics, ScaledMetricsAtThreeScales)
{
    struct Case {
        double scale;
        int plain, mini, midi, big, sliderMin, sliderThickness;
    };
    // Most columns are not the first row times the scale: a plain extent of 12 becomes 13 at 1.2,
    // not 14. The slider thickness does follow the scale, with the fraction cut off: 15 * 1.5 =
    // 22.5 gives 22.
    const Case cases[] = {
        {1.0, 12, 10, 10, 14, 25, 15},
        {1.2, 13, 11, 11, 16, 31, 18},
        {1.5, 16, 13, 13, 19, 37, 22},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed("ModernDarkShadow", c.scale);
        QStyle* style = QApplication::style();
        // Stops here if the scale did not take effect, since every number below depends on it.
        ASSERT_DOUBLE_EQ(scale(), c.scale);
        QScrollBar bar;
        // One bar serves all shapes, so a null shape writes an empty string over the property and
        // the bar counts as plain again.
        const auto extent = [&](const char* shape) {
            bar.setProperty("orvikShape", shape ? QString::fromLatin1(shape) : QString());
            return style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
        };
        EXPECT_EQ(extent(nullptr), c.plain) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), c.plain) << c.scale;
        EXPECT_EQ(extent("ScrollMini"), c.mini) << c.scale;
        EXPECT_EQ(extent("ScrollMidi"), c.midi) << c.scale;
        EXPECT_EQ(extent("ScrollBig"), c.big) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin), c.sliderMin) << c.scale;
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness), c.sliderThickness) << c.scale;
        // The title bar keeps its 30 pixels at each of the three scales.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_TitleBarHeight), 30) << c.scale;
        // Without a tab option there is no shape to judge by, and the answer is -1; with a
        // TriangularNorth tab, further down, it is 6.
        EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace), -1);
    }
    ModernDarkShadow style;
    QWidget large;
    QFont font = large.font();
    // A font this large has a line spacing above 30, so the title bar height has to follow the
    // font of the widget instead of the fixed value.
    font.setPixelSize(60);
    large.setFont(font);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &large),
              large.fontMetrics().lineSpacing());
    QStyleOptionTab tab;
    tab.shape = QTabBar::TriangularNorth;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 6);
    QStyleOptionProgressBar progress;
    progress.rect = QRect(0, 0, 202, 10);
    // The answer depends on the option: a rectangle 202 wide gives 51, about a quarter of it, and
    // without an option the metric is a fixed 82.
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + 27), &progress), 51);
    EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + 27)), 82);
    EXPECT_GE(style.pixelMetric(QStyle::PM_SizeGripSize), 0);
}

TEST(ModernStyleMetrics, StyleHints)
{
    ModernDarkShadow style;
    QStyleOptionComboBox combo;
    combo.editable = true;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 0);
    combo.editable = false;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &combo), 1);
    // Without an option the style cannot know whether the combo box is editable, and it answers as
    // for an editable one.
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);

    QStyleHintReturnMask mask;
    mask.region = QRegion(1, 2, 3, 4);
    // The hint returns 1 in both calls, but without an option there is no rectangle to build a
    // mask from, so the region passed in has to stay as it was.
    EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, nullptr, nullptr, &mask), 1);
    EXPECT_EQ(mask.region, QRegion(1, 2, 3, 4));
    QStyleOptionComplex frame;
    frame.rect = QRect(0, 0, 100, 80);
    EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, &frame, nullptr, &mask), 1);
    EXPECT_EQ(mask.region, roundedMask(frame.rect));
    EXPECT_FALSE(mask.region.contains(QPoint(0, 0)));

    struct Row {
        QStyle::StyleHint hint;
        int value;
    };
    for (const Row& r :
         {Row{QStyle::SH_ToolButton_PopupDelay, 400}, Row{QStyle::SH_DialogButtonLayout, 2},
          Row{QStyle::SH_MessageBox_TextInteractionFlags, 5}, Row{QStyle::SH_FormLayoutFormAlignment, 33},
          Row{QStyle::SH_FormLayoutLabelAlignment, 2}, Row{QStyle::SH_MainWindow_SpaceBelowMenuBar, 0},
          Row{QStyle::SH_Slider_PageSetButtons, 1}, Row{QStyle::SH_FormLayoutWrapPolicy, 0}})
        EXPECT_EQ(style.styleHint(r.hint), r.value) << r.hint;

    // Hints outside the table are the common style's.
    QCommonStyle common;
    // Compared with a live QCommonStyle and not with fixed numbers, so the test holds whatever
    // values the Qt in use gives to these hints.
    for (const auto hint :
         {QStyle::SH_EtchDisabledText, QStyle::SH_DitherDisabledText, QStyle::SH_Menu_SubMenuPopupDelay,
          QStyle::SH_ItemView_ActivateItemOnSingleClick, QStyle::SH_Widget_Animation_Duration}) {
        EXPECT_EQ(style.styleHint(hint), common.styleHint(hint)) << hint;
    }
}

TEST(ModernStyleGeometry, SizesAndRectangles)
{
    // ModernStyle's own sizes; the shadow styles size push buttons their own way.
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();

    QPushButton left;
    left.setProperty("orvikShape", QStringLiteral("PushLeft"));
    QStyleOptionButton button;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 20), &left), QSize(76, 25));
    // The text is set on the widget, not on the option, so the style has to look at the button
    // itself. With text, contents 80 wide grow by 10 + 1 + 10 to 101.
    left.setText(QStringLiteral("Go"));
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(80, 20), &left).width(),
              80 + 10 + 1 + 10);

    QComboBox combo;
    QStyleOptionComboBox comboOpt;
    const QSize comboSize = style->sizeFromContents(QStyle::CT_ComboBox, &comboOpt, QSize(50, 14), &combo);
    EXPECT_EQ(comboSize.height(), 23);
    combo.setProperty("fixedWidthTwinCombo", true);
    // Only the difference is checked, so the test does not depend on the base width of the combo
    // box: the property adds 20 to it.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_ComboBox, &comboOpt, QSize(50, 14), &combo).width(),
              comboSize.width() + 20);

    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Separator;
    // The contents are 10 high, but a separator ignores that and takes 3.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(30, 10)).height(), 3);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Item");
    const QSize normal = style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(30, 10));
    item.menuItemType = QStyleOptionMenuItem::SubMenu;
    const QSize sub = style->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(30, 10));
    // A submenu item needs room for its arrow, and that room grows with the height of the item.
    // For an item 24 high it is (24 - 4) / 2 + 8 = 18.
    EXPECT_EQ(sub.width() - normal.width(), (normal.height() - 4) / 2 + 8);

    // flags holds the names of up to two properties to set on the bar, with nullptr for an unused
    // place. noDownBorder takes one pixel off the height of a horizontal bar, 12 to 11.
    struct Bar {
        Qt::Orientation orientation;
        const char* flags[2];
        QSize size;
    };
    for (const Bar& b : {Bar{Qt::Horizontal, {nullptr, nullptr}, QSize(25, 12)},
                         Bar{Qt::Horizontal, {"noDownBorder", nullptr}, QSize(25, 11)},
                         Bar{Qt::Vertical, {"noScrollLeftBorder", "noScrollRightBorder"}, QSize(10, 25)}}) {
        QScrollBar bar(b.orientation);
        for (const char* f : b.flags)
            if (f)
                bar.setProperty(f, true);
        QStyleOptionSlider opt;
        opt.orientation = b.orientation;
        // The contents size is invalid on purpose: the result has to come from the orientation and
        // the properties of the bar.
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_ScrollBar, &opt, QSize(), &bar), b.size);
    }

    // A scroll bar without range: the slider fills the groove; no arrow buttons.
    QStyleOptionSlider range;
    range.orientation = Qt::Vertical;
    range.rect = QRect(0, 0, 12, 200);
    range.state = QStyle::State_Enabled;
    range.minimum = range.maximum = 0;
    range.pageStep = 10;
    EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &range, QStyle::SC_ScrollBarSlider).height(), 200);
    EXPECT_FALSE(style->subControlRect(QStyle::CC_ScrollBar, &range, QStyle::SC_ScrollBarAddLine).isValid());
    EXPECT_FALSE(style->subControlRect(QStyle::CC_ScrollBar, &range, QStyle::SC_ScrollBarSubLine).isValid());
    // The same range in a disabled bar has no slider at all, so its rectangle is invalid.
    range.state = QStyle::State_None;
    EXPECT_FALSE(style->subControlRect(QStyle::CC_ScrollBar, &range, QStyle::SC_ScrollBarSlider).isValid());

    QSpinBox spin;
    QStyleOptionSpinBox spinOpt;
    spinOpt.rect = QRect(0, 0, 80, 23);
    spinOpt.frame = true;
    // Both buttons and the frame report the full rectangle as long as the SpinBoxDownArrow
    // property is not set.
    for (const auto sc : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown, QStyle::SC_SpinBoxFrame})
        EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spinOpt, sc, &spin), spinOpt.rect) << sc;
    // The edit field loses 2 pixels on either side, 80 - 4 = 76, and 2 in height, 23 - 2 = 21.
    EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spinOpt, QStyle::SC_SpinBoxEditField, &spin),
              QRect(2, 0, 76, 21));
    spin.setProperty("SpinBoxDownArrow", true);
    EXPECT_FALSE(style->subControlRect(QStyle::CC_SpinBox, &spinOpt, QStyle::SC_SpinBoxUp, &spin).isValid());
    // 79 is the right edge of a rectangle 80 wide as QRect counts it, so the button starts at 63.
    // Its width of 23 equals the height of the spin box.
    EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spinOpt, QStyle::SC_SpinBoxDown, &spin),
              QRect(79 - 16 - 2 + 2, 0, 23, 23));
}

TEST(ModernStyleGeometry, OwnSubElementsAndTabText)
{
    QStyleOptionComplex complex;
    for (const double s : {1.0, 2.0}) {
        const InstalledStyle installed("ModernDarkShadow", s);
        QStyle* style = QApplication::style();
        // This size is the same at both scales, while the rectangle checked next grows with the
        // scale: at 2.0 it is 4, 6 with a side of 78.
        EXPECT_EQ(style->subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 5), &complex).size(),
                  QSize(25, 22));
        EXPECT_EQ(style->subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 1), &complex),
                  QRect(int(2 * s), int(3 * s), int(39 * s), int(39 * s)));
        // Not a complex option: no rectangle.
        QStyleOption plain;
        EXPECT_FALSE(style->subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 1), &plain).isValid());
    }

    const InstalledStyle installed("ModernDarkShadow", 1.0);
    auto* style = qobject_cast<ModernStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QPixmap square(16, 16);
    square.fill(Qt::blue);
    QStyleOptionTab tab;
    // The tab starts at 30 and not at 0, so a position that forgets the left edge of the tab is
    // caught.
    tab.rect = QRect(30, 0, 120, 26);
    tab.icon = QIcon(square);
    tab.iconSize = QSize(16, 16);
    tab.state = QStyle::State_Enabled;
    QWidget parent;
    // The property that moves the icon is set on the parent and not on the tab bar, so the bar
    // needs one here. The parent also deletes it.
    QTabBar* bar = new QTabBar(&parent);
    for (const bool atLeft : {false, true}) {
        parent.setProperty("leftTabHeaderIcon", atLeft);
        QRect text;
        QRect icon;
        style->tabLayout(&tab, bar, &text, &icon);
        // The text starts 24 pixels into the tab in both cases; only the icon moves.
        EXPECT_EQ(text.left() - tab.rect.left(), 24) << atLeft;
        EXPECT_EQ(icon.size(), QSize(16, 16));
        // Without the property the icon is centred in the tab: the edges 30 and 149 have their
        // middle at 89, and half of the 16 pixel icon goes off that, which gives 81. With the
        // property it sits at 34.
        EXPECT_EQ(icon.left(), atLeft ? tab.rect.left() + 4 : (30 + 149) / 2 - 8) << atLeft;
    }
}
