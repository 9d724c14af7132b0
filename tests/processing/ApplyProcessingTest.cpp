// The three-argument driver: clipping, piece splitting, the constant-check
// results, fill outside, type checks, progress and cancellation.

#include "ChannelHelpers.h"

#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// 8-bit dst = s1 + s2 (mod 256); records what the driver asks.
class Recorder : public BaseDataProcessing {
public:
    // The types are given destination first, then source 1 and source 2. Unless told otherwise the
    // operation is 8-bit throughout, which is what process3 reads and writes.
    explicit Recorder(int t0 = -1, int t1 = -1, int t2 = -1) : types_{t0, t1, t2} {}
    int getArgType(int i) const override { return i >= 0 && i < 3 ? types_[i] : 0; }
    bool hasShortcut() const override { return shortcut; }
    // A non-null pointer means that source is uniform over the piece. The question is logged
    // before the answer is chosen, so checks also counts the calls that get a fixed answer;
    // without one the base class decides.
    int checkConstant3(const void* u1, const void* u2) override
    {
        checks.push_back({u1 != nullptr, u2 != nullptr});
        return fixedCheck == kNoFixed ? BaseDataProcessing::checkConstant3(u1, u2) : fixedCheck;
    }
    // Rows lie 64 elements apart whatever the width. A whole tile arrives as one row of 4096,
    // which the inner loop walks straight through, while an edge block steps by 64 per row. Adding
    // before the cast gives the wrap: 200 + 100 is stored as 44.
    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int tile) override
    {
        sizes.push_back(size);
        tiles.push_back(tile);
        auto* d = static_cast<std::uint8_t*>(dst);
        auto* a = static_cast<const std::uint8_t*>(s1);
        auto* b = static_cast<const std::uint8_t*>(s2);
        for (int r = 0; r < size.height; ++r)
            for (int c = 0; c < size.width; ++c)
                d[r * 64 + c] = std::uint8_t(a[r * 64 + c] + b[r * 64 + c]);
    }

    // A marker outside the results used here, meaning "let the base class answer".
    static constexpr int kNoFixed = 1000;
    int fixedCheck = kNoFixed;
    // When true, the driver asks checkConstant3 for a piece even if no source is uniform there.
    bool shortcut = false;
    std::vector<ISize> sizes;
    std::vector<int> tiles;
    std::vector<std::pair<bool, bool>> checks;

private:
    int types_[3];
};

} // namespace

TEST(ApplyProcessing, WholeTilesGoAsOneRowAndEdgesAsBlocks)
{
    DataChannel dst({100, 70}, -1), s1({100, 70}, -1), s2({100, 70}, -1);
    fillAll(s1, pattern);
    fillAll(s2, [](int x, int y) { return (x + y) % 50; });
    Recorder op;
    applyProcessing(op, dstArg(dst, {0, 0, 100, 70}), {&s1, 0, 0}, {&s2, 0, 0});
    ASSERT_EQ(op.sizes.size(), 4u);
    EXPECT_EQ(op.sizes[0], (ISize{4096, 1}));
    // The region is 100 x 70, so the right tiles are 100 − 64 = 36 wide and the lower ones 70 − 64
    // = 6 high.
    EXPECT_EQ(op.sizes[1], (ISize{36, 64}));
    // A piece 64 wide has no gaps between its rows, so 64 x 6 is passed as one row of 384.
    EXPECT_EQ(op.sizes[2], (ISize{384, 1}));
    EXPECT_EQ(op.sizes[3], (ISize{36, 6}));
    EXPECT_EQ(op.tiles, (std::vector<int>{0, 1, 2, 3}));
    // Neither source is uniform in any tile and shortcut is off, so there was nothing to ask.
    EXPECT_TRUE(op.checks.empty());
    for (int y : {0, 63, 64, 69})
        for (int x : {0, 63, 64, 99})
            EXPECT_EQ(elementAt(dst, x, y), std::uint8_t(pattern(x, y) + (x + y) % 50)) << x << "," << y;
}

