/*
 * Keeps a small tool window beside the pointer and swaps the one widget it holds. PlaceNear maps a
 * widget point to global pixels, takes the size from the content's hint and the area from the
 * screen under the point, and leaves the arithmetic to Place; MoveNear applies the result and
 * shows the panel. The layout's first item is the content, so no separate pointer to it is kept.
 */
#include "view/MouseInfoPanel.h"

#include "gui/style/StyleServices.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QVBoxLayout>

#include <cstdlib>

namespace Orvik::DataView {

namespace {

MouseInfoPanel::ScreenArea& screenArea()
{
    static MouseInfoPanel::ScreenArea area;
    return area;
}

QRect availableArea(const QPoint& global)
{
    if (screenArea())
        return screenArea()(global);
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen to ask, a fixed area still gives Place something to work with.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

} // namespace

MouseInfoPanel::MouseInfoPanel(RulerHost* host, ImageWindow* window)
    : QWidget(window, Qt::Tool | Qt::FramelessWindowHint), host_(host), window_(window), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(3, 3, 7, 7);
    layout_->setSpacing(2);
    setFocusProxy(window);
    if (Style::isModernStyle())
        setAttribute(Qt::WA_TranslucentBackground);
}

MouseInfoPanel::~MouseInfoPanel() = default;

void MouseInfoPanel::SetScreenArea(ScreenArea area)
{
    screenArea() = std::move(area);
}

QWidget* MouseInfoPanel::Content() const
{
    QLayoutItem* item = layout_->count() > 0 ? layout_->itemAt(0) : nullptr;
    return item ? item->widget() : nullptr;
}

void MouseInfoPanel::SetContent(QWidget* content)
{
    if (QLayoutItem* item = layout_->count() > 0 ? layout_->takeAt(0) : nullptr) {
        // takeAt only hands the item over, so the widget and its item are both deleted here.
        // content must therefore not be the widget already held.
        delete item->widget();
        delete item;
    }
    if (!content) {
        hide();
        return;
    }
    content->setFocusProxy(parentWidget());
    layout_->addWidget(content);
}

QLabel* MouseInfoPanel::ContentLabel() const
{
    return qobject_cast<QLabel*>(Content());
}

QLabel* MouseInfoPanel::EnsureLabel()
{
    if (QLabel* label = ContentLabel())
        return label;
    // Content of another type counts as no label, and SetContent deletes it.
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetContent(label);
    return label;
}

QPoint MouseInfoPanel::Place(const QPoint& global, const QSize& size, const QRect& area, int offset)
{
    const int w = size.width();
    const int h = size.height();
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    const int x = global.x() + std::abs(offset);
    int y = global.y() + (offset < 0 ? 5 - h : offset);
    // Returns the correction that keeps a span 2 pixels inside the low edge and 1 inside the high
    // one; the low edge wins when both are crossed. With high 1920, a span at 1910 of extent 100
    // gets 1920 - 2010 - 1 = -91 and ends at 1919.
    auto shift = [](int at, int extent, int low, int high) {
        if (at < low + 2)
            return low - at + 2;
        if (high - 1 < at + extent)
            return high - (at + extent) - 1;
        return 0;
    };
    const int f = shift(x, w, area.left(), right);
    // For a pointer at y 500, height 40 and offset -10, y is 465; after a push to the left the
    // extra h makes it 505, just under the pointer.
    int g = shift(y, h, area.top(), bottom);
    // Pushed left over the pointer: go below it when there is room.
    if (offset < 0 && f < 0 && bottom - 1 >= (y + h) + h)
        g += h;
    return {x + f, y + g};
}

QPoint MouseInfoPanel::PlaceNear(const QPoint& point, int offset) const
{
    QWidget* gpu = window_ ? static_cast<QWidget*>(window_->GetGPUWidget()) : nullptr;
    const QPoint global = gpu ? gpu->mapToGlobal(point) : point;
    QWidget* content = Content();
    // The hint serves instead of the current size, which may not yet fit new content.
    const QSize size = (content ? content->sizeHint() : sizeHint()).expandedTo(minimumSize()).boundedTo(maximumSize());
    return Place(global, size, availableArea(global), offset);
}

void MouseInfoPanel::MoveNear(const QPoint& point, int offset)
{
    // Moving before showing keeps the panel from appearing at its old place first.
    move(PlaceNear(point, offset));
    if (!isVisible()) {
        raise();
        show();
    }
}

void MouseInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PrimitiveElement(QStyle::PE_CustomBase + 2), &option, &painter, this);
}

} // namespace Orvik::DataView
