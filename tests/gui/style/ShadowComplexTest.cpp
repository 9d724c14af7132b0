/*
 * Paints whole complex controls (spin box, combo box, scroll bar, slider and tool button) in the
 * shadow styles and checks chosen pixels against the style's numbered colours. A test first puts a
 * named style in place at a given scale, and then takes palette, pictures and rectangles from the
 * application's style, so the helpers that read it must run after that step. The scroll-bar test
 * also draws through a recording subclass, to see which state the handle receives on its way from
 * the complex control to the single element.
 */
#include "StyleProbe.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleOptions.h"

#include <QSpinBox>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Style;

namespace {

// Only the frame sub-control is requested, so no buttons are asked for. At 60 x 24, column 30 and
// row 12 lie in the middle of the field, where the tests sample it.
QStyleOptionSpinBox shadowSpin(QStyle::State state)
{
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 60, 24);
    // The palette belongs to whichever style is installed at the time of the call, so the option
    // has to be rebuilt after a change of style.
    spin.palette = QApplication::style()->standardPalette();
    spin.state = state;
    spin.subControls = QStyle::SC_SpinBoxFrame;
    return spin;
}

// Bounding box of the pixels of one colour.
QRect pixelsOf(const QImage& image, QRgb colour)
{
    // Uniting with a null rectangle gives the other one, so the box starts at the first match. If
    // the colour is absent it stays null, with width and height 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The solid colour of a drop-down arrow picture of the installed style,
// lightened by factor (100 leaves it).
QRgb comboArrowColour(const char* state, int factor)
{
    // For a style named ModernDarkShadow and the state "normal" this gives
    // ":/Styles/ModernDarkShadow/topbar/arrow_down-normal.svg".
    const QString file = QStringLiteral(":/Styles/") + QApplication::style()->objectName() +
                         QStringLiteral("/topbar/arrow_down-") + QLatin1String(state) +
                         QStringLiteral(".svg");
    const QImage picture = loadScaledPixmap(file, QSize(), 1.0).toImage();
    // Inside the triangle, a row below its flat top.
    return asPainted(picture.pixelColor(picture.width() / 2, 1).lighter(factor));
}

bool holdsColour(const QImage& image, const QRect& area, QRgb colour)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive bounds. The area has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// Records the state of each scroll-bar handle the style is asked to draw.
class ScrollHandleRecorder : public ModernDarkShadow {
public:
    // Recording works because the complex control draws its handle through this virtual method.
    // The state is stored before the base class draws, exactly as it was handed over.
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        if (ce == CE_ScrollBarSlider)
            handles.push_back(opt->state);
        // The qualified call reaches the base class directly; an unqualified one would call this
        // override again without end.
        ModernDarkShadow::drawControl(ce, opt, p, w);
    }
    // Mutable because drawControl is const. The vector is not cleared between drawings, so a fresh
    // recorder is needed for each count.
    mutable std::vector<QStyle::State> handles;
};

} // namespace

