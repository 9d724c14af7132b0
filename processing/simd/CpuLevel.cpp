/*
 * Decides which vector kernels may run, from processor flags that are read once and from two
 * overrides that are read on every call. avx2Available() builds on cpuLevel(), so forcing the
 * level to 0 switches off both kinds.
 */
#include "processing/simd/CpuLevel.h"

#include <atomic>
#include <cpuid.h>
#include <cpuinfo.h>

namespace Orvik::DataStorage::Simd {

namespace {
// -1 means no override. Relaxed access is enough because no other data is published through these
// values.
std::atomic<int> levelOverride{-1};
std::atomic<int> avx2Override{-1};

constexpr std::uint32_t kFpu = 1u << 0;
constexpr std::uint32_t kCmov = 1u << 15;
constexpr std::uint32_t kMmx = 1u << 23;
constexpr std::uint32_t kFxsr = 1u << 24;
constexpr std::uint32_t kSse = 1u << 25;
constexpr std::uint32_t kSse2 = 1u << 26;
constexpr std::uint32_t kRequired = kFpu | kCmov | kMmx | kFxsr | kSse | kSse2;
} // namespace

bool queryProcessor(std::uint32_t leaf, CpuIdRegs& r)
{
    unsigned a, b, c, d;
    if (!__get_cpuid(leaf, &a, &b, &c, &d))
        return false;
    // Reached only on success, so r keeps its old contents when the leaf is missing.
    r = {a, b, c, d};
    return true;
}

int evaluateCpuLevel(ProcessorQuery query)
{
    CpuIdRegs r;
    // Leaf 0 names the highest basic leaf; without leaf 1 there are no flags to read.
    if (!query || !query(0, r) || r.eax == 0)
        return 0;
    if (!query(1, r))
        return 0;
    return (r.edx & kRequired) == kRequired ? 1 : 0;
}

int cpuLevel()
{
    // Tested ahead of the cached level, so an override still takes effect, and can be lifted,
    // after the first call.
    const int o = levelOverride.load(std::memory_order_relaxed);
    if (o >= 0)
        return o;
    static const int level = evaluateCpuLevel(&queryProcessor);
    return level;
}

void setCpuLevelOverride(int level)
{
    levelOverride.store(level < 0 ? -1 : level, std::memory_order_relaxed);
}

bool avx2Available()
{
    static const bool avx2 = cpuinfo_initialize() && cpuinfo_has_x86_avx2();
    // Only an override of 0 has an effect here; 1 and -1 both leave the answer to the processor
    // and the level.
    return avx2 && avx2Override.load(std::memory_order_relaxed) != 0 && cpuLevel() >= 1;
}

void setAvx2Override(int on)
{
    avx2Override.store(on < 0 ? -1 : on, std::memory_order_relaxed);
}

} // namespace Orvik::DataStorage::Simd