TEST(ApplyProcessing, SourceOffsetSplitsEveryBlockAtItsTileEdges)
{
    // Pieces of one block: cut where source 1's tiles end.
    const IRect bounds{10, 0, 256, 128};
    // The bounds seen from each source: source 1 sits 10 columns to the right, so its own columns
    // are the destination's less 10. The array d holds the same shifts.
    const IRect srcRects[] = {bounds.translated(-10, 0), bounds};
    const IPoint d[] = {{-10, 0}, {0, 0}};
    IRect pieces[DataStorage::Detail::kMaxPieces];
    int n = 0;
    // Source 1's column 64 falls on destination column 74, inside the block 64..127, and cuts it
    // there. Source 2 is on the grid and adds no cut.
    DataStorage::Detail::splitRectByTiles({64, 0, 128, 64}, pieces, n, bounds, srcRects, d, 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pieces[0], (IRect{64, 0, 74, 64}));
    EXPECT_EQ(pieces[1], (IRect{74, 0, 128, 64}));

    // Through the driver: values read across the cut, nothing left of x = 10.
    DataChannel dst({256, 128}, -1), s1({256, 128}, -1), s2({256, 128}, -1);
    fillAll(s1, pattern);
    fillAll(s2, [](int x, int) { return x % 3; });
    Recorder op;
    applyProcessing(op, dstArg(dst, {0, 0, 256, 128}), {&s1, 10, 0}, {&s2, 0, 0});
    // A piece never spans more than one tile.
    for (const ISize& s : op.sizes)
        EXPECT_LE(s.width * s.height, 4096);
    for (int y : {0, 64, 127})
        for (int x : {0, 9, 10, 73, 74, 75, 138, 255}) {
            // Left of column 10 source 1 has no data, so the clipped call leaves the initial zero.
            const double expected = x < 10 ? 0 : std::uint8_t(pattern(x - 10, y) + x % 3);
            EXPECT_EQ(elementAt(dst, x, y), expected) << x << "," << y;
        }
}

TEST(ApplyProcessing, SplitGridForSeveralSourcesIsRowByRow)
{
    const IRect bounds{0, 0, 512, 512};
    IRect srcRects[5];
    IPoint d[5];
    // Source j is placed at (j + 1, j + 1), so no two sources share a tile edge and each adds one
    // cut in both directions.
    for (int j = 0; j < 5; ++j) {
        d[j] = {-(j + 1), -(j + 1)};
        srcRects[j] = bounds.translated(d[j].x, d[j].y);
    }
    for (int sources : {3, 5}) {
        IRect pieces[DataStorage::Detail::kMaxPieces];
        int n = 0;
        DataStorage::Detail::splitRectByTiles({128, 128, 192, 192}, pieces, n, bounds, srcRects, d, sources);
        // Three sources give 4 x 4 = 16 pieces and five give 36, which the kMaxPieces array has to
        // hold.
        ASSERT_EQ(n, (sources + 1) * (sources + 1));
        // Source j's tiles start at 64i + j in destination coordinates.
        std::vector<int> cuts{128};
        for (int k = 1; k <= sources; ++k)
            cuts.push_back(128 + k);
        cuts.push_back(192);
        int i = 0;
        // Columns run fastest, so piece i lies in row i / (sources + 1) of the grid.
        for (int r = 0; r <= sources; ++r)
            for (int c = 0; c <= sources; ++c, ++i)
                EXPECT_EQ(pieces[i], (IRect{cuts[c], cuts[r], cuts[c + 1], cuts[r + 1]})) << sources << " " << i;
    }
}

