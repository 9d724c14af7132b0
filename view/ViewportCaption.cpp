/*
 * Turns caption text into a shadowed image and keeps that image positioned in a viewport. The
 * public setters share one sequence: drop equal values, open a change on the decoration with
 * MarkChanged, render if pixels changed, place, then close with Update. Rendering comes before
 * placing because the position depends on the new image's size and on the visibility that render()
 * sets. The style's alpha stays out of the pixels and is applied as shape opacity, so text and
 * shadow fade together.
 */
#include "view/ViewportCaption.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleResources.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "view/FastViewport.h"
#include "view/ViewportCaptionBlur.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::GPU {

namespace {

constexpr int kCaptionColorRole = 33; // "ViewportTilteScheme"
constexpr float kShadowSigma = 1.5f;

// Text pixel (colour c, alpha at) over black at the shadow's alpha as:
// alpha = as + at - as * at, colour = c * at / alpha.
void addShadow(QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(qAlpha(row[x]));
    }
    gaussianBlurInterleaved(alpha.data(), alpha.data(), w, h, w, 1, 1u, kShadowSigma, kShadowSigma);
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int s = alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            // Blurred alpha 0 means no shadow, so the pixel stays as drawn. Past this test a is at
            // least as, which is above 0, so the division in channel cannot be by zero.
            if (s == 0)
                continue;
            const QRgb p = row[x];
            const double as = s / 255.0, at = qAlpha(p) / 255.0;
            // With s = 128 and an empty text pixel, at is 0 and the result is black at alpha 128;
            // under an opaque text pixel a is 1 and the colour comes out unchanged. The colours
            // are divided by a because Format_ARGB32 stores them unpremultiplied.
            const double a = as + at - as * at;
            auto channel = [&](int c) { return byte(c / 255.0 * at / a); };
            row[x] = qRgba(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)), byte(a));
        }
    }
}

} // namespace

CaptionStyle defaultCaptionStyle()
{
    // The font ships with the program, so captions look alike everywhere.
    Style::registerStyleFonts();
    CaptionStyle s;
    s.alignment = Qt::AlignTop | Qt::AlignHCenter;
    s.marginX = 10;
    s.marginY = 2;
    s.color = Style::color(kCaptionColorRole, QColor(255, 255, 255, 160));
    s.font = QFont(QStringLiteral("Roboto"));
    s.font.setBold(true);
    s.font.setPixelSize(30);
    s.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    return s;
}

QImage renderCaptionImage(const QString& text, const CaptionStyle& style)
{
    if (text.isEmpty())
        return QImage();
    const QFontMetrics metrics(style.font);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    if (textWidth <= 0 || textHeight <= 0)
        return QImage();
    QImage image(textWidth + 4, textHeight + 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before addShadow edits the scan lines directly.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
        painter.setFont(style.font);
        QColor opaque = style.color;
        opaque.setAlpha(255);
        painter.setPen(opaque);
        // drawText takes the baseline, so the ascent plus 2 leaves 2 free rows above the line for
        // the shadow to spread into.
        painter.drawText(2, metrics.ascent() + 2, text);
    }
    addShadow(image);
    return image;
}

ViewportCaption& ViewportCaption::Of(FastViewport& viewport)
{
    for (QObject* child : viewport.children())
        if (auto* caption = dynamic_cast<ViewportCaption*>(child))
            return *caption;
    // The constructor passes the viewport as QObject parent, so the parent owns the object and the
    // next call finds it among the children.
    return *new ViewportCaption(viewport);
}

ViewportCaption::ViewportCaption(FastViewport& viewport)
    : QObject(&viewport), viewport_(viewport), style_(defaultCaptionStyle())
{
    viewport.SetCaptionPlacer([this] { PlaceCaption(); });
}

ViewportCaption::~ViewportCaption() = default;

Decoration& ViewportCaption::CaptionDecoration()
{
    return viewport_.Caption();
}

void ViewportCaption::SetCaption(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // One repaint request for the new picture in its new place.
    Decoration& d = viewport_.Caption();
    d.MarkChanged();
    render();
    PlaceCaption();
    d.Update();
}

void ViewportCaption::SetCaptionStyle(const CaptionStyle& style)
{
    if (style == style_)
        return;
    // Alignment and margins only move the image.
    const bool pixels = style.font != style_.font || style.color != style_.color;
    style_ = style;
    // With no text there is nothing to redraw; the next SetCaption renders with the stored style.
    if (text_.isEmpty())
        return;
    Decoration& d = viewport_.Caption();
    d.MarkChanged();
    if (pixels)
        render();
    PlaceCaption();
    d.Update();
}

void ViewportCaption::RenderCaption()
{
    Decoration& d = viewport_.Caption();
    d.MarkChanged();
    render();
    d.Update();
}

void ViewportCaption::render()
{
    Decoration& d = viewport_.Caption();
    image_ = renderCaptionImage(text_, style_);
    // An empty text or one without extent hides the decoration, which also makes PlaceCaption
    // return early.
    if (image_.isNull()) {
        d.SetVisible(false);
        return;
    }
    DataStorage::PixelPlane plane;
    DataStorage::planeFromPaintDevice(plane, image_, false, false);
    if (!viewport_.IsConnected(&d))
        viewport_.ConnectDecoration(&d);
    d.UpdateImage(kShapeId, plane, IRect(0, 0, image_.width(), image_.height()), DPoint());
    d.SetShapeOpacity(kShapeId, float(style_.color.alphaF()));
    d.SetVisible(true);
}

void ViewportCaption::PlaceCaption()
{
    Decoration& d = viewport_.Caption();
    if (!d.IsVisible() || image_.isNull())
        return;
    const ISize area = viewport_.GetViewportSize();
    const int w = image_.width(), h = image_.height();
    // The near side wins when both bits are set, and neither bit means centred. For a 104 pixel
    // wide image in an 800 pixel area with margin 10 this gives 10, 686 or 348; the integer
    // halving of extent makes an area of 801 give 348 as well.
    auto place = [](std::uint32_t align, std::uint32_t nearSide, std::uint32_t farSide, int margin,
                    int extent, int size) {
        if (align & nearSide)
            return double(margin);
        if (align & farSide)
            return double(extent - margin - size);
        return double(extent / 2) - size * 0.5;
    };
    const double x = place(style_.alignment, Qt::AlignLeft, Qt::AlignRight, style_.marginX, area.width, w);
    const double y = place(style_.alignment, Qt::AlignTop, Qt::AlignBottom, style_.marginY, area.height, h);
    d.SetTransform(DAffineTransform::translation(x, y));
}

} // namespace Orvik::GPU
