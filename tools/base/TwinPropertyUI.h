#pragma once
// A context pop-up that mirrors existing option-panel widgets. Each panel
// widget gets a twin of its kind in the pop-up; a change of a twin is copied
// into its panel widget (the tool then reads its panel again), and when the
// pop-up is cancelled the panel widgets get back the values they had when it
// was built. The pop-up and its filter are torn down after each use; the
// next request builds a new one.
//
// Kinds mirrored: QToolButton (checked state, when checkable), QCheckBox,
// QComboBox (current index), OrvikParam, OrvikParamDouble and PowerParam.
// Other widgets get no twin; a null entry stands for a separator line.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QVBoxLayout;

namespace Orvik {

namespace GUI {
class ContextUiEvent;
}

class TwinPropertyUI : public QObject {
    Q_OBJECT
public:
    // Panel widget → a twin the caller has already placed in its pop-up.
    using TwinMap = QMap<QWidget*, QWidget*>;

    explicit TwinPropertyUI(QObject* parent = nullptr);
    ~TwinPropertyUI() override;

    // Builds the pop-up, or returns the one that exists. parent owns the
    // pop-up and receives its status tips. existing, when given, becomes the
    // pop-up and its vertical layout "paramsLayout" receives the rows.
    // Supplied twins are used as they are: no widget is made for them and
    // nothing of theirs is connected.
    QPointer<QWidget> CreateContextUI(const QVector<QWidget*>& panelWidgets, QWidget* parent,
                                      QWidget* existing = nullptr, const TwinMap& supplied = TwinMap());

    // The twin of a panel widget; null for a widget not mirrored.
    QWidget* twinOf(const QWidget* panelWidget) const;
    QWidget* popup() const { return popup_; }
    GUI::ContextUiEvent* filter() const { return filter_; }

public slots:
    // The pop-up's answer: false puts the panel back as it was. Then the
    // pop-up goes. Nothing without a pop-up.
    virtual void AcceptContextUI(bool accepted);
    // A twin changed, or the pop-up's defaults button was pressed.
    virtual void ChangeContextUI();

signals:
    // The panel widgets changed: the tool reads its panel again.
    void PropertyUpdated();
    // The tool resets its panel to the defaults.
    void SetDefaults();
    void AcceptContext(bool accepted);

private:
    QVBoxLayout* preparePopup(QWidget* parent, QWidget* existing);
    QWidget* makeTwin(QWidget* panelWidget, QVBoxLayout* layout);
    void connectTwin(QWidget* panelWidget, QWidget* twin);
    void syncEnabled();

    QPointer<GUI::ContextUiEvent> filter_;
    // Guarded: a panel rebuilt while the pop-up is open leaves null entries.
    QVector<QPointer<QWidget>> panelWidgets_;
    QVector<QPointer<QWidget>> twins_;
    QVector<QVariant> savedValues_;
    QPointer<QWidget> popup_;
};

} // namespace Orvik
