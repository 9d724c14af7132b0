#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {
const ChannelSet kRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
}

// Readers of a plane run while other threads copy it and write their
// copies: every reader keeps seeing the original, every writer its own.
TEST(PixelPlaneConcurrency, CopiesWrittenWhileTheOriginalIsRead)
{
    PixelPlane original(kRGBA, kTypeUInt8, {200, 130});
    const PixelFormat format(kRGBA, kTypeUInt8);
    std::vector<std::uint8_t> seed(std::size_t(200 * 130 * 4));
    for (std::size_t i = 0; i < seed.size(); ++i)
        seed[i] = std::uint8_t(i * 31);
    tSetData(original, original.rect(), seed.data(), 0, format);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                if (t % 2 == 0) {
                    std::vector<std::uint8_t> back(seed.size());
                    tGetData(original, original.rect(), back.data(), 0, format);
                    if (back != seed)
                        failures.fetch_add(1);
                } else {
                    PixelPlane copy(original);
                    std::vector<std::uint8_t> mine(seed.size(), std::uint8_t(t + round));
                    tSetData(copy, copy.rect(), mine.data(), 0, format);
                    std::vector<std::uint8_t> back(seed.size());
                    tGetData(copy, copy.rect(), back.data(), 0, format);
                    if (back != mine)
                        failures.fetch_add(1);
                    // Scratch buffers are per thread.
                    std::uint8_t* scratch = threadScratchBuffer(100000, true);
                    if (scratch[99999] != 0)
                        failures.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}
