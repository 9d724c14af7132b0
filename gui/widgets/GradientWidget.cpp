/*
 * Fills a frame with a black and white ramp along its longer side. Resizing rebuilds the brush and
 * painting reuses it, so a resize takes in inverted_ as it stands then.
 */
#include "gui/widgets/GradientWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

namespace Orvik::GUI {

GradientWidget::GradientWidget(QWidget* parent) : QFrame(parent) {}

void GradientWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int w = width(), h = height();
    QColor first = Qt::black, second = Qt::white;
    QLinearGradient gradient;
    if (w >= h) {
        gradient = QLinearGradient(1, 0, w - 2, 0);
    } else {
        gradient = QLinearGradient(0, 1, 0, h - 2);
        // Puts white at the top of an upright widget; inverted_ then swaps the ends back.
        std::swap(first, second);
    }
    if (inverted_)
        std::swap(first, second);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    brush_ = QBrush(gradient);
}

void GradientWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(contentsRect(), brush_);
}

} // namespace Orvik::GUI
