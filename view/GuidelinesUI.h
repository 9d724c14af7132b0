#pragma once
// The small dialog in which the user lists the guides of an image window
// and adds, changes and removes them by typing. For now a stand-in without
// a form: it remembers where and over which guides it was opened, keeps
// the undo name of the change made in it ("New Guidelines", "Changing
// Guidelines", "Delete Guideline"; empty when nothing changed) and, when
// closed, calls the slot it was given with the result (1 accepted).

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Orvik::DataView {

class Guidelines;

class GuidelinesUI : public QObject {
    Q_OBJECT
public:
    GuidelinesUI();
    ~GuidelinesUI() override;

    // As a pop-up under `widget` (its bottom-left pixel), or at the image
    // window's top-left corner without one; `window` is the fallback parent.
    void ShowAt(QWidget* widget, QWidget* window, QObject* receiver, const char* slot, Guidelines* guides);
    // As a dialog at a global position. `slot` (a SLOT() signature taking
    // an int) is called once with the result when it closes.
    void Setup(QWidget* parent, const QPoint& global, QObject* receiver, const char* slot, Guidelines* guides);

    bool IsOpen() const { return open_; }
    QWidget* Parent() const { return parent_.data(); }
    QPoint Position() const { return position_; }
    Guidelines* Model() const { return guides_; }
    const QString& UndoName() const { return undoName_; }
    // What an edit in the form sets (the form arrives later; tests use it).
    void SetUndoName(const QString& name) { undoName_ = name; }
    // Closes the form: 1 accepted, 0 cancelled.
    void Finish(int result);

signals:
    void hide(int result);

private:
    QPointer<QWidget> parent_;
    QPoint position_;
    Guidelines* guides_ = nullptr;
    QString undoName_;
    QMetaObject::Connection closing_;
    bool open_ = false;
};

} // namespace Orvik::DataView
