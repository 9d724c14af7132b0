/*
 * Joins two spin boxes and a two-handle slider into one editor for a pair of integer bounds. The
 * slider holds the true pair, and the upper box may show an inverted form of it. A change from
 * either side is clamped to the minimum distance, copied to the other side with signals blocked,
 * and reported at once by sliderChanged while a delay timer restarts. The timer or the end of
 * editing leads to emitValueChanged(), which compares the pair with m_lastMin and m_lastMax and
 * drops a repeat.
 */
#include "gui/widgets/OrvikDualParam.h"

#include "gui/style/StyleServices.h"
#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/OrvikDualSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using Orvik::GUI::Detail::withSignalsBlocked;

// Holds plain pointers; the widgets belong to their Qt parents, so the destructor's delete frees
// just this struct.
struct OrvikDualParam::Form {
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* topTextes = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* MinValueText = nullptr;
    QLabel* MaxValueText = nullptr;
    QHBoxLayout* boxes = nullptr;
    QSpinBox* MinValue = nullptr;
    QLabel* NameText = nullptr;
    QSpinBox* MaxValue = nullptr;
    OrvikDualSlider* MinMaxSlider = nullptr;

    void setupUi(QWidget* row)
    {
        if (row->objectName().isEmpty())
            row->setObjectName(QStringLiteral("OrvikDualParamClass"));
        row->resize(275, 51);
        row->setWindowTitle(QStringLiteral("OrvikDualParam"));
        verticalLayout = new QVBoxLayout(row);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        topTextes = new QWidget(row);
        topTextes->setObjectName(QStringLiteral("topTextes"));
        horizontalLayout = new QHBoxLayout(topTextes);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        horizontalLayout->setContentsMargins(0, 0, 0, 2);
        MinValueText = new QLabel(QStringLiteral("Text1"), topTextes);
        MinValueText->setObjectName(QStringLiteral("MinValueText"));
        horizontalLayout->addWidget(MinValueText);
        MaxValueText = new QLabel(QStringLiteral("Text2"), topTextes);
        MaxValueText->setObjectName(QStringLiteral("MaxValueText"));
        MaxValueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        horizontalLayout->addWidget(MaxValueText);
        verticalLayout->addWidget(topTextes);
        boxes = new QHBoxLayout();
        boxes->setObjectName(QStringLiteral("_2"));
        boxes->setSpacing(4);
        boxes->setContentsMargins(-1, -1, -1, 4);
        MinValue = new QSpinBox(row);
        MinValue->setObjectName(QStringLiteral("MinValue"));
        boxes->addWidget(MinValue);
        NameText = new QLabel(QStringLiteral("Name"), row);
        NameText->setObjectName(QStringLiteral("NameText"));
        NameText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        NameText->setAlignment(Qt::AlignCenter);
        boxes->addWidget(NameText);
        MaxValue = new QSpinBox(row);
        MaxValue->setObjectName(QStringLiteral("MaxValue"));
        boxes->addWidget(MaxValue);
        verticalLayout->addLayout(boxes);
        MinMaxSlider = new OrvikDualSlider(row);
        MinMaxSlider->setObjectName(QStringLiteral("MinMaxSlider"));
        verticalLayout->addWidget(MinMaxSlider);
    }
};

