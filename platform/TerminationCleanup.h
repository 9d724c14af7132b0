#pragma once

#include <cstdint>
#include <string>

namespace Orvik::Platform {

// A program stopped by SIGINT or SIGTERM (Ctrl-C, or kill) leaves behind
// what it alone would have cleaned up. Once installed, either signal removes
// the named shared-memory object and sends SIGTERM to the child process set
// here, then ends the program by the same signal as before.
void installTerminationCleanup();

// What the handler cleans up; empty name and pid 0 clear it. Without the
// handler installed this does nothing. One thread sets it.
void setTerminationCleanup(const std::string& sharedMemoryName, std::int64_t childPid);

} // namespace Orvik::Platform
