/*
 * Checks how pointer positions become slider values, when value and finalized notices arrive, and
 * what the sliders pass to the style for drawing. Widget lengths are built from halfHandle(), so
 * the handle's travel is a known number of pixels and expected values can be worked out by hand.
 * Both notices go into one list where their order matters. Style tests paint through grab() and
 * then inspect the options a recording style has kept.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/DisplayColors.h"
#include "gui/widgets/GeneralSlider.h"

#include <QLinearGradient>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Orvik::GUI::ColorSliderNew;
using Orvik::GUI::GeneralSlider;

namespace {

// A horizontal slider 0..100 whose handle travels 100 pixels.
struct HundredPixelSlider {
    GeneralSlider slider;
    QStringList events;

    HundredPixelSlider()
    {
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        // The handle centre can sit on 101 columns, from halfHandle() to halfHandle() + 100, so
        // with the range 0 to 100 one pixel is one value.
        slider.resize(101 + 2 * slider.halfHandle(), 20);
        // The handlers capture this, so the fixture has to stay at the same address while the
        // slider lives.
        QObject::connect(&slider, &QSlider::valueChanged,
                         [this](int v) { events << QStringLiteral("value %1").arg(v); });
        QObject::connect(&slider, &GeneralSlider::finalizedValue,
                         [this](int v) { events << QStringLiteral("final %1").arg(v); });
    }
    QPoint at(int value) const { return QPoint(slider.halfHandle() + value, 10); }
};

} // namespace

TEST(GeneralSlider, ClickJumpsAtOnceAndFinalizesAtRelease)
{
    HundredPixelSlider f;
    pressAt(&f.slider, f.at(40));
    // The press itself moves the value to 40, with no page steps on the way; the finalized notice
    // waits for the release.
    EXPECT_EQ(f.events, QStringList{QStringLiteral("value 40")});
    EXPECT_TRUE(f.slider.isPressed());
    releaseAt(&f.slider, f.at(40));
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 40"), QStringLiteral("final 40")}));
}

TEST(GeneralSlider, DragFinalizesOnceUnlessTracking)
{
    for (bool tracking : {false, true}) {
        HundredPixelSlider f;
        f.slider.setTracking(tracking);
        pressAt(&f.slider, f.at(10));
        dragTo(&f.slider, f.at(20));
        dragTo(&f.slider, f.at(30));
        releaseAt(&f.slider, f.at(30));
        // The value notices are the same in both modes. Tracking adds a finalized notice after
        // each drag step but none for the press, and the release adds its own, which is why "final
        // 30" comes twice.
        const QStringList expected = tracking
                                         ? QStringList{QStringLiteral("value 10"), QStringLiteral("value 20"),
                                                       QStringLiteral("final 20"), QStringLiteral("value 30"),
                                                       QStringLiteral("final 30"), QStringLiteral("final 30")}
                                         : QStringList{QStringLiteral("value 10"), QStringLiteral("value 20"),
                                                       QStringLiteral("value 30"), QStringLiteral("final 30")};
        EXPECT_EQ(f.events, expected) << tracking;
    }
}

TEST(GeneralSlider, WheelFinalizesBeforeLaterReceiversOfTheValue)
{
    HundredPixelSlider f;
    sendWheelStep(&f.slider);
    ASSERT_EQ(f.events.size(), 2);
    // The finalized notice reaches the list ahead of the value notice, the reverse of a mouse
    // drag, so a receiver must not count on seeing valueChanged first.
    EXPECT_TRUE(f.events[0].startsWith(QLatin1String("final ")));
    // Both prefixes are six characters long, so what remains is the number. The size of a wheel
    // step is left open.
    EXPECT_EQ(f.events[0].mid(6), f.events[1].mid(6));
    EXPECT_GT(f.slider.value(), 0);
}

TEST(GeneralSlider, LostReleaseEndsTheDragAtTheNextMove)
{
    HundredPixelSlider f;
    pressAt(&f.slider, f.at(10));
    // A move with no button held means the release was missed. The slider still takes this
    // position, 60, as the last one of the drag and finalizes it.
    hoverAt(&f.slider, f.at(60));
    EXPECT_FALSE(f.slider.isPressed());
    EXPECT_EQ(f.slider.value(), 60);
    EXPECT_EQ(f.events.last(), QStringLiteral("final 60"));
}

TEST(GeneralSlider, OtherButtonsAreIgnored)
{
    HundredPixelSlider f;
    sendMouse(&f.slider, QEvent::MouseButtonPress, f.at(50), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(f.slider.isPressed());
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(GeneralSlider, TooShortTrackPutsEveryClickAtTheMinimum)
{
    GeneralSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(5, 50);
    // One column is left for the handle, so the travel is 0 pixels and cannot serve as a divisor;
    // the answer must be the minimum, 5, wherever the click falls.
    slider.resize(2 * slider.halfHandle() + 1, 20);
    for (int x : {0, slider.halfHandle(), slider.width() - 1})
        EXPECT_EQ(slider.valueAt(QPoint(x, 10)), 5) << x;
}

TEST(GeneralSlider, GrooveGradientRunsFromTheMinimumEnd)
{
    struct Row {
        Qt::Orientation orientation;
        bool inverted;
        bool firstAtStart; // the first colour at the gradient's start point
    };
    for (const Row& row : {Row{Qt::Horizontal, false, true}, Row{Qt::Vertical, false, true},
                           Row{Qt::Vertical, true, true}}) {
        GeneralSlider slider;
        slider.setOrientation(row.orientation);
        slider.setInvertedAppearance(row.inverted);
        slider.resize(row.orientation == Qt::Horizontal ? QSize(120, 20) : QSize(20, 120));
        slider.setColors({Qt::red, Qt::green, Qt::blue});
        const auto* gradient = static_cast<const QLinearGradient*>(slider.grooveBrush().gradient());
        // gradient() is null for a brush that has none, so this guards the reads below.
        ASSERT_NE(gradient, nullptr);
        ASSERT_EQ(gradient->stops().size(), 3);
        EXPECT_EQ(gradient->stops()[0].second, QColor(Qt::red));
        // Colours are spread evenly, which puts the second of three at 1 / 2.
        EXPECT_DOUBLE_EQ(gradient->stops()[1].first, 0.5);
        const int h = slider.halfHandle();
        // For an upright slider 120 pixels high, the lowest travel row is 119 - h and the gradient
        // starts at that row's lower edge, 120 - h. When inverted, the minimum is at the top, at
        // h.
        const int minimumEnd = row.orientation == Qt::Horizontal ? h : (row.inverted ? h : 119 - h + 1);
        const QPointF start = gradient->start();
        EXPECT_EQ(row.orientation == Qt::Horizontal ? start.x() : start.y(), minimumEnd)
            << row.orientation << row.inverted;
    }
}

TEST(GeneralSlider, OneColourIsFlatAndNoneIsTransparent)
{
    GeneralSlider slider;
    slider.resize(100, 20);
    slider.setColors({Qt::yellow});
    const auto* gradient = slider.grooveBrush().gradient();
    ASSERT_NE(gradient, nullptr);
    // A single colour is still given as a gradient, with the colour repeated at the second stop.
    EXPECT_EQ(gradient->stops().size(), 2);
    EXPECT_EQ(gradient->stops()[1].second, QColor(Qt::yellow));
    slider.setColors({});
    // Without colours the brush is solid but transparent, not an absent brush.
    EXPECT_EQ(slider.grooveBrush().style(), Qt::SolidPattern);
    EXPECT_EQ(slider.grooveBrush().color(), QColor(Qt::transparent));
}

TEST(GeneralSlider, StyleSeesTheGradientOption)
{
    // Declared before the slider so that it is destroyed after it: setStyle does not take
    // ownership.
    RecordingStyle style;
    GeneralSlider slider;
    slider.setStyle(&style);
    slider.setOrientation(Qt::Horizontal);
    slider.resize(100, 20);
    slider.setColors({Qt::black, Qt::white});
    // The press has to come before the painting, as the sunken state and the active handle below
    // depend on it.
    pressAt(&slider, QPoint(50, 10));
    slider.grab();
    ASSERT_TRUE(style.slider.has_value());
    // The raised version number lets a style tell this option from a plain QStyleOptionSlider
    // before it reads grooveBrush.
    EXPECT_EQ(style.slider->version, 2);
    EXPECT_EQ(style.slider->grooveBrush, slider.grooveBrush());
    EXPECT_TRUE(style.slider->state & QStyle::State_Sunken);
    EXPECT_EQ(style.slider->activeSubControls, QStyle::SC_SliderHandle);
    EXPECT_EQ(style.slider->subControls, QStyle::SC_SliderGroove | QStyle::SC_SliderHandle);
}

TEST(ColorSliderNew, StyleSeesHandlePositionAndBrush)
{
    RecordingStyle style;
    ColorSliderNew slider;
    slider.setStyle(&style);
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 99);
    // The travel is 198 pixels for 99 values, two pixels per value, so value 33 puts the handle at
    // 66.
    slider.resize(2 * slider.halfHandle() + 199, 16);
    slider.setValue(33);
    slider.setColors({Qt::black, Qt::red});
    slider.grab();
    ASSERT_TRUE(style.colorSlider.has_value());
    EXPECT_EQ(style.colorSlider->markerPosition, 66);
    EXPECT_EQ(style.colorSlider->markerHalfSize, slider.halfHandle());
    EXPECT_EQ(style.colorSlider->barBrush, slider.grooveBrush());
    EXPECT_EQ(style.colorSlider->rect, slider.rect());
}

TEST(ColorSliderNew, HandleStaysAtTheStartWithoutTravelOrRange)
{
    ColorSliderNew slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 0);
    slider.resize(100, 16);
    EXPECT_EQ(slider.handlePosition(), 0);
    slider.setRange(0, 10);
    // With the value at its maximum, a position of 0 can come from the missing travel alone.
    slider.setValue(10);
    slider.resize(2, 16);
    EXPECT_EQ(slider.handlePosition(), 0);
}

TEST(GeneralSlider, DisplayColorsPassThroughTheInstalledConversion)
{
    GeneralSlider slider;
    slider.resize(100, 20);
    slider.setDisplayColors({QColor(10, 20, 30), QColor(200, 100, 50)});
    EXPECT_EQ(slider.colors().front(), QColor(10, 20, 30)); // identity by default
    // The conversion is shared by the whole program. This one swaps red and blue, so (10, 20, 30)
    // becomes (30, 20, 10).
    Orvik::GUI::setDisplayColorConversion([](QRgb* pixels, int count, const QWidget*) {
        for (int i = 0; i < count; ++i)
            pixels[i] = qRgba(qBlue(pixels[i]), qGreen(pixels[i]), qRed(pixels[i]), qAlpha(pixels[i]));
    });
    slider.setDisplayColors({QColor(10, 20, 30)});
    // Reset before the check so that other tests get the identity again. The slider still has the
    // swapped colour, so converting happens when colours are set, not when they are read.
    Orvik::GUI::setDisplayColorConversion({});
    EXPECT_EQ(slider.colors().front(), QColor(30, 20, 10));
}

// A click sets the value at its pixel's distance from the minimum end of a
// 100-pixel travel, rounded half away from zero: the minimum end is the left
// or the bottom, the right or the top when inverted.
TEST(GeneralSlider, ClickValueCountsFromTheMinimumEndAndRounds)
{
    struct Row {
        Qt::Orientation orientation;
        bool inverted;
        int minimum, maximum;
        int offset; // pixels from the left or top end of the travel
        int value;
    };
    // An offset of 30 from the top of an upright slider is 70 from the bottom, hence 70. In the
    // range 0 to 10, offset 35 gives 3.5 and so 4. From -10 to 0 it gives -6.5 and so -7; rounding
    // the distance before adding the minimum would give -6.
    const Row rows[] = {
        {Qt::Horizontal, false, 0, 100, 30, 30}, {Qt::Horizontal, true, 0, 100, 30, 70},
        {Qt::Vertical, false, 0, 100, 30, 70},   {Qt::Vertical, true, 0, 100, 30, 30},
        {Qt::Horizontal, false, 0, 10, 34, 3},   {Qt::Horizontal, false, 0, 10, 35, 4},
        {Qt::Horizontal, false, -10, 0, 35, -7}, {Qt::Horizontal, false, -10, 0, 34, -7},
    };
    for (const Row& row : rows) {
        GeneralSlider slider;
        slider.setOrientation(row.orientation);
        slider.setInvertedAppearance(row.inverted);
        slider.setRange(row.minimum, row.maximum);
        const int h = slider.halfHandle();
        const int length = 101 + 2 * h;
        slider.resize(row.orientation == Qt::Horizontal ? QSize(length, 20) : QSize(20, length));
        const QPoint at = row.orientation == Qt::Horizontal ? QPoint(h + row.offset, 10) : QPoint(10, h + row.offset);
        pressAt(&slider, at);
        releaseAt(&slider, at);
        EXPECT_EQ(slider.value(), row.value) << row.orientation << row.inverted << " " << row.minimum << " "
                                             << row.offset;
    }
}
