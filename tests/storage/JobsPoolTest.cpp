/*
 * Checks how JobsPool cuts an index range into chunks, how many workers it settles on, and how
 * loops behave when no worker takes part. splitRange and workerCount receive the hardware count as
 * an argument, so their expected numbers hold on any machine. A plan from splitRange is passed on
 * to runChunksInline or runChunks with the same begin and end it was made from. The loop bodies
 * write plain unlocked variables, which works because they run on the calling thread: in a
 * single-chunk loop, in the inline fallback, or on a stopped pool without workers.
 */
#include "storage/ParallelFor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// One table row: the five arguments of splitRange in call order, then the three plan fields
// expected back. Rows are filled by position, so the member order must match the table.
struct PlanCase {
    std::uint32_t begin, end, grain, limit;
    int hardware;
    std::uint32_t chunkSize, grains, chunkCount;
};

} // namespace

TEST(JobsPoolPlan, SplitsAsDocumented)
{
    // Chunk size is the length divided by the usable threads, rounded up, so the count can fall
    // below the thread limit: 100 over 16 gives size 7, and 15 chunks already cover it. Grains
    // round down: length 10 with grain 4 counts 2 grains, hence two chunks of 5, neither shorter
    // than the grain. The last row sits at the top of the 32-bit range, where 16 * 0x10000000 no
    // longer fits in 32 bits.
    const PlanCase cases[] = {
        // n = 100, limit 3: [0, 34) and [34, 68) queued, [68, 100) inline
        {0, 100, 1, 3, 4, 34, 100, 3},
        {0, 10, 1, 4, 4, 3, 10, 4},
        {0, 9, 1, 4, 4, 3, 9, 3},
        {0, 10, 4, 0, 4, 5, 2, 2},
        {5, 5, 1, 0, 4, 0, 1, 1},     // empty range: one inline call
        {0, 8, 8, 0, 4, 8, 1, 1},     // no longer than the grain
        {0, 100, 1, 1, 4, 100, 100, 1},
        {0, 100, 1, 0, 4, 25, 100, 4},  // limit 0: hardware count
        {0, 100, 1, 9, 4, 25, 100, 4},  // limit above it: hardware count
        {0, 100, 0, 0, 4, 25, 100, 4},  // grain 0 taken as 1
        {0, 100, 1, 0, 1, 100, 100, 1},
        {0, 100, 1, 0, 2, 50, 100, 2},
        {0, 100, 1, 0, 16, 7, 100, 15},
        {10, 26, 1, 0, 16, 1, 16, 16},
        {0, 100, 1, 0, 0, 100, 100, 1},  // a count of 0 is taken as 1
        {0, 0xffffffffu, 1, 0, 16, 0x10000000u, 0xffffffffu, 16},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.begin << ", " << c.end << ") grain " << c.grain
                                        << " limit " << c.limit << " hw " << c.hardware);
        const auto plan = JobsPool::splitRange(c.begin, c.end, c.grain, c.limit, c.hardware);
        EXPECT_EQ(plan.chunkSize, c.chunkSize);
        EXPECT_EQ(plan.grains, c.grains);
        EXPECT_EQ(plan.chunkCount, c.chunkCount);
    }
}

TEST(JobsPoolPlan, ChunksCoverTheRangeWithinTheThreadLimit)
{
    for (int hw : {1, 2, 4, 16}) {
        for (std::uint32_t n : {1u, 2u, 3u, 15u, 16u, 17u, 63u, 64u, 1000u, 65537u}) {
            for (std::uint32_t grain : {0u, 1u, 3u, 64u}) {
                for (std::uint32_t limit : {0u, 1u, 3u, 16u}) {
                    // Starting at 7 instead of 0 exposes a plan that mixes up the end of the range
                    // with its length.
                    const auto plan = JobsPool::splitRange(7, 7 + n, grain, limit, hw);
                    const std::uint32_t threads = limit == 0 || limit > std::uint32_t(hw) ? hw : limit;
                    ASSERT_GE(plan.chunkCount, 1u);
                    ASSERT_LE(plan.chunkCount, threads);
                    // Widened to 64 bits before multiplying. For 65537 indices on 16 threads with
                    // grain 1 the size is 4097, the last chunk starts at offset 61455, and the
                    // 4082 indices left fit in one chunk.
                    const std::uint64_t lastStart = std::uint64_t(plan.chunkCount - 1) * plan.chunkSize;
                    ASSERT_LT(lastStart, n) << "the last chunk is never empty";
                    ASSERT_LE(n - lastStart, plan.chunkSize);
                }
            }
        }
    }
}

