#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Orvik {

// Hardware threads the platform reports, at least 1 and at most 16. Set once
// during static initialisation; read by the chunk planner and the pool.
extern int hardwareThreads;

// The reported count brought into [1, 16].
int clampHardwareThreads(unsigned reported);

} // namespace Orvik

// The process-wide pool of worker threads that runs the chunks of parallel
// loops. Orvik::parallel_for (storage/ParallelFor.h) is the way in; the
// members below are public for that template and for tests.
//
// A thread that waits for its loop runs only its own loop's queued chunks,
// so a caller may hold a lock or a scratch buffer across the loop without
// another loop's chunk running under it. Nested loops cannot deadlock: a
// waiter's chunks are either queued (it runs them) or running elsewhere.
class JobsPool {
public:
    static constexpr int kRingSize = 16384;
    static constexpr int kGroupCount = 16384;
    static constexpr int kMaxThreads = 16;

    struct RangePlan {
        std::uint32_t chunkSize;
        std::uint32_t grains;
        std::uint32_t chunkCount;
    };

    using Task = std::function<void()>;
    using RangeBody = std::function<void(std::uint64_t, std::uint64_t)>;

    // Starts threadCount workers (at most 16; 0 gives a pool whose loops run
    // entirely on their waiting threads). Throws std::system_error when a
    // worker cannot be started; workers already started are stopped first.
    explicit JobsPool(int threadCount);
    ~JobsPool();
    JobsPool(const JobsPool&) = delete;
    JobsPool& operator=(const JobsPool&) = delete;

    // The process-wide pool, built on the first call with the hardware count
    // lowered by ORVIK_OVERRIDE_THREADS, and destroyed at process exit.
    // Null once it has been destroyed.
    static JobsPool* instance();

    // Chunks for [begin, end): at most as many as the thread limit allows
    // (0 or above the hardware count means the hardware count). Throws
    // std::logic_error when end is below begin.
    static RangePlan splitRange(std::uint32_t begin, std::uint32_t end, std::uint32_t grain,
                                std::uint32_t limit);
    static RangePlan splitRange(std::uint32_t begin, std::uint32_t end, std::uint32_t grain,
                                std::uint32_t limit, int hardware);

    // Workers to start: the hardware count, lowered (never raised) by a
    // positive decimal override value; an unusable value is ignored.
    static int workerCount(int hardware, const char* overrideValue);

    int threadCount() const { return m_threadCount; }
    bool isStopping() const { return m_stopping.load(); }

    // Queues one task per chunk of [from, to), each with its own copy of
    // body, as one group; returns the group index for wait().
    int pushRange(RangeBody body, std::uint64_t from, std::uint64_t to, std::uint64_t chunkSize);
    // Inside an exception handler: the exception in flight becomes the
    // group's error unless it has one already.
    void setGroupException(int group) noexcept;
    // Runs the group's queued chunks on this thread until none is pending,
    // releases the group and rethrows its first error. Also after shutdown
    // began: chunks that no worker took run here, so success always means
    // every chunk ran.
    void wait(int group);
    // Stops and joins the workers; queued chunks are left to their waiters.
    void shutdown();

    // The loop of Orvik::parallel_for for a plan of several chunks: every
    // chunk but the last is queued, the last runs here on body itself.
    template <class Body>
    void runChunks(const RangePlan& plan, std::uint32_t begin, std::uint32_t end, Body& body);

    // The same loop without a pool (after it is gone at process exit): the
    // chunks run one after another, and the first exception is rethrown
    // once all have run.
    template <class Body>
    static void runChunksInline(const RangePlan& plan, std::uint32_t begin, std::uint32_t end,
                                Body& body);

private:
    struct TaskSlot {
        Task task;          // empty while the slot is free or its task was taken
        int group = -1;
        int nextInGroup = -1;
    };
    struct Group {
        std::atomic<int> pending{0};  // changed under the mutex, peeked at without it
        std::exception_ptr error;
        std::atomic<bool> inUse{false};
        int firstQueued = -1;  // the group's queued tasks, oldest first
        int lastQueued = -1;
    };

    static int workerMain(JobsPool* pool, int k);
    void push(Task task, int group);
    // Takes the oldest queued task and runs it, worker waiting for one when
    // none is queued. Returns false once the pool is stopping.
    bool run_one_task(int worker);
    Task takeOldest(int& group);
    Task takeFromGroup(int group);
    void dropFreeHeadSlots();
    void runTask(Task& task, int group);

    std::unique_ptr<TaskSlot[]> m_tasks;
    std::unique_ptr<Group[]> m_groups;
    std::mutex m_mutex;
    std::atomic<int> m_nextGroup{0};
    int m_head = 0;
    int m_used = 0;    // slots from head on, including taken ones not yet passed
    int m_queued = 0;  // tasks waiting in the ring
    std::atomic<bool> m_stopping{false};
    std::condition_variable m_taskFinished;
    // Idle workers, the one that went to sleep last at the top: a new task
    // wakes that one, whose core and caches are still warm, and a worker
    // the loops do not need stays asleep instead of taking turns with the
    // others. Guarded by m_mutex.
    int m_sleeping[kMaxThreads] = {};
    int m_sleepers = 0;
    bool m_woken[kMaxThreads] = {};
    std::condition_variable m_wake[kMaxThreads];
    std::condition_variable m_slotFreed;
    std::condition_variable m_workerStarted;
    int m_workersStarted = 0;
    std::thread m_threads[kMaxThreads];
    int m_threadCount = 0;
};

template <class Body>
void JobsPool::runChunks(const RangePlan& plan, std::uint32_t begin, std::uint32_t end, Body& body)
{
    const std::uint32_t last = begin + (plan.chunkCount - 1) * plan.chunkSize;
    const int group = pushRange(
        RangeBody([copy = body](std::uint64_t from, std::uint64_t to) mutable {
            copy(std::uint32_t(from), std::uint32_t(to));
        }),
        begin, last, plan.chunkSize);
    try {
        body(last, end);
    } catch (...) {
        setGroupException(group);
    }
    wait(group);
}

template <class Body>
void JobsPool::runChunksInline(const RangePlan& plan, std::uint32_t begin, std::uint32_t end,
                               Body& body)
{
    std::exception_ptr first;
    for (std::uint32_t i = 0; i < plan.chunkCount; ++i) {
        const std::uint32_t from = begin + i * plan.chunkSize;
        const std::uint32_t to = i + 1 == plan.chunkCount ? end : from + plan.chunkSize;
        try {
            body(from, to);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
