// Races of tiles and channels; also run under ThreadSanitizer.

#include "storage/DataChannel.h"
#include "storage/Region.h"
#include "storage/TileCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

std::uint8_t valueAt(int n, int i, int round)
{
    return std::uint8_t(n * 31 + i * 7 + round);
}

// Lets two threads start each round together.
class Rendezvous {
public:
    void arrive(int round)
    {
        arrived_.fetch_add(1);
        while (arrived_.load() < 2 * (round + 1))
            std::this_thread::yield();
    }

private:
    std::atomic<int> arrived_{0};
};

} // namespace

TEST(StorageConcurrency, ManyThreadsWriteDifferentTilesOfOneSharedChannel)
{
    constexpr int kThreads = 8;
    DataChannel a({512, 300}, -1); // 8 x 5 tiles, the last row an edge row
    const std::uint8_t three = 3;
    a.fillRect(a.rect(), &three);
    const DataChannel before(a); // shares every tile with a
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
        // Copies, compares and queries the channel while it is written.
        while (!stop.load()) {
            DataChannel copy(a);
            Region diff;
            DataChannel::addDifferences(a, copy, diff);
            DataChannel::addDifferences(before, a, diff);
            (void)a.isTileUniform(0);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (int n = t; n < a.tileCount(); n += kThreads) {
                    DataChannel::TileReadWrite w(&a, n, round & 1);
                    if (n % 3 == 0) {
                        std::memset(w.data(), valueAt(n, 0, round), kTileElements); // uniform: folds
                    } else {
                        for (int i = 0; i < kTileElements; ++i)
                            w.data()[i] = valueAt(n, i, round);
                    }
                }
        });
    for (auto& w : writers)
        w.join();
    stop = true;
    watcher.join();
    for (int n = 0; n < a.tileCount(); ++n) {
        DataChannel::TileReadOnly r(&a, n);
        const IRect valid = IRect::intersected(a.tileRect(n), a.rect());
        for (int y = valid.top; y < valid.bottom; ++y)
            for (int x = valid.left; x < valid.right; ++x) {
                const int i = (y & 63) * 64 + (x & 63);
                const std::uint8_t expect = n % 3 == 0 ? valueAt(n, 0, 19) : valueAt(n, i, 19);
                ASSERT_EQ(r.data()[i], expect) << n << " " << x << "," << y;
            }
    }
    std::uint8_t v = 0;
    EXPECT_TRUE(before.isUniform(&v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(a.isTileUniform(0));
}

TEST(StorageConcurrency, LastOwnerAndLastPinOnTwoThreadsFreeOnce)
{
    constexpr int kRounds = 20000;
    std::vector<TileRef> refs(kRounds);
    std::vector<Tile*> tiles(kRounds);
    for (int i = 0; i < kRounds; ++i) {
        refs[std::size_t(i)] = makeTile(1);
        tiles[std::size_t(i)] = refs[std::size_t(i)].get();
        tiles[std::size_t(i)]->pin(i & 1 ? Tile::WritePin : Tile::ReadPin);
    }
    Rendezvous meet;
    std::thread owner([&] {
        for (int i = 0; i < kRounds; ++i) {
            meet.arrive(i);
            refs[std::size_t(i)].reset();
        }
    });
    std::thread pinner([&] {
        for (int i = 0; i < kRounds; ++i) {
            meet.arrive(i);
            tiles[std::size_t(i)]->unpin(i & 1 ? Tile::WritePin : Tile::ReadPin);
        }
    });
    owner.join();
    pinner.join();
    // A double free or a leak is reported by the sanitizers.
}

// Read pins share their word with the count that ends the record: pins,
// write pins and owners changed on many threads at once, on one shared
// tile through runs of accessors and on bare records, all come back to
// exactly what they were.
TEST(StorageConcurrency, PinsAndOwnersOnManyThreadsKeepExactCounts)
{
    constexpr int kThreads = 8, kRounds = 4000;
    DataChannel zeros({16 * 64, 4 * 64}, -1); // every slot holds the cached zero tile
    const Tile* shared = zeros.tileRecord(0);
    const int ownersBefore = shared->owners();
    std::vector<TileRef> bare;
    for (int i = 0; i < 4; ++i) {
        bare.push_back(makeTile(1));
        std::memset(bare.back()->data(), i + 1, kTileElements);
    }
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<DataChannel::TileReadOnly> run(16);
            for (int i = 0; i < kRounds; ++i) {
                DataChannel::TileReadOnly::attachRun(run.data(), &zeros, zeros.tileNumber(0, i % 4), 16);
                if (run[i % 16].data()[i % kTileElements] != 0)
                    bad.fetch_add(1);
                const Tile* b = bare[std::size_t(i % 4)].get();
                const int kind = (t + i) & 1 ? Tile::WritePin : Tile::ReadPin;
                b->pin(kind);
                b->addOwner();
                // readPins() is exact only once the others stop; these hold throughout.
                if (b->writePins() < (kind == Tile::WritePin ? 1 : 0) || b->owners() < 2 ||
                    b->data()[i % 64] != i % 4 + 1)
                    bad.fetch_add(1);
                b->releaseOwner();
                b->unpin(kind);
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(shared->readPins(), 0);
    EXPECT_EQ(shared->owners(), ownersBefore);
    for (const TileRef& b : bare) {
        EXPECT_EQ(b->readPins(), 0);
        EXPECT_EQ(b->writePins(), 0);
        EXPECT_EQ(b->owners(), 1);
    }
    // A pin alone keeps a record whose owners are gone; its last unpin frees it.
    Tile* last = bare.front().get();
    last->pin(Tile::ReadPin);
    bare.front().reset();
    EXPECT_EQ(last->owners(), 0);
    EXPECT_EQ(last->readPins(), 1);
    EXPECT_EQ(last->data()[kTileElements - 1], 1);
    last->unpin(Tile::ReadPin);
}

// Tile records come from a shared pool: records made and dropped on several
// threads at once never share a slot, and each keeps its own fields.
TEST(StorageConcurrency, TileRecordsMadeOnManyThreadsAreDistinct)
{
    constexpr int kThreads = 4, kTiles = 3000;
    std::vector<std::vector<TileRef>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&kept, t] {
            std::vector<TileRef>& mine = kept[std::size_t(t)];
            for (int i = 0; i < kTiles; ++i) {
                TileRef r = makeTile(1 << (i % 3));
                if (i % 3 != 1)
                    mine.push_back(std::move(r)); // every third one goes back at once
            }
        });
    for (std::thread& th : threads)
        th.join();
    std::vector<const void*> records, data;
    for (const std::vector<TileRef>& mine : kept)
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const int size = i % 2 ? 4 : 1; // the kept ones alternate sizes 1 and 4
            EXPECT_EQ(mine[i]->elementSize(), size);
            EXPECT_EQ(mine[i]->owners(), 1);
            records.push_back(mine[i].get());
            data.push_back(mine[i]->data());
        }
    for (std::vector<const void*>* v : {&records, &data}) {
        std::sort(v->begin(), v->end());
        EXPECT_EQ(std::adjacent_find(v->begin(), v->end()), v->end());
    }
}