OrvikDualParam::OrvikDualParam(QWidget* parent) : QWidget(parent), m_ui(new Form)
{
    m_ui->setupUi(this);
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    slider->setMinimumDistance(0.0);
    // Taken from the spin boxes' own limits, 0 to 99 by Qt's default, before the connections
    // exist, so nothing reacts to the setup.
    slider->setUserRange(m_ui->MinValue->minimum(), m_ui->MaxValue->maximum());
    slider->setRealRange(m_ui->MinValue->minimum(), m_ui->MaxValue->maximum());
    connect(m_ui->MinValue, QOverload<int>::of(&QSpinBox::valueChanged), this, &OrvikDualParam::MinValueChanged);
    connect(m_ui->MaxValue, QOverload<int>::of(&QSpinBox::valueChanged), this, &OrvikDualParam::MaxValueChanged);
    connect(slider, &OrvikDualSlider::leftUserValueChanged, this, &OrvikDualParam::setMinValue);
    connect(slider, &OrvikDualSlider::rightUserValueChanged, this, &OrvikDualParam::setMaxValue);
    connect(m_ui->MinValue, &QSpinBox::editingFinished, this, &OrvikDualParam::emitValueChanged);
    connect(m_ui->MaxValue, &QSpinBox::editingFinished, this, &OrvikDualParam::emitValueChanged);
    connect(slider, &OrvikDualSlider::editingFinished, this, &OrvikDualParam::emitValueChanged);
    // Without keyboard tracking a typed number arrives when editing ends. Otherwise the first
    // digit of 45 would already be checked against the other bound as 4.
    m_ui->MinValue->setKeyboardTracking(false);
    m_ui->MaxValue->setKeyboardTracking(false);
    equaliseWidths();
    m_lastMin = slider->leftUserValue();
    m_lastMax = slider->rightUserValue();
    m_delayTimer.setInterval(DelayMs);
    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &OrvikDualParam::emitValueChanged);
}

OrvikDualParam::~OrvikDualParam()
{
    delete m_ui;
}

QSpinBox* OrvikDualParam::minBox() const
{
    return m_ui->MinValue;
}

QSpinBox* OrvikDualParam::maxBox() const
{
    return m_ui->MaxValue;
}

OrvikDualSlider* OrvikDualParam::slider() const
{
    return m_ui->MinMaxSlider;
}

QWidget* OrvikDualParam::topTexts() const
{
    return m_ui->topTextes;
}

// The same formula converts both ways: with a maximum of 100, an upper bound of 30 shows as 70,
// and 100 - 70 gives 30 back.
int OrvikDualParam::displayed(int upper) const
{
    return m_invertedMax ? m_ui->MaxValue->maximum() - upper : upper;
}

void OrvikDualParam::equaliseWidths()
{
    if (!Orvik::Style::isModernStyle())
        return;
    // The minus sign counts as a digit. A range of -100 to 100 has at most 4 characters, so both
    // boxes get a minimum width of 36.
    const int digits = std::max(QString::number(m_ui->MinValue->minimum()).size(),
                                QString::number(m_ui->MaxValue->maximum()).size());
    const int w = 8 * digits + 4;
    m_ui->MinValue->setMinimumWidth(w);
    m_ui->MaxValue->setMinimumWidth(w);
}

// Starting a running timer restarts it, so the final signal waits for a pause in the changes. The
// pair is read from the slider and is therefore not inverted.
void OrvikDualParam::restartAndReport()
{
    m_delayTimer.start();
    emit sliderChanged(m_ui->MinMaxSlider->leftUserValue(), m_ui->MinMaxSlider->rightUserValue());
}

// Reached from typing and stepping, and from setMinValue() when the slider moves. With an upper
// bound of 50 and a distance of 10, an entry of 45 is put back to 40 in the box, and the slider
// gets 40 too.
void OrvikDualParam::MinValueChanged(int v)
{
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    const int limit = slider->rightUserValue() - m_minDistance;
    if (v > limit) {
        withSignalsBlocked(m_ui->MinValue, [&] { m_ui->MinValue->setValue(limit); });
        v = limit;
    }
    // Blocked so that the slider's leftUserValueChanged does not call setMinValue() in turn.
    withSignalsBlocked(slider, [&] { slider->setLeftUserValue(v); });
    // With this widget's signals blocked the controls still follow each other, but no timer
    // starts, so no late valueChanged is left waiting.
    if (signalsBlocked())
        return;
    restartAndReport();
}

