/*
 * Compares painted complex controls with expected pixels: spin-box frames, combo fills and arrows,
 * the slider track, and the glow and menu arrow of tool buttons. Each test installs a style, fills
 * an option, paints it onto a clear image and checks it against palette roles, a second painting
 * or a separate calculation. The glow tests share a chain of helpers: glowButton() supplies the
 * option, glowLetters() paints its text where the button would, and windowAlpha() works out the
 * expected glow from those letters.
 */
#include "StyleProbe.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik::Style;

namespace {

QImage spinFrame(bool focus, const QWidget* widget)
{
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 60, 24);
    spin.palette = QApplication::style()->standardPalette();
    spin.state = QStyle::State_Enabled | (focus ? QStyle::State_HasFocus : QStyle::State_None);
    // Just the frame is asked for, so that no buttons cover the sampled pixels.
    spin.subControls = QStyle::SC_SpinBoxFrame;
    return paintedBy(60, 24, [&](QPainter* p) { QApplication::style()->drawComplexControl(QStyle::CC_SpinBox, &spin, p, widget); });
}

// The text image the glow measures from: the button's text where the
// button draws it (no widget: centred, bottom raised by (g + 1) / 2).
QImage glowLetters(const QStyleOptionToolButton& tool, int g)
{
    QImage text(tool.rect.size(), QImage::Format_ARGB32);
    text.fill(0);
    QPainter painter(&text);
    painter.setFont(tool.font);
    // The text is centred in a rectangle shortened at the bottom, which lifts it by about half
    // that amount. With g = 5 the height is 40 - 3 = 37, with g = 10 it is 40 - 5 = 35. This must
    // stay in step with the button's own text position, or the glow would be measured from the
    // wrong place.
    QApplication::style()->drawItemText(&painter, QRect(0, 0, tool.rect.width(), tool.rect.height() - (g + 1) / 2),
                                        Qt::AlignCenter, tool.palette, true, tool.text, QPalette::ButtonText);
    return text;
}

// The glow's alpha at every pixel by a search over the whole window.
int windowAlpha(const QImage& letters, int x, int y, int g)
{
    // Alpha above 20 makes a pixel part of a letter, and letters get no glow of their own. Fainter
    // edge pixels count as background.
    if (qAlpha(letters.pixel(x, y)) > 20)
        return 0;
    // The start value lies far above the limit, so a pixel with no letter in its window ends up
    // with no glow. Distances stay squared until the end.
    int d = 1000000;
    for (int j = std::max(0, y - g); j <= std::min(letters.height() - 1, y + g); ++j)
        for (int i = std::max(0, x - g); i <= std::min(letters.width() - 1, x + g); ++i)
            if (qAlpha(letters.pixel(i, j)) > 20)
                d = std::min(d, (i - x) * (i - x) + (j - y) * (j - y));
    // The glow ends before distance g + 1, so a window of g pixels each way misses nothing. The
    // window's corners reach further than that, up to a squared distance of 50 against a limit of
    // 36 for g = 5, and are cut off here.
    const int limit = (g + 1) * (g + 1);
    if (d < 1 || d >= limit)
        return 0;
    const float q = std::sqrt(float(d) / float(limit));
    // k is 1 halfway to the limit and falls to 0 at both ends, so the glow is a ring around the
    // letters. With g = 5, a squared distance of 9 gives q = 0.5 and alpha 128, while 1 gives q =
    // 1/6, k = 1/3 and alpha 14.
    const float k = 1.0f - 2.0f * std::fabs(0.5f - q);
    return qRound(k * k * 128.0f);
}

QStyleOptionToolButton glowButton()
{
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 90, 40);
    tool.palette = QApplication::style()->standardPalette();
    tool.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    tool.text = QStringLiteral("Hi!");
    QFont font = tool.font;
    // A size in pixels keeps the letters independent of the screen's resolution.
    font.setPixelSize(18);
    tool.font = font;
    return tool;
}

} // namespace