TEST(ShadowComplex, SpinBoxInnerShadowAndFrame)
{
    struct Variant {
        const char* name;
        double strength;
    };
    // Scale 1.0 keeps the fixed pixel positions below valid. The strengths fall from dark to mid
    // to light, and the shadow's darkening must fall in the same proportion.
    for (const Variant v : {Variant{"ModernDarkShadow", 0.2}, Variant{"ModernMidShadow", 0.1},
                            Variant{"ModernLightShadow", 0.05}}) {
        const InstalledStyle installed(v.name, 1.0);
        QStyle* style = QApplication::style();
        QWidget plain;
        QWidget boxed;
        boxed.setProperty("boxBorder", true);
        // Each call builds a new option, so no state carries over from one image to the next. The
        // widget is passed on because the style reads the "boxBorder" property from it.
        const auto draw = [&](QStyle::State state, const QWidget* w) {
            const QStyleOptionSpinBox spin = shadowSpin(state);
            return paintedBy(60, 24, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_SpinBox, &spin, p, w); });
        };
        // Idle: the top band darkened over the field colour in proportion
        // to the variant's strength; the inner field in colour 83.
        const QImage idle = draw(QStyle::State_Enabled, &plain);
        const QColor field = installedStyle()->extendedColor(125, QColor());
        // The share of brightness lost against the unshaded field: 0 means no shadow and 1 would
        // mean black. Dividing by the field's own value makes the three variants comparable.
        const double darkening = 1.0 - QColor(idle.pixel(30, 1)).valueF() / field.valueF();
        // With strength 0.2 the expected loss is 0.2 x 0.63 = 0.126, leaving the pixel at about 87
        // percent of the field's brightness. The tolerance of 0.08 applies to the ratio, so 0.11
        // to 0.142 passes.
        EXPECT_NEAR(darkening / v.strength, 0.63, 0.08) << v.name;
        EXPECT_EQ(idle.pixel(30, 12), role(83)) << v.name;
        EXPECT_EQ(idle.pixel(0, 12), role(86)) << v.name; // the shade is gone at the left edge
        // Hovered: no shadow, field 126 and a frame of one pixel in 115.
        const QImage hovered = draw(QStyle::State_Enabled | QStyle::State_MouseOver, &plain);
        EXPECT_EQ(hovered.pixel(30, 1), role(126)) << v.name;
        EXPECT_EQ(hovered.pixel(30, 12), role(126)) << v.name;
        EXPECT_EQ(hovered.pixel(30, 0), role(115)) << v.name;
        // Focused: the frame two pixels wide in 115. Focus alone does not
        // make the box active: the idle field keeps its shadow below the
        // wider frame; hovered as well, it has none.
        const QImage focused = draw(QStyle::State_Enabled | QStyle::State_HasFocus, &plain);
        EXPECT_EQ(focused.pixel(0, 12), role(115)) << v.name;
        EXPECT_EQ(focused.pixel(1, 12), role(115)) << v.name;
        // The second column tells the two frames apart: focus covers it and hover alone does not.
        EXPECT_NE(hovered.pixel(1, 12), role(115)) << v.name;
        // Sampled on row 2 instead of row 1, since the focus frame takes rows 0 and 1 and would
        // hide the shadow there.
        const double focusedDarkening = 1.0 - QColor(focused.pixel(30, 2)).valueF() / field.valueF();
        EXPECT_NEAR(focusedDarkening / v.strength, 0.63, 0.08) << v.name;
        EXPECT_EQ(focused.pixel(30, 12), role(83)) << v.name;
        const QImage focusedHovered =
            draw(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver, &plain);
        // Row 2 and the middle show the same colour here, which rules out any darkening towards
        // the top.
        EXPECT_EQ(focusedHovered.pixel(30, 2), role(126)) << v.name;
        EXPECT_EQ(focusedHovered.pixel(30, 12), role(126)) << v.name;
        // "boxBorder": a square frame and never a shadow.
        const QImage box = draw(QStyle::State_Enabled, &boxed);
        EXPECT_EQ(box.pixel(0, 12), role(86)) << v.name;
        // Row 1 is where the plain idle box shows its shadow, so finding the unshaded field colour
        // there proves the band is missing.
        EXPECT_EQ(box.pixel(30, 1), role(125)) << v.name;
        EXPECT_EQ(box.pixel(58, 12), role(125)) << v.name;
    }
}

