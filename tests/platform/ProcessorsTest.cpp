#include "platform/Processors.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

// A thread pinned to one processor sees one: the pool follows taskset and
// container limits rather than the machine's core count.
TEST(Processors, FollowTheAffinityMask)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(Orvik::Platform::usableProcessorCount(), unsigned(CPU_COUNT(&all)));

    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    unsigned pinned = 0;
    std::thread worker([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0)
            pinned = Orvik::Platform::usableProcessorCount();
    });
    worker.join();
    EXPECT_EQ(pinned, 1u);
}
