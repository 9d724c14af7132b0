/*
 * Checks a row that holds a lower and an upper value in two spin boxes and a two-handled slider. A
 * change in any of them has to reach the others, with the minimum distance applied on the way. The
 * row sends a live signal as the pair changes and a final one after a delay or at the end of
 * editing, the latter only for a pair not yet reported. Most tests set the range first and then
 * the values, so that the starting pair is known.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikDualSlider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::pair<int, int> pairOf(const OrvikDualParam& row)
{
    int a = 0, b = 0;
    row.values(&a, &b);
    return {a, b};
}

} // namespace

TEST(OrvikDualParam, LowerValueStopsAtTheDistanceBelowTheUpper)
{
    OrvikDualParam row;
    row.setMinDistance(10);
    row.setRange(0, 255, 0.0, 0.0);
    row.setValues(0, 100);
    // With the upper value at 100 and a distance of 10, the lower one can reach 90 at most. The
    // typed 95 is cut to that in the box as well as on the slider.
    row.minBox()->setValue(95);
    EXPECT_EQ(row.minBox()->value(), 90);
    EXPECT_EQ(row.slider()->leftUserValue(), 90);
}

TEST(OrvikDualParam, InvertedUpperBoxShowsTheMaximumLessTheValue)
{
    OrvikDualParam row;
    row.setMinDistance(10);
    row.setRange(0, 255, 0.0, 0.0);
    row.setValues(10, 200);
    row.setInvertedMax(true);
    EXPECT_EQ(row.maxBox()->value(), 55);
    // The box value 240 means an upper value of 255 - 240 = 15. That is raised to 10 + 10 = 20, so
    // the box has to correct itself to 255 - 20 = 235.
    row.maxBox()->setValue(240); // upper 15: too close to 10
    EXPECT_EQ(pairOf(row), std::make_pair(10, 20));
    EXPECT_EQ(row.maxBox()->value(), 235);
}

TEST(OrvikDualParam, SetValuesReportsOnlyLive)
{
    OrvikDualParam row;
    row.setRange(0, 255, 0.0, 0.0);
    QSignalSpy live(&row, &OrvikDualParam::sliderChanged);
    QSignalSpy final(&row, &OrvikDualParam::valueChanged);
    row.setValues(30, 60);
    // Setting the same pair again changes nothing and so adds no live signal.
    row.setValues(30, 60);
    ASSERT_EQ(live.count(), 1);
    EXPECT_EQ(live.at(0).at(0).toInt(), 30);
    EXPECT_EQ(live.at(0).at(1).toInt(), 60);
    // A pair set from code counts as reported, so the end of editing finds nothing new to send.
    emit row.slider()->editingFinished();
    EXPECT_EQ(final.count(), 0);
}

TEST(OrvikDualParam, OneFinalSignalPerPair)
{
    OrvikDualParam row;
    row.setRange(0, 255, 0.0, 0.0);
    row.setValues(30, 60);
    QSignalSpy final(&row, &OrvikDualParam::valueChanged);
    row.minBox()->setValue(40);
    EXPECT_TRUE(row.delayTimer().isActive());
    ASSERT_TRUE(final.wait(2000));
    // The delay has already reported 40 and 60. Both ends of editing then meet a reported pair and
    // must not repeat it.
    emit row.minBox()->editingFinished();
    emit row.slider()->editingFinished();
    ASSERT_EQ(final.count(), 1);
    EXPECT_EQ(final.at(0).at(0).toInt(), 40);
    EXPECT_EQ(final.at(0).at(1).toInt(), 60);
}

TEST(OrvikDualParam, SliderHandleMoveReachesTheSpinBoxes)
{
    OrvikDualParam row;
    row.setRange(0, 255, 0.0, 0.0);
    row.setValues(30, 60);
    QSignalSpy live(&row, &OrvikDualParam::sliderChanged);
    row.slider()->setRightRealValue(90);
    EXPECT_EQ(row.maxBox()->value(), 90);
    EXPECT_EQ(pairOf(row), std::make_pair(30, 90));
    EXPECT_GE(live.count(), 1);
    // Blocking the row silences only the signals the row itself sends. Those of the slider still
    // arrive, so the box has to follow all the same.
    row.blockSignals(true);
    row.slider()->setLeftRealValue(35);
    row.blockSignals(false);
    EXPECT_EQ(row.minBox()->value(), 35);
}

TEST(OrvikDualParam, FloatingRangeScalesTheDistanceInTheNewUnits)
{
    OrvikDualParam row;
    row.setMinDistance(10);
    row.setRange(0, 100, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(row.slider()->realMaximum(), 1.0);
    // The distance is given in box units: 10 of 100 becomes 0.1 of the real range 0 to 1. Left at
    // 10 real units it would be wider than the whole range and no pair could satisfy it.
    EXPECT_DOUBLE_EQ(row.slider()->minimumDistance(), 0.1);
    // A pair the distance allows stays as set instead of being pushed apart.
    row.setValues(20, 50);
    EXPECT_EQ(pairOf(row), std::make_pair(20, 50));
    // Each box leaves room for the other value: the lower one ends at 100 - 10 = 90 and the upper
    // one starts at 0 + 10 = 10.
    EXPECT_EQ(row.minBox()->maximum(), 90);
    EXPECT_EQ(row.maxBox()->minimum(), 10);
}

TEST(OrvikDualParam, TextsAndDistanceLimits)
{
    OrvikDualParam row;
    row.setTexts(QString(), QString(), nullptr);
    // The row is never shown, so isVisible() would be false either way; isHidden() tells whether
    // the texts themselves are hidden.
    EXPECT_TRUE(row.topTexts()->isHidden());
    EXPECT_EQ(row.text(), QStringLiteral(" "));
    const QString name = QStringLiteral("Range");
    row.setTexts(QStringLiteral("dark"), QString(), &name);
    EXPECT_FALSE(row.topTexts()->isHidden());
    EXPECT_EQ(row.text(), name);
    row.setText(QStringLiteral("Tone"));
    EXPECT_TRUE(row.topTexts()->isHidden());
    EXPECT_EQ(row.property("text").toString(), QStringLiteral("Tone"));

    row.setRange(0, 50, 0.0, 0.0);
    // A distance as wide as the whole range, 50 of 50, is dropped to 0, while 5 fits and is kept.
    row.setMinDistance(50);
    EXPECT_EQ(row.slider()->minimumDistance(), 0.0);
    row.setMinDistance(5);
    EXPECT_EQ(row.slider()->minimumDistance(), 5.0);
}

// A handle dragged on the slider takes the focus into its box; a value set
// from the code leaves the focus where it is.
TEST(OrvikDualParam, OnlyADraggedHandleTakesTheFocus)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* row = new OrvikDualParam(&window);
    other->setGeometry(0, 0, 100, 20);
    row->setGeometry(0, 30, 300, 60);
    row->setRange(0, 255, 0.0, 0.0);
    row->setValues(30, 60);
    window.resize(320, 100);
    window.show();
    // hasFocus() is true only inside the active window, so the window must be active before any
    // focus check means something.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());

    row->slider()->setLeftRealValue(40);
    EXPECT_EQ(row->minBox()->value(), 40);
    EXPECT_TRUE(other->hasFocus());

    OrvikDualSlider* slider = row->slider();
    const QPoint at(slider->leftHandleX(), slider->height() / 2);
    hoverAt(slider, at);
    pressAt(slider, at);
    dragTo(slider, at + QPoint(10, 0));
    // Checked before the release, which shows that the drag itself moves the focus.
    EXPECT_TRUE(row->minBox()->hasFocus());
    releaseAt(slider, at + QPoint(10, 0));
}
