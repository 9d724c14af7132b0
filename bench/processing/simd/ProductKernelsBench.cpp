// The SSE2 products, inverts and mixes beside their portable forms, memcpy
// and OpenCV's same operation, one thread. Sizes: one cache-resident tile
// (4096 elements) and an 8192 x 8192 plane, walked as runs of 4096. Modes:
// 0 the portable form, 1 the kernel with streaming stores, 2 the kernel
// with plain stores (the default), 3 the kernel with every plane shifted
// by one element, 4 (the mixes, the three-plane multiplies) the kernel
// held to its SSE2 form. Bytes are read plus written.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/MixKernels.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#if ORVIK_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
// Elements handed to a kernel in one call. kLarge is an exact multiple: 8192 * 8192 / 4096 = 16384
// runs.
constexpr long kRun = 4096;
constexpr long kLarge = 8192L * 8192L;

// A plane of test data. The fill has no seed, so two planes of one element type hold the same
// numbers at the same index.
template <class T> struct BenchPlane {
    // The 64 spare elements pay for the alignment skip and the shift. The worst case is a one-byte
    // type: 63 elements to reach the boundary plus a shift of 1.
    BenchPlane(long elements, int shift) : buffer(std::size_t(elements) + 64)
    {
        const auto addr = reinterpret_cast<std::uintptr_t>(buffer.data());
        // The skip is worked out in bytes, then turned into elements. With an address 16 past a
        // boundary and 2-byte elements, (64 - 16) / 2 = 24 elements are skipped.
        data = buffer.data() + (64 - addr % 64) % 64 / sizeof(T) + shift;
        for (long i = 0; i < elements; ++i) {
            // The product is taken in 64 bits, so it doesn't wrap even at the end of the large
            // plane. For i = 1 the shift gives 324027 and the mask 61883, stored as 187 in 8 bits,
            // 39965 in 16 bits and 187 / 255 as a float.
            const unsigned v = unsigned(std::uint64_t(i) * 2654435761u >> 13) & 0xFFFF;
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

// The timed loop shared by the kernel benchmarks. The caller builds its planes first, so
// allocation and filling stay outside the timing, and passes a callable that handles one run of
// kRun elements at a given offset.
template <class F> void runPlane(benchmark::State& state, std::int64_t bytesPerElement, F call)
{
    const long elements = state.range(0);
    const int mode = int(state.range(1));
    // Both switches outlive this call, so they are set before the loop and put back after it.
    // Otherwise the next benchmark would inherit this one's mode.
    setStreamingStores(mode == 1);
    setAvx2Override(mode == 4 ? 0 : -1);
    for (auto _ : state) {
        // The element count must be a multiple of kRun, since each call handles a full run and a
        // partial last one would go past the plane.
        for (long o = 0; o < elements; o += kRun)
            call(o, mode);
        // Makes the compiler treat the stored results as observed, so it can't drop or merge the
        // repeated writes.
        benchmark::ClobberMemory();
    }
    setStreamingStores(false);
    setAvx2Override(-1);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * elements);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * elements * bytesPerElement);
}

// Chosen as a template argument, so the branches on it are settled at compile time and cost
// nothing in the timed loop.
enum class Op { Mul, InvertMul, LerpConst };

// Times an operation with two source planes. Only mode 0 takes the portable form. Modes 1 to 4
// make the same kernel call and differ in the switches set by runPlane or in the plane shift
// chosen here.
template <Op K, class D, class S1, class S2> void BM_product(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0;
    BenchPlane<S1> a(state.range(0), shift);
    BenchPlane<S2> b(state.range(0), shift);
    BenchPlane<D> d(state.range(0), shift);
    // The fixed weight for LerpConst; the other two operations don't use it.
    const auto k = Rules::WorkingType<S1, S2>(77);
    // Two sources read and one result written: 3 bytes per element with 8-bit planes, 6 with
    // 16-bit ones.
    runPlane(state, sizeof(D) + sizeof(S1) + sizeof(S2), [&](long o, int mode) {
        if constexpr (K == Op::Mul) {
            if (mode == 0)
                Plain::mul(int(kRun), 1, 16, d.data + o, a.data + o, b.data + o);
            else
                mulKernel(int(kRun), 1, 16, d.data + o, a.data + o, b.data + o);
        } else if constexpr (K == Op::InvertMul) {
            if (mode == 0)
                Plain::invertMul(int(kRun), 1, 16, d.data + o, a.data + o, b.data + o);
            else
                invertMulKernel(int(kRun), 1, 16, d.data + o, a.data + o, b.data + o);
        } else {
            if (mode == 0)
                Plain::lerpConst(int(kRun), 1, 16, k, d.data + o, a.data + o, b.data + o);
            else
                lerpConstKernel(int(kRun), 1, 16, k, d.data + o, a.data + o, b.data + o);
        }
    });
}

// Times a one-source operation whose result type may differ from its source. Both registered pairs
// narrow the element: 16-bit to 8-bit moves 3 bytes, float to 16-bit moves 6.
template <class D, class S> void BM_invert(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0;
    BenchPlane<S> s(state.range(0), shift);
    BenchPlane<D> d(state.range(0), shift);
    runPlane(state, sizeof(D) + sizeof(S), [&](long o, int mode) {
        if (mode == 0)
            Plain::invert(int(kRun), 1, 16, d.data + o, s.data + o);
        else
            invertKernel(int(kRun), 1, 16, d.data + o, s.data + o);
    });
}

enum class Op3 { Mul3, Lerp, LerpScaled };

// The three-source counterpart of BM_product, with the same mode rules. Four planes are moved, so
// 8-bit types count 4 bytes per element and 16-bit types 8.
template <Op3 K, class D, class S1, class S2, class S3> void BM_three(benchmark::State& state)
{
    const int shift = state.range(1) == 3 ? 1 : 0;
    BenchPlane<S1> a(state.range(0), shift);
    BenchPlane<S2> b(state.range(0), shift);
    BenchPlane<S3> c(state.range(0), shift);
    BenchPlane<D> d(state.range(0), shift);
    // The fixed scale, used by LerpScaled alone. It takes the name o, which is why the run offset
    // is called i in this lambda.
    const auto o = Rules::WorkingType<S1, S2, S3>(200);
    runPlane(state, sizeof(D) + sizeof(S1) + sizeof(S2) + sizeof(S3), [&](long i, int mode) {
        if constexpr (K == Op3::Mul3) {
            if (mode == 0)
                Plain::mul3(int(kRun), 1, 16, d.data + i, a.data + i, b.data + i, c.data + i);
            else
                mul3Kernel(int(kRun), 1, 16, d.data + i, a.data + i, b.data + i, c.data + i);
        } else if constexpr (K == Op3::Lerp) {
            if (mode == 0)
                Plain::lerp(int(kRun), 1, 16, d.data + i, a.data + i, b.data + i, c.data + i);
            else
                lerpKernel(int(kRun), 1, 16, d.data + i, a.data + i, b.data + i, c.data + i);
        } else {
            if (mode == 0)
                Plain::lerpScaled(int(kRun), 1, 16, o, d.data + i, a.data + i, b.data + i, c.data + i);
            else
                lerpScaledKernel(int(kRun), 1, 16, o, d.data + i, a.data + i, b.data + i, c.data + i);
        }
    });
}

// Two sizes by four modes, 8 runs for each benchmark. Mode 4 is left to mixArgs.
void kernelArgs(benchmark::internal::Benchmark* b)
{
    for (long n : {kRun, kLarge})
        for (int mode : {0, 1, 2, 3})
            b->Args({n, mode});
}

// Adds mode 4 at both sizes to the shared set, making 10 runs.
void mixArgs(benchmark::internal::Benchmark* b)
{
    kernelArgs(b);
    for (long n : {kRun, kLarge})
        b->Args({n, 4});
}

// memcpy of the bytes one figure moves per element (read plus written).
void BM_memcpy(benchmark::State& state)
{
    // Halved because a copy both reads and writes every byte. For 4096 elements at 3 bytes each,
    // 6144 bytes are copied and 12288 moved.
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)) * std::size_t(state.range(1)) / 2);
}

