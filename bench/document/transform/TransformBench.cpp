// Layer resampling of a 4096^2 RGBA 8-bit plane, opaque and with soft
// alpha: rotate 10 degrees with scale 0.9, a perspective, and a reduction to
// 0.25, through nearest, bilinear and bicubic, in destination Mpx/s, on one
// thread. Beside each: memcpy of the same bytes (source read plus
// destination written) and, when built with OpenCV, its warp with the same
// interpolation (INTER_AREA resize for the reduction) on the same pixels.

#include "document/transform/Resample.h"
#include "storage/JobsPool.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#ifdef ORVIK_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::Detail::Matrix3x3;
namespace Resample = Orvik::Document::Detail;

namespace {

// Measures how fast transformPlane resamples a large RGBA plane and sets it beside a plain memory
// copy and, where built in, OpenCV. pixels() generates the two interleaved test images,
// sourcePlane() loads them into planes, and toSourceFor() and destSize() describe the geometry of
// a case. BM_transformPlane and BM_opencv both read their three arguments in the order that
// cases() registers them, so rows with equal arguments can be compared directly. Source images are
// built on first use, before the timed loop starts.
constexpr int kSide = 4096;
const ChannelSet kRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

enum Case { Rotate = 0, Perspective = 1, Reduce = 2 };

// Smooth gradients with some texture; soft alpha is a radial falloff.
std::vector<std::uint8_t> makePixels(bool softAlpha)
{
    std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            // The ramp runs from 0 at the left edge to 254 at x = 4095, since 4095 * 255 / 4096
            // rounds down.
            p[0] = std::uint8_t(x * 255 / kSide);
            p[1] = std::uint8_t(y * 255 / kSide);
            p[2] = std::uint8_t((x ^ y) & 0xFF);
            // r is the distance from the centre in half sides: 0 at the centre, 1 at the middle of
            // an edge, about 1.41 in a corner. Soft alpha is therefore full up to r = 0.2, about
            // 51 at r = 1, and clamped to 0 from r = 1.2 outwards.
            const double r = std::hypot(x - kSide / 2.0, y - kSide / 2.0) / (kSide / 2.0);
            p[3] = softAlpha ? std::uint8_t(std::clamp(255.0 * (1.2 - r), 0.0, 255.0)) : 255;
        }
    return px;
}

const std::vector<std::uint8_t>& pixels(bool softAlpha)
{
    // Both images are built on the first call, whichever is asked for, and live until the process
    // ends. BM_opencv relies on that, as its source matrix points straight into this memory.
    static const std::vector<std::uint8_t> opaque = makePixels(false);
    static const std::vector<std::uint8_t> soft = makePixels(true);
    return softAlpha ? soft : opaque;
}

const PixelPlane& sourcePlane(bool softAlpha)
{
    static PixelPlane planes[2];
    PixelPlane& p = planes[softAlpha ? 1 : 0];
    // A width of 0 marks a slot that has not been filled yet, so each alpha variant is converted
    // once and then reused.
    if (p.width() == 0) {
        p = PixelPlane(kRGBA, kTypeUInt8, {kSide, kSide});
        tSetData(p, p.rect(), pixels(softAlpha).data(), 0, PixelFormat(kRGBA, kTypeUInt8));
    }
    return p;
}

// Destination to source.
Matrix3x3 toSourceFor(Case c)
{
    const double h = kSide / 2.0;
    switch (c) {
    case Rotate: {
        Matrix3x3 turn;
        turn.rotate(10);
        // Points are row vectors, so the leftmost factor acts first: the centre moves to the
        // origin, is scaled and turned, then moves back. Without the two translations the image
        // would turn about its corner.
        const Matrix3x3 toDest = Matrix3x3::translation(-h, -h) * Matrix3x3::scaling(0.9, 0.9) * turn *
                                 Matrix3x3::translation(h, h);
        // The product maps source to destination, and callers need the opposite direction.
        return toDest.inverted();
    }
    case Perspective: {
        // The far edge narrowed to about 60 %, the whole image still inside.
        Matrix3x3 m = Matrix3x3::scaling(1.05, 1.05);
        m(0, 2) = 0.0;
        // With row vectors this entry makes the divisor grow with y, from 1 at row 0 to about 1.49
        // at row 4096.
        m(1, 2) = 0.00012;
        // Cancels the 1.05 enlargement at the middle column: 2048 * 1.05 - 102.4 = 2048.
        m(2, 0) = -h * 0.05;
        return m;
    }
    case Reduce:
        // Already destination to source, so nothing is inverted: destination x = 100 reads around
        // source x = 400.
        return Matrix3x3::scaling(4, 4);
    }
    return {};
}

