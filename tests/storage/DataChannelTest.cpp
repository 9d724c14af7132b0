#include "storage/DataChannel.h"
#include "storage/Region.h"
#include "storage/TileCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;

namespace {

int tileOf(const DataChannel& ch, int x, int y)
{
    return (y >> 6) * ch.tilesX() + (x >> 6);
}
std::size_t at(int x, int y)
{
    return std::size_t((y & 63) * 64 + (x & 63));
}

template <class T> void put(DataChannel& ch, int x, int y, T v)
{
    DataChannel::TileReadWrite w(&ch, tileOf(ch, x, y));
    w.dataAs<T>()[at(x, y)] = v;
}

template <class T> T get(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, tileOf(ch, x, y));
    return r.dataAs<T>()[at(x, y)];
}

// Distinct content everywhere, written tile by tile.
void pattern(DataChannel& ch, int seed)
{
    for (int n = 0; n < ch.tileCount(); ++n) {
        DataChannel::TileReadWrite w(&ch, n);
        const IRect t = ch.tileRect(n);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                w.data()[y * 64 + x] = std::uint8_t((t.left + x) * 3 + (t.top + y) * 7 + seed);
    }
}
std::uint8_t patternAt(int x, int y, int seed)
{
    return std::uint8_t(x * 3 + y * 7 + seed);
}

} // namespace

TEST(DataChannel, NewChannelSharesTheZeroTile)
{
    DataChannel ch({100, 70}, -1);
    ASSERT_EQ(ch.tilesX(), 2);
    ASSERT_EQ(ch.tilesY(), 2);
    for (int n = 1; n < 4; ++n)
        EXPECT_EQ(ch.tileRecord(n), ch.tileRecord(0));
    std::uint8_t v = 9;
    EXPECT_TRUE(ch.isUniform(&v));
    EXPECT_EQ(v, 0);
    EXPECT_THROW(DataChannel({10, 10}, 0), std::runtime_error);
    DataChannel empty;
    EXPECT_EQ(empty.tileCount(), 0);
    EXPECT_TRUE(empty.isUniform(nullptr));
}

TEST(DataChannel, FillSharesCachedTilesAcrossChannels)
{
    const std::uint8_t seven = 7;
    DataChannel a({200, 130}, -1), b({64, 64}, -1);
    a.fillRect(a.rect(), &seven);
    b.fillRect(b.rect(), &seven);
    for (int n = 0; n < a.tileCount(); ++n)
        EXPECT_EQ(a.tileRecord(n), b.tileRecord(0));
    // A partial fill of an edge tile whose extent the rectangle covers is a whole-tile fill.
    DataChannel c({100, 64}, -1);
    c.fillRect({64, 0, 200, 64}, &seven);
    EXPECT_EQ(c.tileRecord(1), b.tileRecord(0));
    EXPECT_NE(c.tileRecord(0), b.tileRecord(0));
    // A part of a tile is written, the rest stays.
    c.fillRect({10, 10, 20, 20}, &seven);
    EXPECT_EQ(get<std::uint8_t>(c, 10, 10), 7);
    EXPECT_EQ(get<std::uint8_t>(c, 9, 10), 0);
    EXPECT_FALSE(c.isUniform(nullptr));
    // Clipped: partly and wholly outside.
    c.fillRect({-50, -50, 5, 5}, &seven);
    EXPECT_EQ(get<std::uint8_t>(c, 0, 0), 7);
    c.fillRect({1000, 1000, 2000, 2000}, &seven);
    EXPECT_THROW(DataChannel({8, 8}, 3).fillRectMax({0, 0, 8, 8}), std::logic_error);
    DataChannel f({70, 70}, -3);
    f.fillRectMax(f.rect());
    float one = 0;
    EXPECT_TRUE(f.isUniform({0, 0, 70, 70}, &one));
    EXPECT_EQ(one, 1.0f);
    DataChannel d({70, 70}, -4);
    d.fillRectMax(d.rect());
    double unit = 0;
    EXPECT_TRUE(d.isUniform({0, 0, 70, 70}, &unit));
    EXPECT_EQ(unit, 1.0);
}

