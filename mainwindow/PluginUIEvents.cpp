// The window's application-wide event filter (colour picking ends on clicks
// and keys elsewhere, the brush's pop-up talks to the view while picking,
// the view-mode button's right press, zoom by double click, the background
// colour button following the pointer) and the drop of one project file.
#include "mainwindow/PluginUI.h"

#include "gui/widgets/ColorButton.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <iterator>

using namespace Orvik;

namespace {

// pickingFilter lets these keys pass without ending the picking, so a modifier can be held while a
// colour is chosen.
bool isModifierKey(int key)
{
    const int keys[] = {Qt::Key_Shift,    Qt::Key_Control, Qt::Key_Meta,      Qt::Key_Alt,
                        Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

// Returning true consumes the event. Three stages run in order: the mode button's style change,
// then picking while it is on, then the window's own reactions. What none of them consumes goes to
// the base class.
bool PluginUI::eventFilter(QObject* watched, QEvent* event)
{
    // This test makes the static_cast below valid; an object that is not a widget goes straight to
    // the base filter.
    if (!watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // The mode button wears the icon and palette of the current mode's button and copies them
    // again on a style change. The event is consumed even when nothing was copied, for example
    // when the mode is outside 0 to 3 or the group has no button with that id.
    if (widget == m_viewModeButton && event->type() == QEvent::StyleChange) {
        if (m_viewMode >= 0 && m_viewMode <= 3)
            if (QAbstractButton* button = m_viewButtons->button(m_viewMode)) {
                m_viewModeButton->setIcon(button->icon());
                m_viewModeButton->setPalette(button->palette());
            }
        return true;
    }
    // A non-null m_pickButton means that picking is on. Events of that button skip the filter, so
    // pressing it does not end picking here.
    if (m_pickButton && widget != m_pickButton && pickingFilter(widget, event))
        return true;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The comparison holds only while the right button is the sole one down; a right press
        // with the left one held goes on as usual.
        if (widget == m_viewModeButton && static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) {
            m_viewModeButton->click();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // The zero timer runs the zoom from the event loop, after this event has been dealt with.
        if (widget == btnHandTool) {
            QTimer::singleShot(0, this, &PluginUI::zoomFitToView);
            return true;
        }
        if (widget == btnZoomTool) {
            QTimer::singleShot(0, this, &PluginUI::zoomScaleToOne);
            return true;
        }
        break;
    case QEvent::Enter:
        // Entering the button with id 1 shows the colour button. The view, its viewport, the
        // window and the central widget are exempt from the hiding below, so the pointer can cross
        // them on its way to the colour button.
        if (widget == m_viewButtons->button(1)) {
            if (btnPopupColor->isHidden())
                showBackColor();
        } else if (widget != btnPopupColor && widget != mainView && watched != mainView->CurrentViewport() &&
                   widget != this && widget != QMainWindow::centralWidget() && btnPopupColor->isVisible()) {
            btnPopupColor->hide();
            activateWindow();
        }
        break;
    case QEvent::ActivationChange:
        if (!isActiveWindow() && btnPopupColor->isVisible())
            btnPopupColor->hide();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Picking ends when the user clicks or types elsewhere; true consumes.
bool PluginUI::pickingFilter(QWidget* widget, QEvent* event)
{
    QWidget* popup = m_brush->contextUI();
    if (popup && (widget == popup || popup->isAncestorOf(widget)) &&
        mainView->CurrentTool() == m_picker.get()) {
        // The brush's pop-up covers the view: what it gets goes to the view.
        QWidget* target = mainView->GetGPUWidget();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            // Without a target nothing is forwarded and the pop-up handles the event itself.
            if (!target)
                break;
            qWarning("context mouse event translate\n");
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF global = mouse->screenPos();
            // The position goes through screen coordinates because the two widgets have different
            // origins: a click at (500, 300) on a target whose corner is at (400, 100) becomes
            // (100, 200).
            QMouseEvent copy(mouse->type(), target->mapFromGlobal(global.toPoint()), global, mouse->button(),
                             mouse->buttons(), mouse->modifiers());
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!target)
                break;
            qWarning("context key event translate\n");
            auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), 1);
            // The forwarded event passes this filter again, now with the view's widget as
            // receiver, so a key other than a modifier ends picking in the second switch.
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        default:
            break;
        }
        // Other events of the pop-up, its activation change included, stop here and so do not end
        // picking.
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const bool onView = widget == mainView || mainView->isAncestorOf(widget) || widget == mainNavigator ||
                            mainNavigator->isAncestorOf(widget);
        // Presses on the view, the navigator, the two eye buttons and colour buttons keep picking
        // on. Any other press ends it but is not consumed, so the pressed widget still reacts.
        if (!onView && widget != btnEyeKeep && widget != btnEyeDrop && !qobject_cast<colorButton*>(widget))
            stopPicking();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!isModifierKey(key)) {
            stopPicking();
            // Escape does nothing beyond ending the picking; other keys also reach the widget they
            // were meant for.
            if (key == Qt::Key_Escape)
                return true;
        }
        break;
    }
    // Frame clicks reach the filter only where the toolkit draws the frame.
    case QEvent::ActivationChange:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        stopPicking();
        break;
    default:
        break;
    }
    return false;
}

void PluginUI::setDropHandlers(std::function<bool(const QString&)> canLoadSuffix,
                               std::function<void(const QString&)> openFile)
{
    m_canLoadSuffix = std::move(canLoadSuffix);
    m_openDropped = std::move(openFile);
}

bool PluginUI::canDropFile(const QMimeData* data) const
{
    // Both handlers must have been set through setDropHandlers; while either is empty, every drop
    // is refused.
    if (!data || !serviceTopPanel->isEnabled() || !m_canLoadSuffix || !m_openDropped)
        return false;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || urls.front().scheme() != QLatin1String("file"))
        return false;
    const QString name = QFileInfo(urls.front().toLocalFile()).fileName();
    // The directory is already cut off, so a dot in a folder name does not count. "a.b.PNG" gives
    // "png", a name without a dot is refused, and a name ending in a dot passes an empty suffix
    // on.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return m_canLoadSuffix(name.mid(dot + 1).toLower());
}

// Opens the first path without checking it; dropEvent calls canDropFile beforehand.
void PluginUI::dropFile(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths << url.toLocalFile();
    if (!paths.isEmpty() && m_openDropped)
        m_openDropped(paths.front());
}

void PluginUI::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL is accepted on entry, because Qt sends no move events after a refused entry;
    // dragMoveEvent then makes the exact check.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PluginUI::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && canDropFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PluginUI::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void PluginUI::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls() && canDropFile(event->mimeData())) {
        dropFile(event->mimeData());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
