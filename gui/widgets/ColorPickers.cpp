/*
 * Implements the parts of a colour dialog: a hue/saturation field, a value strip and draggable
 * swatches. The field and the strip cache their gradient as a pixmap, map mouse positions to
 * numbers and report them by signal; some setters stay silent so that colours can be set without
 * an echo. The swatches share ColorSwatchFrame, which tells a click from a drag through m_pressed
 * and m_pressPos. Colours are converted for the screen only when drawn, so signals and drags carry
 * the unconverted ones.
 */
#include "gui/widgets/ColorPickers.h"

#include "gui/widgets/ColorDialogHook.h"
#include "gui/widgets/DisplayColors.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace Orvik::GUI {

namespace {
// Hue 360 is red again; the toolkit only takes 0 … 359.
QRgb hsvPixel(int h, int s, int v)
{
    return QColor::fromHsv(h % 360, std::clamp(s, 0, 255), std::clamp(v, 0, 255)).rgb();
}
} // namespace

ColorPicker::ColorPicker(QWidget* parent) : QFrame(parent)
{
    setColor(150, 255);
    // paintEvent covers the whole widget with frame and field, so a background fill would only be
    // overpainted.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ColorPicker::~ColorPicker() = default;

QSize ColorPicker::sizeHint() const
{
    return QSize(220 + 2 * frameWidth(), 200 + 2 * frameWidth());
}

QPoint ColorPicker::colorPoint() const
{
    const QRect cr = contentsRect();
    // right() - left() is the width less one, so the extremes stay inside. With contents 0 to 219
    // wide, hue 150 lies at 219 * 150 / 360 = 91, and saturation 255 lies on the top row.
    return QPoint(cr.left() + (cr.right() - cr.left()) * m_hue / 360,
                  cr.top() + (255 - m_sat) * (cr.bottom() - cr.top()) / 255);
}

// Clamps its input and emits nothing; newCol comes from the mouse handler alone, so connecting
// this slot to another control starts no signal loop.
void ColorPicker::setColor(int h, int s)
{
    h = std::clamp(h, 0, 359);
    s = std::clamp(s, 0, 255);
    if (h == m_hue && s == m_sat)
        return;
    const QRect cr = contentsRect();
    const QPoint shift(cr.left() - 9, cr.top() - 9);
    // Taken before the members change, because colorPoint reads them and the old cross must be
    // erased too.
    const QRect before(colorPoint() + shift, QSize(20, 20));
    m_hue = h;
    m_sat = s;
    update(before.united(QRect(colorPoint() + shift, QSize(20, 20))));
}

void ColorPicker::mousePressEvent(QMouseEvent* event)
{
    const QRect cr = contentsRect();
    const QPoint p = event->localPos().toPoint();
    // At least 1, because contents a single pixel wide would otherwise divide by zero.
    const int dx = std::max(1, cr.right() - cr.left());
    const int dy = std::max(1, cr.bottom() - cr.top());
    // The inverse of colorPoint. Integer division loses a little: hue 150 sits at x 91 of 219, and
    // a click there gives 149. Points outside the field are clamped by setColor.
    setColor((p.x() - cr.left()) * 360 / dx, (cr.top() - p.y()) * 255 / dy + 255);
    emit newCol(m_hue, m_sat);
}

void ColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

QImage ColorPicker::renderField(const QSize& size, const QWidget* screenOf)
{
    const int cw = size.width(), ch = size.height();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int wDiv = std::max(1, cw - 1), hDiv = std::max(1, ch - 1);
    for (int y = 0; y < ch; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Saturation falls from 255 in the top row to 0 in the bottom one.
        const int s = 255 - y * 255 / hDiv;
        for (int x = 0; x < cw; ++x)
            row[x] = hsvPixel(x * 360 / wDiv, s, 200);
        convertForDisplay(row, cw, screenOf);
    }
    return image;
}

void ColorPicker::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Rendered once per size, so moving the cross only redraws a ready pixmap.
    m_pixmap = QPixmap::fromImage(renderField(contentsRect().size(), this));
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect cr = contentsRect();
    painter.drawPixmap(cr.topLeft(), m_pixmap);
    const QPoint p = colorPoint();
    // Each arm is 20 long and 2 thick, running from 9 pixels before the point to 10 after it.
    painter.fillRect(p.x() - 9, p.y(), 20, 2, Qt::black);
    painter.fillRect(p.x(), p.y() - 9, 2, 20, Qt::black);
}

ColorLuminancePicker::ColorLuminancePicker(QWidget* parent) : QWidget(parent) {}

ColorLuminancePicker::~ColorLuminancePicker() = default;

// Value 255 lies at y 4, where the strip starts, and 0 at height - 5. At height 264 one pixel is
// one value, so 128 lies at y 131.
int ColorLuminancePicker::v2y(int v) const
{
    return 4 + (255 - v) * (height() - 9) / 255;
}

int ColorLuminancePicker::y2v(int y) const
{
    const int d = std::max(1, height() - 9);
    // Not clamped here: a y above or below the strip gives a value outside 0 to 255, which setVal
    // limits.
    return 255 - (y - 4) * 255 / d;
}

// Keeps the value and announces the full triple, unlike the three-argument overload, which sets
// everything silently.
void ColorLuminancePicker::setColor(int h, int s)
{
    m_hue = h;
    m_sat = s;
    m_pixmap.reset();
    update();
    emit newHsv(h, s, m_val);
}

void ColorLuminancePicker::setColor(int h, int s, int v)
{
    m_hue = h;
    m_sat = s;
    m_val = v;
    m_pixmap.reset();
    update();
}

