#pragma once

#include "gui/FileOptionsDialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

// The program's own modal message box: a frameless shadowed dialog with an
// icon (by kind: information, warning, critical, question), a centred
// word-wrapped text and a row of standard buttons. exec() answers the
// clicked standard button's value, -1 for another button, 0 when closed
// without one (Escape or the title bar's close button).
class OrvikMessageBox : public Orvik::GUI::FileOptionsDialog {
    Q_OBJECT

public:
    OrvikMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);
    ~OrvikMessageBox() override;

    static int information(QWidget* parent, const QString& title, const QString& text, int buttons);
    static int warning(QWidget* parent, const QString& title, const QString& text, int buttons);
    static int critical(QWidget* parent, const QString& title, const QString& text, int buttons);
    static int question(QWidget* parent, const QString& title, const QString& text, int buttons);

    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    QPushButton* button(QDialogButtonBox::StandardButton which) const { return m_buttonBox->button(which); }
    QAbstractButton* clickedButton() const { return m_clickedButton; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }

private:
    void onClicked(QAbstractButton* button);

    QDialogButtonBox* m_buttonBox = nullptr;
    QAbstractButton* m_clickedButton = nullptr;
    int m_clickedStandardButton = 0;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
};
