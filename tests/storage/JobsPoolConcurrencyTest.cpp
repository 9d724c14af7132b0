#include "storage/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Plan = JobsPool::RangePlan;

// Plan of `chunks` chunks of one index each over [0, chunks).
Plan onePerChunk(int chunks)
{
    return JobsPool::splitRange(0, std::uint32_t(chunks), 1, 0, chunks);
}

void spinUntil(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

} // namespace

TEST(ParallelForConcurrency, EveryIndexRunsExactlyOnce)
{
    for (std::uint32_t n : {2u, 7u, 100u, 4099u}) {
        for (std::uint32_t limit : {0u, 2u, 3u, 16u}) {
            std::vector<std::atomic<int>> hits(n);
            Orvik::parallel_for(0, n, [&](std::uint32_t from, std::uint32_t to) {
                ASSERT_LT(from, to);
                for (std::uint32_t i = from; i < to; ++i)
                    hits[i].fetch_add(1);
            }, 1, limit);
            for (std::uint32_t i = 0; i < n; ++i)
                ASSERT_EQ(hits[i].load(), 1) << "n " << n << " limit " << limit << " index " << i;
        }
    }
}

TEST(ParallelForConcurrency, QueuedChunksRunOnCopiesOfTheBody)
{
    JobsPool pool(2);
    struct Body {
        std::atomic<int>* copies;
        std::thread::id caller;
        bool isOriginal = true;
        Body(std::atomic<int>* c, std::thread::id t) : copies(c), caller(t) {}
        Body(const Body& other) : copies(other.copies), caller(other.caller), isOriginal(false)
        {
            copies->fetch_add(1);
        }
        void operator()(std::uint32_t from, std::uint32_t) const
        {
            // The last chunk runs on the body that was passed in.
            EXPECT_EQ(isOriginal, from == 2);
            if (isOriginal) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
            }
        }
    };
    std::atomic<int> copies{0};
    Body body(&copies, std::this_thread::get_id());
    pool.runChunks(onePerChunk(3), 0, 3, body);
    EXPECT_GE(copies.load(), 2);
}

TEST(JobsPoolConcurrency, FirstExceptionOfTheLoopWins)
{
    // One worker: the caller's chunk waits until the worker has run both
    // queued chunks, the first of which threw.
    JobsPool pool(1);
    std::atomic<bool> secondRan{false};
    std::atomic<int> ran{0};
    auto body = [&](std::uint32_t from, std::uint32_t) {
        ran.fetch_add(1);
        if (from == 0)
            throw std::runtime_error("A");
        if (from == 1)
            secondRan = true;
        if (from == 2) {
            spinUntil(secondRan);
            throw std::logic_error("B");
        }
    };
    try {
        pool.runChunks(onePerChunk(3), 0, 3, body);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A");
    }
    EXPECT_EQ(ran.load(), 3);

    // Only the caller's chunk throws: its exception leaves once the queued
    // chunks are done.
    ran = 0;
    auto callerThrows = [&](std::uint32_t from, std::uint32_t) {
        if (from == 3)
            throw std::logic_error("caller");
        ran.fetch_add(1);
    };
    EXPECT_THROW(pool.runChunks(onePerChunk(4), 0, 4, callerThrows), std::logic_error);
    EXPECT_EQ(ran.load(), 3);

    // The group is released: the pool still runs loops without errors.
    ran = 0;
    auto quiet = [&](std::uint32_t, std::uint32_t) { ran.fetch_add(1); };
    pool.runChunks(onePerChunk(4), 0, 4, quiet);
    EXPECT_EQ(ran.load(), 4);
}

TEST(JobsPoolConcurrency, ProcessPoolRethrowsAfterEveryChunk)
{
    std::atomic<int> ran{0};
    try {
        Orvik::parallel_for(0, 64, [&](std::uint32_t from, std::uint32_t to) {
            ran.fetch_add(int(to - from));
            if (from == 0)
                throw std::runtime_error("first chunk");
        }, 1, 16);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first chunk");
    }
    EXPECT_EQ(ran.load(), 64);
}

TEST(JobsPoolConcurrency, NestedLoopsCompleteWhileEveryWorkerWaits)
{
    // Two workers and the caller each hold an outer chunk and start an inner
    // loop only once all three are inside one, so every thread of the pool
    // is waiting for an inner loop at the same time.
    JobsPool pool(2);
    std::atomic<int> started{0};
    std::atomic<int> innerChunks{0};
    auto outer = [&](std::uint32_t, std::uint32_t) {
        started.fetch_add(1);
        while (started.load() < 3)
            std::this_thread::yield();
        auto inner = [&](std::uint32_t from, std::uint32_t to) {
            innerChunks.fetch_add(int(to - from));
        };
        pool.runChunks(onePerChunk(4), 0, 4, inner);
    };
    pool.runChunks(onePerChunk(3), 0, 3, outer);
    EXPECT_EQ(innerChunks.load(), 12);
}

