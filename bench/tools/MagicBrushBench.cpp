// The Magic Brush over a whole 12 MP photograph: Calculate on the full
// rectangle (candidate mask, then the combine step under full coverage)
// with 1x1 and 5x5 Keep and Drop lists, beside a memcpy of the bytes read
// and written (colours and masks).
#include "tools/brush/MagicCombine.h"
#include "tools/brush/MagicModel.h"

#include "bench/support/MemcpyBaseline.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// One bit per channel id, the form ChannelSet takes. photo() lists the same three ids again for
// PixelFormat, and that list matches the order in which the row bytes are filled.
constexpr std::uint32_t kRgb = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue);

// A photograph-like field: smooth colour gradients with some fine texture.
const PixelPlane& photo()
{
    // Built on the first call and kept, so the runs with 1 and 5 colours share one image. The
    // benchmark calls photo() before its loop, which keeps the build out of the timing.
    static const PixelPlane plane = [] {
        PixelPlane p(ChannelSet(kRgb), kTypeUInt8, {kWidth, kHeight});
        std::vector<std::uint8_t> row(std::size_t(kWidth) * 3);
        static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, kTypeUInt8);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Scaled by the width, the ramp stays within a byte: x = 3999 gives 3999 * 255 /
                // 4000 = 254.
                row[std::size_t(x) * 3] = std::uint8_t(x * 255 / kWidth);
                row[std::size_t(x) * 3 + 1] = std::uint8_t(y * 255 / kHeight);
                row[std::size_t(x) * 3 + 2] = std::uint8_t((x * 7 + y * 13) & 0xFF);
            }
            tSetData(p, IRect(0, y, kWidth, y + 1), row.data(), 0, format);
        }
        return p;
    }();
    return plane;
}

// Fixed arithmetic instead of random numbers, so each run meets the same colours. With seed 200,
// entry 0 is (200, 88, 200) and entry 1 is (253, 185, 231).
std::vector<MagicColour> listOf(int n, int seed)
{
    std::vector<MagicColour> out;
    for (int i = 0; i < n; ++i)
        out.push_back({{float((seed + i * 53) % 256), float((seed * 3 + i * 97) % 256), float((i * 31 + seed) % 256)},
                       90, 100});
    return out;
}

void BM_MagicBrushCalculate12MP(benchmark::State& state)
{
    const int n = int(state.range(0));
    const PixelPlane& image = photo();
    MagicParams params;
    params.mode = kMagicCalculate;
    const auto keep = listOf(n, 200), drop = listOf(n, 20);
    DataChannel coverage({kWidth, kHeight}, kTypeUInt16);
    coverage.fillRectMax(coverage.rect());
    const DataChannel base = [] {
        DataChannel m({kWidth, kHeight}, kTypeUInt8);
        m.fillRectMax(m.rect());
        return m;
    }();
    MagicModel model;
    for (auto _ : state) {
        // The images and masks that take results are made anew in each iteration, so none starts
        // from the last one's output. Making them is part of the timed work, as is prepare().
        PixelPlane source = image;
        DataChannel candidate({kWidth, kHeight}, kTypeUInt8);
        candidate.fillRectMax(candidate.rect());
        DataChannel working = base;
        PixelPlane workingImage = image;
        model.prepare(params, keep, drop, nullptr, image);
        model.computeTile(image.rect(), source, candidate);
        // Runs after computeTile, whose candidate mask it takes as input.
        MagicCombine(coverage, base, candidate, working, image, source, workingImage, model.effectiveMode())
            .run(working.rect());
        benchmark::DoNotOptimize(working);
    }
    // Read: colours and candidate; written: candidate and working mask.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kWidth) * kHeight * 5);
}
BENCHMARK(BM_MagicBrushCalculate12MP)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagicBrushMemcpyBaseline(benchmark::State& state)
{
    // memcpyBaseline counts each byte twice, read and written, hence the half: 30,000,000 bytes
    // copied count as 60,000,000, the same total the Calculate benchmark reports per iteration.
    Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight * 5 / 2);
}
BENCHMARK(BM_MagicBrushMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
