/*
 * Checks an event filter that turns a Control-drag over a spin box's text field into value steps
 * and leaves a plain drag to select text. The fixture installs it on a real QSpinBox, sends mouse
 * events to the inner line edit and key events to the box, and collects the steps its callback
 * receives. The field's cursor shows whether the filter is ready to drag.
 */
#include "gui/widgets/SpinBoxBuster.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A spin box with a filter whose steps are collected.
struct BustedBox {
    QWidget window;
    QSpinBox* box;
    QLineEdit* field;
    SpinBoxBuster filter;
    QList<int> steps;

    BustedBox()
    {
        box = new QSpinBox(&window);
        box->setRange(0, 99999);
        box->setValue(12345);
        box->setGeometry(0, 0, 120, 24);
        field = box->findChild<QLineEdit*>();
        installSpinBoxBuster(&filter, box, [this](int v) { steps << v; });
        window.show();
    }

    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {})
    {
        // Qt names no changed button for a move; the buttons being held travel in their own
        // argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(field->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(field, &e);
    }
    void key(QEvent::Type type)
    {
        QKeyEvent e(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
    bool sliderCursor() const { return field->cursor().shape() != Qt::IBeamCursor; }
};

} // namespace

TEST(SpinBoxBuster, ControlHeldOutsideIsReadWhenThePointerEnters)
{
    BustedBox b;
    QWidget elsewhere;
    // The key goes to another widget, so the filter gets no key event and can learn of Control
    // only when the pointer enters.
    QTest::keyPress(&elsewhere, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(b.filter.isCtrlDown());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(b.field, &enter);
    EXPECT_TRUE(b.filter.isCtrlDown());
    EXPECT_TRUE(b.sliderCursor());
    // Ends the held key so that later tests do not start with Control down.
    QTest::keyRelease(&elsewhere, Qt::Key_Control, Qt::NoModifier);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b.field, &leave);
    EXPECT_FALSE(b.filter.isCtrlDown());
    EXPECT_FALSE(b.sliderCursor());
}

TEST(SpinBoxBuster, PlainDragSelectsText)
{
    BustedBox b;
    b.mouse(QEvent::MouseButtonPress, QPoint(3, 12), Qt::LeftButton);
    b.mouse(QEvent::MouseMove, QPoint(60, 12), Qt::LeftButton);
    b.mouse(QEvent::MouseButtonRelease, QPoint(60, 12), Qt::NoButton);
    EXPECT_TRUE(b.steps.isEmpty());
    EXPECT_TRUE(b.field->hasSelectedText());
}

TEST(SpinBoxBuster, ControlDragStepsByHorizontalDistanceOnly)
{
    BustedBox b;
    b.key(QEvent::KeyPress);
    EXPECT_TRUE(b.sliderCursor());
    b.mouse(QEvent::MouseButtonPress, QPoint(20, 12), Qt::LeftButton, Qt::ControlModifier);
    b.mouse(QEvent::MouseMove, QPoint(20, 2), Qt::LeftButton, Qt::ControlModifier); // vertical only
    EXPECT_TRUE(b.steps.isEmpty());
    b.mouse(QEvent::MouseMove, QPoint(27, 2), Qt::LeftButton, Qt::ControlModifier);
    // Releasing Control mid-drag keeps the drag and its cursor.
    b.key(QEvent::KeyRelease);
    EXPECT_TRUE(b.sliderCursor());
    b.mouse(QEvent::MouseMove, QPoint(22, 2), Qt::LeftButton);
    // Each step is measured from the pointer's last place: 20 to 27 gives 7 and 27 to 22 gives −5.
    // The vertical move added no entry, not even a zero.
    EXPECT_EQ(b.steps, (QList<int>{7, -5}));
    EXPECT_FALSE(b.field->hasSelectedText());
    b.mouse(QEvent::MouseButtonRelease, QPoint(22, 2), Qt::NoButton);
    EXPECT_FALSE(b.filter.isDragging());
    EXPECT_FALSE(b.sliderCursor());
}