ISize destSize(Case c)
{
    return c == Reduce ? ISize{kSide / 4, kSide / 4} : ISize{kSide, kSide};
}

std::size_t movedBytes(Case c)
{
    const ISize d = destSize(c);
    // Rotate gives 64 MiB read plus 64 MiB written; Reduce gives 64 MiB plus 4 MiB.
    return std::size_t(kSide) * kSide * 4 + std::size_t(d.width) * std::size_t(d.height) * 4;
}

void setCounters(benchmark::State& state, Case c)
{
    const ISize d = destSize(c);
    state.counters["Mpx/s"] = benchmark::Counter(
        double(d.width) * d.height * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// args: case, interpolation (0 nearest, 1 bilinear, 2 bicubic), soft alpha
void BM_transformPlane(benchmark::State& state)
{
    const Case c = Case(state.range(0));
    const auto interpolation = Resample::Interpolation(state.range(1));
    const PixelPlane& src = sourcePlane(state.range(2) != 0);
    // The thread count is a global, so it is put back after the loop for whatever benchmark runs
    // next.
    const int saved = Orvik::hardwareThreads;
    Orvik::hardwareThreads = 1;
    const Matrix3x3 m = toSourceFor(c);
    for (auto _ : state) {
        // Constructing and destroying the destination is part of the measured time here, while
        // BM_opencv reuses one matrix.
        PixelPlane dst(kRGBA, kTypeUInt8, destSize(c));
        Resample::transformPlane(src, dst, dst.rect(), m, interpolation, nullptr, nullptr);
        benchmark::DoNotOptimize(dst);
    }
    Orvik::hardwareThreads = saved;
    setCounters(state, c);
}

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, movedBytes(Case(state.range(0))));
}

#ifdef ORVIK_BENCH_OPENCV
void BM_opencv(benchmark::State& state)
{
    const Case c = Case(state.range(0));
    const int flags[] = {cv::INTER_NEAREST, cv::INTER_LINEAR, cv::INTER_CUBIC};
    cv::setNumThreads(1);
    // Wraps the shared pixels without copying them. The const_cast is there because the
    // constructor takes a mutable pointer; src is used purely as an input.
    const cv::Mat src(kSide, kSide, CV_8UC4, const_cast<std::uint8_t*>(pixels(state.range(2) != 0).data()));
    const ISize d = destSize(c);
    cv::Mat dst(d.height, d.width, CV_8UC4);
    const Matrix3x3 m = toSourceFor(c);
    // OpenCV's matrices act on column vectors: the transpose of ours.
    const cv::Matx33d inv(m(0, 0), m(1, 0), m(2, 0), m(0, 1), m(1, 1), m(2, 1), m(0, 2), m(1, 2), m(2, 2));
    for (auto _ : state) {
        // WARP_INVERSE_MAP tells OpenCV that the matrix already goes from destination to source;
        // without it the warp would invert the matrix first.
        const int flag = flags[state.range(1)] | cv::WARP_INVERSE_MAP;
        // The reduction uses neither flag nor inv, so its three interpolation rows time the same
        // area resize.
        if (c == Reduce)
            cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_AREA);
        else if (c == Rotate)
            cv::warpAffine(src, dst, cv::Mat(inv).rowRange(0, 2), dst.size(), flag, cv::BORDER_CONSTANT);
        else
            cv::warpPerspective(src, dst, cv::Mat(inv), dst.size(), flag, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(dst.data);
    }
    setCounters(state, c);
}
#endif

void cases(benchmark::internal::Benchmark* b)
{
    // Registers 3 * 3 * 2 = 18 combinations; the names follow the order of range(0), range(1) and
    // range(2).
    b->ArgNames({"case", "interp", "alpha"});
    for (int c : {Rotate, Perspective, Reduce})
        for (int i : {0, 1, 2})
            for (int a : {0, 1})
                b->Args({c, i, a});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
}

} // namespace

// Perspective is left out because its destination is as large as Rotate's, which gives the same
// byte count.
BENCHMARK(BM_memcpy)
    ->ArgNames({"case"})
    ->Arg(Rotate)
    ->Arg(Reduce)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_transformPlane)->Apply(cases);
#ifdef ORVIK_BENCH_OPENCV
BENCHMARK(BM_opencv)->Apply(cases);
#endif