#if ORVIK_BENCH_OPENCV
// OpenCV's same operation on one thread, over the same sizes.
enum class Cv { Multiply, AddWeighted, BlendLinear, Not, Multiply3 };

// Times one OpenCV call, or two for Multiply3, over the whole matrix rather than run by run. All
// the matrices are built before the loop, whether or not the chosen operation needs them.
template <Cv K, int Depth> void BM_opencv(benchmark::State& state)
{
    cv::setNumThreads(1);
    // Each row is one run wide, so the small size is a single row and the large one has 16384.
    const int rows = int(state.range(0) / kRun);
    // The result is allocated and touched before timing, as the kernels' is.
    cv::Mat a(rows, int(kRun), Depth), b(rows, int(kRun), Depth), c(rows, int(kRun), Depth);
    cv::Mat d(rows, int(kRun), Depth, cv::Scalar(0));
    // The upper bound of randu is exclusive, so integer planes stop one short of full scale.
    cv::randu(a, 0, Depth == CV_32F ? 1 : Depth == CV_16U ? 65535 : 255);
    cv::randu(b, 0, Depth == CV_32F ? 1 : Depth == CV_16U ? 65535 : 255);
    cv::randu(c, 0, Depth == CV_32F ? 1 : Depth == CV_16U ? 65535 : 255);
    cv::Mat w1(rows, int(kRun), CV_32F), w2;
    cv::randu(w1, 0, 1);
    // The two weights add up to 1 at each pixel.
    w2 = 1.0f - w1;
    // Brings an integer product back to the range of its type: 200 * 100 / 255 is about 78. Float
    // planes already lie in 0 to 1 and need no scaling.
    const double scale = Depth == CV_16U ? 1.0 / 65535 : Depth == CV_8U ? 1.0 / 255 : 1.0;
    int planes = 3;
    for (auto _ : state) {
        if constexpr (K == Cv::Multiply) {
            cv::multiply(a, b, d, scale);
        } else if constexpr (K == Cv::AddWeighted) {
            cv::addWeighted(a, 0.7, b, 0.3, 0.0, d);
        } else if constexpr (K == Cv::BlendLinear) {
            cv::blendLinear(a, b, w1, w2, d);
        } else if constexpr (K == Cv::Not) {
            cv::bitwise_not(a, d);
        } else {
            // The first product is stored in d and then multiplied in place, so the integer depths
            // round twice.
            cv::multiply(a, b, d, scale);
            cv::multiply(d, c, d, scale);
        }
        benchmark::DoNotOptimize(d.data);
    }
    // Not has one source and one result. Multiply3 counts three sources and one result, as
    // BM_three does, and leaves out the intermediate pass through d.
    if constexpr (K == Cv::Not)
        planes = 2;
    else if constexpr (K == Cv::Multiply3)
        planes = 4;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0) * std::int64_t(a.elemSize()) * planes);
}
#endif

} // namespace

