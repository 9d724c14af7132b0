#pragma once
// Shows a property panel: the panel inside a pop-up window with OK and
// Cancel under it. The host calls the panel's `start` with the workspace
// when the pop-up is first shown, `retranslate()` when the language
// changes, `accept` exactly once when the pop-up closes (OK: true; Cancel,
// Escape or a click elsewhere: false), and then deletes pop-up and panel.
// The pop-up is the panel's parent, so the panel can protect it
// ("IgnoreWidget") and re-activate it.

#include <QObject>
#include <QPointer>

class QPushButton;
class QPoint;

namespace Orvik::GUI {
class PopupDialog;
}

namespace Orvik::Document {

class BaseAutomationUI;
class Layer;
class WorkSpace;

class PanelHost : public QObject {
    Q_OBJECT
public:
    // Takes the panel (it becomes the pop-up's child).
    PanelHost(BaseAutomationUI* panel, WorkSpace* ws, QWidget* parent = nullptr);
    ~PanelHost() override;

    // The panel of a layer (its CreateUI) in a new host; null when the
    // layer has no panel.
    static PanelHost* forLayer(Layer* layer, WorkSpace* ws, QWidget* parent = nullptr);

    // Shows the pop-up with its top-left corner at pos (global).
    void show(const QPoint& pos);

    GUI::PopupDialog* popup() const { return popup_; }
    BaseAutomationUI* panel() const { return panel_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool isFinished() const { return finished_; }

signals:
    // After the panel's accept; pop-up and panel are deleted later.
    void closed(bool ok);

private slots:
    void onFinished(int result);
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startPanel();

    GUI::PopupDialog* popup_ = nullptr;
    QPointer<BaseAutomationUI> panel_;
    WorkSpace* ws_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace Orvik::Document