TEST(ApplyProcessing, ClippedRegionIsFilledOutsideOnlyWhenAsked)
{
    // Source 2 is 50 columns wide and so cuts the region to columns 0..49; the rest is the
    // outside.
    DataChannel dst({100, 70}, -2), s1({100, 70}, -1), s2({50, 70}, -1);
    fillAll(dst, [](int, int) { return 7; });
    fillAll(s1, pattern);
    Recorder op(-2, -1, -1);
    // The destination is 16-bit while this operation's process3 writes bytes, so the test takes a
    // source instead of computing.
    op.fixedCheck = 1; // take source 1
    applyProcessing(op, dstArg(dst, {0, 0, 100, 70}, true, 255), {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(elementAt(dst, 49, 3), pattern(49, 3) * 257);
    // The fill value is given in 8 bits and widened to the destination type: 255 becomes 65535.
    EXPECT_EQ(elementAt(dst, 50, 3), 65535);
    EXPECT_EQ(elementAt(dst, 99, 69), 65535);

    // The region inside every argument: nothing to fill.
    DataChannel dst2({100, 70}, -1);
    fillAll(dst2, [](int, int) { return 7; });
    Recorder keep;
    keep.fixedCheck = kCheckKeep;
    keep.shortcut = true;
    applyProcessing(keep, dstArg(dst2, {0, 0, 40, 40}, true, 255), {&s1, 0, 0}, {&s2, 0, 0});
    // This pixel is outside the region but inside the sources. Nothing was clipped, so the fill
    // flag has no effect on it.
    EXPECT_EQ(elementAt(dst2, 45, 45), 7);
    EXPECT_EQ(elementAt(dst2, 10, 10), 7);

    // The region wholly outside source 2: nothing written at all.
    applyProcessing(keep, dstArg(dst2, {60, 0, 100, 70}, true, 255), {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(elementAt(dst2, 70, 10), 7);
}

TEST(ApplyProcessing, UniformSourcesMakeASharedUniformTile)
{
    DataChannel dst({128, 64}, -1), s1({128, 64}, -1), s2({128, 64}, -1);
    const std::uint8_t v1 = 30, v2 = 12;
    s1.fillRect(s1.rect(), &v1);
    s2.fillRect(s2.rect(), &v2);
    // Starts from varied tiles, so a uniform result shows that the driver replaced them.
    fillAll(dst, pattern);
    Recorder op;
    applyProcessing(op, dstArg(dst, {0, 0, 128, 64}), {&s1, 0, 0}, {&s2, 0, 0});
    ASSERT_EQ(op.checks.size(), 2u);
    EXPECT_EQ(op.checks[0], (std::pair<bool, bool>{true, true}));
    // With both sources uniform, process3 runs on a single element per tile and that value fills
    // the tile.
    EXPECT_EQ(op.sizes, (std::vector<ISize>{{1, 1}, {1, 1}}));
    EXPECT_TRUE(dst.isTileUniform(0));
    EXPECT_EQ(dst.tileRecord(0), dst.tileRecord(1));
    DataChannel other({64, 64}, -1);
    const std::uint8_t sum = 42;
    other.fillTile(0, &sum);
    // 30 + 12 = 42, and a separate channel filled with 42 has the same record: uniform tiles of
    // equal type and value are shared across channels.
    EXPECT_EQ(dst.tileRecord(0), other.tileRecord(0));

    // A part of a tile is written element by element.
    DataChannel dst2({128, 64}, -1);
    applyProcessing(op, dstArg(dst2, {10, 10, 20, 20}), {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(elementAt(dst2, 10, 10), 42);
    EXPECT_EQ(elementAt(dst2, 19, 19), 42);
    // The right edge is exclusive, so column 20 is untouched.
    EXPECT_EQ(elementAt(dst2, 20, 19), 0);
}

TEST(ApplyProcessing, KeepLeavesTheDestination)
{
    DataChannel dst({100, 70}, -1), s1({100, 70}, -1), s2({100, 70}, -1);
    fillAll(dst, pattern);
    Recorder op;
    op.shortcut = true;
    op.fixedCheck = kCheckKeep;
    applyProcessing(op, dstArg(dst, {0, 0, 100, 70}), {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(op.checks.size(), 4u); // asked for every piece: shortcut
    // A kept piece never reaches process3.
    EXPECT_TRUE(op.sizes.empty());
    EXPECT_EQ(elementAt(dst, 99, 69), pattern(99, 69));
}

TEST(ApplyProcessing, TakeSharesConvertsOrLeavesInPlace)
{
    // Same type, whole tile, offset (64, 128): the tile is shared.
    DataChannel dst({256, 256}, -1), s1({192, 128}, -1), s2({256, 256}, -1);
    fillAll(s1, pattern);
    Recorder op;
    op.shortcut = true;
    op.fixedCheck = 1;
    applyProcessing(op, dstArg(dst, {0, 0, 256, 256}), {&s1, 64, 128}, {&s2, 0, 0});
    // Source 1 starts at tile column 1, row 2 of the destination, so its tile (0, 0) lands there;
    // in the same way (2, 1) lands at (3, 3).
    EXPECT_EQ(dst.tileRecord(dst.tileNumber(1, 2)), s1.tileRecord(s1.tileNumber(0, 0)));
    EXPECT_EQ(dst.tileRecord(dst.tileNumber(3, 3)), s1.tileRecord(s1.tileNumber(2, 1)));
    EXPECT_EQ(elementAt(dst, 70, 130), pattern(6, 2));
    // Outside source 1, and no fill was asked for.
    EXPECT_EQ(elementAt(dst, 0, 0), 0);

    // Different types: copied with conversion.
    DataChannel dst16({256, 256}, -2);
    Recorder op16(-2, -1, -1);
    op16.shortcut = true;
    op16.fixedCheck = 1;
    applyProcessing(op16, dstArg(dst16, {0, 0, 256, 256}), {&s1, 64, 128}, {&s2, 0, 0});
    // An 8-bit tile can't serve as a 16-bit one, so the values are converted into the
    // destination's own tile, times 257.
    EXPECT_NE(dst16.tileRecord(dst16.tileNumber(1, 2)), s1.tileRecord(0));
    EXPECT_EQ(elementAt(dst16, 70, 130), pattern(6, 2) * 257);

    // A uniform source tile fills the destination with its converted value.
    DataChannel u({256, 256}, -1);
    const std::uint8_t v = 255;
    u.fillRect(u.rect(), &v);
    applyProcessing(op16, dstArg(dst16, {0, 0, 64, 64}), {&u, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(elementAt(dst16, 5, 5), 65535);

    // In place: nothing changes.
    DataChannel self({100, 70}, -1);
    fillAll(self, pattern);
    // The tile to take is the destination's own tile at the same place, so the contents stay as
    // they were.
    applyProcessing(op, dstArg(self, {0, 0, 100, 70}), {&self, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(elementAt(self, 99, 69), pattern(99, 69));
    EXPECT_EQ(elementAt(self, 0, 0), pattern(0, 0));
}

TEST(ApplyProcessing, InPlaceProcessingReadsBeforeWriting)
{
    DataChannel a({100, 70}, -1), b({100, 70}, -1), copy({100, 70}, -1), s2({100, 70}, -1);
    fillAll(a, pattern);
    fillAll(b, pattern);
    fillAll(s2, [](int x, int) { return x % 5; });
    Recorder op;
    applyProcessing(op, dstArg(a, {0, 0, 100, 70}), {&a, 0, 0}, {&s2, 0, 0});
    // The reference run: b holds what a held at the start but is a separate channel, so any read
    // of an already overwritten element in the first call would show as a difference.
    applyProcessing(op, dstArg(copy, {0, 0, 100, 70}), {&b, 0, 0}, {&s2, 0, 0});
    for (int y = 0; y < 70; y += 13)
        for (int x = 0; x < 100; x += 9)
            EXPECT_EQ(elementAt(a, x, y), elementAt(copy, x, y));
}

TEST(ApplyProcessing, LaterPieceOfATileReadsWhatAnEarlierPieceWrote)
{
    // Source 1 is the destination itself 16 columns to the left; source 2,
    // whose tile edge falls on column 48, cuts the tile into two pieces.
    // The second piece reads columns 32..47, written by the first over a
    // tile that was uniform before.
    struct PickSecond : BaseDataProcessing {
        // One answer for all indices, since destination and sources are 8-bit.
        int getArgType(int) const override { return -1; }
        void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
        {
            auto* d = static_cast<std::uint8_t*>(dst);
            auto* a = static_cast<const std::uint8_t*>(s1);
            auto* b = static_cast<const std::uint8_t*>(s2);
            for (int r = 0; r < size.height; ++r)
                for (int c = 0; c < size.width; ++c)
                    d[r * 64 + c] = b[r * 64 + c] ? b[r * 64 + c] : a[r * 64 + c];
        }
    } op;
    // The destination starts as a uniform zero tile. The first write has to give it storage of its
    // own, and a source pointer still on the old tile would read zeros.
    DataChannel dst({64, 64}, -1), s2({80, 64}, -1);
    fillAll(s2, [](int x, int) { return x < 64 ? 7 : 0; });
    // Source 2 lies 16 columns to the left, so destination column 48 reads its column 64, the
    // first zero. There source 1 supplies destination column 32, which the first piece has just
    // set to 7. Stale reads would leave 0 in columns 48..63.
    applyProcessing(op, dstArg(dst, {16, 0, 64, 64}), {&dst, 16, 0}, {&s2, -16, 0});
    for (int y : {0, 33, 63})
        for (int x : {0, 15, 16, 47, 48, 63})
            EXPECT_EQ(elementAt(dst, x, y), x < 16 ? 0 : 7) << x << "," << y;
}

TEST(ApplyProcessing, TypeMismatchThrowsBeforeAnyWrite)
{
    DataChannel dst({64, 64}, -2), s1({64, 64}, -1), s2({64, 64}, -3);
    Recorder op(-1, -1, -1);
    // A plain try block, because the message is compared as well as the exception type.
    try {
        applyProcessing(op, dstArg(dst, {0, 0, 64, 64}), {&s1, 0, 0}, {&s2, 0, 0});
        FAIL() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Different type of argument0 ( DataChannel: -2, Function: -1 )");
    }
    // Now the destination and source 1 match, so the comparison gets as far as source 2.
    Recorder op2(-2, -1, -1);
    try {
        applyProcessing(op2, dstArg(dst, {0, 0, 64, 64}), {&s1, 0, 0}, {&s2, 0, 0});
        FAIL() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Different type of argument2 ( DataChannel: -3, Function: -1 )");
    }
    EXPECT_TRUE(op2.sizes.empty());
    // An empty region ends before the sources are looked at.
    DstArg empty;
    empty.channel = &dst;
    // op2 still disagrees with source 2's type, so the call would throw if the sources were
    // compared.
    EXPECT_NO_THROW(applyProcessing(op2, empty, {&s1, 0, 0}, {&s2, 0, 0}));
}

TEST(ApplyProcessing, ProgressCountsTilesAndCancelStops)
{
    DataChannel dst({200, 100}, -1), s1({200, 100}, -1), s2({200, 100}, -1);
    fillAll(s1, pattern);
    Recorder op;

    ProgressData whole(true);
    applyProcessing(op, dstArg(dst, {0, 0, 200, 100}), {&s1, 0, 0}, {&s2, 0, 0}, &whole);
    // A step is one destination tile: 200 x 100 covers 4 x 2 = 8 tiles, edge tiles included.
    EXPECT_EQ(whole.stepCount(), 8);
    EXPECT_EQ(whole.stepsDone(), 8);

    DataChannel dst2({200, 100}, -1);
    OrvikTest::CancelAfter cancel(1);
    // The recorder is reused, so the blocks of the full run are dropped before counting.
    op.sizes.clear();
    applyProcessing(op, dstArg(dst2, {0, 0, 200, 100}), {&s1, 0, 0}, {&s2, 0, 0}, &cancel);
    // The cancel takes effect between tiles: the first tile is finished and written, the second at
    // column 64 is never started.
    EXPECT_EQ(op.sizes.size(), 1u);
    EXPECT_EQ(elementAt(dst2, 0, 0), pattern(0, 0));
    EXPECT_EQ(elementAt(dst2, 64, 0), 0);

    // Cancelled before the call: not even the types are compared.
    Recorder wrong(-3, -3, -3);
    EXPECT_NO_THROW(applyProcessing(wrong, dstArg(dst2, {0, 0, 200, 100}), {&s1, 0, 0}, {&s2, 0, 0}, &cancel));
}

TEST(ApplyProcessing, FullWidthPiecesShorterThanATileKeepTheOtherRows)
{
    // A 64-wide piece of rows 10..19 of tile 0, by every path that writes.
    DataChannel s1({128, 128}, -1), s2({128, 128}, -1), uniform({128, 128}, -1);
    fillAll(s1, pattern);
    fillAll(s2, [](int x, int) { return x % 7; });
    const std::uint8_t nine = 9;
    uniform.fillRect(uniform.rect(), &nine);
    // The forced result, source 1 for that case, and a label for failures. The cases cover
    // computing, filling with one value, copying a varied tile and copying a uniform one.
    struct Case {
        int check;
        const DataChannel* first;
        const char* what;
    } cases[] = {
        {Recorder::kNoFixed, &s1, "process"},
        {kCheckFill, &uniform, "fill"},
        {1, &s1, "take"},
        {1, &uniform, "take uniform"},
    };
    for (const Case& c : cases) {
        DataChannel dst({128, 128}, -1);
        fillAll(dst, [](int, int) { return 200; });
        Recorder op;
        op.shortcut = c.check != Recorder::kNoFixed;
        op.fixedCheck = c.check;
        // The piece is as wide as a tile but 10 rows high. Treating it as a whole tile, by sharing
        // or filling, would wipe out the 200s in rows 0..9 and 20..63.
        applyProcessing(op, dstArg(dst, {0, 10, 64, 20}), {c.first, 0, 0}, {&s2, 0, 0});
        for (int y : {0, 9, 10, 19, 20, 63, 64})
            for (int x : {0, 63}) {
                const bool inside = y >= 10 && y < 20;
                double expected = 200;
                if (inside) {
                    const double a = elementAt(*c.first, x, y);
                    // Take yields source 1 alone. Fill computes one value at the piece's first
                    // element, where source 2 is 0 % 7 = 0, so the whole piece gets 9 + 0.
                    expected = c.check == 1 ? a : std::uint8_t(a + (c.check == kCheckFill ? 0 : x % 7));
                }
                EXPECT_EQ(elementAt(dst, x, y), expected) << c.what << " " << x << "," << y;
            }
    }
}

TEST(ApplyProcessing, RegionOneRowIntoTheNextTileRowAndOffsetInYOnly)
{
    DataChannel dst({100, 130}, -1), s1({100, 130}, -1), s2({100, 130}, -1);
    fillAll(s1, pattern);
    fillAll(s2, [](int x, int y) { return (x + 2 * y) % 9; });
    Recorder op;
    // Rows 0..64 end one row into the second tile row, so row 64 must be written and row 65 must
    // stay zero.
    applyProcessing(op, dstArg(dst, {0, 0, 100, 65}), {&s1, 0, 0}, {&s2, 0, 0});
    for (int x : {0, 63, 64, 99}) {
        EXPECT_EQ(elementAt(dst, x, 64), std::uint8_t(pattern(x, 64) + (x + 128) % 9)) << x;
        EXPECT_EQ(elementAt(dst, x, 65), 0) << x;
    }

    // Source 1 placed 10 rows down: destination row y reads its row y - 10.
    DataChannel shifted({100, 130}, -1);
    applyProcessing(op, dstArg(shifted, shifted.rect()), {&s1, 0, 10}, {&s2, 0, 0});
    // The rows sit on both sides of the destination's tile edge at 64 and of source 1's at 64 + 10
    // = 74, as well as the clip at row 10.
    for (int y : {0, 9, 10, 53, 54, 63, 64, 73, 74, 129})
        for (int x : {0, 50, 99}) {
            const double expected = y < 10 ? 0 : std::uint8_t(pattern(x, y - 10) + (x + 2 * y) % 9);
            EXPECT_EQ(elementAt(shifted, x, y), expected) << x << "," << y;
        }
}

TEST(ApplyProcessing, TakenTilesConvertEveryTypePair)
{
    // Worked values: 16-bit 1000 is 8-bit 4; 8-bit 51 is float 0.2.
    DataChannel u16({64, 64}, -2), u8({64, 64}, -1), varied({64, 64}, -1), other({64, 64}, -1);
    const std::uint16_t thousand = 1000;
    const std::uint8_t fiftyOne = 51;
    u16.fillRect(u16.rect(), &thousand);
    u8.fillRect(u8.rect(), &fiftyOne);
    // One pixel differs from the rest, so this tile isn't uniform and its elements are converted
    // one by one, unlike the uniform tile of 51.
    fillAll(varied, [](int x, int y) { return x == 5 && y == 6 ? 51 : 255; });

    DataChannel to8({64, 64}, -1);
    Recorder into8(-1, -2, -1);
    into8.shortcut = true;
    into8.fixedCheck = 1;
    applyProcessing(into8, dstArg(to8, to8.rect()), {&u16, 0, 0}, {&other, 0, 0});
    // 1000 / 257 = 3.89, rounded to 4.
    EXPECT_EQ(elementAt(to8, 7, 7), 4);

    Recorder intoFloat(-3, -1, -1);
    intoFloat.shortcut = true;
    intoFloat.fixedCheck = 1;
    for (const DataChannel* src : {&u8, &varied}) {
        DataChannel toFloat({64, 64}, -3);
        applyProcessing(intoFloat, dstArg(toFloat, toFloat.rect()), {src, 0, 0}, {&other, 0, 0});
        // Compared exactly, so the expected value uses the same product with the float 1/255;
        // dividing by 255 might differ in the last bit.
        EXPECT_EQ(float(elementAt(toFloat, 5, 6)), 51.0f * (1.0f / 255.0f));
        EXPECT_EQ(float(elementAt(toFloat, 5, 7)), src == &u8 ? 51.0f * (1.0f / 255.0f) : 1.0f);
    }
}

TEST(ApplyProcessing, TakingTheLastSourceSharesItsTile)
{
    DataChannel dst({128, 64}, -1), s1({128, 64}, -1), s2({128, 64}, -1);
    fillAll(s1, pattern);
    fillAll(s2, [](int x, int y) { return (x * 3 + y) % 250; });
    Recorder op;
    op.shortcut = true;
    // The result number is the source's position, so 2 takes source 2 and source 1 is ignored.
    op.fixedCheck = 2;
    applyProcessing(op, dstArg(dst, dst.rect()), {&s1, 0, 0}, {&s2, 0, 0});
    EXPECT_EQ(dst.tileRecord(0), s2.tileRecord(0));
    EXPECT_EQ(dst.tileRecord(1), s2.tileRecord(1));
    // 310 % 250 = 60, read from the second tile.
    EXPECT_EQ(elementAt(dst, 100, 10), (100 * 3 + 10) % 250);
}

TEST(ApplyProcessing, SourceCountsOutsideOneToFiveAreRefused)
{
    DataChannel dst({64, 64}, -1), s({64, 64}, -1);
    const SrcArg arg{&s, 0, 0};
    // Six entries, so the refused count of 6 still matches the array's real length.
    const SrcArg* six[] = {&arg, &arg, &arg, &arg, &arg, &arg};
    Recorder op;
    for (int count : {0, 6})
        EXPECT_THROW(DataStorage::Detail::applyProcessingN(op, dstArg(dst, dst.rect()), six, count, nullptr),
                     std::logic_error)
            << count;
}

// On the tile grid each tile's source tiles are pinned while the tile before
// computes and handed on: across rows, with a source at a tile offset, in
// place and with uniform source tiles, every tile reads its own sources and
// the constant check still sees the uniform ones.
TEST(ApplyProcessing, AlignedTilesTakeTheirOwnSourcesPinnedAhead)
{
    // Source 1 is 5 tiles wide and placed one tile to the left, so destination tile column t reads
    // its column t + 1.
    DataChannel dst({256, 192}, -1), before({256, 192}, -1), s1({320, 192}, -1);
    fillAll(dst, pattern);
    // Keeps the old values, because dst is both source 2 and the destination and is overwritten by
    // the call.
    fillAll(before, pattern);
    fillAll(s1, [](int x, int y) { return (x * 5 + y * 11) % 97; });
    const std::uint8_t v = 9;
    // With 5 tiles per row, tile 9 is column 4, row 1, and lands at destination column 3, row 1.
    for (int t : {1, 7, 9}) // under destination tiles (0, 0), (1, 1) and (3, 1), the last at a row's end
        s1.fillTile(t, &v);
    Recorder op;
    // No edge lies on a tile boundary, so the outer tiles are partial and pixels outside must keep
    // their values.
    const IRect r{5, 3, 250, 180};
    applyProcessing(op, dstArg(dst, r), {&s1, -64, 0}, {&dst, 0, 0});
    int uniformChecks = 0;
    for (const auto& c : op.checks)
        uniformChecks += c.first && !c.second;
    EXPECT_EQ(uniformChecks, 3);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const double old = elementAt(before, x, y);
            const double expected =
                r.contains(x, y) ? std::uint8_t(int(elementAt(s1, x + 64, y)) + int(old)) : old;
            ASSERT_EQ(elementAt(dst, x, y), expected) << x << "," << y;
        }
}
