/*
 * Turns bin counts into pixel columns in an image. Both paths of drawHistogram resample to one bin
 * per image column and let barHeight turn counts into pixel heights. A single channel is scaled by
 * its own maximum, while the overlay uses one common maximum and picks a pixel's colour by which
 * bars reach it. Missing data or a maximum of zero leaves the plain background.
 */
#include "gui/widgets/HistogramPicture.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>

namespace Orvik::GUI {

namespace {

using Histogram = DataStorage::HistogramData::Histogram;

constexpr int kAllChannels = 18;

// Indexed by 4 red + 2 green + blue, and by 8 cyan + 4 magenta + 2 yellow +
// black; entry 0 is unused.
constexpr std::array<QRgb, 8> kRgbColors = {0,
                                            qRgb(33, 37, 246),
                                            qRgb(24, 255, 19),
                                            qRgb(26, 250, 245),
                                            qRgb(226, 45, 17),
                                            qRgb(236, 24, 223),
                                            qRgb(227, 240, 18),
                                            qRgb(94, 113, 94)};
constexpr std::array<QRgb, 16> kCmykColors = {0,
                                              qRgb(0, 0, 0),
                                              qRgb(255, 242, 0),
                                              qRgb(127, 124, 63),
                                              qRgb(236, 0, 140),
                                              qRgb(118, 59, 93),
                                              qRgb(245, 43, 0),
                                              qRgb(163, 73, 54),
                                              qRgb(0, 174, 239),
                                              qRgb(59, 103, 119),
                                              qRgb(0, 247, 27),
                                              qRgb(54, 164, 67),
                                              qRgb(80, 0, 237),
                                              qRgb(88, 52, 158),
                                              qRgb(243, 0, 86),
                                              qRgb(122, 104, 94)};

// The one-channel entries: channels 2 red, 3 green, 4 blue, 5 cyan,
// 6 magenta, 7 yellow, 8 black.
bool channelColor(int channel, QRgb& out)
{
    // For other channels out is left untouched, so the caller's default colour survives.
    switch (channel) {
    case 2: out = kRgbColors[4]; return true;
    case 3: out = kRgbColors[2]; return true;
    case 4: out = kRgbColors[1]; return true;
    case 5: out = kCmykColors[8]; return true;
    case 6: out = kCmykColors[4]; return true;
    case 7: out = kCmykColors[2]; return true;
    case 8: out = kCmykColors[1]; return true;
    default: return false;
    }
}

// ceil(H * min(b, D) / D); a negative count draws nothing.
int barHeight(std::int32_t bin, int height, int displayMax)
{
    const std::int64_t b = std::clamp<std::int64_t>(bin, 0, displayMax);
    // Rounding up keeps a count of 1 visible: with height 100 and displayMax 30 it gives (100 +
    // 29) / 30 = 4 pixels. Counts above displayMax fill the whole height. displayMax must be
    // positive, and the 64-bit product keeps large counts from overflowing.
    return int((std::int64_t(height) * b + displayMax - 1) / displayMax);
}

void setPixel(QImage& image, int x, int y, QRgb c)
{
    // These formats hold one QRgb per pixel, so it can be stored directly; setPixelColor converts
    // for the others. x and y must lie inside the image.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
    else
        image.setPixelColor(x, y, QColor::fromRgba(c));
}

} // namespace

void drawHistogram(QImage& image, const std::vector<Histogram>& histograms, int channel, bool coloured,
                   const QColor& background, const QColor& bars)
{
    image.fill(background);
    const int w = image.width(), h = image.height();
    if (histograms.empty() || w <= 0 || h <= 0)
        return;
    if (channel != kAllChannels) {
        QRgb color = bars.rgba();
        if (coloured)
            channelColor(channel, color);
        const auto it = std::find_if(histograms.begin(), histograms.end(),
                                     [channel](const Histogram& hs) { return hs.type() == channel; });
        if (it == histograms.end())
            return;
        Histogram columns;
        it->resample(columns, w);
        // The maximum is asked of the resampled columns, the ones that are drawn. The check below
        // keeps barHeight from dividing by zero and the loop from reading past the bins.
        const int d = columns.displayMax();
        if (d <= 0 || int(columns.bins.size()) != w)
            return;
        for (int x = 0; x < w; ++x) {
            const int n = barHeight(columns.bins[std::size_t(x)], h, d);
            for (int k = 0; k < n; ++k)
                setPixel(image, x, h - 1 - k, color);
        }
        return;
    }
    // Overlay: the bar heights of channels 2 to 8 per column.
    std::vector<Histogram> columns;
    int d = 0;
    for (const Histogram& hs : histograms) {
        if (hs.type() >= kAllChannels)
            continue;
        columns.emplace_back();
        hs.resample(columns.back(), w);
        // One common maximum keeps the channels' bar heights comparable. Types outside 2 to 8 that
        // get this far can raise it too, although they get no bars below.
        d = std::max(d, columns.back().displayMax());
    }
    if (d <= 0)
        return;
    std::vector<std::array<int, 7>> heights(std::size_t(w), std::array<int, 7>{});
    for (const Histogram& c : columns) {
        if (c.type() < 2 || c.type() > 8 || int(c.bins.size()) != w)
            continue;
        for (int x = 0; x < w; ++x) {
            int& hgt = heights[std::size_t(x)][std::size_t(c.type() - 2)];
            // Two histograms of the same channel share a slot, and the taller bar wins.
            hgt = std::max(hgt, barHeight(c.bins[std::size_t(x)], h, d));
        }
    }
    const QRgb plain = bars.rgba();
    for (int x = 0; x < w; ++x) {
        const auto& hx = heights[std::size_t(x)];
        const int top = *std::max_element(hx.begin(), hx.end());
        // Walks up from the bottom row and looks up the mix of bars that still reach above k. With
        // red 5 and green 3, rows 0 to 2 use entry 4 + 2 = 6 and rows 3 and 4 use entry 4. When
        // coloured is false, the result is one silhouette as tall as the tallest bar.
        for (int k = 0; k < top; ++k) {
            const bool r = hx[0] > k, g = hx[1] > k, b = hx[2] > k;
            const bool c = hx[3] > k, m = hx[4] > k, y = hx[5] > k, kk = hx[6] > k;
            // CMYK coverage paints over RGB coverage.
            if (c || m || y || kk)
                setPixel(image, x, h - 1 - k, coloured ? kCmykColors[std::size_t(8 * c + 4 * m + 2 * y + kk)] : plain);
            else if (r || g || b)
                setPixel(image, x, h - 1 - k, coloured ? kRgbColors[std::size_t(4 * r + 2 * g + b)] : plain);
        }
    }
}

} // namespace Orvik::GUI
