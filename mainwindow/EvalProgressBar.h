#pragma once
// The progress widget the window puts over its image view while a thread
// works: a bar that follows a progress record and, by button mode, a
// "Cancel" or "Stop" button. What the bar shows and what a click means is
// ProgressBarControl's; this is only its face.

#include "document/ProgressBar.h"

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace Orvik::Document {

class EvalProgressBar : public QWidget, public ProgressBarView {
    Q_OBJECT

public:
    // The record is not owned and may be null.
    explicit EvalProgressBar(DataStorage::ProgressData* progress, QWidget* parent = nullptr);
    ~EvalProgressBar() override;

    // The record takes the bar's range; the bar starts at 0.
    void setProgress(DataStorage::ProgressData* progress);
    // 0 no button, 1 "Cancel", 2 "Stop".
    void setButtonMode(int mode);
    int buttonMode() const { return m_control->GetMode(); }
    QProgressBar* bar() const { return m_bar; }

    void SetBarRange(int minimum, int maximum) override;
    void SetBarValue(int value) override;
    void SetButtonsVisible(bool cancel, bool commit) override;
    void SetButtonTexts(const QString& cancel, const QString& commit) override;

public slots:
    // As a press of the shown button.
    void buttonClick();
    void retranslateUi();

signals:
    void Canceled();
    void Commited();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_commit = nullptr;
    ProgressBarControl* m_control = nullptr;
};

} // namespace Orvik::Document