TEST(DataChannel, CopyOnWriteCopiesOneTile)
{
    DataChannel a({256, 128}, -1);
    pattern(a, 1);
    DataChannel b(a);
    for (int n = 0; n < a.tileCount(); ++n)
        EXPECT_EQ(a.tileRecord(n), b.tileRecord(n));
    put<std::uint8_t>(b, 70, 5, 200);
    EXPECT_EQ(get<std::uint8_t>(b, 70, 5), 200);
    EXPECT_EQ(get<std::uint8_t>(a, 70, 5), patternAt(70, 5, 1));
    for (int n = 0; n < a.tileCount(); ++n)
        EXPECT_EQ(a.tileRecord(n) == b.tileRecord(n), n != 1) << n;
    EXPECT_NE(a.tag(), b.tag());

    Region diff;
    DataChannel::addDifferences(a, b, diff);
    EXPECT_EQ(diff.rects(), (std::vector<IRect>{{64, 0, 128, 64}}));
    Region none;
    DataChannel::addDifferences(a, DataChannel(a), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(DataChannel, WrittenUniformTilesFoldLazily)
{
    DataChannel a({128, 64}, -2);
    {
        DataChannel::TileReadWrite w(&a, 0);
        for (int i = 0; i < kTileElements; ++i)
            w.dataAs<std::uint16_t>()[i] = 500;
    }
    // The writer only flagged a candidate; the next use folds it into the cache.
    EXPECT_TRUE(a.isTileUniform(0));
    TileRef cached;
    const std::uint16_t v = 500;
    ASSERT_TRUE(TileCache::instance().find(&v, 2, cached));
    EXPECT_EQ(a.tileRecord(0), cached.get());
    // A full-test writer folds at once; an edge tile with a uniform valid part too.
    DataChannel e({100, 64}, -1);
    {
        DataChannel::TileReadWrite w(&e, 1, 1);
        std::memset(w.data(), 0, 64 * 64);
        for (int y = 0; y < 64; ++y)
            std::memset(w.data() + y * 64, 33, 36); // valid part: 36 columns
    }
    std::uint8_t got = 0;
    EXPECT_TRUE(e.isTileUniform(1));
    e.getTileValue(1, &got);
    EXPECT_EQ(got, 33);
    EXPECT_TRUE(e.isUniform({64, 0, 100, 64}, &got));
}

// An edge tile whose part inside the channel holds one value folds when its
// writer lets go, whichever edge it lies on; the rest of the tile differs.
TEST(DataChannel, EdgeTilesFoldOnTheirValidPart)
{
    struct Case {
        ISize size;
        int tile;
    };
    for (const Case& c : {Case{{100, 64}, 1}, Case{{64, 100}, 1}, Case{{100, 100}, 3}}) {
        SCOPED_TRACE(c.size.width * 1000 + c.size.height);
        DataChannel e(c.size, -1);
        const IRect valid = IRect::intersected(e.tileRect(c.tile), e.rect());
        {
            DataChannel::TileReadWrite w(&e, c.tile);
            std::memset(w.data(), 0, 64 * 64);
            for (int y = valid.top; y < valid.bottom; ++y)
                std::memset(w.data() + at(valid.left, y), 33, std::size_t(valid.width()));
        }
        std::uint8_t got = 0;
        EXPECT_TRUE(e.isTileUniform(c.tile));
        e.getTileValue(c.tile, &got);
        EXPECT_EQ(got, 33);
    }
}

// Each neighbour is the tile beside the centre in the grid, or none past
// its edges; never a tile of the next or previous grid row.
TEST(DataChannel, NeighbourhoodTilesAreTheGridNeighbours)
{
    DataChannel m({192, 128}, -1); // 3 x 2 tiles
    const int tx = 3, ty = 2;
    auto expected = [&](int c, int r) { return c >= 0 && r >= 0 && c < tx && r < ty ? r * tx + c : -1; };
    TileNeighbourhood nb(&m);
    for (int r = 0; r <= ty; ++r)
        for (int c = 0; c <= tx; ++c) {
            SCOPED_TRACE(c * 10 + r);
            nb.moveTo(c, r);
            const DataChannel::TileReadOnly* got[] = {&nb.centre, &nb.above, &nb.left, &nb.right, &nb.below};
            const int want[] = {expected(c, r), expected(c, r - 1), expected(c - 1, r), expected(c + 1, r),
                                expected(c, r + 1)};
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(got[k]->isAttached() ? got[k]->tileNum() : -1, want[k]) << k;
                EXPECT_EQ(got[k]->isAttached(), want[k] >= 0) << k;
            }
        }
}

TEST(DataChannel, CopyRectSharesWholeTilesAndConverts)
{
    DataChannel src({128, 128}, -1);
    pattern(src, 3);
    DataChannel dst({200, 128}, -1);
    dst.copyRect(src, {0, 0, 64, 64}, {64, 0});
    EXPECT_EQ(dst.tileRecord(1), src.tileRecord(0));
    dst.copyRect(src, {0, 0, 64, 64}, {1, 64});
    EXPECT_NE(dst.tileRecord(2), src.tileRecord(0));
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 64; x += 5)
            ASSERT_EQ(get<std::uint8_t>(dst, x + 1, y + 64), patternAt(x, y, 3));
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 64), 0);

    // To float: every element converted; a uniform tile converts its one value.
    const std::uint8_t full = 255;
    src.fillRect({64, 64, 128, 128}, &full);
    DataChannel f({128, 128}, -3);
    f.copyRect(src, {10, 10, 128, 128}, {10, 10});
    EXPECT_EQ(get<float>(f, 100, 100), 1.0f);
    EXPECT_EQ(get<float>(f, 20, 30), float(patternAt(20, 30, 3)) * (1.0f / 255.0f));
    EXPECT_EQ(get<float>(f, 5, 5), 0.0f);
    // Clipped on both sides, never outside.
    f.copyRect(src, {-100, -100, 300, 300}, {0, 0});
    EXPECT_EQ(get<float>(f, 127, 127), float(patternAt(27, 27, 3)) * (1.0f / 255.0f));
    f.copyRect(src, {0, 0, 10, 10}, {5000, -5000});
    // Incompatible types: nothing written.
    DataChannel opaque({64, 64}, 3);
    opaque.copyRect(src, {0, 0, 64, 64}, {0, 0});
    std::uint8_t v3[3] = {1, 1, 1};
    EXPECT_TRUE(opaque.isUniform(v3));
    EXPECT_EQ(v3[0], 0);

    // A piece copied onto itself from a channel sharing the tiles leaves
    // every tile shared, the first one too.
    DataChannel same(src);
    same.copyRect(src, {1, 1, 127, 127}, {1, 1});
    for (int n = 0; n < same.tileCount(); ++n)
        EXPECT_EQ(same.tileRecord(n), src.tileRecord(n)) << "tile " << n;
}

