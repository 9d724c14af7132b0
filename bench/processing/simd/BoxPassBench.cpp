// One band of the blur's box pass (64 positions of 64 lanes, cache-resident
// ring), SSE2 beside AVX2, plain and transposed, beside a memcpy of the
// band's bytes; and the three passes of a band in one sweep, sixteen positions
// a call through short windows, as the small-radius blur runs them; and the
// fused three passes of a small radius on one chunk, everything in cache,
// the bound the 8-bit blur's two directions each approach. Bytes are the
// band read once plus written once (per pass).

#include "processing/simd/BoxPass.h"
#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

constexpr std::size_t kBandFloats = 64 * 64;

void BM_boxPassMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kBandFloats * sizeof(float));
}

// Arguments: 1 transposed, 1 AVX2 (where the processor has it).
void BM_boxPass(benchmark::State& state)
{
    const bool transposed = state.range(0) != 0, avx2 = state.range(1) != 0;
    if (avx2 && !Simd::avx2Available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    Simd::setAvx2Override(avx2 ? -1 : 0);
    const ExtendedBoxKernel k(2.0f, 3);
    std::vector<float> in(3 * kBandFloats), out(kBandFloats), sums(64, 1.0f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = float(i % 251);
    for (auto _ : state) {
        extendedBoxPassRingSSE(in.data(), 3, out.data(), sums.data(), k, 1, 192, 64, 64, transposed);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Simd::setAvx2Override(-1);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kBandFloats * sizeof(float)));
}

// Three passes over a band of 512 positions of 64 lanes, each pass a chunk of
// sixteen positions behind the one before, windows laid out as the one-sweep
// blur lays them out (the last pass writes transposed tiles). Arguments:
// radius, 1 AVX2, 1 buffers off 32-byte alignment.
void BM_boxPassSweep(benchmark::State& state)
{
    const int radius = int(state.range(0));
    const bool avx2 = state.range(1) != 0;
    if (avx2 && !Simd::avx2Available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    Simd::setAvx2Override(avx2 ? -1 : 0);
    const ExtendedBoxKernel k(float(radius), 3);
    constexpr int count = 512, chunk = 16, skew = 32;
    auto powerOfTwo = [](int n) {
        int v = 1;
        while (v < n)
            v *= 2;
        return v;
    };
    const int lag = (k.radius + chunk - 1) / chunk;
    const int span = powerOfTwo(k.radius + 1 + (lag + 1) * chunk);
    // The input holds the whole band, so no loading is timed.
    // Buffers start 16 bytes past a 32-byte boundary (or on one, with the
    // third argument 0), as the blur's heap buffers may.
    const std::size_t shift = state.range(2) != 0 ? 4 : 0;
    std::vector<float> inputs(std::size_t(count) * 64 + 8), windowsStore(std::size_t(2 * span * 64 + 2 * skew) + 8);
    std::vector<float> tileStore(kBandFloats + 8), sums(3 * 64, 0.0f);
    auto at = [shift](std::vector<float>& v) {
        const std::size_t a = reinterpret_cast<std::uintptr_t>(v.data()) / sizeof(float) % 8;
        return v.data() + (8 - a) % 8 + shift;
    };
    float *input = at(inputs), *windows = at(windowsStore), *tile = at(tileStore);
    for (std::size_t i = 0; i < std::size_t(count) * 64; ++i)
        input[i] = float(i % 251);
    const float* in[3] = {input, windows + skew, windows + span * 64 + 2 * skew};
    const int mask[3] = {count - 1, span - 1, span - 1};
    const int chunks = count / chunk;
    for (auto _ : state) {
        for (int st = 0; st < chunks + 3 * lag; ++st)
            for (int j = 0; j < 3; ++j) {
                const int c = st - (j + 1) * lag;
                if (c < 0 || c >= chunks)
                    continue;
                const int b = c * chunk;
                if (j == 2)
                    extendedBoxPassWindowSSE(in[j], mask[j], tile, sums.data() + 64 * j, k, b, b + chunk,
                                             count, 64, b & ~63, 64, true);
                else
                    extendedBoxPassWindowSSE(in[j], mask[j], const_cast<float*>(in[j + 1]) + (b & (span - 1)) * 64,
                                             sums.data() + 64 * j, k, b, b + chunk, count, 64, b, 64, false);
            }
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }
    Simd::setAvx2Override(-1);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * 2 * count * 64 * sizeof(float)));
    state.counters["ns_per_px_pass"] = benchmark::Counter(
        double(state.iterations()) * 3 * count * 64, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The three passes at once over sixteen positions a call (the chunks of a
// 64-position band in turn), windows and output in cache and on 64-byte
// boundaries as the blur's are. Argument: 0 bytes in, floats out (the
// vertical direction of an 8-bit blur); 1 floats in, bytes out (the
// horizontal one). ns_per_px_pass is per element and pass.
void BM_threePasses(benchmark::State& state)
{
    const bool bytesIn = state.range(0) == 0;
    const ExtendedBoxKernel k(2.0f, 3);
    constexpr int kSpan0 = 128, kSpan = 64;
    struct Free {
        void operator()(float* p) const { ::operator delete(p, std::align_val_t(64)); }
    };
    const std::size_t floats = std::size_t(kSpan0 + 2 * kSpan) * 64 + 2 * 32;
    std::unique_ptr<float, Free> store(static_cast<float*>(::operator new(floats * sizeof(float), std::align_val_t(64))));
    float* in0 = store.get();
    float *w1 = in0 + kSpan0 * 64 + 32, *w2 = w1 + kSpan * 64 + 32;
    alignas(64) static std::uint8_t bytes[kSpan0 * 64], narrowed[64 * 64];
    alignas(64) static float tile[64 * 64], sums[3 * 64];
    for (std::size_t i = 0; i < floats; ++i)
        in0[i] = float(i % 251);
    for (int i = 0; i < kSpan0 * 64; ++i)
        bytes[i] = std::uint8_t(i % 251);
    auto call = [&](int b) {
        return bytesIn ? extendedBoxThreePasses(bytes, kSpan0 - 1, w1, w2, kSpan - 1, tile + (b & 63), 64, sums, k, b)
                       : extendedBoxThreePasses(in0, kSpan0 - 1, w1, w2, kSpan - 1, narrowed + (b & 63), 64, sums,
                                                k, b);
    };
    if (!call(64)) {
        state.SkipWithError("no fused passes on this processor");
        return;
    }
    for (auto _ : state) {
        for (int b = 64; b < 128; b += 16)
            call(b);
        benchmark::ClobberMemory();
    }
    const double elementPasses = double(state.iterations()) * 3 * 64 * 64;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * 2 * 64 * 64 * sizeof(float)));
    state.counters["ns_per_px_pass"] =
        benchmark::Counter(elementPasses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_boxPassMemcpy);
BENCHMARK(BM_boxPass)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"transposed", "avx2"});
BENCHMARK(BM_threePasses)->Arg(0)->Arg(1)->ArgName("floatsIn");
BENCHMARK(BM_boxPassSweep)->ArgsProduct({{2, 5}, {0, 1}, {0, 1}})->ArgNames({"radius", "avx2", "offset16"});
