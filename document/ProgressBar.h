#pragma once
// The widget-free half of the job progress bar: what the bar shows for a
// progress record, which buttons its mode shows, their texts, and the
// signals a click gives. The widget (a bar and the buttons "buttonCommit"
// and "buttonCancel") lives in the widget library and implements
// ProgressBarView; it calls Shown and Hidden from its show and hide events.

#include <QObject>
#include <QString>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document {

class ProgressBarView {
public:
    virtual ~ProgressBarView() = default;
    virtual void SetBarRange(int minimum, int maximum) = 0;
    virtual void SetBarValue(int value) = 0;
    virtual void SetButtonsVisible(bool cancel, bool commit) = 0;
    virtual void SetButtonTexts(const QString& cancel, const QString& commit) = 0;
};

class ProgressBarControl : public QObject {
    Q_OBJECT
public:
    enum Mode { NoButton = 0, CancelButton = 1, CommitButton = 2 };
    static constexpr int kMinimum = 0;
    static constexpr int kMaximum = 1000;

    // The record is not owned and may be null; the view must outlive this.
    ProgressBarControl(DataStorage::ProgressData* progress, ProgressBarView* view, QObject* parent = nullptr);
    ~ProgressBarControl() override;

    void SetProgress(DataStorage::ProgressData* progress);
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    // The bar follows its record only while shown, every 50 ms.
    void Shown();
    void Hidden();
    bool IsPolling() const { return m_timerId != -1; }
    // One look at the record: busy indicator on or off, then the value.
    void Refresh();

signals:
    void Canceled();
    void Commited();

public slots:
    void retranslateUi();
    void buttonClick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void ShowRecord(DataStorage::ProgressData* progress);

    ProgressBarView* m_view;
    DataStorage::ProgressData* m_progress = nullptr;
    int m_timerId = -1;
    bool m_lastIndeterminate = false;
    int m_mode = CancelButton;
};

} // namespace Orvik::Document