TEST(JobsPoolConcurrency, NestedLoopsOnTheProcessPool)
{
    std::vector<std::atomic<int>> hits(64 * 64);
    Orvik::parallel_for(0, 64, [&](std::uint32_t rowFrom, std::uint32_t rowTo) {
        for (std::uint32_t row = rowFrom; row < rowTo; ++row) {
            Orvik::parallel_for(0, 64, [&, row](std::uint32_t from, std::uint32_t to) {
                for (std::uint32_t i = from; i < to; ++i)
                    hits[row * 64 + i].fetch_add(1);
            });
        }
    });
    for (auto& h : hits)
        ASSERT_EQ(h.load(), 1);
}

TEST(JobsPoolConcurrency, WaiterRunsOnlyItsOwnLoopsChunks)
{
    // The single worker is held by a gate; another loop's chunk is queued
    // ahead of ours. Waiting for our loop must not run that chunk here: a
    // caller holding a lock or scratch buffer across its loop would meet
    // it again inside the foreign chunk.
    JobsPool pool(1);
    std::atomic<bool> gateTaken{false};
    std::atomic<bool> gateOpen{false};
    const int gate = pool.pushRange([&](std::uint64_t, std::uint64_t) {
        gateTaken = true;
        spinUntil(gateOpen);
    }, 0, 1, 1);
    spinUntil(gateTaken);

    const auto caller = std::this_thread::get_id();
    std::atomic<bool> waitingForOwnLoop{false};
    std::atomic<bool> foreignRanInOurWait{false};
    const int foreign = pool.pushRange([&](std::uint64_t, std::uint64_t) {
        if (std::this_thread::get_id() == caller && waitingForOwnLoop)
            foreignRanInOurWait = true;
    }, 0, 1, 1);

    std::atomic<int> ownChunks{0};
    waitingForOwnLoop = true;
    auto own = [&](std::uint32_t, std::uint32_t) { ownChunks.fetch_add(1); };
    pool.runChunks(onePerChunk(3), 0, 3, own);
    waitingForOwnLoop = false;
    EXPECT_EQ(ownChunks.load(), 3);

    gateOpen = true;
    pool.wait(gate);
    pool.wait(foreign);
    EXPECT_FALSE(foreignRanInOurWait.load());
}

TEST(JobsPoolConcurrency, WaitAfterShutdownRunsChunksNoWorkerTook)
{
    std::atomic<int> ran{0};
    auto count = [&](std::uint64_t from, std::uint64_t to) { ran.fetch_add(int(to - from)); };
    {
        JobsPool pool(2);
        std::atomic<bool> gateTaken{false};
        std::atomic<bool> gateOpen{false};
        // Hold both workers so that the loop below stays queued.
        const int gate = pool.pushRange([&](std::uint64_t from, std::uint64_t) {
            if (from == 1)
                gateTaken = true;
            spinUntil(gateOpen);
        }, 0, 2, 1);
        spinUntil(gateTaken);
        const int group = pool.pushRange(count, 0, 5, 1);
        std::thread stopper([&] { pool.shutdown(); });
        while (!pool.isStopping())
            std::this_thread::yield();
        gateOpen = true;
        stopper.join();
        pool.wait(gate);
        pool.wait(group);
        EXPECT_EQ(ran.load(), 5);
    }

    // A pool that has stopped (or has no workers) still runs whole loops:
    // queued chunks on the waiting thread, and chunks that find the ring
    // full on the thread that queues them.
    ran = 0;
    JobsPool stopped(0);
    stopped.shutdown();
    const int big = stopped.pushRange(count, 0, JobsPool::kRingSize + 1000, 1);
    stopped.wait(big);
    EXPECT_EQ(ran.load(), JobsPool::kRingSize + 1000);
}

