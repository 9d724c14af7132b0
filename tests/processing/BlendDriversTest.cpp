// The one- and four-source drivers: pieces by source offset, taking a
// source, the outside fill and a cancel before the call.

#include "ChannelHelpers.h"

#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

// 8-bit destination = the sum of the 8-bit sources (mod 256); records the blocks.
class SumRecorder : public BaseDataProcessing {
public:
    // The destination type alone can vary; the sources are 8-bit, and so is what sum writes. Tests
    // with a 16-bit destination therefore set a fixed result and never compute.
    explicit SumRecorder(int dstType = -1) : dstType_(dstType) {}
    // Index 0 is the destination and 1 to 4 are the sources; other indices give 0.
    int getArgType(int i) const override { return i == 0 ? dstType_ : i >= 1 && i <= 4 ? -1 : 0; }
    // A fixed result must reach the driver for each piece, uniform or not, so setting one also
    // turns the shortcut on.
    bool hasShortcut() const override { return fixedCheck != kNoFixed; }
    int checkConstant2(const void* u1) override { return answer(u1 ? 1 : 0); }
    int checkConstant5(const void* u1, const void* u2, const void* u3, const void* u4) override
    {
        // Passes on the number of uniform sources, though the reply doesn't depend on it.
        return answer(!!u1 + !!u2 + !!u3 + !!u4);
    }
    void process2(void* d, const void* s1, const ISize& size, int tile) override
    {
        // Wraps the single source in an array so that one and four sources share the same loop.
        const void* s[] = {s1};
        sum(d, s, 1, size, tile);
    }
    void process5(void* d, const void* s1, const void* s2, const void* s3, const void* s4, const ISize& size,
                  int tile) override
    {
        const void* s[] = {s1, s2, s3, s4};
        sum(d, s, 4, size, tile);
    }

    static constexpr int kNoFixed = 1000;
    int fixedCheck = kNoFixed;
    std::vector<ISize> sizes;
    std::vector<int> tiles;

private:
    // Without a fixed result, uniform sources are processed like others, so the logged blocks show
    // how the driver cut the region.
    int answer(int) const { return fixedCheck == kNoFixed ? int(kCheckProcess) : fixedCheck; }
    void sum(void* dst, const void* const* s, int n, const ISize& size, int tile)
    {
        sizes.push_back(size);
        tiles.push_back(tile);
        auto* d = static_cast<std::uint8_t*>(dst);
        for (int r = 0; r < size.height; ++r)
            for (int c = 0; c < size.width; ++c) {
                // Adds in a wider type and wraps once at the end: four times 255 is 1020, stored
                // as 252.
                unsigned v = 0;
                for (int k = 0; k < n; ++k)
                    v += static_cast<const std::uint8_t*>(s[k])[r * 64 + c];
                d[r * 64 + c] = std::uint8_t(v);
            }
    }
    int dstType_;
};


// Counts the blocks logged for one destination tile, which is how the tests see into how many
// pieces it was split.
int blocksInTile(const SumRecorder& op, int tile)
{
    int n = 0;
    for (int t : op.tiles)
        n += t == tile;
    return n;
}

} // namespace

TEST(BlendDrivers, PiecesPerTileFollowTheSourceOffsets)
{
    struct Case {
        IPoint offset;
        int pieces;
    };
    // Aligned offset: the tile goes whole; one column off: two pieces.
    for (const Case& c : {Case{{64, -128}, 1}, Case{{1, 0}, 2}}) {
        DataChannel dst({256, 256}, -1), src({512, 512}, -1);
        fillAll(src, pattern);
        SumRecorder op;
        // Offset (64, -128) is a whole number of tiles, so source and destination edges coincide.
        // With (1, 0) a source edge falls on column 65 and gives pieces 64..64 and 65..127.
        applyProcessing(op, dstArg(dst, {64, 64, 128, 128}), {&src, c.offset.x, c.offset.y});
        EXPECT_EQ(blocksInTile(op, dst.tileNumber(1, 1)), c.pieces) << c.offset.x;
        for (int x : {64, 100, 127})
            EXPECT_EQ(elementAt(dst, x, 70), pattern(x - c.offset.x, 70 - c.offset.y)) << x;
    }

    // Four sources at four unaligned positions: a 5 x 5 grid of pieces.
    DataChannel dst({256, 256}, -1);
    std::vector<DataChannel> srcs;
    for (int k = 0; k < 4; ++k)
        srcs.emplace_back(ISize{256, 256}, -1);
    for (int k = 0; k < 4; ++k)
        fillAll(srcs[k], [k](int x, int y) { return (x + y + k) % 7; });
    SumRecorder op;
    // Placed 1, 2, 3 and 4 pixels off in both directions, the sources cut the tile at 65, 66, 67
    // and 68, which makes five strips each way.
    applyProcessing(op, dstArg(dst, {64, 64, 128, 128}), {&srcs[0], 1, 1}, {&srcs[1], 2, 2}, {&srcs[2], 3, 3},
                    {&srcs[3], 4, 4});
    EXPECT_EQ(blocksInTile(op, dst.tileNumber(1, 1)), 25);
    // Columns 64 to 67 are strips one pixel wide and 68 starts the last, so each column strip is
    // sampled.
    for (int x : {64, 65, 66, 67, 68, 127}) {
        double expected = 0;
        // Source k reads its own pixel (x − k − 1, 80 − k − 1). Each term is at most 6, so the sum
        // stays below 256 and doesn't wrap.
        for (int k = 0; k < 4; ++k)
            expected += (x - (k + 1) + 80 - (k + 1) + k) % 7;
        EXPECT_EQ(elementAt(dst, x, 80), expected) << x;
    }
}

