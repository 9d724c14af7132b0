#pragma once
// The main window's modal options dialog: interface language, where the
// hints show, the initial zoom, the lock of the top bar and (hidden rows)
// the style and scale, plus the Hot Keys page. Every option lives in the
// run's root settings group; OK writes them, Cancel writes nothing but the
// Hot Keys page's box states, which every close keeps.
#include "mainwindow/OptionsUIForm.h"

#include <QDialog>
#include <QString>

#include <map>

namespace Orvik::GUI {
class RollupBox;
}
namespace Orvik::MainWindow {
class HotkeyEditor;
}

// Linux keeps the window manager's frame and title bar around it, so it is
// a framed dialog rather than the program's frameless one.
class OptionsUI : public QDialog, public Ui::OptionsUIClass {
    Q_OBJECT

public:
    explicit OptionsUI(QWidget* parent);
    ~OptionsUI() override;

public slots:
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnReset_clicked();
    // Every way of accepting saves the hot keys.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct BoxState {
        Orvik::GUI::RollupBox* box;
        const char* key;
        bool expandedByDefault;
    };
    std::map<int, BoxState> boxStates() const;

    QString initialStyle;
    double initialScale = 0.0;
    bool shownOnce = false;
    Orvik::MainWindow::HotkeyEditor* hotkeyEditor = nullptr;
};
