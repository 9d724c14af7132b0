/*
 * Covers the palette's geometry, its mouse handling and its colour formula. The images fill the
 * area inside the frame, with hue running along the width and value falling to black at the
 * bottom. A press inside picks the colour of that point and a release reports the current colour
 * as finished. Images are rebuilt by hand where a test reads them without showing the widget.
 */
#include "gui/widgets/ColorPalette.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Orvik::GUI::ColorPalette;

TEST(ColorPalette, ImagesFillTheInsideOfTheFrame)
{
    ColorPalette palette;
    // The frame takes 2 pixels on each side, so 104 × 54 leaves 100 × 50.
    palette.resize(104, 54);
    palette.rebuildImages();
    ASSERT_EQ(palette.colorImage().size(), QSize(100, 50));
    EXPECT_EQ(palette.greyImage().size(), QSize(100, 50));
    const QImage& image = palette.colorImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(99, 0), QColor(255, 0, 0)); // hue 1.0 is red again
    EXPECT_EQ(image.pixelColor(50, 49), QColor(0, 0, 0));
    const QColor grey = palette.greyImage().pixelColor(0, 0);
    // Red has a grey weight of 11 in 32: 11 × 255 = 2805, and shifting right by 5 gives 87.
    EXPECT_EQ(grey, QColor((11 * 255) >> 5, (11 * 255) >> 5, (11 * 255) >> 5));
}

TEST(ColorPalette, PressPicksTheUnconvertedColourAndReleaseFinishes)
{
    ColorPalette palette;
    palette.resize(104, 54);
    palette.show();
    QSignalSpy selected(&palette, &ColorPalette::colorSelected);
    QSignalSpy finished(&palette, &ColorPalette::colorFinished);
    // Widget point (2, 2) is image point (0, 0), which is pure red.
    pressAt(&palette, QPoint(2, 2));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(palette.currentColor().toQColor(), QColor(255, 0, 0));
    releaseAt(&palette, QPoint(2, 2));
    EXPECT_EQ(finished.count(), 1);

    // On the frame: nothing picked, the release still finishes with the previous colour.
    pressAt(&palette, QPoint(0, 0));
    EXPECT_EQ(selected.count(), 1);
    releaseAt(&palette, QPoint(0, 0));
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(1).at(0).value<Orvik::DataStorage::ColorExchange>().toQColor(), QColor(255, 0, 0));
}

TEST(ColorPalette, DisabledIgnoresTheMouse)
{
    ColorPalette palette;
    palette.resize(104, 54);
    palette.setEnabled(false);
    QSignalSpy selected(&palette, &ColorPalette::colorSelected);
    QSignalSpy hover(&palette, &ColorPalette::colorHoverEnter);
    // Sent straight to the widget, so its disabled state has to stop the event.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&palette, &press);
    EXPECT_EQ(selected.count() + hover.count(), 0);
}

// A palette one pixel wide or high has no span to divide by: its one column
// is the first hue, its one row full value.
TEST(ColorPalette, OnePixelImagesTakeTheFirstHueAndFullValue)
{
    EXPECT_EQ(ColorPalette::colorAtImagePoint(0, 0, QSize(1, 1)), QColor::fromHsvF(0, 1, 1, 1));
    // Row 9 of 10 is the last, so the value is 1 − 9 / 9 = 0. Likewise column 4 of 5 below gives
    // hue 4 / 4 = 1.
    EXPECT_EQ(ColorPalette::colorAtImagePoint(0, 9, QSize(1, 10)), QColor::fromHsvF(0, 1, 0, 1));
    EXPECT_EQ(ColorPalette::colorAtImagePoint(4, 0, QSize(5, 1)), QColor::fromHsvF(1, 1, 1, 1));
    EXPECT_FALSE(ColorPalette::colorAtImagePoint(1, 0, QSize(1, 1)).has_value());
    ColorPalette thin;
    // 5 pixels less the 4 of the frame leave a single column.
    thin.resize(5, 54);
    thin.rebuildImages();
    ASSERT_EQ(thin.colorImage().width(), 1);
    EXPECT_EQ(thin.colorImage().pixelColor(0, 0), QColor(255, 0, 0));
}
