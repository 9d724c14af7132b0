#pragma once
// A monotonic wall clock in milliseconds: budgets and time-outs measured
// with it keep counting while the process waits (CPU time would not).

#include <chrono>
#include <cstdint>

namespace Orvik::Platform {

inline std::int64_t steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace Orvik::Platform
