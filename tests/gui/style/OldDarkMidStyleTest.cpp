/*
 * Pins down the skin-based old slider and the dark and mid variants by comparing metrics, palettes
 * and single pixels. The slider tests build an option without any widget, let the style draw it
 * into an image and then search that image for exact skin colours. Where a position is expected,
 * it comes from the style's own sub-control rectangle, so drawing and geometry are checked against
 * each other. The variants are compared with a freshly built classic style instead of fixed
 * values.
 */
#include "../StyleTestSupport.h"

#include "gui/style/StyleFamily.h"

#include <QApplication>
#include <QSlider>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <memory>

using Orvik::Style::DarkStyle;
using Orvik::Style::MidStyle;
using Orvik::Style::OrvikOldStyle;
using Orvik::Style::OrvikStyle;

namespace {

// The skin's groove colours and the handle's body (see the bundle script).
const QRgb kSkinBlue = qRgb(58, 120, 200);
const QRgb kSkinGrey = qRgb(150, 150, 150);
const QRgb kHandleBody = qRgb(225, 225, 225);

// The slider is 120 pixels long and 30 across in either orientation, and the value runs from 0 to
// 100. Expected lengths in the tests follow from this 120.
QStyleOptionSlider oldSlider(Qt::Orientation orientation, int value, QSlider::TickPosition ticks)
{
    QStyleOptionSlider opt;
    opt.rect = orientation == Qt::Horizontal ? QRect(0, 0, 120, 30) : QRect(0, 0, 30, 120);
    opt.orientation = orientation;
    opt.minimum = 0;
    opt.maximum = 100;
    opt.sliderPosition = opt.sliderValue = value;
    opt.tickPosition = ticks;
    opt.tickInterval = 10;
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    // The state flag has to agree with the orientation field, because a style may read either one.
    opt.state = QStyle::State_Enabled |
                (orientation == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None);
    opt.palette = QApplication::palette();
    return opt;
}

// Leftmost column holding the colour, -1 when absent.
int firstColumnOf(const QImage& image, QRgb colour)
{
    // Columns form the outer loop, so the first hit is the leftmost one. Equality is exact, so a
    // pixel blended at an antialiased edge does not count.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == colour)
                return x;
    return -1;
}

} // namespace

TEST(OldStyle, SliderMetricsComeFromTheSkinImages)
{
    OrvikOldStyle style;
    const QStyleOptionSlider horizontal = oldSlider(Qt::Horizontal, 0, QSlider::NoTicks);
    const QStyleOptionSlider vertical = oldSlider(Qt::Vertical, 0, QSlider::NoTicks);
    // Without an option there is no rectangle to measure, and the tick offset and available space
    // are expected as 0. With one, the handle is taken off the length: 120 - 11 = 109 in both
    // orientations.
    const struct {
        QStyle::PixelMetric metric;
        const QStyleOption* option;
        int expected;
    } cases[] = {
        {QStyle::PM_SliderThickness, nullptr, 18},
        {QStyle::PM_SliderControlThickness, nullptr, 18},
        {QStyle::PM_SliderLength, nullptr, 11},
        {QStyle::PM_SliderTickmarkOffset, nullptr, 0},
        {QStyle::PM_SliderSpaceAvailable, nullptr, 0},
        {QStyle::PM_SliderSpaceAvailable, &horizontal, 120 - 11},
        {QStyle::PM_SliderSpaceAvailable, &vertical, 120 - 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(style.pixelMetric(c.metric, c.option), c.expected) << c.metric;
    // Given a slider option, the tick offset is the base style's answer for that same option; the
    // 0 above belongs to the null option.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderTickmarkOffset, &horizontal),
              style.baseStyle()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &horizontal));

    // Cross size: thickness plus the tick offset on each side that has ticks.
    const int offset = style.pixelMetric(QStyle::PM_SliderTickmarkOffset, &horizontal);
    QStyleOptionSlider both = oldSlider(Qt::Horizontal, 0, QSlider::TicksBothSides);
    // The length of 84 is kept while the incoming cross size of 5 is replaced. Ticks on both sides
    // add the offset twice.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &both, QSize(84, 5)), QSize(84, 18 + 2 * offset));
    // For a vertical slider the width is the cross size, and ticks on one side add the offset
    // once.
    QStyleOptionSlider left = oldSlider(Qt::Vertical, 0, QSlider::TicksLeft);
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &left, QSize(5, 84)), QSize(18 + offset, 84));
    // A bare QStyleOption carries no orientation or tick position, so the contents size has to
    // come back unchanged.
    QStyleOption plain;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_Slider, &plain, QSize(7, 9)), QSize(7, 9));
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
}

