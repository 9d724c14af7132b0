#pragma once
// The small pop-up in which the user lists the guides of an image window
// and adds, changes and removes them by typing their position and angle.
// It edits the window's guidelines live, keeps a snapshot to give back on
// Cancel, and collects the name of the change to record ("New Guidelines",
// "Delete Guideline", "Changing Guidelines" once more than one edit was
// made). When it closes it emits hide(1) only when confirmed with a change.
// The form's widgets live in GuidelinesUIForm.cpp.

#include "document/Guides.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class OrvikSpinBoxDbl;

namespace Orvik::GUI {
class PopupDialog;
}

namespace Orvik::DataView {

class Guidelines;
struct GuidelinesUIClass;

class GuidelinesUI : public QObject {
    Q_OBJECT
public:
    GuidelinesUI();
    ~GuidelinesUI() override;

    // Under `widget` (its bottom-left pixel), or at the image window's
    // top-left corner without one; `window` is the fallback parent.
    void ShowAt(QWidget* widget, QWidget* window, QObject* receiver, const char* slot, Guidelines* guides);
    // Opens at a global position; `slot` (a SLOT() signature taking an int)
    // hears hide(result) when it closes.
    void Setup(QWidget* parent, const QPoint& global, QObject* receiver, const char* slot, Guidelines* guides);

    bool IsOpen() const { return guidelines_ != nullptr; }
    Guidelines* Model() const { return guidelines_; }
    QWidget* Parent() const;
    // The name the change made so far is recorded under (empty: none).
    const QString& UndoName() const { return pending_; }
    GUI::PopupDialog* Popup() const;

    // The form's widgets, null before it is first opened.
    QListWidget* List() const;
    OrvikSpinBoxDbl* FieldX() const;
    OrvikSpinBoxDbl* FieldY() const;
    OrvikSpinBoxDbl* FieldAngle() const;
    QPushButton* AddButton() const;
    QPushButton* ChangeButton() const;
    QPushButton* RemoveButton() const;
    int EditedRow() const { return editedRow_; }
    const GuidePosition& EditedRecord() const { return edited_; }

    void UpdateItem(QListWidgetItem* item, const GuidePosition& record);
    void SelectMatchingRow(const GuidePosition& record);
    void UpdateButtons();

signals:
    void hide(int result);

public slots:
    void on_hide(int result);
    void on_currentRowChanged(int row);
    void on_finalized_X(double value);
    void on_finalized_Y(double value);
    void on_finalized_A(double value);
    void on_change();
    void on_add();
    void on_del();
    void on_accepted();
    void on_rejected();

private:
    bool editable();
    void build(QWidget* parent);

    std::unique_ptr<GuidelinesUIClass> form_;
    QPointer<QWidget> content_;
    QPointer<GUI::PopupDialog> popup_;
    Guidelines* guidelines_ = nullptr;
    std::vector<GuidePosition> snapshot_;
    int editedRow_ = -1;
    GuidePosition edited_;
    QString pending_;
    QIcon icons_[3]; // x, y, angled
    QMetaObject::Connection closing_;
};

} // namespace Orvik::DataView
