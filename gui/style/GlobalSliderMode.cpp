/*
 * Turns the text field of a spin box into a drag control for as long as Ctrl is held. Key events
 * are handled when they arrive at the spin box, and mouse, enter and leave events when they arrive
 * at its line edit. Both paths meet in one process-wide state: Ctrl sets the mode, a left press in
 * that mode makes the box active, moves step it, and the release ends the drag. The filter returns
 * true just for moves during a drag, so the line edit does not select text then.
 */
#include "gui/style/GlobalSliderMode.h"

#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace Orvik::Style {

namespace {

// Shared by every spin box of the process; GUI thread only.
struct SliderModeState {
    QCursor sliderCursor{Qt::PointingHandCursor};
    double cursorScale = 0.0;
    bool mode = false;
    bool pressed = false;
    QPointer<QAbstractSpinBox> active; // a spin box deleted mid-drag ends the drag
    int lastX = 0;
};

// The state is built on the first call, not at program start, because a QCursor needs the
// application object to exist.
SliderModeState& state()
{
    static SliderModeState s;
    return s;
}

bool takesPart(const QAbstractSpinBox* box)
{
    return box && !box->property("GlobalSliderModeDisable").toBool();
}

QLineEdit* lineEditOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void showModeCursor(QWidget* edit, bool on)
{
    edit->setCursor(on ? state().sliderCursor : QCursor(Qt::IBeamCursor));
}

} // namespace

bool globalSliderModeFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove && type != QEvent::Enter &&
        type != QEvent::Leave)
        return false;

    SliderModeState& s = state();
    // The initial hand cursor has no pixmap, so the first handled event loads the real one; a
    // changed scale loads it again.
    if (s.sliderCursor.pixmap().isNull() || s.cursorScale != scale()) {
        s.sliderCursor = loadCursor("slider_cursor.svg", 18, 6);
        s.cursorScale = scale();
    }

    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* box = qobject_cast<QAbstractSpinBox*>(watched);
        if (key->key() != Qt::Key_Control || key->isAutoRepeat() || !takesPart(box))
            return false;
        QLineEdit* edit = lineEditOf(box);
        // Keys go to the focused box wherever the pointer is, so the pointer must be over this
        // box's text.
        if (!edit || !edit->rect().contains(edit->mapFromGlobal(QCursor::pos())))
            return false;
        s.mode = type == QEvent::KeyPress;
        if (!s.active)
            showModeCursor(edit, s.mode);
        return false;
    }

    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* box = edit ? qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) : nullptr;
    if (!takesPart(box))
        return false;

    switch (type) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        s.pressed = true;
        // The mode counts at the press: letting go of Ctrl later does not end the drag, and
        // pressing it later starts none.
        if (s.mode) {
            s.active = box;
            s.lastX = mouse->pos().x();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        s.pressed = false;
        s.active = nullptr;
        if (!s.mode)
            showModeCursor(edit, false);
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!s.pressed) {
            const bool ctrl = mouse->modifiers().testFlag(Qt::ControlModifier);
            // Catches Ctrl changes that arrived as key events elsewhere, for example while another
            // widget had the focus.
            if (ctrl != s.mode) {
                s.mode = ctrl;
                showModeCursor(edit, s.mode);
            }
        } else if (s.active) {
            const int x = mouse->pos().x();
            if (x != s.lastX) {
                // Moving from x 40 to 43 steps by 3; going back to 41 then steps by -2.
                const int steps = x - s.lastX;
                s.lastX = x;
                s.active->stepBy(steps);
            }
            return true;
        }
        break;
    }
    case QEvent::Enter:
        if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
            s.mode = true;
            if (!s.active)
                showModeCursor(edit, true);
        }
        break;
    case QEvent::Leave:
        if (s.mode) {
            s.mode = false;
            if (!s.active)
                showModeCursor(edit, false);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace Orvik::Style
