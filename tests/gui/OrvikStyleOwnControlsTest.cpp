#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QPainter>
#include <QSpacerItem>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::Style;

namespace {

OrvikStyle* ownControlsStyle()
{
    return static_cast<OrvikStyle*>(QApplication::style());
}

// A layout item of the main window as the separator painter sees it.
class SeparatedItem : public QSpacerItem, public MainWindowSeparatorItem {
public:
    SeparatedItem(const QRect& geometry, const QMargins& margins, bool empty = false)
        : QSpacerItem(0, 0), m_margins(margins), m_empty(empty)
    {
        setGeometry(geometry);
    }
    bool isEmpty() const override { return m_empty; }
    QMargins separatorMargins() const override { return m_margins; }

private:
    QMargins m_margins;
    bool m_empty;
};

} // namespace

TEST(OrvikStyleOwnControls, MainWindowSeparatorsFollowTheItemsAndTheirMargins)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QPalette pal = ownControlsStyle()->standardPalette();
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);
    // A row item with a left margin, a column item with a bottom margin, a
    // second column longer than the first row, an empty item and a layout
    // item that is not the window's.
    SeparatedItem row(QRect(QPoint(10, 2), QPoint(49, 7)), QMargins(1, 0, 0, 0));
    SeparatedItem column(QRect(QPoint(2, 10), QPoint(7, 49)), QMargins(0, 0, 0, 1));
    SeparatedItem first(QRect(QPoint(60, 10), QPoint(65, 29)), QMargins());
    SeparatedItem second(QRect(QPoint(60, 40), QPoint(65, 59)), QMargins());
    SeparatedItem empty(QRect(QPoint(10, 70), QPoint(49, 75)), QMargins(1, 1, 1, 1), true);
    QSpacerItem stranger(0, 0);
    stranger.setGeometry(QRect(QPoint(20, 20), QPoint(40, 40)));
    StyleOptionMainWindowSeparators option;
    option.rect = QRect(0, 0, 80, 80);
    option.palette = pal;
    option.firstRow = {&row};
    option.secondRow = {&empty, &stranger};
    option.firstColumn = {&column};
    option.secondColumn = {&first, &second};
    const QImage image = painted(QSize(80, 80), [&](QPainter* p) {
        ownControlsStyle()->drawComplexControl(CC_MainWindowSeparators, &option, p);
    });
    struct Probe {
        QPoint at;
        bool line;
    };
    const Probe probes[] = {
        {{30, 2}, true},   {{30, 7}, true},   {{10, 4}, true},  {{49, 4}, false}, // row: ends by margin
        {{2, 30}, true},   {{7, 30}, true},   {{4, 10}, false}, {{4, 49}, true},  // column: ends by margin
        {{60, 20}, true},  {{65, 20}, true},  {{60, 50}, true}, {{65, 50}, true}, // both of the longer list
        {{30, 70}, false}, {{10, 72}, false},                                     // empty item
        {{20, 30}, false}, {{30, 20}, false},                                     // not a window item
    };
    for (const Probe& probe : probes) {
        if (probe.line)
            EXPECT_EQ(image.pixelColor(probe.at), midlight) << probe.at.x() << "," << probe.at.y();
        else
            EXPECT_EQ(qAlpha(image.pixel(probe.at)), 0) << probe.at.x() << "," << probe.at.y();
    }

    // A plain complex option carries no lists.
    QStyleOptionComplex plain;
    plain.rect = option.rect;
    const QImage nothing = painted(QSize(80, 80), [&](QPainter* p) {
        ownControlsStyle()->drawComplexControl(CC_MainWindowSeparators, &plain, p);
    });
    EXPECT_EQ(qAlpha(nothing.pixel(30, 2)), 0);
}

