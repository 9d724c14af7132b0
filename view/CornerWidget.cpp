/*
 * Turns a drag that starts on the ruler corner into input for the image view. A left press
 * installs the widget's own tool as the window's temporary tool, and the press, moves and release
 * are then forwarded to the view by global position. The pressed flag ties these together: moves
 * and releases without a press accepted here are ignored.
 */
#include "view/CornerWidget.h"

#include "view/ImageWindow.h"
#include "view/Ruler.h"
#include "view/RulerHost.h"
#include "view/RulerUnits.h"

#include <QMouseEvent>
#include <QPainter>

namespace Orvik::DataView {

CornerWidget::CornerWidget(RulerHost* host, QWidget* parent) : QWidget(parent), host_(host), tool_(host) {}

CornerWidget::~CornerWidget()
{
    // Attached means the window still holds the tool as its temporary one
    // (a closing window ends its temporary tool before its children go).
    if (tool_.Window() && window_)
        window_->SetTemporaryTool(nullptr);
}

void CornerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !window_)
        return;
    pressed_ = true;
    setCursor(Qt::CrossCursor);
    // Any temporary tool already active is ended first, and the new one is installed before the
    // press is forwarded so that it receives the whole drag.
    if (window_->IsTemporaryToolActive())
        window_->SetTemporaryTool(nullptr);
    window_->SetTemporaryTool(&tool_);
    ForwardMouseToView(window_, QEvent::MouseButtonPress, event->globalPos(), event->button(), event->buttons(),
                       event->modifiers());
}

void CornerWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_)
        ForwardMouseToView(window_, QEvent::MouseMove, event->globalPos(), event->button(), event->buttons(),
                           event->modifiers());
}

void CornerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    setCursor(Qt::ArrowCursor);
    ForwardMouseToView(window_, QEvent::MouseButtonRelease, event->globalPos(), event->button(), event->buttons(),
                       event->modifiers());
}

void CornerWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!pressed_ || !window_)
        return;
    // Leaving ends the drag with a release at the pointer. Clearing the flag makes a later real
    // release a no-op, so the view does not get two.
    pressed_ = false;
    setCursor(Qt::ArrowCursor);
    ForwardReleaseAtPointer(window_);
}

void CornerWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt delivers the second press as this event, so pressed_ stays false and the release that
    // follows is not forwarded.
    host_->SetOrigin({0, 0});
}

void CornerWidget::keyPressEvent(QKeyEvent* event)
{
    ForwardKeyToView(window_, *event);
}

void CornerWidget::keyReleaseEvent(QKeyEvent* event)
{
    ForwardKeyToView(window_, *event);
}

void CornerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), host_->GetRulerStyle().background);
}

} // namespace Orvik::DataView
