#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvik::Platform {

using ProcessId = std::int64_t;

// How a child process ended.
struct ExitStatus {
    bool signalled = false; // ended by a signal rather than by exit()
    int code = 0;           // the exit code, or the signal number when signalled
};

// Starts program with the given arguments (argv[0] is the program path) and
// the caller's environment and folder; no shell is involved and no file
// descriptor beyond stdin, stdout and stderr is inherited. Throws
// std::system_error when the process cannot be started.
ProcessId startProcess(const std::string& program, const std::vector<std::string>& arguments);

// True while the process exists and has not ended. A pid that vanished or is
// a zombie is dead; a process we may not signal (EPERM) is alive. An ended
// child of ours is reaped here, and its status kept for waitForChild.
bool processIsRunning(ProcessId pid);

// Waits up to timeout for a child of ours to end and reaps it. Returns its
// status (also when an earlier call already reaped it), or nothing when it
// still runs after the timeout or is not our child.
std::optional<ExitStatus> waitForChild(ProcessId pid, std::chrono::milliseconds timeout);

// Kills a child of ours (SIGKILL) and reaps it. Any other process is left
// alone and gives nothing.
std::optional<ExitStatus> killChild(ProcessId pid);

} // namespace Orvik::Platform