TEST(ModernComplex, SpinBoxFrames)
{
    struct Case {
        double scale;
        bool focus, box;
        int row0, row1; // roles; 0 for transparent
        bool roundCorner;
    };
    // Focus gives role 115 on both rows at either scale. Without focus the second row shows the
    // inner role 83, except for the rounded frame at scale 2, whose line covers both rows.
    const Case cases[] = {
        {1.0, true, false, 115, 115, true},  {1.0, true, true, 115, 115, false}, {2.0, true, true, 115, 115, false},
        {1.0, false, true, 90, 83, false},   {2.0, false, true, 90, 83, false},  {1.0, false, false, 90, 83, true},
        {2.0, false, false, 90, 90, true},
    };
    const ScaleTwoScreen screen;
    for (const Case& c : cases) {
        const InstalledStyle installed("ModernStyle", c.scale);
        QWidget spin;
        // The style reads the square-frame choice from this property on the widget, so the widget
        // has to be passed along with the option.
        spin.setProperty("boxBorder", c.box);
        const QImage frame = spinFrame(c.focus, &spin);
        // Column 30 is the middle of the top edge, away from the corners that are checked
        // separately.
        EXPECT_EQ(frame.pixel(30, 0), role(c.row0)) << c.scale << c.focus << c.box;
        EXPECT_EQ(frame.pixel(30, 1), role(c.row1)) << c.scale << c.focus << c.box;
        // A square frame covers its corner pixel; a rounded one leaves it (nearly) clear.
        if (c.roundCorner)
            EXPECT_LT(qAlpha(frame.pixel(0, 0)), 64) << c.scale << c.focus << c.box;
        else
            EXPECT_GT(qAlpha(frame.pixel(0, 0)), 128) << c.scale << c.focus << c.box;
    }
}

TEST(ModernComplex, ComboFillsAndArrowsByState)
{
    struct Case {
        const char* style;
        bool editable, enabled, hovered;
        int fill; // role, or 0 for the palette's Window
        const char* arrow;
        int lightening;
    };
    // Hovering changes the look only while the combo is enabled: the third ModernStyle case and
    // the disabled one both keep the Window fill. An editable combo has a fill of its own and
    // keeps the normal arrow even under the mouse.
    const Case cases[] = {
        {"ModernStyle", false, true, true, 70, "checked", 100},
        {"ModernStyle", true, true, true, 83, "normal", 100},
        {"ModernStyle", false, true, false, 0, "normal", 100},
        {"ModernStyle", false, false, true, 0, "disabled", 100},
        {"ModernGray", false, true, true, 70, "checked", 150},
        {"ModernGray", false, false, false, 0, "disabled", 150},
    };
    for (const Case& c : cases) {
        const InstalledStyle installed(c.style, 1.0);
        QStyle* style = QApplication::style();
        QStyleOptionComboBox combo;
        combo.rect = QRect(0, 0, 100, 24);
        combo.palette = style->standardPalette();
        combo.editable = c.editable;
        combo.state = (c.enabled ? QStyle::State_Enabled : QStyle::State_None) |
                      (c.hovered ? QStyle::State_MouseOver : QStyle::State_None);
        combo.subControls = QStyle::SC_All;
        const QImage image = paintedBy(100, 24, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ComboBox, &combo, p); });
        const QColor fill = c.fill ? installedStyle()->extendedColor(c.fill, QColor()) : combo.palette.color(QPalette::Window);
        EXPECT_EQ(image.pixel(20, 12), asPainted(fill)) << c.style << " " << c.arrow;
        // The arrow: the state's picture, lightened in ModernGray only.
        const QRect a = style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow);
        // The picture's place is derived from the arrow rectangle and kept as a fraction, because
        // rounding it would shift the blended edge pixels and break the exact comparison below.
        const QPointF centre(a.x() + a.width() * 0.5 - 3, a.y() + a.height() * 0.5 + 1);
        const QImage expected = paintedBy(100, 24, [&](QPainter* p) {
            // The fill goes under the expected arrow too, as its soft edges blend with what lies
            // beneath.
            p->fillRect(QRect(0, 0, 100, 24), fill);
            ModernStyle::drawLightenedPixmap(p,
                                             QStringLiteral(":/Styles/%1/components/arrow_down-%2.svg")
                                                 .arg(QLatin1String(c.style), QLatin1String(c.arrow)),
                                             centre, c.lightening);
        });
        // Five by five pixels around the centre are compared, which leaves out borders and the
        // rest of the frame. ASSERT stops at the first difference instead of reporting up to 25 of
        // them.
        for (int y = int(centre.y()) - 2; y <= int(centre.y()) + 2; ++y)
            for (int x = int(centre.x()) - 2; x <= int(centre.x()) + 2; ++x)
                ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << c.style << " " << c.arrow << " " << x << "," << y;
    }
}

