// The SSE2 tile kernels beside their portable forms and memcpy, one thread.
// Each figure runs over `tiles` 64x64 blocks (1: cache-resident; 256: from
// memory). Modes: 0 the portable form, 1 the kernel with aligned planes
// and streaming stores, 2 the same with plain stores (the default), 3 the
// kernel with every plane shifted by one element (unaligned path). Bytes
// are read plus written.

#include "processing/simd/BlendKernels.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
// The elements of one 64x64 block, and so the step from one block to the next.
constexpr int kTile = 4096;

// A plane of `tiles` blocks on a 64-byte boundary, plus `shift` elements.
template <class T> struct BenchPlane {
    // The 64 extra elements hold both the skip to the boundary and the shift, at most 63 + 1 for a
    // one-byte type. With 256 tiles a plane has 1048576 usable elements.
    BenchPlane(int tiles, int shift) : buffer(std::size_t(tiles) * kTile + 64)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(buffer.data());
        data = buffer.data() + (64 - addr % 64) % 64 / sizeof(T) + shift;
        for (std::size_t i = 0; i < std::size_t(tiles) * kTile; ++i) {
            // The index is the only input, so planes of one type are identical: in the over
            // benchmarks b and ab carry the same values. Keeping the low byte or multiplying by 7
            // spreads the values over the whole integer range, while floats stay within 0 to 1.
            const unsigned v = unsigned(i * 2654435761u >> 13) & 0xFFFF;
            if constexpr (sizeof(T) == 1)
                data[i] = T(v);
            else if constexpr (sizeof(T) == 2)
                data[i] = T(v * 7);
            else
                data[i] = float(v & 255) / 255.0f;
        }
    }
    std::vector<T> buffer;
    T* data;
};

// Runs the callable once per block in each timed iteration. Blocks lie end to end, so block t
// starts at t * 4096 and the last of 256 at 1044480. Callers must size their planes for the same
// tile count, which both sides read from the first argument.
template <class F> void runTiles(benchmark::State& state, std::int64_t bytesPerElement, F call)
{
    const int tiles = int(state.range(0));
    const int mode = int(state.range(1));
    // The setting persists after the call, so it is switched off again below to keep mode 1 from
    // leaking into the next benchmark.
    setStreamingStores(mode == 1);
    for (auto _ : state) {
        for (int t = 0; t < tiles; ++t)
            call(long(t) * kTile, mode);
        // Forces the results to count as used, so the compiler keeps the writes of each iteration.
        benchmark::ClobberMemory();
    }
    setStreamingStores(false);
    const std::int64_t elements = std::int64_t(state.iterations()) * tiles * kTile;
    state.SetItemsProcessed(elements);
    state.SetBytesProcessed(elements * bytesPerElement);
}

// Times the union of two alpha planes. Three planes are moved: 3 bytes per element in 8-bit, 6 in
// 16-bit and 12 in float.
template <class D, class S1, class S2> void BM_alphaUnion(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0, tiles = int(state.range(0));
    BenchPlane<S1> a(tiles, shift);
    BenchPlane<S2> b(tiles, shift);
    BenchPlane<D> d(tiles, shift);
    runTiles(state, sizeof(D) + sizeof(S1) + sizeof(S2), [&](long o, int mode) {
        if (mode == 0)
            Plain::alphaBlend(64, 64, 16, d.data + o, a.data + o, b.data + o);
        else
            alphaBlendKernel(64, 64, 16, d.data + o, a.data + o, b.data + o);
    });
}

// Times the over blend that takes no constant factor. The backdrop's colour and alpha share the
// type B, hence 2 * sizeof(B); five planes give 5, 10 or 20 bytes per element.
template <class D, class B, class C, class L> void BM_overFull(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0, tiles = int(state.range(0));
    BenchPlane<B> b(tiles, shift), ab(tiles, shift);
    BenchPlane<C> s(tiles, shift);
    BenchPlane<L> la(tiles, shift);
    BenchPlane<D> d(tiles, shift);
    runTiles(state, sizeof(D) + 2 * sizeof(B) + sizeof(C) + sizeof(L), [&](long o, int mode) {
        if (mode == 0)
            Plain::blendOverFull(64, 64, 16, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
        else
            blendOverFullKernel(64, 64, 16, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
    });
}

// Like BM_overFull, but with a constant 0.5 passed to both forms and an 8-bit result whatever the
// source types, so the written plane counts as 1 byte.
template <class B, class C, class L> void BM_over(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0, tiles = int(state.range(0));
    BenchPlane<B> b(tiles, shift), ab(tiles, shift);
    BenchPlane<C> s(tiles, shift);
    BenchPlane<L> la(tiles, shift);
    BenchPlane<u8> d(tiles, shift);
    runTiles(state, 1 + 2 * sizeof(B) + sizeof(C) + sizeof(L), [&](long o, int mode) {
        if (mode == 0)
            Plain::blendOver(64, 64, 16, 0.5f, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
        else
            blendOverKernel(64, 64, 16, 0.5f, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
    });
}

// The result is 8-bit for each set of source types, so 16-bit sources move 1 + 6 = 7 bytes per
// element and float sources 1 + 12 = 13.
template <class S1, class S2, class W> void BM_lerp(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0, tiles = int(state.range(0));
    BenchPlane<S1> a(tiles, shift);
    BenchPlane<S2> b(tiles, shift);
    BenchPlane<W> w(tiles, shift);
    BenchPlane<u8> d(tiles, shift);
    runTiles(state, 1 + sizeof(S1) + sizeof(S2) + sizeof(W), [&](long o, int mode) {
        if (mode == 0)
            Plain::lerp(64, 64, 16, d.data + o, a.data + o, b.data + o, w.data + o);
        else
            lerpKernel(64, 64, 16, d.data + o, a.data + o, b.data + o, w.data + o);
    });
}

// One tile or 256, each in four modes: 8 runs per benchmark.
void kernelArgs(benchmark::internal::Benchmark* b)
{
    for (int tiles : {1, 256})
        for (int mode : {0, 1, 2, 3})
            b->Args({tiles, mode});
}

// memcpy of the bytes one figure moves (read plus written) per element,
// over one tile or 256.
void BM_memcpy(benchmark::State& state)
{
    // Half of the moved bytes is the size to copy, since copying reads and writes each one. One
    // tile at 5 bytes per element copies 10240 bytes.
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)) * kTile * std::size_t(state.range(1)) / 2);
}

} // namespace

// The second list holds the byte counts of the figures below, so each has a copy of equal traffic
// beside it: 3, 6 and 12 for the alpha union, 5, 10 and 20 for the over blends, 4, 7 and 13 for
// the mixes.
BENCHMARK(BM_memcpy)->ArgsProduct({{1, 256}, {3, 4, 5, 6, 7, 10, 12, 13, 20}});
BENCHMARK_TEMPLATE(BM_alphaUnion, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_alphaUnion, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_alphaUnion, float, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overFull, u8, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overFull, u16, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overFull, float, float, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_over, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_lerp, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_lerp, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_lerp, float, float, float)->Apply(kernelArgs);
