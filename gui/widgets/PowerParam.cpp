/*
 * Couples a spin box with a slider whose scale is linear up to a threshold and then compresses
 * each doubling into half the length of the one before. Edits on either side update the other with
 * signals blocked, emit sliderChanged at once and restart the delay timer. The timer, the end of
 * editing and the slider's own signal all lead to ParamBoxEndEditing, which emits valueChanged
 * once per new value by comparing it with m_lastValue.
 */
#include "gui/widgets/PowerParam.h"

#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/ParamRowForm.h"
#include "gui/widgets/RowSupport.h"
#include "gui/widgets/SkinnedSlider.h"

#include <QLabel>
#include <QSpinBox>

#include <cmath>

using Orvik::GUI::Detail::withSignalsBlocked;

namespace {
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int roundedUp(float x)
{
    return int(std::floor(x + 0.5f));
}

// The doubling [lo, hi] of the value a search stops in, with the slider
// length (in units of ten positions) reached at its two ends; the doubling
// that passes the range's end R ends there and fills the slider.
struct Octave {
    float lo, hi, accLo, acc;
};

// goOn must hold at the start, that is, the searched point lies beyond T; both callers deal with
// the linear part first. With T = 50 the ends run 50, 100, 200 and so on, while acc runs 50, 75,
// 87.5 and stays below 100.
template <class GoOn>
Octave findOctave(int T, float R, GoOn goOn)
{
    float hi = float(T);
    float step = float(T);
    float acc = float(T);
    while (goOn(hi, acc)) {
        hi = 2 * hi;
        step = step / 2;
        acc = acc + step;
    }
    Octave o{hi / 2, hi, acc - step, acc};
    if (hi >= R) {
        o.hi = R;
        o.acc = 2.0f * T;
    }
    return o;
}
} // namespace

PowerParam::PowerParam(QWidget* parent)
    : QFrame(parent), ParamRowParts(this, QStringLiteral("PowerParamClass"), QStringLiteral("vboxLayout"), new QSpinBox)
{
    QSpinBox* box = spinBox();
    m_sliderMaximum = box->maximum() - box->minimum();
    m_lastValue = box->value();
    m_ui->ParamSlider->setRange(0, m_sliderMaximum);
    m_ui->ParamSlider->setValue(toSliderPosition(box->value()));
    // Connected after the slider has its first position, so the set-up causes no reports.
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &PowerParam::sboxChanged);
    connect(m_ui->ParamSlider, &QSlider::valueChanged, this, &PowerParam::lineChanged);
    connect(box, &QSpinBox::editingFinished, this, &PowerParam::ParamBoxEndEditing);
    connect(m_ui->ParamSlider, &OrvikSlider::calculateNowSignal, this, &PowerParam::ParamBoxEndEditing);
    connect(&m_delayTimer, &QTimer::timeout, this, &PowerParam::ParamBoxEndEditing);
}

QSpinBox* PowerParam::spinBox() const
{
    // The constructor always passes a QSpinBox, which makes the static cast valid.
    return static_cast<QSpinBox*>(m_ui->ParamBox);
}

int PowerParam::value() const
{
    return spinBox()->value();
}

// Null pointers are skipped. After a setRange that fell back to a linear scale, linearEnd equals
// the minimum.
void PowerParam::range(int* min, int* max, int* linearEnd) const
{
    if (min)
        *min = spinBox()->minimum();
    if (max)
        *max = spinBox()->maximum();
    if (linearEnd)
        *linearEnd = spinBox()->minimum() + m_threshold;
}

// For 0 to 1000 with T = 50, value 150 lies in the doubling 100 to 200 with lengths 75 to 87.5: 10
// * 81.25 = 812.5, hence position 813.
int PowerParam::toSliderPosition(int v) const
{
    const float u = float(v - spinBox()->minimum());
    const int T = m_threshold;
    if (T <= 0)
        return int(u);
    if (u <= T)
        return int(10 * u);
    const float R = float(spinBox()->maximum() - spinBox()->minimum());
    const Octave o = findOctave(T, R, [u](float hi, float) { return u > hi; });
    return roundedUp(10 * (o.accLo + (u - o.lo) * (o.acc - o.accLo) / (o.hi - o.lo)));
}

