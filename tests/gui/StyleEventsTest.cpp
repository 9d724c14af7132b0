/*
 * Exercises the style's handling of widget events: the animation that runs while progress bars are
 * visible, and the mode in which a Ctrl drag over a spin box's text changes its value. The first
 * test calls the event filter directly on a style that is not installed; the others install one
 * and send events through Qt. Timer ticks, keys and mouse moves are made by hand, so no test waits
 * for real input. The installed style is declared before the widgets and so outlives them,
 * including the last event the slider fixture sends.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleFamily.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimerEvent>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

class CountingBar : public QProgressBar {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QProgressBar::paintEvent(event);
    }
};

} // namespace

TEST(StyleEvents, ProgressBarShownTwiceLeavesOnOneHide)
{
    ModernDarkShadow style;
    QProgressBar bar;
    QShowEvent show;
    QHideEvent hide;
    style.eventFilter(&bar, &show);
    // A second show must not register the bar twice, or the single hide below would leave one
    // entry behind and the timer running.
    style.eventFilter(&bar, &show);
    EXPECT_TRUE(style.isAnimating(&bar));
    EXPECT_NE(style.animationTimerId(), 0);
    style.eventFilter(&bar, &hide);
    EXPECT_FALSE(style.isAnimating(&bar));
    EXPECT_EQ(style.animationTimerId(), 0);

    // A destroyed bar leaves as well.
    auto* gone = new QProgressBar;
    // Calling the filter by hand does not install it, so this lets the style see the events the
    // bar gets by itself.
    gone->installEventFilter(&style);
    style.eventFilter(gone, &show);
    // Without a running timer here, the zero after the delete would prove nothing.
    ASSERT_NE(style.animationTimerId(), 0);
    delete gone;
    EXPECT_EQ(style.animationTimerId(), 0);
}

TEST(StyleEvents, OnlyBusyBarsAreRepaintedByTheAnimation)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    auto* style = qobject_cast<OrvikStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QWidget window;
    auto* busy = new CountingBar;
    busy->setParent(&window);
    // Qt treats a range of 0 to 0 as busy; the other bar gets a real range and a value.
    busy->setRange(0, 0);
    busy->setGeometry(0, 0, 100, 20);
    auto* ranged = new CountingBar;
    ranged->setParent(&window);
    ranged->setGeometry(0, 40, 100, 20);
    window.resize(120, 80);
    ranged->setRange(0, 100);
    ranged->setValue(30);
    window.show();
    // Let showing settle: exposure and the style change repaint more than once.
    for (int calm = 0, last = -1, round = 0; calm < 3 && round < 1000; ++round) {
        QApplication::processEvents();
        const int now = busy->paints + ranged->paints;
        // Counts the rounds in a row without a new paint: totals of 4, 6, 6, 6, 6 give 0, 0, 1, 2,
        // 3 and end the loop. The cap of 1000 rounds ends it if painting never settles.
        calm = now == last ? calm + 1 : 0;
        last = now;
    }
    ASSERT_TRUE(style->isAnimating(busy));
    ASSERT_TRUE(style->isAnimating(ranged));
    const int busyBefore = busy->paints;
    const int rangedBefore = ranged->paints;
    // Both bars are registered, so the tick has to tell them apart. The repaints it asks for are
    // delivered by processEvents.
    QTimerEvent tick(style->animationTimerId());
    QCoreApplication::sendEvent(style, &tick);
    QApplication::processEvents();
    EXPECT_GT(busy->paints, busyBefore);
    EXPECT_EQ(ranged->paints, rangedBefore);
}

namespace {

struct SliderModeFixture {
    QWidget window;
    QSpinBox* spin;
    QLineEdit* edit;

    explicit SliderModeFixture(bool disabled)
    {
        spin = new QSpinBox(&window);
        spin->setRange(0, 1000);
        spin->setValue(100);
        spin->setGeometry(10, 10, 120, 24);
        spin->setProperty("GlobalSliderModeDisable", disabled);
        window.resize(200, 60);
        window.show();
        QApplication::processEvents();
        edit = spin->findChild<QLineEdit*>();
        // A key event carries no position, so the real pointer must already be over the text when
        // Ctrl is sent.
        QCursor::setPos(edit->mapToGlobal(edit->rect().center()));
    }
    void ctrl(QEvent::Type type)
    {
        QKeyEvent key(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(spin, &key);
    }
    void mouse(QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        const QPoint at(x, edit->height() / 2);
        // As in Qt's own events, a move names no button of its own; the buttons still held are
        // passed separately, and are none on release.
        QMouseEvent event(type, at, edit->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::ControlModifier);
        QCoreApplication::sendEvent(edit, &event);
    }
    ~SliderModeFixture()
    {
        // The mode is process-wide: leave it off for the next test.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(edit, &leave);
    }
};

} // namespace

TEST(StyleEvents, CtrlDragOverSpinBoxTextStepsTheValue)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    SliderModeFixture f(false);
    ASSERT_TRUE(f.edit->rect().contains(f.edit->mapFromGlobal(QCursor::pos())));
    f.ctrl(QEvent::KeyPress);
    EXPECT_EQ(f.edit->cursor().shape(), Qt::BitmapCursor);
    f.mouse(QEvent::MouseButtonPress, 20, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, 30, Qt::LeftButton);
    // One pixel is one step: from 100, moving from x = 20 to 30 gives 110, and going back to 25
    // gives 105.
    EXPECT_EQ(f.spin->value(), 110);
    f.mouse(QEvent::MouseMove, 25, Qt::LeftButton);
    EXPECT_EQ(f.spin->value(), 105);
    f.mouse(QEvent::MouseButtonRelease, 25, Qt::NoButton);
    f.ctrl(QEvent::KeyRelease);
    EXPECT_EQ(f.edit->cursor().shape(), Qt::IBeamCursor);
}

TEST(StyleEvents, SpinBoxOptedOutOfSliderModeIsLeftAlone)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    SliderModeFixture f(true);
    const Qt::CursorShape before = f.edit->cursor().shape();
    f.ctrl(QEvent::KeyPress);
    EXPECT_EQ(f.edit->cursor().shape(), before);
    f.mouse(QEvent::MouseButtonPress, 20, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, 30, Qt::LeftButton);
    f.mouse(QEvent::MouseButtonRelease, 30, Qt::NoButton);
    f.ctrl(QEvent::KeyRelease);
    // The same ten pixels that give 110 in the test above change nothing here.
    EXPECT_EQ(f.spin->value(), 100);
}
