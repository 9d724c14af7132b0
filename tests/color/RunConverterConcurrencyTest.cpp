// A run converter keeps its slots on the caller's stack: threads sharing
// one converter (and copying its pointer) get the bytes one thread gets.

#include "color/BuiltinProfiles.h"
#include "color/DefCMMProcessing.h"
#include "color/Profile.h"
#include "color/ProcessingFactory.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The expected bytes come from the same converter on the main thread before a worker starts, so
// the test compares shared use with single use and says nothing about whether the colours are
// right.
TEST(RunConverterConcurrency, ThreadsShareOneConverter)
{
    using namespace Orvik::CMM;
    const auto srgb = BuildSRGBProfile();
    const auto lab = BuildLabIdentityProfile(nullptr);
    const cXForm::ptr_t t(new cXForm(srgb.get(), kBgra8.code(), lab.get(), kLabA16.code(), 0, 0));
    ASSERT_TRUE(t->isValid());
    constexpr int kPixels = 4096;
    std::vector<std::uint8_t> src(4 * kPixels);
    // The sum wraps modulo 256: index 7 gives 259 + 1 = 260, stored as 4.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = std::uint8_t(i * 37 + i / 7);
    // BGRA goes to the run-time converter; the compile-time one serves RGBA.
    for (const bool runTime : {true, false}) {
        const cXForm::ptr_t pair = runTime ? t
                                           : cXForm::ptr_t(new cXForm(srgb.get(), kRgbA8.code(), lab.get(),
                                                                      kLabA16.code(), 0, 0));
        const cProcessing::ptr_t converter = Orvik::DataStorage::createCMMProcessing(pair);
        ASSERT_TRUE(converter);
        // Four 16-bit channels make 8 bytes a pixel, twice the size of the source.
        std::vector<std::uint8_t> expected(8 * kPixels);
        converter->process(src.data(), expected.data(), kPixels);

        constexpr int kThreads = 6;
        // Buffers get their full size before the threads start, so each thread writes only into
        // its own vector.
        std::vector<std::vector<std::uint8_t>> results(kThreads, std::vector<std::uint8_t>(expected.size()));
        std::vector<std::thread> threads;
        for (int k = 0; k < kThreads; ++k)
            threads.emplace_back([&, k] {
                const cProcessing::ptr_t mine = converter;
                for (int round = 0; round < 3; ++round)
                    mine->process(src.data(), results[std::size_t(k)].data(), kPixels);
            });
        for (auto& th : threads)
            th.join();
        for (const auto& r : results)
            EXPECT_EQ(r, expected);
        // The threads' copies of the pointer are gone after the joins, leaving converter as the
        // one holder; a lost increment or decrement would show here.
        EXPECT_EQ(converter->refCount(), 1);
    }
}