// Undoes toSliderPosition: in the same example position 813 gives 100 + 100 * 6.3 / 12.5 = 150.4,
// hence 150.
int PowerParam::valueForPosition(int p) const
{
    const int min = spinBox()->minimum();
    const int T = m_threshold;
    if (T <= 0)
        return min + p;
    // Ten positions make one unit, rounded to the nearest: 14 gives 1 and 15 gives 2.
    if (p <= 10 * T)
        return min + (p + 5) / 10;
    const float R = float(spinBox()->maximum() - min);
    const float y = float(p) / 10;
    // At the slider's far end y stays above acc, so the test against R is what ends the search.
    const Octave o = findOctave(T, R, [y, R](float hi, float acc) { return y > acc && R > hi; });
    return min + roundedUp(o.lo + (o.hi - o.lo) * (y - o.accLo) / (o.acc - o.accLo));
}

void PowerParam::setRange(int min, int max, int linearEnd)
{
    QSpinBox* box = spinBox();
    const int current = box->value();
    const int target = qBound(min, current, max);
    int T = linearEnd - min;
    // A threshold pays only with more than 10 units below it and over 10 units more than that
    // above it; otherwise the scale is linear.
    if (T > 10 && T + 10 < max - linearEnd) {
        // The linear part takes 10 * T positions and all the doublings together take as many
        // again.
        m_sliderMaximum = 20 * T;
    } else {
        T = 0;
        m_sliderMaximum = max - min;
    }
    m_threshold = T;
    withSignalsBlocked(box, [&] { box->setRange(min, max); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setRange(0, m_sliderMaximum); });
    if (target == current)
        return;
    withSignalsBlocked(box, [&] { box->setValue(target); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setValue(toSliderPosition(target)); });
    // A number outside the range, so the next ParamBoxEndEditing reports the clamped value.
    m_lastValue = min - 1;
}

// Emits sliderChanged but no valueChanged, since m_lastValue already matches when editing ends.
void PowerParam::setValue(int v)
{
    QSpinBox* box = spinBox();
    v = qBound(box->minimum(), v, box->maximum());
    if (v == box->value())
        return;
    withSignalsBlocked(box, [&] { box->setValue(v); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setValue(toSliderPosition(v)); });
    m_lastValue = v;
    if (mayReport())
        emit sliderChanged(box->value());
}

void PowerParam::sboxChanged(int v)
{
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setValue(toSliderPosition(v)); });
    if (!mayReport())
        return;
    m_delayTimer.start();
    emit sliderChanged(spinBox()->value());
}

void PowerParam::lineChanged(int position)
{
    QSpinBox* box = spinBox();
    // Several positions share one value; blocking the box keeps sboxChanged from pulling the
    // handle back to the exact position of that value.
    withSignalsBlocked(box, [&] { box->setValue(valueForPosition(position)); });
    if (!mayReport())
        return;
    // Focus moves through a zero timer, after the current event has been handled.
    if (isVisible() && !box->hasFocus() && Orvik::GUI::Detail::pointerOver(m_ui->ParamSlider))
        QTimer::singleShot(0, this, &PowerParam::setSpinBoxFocus);
    m_delayTimer.start();
    emit sliderChanged(box->value());
}

void PowerParam::ParamBoxEndEditing()
{
    const int v = spinBox()->value();
    if (v == m_lastValue)
        return;
    // Stored before the check, so a change made while reports are off is dropped and not sent
    // later.
    m_lastValue = v;
    if (!mayReport())
        return;
    m_delayTimer.stop();
    emit valueChanged(v);
}

void PowerParam::setSpinBoxFocus()
{
    spinBox()->setFocus(Qt::OtherFocusReason);
    spinBox()->selectAll();
}
