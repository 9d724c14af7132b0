// The SSE2 source over with opacity into 16-bit and float results, the
// source over with one layer alpha, the alpha union at opacity 0.5 and over
// an empty first source, the float constant-weight mix and the soft-light
// kernels, beside their portable forms and memcpy, one thread. Each figure
// runs over `tiles` 64x64 blocks (1: cache-resident; 256: from memory;
// 16384: an 8192² plane). Modes: 0 the portable form, 1 the kernel with
// aligned planes and streaming stores, 2 the same with plain stores (the
// default), 3 the kernel with every plane shifted by one element, 4 (the
// unions) as 2 with AVX2 held off, the SSE2 form, 5 (the 8-bit union) as 2
// with AVX-512 held off, the AVX2 form. Bytes are
// read plus written; items are elements (items_per_second / 1e9 is
// elements/ns).

#include "processing/simd/BlendKernels.h"
#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Orvik::DataStorage::Simd {
struct SoftLightLanes;
} // namespace Orvik::DataStorage::Simd

using namespace Orvik::DataStorage::Simd;

namespace OverUnionKernelsBench {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
constexpr int kTile = 4096;

// A plane of `tiles` blocks on a 64-byte boundary, plus `shift` elements:
// smooth values with noise; alphas mostly in use, one in seven 0. Planes of
// one kind in one figure take their own `salt`: two equal alphas would never
// take the paths where they differ.
template <class T> struct Plane {
    Plane(int tiles, int shift, bool alpha, unsigned salt = 0) : buffer(std::size_t(tiles) * kTile + 64)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(buffer.data());
        data = buffer.data() + (64 - addr % 64) % 64 / sizeof(T) + shift;
        for (std::size_t i = 0; i < std::size_t(tiles) * kTile; ++i) {
            unsigned h = (unsigned(i) + salt * 0x9E3779B9u) * 2654435761u;
            h ^= h >> 13;
            const unsigned v = alpha ? ((i + salt) % 7 == 0 ? 0u : (h & 255))
                                     : ((unsigned(i % 64) * 3 + (h & 15) + salt * 85) & 255);
            if constexpr (std::is_same_v<T, u8>)
                data[i] = T(v);
            else if constexpr (std::is_same_v<T, u16>)
                data[i] = T(v * 257);
            else
                data[i] = float(v) / 255.0f;
        }
    }
    std::vector<T> buffer;
    T* data;
};

template <class F> void runTiles(benchmark::State& state, std::int64_t bytesPerElement, F call)
{
    const int tiles = int(state.range(0));
    const int mode = int(state.range(1));
    setStreamingStores(mode == 1);
    setAvx2Override(mode == 4 ? 0 : -1);
    setUnionAvx512Override(mode == 5 ? 0 : -1);
    for (auto _ : state) {
        for (int t = 0; t < tiles; ++t)
            call(long(t) * kTile, mode);
        benchmark::ClobberMemory();
    }
    setStreamingStores(false);
    setAvx2Override(-1);
    setUnionAvx512Override(-1);
    const std::int64_t elements = std::int64_t(state.iterations()) * tiles * kTile;
    state.SetItemsProcessed(elements);
    state.SetBytesProcessed(elements * bytesPerElement);
}

int shiftOf(benchmark::State& state)
{
    return state.range(1) == 3 ? 1 : 0;
}

