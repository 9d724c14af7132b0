// Raw development on 24 MP synthetic DNGs (DngWriter.h), in one process:
// - LoadPlane against LibRaw's own pipeline (open_buffer, unpack,
//   dcraw_process with its defaults, 16-bit dcraw_make_mem_image), one
//   thread each and all threads, with the peak resident memory of a round;
// - the stages of the development, each in ms per MP with its measured
//   share beside its fixed progress weight;
// - each demosaic per MP beside LibRaw's step, one thread: Bayer and 6 x 6
//   on the same mosaic as ahd_interpolate and xtrans_interpolate (through a
//   subclass); the staggered grid beside ahd_interpolate, the interpolation
//   LibRaw runs on such sensors' turned mosaic before fuji_rotate; GMCY
//   beside vng_interpolate on the Bayer file read as four colours
//   (four_color_rgb), LibRaw's step for four-colour mosaics. The staggered
//   and GMCY mosaics are the same scene at the same size, synthesised;
// each beside a memcpy of the developed bytes. Times are wall-clock.

#include "tests/fileformats/raw/DngWriter.h"

#include "color/raw/RawColorSpaces.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "fileformats/raw/LibRawCompat.h"
#include "fileformats/raw/RawPipeline.h"
#include "fileformats/raw/develop/DemosaicKernels.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "fileformats/raw/develop/RawSteps.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr std::uint32_t kDevWidth = 6000;
constexpr std::uint32_t kDevHeight = 4000;
constexpr double kMegapixels = double(kDevWidth) * kDevHeight / 1e6;

// A scene with detail: each colour its own slow ramp plus a fine texture,
// in 0 to 1.
double sceneValue(int c, std::uint32_t x, std::uint32_t y)
{
    const double base = c == 0   ? 0.2 + 0.3 * x / kDevWidth
                        : c == 1 ? 0.25 + 0.3 * y / kDevHeight
                        : c == 2 ? 0.15 + 0.2 * (x + y) / (kDevWidth + kDevHeight)
                                 : 0.3 + 0.2 * x / kDevWidth * y / kDevHeight;
    return base + 0.05 * std::sin(x * 0.37) * std::cos(y * 0.23);
}

QByteArray developFile(DngTest::Layout layout)
{
    DngTest::DngContent s;
    s.layout = layout;
    s.width = kDevWidth;
    s.height = kDevHeight;
    s.black = 128;
    s.make = "Orvik";
    s.model = "Bench Camera";
    if (layout == DngTest::Layout::XTrans6x6) {
        const std::uint8_t x[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                    1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
        std::copy(x, x + 36, s.cfa);
    }
    const int period = layout == DngTest::Layout::XTrans6x6 ? 6 : 2;
    s.samples.resize(std::size_t(s.width) * s.height);
    for (std::uint32_t y = 0; y < s.height; ++y)
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const int c = s.cfa[(y % period) * period + x % period];
            s.samples[std::size_t(y) * s.width + x] = std::uint16_t(s.black + sceneValue(c, x, y) * (s.white - s.black));
        }
    return DngTest::dngFile(s);
}

const QByteArray& bayerFile()
{
    static const QByteArray bytes = developFile(DngTest::Layout::Bayer2x2);
    return bytes;
}

const QByteArray& xtransFile()
{
    static const QByteArray bytes = developFile(DngTest::Layout::XTrans6x6);
    return bytes;
}

// LibRaw's OpenMP threads, set through the runtime LibRaw itself loads.
void setLibRawThreads(int n)
{
    using SetThreads = void (*)(int);
    static const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (set)
        set(n);
}

struct Threads {
    explicit Threads(int n) : saved(Orvik::hardwareThreads)
    {
        if (n > 0)
            Orvik::hardwareThreads = n;
        setLibRawThreads(n > 0 ? n : saved);
    }
    ~Threads()
    {
        Orvik::hardwareThreads = saved;
        setLibRawThreads(saved);
    }
    int saved;
};

// Peak resident memory since the last reset, in MB (Linux).
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