TEST(ModernComplex, SliderTrackAndGrooveBrush)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    StyleOptionGradientSlider slider;
    slider.rect = QRect(0, 0, 120, 15);
    slider.orientation = Qt::Horizontal;
    slider.minimum = 0;
    slider.maximum = 100;
    // Half of the range puts the handle in the middle, with a stretch of track visible on both
    // sides.
    slider.sliderPosition = slider.sliderValue = 50;
    slider.state = QStyle::State_Enabled;
    slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect g = style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove);
    const QRect hd = style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle);
    const int c = hd.left() + hd.width() / 2;
    struct Case {
        QBrush groove;
        QRgb left, right;
    };
    // A transparent groove brush means the style's own two colours, one on each side of the
    // handle. A brush with a colour covers both sides alike.
    const Case cases[] = {
        {QBrush(Qt::transparent), role(89), asPainted(installedStyle()->extendedColor(64, QColor()).darker(120))},
        {QBrush(Qt::red), QColor(Qt::red).rgba(), QColor(Qt::red).rgba()},
    };
    for (const Case& k : cases) {
        slider.grooveBrush = k.groove;
        const QImage image = paintedBy(120, 15, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &slider, p); });
        // Five rows thick at offset 5, split at the handle's centre.
        for (const int y : {5, 9}) {
            EXPECT_EQ(image.pixel(g.left() + 1, y), k.left);
            EXPECT_EQ(image.pixel(g.right() - 1, y), k.right);
        }
        // Rows 4 and 10 must stay clear, which with the rows above fixes the track at 5 to 9,
        // centred in the height of 15.
        EXPECT_EQ(qAlpha(image.pixel(g.left() + 1, 4)), 0);
        EXPECT_EQ(qAlpha(image.pixel(g.left() + 1, 10)), 0);
        // Guards the left probe: it has to lie before the handle, or it would measure the handle's
        // colour.
        EXPECT_LT(g.left() + 1, c - hd.width() / 2);
    }
    // A version-1 option has no groove brush to read: the style's colours.
    QStyleOptionSlider plain(slider);
    plain.version = 1;
    const QImage image = paintedBy(120, 15, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &plain, p); });
    EXPECT_EQ(image.pixel(g.left() + 1, 7), role(89));
}

TEST(ModernComplex, TextGlowAlphaAtEveryPixel)
{
    const ScaleTwoScreen screen;
    for (const double factor : {1.0, 2.0}) {
        const InstalledStyle installed("ModernDarkShadow", factor);
        auto* style = static_cast<ModernStyle*>(installedStyle());
        const QStyleOptionToolButton tool = glowButton();
        // The glow's reach grows with the scale, 5 pixels at 1.0 and 10 at 2.0, while the button
        // stays 90 by 40.
        const int g = qRound(5 * factor);
        const QImage glow = style->textGlow(&tool, nullptr);
        const QImage letters = glowLetters(tool, g);
        const QRgb base = style->extendedColor(112, QColor()).rgb() & 0xffffff;
        int mismatches = 0;
        for (int y = 0; y < glow.height(); ++y)
            for (int x = 0; x < glow.width(); ++x) {
                const int alpha = windowAlpha(letters, x, y, g);
                // The colour's own alpha is masked off and the computed one put into the top byte.
                // Where there is no glow the whole pixel has to be 0, colour included.
                const QRgb expected = alpha ? (base | QRgb(alpha) << 24) : 0;
                // Counting gives one failure with a total instead of up to 3600 separate ones.
                mismatches += glow.pixel(x, y) != expected;
            }
        EXPECT_EQ(mismatches, 0) << factor;
        // The fixed distances below are worked out for a reach of 5, so they hold at scale 1 only.
        if (factor != 1.0)
            continue;
        // 128 three pixels left of the leftmost letter column, 0 on it and at six.
        int left = glow.width();
        int row = -1;
        for (int y = 0; y < letters.height(); ++y)
            for (int x = 0; x < letters.width(); ++x)
                if (qAlpha(letters.pixel(x, y)) > 20 && x < left) {
                    left = x;
                    row = y;
                }
        // The probes reach six columns to the left, so this must stop the test before a negative
        // column is read.
        ASSERT_GE(left, 6);
        // No letter pixel lies further left, so the nearest one is exactly three away: 9 of 36 is
        // the peak. Six away gives 36, which is the limit itself and therefore 0.
        EXPECT_EQ(qAlpha(glow.pixel(left - 3, row)), 128);
        EXPECT_EQ(qAlpha(glow.pixel(left - 6, row)), 0);
        EXPECT_EQ(qAlpha(glow.pixel(left, row)), 0);
    }
}

