// A built profile and its LUTs are read-only: any number of threads may
// evaluate them and share the profile at once.

#include "color/Profile.h"

#include "TestProfiles.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Orvik::CMM;

TEST(ColorConcurrency, ThreadsShareAProfileAndEvaluateItsLuts)
{
    cProfile::ptr_t profile = cProfile::ptr_t::make();
    ASSERT_TRUE(profile.data()->loadFromFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc")));
    // This pointer leads into the profile, which stays alive until the end of the test; the
    // threads all evaluate through it.
    const cLUT* lut = profile->tag<cLUT>(makeSignature("A2B0"));
    ASSERT_NE(lut, nullptr);
    ASSERT_TRUE(lut->isValid());
    const cToneCurve* none = profile->tag<cToneCurve>(makeSignature("rTRC"));
    EXPECT_EQ(none, nullptr);

    // Inputs depend just on i and the channel, so every sweep must give the same list. The float
    // results are not compared; those calls mix a second evaluation path into the concurrent load.
    auto sweep = [&](std::vector<std::uint16_t>& out) {
        std::uint16_t in[4], o[16];
        for (int i = 0; i < 4096; ++i) {
            for (int c = 0; c < 4; ++c)
                in[c] = std::uint16_t((i * (c + 3) * 131) & 0xFFFF);
            lut->Eval(in, o);
            out.insert(out.end(), o, o + lut->outputChannels);
            float f[4] = {in[0] / 65535.0f, in[1] / 65535.0f, in[2] / 65535.0f, in[3] / 65535.0f}, fo[16];
            lut->EvalFloat(f, fo);
        }
    };
    std::vector<std::uint16_t> expected;
    // The reference is taken on one thread, before any other starts.
    sweep(expected);

    constexpr int kThreads = 6;
    // Sized in advance, so the outer vector does not move while each thread fills its own element.
    // The thread number t is captured by value because the loop variable goes on changing.
    std::vector<std::vector<std::uint16_t>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                const cProfile::ptr_t mine = profile; // shared, never copied
                const Orvik::DataStorage::ProfileRef ref = toProfileRef(mine);
                EXPECT_EQ(ref->colorSpaceSignature(), makeSignature("CMYK"));
                // Each round starts afresh, so the final comparison sees the last round.
                results[std::size_t(t)].clear();
                sweep(results[std::size_t(t)]);
                EXPECT_FALSE(mine->getDescription().isEmpty());
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
    // Every reference taken by the threads has been given back after the joins, leaving just the
    // test's own.
    EXPECT_EQ(profile->refCount(), 1);
}
