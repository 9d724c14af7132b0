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

// Copies written over part of their area on many threads at once: tiles
// wholly inside the rectangle are replaced without copying the shared
// original, the tiles it cuts keep the original's samples outside it, and
// readers of the original see it unchanged. Checked sample by sample.
TEST(PixelPlaneConcurrency, PartialWritesOfCopiesKeepTheSamplesAroundThem)
{
    const int w = 200, h = 200;
    PixelPlane original(kRGBA, kTypeUInt8, {w, h});
    const PixelFormat format(kRGBA, kTypeUInt8);
    std::vector<std::uint8_t> seed(std::size_t(w * h * 4));
    for (std::size_t i = 0; i < seed.size(); ++i)
        seed[i] = std::uint8_t(i * 31 + i / 7);
    tSetData(original, original.rect(), seed.data(), 0, format);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 6; ++round) {
                if (t == 0) {
                    std::vector<std::uint8_t> back(seed.size());
                    tGetData(original, original.rect(), back.data(), 0, format);
                    failures.fetch_add(back != seed);
                    continue;
                }
                // Cuts tiles on every side, covers some wholly, and sticks out on the right.
                const IRect rect{1 + t + round, 3 + round * 5, w + 7, h - 3 - t};
                const int rw = rect.width();
                std::vector<std::uint8_t> mine(std::size_t(rw * rect.height() * 4));
                for (std::size_t i = 0; i < mine.size(); ++i)
                    mine[i] = std::uint8_t(i * 13 + std::size_t(t * 41 + round));
                PixelPlane copy(original);
                tSetData(copy, rect, mine.data(), 0, format);
                std::vector<std::uint8_t> back(seed.size());
                tGetData(copy, copy.rect(), back.data(), 0, format);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < 4; ++c) {
                            const std::size_t at = std::size_t((y * w + x) * 4 + c);
                            const std::uint8_t want =
                                rect.contains(x, y)
                                    ? mine[std::size_t(((y - rect.top) * rw + x - rect.left) * 4 + c)]
                                    : seed[at];
                            if (back[at] != want)
                                failures.fetch_add(1);
                        }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}
