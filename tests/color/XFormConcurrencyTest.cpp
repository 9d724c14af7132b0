// A finished transform is read-only: many threads converting through one
// transform get the bytes one thread gets.

#include "color/Profile.h"
#include "color/XForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Orvik::CMM;

// The expected bytes are made on the main thread first, through the very transform the workers
// then share, so a difference can only come from sharing it.
TEST(XFormConcurrency, ThreadsShareOneTransform)
{
    // Both profiles are held here for the whole test, because the transforms are built from raw
    // pointers to them.
    auto rgb = std::make_shared<cProfile>(), cmyk = std::make_shared<cProfile>();
    ASSERT_TRUE(rgb->loadFromFile(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc")));
    ASSERT_TRUE(cmyk->loadFromFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")));
    // Flags 0 and StageByStage take different routes through the conversion, and both must be free
    // of shared scratch state.
    for (std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
        const cXForm::ptr_t t(new cXForm(rgb.get(), kRgbA8.code(), cmyk.get(), kCmykA8.code(), 0, flags));
        ASSERT_TRUE(t->isValid());
        std::vector<std::uint8_t> src(4 * 8192);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = std::uint8_t(i * 37 + i / 7);
        // Four source bytes become five, CMYK plus alpha: 32768 * 5 / 4 = 40960 bytes for 8192
        // pixels.
        std::vector<std::uint8_t> expected(src.size() * 5 / 4);
        t->convert(src.data(), expected.data(), 8192);

        constexpr int kThreads = 6;
        std::vector<std::vector<std::uint8_t>> results(kThreads, std::vector<std::uint8_t>(expected.size()));
        std::vector<std::thread> threads;
        for (int k = 0; k < kThreads; ++k)
            threads.emplace_back([&, k] {
                const cXForm::ptr_t mine = t;
                for (int round = 0; round < 3; ++round)
                    mine->convert(src.data(), results[std::size_t(k)].data(), 8192);
            });
        // Results may be read only once every writer has finished.
        for (auto& th : threads)
            th.join();
        for (const auto& r : results)
            EXPECT_EQ(r, expected) << "flags " << flags;
    }
}
