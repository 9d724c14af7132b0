// Loading an SVG of 2,000 shapes (fills, strokes, linear and radial
// gradients, transforms) at 2000 x 2000 into a layered document (LoadData)
// and into its flattened composite (LoadPlane), beside librsvg's
// rsvg_handle_new_from_data plus rsvg_handle_render_document onto a cairo
// image surface of the same size, and a memcpy of the composite's bytes.
// "peak_MiB" is one run's peak memory in a fresh process.

#include "SvgBenchSupport.h"

#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "storage/PixelPlane.h"

#include "support/MemcpyBaseline.h"
#include "support/PeakMemory.h"
#include <benchmark/benchmark.h>

#include <QBuffer>

#include <functional>
#include <map>
#include <string>

using namespace Orvik::Document::FileFormat;

namespace {

// The document depends on this count: with i below 2000, i * 7919 stays under 16 million, so the
// colour arithmetic below fits an int.
constexpr int kShapes = 2000;
// Sizes the memcpy baseline and the librsvg surface. The width and height written in
// shapesDocument() are separate literals, so change them together or the benchmarks stop covering
// the same pixel count.
constexpr int kSide = 2000;

// Built on the first call and kept for the life of the process, so every loader reads the same
// bytes.
const QByteArray& shapesDocument()
{
    static const QByteArray bytes = [] {
        QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\" "
                       "viewBox=\"0 0 1000 1000\">\n<defs>"
                       "<linearGradient id=\"l\" x1=\"0\" x2=\"40\" gradientUnits=\"userSpaceOnUse\">"
                       "<stop offset=\"0\" stop-color=\"#c33\"/><stop offset=\"1\" stop-color=\"#33c\"/>"
                       "</linearGradient>"
                       "<radialGradient id=\"r\" cx=\"20\" cy=\"20\" r=\"20\" gradientUnits=\"userSpaceOnUse\">"
                       "<stop offset=\"0\" stop-color=\"#ff0\"/><stop offset=\"1\" stop-color=\"#0a0\"/>"
                       "</radialGradient></defs>\n";
        for (int i = 0; i < kShapes; ++i) {
            // Steps of 37 and 53 share no factor with 960, so positions scatter and repeat only
            // after 960 shapes: i = 30 lands at 150, 630. Staying below 960 keeps an unrotated
            // 40-unit shape inside the 1000-unit viewBox.
            const int x = (i * 37) % 960, y = (i * 53) % 960;
            s += "<g transform=\"translate(" + QByteArray::number(x) + " " + QByteArray::number(y) + ") rotate(" +
                 QByteArray::number(i % 90) + " 20 20)\">";
            // The 0x100000 base guarantees six hex digits, and the modulus keeps the sum below
            // 0xFFFFFF. For i = 2 the sum is 0x100000 + 15838, giving #103dde.
            const QByteArray fill = i % 3 == 0   ? "url(#l)"
                                    : i % 3 == 1 ? "url(#r)"
                                                 : "#" + QByteArray::number(0x100000 + (i * 7919) % 0xEFFFFF, 16);
            const QByteArray paint = " fill=\"" + fill + "\" stroke=\"#222\" stroke-width=\"" +
                                     QByteArray::number(1 + i % 3) + "\" stroke-linejoin=\"round\"";
            // Fill and stroke width follow i % 3 and the shape follows i % 4, so all twelve
            // pairings occur: i = 14 is a path with a solid fill and a stroke width of 3.
            switch (i % 4) {
            case 0:
                s += "<rect width=\"40\" height=\"30\" rx=\"4\"" + paint + "/>";
                break;
            case 1:
                s += "<circle cx=\"20\" cy=\"20\" r=\"18\"" + paint + "/>";
                break;
            case 2:
                s += "<path d=\"M0 0 L40 0 Q 40 40 20 40 A 20 20 0 0 1 0 20 Z\"" + paint + "/>";
                break;
            default:
                s += "<polygon points=\"0,0 40,10 30,40 5,30\"" + paint + "/>";
            }
            s += "</g>\n";
        }
        return s + "</svg>\n";
    }();
    return bytes;
}

QCoreApplication& application()
{
    return SvgBench::application();
}

// The reader and document list are new on each run, so building and destroying them is part of the
// measured cost. Throwing keeps a failed load from being reported as a fast one.
void loadData()
{
    QBuffer device;
    device.setData(shapesDocument());
    FileFormatSVG format;
    Orvik::Document::DocumentList documents;
    if (!format.LoadData(&device, &documents, nullptr))
        throw std::runtime_error("LoadData failed");
    benchmark::DoNotOptimize(documents.current());
}

void loadPlane()
{
    QBuffer device;
    device.setData(shapesDocument());
    FileFormatSVG format;
    Orvik::DataStorage::PixelPlane plane;
    if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
        throw std::runtime_error("LoadPlane failed");
    benchmark::DoNotOptimize(plane.width());
}

// Takes no arguments so that reportLoadPeak() can accept it like the two loaders.
void librsvgRender()
{
    SvgBench::librsvgRender(shapesDocument(), kSide, kSide);
}

constexpr const char* kPeakVariable = "ORVIK_SVG_LOAD_BENCH_PEAK";

// Call this before the timing loop, with the exact name of the registered benchmark, because the
// name becomes the filter for the fresh process.
void reportLoadPeak(benchmark::State& state, const std::function<void()>& once, const std::string& name)
{
    // Taken only in the fresh process. The application and document are created before the first
    // reading, so their memory is not charged to the run.
    if (const char* probe = Orvik::Bench::peakProbeFile(kPeakVariable)) {
        application();
        shapesDocument();
        // VmHWM is a high-water mark that does not fall, so the difference is how far the run
        // raised it: 80 before and 230 after reports 150.
        const double before = Orvik::Bench::statusMiB("VmHWM");
        once();
        Orvik::Bench::finishPeakProbe(probe, Orvik::Bench::statusMiB("VmHWM") - before);
    }
    static std::map<std::string, double> peaks;
    // One probe per name, however often the library calls the benchmark. The pattern accepts a
    // slash after the name because MinTime adds a suffix to it.
    if (!peaks.count(name))
        peaks[name] = Orvik::Bench::peakInFreshProcess(kPeakVariable, "^" + name + "(/|$)");
    Orvik::Bench::reportPeak(state, "peak_MiB", peaks[name]);
}

void BM_SvgShapesCompositeMemcpy(benchmark::State& state)
{
    // Four 8-bit channels at 2000 x 2000.
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
}
BENCHMARK(BM_SvgShapesCompositeMemcpy)->Unit(benchmark::kMillisecond);

void BM_SvgShapesLoadData(benchmark::State& state)
{
    application();
    reportLoadPeak(state, loadData, "BM_SvgShapesLoadData");
    for (auto _ : state)
        loadData();
}
BENCHMARK(BM_SvgShapesLoadData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SvgShapesLoadPlane(benchmark::State& state)
{
    application();
    reportLoadPeak(state, loadPlane, "BM_SvgShapesLoadPlane");
    for (auto _ : state)
        loadPlane();
}
BENCHMARK(BM_SvgShapesLoadPlane)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SvgShapesLibrsvgRender(benchmark::State& state)
{
    // No application() is needed for librsvg here, though the probe still creates one, which keeps
    // the memory baseline the same for all three.
    reportLoadPeak(state, librsvgRender, "BM_SvgShapesLibrsvgRender");
    for (auto _ : state)
        librsvgRender();
}
BENCHMARK(BM_SvgShapesLibrsvgRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
