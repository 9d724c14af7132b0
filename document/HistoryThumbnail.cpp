/*
 * Scales picture sizes and paints the centred checkerboard square; the image is drawn at its own
 * size, so it has to be fitted beforehand.
 */
#include "document/HistoryThumbnail.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

// A size of 400 x 300 with side 100 gives f = 0.25 and so 100 x 75. Empty sizes come back as they
// are, which also avoids dividing by zero.
QSize FitSize(const QSize& size, int side)
{
    const int larger = std::max(size.width(), size.height());
    if (larger == side || larger <= 0)
        return size;
    const double f = double(side) / double(larger);
    return QSize(int(std::round(size.width() * f)), int(std::round(size.height() * f)));
}

namespace {
QBrush checkerBrush()
{
    QImage tile(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tile.setPixel(x, y, ((x / 2 + y / 2) & 1) ? 0xFFFFFFFFu : 0xFFC0C0C0u);
    return QBrush(tile);
}
} // namespace

QPixmap MakeThumbnailPixmap(const QImage& image, int side)
{
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    // An image at most one pixel wide or high leaves the square fully transparent.
    if (image.width() > 1 && image.height() > 1) {
        const int dx = (side - image.width()) / 2;
        const int dy = (side - image.height()) / 2;
        const QRect rect(dx, dy, image.width(), image.height());
        QPainter p(&square);
        p.fillRect(rect, checkerBrush());
        p.drawImage(rect.topLeft(), image);
        // One spare pixel halves to 0, so a picture of 99 in a side of 100 gets no outline.
        if (dx > 0 || dy > 0) {
            p.setPen(QPen(Qt::darkGray, 1));
            p.setBrush(Qt::NoBrush);
            // Along the picture's own edge pixels.
            p.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    return QPixmap::fromImage(square);
}

} // namespace Orvik::Document
