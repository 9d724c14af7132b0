// Compositing one RGBA layer with the Normal combine function, one thread,
// 8-bit, 16-bit and float, over three kinds of content and at opacities 1 and
// 0.5, with the vector gate closed (level 0) and as the processor allows;
// each beside a memcpy of the same bytes.
//
// Bytes are read plus written: per colour channel four planes read and one
// written, for the alpha two read and one written. Default side 4096;
// ORVIK_BENCH_SIDE overrides it.

#include "document/blending/LayerCombiner.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/VectorKernels.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstdlib>
#include <functional>

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::Document::LayerCombiner;

namespace {

int side()
{
    const char* s = std::getenv("ORVIK_BENCH_SIDE");
    const int v = s ? std::atoi(s) : 0;
    return v > 0 ? v : 4096;
}

int elementSize(int type)
{
    return type == -1 ? 1 : type == -2 ? 2 : 4;
}

// Colour: 3 x (4 read + 1 written); alpha: 2 read + 1 written.
constexpr int kPlanesMoved = 3 * 5 + 3;

std::int64_t traffic(int type)
{
    return std::int64_t(side()) * side() * elementSize(type) * kPlanesMoved;
}

// Writes f(x, y) (0..1) into every element; a tile on which f is constant
// becomes a uniform tile, as painted documents have them.
void paint(DataChannel& ch, const std::function<double(int, int)>& f)
{
    const double full = ch.type() == -1 ? 255 : ch.type() == -2 ? 65535 : 1;
    for (int ty = 0; ty * 64 < ch.height(); ++ty)
        for (int tx = 0; tx * 64 < ch.width(); ++tx) {
            const double first = f(tx * 64, ty * 64);
            bool constant = true;
            for (int y = 0; y < 64 && constant; y += 7)
                for (int x = 0; x < 64 && constant; x += 7)
                    constant = f(tx * 64 + x, ty * 64 + y) == first;
            const int t = ch.tileNumber(tx, ty);
            if (constant) {
                const std::uint16_t v16 = std::uint16_t(first * full + 0.5);
                const std::uint8_t v8 = std::uint8_t(first * full + 0.5);
                const float f32 = float(first);
                ch.fillTile(t, ch.type() == -1   ? static_cast<const void*>(&v8)
                               : ch.type() == -2 ? static_cast<const void*>(&v16)
                                                 : &f32);
                continue;
            }
            DataChannel::TileReadWrite pin(&ch, t);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const double u = f(tx * 64 + x, ty * 64 + y);
                    const double v = u * full + 0.5;
                    if (ch.type() == -1)
                        pin.dataAs<std::uint8_t>()[y * 64 + x] = std::uint8_t(v);
                    else if (ch.type() == -2)
                        pin.dataAs<std::uint16_t>()[y * 64 + x] = std::uint16_t(v);
                    else
                        pin.dataAs<float>()[y * 64 + x] = float(u);
                }
        }
}

void BM_memcpyCombine(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(traffic(int(state.range(0))) / 2));
}

// Arguments: type code; scene (0 varied alpha over an opaque backdrop, 1
// varied over varied backdrop alpha, 2 uniform areas with a soft band, 3 a
// uniform layer alpha over varied backdrop alpha);
// opacity in percent; 0 for level 0, 1 for the gated path, 2 for the gated
// path writing aligned blocks with streaming stores instead of plain ones.
void BM_combineNormal(benchmark::State& state)
{
    const int type = int(state.range(0));
    const int scene = int(state.range(1));
    const float opacity = float(state.range(2)) / 100.0f;
    const int n = side();
    const ChannelSet rgba((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13));
    PixelPlane backdrop(rgba, type, {n, n}), layer(rgba, type, {n, n}), result(rgba, type, {n, n});
    for (int id = 2; id <= 4; ++id) {
        paint(*backdrop.getWritableChannel(id), [id](int x, int y) { return ((x * id + y) % 256) / 255.0; });
        paint(*layer.getWritableChannel(id), [id](int x, int y) { return ((x + y * id) % 256) / 255.0; });
    }
    const auto varied = [](int x, int y) { return ((x * 3 + y * 5) % 256) / 255.0; };
    const auto band = [n](int x, int) {
        const int lo = n / 2 - 128, hi = n / 2 + 128;
        return x < lo ? 0.0 : x >= hi ? 1.0 : (x - lo) / 256.0;
    };
    paint(*backdrop.getWritableChannel(13), scene == 1 ? std::function<double(int, int)>(varied)
                                                       : [](int, int) { return 1.0; });
    paint(*layer.getWritableChannel(13), scene == 2 ? std::function<double(int, int)>(band) : varied);
    // One layer alpha per tile (0.6, neither 0 nor full) over varied backdrop alphas.
    if (scene == 3) {
        paint(*backdrop.getWritableChannel(13), varied);
        paint(*layer.getWritableChannel(13), [](int, int) { return 0.6; });
    }

    Simd::setCpuLevelOverride(state.range(3) ? -1 : 0);
    Simd::setStreamingStores(state.range(3) == 2);
    const LayerCombiner::CmbFn fn = LayerCombiner::GetCombineFunction(LayerCombiner::kNormal);
    const Region region(IRect{0, 0, n, n});
    BufferMgr cache;
    // Once untimed, so the result's tiles exist before the clock runs.
    fn(result, region, rgba, backdrop, backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0},
       opacity, cache);
    for (auto _ : state) {
        fn(result, region, rgba, backdrop, backdrop.getChannel(13), layer, layer.getChannel(13), {0, 0}, {0, 0},
           opacity, cache);
        benchmark::ClobberMemory();
    }
    Simd::setCpuLevelOverride(-1);
    Simd::setStreamingStores(false);
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n);
    state.SetBytesProcessed(state.iterations() * traffic(type));
    state.SetLabel("items = pixels");
}

void combineArgs(benchmark::internal::Benchmark* b)
{
    for (int type : {-1, -2, -3})
        for (int scene : {0, 1, 2})
            for (int opacity : {100, 50})
                for (int gated : {0, 1, 2})
                    b->Args({type, scene, opacity, gated});
}

} // namespace

BENCHMARK(BM_memcpyCombine)->Arg(-1)->Arg(-2)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_combineNormal)->Apply(combineArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_combineNormal)
    ->ArgsProduct({{-1, -2, -3}, {3}, {100, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