TEST(BlendDrivers, TakingASourceSharesSameTypeTilesAndConvertsOthers)
{
    DataChannel s1({128, 128}, -1), s3({128, 128}, -1), other({128, 128}, -1);
    fillAll(s3, pattern);
    DataChannel dst({128, 128}, -1);
    SumRecorder op;
    // Takes the third source, the one that was given contents.
    op.fixedCheck = 3;
    applyProcessing(op, dstArg(dst, {0, 0, 128, 128}), {&s1, 0, 0}, {&other, 0, 0}, {&s3, 0, 0},
                    {&other, 0, 0});
    EXPECT_TRUE(op.sizes.empty());
    EXPECT_EQ(dst.tileRecord(0), s3.tileRecord(0));
    EXPECT_EQ(elementAt(dst, 100, 90), pattern(100, 90));

    DataChannel dst16({128, 128}, -2);
    SumRecorder op16(-2);
    op16.fixedCheck = 1;
    applyProcessing(op16, dstArg(dst16, {0, 0, 128, 128}), {&s3, 0, 0});
    // The types differ, so the tile can't be shared; the value is widened by 257 instead.
    EXPECT_NE(dst16.tileRecord(0), s3.tileRecord(0));
    EXPECT_EQ(elementAt(dst16, 100, 90), pattern(100, 90) * 257);
}

TEST(BlendDrivers, OutsideIsFilledOnlyWhenTheCallIsClipped)
{
    DataChannel src({64, 64}, -1);
    fillAll(src, pattern);
    for (bool clipped : {false, true}) {
        DataChannel dst({128, 64}, -2);
        SumRecorder op(-2);
        op.fixedCheck = 1;
        // Unclipped, the region is exactly the source's 64 columns; clipped, it runs on to column
        // 127, where there is no source.
        const IRect region = clipped ? IRect{0, 0, 128, 64} : IRect{0, 0, 64, 64};
        applyProcessing(op, dstArg(dst, region, true, 255), {&src, 0, 0});
        EXPECT_EQ(elementAt(dst, 10, 10), pattern(10, 10) * 257);
        // The fill flag is set both times, so the difference comes from the clipping alone.
        EXPECT_EQ(elementAt(dst, 100, 10), clipped ? 65535 : 0);
    }
    // Without the flag the cut-away part keeps its contents.
    DataChannel dst({128, 64}, -1);
    SumRecorder op;
    applyProcessing(op, dstArg(dst, {0, 0, 128, 64}, false, 255), {&src, 0, 0});
    EXPECT_EQ(elementAt(dst, 100, 10), 0);
}

TEST(BlendDrivers, CancelBeforeTheCallTouchesNothing)
{
    DataChannel dst({128, 128}, -1), src({128, 128}, -1);
    fillAll(src, pattern);
    ProgressData progress(true);
    // A step count of its own, so that a driver setting the total before noticing the cancel would
    // be caught by the check for 7.
    progress.setStepCount(7);
    progress.cancel();
    SumRecorder op;
    // Both drivers get the same cancelled progress object, so each has to notice the cancel before
    // doing any work.
    applyProcessing(op, dstArg(dst, {0, 0, 128, 128}, true, 9), {&src, 0, 0}, {&src, 0, 0}, {&src, 0, 0},
                    {&src, 0, 0}, &progress);
    applyProcessing(op, dstArg(dst, {0, 0, 128, 128}, true, 9), {&src, 0, 0}, &progress);
    EXPECT_TRUE(op.sizes.empty());
    EXPECT_EQ(progress.stepCount(), 7);
    EXPECT_EQ(elementAt(dst, 5, 5), 0);
}
