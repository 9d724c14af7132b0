#include "gui/widgets/RowSupport.h"

#include "gui/style/StyleOptions.h"

#include <QAbstractSlider>
#include <QCursor>
#include <QWidget>

namespace Orvik::GUI {

QString stripUnitSuffix(const QString& text)
{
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

} // namespace Detail

} // namespace Orvik::GUI
