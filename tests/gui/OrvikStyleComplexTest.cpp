/*
 * Checks how the styles draw complex controls, in two ways. Some tests paint into an image and
 * probe pixels; others subclass the style, record the virtual calls that drawComplexControl makes
 * for its parts, and then examine the records. The recorders pass each call on to the base class,
 * so drawing proceeds as usual while it is observed. Both ways fill an option record by hand and
 * draw inside painted, and expected rectangles often come from the style's own subControlRect, so
 * that drawing and layout are held to the same geometry.
 */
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
    // State and rectangle are copied, since the option is only borrowed for the duration of the
    // call.
    struct Call {
        ControlElement element;
        State state;
        QRect rect;
    };
    // mutable because drawControl is const; entries stand in the order in which the controls were
    // begun.
    mutable std::vector<Call> calls;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        // Recorded before the base class draws, so a control drawn from inside another one is
        // listed after it.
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
    // Enabled and hovered on purpose: the loop below checks that the style takes both away from
    // the parts when there is no range.
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_MouseOver;
    bar.subControls = QStyle::SC_All;
    // Equal limits leave nothing to scroll; the value 5 itself plays no part.
    bar.minimum = bar.maximum = 5;
    painted(QSize(200, 15), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ScrollBar, &bar, p); });
    bool slider = false;
    for (const auto& call : style.calls) {
        EXPECT_FALSE(call.state & QStyle::State_Enabled) << call.element;
        EXPECT_FALSE(call.state & QStyle::State_MouseOver) << call.element; // no part is active
        // The buttons at the two ends take 15 pixels each, so the slider fills what is left, 200 -
        // 2 × 15 = 170 from x = 15. Without a range it covers the whole groove.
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
    // Only stepping down is allowed, as at the maximum. The up button must look dead even though
    // the pointer is on it, as activeSubControls says.
    spin.stepEnabled = QAbstractSpinBox::StepDownEnabled;
    const QImage image = painted(QSize(60, 20), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_SpinBox, &spin, p); });
    const QColor face = spin.palette.color(QPalette::Shadow);
    // Up button columns 41 to 59, rows 0 to 9; away from its arrow.
    EXPECT_EQ(image.pixelColor(43, 2).rgb(), face.darker(120).rgb());
    // The same column lower down lies in the down button, which can still step and keeps the plain
    // face colour.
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
    // In the right dock area the frame draws along the top and bottom rows and leaves the left and
    // right columns unpainted.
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
    // Takes header by reference, so a change of titleMode shows in the next drawing.
    const auto drawHeader = [&] {
        return painted(QSize(120, 30), [&](QPainter* p) { style->drawComplexControl(CC_PanelHeader, &header, p); });
    };
    const QImage untitled = drawHeader();
    header.titleMode = 1;
    EXPECT_NE(drawHeader(), untitled);
    // Going back to mode 0 must give the first image again, which shows that the difference came
    // from the mode and that drawing leaves no state behind.
    header.titleMode = 0;
    EXPECT_EQ(drawHeader(), untitled);

    StyleOptionColorPair pair;
    pair.rect = QRect(0, 0, 70, 64);
    pair.foreground = QColor(200, 10, 10);
    pair.background = QColor(10, 10, 200);
    image = painted(QSize(70, 64), [&](QPainter* p) { style->drawComplexControl(CC_ColorPair, &pair, p); });
    EXPECT_EQ(image.pixelColor(20, 20), pair.foreground);
    EXPECT_EQ(image.pixelColor(50, 50), pair.background);
    // The small form reads the same record in the same rectangle but is drawn more compactly, so
    // its background colour is already found at (28, 28).
    image = painted(QSize(70, 64), [&](QPainter* p) { style->drawComplexControl(CC_ColorPairSmall, &pair, p); });
    EXPECT_EQ(image.pixelColor(10, 10), pair.foreground);
    EXPECT_EQ(image.pixelColor(28, 28), pair.background);

    // A plain complex option carries none of these records' members.
    QStyleOptionComplex plain;
    plain.rect = QRect(0, 0, 70, 64);
    // The style has to recognise the kind of option before it reads foreground and background.
    // With a plain one it must leave the probed pixel unpainted and not read beyond the record.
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
    // With the minimum left at its default of 0 this gives a real range, so the bar is live and
    // has a slider to move.
    bar.maximum = 100;
    bar.pageStep = 10;
    painted(QSize(15, 200), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ScrollBar, &bar, p); });
    // Only the presence of the slider matters; its place among the recorded parts is left open.
    EXPECT_NE(std::find(style.controls.begin(), style.controls.end(), QStyle::CE_ScrollBarSlider), style.controls.end());
}

