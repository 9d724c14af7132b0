#pragma once
// The start-up calculation: builds the Lab copy of DataUtils once, right
// after the window is first shown, while the window is not interactive.
// It reports only through finished (connected queued to the window); the
// result is read after that. The window cancels through progress() and
// waits for the thread before it is destroyed.

#include <QThread>

#include <memory>

class DataUtils;

namespace Orvik::DataStorage {
class ProgressData;
}

class CalcThread : public QThread {
    Q_OBJECT

public:
    CalcThread(DataUtils* data, QObject* parent);
    ~CalcThread() override;

    Orvik::DataStorage::ProgressData& progress() { return *m_progress; }
    // True when the Lab copy was made; valid once finished was delivered.
    bool result() const { return m_result; }

protected:
    void run() override;

private:
    DataUtils* m_data;
    std::unique_ptr<Orvik::DataStorage::ProgressData> m_progress;
    bool m_result = false;
};
