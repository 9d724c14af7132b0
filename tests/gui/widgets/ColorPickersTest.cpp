/*
 * Checks the hue and saturation field, the value strip beside it and the small colour cells.
 * Positions and colours are converted in both directions: presses are sent to known points and the
 * reported numbers compared, then values are set and the drawn marks are looked up in a rendered
 * image. The conversions use integer division, so expected numbers are truncated and a round trip
 * may lose a pixel. The cell tests cover clicks, drops and drags, the last with a replaced drag
 * runner, because a real drag would block the test.
 */
#include "gui/widgets/ColorPickers.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using namespace Orvik::GUI;

namespace {
// The widget painted at one pixel per unit.
QImage rendered(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    // White shows wherever the widget paints nothing, so such a spot cannot pass for a black or
    // red mark.
    image.fill(Qt::white);
    w.render(&image);
    return image;
}
} // namespace

TEST(ColorPicker, StoresClampedHueAndSaturation)
{
    // Given hue and saturation, then the stored pair. Hue stops at 359, not 360, and saturation at
    // 255; negative input becomes 0.
    const int cases[][4] = {{360, 300, 359, 255}, {-5, -1, 0, 0}, {120, 77, 120, 77}};
    for (const auto& c : cases) {
        ColorPicker picker;
        picker.setColor(c[0], c[1]);
        EXPECT_EQ(picker.hue(), c[2]);
        EXPECT_EQ(picker.saturation(), c[3]);
    }
}

TEST(ColorPicker, PressingTheFieldEdgesGivesTheLastHueAndNoSaturation)
{
    ColorPicker picker;
    picker.setFrameShape(QFrame::Panel);
    picker.setFrameShadow(QFrame::Sunken);
    picker.setFixedSize(222, 222);
    picker.show();
    QSignalSpy spy(&picker, &ColorPicker::newCol);
    const QRect cr = picker.contentsRect();
    // The rightmost column would give hue 360, which is reported as 359; the bottom row has
    // saturation 0.
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(cr.right(), cr.bottom()));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 359);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
    // The same point again still reports.
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(cr.right(), cr.bottom()));
    EXPECT_EQ(spy.count(), 2);
    // The field: red at the top left, red again (hue 360) at the top right.
    const QImage field = picker.field().toImage();
    ASSERT_EQ(field.size(), cr.size());
    // The field is drawn at a constant value of 200. Its last column has hue 360, which is the
    // same red as hue 0.
    EXPECT_EQ(field.pixel(0, 0), QColor::fromHsv(0, 255, 200).rgb());
    EXPECT_EQ(field.pixel(field.width() - 1, 0), QColor::fromHsv(0, 255, 200).rgb());
    EXPECT_EQ(field.pixel(0, field.height() - 1), QColor::fromHsv(0, 0, 200).rgb());
}

// The strip shows the hue and saturation from full value at row 4 to black at
// row height - 5 (a third of the way down: 170), the value's marker at the right.
TEST(ColorLuminancePicker, TheStripRunsFromFullValueToBlackBesideItsMarker)
{
    ColorLuminancePicker strip;
    strip.resize(20, 228);
    QPalette palette = strip.palette();
    // Red appears nowhere in the strip's bluish gradient, so a red pixel must belong to the
    // marker.
    palette.setColor(QPalette::WindowText, Qt::red);
    strip.setPalette(palette);
    strip.setColor(200, 100, 128);
    const QImage shown = rendered(strip);
    // Four rows above the gradient's start and five from its end are left over: 228 − 9 = 219
    // steps.
    const int travel = strip.height() - 9;
    ASSERT_EQ(travel, 219);
    EXPECT_EQ(shown.pixel(5, 4), QColor::fromHsv(200, 100, 255).rgb());
    EXPECT_EQ(shown.pixel(5, 77), QColor::fromHsv(200, 100, 170).rgb()); // 255 - 73 x 255 / 219
    EXPECT_EQ(shown.pixel(5, 223), qRgb(0, 0, 0));
    // Value 128 stands at row 4 + 127 x 219 / 255 = 113; the marker's tip is at column 15.
    EXPECT_EQ(shown.pixel(17, 113), qRgb(255, 0, 0));
    // Thirteen rows higher in the same column the marker must be gone.
    EXPECT_NE(shown.pixel(17, 100), qRgb(255, 0, 0));
}