void OrvikDualParam::MaxValueChanged(int v)
{
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    // Decoded before the comparison, because the limit is a true bound. With maximum 100, lower
    // bound 20 and distance 10, a box entry of 95 means 5, is raised to 30 and shows as 70.
    if (m_invertedMax)
        v = m_ui->MaxValue->maximum() - v;
    const int limit = slider->leftUserValue() + m_minDistance;
    if (v < limit) {
        v = limit;
        withSignalsBlocked(m_ui->MaxValue, [&] { m_ui->MaxValue->setValue(displayed(limit)); });
    }
    withSignalsBlocked(slider, [&] { slider->setRightUserValue(v); });
    if (signalsBlocked())
        return;
    restartAndReport();
}

// Receives the slider's lower value. An equal value ends here, which also stops an echo of a
// change that began in the box.
void OrvikDualParam::setMinValue(int v)
{
    if (v == m_ui->MinValue->value())
        return;
    m_ui->MinValue->setValue(v);
    if (!signalsBlocked())
        restartAndReport();
    // Moves keyboard focus to the box of the dragged handle and selects its text, so typing
    // replaces the number. A band drag uses the lower box, unless the upper one already has focus.
    const int target = m_ui->MinMaxSlider->draggedPart();
    if (isVisible() && isEnabled() && !m_ui->MinValue->hasFocus() &&
        (target == OrvikDualSlider::LeftHandle ||
         (target == OrvikDualSlider::Band && !m_ui->MaxValue->hasFocus()))) {
        m_ui->MinValue->setFocus(Qt::OtherFocusReason);
        m_ui->MinValue->selectAll();
    }
}

void OrvikDualParam::setMaxValue(int v)
{
    // The slider sends the true bound; from here on v is what the box shows, and MaxValueChanged()
    // decodes it again.
    v = displayed(v);
    if (v == m_ui->MaxValue->value())
        return;
    m_ui->MaxValue->setValue(v);
    if (!signalsBlocked())
        restartAndReport();
    if (isVisible() && isEnabled() && !m_ui->MaxValue->hasFocus() &&
        m_ui->MinMaxSlider->draggedPart() == OrvikDualSlider::RightHandle) {
        m_ui->MaxValue->setFocus(Qt::OtherFocusReason);
        m_ui->MaxValue->selectAll();
    }
}

// The common end of the timer, both boxes and the slider. A box also finishes editing when it
// merely loses focus, and the comparison with the last pair keeps that quiet.
void OrvikDualParam::emitValueChanged()
{
    if (signalsBlocked())
        return;
    m_delayTimer.stop();
    const int a = m_ui->MinMaxSlider->leftUserValue();
    const int b = m_ui->MinMaxSlider->rightUserValue();
    if (a == m_lastMin && b == m_lastMax)
        return;
    m_lastMin = a;
    m_lastMax = b;
    emit valueChanged(a, b);
}

// Replaces both bounds at once and reports them through sliderChanged but not valueChanged.
// Recording the requested pair as the last one means a later end of editing stays silent, unless
// the slider had to adjust the pair.
void OrvikDualParam::setValues(int a, int b)
{
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    if (a == slider->leftUserValue() && b == slider->rightUserValue())
        return;
    withSignalsBlocked(m_ui->MinValue, [&] { m_ui->MinValue->setValue(a); });
    withSignalsBlocked(m_ui->MaxValue, [&] { m_ui->MaxValue->setValue(displayed(b)); });
    // Both handles are set in one call; one at a time, the first would be clamped against the old
    // position of the second.
    withSignalsBlocked(slider, [&] { slider->setUserValues(a, b); });
    m_lastMin = a;
    m_lastMax = b;
    if (!signalsBlocked())
        emit sliderChanged(slider->leftUserValue(), slider->rightUserValue());
}