TEST(ShadowComplex, ComboArrowPictureByStateLightenedOnlyInTheDarkStyle)
{
    struct Case {
        QStyle::State state;
        bool editable;
        const char* picture;
    };
    // Hover or a press selects the "checked" picture for a box that is not editable, while an
    // editable one keeps "normal" under the mouse. Without State_Enabled the result is "disabled",
    // even when hovered.
    const Case cases[] = {
        {QStyle::State_Enabled, false, "normal"},
        {QStyle::State_Enabled | QStyle::State_MouseOver, false, "checked"},
        {QStyle::State_Enabled | QStyle::State_Sunken, false, "checked"},
        {QStyle::State_Enabled | QStyle::State_MouseOver, true, "normal"},
        {QStyle::State_MouseOver, false, "disabled"},
        {QStyle::State_None, true, "disabled"},
    };
    struct Variant {
        const char* name;
        int factor;
    };
    // QColor::lighter(150) makes a colour half as bright again and 100 leaves it alone, so the mid
    // and light variants expect the picture's own colour.
    for (const Variant v : {Variant{"ModernDarkShadow", 150}, Variant{"ModernMidShadow", 100},
                            Variant{"ModernLightShadow", 100}}) {
        const InstalledStyle installed(v.name, 1.0);
        QStyle* style = QApplication::style();
        // Every picture at both factors: only the expected one may show.
        std::vector<QRgb> colours;
        // Three pictures at two factors give six candidates. They are read after the style is
        // installed, because the picture's path contains the style's name.
        for (const char* picture : {"normal", "checked", "disabled"})
            for (const int factor : {100, 150})
                colours.push_back(comboArrowColour(picture, factor));
        for (const Case& c : cases) {
            QStyleOptionComboBox combo;
            combo.rect = QRect(0, 0, 120, 24);
            combo.palette = style->standardPalette();
            combo.state = c.state;
            combo.editable = c.editable;
            combo.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxArrow;
            const QImage image = paintedBy(
                120, 24, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ComboBox, &combo, p); });
            // The picture (10 x 6 at scale 1) centred 4 pixels left of and
            // 1 below the arrow part's centre.
            const QRect a = style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow);
            // The fives and threes are half of 10 and 6, turning the shifted centre into a top
            // left corner. Searching only this rectangle keeps the frame's colours out of the
            // result.
            const QRect picture(qRound(a.x() + a.width() * 0.5 - 4 - 5),
                                qRound(a.y() + a.height() * 0.5 + 1 - 3), 10, 6);
            const QRgb expected = comboArrowColour(c.picture, v.factor);
            EXPECT_TRUE(holdsColour(image, picture, expected)) << v.name << ' ' << c.picture;
            // Candidates that happen to equal the expected colour are skipped, so two pictures
            // sharing a colour cause no false failure.
            for (const QRgb other : colours) {
                if (other != expected) {
                    EXPECT_FALSE(holdsColour(image, picture, other))
                        << v.name << ' ' << c.picture << ' ' << std::hex << other;
                }
            }
        }
    }
}

// A scroll bar with nothing to scroll draws its handle as a disabled bar does:
// the handle's rectangle of a disabled bar is empty, so only the groove shows.
TEST(ShadowComplex, ScrollBarWithAnEqualRangeDrawsItsHandleDisabled)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    struct Case {
        int maximum;
        bool enabled;
        bool handleActive;
        bool handleDrawn;
    };
    // The order matters, since the images are compared by index after the loop. The last case is
    // enabled, but its maximum of 0 equals the option's default minimum, so there is nothing to
    // scroll.
    const Case cases[] = {
        {100, true, false, true},
        {100, true, true, true},
        {100, false, true, false},
        {0, true, true, false},
    };
    std::vector<QImage> images;
    for (const Case& c : cases) {
        // A new recorder for each case starts with an empty list, so its size counts the handles
        // of this one drawing.
        ScrollHandleRecorder style;
        QStyleOptionSlider bar;
        bar.rect = QRect(0, 0, 120, 12);
        bar.palette = style.standardPalette();
        bar.state = QStyle::State_Horizontal | QStyle::State_MouseOver;
        if (c.enabled)
            bar.state |= QStyle::State_Enabled;
        bar.orientation = Qt::Horizontal;
        bar.maximum = c.maximum;
        bar.pageStep = 10;
        bar.subControls = QStyle::SC_ScrollBarSlider | QStyle::SC_ScrollBarGroove;
        // The whole bar is marked as hovered in all cases; this field alone says whether the mouse
        // is on the handle.
        bar.activeSubControls = c.handleActive ? QStyle::SC_ScrollBarSlider : QStyle::SC_None;
        // Kept for comparison, because the style has to change the state for the handle in a copy
        // and not in the option it was given.
        const QStyle::State before = bar.state;
        images.push_back(
            paintedBy(120, 12, [&](QPainter* p) { style.drawComplexControl(QStyle::CC_ScrollBar, &bar, p); }));
        // An assertion that ends the test, so handles[0] is not read from an empty vector and the
        // indices used after the loop exist.
        ASSERT_EQ(style.handles.size(), c.handleDrawn ? 1u : 0u) << c.maximum << ' ' << c.enabled;
        if (c.handleDrawn) {
            // Hover reaches the handle only while the handle is the active part.
            EXPECT_TRUE(style.handles[0] & QStyle::State_Enabled);
            EXPECT_EQ(bool(style.handles[0] & QStyle::State_MouseOver), c.handleActive);
        }
        EXPECT_EQ(bar.state, before); // the caller's option is left alone
    }
    // The first comparison shows that a drawn handle does change the image; without it, the
    // equality that follows could hold for bars that look alike anyway.
    EXPECT_NE(images[0], images[2]);
    EXPECT_EQ(images[3], images[2]);
}

