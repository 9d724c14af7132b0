#include "processing/simd/VectorKernels.h"
#include "processing/simd/TileAhead.h"

#include <atomic>

namespace Orvik::DataStorage::Simd {

namespace {
// Plain stores measured faster in whole composites: a block's result is
// read again soon (the tile's uniformity check, the next operation), and
// streaming stores push it out of the cache first.
std::atomic<bool> streaming{false};
}

TileAhead& tileAhead()
{
    thread_local TileAhead t;
    return t;
}

bool streamingStores()
{
    return streaming.load(std::memory_order_relaxed);
}

void setStreamingStores(bool on)
{
    streaming.store(on, std::memory_order_relaxed);
}

} // namespace Orvik::DataStorage::Simd
