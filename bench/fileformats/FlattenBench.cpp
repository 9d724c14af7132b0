// Flattening a 6000 x 4000 RGBA plane onto white, 8- and 16-bit, half its
// tiles opaque, beside memcpy of the plane's bytes and (8-bit) pixman's
// OVER of the same premultiplied pixels onto a white image. One core each.
// Every run flattens the same pixels (the result would drift to white).

#include "fileformats/BaseBehaviours.h"
#include "storage/PixelPlane.h"

#include "support/HugePages.h"
#include "support/MemcpyBaseline.h"

#include <benchmark/benchmark.h>

#ifdef ORVIK_BENCH_PIXMAN
#include <pixman.h>
#endif

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Orvik::DataStorage::DataChannel;
using Orvik::DataStorage::PixelPlane;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Whether the tile at (column, row) is opaque: every other tile.
bool opaqueTile(int column, int row)
{
    return ((column + row) & 1) == 0;
}

template <class T> PixelPlane makePlane(int type, T max)
{
    PixelPlane plane(0x201C, type, {kWidth, kHeight});
    std::mt19937 random(7);
    for (int id : {2, 3, 4, 13}) {
        DataChannel* channel = plane.getWritableChannel(id);
        for (int t = 0; t < channel->tileCount(); ++t) {
            DataChannel::TileReadWrite tile(channel, t);
            T* data = tile.dataAs<T>();
            const bool opaque = opaqueTile(t % channel->tilesX(), t / channel->tilesX());
            for (int i = 0; i < 64 * 64; ++i)
                data[i] = id == 13 && opaque ? max : T(random() % (std::uint32_t(max) + 1));
        }
    }
    return plane;
}

void BM_FlattenMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight * 4 * std::size_t(state.range(0)));
}
// range(0): bytes per sample.
BENCHMARK(BM_FlattenMemcpy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Copies the pristine pixels back into work's own tiles.
void restore(PixelPlane& work, const PixelPlane& pristine)
{
    for (int id : {2, 3, 4, 13}) {
        DataChannel* to = work.getWritableChannel(id);
        const DataChannel* from = pristine.getChannel(id);
        for (int t = 0; t < to->tileCount(); ++t) {
            DataChannel::TileReadWrite dst(to, t);
            const DataChannel::TileReadOnly src(from, t);
            std::memcpy(dst.data(), src.data(), std::size_t(64 * 64 * to->elementSize()));
        }
    }
}

// range(0): 0 flattens a plane of its own in place, 1 a copy sharing the
// document's tiles (as a save does: the copies on write count too).
template <class T> void flatten(benchmark::State& state, int type, T max)
{
    const PixelPlane pristine = makePlane<T>(type, max);
    PixelPlane own = makePlane<T>(type, max);
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane shared(pristine);
        if (!state.range(0))
            restore(own, pristine);
        PixelPlane& work = state.range(0) ? shared : own;
        state.ResumeTiming();
        Orvik::Document::FileFormat::flattenTransparency(work);
        state.PauseTiming();
        shared = PixelPlane();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4 * 2 * std::int64_t(sizeof(T)));
}

void BM_Flatten8(benchmark::State& state)
{
    flatten<std::uint8_t>(state, -1, 255);
}
BENCHMARK(BM_Flatten8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Flatten16(benchmark::State& state)
{
    flatten<std::uint16_t>(state, -2, 65535);
}
BENCHMARK(BM_Flatten16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef ORVIK_BENCH_PIXMAN
void BM_PixmanOverWhite8(benchmark::State& state)
{
    // The same pixels premultiplied, with the same opaque tiles.
    Orvik::Bench::HugeArray<std::uint32_t> src(std::size_t(kWidth) * kHeight);
    Orvik::Bench::HugeArray<std::uint32_t> dst(src.size(), 0xFFFFFFFFu);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t a = opaqueTile(x / 64, y / 64) ? 255 : random() % 256;
            std::uint32_t pixel = a << 24;
            for (int shift : {16, 8, 0})
                pixel |= ((random() % 256) * a / 255) << shift;
            src[std::size_t(y) * kWidth + x] = pixel;
        }
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4 * 2);
}
BENCHMARK(BM_PixmanOverWhite8)->Unit(benchmark::kMillisecond);
#endif

} // namespace