TEST(OrvikStyleComplex, DenseTicksFallBackToThePageStep)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    auto* style = static_cast<OrvikStyle*>(QApplication::style());
    QStyleOptionSlider slider;
    // 13 pixels at either end are not available to the values, so 226 - 26 = 200 pixels serve 200
    // values and the maximum sits at x = 213.
    slider.rect = QRect(0, 0, 226, 40);
    slider.orientation = Qt::Horizontal;
    slider.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    slider.subControls = QStyle::SC_SliderTickmarks;
    slider.tickPosition = QSlider::TicksAbove;
    slider.minimum = 0;
    slider.maximum = 200; // one step is one pixel over the 200 available
    slider.singleStep = 1;
    slider.pageStep = 50;
    // An interval of 0 leaves the spacing to the style. Single steps would put a tick on every
    // pixel, so it takes the page step: 0, 50, 100, 150 and 200.
    slider.tickInterval = 0;
    slider.palette = style->standardPalette();
    const QImage image = painted(QSize(226, 40), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &slider, p); });
    // Ticks at 0, 50, ... sit at x = value + 13; the longest at the maximum.
    int columns = 0;
    // Counts the columns with at least one painted pixel, whatever the height of the tick in them.
    for (int x = 0; x < 226; ++x) {
        bool any = false;
        for (int y = 0; y < 40; ++y)
            any = any || qAlpha(image.pixel(x, y)) > 0;
        columns += any ? 1 : 0;
    }
    // Five ticks at most, of which the one at the minimum may leave no trace; ticks at single
    // steps would fill about 200 columns.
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
    // Leaves 10 pixels free on all four sides of the 80 × 40 image, so a glow that reaches past
    // the button is still counted.
    tool.rect = QRect(10, 10, 60, 20);
    tool.palette = style->standardPalette();
    // A pure green that stands out from the other colours, so the glow can be counted by its hue.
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
                // Green must lead both red and blue by more than 40, which leaves out greys and
                // faint blends: (100, 150, 100) counts, (100, 140, 100) does not.
                count += c.alpha() > 0 && c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
            }
        return count;
    };
    tool.state = QStyle::State_Enabled;
    EXPECT_EQ(greenPixels(), 0);
    // Hover without Enabled; together with the state before it, this shows that neither flag is
    // enough alone.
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
    // The tab bar as parent is what marks this tool button as a scroll button. It also owns it, so
    // scroll must not be deleted separately.
    QToolButton* scroll = new QToolButton(&bar);
    scroll->setArrowType(Qt::RightArrow);
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 20, 16); // wider than tall: right − 2, bottom − 1
    tool.palette = style->standardPalette();
    tool.state = QStyle::State_Enabled;
    // The image is larger than the button by 4 pixels each way, so a stroke outside the button
    // would not be lost.
    const QImage image = painted(QSize(24, 20), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, scroll); });
    // The outline of (0, 0)–(17, 14) strokes one pixel beyond it.
    const QRgb midlight = tool.palette.color(QPalette::Active, QPalette::Midlight).rgb();
    // The button's last column is 19 and its last row 15. Shortened by 2 and 1 they become 17 and
    // 14, and the stroke lands one further, on 18 and 15; the pixels after it must stay clear.
    EXPECT_EQ(image.pixel(18, 4), midlight);
    EXPECT_EQ(qAlpha(image.pixel(19, 4)), 0);
    EXPECT_EQ(image.pixel(4, 15), midlight);
    EXPECT_EQ(qAlpha(image.pixel(4, 16)), 0);
}

