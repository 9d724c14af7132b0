/*
 * Small helpers for parameter rows: caption trimming, slider arithmetic, pointer and size queries,
 * and control of the timer that delays value changes.
 */
#include "gui/widgets/RowSupport.h"

#include "gui/style/StyleOptions.h"

#include <QAbstractSlider>
#include <QCursor>
#include <QWidget>

namespace Orvik::GUI {

QString stripUnitSuffix(const QString& text)
{
    // An absent character gives -1, so the maximum is the last separator found: "Width (px)" gives
    // 6 and keeps "Width " with its trailing space.
    const int k = std::max({text.lastIndexOf(QLatin1Char(',')), text.lastIndexOf(QLatin1Char('(')),
                            text.lastIndexOf(QChar(0x3001))});
    return k < 0 ? text : text.left(k);
}

int sliderSteps(const QAbstractSlider* slider)
{
    return slider->maximum() - slider->minimum() + 1;
}

namespace Detail {

bool pointerOver(const QWidget* widget)
{
    return widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

int paramSpinBoxWidth(const QWidget* widget)
{
    return widget->style()->pixelMetric(Style::PM_ParamBoxMinWidth, nullptr, widget);
}


void holdDelivery(QObject* owner, int& timerId, int& ticks, int tickMs)
{
    // Reset even while the timer runs, so each further change prolongs the wait.
    ticks = 0;
    if (!timerId)
        timerId = owner->startTimer(tickMs, Qt::CoarseTimer);
}

void stopDelivery(QObject* owner, int& timerId)
{
    if (timerId) {
        owner->killTimer(timerId);
        // Zero means no timer, which lets holdDelivery start one again.
        timerId = 0;
    }
}
} // namespace Detail

} // namespace Orvik::GUI
