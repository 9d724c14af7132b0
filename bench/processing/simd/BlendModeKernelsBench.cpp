// The blend-mode kernels, SSE2 and AVX2 (multiply, darken, colour burn, colour
// dodge, lighten, hard light, overlay, difference, divide, exclusion,
// subtract, plus, screen) on one cache-resident 64x64 tile, one thread
// (multiply is the yardstick of plus: within 1.1x of its time): members
// all 8-bit (0), all 16-bit (40), all float (80) and mixed (15: 8-bit
// result over a 16-bit backdrop, float layer, 8-bit layer alpha). Variants: 0 the portable form, 1 the kernel with
// aligned planes and streaming stores, 2 the same with plain stores (the
// default), 3 every plane shifted by one element, 4 a memcpy of the bytes
// the member reads and writes, 5 the kernel held to its SSE2 form (the
// default takes the AVX2 form where the processor has it). Items are elements: items_per_second / 1e9
// is elements/ns.

#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/VectorKernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::DataStorage::Simd {
struct ColorBurnLanes;
struct ColorDodgeLanes;
struct DarkenLanes;
struct DifferenceLanes;
struct DivideLanes;
struct ExclusionLanes;
struct HardLightLanes;
struct LightenLanes;
struct MultiplyLanes;
struct OverlayLanes;
struct PlusLanes;
struct ScreenLanes;
struct SubtractLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage::Simd;

namespace {

constexpr int kTile = 4096;

int sizeOfCode(int code)
{
    return code == 0 ? 1 : code == 1 ? 2 : 4;
}

// One tile of elements of `code` on a 64-byte boundary plus `shift`
// elements: smooth colours with noise, or alphas mostly in use.
struct BenchPlane {
    BenchPlane(int code, int shift, bool alpha, unsigned salt) : size(sizeOfCode(code)), bytes(kTile * 4 + 128)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(bytes.data());
        data = bytes.data() + (64 - addr % 64) % 64 + std::size_t(shift * size);
        for (int i = 0; i < kTile; ++i) {
            unsigned h = unsigned(i) * 2654435761u ^ salt * 0x85EBCA77u;
            h ^= h >> 13;
            const unsigned v = alpha ? (i % 7 == 0 ? 0u : (h & 255)) : ((unsigned(i % 64) * 3 + unsigned(i / 64) + (h & 15)) & 255);
            if (code == 0) {
                data[i] = std::uint8_t(v);
            } else if (code == 1) {
                const std::uint16_t x = std::uint16_t(v * 257);
                std::memcpy(data + 2 * i, &x, 2);
            } else {
                const float x = float(v) / 255.0f;
                std::memcpy(data + 4 * i, &x, 4);
            }
        }
    }
    int size;
    std::vector<std::uint8_t> bytes;
    std::uint8_t* data;
};

BlendModeMember memberOf(int mode, int i)
{
    switch (mode) {
    case 0: return BlendModeKernel<MultiplyLanes>::member(i);
    case 1: return BlendModeKernel<DarkenLanes>::member(i);
    case 2: return BlendModeKernel<ColorBurnLanes>::member(i);
    case 3: return BlendModeKernel<ColorDodgeLanes>::member(i);
    case 4: return BlendModeKernel<LightenLanes>::member(i);
    case 5: return BlendModeKernel<HardLightLanes>::member(i);
    case 7: return BlendModeKernel<DifferenceLanes>::member(i);
    case 8: return BlendModeKernel<DivideLanes>::member(i);
    case 9: return BlendModeKernel<ExclusionLanes>::member(i);
    case 10: return BlendModeKernel<SubtractLanes>::member(i);
    case 11: return BlendModeKernel<PlusLanes>::member(i);
    case 12: return BlendModeKernel<ScreenLanes>::member(i);
    default: return BlendModeKernel<OverlayLanes>::member(i);
    }
}

// Args: mode (0 multiply, 1 darken, 2 colour burn, 3 colour dodge,
// 4 lighten, 5 hard light, 6 overlay, 7 difference, 8 divide,
// 9 exclusion, 10 subtract, 11 plus, 12 screen), member, variant.
void BM_blendModeKernel(benchmark::State& state)
{
    const int mode = int(state.range(0)), i = int(state.range(1)), variant = int(state.range(2));
    const int d = i / 27, b = i / 9 % 3, c = i / 3 % 3, l = i % 3;
    const int shift = variant == 3 ? 1 : 0;
    BenchPlane r(d, shift, false, 0), bc(b, shift, false, 1), ab(b, shift, true, 2), s(c, shift, false, 3),
        la(l, shift, true, 4);
    const std::size_t moved = std::size_t(kTile) * std::size_t(r.size + 2 * bc.size + s.size + la.size);
    const BlendModeMember m = memberOf(mode, i);
    const BlockSize size{64, 64};
    setStreamingStores(variant == 1);
    setAvx2Override(variant == 5 ? 0 : -1);
    std::vector<std::uint8_t> from(moved / 2, 1), to(moved / 2, 0);
    for (auto _ : state) {
        if (variant == 4)
            std::memcpy(to.data(), from.data(), to.size()), benchmark::DoNotOptimize(to.data());
        else
            (variant == 0 ? m.plain : m.kernel)(&size, 16, 0.8f, 0, r.data, bc.data, ab.data, s.data, la.data);
        benchmark::ClobberMemory();
    }
    setStreamingStores(false);
    setAvx2Override(-1);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTile);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(variant == 4 ? 2 * to.size() : moved));
}

void blendModeArgs(benchmark::internal::Benchmark* b)
{
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        for (int member : {0, 40, 80, 15})
            for (int variant : {0, 1, 2, 3, 4, 5})
                b->Args({mode, member, variant});
}

} // namespace

BENCHMARK(BM_blendModeKernel)->Apply(blendModeArgs);
