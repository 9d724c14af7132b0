/*
 * Holds the replaceable function pointer that opens colour dialogs, its default runner, and the
 * conversion of colours for a widget's screen.
 */
#include "gui/widgets/ColorDialogHook.h"

#include "color/ColorExchange.h"
#include "gui/DefaultColorDialog.h"
#include "gui/widgets/DisplayColors.h"

namespace Orvik::GUI {

ColorDialogRunner colorDialogHook = &runDefaultColorDialog;

void runDefaultColorDialog(const DataStorage::ColorExchange& initial, QObject* requester, const QString& title)
{
    // A requester that is not a widget casts to null, leaving the dialog without a parent.
    DefaultColorDialog dialog(initial.toQColor(), qobject_cast<QWidget*>(requester), title);
    dialog.exec();
}

QColor displayColorFor(const QWidget* widget, const QColor& color)
{
    // Going through QRgb would turn an invalid colour into a valid one.
    if (!color.isValid())
        return color;
    QRgb pixel = color.rgba();
    convertForDisplay(&pixel, 1, widget);
    return QColor::fromRgba(pixel);
}

QColor displayColorOf(const DataStorage::ColorExchange& color, const QWidget* widget)
{
    return displayColorFor(widget, color.toQColor());
}

} // namespace Orvik::GUI
