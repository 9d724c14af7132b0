// The LUT editor's arithmetic: the lattice of a node grid at several sizes
// with no, one and every node edited, serial and on the pool; the polar
// conversions per model beside OpenCV's cvtColor on the same float pixels;
// the colour scatter of a reduced source image. Each beside a memcpy of the
// bytes it writes.
#include "panels/lut/PolarColorModel.h"
#include "panels/lut/PolarLattice.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Orvik;

// Builds each input from a fixed seed before the timed loop, so repeated runs see the same data
// and only the work under test is measured. benchGrid feeds the lattice runs, benchPixels the
// polar, OpenCV and pixel copy runs, and benchSource the scatter and its copy. Lattice and scatter
// runs report bytes while pixel runs report items, so a run can be compared only with partners
// that use the same unit. The one setting that outlives its benchmark is OpenCV's thread count,
// which is process-wide.
LutGrid::Grid benchGrid(int edited)
{
    LutGrid::Grid g(12, 12);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-0.05f, 0.05f);
    if (edited == 1) {
        g[6][4] = LutGrid::GridPoint{0.04f, -0.03f, 0.2f};
    } else if (edited == 2) {
        // The first index starts at 1, so 11 x 12 = 132 of the 144 points get random offsets and
        // the points of g[0] stay as constructed. The braces evaluate the three draws from left to
        // right, which keeps the grid the same from run to run.
        for (int c = 1; c < 12; ++c)
            for (int s = 0; s < 12; ++s)
                g[c][s] = LutGrid::GridPoint{d(rng), d(rng), d(rng)};
    }
    return g;
}

// Args: size, edited nodes (0 none, 1 one, 2 all), pool.
void BM_MakeLUTbyOffs(benchmark::State& state)
{
    const PolarColorModel pcm;
    const int size = int(state.range(0));
    const LutGrid::Grid grid = benchGrid(int(state.range(1)));
    // With the pool argument at 0 the threshold is INT_MAX, which no size used here reaches. With
    // 1 the normal threshold is passed, which does not by itself force a small lattice onto the
    // pool.
    const int parallelFrom = state.range(2) ? LutGrid::kParallelFrom : INT_MAX;
    // Three floats per lattice node: size 256 gives 50,331,648 floats, about 201 MB. It is
    // allocated once, outside the loop, so the timing holds no allocation of the result.
    std::vector<float> lattice(std::size_t(size) * size * size * 3);
    for (auto _ : state) {
        LutGrid::makeLUTbyOffs(pcm, PolarColorModel::Lab, grid, lattice, size, parallelFrom);
        benchmark::DoNotOptimize(lattice.data());
    }
    // Only the bytes written are counted, once, as BM_MemcpyLattice does. Changing one count
    // without the other would skew the comparison.
    state.SetBytesProcessed(state.iterations() * std::int64_t(lattice.size() * sizeof(float)));
}
// The product gives 5 x 3 x 2 = 30 runs, and size 256 adds four with edited grids only. Wall time
// is needed because CPU time covers the calling thread alone and would miss work done on the pool.
BENCHMARK(BM_MakeLUTbyOffs)
    ->ArgsProduct({{25, 33, 65, 71, 128}, {0, 1, 2}, {0, 1}})
    ->Args({256, 1, 0})
    ->Args({256, 1, 1})
    ->Args({256, 2, 0})
    ->Args({256, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemcpyLattice(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0)) * state.range(0) * state.range(0) * 3;
    // Both buffers are filled on construction, so their pages are already in use before the first
    // timed copy.
    std::vector<float> a(n, 0.5f), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n * sizeof(float));
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(n * sizeof(float)));
}
BENCHMARK(BM_MemcpyLattice)->Arg(33)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,048,576 pixels, which must stay equal to the 1024 x 1024 matrix that BM_OpenCvCvtColor lays
// over the same buffer.
constexpr int kPixels = 1 << 20;

// Returns interleaved triples of whole numbers from 0 to 255 held as floats. The generator is
// seeded afresh in each call, so every caller gets the same pixels.
std::vector<float> benchPixels()
{
    std::vector<float> p(std::size_t(kPixels) * 3);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> d(0, 255);
    for (float& v : p)
        v = float(d(rng));
    return p;
}