TEST(OrvikStyleOwnControls, DualSliderHandlesAndMiddle)
{
    struct Case {
        const char* style;
        bool enabled, firstHovered, firstPressed, middleHovered, middlePressed;
        int fillLighter;   // the first handle's fill: Button lighter 120 or 105, then this
        int middleLighter; // the middle area's colour, lighter by this (100: unchanged)
        int shift;         // Modern styles move the first handle one pixel right
    };
    const Case cases[] = {
        {"OrvikStyle", true, false, false, false, false, 100, 100, 0},
        {"OrvikStyle", true, true, false, true, false, 110, 120, 0},
        {"DarkStyle", true, true, true, true, true, 120, 130, 0},
        {"MidStyle", false, true, true, false, false, 100, 100, 0},
        {"ModernStyle", true, false, false, false, false, 100, 100, 1},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed(c.style, 1.0);
        OrvikStyle* style = ownControlsStyle();
        StyleOptionDualSlider dual;
        dual.rect = QRect(0, 0, 100, 20);
        dual.palette = style->standardPalette();
        dual.state = c.enabled ? QStyle::State_Enabled : QStyle::State_None;
        dual.inset = 2; // rows 2 to 17
        dual.firstPosition = 20;
        dual.secondPosition = 70;
        dual.firstHandleOffset = 4;
        dual.secondHandleOffset = 4;
        dual.handleWidth = 9;
        dual.firstHovered = c.firstHovered;
        dual.firstPressed = c.firstPressed;
        dual.middleHovered = c.middleHovered;
        dual.middlePressed = c.middlePressed;
        // The classic drawing, also while a Modern style (which draws its own) is installed.
        const QImage image = painted(QSize(100, 20),
                                     [&](QPainter* p) { style->OrvikStyle::drawComplexControl(CC_DualSlider, &dual, p); });
        const QPalette& pal = dual.palette;
        const QColor frame = style->extendedColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid));
        const QColor fill = pal.color(QPalette::Button).lighter(c.enabled ? 120 : 105).lighter(c.fillLighter);
        const QColor middle = style->extendedColor(DualSliderMiddleArea, pal.color(QPalette::Dark)).lighter(c.middleLighter);
        // First handle from 20 − 4 (+ shift), nine wide; its grip lines at first + 2, 4 and 6.
        const int first = 16 + c.shift;
        EXPECT_EQ(image.pixel(first, 10), frame.rgb()) << c.style;
        EXPECT_EQ(image.pixel(first + 1, 10), fill.rgb()) << c.style;
        EXPECT_EQ(image.pixel(first + 7, 10), fill.rgb()) << c.style;
        EXPECT_EQ(image.pixel(first + 8, 10), frame.rgb()) << c.style;
        // Second handle from 70 − 4 + 1; the middle between the positions.
        EXPECT_EQ(image.pixel(67, 10), frame.rgb()) << c.style;
        EXPECT_EQ(image.pixel(68, 10), pal.color(QPalette::Button).lighter(c.enabled ? 120 : 105).rgb()) << c.style;
        EXPECT_EQ(image.pixel(45, 10), middle.rgb()) << c.style;
        // Nothing above or below the inset.
        EXPECT_EQ(qAlpha(image.pixel(45, 1)), 0) << c.style;
        EXPECT_EQ(qAlpha(image.pixel(45, 18)), 0) << c.style;
    }
}

TEST(OrvikStyleOwnControls, ColourSliderBarAndMarker)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    OrvikStyle* style = ownControlsStyle();
    QWidget slider;
    slider.resize(100, 30);
    StyleOptionColorSlider option;
    option.rect = slider.rect();
    option.palette = style->standardPalette();
    option.state = QStyle::State_Enabled;
    option.markerHalfSize = 5;
    option.barBrush = QBrush(QColor(250, 0, 0));
    const int ctl = style->pixelMetric(QStyle::PM_SliderControlThickness, &option, &slider);
    const int top = (30 - ctl) / 2;
    const int middle = top + ctl / 2;
    for (const int position : {10, 60}) {
        option.markerPosition = position;
        const QImage image = painted(QSize(100, 30), [&](QPainter* p) { style->drawComplexControl(CC_ColorSlider, &option, p, &slider); });
        // The bar from the half marker size in, outlined one pixel out on the left and top.
        EXPECT_EQ(image.pixelColor(5, top), QColor(250, 0, 0)) << position;
        EXPECT_EQ(image.pixelColor(4, middle), QColor(Qt::darkGray)) << position;
        EXPECT_EQ(image.pixelColor(50, top - 1), QColor(Qt::darkGray)) << position;
        EXPECT_EQ(qAlpha(image.pixel(2, middle)), 0) << position;
        // The white diamond centred at the marker position plus the half size,
        // its top one pixel above the outline.
        const int centreY = top - 2 + 5;
        EXPECT_EQ(image.pixelColor(position + 5, centreY), QColor(Qt::white)) << position;
        const int other = position == 10 ? 65 : 15;
        EXPECT_NE(image.pixelColor(other, centreY), QColor(Qt::white)) << position;
    }
    // Without a widget there is no rectangle to lay the bar out in.
    const QImage nothing = painted(QSize(100, 30), [&](QPainter* p) { style->drawComplexControl(CC_ColorSlider, &option, p); });
    EXPECT_EQ(qAlpha(nothing.pixel(50, middle)), 0);
}

// Painters copy options before changing them; a copy must still be found as
// the own record it copies.
TEST(OrvikStyleOwnControls, CopiedOwnRecordsKeepTheirType)
{
    StyleOptionIconButton button;
    button.on = true;
    const StyleOptionIconButton copy = button;
    ASSERT_NE(ownOption<StyleOptionIconButton>(&copy), nullptr);
    EXPECT_TRUE(ownOption<StyleOptionIconButton>(&copy)->on);

    StyleOptionPanelHeader header;
    header.version = 3;
    StyleOptionPanelHeader assigned;
    assigned = header;
    EXPECT_EQ(StyleOptionPanelHeader(header).version, 3);
    EXPECT_NE(ownOption<StyleOptionPanelHeader>(&assigned), nullptr);
}