// The field's cross marks the hue and saturation: two black arms through the point.
TEST(ColorPicker, TheCrossMarksHueAndSaturation)
{
    ColorPicker picker;
    picker.setFixedSize(222, 222);
    picker.setColor(180, 128);
    const QImage shown = rendered(picker);
    const QRect cr = picker.contentsRect();
    // The point: along the width by 180 / 360, down by (255 - 128) / 255.
    const QPoint p(cr.left() + (cr.right() - cr.left()) / 2, cr.top() + 127 * (cr.bottom() - cr.top()) / 255);
    const QRgb black = qRgb(0, 0, 0);
    // The offsets lie near the ends of the arms, in both of the two rows or columns an arm covers.
    // The two checks after the loop look past the end of an arm and between two arms.
    for (const QPoint& arm : {QPoint(-9, 0), QPoint(10, 1), QPoint(0, -9), QPoint(1, 10)})
        EXPECT_EQ(shown.pixel(p + arm), black) << arm.x() << "," << arm.y();
    EXPECT_NE(shown.pixel(p + QPoint(-12, 0)), black);
    EXPECT_NE(shown.pixel(p + QPoint(5, 5)), black);
}

TEST(ColorLuminancePicker, ValueToRowAndBack)
{
    ColorLuminancePicker strip;
    strip.resize(20, 228);
    // Full value is at row 4 and zero at 4 + 219 = 223, so the scale runs downwards.
    EXPECT_EQ(strip.v2y(255), 4);
    EXPECT_EQ(strip.v2y(0), 223);
    EXPECT_EQ(strip.y2v(4), 255);
    EXPECT_EQ(strip.y2v(223), 0);
    QSignalSpy spy(&strip, &ColorLuminancePicker::newHsv);
    // Setting the whole colour is silent, while setVal below signals. This keeps a change passed
    // in from outside from being reported back.
    strip.setColor(10, 20, 30);
    EXPECT_EQ(spy.count(), 0);
    // 300 is clamped to 255 before it is compared and reported, so setting 255 afterwards is no
    // change and gives no second signal.
    strip.setVal(300);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 255);
    strip.setVal(255);
    EXPECT_EQ(spy.count(), 1);
}

