// Painting of a program-drawn window frame: the frame line, then the caption
// band (title, caption buttons, window icon) drawn off-screen and copied in.
#include "gui/style/FramelessWindow.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StylePalette.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

namespace Orvik::Style {

namespace {

QColor borderColour()
{
    return color(WindowBorder, QColor(112, 112, 112));
}

// A caption icon from the style's folder at the caption's icon size, cached by path.
QPixmap captionIcon(const QString& name, int size)
{
    const QString path = resourceFilePath(name);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    // A failed load is not cached, so the next paint tries again.
    if (loadPixmap(pixmap, path, QSize(size, size)))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

} // namespace

// Draws the border line directly, composes the caption band in a pixmap whose origin is the band's
// top left corner, and copies the needed part over. Parts are tested against the clip in window
// coordinates but drawn in pixmap coordinates.
bool FramedWindow::paintFrame(QPainter* painter, const QRegion& region) const
{
    const CaptionMetrics& cm = captionMetrics();
    const bool whole = region.isEmpty();
    const FrameRect frame = partRect(HitBorder);
    FrameRect band = frame;
    band.bottom = frame.top + 1 + margins.captionHeight;
    QRect clip = band.toQRect();
    if (!whole) {
        // Leaves before the painter's state is touched, so save and restore stay paired.
        if (!region.intersects(clip))
            return false;
        // The bounding rectangle may be larger than the region; it only picks the parts to draw,
        // while the painter's clip region cuts the rest.
        clip = region.boundingRect();
    }

    painter->save();
    if (!whole)
        painter->setClipRegion(region);
    if (!isMaximized()) {
        painter->setPen(QPen(borderColour(), 1));
        painter->setBrush(Qt::NoBrush);
        // The line is open at the top, where the caption box closes it. Right and bottom edges are
        // exclusive, hence the - 1 to reach the last pixel.
        const QPoint corners[] = {{frame.left, frame.top + margins.captionHeight},
                                  {frame.left, frame.bottom - 1},
                                  {frame.right - 1, frame.bottom - 1},
                                  {frame.right - 1, frame.top + margins.captionHeight}};
        painter->drawPolyline(corners, 4);
    }

    const int bw = band.width();
    const int bh = band.height();
    // A pixmap of zero size is null and can't be painted on, hence the minimum of 1.
    QPixmap pixmap(std::max(bw, 1), std::max(bh, 1));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setBrush(QApplication::palette().color(QPalette::Window));
    p.setPen(borderColour());
    // A one-pixel outline reaches one pixel past the rectangle's size. For a band 786 wide the
    // rectangle is 785 wide and its right line lands in column 785, the last one.
    p.drawRect(QRect(QPoint(0, 0), QPoint(bw - 2, bh - 2)));

    const FrameRect caption = partRect(HitCaption);
    if ((info.style & StyleCaption) == StyleCaption) {
        const int indent = (info.style & StyleSysMenu) ? cm.titleIndentWithIcon : 2 * cm.iconLeft;
        FrameRect title = caption;
        title.left += indent;
        // With all three buttons and a button width of 34, the title loses 34 + 36 + 36 = 106,
        // which is minOffset, and so ends at the minimise button's left edge.
        if (hasCloseButton())
            title.right -= cm.closeOffset;
        if (info.style & StyleMinimizeBox)
            title.right -= cm.buttonWidth + 2;
        if (info.style & StyleMaximizeBox)
            title.right -= cm.buttonWidth + 2;
        const QString text = widget ? widget->windowTitle().left(400) : QString();
        if (title.toQRect().intersects(clip) && !text.isEmpty()) {
            p.save();
            // The text is laid out up to the band's end but clipped to the title's width, so a
            // long title is cut off before the buttons. The extra 1 is the caption's inset from
            // the frame.
            p.setClipRect(QRect(indent + 1, 0, title.width(), bh));
            p.setFont(captionFont);
            p.setPen(color(WindowTitle, QApplication::palette().color(QPalette::Inactive, QPalette::Dark)));
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.drawText(QRectF(indent + 1, 0, bw - indent - 1, bh), Qt::AlignLeft | Qt::AlignVCenter, text);
            p.restore();
        }
    }

    const struct {
        int part;
        bool shown;
        int offset;
    } buttons[] = {{HitMinButton, bool(info.style & StyleMinimizeBox), cm.minOffset},
                   {HitMaxButton, bool(info.style & StyleMaximizeBox), cm.maxOffset},
                   {HitClose, hasCloseButton(), cm.closeOffset}};
    for (const auto& b : buttons) {
        if (!b.shown || !partRect(b.part).toQRect().intersects(clip))
            continue;
        const QPixmap icon = captionIcon(buttonIconFile(b.part), cm.iconSize);
        // The caption's right edge is bw - 1 in the pixmap, so this matches partRect. With bw 786,
        // offset 34 and icon 17, the button starts at 751 and the centred icon at 759.
        if (!icon.isNull())
            p.drawPixmap((bw - 1) - b.offset + (cm.buttonWidth - cm.iconSize) / 2,
                         (bh - icon.height()) / 2 + 1, icon);
    }

    if ((info.style & StyleSysMenu) && partRect(HitSysMenu).toQRect().intersects(clip)) {
        QIcon icon = widget ? widget->windowIcon() : QIcon();
        if (icon.isNull())
            icon = QIcon(appIconPixmap(16, false));
        if (!icon.isNull())
            p.drawPixmap(cm.iconLeft + 1, (bh - cm.iconSize) / 2,
                         icon.pixmap(cm.iconSize, cm.iconSize, QIcon::Normal, QIcon::Off));
    }
    // Painting on the pixmap must end before it serves as the source below.
    p.end();

    const QRect copied = band.toQRect() & clip;
    // The source is shifted back into the pixmap: with a band starting at x 7, window column 107
    // comes from pixmap column 100.
    if (!copied.isEmpty())
        painter->drawPixmap(copied.topLeft(), pixmap, copied.translated(-band.left, -band.top));
    painter->restore();
    return true;
}

} // namespace Orvik::Style
