// Both forms of the block driver, with a filter simple enough to check
// every sample: each output is its source sample plus one.
#include "algorithms/MegatileProcessing.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// Reads each inner sample at its place in the outer block; cancels the
// record during block cancelIn (counting from 1) and still completes it.
class PlusOne : public Orvik::MegatileProcessing<unsigned char, unsigned char> {
public:
    using MegatileProcessing::MegatileProcessing;
    bool processMegatile(const IRect& outer, const unsigned char* src, const IRect& inner, unsigned char* dst,
                         ProgressData* progress) override
    {
        for (int y = inner.top; y < inner.bottom; ++y)
            for (int x = inner.left; x < inner.right; ++x)
                dst[std::size_t(y - inner.top) * inner.width() + std::size_t(x - inner.left)] = static_cast<
                    unsigned char>(src[std::size_t(y - outer.top) * outer.width() + std::size_t(x - outer.left)] + 1);
        if (++blocks == cancelIn)
            progress->cancel();
        return true;
    }
    int blocks = 0, cancelIn = -1;
};

} // namespace

TEST(PlaneBlocks, ACancellationKeepsTheBlocksWrittenBeforeIt)
{
    // 1600 wide: two blocks of 800 side by side. A record cancelled during
    // the last block still makes the run report it.
    const int w = 1600, h = 10;
    const PixelFormat grey(ChannelSet::of(kChGray), kTypeUInt8);
    std::mt19937 rng(3);
    std::vector<unsigned char> v(std::size_t(w) * h);
    for (auto& s : v)
        s = static_cast<unsigned char>(rng() % 200);
    PixelPlane src(ChannelSet::of(kChGray), kTypeUInt8, ISize{w, h});
    tSetData(src, src.rect(), v.data(), unsigned(w), grey);
    struct Case {
        bool cancelledBefore;
        int cancelIn;
        bool finished;
        int writtenUpTo; // columns holding the result
    };
    for (const Case& c : {Case{false, -1, true, w}, Case{true, -1, false, 0}, Case{false, 1, false, 800},
                          Case{false, 2, false, w}}) {
        PixelPlane dst(ChannelSet::of(kChGray), kTypeUInt8, ISize{w, h});
        const unsigned char zero = 0;
        dst.fillRect(dst.rect(), &zero, grey);
        PlusOne filter(&src, &dst, ChannelSet::of(kChGray), 1);
        filter.cancelIn = c.cancelIn;
        ProgressData progress;
        if (c.cancelledBefore)
            progress.cancel();
        EXPECT_EQ(filter.run(src.rect(), &progress), c.finished);
        std::vector<unsigned char> out(v.size());
        tGetData(dst, dst.rect(), out.data(), unsigned(w), grey);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                ASSERT_EQ(out[i], x < c.writtenUpTo ? v[i] + 1 : 0)
                    << "at " << x << "," << y << " cancelled in " << c.cancelIn << " before " << c.cancelledBefore;
            }
    }
    // No channels: nothing to move, no block filtered.
    PixelPlane dst(ChannelSet::of(kChGray), kTypeUInt8, ISize{w, h});
    PlusOne none(&src, &dst, ChannelSet::of(kChGray), 0);
    EXPECT_TRUE(none.run(src.rect(), nullptr));
    EXPECT_EQ(none.blocks, 0);
}

namespace {

// The channel form: adds one to the widened block in place and records its
// size; cancels the record during block cancelIn and still completes it.
class PlusOneInPlace : public Orvik::DataStorage::MegatileProcessing<unsigned char, kMegatileNominal> {
public:
    using MegatileProcessing::MegatileProcessing;
    bool processBlock(ISize size, unsigned char* block, ProgressData* progress) override
    {
        sizes.push_back(size);
        for (std::size_t i = 0; i < std::size_t(size.width) * size.height; ++i)
            block[i] = static_cast<unsigned char>(block[i] + 1);
        if (int(sizes.size()) == cancelIn)
            progress->cancel();
        return true;
    }
    std::vector<ISize> sizes;
    int cancelIn = -1;
};

} // namespace

