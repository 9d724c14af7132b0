/*
 * Hands out process-wide tags starting at 1; the atomic increment alone keeps concurrent callers
 * apart.
 */
#include "storage/RefCounted.h"

namespace Orvik {

std::uint32_t Tagged::nextTag() noexcept
{
    static std::atomic<std::uint32_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace Orvik
