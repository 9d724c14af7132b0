#include "gui/OrvikMessageBox.h"

OrvikMessageBox::OrvikMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    setObjectName(QStringLiteral("OrvikMessageBox"));
    setWindowModality(Qt::ApplicationModal);
}

OrvikMessageBox::~OrvikMessageBox() = default;
