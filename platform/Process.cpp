#include "platform/Process.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Orvik::Platform {

namespace {

// Children reaped by processIsRunning, so waitForChild can still report them.
std::mutex reapedMutex;
std::map<ProcessId, ExitStatus> reapedChildren;

bool validPid(ProcessId pid)
{
    return pid > 0 && pid <= INT_MAX;
}

ExitStatus statusFrom(int raw)
{
    ExitStatus s;
    if (WIFSIGNALED(raw)) {
        s.signalled = true;
        s.code = WTERMSIG(raw);
    } else {
        s.code = WEXITSTATUS(raw);
    }
    return s;
}

std::optional<ExitStatus> reapedStatus(ProcessId pid)
{
    std::lock_guard<std::mutex> lock(reapedMutex);
    const auto it = reapedChildren.find(pid);
    if (it == reapedChildren.end())
        return std::nullopt;
    return it->second;
}

// waitpid without blocking: the status when our child has ended (and is
// now reaped), nothing when it runs or is not ours.
std::optional<ExitStatus> tryReap(ProcessId pid)
{
    if (auto s = reapedStatus(pid))
        return s;
    int raw = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_t(pid), &raw, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != pid_t(pid))
        return std::nullopt;
    const ExitStatus s = statusFrom(raw);
    std::lock_guard<std::mutex> lock(reapedMutex);
    reapedChildren[pid] = s;
    return s;
}

// Whether pid is a child of ours not yet reaped (looked at, not reaped).
bool isOurChild(ProcessId pid)
{
    siginfo_t info{};
    return !(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD);
}

bool isZombie(ProcessId pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    FILE* f = std::fopen(path, "re");
    if (!f)
        return false; // no procfs entry: kill() already told us it exists
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold blanks and parentheses; the state follows the last ')'.
    const char* close = nullptr;
    for (const char* p = buf; *p; ++p)
        if (*p == ')')
            close = p;
    if (!close || close[1] != ' ')
        return false;
    return close[2] == 'Z' || close[2] == 'X';
}

} // namespace

ProcessId startProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Handles of the parent (the shared-memory descriptor among them) stay behind.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::system_error(rc, std::generic_category(), "posix_spawn error: " + std::to_string(rc));
    // The number may have been an earlier child's: its status is not this one's.
    {
        std::lock_guard<std::mutex> lock(reapedMutex);
        reapedChildren.erase(pid);
    }
    return pid;
}

bool processIsRunning(ProcessId pid)
{
    if (!validPid(pid))
        return false;
    if (tryReap(pid))
        return false;
    if (::kill(pid_t(pid), 0) != 0)
        return errno == EPERM;
    return !isZombie(pid);
}

std::optional<ExitStatus> waitForChild(ProcessId pid, std::chrono::milliseconds timeout)
{
    if (!validPid(pid))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto s = tryReap(pid))
            return s;
        // Not ours (or already reaped by someone else): nothing to wait for.
        if (!isOurChild(pid))
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<ExitStatus> killChild(ProcessId pid)
{
    if (!validPid(pid))
        return std::nullopt;
    if (auto s = tryReap(pid))
        return s;
    // A number that is not our child's may be anyone's process: leave it alone.
    if (!isOurChild(pid))
        return std::nullopt;
    ::kill(pid_t(pid), SIGKILL);
    return waitForChild(pid, std::chrono::seconds(10));
}

} // namespace Orvik::Platform
