// Tile memory and records through the threads' own fronts of the shared
// pools; also run under ThreadSanitizer.

#include "storage/Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

std::uint8_t patternByte(int thread, int tile, std::size_t i)
{
    return std::uint8_t(thread * 53 + tile * 11 + int(i % 251));
}

void fillPattern(Tile& t, int thread, int tile)
{
    for (std::size_t i = 0; i < t.byteSize(); ++i)
        t.data()[i] = patternByte(thread, tile, i);
}

bool holdsPattern(const Tile& t, int thread, int tile)
{
    for (std::size_t i = 0; i < t.byteSize(); ++i)
        if (t.data()[i] != patternByte(thread, tile, i))
            return false;
    return true;
}

} // namespace

// Threads make tiles of every kept size, hand half of them to a neighbour to
// drop, and check each tile's bytes after the others wrote theirs: a block or
// a record given out twice shows as overwritten data. Once the threads end,
// what they kept is back in the shared lists, counted exactly.
TEST(TileMemoryConcurrency, TilesMadeAndDroppedOnManyThreadsKeepTheirDataAndTheCount)
{
    constexpr int kThreads = 6, kRounds = 4, kTiles = 150;
    const TileMemoryCounts before = tileMemoryCounts();
    std::mutex handLock;
    std::vector<std::vector<TileRef>> handed(kThreads);
    std::vector<int> failures(kThreads, 0);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<TileRef> mine;
                for (int i = 0; i < kTiles; ++i) {
                    mine.push_back(makeTile(1 << ((i + round) % 4)));
                    fillPattern(*mine.back().get(), t, i);
                }
                std::vector<TileRef> theirs;
                {
                    std::lock_guard<std::mutex> lock(handLock);
                    theirs.swap(handed[std::size_t(t)]);
                }
                for (int i = 0; i < kTiles; ++i)
                    if (!holdsPattern(*mine[std::size_t(i)].get(), t, i) || mine[std::size_t(i)]->owners() != 1)
                        ++failures[std::size_t(t)];
                {
                    std::lock_guard<std::mutex> lock(handLock);
                    std::vector<TileRef>& next = handed[std::size_t((t + 1) % kThreads)];
                    for (int i = 0; i < kTiles; i += 2)
                        next.push_back(std::move(mine[std::size_t(i)]));
                }
                theirs.clear(); // made on another thread, freed here
                mine.clear();
            }
            // The last tiles handed here are dropped here too, once nobody hands more.
            done.fetch_add(1);
            while (done.load() < kThreads)
                std::this_thread::yield();
            std::lock_guard<std::mutex> lock(handLock);
            handed[std::size_t(t)].clear();
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[std::size_t(t)], 0) << "thread " << t;
    const TileMemoryCounts after = tileMemoryCounts();
    EXPECT_LE(after.keptBytes, after.limitBytes);
    EXPECT_LE(after.listedBytes, after.keptBytes);
    // The calling thread holds what it held before; the ended threads left
    // nothing held or reserved outside the shared lists.
    EXPECT_EQ(after.keptBytes - after.listedBytes, before.keptBytes - before.listedBytes);
    if (after.limitBytes > 0)
        EXPECT_GT(after.listedBytes, 0u); // the freed memory was kept for reuse
}