void BM_DevelopMemcpy(benchmark::State& state)
{
    // The developed plane: four 16-bit channels.
    Orvik::Bench::memcpyBaseline(state, std::size_t(kDevWidth) * kDevHeight * 4 * 2);
}

void BM_LoadPlaneOurs(benchmark::State& state)
{
    Threads threads(int(state.range(0)));
    const QByteArray& bytes = bayerFile();
    double peak = 0.0;
    for (auto _ : state) {
        resetPeakMemory();
        FileFormatLibRaw format;
        QBuffer device;
        device.setData(bytes);
        PixelPlane plane;
        if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
            state.SkipWithError("LoadPlane failed");
        benchmark::DoNotOptimize(plane);
        peak = std::max(peak, peakMemoryMB());
    }
    state.counters["peak_MB"] = peak;
    state.counters["ms_per_MP"] = benchmark::Counter(kMegapixels * 1e-3 * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadPlaneLibRaw(benchmark::State& state)
{
    Threads threads(int(state.range(0)));
    const QByteArray& bytes = bayerFile();
    double peak = 0.0;
    for (auto _ : state) {
        resetPeakMemory();
        auto raw = std::make_unique<LibRaw>(0);
        raw->imgdata.params.output_bps = 16;
        if (LibRawCompat::openBuffer(*raw, bytes) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
            raw->dcraw_process() != LIBRAW_SUCCESS)
            state.SkipWithError("LibRaw failed");
        int code = 0;
        libraw_processed_image_t* image = raw->dcraw_make_mem_image(&code);
        benchmark::DoNotOptimize(image);
        LibRaw::dcraw_clear_mem(image);
        raw->recycle();
        peak = std::max(peak, peakMemoryMB());
    }
    state.counters["peak_MB"] = peak;
    state.counters["ms_per_MP"] = benchmark::Counter(kMegapixels * 1e-3 * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The development's stages timed one by one in the pipeline's order.
void BM_DevelopStages(benchmark::State& state)
{
    Threads threads(int(state.range(0)));
    const QByteArray& bytes = bayerFile();
    const ProgressWeights weights = rawStageWeights();
    const char* names[] = {"unpack", "ReadImage", "Linearize", "RawDeMosaic", "ScaleRaw", "SetToneCurve", "FromProPhoto", "SetGamma"};
    double seconds[8] = {};
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto mark = Clock::now();
        auto lap = [&](int stage) {
            const auto now = Clock::now();
            seconds[stage] += std::chrono::duration<double>(now - mark).count();
            mark = now;
        };
        auto raw = std::make_unique<LibRaw>(0);
        LibRawCompat::openBuffer(*raw, bytes);
        raw->unpack();
        lap(0);
        const LibRawView view = LibRawCompat::viewOf(*raw);
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        PixelPlane plane;
        sensor.ReadBayerImage(plane, view);
        FillCameraSensorWithExtendedData(sensor, view);
        sensor.BuildLinearizationTable();
        sensor.FillToneTable();
        lap(1);
        LinearizeRawPlane(sensor, plane, nullptr);
        sensor.ComputeWhiteTemperatures();
        ApplyWhiteBalance(plane, sensor.camMul, nullptr);
        lap(2);
        DemosaicBayerDirectional(plane, sensor.cfaPattern, nullptr);
        RemoveWhiteBalance(plane, sensor.camMul, nullptr);
        lap(3);
        // No camera of this file asks for scaling: time the pass at a pixel
        // aspect of 0.9 so the stage has a figure (its weight assumes one).
        ScaleRaw(plane, 1.0f, 1.0f / 0.9f, nullptr);
        HighlightPass(sensor, plane, nullptr);
        plane.applyOrientation(1);
        plane.addChannel(kChAlpha, plane.defaultType());
        plane.getChannelForOverwrite(kChAlpha)->fillRectMax(plane.rect());
        ToProPhoto(plane, sensor.cameraToPCS, nullptr);
        lap(4);
        SetToneCurve(plane, sensor.toneCurve, nullptr);
        lap(5);
        FromProPhoto(plane, nullptr);
        lap(6);
        SetRawGamma(plane, ColorSpace_sRGB::Instance().EncodingCurve(), nullptr);
        lap(7);
        benchmark::DoNotOptimize(plane);
    }
    double total = 0.0;
    for (double s : seconds)
        total += s;
    for (int i = 0; i < 8; ++i) {
        const std::string name = names[i];
        state.counters[name + "_ms_per_MP"] = seconds[i] * 1e3 / double(state.iterations()) / kMegapixels;
        state.counters[name + "_share_%"] = total > 0 ? 100.0 * seconds[i] / total : 0.0;
        state.counters[name + "_weight_%"] = 100.0 * weights.fraction(QString::fromLatin1(names[i]));
    }
}

// The float mosaic of a file, white-balanced, as the demosaic receives it.
struct Mosaic {
    CameraSensor sensor;
    std::vector<float> rgb;
    int width = 0, height = 0;
};

const Mosaic& mosaicOf(const QByteArray& bytes)
{
    static std::map<const QByteArray*, std::unique_ptr<Mosaic>> cache;
    std::unique_ptr<Mosaic>& m = cache[&bytes];
    if (!m) {
        m = std::make_unique<Mosaic>();
        LibRaw raw(0);
        LibRawCompat::openBuffer(raw, bytes);
        raw.unpack();
        const LibRawView view = LibRawCompat::viewOf(raw);
        m->sensor.FillFromLibRaw(view);
        PixelPlane plane;
        m->sensor.ReadBayerImage(plane, view);
        FillCameraSensorWithExtendedData(m->sensor, view);
        m->sensor.BuildLinearizationTable();
        LinearizeRawPlane(m->sensor, plane, nullptr);
        m->sensor.ComputeWhiteTemperatures();
        ApplyWhiteBalance(plane, m->sensor.camMul, nullptr);
        m->width = plane.width();
        m->height = plane.height();
        m->rgb.resize(std::size_t(m->width) * m->height * 3);
        tGetData(plane, plane.rect(), m->rgb.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
    }
    return *m;
}

// The scene as a mosaic of `channels` floats per pixel for a pattern of
// 4 x 4 or 8 x 2 entries: each pixel's own channel holds its colour's value.
std::vector<float> sceneMosaic(int channels, const std::uint8_t* pattern, bool fourByFour)
{
    std::vector<float> v(std::size_t(kDevWidth) * kDevHeight * channels, 0.0f);
    for (std::uint32_t y = 0; y < kDevHeight; ++y)
        for (std::uint32_t x = 0; x < kDevWidth; ++x) {
            const int c = fourByFour ? pattern[(y & 3) * 4 + (x & 3)] : pattern[(y & 7) * 2 + (x & 1)];
            v[(std::size_t(y) * kDevWidth + x) * channels + c] = float(sceneValue(c, x, y));
        }
    return v;
}

// Rows of a caller's array: the kernel alone, without the plane copies.
class ArrayRows : public RowStream {
public:
    ArrayRows(std::vector<float>& v, int width, int channels) : v_(v), n_(std::size_t(width) * channels) {}
    void read(int y, float* p) override { std::copy_n(&v_[std::size_t(y) * n_], n_, p); }
    void write(int y, const float* p) override { std::copy_n(p, n_, &v_[std::size_t(y) * n_]); }

private:
    std::vector<float>& v_;
    std::size_t n_;
};

template <class Kernel>
void demosaicOurs(benchmark::State& state, const std::vector<float>& mosaic, int width, int height, int channels,
                  const std::uint8_t* pattern, Kernel kernel)
{
    Threads threads(1);
    std::vector<float> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = mosaic;
        state.ResumeTiming();
        ArrayRows rows(work, width, channels);
        kernel(rows, width, height, pattern);
        benchmark::DoNotOptimize(work.data());
    }
    state.counters["ms_per_MP"] = benchmark::Counter(double(width) * height * 1e-6 * 1e-3 * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Kernel> void demosaicFileOurs(benchmark::State& state, const QByteArray& bytes, Kernel kernel)
{
    const Mosaic& m = mosaicOf(bytes);
    const QByteArray& cfa = m.sensor.cfaPattern;
    std::vector<std::uint8_t> pattern(cfa.begin(), cfa.end());
    pattern.resize(36, 1);
    demosaicOurs(state, m.rgb, m.width, m.height, 3, pattern.data(), kernel);
}

void BM_DemosaicBayerOurs(benchmark::State& state)
{
    demosaicFileOurs(state, bayerFile(), demosaicBayerRows);
}

void BM_DemosaicXTransOurs(benchmark::State& state)
{
    demosaicFileOurs(state, xtransFile(), demosaicXTransRows);
}

// Greens in odd columns, red and blue alternating in the even ones.
const std::uint8_t kStaggered[16] = {0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1};
// Green, cyan, magenta, yellow as 8 rows x 2 columns.
const std::uint8_t kGmcy[16] = {0, 2, 1, 3, 2, 0, 3, 1, 0, 2, 1, 3, 2, 0, 3, 1};

void BM_DemosaicStaggeredOurs(benchmark::State& state)
{
    static const std::vector<float> mosaic = sceneMosaic(3, kStaggered, true);
    demosaicOurs(state, mosaic, kDevWidth, kDevHeight, 3, kStaggered, demosaicStaggeredRows);
}

void BM_DemosaicGmcyOurs(benchmark::State& state)
{
    static const std::vector<float> mosaic = sceneMosaic(4, kGmcy, false);
    demosaicOurs(state, mosaic, kDevWidth, kDevHeight, 4, kGmcy, demosaicGmcyRows);
}

// LibRaw's interpolation steps, reachable from a subclass.
class StepRaw : public LibRaw {
public:
    StepRaw() : LibRaw(0) {}
    // What dcraw_process does before interpolating.
    void prepare()
    {
        raw2image_ex(0);
        adjust_maximum();
        subtract_black();
        scale_colors();
        pre_interpolate();
    }
    void ahd() { ahd_interpolate(); }
    void vng() { vng_interpolate(); }
    void xtrans(int passes) { xtrans_interpolate(passes); }
};

template <class Step>
void demosaicLibRaw(benchmark::State& state, const QByteArray& bytes, Step step, int colours = 3)
{
    Threads threads(1);
    StepRaw raw;
    // Four colours: the second green its own colour, as on four-colour
    // sensors; set before identification, which fixes the pattern.
    raw.imgdata.params.four_color_rgb = colours == 4;
    LibRawCompat::openBuffer(raw, bytes);
    raw.unpack();
    for (auto _ : state) {
        state.PauseTiming();
        raw.prepare();
        if (raw.imgdata.idata.colors != colours)
            state.SkipWithError("unexpected colour count");
        state.ResumeTiming();
        step(raw);
        benchmark::DoNotOptimize(raw.imgdata.image);
    }
    state.counters["ms_per_MP"] = benchmark::Counter(kMegapixels * 1e-3 * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DemosaicBayerLibRawAhd(benchmark::State& state)
{
    demosaicLibRaw(state, bayerFile(), [](StepRaw& r) { r.ahd(); });
}

void BM_DemosaicFourColourLibRawVng(benchmark::State& state)
{
    demosaicLibRaw(state, bayerFile(), [](StepRaw& r) { r.vng(); }, 4);
}

void BM_DemosaicXTransLibRaw(benchmark::State& state)
{
    const int passes = int(state.range(0));
    demosaicLibRaw(state, xtransFile(), [passes](StepRaw& r) { r.xtrans(passes); });
}

} // namespace

BENCHMARK(BM_DevelopMemcpy)->Unit(benchmark::kMillisecond);
// 1: one thread each; 0: all threads.
BENCHMARK(BM_LoadPlaneOurs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_LoadPlaneLibRaw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DevelopStages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DemosaicBayerOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicBayerLibRawAhd)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicXTransOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicXTransLibRaw)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicStaggeredOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicGmcyOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DemosaicFourColourLibRawVng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
