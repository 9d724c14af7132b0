#pragma once

#include <chrono>
#include <cstdint>

// A 4-byte interprocess semaphore living in shared memory: the counter is
// the whole state, so the peer may post it with a plain atomic increment.
// Waiting spins briefly, then yields, then sleeps on a futex in short
// slices, so a post is picked up at once without burning a core while the
// other side works for minutes.
namespace Orvik::OXB::Detail {

void semaphorePost(std::uint32_t* counter);
bool semaphoreTryWait(std::uint32_t* counter);
bool semaphoreTimedWait(std::uint32_t* counter, std::chrono::steady_clock::time_point deadline);

} // namespace Orvik::OXB::Detail
