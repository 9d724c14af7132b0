#include "storage/ParallelFor.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Orvik::DataStorage::ProgressData;

namespace {

// The shape of a tiled operation: a tile stage, one step per tile from the
// pool's threads; a cancelled record ends the work and reports failure.
template <class Work>
bool processTiles(ProgressData* progress, int tilesX, int tilesY, Work work)
{
    ProgressData::pushTileStage(progress, 0, 0, tilesX * 64, tilesY * 64);
    Orvik::parallel_for(0, std::uint32_t(tilesX * tilesY), [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t < to; ++t) {
            if (progress && progress->isCancelled())
                return;
            work(t, t - from);
            if (progress)
                progress->step();
        }
    }, 1, 4);
    ProgressData::popTileStage(progress);
    return !(progress && progress->isCancelled());
}

} // namespace

TEST(ProgressDataConcurrency, StepsFromPoolThreadsAllCount)
{
    ProgressData p;
    p.beginPhase(0.5);
    p.pushStage();
    std::atomic<int> processed{0};
    EXPECT_TRUE(processTiles(&p, 16, 16, [&](std::uint32_t, std::uint32_t) {
        processed.fetch_add(1);
    }));
    EXPECT_EQ(processed.load(), 256);
    // The tile stage spanned the whole inner stage, which spans half the job.
    p.setStepCount(1);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 0.5);
    p.popStage();
    p.setStepCount(1);
    p.step();
    EXPECT_DOUBLE_EQ(p.fraction(), 1.0);

    // Inside a parallel section, concurrent results may be dropped but every
    // step counts, and the next update settles the fraction.
    ProgressData q;
    q.setStepCount(1000);
    Orvik::parallel_for(0, 1000, [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i)
            q.step();
    });
    EXPECT_EQ(q.stepsDone(), 1000);
    q.updateFraction();
    EXPECT_DOUBLE_EQ(q.fraction(), 1.0);

    // A null record runs the same work without reporting.
    processed = 0;
    EXPECT_TRUE(processTiles(nullptr, 8, 8, [&](std::uint32_t, std::uint32_t) {
        processed.fetch_add(1);
    }));
    EXPECT_EQ(processed.load(), 64);
}

TEST(ProgressDataConcurrency, CancelPartWayStopsTheJob)
{
    // Each chunk stalls half way until the controlling thread has cancelled,
    // so the cancel lands part way whatever the machine's speed.
    ProgressData p;
    std::atomic<int> processed{0};
    std::atomic<bool> result{true};
    const int tiles = 32 * 32;
    std::thread job([&] {
        result = processTiles(&p, 32, 32, [&](std::uint32_t, std::uint32_t inChunk) {
            if (inChunk == 64) {
                while (!p.isCancelled())
                    std::this_thread::yield();
            }
            processed.fetch_add(1);
        });
    });
    while (processed.load() < 64)
        std::this_thread::yield();
    p.cancel();
    job.join();

    EXPECT_FALSE(result.load());
    EXPECT_GE(processed.load(), 64);
    EXPECT_LT(processed.load(), tiles);
    EXPECT_LT(p.fraction(), 1.0);
}