// A copy from a channel sharing every tile with the destination, shifted
// along either axis or both: the pieces land shifted, though source and
// destination hold the same tile.
TEST(DataChannel, CopyFromASharingChannelAtAnOffset)
{
    for (const IPoint d : {IPoint{0, 4}, IPoint{4, 0}, IPoint{3, 5}, IPoint{0, 64}}) {
        SCOPED_TRACE(d.x * 100 + d.y);
        DataChannel src({128, 160}, -1);
        pattern(src, 2);
        DataChannel dst(src);
        const IRect from{0, 0, 100, 90};
        dst.copyRect(src, from, d);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool moved = x >= d.x && y >= d.y && x < from.right + d.x && y < from.bottom + d.y;
                const std::uint8_t want = moved ? patternAt(x - d.x, y - d.y, 2) : patternAt(x, y, 2);
                ASSERT_EQ(get<std::uint8_t>(dst, x, y), want) << x << " " << y;
            }
    }
}

TEST(DataChannel, OverlappingCopyWithinOneChannelActsLikeATemporary)
{
    const struct {
        IRect rect;
        IPoint to;
    } cases[] = {{{0, 0, 150, 150}, {3, 5}},
                 {{3, 5, 150, 150}, {0, 0}},
                 {{0, 0, 128, 128}, {64, 64}},
                 {{10, 0, 140, 140}, {0, 70}}};
    for (const auto& c : cases) {
        DataChannel ch({200, 200}, -1);
        pattern(ch, 5);
        DataChannel expect(ch);
        const DataChannel temp(ch);
        expect.copyRect(temp, c.rect, c.to);
        ch.copyRect(ch, c.rect, c.to);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(get<std::uint8_t>(ch, x, y), get<std::uint8_t>(expect, x, y)) << x << "," << y;
    }
}

