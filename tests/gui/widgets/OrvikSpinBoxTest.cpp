/*
 * Checks when a wrapper around an inner QSpinBox or double spin box announces a value with
 * valueChanged and when it settles it with finalizedValue. The tests drive the inner box with
 * keys, setValue or a hand-emitted editingFinished, then compare what the wrapper sent. A shared
 * fixture logs both signals in one list, so their order is checked as well as their number. Typed
 * input depends on the keyboard focus, so those tests first get an active window.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/OrvikSpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A spin box in a shown, active window, so it can hold the keyboard focus.
struct FocusedSpinBox {
    // Declared before the window, so it is destroyed after it: the lambdas below append to this
    // list for as long as the box exists.
    QStringList events;
    QWidget window;
    // Owned by the window as its child; the window has to be declared first because this
    // initializer takes its address.
    OrvikSpinBox* box = new OrvikSpinBox(&window);

    FocusedSpinBox()
    {
        box->setRange(0, 999);
        box->setGeometry(0, 0, 80, 24);
        window.resize(100, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        QObject::connect(box, &OrvikSpinBox::valueChanged, [this](int v) { events << QStringLiteral("value %1").arg(v); });
        QObject::connect(box, &OrvikSpinBox::finalizedValue,
                         [this](int v) { events << QStringLiteral("final %1").arg(v); });
    }
    // Focus is asked of the wrapper but checked on the inner box, so it returns true only if the
    // wrapper passes the focus on.
    bool focus()
    {
        box->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitForWindowActive(&window) && box->spinBox()->hasFocus();
    }
    QLineEdit* edit() const { return box->spinBox()->findChild<QLineEdit*>(); }
};

} // namespace

TEST(OrvikSpinBox, TypedDigitsAreAnnouncedOnceTheFieldRests)
{
    FocusedSpinBox f;
    ASSERT_TRUE(f.focus());
    // With the old text selected, the first digit replaces it instead of joining it.
    f.box->spinBox()->selectAll();
    QTest::keyClicks(f.box->spinBox(), QStringLiteral("123"));
    // The inner box has gone through 1, 12 and 123 by now, and none of them may have been
    // announced.
    EXPECT_TRUE(f.events.isEmpty());
    QSignalSpy spy(f.box, &OrvikSpinBox::valueChanged);
    // The 2000 ms are only an upper bound; the wait ends with the first announcement, which must
    // carry 123 and no intermediate number.
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(f.events, QStringList{QStringLiteral("value 123")});
}

TEST(OrvikSpinBox, EnterAnnouncesTheTypedValueThenFinalizesIt)
{
    FocusedSpinBox f;
    ASSERT_TRUE(f.focus());
    f.box->spinBox()->selectAll();
    QTest::keyClicks(f.box->spinBox(), QStringLiteral("123"));
    QTest::keyClick(f.box->spinBox(), Qt::Key_Return);
    // Return does not wait for the quiet period: the pending value goes out at once, and before
    // the final one.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 123"), QStringLiteral("final 123")}));
    // The coalescing timer is gone: nothing follows.
    QSignalSpy spy(f.box, &OrvikSpinBox::valueChanged);
    // Three full quiet periods pass, enough for a timer still running to show itself.
    EXPECT_FALSE(spy.wait(3 * OrvikSpinBox::QuietTicks * OrvikSpinBox::TickMs));
}

TEST(OrvikSpinBox, UnfocusedChangeIsAnnouncedAtOnce)
{
    OrvikSpinBox box;
    QSignalSpy spy(&box, &OrvikSpinBox::valueChanged);
    // The box is never shown and so has no focus; the signal must come inside this call, as no
    // event loop runs before the count.
    box.spinBox()->setValue(7);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 7);
}

TEST(OrvikSpinBox, SetValueIsSilentAndCountsAsReported)
{
    FocusedSpinBox f;
    f.box->setValue(5);
    EXPECT_EQ(f.box->value(), 5);
    // Emitted by hand in place of Return or a loss of focus. The 5 set by the program already
    // counts as reported, so neither signal follows.
    emit f.box->spinBox()->editingFinished();
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(OrvikSpinBox, BlockedWrapperKeepsTheInnerBoxBlockedWhileSetting)
{
    FocusedSpinBox f;
    // Where QSpinBox overloads valueChanged for int and QString, QOverload picks the int form.
    QSignalSpy inner(f.box->spinBox(), QOverload<int>::of(&QSpinBox::valueChanged));
    f.box->blockSignals(true);
    f.box->setValue(9);
    // The inner box must be unblocked again by now, so the step from 9 to 10 fires its own signal
    // while the wrapper stays silent.
    f.box->spinBox()->setValue(10);
    f.box->blockSignals(false);
    EXPECT_EQ(inner.count(), 1); // only the direct change of the inner box
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(OrvikSpinBox, MouseFocusSelectsTheWholeText)
{
    FocusedSpinBox f;
    f.box->setValue(456);
    auto* other = new QLineEdit(&f.window);
    other->setGeometry(0, 26, 80, 14);
    other->show();
    // Another field takes the focus first, so that the click below is what brings it into the spin
    // box.
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    ASSERT_TRUE(other->hasFocus());
    // A plain click near the left edge only places the cursor, so a full selection has to come
    // from the wrapper.
    QTest::mouseClick(f.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(3, f.edit()->height() / 2));
    ASSERT_TRUE(f.box->spinBox()->hasFocus());
    QCoreApplication::processEvents(); // the queued select-all
    EXPECT_EQ(f.edit()->selectedText(), QStringLiteral("456"));
}

TEST(OrvikSpinBox, PopupModeDownButtonAsksForThePopup)
{
    FocusedSpinBox f;
    f.box->setValue(50);
    f.box->setPopupMode(true);
    EXPECT_EQ(f.box->spinBox()->property("SpinBoxDownArrow"), QVariant(true));
    QSpinBox* inner = f.box->spinBox();
    QStyleOptionSpinBox option;
    option.initFrom(inner);
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    // The style is asked where the down button lies, so the press hits it whatever style is in
    // use.
    const QRect down = inner->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, inner);
    ASSERT_TRUE(down.isValid());
    QSignalSpy popup(f.box, &OrvikSpinBox::showPopup);
    pressAt(inner, down.center());
    releaseAt(inner, down.center());
    EXPECT_EQ(popup.count(), 1);
    // The press only asks for the popup; an ordinary step down would have left 49.
    EXPECT_EQ(f.box->value(), 50);
    f.box->setPopupMode(false);
    // The dynamic property has to be removed, not set to false: only an unset one reads back as an
    // invalid QVariant.
    EXPECT_FALSE(inner->property("SpinBoxDownArrow").isValid());
}

TEST(OrvikSpinBoxDbl, FinalizesOnlyChangedValues)
{
    OrvikSpinBoxDbl box;
    box.setRange(0.0, 10.0);
    QSignalSpy finals(&box, &OrvikSpinBoxDbl::finalizedValue);
    box.setValue(2.5);
    emit box.spinBox()->editingFinished();
    box.spinBox()->setValue(3.25);
    emit box.spinBox()->editingFinished();
    emit box.spinBox()->editingFinished();
    // Of three finishes one counts: the first finds only the 2.5 set by the program, the second
    // finds 3.25, the third finds nothing new.
    ASSERT_EQ(finals.count(), 1);
    EXPECT_DOUBLE_EQ(finals.at(0).at(0).toDouble(), 3.25);
}

TEST(OrvikSpinBox, DeletingAnEditedFocusedBoxReportsNothing)
{
    QWidget window;
    auto* box = new OrvikSpinBox(&window);
    box->setRange(0, 999);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int heard = 0;
    QObject listener;
    QObject::connect(box, &OrvikSpinBox::finalizedValue, &listener, [&heard] { ++heard; });
    QObject::connect(box, &OrvikSpinBox::valueChanged, &listener, [&heard] { ++heard; });
    // The typed 42 is still held back when the box is deleted; neither it nor a final value may
    // reach the listener.
    box->spinBox()->selectAll();
    QTest::keyClicks(box->spinBox(), QStringLiteral("42"));
    // The inner box outlives the wrapper's own part and loses the focus last.
    delete box;
    EXPECT_EQ(heard, 0);
}