void BM_ToPolar(benchmark::State& state)
{
    const PolarColorModel pcm;
    const int model = int(state.range(0));
    const std::vector<float> in = benchPixels();
    std::vector<float> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); i += 3) {
            const auto p = pcm.toPolar(model, in[i], in[i + 1], in[i + 2]);
            out[i] = p.angle, out[i + 1] = p.saturation, out[i + 2] = p.lightness;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
// DenseRange includes both ends, so this makes seven runs, and the argument goes to toPolar
// unchanged as the model.
BENCHMARK(BM_ToPolar)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FromPolar(benchmark::State& state)
{
    const PolarColorModel pcm;
    const int model = int(state.range(0));
    std::vector<float> in = benchPixels();
    // The pixels are turned into polar values of the same model before timing starts, so fromPolar
    // gets input that toPolar really produces. All three components are read into p before the
    // first is overwritten, which makes the in-place conversion correct.
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const auto p = pcm.toPolar(model, in[i], in[i + 1], in[i + 2]);
        in[i] = p.angle, in[i + 1] = p.saturation, in[i + 2] = p.lightness;
    }
    std::vector<float> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); i += 3) {
            const auto o = pcm.fromPolar(model, in[i], in[i + 1], in[i + 2]);
            out[i] = o.r, out[i + 1] = o.g, out[i + 2] = o.b;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FromPolar)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// OpenCV on float RGB in 0..1 (its float convention), one thread as ours.
void BM_OpenCvCvtColor(benchmark::State& state)
{
    cv::setNumThreads(1);
    const int code = int(state.range(0));
    std::vector<float> in = benchPixels();
    for (float& v : in)
        v /= 255;
    // The matrix uses the vector's memory without copying it, so the vector must outlive src. dst
    // starts empty, is allocated by the first conversion and is then reused, as its size and type
    // stay the same.
    cv::Mat src(1024, 1024, CV_32FC3, in.data()), dst;
    // The inverse conversions need HSV or Lab input, so the RGB pixels are converted once before
    // the loop. The clone keeps source and destination apart while the result goes back into src.
    if (code == cv::COLOR_HSV2RGB)
        cv::cvtColor(src.clone(), src, cv::COLOR_RGB2HSV);
    if (code == cv::COLOR_Lab2RGB)
        cv::cvtColor(src.clone(), src, cv::COLOR_RGB2Lab);
    for (auto _ : state) {
        cv::cvtColor(src, dst, code);
        benchmark::DoNotOptimize(dst.data);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_OpenCvCvtColor)
    ->Arg(cv::COLOR_RGB2HSV)
    ->Arg(cv::COLOR_HSV2RGB)
    ->Arg(cv::COLOR_RGB2Lab)
    ->Arg(cv::COLOR_Lab2RGB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemcpyPixels(benchmark::State& state)
{
    const std::vector<float> a = benchPixels();
    std::vector<float> b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(float));
        benchmark::DoNotOptimize(b.data());
    }
    // Items are pixels of three floats, 12 bytes each, so the rate can be set directly beside the
    // polar and OpenCV runs.
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view's largest unreduced source: 1 572 864 pixels.
QImage benchSource()
{
    QImage img(1536, 1024, QImage::Format_RGB32);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> d(0, 255);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb(d(rng), d(rng), d(rng));
    }
    return img;
}

void BM_RenderScatter(benchmark::State& state)
{
    const PolarColorModel pcm;
    const QImage src = benchSource();
    // The image is kept across passes, so renderScatter is handed its previous result from the
    // second pass on.
    QImage out;
    for (auto _ : state) {
        pcm.renderScatter(int(state.range(0)), 350, 10, 0.86f, out, src, nullptr);
        benchmark::DoNotOptimize(out.constBits());
    }
    // The rate counts the source's bytes, 1536 x 1024 x 4 = 6,291,456 per pass, the same figure
    // that BM_MemcpyScatterSource uses.
    state.SetBytesProcessed(state.iterations() * src.sizeInBytes());
}
BENCHMARK(BM_RenderScatter)
    ->Arg(PolarColorModel::HSL)
    ->Arg(PolarColorModel::Lab)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemcpyScatterSource(benchmark::State& state)
{
    const QImage src = benchSource();
    std::vector<unsigned char> dst(std::size_t(src.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * src.sizeInBytes());
}
BENCHMARK(BM_MemcpyScatterSource)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
