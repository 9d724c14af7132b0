#include "storage/JobsPool.h"

#include "app/CrashReporter.h"
#include "platform/Processors.h"
#include "platform/ThreadPriority.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <pthread.h>

namespace Orvik {

int clampHardwareThreads(unsigned reported)
{
    return int(std::clamp<unsigned>(reported, 1u, unsigned(JobsPool::kMaxThreads)));
}

int hardwareThreads = clampHardwareThreads(Platform::usableProcessorCount());

} // namespace Orvik

namespace {

// Yields a waiting thread makes before it sleeps until a chunk finishes.
constexpr int kWaitSpins = 64;

std::mutex g_poolLock;
std::atomic<JobsPool*> g_pool{nullptr};
bool g_poolGone = false;  // guarded by g_poolLock

void destroyPoolAtExit()
{
    JobsPool* pool;
    {
        std::lock_guard<std::mutex> lock(g_poolLock);
        pool = g_pool.exchange(nullptr);
        g_poolGone = true;
    }
    // Deleted outside the lock: a chunk still running may start a loop of
    // its own, which then finds no pool and runs inline instead of waiting
    // for the lock while its worker is being joined.
    delete pool;
}

} // namespace

JobsPool::JobsPool(int threadCount)
    : m_tasks(new TaskSlot[kRingSize]), m_groups(new Group[kGroupCount])
{
    const int count = std::clamp(threadCount, 0, kMaxThreads);
    try {
        for (int k = 0; k < count; ++k) {
            m_threads[k] = std::thread(&JobsPool::workerMain, this, k);
            m_threadCount = k + 1;
        }
    } catch (...) {
        shutdown();
        throw;
    }
    // Names and priorities are in place once the constructor returns.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_workerStarted.wait(lock, [this] { return m_workersStarted == m_threadCount; });
}

JobsPool::~JobsPool()
{
    shutdown();
}

JobsPool* JobsPool::instance()
{
    if (JobsPool* pool = g_pool.load(std::memory_order_acquire))
        return pool;
    std::lock_guard<std::mutex> lock(g_poolLock);
    if (g_poolGone)
        return nullptr;
    if (!g_pool.load(std::memory_order_relaxed)) {
        auto pool = std::make_unique<JobsPool>(
            workerCount(Orvik::hardwareThreads, std::getenv("ORVIK_OVERRIDE_THREADS")));
        static bool registered = false;
        if (!registered) {
            std::atexit(destroyPoolAtExit);
            registered = true;
        }
        g_pool.store(pool.release(), std::memory_order_release);
    }
    return g_pool.load(std::memory_order_relaxed);
}

JobsPool::RangePlan JobsPool::splitRange(std::uint32_t begin, std::uint32_t end,
                                         std::uint32_t grain, std::uint32_t limit)
{
    return splitRange(begin, end, grain, limit, Orvik::hardwareThreads);
}

JobsPool::RangePlan JobsPool::splitRange(std::uint32_t begin, std::uint32_t end,
                                         std::uint32_t grain, std::uint32_t limit, int hardware)
{
    if (end < begin)
        throw std::logic_error("Parallel loop range ends before it begins");
    const std::uint32_t hw = hardware < 1 ? 1u : std::uint32_t(hardware);
    const std::uint32_t threads = limit == 0 || limit > hw ? hw : limit;
    const std::uint32_t g = grain == 0 ? 1u : grain;
    const std::uint32_t n = end - begin;
    if (n <= g)
        return {n, 1, 1};
    const std::uint32_t grains = g > 1 ? n / g : n;
    const std::uint64_t p = std::min(threads, grains);
    // 64-bit so that ranges near 2^32 do not wrap into millions of chunks.
    const std::uint64_t chunkSize = std::max<std::uint64_t>((n - 1 + p) / p, 1);
    const std::uint64_t chunkCount = (n - 1 + chunkSize) / chunkSize;
    return {std::uint32_t(chunkSize), grains, std::uint32_t(chunkCount)};
}

int JobsPool::workerCount(int hardware, const char* overrideValue)
{
    const int count = std::clamp(hardware, 1, kMaxThreads);
    if (!overrideValue)
        return count;
    const char* p = overrideValue;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return count;
    std::int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        if (value > std::int64_t(INT_MAX) + 1)
            return count;  // outside the 32-bit range
    }
    if (negative || value == 0 || value > INT_MAX)
        return count;
    return int(std::min<std::int64_t>(count, value));
}

int JobsPool::pushRange(RangeBody body, std::uint64_t from, std::uint64_t to,
                        std::uint64_t chunkSize)
{
    if (chunkSize == 0 || to < from)
        throw std::logic_error("Parallel loop chunks are empty");
    const std::uint64_t span = to - from;
    const std::uint64_t count = span / chunkSize + (span % chunkSize != 0);
    if (count > std::uint64_t(INT_MAX))
        throw std::logic_error("Parallel loop has too many chunks");

    int group;
    for (;;) {
        int i = m_nextGroup.load();
        if (!m_nextGroup.compare_exchange_weak(i, (i + 1) % kGroupCount))
            continue;
        bool expected = false;
        if (m_groups[i].inUse.compare_exchange_strong(expected, true)) {
            group = i;
            break;
        }
        std::this_thread::yield();
    }
    Group& g = m_groups[group];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        g.error = nullptr;
        g.pending = int(count);
        g.firstQueued = g.lastQueued = -1;
    }

    std::uint64_t queued = 0;
    try {
        for (; queued < count; ++queued) {
            const std::uint64_t x = from + queued * chunkSize;
            const std::uint64_t e = std::min(x + chunkSize, to);
            push([body, x, e]() mutable { body(x, e); }, group);
        }
    } catch (...) {
        // The chunks already queued may refer to the caller's data: let them
        // finish before the error leaves.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            g.pending -= int(count - queued);
        }
        try {
            wait(group);
        } catch (...) {
        }
        throw;
    }
    return group;
}

