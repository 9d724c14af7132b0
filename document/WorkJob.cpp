#include "document/WorkJob.h"

#include "document/DocumentLog.h"
#include "document/WorkThread.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace Orvik::Document {

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext()
{
    if (!m_thread)
        return;
    if (OnWorkThread()) {
        // Waiting here would wait for this very call. The thread ends after
        // the current pass without touching this context again and deletes
        // its object once finished.
        qCCritical(lcDocument()) << "WorkJobContext destroyed on its own work thread";
        m_thread->m_enabled = false;
        m_thread->m_stop = true;
        m_thread->m_orphanRelay = m_relay;
        QMetaObject::invokeMethod(m_thread, "ReleaseOrphan", Qt::QueuedConnection);
        m_thread = nullptr;
        m_relay = nullptr;
        return;
    }
    if (m_thread->isRunning())
        StopAndWait();
    delete m_relay;
    delete m_thread;
}

void WorkJobContext::Start(QObject* receiver, const char* member, bool enabled, int priority)
{
    if (!m_thread) {
        m_thread = new WorkThread(this);
        m_thread->m_enabled = enabled;
        if (receiver && member) {
            // The relay makes the call blocking and queued; the signal itself
            // is emitted on the receiver's thread.
            m_relay = new WorkReportRelay(m_thread);
            m_relay->moveToThread(receiver->thread());
            QObject::connect(m_thread, SIGNAL(SignalToGUI(int, const void*)), receiver, member,
                             Qt::DirectConnection);
        }
    } else if (m_thread->m_enabled != enabled) {
        std::lock_guard<std::mutex> lock(m_thread->m_mutex);
        m_thread->m_enabled = enabled;
        if (enabled) {
            m_thread->m_signalled = true;
            m_thread->m_wake.notify_all();
        }
    }
    if (!m_thread->isRunning()) {
        m_thread->m_stop = false;
        m_thread->m_leaving = false;
        m_thread->start(QThread::Priority(priority));
    }
}

void WorkJobContext::SetRunning(bool enable)
{
    if (!m_thread || m_thread->m_enabled == enable)
        return;
    {
        std::lock_guard<std::mutex> lock(m_thread->m_mutex);
        m_thread->m_enabled = enable;
        if (enable)
            m_thread->m_signalled = true;
        m_thread->m_wake.notify_all();
    }
    if (enable || OnWorkThread())
        return;
    PollWhile(&WorkJobContext::IsWorking, QEventLoop::ExcludeUserInputEvents);
}

void WorkJobContext::RunLocked(const void* request)
{
    if (!m_thread || m_posting)
        return;
    std::lock_guard<std::mutex> lock(m_thread->m_mutex);
    m_posting = true;
    AcceptRequest(request);
    m_posting = false;
    m_thread->m_signalled = true;
    m_thread->m_wake.notify_all();
}

bool WorkJobContext::IsEnabled() const
{
    return m_thread && m_thread->m_enabled;
}

bool WorkJobContext::IsWorking() const
{
    if (!m_thread || !m_thread->isRunning())
        return false;
    if (!m_posting)
        return m_thread->m_signalled || !m_thread->m_waiting;
    return m_thread->m_busy && !m_thread->m_waiting;
}

void WorkJobContext::WaitIdle(QEventLoop::ProcessEventsFlags flags)
{
    if (!m_thread || OnWorkThread() || !IsWorking())
        return;
    PollWhile(&WorkJobContext::IsWorking, flags);
}

void WorkJobContext::Stop()
{
    if (!m_thread)
        return;
    if (OnWorkThread()) {
        // The thread cannot wait for its own end.
        qCCritical(lcDocument()) << "WorkJobContext::Stop called on its own work thread";
        return;
    }
    StopAndWait();
}

std::mutex* WorkJobContext::GetMutex() const
{
    return m_thread ? &m_thread->m_mutex : nullptr;
}

void WorkJobContext::SignalToGUI(int tag, const void* data)
{
    if (!m_thread || !m_relay)
        return;
    if (QThread::currentThread() == m_relay->thread()) {
        // A blocking queued call into the calling thread never returns.
        qCCritical(lcDocument()) << "WorkJobContext::SignalToGUI called on the receiver's thread; report" << tag
                            << "dropped";
        return;
    }
    m_relay->Send(tag, data);
}

QThread* WorkJobContext::Thread() const
{
    return m_thread;
}

bool WorkJobContext::OnWorkThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}

bool WorkJobContext::IsRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool WorkJobContext::IsStillInRun() const
{
    return IsRunning() && !m_thread->m_leaving;
}

void WorkJobContext::PollWhile(bool (WorkJobContext::*condition)() const,
                               QEventLoop::ProcessEventsFlags flags)
{
    while (m_thread && m_thread->isRunning() && (this->*condition)()) {
        if (m_thread->m_reportInFlight && m_relay && m_relay->thread() == QThread::currentThread()) {
            // A report to this thread is posted or about to be: handle it as
            // soon as it lands rather than at the next look. It is delivered
            // by name: inside the handling of another posted event the event
            // loop hands out nothing that was posted before that handling
            // began, and the report would wait for ever.
            QCoreApplication::sendPostedEvents(m_relay, QEvent::MetaCall);
            if (m_thread->m_reportInFlight) // not posted yet: posting wakes the loop
                QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
            continue;
        }
        m_thread->WaitForChange(m_pollMs, [this, condition] {
            return !(this->*condition)() || m_thread->m_reportInFlight;
        });
        QCoreApplication::processEvents(flags);
    }
}

void WorkJobContext::StopAndWait()
{
    {
        std::lock_guard<std::mutex> lock(m_thread->m_mutex);
        m_thread->m_stop = true;
        m_thread->m_enabled = false;
        m_thread->m_wake.notify_all();
    }
    PollWhile(&WorkJobContext::IsStillInRun, QEventLoop::ExcludeUserInputEvents);
    // isRunning turns false before the thread has fully left run.
    m_thread->wait();
    std::lock_guard<std::mutex> joined(m_thread->m_mutex);
}

} // namespace Orvik::Document
