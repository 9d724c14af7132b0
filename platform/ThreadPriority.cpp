#include "platform/ThreadPriority.h"

#include "platform/SystemInfo.h"

#include <sys/resource.h>

#include <cerrno>

namespace Orvik::Platform {

namespace {

constexpr int kBelowNormalNiceStep = 1;

id_t thisThread()
{
    return id_t(currentThreadId());
}

} // namespace

int currentThreadNice()
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thisThread());
    return errno == 0 ? nice : 0;
}

void lowerCurrentThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thisThread());
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, currentThreadId(), nice + kBelowNormalNiceStep);
}

} // namespace Orvik::Platform
