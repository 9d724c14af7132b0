#pragma once
// The event filter of a tool's context pop-up (the small frameless panel
// that mirrors the options at the pointer) and the placement that shows it.
// Every way of leaving the pop-up becomes one accept(bool): Esc undoes the
// pop-up's changes; Return, keypad Enter, a click outside (which hides it)
// and turning to another window keep them.

#include <QObject>
#include <QPoint>

class QRect;
class QSize;
class QWidget;

namespace Orvik::GUI {

class ContextUiEvent : public QObject {
    Q_OBJECT
public:
    // parent receives the pop-up's status tips (the tool's image window),
    // so the main window's status bar shows the hints of its controls.
    explicit ContextUiEvent(QObject* parent = nullptr);

    // Set once accept has been emitted for the current showing; the owner
    // clears it each time it shows the pop-up. Answers once per showing:
    // the hide that follows an Esc, or a second key before the pop-up is
    // gone, says nothing more.
    bool closed = false;

signals:
    // true: the pop-up's changes stay in effect; false: they are undone.
    void accept(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(bool accepted);
};

// Top-left corner of a pop-up of the given size for a pointer at cursor:
// two pixels up and left of the pointer, pushed back from the right and
// bottom edges of available (inclusive edges); the left and top edges are
// not tested.
QPoint popupPosition(const QPoint& cursor, const QSize& size, const QRect& available);

// Moves widget to popupPosition for the pointer's position and the screen
// under it, shows it and makes it the active window. Nothing for null.
void showPopupAtCursor(QWidget* widget);

} // namespace Orvik::GUI
