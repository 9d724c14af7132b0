// The refinement thread on a 12 MP photograph (4000 x 3000, reduction
// factor 3) with a long hair-like edge, EdgeRadius 20: a first run that
// also builds the Lab planes, then a Contrast-only change served from the
// caches. Each stage's time and the peak resident memory of the first run
// are counters; the memcpy baseline moves the bytes of one Lab plane copy.
#include "masking/refine/RefineThread.h"

#include "bench/support/MemcpyBaseline.h"
#include "bench/support/PeakMemory.h"
#include "color/ColorXForm.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kThreadWidth = 4000;
constexpr int kThreadHeight = 3000;

// Column of the edge in row y: a slow wave with 2-pixel hairs every 9 rows
// reaching 30 px out.
int threadEdgeAt(int y)
{
    return 2000 + int(40.0 * std::sin(y / 50.0)) + ((y % 9) < 2 ? 30 : 0);
}

struct ThreadScene {
    PixelPlane image;
    DataChannel mask{{kThreadWidth, kThreadHeight}, kTypeUInt8};

    ThreadScene()
    {
        registerColorServices();
        const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
        image = PixelPlane(rgb, kTypeUInt8, {kThreadWidth, kThreadHeight});
        static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, kTypeUInt8);
        std::vector<std::uint8_t> row(std::size_t(kThreadWidth) * 3);
        std::vector<std::uint8_t> m(kThreadWidth);
        for (int y = 0; y < kThreadHeight; ++y) {
            const int e = threadEdgeAt(y);
            for (int x = 0; x < kThreadWidth; ++x) {
                const bool inside = x < e;
                row[std::size_t(x) * 3] = inside ? 180 : 40;
                row[std::size_t(x) * 3 + 1] = inside ? 120 : 150;
                row[std::size_t(x) * 3 + 2] = inside ? 60 : 70;
                m[std::size_t(x)] = inside ? 255 : 0;
            }
            tSetData(image, {0, y, kThreadWidth, y + 1}, row.data(), 0, format);
            setData(mask, {0, y, kThreadWidth, y + 1}, m.data(), 0);
        }
    }
};

const ThreadScene& threadScene()
{
    static const ThreadScene s;
    return s;
}

// Set in a process started only to measure the first run's peak: the file
// the peak goes to.
const char* const kPeakProbeVariable = "ORVIK_REFINE_PEAK_FILE";

using Clock = std::chrono::steady_clock;

// Runs t once, adding each stage's milliseconds to times.
void timedRun(ns_RefineEdge::calcThread& t, std::vector<double>& times)
{
    int current = -1;
    Clock::time_point since;
    auto close = [&](Clock::time_point now) {
        if (current >= 0)
            times[std::size_t(current)] += std::chrono::duration<double, std::milli>(now - since).count();
    };
    t.stageHook = [&](int stage) {
        const Clock::time_point now = Clock::now();
        close(now);
        current = stage;
        since = now;
    };
    t.start();
    t.waitForEnd();
    close(Clock::now());
    t.stageHook = nullptr;
}

void reportStages(benchmark::State& state, const std::vector<double>& times)
{
    for (int s = 0; s < ns_RefineEdge::eStageCount; ++s)
        if (times[std::size_t(s)] > 0.0)
            state.counters[std::string(ns_RefineEdge::stageName(s)) + "_ms"] =
                times[std::size_t(s)] / double(state.iterations());
}

ns_RefineEdge::calcParams hairRecord(int contrast)
{
    ns_RefineEdge::calcParams p;
    p.edgeRadius = 20;
    p.contrast = contrast;
    return p;
}

void BM_RefineThreadFirstRun12MP(benchmark::State& state)
{
    const char* probeFile = Bench::peakProbeFile(kPeakProbeVariable);
    const ThreadScene& s = threadScene();
    std::vector<double> times(ns_RefineEdge::eStageCount, 0.0);
    double peak = -1.0;
    bool resettable = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh process needs no reset; elsewhere a failed one is noticed.
        resettable = probeFile || (resettable && Bench::resetPeak());
        const double before = Bench::statusMiB("VmHWM");
        {
            ns_RefineEdge::calcThread t;
            t.setSourceImage(s.image);
            t.setSourceAlpha(s.mask);
            t.request(hairRecord(20));
            state.ResumeTiming();
            timedRun(t, times);
            state.PauseTiming();
            if (!t.hasResult())
                state.SkipWithError("no result");
            if (resettable && before >= 0.0)
                peak = std::max(peak, Bench::statusMiB("VmHWM") - before);
        }
        if (probeFile)
            Bench::finishPeakProbe(probeFile, peak);
        state.ResumeTiming();
    }
    reportStages(state, times);
    if (!resettable)
        peak = Bench::peakInFreshProcess(kPeakProbeVariable, "^BM_RefineThreadFirstRun12MP/");
    Bench::reportPeak(state, "peak_MiB", peak);
}
BENCHMARK(BM_RefineThreadFirstRun12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RefineThreadContrastChange12MP(benchmark::State& state)
{
    const ThreadScene& s = threadScene();
    ns_RefineEdge::calcThread t;
    t.setSourceImage(s.image);
    t.setSourceAlpha(s.mask);
    t.request(hairRecord(20));
    t.start();
    t.waitForEnd();
    std::vector<double> times(ns_RefineEdge::eStageCount, 0.0);
    int contrast = 20;
    for (auto _ : state) {
        contrast = contrast == 20 ? 60 : 20;
        t.request(hairRecord(contrast));
        timedRun(t, times);
        if (!t.hasResult())
            state.SkipWithError("no result");
    }
    reportStages(state, times);
}
BENCHMARK(BM_RefineThreadContrastChange12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 16-bit Lab plane written plus the 8-bit RGB read: 9 bytes a pixel.
void BM_RefineThreadMemcpyBaseline(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kThreadWidth) * kThreadHeight * 9 / 2);
}
BENCHMARK(BM_RefineThreadMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
