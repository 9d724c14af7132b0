#pragma once

// Watching another thread reach a state instead of sleeping until it
// probably has: whether a thread sleeps in the kernel. (Calls posted to
// the calling thread: PostedCalls.h.)

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace OrvikTest {

// Spins until done holds; false after the limit, a guard against a hang.
template <class Done> bool spinUntil(Done done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

inline long currentThreadId()
{
    return long(::syscall(SYS_gettid));
}

// Whether the thread is asleep in the kernel (a blocking wait), as opposed
// to running or ready to run.
inline bool threadSleeps(long tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "tid (name) S ...": the name may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// Waits until the thread sleeps. Only meaningful when the one blocking
// call the thread can be in is the one the caller waits for.
inline bool waitUntilAsleep(long tid, int limitMs = 10000)
{
    return spinUntil([tid] { return threadSleeps(tid); }, limitMs);
}

} // namespace OrvikTest
