#pragma once

#include <QString>

class QAbstractSlider;
class QObject;
class QWidget;

namespace Orvik::GUI {

// A caption without its unit: the text up to (not including) the last ',',
// '(' or ideographic comma; the whole text when none occurs.
QString stripUnitSuffix(const QString& text);

// Number of positions of a slider: maximum − minimum + 1.
int sliderSteps(const QAbstractSlider* slider);

namespace Detail {
// Whether the mouse pointer lies over widget.
bool pointerOver(const QWidget* widget);
// The style's minimum width of a parameter row's spin box.
int paramSpinBoxWidth(const QWidget* widget);

// Moves the focus to a row's spin box while its slider is worked under the
// pointer, so the keys go on editing the value.
template <class Row, class Box>
void focusBoxFromSlider(const Row* row, Box* box, const QWidget* slider)
{
    if (row->isVisible() && !box->hasFocus() && pointerOver(slider)) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

// Holds a change back: starts owner's delivery timer unless it runs and
// begins a new quiet period.
void holdDelivery(QObject* owner, int& timerId, int& ticks, int tickMs);
// Stops owner's delivery timer if it runs.
void stopDelivery(QObject* owner, int& timerId);

// Counts one tick of a delivery timer; true on the tick that ends the quiet
// period, which starts the count again.
inline bool quietPeriodOver(int& ticks, int quietTicks)
{
    if (++ticks < quietTicks)
        return false;
    ticks = 0;
    return true;
}

// Announces a value a delivery timer held back, unless it was announced
// already. depth guards against a slot that sets the value again while the
// announcement runs.
template <class V, class Announce>
void announceHeldValue(int& depth, V current, V& last, Announce&& announce)
{
    if (depth || current == last)
        return;
    ++depth;
    last = current;
    announce(current);
    --depth;
}
} // namespace Detail

} // namespace Orvik::GUI
