// Seed-wave growth against a plain flood fill, and its boundaries: walls,
// the run rectangle, the step limit, solid tiles and the final clean-up.
#include "storage/SeedWave.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr std::uint8_t kUnvisited = 0;
constexpr std::uint8_t kAccepted = 255;
constexpr std::uint8_t kRefused = 1;

// Accepts samples of value 1 in a plain source image; solid tiles are the
// uniform ones unless solids are turned off.
class SourceWave : public cSeedWave {
public:
    SourceWave(DataChannel& state, std::vector<std::uint8_t> source, bool solids)
        : cSeedWave(state), w_(state.width()), h_(state.height()), tilesX_(state.tilesX()),
          src_(std::move(source)), solids_(solids)
    {
        setStateValues(kUnvisited, kAccepted, kRefused);
    }
    bool acceptPoint(const IPoint& p) override
    {
        tested.push_back(p);
        return src_[std::size_t(p.y * w_ + p.x)] == 1;
    }
    bool isTileSolid(int t) override
    {
        if (!solids_)
            return false;
        const IRect r = tileRect(t);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (src_[std::size_t(y * w_ + x)] != src_[std::size_t(r.top * w_ + r.left)])
                    return false;
        return true;
    }
    bool acceptTile(int t) override
    {
        acceptedTiles.push_back(t);
        const IRect r = tileRect(t);
        return src_[std::size_t(r.top * w_ + r.left)] == 1;
    }
    void prepareTile(int) override {}

    std::vector<IPoint> tested;
    std::vector<int> acceptedTiles;

private:
    IRect tileRect(int t) const
    {
        const int x = (t % tilesX_) * 64;
        const int y = (t / tilesX_) * 64;
        return {x, y, std::min(x + 64, w_), std::min(y + 64, h_)};
    }
    int w_, h_, tilesX_;
    std::vector<std::uint8_t> src_;
    bool solids_;
};

std::vector<std::uint8_t> waveStateSamples(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), unsigned(c.width()));
    return v;
}

// The expected result: 4-connected flood fill of value-1 samples inside run.
std::vector<std::uint8_t> floodFill(const std::vector<std::uint8_t>& src, int w, int h,
                                    IPoint seed, const IRect& run)
{
    std::vector<std::uint8_t> out(src.size(), kUnvisited);
    std::deque<IPoint> q;
    auto push = [&](int x, int y) {
        const std::size_t i = std::size_t(y * w + x);
        if (run.contains(x, y) && out[i] == kUnvisited && src[i] == 1) {
            out[i] = kAccepted;
            q.push_back({x, y});
        }
    };
    push(seed.x, seed.y);
    while (!q.empty()) {
        const IPoint p = q.front();
        q.pop_front();
        push(p.x, p.y - 1);
        push(p.x - 1, p.y);
        push(p.x + 1, p.y);
        push(p.x, p.y + 1);
    }
    (void)h;
    return out;
}

} // namespace

TEST(SeedWave, MatchesFloodFillOnRandomBlobsAndLeavesNoRefusedSample)
{
    // Random blobs with some solid tiles of either kind, with and without the shortcut.
    const int w = 230, h = 170;
    std::mt19937 rng(7);
    std::vector<std::uint8_t> src(std::size_t(w * h));
    for (auto& s : src)
        s = rng() % 100 < 62 ? 1 : 0;
    for (int y = 64; y < 128; ++y)
        for (int x = 64; x < 192; ++x)
            src[std::size_t(y * w + x)] = x < 128 ? 1 : 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 192; x < w; ++x)
            src[std::size_t(y * w + x)] = 1;
    for (bool solids : {false, true}) {
        for (const IRect run : {IRect{}, IRect{13, 7, 201, 160}}) {
            DataChannel state({w, h}, kTypeUInt8);
            SourceWave wave(state, src, solids);
            const IPoint seed{100, 100};
            wave.propagate(seed, 0, run);
            const IRect r = run.isEmpty() ? state.rect() : run;
            const auto expected = floodFill(src, w, h, seed, r);
            EXPECT_EQ(waveStateSamples(state), expected) << "solids " << solids;
            for (const IPoint& p : wave.tested)
                EXPECT_TRUE(r.contains(p.x, p.y)) << p.x << "," << p.y;
        }
    }
}

