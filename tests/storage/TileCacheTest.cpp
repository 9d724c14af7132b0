/*
 * Checks the cache that shares one tile among users of the same element size and uniform value,
 * the uniformity tests and owner and pin counts of a single tile, and the fill routine beneath
 * them. Most tiles come from filledTile(), which rests on fillElements(), so a fault in filling
 * also shows in the cache and tile tests. Ownership links the cases: a cached tile is owned by the
 * cache and by whoever holds a TileRef to it, and pruning drops those that only the cache still
 * owns. Each cache test has its own cache, and the expected sizes depend on the order of calls
 * within it.
 */
#include "storage/TileCache.h"
#include "storage/FillElements.h"
#include "storage/Tile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

// The state is set by hand, not worked out from the elements, so equal elements can be presented
// as Uniform, Candidate or Written, whichever path a test needs.
TileRef filledTile(int size, const void* value, int state)
{
    TileRef t = makeTile(size);
    fillElements(t->data(), value, size, std::size_t(kTileElements));
    t->setState(state);
    return t;
}

} // namespace

TEST(TileCache, KeysPerSize)
{
    const std::uint8_t b = 7;
    const std::uint16_t w = 7;
    const std::uint32_t a = 0x01000007u, c = 0x02000007u;
    EXPECT_EQ(TileCache::keyOf(&b, 1), 7u * 256 + 1);
    EXPECT_EQ(TileCache::keyOf(&w, 2), 7u * 256 + 2);
    EXPECT_EQ(TileCache::keyOf(&a, 4), TileCache::keyOf(&c, 4)); // top byte falls off
    const std::uint8_t three[3] = {1, 2, 3};
    // The size sits in the low byte and the value above it, first byte lowest: {1, 2, 3} gives
    // 0x030201, and with size 3 the key is 0x03020103.
    EXPECT_EQ(TileCache::keyOf(three, 3), 3u | (0x030201u << 8));
}