// A copy within one channel reads the source as it was before (as memmove
// does), whichever way it moves: along one axis or both, by whole tiles or
// not, with part of the rectangle off the channel. Checked against a plain
// array moved by hand; the channel holds uniform tiles and parts too.
TEST(DataChannel, CopyWithinOneChannelReadsTheSourceAsItWas)
{
    const int w = 200, h = 150;
    const struct {
        IRect rect;
        IPoint to;
    } cases[] = {
        {{0, 0, 200, 150}, {5, 0}},    {{0, 0, 200, 150}, {-5, 0}},       {{10, 7, 170, 140}, {74, 7}},
        {{64, 0, 192, 150}, {0, 0}},   {{0, 0, 200, 150}, {0, 5}},        {{0, 0, 200, 150}, {0, -5}},
        {{10, 7, 170, 140}, {10, 71}}, {{0, 64, 200, 150}, {0, 0}},       {{0, 0, 128, 128}, {0, 64}},
        {{0, 0, 200, 150}, {3, 5}},    {{20, 20, 180, 130}, {7, 9}},      {{0, 0, 128, 128}, {64, 64}},
        {{64, 64, 200, 150}, {0, 0}},  {{20, 20, 180, 130}, {-13, 50}},   {{0, 0, 200, 150}, {1, 64}},
        {{-30, -20, 100, 90}, {0, 0}}, {{150, 100, 260, 190}, {100, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rect.left << "," << c.rect.top << " to " << c.to.x << "," << c.to.y);
        DataChannel ch({w, h}, -1);
        pattern(ch, 1);
        const std::uint8_t nine = 9, high = 200;
        ch.fillRect({64, 0, 128, 64}, &nine);
        ch.fillRect({130, 70, 180, 100}, &high);
        ch.fillRect({192, 128, 200, 150}, &nine);
        std::vector<std::uint8_t> want(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                want[std::size_t(y * w + x)] = get<std::uint8_t>(ch, x, y);
        const std::vector<std::uint8_t> source = want;
        const int dx = c.to.x - c.rect.left, dy = c.to.y - c.rect.top;
        for (int y = std::max(c.rect.top, 0); y < std::min(c.rect.bottom, h); ++y)
            for (int x = std::max(c.rect.left, 0); x < std::min(c.rect.right, w); ++x)
                if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                    want[std::size_t((y + dy) * w + x + dx)] = source[std::size_t(y * w + x)];
        ch.copyRect(ch, c.rect, c.to);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(get<std::uint8_t>(ch, x, y), want[std::size_t(y * w + x)]) << x << "," << y;
    }
}

// A copy placed so that only its first or last column or row meets the
// destination still writes that line; one step further writes nothing.
TEST(DataChannel, CopyReachingOnlyTheLastLine)
{
    const int sw = 70, sh = 66, w = 90, h = 80;
    DataChannel src({sw, sh}, -1);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            put<std::uint8_t>(src, x, y, std::uint8_t(1 + (x * 3 + y * 7) % 250));
    const IPoint offsets[] = {{w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {-(sw - 1), 0}, {0, -(sh - 1)},
                              {w, 0},     {0, h},     {-sw, 0}};
    for (const IPoint& at : offsets) {
        DataChannel dst({w, h}, -1);
        dst.copyRect(src, src.rect(), at);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x - at.x, sy = y - at.y;
                const int want = sx >= 0 && sx < sw && sy >= 0 && sy < sh ? get<std::uint8_t>(src, sx, sy) : 0;
                ASSERT_EQ(get<std::uint8_t>(dst, x, y), want) << at.x << "," << at.y << " at " << x << "," << y;
            }
    }
}

TEST(DataChannel, ConvertingCopyAndResize)
{
    DataChannel a({100, 100}, -1);
    pattern(a, 11);
    const std::uint8_t v = 128;
    a.fillRect({64, 64, 100, 100}, &v);
    DataChannel b(a, -2);
    EXPECT_EQ(b.type(), -2);
    EXPECT_EQ(get<std::uint16_t>(b, 10, 20), patternAt(10, 20, 11) * 257);
    EXPECT_EQ(get<std::uint16_t>(b, 90, 90), 128 * 257);
    EXPECT_TRUE(b.isTileUniform(3));
    EXPECT_THROW(DataChannel(a, 0), std::runtime_error);
    // Different 16-bit values that all become 0 in 8 bits: the converted tile folds.
    DataChannel w({64, 64}, -2);
    {
        DataChannel::TileReadWrite t(&w, 0);
        for (int i = 0; i < kTileElements; ++i)
            t.dataAs<std::uint16_t>()[i] = std::uint16_t(i % 100);
    }
    const DataChannel narrow(w, -1);
    EXPECT_TRUE(narrow.isTileUniform(0));
    EXPECT_THROW(DataChannel(a, 4), std::logic_error);

    const Tile* t0 = a.tileRecord(0);
    const Tile* t1 = a.tileRecord(1);
    const auto tag = a.tag();
    a.resize({200, 50}, true);
    EXPECT_EQ(a.tag(), tag);
    ASSERT_EQ(a.tilesX(), 4);
    EXPECT_EQ(a.tileRecord(0), t0);
    EXPECT_EQ(a.tileRecord(1), t1);
    std::uint8_t z = 1;
    EXPECT_TRUE(a.isUniform({128, 0, 200, 50}, &z));
    EXPECT_EQ(z, 0);
}

TEST(DataChannel, UniformQueries)
{
    DataChannel ch({130, 70}, -1);
    const std::uint8_t v = 4;
    ch.fillRect({0, 0, 130, 70}, &v);
    put<std::uint8_t>(ch, 1, 1, 5);
    std::uint8_t got = 0;
    EXPECT_FALSE(ch.isUniform(&got));
    EXPECT_TRUE(ch.isUniform({2, 0, 130, 70}, &got));
    EXPECT_EQ(got, 4);
    EXPECT_TRUE(ch.isUniform({1, 1, 2, 2}, &got));
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(ch.isUniform({500, 500, 600, 600}, nullptr));
    // Tiles each of one value, the values differing.
    DataChannel two({128, 64}, -1);
    const std::uint8_t one = 1, other = 2;
    two.fillRect({0, 0, 64, 64}, &one);
    two.fillRect({64, 0, 128, 64}, &other);
    EXPECT_FALSE(two.isUniform(&got));
    EXPECT_FALSE(two.isUniform({63, 0, 65, 1}, &got));

    // A tile kept by resize becomes an edge tile: only its part inside the
    // channel counts, though it was written as a whole.
    DataChannel kept({100, 64}, -1);
    const std::uint8_t five = 5, nine = 9;
    kept.fillRect({0, 0, 100, 64}, &nine);
    kept.fillRect({64, 0, 74, 64}, &five);
    EXPECT_FALSE(kept.isTileUniform(1));
    kept.resize({74, 64}, true);
    got = 0;
    EXPECT_TRUE(kept.isUniform({64, 0, 74, 64}, &got));
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(kept.isUniform(&got));
}

TEST(DataChannel, AGridBeyondTheTileLimitIsRefused)
{
    // 2^15 x (2^15 + 1) tiles: one row more than the limit allows.
    try {
        DataChannel huge({64 << 15, (64 << 15) + 1}, -1);
        ADD_FAILURE() << "a channel of more than 2^30 tiles was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DataChannel too large");
    }
}

TEST(DataChannel, SwapMoveAndAccessorsOutsideTheGrid)
{
    DataChannel a({64, 64}, -1), b({128, 10}, -3);
    const auto ta = a.tag(), tb = b.tag();
    a.swap(b);
    EXPECT_EQ(a.type(), -3);
    EXPECT_EQ(a.width(), 128);
    EXPECT_EQ(a.tag(), ta);
    EXPECT_EQ(b.tag(), tb);
    DataChannel m(std::move(a));
    EXPECT_EQ(a.tileCount(), 0);
    EXPECT_EQ(m.width(), 128);

    DataChannel::TileReadOnly r(&m, 0);
    EXPECT_TRUE(r.isAttached());
    r.switchTo(m.tileCount()); // outside: detached, logged
    EXPECT_FALSE(r.isAttached());
    DataChannel::TileReadWrite w(&m, 99);
    EXPECT_FALSE(w.isAttached());
    w.switchTo(1);
    EXPECT_TRUE(w.isAttached());

    TileIterator it(&m);
    it.moveTo(1, 0);
    EXPECT_EQ(it.tile.tileNum(), 1);
    TileNeighbourhood nb(&m);
    nb.moveTo(0, 0);
    EXPECT_TRUE(nb.centre.isAttached());
    EXPECT_TRUE(nb.right.isAttached());
    EXPECT_FALSE(nb.left.isAttached());
    EXPECT_FALSE(nb.above.isAttached());
    EXPECT_FALSE(nb.below.isAttached());
}

// A writer let go of its tile and switched back to the same one attaches
// again and writes where it must.
TEST(DataChannel, ReleasedWriterSwitchesBackToItsTile)
{
    DataChannel c({128, 64}, -1);
    DataChannel::TileReadWrite w(&c, 1);
    w.data()[0] = 5;
    w.release();
    EXPECT_FALSE(w.isAttached());
    w.switchTo(1);
    ASSERT_TRUE(w.isAttached());
    w.data()[1] = 6;
    w.release();
    DataChannel::TileReadOnly r(&c, 1);
    EXPECT_EQ(r.data()[0], 5);
    EXPECT_EQ(r.data()[1], 6);
}

// A run attaches like one accessor per tile: reads see the tiles' data,
// writes un-share only the run's tiles of a copy, and a run outside the
// grid is refused before anything is attached.
// Blocks of tiles attach as single accessors would, tile rows one grid row
// apart, and a tile replaced between two attaches is the one seen next.
// A tile filled or shared into a slot while a writer holds the tile that was
// there stands once the writer lets go: the writer's verdict on its own,
// now replaced, tile (uniform, so an edge tile would fold whole and a
// verifying writer into the cache) never reaches the slot.
TEST(DataChannel, AnEditMadeWhileAWriterHoldsTheTileStands)
{
    const struct {
        int tile; // of a 100x70 channel: 1 ends a row short, 0 is whole
        int verify;
        bool share;
    } cases[] = {{1, 0, false}, {1, 0, true}, {0, 1, false}, {0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile * 100 + c.verify * 10 + int(c.share));
        DataChannel ch({100, 70}, -1);
        DataChannel other({100, 70}, -1);
        pattern(other, 4);
        const std::uint8_t five = 5, nine = 9;
        const IRect t = ch.tileRect(c.tile);
        {
            DataChannel::TileReadWrite w(&ch, c.tile, c.verify);
            std::memset(w.data(), five, 64 * 64);
            if (c.share)
                ch.shareTile(c.tile, other, c.tile);
            else
                ch.fillRect(t, &nine);
        }
        for (int y = t.top; y < std::min(t.bottom, 70); ++y)
            for (int x = t.left; x < std::min(t.right, 100); ++x)
                ASSERT_EQ(get<std::uint8_t>(ch, x, y), c.share ? patternAt(x, y, 4) : nine) << x << "," << y;
    }
}

TEST(DataChannel, TileBlocksAttachLikeSingleAccessors)
{
    DataChannel a({256, 190}, -1); // 4 x 3 tiles
    pattern(a, 5);
    struct Block {
        int first, columns, rows;
    };
    const Block blocks[] = {{1, 2, 2}, {4, 4, 2}, {0, 1, 3}, {5, 3, 1}, {3, 1, 2}};
    for (const Block& b : blocks) {
        DataChannel::TileReadOnly run[8];
        DataChannel::TileReadOnly::attachBlock(run, &a, b.first, b.columns, b.rows);
        for (int r = 0; r < b.rows; ++r)
            for (int c = 0; c < b.columns; ++c) {
                const int n = b.first + r * 4 + c;
                const DataChannel::TileReadOnly& t = run[r * b.columns + c];
                EXPECT_EQ(t.tileNum(), n);
                EXPECT_EQ(t.data(), DataChannel::TileReadOnly(&a, n).data()) << n;
                EXPECT_EQ(a.tileRecord(n)->readPins(), 1) << n;
            }
    }
    // A block lets go of what its own accessors held, and only that.
    DataChannel::TileReadOnly run[8];
    DataChannel::TileReadOnly::attachBlock(run, &a, 4, 4, 2);
    DataChannel::TileReadOnly::attachBlock(run, &a, 1, 2, 2);
    for (int n = 0; n < a.tileCount(); ++n)
        EXPECT_EQ(a.tileRecord(n)->readPins(), n == 0 || n == 3 || n == 4 || n == 7 ? 0 : 1) << n;

    DataChannel b(a);
    DataChannel::TileReadOnly::attachBlock(run, &b, 1, 2, 2);
    {
        DataChannel::TileReadWrite w(&b, 6); // un-shares tile 6
        w.data()[0] = 77;
    }
    DataChannel::TileReadOnly::attachBlock(run, &b, 1, 2, 2);
    EXPECT_EQ(run[3].tile(), b.tileRecord(6));
    EXPECT_EQ(run[3].data()[0], 77);
    EXPECT_EQ(run[2].data(), DataChannel::TileReadOnly(&a, 5).data()); // still shared

    EXPECT_THROW(DataChannel::TileReadOnly::attachBlock(run, &a, 5, 2, 3), std::out_of_range);
    EXPECT_THROW(DataChannel::TileReadOnly::attachBlock(run, nullptr, 0, 1, 1), std::out_of_range);
    EXPECT_EQ(run[0].tileNum(), 1); // untouched by the refused blocks
}

// Letting go of a run drops every pin it holds, attached or not, and a
// written run gets the uniformity probe each single writer gets: a uniform
// whole tile and an edge tile uniform on its valid part fold.
TEST(DataChannel, TileRunsReleaseLikeSingleAccessors)
{
    DataChannel a({256, 100}, -1);
    pattern(a, 5);
    std::vector<DataChannel::TileReadOnly> reads(4);
    DataChannel::TileReadOnly::attachRun(reads.data(), &a, 4, 4);
    reads[1] = DataChannel::TileReadOnly(); // one detached among them
    DataChannel::TileReadOnly::releaseRun(reads.data(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(reads[std::size_t(k)].isAttached()) << k;
        EXPECT_EQ(reads[std::size_t(k)].tileNum(), -1) << k;
        EXPECT_EQ(a.tileRecord(4 + k)->readPins(), 0) << k;
    }

    std::vector<DataChannel::TileReadWrite> writes(3);
    DataChannel::TileReadWrite::attachRun(writes.data(), &a, 4, 3); // the bottom edge row
    std::memset(writes[0].data(), 77, 64 * 64);
    for (int y = 0; y < 36; ++y)
        std::memset(writes[1].data() + y * 64, 33, 64); // its valid part
    writes[2].data()[0] = 9;
    DataChannel::TileReadWrite::releaseRun(writes.data(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(writes[std::size_t(k)].isAttached()) << k;
        EXPECT_EQ(writes[std::size_t(k)].tileNum(), -1) << k;
        EXPECT_EQ(a.tileRecord(4 + k)->writePins(), 0) << k;
    }
    std::uint8_t got = 0;
    EXPECT_TRUE(a.isTileUniform(4));
    EXPECT_TRUE(a.isTileUniform(5));
    a.getTileValue(5, &got);
    EXPECT_EQ(got, 33);
    EXPECT_FALSE(a.isTileUniform(6));
    EXPECT_EQ(get<std::uint8_t>(a, 128, 64), 9);
    EXPECT_EQ(get<std::uint8_t>(a, 129, 64), patternAt(129, 64, 5));
}

TEST(DataChannel, TileRunsAttachLikeSingleAccessors)
{
    DataChannel a({256, 130}, -1);
    pattern(a, 3);
    std::vector<DataChannel::TileReadOnly> reads(4);
    DataChannel::TileReadOnly::attachRun(reads.data(), &a, 4, 4); // the second tile row
    for (int k = 0; k < 4; ++k) {
        const DataChannel::TileReadOnly one(&a, 4 + k);
        EXPECT_EQ(reads[std::size_t(k)].tileNum(), 4 + k);
        EXPECT_EQ(reads[std::size_t(k)].data(), one.data());
    }

    DataChannel b(a);
    {
        std::vector<DataChannel::TileReadWrite> writes(2);
        DataChannel::TileReadWrite::attachRun(writes.data(), &b, 5, 2);
        writes[0].data()[0] = 200;  // (64, 64)
        writes[1].data()[65] = 201; // (129, 65)
        DataChannel::TileReadWrite::attachRun(writes.data(), &b, 0, 1); // lets go of 5
        EXPECT_EQ(writes[0].tileNum(), 0);
    }
    EXPECT_EQ(get<std::uint8_t>(b, 64, 64), 200);
    EXPECT_EQ(get<std::uint8_t>(b, 129, 65), 201);
    EXPECT_EQ(get<std::uint8_t>(a, 64, 64), patternAt(64, 64, 3));
    EXPECT_EQ(get<std::uint8_t>(b, 65, 64), patternAt(65, 64, 3)); // the copy kept the rest
    EXPECT_EQ(get<std::uint8_t>(b, 191, 127), patternAt(191, 127, 3));
    for (int n = 0; n < a.tileCount(); ++n)
        EXPECT_EQ(a.tileRecord(n) == b.tileRecord(n), n != 0 && n != 5 && n != 6) << n;

    EXPECT_THROW(DataChannel::TileReadOnly::attachRun(reads.data(), &a, a.tileCount() - 3, 4), std::out_of_range);
    EXPECT_THROW(DataChannel::TileReadOnly::attachRun(reads.data(), &a, -1, 1), std::out_of_range);
    EXPECT_EQ(reads[0].tileNum(), 4); // untouched by the refused runs
}
