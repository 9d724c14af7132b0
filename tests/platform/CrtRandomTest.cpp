/*
 * Pins the exact numbers that follow a seed and shows that the generator's state belongs to the
 * thread.
 */
#include "platform/CrtRandom.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Orvik::Platform;

TEST(CrtRandom, SeedsGiveTheRuntimeSequence)
{
    crtSrand(0);
    EXPECT_EQ(crtRand(), 38);
    EXPECT_EQ(crtRand(), 7719);
    EXPECT_EQ(crtRand(), 21238);
    crtSrand(1);
    EXPECT_EQ(crtRand(), 41);
    EXPECT_EQ(crtRand(), 18467);
    EXPECT_EQ(crtRand(), 6334);
    crtSrand(0);
    EXPECT_EQ(crtRand(), 38);
}

TEST(CrtRandom, EachThreadStartsAtSeed1AndKeepsItsOwnState)
{
    // This seed must not reach the new thread, whose first number is still seed 1's.
    crtSrand(0);
    int other = -1;
    std::thread t([&] { other = crtRand(); });
    t.join();
    EXPECT_EQ(other, 41);
    EXPECT_EQ(crtRand(), 38);
}
