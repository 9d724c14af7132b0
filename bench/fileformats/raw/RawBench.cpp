// Camera raw reading on a 24 MP synthetic DNG (DngWriter.h), one thread
// each, in the same process and on the same unpacked LibRaw data:
// ReadBayerImage + LinearizeRawPlane beside LibRaw's raw2image_ex +
// subtract_black; DecodeThumbnail beside unpack_thumb +
// dcraw_make_mem_thumb; each beside a memcpy of the bytes produced. Apart:
// the registry's whole LoadThumbnail, which also unpacks and runs LibRaw's
// full development (dcraw_process) before decoding.

#include "tests/fileformats/raw/DngWriter.h"

#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "fileformats/raw/LibRawCompat.h"
#include "fileformats/raw/develop/RawSteps.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <memory>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
constexpr std::uint32_t kThumbWidth = 1600;
constexpr std::uint32_t kThumbHeight = 1066;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

const QByteArray& file()
{
    static const QByteArray bytes = [] {
        DngTest::DngContent s;
        s.width = kWidth;
        s.height = kHeight;
        s.black = 128;
        s.thumbWidth = kThumbWidth;
        s.thumbHeight = kThumbHeight;
        s.samples = DngTest::rampSamples(s);
        return DngTest::dngFile(s);
    }();
    return bytes;
}

// One LibRaw object, opened and unpacked once; OpenMP kept to one thread.
LibRaw& unpacked()
{
    static LibRaw* raw = [] {
        setenv("OMP_NUM_THREADS", "1", 1);
        auto* r = new LibRaw(0);
        if (LibRawCompat::openBuffer(*r, file()) != LIBRAW_SUCCESS || r->unpack() != LIBRAW_SUCCESS)
            return static_cast<LibRaw*>(nullptr);
        return r;
    }();
    return *raw;
}

void BM_RawMemcpy(benchmark::State& state)
{
    // The linear float mosaic: three float channels per pixel.
    Orvik::Bench::memcpyBaseline(state, kPixels * 3 * sizeof(float));
}

void BM_RawReadLinearizeOurs(benchmark::State& state)
{
    OneThread one;
    LibRaw& raw = unpacked();
    const LibRawView view = LibRawCompat::viewOf(raw);
    for (auto _ : state) {
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        PixelPlane plane;
        if (!sensor.ReadBayerImage(plane, view) || !sensor.BuildLinearizationTable())
            state.SkipWithError("read failed");
        LinearizeRawPlane(sensor, plane, nullptr);
        benchmark::DoNotOptimize(plane);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 3 * sizeof(float)));
}

void BM_RawReadLinearizeLibRaw(benchmark::State& state)
{
    LibRaw& raw = unpacked();
    for (auto _ : state) {
        if (raw.raw2image_ex(0) != LIBRAW_SUCCESS)
            state.SkipWithError("raw2image_ex failed");
        raw.subtract_black();
        benchmark::DoNotOptimize(raw.imgdata.image);
        raw.free_image();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 3 * sizeof(float)));
}

void BM_RawThumbnailMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kThumbWidth) * kThumbHeight * 3);
}

// Both sides once before either is timed: the allocator's threshold for
// mapping large blocks moves after the first frees, and whichever side ran
// first would pay for it.
void warmThumbnails()
{
    static const bool once = [] {
        for (int i = 0; i < 3; ++i) {
            LibRaw a(0);
            LibRawCompat::openBuffer(a, file());
            (void)FileFormatLibRaw::DecodeThumbnail(a, 256, 0);
            LibRaw b(0);
            LibRawCompat::openBuffer(b, file());
            int code = 0;
            if (b.unpack_thumb() == LIBRAW_SUCCESS)
                LibRaw::dcraw_clear_mem(b.dcraw_make_mem_thumb(&code));
        }
        return true;
    }();
    (void)once;
}

// unpack_thumb runs once per LibRaw object: each side opens its own per
// round (identification included on both sides).
void BM_RawThumbnailOurs(benchmark::State& state)
{
    warmThumbnails();
    for (auto _ : state) {
        LibRaw raw(0);
        LibRawCompat::openBuffer(raw, file());
        const QImage image = FileFormatLibRaw::DecodeThumbnail(raw, 256, 0);
        if (image.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kThumbWidth) * kThumbHeight * 3);
}

void BM_RawThumbnailLibRaw(benchmark::State& state)
{
    warmThumbnails();
    for (auto _ : state) {
        LibRaw raw(0);
        LibRawCompat::openBuffer(raw, file());
        int code = 0;
        if (raw.unpack_thumb() != LIBRAW_SUCCESS)
            state.SkipWithError("unpack_thumb failed");
        libraw_processed_image_t* image = raw.dcraw_make_mem_thumb(&code);
        if (!image)
            state.SkipWithError("dcraw_make_mem_thumb failed");
        benchmark::DoNotOptimize(image);
        LibRaw::dcraw_clear_mem(image);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kThumbWidth) * kThumbHeight * 3);
}

void BM_RawLoadThumbnailFull(benchmark::State& state)
{
    OneThread one;
    (void)unpacked(); // OpenMP held to one thread before LibRaw's first use
    warmThumbnails();
    FileFormatLibRaw format;
    for (auto _ : state) {
        QBuffer device;
        device.setData(file());
        QImage image;
        if (!format.LoadThumbnail(&device, &image, 256, nullptr))
            state.SkipWithError("LoadThumbnail failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_RawMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadLinearizeOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawReadLinearizeLibRaw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawThumbnailMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawThumbnailLibRaw)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawThumbnailOurs)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_RawLoadThumbnailFull)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
