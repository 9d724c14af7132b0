#pragma once

#include <QMessageBox>

// The program's own modal message dialog. For now a styled QMessageBox; the
// widget library's full dialog replaces its inside, not this constructor.
class OrvikMessageBox : public QMessageBox {
    Q_OBJECT

public:
    OrvikMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);
    ~OrvikMessageBox() override;
};