void ColorLuminancePicker::setVal(int v)
{
    if (v == m_val)
        return;
    m_val = std::clamp(v, 0, 255);
    m_pixmap.reset();
    update();
    emit newHsv(m_hue, m_sat, m_val);
}

void ColorLuminancePicker::mousePressEvent(QMouseEvent* event)
{
    setVal(y2v(event->localPos().toPoint().y()));
}

void ColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void ColorLuminancePicker::paintEvent(QPaintEvent*)
{
    // The 5 columns on the right are kept for the marker.
    const int w = width() - 5;
    const QRect r(0, 3, w, height() - 6);
    const QSize stripSize(w - 2, height() - 8);
    // Must come before the drawing below, which dereferences the pixmap that the setters reset.
    if (!m_pixmap || m_pixmap->size() != stripSize) {
        QImage image(stripSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        const int d = std::max(1, height() - 9);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The same scale as v2y without its offset of 4, so the marker points at the row of
            // its value. A negative hue, which QColor reports for greys, is taken as 0.
            std::fill(row, row + image.width(), hsvPixel(std::max(0, m_hue), m_sat, 255 - y * 255 / d));
            convertForDisplay(row, image.width(), this);
        }
        m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }
    QPainter painter(this);
    painter.drawPixmap(1, 4, *m_pixmap);
    // Drawn without a fill brush, so only the one-pixel border appears around the strip.
    qDrawShadePanel(&painter, r, palette(), true, 1);
    const QColor marker = palette().color(QPalette::WindowText);
    painter.setPen(marker);
    painter.setBrush(marker);
    const int y = v2y(m_val);
    const QPoint triangle[] = {QPoint(w, y), QPoint(w + 5, y + 5), QPoint(w + 5, y - 5)};
    painter.drawPolygon(triangle, 3);
}

std::function<void(QDrag*)> ColorSwatchFrame::dragRunner = [](QDrag* drag) { drag->exec(Qt::CopyAction); };

ColorSwatchFrame::ColorSwatchFrame(QWidget* parent) : QFrame(parent) {}

ColorSwatchFrame::~ColorSwatchFrame() = default;

void ColorSwatchFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->localPos().toPoint();
        event->accept();
    }
}

void ColorSwatchFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // A drag has already cleared m_pressed, so its end does not count as a click.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        released();
    }
}

void ColorSwatchFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint p = event->localPos().toPoint();
    // The distance is horizontal plus vertical: with a limit of 10, a move of 6 and 4 is still a
    // click, and 6 and 5 starts the drag.
    if (std::abs(m_pressPos.x() - p.x()) + std::abs(m_pressPos.y() - p.y()) <= QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new DataStorage::DragAndDropColorExchange(m_color));
    QPixmap picture(16, 16);
    picture.fill(displayColorOf(m_color, this));
    {
        // The inner scope ends the painter before the pixmap is handed to the drag.
        QPainter painter(&picture);
        painter.drawRect(0, 0, 15, 15);
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(7, 7));
    // Cleared first, because the default runner blocks in its own event loop until the drop.
    m_pressed = false;
    dragRunner(drag);
}

namespace {
void fillSwatch(QFrame* frame, const QColor& color, const QRect& clip)
{
    QPainter painter(frame);
    // drawFrame is protected; the frame paints through QFrame::paintEvent.
    painter.fillRect(frame->contentsRect().intersected(clip), color);
}
} // namespace

ColorLabel::ColorLabel(QWidget* parent) : ColorSwatchFrame(parent)
{
    m_color = DataStorage::ColorExchange(DataStorage::ColorSpace_RGB);
}

ColorLabel::~ColorLabel() = default;

void ColorLabel::setColor(const DataStorage::ColorExchange& color)
{
    m_color = color;
    update();
}

// Does not call the base handler, which would treat the second press as a new mousePressEvent and
// arm a drag.
void ColorLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit takeMyColor(m_color);
}

void ColorLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    fillSwatch(this, displayColorOf(m_color, this), event->rect());
}

ColorCell::ColorCell(QWidget* parent) : ColorSwatchFrame(parent)
{
    setAcceptDrops(true);
}

ColorCell::~ColorCell() = default;

void ColorCell::setColor(const DataStorage::ColorExchange& color)
{
    m_color = color;
    update();
}

void ColorCell::mousePressEvent(QMouseEvent* event)
{
    ColorSwatchFrame::mousePressEvent(event);
    // The cell becomes active on the press, but its colour is sent only by released(), so dragging
    // a colour out activates the cell without selecting it.
    if (event->button() == Qt::LeftButton)
        emit activeCell();
    else if (event->button() == Qt::RightButton)
        setColor(DataStorage::ColorExchange(QColor(Qt::white)));
}

void ColorCell::released()
{
    emit colorSelected(m_color);
}

void ColorCell::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    fillSwatch(this, displayColorOf(m_color, this), contentsRect());
}

void ColorCell::dragEnterEvent(QDragEnterEvent* event)
{
    // The toolkit delivers the drop only if the enter event was accepted.
    if (event->mimeData()->hasFormat(QString::fromLatin1(DataStorage::kColorDragMimeType)))
        event->accept();
    else
        event->ignore();
}

void ColorCell::dropEvent(QDropEvent* event)
{
    // Null means the data holds no colour; the cell then keeps its own.
    if (const DataStorage::ColorExchange* dropped = DataStorage::colorFromMimeData(event->mimeData())) {
        setColor(*dropped);
        event->acceptProposedAction();
    }
}

} // namespace Orvik::GUI
