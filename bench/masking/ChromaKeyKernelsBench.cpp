// The chroma-key passes over a 12 MP picture (16-bit Lab copy of a
// photograph-like field, 8-bit alpha): key distance with three keys in each
// fixed mode, the adaptive key, the smart blur at radius 5 and the colour
// recovery of an 8-bit plane, each beside a memcpy of the bytes it reads and
// writes.
#include "masking/chromakey/AdaptiveKey.h"
#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/ColorRecovery.h"
#include "masking/chromakey/KeyDistance.h"
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/SmartBlur.h"

#include "bench/support/MemcpyBaseline.h"
#include "color/ColorXForm.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::ns_ChromaKey::ChromaKernelParams;

namespace {

// Every picture, alpha, index and mask here has this one size, so the passes can share buffers and
// a single pixel count serves all the byte figures.
constexpr int kKeyedWidth = 4000;
constexpr int kKeyedHeight = 3000;
constexpr std::size_t kKeyedPixels = std::size_t(kKeyedWidth) * kKeyedHeight;

// Backdrop of key green with a drifting light on the left half, a textured
// subject on the right.
const PixelPlane& labPicture()
{
    // The static is filled on the first call and then handed out by reference, so all kernels read
    // the same pixels and later calls cost nothing.
    static const PixelPlane plane = [] {
        PixelPlane p(ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB)), kTypeUInt16, {kKeyedWidth, kKeyedHeight});
        std::vector<std::uint16_t> l(kKeyedPixels), a(kKeyedPixels), b(kKeyedPixels);
        for (int y = 0; y < kKeyedHeight; ++y)
            for (int x = 0; x < kKeyedWidth; ++x) {
                const std::size_t i = std::size_t(y) * kKeyedWidth + std::size_t(x);
                // On the right half, cells where the sum is a multiple of 5 stay backdrop, so
                // keyed and kept pixels alternate there. At y = 0, x = 2007 gives 223 % 5 = 3,
                // subject; x = 2025 gives 225 % 5 = 0, backdrop.
                const bool subject = x > kKeyedWidth / 2 && ((x / 9 + y / 7) % 5) != 0;
                // Both ranges fit 16 bits: the subject stays below 50000 and the backdrop ends at
                // 40000 + 2999 * 4 = 51996. Lightness overlaps between the two, so it is the a
                // channel, at least 30000 against 20000, that separates them.
                l[i] = std::uint16_t(subject ? 20000 + (x * 7 + y * 13) % 30000 : 40000 + y * 4);
                a[i] = std::uint16_t(subject ? 30000 + (x * 3) % 9000 : 20000);
                b[i] = std::uint16_t(subject ? 35000 + (y * 5) % 9000 : 45000);
            }
        // The last argument is the row stride in bytes, hence twice the width for 16-bit samples.
        setData(*p.getWritableChannel(kChL), p.rect(), l.data(), kKeyedWidth * 2);
        setData(*p.getWritableChannel(kChA), p.rect(), a.data(), kKeyedWidth * 2);
        setData(*p.getWritableChannel(kChB), p.rect(), b.data(), kKeyedWidth * 2);
        return p;
    }();
    return plane;
}

ChromaKernelParams threeKeys(int mode)
{
    ChromaKernelParams p;
    p.keyCount = 3;
    // The first key is exactly the backdrop at y = 0; the other two lie 5000 away in L and 1000 in
    // a and b, so the keys are close but distinct.
    const float keys[3][3] = {{40000, 20000, 45000}, {45000, 21000, 44000}, {35000, 19000, 46000}};
    for (int i = 0; i < 3; ++i) {
        p.keyL[i] = keys[i][0];
        p.keyA[i] = keys[i][1];
        p.keyB[i] = keys[i][2];
    }
    // The levels are fractions of the full distance, 2 % and 20 %, and so follow the kernel's
    // scale if it changes.
    p.lowLevel = 0.02f * ns_ChromaKey::kDistanceFull;
    p.highLevel = 0.20f * ns_ChromaKey::kDistanceFull;
    p.mode = mode;
    return p;
}

