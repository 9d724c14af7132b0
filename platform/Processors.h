#pragma once

namespace Orvik::Platform {

// Processors this process may run on: the affinity mask's count, so a run
// pinned to two cores (taskset, a container's cpuset) starts two workers, not
// one per core of the machine. Falls back to the machine's count, at least 1.
unsigned usableProcessorCount();

} // namespace Orvik::Platform
