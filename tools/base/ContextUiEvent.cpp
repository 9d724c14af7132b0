/*
 * Watches a pop-up's events and reduces those that end it to one answer, and places the pop-up at
 * the pointer. Keys, hiding and deactivation all run through answer(), which the closed flag lets
 * through once until the owner clears it. Other events are passed on to the widget.
 */
#include "tools/base/ContextUiEvent.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace Orvik::GUI {

ContextUiEvent::ContextUiEvent(QObject* parent) : QObject(parent) {}

void ContextUiEvent::answer(bool accepted)
{
    if (closed)
        return;
    // Set before the signal goes out, so a slot that hides the pop-up re-enters the filter without
    // a second answer.
    closed = true;
    emit accept(accepted);
}

bool ContextUiEvent::eventFilter(QObject* watched, QEvent* event)
{
    auto* popup = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Keypad Enter carries KeypadModifier by itself; other combinations, such as Ctrl+Return,
        // stay with the pop-up.
        const bool plain =
            mods == Qt::NoModifier || (key->key() == Qt::Key_Enter && mods == Qt::KeypadModifier);
        if (!plain)
            break;
        if (key->key() == Qt::Key_Escape) {
            answer(false);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            answer(true);
            return true;
        }
        break;
    }
    case QEvent::Hide:
        answer(true);
        break;
    case QEvent::WindowDeactivate: {
        if (!popup || !popup->isVisible())
            break;
        // The list of a combo box inside the pop-up takes the activation
        // without ending the pop-up.
        const QWidget* active = QApplication::activePopupWidget();
        if (active && active != popup && active->nativeParentWidget() == popup)
            break;
        answer(true);
        break;
    }
    case QEvent::Paint:
        // The filter runs before the widget's own paintEvent, so the frame lies beneath what that
        // draws.
        if (popup) {
            QStyleOption option;
            option.initFrom(popup);
            QPainter painter(popup);
            popup->style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, popup);
        }
        break;
    case QEvent::StatusTip:
        if (parent())
            QCoreApplication::sendEvent(parent(), event);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QPoint popupPosition(const QPoint& cursor, const QSize& size, const QRect& available)
{
    QPoint p = cursor - QPoint(2, 2);
    // right() is the last column inside: with right() 1919, width 200 and x 1898, the corner moves
    // to 1718.
    if (p.x() + size.width() + 1 > available.right())
        p.setX(available.right() - size.width() - 1);
    if (p.y() + size.height() + 1 > available.bottom())
        p.setY(available.bottom() - size.height() - 1);
    return p;
}

void showPopupAtCursor(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint cursor = QCursor::pos();
    const QSize hint = widget->sizeHint();
    const QSize size(std::max(hint.width(), widget->width()), std::max(hint.height(), widget->height()));
    // Looks up the offset corner, not the pointer, so the screen matches the position computed
    // from it; a corner off every screen falls back to the primary one.
    QScreen* screen = QGuiApplication::screenAt(cursor - QPoint(2, 2));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    widget->move(screen ? popupPosition(cursor, size, screen->availableGeometry()) : cursor - QPoint(2, 2));
    widget->show();
    widget->activateWindow();
}

} // namespace Orvik::GUI
