// What a caption costs: the shadow blur of an interleaved 8-bit buffer (one
// channel of a 1920x1080 RGBA frame, and a caption-sized alpha buffer), and
// rendering a pane title whole (text, shadow). Each beside a memcpy of the
// bytes the blur reads and writes.
#include "support/MemcpyBaseline.h"
#include "view/ViewportCaption.h"
#include "view/ViewportCaptionBlur.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace Orvik;

namespace {

std::vector<std::uint8_t> captionNoise(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    std::mt19937 rng(3);
    for (auto& b : v)
        b = std::uint8_t(rng());
    return v;
}

// Blur of one channel of a w x h buffer of bpp channels, in place.
void blurOneChannel(benchmark::State& state, int w, int h, int bpp)
{
    std::vector<std::uint8_t> buf = captionNoise(std::size_t(w) * h * bpp);
    for (auto _ : state) {
        GPU::gaussianBlurInterleaved(buf.data(), buf.data(), w, h, w * bpp, bpp, 1u, 1.5f, 1.5f);
        benchmark::ClobberMemory();
    }
    // One channel read and written.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * std::int64_t(w) * h);
}

void BM_CaptionBlurFrameChannel(benchmark::State& state)
{
    blurOneChannel(state, 1920, 1080, 4);
}
BENCHMARK(BM_CaptionBlurFrameChannel)->Unit(benchmark::kMillisecond);

void BM_CaptionBlurFrameChannelMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(1920) * 1080);
}
BENCHMARK(BM_CaptionBlurFrameChannelMemcpy)->Unit(benchmark::kMillisecond);

void BM_CaptionBlurTitleAlpha(benchmark::State& state)
{
    blurOneChannel(state, 160, 40, 1);
}
BENCHMARK(BM_CaptionBlurTitleAlpha)->Unit(benchmark::kMicrosecond);

void BM_CaptionBlurTitleAlphaMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(160) * 40);
}
BENCHMARK(BM_CaptionBlurTitleAlphaMemcpy)->Unit(benchmark::kMicrosecond);

void BM_CaptionRenderTitle(benchmark::State& state)
{
    const GPU::CaptionStyle style = GPU::defaultCaptionStyle();
    for (auto _ : state) {
        QImage image = GPU::renderCaptionImage(QStringLiteral("Original"), style);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CaptionRenderTitle)->Unit(benchmark::kMicrosecond);

} // namespace
