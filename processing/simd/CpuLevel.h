#pragma once
// The processor test that gates every vector kernel.

#include <cstdint>

namespace Orvik::DataStorage::Simd {

// Registers of one processor identification leaf.
struct CpuIdRegs {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};
// Fills regs for leaf; false when the leaf does not exist.
using ProcessorQuery = bool (*)(std::uint32_t leaf, CpuIdRegs& regs);

// The real processor's identification.
bool queryProcessor(std::uint32_t leaf, CpuIdRegs& regs);

// 1 when leaf 0 reports a leaf 1 and leaf 1 reports FPU, MMX, CMOV, FXSR,
// SSE and SSE2, else 0. Later extensions never raise it.
int evaluateCpuLevel(ProcessorQuery query);

// The level of this processor, worked out once and cached. A test override
// (setCpuLevelOverride) wins while set.
int cpuLevel();

// Forces cpuLevel() to answer level; a negative level removes the override.
void setCpuLevelOverride(int level);

// Whether the kernels that have an AVX2 form may take it: cpuLevel() is at
// least 1 and cpuinfo reports AVX2 (asked once). Their SSE2 forms give the
// same bytes. setAvx2Override(0) keeps them on SSE2 (for tests);
// a negative value removes the override; it never enables AVX2 on a
// processor without it.
bool avx2Available();
void setAvx2Override(int on);

} // namespace Orvik::DataStorage::Simd
