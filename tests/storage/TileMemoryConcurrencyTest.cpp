// Tile memory and records through the threads' own fronts of the shared
// pools; also run under ThreadSanitizer.

#include "storage/Tile.h"
#include "storage/TileChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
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

// Tiles made and dropped by a thread's late destructors, after its fronts
// were handed back, go straight through the shared lists: each block taken
// from them and given back is counted out and in again.
struct LateTiles {
    int made = 0;
    int intact = 0;
    std::atomic<int>* madeOut = nullptr;
    std::atomic<int>* intactOut = nullptr;
    ~LateTiles()
    {
        for (int round = 0; round < 3; ++round) {
            std::vector<TileRef> tiles;
            for (int i = 0; i < 8; ++i) {
                tiles.push_back(makeTile(1 << (i % 4)));
                fillPattern(*tiles.back().get(), round, i);
            }
            for (int i = 0; i < 8; ++i)
                intact += holdsPattern(*tiles[std::size_t(i)].get(), round, i) ? 1 : 0;
            made += 8;
        }
        madeOut->store(made);
        intactOut->store(intact);
    }
};

TEST(TileMemoryConcurrency, TilesOfAThreadsLateDestructorsAreCountedExactly)
{
    const TileMemoryCounts before = tileMemoryCounts();
    std::atomic<int> made{0}, intact{0};
    std::thread([&] {
        // Constructed before the thread's first tile: destroyed after its fronts.
        thread_local LateTiles late;
        late.madeOut = &made;
        late.intactOut = &intact;
        std::vector<TileRef> tiles;
        for (int i = 0; i < 64; ++i)
            tiles.push_back(makeTile(1 << (i % 4)));
    }).join();
    EXPECT_EQ(made.load(), 24);
    EXPECT_EQ(intact.load(), 24);
    const TileMemoryCounts after = tileMemoryCounts();
    EXPECT_LE(after.keptBytes, after.limitBytes);
    EXPECT_EQ(after.keptBytes - after.listedBytes, before.keptBytes - before.listedBytes);
}

// Tiles beyond the kept bound go back to their mappings, and mappings whose
// blocks are all back are given up: on a thread that ends, make more tiles
// than the bound keeps, drop them in the order made; what stays mapped is
// what the kept lists hold, give or take the chunks at its ends. Tiles of
// one thread are carved side by side, several to a mapping.
TEST(TileMemoryConcurrency, TilesBeyondTheKeptBoundGiveTheirMappingsBack)
{
    const TileChunkCounts chunksBefore = tileChunkCounts();
    const TileMemoryCounts before = tileMemoryCounts();
    if (chunksBefore.chunkBytes == 0)
        GTEST_SKIP() << "every tile goes to the general allocator in this build";
    constexpr int kElement = 8;  // 32 KiB tiles: the bound in few of them
    const std::size_t tileBytes = std::size_t(kTileElements) * kElement;
    const std::size_t count = before.limitBytes / tileBytes + 8 * chunksBefore.chunkBytes / tileBytes;
    std::size_t peakMapped = 0;
    int adjacent = 0;
    std::thread([&] {
        std::vector<TileRef> tiles;
        tiles.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            tiles.push_back(makeTile(kElement));
            if (i > 0 && tiles[i - 1]->data() + tileBytes == tiles[i]->data())
                ++adjacent;
        }
        tiles.back()->data()[0] = 1;  // the memory is usable
        tiles.front()->data()[tileBytes - 1] = 2;
        peakMapped = tileChunkCounts().mappedBytes;
        for (TileRef& t : tiles)
            t.reset();
    }).join();
    const TileChunkCounts chunksAfter = tileChunkCounts();
    const TileMemoryCounts after = tileMemoryCounts();
    EXPECT_LE(after.keptBytes, after.limitBytes);
    EXPECT_EQ(after.keptBytes - after.listedBytes, before.keptBytes - before.listedBytes);
    EXPECT_GE(peakMapped, chunksBefore.mappedBytes + (count * tileBytes - before.listedBytes) / 2);
    const std::size_t keptGrowth = after.listedBytes - std::min(after.listedBytes, before.listedBytes);
    EXPECT_LE(chunksAfter.mappedBytes, chunksBefore.mappedBytes + keptGrowth + 2 * chunksAfter.chunkBytes);
    EXPECT_LT(chunksAfter.mappedBytes, peakMapped);
    EXPECT_GT(adjacent, int(count / 2));
}

