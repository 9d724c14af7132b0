/*
 * Draws a hue/brightness field and turns pointer positions in it into colours. Painting uses two
 * cached images, one in colour and one in grey, which are rebuilt when m_imageRect no longer
 * equals the widget's rect. Mouse handling never reads those images: it computes the colour from
 * the position with the same formula, so the screen conversion does not reach the emitted values.
 * Both paths share kInset, which keeps the picture and the pick area aligned.
 */
#include "gui/widgets/ColorPalette.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/DisplayColors.h"
#include "storage/PlaneImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace Orvik::GUI {

namespace {
constexpr int kInset = 2; // the frame and the inner ring
} // namespace

ColorPalette::ColorPalette(QWidget* parent) : QWidget(parent)
{
    DataStorage::loadCursor(m_cursor, QStringLiteral("EyeDrop_32x32.png"), 2, 15);
    m_current.values[0] = m_current.values[1] = m_current.values[2] = m_current.values[3] = 0.0f;
    setMouseTracking(true);
    updateLayout();
}

ColorPalette::~ColorPalette() = default;

void ColorPalette::updateLayout()
{
    // A scale of 0 stands for automatic scaling. At 1.5 the minimum height is 16.5, rounded to 17.
    double s = Style::scale();
    if (s == 0)
        s = Style::autoScale();
    m_minimumHeight = qRound(11 * s);
    setMinimumHeight(m_minimumHeight);
    // A null rect marks the cached images as stale, so the next paint rebuilds them.
    m_imageRect = QRect();
    update();
}

std::optional<QColor> ColorPalette::colorAtImagePoint(int ix, int iy, const QSize& size)
{
    const int w = size.width(), h = size.height();
    if (ix < 0 || iy < 0 || ix >= w || iy >= h)
        return std::nullopt;
    // A single column or row has no span: the first hue, full value.
    const float hue = w > 1 ? float(ix) / float(w - 1) : 0.0f;
    const float value = h > 1 ? 1.0f - float(iy) / float(h - 1) : 1.0f;
    // In a field 101 wide, ix 50 gives hue 0.5 and ix 100 gives hue 1.0, which is red again like
    // column 0. The bottom row has value 0, so it is black at every hue.
    return QColor::fromHsvF(hue, 1, value, 1);
}

void ColorPalette::renderImages(const QSize& size, const QWidget* screenOf, QImage& colour, QImage& grey)
{
    colour = QImage(size, QImage::Format_ARGB32);
    grey = QImage(size, QImage::Format_ARGB32);
    // An empty size gives null images; both are left null.
    if (colour.isNull())
        return;
    colour.fill(0);
    grey.fill(0);
    const int w = size.width(), h = size.height();
    // Hue is the same down every column: compute the top row's hues once.
    std::vector<double> hues(static_cast<std::size_t>(w));
    for (int j = 0; j < w; ++j)
        hues[std::size_t(j)] = w > 1 ? double(j) / double(w - 1) : 0.0;
    for (int i = 0; i < h; ++i) {
        const double v = h > 1 ? 1.0 - double(i) / double(h - 1) : 1.0;
        auto* row = reinterpret_cast<QRgb*>(colour.scanLine(i));
        for (int j = 0; j < w; ++j)
            row[j] = QColor::fromHsvF(hues[std::size_t(j)], 1, v, 1).rgba();
        // The row is converted before the grey copy is taken, so the grey is that of the colours
        // as shown.
        convertForDisplay(row, w, screenOf);
        auto* greyRow = reinterpret_cast<QRgb*>(grey.scanLine(i));
        for (int j = 0; j < w; ++j) {
            const QRgb p = row[j];
            // The weights add up to 32, so the shift by 5 divides by their sum: white stays 255,
            // and pure red gives 2805 >> 5 = 87.
            const int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) >> 5;
            greyRow[j] = qRgba(g, g, g, qAlpha(p));
        }
    }
}

void ColorPalette::rebuildImages()
{
    // A 100x20 widget gets a 96x16 image; a widget too small for the inset gets an empty one.
    const QSize size(std::max(0, width() - 2 * kInset), std::max(0, height() - 2 * kInset));
    renderImages(size, this, m_colorImage, m_greyImage);
    m_imageRect = rect();
}

bool ColorPalette::insidePickArea(const QPoint& p) const
{
    // Both corners are inclusive: at width 100 the columns 2 to 97 count, which are exactly the 96
    // image columns.
    return QRect(QPoint(kInset, kInset), QPoint(width() - 1 - kInset, height() - 1 - kInset)).contains(p);
}

std::optional<QColor> ColorPalette::colorAtWidgetPoint(const QPoint& p) const
{
    return colorAtImagePoint(p.x() - kInset, p.y() - kInset,
                             QSize(std::max(0, width() - 2 * kInset), std::max(0, height() - 2 * kInset)));
}

bool ColorPalette::event(QEvent* e)
{
    if (e->type() == QEvent::StyleChange)
        updateLayout();
    return QWidget::event(e);
}

void ColorPalette::resizeEvent(QResizeEvent* e)
{
    m_imageRect = QRect();
    QWidget::resizeEvent(e);
}

void ColorPalette::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (!isEnabled() || e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->localPos().toPoint();
    if (!insidePickArea(p))
        return;
    if (const auto c = colorAtWidgetPoint(p)) {
        m_current = DataStorage::ColorExchange(*c);
        emit colorSelected(m_current);
    }
}

void ColorPalette::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (!isEnabled())
        return;
    const QPoint p = e->localPos().toPoint();
    if (!insidePickArea(p))
        return;
    if (const auto c = colorAtWidgetPoint(p)) {
        const DataStorage::ColorExchange value(*c);
        // Mouse tracking makes this arrive without a button held. While dragging, the hover signal
        // comes before the selection.
        emit colorHoverEnter(value);
        if (e->buttons() & Qt::LeftButton) {
            m_current = value;
            emit colorSelected(m_current);
        }
    }
}

void ColorPalette::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // Sends the last picked colour, wherever the pointer is at the release.
    if (isEnabled() && e->button() == Qt::LeftButton)
        emit colorFinished(m_current);
}

void ColorPalette::enterEvent(QEvent* e)
{
    QWidget::enterEvent(e);
    if (isEnabled())
        setCursor(m_cursor);
}

void ColorPalette::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (!isEnabled())
        return;
    unsetCursor();
    emit colorHoverLeave();
}

void ColorPalette::paintEvent(QPaintEvent*)
{
    if (m_imageRect != rect())
        rebuildImages();
    QPainter painter(this);
    painter.setPen(QPen(m_frameColor, m_frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen this covers columns 0 to width - 1. The ring below covers 1 to width -
    // 2, and the image starts at 2, so the three do not overlap.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    if (m_innerRing) {
        painter.setPen(QPen(palette().color(QPalette::Window), 1));
        painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 3)));
    }
    painter.drawImage(kInset, kInset, isEnabled() ? m_colorImage : m_greyImage);
}

} // namespace Orvik::GUI
