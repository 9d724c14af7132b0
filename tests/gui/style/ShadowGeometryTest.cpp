/*
 * Checks the sizes, sub-control rectangles and pixel metrics that the shadow styles report,
 * without painting anything. The first test installs one style at three scale factors and compares
 * its answers with a table of literal numbers per factor, while tabs are measured against the base
 * class instead. The second test stays at scale 1 and covers fixed metrics and a group box laid
 * out with no widget, where font heights are computed because they vary with the font.
 */
#include "StyleProbe.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StyleScaling.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvik::Style;

TEST(ShadowGeometry, SizesAtThreeScales)
{
    struct Button {
        const char* shape;
        bool noMargins;
        const char* text;
        int content;
        // Expected widths at factors 1, 1.5 and 2. For "OK" with content 60 at factor 1, 12 + 12 +
        // 60 and 10 of text room give 94. At 1.5 the sum 18 + 18 + 60 + 15 = 111 falls short of
        // the minimum 114, so 114 wins. With "NoMargins" the text room shrinks too: 1 + 1 + 200 +
        // 2 = 204.
        int width1, width15, width2;
    };
    // Width: max(left + right + content (+ text room), scaled(76)); sides
    // scaled(12), or scaled(1) for "NoMargins" and the "PushLeft"/"PushRight" side.
    const Button buttons[] = {
        {"", false, "OK", 20, 76, 114, 152},
        {"", false, "OK", 60, 94, 114, 152},
        {"", false, "OK", 200, 234, 251, 268},
        {"", true, "OK", 200, 204, 205, 208},
        {"PushLeft", false, "OK", 80, 103, 114, 152},
        {"PushLeft", false, "OK", 200, 223, 234, 246},
        {"PushRight", false, "OK", 200, 223, 234, 246},
        {"", false, "", 80, 104, 116, 152},
        {"", false, "", 200, 224, 236, 248},
    };
    struct Scale {
        double factor;
        int buttonHeight, spinWidth, spinHeight, tabCap, groupInset, sliderThickness;
    };
    // Fractions are dropped where a value is a plain multiple: an inset of 7 × 1.5 = 10.5 becomes
    // 10 and a thickness of 22.5 becomes 22. The button and spin box heights are not plain
    // multiples of the first row, so they cannot be derived that way.
    const Scale scales[] = {
        {1.0, 22, 80, 23, 200, 7, 15},
        {1.5, 32, 120, 33, 300, 10, 22},
        {2.0, 44, 160, 45, 400, 14, 30},
    };
    const ScaleTwoScreen screen;
    for (const Scale& sc : scales) {
        const InstalledStyle installed("ModernDarkShadow", sc.factor);
        // Ends the test if the factor did not take effect, since the numbers below hold only for
        // that factor.
        ASSERT_DOUBLE_EQ(scale(), sc.factor);
        // An unchecked cast, valid only because the style installed just above is the one named
        // here. The concrete type is needed for the qualified base class call in the tab check.
        auto* style = static_cast<ModernDarkShadow*>(installedStyle());
        for (const Button& b : buttons) {
            QPushButton button(QString::fromLatin1(b.text));
            button.setProperty("orvikShape", QString::fromLatin1(b.shape));
            if (b.noMargins)
                button.setProperty("NoMargins", true);
            // Left without text, so the text room can only come from the button itself: at factor
            // 1 and content 200 the rows with and without "OK" expect 234 and 224.
            QStyleOptionButton opt;
            const QSize size = style->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(b.content, 10), &button);
            const int expected = sc.factor == 1.0 ? b.width1 : sc.factor == 1.5 ? b.width15 : b.width2;
            EXPECT_EQ(size.width(), expected) << b.shape << " " << b.content << " at " << sc.factor;
            EXPECT_EQ(size.height(), sc.buttonHeight) << sc.factor;
        }
        QStyleOptionSpinBox spin;
        // The content size of 500 × 90 is deliberately far off; the result is fixed and ignores
        // it.
        EXPECT_EQ(style->sizeFromContents(QStyle::CT_SpinBox, &spin, QSize(500, 90), nullptr),
                  QSize(sc.spinWidth, sc.spinHeight))
            << sc.factor;
        // Tabs: the classic base size, capped in width only.
        QStyleOptionTab tab;
        tab.text = QStringLiteral("A tab");
        for (const int content : {150, 260, 450}) {
            // The qualified name bypasses the override and yields the uncapped size. Below the cap
            // both results must be equal; above it only the width may differ.
            const QSize base = style->OrvikStyle::sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(content, 20));
            const QSize capped = style->sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(content, 20));
            EXPECT_EQ(capped, QSize(std::min(base.width(), sc.tabCap), base.height())) << content << " at " << sc.factor;
        }
        // The group-box title: inset on both sides, flat or not.
        for (const bool flat : {false, true}) {
            QGroupBox box(QStringLiteral("Title"));
            QStyleOptionGroupBox group;
            // initFrom copies the widget's rectangle into the option, so the test's own rectangle
            // has to be set after it.
            group.initFrom(&box);
            group.rect = QRect(0, 0, 300, 100);
            group.text = box.title();
            group.textAlignment = Qt::AlignLeft;
            group.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            if (flat)
                group.features |= QStyleOptionFrame::Flat;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel, &box);
            EXPECT_EQ(label.left(), sc.groupInset) << flat << " at " << sc.factor;
            group.textAlignment = Qt::AlignRight;
            const QRect right = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel, &box);
            // A width of 300 puts the last column at 299, so at factor 1 the title must end at 299
            // − 7 = 292.
            EXPECT_EQ(right.right(), 299 - sc.groupInset) << flat << " at " << sc.factor;
        }
        EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness), sc.sliderThickness) << sc.factor;
    }
}

