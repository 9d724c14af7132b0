#include "platform/TerminationCleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace Orvik::Platform {

namespace {

// Read by the handler: a name with its leading '/' and a pid, published
// through atomics so a signal never sees half of a change.
char names[2][256];
std::atomic<int> currentName{-1};
std::atomic<pid_t> child{0};
std::atomic<bool> installed{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

extern "C" void onTermination(int signal)
{
    // Only async-signal-safe calls from here on.
    const int saved = errno;
    const int name = currentName.load();
    if (name >= 0)
        ::shm_unlink(names[name]);
    const pid_t pid = child.load();
    if (pid > 0)
        ::kill(pid, SIGTERM);
    errno = saved;
    // The handler was reset on entry: end as the signal would have.
    ::raise(signal);
}

} // namespace

void installTerminationCleanup()
{
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    installed.store(true);
}

void setTerminationCleanup(const std::string& sharedMemoryName, std::int64_t childPid)
{
    // Without the handler nobody reads these (tests run hosts on threads).
    if (!installed.load())
        return;
    child.store(0);
    if (sharedMemoryName.empty() || sharedMemoryName.size() + 2 > sizeof names[0]) {
        currentName.store(-1);
    } else {
        // Write the slot the handler is not reading, then switch to it.
        const int slot = currentName.load() == 0 ? 1 : 0;
        names[slot][0] = '/';
        std::memcpy(names[slot] + 1, sharedMemoryName.c_str(), sharedMemoryName.size() + 1);
        currentName.store(slot);
    }
    child.store(pid_t(childPid));
}

} // namespace Orvik::Platform
