// fillGradient over a 4096 x 4096 RGBA plane (8-bit and float), the five
// shapes, unmasked and half-masked, dither on and off, one thread; beside a
// memcpy of the plane's bytes and, in the same run, pixman's linear, radial
// and conical gradients composited (PIXMAN_OP_SRC) into an a8r8g8b8 image
// of the same size.

#include "color/GradientData.h"
#include "color/GradientFill.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#if defined(ORVIK_BENCH_PIXMAN)
#include <pixman.h>
#endif

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kSide = 4096;
constexpr std::uint32_t kRgba = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha);

GradientData benchGradient()
{
    GradientData g;
    g.insertStopAt(0.3f);
    g.stops[1].color.values[0] = 1.0f;
    g.stops[1].opacity = 60;
    g.insertStopAt(0.7f);
    return g;
}

// Args: shape, type (0 8-bit, 1 float), half mask, dither.
void BM_FillGradient(benchmark::State& state)
{
    const int type = state.range(1) == 0 ? kTypeUInt8 : kTypeFloat;
    PixelPlane plane(ChannelSet(kRgba), type, {kSide, kSide});
    DataChannel mask({kSide, kSide}, kTypeUInt8);
    const std::uint8_t on = 255;
    for (int x = 0; x < kSide; x += 128) // half the tiles, in columns of two
        mask.fillRect({x, 0, x + 64, kSide}, &on);
    const GradientData gradient = benchGradient();
    GradientFill geometry;
    GradientFill::Params p;
    p.shape = std::int32_t(state.range(0));
    p.dither = state.range(3) != 0;
    p.angle = 30.0;
    geometry.setup(p, {0, 0, kSide, kSide});
    const Region region{IRect{0, 0, kSide, kSide}};
    for (auto _ : state) {
        fillGradient(plane, gradient, geometry, region, state.range(2) ? &mask : nullptr, 0, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_FillGradient)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Args: 0 the 8-bit plane's bytes, 1 the float plane's.
void BM_GradientFillMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4 * (state.range(0) ? 4 : 1));
}
BENCHMARK(BM_GradientFillMemcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

#if defined(ORVIK_BENCH_PIXMAN)
// Args: 0 linear, 1 radial, 2 conical.
void BM_Pixman_Gradient(benchmark::State& state)
{
    std::vector<std::uint32_t> bits(std::size_t(kSide) * kSide);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, bits.data(), kSide * 4);
    const pixman_gradient_stop_t stops[] = {
        {pixman_double_to_fixed(0.0), {0, 0, 0, 0xFFFF}},
        {pixman_double_to_fixed(0.3), {0xFFFF, 0x4CCC, 0x4CCC, 0x9999}},
        {pixman_double_to_fixed(0.7), {0xB333, 0xB333, 0xB333, 0xCCCC}},
        {pixman_double_to_fixed(1.0), {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    const pixman_point_fixed_t centre{pixman_int_to_fixed(kSide / 2), pixman_int_to_fixed(kSide / 2)};
    const pixman_point_fixed_t end{pixman_int_to_fixed(kSide), pixman_int_to_fixed(kSide / 2)};
    pixman_image_t* src = nullptr;
    switch (state.range(0)) {
    case 0: {
        const pixman_point_fixed_t start{0, pixman_int_to_fixed(kSide / 2)};
        src = pixman_image_create_linear_gradient(&start, &end, stops, 4);
        break;
    }
    case 1:
        src = pixman_image_create_radial_gradient(&centre, &centre, 0, pixman_int_to_fixed(kSide / 2), stops, 4);
        break;
    default: src = pixman_image_create_conical_gradient(&centre, pixman_double_to_fixed(30.0), stops, 4); break;
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Pixman_Gradient)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace
