/*
 * Tracks Control and the left button in three flags and turns pointer movement into steps. Key
 * events count only when they come from the spin box and mouse events only when they come from its
 * line edit, so the filter has to sit on both. A drag begins with a left press while ctrlDown is
 * set and ends with the left release, whatever happens to Control in between. Cursor changes
 * caused by Control wait until the drag is over.
 */
#include "gui/widgets/SpinBoxBuster.h"

#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

struct SharedCursors {
    QCursor slider;
    double sliderScale = 0;
    bool made = false;
};

// The function-local static puts off making a QCursor until the first use, because Qt needs the
// GUI application object before a cursor is created.
SharedCursors& cursors()
{
    static SharedCursors shared;
    return shared;
}

// The slider cursor follows the interface scale.
void refreshSliderCursor()
{
    SharedCursors& c = cursors();
    const double s = Orvik::Style::scale();
    if (c.made && s == c.sliderScale)
        return;
    c.slider = Orvik::Style::loadCursor("slider_cursor.svg", 18, 6);
    c.sliderScale = s;
    c.made = true;
}

void setFieldCursor(QWidget* field, bool slider)
{
    if (slider)
        field->setCursor(cursors().slider);
    else
        field->setCursor(Qt::IBeamCursor);
}

// Null for anything but a line edit whose direct parent is a spin box.
QLineEdit* spinBoxField(QObject* watched)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    return edit && qobject_cast<QAbstractSpinBox*>(edit->parent()) ? edit : nullptr;
}

} // namespace

SpinBoxBuster::SpinBoxBuster(QObject* parent) : QObject(parent) {}

bool SpinBoxBuster::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: break;
    default: return false;
    }
    refreshSliderCursor();

    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* box = qobject_cast<QAbstractSpinBox*>(watched);
        if (key->isAutoRepeat() || key->key() != Qt::Key_Control || !box)
            return false;
        ctrlDown = type == QEvent::KeyPress;
        if (!dragging) {
            if (QLineEdit* field = box->findChild<QLineEdit*>())
                setFieldCursor(field, ctrlDown);
        }
        return false;
    }

    QLineEdit* field = spinBoxField(watched);
    if (!field)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Set for a plain press as well: it keeps the hover branch of MouseMove from switching
            // the mode in the middle of a text selection.
            pressed = true;
            if (ctrlDown) {
                dragging = true;
                lastPos = mouse->pos();
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressed = dragging = false;
            // Control let go during the drag left the slider cursor in place, so the text cursor
            // comes back here.
            if (!ctrlDown)
                setFieldCursor(field, false);
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed) {
            // Catches a Control press or release that never reached the box as a key event, for
            // instance while another widget had the focus.
            const bool down = mouse->modifiers() & Qt::ControlModifier;
            if (down != ctrlDown) {
                ctrlDown = down;
                setFieldCursor(field, down);
            }
            return false;
        }
        if (!dragging)
            return false;
        // Measured from the last step and not from the press: starting at x 40, moves to 43 and
        // then 41 emit 3 and then -2.
        const int d = mouse->pos().x() - lastPos.x();
        if (d == 0)
            return false;
        lastPos = mouse->pos();
        emit stepBy(d);
        // Consumed, so the line edit does not select text along with the drag.
        return true;
    }
    case QEvent::Enter:
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            ctrlDown = true;
            if (!dragging)
                setFieldCursor(field, true);
        }
        return false;
    case QEvent::Leave:
        if (ctrlDown) {
            // The release of Control may go unseen once the pointer is away, so the state is
            // dropped here and read afresh on Enter or the next move.
            ctrlDown = false;
            if (!dragging)
                setFieldCursor(field, false);
        }
        return false;
    default: return false;
    }
}
