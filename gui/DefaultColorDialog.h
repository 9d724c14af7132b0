#pragma once

#include "color/ColorExchange.h"

#include <QColorDialog>

namespace Orvik::GUI {

// The fallback colour picker: the toolkit's colour dialog handing the
// accepted colour to the requester's slot onColorSelected(ColorExchange).
class DefaultColorDialog : public QColorDialog {
    Q_OBJECT

public:
    DefaultColorDialog(const QColor& initial, QWidget* requester, const QString& title);
    ~DefaultColorDialog() override;

    void done(int result) override;

signals:
    void colorSelected(Orvik::DataStorage::ColorExchange color);
};

} // namespace Orvik::GUI