template <class D, class B, class C, class L> void BM_overOpacity(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<B> b(tiles, shift, false), ab(tiles, shift, true);
    Plane<C> s(tiles, shift, false, 1);
    Plane<L> la(tiles, shift, true, 1);
    Plane<D> d(tiles, shift, false);
    runTiles(state, sizeof(D) + 2 * sizeof(B) + sizeof(C) + sizeof(L), [&](long o, int mode) {
        if (mode == 0)
            Plain::blendOver(64, 64, 16, 0.5f, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
        else
            blendOverKernel(64, 64, 16, 0.5f, d.data + o, b.data + o, ab.data + o, s.data + o, la.data + o);
    });
}

template <class D, class B, class C> void BM_overUniform(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<B> b(tiles, shift, false), ab(tiles, shift, true);
    Plane<C> s(tiles, shift, false, 1);
    Plane<D> d(tiles, shift, false);
    runTiles(state, sizeof(D) + 2 * sizeof(B) + sizeof(C), [&](long o, int mode) {
        if (mode == 0)
            Plain::blendOverUniform(64, 64, 16, 0.4f, d.data + o, b.data + o, ab.data + o, s.data + o,
                                    static_cast<const u8*>(nullptr));
        else
            blendOverUniformKernel(64, 64, 16, 0.4f, d.data + o, b.data + o, ab.data + o, s.data + o,
                                   nullptr);
    });
}

template <class D, class S1, class S2> void BM_unionHalf(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<S1> a(tiles, shift, true);
    Plane<S2> b(tiles, shift, true, 1);
    Plane<D> d(tiles, shift, false);
    runTiles(state, sizeof(D) + sizeof(S1) + sizeof(S2), [&](long o, int mode) {
        if (mode == 0)
            Plain::alphaBlend(64, 64, 16, 0.5f, d.data + o, a.data + o, b.data + o);
        else
            alphaBlendKernel(64, 64, 16, 0.5f, d.data + o, a.data + o, b.data + o);
    });
}

template <class D, class S2> void BM_unionScaled(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<S2> b(tiles, shift, true);
    Plane<D> d(tiles, shift, false);
    runTiles(state, sizeof(D) + sizeof(S2), [&](long o, int mode) {
        if (mode == 0)
            Plain::alphaBlendScaled(64, 64, 16, 0.5f, d.data + o, b.data + o);
        else
            alphaBlendScaledKernel(64, 64, 16, 0.5f, d.data + o, b.data + o);
    });
}

template <class D> void BM_lerpConstFloat(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<float> a(tiles, shift, false), b(tiles, shift, true);
    Plane<D> d(tiles, shift, false);
    runTiles(state, sizeof(D) + 8, [&](long o, int mode) {
        if (mode == 0)
            Plain::lerpConstFloat(64, 64, 16, 0.3f, d.data + o, a.data + o, b.data + o);
        else
            lerpConstFloatKernel(64, 64, 16, 0.3f, d.data + o, a.data + o, b.data + o);
    });
}

// Soft light, member 27a + 9b + 3c + d of every type set alike.
template <class T> void BM_softLight(benchmark::State& state)
{
    const int tiles = int(state.range(0)), shift = shiftOf(state);
    Plane<T> b(tiles, shift, false), ab(tiles, shift, true), s(tiles, shift, false, 1),
        la(tiles, shift, true, 1), d(tiles, shift, false);
    constexpr int code = std::is_same_v<T, u8> ? 0 : std::is_same_v<T, u16> ? 1 : 2;
    const BlendModeMember m = BlendModeKernel<SoftLightLanes>::member(40 * code);
    const BlockSize size{64, 64};
    runTiles(state, 5 * sizeof(T), [&](long o, int mode) {
        (mode == 0 ? m.plain : m.kernel)(&size, 16, 0.8f, 0, d.data + o, b.data + o, ab.data + o, s.data + o,
                                         la.data + o);
    });
}

void kernelArgs(benchmark::internal::Benchmark* b)
{
    for (int tiles : {1, 256})
        for (int mode : {0, 1, 2, 3})
            b->Args({tiles, mode});
}

// The 8-bit and 16-bit unions also over whole 8192² planes, their SSE2
// forms (AVX2 held off) beside the default, and the 8-bit one's AVX2 form
// with AVX-512 held off.
void planeArgs(benchmark::internal::Benchmark* b)
{
    kernelArgs(b);
    for (int mode : {0, 1, 2})
        b->Args({16384, mode});
}

void unionArgs(benchmark::internal::Benchmark* b)
{
    planeArgs(b);
    for (int tiles : {1, 256, 16384})
        b->Args({tiles, 4});
}

void unionU8Args(benchmark::internal::Benchmark* b)
{
    unionArgs(b);
    b->Args({16384, 5});
}

// memcpy of the bytes one figure moves (read plus written) per element.
void BM_memcpyOverUnion(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state,
                                 std::size_t(state.range(0)) * kTile * std::size_t(state.range(1)) / 2);
}

} // namespace OverUnionKernelsBench

using namespace OverUnionKernelsBench;

BENCHMARK(BM_memcpyOverUnion)->ArgsProduct({{1, 256}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 20}});
BENCHMARK(BM_memcpyOverUnion)->ArgsProduct({{16384}, {3, 6}});
BENCHMARK_TEMPLATE(BM_overOpacity, u8, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overOpacity, u16, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overOpacity, float, float, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overOpacity, u16, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overUniform, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overUniform, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_overUniform, float, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_unionHalf, u8, u8, u8)->Apply(unionU8Args);
BENCHMARK_TEMPLATE(BM_unionHalf, u16, u16, u16)->Apply(unionArgs);
BENCHMARK_TEMPLATE(BM_unionHalf, float, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_unionScaled, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_unionScaled, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_unionScaled, float, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_lerpConstFloat, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_lerpConstFloat, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_softLight, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_softLight, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_softLight, float)->Apply(kernelArgs);