// A channel dropped in any order and a channel made next: the new one's
// tiles come out of the kept lists lowest address first, side by side in
// rising order as fresh carving lays them out. In a process of its own, so
// that the kept lists hold only these tiles; a few hundred tiles and a
// pyramid level's thousands.
TEST(TileMemoryConcurrency, TilesMadeAfterADropReuseTheBlocksInRisingOrder)
{
    if (tileMemoryCounts().limitBytes == 0)
        GTEST_SKIP() << "no freed tile memory is kept in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int kTiles : {600, 6000}) {
        SCOPED_TRACE(kTiles);
        EXPECT_EXIT(
            {
                std::thread([kTiles] {
                    std::vector<TileRef> tiles;
                    for (int i = 0; i < kTiles; ++i)
                        tiles.push_back(makeTile(1));
                    std::shuffle(tiles.begin(), tiles.end(), std::mt19937(7));
                    tiles.clear();
                }).join();
                int falling = 0;
                std::thread([&] {
                    std::vector<TileRef> tiles;
                    for (int i = 0; i < kTiles; ++i) {
                        tiles.push_back(makeTile(1));
                        if (i > 0 && tiles[std::size_t(i)]->data() < tiles[std::size_t(i) - 1]->data())
                            ++falling;
                    }
                }).join();
                std::fprintf(stderr, "%d tiles lower than the one before\n", falling);
                std::exit(falling == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A thread that ends gives back the blocks of its chunks it never carved:
// with nothing kept, every mapping its tiles took is unmapped once it has
// dropped them and ended, whether its last chunk was carved whole or in
// part. With a bound of a few blocks, exactly that many stay kept, in the
// one chunk of the first tiles dropped. Answers the cases that failed.
int endedThreadsLeaveMappedOnlyWhatTheBoundKeeps()
{
    const struct {
        int element;
        std::size_t tiles;
        std::size_t keptTiles; // the bound, in tiles; last, as its blocks stay
    } cases[] = {{1, 1, 0}, {1, 700, 0}, {8, 64, 0}, {8, 65, 0}, {2, 300, 0}, {4, 200, 5}};
    const std::size_t chunk = tileChunkCounts().chunkBytes;
    int failed = 0;
    for (const auto& c : cases) {
        const std::size_t tileBytes = std::size_t(kTileElements) * std::size_t(c.element);
        setTileMemoryLimit(c.keptTiles * tileBytes);
        const std::size_t before = tileChunkCounts().mappedBytes;
        const std::size_t listedBefore = tileMemoryCounts().listedBytes;
        std::thread([&c] {
            std::vector<TileRef> tiles;
            for (std::size_t i = 0; i < c.tiles; ++i)
                tiles.push_back(makeTile(c.element));
            tiles.clear();
        }).join();
        const std::size_t after = tileChunkCounts().mappedBytes;
        const std::size_t kept = tileMemoryCounts().listedBytes - listedBefore;
        const std::size_t room = c.keptTiles == 0 ? 0 : chunk;
        if (kept != c.keptTiles * tileBytes || after > before + room || after < before) {
            std::fprintf(stderr,
                         "%d-byte elements, %zu tiles: %zu bytes mapped before, %zu after, %zu kept\n",
                         c.element, c.tiles, before, after, kept);
            ++failed;
        }
    }
    return failed;
}

// In a process of its own, so that no other test's kept blocks are taken or counted.
TEST(TileMemoryConcurrency, AnEndedThreadLeavesMappedOnlyWhatTheBoundKeeps)
{
    if (tileChunkCounts().chunkBytes == 0)
        GTEST_SKIP() << "every tile goes to the general allocator in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(endedThreadsLeaveMappedOnlyWhatTheBoundKeeps()), ::testing::ExitedWithCode(0), "");
}
