#include "platform/CRuntimeRandom.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Orvik::Platform;

TEST(CRuntimeRandom, FollowsTheRuntimeSequencePerThread)
{
    crtSrand(1);
    EXPECT_EQ(crtRand(), 41);
    EXPECT_EQ(crtRand(), 18467);
    EXPECT_EQ(crtRand(), 6334);

    // A new thread starts from state 1 and leaves this thread's sequence alone.
    int first = -1;
    std::thread([&] { first = crtRand(); }).join();
    EXPECT_EQ(first, 41);
    EXPECT_EQ(crtRand(), 26500);

    crtSrand(0);
    EXPECT_EQ(crtRand(), 38);
}