namespace {

// Records the primitives, with the painter's clip, and the item texts a
// complex control hands on.
class PrimitiveRecorder : public OrvikStyle {
public:
    struct Primitive {
        PrimitiveElement element;
        QRect rect;
        State state;
        // Empty when the painter had no clipping. An empty region contains no point, so tests that
        // expect a point inside the clip also fail when no clip was set.
        QRegion clip;
    };
    struct Text {
        QRect rect;
        int flags;
        bool bold;
        QString text;
    };
    mutable std::vector<Primitive> primitives;
    mutable std::vector<Text> texts;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        // The clip is copied now, as the painter may change it again before the test looks at it.
        primitives.push_back({pe, opt->rect, opt->state, p->hasClipping() ? p->clipRegion() : QRegion()});
        OrvikStyle::drawPrimitive(pe, opt, p, w);
    }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        // 75 is the weight of QFont::Bold on the Qt 5 scale; the font is read from the painter
        // because the call does not carry one.
        texts.push_back({rect, flags, painter->font().weight() == 75, text});
        OrvikStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
    }
    // Returns the first match in drawing order, or nullptr. The pointer leads into the vector, so
    // further drawing with this recorder can invalidate it.
    const Primitive* find(PrimitiveElement pe) const
    {
        for (const Primitive& primitive : primitives)
            if (primitive.element == pe)
                return &primitive;
        return nullptr;
    }
};

} // namespace

TEST(OrvikStyleComplex, GroupBoxFrameLeavesRoomForTitleAndCheckBox)
{
    struct Case {
        bool text, check;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {true, false, Qt::LeftToRight}, {true, true, Qt::LeftToRight}, {true, true, Qt::RightToLeft}, {false, true, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        PrimitiveRecorder style;
        QStyleOptionGroupBox group;
        group.rect = QRect(0, 0, 160, 80);
        group.direction = c.direction;
        group.state = QStyle::State_Enabled;
        group.text = c.text ? QStringLiteral("Title") : QString();
        group.textAlignment = Qt::AlignLeft;
        group.lineWidth = 1;
        group.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (c.check)
            group.subControls |= QStyle::SC_GroupBoxCheckBox;
        // Asked for only after direction, text and sub-controls are set, since these decide where
        // the label and the check box lie.
        const QRect label = style.subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel);
        const QRect check = style.subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxCheckBox);
        painted(QSize(160, 80), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_GroupBox, &group, p); });
        const auto* frame = style.find(QStyle::PE_FrameGroupBox);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rect, style.subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxFrame));
        // The middle of the bottom edge has to remain drawable; only the part under the title is
        // cut out.
        EXPECT_TRUE(frame->clip.contains(QPoint(80, 79)));
        // Without a text there is no title to make room for, so the label's centre stays inside
        // the clip.
        EXPECT_EQ(frame->clip.contains(label.center()), !c.text);
        if (c.check && c.text) {
            // The gap takes the check box and 4 more pixels on its outer side.
            EXPECT_FALSE(frame->clip.contains(check.center()));
            // Outer is the left side when reading left to right and the right side otherwise. With
            // the check box starting at x = 9, for instance, column 5 is still cut out and column
            // 4 is drawn again.
            const int outer = c.direction == Qt::LeftToRight ? check.left() - 4 : check.right() + 4;
            const int beyond = c.direction == Qt::LeftToRight ? outer - 1 : outer + 1;
            EXPECT_FALSE(frame->clip.contains(QPoint(outer, check.center().y())));
            EXPECT_TRUE(frame->clip.contains(QPoint(beyond, check.center().y())));
        }
        const auto* box = style.find(QStyle::PE_IndicatorCheckBox);
        EXPECT_EQ(box != nullptr, c.check);
        if (box) {
            EXPECT_EQ(box->rect, check);
        }
        // The title in bold, centred horizontally, in its own rectangle.
        ASSERT_EQ(style.texts.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(style.texts[0].rect, label);
            EXPECT_TRUE(style.texts[0].bold);
            // The option asks for AlignLeft, yet the text is centred within the label's own
            // rectangle.
            EXPECT_TRUE(style.texts[0].flags & Qt::AlignHCenter);
            EXPECT_TRUE(style.texts[0].flags & Qt::TextShowMnemonic);
        }
    }
}

