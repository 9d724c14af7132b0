#include "StyleTestSupport.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"

#include <QPainter>
#include <QTabBar>
#include <QToolButton>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Orvik::Style;

namespace {


// Records the control elements a complex control hands on.
class RecordingStyle : public OrvikStyle {
public:
    struct Call {
        ControlElement element;
        State state;
        QRect rect;
    };
    mutable std::vector<Call> calls;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        calls.push_back({ce, opt->state, opt->rect});
        OrvikStyle::drawControl(ce, opt, p, w);
    }
};

} // namespace

TEST(OrvikStyleComplex, ScrollBarWithoutRangeIsDisabledButKeepsItsSlider)
{
    RecordingStyle style;
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 200, 15);
    bar.orientation = Qt::Horizontal;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_MouseOver;
    bar.subControls = QStyle::SC_All;
    bar.minimum = bar.maximum = 5;
    painted(QSize(200, 15), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ScrollBar, &bar, p); });
    bool slider = false;
    for (const auto& call : style.calls) {
        EXPECT_FALSE(call.state & QStyle::State_Enabled) << call.element;
        EXPECT_FALSE(call.state & QStyle::State_MouseOver) << call.element; // no part is active
        slider = slider || (call.element == QStyle::CE_ScrollBarSlider && call.rect == QRect(15, 0, 170, 15));
    }
    EXPECT_TRUE(slider);
}

TEST(OrvikStyleComplex, SpinBoxAtItsMaximumHasADeadUpButton)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 60, 20);
    spin.palette = style->standardPalette();
    spin.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    spin.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    spin.activeSubControls = QStyle::SC_SpinBoxUp;
    spin.stepEnabled = QAbstractSpinBox::StepDownEnabled;
    const QImage image = painted(QSize(60, 20), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_SpinBox, &spin, p); });
    const QColor face = spin.palette.color(QPalette::Shadow);
    // Up button columns 41 to 59, rows 0 to 9; away from its arrow.
    EXPECT_EQ(image.pixelColor(43, 2).rgb(), face.darker(120).rgb());
    EXPECT_EQ(image.pixelColor(43, 16).rgb(), face.rgb());
}

TEST(OrvikStyleComplex, OwnControls)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    const QColor midlight = style->standardPalette().color(QPalette::Active, QPalette::Midlight);

    StyleOptionLineDockFrame dock;
    dock.rect = QRect(0, 0, 30, 20);
    dock.palette = style->standardPalette();
    dock.dockArea = Qt::RightDockWidgetArea;
    QImage image = painted(QSize(30, 20), [&](QPainter* p) { style->drawComplexControl(CC_LineDockFrame, &dock, p); });
    EXPECT_EQ(image.pixelColor(15, 0), midlight);
    EXPECT_EQ(image.pixelColor(15, 19), midlight);
    EXPECT_EQ(qAlpha(image.pixel(0, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(29, 10)), 0);

    StyleOptionPanelHeader header;
    header.rect = QRect(0, 0, 120, 30);
    header.palette = style->standardPalette();
    header.headerHeight = 24;
    header.title = QStringLiteral("MMMMMMMM");
    header.titleMode = 0;
    const auto drawHeader = [&] {
        return painted(QSize(120, 30), [&](QPainter* p) { style->drawComplexControl(CC_PanelHeader, &header, p); });
    };
    const QImage untitled = drawHeader();
    header.titleMode = 1;
    EXPECT_NE(drawHeader(), untitled);
    header.titleMode = 0;
    EXPECT_EQ(drawHeader(), untitled);

    StyleOptionColorPair pair;
    pair.rect = QRect(0, 0, 70, 64);
    pair.foreground = QColor(200, 10, 10);
    pair.background = QColor(10, 10, 200);
    image = painted(QSize(70, 64), [&](QPainter* p) { style->drawComplexControl(CC_ColorPair, &pair, p); });
    EXPECT_EQ(image.pixelColor(20, 20), pair.foreground);
    EXPECT_EQ(image.pixelColor(50, 50), pair.background);
    image = painted(QSize(70, 64), [&](QPainter* p) { style->drawComplexControl(CC_ColorPairSmall, &pair, p); });
    EXPECT_EQ(image.pixelColor(10, 10), pair.foreground);
    EXPECT_EQ(image.pixelColor(28, 28), pair.background);

    // A plain complex option carries none of these records' members.
    QStyleOptionComplex plain;
    plain.rect = QRect(0, 0, 70, 64);
    image = painted(QSize(70, 64), [&](QPainter* p) { style->drawComplexControl(CC_ColorPair, &plain, p); });
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
}

