/*
 * Renders a gradient as a horizontal strip. drawGradientStrip paints the frame and chequerboard,
 * gets the stop colours converted for the display, then computes a single row of pixels and
 * stretches it over the full height. Conversion is thus done per stop, and the columns blend
 * colours that are already converted. Colour and opacity are blended separately, because a stop
 * can be switched off for either one. The column code relies on stops sorted by ascending
 * position.
 */
#include "gui/widgets/GradientStrip.h"

#include "color/GradientData.h"
#include "gui/widgets/DisplayColors.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

const QBrush& chequerBrush()
{
    static const QBrush brush = [] {
        // The tile is white with two diagonal 4 by 4 quarters in grey, so repeating it as a
        // texture gives an even chequerboard.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0xFF, 0xFF));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x < 4) == (y < 4))
                    image.setPixel(x, y, qRgb(0xC0, 0xC0, 0xC0));
        return QBrush(image);
    }();
    return brush;
}

// Blend of one anchor pair at w, smoothed by h; the fraction is kept in
// 0..1 so columns beyond the pair take its outer colour.
float blendOf(const std::vector<DataStorage::GradientData::Stop>& stops, int x, int y, float w, float h)
{
    const float span = stops[y].position - stops[x].position;
    // Two anchors at the same position would divide by zero, so they act as a hard step instead.
    float f = span > 0.0f ? (w - stops[x].position) / span : (w > stops[x].position ? 1.0f : 0.0f);
    f = std::min(std::max(f, 0.0f), 1.0f);
    // Smoothstep eases both ends, and h mixes it with the straight line: f = 0.25 gives s =
    // 0.15625, so h = 0.5 returns about 0.203.
    const float s = (3.0f - 2.0f * f) * f * f;
    return h * s + (1.0f - h) * f;
}

int mix(int a, int b, float t)
{
    return int(float(a) * (1.0f - t) + float(b) * t);
}

// Moves the anchors of segment v outward past stops whose flag is clear.
template <typename Flag>
void anchors(const std::vector<DataStorage::GradientData::Stop>& stops, int v, float w, Flag flag, int& a, int& b)
{
    const int last = int(stops.size()) - 1;
    a = v;
    b = v + 1;
    // The outermost stops end the search even when their own flag is clear. With stops at 0, 0.5
    // and 1 and the middle flag clear, w = 0.25 moves b from 1 to 2, so the blend runs across the
    // whole range.
    while ((w <= stops[a].position || !flag(stops[a])) && a > 0)
        --a;
    while ((w > stops[b].position || !flag(stops[b])) && b < last)
        ++b;
}

} // namespace

int disabledGrey(int red, int green, int blue)
{
    // The weights add up to 32, so channels in 0..255 keep q in 0..255 and the result in 51..255:
    // black gives 51, pure red 120 and white 255.
    const int q = (11 * red + 16 * green + 5 * blue) / 32;
    return 51 + q * 8 / 10;
}

std::vector<QColor> gradientStopColors(const DataStorage::GradientData& gradient, const QWidget* widget)
{
    std::vector<QRgb> rgb;
    rgb.reserve(gradient.stops.size());
    for (const auto& stop : gradient.stops)
        rgb.push_back(stop.color.toQColor().rgb() | 0xFF000000u);
    convertForDisplay(rgb.data(), int(rgb.size()), widget);
    std::vector<QColor> colors;
    colors.reserve(rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        QColor c = QColor::fromRgb(rgb[i]);
        c.setAlphaF(std::min(std::max(gradient.stops[i].opacity, 0), 100) * 0.01);
        colors.push_back(c);
    }
    return colors;
}

void gradientColumns(const DataStorage::GradientData& gradient, const std::vector<QColor>& stopColors, int count,
                     bool enabled, QRgb* out)
{
    const auto& stops = gradient.stops;
    const int n = int(std::min(stops.size(), stopColors.size()));
    if (count <= 0 || n == 0)
        return;
    auto finish = [enabled](int r, int g, int b, int a) {
        if (!enabled)
            r = g = b = disabledGrey(r, g, b);
        return qRgba(r, g, b, a);
    };
    auto solid = [&](int i) {
        const QColor& c = stopColors[std::size_t(i)];
        return finish(c.red(), c.green(), c.blue(), c.alpha());
    };
    if (n == 1) {
        std::fill(out, out + count, solid(0));
        return;
    }
    const float h = std::min(std::max(gradient.smoothness, 0), 100) * 0.01f;
    bool allColor = true;
    bool anyOpacityClear = false;
    for (int i = 0; i < n; ++i) {
        allColor = allColor && stops[i].colorEnabled;
        anyOpacityClear = anyOpacityClear || !stops[i].opacityEnabled;
    }
    const QRgb first = solid(0);
    const QRgb last = solid(n - 1);
    // Left stop of the current segment, held at n - 2 or lower so that v + 1 stays a valid index.
    int v = 0;
    for (int j = 0; j < count; ++j) {
        // This stays below 1: four columns sample 0, 0.25, 0.5 and 0.75.
        const float w = float(j) / float(count);
        if (j == 0 || w <= stops[0].position) {
            out[j] = first;
            continue;
        }
        if (w >= stops[n - 1].position) {
            out[j] = last;
            continue;
        }
        // Columns run left to right, so the segment start only moves on.
        while (v + 1 <= n - 2 && stops[v + 1].position < w)
            ++v;
        int a = v, b = v + 1, c = v, d = v + 1;
        if (!allColor)
            anchors(stops, v, w, [](const auto& s) { return s.colorEnabled; }, a, b);
        if (anyOpacityClear)
            anchors(stops, v, w, [](const auto& s) { return s.opacityEnabled; }, c, d);
        const QColor& ca = stopColors[std::size_t(a)];
        const QColor& cb = stopColors[std::size_t(b)];
        const float l = blendOf(stops, a, b, w, h);
        const float lo = (a == c && b == d) ? l : blendOf(stops, c, d, w, h);
        out[j] = finish(mix(ca.red(), cb.red(), l), mix(ca.green(), cb.green(), l), mix(ca.blue(), cb.blue(), l),
                        mix(stopColors[std::size_t(c)].alpha(), stopColors[std::size_t(d)].alpha(), lo));
    }
}

void drawGradientStrip(QPainter& painter, const QWidget* widget, const DataStorage::GradientData& gradient,
                       const QRect& rect, bool enabled)
{
    painter.save();
    painter.setPen(QPen(Qt::darkGray));
    painter.setBrush(chequerBrush());
    // The one-pixel pen draws the right and bottom edges one past the rectangle it is given. For a
    // rect covering x 10 to 29, the sides land on 9 and 30.
    painter.drawRect(QRect(QPoint(rect.left() - 1, rect.top() - 1), QPoint(rect.right(), rect.bottom())));
    const int width = rect.width();
    // A new QImage has undefined pixels and gradientColumns writes nothing without stops, so an
    // empty gradient shows just the chequerboard.
    if (width > 0 && rect.height() > 0 && !gradient.stops.empty()) {
        QImage line(width, 1, QImage::Format_ARGB32);
        gradientColumns(gradient, gradientStopColors(gradient, widget), width, enabled,
                        reinterpret_cast<QRgb*>(line.bits()));
        // One row stretched down: every column is one colour.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rect, line);
    }
    painter.restore();
}

} // namespace Orvik::GUI
