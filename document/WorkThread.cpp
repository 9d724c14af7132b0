#include "document/WorkThread.h"

#include "document/WorkJob.h"

#include "app/CrashReporter.h"

namespace Orvik::Document {

WorkThread::WorkThread(WorkJobContext* context) : m_context(context) {}

WorkThread::~WorkThread() = default;

namespace {

// The thread's last act is to pass through its mutex, so whoever takes the
// mutex after joining sees every write of the run (the join itself is
// Qt's, which ThreadSanitizer does not see).
struct LastPassThrough {
    std::mutex& mutex;
    ~LastPassThrough() { std::lock_guard<std::mutex> lock(mutex); }
};

// Wakes a GUI-side wait for the thread's end, which would otherwise sleep
// out its poll interval: leaving run() is the one change nothing else reports.
struct LeaveNotice {
    WorkThread& thread;
    ~LeaveNotice() { thread.NoticeLeaving(); }
};

} // namespace

void WorkThread::NoticeLeaving()
{
    std::lock_guard<std::mutex> poll(m_pollMutex);
    m_leaving = true;
    m_pollWake.notify_all();
}

void WorkThread::run()
{
    LastPassThrough last{m_mutex};
    // Before the last pass (destroyed first), which orders it before the
    // stopper's join as ThreadSanitizer sees it.
    LeaveNotice leave{*this};
    CrashReporter crashScope;
    if (m_stop)
        return;
    for (;;) {
        m_busy = false;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_enabled && m_context->TakeWork()) {
            m_busy = true;
            m_signalled = false;
            lock.unlock();
            if (m_enabled) {
                auto& progress = m_context->m_progress;
                if (!progress.isFlat())
                    progress.reset();
                m_context->DoWork();
            }
        } else {
            if (m_stop)
                return;
            m_waiting = true;
            m_signalled = false;
            {
                std::lock_guard<std::mutex> poll(m_pollMutex);
                m_pollWake.notify_all();
            }
            m_wake.wait(lock);
            m_waiting = false;
            lock.unlock();
        }
        // Nothing of the context is touched once stop is set: a context
        // destroyed from its own job is gone by then.
        if (m_stop)
            return;
    }
}

void WorkThread::ReleaseOrphan()
{
    wait();
    std::lock_guard<std::mutex> joined(m_mutex);
    if (m_orphanRelay) {
        {
            std::lock_guard<std::mutex> lastReport(m_orphanRelay->m_mutex);
        }
        delete m_orphanRelay;
        m_orphanRelay = nullptr;
    }
    deleteLater();
}

void WorkReportRelay::Send(int tag, const void* data)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tag = tag;
        m_data = data;
    }
    {
        std::lock_guard<std::mutex> poll(m_thread->m_pollMutex);
        m_thread->m_reportInFlight = true;
        m_thread->m_pollWake.notify_all();
    }
    QMetaObject::invokeMethod(this, "Deliver", Qt::BlockingQueuedConnection);
    m_thread->m_reportInFlight = false;
    // Takes over what the receiver wrote while this thread waited.
    std::lock_guard<std::mutex> handled(m_mutex);
}

void WorkReportRelay::Deliver()
{
    m_thread->m_reportInFlight = false;
    int tag;
    const void* data;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tag = m_tag;
        data = m_data;
    }
    emit m_thread->SignalToGUI(tag, data);
    std::lock_guard<std::mutex> handled(m_mutex);
}

} // namespace Orvik::Document
