/*
 * Drives an angle dial and the row that pairs it with a spin box through synthetic mouse and wheel
 * events, checking the value reached and the signals sent on the way. Pixel positions are turned
 * into angles by the dial under test, and helper code does the reverse to find where to click. The
 * row tests follow one value through dial, spin box and commit timer: live changes show at once,
 * while a commit waits for a rest, a release or the end of editing. A style is installed for the
 * length of each test, since size and drawing depend on it.
 */
#include "gui/StyleTestSupport.h"

#include "gui/widgets/OrvikAngle.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using Orvik::GUI::OrvikAngle;

namespace {

// A dial whose centre falls on a whole pixel: (21, 21), radius 19.
constexpr int DialSide = 42;
constexpr QPoint Centre(21, 21);

// A mouse event names the button that caused it and, separately, the buttons held afterwards. So a
// move has no causing button but the left one held, and a release is caused by the left button
// with none held any more.
void mouseOnDial(OrvikAngle& dial, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(dial.mapToGlobal(at)), button, held, mods);
    QApplication::sendEvent(&dial, &e);
}

// The pixel 17 px from the centre in the direction a dial shows the value v.
QPoint pointFor(const OrvikAngle& dial, int v)
{
    // Screen y grows downward, so the sine is subtracted below. For v = 90 a dial that is not
    // inverted gives the offset (0, -17), above the centre; an inverted one negates the angle
    // first and gives (0, 17), below it.
    const double e = (dial.isInverted() ? -v : v) * 3.14159265358979323846 / 180;
    return Centre + QPoint(int(std::lround(17 * std::cos(e))), -int(std::lround(17 * std::sin(e))));
}

// Uses a fresh dial for each click and reads the value straight after the press, so the press
// alone has to set the angle; no move or release follows.
int clickValue(bool inverted, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    OrvikAngle dial;
    dial.resize(DialSide, DialSide);
    dial.setInverted(inverted);
    mouseOnDial(dial, QEvent::MouseButtonPress, at, mods);
    return dial.value();
}


} // namespace

class AngleTest : public ::testing::Test {
    // The test framework builds a new fixture for each test, so the style is in place before the
    // body creates its widgets and goes away after they are destroyed.
    InstalledStyle style{"ModernDarkShadow", 1.0};
};

TEST_F(AngleTest, ClickChoosesTheAngleUnderThePointer)
{
    const struct {
        bool inverted;
        QPoint at;
        int expected;
    } cases[] = {
        {true, Centre + QPoint(0, 17), 90},     // below
        {true, Centre + QPoint(0, -17), -90},   // above
        {true, Centre + QPoint(-17, 0), -180},  // left: the low end of the range
        {false, Centre + QPoint(-17, 0), 180},  // left, not inverted: the high end
        {false, Centre + QPoint(0, -17), 90},   // above, not inverted
    };
    for (const auto& c : cases)
        EXPECT_EQ(clickValue(c.inverted, c.at), c.expected) << c.at.x() << "," << c.at.y();
}

// Rounding to whole pixels moves the point for 37 degrees to the offset 14, 10, which lies at
// about 35.5 degrees. Cut to steps of 5 that is 35, and to steps of 10 it is 30. Rounding to the
// nearest ten would give 40, and rounding down would turn -35.5 into -40.
TEST_F(AngleTest, ShiftAndCtrlTruncateTowardZero)
{
    // Used only for its default direction. The expected signs hold only if a new dial starts
    // inverted, as the clicked ones are.
    OrvikAngle probe;
    EXPECT_EQ(clickValue(true, pointFor(probe, -37), Qt::ShiftModifier), -35);
    EXPECT_EQ(clickValue(true, pointFor(probe, 37), Qt::ControlModifier), 30);
    EXPECT_EQ(clickValue(true, pointFor(probe, -37), Qt::ControlModifier), -30);
}

TEST_F(AngleTest, DialSizeHintFollowsTheScale)
{
    OrvikAngle dial;
    EXPECT_EQ(dial.sizeHint(), QSize(41, 41));
    // Replaces the scale while the dial lives, so the hint must be worked out anew on each call.
    // 41 * 1.5 is 61.5, and the side expected is 61.
    InstalledStyle larger("ModernDarkShadow", 1.5);
    EXPECT_EQ(dial.sizeHint(), QSize(61, 61));
}

TEST_F(AngleTest, HalfCircleNormalisesIntoItsRange)
{
    OrvikAngleParam row;
    row.setHalfCircle(true);
    EXPECT_EQ(row.spinBox()->minimum(), 0);
    EXPECT_EQ(row.spinBox()->maximum(), 180);
    // Half-circle values repeat every 180 degrees: 270 - 180 = 90.
    row.setValue(270);
    EXPECT_EQ(row.dial()->value(), 90);
    EXPECT_EQ(row.spinBox()->value(), 90);
    // Far outside values land in the range too.
    row.setValue(-3 * 360 - 10);
    // -3 * 360 - 10 is -1090, and adding 7 * 180 = 1260 gives 170.
    EXPECT_EQ(row.dial()->value(), 170);
}

// The angle box steps round the circle: up from 180 is -180 and back.
TEST_F(AngleTest, TheAngleBoxStepsRoundTheCircle)
{
    OrvikAngleParam row;
    row.setValue(180);
    // 180 and -180 are the same direction but stay two separate box values, so one step goes from
    // one to the other and not on to -179.
    row.spinBox()->stepBy(1);
    EXPECT_EQ(row.spinBox()->value(), -180);
    row.spinBox()->stepBy(-1);
    EXPECT_EQ(row.spinBox()->value(), 180);
}

