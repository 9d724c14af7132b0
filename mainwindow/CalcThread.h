#pragma once
// The start-up calculation: builds the Lab copy of DataUtils once, right
// after the window is first shown, while the window is not interactive.
// It reports only through finished (connected queued to the window); the
// result is read after that. The window cancels through progress() and
// waits for the thread before it is destroyed.

#include <QThread>

#include <atomic>
#include <memory>

class DataUtils;

namespace Orvik::DataStorage {
class ProgressData;
}

// No signals of its own (finished is QThread's), so no meta-object either.
class CalcThread : public QThread {
public:
    CalcThread(::DataUtils* data, QObject* parent);
    ~CalcThread() override;

    Orvik::DataStorage::ProgressData& progress() { return *m_progress; }
    // True when the Lab copy was made; valid once finished was delivered.
    // The acquire pairs with the end of run: what it wrote is visible after.
    bool result() const { return m_result.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    ::DataUtils* m_data;
    std::unique_ptr<Orvik::DataStorage::ProgressData> m_progress;
    std::atomic<bool> m_result{false};
};
