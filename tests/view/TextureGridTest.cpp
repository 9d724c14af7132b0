// The tiled texture cache: tile layout and corners, uploads and the frame
// budget, scrolling and recycling, invalidation by pyramid updates, and the
// sharing of display records between grids.
#include "view/TextureGrid.h"
#include "ViewFixture.h"
#include "storage/DataPyramid.h"
#include "storage/Region.h"
#include "view/Texture.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

// A shown widget whose device stays acquired for the test's uploads.
struct GridDevice {
    Test::ViewFixture f{8, 8};
    GridDevice() { EXPECT_TRUE(f.widget->AcquireDevice()); }
    ~GridDevice()
    {
        f.context()->ReleaseResources(false);
        f.widget->ReleaseDevice();
    }
};

std::unique_ptr<DataPyramid> rgbaPyramid(int w, int h, std::uint32_t bgra = 0xFF204060u)
{
    const PixelFormat f({kChRed, kChGreen, kChBlue, kChAlpha}, kTypeUInt8);
    auto p = std::make_unique<DataPyramid>(f, ISize{w, h}, ProfileRef());
    const std::uint8_t px[4] = {std::uint8_t(bgra >> 16), std::uint8_t(bgra >> 8), std::uint8_t(bgra),
                                std::uint8_t(bgra >> 24)};
    p->fill(Region(IRect(0, 0, w, h)), px, f);
    p->flushUpdates();
    return p;
}

IRect allTiles(const DataPyramid& p, int level = 0)
{
    const int n = cTextureGrid::kTileSize;
    return IRect(0, 0, (p.level(level).width() + n - 1) / n, (p.level(level).height() + n - 1) / n);
}

// Attach and one paint's update at zoom 1.
int paint(cTextureGrid& g, DataPyramid& p, const IRect& tiles, int level = 0, int minFilter = 1,
          int magFilter = 1, const Detail::Matrix3x3& toView = Detail::Matrix3x3())
{
    EXPECT_TRUE(g.Attach(&p, 0x1C, CMM::cProfile::ptr_t()));
    return g.Update(tiles, level, DPoint{1, 1}, toView, minFilter, magFilter, true);
}

int validNodes(const cTextureGrid& g)
{
    int n = 0;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Columns(); ++c)
            n += (g.Node(c, r).flags & cTextureGrid::sNodeInfo::Valid) ? 1 : 0;
    return n;
}

// The grid drops the tiles p's updates touch.
void follow(cTextureGrid& g, DataPyramid& p)
{
    QObject::connect(&p, &DataPyramid::Updated,
                     [&g](int transaction, const Region&) { g.InvalidateUpdated(transaction); });
}

// rect of p filled with one RGBA colour, and the update sent.
void fillAndFlush(DataPyramid& p, const IRect& rect)
{
    const std::uint8_t px[4] = {1, 2, 3, 4};
    p.fill(Region(rect), px, PixelFormat({kChRed, kChGreen, kChBlue, kChAlpha}, kTypeUInt8));
    p.flushUpdates();
}

std::set<cTexture*> textures(const cTextureGrid& g)
{
    std::set<cTexture*> s;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Columns(); ++c)
            s.insert(g.Node(c, r).texture);
    return s;
}

} // namespace

