#include "app/oxb/SpinSemaphore.h"

#include <algorithm>
#include <climits>

#include <emmintrin.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Orvik::OXB::Detail {

namespace {

// Slices are short because a peer that only increments the counter does not
// wake the futex.
constexpr auto kSleepSlice = std::chrono::milliseconds(2);

// The kernel's relative time-out for FUTEX_WAIT on x86-64: seconds and
// nanoseconds, both 64-bit.
struct FutexTimeout {
    std::int64_t seconds;
    std::int64_t nanoseconds;
};

void futexWait(std::uint32_t* counter, std::chrono::nanoseconds timeout)
{
    const FutexTimeout t{timeout.count() / 1000000000, timeout.count() % 1000000000};
    // Shared (not private) futex: the waiter and the poster are different processes.
    ::syscall(SYS_futex, counter, FUTEX_WAIT, 0, &t, nullptr, 0);
}

} // namespace

void semaphorePost(std::uint32_t* counter)
{
    __atomic_fetch_add(counter, 1, __ATOMIC_RELEASE);
    ::syscall(SYS_futex, counter, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool semaphoreTryWait(std::uint32_t* counter)
{
    std::uint32_t value = __atomic_load_n(counter, __ATOMIC_RELAXED);
    while (value > 0) {
        if (__atomic_compare_exchange_n(counter, &value, value - 1, true, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            return true;
    }
    return false;
}

bool semaphoreTimedWait(std::uint32_t* counter, std::chrono::steady_clock::time_point deadline)
{
    for (int round = 0;; ++round) {
        if (semaphoreTryWait(counter))
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        if (round < 64)
            _mm_pause();
        else if (round < 256)
            ::sched_yield();
        else
            futexWait(counter, std::min<std::chrono::nanoseconds>(deadline - now, kSleepSlice));
    }
}

} // namespace Orvik::OXB::Detail
