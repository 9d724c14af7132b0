// One shared path or set read from several threads at once: the bounds and
// caches filled on first use must come out the same, without races.

#include "storage/VPathCache.h"
#include "storage/VPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::DRect;
using Orvik::SharedPtr;

namespace {

// Builds a closed outline reaching 10 from its centre on each side; the upper right edge is a
// cubic curving inwards, the others are straight.
VPaths::PathPtr star(double cx, double cy, int mode)
{
    VPaths::PathPtr p(new VPath);
    VPath* v = p.detach();
    v->setMode(mode);
    v->moveTo(cx, cy - 10);
    v->cubicTo({cx + 3, cy - 3}, {cx + 3, cy - 3}, {cx + 10, cy});
    v->lineTo(cx, cy + 10);
    v->lineTo(cx - 10, cy);
    v->lineTo(cx, cy - 10);
    return p;
}

// Each thread spins until all eight have started, so that the calls of f overlap as far as
// possible. All are joined before returning, so the caller may read the results without a lock.
template <class F> void onThreads(F f)
{
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            f(t);
        });
    for (std::thread& th : threads)
        th.join();
}

} // namespace

TEST(VPathConcurrencyTest, SharedPathFillsBoundsAndCacheOnce)
{
    for (int round = 0; round < 20; ++round) {
        const VPaths::PathPtr shared = star(50, 50, VPath::Add);
        // Measured on a copy, so the shared path still has its bounds to compute when the threads
        // start.
        const DRect want = VPath(*shared).boundingRect();
        std::vector<VPath::CachePtr> caches(8);
        std::vector<DRect> bounds(8);
        // Not a vector of bool: that packs its elements into shared bytes, and threads writing
        // neighbouring slots would race.
        std::vector<int> inside(8);
        onThreads([&](int t) {
            VPaths::PathPtr mine = shared; // another holder, as a layer or view would be
            // Odd threads ask for the cache before the bounds and even ones after, so both orders
            // of first use meet.
            if (t % 2)
                caches[t] = mine->cache();
            bounds[t] = mine->boundingRect();
            inside[t] = mine->contains({50, 50});
            VPath copy(*mine);
            copy.translate({1, 1});
            if (t % 2 == 0)
                caches[t] = mine->cache();
        });
        for (int t = 0; t < 8; ++t) {
            // Comparing pointers, not contents: all threads must end up with the one cache that
            // was kept.
            EXPECT_EQ(caches[t], caches[0]);
            EXPECT_EQ(bounds[t], want);
            EXPECT_TRUE(inside[t]);
        }
        EXPECT_EQ(shared->cacheStamp(), caches[0]->stamp);
    }
}

TEST(VPathConcurrencyTest, SharedSetBuildsAUsableCache)
{
    for (int round = 0; round < 10; ++round) {
        SharedPtr<VPaths> set(new VPaths);
        set.detach()->paths() = {star(50, 50, VPath::Add), star(55, 50, VPath::Subtract),
                                 star(80, 50, VPath::Add)};
        std::vector<DRect> bounds(8);
        onThreads([&](int t) {
            SharedPtr<VPaths> mine = set;
            bounds[t] = mine->boundingRect(false);
            // (82, 50) lies in the third star only, which the subtracted star, ending at x = 65,
            // does not reach.
            EXPECT_TRUE(mine->cache()->path.contains(QPointF(82, 50)));
        });
        for (int t = 1; t < 8; ++t)
            EXPECT_EQ(bounds[t], bounds[0]);
        EXPECT_EQ(set->cache(), set->cache());
    }
}
