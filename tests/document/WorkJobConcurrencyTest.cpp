#include "document/WorkJob.h"

#include "support/LogCapture.h"
#include "support/QueuedCall.h"
#include "support/PostedCalls.h"
#include "support/ThreadWatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using Orvik::Document::WorkJobContext;

namespace {

// Records the reports the GUI thread receives.
class Receiver : public QObject {
    Q_OBJECT
public slots:
    void OnReport(int tag, const void* data)
    {
        tags.push_back(tag);
        values.push_back(*static_cast<const int*>(data));
    }

public:
    std::vector<int> tags;
    std::vector<int> values;
};

// A job over ints: requests are queued, each batch processed by `work`.
class IntJob : public WorkJobContext {
public:
    ~IntJob() override { Stop(); }

    std::function<void(IntJob&, int)> work = [](IntJob&, int) {};
    std::function<void(IntJob&)> onAccept = [](IntJob&) {};
    std::atomic<int> takes{0};
    std::atomic<int> processed{0};

protected:
    void AcceptRequest(const void* request) override
    {
        queued.push_back(*static_cast<const int*>(request));
        onAccept(*this);
    }
    bool TakeWork() override
    {
        ++takes;
        working.swap(queued);
        queued.clear();
        return !working.empty();
    }
    void DoWork() override
    {
        for (int v : working) {
            work(*this, v);
            ++processed;
        }
        working.clear();
    }

private:
    std::vector<int> queued;  // under the thread's mutex
    std::vector<int> working; // the work thread's
};

// A gate the work thread waits at until the test opens it.
struct Gate {
    void open()
    {
        std::lock_guard<std::mutex> lock(m);
        opened = true;
        cv.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m);
        arrived = true;
        cv.notify_all();
        cv.wait(lock, [&] { return opened; });
    }
    void waitArrived()
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return arrived; });
    }
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
    bool arrived = false;
};

void post(WorkJobContext& job, int v)
{
    job.RunLocked(&v);
}

// Destroys itself from its own job: nothing of it may be touched after.
class SelfDeletingJob : public WorkJobContext {
protected:
    void AcceptRequest(const void*) override { pending = true; }
    bool TakeWork() override { return std::exchange(pending, false); }
    void DoWork() override { delete this; }

private:
    bool pending = false;
};

} // namespace

TEST(WorkJobConcurrency, DisablingWaitsForTheRunningBatch)
{
    IntJob job;
    job.SetPollInterval(1);
    Gate gate;
    std::atomic<bool> returned{false};
    job.work = [&](IntJob&, int) {
        gate.pass();
        returned = true;
    };
    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    post(job, 1);
    gate.waitArrived();
    // The gate opens from the GUI thread's own event processing, which the
    // waiting call keeps running.
    QTimer::singleShot(0, [&] { gate.open(); });
    job.SetRunning(false);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(job.IsEnabled());
    EXPECT_FALSE(job.IsWorking());

    // Disabled, requests wait; enabling takes them.
    post(job, 2);
    job.WaitIdle();
    EXPECT_EQ(job.processed, 1);
    job.SetRunning(true);
    job.WaitIdle();
    EXPECT_EQ(job.processed, 2);
}

TEST(WorkJobConcurrency, EnablingAnIdleThreadTakesOnce)
{
    IntJob job;
    job.SetPollInterval(1);
    job.Start(nullptr, nullptr, false, QThread::LowPriority);
    job.WaitIdle();
    EXPECT_EQ(job.takes, 0);
    job.SetRunning(true);
    job.WaitIdle();
    EXPECT_EQ(job.takes, 1);
    EXPECT_EQ(job.processed, 0);
}

TEST(WorkJobConcurrency, DisablingFromTheJobItselfReturnsAtOnce)
{
    IntJob job;
    job.SetPollInterval(1);
    job.work = [](IntJob& self, int) { self.SetRunning(false); };
    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    post(job, 1);
    job.WaitIdle();
    EXPECT_EQ(job.processed, 1);
    EXPECT_FALSE(job.IsEnabled());
}

TEST(WorkJobConcurrency, PostingFromInsideAcceptIsDropped)
{
    IntJob job;
    job.SetPollInterval(1);
    int nested = 0;
    job.onAccept = [&](IntJob& self) {
        if (nested++ == 0)
            post(self, 99);
    };
    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    post(job, 1);
    job.WaitIdle();
    EXPECT_EQ(job.processed, 1);
}

TEST(WorkJobConcurrency, StopThenStartRunsTheSameThreadAgain)
{
    IntJob job;
    job.SetPollInterval(1);
    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    QThread* thread = job.Thread();
    post(job, 1);
    job.Stop();
    EXPECT_FALSE(thread->isRunning());
    EXPECT_FALSE(job.IsEnabled());
    EXPECT_FALSE(job.IsWorking());

    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    EXPECT_EQ(job.Thread(), thread);
    EXPECT_TRUE(thread->isRunning());
    post(job, 2);
    job.WaitIdle();
    EXPECT_GE(job.processed, 1);
    EXPECT_LE(job.processed, 2);
    const int before = job.processed;
    post(job, 3);
    job.WaitIdle();
    EXPECT_EQ(job.processed, before + 1);
}

