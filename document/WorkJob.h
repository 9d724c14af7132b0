#pragma once
// A long job that must not block the interface: the GUI thread posts
// requests, one work thread takes everything posted so far as a batch and
// processes it, and reports go back through SignalToGUI.
//
// SignalToGUI blocks the work thread until the GUI thread has handled the
// report, so a report may point into the job's own memory. Every wait of
// the GUI thread for the work thread (SetRunning(false), WaitIdle, Stop,
// the destructor) therefore polls and processes non-input events between
// polls; a plain blocking wait would deadlock with a job that is reporting.

#include "storage/ProgressData.h"

#include <QEventLoop>

#include <atomic>
#include <mutex>

class QObject;
class QThread;

namespace Orvik::Document {

class WorkThread;
class WorkReportRelay;

class WorkJobContext {
public:
    WorkJobContext();
    // Stops the thread, waits for it and deletes it. The thread calls the
    // derived class's overrides, so a derived class calls Stop in its own
    // destructor, before its members go.
    virtual ~WorkJobContext();
    WorkJobContext(const WorkJobContext&) = delete;
    WorkJobContext& operator=(const WorkJobContext&) = delete;

    // Creates the thread on first use, connecting its report to the
    // receiver's member (a SLOT() signature) with a blocking queued
    // connection, and (re)starts it when it is not running. The priority is a
    // QThread::Priority; on Linux only the idle one differs: SCHED_IDLE, which
    // runs the thread only on a core nothing else wants.
    void Start(QObject* receiver, const char* member, bool enabled, int priority);
    // Whether the thread takes work. Disabling returns once the running batch
    // has finished (at once when called on the work thread).
    virtual void SetRunning(bool enable);
    // Hands a request to AcceptRequest under the thread's mutex and wakes the
    // thread. A request posted from inside AcceptRequest is dropped.
    void RunLocked(const void* request);
    bool IsEnabled() const;
    bool IsWorking() const;
    // Polls until the thread is idle, processing events with the flags.
    void WaitIdle(QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents);
    // Ends the thread and waits for it; a later Start runs it again.
    void Stop();
    // The thread's mutex (null without a thread), for clients that touch
    // the stored requests themselves.
    std::mutex* GetMutex() const;
    // From the work thread only: returns after the receiver has handled it.
    void SignalToGUI(int tag, const void* data);

    DataStorage::ProgressData& Progress() { return m_progress; }
    QThread* Thread() const;

    // The longest gap between the GUI thread's looks at the thread while it
    // waits (10 ms); the thread going idle or reporting ends a gap early.
    void SetPollInterval(int milliseconds) { m_pollMs = milliseconds > 0 ? milliseconds : 1; }

protected:
    // Stores or merges a request; called with the thread's mutex held.
    virtual void AcceptRequest(const void* request) = 0;
    // Moves the stored requests into the working set; true when there is
    // work. Called on the work thread with the mutex held.
    virtual bool TakeWork() = 0;
    // Processes the working set on the work thread without the mutex; polls
    // IsEnabled to stop early.
    virtual void DoWork() = 0;

private:
    friend class WorkThread;

    bool OnWorkThread() const;
    void PollWhile(bool (WorkJobContext::*condition)() const, QEventLoop::ProcessEventsFlags flags);
    bool IsRunning() const;
    // Running and not yet past the end of its run (what a stop waits for).
    bool IsStillInRun() const;
    void StopAndWait();

    WorkThread* m_thread = nullptr;
    WorkReportRelay* m_relay = nullptr; // lives in the receiver's thread
    std::atomic<bool> m_posting{false};
    DataStorage::ProgressData m_progress;
    int m_pollMs = 10;
};

} // namespace Orvik::Document
