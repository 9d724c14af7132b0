#pragma once

#include "storage/JobsPool.h"

#include <algorithm>
#include <atomic>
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

// Runs body(from, to) over [begin, end) in pieces of `piece` indices (0
// taken as 1) that up to `limit` chunks (0: the hardware count) take as
// they get to them: a thread the system holds back does fewer pieces
// rather than holding up the loop, as one fixed chunk per thread would.
// Pieces run on the chunks' copies of body, in rising order of their
// starts within each chunk.
template <class Body>
void parallel_for_pieces(std::uint32_t begin, std::uint32_t end, std::uint32_t piece, Body body,
                         std::uint32_t limit = 0)
{
    const std::uint32_t p = piece == 0 ? 1u : piece;
    if (end <= begin)
        return;
    const std::uint32_t pieces = (end - begin - 1) / p + 1;
    std::atomic<std::uint32_t> next{0};
    parallel_for(
        0, pieces,
        [&next, begin, end, p, pieces, body](std::uint32_t, std::uint32_t) mutable {
            for (std::uint32_t k = next.fetch_add(1, std::memory_order_relaxed); k < pieces;
                 k = next.fetch_add(1, std::memory_order_relaxed)) {
                const std::uint32_t from = begin + k * p;
                body(from, from + std::min(p, end - from));
            }
        },
        1, limit);
}

} // namespace Orvik