TEST_F(AngleTest, DragCommitsAfterARestAndOnReleaseOnlyWhenNew)
{
    OrvikAngleParam row;
    row.setValue(0);
    OrvikAngle* dial = row.dial();
    dial->resize(DialSide, DialSide);
    QSignalSpy committed(&row, &OrvikAngleParam::valueChanged);
    QSignalSpy live(dial, &OrvikAngle::shiftChanged);

    // The press takes the value from 0 to 90 and the move takes it to -180, which makes two live
    // signals. The spin box follows both at once, while the row's own signal still waits for the
    // timer.
    mouseOnDial(*dial, QEvent::MouseButtonPress, Centre + QPoint(0, 17));
    mouseOnDial(*dial, QEvent::MouseMove, Centre + QPoint(-17, 0));
    EXPECT_EQ(live.size(), 2);
    EXPECT_EQ(row.spinBox()->value(), -180);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_EQ(row.commitTimer()->interval(), 500);
    ASSERT_TRUE(committed.wait(2000));
    // Taking the entry out also empties the spy, so the check after the release sees only what the
    // release adds.
    EXPECT_EQ(committed.takeFirst()[0].toInt(), -180);

    // Released where it rested: nothing new to commit.
    mouseOnDial(*dial, QEvent::MouseButtonRelease, Centre + QPoint(-17, 0));
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_FALSE(row.commitTimer()->isActive());
}

TEST_F(AngleTest, SetValueIsSilentAndSoIsFinishingWithTheSameValue)
{
    OrvikAngleParam row;
    QSignalSpy committed(&row, &OrvikAngleParam::valueChanged);
    QSignalSpy live(row.dial(), &OrvikAngle::shiftChanged);
    row.setValue(45);
    EXPECT_EQ(row.spinBox()->value(), 45);
    EXPECT_FALSE(row.commitTimer()->isActive());
    // Emitting the box's signal directly stands for the user ending the edit. 45 came in through
    // setValue, which counts as already known, so there is nothing to commit.
    emit row.spinBox()->editingFinished();
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_TRUE(live.isEmpty());

    // Typing a new value commits it at the end of editing.
    row.spinBox()->setValue(50);
    EXPECT_EQ(row.dial()->value(), 50);
    emit row.spinBox()->editingFinished();
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed[0][0].toInt(), 50);
}

TEST_F(AngleTest, WheelOverTheSpinBoxStepsByModifierAndIsConsumed)
{
    const struct {
        Qt::KeyboardModifiers mods;
        int expected;
    } cases[] = {{Qt::NoModifier, 1}, {Qt::ShiftModifier, 5}, {Qt::ControlModifier, 10}};
    for (const auto& c : cases) {
        OrvikAngleParam row;
        QSpinBox* box = row.spinBox();
        // An angle delta of 120 is one notch of a common wheel. Each case has a new row starting
        // at 0, so the value afterwards equals the step for that modifier.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, c.mods,
                          Qt::NoScrollPhase, false);
        wheel.ignore();
        const bool consumed = QApplication::sendEvent(box, &wheel);
        EXPECT_TRUE(consumed);
        EXPECT_EQ(box->value(), c.expected);
        EXPECT_EQ(row.dial()->value(), c.expected);
    }
}

TEST_F(AngleTest, TooSmallDialDrawsNothing)
{
    for (const QSize size : {QSize(4, 4), QSize(0, 0), QSize(40, 4)}) {
        OrvikAngle dial;
        dial.setValue(30);
        dial.resize(size);
        QFrame plain;
        plain.resize(size);
        // Both widgets are painted under the same style and at the same size, so equal images mean
        // the dial added nothing to a bare frame. The 40 by 4 case shows that one short side is
        // enough to stop the drawing.
        EXPECT_EQ(dial.grab().toImage(), plain.grab().toImage()) << size.width() << "x" << size.height();
    }
    // A dial of usable size does draw.
    OrvikAngle dial;
    dial.resize(DialSide, DialSide);
    QFrame plain;
    plain.resize(DialSide, DialSide);
    EXPECT_NE(dial.grab().toImage(), plain.grab().toImage());
}

// A release always commits the dial's angle, also when it did not change.
TEST_F(AngleTest, DialReleaseCommitsItsAngleEveryTime)
{
    OrvikAngle dial;
    dial.resize(DialSide, DialSide);
    QSignalSpy committed(&dial, &OrvikAngle::valueChanged);
    for (int round = 0; round < 2; ++round) {
        // The second round presses at the angle the dial already has. The bare dial still commits
        // on release, unlike the row, which stays quiet when the value is the one it last
        // committed.
        mouseOnDial(dial, QEvent::MouseButtonPress, pointFor(dial, 90));
        mouseOnDial(dial, QEvent::MouseButtonRelease, pointFor(dial, 90));
        ASSERT_EQ(committed.size(), round + 1);
        EXPECT_EQ(committed.last()[0].toInt(), 90);
    }
}

// Leaving half-circle mode gives the spin box back its full −180 … 180.
TEST_F(AngleTest, LeavingHalfCircleRestoresTheFullRange)
{
    OrvikAngleParam row;
    row.setHalfCircle(true);
    row.setHalfCircle(false);
    EXPECT_EQ(row.spinBox()->minimum(), -180);
    EXPECT_EQ(row.spinBox()->maximum(), 180);
    // -180 lies below the half-circle minimum of 0, so it survives in both box and dial only if
    // the wrapping has been switched off as well as the box limits.
    row.setValue(-180);
    EXPECT_EQ(row.spinBox()->value(), -180);
    EXPECT_EQ(row.dial()->value(), -180);
}