TEST(JobsPoolPlan, RefusesARangeThatEndsBeforeItBegins)
{
    EXPECT_THROW(JobsPool::splitRange(5, 4, 1, 0, 4), std::logic_error);
    // The body is empty and cannot throw, so the exception can only come from the range check.
    EXPECT_THROW(Orvik::parallel_for(5, 4, [](std::uint32_t, std::uint32_t) {}), std::logic_error);
}

TEST(JobsPoolConfig, HardwareCountIsBetweenOneAndSixteen)
{
    EXPECT_EQ(Orvik::clampHardwareThreads(0), 1);
    EXPECT_EQ(Orvik::clampHardwareThreads(1), 1);
    EXPECT_EQ(Orvik::clampHardwareThreads(8), 8);
    EXPECT_EQ(Orvik::clampHardwareThreads(16), 16);
    EXPECT_EQ(Orvik::clampHardwareThreads(17), 16);
    EXPECT_EQ(Orvik::clampHardwareThreads(32), 16);
    EXPECT_GE(Orvik::hardwareThreads, 1);
    EXPECT_LE(Orvik::hardwareThreads, 16);
}

TEST(JobsPoolConfig, OverrideOnlyLowersTheWorkerCount)
{
    struct Case {
        const char* value;
        int workers;
    };
    // The text is read as a leading decimal number: blanks and a plus sign may precede it, and
    // "5x" still gives 5. A result outside 1 to 8, or no number at all as in "- 2", leaves the
    // count at 8.
    const Case cases[] = {
        {nullptr, 8}, {"4", 4},  {"64", 8},  {"0", 8},    {"-3", 8},          {"abc", 8},
        {"", 8},      {"5x", 5}, {" 6", 6},  {"\t+3", 3}, {"99999999999", 8}, {"2147483648", 8},
        {"- 2", 8},   {"8", 8},  {"1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(JobsPool::workerCount(8, c.value), c.workers);
    }
    EXPECT_EQ(JobsPool::workerCount(Orvik::clampHardwareThreads(32), nullptr), 16);
    EXPECT_EQ(JobsPool::workerCount(Orvik::clampHardwareThreads(32), "12"), 12);
}

TEST(ParallelFor, SingleChunkRunsInlineAndThrowsStraightThrough)
{
    const auto caller = std::this_thread::get_id();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    auto record = [&](std::uint32_t from, std::uint32_t to) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        calls.emplace_back(from, to);
    };
    // The empty range still calls the body once, with (5, 5), so a body must cope with from == to.
    // The next two loops stay whole for other reasons: a limit of 1, and a length equal to the
    // grain.
    Orvik::parallel_for(5, 5, record);
    Orvik::parallel_for(0, 100, record, 1, 1);
    Orvik::parallel_for(0, 8, record, 8, 0);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{5, 5}, {0, 100}, {0, 8}};
    EXPECT_EQ(calls, expected);

    EXPECT_THROW(Orvik::parallel_for(0, 10, [](std::uint32_t, std::uint32_t) {
        throw std::runtime_error("inline");
    }, 1, 1), std::runtime_error);
}

TEST(ParallelFor, InlineFallbackRunsEveryChunkAndKeepsTheFirstError)
{
    // Chunks of three: the last one is short and must stop at the end.
    const auto plan = JobsPool::splitRange(0, 10, 1, 4, 4);
    // Two slots more than the range has, so that a last chunk running to 12 instead of 10 shows up
    // as a count there.
    std::vector<int> seen(12, 0);
    auto body = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i)
            ++seen[i];
        // Both throws come after the counting loop, so a chunk that fails still marks its indices.
        // The chunk at 6 must run although the one at 3 has thrown, and its error is dropped in
        // favour of the earlier one.
        if (from == 3)
            throw std::runtime_error("first");
        if (from == 6)
            throw std::logic_error("second");
    };
    try {
        JobsPool::runChunksInline(plan, 0, 10, body);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(seen, std::vector<int>({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
}

TEST(JobsPoolPlan, PushRefusesEmptyChunksAndOneChunkRunsOnTheCaller)
{
    JobsPool stopped(0);
    stopped.shutdown();
    int ran = 0;
    const JobsPool::RangeBody body = [&](std::uint64_t, std::uint64_t) { ++ran; };
    EXPECT_THROW(stopped.pushRange(body, 0, 10, 0), std::logic_error);
    EXPECT_THROW(stopped.pushRange(body, 5, 2, 1), std::logic_error);
    EXPECT_EQ(ran, 0);

    // A plan of one chunk queues an empty range and runs the whole range here.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    auto record = [&](std::uint32_t from, std::uint32_t to) { seen.emplace_back(from, to); };
    // Six indices are no longer than the grain of 10, so the plan has a single chunk.
    stopped.runChunks(JobsPool::splitRange(3, 9, 10, 0, 4), 3, 9, record);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 9}}));
}