TEST(OldStyle, HorizontalSliderDrawsBlueOnlyLeftOfTheHandle)
{
    OrvikOldStyle style;
    const struct {
        int value;
        bool blue;
    } cases[] = {{0, false}, {60, true}, {100, true}};
    for (const auto& c : cases) {
        const QStyleOptionSlider opt = oldSlider(Qt::Horizontal, c.value, QSlider::NoTicks);
        // Asking the style for the handle lets the expected column move with the value.
        const QRect handle = style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle);
        const QImage image = painted(
            opt.rect.size(), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_Slider, &opt, p); });
        EXPECT_EQ(firstColumnOf(image, kSkinBlue) >= 0, c.blue) << c.value;
        // The body colour begins one column inside the handle rectangle, so the first column must
        // hold something else.
        EXPECT_EQ(firstColumnOf(image, kHandleBody), handle.left() + 1) << c.value;
        // At 100 the handle stands at the far end and no grey is required. For smaller values an
        // absent grey (-1) also satisfies the first half of the condition below.
        if (c.value < 100) {
            const int grey = firstColumnOf(image, kSkinGrey);
            // The grey part starts under the handle (left cap aside).
            EXPECT_TRUE(grey <= 1 || grey >= handle.left()) << c.value << " grey at " << grey;
        }
    }
}

// A vertical slider must show none of the three skin colours, yet the image may not be empty, or a
// style that draws nothing would pass.
TEST(OldStyle, VerticalSliderDrawsOnlyItsTickMarks)
{
    OrvikOldStyle style;
    const QStyleOptionSlider opt = oldSlider(Qt::Vertical, 40, QSlider::TicksBothSides);
    const QImage image =
        painted(opt.rect.size(), [&](QPainter* p) { style.drawComplexControl(QStyle::CC_Slider, &opt, p); });
    for (const QRgb skin : {kSkinBlue, kSkinGrey, kHandleBody})
        EXPECT_EQ(firstColumnOf(image, skin), -1);
    bool anything = false;
    // The flag sits in both loop conditions, so the search ends at the first pixel that is not
    // fully transparent.
    for (int y = 0; y < image.height() && !anything; ++y)
        for (int x = 0; x < image.width() && !anything; ++x)
            anything = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_TRUE(anything) << "tick marks";
}

TEST(OldStyle, StandardPaletteIsTheClassicOneReadOnce)
{
    OrvikOldStyle style;
    const std::unique_ptr<OrvikStyle> classic(new OrvikStyle);
    const QPalette first = style.standardPalette();
    EXPECT_EQ(first.color(QPalette::Window), classic->standardPalette().color(QPalette::Window));
    // A second call has to carry the same resolve mask as the first, so repeated requests do not
    // change which roles count as set.
    EXPECT_EQ(style.standardPalette().resolve(), first.resolve());
    EXPECT_EQ(style.objectName(), QStringLiteral("OrvikOldStyle"));
    EXPECT_EQ(style.resourcePath(), QStringLiteral(":/OldStyle/"));
    // Going through QStyle makes this a question about the run-time type. The null result shows
    // that sharing the classic window colour does not make this style an OrvikStyle.
    EXPECT_EQ(dynamic_cast<OrvikStyle*>(static_cast<QStyle*>(&style)), nullptr);
}

// Dark and mid answer as the classic style, from their own folders.
TEST(DarkAndMidStyles, AnswerAsTheClassicStyleWithTheirOwnColours)
{
    const std::unique_ptr<OrvikStyle> classic(new OrvikStyle);
    const std::unique_ptr<OrvikStyle> dark(new DarkStyle);
    const std::unique_ptr<OrvikStyle> mid(new MidStyle);
    const struct {
        OrvikStyle* style;
        const char* name;
    } cases[] = {{dark.get(), "DarkStyle"}, {mid.get(), "MidStyle"}};
    const QStyle::PixelMetric metrics[] = {QStyle::PM_ButtonMargin,    QStyle::PM_DefaultFrameWidth,
                                           QStyle::PM_ScrollBarExtent, QStyle::PM_SliderThickness,
                                           QStyle::PM_IndicatorWidth,  QStyle::PM_TabBarTabHSpace};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(c.style->objectName(), name);
        // The folder follows from the object name, for instance ":/Styles/DarkStyle/", so a
        // renamed style would look for its resources elsewhere.
        EXPECT_EQ(c.style->resourcePath(), QStringLiteral(":/Styles/") + name + QLatin1Char('/'));
        EXPECT_FALSE(c.style->isModern());
        for (const QStyle::PixelMetric m : metrics)
            EXPECT_EQ(c.style->pixelMetric(m), classic->pixelMetric(m)) << c.name << ' ' << m;
        EXPECT_NE(c.style->standardPalette().color(QPalette::Window),
                  classic->standardPalette().color(QPalette::Window))
            << c.name;
        // The colour passed in is invalid, so a valid result cannot be that argument handed back.
        EXPECT_TRUE(c.style->extendedColor(48, QColor()).isValid()) << c.name;
    }
    // Together with the two comparisons in the loop, this makes the three window colours differ
    // pairwise.
    EXPECT_NE(dark->standardPalette().color(QPalette::Window),
              mid->standardPalette().color(QPalette::Window));
}
