#pragma once
// The one thread of a work job. It takes requests under its mutex and
// works without it; the flags are atomic so the GUI thread may read them
// without the mutex, and every waker sets them with the mutex held so that
// no wake-up falls between the thread's last check and its wait. The mutex
// and the condition are the standard library's, which ThreadSanitizer sees.

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Orvik::Document {

class WorkJobContext;

class WorkThread : public QThread {
    Q_OBJECT
public:
    explicit WorkThread(WorkJobContext* context);
    ~WorkThread() override;

    // Waits up to ms for done to turn true, woken by the thread going idle
    // and by each report it sends.
    template <class Done> void WaitForChange(int ms, Done done)
    {
        std::unique_lock<std::mutex> lock(m_pollMutex);
        m_pollWake.wait_for(lock, std::chrono::milliseconds(ms), done);
    }

    // Marks the run as over and wakes a waiting WaitForChange.
    void NoticeLeaving();

    // Queued to the thread object's own (GUI) thread by a context destroyed
    // on its work thread: waits for the run to end, then goes.
    Q_INVOKABLE void ReleaseOrphan();

signals:
    void SignalToGUI(int tag, const void* data);

protected:
    void run() override;

private:
    friend class WorkJobContext;
    friend class WorkReportRelay;

    WorkJobContext* m_context;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_signalled{false};
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_busy{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Wakes a GUI-side wait when the thread goes idle or sends a report;
    // taken after m_mutex, never before it.
    std::mutex m_pollMutex;
    std::condition_variable m_pollWake;
    // Set from Send until the receiver's thread starts delivering it.
    std::atomic<bool> m_reportInFlight{false};
    // Set as run() returns (after its last pass); cleared at each start.
    std::atomic<bool> m_leaving{false};
    class WorkReportRelay* m_orphanRelay = nullptr;
};

// Carries a report from the work thread to the receiver's thread and
// blocks until the receiver has handled it. The report itself crosses
// under a mutex of ours rather than as queued-call arguments, so the
// hand-off is visible to ThreadSanitizer, whose view ends at Qt's own
// (uninstrumented) event queue.
class WorkReportRelay : public QObject {
    Q_OBJECT
public:
    explicit WorkReportRelay(WorkThread* thread) : m_thread(thread) {}
    // On the work thread.
    void Send(int tag, const void* data);

public slots:
    // On the receiver's thread: emits the thread's SignalToGUI.
    void Deliver();

private:
    friend class WorkThread;

    WorkThread* m_thread;
    std::mutex m_mutex;
    int m_tag = 0;
    const void* m_data = nullptr;
};

} // namespace Orvik::Document