TEST(TileCache, OneRecordPerSizeAndValue)
{
    TileCache cache;
    const std::uint8_t b = 7;
    const std::uint16_t w = 7;
    TileRef a, a2, c;
    cache.uniformTile(a, 1, &b);
    cache.uniformTile(a2, 1, &b);
    cache.uniformTile(c, 2, &w);
    EXPECT_EQ(a, a2);
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->state(), Tile::Uniform);
    // The value 7 is cached twice, once for one-byte and once for two-byte elements; the repeated
    // request added nothing.
    EXPECT_EQ(cache.size(), 2u);
    // 32-bit values sharing a key are told apart and both cached.
    const std::uint32_t x = 0x01000007u, y = 0x02000007u;
    // Both values give the key 0x00000704, so only a comparison of the full value can separate
    // them.
    TileRef tx, ty, tx2;
    cache.uniformTile(tx, 4, &x);
    cache.uniformTile(ty, 4, &y);
    cache.uniformTile(tx2, 4, &x);
    EXPECT_NE(tx, ty);
    EXPECT_EQ(tx, tx2);
    std::uint32_t v;
    ty->getValue(&v);
    EXPECT_EQ(v, y);
    // Null value: the zero tile; large elements compare byte-wise.
    TileRef z;
    cache.uniformTile(z, 1, nullptr);
    // Starts nonzero so that the check fails unless getValue() really writes a zero.
    std::uint8_t zv = 1;
    z->getValue(&zv);
    EXPECT_EQ(zv, 0);
    std::uint8_t big[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Differs from big in the last byte only, so a lookup that compared fewer than all 12 bytes
    // would wrongly hit.
    std::uint8_t big2[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    TileRef g1, g2;
    cache.uniformTile(g1, 12, big);
    EXPECT_FALSE(cache.find(big2, 12, g2));
    EXPECT_TRUE(cache.find(big, 12, g2));
    EXPECT_EQ(g1, g2);
}

TEST(TileCache, ShareUniformReplacesByCachedOrEntersTile)
{
    TileCache cache;
    const std::uint8_t v = 9;
    TileRef slot = filledTile(1, &v, Tile::Uniform);
    Tile* own = slot.get();
    cache.shareUniform(slot, 1); // miss: the tile itself becomes the cached one
    EXPECT_EQ(slot.get(), own);
    // The two owners are slot and the cache, which took a reference to the tile instead of making
    // its own.
    EXPECT_EQ(own->owners(), 2);
    TileRef other = filledTile(1, &v, Tile::Uniform);
    cache.shareUniform(other, 1); // hit: replaced
    EXPECT_EQ(other.get(), own);
}

TEST(TileCache, PrunesOnlyAboveThresholdAndOnlyUnheldTiles)
{
    TileCache cache;
    std::vector<TileRef> held;
    // 100 entries, of which 50 still held by someone.
    for (std::uint32_t i = 0; i < 100; ++i) {
        // The reference ends with each pass, so the tiles of even i are left with the cache as
        // their only owner, while those of odd i live on in held.
        TileRef t;
        cache.uniformTile(t, 4, &i);
        if (i % 2)
            held.push_back(t);
    }
    EXPECT_EQ(cache.size(), 100u);
    std::uint32_t v = 1000;
    TileRef s = filledTile(4, &v, Tile::Uniform);
    cache.shareUniform(s, 4); // 100 entries: no pruning
    EXPECT_EQ(cache.size(), 101u);
    v = 1001;
    TileRef s2 = filledTile(4, &v, Tile::Uniform);
    cache.shareUniform(s2, 4); // 101 entries: the 50 unheld go first
    // 101 entries less the 50 unheld ones leaves 51, and the new tile makes 52. The tile for 1000
    // survives because s still refers to it.
    EXPECT_EQ(cache.size(), 52u);
    // Every insert path prunes: grow again through uniformTile.
    for (std::uint32_t i = 2000; i < 2100; ++i) {
        TileRef t;
        cache.uniformTile(t, 4, &i);
    }
    // Without pruning, the 100 new values would take the cache from 52 entries to 152. Pruning
    // comes before the insert, so the size may reach 101 but not pass it.
    EXPECT_LE(cache.size(), 101u);
    held.clear();
    s.reset();
    s2.reset();
    // With held, s and s2 released, the cache is the only owner of every entry, so pruning can
    // empty it.
    EXPECT_GT(cache.prune(), 0);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(Tile, LazyTestSettlesCandidates)
{
    const std::uint16_t v = 0x1234;
    TileRef t = filledTile(2, &v, Tile::Candidate);
    // JustUniform is reported only by the call that settles the candidate; the next call finds the
    // state already Uniform and returns that.
    EXPECT_EQ(t->testCandidate(), Tile::JustUniform);
    EXPECT_EQ(t->state(), Tile::Uniform);
    EXPECT_EQ(t->testCandidate(), Tile::Uniform);
    std::uint16_t got;
    t->getValue(&got);
    EXPECT_EQ(got, v);

    TileRef u = filledTile(2, &v, Tile::Candidate);
    // Placed at the very end so that a scan stopping early would still take the tile for uniform.
    reinterpret_cast<std::uint16_t*>(u->data())[kTileElements - 1] = 1; // last element differs
    EXPECT_EQ(u->testCandidate(), 0);
    EXPECT_EQ(u->state(), Tile::Written);
}

TEST(Tile, UniformInSubRectangle)
{
    const std::uint8_t v = 3;
    TileRef t = filledTile(1, &v, Tile::Written);
    t->data()[63 * 64 + 63] = 4;
    EXPECT_FALSE(t->isUniformIn({0, 0, 64, 64}));
    // Columns 64 to 126 map to 0 to 62 and rows 128 to 191 to 0 to 63. The right edge is
    // exclusive, so column 63, which holds the differing element, stays outside.
    EXPECT_TRUE(t->isUniformIn({64, 128, 64 + 63, 128 + 64})); // channel coordinates, modulo 64
}

TEST(Tile, PinKeepsReleasedTileAlive)
{
    TileRef t = makeTile(1);
    Tile* raw = t.get();
    // The pin must be taken while t still owns the tile; without it the reset would free the
    // memory that raw points to. After the unpin below, raw must not be used.
    raw->pin(Tile::ReadPin);
    t.reset(); // last owner gone, the pin still holds it
    EXPECT_EQ(raw->owners(), 0);
    raw->data()[0] = 1; // still valid memory (ASan would report otherwise)
    raw->unpin(Tile::ReadPin);
}

TEST(FillElements, AllOverloadsAndSizes)
{
    for (int size : {1, 2, 3, 4, 8}) {
        std::vector<std::uint8_t> value(static_cast<std::size_t>(size), 0);
        // The bytes are distinct and nonzero, so swapped bytes and untouched zeros both fail the
        // comparison.
        for (int i = 0; i < size; ++i)
            value[std::size_t(i)] = std::uint8_t(0xA0 + i);
        std::vector<std::uint8_t> buf(std::size_t(size) * 10 * 4, 0);
        // 3 elements per row, 2 elements apart, 4 rows, row stride 10 elements.
        fillElements(buf.data(), value.data(), size, 3, 4, std::ptrdiff_t(2 * size),
                     std::ptrdiff_t(10 * size));
        for (int r = 0; r < 4; ++r)
            for (int e = 0; e < 10; ++e) {
                // Strides are in bytes and count from start to start: elements 0, 2 and 4 of each
                // row of ten are filled, the rest stay zero.
                const bool filled = e < 6 && e % 2 == 0;
                const std::uint8_t* p = buf.data() + (r * 10 + e) * size;
                EXPECT_EQ(std::memcmp(p, value.data(), std::size_t(size)) == 0, filled)
                    << size << " " << r << " " << e;
            }
        std::fill(buf.begin(), buf.end(), 0);
        fillElements(buf.data(), value.data(), size, 4, 2, std::ptrdiff_t(10 * size));
        // Here the elements of a row are adjacent: row 1 covers elements 10 to 13, so 13 is the
        // last one filled and 14 must still be zero.
        EXPECT_EQ(std::memcmp(buf.data() + 13 * size, value.data(), std::size_t(size)), 0);
        EXPECT_EQ(buf[std::size_t(14 * size)], 0);
    }
}

// The whole-tile comparison finds one differing byte wherever it lies (the
// first word, inside a 64-byte step, the last element), for every element size.
TEST(TileCache, AllElementsEqualFindsAnyDifferingByte)
{
    for (int size : {1, 2, 4, 8, 3}) {
        SCOPED_TRACE(size);
        const std::uint8_t v[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        TileRef t = filledTile(size, v, Tile::Written);
        EXPECT_TRUE(t->allElementsEqual());
        const std::size_t bytes = t->byteSize();
        for (std::size_t at : {std::size_t(0), std::size_t(1), std::size_t(5), std::size_t(63), std::size_t(64),
                               std::size_t(100), bytes / 2 + 17, bytes - 64, bytes - 2, bytes - 1}) {
            t->data()[at] = 10;
            EXPECT_FALSE(t->allElementsEqual()) << at;
            // Restored each time so that every offset is tested as the only difference in the
            // tile.
            t->data()[at] = 9;
        }
        EXPECT_TRUE(t->allElementsEqual());
    }
    // Every word the same, but not one element: the whole-word comparison
    // alone would take such tiles for uniform.
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        const std::uint8_t v[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        TileRef t = filledTile(size, v, Tile::Written);
        // Steps by whole elements within a four-byte word. With size 1 and odd 1, each word reads
        // 9, 10, 9, 9: all words match, yet neighbouring elements differ.
        for (int odd = 0; odd < 4; odd += size) {
            for (std::size_t i = 0; i < t->byteSize(); i += 4)
                t->data()[i + std::size_t(odd)] = 10;
            EXPECT_FALSE(t->allElementsEqual()) << odd;
            for (std::size_t i = 0; i < t->byteSize(); i += 4)
                t->data()[i + std::size_t(odd)] = 9;
        }
    }
}