void JobsPool::push(Task task, int group)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_used >= kRingSize - 1) {
        if (m_stopping.load()) {
            // Nobody may take it any more: run it here rather than drop it
            // and leave its loop waiting for it.
            lock.unlock();
            runTask(task, group);
            return;
        }
        m_slotFreed.wait(lock);
    }
    const int slot = (m_head + m_used) % kRingSize;
    TaskSlot& s = m_tasks[slot];
    s.task = std::move(task);
    s.group = group;
    s.nextInGroup = -1;
    Group& g = m_groups[group];
    if (g.lastQueued >= 0)
        m_tasks[g.lastQueued].nextInGroup = slot;
    else
        g.firstQueued = slot;
    g.lastQueued = slot;
    ++m_used;
    ++m_queued;
    // A worker counts itself among the sleepers under the mutex before it
    // waits, so none that missed this task is left asleep.
    int wake = -1;
    if (m_sleepers > 0) {
        wake = m_sleeping[--m_sleepers];
        m_woken[wake] = true;
    }
    lock.unlock();
    if (wake >= 0)
        m_wake[wake].notify_one();
}

void JobsPool::dropFreeHeadSlots()
{
    int freed = 0;
    while (m_used > 0 && !m_tasks[m_head].task) {
        m_head = (m_head + 1) % kRingSize;
        --m_used;
        ++freed;
    }
    if (freed == 1)
        m_slotFreed.notify_one();
    else if (freed > 1)
        m_slotFreed.notify_all();
}

JobsPool::Task JobsPool::takeOldest(int& group)
{
    // The oldest queued task is always the first of its group.
    TaskSlot& s = m_tasks[m_head];
    group = s.group;
    return takeFromGroup(group);
}

JobsPool::Task JobsPool::takeFromGroup(int group)
{
    Group& g = m_groups[group];
    const int slot = g.firstQueued;
    if (slot < 0)
        return {};
    TaskSlot& s = m_tasks[slot];
    g.firstQueued = s.nextInGroup;
    if (g.firstQueued < 0)
        g.lastQueued = -1;
    Task task = std::move(s.task);
    s.task = nullptr;
    s.group = -1;
    s.nextInGroup = -1;
    --m_queued;
    dropFreeHeadSlots();
    return task;
}

void JobsPool::runTask(Task& task, int group)
{
    try {
        task();
    } catch (...) {
        setGroupException(group);
    }
    // The chunk's copy of the body goes before its loop can return.
    task = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_groups[group].pending > 0)
            --m_groups[group].pending;
    }
    m_taskFinished.notify_all();
}

bool JobsPool::run_one_task(int worker)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_queued == 0) {
        if (m_stopping.load())
            return false;
        m_sleeping[m_sleepers++] = worker;
        m_wake[worker].wait(lock, [&] { return m_woken[worker] || m_stopping.load(); });
        m_woken[worker] = false;
    }
    if (m_stopping.load())
        return false;
    int group = -1;
    Task task = takeOldest(group);
    lock.unlock();
    runTask(task, group);
    return true;
}

void JobsPool::setGroupException(int group) noexcept
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::exception_ptr& error = m_groups[group].error;
    if (!error)
        error = std::current_exception();
}

void JobsPool::wait(int group)
{
    if (group < 0 || group >= kGroupCount)
        throw std::logic_error("Parallel loop group out of range");
    Group& g = m_groups[group];
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Only this loop's chunks: another loop's chunk run here could take
        // a lock or a scratch buffer that this thread holds across its loop.
        while (g.pending > 0) {
            if (Task task = takeFromGroup(group)) {
                lock.unlock();
                runTask(task, group);
                lock.lock();
                continue;
            }
            // The rest is running elsewhere (workers finish a running chunk
            // even while the pool stops). Chunks are short: look again for
            // a moment before paying for a sleep and a wake-up.
            lock.unlock();
            for (int spin = 0; spin < kWaitSpins && g.pending.load() > 0; ++spin)
                std::this_thread::yield();
            lock.lock();
            if (g.pending > 0 && g.firstQueued < 0)
                m_taskFinished.wait(lock);
        }
        error = std::move(g.error);
        g.error = nullptr;
        g.pending = 0;
        g.firstQueued = g.lastQueued = -1;
    }
    g.inUse.store(false);
    if (error)
        std::rethrow_exception(error);
}

int JobsPool::workerMain(JobsPool* pool, int k)
{
    CrashReporter crashScope;
    const std::string name = fmt::format("JobsPool #{:02d}", k);
    ::pthread_setname_np(::pthread_self(), name.c_str());
    // One nice step below the thread that started the pool.
    Orvik::Platform::lowerCurrentThreadPriority();
    {
        std::lock_guard<std::mutex> lock(pool->m_mutex);
        ++pool->m_workersStarted;
    }
    pool->m_workerStarted.notify_all();

    while (pool->run_one_task(k)) {
    }
    return 0;
}

void JobsPool::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping.store(true);
    }
    for (std::condition_variable& wake : m_wake)
        wake.notify_all();
    m_taskFinished.notify_all();
    m_slotFreed.notify_all();
    m_workerStarted.notify_all();
    for (int k = 0; k < m_threadCount; ++k) {
        std::thread& t = m_threads[k];
        if (!t.joinable())
            continue;
        // The process may end from inside a chunk; that worker cannot join
        // itself and never comes back to the pool.
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}