namespace {

// A Modern style that records what reaches the classic painters beneath it.
class RecordingModern : public ModernStyle {
public:
    mutable std::vector<ControlElement> controls;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        controls.push_back(ce);
        ModernStyle::drawControl(ce, opt, p, w);
    }
};

} // namespace

TEST(OrvikStyleComplex, ModernScrollBarsReachTheClassicParts)
{
    RecordingModern style;
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 15, 200);
    bar.orientation = Qt::Vertical;
    bar.state = QStyle::State_Enabled;
    bar.subControls = QStyle::SC_All;
    bar.maximum = 100;
    bar.pageStep = 10;
    painted(QSize(15, 200), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ScrollBar, &bar, p); });
    EXPECT_NE(std::find(style.controls.begin(), style.controls.end(), QStyle::CE_ScrollBarSlider), style.controls.end());
}

TEST(OrvikStyleComplex, DenseTicksFallBackToThePageStep)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    QStyleOptionSlider slider;
    slider.rect = QRect(0, 0, 226, 40);
    slider.orientation = Qt::Horizontal;
    slider.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    slider.subControls = QStyle::SC_SliderTickmarks;
    slider.tickPosition = QSlider::TicksAbove;
    slider.minimum = 0;
    slider.maximum = 200; // one step is one pixel over the 200 available
    slider.singleStep = 1;
    slider.pageStep = 50;
    slider.tickInterval = 0;
    slider.palette = style->standardPalette();
    const QImage image = painted(QSize(226, 40), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &slider, p); });
    // Ticks at 0, 50, ... sit at x = value + 13; the longest at the maximum.
    int columns = 0;
    for (int x = 0; x < 226; ++x) {
        bool any = false;
        for (int y = 0; y < 40; ++y)
            any = any || qAlpha(image.pixel(x, y)) > 0;
        columns += any ? 1 : 0;
    }
    EXPECT_LE(columns, 5);
    EXPECT_GT(qAlpha(image.pixel(213, 12)), 0);
    EXPECT_EQ(qAlpha(image.pixel(13, 12)), 0); // the tick at the minimum has no length
}

TEST(OrvikStyleComplex, RaisedTextGlowsOnlyWhileEnabledAndHovered)
{
    const InstalledStyle installed("DarkStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    QToolButton button;
    button.setProperty("orvikShape", QStringLiteral("None"));
    button.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QStyleOptionToolButton tool;
    tool.rect = QRect(10, 10, 60, 20);
    tool.palette = style->standardPalette();
    tool.palette.setColor(QPalette::BrightText, QColor(0, 255, 0));
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    tool.text = QStringLiteral("Go");
    tool.font = QApplication::font();
    tool.subControls = QStyle::SC_ToolButton;
    const auto greenPixels = [&] {
        const QImage image = painted(QSize(80, 40), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, &button); });
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.alpha() > 0 && c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
            }
        return count;
    };
    tool.state = QStyle::State_Enabled;
    EXPECT_EQ(greenPixels(), 0);
    tool.state = QStyle::State_MouseOver;
    EXPECT_EQ(greenPixels(), 0);
    tool.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    EXPECT_GT(greenPixels(), 0);
}

TEST(OrvikStyleComplex, TabBarScrollButtonsLoseTheirFarEdges)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    QTabBar bar;
    QToolButton* scroll = new QToolButton(&bar);
    scroll->setArrowType(Qt::RightArrow);
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 20, 16); // wider than tall: right − 2, bottom − 1
    tool.palette = style->standardPalette();
    tool.state = QStyle::State_Enabled;
    const QImage image = painted(QSize(24, 20), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, scroll); });
    // The outline of (0, 0)–(17, 14) strokes one pixel beyond it.
    const QRgb midlight = tool.palette.color(QPalette::Active, QPalette::Midlight).rgb();
    EXPECT_EQ(image.pixel(18, 4), midlight);
    EXPECT_EQ(qAlpha(image.pixel(19, 4)), 0);
    EXPECT_EQ(image.pixel(4, 15), midlight);
    EXPECT_EQ(qAlpha(image.pixel(4, 16)), 0);
}