// A range that is no whole number of chunks ends in a short chunk: every
// index runs once, none past the end.
TEST(JobsPoolConcurrency, RaggedRangeEndsInAShortChunk)
{
    JobsPool stopped(0);
    stopped.shutdown();
    std::vector<int> seen(14, 0);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> chunks;
    const int group = stopped.pushRange([&](std::uint64_t from, std::uint64_t to) {
        chunks.emplace_back(from, to);
        for (std::uint64_t i = from; i < to; ++i)
            ++seen[std::size_t(i)];
    }, 2, 12, 4);
    stopped.wait(group);
    EXPECT_EQ(seen, std::vector<int>({0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(chunks.size(), 3u);
}

// Pieces start at begin + k * piece, are piece long but the last, and
// each index runs once, whatever the range, piece and thread limit.
TEST(ParallelForConcurrency, PiecesCoverTheRangeOnceAtTheirStarts)
{
    struct Case {
        std::uint32_t begin, end, piece, limit;
    };
    const Case cases[] = {{0, 1, 1, 0}, {3, 3, 1, 0}, {5, 104, 1, 0}, {7, 7 + 4099, 64, 0},
                          {0, 130, 0, 2}, {11, 140, 13, 3}, {0, 64, 64, 0}, {0, 65, 64, 16}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> hits(c.end + 1);
        std::atomic<int> bad{0};
        const std::uint32_t piece = c.piece == 0 ? 1 : c.piece;
        Orvik::parallel_for_pieces(c.begin, c.end, c.piece, [&](std::uint32_t from, std::uint32_t to) {
            if ((from - c.begin) % piece != 0 || to <= from || (to - from != piece && to != c.end) || to > c.end)
                bad.fetch_add(1);
            for (std::uint32_t i = from; i < to && i <= c.end; ++i)
                hits[i].fetch_add(1);
        }, c.limit);
        EXPECT_EQ(bad.load(), 0) << c.begin << ".." << c.end << " piece " << c.piece;
        for (std::uint32_t i = 0; i <= c.end; ++i)
            ASSERT_EQ(hits[i].load(), i >= c.begin && i < c.end ? 1 : 0)
                << c.begin << ".." << c.end << " piece " << c.piece << " index " << i;
    }
}

// A piece that cannot finish until every other piece has run: with one
// fixed chunk per thread the pieces behind it in its chunk would wait on
// it for ever; taken one at a time, the other threads run them all.
TEST(ParallelForConcurrency, OneHeldBackPieceDoesNotHoldTheOthers)
{
    const int saved = Orvik::hardwareThreads;
    Orvik::hardwareThreads = 4;
    constexpr std::uint32_t kPieces = 64;
    std::atomic<std::uint32_t> done{0};
    std::atomic<bool> first{true}, timedOut{false};
    Orvik::parallel_for_pieces(0, kPieces, 1, [&](std::uint32_t, std::uint32_t) {
        if (first.exchange(false)) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (done.load() < kPieces - 1) {
                if (std::chrono::steady_clock::now() > limit) {
                    timedOut = true;
                    break;
                }
                std::this_thread::yield();
            }
        }
        done.fetch_add(1);
    });
    Orvik::hardwareThreads = saved;
    EXPECT_FALSE(timedOut.load());
    EXPECT_EQ(done.load(), kPieces);
}

TEST(JobsPoolConcurrency, ManyThreadsRunLoopsAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<long> total{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                Orvik::parallel_for(0, 256, [&](std::uint32_t from, std::uint32_t to) {
                    long sum = 0;
                    for (std::uint32_t i = from; i < to; ++i)
                        sum += i;
                    total.fetch_add(sum);
                }, 1, 0);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(total.load(), 4L * 200 * (255L * 256 / 2));
}

namespace {

std::map<long, std::string> threadNames()
{
    std::map<long, std::string> names;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names[std::stol(e->d_name)] = name;
    }
    ::closedir(dir);
    return names;
}

int niceOf(long tid)
{
    std::ifstream statFile("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Fields after the parenthesised name; nice is field 19.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19; ++i)
        rest >> field;
    return std::stoi(field);
}

} // namespace

TEST(JobsPoolConcurrency, WorkersAreNamedAndRunBelowTheCaller)
{
    JobsPool pool(3);
    ASSERT_EQ(pool.threadCount(), 3);
    const int callerNice = niceOf(long(::syscall(SYS_gettid)));
    std::map<std::string, int> workers;
    for (const auto& [tid, name] : threadNames()) {
        if (name.rfind("JobsPool #", 0) == 0) {
            workers[name] += 1;
            if (callerNice < 19) {
                EXPECT_GT(niceOf(tid), callerNice) << name;
            }
        }
    }
    for (const char* name : {"JobsPool #00", "JobsPool #01", "JobsPool #02"})
        EXPECT_GE(workers[name], 1) << name;
}

// Chunks queued while workers go to sleep, one after another or all at
// once, each reach a worker: the queuing thread never runs them here, so a
// lost or misdirected wake-up leaves one queued and the round times out.
// A round of as many chunks as workers needs every worker awake at once.
TEST(JobsPoolConcurrency, QueuedChunksWakeEnoughSleepingWorkers)
{
    constexpr int kWorkers = 3;
    JobsPool pool(kWorkers);
    const auto limit = std::chrono::seconds(5);
    for (int round = 0; round < 300; ++round) {
        const int chunks = 1 + round % kWorkers;
        std::atomic<int> arrived{0};
        std::atomic<bool> together{true};
        const int group = pool.pushRange([&](std::uint64_t, std::uint64_t) {
            arrived.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + limit;
            while (arrived.load() < chunks)
                if (std::chrono::steady_clock::now() > until) {
                    together = false;
                    return;
                }
        }, 0, std::uint64_t(chunks), 1);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (arrived.load() < chunks && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const int reached = arrived.load();
        pool.wait(group);  // runs here what no worker took
        ASSERT_EQ(reached, chunks) << "round " << round;
        ASSERT_TRUE(together.load()) << "round " << round;
        // Now and then let the workers reach their sleep before the next round.
        if (round % 4 == 3)
            std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 7)));
    }
}