TEST(StorageConcurrency, ReadersPinTilesWhileSlotsAreReplaced)
{
    DataChannel a({256, 256}, -2);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int round = 0; !stop.load() && round < 2000; ++round) {
            const std::uint16_t v = std::uint16_t(round);
            a.fillTile(round % a.tileCount(), &v);
            DataChannel::TileReadWrite w(&a, (round + 5) % a.tileCount());
            w.dataAs<std::uint16_t>()[round % kTileElements] = v;
        }
    });
    std::thread reader([&] {
        // Reads tiles other than the ones the writer works on at the same moment
        // through a snapshot, so the data read is never written.
        for (int round = 0; round < 2000; ++round) {
            const DataChannel snap(a);
            DataChannel::TileReadOnly r(&snap, round % snap.tileCount());
            volatile std::uint16_t x = r.dataAs<std::uint16_t>()[kTileElements - 1];
            (void)x;
        }
    });
    reader.join();
    stop = true;
    writer.join();
}

TEST(StorageConcurrency, TwoChannelOperationsInOppositeDirectionsDoNotDeadlock)
{
    DataChannel a({128, 128}, -1), b({128, 128}, -1);
    const std::uint8_t one = 1;
    b.fillRect({0, 0, 64, 64}, &one);
    auto run = [](DataChannel& x, DataChannel& y) {
        for (int i = 0; i < 20000; ++i) {
            x.shareTile(i % 4, y, (i + 1) % 4);
            Region r;
            DataChannel::addDifferences(x, y, r);
            if (i % 64 == 0)
                x.swap(y);
        }
    };
    std::thread t1([&] { run(a, b); });
    std::thread t2([&] { run(b, a); });
    t1.join();
    t2.join();
}

TEST(StorageConcurrency, ReleasingWriterRechecksBeforeFolding)
{
    // An edge tile written uniform, whose slot another party replaced before
    // the writer let go: the writer must not put its old value back.
    DataChannel e({100, 64}, -1);
    {
        DataChannel::TileReadWrite w(&e, 1, 1);
        std::memset(w.data(), 5, kTileElements);
        const std::uint8_t nine = 9;
        e.fillTile(1, &nine);
    }
    std::uint8_t v = 0;
    e.getTileValue(1, &v);
    EXPECT_EQ(v, 9);
    // A second writer attached meanwhile: the first writer's verdict does not count.
    DataChannel c({128, 64}, -1);
    {
        auto* first = new DataChannel::TileReadWrite(&c, 0, 1);
        std::memset(first->data(), 5, kTileElements);
        DataChannel::TileReadWrite second(&c, 0, 1);
        delete first; // not the last writer: no fold
        second.data()[100] = 6;
    }
    EXPECT_FALSE(c.isTileUniform(0));
    DataChannel::TileReadOnly r(&c, 0);
    EXPECT_EQ(r.data()[100], 6);
    EXPECT_EQ(r.data()[0], 5);
}