TEST(ShadowGeometry, MetricsTableAndGroupBoxWithoutWidget)
{
    const InstalledStyle installed("ModernLightShadow", 1.0);
    QStyle* style = QApplication::style();
    // Custom metrics are written as offsets from PM_CustomBase, so the pairs hold plain integers
    // that are cast back to the enum for the call.
    const std::pair<int, int> metrics[] = {
        {QStyle::PM_SplitterWidth, 0},          {QStyle::PM_TabBarTabShiftVertical, 0},
        {QStyle::PM_ToolBarSeparatorExtent, 0}, {QStyle::PM_MenuBarItemSpacing, 8},
        {QStyle::PM_TabBarTabShiftHorizontal, 11}, {QStyle::PM_ToolBarItemSpacing, 1},
        {QStyle::PM_CheckBoxLabelSpacing, 7},   {QStyle::PM_CustomBase + 1, 22},
        {QStyle::PM_CustomBase + 2, 0},         {QStyle::PM_CustomBase + 11, 0},
        {QStyle::PM_CustomBase + 8, 1},         {QStyle::PM_CustomBase + 24, 80},
        {QStyle::PM_CustomBase + 26, 20},
    };
    for (const auto& [metric, value] : metrics)
        EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(metric)), value) << metric;
    // Without a widget the option's font measures the title.
    QStyleOptionGroupBox group;
    // No initFrom here, so the option keeps its default font metrics, and those are what the label
    // height and the contents are compared with.
    group.rect = QRect(0, 0, 200, 80);
    group.text = QStringLiteral("Title");
    group.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel, nullptr);
    EXPECT_EQ(label.height(), group.fontMetrics.height());
    const QRect check = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxCheckBox, nullptr);
    EXPECT_EQ(check.width(), style->pixelMetric(QStyle::PM_IndicatorWidth));
    EXPECT_EQ(check.left(), 7);
    // The contents start below the title line, inside the frame width.
    const QRect contents = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxContents, nullptr);
    // The option starts at y = 0, so the top of the contents is simply the frame width plus one
    // line of the title font.
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_EQ(contents.top(), frame + group.fontMetrics.height());
}