TEST(OrvikStyleComplex, ToolButtonMenuIndicators)
{
    const InstalledStyle installed("OrvikStyle", 1.0);
    const QStyle::State autoRaise = QStyle::State_Enabled | QStyle::State_AutoRaise | QStyle::State_Raised;
    struct Case {
        const char* shape;
        bool menuPart;                        // the button has a separate menu part
        QStyle::State state;
        QStyle::SubControls active;
        bool panel;                           // a panel behind the menu part
        bool arrow;
    };
    const Case cases[] = {
        {"ToolType", true, autoRaise, QStyle::SC_None, false, true},                          // auto-raise not hovered: flat
        {"ToolType", true, autoRaise | QStyle::State_MouseOver, QStyle::SC_None, true, true}, // hovered: raised
        {"ToolType", true, QStyle::State_Enabled, QStyle::SC_ToolButtonMenu, true, true},     // its menu part pressed
        {"ToolType", true, QStyle::State_Enabled, QStyle::SC_None, false, true},
        {"ToolButton", false, QStyle::State_Enabled, QStyle::SC_None, false, true},           // a corner mark
        {"None", false, QStyle::State_Enabled, QStyle::SC_None, false, false},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, as find would otherwise return a primitive from an
        // earlier one.
        PrimitiveRecorder style;
        QToolButton button;
        button.setProperty("orvikShape", QString::fromLatin1(c.shape));
        QStyleOptionToolButton tool;
        tool.rect = QRect(0, 0, 40, 30);
        tool.palette = style.standardPalette();
        tool.state = c.state;
        tool.activeSubControls = c.active;
        // The popup feature and the menu sub-control are set together, so that the option
        // describes a separate menu part consistently.
        tool.features = QStyleOptionToolButton::HasMenu | (c.menuPart ? QStyleOptionToolButton::MenuButtonPopup : QStyleOptionToolButton::None);
        tool.subControls = QStyle::SC_ToolButton | (c.menuPart ? QStyle::SC_ToolButtonMenu : QStyle::SC_None);
        tool.toolButtonStyle = Qt::ToolButtonIconOnly;
        painted(QSize(40, 30), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ToolButton, &tool, p, &button); });
        QRect expected;
        if (c.menuPart) {
            expected = style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButtonMenu, &button);
            bool panel = false;
            // The main part of the button may draw the same primitive, so the menu's panel is
            // recognised by its rectangle too.
            for (const auto& primitive : style.primitives)
                panel = panel || (primitive.element == QStyle::PE_PanelButtonTool && primitive.rect == expected);
            EXPECT_EQ(panel, c.panel) << c.shape << " " << int(c.state);
            // The arrow sits one pixel in from the left, top and right of the menu part but
            // reaches its bottom. Adjusted only now because the panel check needs the full
            // rectangle.
            expected.adjust(1, 1, -1, 0);
        } else {
            // Bottom right: from (right + 6 − indicator + 1, height + 6 − indicator) to (right, height − 1).
            const int indicator = style.pixelMetric(QStyle::PM_MenuButtonIndicator, &tool, &button);
            // 39 and 29 are the button's last column and row. If the indicator were 12, the mark
            // would run from (34, 24) to (39, 29), a 6 × 6 square in the corner.
            expected = QRect(QPoint(39 + 6 - indicator + 1, 30 + 6 - indicator), QPoint(39, 29));
        }
        const auto* arrow = style.find(QStyle::PE_IndicatorArrowDown);
        ASSERT_EQ(arrow != nullptr, c.arrow) << c.shape;
        if (arrow) {
            EXPECT_EQ(arrow->rect, expected) << c.shape << " " << int(c.state);
        }
    }
}
