#include "document/WorkJob.h"

#include <benchmark/benchmark.h>

#include <QThread>

#include <condition_variable>
#include <mutex>
#include <thread>

// The cost of handing a request to a work job's thread and hearing back
// from its DoWork, beside the same round trip between two plain threads
// through a condition variable; and the cost of stopping a job's thread.

namespace {

// A reply the benchmark thread waits for.
struct Reply {
    void post()
    {
        std::lock_guard<std::mutex> lock(m);
        ++count;
        cv.notify_one();
    }
    void waitFor(long n)
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return count >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    long count = 0;
};

class EchoJob : public Orvik::Document::WorkJobContext {
public:
    ~EchoJob() override { Stop(); }

    Reply reply;

protected:
    void AcceptRequest(const void*) override { ++queued; }
    bool TakeWork() override
    {
        working = queued;
        queued = 0;
        return working > 0;
    }
    void DoWork() override
    {
        for (; working > 0; --working)
            reply.post();
    }

private:
    int queued = 0;
    int working = 0;
};

void BM_WorkThreadHandOver(benchmark::State& state)
{
    EchoJob job;
    job.Start(nullptr, nullptr, true, QThread::NormalPriority);
    long n = 0;
    int request = 0;
    for (auto _ : state) {
        job.RunLocked(&request);
        job.reply.waitFor(++n);
    }
    job.Stop();
    state.SetItemsProcessed(state.iterations());
}

void BM_ConditionVariablePingPong(benchmark::State& state)
{
    std::mutex m;
    std::condition_variable cv;
    long ping = 0;
    bool quit = false;
    Reply reply;
    std::thread partner([&] {
        long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m);
                cv.wait(lock, [&] { return ping > seen || quit; });
                if (quit)
                    return;
                seen = ping;
            }
            reply.post();
        }
    });
    long n = 0;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(m);
            ++ping;
            cv.notify_one();
        }
        reply.waitFor(++n);
    }
    {
        std::lock_guard<std::mutex> lock(m);
        quit = true;
        cv.notify_one();
    }
    partner.join();
    state.SetItemsProcessed(state.iterations());
}

// Stop wakes the idle thread and polls until it has ended; range(0) is the
// poll interval in ms (10 is the default).
void BM_WorkThreadStop(benchmark::State& state)
{
    EchoJob job;
    job.SetPollInterval(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        job.Start(nullptr, nullptr, true, QThread::NormalPriority);
        job.WaitIdle();
        state.ResumeTiming();
        job.Stop();
    }
}

} // namespace

BENCHMARK(BM_WorkThreadHandOver)->UseRealTime();
BENCHMARK(BM_ConditionVariablePingPong)->UseRealTime();
BENCHMARK(BM_WorkThreadStop)->Arg(10)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