TEST(WorkJobConcurrency, AJobReportsWhileTheGuiWaits)
{
    Receiver receiver;
    IntJob job;
    job.SetPollInterval(1);
    job.work = [](IntJob& self, int v) {
        int value = v * 10; // the report points into the job's own memory
        self.SignalToGUI(-1, &value);
    };
    job.Start(&receiver, SLOT(OnReport(int, const void*)), true, QThread::LowPriority);
    post(job, 1);
    post(job, 2);
    // Disabling waits, and the blocked reports complete meanwhile.
    job.WaitIdle();
    job.SetRunning(false);
    EXPECT_EQ(job.processed, 2);
    EXPECT_EQ(receiver.values, (std::vector<int>{10, 20}));
    EXPECT_EQ(receiver.tags, (std::vector<int>{-1, -1}));
}

TEST(WorkJobConcurrency, ProgressIsFreshForEveryBatch)
{
    IntJob job;
    job.SetPollInterval(1);
    std::vector<double> seen;
    job.work = [&](IntJob& self, int) {
        seen.push_back(self.Progress().fraction());
        self.Progress().setStepCount(1);
        self.Progress().step();
    };
    job.Start(nullptr, nullptr, true, QThread::LowPriority);
    post(job, 1);
    job.WaitIdle();
    post(job, 2);
    job.WaitIdle();
    EXPECT_EQ(seen, (std::vector<double>{0.0, 0.0}));
}

// Calls that could only wait for themselves are refused and logged.
TEST(WorkJobConcurrency, SelfWaitsAreRefused)
{
    Orvik::Test::CriticalLogCapture log;
    {
        IntJob job;
        job.SetPollInterval(1);
        job.work = [](IntJob& self, int) { self.Stop(); };
        job.Start(nullptr, nullptr, true, QThread::LowPriority);
        post(job, 1);
        job.WaitIdle();
        EXPECT_EQ(job.processed, 1);
        EXPECT_TRUE(job.Thread()->isRunning());
    }

    // A report from the GUI thread would wait for the GUI thread.
    Receiver receiver;
    IntJob job;
    job.Start(&receiver, SLOT(OnReport(int, const void*)), true, QThread::LowPriority);
    int value = 5;
    job.SignalToGUI(1, &value);
    EXPECT_TRUE(receiver.values.empty());

    // A job deleting itself: the thread ends and its object goes later.
    auto* doomed = new SelfDeletingJob;
    doomed->Start(nullptr, nullptr, true, QThread::LowPriority);
    QPointer<QThread> thread = doomed->Thread();
    post(*doomed, 1);
    while (thread) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }

    const QStringList records = log.records();
    EXPECT_EQ(records.filter("Stop called on its own work thread").size(), 1);
    EXPECT_EQ(records.filter("SignalToGUI called on the receiver's thread").size(), 1);
    EXPECT_EQ(records.filter("destroyed on its own work thread").size(), 1);
}

#include "WorkJobConcurrencyTest.moc"

TEST(WorkJobConcurrency, WaitsEndWhenTheJobIdlesOrReportsNotAtTheNextLook)
{
    // Looks an hour apart: a wait that slept through them would hang.
    Receiver receiver;
    IntJob job;
    job.SetPollInterval(3600000);
    job.work = [](IntJob& self, int v) {
        if (v % 2 == 0)
            return; // even requests finish without a report
        int value = v;
        self.SignalToGUI(-4, &value);
    };
    job.Start(&receiver, SLOT(OnReport(int, const void*)), true, QThread::LowPriority);
    for (int batch = 0; batch < 5; ++batch) {
        post(job, 2 * batch);
        post(job, 2 * batch + 1);
        job.WaitIdle();
        EXPECT_EQ(job.processed, 2 * batch + 2);
    }
    post(job, 100);
    job.WaitIdle();
    EXPECT_EQ(job.processed, 11);
    EXPECT_EQ(receiver.values, (std::vector<int>{1, 3, 5, 7, 9}));
    // So would the stop's wait for the thread to leave its run: the request
    // is held until the stop sleeps in its wait.
    Gate gate;
    job.work = [&gate](IntJob&, int) { gate.pass(); };
    post(job, 200);
    gate.waitArrived();
    const long gui = OrvikTest::currentThreadId();
    bool stopWaited = false;
    std::thread opener([&] {
        // Disabled first thing in the stop; after that the stop's one
        // blocking call is its wait.
        while (job.IsEnabled())
            std::this_thread::yield();
        stopWaited = OrvikTest::waitUntilAsleep(gui);
        gate.open();
    });
    job.Stop();
    opener.join();
    EXPECT_TRUE(stopWaited);
    EXPECT_EQ(job.processed, 12);
}

TEST(WorkJobConcurrency, AWaitInsideAQueuedCallTakesAReportPostedBeforeIt)
{
    // The GUI thread handles a queued call and, inside it, waits for a job
    // whose blocking report was already queued behind that call. The event
    // loop of the wait hands out nothing posted before the call began, so
    // unless the wait delivers the report itself both threads wait for ever.
    Receiver receiver;
    IntJob job;
    job.SetPollInterval(1);
    job.work = [](IntJob& self, int v) {
        int value = v;
        self.SignalToGUI(-4, &value);
    };
    job.Start(&receiver, SLOT(OnReport(int, const void*)), true, QThread::LowPriority);

    QCoreApplication::processEvents();
    OrvikTest::QueuedCall call([&] { job.WaitIdle(); });
    const auto any = [](const QObject*) { return true; };
    const int queued = OrvikTest::postedCalls(any);
    post(job, 7);
    // The report is the one call posted here: behind the queued call.
    ASSERT_TRUE(OrvikTest::waitUntilCallPosted(any, queued)) << "no report came";
    EXPECT_TRUE(call.finish()) << "the wait never ended";
    EXPECT_EQ(receiver.values, (std::vector<int>{7}));
    EXPECT_EQ(job.processed, 1);
}
