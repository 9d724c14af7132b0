// The SSE2 plus and screen kernels on one cache-resident 64x64 tile, one
// thread, beside the multiply kernel (the aim for plus: within 1.1x of its
// time) and a memcpy of the bytes a member reads and writes, in the same
// run: members all 8-bit (0), all 16-bit (40), all float (80) and mixed
// (15: 8-bit result over a 16-bit backdrop, float layer, 8-bit layer
// alpha). Variants: 0 the portable form, 1 the kernel with aligned planes
// and streaming stores, 2 the same with plain stores (the default), 3 every
// plane shifted by one element, 4 the memcpy. Items are elements:
// items_per_second / 1e9 is elements/ns.

#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/VectorKernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::DataStorage::Simd {
struct MultiplyLanes;
struct PlusLanes;
struct ScreenLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage::Simd;

namespace {

constexpr int kTile = 4096;

int elementSize(int code)
{
    return code == 0 ? 1 : code == 1 ? 2 : 4;
}

// One tile of `code` elements on a 64-byte boundary plus `shift`: smooth
// colours with noise, or alphas mostly in use (one in seven 0).
struct TilePlane {
    TilePlane(int code, int shift, bool alpha, unsigned salt) : size(elementSize(code)), bytes(kTile * 4 + 128)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(bytes.data());
        data = bytes.data() + (64 - addr % 64) % 64 + std::size_t(shift * size);
        for (int i = 0; i < kTile; ++i) {
            unsigned h = unsigned(i) * 2654435761u ^ salt * 0x85EBCA77u;
            h ^= h >> 13;
            const unsigned v = alpha ? (i % 7 == 0 ? 0u : (h & 255))
                                     : ((unsigned(i % 64) * 3 + unsigned(i / 64) + (h & 15)) & 255);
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

BlendModeMember plusScreenMember(int mode, int i)
{
    return mode == 0   ? BlendModeKernel<PlusLanes>::member(i)
           : mode == 1 ? BlendModeKernel<ScreenLanes>::member(i)
                       : BlendModeKernel<MultiplyLanes>::member(i);
}

// Args: mode (0 plus, 1 screen, 2 multiply), member, variant.
void BM_plusScreenKernel(benchmark::State& state)
{
    const int mode = int(state.range(0)), i = int(state.range(1)), variant = int(state.range(2));
    const int d = i / 27, b = i / 9 % 3, c = i / 3 % 3, l = i % 3;
    const int shift = variant == 3 ? 1 : 0;
    TilePlane r(d, shift, false, 0), bc(b, shift, false, 1), ab(b, shift, true, 2), s(c, shift, false, 3),
        la(l, shift, true, 4);
    const std::size_t moved = std::size_t(kTile) * std::size_t(r.size + 2 * bc.size + s.size + la.size);
    const BlendModeMember m = plusScreenMember(mode, i);
    const BlockSize size{64, 64};
    setStreamingStores(variant == 1);
    std::vector<std::uint8_t> from(moved / 2, 1), to(moved / 2, 0);
    for (auto _ : state) {
        if (variant == 4)
            std::memcpy(to.data(), from.data(), to.size()), benchmark::DoNotOptimize(to.data());
        else
            (variant == 0 ? m.plain : m.kernel)(&size, 16, 0.8f, 0, r.data, bc.data, ab.data, s.data, la.data);
        benchmark::ClobberMemory();
    }
    setStreamingStores(false);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTile);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(variant == 4 ? 2 * to.size() : moved));
}

void plusScreenArgs(benchmark::internal::Benchmark* b)
{
    for (int mode : {0, 1, 2})
        for (int member : {0, 40, 80, 15})
            for (int variant : {0, 1, 2, 3, 4}) {
                if (mode == 2 && variant != 2)
                    continue; // multiply only as the yardstick
                b->Args({mode, member, variant});
            }
}

} // namespace

BENCHMARK(BM_plusScreenKernel)->Apply(plusScreenArgs);
