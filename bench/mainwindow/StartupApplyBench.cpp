// The window's start-up and Apply on large images.
// Start-up: host planes to the run's document, then the Lab copy's three
// phases (conversion, filter, Lab), each as a counter in seconds, with the
// peak resident memory of the whole start-up, for 12 MP 8-bit RGB and 24 MP
// 16-bit RGB (with alpha, as a host sends it). The figure is bytes of the
// host image read plus the Lab copy written, beside a memcpy of as many.
// Apply: a 24 MP 16-bit RGBA run through the real bridge with the stand-in
// host in this process; only applyToHost is timed, in MB/s of the channels
// sent (read plus written, as for memcpy), with the share spent in
// putChannel. Compare with bench_app's BM_BridgeStream, the bridge's own
// stream rate.
#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"
#include "color/ColorXForm.h"
#include "document/WorkSpace.h"
#include "hostsim/HostSession.h"
#include "mainwindow/ApplyToHost.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/PluginHooks.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "bench/mainwindow/BenchApp.h"
#include "support/MemcpyBaseline.h"
#include "support/PeakMemory.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <boost/interprocess/shared_memory_object.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace DS = Orvik::DataStorage;
using BenchClock = std::chrono::steady_clock;

namespace {

// Set in a process started only to measure one start-up's peak: the file
// the peak goes to.
const char* const kPeakProbeVariable = "ORVIK_STARTUP_PEAK_FILE";

// Times every step: the conversion and the Lab phase have one step each,
// the filter's steps lie between them.
class PhaseClock : public DS::ProgressData {
public:
    void step() override
    {
        DS::ProgressData::step();
        mark();
    }
    void advance(int n) override
    {
        DS::ProgressData::advance(n);
        mark();
    }
    std::vector<BenchClock::time_point> marks;

private:
    void mark()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        marks.push_back(BenchClock::now());
    }
    std::mutex mutex_;
};

DS::PixelPlane hostLikeImage(Orvik::ISize size, int type)
{
    const DS::ChannelSet set((1u << DS::kChRed) | (1u << DS::kChGreen) | (1u << DS::kChBlue) | (1u << DS::kChAlpha));
    DS::PixelPlane plane(set, type, size);
    const int sample = type == DS::kTypeUInt16 ? 2 : 1;
    std::vector<std::uint8_t> row(std::size_t(size.width) * 4 * sample);
    for (int y = 0; y < size.height; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = std::uint8_t(((i / 4 / sample) / 50 * 37 + y / 40 * 53 + (i % 4) * 29 + (i * 2654435761u >> 28)) & 0xFF);
        DS::tSetData(plane, Orvik::IRect{0, y, size.width, y + 1}, row.data(), 0, DS::PixelFormat(set, type));
    }
    return plane;
}

