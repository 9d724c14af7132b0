// One multiply operation shared by drivers on several threads, reading the
// same sources and writing their own destinations.

#include "ChannelHelpers.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

// The operation is built once and used by four threads at the same time with no lock. The sources
// are only read while the threads run, and each thread writes its own channel.
TEST(OperationConcurrency, SharedStatelessOperationOnManyThreads)
{
    DataChannel s1({256, 256}, -1), s2({256, 256}, -1);
    fillAll(s1, [](int x, int y) { return (x + y) % 256; });
    const std::uint8_t half = 128;
    s2.fillRect({0, 0, 128, 256}, &half);
    fillAll(s2, [](int x, int y) { return x < 128 ? 128 : (x * y) % 256; });
    ProcessingPtr op = createProcessing_mul(-1, -1, -1);
    constexpr int kThreads = 4;
    // All destinations exist before the first thread starts, so the pointers the threads take into
    // this vector stay valid.
    std::vector<DataChannel> outs(kThreads, DataChannel({256, 256}, -1));
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing t; the rest is captured by
    // reference and must outlive the joins below.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            DstArg d;
            d.channel = &outs[std::size_t(t)];
            d.region = Region(IRect{0, 0, 256, 256});
            for (int i = 0; i < 5; ++i)
                applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
        });
    for (std::thread& t : threads)
        t.join();
    for (const DataChannel& out : outs)
        for (int y = 0; y < 256; y += 37)
            for (int x = 0; x < 256; x += 29) {
                // At x = 145, y = 37 the sources are 182 and 245, and (44590 + 127) / 255 gives
                // 175.
                const unsigned a = (x + y) % 256, b = x < 128 ? 128 : (x * y) % 256;
                EXPECT_EQ(elementAt(out, x, y), (a * b + 127) / 255) << x << "," << y;
            }
}
