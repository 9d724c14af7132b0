/*
 * Draws 16000 filter ids from eight threads at once and checks that none repeats and none is zero.
 */
#include "document/LayerKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using Orvik::Document::SmartObjectLayer;

TEST(SmartObjectLayerConcurrency, FilterIdsAreUniqueAcrossThreads)
{
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::vector<std::uint32_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&got, t] {
            // Each thread appends to its own vector, so the id counter is the only state they
            // contend for.
            for (int i = 0; i < kEach; ++i)
                got[std::size_t(t)].push_back(SmartObjectLayer::NextFilterId());
        });
    for (std::thread& t : threads)
        t.join();
    std::vector<std::uint32_t> all;
    for (const auto& v : got)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal ids side by side.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_NE(all.front(), 0u);
}
