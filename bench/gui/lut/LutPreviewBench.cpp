// applyTile (the LUT editor's preview step) with a 33³ lattice on a 4 MP
// 8-bit RGBA plane, tetrahedral and trilinear, one thread, beside a memcpy
// of the same bytes and OpenCV's cv::LUT (a 1D table per channel: the
// lower bound of any colour lookup). Hald images of level 16 (4096²)
// beside a plain QImage PNG save of an image of the same size.
#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/lut/LutSaving.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QImage>

#include <opencv2/core.hpp>

#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

// Times the lookup on one shared noise plane and sets three costs of the Hald export apart.
// curvedLut supplies the table for both groups, and source builds the input plane on first use and
// keeps it for later runs. The fill-only run and the save-only run split what BM_HaldLevel16
// measures as a whole. Tables, input planes and ready-made images are prepared before the loops,
// so they stay out of the timings.
constexpr int kSide = 2048;
// Bits 2, 3, 4 and 13 select the four channels. source fills the channels by these same ids, so
// the mask and its list must change together.
constexpr std::uint32_t kRGBA = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);

// Bends the values that the nodes hold after set3DSize, so the size has to be set first. A value
// of 0 becomes 0.05, 0.5 becomes 0.275 and 1 becomes 0.95, which keeps inputs from 0 to 1 inside
// that range.
cLUT_1D3_3D::ptr_t curvedLut(int n)
{
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set3DSize(n);
    for (float& v : l->lattice.nodes)
        v = 0.05f + 0.9f * v * v;
    l->has3D = true;
    return l;
}

// Keeps the low byte of each draw. The fixed seed gives the same bytes for the same length in
// every run.
std::vector<std::uint8_t> noise(std::size_t n)
{
    std::mt19937 rng(7);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = std::uint8_t(rng());
    return bytes;
}

PixelPlane& source()
{
    static std::unique_ptr<PixelPlane> p;
    if (!p) {
        p = std::make_unique<PixelPlane>(ChannelSet(kRGBA), -1, ISize{kSide, kSide});
        // The largest offset below is 13, so 16 spare bytes let every channel read a full 2048 x
        // 2048 samples. The shifted starts give the channels different values at the same pixel,
        // so the colours are not all grey.
        const auto bytes = noise(std::size_t(kSide) * kSide + 16); // each channel starts further in
        for (int id : {2, 3, 4, 13})
            setData(*p->getWritableChannel(id), p->rect(), bytes.data() + id, 0);
    }
    return *p;
}

void BM_ApplyTile33(benchmark::State& state)
{
    const auto lut = curvedLut(33);
    PixelPlane& from = source();
    // The target is a separate plane, so each pass reads the same unchanged source.
    PixelPlane to(ChannelSet(kRGBA), -1, ISize{kSide, kSide});
    const Region all(from.rect());
    const bool trilinear = state.range(0) != 0;
    for (auto _ : state) {
        Adjustment_LUT3D::applyTile(lut, trilinear, from, to, all, nullptr);
        // Makes the compiler treat the pixels in the target as observed, since no pointer to them
        // is handed to the benchmark here.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    // Four one-byte channels, read and written: 2048 x 2048 x 8 = 33,554,432 bytes per pass.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4 * 2);
}
BENCHMARK(BM_ApplyTile33)->ArgName("trilinear")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_Memcpy4MP(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Memcpy4MP)->Unit(benchmark::kMillisecond);

void BM_CvLut1D(benchmark::State& state)
{
    cv::Mat in(kSide, kSide, CV_8UC4), out;
    const auto bytes = noise(in.total() * 4);
    // A matrix allocated this way has no gaps between rows, so one copy of total() x 4 bytes fills
    // it.
    std::memcpy(in.data, bytes.data(), bytes.size());
    cv::Mat table(1, 256, CV_8UC4);
    // One entry per possible byte, with its own curve for each channel: an input of 100 gives 155,
    // 50, 100 and 100.
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec4b>(0, i) = cv::Vec4b(uchar(255 - i), uchar(i / 2), uchar(i), uchar(i));
    for (auto _ : state) {
        cv::LUT(in, table, out);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4 * 2);
}
BENCHMARK(BM_CvLut1D)->Unit(benchmark::kMillisecond);

// Hald level 16: fill and PNG encoding, as "Write to file" does.
void BM_HaldLevel16(benchmark::State& state)
{
    // A level 16 Hald image has a side of 16³ = 4096, and 4096² equals 256³. A lattice of 256
    // therefore has exactly one node per pixel.
    const auto lut = curvedLut(256);
    for (auto _ : state) {
        const QImage image = LutSaving::haldImage(*lut, 16);
        // A new buffer in each pass starts empty, so no encoding is appended to or written over an
        // earlier one.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4096 * 4096);
}
BENCHMARK(BM_HaldLevel16)->Unit(benchmark::kMillisecond)->Iterations(2);

// Taking this time from that of BM_HaldLevel16 leaves roughly the share of the PNG encoding.
void BM_HaldFillOnly16(benchmark::State& state)
{
    const auto lut = curvedLut(256);
    for (auto _ : state) {
        const QImage image = LutSaving::haldImage(*lut, 16);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4096 * 4096);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 4096 * 4096 * 4);
}
BENCHMARK(BM_HaldFillOnly16)->Unit(benchmark::kMillisecond);

// The peer: the same image, already made, saved the plain way.
void BM_QImagePngSave4096(benchmark::State& state)
{
    // Filled before the loop, so only the encoding and the writing to memory are timed.
    const QImage image = LutSaving::haldImage(*curvedLut(256), 16);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4096 * 4096);
}
BENCHMARK(BM_QImagePngSave4096)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Memcpy4096Squared(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(4096) * 4096 * 4);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 4096 * 4096);
}
BENCHMARK(BM_Memcpy4096Squared)->Unit(benchmark::kMillisecond);

} // namespace
