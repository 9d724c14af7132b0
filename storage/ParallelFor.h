#pragma once

#include "storage/JobsPool.h"

#include <cstdint>

namespace Orvik {

// Runs body(from, to) over [begin, end) in at most `limit` chunks (0 means
// the hardware count) of at least `grain` indices (0 taken as 1). Queued
// chunks run on copies of body, concurrently with each other and with the
// last chunk, which runs on body itself on the calling thread. Returns when
// every chunk has finished and rethrows the first exception one threw. A
// loop of a single chunk runs inline and never touches the pool.
template <class Body>
void parallel_for(std::uint32_t begin, std::uint32_t end, Body body, std::uint32_t grain = 1,
                  std::uint32_t limit = 0)
{
    const JobsPool::RangePlan plan = JobsPool::splitRange(begin, end, grain, limit);
    if (plan.chunkCount <= 1) {
        body(begin, end);
        return;
    }
    if (JobsPool* pool = JobsPool::instance())
        pool->runChunks(plan, begin, end, body);
    else
        JobsPool::runChunksInline(plan, begin, end, body);
}

} // namespace Orvik
