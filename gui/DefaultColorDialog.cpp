/*
 * Wraps Qt's colour dialog so that accepting it emits the chosen colour as four floats, which a
 * name-based connection made at construction carries to the requester.
 */
#include "gui/DefaultColorDialog.h"

namespace Orvik::GUI {

DefaultColorDialog::DefaultColorDialog(const QColor& initial, QWidget* requester, const QString& title)
    : QColorDialog(initial, requester)
{
    setWindowTitle(title);
    // By name: any requester with the slot gets the colour.
    if (requester)
        connect(this, SIGNAL(colorSelected(Orvik::DataStorage::ColorExchange)), requester,
                SLOT(onColorSelected(Orvik::DataStorage::ColorExchange)));
}

DefaultColorDialog::~DefaultColorDialog() = default;

void DefaultColorDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const QColor current = currentColor();
        // An invalid current colour is sent as transparent black, so the four values are 0.
        const QColor c = current.isValid() ? current : QColor(Qt::transparent);
        DataStorage::ColorExchange value(DataStorage::ColorSpace_RGB);
        value.values[0] = float(c.redF());
        value.values[1] = float(c.greenF());
        value.values[2] = float(c.blueF());
        value.values[3] = float(c.alphaF());
        // Sent before the base class closes the dialog; a rejected dialog sends nothing.
        emit colorSelected(value);
    }
    QColorDialog::done(result);
}

} // namespace Orvik::GUI
