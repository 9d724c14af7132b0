#include "processing/simd/VectorKernels.h"

#include <atomic>

namespace Orvik::DataStorage::Simd {

namespace {
std::atomic<bool> streaming{true};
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