double secondsOf(BenchClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// range(0): 0 = 12 MP 8-bit RGB, 1 = 24 MP 16-bit RGB.
void BM_StartupPhases(benchmark::State& state)
{
    Orvik::Bench::ensureWindowBenchApp();
    const bool big = state.range(0) == 1;
    const Orvik::ISize size = big ? Orvik::ISize{6000, 4000} : Orvik::ISize{4000, 3000};
    const int type = big ? DS::kTypeUInt16 : DS::kTypeUInt8;
    const DS::PixelPlane image = hostLikeImage(size, type);
    const char* probeFile = Orvik::Bench::peakProbeFile(kPeakProbeVariable);
    double document = 0, conversion = 0, filter = 0, lab = 0, peak = -1;
    // A fresh process needs no reset; elsewhere a failed one is noticed.
    bool resettable = true;
    for (auto _ : state) {
        resettable = probeFile || (resettable && Orvik::Bench::resetPeak());
        Orvik::Document::WorkSpace workspace(3, false);
        ::DataUtils data(&workspace);
        PhaseClock clock;
        const auto start = BenchClock::now();
        Orvik::MainWindow::buildHostDocument(data, workspace, image, nullptr, Orvik::MainWindow::BackgroundRgba(),
                                             QStringLiteral("bench.tif"));
        const auto built = BenchClock::now();
        if (!data.makeSrcLab(&clock) || clock.marks.size() < 3) {
            state.SkipWithError("Lab copy failed");
            break;
        }
        const auto& m = clock.marks;
        document += secondsOf(built - start);
        conversion += secondsOf(m.front() - built);
        filter += secondsOf(m[m.size() - 2] - m.front());
        lab += secondsOf(m.back() - m[m.size() - 2]);
        if (resettable)
            peak = std::max(peak, Orvik::Bench::statusMiB("VmHWM"));
        if (probeFile)
            Orvik::Bench::finishPeakProbe(probeFile, peak);
    }
    if (!resettable)
        peak = Orvik::Bench::peakInFreshProcess(kPeakProbeVariable,
                                                "^BM_StartupPhases/" + std::to_string(state.range(0)) + "/");
    const double n = double(state.iterations());
    state.counters["document_s"] = document / n;
    state.counters["conversion_s"] = conversion / n;
    state.counters["filter_s"] = filter / n;
    state.counters["lab_s"] = lab / n;
    Orvik::Bench::reportPeak(state, "peak_MB", peak);
    const std::size_t bytes = std::size_t(size.width) * size.height * (4 * (big ? 2 : 1) + 3);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_StartupPhases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_MemcpyStartup12MP(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(4000) * 3000 * 7 / 2);
}
BENCHMARK(BM_MemcpyStartup12MP)->Unit(benchmark::kMillisecond);

constexpr int kApplyWidth = 6000;
constexpr int kApplyHeight = 4000;
constexpr std::size_t kApplyBytes = std::size_t(kApplyWidth) * kApplyHeight * 4 * 2;

// The run's window cut down to Apply: the document from the host image, and
// Apply pressed once shown, timed.
class ApplyBenchWindow : public QWidget {
public:
    ApplyBenchWindow(std::uint16_t* code, double* seconds, double* sendSeconds)
        : code_(code), seconds_(seconds), sendSeconds_(sendSeconds), data_(&workspace_)
    {
        *code_ = Orvik::OXB::kRunCancelled;
        DS::PixelPlane image;
        if (!Orvik::OXB::readHostImage(image, true))
            throw std::runtime_error("Source image load error");
        Orvik::MainWindow::buildHostDocument(data_, workspace_, image, nullptr, Orvik::MainWindow::BackgroundRgba(),
                                             QString());
        QTimer::singleShot(0, this, [this] {
            const auto start = BenchClock::now();
            double sending = 0;
            const auto send = [&](const DS::DataChannel& c, int id, Orvik::OXB::RectT<int> rect) {
                const auto at = BenchClock::now();
                const bool ok = Orvik::OXB::putChannel(c, id, rect);
                sending += secondsOf(BenchClock::now() - at);
                return ok;
            };
            const auto outcome = Orvik::MainWindow::applyToHost(this, data_, code_, send);
            *sendSeconds_ = sending;
            *seconds_ = outcome == Orvik::MainWindow::ApplyOutcome::Sent ? secondsOf(BenchClock::now() - start) : -1;
            close();
        });
    }

private:
    std::uint16_t* code_;
    double* seconds_;
    double* sendSeconds_;
    Orvik::Document::WorkSpace workspace_{3, false};
    ::DataUtils data_;
};

Orvik::HostSim::HostImage applyHostImage()
{
    using namespace Orvik::HostSim;
    HostImage image;
    image.width = kApplyWidth;
    image.height = kApplyHeight;
    image.sampleSize = 2;
    std::uint32_t seed = 5;
    for (int id : {kHostRed, kHostGreen, kHostBlue, kHostAlpha}) {
        std::vector<std::uint8_t>& c = image.channels[id];
        c.resize(kApplyBytes / 4);
        for (std::size_t i = 0; i < c.size(); i += 64) {
            seed = seed * 1664525u + 1013904223u;
            std::fill_n(c.begin() + std::ptrdiff_t(i), std::min<std::size_t>(64, c.size() - i), std::uint8_t(seed >> 24));
        }
    }
    return image;
}

void BM_Apply24MP16Rgba(benchmark::State& state)
{
    Orvik::Bench::ensureWindowBenchApp();
    const Orvik::HostSim::HostImage image = applyHostImage();
    static int counter = 0;
    double sendTotal = 0;
    for (auto _ : state) {
        double applied = -1, sent = 0;
        Orvik::OXB::WorkerHooks hooks = Orvik::MainWindow::pluginHooks();
        hooks.createWindow = [&](std::uint16_t* code) -> std::unique_ptr<QWidget> {
            return std::make_unique<ApplyBenchWindow>(code, &applied, &sent);
        };
        Orvik::HostSim::HostOptions options;
        options.image = image;
        options.linkName = "applybench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        options.broker.livenessStep = std::chrono::milliseconds(20);
        options.broker.quitPause = std::chrono::milliseconds(1);
        std::promise<bool> padReady;
        options.broker.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
            padReady.set_value(true);
            return ::getpid();
        };
        Orvik::OXB::BrokerOptions workerOptions;
        workerOptions.livenessStep = std::chrono::milliseconds(20);
        workerOptions.quitPause = std::chrono::milliseconds(1);
        Orvik::HostSim::HostReport report;
        std::thread host([&] { report = Orvik::HostSim::runHost(options); });
        if (padReady.get_future().get())
            Orvik::OXB::serveHost(options.linkName, workerOptions, hooks);
        host.join();
        boost::interprocess::shared_memory_object::remove(options.linkName.c_str());
        if (applied < 0 || !report.ok) {
            state.SkipWithError("apply failed");
            break;
        }
        state.SetIterationTime(applied);
        sendTotal += sent;
    }
    // The part of the time spent in putChannel (the bridge and the host).
    state.counters["send_s"] = state.iterations() ? sendTotal / double(state.iterations()) : 0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kApplyBytes));
}
BENCHMARK(BM_Apply24MP16Rgba)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_MemcpyApply24MP16Rgba(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kApplyBytes);
}
BENCHMARK(BM_MemcpyApply24MP16Rgba)->Unit(benchmark::kMillisecond);

} // namespace