void BM_KeyDistance12MP(benchmark::State& state)
{
    const ChromaKernelParams p = threeKeys(int(state.range(0)));
    labPicture(); // built once, outside the timing
    for (auto _ : state) {
        // Fresh outputs are made in each pass, so their allocation is part of the measured time.
        DataChannel alpha({kKeyedWidth, kKeyedHeight}, kTypeUInt8), index({kKeyedWidth, kKeyedHeight}, kTypeUInt8);
        ns_ChromaKey::runAlphaFromKeys(p, labPicture(), alpha, &index, alpha.rect(), nullptr);
        benchmark::DoNotOptimize(alpha);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kKeyedPixels * 8));
}
BENCHMARK(BM_KeyDistance12MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdaptiveKey12MP(benchmark::State& state)
{
    const ChromaKernelParams p = threeKeys(2);
    for (auto _ : state) {
        DataChannel alpha({kKeyedWidth, kKeyedHeight}, kTypeUInt8);
        ns_ChromaKey::runAdaptiveAlpha(p, labPicture(), alpha, nullptr);
        benchmark::DoNotOptimize(alpha);
    }
    // Seven bytes per pixel: six of Lab read and one of alpha written, as this pass gets no key
    // index.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kKeyedPixels * 7));
}
BENCHMARK(BM_AdaptiveKey12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmartBlur12MP(benchmark::State& state)
{
    DataChannel source({kKeyedWidth, kKeyedHeight}, kTypeUInt8);
    // The alpha to be blurred comes from a real key pass in mode 1, run once before the timing.
    ns_ChromaKey::runAlphaFromKeys(threeKeys(1), labPicture(), source, nullptr, source.rect(), nullptr);
    for (auto _ : state) {
        // The blur works in place, so each pass needs its own copy; otherwise it would blur the
        // previous result again. The copy is timed too.
        DataChannel alpha(source);
        ns_ChromaKey::smartBlurAlpha(alpha, *labPicture().getChannel(kChL), int(state.range(0)), 0.01f, nullptr);
        benchmark::DoNotOptimize(alpha);
    }
    // Four bytes per pixel: two of L read, one of alpha read and one written.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kKeyedPixels * 4));
}
BENCHMARK(BM_SmartBlur12MP)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorRecovery12MP(benchmark::State& state)
{
    ChromaKernelParams p = threeKeys(1);
    p.decontamination = 1.0f;
    p.desaturation = 0.5f;
    // The table call takes no arguments and relies on the fields of p, so it comes after they are
    // set.
    p.buildDesatTable();
    DataChannel alpha({kKeyedWidth, kKeyedHeight}, kTypeUInt8), index({kKeyedWidth, kKeyedHeight}, kTypeUInt8);
    // Recovery takes both the alpha and the key index, so they are made here with the same
    // parameters it will get.
    ns_ChromaKey::runAlphaFromKeys(p, labPicture(), alpha, &index, alpha.rect(), nullptr);
    const PixelPlane source(ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB)), kTypeUInt8, {kKeyedWidth, kKeyedHeight});
    for (auto _ : state) {
        PixelPlane color(source);
        ns_ChromaKey::runColorRecovery(p, labPicture(), alpha, &index, nullptr, color, nullptr);
        benchmark::DoNotOptimize(color);
    }
    // Eleven bytes per pixel: six of Lab, one of alpha, one of index and three of the colour
    // plane.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kKeyedPixels * 11));
}
BENCHMARK(BM_ColorRecovery12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// A parameter change to a finished result on the calculation thread, over
// a 12 MP 8-bit RGB layer with three keys (connection and Lab copy done
// once, outside the timing). Arguments: background kind, smart blur.
void BM_ChromaKeyChange12MP(benchmark::State& state)
{
    registerColorServices();
    static const PixelPlane rgb = [] {
        PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {kKeyedWidth, kKeyedHeight});
        std::vector<std::uint8_t> r(kKeyedPixels), g(kKeyedPixels), b(kKeyedPixels);
        for (std::size_t i = 0; i < kKeyedPixels; ++i) {
            const int x = int(i % kKeyedWidth), y = int(i / kKeyedWidth);
            const bool subject = x > kKeyedWidth / 2 && ((x / 9 + y / 7) % 5) != 0;
            r[i] = std::uint8_t(subject ? (x * 7) & 0xFF : 20);
            // Backdrop green runs from 200 to 239 in steps of one row, then starts again.
            g[i] = std::uint8_t(subject ? (y * 3) & 0xFF : 200 + y % 40);
            b[i] = std::uint8_t(subject ? (x + y) & 0xFF : 30);
        }
        setData(*p.getWritableChannel(kChRed), p.rect(), r.data(), kKeyedWidth);
        setData(*p.getWritableChannel(kChGreen), p.rect(), g.data(), kKeyedWidth);
        setData(*p.getWritableChannel(kChBlue), p.rect(), b.data(), kKeyedWidth);
        return p;
    }();
    DataChannel mask({kKeyedWidth, kKeyedHeight}, kTypeUInt8);
    mask.fillRectMax(mask.rect());
    ns_ChromaKey::calcThread thread;
    thread.setSource(rgb, mask);
    ns_ChromaKey::ChromaKeyParams p;
    // Red and blue match the backdrop exactly, and the three greens sit in the middle and at both
    // ends of its 200 to 239 range.
    p.key[0] = QColor(20, 220, 30);
    p.key[1] = QColor(20, 200, 30);
    p.key[2] = QColor(20, 239, 30);
    p.useLumen = int(state.range(0));
    p.smartBlur = int(state.range(1));
    // This first run does the one-time work; waiting for it keeps that work out of the loop.
    thread.request(p);
    thread.start();
    thread.wait();
    for (auto _ : state) {
        // Switching between 2 and 3 makes each request differ from the last, whatever the
        // threshold was at the start.
        p.threshold = p.threshold == 2 ? 3 : 2;
        thread.request(p);
        thread.start();
        // The wait puts the whole calculation inside the timed pass and ends it before p is
        // changed again.
        thread.wait();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kKeyedPixels * 8));
}
// The first and last cases differ only in smart blur, so comparing them shows its cost. Real time
// is needed because the work runs on another thread, which the caller's CPU time would miss.
BENCHMARK(BM_ChromaKeyChange12MP)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({1, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Lab copy read (6 bytes) and alpha plus key index written (2), per pixel.
void BM_Memcpy8BytesPerPixel12MP(benchmark::State& state)
{
    // The baseline takes the size of one copy and counts it as read plus written, so 4 bytes per
    // pixel stand for 8.
    Bench::memcpyBaseline(state, kKeyedPixels * 4);
}
BENCHMARK(BM_Memcpy8BytesPerPixel12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
