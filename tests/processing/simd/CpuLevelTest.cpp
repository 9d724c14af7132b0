#include "processing/simd/CpuLevel.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage::Simd;

namespace {
std::uint32_t fakeEdx = 0;
std::uint32_t fakeMaxLeaf = 13;
int leafOneAsked = 0;
bool fakeQuery(std::uint32_t leaf, CpuIdRegs& r)
{
    if (leaf == 0) {
        r.eax = fakeMaxLeaf;
        return true;
    }
    if (leaf != 1)
        return false;
    ++leafOneAsked;
    r.edx = fakeEdx;
    r.ecx = ~0u; // every later extension: never a higher level
    return true;
}
bool noLeaf(std::uint32_t, CpuIdRegs&)
{
    return false;
}
} // namespace

TEST(CpuLevel, NeedsEveryBaselineFeature)
{
    const std::uint32_t all = (1u << 0) | (1u << 15) | (1u << 23) | (1u << 24) | (1u << 25) | (1u << 26);
    fakeEdx = all;
    EXPECT_EQ(evaluateCpuLevel(&fakeQuery), 1);
    for (int bit : {0, 15, 23, 24, 25, 26}) {
        fakeEdx = all & ~(1u << bit);
        EXPECT_EQ(evaluateCpuLevel(&fakeQuery), 0) << bit;
    }
    EXPECT_EQ(evaluateCpuLevel(&noLeaf), 0);
    // A processor whose highest basic leaf is 0 is not asked for leaf 1.
    fakeEdx = all;
    fakeMaxLeaf = 0;
    leafOneAsked = 0;
    EXPECT_EQ(evaluateCpuLevel(&fakeQuery), 0);
    EXPECT_EQ(leafOneAsked, 0);
    fakeMaxLeaf = 13;
    EXPECT_EQ(evaluateCpuLevel(nullptr), 0);
}

TEST(CpuLevel, CachedAndOverridable)
{
    // Every x86-64 processor has the baseline.
    EXPECT_EQ(cpuLevel(), 1);
    setCpuLevelOverride(0);
    EXPECT_EQ(cpuLevel(), 0);
    setCpuLevelOverride(-1);
    EXPECT_EQ(cpuLevel(), 1);
}

TEST(CpuLevel, Avx2FollowsTheProcessorUnlessHeldOff)
{
    // The compiler's own processor test, apart from the library's.
    __builtin_cpu_init();
    const bool has = __builtin_cpu_supports("avx2") != 0;
    setAvx2Override(-1);
    EXPECT_EQ(avx2Available(), has);
    setAvx2Override(0);
    EXPECT_FALSE(avx2Available());
    // Forcing it on never claims what the processor lacks.
    setAvx2Override(1);
    EXPECT_EQ(avx2Available(), has);
    setCpuLevelOverride(0);
    EXPECT_FALSE(avx2Available());
    setCpuLevelOverride(-1);
    setAvx2Override(-1);
    EXPECT_EQ(avx2Available(), has);
}
