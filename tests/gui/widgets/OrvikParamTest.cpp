/*
 * Checks rows that join a slider and a spin box, one for whole numbers and one for decimals, by
 * writing down each signal they send as text and comparing the order. Moving either control
 * updates the other and gives a live report. The final report, in int, double and text form, comes
 * after a delay or when editing ends, and only if the value is not the one last reported. The
 * remaining tests cover steps, clamping, silenced rows, the cutting of unit suffixes from labels
 * and the handing of the keyboard focus from slider to spin box.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/RowSupport.h"
#include "gui/widgets/SkinnedSlider.h"

#include <QCursor>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every signal of a row, in order, as text.
template <class Row>
QStringList* recordRow(Row* row)
{
    // The list belongs to the row: it is deleted when the row is destroyed, so callers must not
    // use the pointer after that or delete it themselves.
    auto* events = new QStringList;
    QObject::connect(row, &QObject::destroyed, [events] { delete events; });
    // valueChanged has three overloads, so each connection has to name the one it means.
    QObject::connect(row, QOverload<int>::of(&Row::valueChanged),
                     [events](int v) { *events << QStringLiteral("int %1").arg(v); });
    QObject::connect(row, QOverload<double>::of(&Row::valueChanged),
                     [events](double v) { *events << QStringLiteral("double %1").arg(v); });
    QObject::connect(row, QOverload<const QString&>::of(&Row::valueChanged),
                     [events](const QString& v) { *events << QStringLiteral("text ") + v; });
    QObject::connect(row, &Row::sliderChanged, [events](int v) { *events << QStringLiteral("live %1").arg(v); });
    return events;
}

} // namespace

TEST(OrvikParam, EndOfEditingSnapsToSteps)
{
    const struct {
        int typed;
        int reported;
    } rows[] = {{12, 10}, {13, 15}, {15, 15}, {0, 0}};
    // Typed values go to the nearest multiple of 5: 12 / 5 = 2.4 gives 10 and 13 / 5 = 2.6 gives
    // 15. Even the untouched 0 is reported, because nothing has been reported since the range was
    // set.
    for (const auto& r : rows) {
        OrvikParam row;
        row.setRange(0, 100);
        row.setSteps(5);
        QStringList* events = recordRow(&row);
        row.spinBox()->setValue(r.typed); // as typed: moves the slider live
        // Drops the live report caused by typing, so only the final one is compared.
        events->clear();
        row.ParamBoxEndEditing();
        // No floating range was given, so the double part of the report is 0.
        EXPECT_EQ(*events, (QStringList{QStringLiteral("double 0"), QStringLiteral("int %1").arg(r.reported),
                                        QStringLiteral("text %1").arg(r.reported)}))
            << r.typed;
        EXPECT_EQ(row.spinBox()->value(), r.reported);
        EXPECT_EQ(row.slider()->value(), r.reported);
    }
}

TEST(OrvikParam, EndingWithTheReportedValueIsSilent)
{
    OrvikParam row;
    row.setRange(0, 100);
    QStringList* events = recordRow(&row);
    row.ParamBoxEndEditing(); // first end after a range change always reports
    EXPECT_EQ(events->size(), 3);
    row.ParamBoxEndEditing();
    EXPECT_EQ(events->size(), 3);
}

TEST(OrvikParam, FloatingRangeGoesWithTheFinalReport)
{
    OrvikParam row;
    row.setRange(0, 200, 0.0, 1.0);
    QStringList* events = recordRow(&row);
    row.spinBox()->setValue(65); // as typed
    row.ParamBoxEndEditing();
    // 65 of 200 on the range 0.0 to 1.0 is 0.325. The live report comes from typing, the other
    // three from the end of editing.
    EXPECT_EQ(*events, (QStringList{QStringLiteral("live 65"), QStringLiteral("double 0.325"),
                                    QStringLiteral("int 65"), QStringLiteral("text 65")}));
}

TEST(OrvikParam, SetIntValueClampsAndReportsOnlyLive)
{
    OrvikParam row;
    row.setRange(0, 100);
    QStringList* events = recordRow(&row);
    row.setIntValue(250);
    row.setIntValue(100);
    // 250 is cut to 100 and reported once. Setting 100 afterwards changes nothing, and neither
    // call leads to a final report.
    EXPECT_EQ(*events, QStringList{QStringLiteral("live 100")});
    EXPECT_EQ(row.spinBox()->value(), 100);
}

TEST(OrvikParam, BlockedOrDisabledRowsFollowButStaySilent)
{
    for (bool disable : {false, true}) {
        OrvikParam row;
        row.setRange(0, 100);
        QStringList* events = recordRow(&row);
        if (disable)
            row.setEnabled(false);
        else
            row.blockSignals(true);
        row.slider()->setValue(42);
        // Tries each way to a report in turn: a slider move, the slider's request to calculate
        // now, typing and the end of editing. The two controls still have to stay in step, ending
        // at 17, and no delay may be left running to report later.
        emit row.slider()->calculateNowSignal();
        row.spinBox()->setValue(17);
        row.ParamBoxEndEditing();
        EXPECT_TRUE(events->isEmpty()) << disable;
        EXPECT_EQ(row.spinBox()->value(), 17);
        EXPECT_EQ(row.slider()->value(), 17);
        EXPECT_FALSE(row.delayTimer().isActive());
    }
}

TEST(OrvikParam, SliderMovesReportLiveThenFinalAfterTheDelay)
{
    OrvikParam row;
    row.setRange(0, 100);
    // Uses up the report that is due after a range change, so what follows comes from the slider
    // step alone.
    row.ParamBoxEndEditing();
    QStringList* events = recordRow(&row);
    // Acts like a user's single step on the slider, from 0 to 1.
    row.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(*events, QStringList{QStringLiteral("live 1")});
    EXPECT_TRUE(row.delayTimer().isActive());
    EXPECT_EQ(row.delayTimer().interval(), OrvikParam::DelayMs);
    QSignalSpy spy(&row, QOverload<int>::of(&OrvikParam::valueChanged));
    ASSERT_TRUE(spy.wait(2000));
    // The first entry is the live report already checked, so the comparison starts after it.
    EXPECT_EQ(events->mid(1), (QStringList{QStringLiteral("double 0"), QStringLiteral("int 1"),
                                           QStringLiteral("text 1")}));
}

TEST(OrvikParamDouble, ReportsIntThenDoubleThenText)
{
    OrvikParamDouble row;
    row.setRange(0.0, 1.0, 2);
    row.setSliderRange(0, 100);
    QStringList* events = recordRow(&row);
    row.setDoubleValue(0.25);
    // 0.25 of the range 0.0 to 1.0 is position 25 of the slider's 0 to 100.
    EXPECT_EQ(row.value(), 25);
    EXPECT_DOUBLE_EQ(row.spinBox()->value(), 0.25);
    row.spinBox()->setValue(0.5);
    row.ParamBoxEndEditing();
    // Starting at the first final entry leaves out the live reports before it. The int comes
    // before the double here, while OrvikParam sends the double first.
    EXPECT_EQ(events->mid(events->indexOf(QStringLiteral("int 50"))),
              (QStringList{QStringLiteral("int 50"), QStringLiteral("double 0.5"), QStringLiteral("text 0.5")}));
    EXPECT_DOUBLE_EQ(row.doubleValue(), 0.5);
}

TEST(OrvikParamDouble, SpinStepFollowsTheSliderAndSteps)
{
    OrvikParamDouble row;
    row.setRange(0.0, 10.0, 1);
    row.setSliderRange(0, 100);
    // One slider position is worth 10.0 / 100 = 0.1, and with steps of 5 the box step becomes 0.5.
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 0.1);
    row.setSteps(5);
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 0.5);
    row.setRange(0.0, 10.0, 0);
    // Without decimals a step of 0.5 could not be shown, so the step becomes 1.
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 1.0);
    row.setRange(0.0, 10.0, -1);
    // A negative number of decimals falls back to 2.
    EXPECT_EQ(row.spinBox()->decimals(), 2);
    row.setSliderRange(3, 3); // one position: no division by zero
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), 1.0);
}

TEST(StripUnitSuffix, CutsAtTheLastSeparator)
{
    const struct {
        QString text;
        QString shown;
    } rows[] = {
        {QStringLiteral("Strength, %"), QStringLiteral("Strength")},
        {QStringLiteral("Millimeters (mm)"), QStringLiteral("Millimeters ")},
        {QStringLiteral("A, b (c)"), QStringLiteral("A, b ")},
        {QStringLiteral("Plain"), QStringLiteral("Plain")},
        {QStringLiteral("Name") + QChar(0x3001) + QStringLiteral("%"), QStringLiteral("Name")},
    };
    // The comma, the opening bracket and U+3001, the ideographic comma, all count as separators.
    // In "A, b (c)" the bracket comes last, so the comma stays, and so does the space before the
    // cut.
    for (const auto& r : rows)
        EXPECT_EQ(Orvik::GUI::stripUnitSuffix(r.text), r.shown) << r.text.toStdString();
}

TEST(OrvikParam, SliderMoveUnderThePointerHandsTheFocusToTheSpinBox)
{
    QWidget window;
    auto* integer = new OrvikParam(&window);
    auto* floating = new OrvikParamDouble(&window);
    integer->setGeometry(0, 0, 248, 50);
    floating->setGeometry(0, 60, 248, 50);
    integer->setRange(0, 100);
    floating->setRange(0.0, 1.0, 2);
    floating->setSliderRange(0, 100);
    window.resize(260, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The floating row hands over at once.
    QCursor::setPos(floating->slider()->mapToGlobal(floating->slider()->rect().center()));
    floating->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(floating->spinBox()->hasFocus());
    // The text comes selected, so that typing replaces the number at once.
    EXPECT_FALSE(floating->spinBox()->findChild<QLineEdit*>()->selectedText().isEmpty());

    // The integer row on the next pass of the event loop.
    QCursor::setPos(integer->slider()->mapToGlobal(integer->slider()->rect().center()));
    integer->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The focus must not have moved yet; only the event loop pass below completes the handover.
    EXPECT_FALSE(integer->spinBox()->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_TRUE(integer->spinBox()->hasFocus());
    EXPECT_EQ(integer->spinBox()->findChild<QLineEdit*>()->selectedText(), QStringLiteral("1"));

    // Away from the pointer nothing moves the focus.
    QCursor::setPos(window.mapToGlobal(QPoint(250, 115)));
    floating->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(integer->spinBox()->hasFocus());
}