TEST(TextureGrid, LevelShownWholeGivesEdgeTilesAndCorners)
{
    GridDevice d;
    auto p = rgbaPyramid(300, 200, 0xFF102030u);
    cTextureGrid g;
    // Zoom one half, shifted by (10, 20).
    const Detail::Matrix3x3 m(0.5, 0, 0, 0, 0.5, 0, 10, 20, 1);
    EXPECT_EQ(paint(g, *p, IRect(0, 0, 3, 2), 0, 1, 1, m), 0);
    ASSERT_EQ(g.Columns(), 3);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_TRUE(g.IsValid());
    EXPECT_TRUE(g.IsDirectDisplay());
    EXPECT_EQ(g.GetTextureFormat(), TF_A8R8G8B8);
    EXPECT_EQ(validNodes(g), 6);
    const auto& edge = g.Node(2, 1);
    EXPECT_EQ(edge.tileWidth, 44);
    EXPECT_EQ(edge.tileHeight, 72);
    EXPECT_EQ(g.Node(0, 0).tileWidth, 128);
    EXPECT_EQ(edge.texture->Width(), 128);
    EXPECT_EQ(edge.texture->Height(), 128);
    const float want[4][2] = {{138, 84}, {160, 84}, {160, 120}, {138, 120}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edge.corners[i][0], want[i][0]) << i;
        EXPECT_EQ(edge.corners[i][1], want[i][1]) << i;
    }
    EXPECT_EQ(edge.viewRect, IRect(138, 84, 160, 120));
    // A uniform tile at the edge still shares the uniform texture.
    EXPECT_EQ(edge.texture->Uniform(), 1) << g.Node(0, 0).texture->Uniform();

    Region undrawn;
    g.AddUndrawnArea(undrawn, IRect(0, 0, 1000, 1000));
    EXPECT_EQ(undrawn.boundingRect(), IRect(10, 20, 160, 120));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            g.Node(c, r).flags |= cTextureGrid::sNodeInfo::Drawn;
    g.Node(1, 1).flags &= ~cTextureGrid::sNodeInfo::Drawn;
    Region rest;
    g.AddUndrawnArea(rest, IRect(0, 0, 100, 100));
    EXPECT_EQ(rest.boundingRect(), IRect(74, 84, 100, 100));
}

// Corners on half pixels round away from zero; a tile row one texel high
// that maps onto one view row still gets a view rectangle one pixel high.
TEST(TextureGrid, CornersRoundHalvesAwayAndThinTilesKeepOnePixel)
{
    GridDevice d;
    auto p = rgbaPyramid(300, 129);
    cTextureGrid g;
    // Zoom one quarter, shifted by (10.5, 0.5).
    const Detail::Matrix3x3 m(0.25, 0, 0, 0, 0.25, 0, 10.5, 0.5, 1);
    paint(g, *p, IRect(0, 0, 3, 2), 0, 1, 1, m);
    ASSERT_EQ(g.Columns(), 3);
    ASSERT_EQ(g.Rows(), 2);
    const struct {
        int column, row;
        float corners[4][2];
        IRect view;
    } cases[] = {
        // 0..128 maps to 10.5..42.5 across and 0.5..32.5 down.
        {0, 0, {{11, 1}, {43, 1}, {43, 33}, {11, 33}}, IRect(11, 1, 43, 33)},
        // Texels 256..300 x 128..129: 74.5..85.5 across, 32.5..32.75 down.
        {2, 1, {{75, 33}, {86, 33}, {86, 33}, {75, 33}}, IRect(75, 33, 86, 34)},
    };
    for (const auto& c : cases) {
        const auto& n = g.Node(c.column, c.row);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(n.corners[i][0], c.corners[i][0]) << c.column << " " << i;
            EXPECT_EQ(n.corners[i][1], c.corners[i][1]) << c.column << " " << i;
        }
        EXPECT_EQ(n.viewRect, c.view) << c.column;
    }
}

