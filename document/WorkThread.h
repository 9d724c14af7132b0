#pragma once
// The one thread of a work job. It takes requests under its mutex and
// works without it; the flags are atomic so the GUI thread may read them
// without the mutex, and every waker sets them with the mutex held so that
// no wake-up falls between the thread's last check and its wait.

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace Orvik::Document {

class WorkJobContext;

class WorkThread : public QThread {
    Q_OBJECT
public:
    explicit WorkThread(WorkJobContext* context);
    ~WorkThread() override;

signals:
    void SignalToGUI(int tag, const void* data);

protected:
    void run() override;

private:
    friend class WorkJobContext;

    WorkJobContext* m_context;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_signalled{false};
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_busy{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
};

} // namespace Orvik::Document
