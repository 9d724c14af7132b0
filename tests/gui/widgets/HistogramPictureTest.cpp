#include "gui/widgets/HistogramPicture.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

using Orvik::DataStorage::HistogramData;
using Orvik::GUI::drawHistogram;

namespace {

HistogramData::Histogram histogramWith(int type, std::vector<std::int32_t> bins)
{
    HistogramData::Histogram h;
    h.setType(type);
    h.bins = std::move(bins);
    return h;
}

// Rows covered from the bottom in column x, counting pixels unlike white.
int barOf(const QImage& img, int x)
{
    int n = 0;
    for (int y = img.height() - 1; y >= 0 && img.pixel(x, y) != qRgb(255, 255, 255); --y)
        ++n;
    return n;
}

bool allBackground(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

TEST(HistogramPicture, NothingToDrawLeavesTheBackground)
{
    QImage img(4, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    drawHistogram(img, {}, 2, false, Qt::white, Qt::black);
    EXPECT_TRUE(allBackground(img)); // empty list
    img.fill(Qt::red);
    drawHistogram(img, {histogramWith(3, {1, 2, 3, 4})}, 2, false, Qt::white, Qt::black);
    EXPECT_TRUE(allBackground(img)); // no histogram of that channel
    drawHistogram(img, {histogramWith(2, {0, 0, 0, 0})}, 2, false, Qt::white, Qt::black);
    EXPECT_TRUE(allBackground(img)); // all zero: display maximum 0
}

TEST(HistogramPicture, BarsRoundUpAndClipAtTheDisplayMaximum)
{
    // Seven non-empty bins with mean 179 cap the display maximum at 716, so
    // the spike of 1000 is clipped to the full height.
    QImage img(8, 10, QImage::Format_ARGB32);
    drawHistogram(img, {histogramWith(1, {5, 5}), histogramWith(2, {0, 1, 1, 1, 1, 1, 250, 1000})}, 2, true, Qt::white,
                  Qt::black);
    EXPECT_EQ(barOf(img, 0), 0);
    EXPECT_EQ(barOf(img, 1), 1);  // ceil(10 * 1 / 716): any count shows
    EXPECT_EQ(barOf(img, 6), 4);  // ceil(10 * 250 / 716)
    EXPECT_EQ(barOf(img, 7), 10); // clipped
    EXPECT_EQ(img.pixel(7, 9), qRgb(226, 45, 17)); // red's own colour
}

TEST(HistogramPicture, OverlayPaintsCmykOverRgb)
{
    // Column 0: red and green up to the top, cyan to the middle; column 1:
    // blue alone.
    QImage img(2, 4, QImage::Format_ARGB32);
    const std::vector<HistogramData::Histogram> hs = {
        histogramWith(2, {8, 0}), histogramWith(3, {8, 0}), histogramWith(4, {0, 8}), histogramWith(5, {4, 0}),
        histogramWith(25, {1000, 1000}), // the luminosity record stays out of the overlay
    };
    drawHistogram(img, hs, 18, true, Qt::white, Qt::black);
    EXPECT_EQ(img.pixel(0, 3), qRgb(0, 174, 239));  // cyan over red and green
    EXPECT_EQ(img.pixel(0, 2), qRgb(0, 174, 239));
    EXPECT_EQ(img.pixel(0, 1), qRgb(227, 240, 18)); // red and green
    EXPECT_EQ(img.pixel(0, 0), qRgb(227, 240, 18));
    EXPECT_EQ(img.pixel(1, 0), qRgb(33, 37, 246));  // blue
    drawHistogram(img, hs, 18, false, Qt::white, Qt::black);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(1, 3), qRgb(0, 0, 0));
}

// Each colour channel drawn alone takes its own colour: red, green and blue
// of the RGB overlay, cyan, magenta, yellow and black of the CMYK one.
TEST(HistogramPicture, EachChannelDrawnAloneTakesItsColour)
{
    const std::pair<int, QRgb> channels[] = {{2, qRgb(226, 45, 17)}, {3, qRgb(24, 255, 19)},
                                             {4, qRgb(33, 37, 246)}, {5, qRgb(0, 174, 239)},
                                             {6, qRgb(236, 0, 140)}, {7, qRgb(255, 242, 0)},
                                             {8, qRgb(0, 0, 0)}};
    for (const auto& [channel, colour] : channels) {
        QImage img(1, 2, QImage::Format_ARGB32);
        drawHistogram(img, {histogramWith(channel, {3})}, channel, true, Qt::white, Qt::gray);
        EXPECT_EQ(img.pixel(0, 0), colour) << channel;
        drawHistogram(img, {histogramWith(channel, {3})}, channel, false, Qt::white, Qt::gray);
        EXPECT_EQ(img.pixel(0, 0), QColor(Qt::gray).rgb()) << channel;
    }
}

// In the overlay every mix of inks has its own colour, and the record of all
// channels together neither draws nor scales the bars.
TEST(HistogramPicture, OverlayColoursEachInkMixAndIgnoresTheCombinedRecord)
{
    // Columns: magenta, yellow, black, cyan with yellow, magenta with black.
    QImage img(5, 2, QImage::Format_ARGB32);
    const std::vector<HistogramData::Histogram> hs = {
        histogramWith(5, {0, 0, 0, 2, 0}), histogramWith(6, {2, 0, 0, 0, 2}), histogramWith(7, {0, 2, 0, 2, 0}),
        histogramWith(8, {0, 0, 2, 0, 2}), histogramWith(18, {4000, 4000, 4000, 4000, 4000})};
    drawHistogram(img, hs, 18, true, Qt::white, Qt::black);
    const QRgb expected[] = {qRgb(236, 0, 140), qRgb(255, 242, 0), qRgb(0, 0, 0), qRgb(0, 247, 27),
                             qRgb(118, 59, 93)};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(img.pixel(x, 1), expected[x]) << x;
        EXPECT_EQ(img.pixel(x, 0), expected[x]) << x; // full height: the combined record does not scale
    }
}
