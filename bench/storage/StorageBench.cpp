// Element conversion and channel fill/copy/read, in GB/s beside a plain
// memcpy in the same binary. Bytes are counted as moved: read plus written,
// for memcpy too, so each figure reads as a fraction of memory bandwidth.

#include "storage/DataChannel.h"
#include "storage/ElementConvert.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

constexpr int kElements = 1 << 22; // 4M elements per conversion run
constexpr int kSide = 8192;        // channel benchmarks

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
BENCHMARK(BM_memcpy)->Arg(kElements)->Arg(2 * kElements)->Arg(4 * kElements)->Arg(kSide* kSide);

void BM_convert(benchmark::State& state)
{
    const int dstType = int(state.range(0));
    const int srcType = int(state.range(1));
    const std::size_t sBytes = std::size_t(kElements) * std::size_t(elementSize(srcType));
    const std::size_t dBytes = std::size_t(kElements) * std::size_t(elementSize(dstType));
    std::vector<std::uint8_t> src(sBytes), dst(dBytes);
    // Valid samples of the source type: floats in [0, 1].
    std::vector<float> seed(kElements);
    for (int i = 0; i < kElements; ++i)
        seed[std::size_t(i)] = float(i % 1000) / 1000.0f;
    convertElements(src.data(), seed.data(), srcType, kTypeFloat, kElements);
    for (auto _ : state) {
        convertElements(dst.data(), src.data(), dstType, srcType, kElements);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sBytes + dBytes));
}
void convertPairs(benchmark::internal::Benchmark* b)
{
    for (int d = -1; d >= -4; --d)
        for (int s = -1; s >= -4; --s)
            b->Args({d, s});
}
BENCHMARK(BM_convert)->Apply(convertPairs)->ArgNames({"dst", "src"});

void pattern(DataChannel& ch)
{
    for (int n = 0; n < ch.tileCount(); ++n) {
        DataChannel::TileReadWrite w(&ch, n);
        for (int i = 0; i < kTileElements * ch.elementSize(); ++i)
            w.data()[i] = std::uint8_t(i * 7 + n);
    }
}

const std::int64_t kChannelBytes = std::int64_t(kSide) * kSide;

// Filling a whole channel shares cached tiles: no data written.
void BM_channelFillWhole(benchmark::State& state)
{
    DataChannel ch({kSide, kSide}, kTypeUInt8);
    std::uint8_t v = 0;
    for (auto _ : state) {
        ++v;
        ch.fillRect(ch.rect(), &v);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kChannelBytes);
}
BENCHMARK(BM_channelFillWhole)->Unit(benchmark::kMillisecond);

// Written tiles: the fill writes every element of every tile.
void BM_channelFillWritten(benchmark::State& state)
{
    DataChannel ch({kSide, kSide}, kTypeUInt8);
    pattern(ch);
    std::uint8_t v = 0;
    for (auto _ : state) {
        ++v;
        // One column short of each tile: every tile is written in place.
        for (int x = 0; x < kSide; x += kTileSize)
            ch.fillRect({x, 0, x + kTileSize - 1, kSide}, &v);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kChannelBytes);
}
BENCHMARK(BM_channelFillWritten)->Unit(benchmark::kMillisecond);

// Copy with an offset of one element: every tile is copied element-wise.
void BM_channelCopyShifted(benchmark::State& state)
{
    DataChannel src({kSide, kSide}, kTypeUInt8);
    pattern(src);
    DataChannel dst({kSide, kSide}, kTypeUInt8);
    pattern(dst);
    for (auto _ : state)
        dst.copyRect(src, src.rect(), {1, 1});
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kChannelBytes);
}
BENCHMARK(BM_channelCopyShifted)->Unit(benchmark::kMillisecond);

// Aligned copy between channels of one element size: tiles are shared.
void BM_channelCopyAligned(benchmark::State& state)
{
    DataChannel src({kSide, kSide}, kTypeUInt8);
    pattern(src);
    DataChannel dst({kSide, kSide}, kTypeUInt8);
    for (auto _ : state)
        dst.copyRect(src, src.rect(), {0, 0});
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kChannelBytes);
}
BENCHMARK(BM_channelCopyAligned)->Unit(benchmark::kMillisecond);

// Copy with conversion to float: every element converted.
void BM_channelCopyToFloat(benchmark::State& state)
{
    DataChannel src({kSide, kSide}, kTypeUInt8);
    pattern(src);
    DataChannel dst({kSide, kSide}, kTypeFloat);
    for (auto _ : state)
        dst.copyRect(src, src.rect(), {0, 0});
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 5 * kChannelBytes);
}
BENCHMARK(BM_channelCopyToFloat)->Unit(benchmark::kMillisecond);

// Reading every tile into a row-major buffer, as a bulk read does.
void BM_channelRead(benchmark::State& state)
{
    DataChannel ch({kSide, kSide}, kTypeUInt8);
    pattern(ch);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kChannelBytes), 0);
    for (auto _ : state) {
        DataChannel::TileReadOnly r(&ch, -1);
        for (int ty = 0; ty < ch.tilesY(); ++ty)
            for (int tx = 0; tx < ch.tilesX(); ++tx) {
                r.switchTo(ch.tileNumber(tx, ty));
                for (int y = 0; y < kTileSize; ++y)
                    std::memcpy(out.data() + std::size_t(ty * kTileSize + y) * kSide +
                                    std::size_t(tx) * kTileSize,
                                r.data() + y * kTileSize, kTileSize);
            }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kChannelBytes);
}
BENCHMARK(BM_channelRead)->Unit(benchmark::kMillisecond);

} // namespace