TEST(ChannelBlocks, EveryBlockOfTheRegionIsComputedFromItsWidenedBlock)
{
    // The region's extent, 2680 wide, is cut into three blocks; it has a
    // part in the first and in the last only; the channel is uniform, which the default
    // filter computes all the same.
    const int w = 2700, h = 30, margin = 5;
    DataChannel src(ISize{w, h}, kTypeUInt8);
    const unsigned char value = 40;
    src.fillRect(src.rect(), &value);
    Region area;
    area.add(IRect(20, 10, 200, 20));
    area.add(IRect(2690, 0, 2700, 3));
    // A record cancelled before the run stops it after reading the first
    // block, which is neither filtered nor written.
    struct Case {
        bool cancelledBefore;
        int cancelIn;
        bool finished;
        std::size_t blocks; // filtered
        int lastColumn;     // columns [0, lastColumn) may hold the result
    };
    for (const Case& c : {Case{false, -1, true, 2, w}, Case{false, 1, false, 1, 900}, Case{false, 2, false, 2, w},
                          Case{true, -1, false, 0, 0}}) {
        DataChannel dst(ISize{w, h}, kTypeUInt8);
        PlusOneInPlace filter(&dst, src, margin);
        filter.cancelIn = c.cancelIn;
        ProgressData progress;
        if (c.cancelledBefore)
            progress.cancel();
        EXPECT_EQ(filter.run(area, &progress), c.finished) << "cancelled in " << c.cancelIn;
        // Widened by the margin and clipped to the channel.
        ASSERT_EQ(filter.sizes.size(), c.blocks) << "cancelled in " << c.cancelIn;
        if (!filter.sizes.empty()) {
            EXPECT_EQ(filter.sizes[0].width, 190);
            EXPECT_EQ(filter.sizes[0].height, 20);
        }
        if (filter.sizes.size() > 1) {
            EXPECT_EQ(filter.sizes[1].width, 15);
            EXPECT_EQ(filter.sizes[1].height, 8);
        }
        std::vector<unsigned char> out(std::size_t(w) * h);
        getData(dst, dst.rect(), out.data(), unsigned(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = (x >= 20 && x < 200 && y >= 10 && y < 20) || (x >= 2690 && y < 3);
                ASSERT_EQ(out[std::size_t(y) * w + x], inside && x < c.lastColumn ? value + 1 : 0)
                    << "at " << x << "," << y << " cancelled in " << c.cancelIn;
            }
    }
    // An empty region, or one beside the channel, leaves it alone.
    DataChannel dst(ISize{w, h}, kTypeUInt8);
    PlusOneInPlace filter(&dst, src, margin);
    EXPECT_TRUE(filter.run(Region(), nullptr));
    EXPECT_TRUE(filter.run(Region(IRect(w, 0, w + 50, h)), nullptr));
    EXPECT_TRUE(filter.sizes.empty());
}

namespace {

// Records the inner rectangles and the record's fraction after one step of
// its own in each block.
class PlaneRecorder : public Orvik::MegatileProcessing<unsigned char, unsigned char> {
public:
    using MegatileProcessing::MegatileProcessing;
    bool processMegatile(const IRect&, const unsigned char*, const IRect& inner, unsigned char*,
                         ProgressData* progress) override
    {
        inners.push_back(inner);
        if (progress) {
            progress->setStepCount(1);
            progress->step();
            fractions.push_back(progress->fraction());
        }
        return true;
    }
    std::vector<IRect> inners;
    std::vector<double> fractions;
};

} // namespace

TEST(PlaneBlocks, BlocksOfUnequalEdgesTileTheRectangleAndWeighTheirArea)
{
    // One block column of 769 over two rows of 768, and the transpose; three
    // columns of 867, 867 and 866 over 4 rows. Each block advances the
    // record by its share of the area, margins left out.
    struct Case {
        int w, h;
        std::vector<IRect> inners;
    };
    const PixelFormat grey(ChannelSet::of(kChGray), kTypeUInt8);
    for (const Case& c : {Case{769, 1536, {{0, 0, 769, 768}, {0, 768, 769, 1536}}},
                          Case{1536, 769, {{0, 0, 768, 769}, {768, 0, 1536, 769}}},
                          Case{2600, 4, {{0, 0, 867, 4}, {867, 0, 1734, 4}, {1734, 0, 2600, 4}}}}) {
        PixelPlane plane(ChannelSet::of(kChGray), kTypeUInt8, ISize{c.w, c.h});
        PlaneRecorder blocks(&plane, &plane, ChannelSet::of(kChGray), 1);
        ProgressData progress;
        EXPECT_TRUE(blocks.run(plane.rect(), &progress));
        ASSERT_EQ(blocks.inners.size(), c.inners.size()) << c.w << "x" << c.h;
        double area = 0;
        for (std::size_t i = 0; i < c.inners.size(); ++i) {
            const IRect& got = blocks.inners[i];
            const IRect& want = c.inners[i];
            EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                        got.bottom == want.bottom)
                << c.w << "x" << c.h << " block " << i << ": " << got.left << "," << got.top << "," << got.right
                << "," << got.bottom;
            area += double(want.width()) * want.height();
            EXPECT_NEAR(blocks.fractions[i], area / (double(c.w) * c.h), 1e-12) << c.w << "x" << c.h << " block " << i;
        }
    }
}

TEST(ChannelBlocks, BlocksOfUnequalEdgesCoverTheChannelOnce)
{
    // One block column of 769 over two rows of 768, and the transpose; three
    // columns of 867, 867 and 866, the middle one widened on both sides.
    // Every sample gets exactly one plus one from a block widened by the
    // margin and clipped to the channel.
    struct Case {
        int w, h;
        std::vector<ISize> padded;
    };
    const int m = 3;
    for (const Case& c : {Case{769, 1536, {{769, 768 + m}, {769, 768 + m}}},
                          Case{1536, 769, {{768 + m, 769}, {768 + m, 769}}},
                          Case{2600, 8, {{867 + m, 8}, {867 + 2 * m, 8}, {866 + m, 8}}}}) {
        std::mt19937 rng(c.w);
        std::vector<unsigned char> v(std::size_t(c.w) * c.h);
        for (auto& s : v)
            s = static_cast<unsigned char>(rng() % 200);
        DataChannel src(ISize{c.w, c.h}, kTypeUInt8);
        setData(src, src.rect(), v.data(), unsigned(c.w));
        DataChannel dst(ISize{c.w, c.h}, kTypeUInt8);
        PlusOneInPlace filter(&dst, src, m);
        EXPECT_TRUE(filter.run(Region(src.rect()), nullptr));
        ASSERT_EQ(filter.sizes.size(), c.padded.size()) << c.w << "x" << c.h;
        for (std::size_t i = 0; i < c.padded.size(); ++i) {
            EXPECT_EQ(filter.sizes[i].width, c.padded[i].width) << c.w << "x" << c.h << " block " << i;
            EXPECT_EQ(filter.sizes[i].height, c.padded[i].height) << c.w << "x" << c.h << " block " << i;
        }
        std::vector<unsigned char> out(v.size());
        getData(dst, dst.rect(), out.data(), unsigned(c.w));
        for (std::size_t i = 0; i < v.size(); ++i)
            ASSERT_EQ(out[i], v[i] + 1) << c.w << "x" << c.h << " at " << i % c.w << "," << i / c.w;
    }
}