void OrvikDualParam::setInvertedMax(bool on)
{
    if (on == m_invertedMax)
        return;
    // The flag is switched first because displayed() reads it. The bound itself stays: with
    // maximum 100, an upper bound of 30 changes from 30 to 70 in the box.
    m_invertedMax = on;
    withSignalsBlocked(m_ui->MaxValue,
                       [&] { m_ui->MaxValue->setValue(displayed(m_ui->MinMaxSlider->rightUserValue())); });
}

void OrvikDualParam::setMinDistance(int d)
{
    const int lo = m_ui->MinValue->minimum();
    const int hi = m_ui->MaxValue->maximum();
    // These two limits span the full range, as setRange() narrows just the opposite ends. A
    // distance as large as the range would leave the handles no room and is ignored.
    if (d == m_minDistance || d >= hi - lo)
        return;
    // Stored before the slider is told: if its handles have to move, their signals come back
    // through MinValueChanged() or MaxValueChanged(), which read this value.
    m_minDistance = d;
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    // The slider measures distance in its real units. With a user range of 0 to 100 over a real
    // range of 0 to 1, a distance of 10 becomes 0.1.
    slider->setMinimumDistance(d < 1 ? 0.0 : slider->userToReal(lo + d) - slider->userToReal(lo));
}

void OrvikDualParam::setRange(int min, int max, double floatMin, double floatMax)
{
    OrvikDualSlider* slider = m_ui->MinMaxSlider;
    // Each box leaves room for the other: 0 to 100 with distance 10 gives the lower box 0 to 90
    // and the upper box 10 to 100.
    withSignalsBlocked(m_ui->MinValue, [&] { m_ui->MinValue->setRange(min, max - m_minDistance); });
    withSignalsBlocked(m_ui->MaxValue, [&] { m_ui->MaxValue->setRange(min + m_minDistance, max); });
    withSignalsBlocked(slider, [&] { slider->setUserRange(min, max); });
    equaliseWidths();
    // Two zeros ask for no separate floating range, so real and user values coincide and the
    // distance needs no conversion.
    const bool plain = floatMin == 0.0 && floatMax == 0.0;
    withSignalsBlocked(slider, [&] {
        slider->setRealRange(plain ? min : floatMin, plain ? max : floatMax);
        // The distance in the new floating units: measured on the old floating
        // range it could exceed the whole new one and pin both handles.
        double distance = m_minDistance;
        if (!plain && m_minDistance > 0)
            distance = slider->userToReal(min + m_minDistance) - slider->userToReal(min);
        slider->setMinimumDistance(distance);
    });
    // A pair the slider does not hold, so the next emitValueChanged() reports even if the bounds
    // came through the new range unchanged.
    m_lastMin = slider->leftUserValue() - 1;
    m_lastMax = slider->rightUserValue() + 1;
}

// Either pointer may be null when the caller wants one bound.
void OrvikDualParam::values(int* lower, int* upper) const
{
    if (lower)
        *lower = m_ui->MinMaxSlider->leftUserValue();
    if (upper)
        *upper = m_ui->MinMaxSlider->rightUserValue();
}

// The upper row stays visible if at least one of its texts is set. A null name puts a single space
// in the name label.
void OrvikDualParam::setTexts(const QString& minText, const QString& maxText, const QString* name)
{
    m_ui->topTextes->setVisible(!minText.isEmpty() || !maxText.isEmpty());
    m_ui->MinValueText->setText(minText);
    m_ui->MaxValueText->setText(maxText);
    m_ui->NameText->setText(name ? *name : QStringLiteral(" "));
}

// Switches to the plain form with a name alone; the small texts are cleared as well as hidden.
void OrvikDualParam::setText(const QString& text)
{
    m_ui->topTextes->hide();
    m_ui->MinValueText->clear();
    m_ui->MaxValueText->clear();
    m_ui->NameText->setText(text);
}

QString OrvikDualParam::text() const
{
    return m_ui->NameText->text();
}

void OrvikDualParam::setColors(const std::vector<QColor>& colors)
{
    m_ui->MinMaxSlider->setColors(colors);
}
