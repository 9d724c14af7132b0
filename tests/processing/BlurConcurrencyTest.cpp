// Blurs running on several threads at once over one shared source (the
// bulk copies of each share the worker pool) give the single-thread result.

#include "ChannelHelpers.h"

#include "processing/BoxMean.h"
#include "processing/ChannelBlur.h"
#include "storage/DataChannel.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

TEST(BlurConcurrency, SharedSourceManyThreads)
{
    const ISize size{200, 180};
    DataChannel src(size, -1);
    fillAll(src, [](int x, int y) { return (x * 13 + y * 29) % 256; });
    DataChannel expected(size, -1);
    // The reference is made before any thread starts, so it comes from a blur running alone.
    blurChannel<std::uint8_t>(src, expected, 4.0f, expected.rect());

    constexpr int kThreads = 4;
    // Both vectors get their full size up front, so each thread writes to its own element and none
    // of them moves while the threads run.
    std::vector<DataChannel> out(kThreads, DataChannel(size, -1));
    std::vector<DataChannel> means(kThreads, DataChannel(size, -3));
    const DataChannel floatSrc(src, -3);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it; the rest may be
    // references, as the threads are joined before those objects end.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            blurChannel<std::uint8_t>(src, out[std::size_t(i)], 4.0f, out[std::size_t(i)].rect());
            boxMean(means[std::size_t(i)], floatSrc, 2, Region(floatSrc.rect()));
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        for (int y = 0; y < size.height; y += 3)
            for (int x = 0; x < size.width; x += 3) {
                ASSERT_EQ(elementAt(out[std::size_t(i)], x, y), elementAt(expected, x, y));
                // The means have no reference made beforehand, so each is compared with the first
                // thread's.
                ASSERT_EQ(elementAt(means[std::size_t(i)], x, y), elementAt(means[0], x, y));
            }
}