TEST(ModernComplex, ShapedToolButtonsGlowOnlyWhenHovered)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QToolButton button;
    button.setProperty("orvikShape", QStringLiteral("None"));
    button.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStyleOptionToolButton tool = glowButton();
    const auto draw = [&](QStyle::State state) {
        // Only the state changes between the two drawings; option, widget and style stay the same,
        // so a difference comes from the hover.
        tool.state = state;
        return paintedBy(90, 40, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, &button); });
    };
    const QImage hovered = draw(QStyle::State_Enabled | QStyle::State_MouseOver);
    const QImage idle = draw(QStyle::State_Enabled);
    const QImage letters = glowLetters(tool, 5);
    int glowPixels = 0;
    int textDifferences = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 90; ++x) {
            // Just the nearly solid cores of the letters are compared, as the glow may show
            // through their soft edges. The other branch counts pixels that are clear when idle
            // and painted when hovered.
            if (qAlpha(letters.pixel(x, y)) > 250)
                textDifferences += hovered.pixel(x, y) != idle.pixel(x, y);
            else if (qAlpha(idle.pixel(x, y)) == 0 && qAlpha(hovered.pixel(x, y)) > 0)
                ++glowPixels;
        }
    EXPECT_GT(glowPixels, 50);
    EXPECT_EQ(textDifferences, 0); // raised text in the same place with and without hover
    // The idle text stands where the glow's letters were measured.
    int idleInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 90; ++x)
            idleInk += qAlpha(letters.pixel(x, y)) > 250 && qAlpha(idle.pixel(x, y)) > 250;
    // Solid letter pixels found in both pictures show that the idle button raises its text as
    // well, although it draws no glow.
    EXPECT_GT(idleInk, 20);
}

TEST(ModernComplex, MenuArrowByShape)
{
    const InstalledStyle installed("ModernStyle", 1.0);
    QStyle* style = QApplication::style();
    for (const char* shape : {"ToolButton", "None"}) {
        QToolButton button;
        button.setProperty("orvikShape", QString::fromLatin1(shape));
        // The option has neither text nor an icon, so the menu flag set below is the one thing
        // that can make the two pictures differ.
        QStyleOptionToolButton tool;
        tool.rect = QRect(0, 0, 40, 40);
        tool.palette = style->standardPalette();
        tool.state = QStyle::State_Enabled;
        tool.toolButtonStyle = Qt::ToolButtonIconOnly;
        tool.subControls = QStyle::SC_ToolButton;
        const QImage without = paintedBy(40, 40, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, &button); });
        tool.features |= QStyleOptionToolButton::HasMenu;
        const QImage with = paintedBy(40, 40, [&](QPainter* p) { style->drawComplexControl(QStyle::CC_ToolButton, &tool, p, &button); });
        int changed = 0;
        // The search covers the lower right quarter, where the arrow is expected. The shape None
        // must leave it unchanged in spite of the flag.
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x)
                changed += with.pixel(x, y) != without.pixel(x, y);
        if (QLatin1String(shape) == QLatin1String("None"))
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GT(changed, 0);
    }
}