TEST(SeedWave, WallsHoldAndSeedOnDecidedSampleGrowsNothing)
{
    DataChannel state({150, 100}, kTypeUInt8);
    const std::uint8_t wall = 7;
    state.fillRect({70, 0, 71, 100}, &wall);
    SourceWave wave(state, std::vector<std::uint8_t>(150 * 100, 1), false);
    wave.propagate({10, 10}, 0, {});
    EXPECT_EQ(wave.filledBounds, (IRect{0, 0, 70, 100}));
    const auto v = waveStateSamples(state);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(v[std::size_t(y * 150 + x)], x < 70 ? kAccepted : x == 70 ? wall : kUnvisited);

    // The seed is already accepted: queued, not tested, nothing grows.
    SourceWave none(state, std::vector<std::uint8_t>(150 * 100, 1), false);
    none.propagate({10, 10}, 0, {});
    EXPECT_TRUE(none.tested.empty());
    EXPECT_EQ(none.filledBounds, (IRect{10, 10, 11, 11}));
}

TEST(SeedWave, LimitOfOneMakesOneStep)
{
    DataChannel state({128, 64}, kTypeUInt8);
    SourceWave wave(state, std::vector<std::uint8_t>(128 * 64, 1), false);
    wave.propagate({20, 20}, 1, {});
    const auto v = waveStateSamples(state);
    int accepted = 0;
    for (auto s : v)
        accepted += s == kAccepted;
    EXPECT_EQ(accepted, 5); // the seed and its four neighbours
    EXPECT_EQ(wave.filledBounds, (IRect{19, 19, 22, 22}));

    // At the tile edge the step pushes a point across; that tile only tests it.
    DataChannel edge({128, 64}, kTypeUInt8);
    SourceWave atEdge(edge, std::vector<std::uint8_t>(128 * 64, 1), false);
    atEdge.propagate({63, 20}, 1, {});
    EXPECT_EQ(atEdge.filledBounds, (IRect{62, 19, 65, 22}));
}

TEST(SeedWave, RefusedSolidTileEndsUnvisited)
{
    // Tile 1 (x 64..127) is uniform 0 and refused as a whole.
    const int w = 192, h = 64;
    std::vector<std::uint8_t> src(std::size_t(w * h), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 64; x < 128; ++x)
            src[std::size_t(y * w + x)] = 0;
    DataChannel state({w, h}, kTypeUInt8);
    SourceWave wave(state, src, true);
    wave.propagate({5, 5}, 0, {});
    EXPECT_EQ(wave.acceptedTiles, (std::vector<int>{0, 1}));
    std::uint8_t v = 9;
    ASSERT_TRUE(state.isTileUniform(1));
    state.getTileValue(1, &v);
    EXPECT_EQ(v, kUnvisited);
    ASSERT_TRUE(state.isTileUniform(0));
    state.getTileValue(0, &v);
    EXPECT_EQ(v, kAccepted);
    EXPECT_EQ(wave.filledBounds, (IRect{0, 0, 64, 64}));
}

TEST(SeedWave, TileValueReplacerChangesOnlyInsideItsRectangle)
{
    DataChannel c({100, 70}, kTypeUInt8);
    const std::uint8_t two = 2;
    c.fillRect(c.rect(), &two);
    TileValueReplacer(c, 2, 0, {10, 0, 100, 70});
    const auto v = waveStateSamples(c);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(v[std::size_t(y * 100 + x)], x < 10 ? 2 : 0);
}

TEST(SeedWave, SolidTileHoldingAnEarlierRegionIsTakenWhole)
{
    // A later stroke: tile 1 already holds a few accepted samples, so its
    // state is not uniform, yet its source is solid and joins as a whole;
    // the wave must cross it into tile 2 as well.
    const int w = 192, h = 64;
    DataChannel state({w, h}, kTypeUInt8);
    const std::uint8_t earlier = kAccepted;
    state.fillRect({100, 20, 104, 24}, &earlier);
    SourceWave wave(state, std::vector<std::uint8_t>(std::size_t(w * h), 1), true);
    wave.propagate({5, 5}, 0, {});
    const auto v = waveStateSamples(state);
    EXPECT_EQ(std::count(v.begin(), v.end(), kAccepted), w * h);
    EXPECT_EQ(wave.filledBounds, (IRect{0, 0, w, h}));
}