TEST(TextureGrid, OneColumnScrollUploadsOnlyTheNewColumnFromTheSideMovedToward)
{
    GridDevice d;
    auto p = rgbaPyramid(1024, 384);
    cTextureGrid g;
    paint(g, *p, IRect(0, 0, 4, 3));
    const cTexture* kept = g.Node(1, 1).texture;
    const std::set<cTexture*> before = textures(g);

    g.setBudget(1);
    g.setClock([] { return std::int64_t(0); });
    // Scrolled right by one column: columns 1..3 keep their content.
    EXPECT_EQ(g.Update(IRect(1, 0, 5, 3), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 2);
    EXPECT_EQ(g.Node(0, 1).texture, kept);
    EXPECT_EQ(textures(g), before); // the left column's textures were recycled
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(g.Node(c, r).flags & cTextureGrid::sNodeInfo::Valid) << c << "," << r;
    // The new column fills from the middle row out.
    EXPECT_TRUE(g.Node(3, 1).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_FALSE(g.Node(3, 0).flags & cTextureGrid::sNodeInfo::Valid);
    ASSERT_EQ(g.Queue().size(), 2u);
    EXPECT_EQ(g.Queue()[0].tile, IRect(512, 0, 640, 128));
    EXPECT_EQ(g.Update(IRect(1, 0, 5, 3), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 1);
    EXPECT_EQ(g.Update(IRect(1, 0, 5, 3), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 0);
    EXPECT_EQ(validNodes(g), 12);

    // Scrolled back left: the queue starts at the first column.
    g.setBudget(1);
    g.Update(IRect(0, 0, 4, 3), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
    ASSERT_FALSE(g.Queue().empty());
    EXPECT_EQ(g.Queue()[0].tile.left, 0);

    // Two new columns on the right: the far one, where the view is heading, comes first.
    g.setBudget(1);
    g.Update(IRect(2, 0, 6, 3), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
    EXPECT_TRUE(g.Node(3, 1).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_FALSE(g.Node(2, 1).flags & cTextureGrid::sNodeInfo::Valid);
}

TEST(TextureGrid, FilterChangeUploadsNothingAndLevelChangeRecycles)
{
    GridDevice d;
    auto p = rgbaPyramid(512, 256);
    cTextureGrid g;
    paint(g, *p, IRect(0, 0, 4, 2));
    const std::set<cTexture*> before = textures(g);
    EXPECT_EQ(g.Update(IRect(0, 0, 4, 2), 0, DPoint{1, 1}, Detail::Matrix3x3(), 2, 2, true), 0);
    EXPECT_EQ(validNodes(g), 8);
    EXPECT_EQ(g.Node(0, 0).texture->MinFilter(), 2);
    EXPECT_EQ(g.Node(0, 0).texture->MagFilter(), 2);

    // Level 1 needs 2 x 1 tiles: the first two textures are offered again.
    const cTexture* first = g.Node(0, 0).texture;
    g.Update(IRect(0, 0, 2, 1), 1, DPoint{1, 1}, Detail::Matrix3x3(), 2, 2, true);
    EXPECT_EQ(g.Columns(), 2);
    EXPECT_EQ(g.Node(0, 0).texture, first);
    EXPECT_EQ(g.Pending(), 0);
    EXPECT_EQ(g.Node(1, 0).tileWidth, 128);
    EXPECT_EQ(g.LevelRect(), IRect(0, 0, 256, 128));
    for (cTexture* t : textures(g))
        EXPECT_TRUE(before.count(t));

    // New filters together with a scroll still lay the new range out.
    paint(g, *p, IRect(0, 0, 2, 2));
    EXPECT_EQ(g.Update(IRect(1, 0, 3, 2), 0, DPoint{1, 1}, Detail::Matrix3x3(), 0, 0, true), 0);
    EXPECT_EQ(g.TileRange(), IRect(1, 0, 3, 2));
    EXPECT_EQ(validNodes(g), 4);
    EXPECT_EQ(g.Node(1, 0).viewRect, IRect(256, 0, 384, 128));
}

TEST(TextureGrid, BudgetRule)
{
    const struct {
        int budget, n;
        std::int64_t ms;
        int want;
    } cases[] = {
        {40, 45, 99, 40}, // rate 15: below half, kept
        {40, 40, 44, 35}, // rate 30: halfway
        {40, 90, 33, 90}, // rate 90: taken
        {40, 20, 33, 30}, // rate 20: exactly half, halfway
        {40, 40, 0, 40},  // nothing measured
        {4, 1, 1000, 5},  // rates are clamped to 5..500
        {400, 400, 1, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cTextureGrid::adjustedBudget(c.budget, c.n, c.ms), c.want)
            << c.budget << " " << c.n << " " << c.ms;
}

TEST(TextureGrid, SlowFirstUploadSetsTheBudgetThenUploadsSpreadOverFrames)
{
    GridDevice d;
    auto p = rgbaPyramid(2560, 1280); // 20 x 10 tiles
    cTextureGrid g;
    std::int64_t now = 0;
    // 66 ms for the first 100 tiles.
    g.setClock([&] { return std::exchange(now, now + 66); });
    EXPECT_EQ(paint(g, *p, IRect(0, 0, 10, 10)), 0);
    EXPECT_EQ(g.Budget(), 50);

    // A jump to the other half goes by the budget, nearest the centre first.
    g.setClock([] { return std::int64_t(0); });
    EXPECT_EQ(paint(g, *p, IRect(10, 0, 20, 10)), 50);
    EXPECT_TRUE(g.Node(5, 5).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_FALSE(g.Node(0, 0).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_EQ(paint(g, *p, IRect(10, 0, 20, 10)), 0);
    EXPECT_EQ(validNodes(g), 100);
    EXPECT_EQ(g.Budget(), 50);
}

TEST(TextureGrid, PixelUpdateInvalidatesOneTile)
{
    GridDevice d;
    auto p = rgbaPyramid(300, 200);
    cTextureGrid g;
    follow(g, *p);
    paint(g, *p, allTiles(*p));
    ASSERT_EQ(validNodes(g), 6);
    fillAndFlush(*p, IRect(130, 10, 131, 11));
    EXPECT_EQ(g.Pending(), 1);
    EXPECT_FALSE(g.Node(1, 0).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_EQ(validNodes(g), 5);
    EXPECT_EQ(paint(g, *p, allTiles(*p)), 0);
    EXPECT_EQ(validNodes(g), 6);

    g.ReleaseTextures();
    EXPECT_FALSE(g.HasTextures());
    EXPECT_EQ(g.Pending(), 6);
    EXPECT_EQ(paint(g, *p, allTiles(*p)), 0);
    EXPECT_TRUE(g.HasTextures());
}

// An update spanning tiles invalidates each tile it overlaps (128-pixel
// tiles of a 300 x 200 image: columns 0..127, 128..255, 256..299).
TEST(TextureGrid, UpdateInvalidatesTheTilesItSpans)
{
    const struct {
        IRect rect;
        std::set<std::pair<int, int>> tiles; // column, row
    } cases[] = {{IRect(10, 100, 11, 150), {{0, 0}, {0, 1}}},
                 {IRect(120, 5, 260, 6), {{0, 0}, {1, 0}, {2, 0}}},
                 {IRect(127, 127, 129, 129), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                 {IRect(256, 128, 300, 200), {{2, 1}}}};
    GridDevice d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.left * 1000 + c.rect.top);
        auto p = rgbaPyramid(300, 200);
        cTextureGrid g;
        follow(g, *p);
        paint(g, *p, allTiles(*p));
        ASSERT_EQ(validNodes(g), 6);
        fillAndFlush(*p, c.rect);
        std::set<std::pair<int, int>> invalid;
        for (int r = 0; r < g.Rows(); ++r)
            for (int col = 0; col < g.Columns(); ++col)
                if (!(g.Node(col, r).flags & cTextureGrid::sNodeInfo::Valid))
                    invalid.insert({col, r});
        EXPECT_EQ(invalid, c.tiles);
        EXPECT_EQ(g.Pending(), int(c.tiles.size()));
    }
}

TEST(TextureGrid, UpdateAtAReducedLevelInvalidatesEveryTileItTouches)
{
    GridDevice d;
    // 257 columns halve to 129: level column 128, alone in the second tile,
    // holds image column 256.
    auto p = rgbaPyramid(257, 100);
    cTextureGrid g;
    follow(g, *p);
    paint(g, *p, allTiles(*p, 1), 1);
    ASSERT_EQ(g.Columns(), 2);
    ASSERT_EQ(validNodes(g), 2);
    fillAndFlush(*p, IRect(250, 10, 257, 11));
    EXPECT_EQ(g.Pending(), 2);
    EXPECT_FALSE(g.Node(0, 0).flags & cTextureGrid::sNodeInfo::Valid);
    EXPECT_FALSE(g.Node(1, 0).flags & cTextureGrid::sNodeInfo::Valid);
}

TEST(TextureGrid, GridsShareOneRecordPerPyramidAndChannelSet)
{
    auto& entries = cTextureGrid::cacheEntries();
    const std::size_t base = entries.size();
    auto p = rgbaPyramid(100, 100);
    {
        cTextureGrid first;
        ASSERT_TRUE(first.Attach(p.get(), 0x1C, CMM::cProfile::ptr_t()));
        {
            cTextureGrid second;
            ASSERT_TRUE(second.Attach(p.get(), 0x1C, CMM::cProfile::ptr_t()));
            EXPECT_EQ(first.Entry(), second.Entry());
            EXPECT_EQ(entries.size(), base + 1);
            // One single-channel record serves any single channel, set up again for it.
            cTextureGrid red, green;
            ASSERT_TRUE(red.Attach(p.get(), 0x4, CMM::cProfile::ptr_t()));
            EXPECT_EQ(entries.size(), base + 2);
            ASSERT_TRUE(green.Attach(p.get(), 0x8, CMM::cProfile::ptr_t()));
            EXPECT_EQ(red.Entry(), green.Entry());
            EXPECT_EQ(green.Entry()->channelSet, 0x8u);
            EXPECT_EQ(green.GetTextureFormat(), TF_A8L8);
            // So is one already at the record's transaction that asks for another channel.
            green.InvalidateAll(green.Entry()->transaction);
            ASSERT_TRUE(green.Attach(p.get(), 0x10, CMM::cProfile::ptr_t()));
            EXPECT_EQ(red.Entry(), green.Entry());
            EXPECT_EQ(green.Entry()->channelSet, 0x10u);
        }
        EXPECT_EQ(entries.size(), base + 1);
        EXPECT_TRUE(first.IsValid());
    }
    EXPECT_EQ(entries.size(), base);
}

TEST(TextureGrid, FailedLocksStayPendingAndUnshowableSourcesUploadTransparentTiles)
{
    GridDevice d;
    auto p = rgbaPyramid(256, 128);
    cTextureGrid g;
    ASSERT_TRUE(g.Attach(p.get(), 0x1C, CMM::cProfile::ptr_t()));
    // Every scratch buffer taken: uniform-tested locks cannot get memory.
    std::vector<std::uint8_t*> taken;
    while (std::uint8_t* b = TextureHeap::allocate(1))
        taken.push_back(b);
    EXPECT_EQ(g.Update(IRect(0, 0, 2, 1), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 2);
    EXPECT_EQ(validNodes(g), 0);
    for (std::uint8_t* b : taken)
        TextureHeap::release(b);
    EXPECT_EQ(g.Update(IRect(0, 0, 2, 1), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 0);
    EXPECT_EQ(validNodes(g), 2);

    // Gray and red together have no texture layout.
    const PixelFormat mixed({kChGray, kChRed}, kTypeUInt8);
    DataPyramid odd(mixed, ISize{100, 100}, ProfileRef());
    cTextureGrid none;
    EXPECT_FALSE(none.Attach(&odd, 0x6, CMM::cProfile::ptr_t()));
    EXPECT_EQ(none.GetTextureFormat(), TF_None);
    EXPECT_EQ(none.Update(IRect(0, 0, 1, 1), 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true), 0);
    ASSERT_EQ(validNodes(none), 1);
    EXPECT_EQ(none.Node(0, 0).texture->Format(), TF_L8);
    EXPECT_EQ(none.Node(0, 0).texture->Uniform(), -2); // transparent
}

// The texels past a uniform edge tile's content repeat its first texel
// whatever the scratch memory held before, so the tile still tests uniform.
TEST(TextureGrid, UniformEdgeTileTestsUniformOverStaleScratchMemory)
{
    GridDevice d;
    struct Case {
        int w, h;
        IRect tile;
    } cases[] = {{300, 200, IRect(2, 1, 3, 2)}, {100, 128, IRect(0, 0, 1, 1)}, {128, 60, IRect(0, 0, 1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 1000 + c.h);
        std::uint8_t* scratch = TextureHeap::allocate(std::uint64_t(4) * 128 * 128);
        ASSERT_NE(scratch, nullptr);
        std::memset(scratch, 0x5A, std::size_t(4) * 128 * 128);
        TextureHeap::release(scratch);
        auto p = rgbaPyramid(c.w, c.h, 0xFF102030u);
        cTextureGrid g;
        EXPECT_EQ(paint(g, *p, c.tile), 0);
        ASSERT_EQ(validNodes(g), 1);
        EXPECT_EQ(g.Node(0, 0).texture->Uniform(), 1);
    }
}
