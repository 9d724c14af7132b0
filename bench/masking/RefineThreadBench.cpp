// The refinement thread on a 12 MP photograph (4000 x 3000, reduction
// factor 3) with a long hair-like edge, EdgeRadius 20: a first run that
// also builds the Lab planes, then a Contrast-only change served from the
// caches. Each stage's time and the peak resident memory of the first run
// are counters; the memcpy baseline moves the bytes of one Lab plane copy.
#include "masking/refine/RefineThread.h"

#include "bench/support/MemcpyBaseline.h"
#include "color/ColorXForm.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// A line of /proc/self/status in MiB; negative when it cannot be read.
double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    return -1.0;
}

// Lets the next peak reading start from the current resident size. Some
// kernels and containers refuse clear_refs, or accept the write and leave
// the peak alone: only a peak that came down to the resident size counts.
bool resetPeak()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool written = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !written)
        return false;
    const double peak = statusMiB("VmHWM");
    const double resident = statusMiB("VmRSS");
    return peak >= 0.0 && resident >= 0.0 && peak <= resident + 1.0;
}

// Set in a process started only to measure the first run's peak: the file
// the peak goes to.
const char* const kPeakProbeVariable = "ORVIK_REFINE_PEAK_FILE";

// Where the peak cannot be reset, the first run goes to a fresh process
// whose peak before the run is its resident size: the difference of the
// peaks around the run is the run's. Negative when that fails too.
double peakInFreshProcess()
{
    char path[] = "/tmp/orvik-refine-peak-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return -1.0;
    ::close(fd);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kPeakProbeVariable) + "=" + path);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--benchmark_filter=^BM_RefineThreadFirstRun12MP/";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    double peak = -1.0;
    int status = 0;
    // The probe's own report would interleave with this one.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const bool started = ::posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data()) == 0;
    ::posix_spawn_file_actions_destroy(&quiet);
    if (started && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream in(path);
        if (!(in >> peak))
            peak = -1.0;
    }
    std::remove(path);
    return peak;
}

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
    const char* probeFile = std::getenv(kPeakProbeVariable);
    const ThreadScene& s = threadScene();
    std::vector<double> times(ns_RefineEdge::eStageCount, 0.0);
    double peak = -1.0;
    bool resettable = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh process needs no reset; elsewhere a failed one is noticed.
        resettable = probeFile || (resettable && resetPeak());
        const double before = statusMiB("VmHWM");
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
                peak = std::max(peak, statusMiB("VmHWM") - before);
        }
        if (probeFile) {
            // The probe's one run is all it is for.
            std::ofstream(probeFile) << peak;
            std::_Exit(peak > 0.0 ? 0 : 1);
        }
        state.ResumeTiming();
    }
    reportStages(state, times);
    if (!resettable)
        peak = peakInFreshProcess();
    // No figure rather than a wrong one.
    if (peak > 0.0)
        state.counters["peak_MiB"] = peak;
    else
        state.SetLabel("peak not measured");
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