TEST(ColorCell, DragStartsOnlyBeyondTheDragDistance)
{
    int drags = 0;
    // The runner is shared by all cells, so the earlier one is kept and put back at the end. No
    // fatal assertion stands in between, since its early return would skip that step.
    const auto savedRunner = ColorSwatchFrame::dragRunner;
    ColorSwatchFrame::dragRunner = [&](QDrag* drag) {
        ++drags;
        EXPECT_NE(Orvik::DataStorage::colorFromMimeData(drag->mimeData()), nullptr);
        // The runner receives the drag without a real one being run, so it has to dispose of the
        // object; a deferred delete leaves it valid for the caller.
        drag->deleteLater();
    };
    ColorCell cell;
    cell.resize(40, 40);
    cell.show();
    const int d = QApplication::startDragDistance();
    QTest::mousePress(&cell, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Manhattan distance exactly d: no drag yet.
    QMouseEvent still(QEvent::MouseMove, QPointF(5 + d - 1, 6), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cell, &still);
    EXPECT_EQ(drags, 0);
    QMouseEvent beyond(QEvent::MouseMove, QPointF(5 + d, 6), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cell, &beyond);
    EXPECT_EQ(drags, 1);
    // After a release a move starts nothing, even with another button held.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cell, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&cell, &release);
    // Far beyond the distance, but the left button's release has ended the gesture, so the count
    // stays at 1.
    QMouseEvent moved(QEvent::MouseMove, QPointF(5 + 2 * d, 6), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&cell, &moved);
    EXPECT_EQ(drags, 1);
    ColorSwatchFrame::dragRunner = savedRunner;
}

TEST(ColorCell, ClicksSelectAndRightClickWhitens)
{
    ColorCell cell;
    cell.resize(18, 18);
    cell.show();
    cell.setColor(ColorExchange(QColor(5, 6, 7)));
    QStringList log;
    QObject::connect(&cell, &ColorCell::activeCell, [&] { log << QStringLiteral("active"); });
    QObject::connect(&cell, &ColorCell::colorSelected, [&] { log << QStringLiteral("selected"); });
    QTest::mouseClick(&cell, Qt::LeftButton);
    // The order matters as well as the signals: the cell announces itself as active before it
    // reports its colour.
    EXPECT_EQ(log, (QStringList{QStringLiteral("active"), QStringLiteral("selected")}));
    QTest::mouseClick(&cell, Qt::RightButton);
    EXPECT_EQ(cell.color().toQColor(), QColor(Qt::white));
}

TEST(ColorCell, TakesDroppedColoursAndRefusesText)
{
    ColorCell from, to;
    from.setColor(ColorExchange(QColor(1, 99, 200)));
    QMimeData text;
    text.setText(QStringLiteral("x"));
    // Text alone carries no colour, so the cell must leave the event unaccepted.
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&to, &refused);
    EXPECT_FALSE(refused.isAccepted());

    Orvik::DataStorage::DragAndDropColorExchange mime(from.color());
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&to, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // An accepted enter event changes nothing yet; the colour is taken over by the drop.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&to, &drop);
    EXPECT_EQ(to.color().toQColor(), QColor(1, 99, 200));
}

// A 222-pixel field without a frame: columns 0 … 221 carry hue x × 360 / 221
// and rows carry saturation 255 + (−y × 255 / 221), both quotients truncated
// toward zero; the cross stands at 221 × hue / 360, (255 − sat) × 221 / 255.
TEST(ColorPicker, InteriorPressesAndTheCrossFollowTheFieldsScale)
{
    ColorPicker picker;
    picker.setFixedSize(222, 222);
    // Without a frame, widget points and field points are the same, and the numbers below rely on
    // that.
    ASSERT_EQ(picker.contentsRect(), QRect(0, 0, 222, 222));
    QSignalSpy spy(&picker, &ColorPicker::newCol);
    struct Press {
        QPoint at;
        int hue, sat;
    };
    // For (110, 110): 110 × 360 / 221 is 179 and 110 × 255 / 221 is 126, so the saturation is 255
    // − 126 = 129.
    const Press presses[] = {{{1, 1}, 1, 254}, {{110, 110}, 179, 129}, {{220, 219}, 358, 3}};
    for (const Press& p : presses) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p.at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &press);
        ASSERT_FALSE(spy.isEmpty());
        EXPECT_EQ(spy.last().at(0).toInt(), p.hue) << p.at.x();
        EXPECT_EQ(spy.last().at(1).toInt(), p.sat) << p.at.y();
    }
    struct Cross {
        int hue, sat;
        QPoint at;
    };
    // The last entry is the colour picked at (110, 110) above. Its cross stands at (109, 109), as
    // 221 × 179 / 360 and 126 × 221 / 255 both truncate to 109.
    const Cross crosses[] = {{359, 0, {220, 221}}, {90, 255, {55, 0}}, {179, 129, {109, 109}}};
    for (const Cross& c : crosses) {
        picker.setColor(c.hue, c.sat);
        EXPECT_EQ(picker.colorPoint(), c.at) << c.hue << "," << c.sat;
    }
}
