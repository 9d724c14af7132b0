/*
 * Reads the calling thread's nice value and raises it by one step, at most once per thread,
 * addressing the thread by its kernel id.
 */
#include "tools/base/WorkThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace Orvik::Detail {

namespace {

constexpr int kBelowNormalNiceStep = 1;

id_t currentThreadId()
{
    return id_t(::syscall(SYS_gettid));
}

} // namespace

int currentThreadNice()
{
    // -1 is a valid nice value, so errno, cleared first, is what shows a failure.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, currentThreadId());
    return errno == 0 ? nice : 0;
}

void lowerCurrentThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    // Set before the attempt, so a failed one is not repeated.
    lowered = true;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, currentThreadId());
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, currentThreadId(), nice + kBelowNormalNiceStep);
}

} // namespace Orvik::Detail