// The second argument is the bytes per element of the figures to compare with: 2 for the 8-bit
// OpenCV Not, 3 and 6 for two sources or an invert, 4 and 8 for three sources.
BENCHMARK(BM_memcpy)->ArgsProduct({{kRun, kLarge}, {2, 3, 4, 6, 8}});
BENCHMARK_TEMPLATE(BM_product, Op::Mul, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_product, Op::Mul, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_product, Op::InvertMul, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_product, Op::InvertMul, u16, u16, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_product, Op::LerpConst, u8, u8, u8)->Apply(mixArgs);
BENCHMARK_TEMPLATE(BM_product, Op::LerpConst, u16, u16, u16)->Apply(mixArgs);
BENCHMARK_TEMPLATE(BM_invert, u8, u16)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_invert, u16, float)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_three, Op3::Mul3, u8, u8, u8, u8)->Apply(mixArgs);
BENCHMARK_TEMPLATE(BM_three, Op3::Mul3, u16, u16, u16, u16)->Apply(mixArgs);
BENCHMARK_TEMPLATE(BM_three, Op3::Lerp, u16, u16, u16, u16)->Apply(mixArgs);
// The 8-bit scaled mix is the one BM_three entry registered without mode 4.
BENCHMARK_TEMPLATE(BM_three, Op3::LerpScaled, u8, u8, u8, u8)->Apply(kernelArgs);
BENCHMARK_TEMPLATE(BM_three, Op3::LerpScaled, u16, u16, u16, u16)->Apply(mixArgs);
#if ORVIK_BENCH_OPENCV
// The OpenCV runs take a size only, as the modes belong to the kernels.
BENCHMARK_TEMPLATE(BM_opencv, Cv::Multiply, CV_8U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::Multiply, CV_16U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::AddWeighted, CV_8U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::AddWeighted, CV_16U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::BlendLinear, CV_8U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::Not, CV_8U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::Multiply3, CV_8U)->Args({kRun})->Args({kLarge});
BENCHMARK_TEMPLATE(BM_opencv, Cv::Multiply3, CV_16U)->Args({kRun})->Args({kLarge});
#endif