TEST(ShadowComplex, SliderGrooveSplitsAtTheHandleCentre)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    for (const bool brushed : {false, true}) {
        StyleOptionGradientSlider slider;
        slider.rect = QRect(0, 0, 120, 20);
        slider.palette = style->standardPalette();
        slider.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        slider.orientation = Qt::Horizontal;
        slider.minimum = 0;
        slider.maximum = 100;
        slider.sliderPosition = slider.sliderValue = 50;
        slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        // A transparent brush leaves the groove in the style's two colours, while a visible one
        // replaces both sides alike.
        slider.grooveBrush = brushed ? QBrush(Qt::green) : QBrush(Qt::transparent);
        const QRect g = style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove);
        const QRect h = style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle);
        // The groove is a strip of height t centred in the slider's thickness. With a thickness of
        // 20 and t = 4, o would be 8 and the sampled row g.top() + 10.
        const int t = int(style->pixelMetric(PM_Custom28));
        const int o = (style->pixelMetric(QStyle::PM_SliderThickness) - t) / 2;
        const int mid = g.top() + o + t / 2;
        const QImage image = paintedBy(120, 20, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &slider, p); });
        const QRgb lower = brushed ? QColor(Qt::green).rgba() : role(89);
        const QRgb upper = brushed ? QColor(Qt::green).rgba() : role(128);
        // Sampling four pixels outside the handle on either side keeps its edge out of the result;
        // the split itself lies hidden beneath it.
        EXPECT_EQ(image.pixel(h.left() - 4, mid), lower) << brushed;
        EXPECT_EQ(image.pixel(h.right() + 4, mid), upper) << brushed;
        EXPECT_EQ(image.pixel(h.center().x(), h.center().y()), role(88)) << brushed;
    }
}

TEST(ShadowComplex, TabScrollArrowAndGlow)
{
    // The left scroll button of a tab bar: an arrow of int(scaled(4)) lines.
    for (const double factor : {1.0, 1.5}) {
        const InstalledStyle installed("ModernDarkShadow", factor);
        QStyle* style = QApplication::style();
        QTabBar tabs;
        auto* scroll = new QToolButton(&tabs);
        // The option below keeps its default arrow type, so the left direction can only reach the
        // style through the button passed as widget. The tab bar is its parent and deletes it.
        scroll->setArrowType(Qt::LeftArrow);
        QStyleOptionToolButton button;
        button.rect = QRect(0, 0, 30, 30);
        button.palette = style->standardPalette();
        button.state = QStyle::State_Enabled;
        const QImage image = paintedBy(30, 30, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &button, p, scroll); });
        // At factor 1.0 this is 4, an arrow 4 wide and 7 high; at 1.5 it is 6, giving 6 by 11.
        // Each line is two pixels longer than the one before, hence 2 * lines - 1.
        const int lines = int(4 * factor);
        const QRect arrow = pixelsOf(image, role(59));
        EXPECT_EQ(arrow.width(), lines) << factor;
        EXPECT_EQ(arrow.height(), 2 * lines - 1) << factor;
        // The tip on the left: its column holds one pixel.
        int tip = 0;
        // The comparison adds 1 for each matching pixel. One pixel in the leftmost column shows
        // that the arrow points left, which the bounding box alone could not tell.
        for (int y = 0; y < 30; ++y)
            tip += image.pixel(arrow.left(), y) == role(59);
        EXPECT_EQ(tip, 1) << factor;
    }

    // The glow of a text-only "None" button only while hovered and enabled.
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QToolButton glowing;
    glowing.setProperty("orvikShape", QStringLiteral("None"));
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 90, 40);
    tool.palette = style->standardPalette();
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    tool.text = QStringLiteral("Hi!");
    // The option is shared and only its state changes, so a difference between two images comes
    // from the state alone.
    const auto draw = [&](QStyle::State state) {
        tool.state = state;
        return paintedBy(90, 40, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, &glowing); });
    };
    EXPECT_NE(draw(QStyle::State_Enabled | QStyle::State_MouseOver), draw(QStyle::State_Enabled));
    // Hover must make no difference while the button is disabled.
    EXPECT_EQ(draw(QStyle::State_MouseOver), draw(QStyle::State_None));
}
