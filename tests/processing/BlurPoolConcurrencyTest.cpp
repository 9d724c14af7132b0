// The ring of handed columns on the worker pool: groups of tile rows taken
// in order by however many threads join (one, a few, more than the pool has
// workers, loops inside busy outer loops) give the stripes' elements, and a
// cancel midway ends every thread's part.

#include "BlurGroupCases.h"

#include "processing/ChannelBlur.h"
#include "storage/DataChannel.h"
#include "storage/JobsPool.h"
#include "storage/ParallelFor.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::BlurGroupCases;

namespace {

// The chunk planner's thread count while alive (may exceed the workers).
class PlannedThreads {
public:
    explicit PlannedThreads(int n) : saved_(hardwareThreads) { hardwareThreads = n; }
    ~PlannedThreads() { hardwareThreads = saved_; }

private:
    int saved_;
};

} // namespace

// Small planes (a few tile columns, eight to eleven tile rows) with uniform
// runs, sub-rectangles, in place, each element type, the sweep's largest
// radius and one above it; groups of one tile row give more groups than
// threads, blocks of two columns wrap the ring differently.
TEST(BlurPoolConcurrency, AnyThreadCountGivesTheStripesElements)
{
    const GroupCase cases[] = {
        {-1, 333, 700, 2.0f, 2.0f, {}, false},
        {-1, 261, 450, 5.0f, 3.0f, {37, 70, 250, 401}, false},
        {-1, 200, 520, 24.0f, 24.0f, {}, true},
        {-1, 190, 500, 2.0f, 25.0f, {}, false},
        {-2, 250, 520, 2.0f, 2.0f, {}, true},
        {-3, 190, 645, 2.0f, 1.5f, {3, 0, 190, 500}, true},
    };
    unsigned seed = 23;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << "x" << c.height << ", radii "
                                        << c.radiusX << "/" << c.radiusY);
        const DataChannel src = groupSource(c, seed, seed % 2 ? 128 : 200);
        ++seed;
        const DataChannel stripes = blurWithGroups(c, src, 0, -1, 0);
        for (int threads : {1, 2, 3, 8}) {
            const PlannedThreads planned(threads);
            const int shapes[][2] = {{0, -1}, {1, -1}, {1, 2}};
            for (const auto& shape : shapes) {
                SCOPED_TRACE(testing::Message() << threads << " threads, group rows " << shape[0] << ", columns "
                                                << shape[1]);
                EXPECT_EQ(countDiffering(c, blurWithGroups(c, src, shape[0], -1, shape[1]), stripes), 0);
            }
        }
    }
}

// Blurs inside the chunks of an outer loop that holds the workers: their
// own chunks wait in the queue or run on the blurring thread itself.
TEST(BlurPoolConcurrency, InsideBusyOuterLoops)
{
    std::vector<GroupCase> cases;
    for (int i = 0; i < 5; ++i)
        cases.push_back({-1, 190 + 17 * i, 450, 2.0f, 2.0f + float(i), {}, i == 3});
    cases.push_back({-3, 200, 500, 1.5f, 2.0f, {}, true});
    std::vector<DataChannel> sources, expected, results(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        sources.push_back(groupSource(cases[i], unsigned(40 + i)));
        expected.push_back(blurWithGroups(cases[i], sources[i], 0, -1, 0));
    }
    {
        const PlannedThreads planned(8);
        setBlurGroupRows(1);
        Orvik::parallel_for(0, std::uint32_t(cases.size()), [&](std::uint32_t a, std::uint32_t e) {
            for (std::uint32_t i = a; i < e; ++i)
                results[i] = blurCase(cases[i], sources[i]);
        });
        setBlurGroupRows(0);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "blur " << i);
        EXPECT_EQ(countDiffering(cases[i], results[i], expected[i]), 0);
    }
}

// A cancel from one thread's steps while others wait for the group above.
TEST(BlurPoolConcurrency, CancelMidwayEndsEveryThread)
{
    struct CancelAfter : ProgressData {
        void step() override
        {
            ProgressData::step();
            planned = stepCount();
            taken.fetch_add(1);
            if (left.fetch_sub(1) == 1)
                cancel();
        }
        std::atomic<int> left{0}, taken{0}, planned{0};
    };
    const GroupCase c{-1, 300, 700, 2.0f, 2.0f, {}, false};
    const DataChannel src = groupSource(c, 7);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const PlannedThreads planned(threads);
        setBlurGroupRows(1);
        CancelAfter progress;
        progress.left = 120;
        DataChannel dst({c.width, c.height}, -1);
        blurChannel<std::uint8_t>(src, dst, c.radiusX, c.radiusY, dst.rect(), dst.rect(), &progress);
        setBlurGroupRows(0);
        EXPECT_TRUE(progress.isCancelled());
        EXPECT_LT(progress.taken.load(), progress.planned.load() / 2);
        // The last tile row's groups never started.
        std::uint8_t v = 1;
        EXPECT_TRUE(dst.isTileUniform(dst.tileNumber(0, dst.tilesY() - 1)));
        dst.getTileValue(dst.tileNumber(0, dst.tilesY() - 1), &v);
        EXPECT_EQ(v, 0);
    }
}
