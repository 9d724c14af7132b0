// Reading a 5 MB SVG of 50,000 styled paths into the element tree, from a
// mapped file and, once, from the file read whole; the XML tree alone from
// the mapped file, the figure that compares with libxml2's xmlReadMemory (a
// tree parse). Beside them a memcpy of the bytes and librsvg's
// rsvg_handle_new_from_data on the same bytes. Bytes processed are the
// file's; "peak_MiB" is one run's peak memory in a fresh process.

// Before Qt: glib names a member "signals", which Qt defines as a macro.
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include "fileformats/svg/SvgFileStruct.h"

#include "support/MemcpyBaseline.h"
#include "support/PeakMemory.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryFile>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kSvgPaths = 50000;

// Groups of 100 paths with a transform each, classes from a style sheet
// and a style attribute per path.
const QByteArray& svgDocument()
{
    static const QByteArray bytes = [] {
        QByteArray s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\" "
                       "viewBox=\"0 0 1000 1000\">\n<style>.a { stroke: black } .b { fill: #336699 } "
                       "#p7 { stroke-width: 3 }</style>\n";
        for (int i = 0; i < kSvgPaths; ++i) {
            if (i % 100 == 0) {
                if (i)
                    s += "</g>\n";
                s += "<g transform=\"translate(" + QByteArray::number(i % 997) + "," +
                     QByteArray::number(i % 991) + ") rotate(" + QByteArray::number(i % 360) + ")\">\n";
            }
            const int x = (i * 37) % 1000, y = (i * 53) % 1000;
            s += "  <path id=\"p" + QByteArray::number(i) + "\" class=\"" + (i % 2 ? "a" : "b") +
                 "\" style=\"fill:#" + QByteArray::number(0x100000 + (i * 7919) % 0xEFFFFF, 16) +
                 ";fill-opacity:0.8;stroke-width:1.5\" d=\"M " + QByteArray::number(x) + " " +
                 QByteArray::number(y) + " L " + QByteArray::number(x + 10) + " " +
                 QByteArray::number(y + 5) + " C 1 2 3 4 5 6 Z\"/>\n";
        }
        return s + "</g>\n</svg>\n";
    }();
    return bytes;
}

const QString& svgFile()
{
    static QTemporaryFile file;
    static const QString name = [] {
        file.open();
        file.write(svgDocument());
        file.flush();
        return file.fileName();
    }();
    return name;
}

// The XML tree alone, the figure that compares with libxml2's tree parse.
void readOursXml()
{
    QFile file(svgFile());
    file.open(QIODevice::ReadOnly);
    SvgFileStruct reader(&file);
    benchmark::DoNotOptimize(reader.readXmlDocument().get());
}

void readOurs(bool mapped)
{
    QFile file(svgFile());
    file.open(QIODevice::ReadOnly);
    SvgFileStruct reader(&file, mapped);
    reader.readDocument();
    benchmark::DoNotOptimize(reader.rootNode.get());
}

constexpr const char* kSvgPeakVariable = "ORVIK_SVG_BENCH_PEAK";

// Peak memory of one run above what the process held before it (the
// document's bytes among it), measured in a fresh process of this program
// so that no earlier run's heap hides it. In that process the run happens
// here and the process ends.
void reportPeak(benchmark::State& state, const std::function<void()>& once, const std::string& name)
{
    if (const char* probe = Orvik::Bench::peakProbeFile(kSvgPeakVariable)) {
        svgFile();
        const double before = Orvik::Bench::statusMiB("VmHWM");
        once();
        Orvik::Bench::finishPeakProbe(probe, Orvik::Bench::statusMiB("VmHWM") - before);
    }
    // The benchmark library may call a function more than once; one probe each.
    static std::map<std::string, double> peaks;
    if (!peaks.count(name))
        peaks[name] = Orvik::Bench::peakInFreshProcess(kSvgPeakVariable, "^" + name + "(/|$)");
    Orvik::Bench::reportPeak(state, "peak_MiB", peaks[name]);
}

void BM_SvgMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(svgDocument().size()));
}
BENCHMARK(BM_SvgMemcpy)->Unit(benchmark::kMillisecond);

void BM_SvgReadMapped(benchmark::State& state)
{
    reportPeak(
        state, [] { readOurs(true); }, "BM_SvgReadMapped");
    svgFile();
    for (auto _ : state)
        readOurs(true);
    state.SetBytesProcessed(state.iterations() * svgDocument().size());
}
BENCHMARK(BM_SvgReadMapped)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SvgXmlTreeMapped(benchmark::State& state)
{
    reportPeak(state, readOursXml, "BM_SvgXmlTreeMapped");
    svgFile();
    for (auto _ : state)
        readOursXml();
    state.SetBytesProcessed(state.iterations() * svgDocument().size());
}
BENCHMARK(BM_SvgXmlTreeMapped)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SvgReadFileWhole(benchmark::State& state)
{
    reportPeak(
        state, [] { readOurs(false); }, "BM_SvgReadFileWhole");
    svgFile();
    for (auto _ : state)
        readOurs(false);
    state.SetBytesProcessed(state.iterations() * svgDocument().size());
}
BENCHMARK(BM_SvgReadFileWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

void libxml2Parse()
{
    const QByteArray& bytes = svgDocument();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "bench.svg", nullptr, XML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
}

void BM_SvgLibxml2Tree(benchmark::State& state)
{
    reportPeak(state, libxml2Parse, "BM_SvgLibxml2Tree");
    for (auto _ : state)
        libxml2Parse();
    state.SetBytesProcessed(state.iterations() * svgDocument().size());
}
BENCHMARK(BM_SvgLibxml2Tree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void librsvgHandle()
{
    const QByteArray& bytes = svgDocument();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.constData()),
                                                   gsize(bytes.size()), &error);
    benchmark::DoNotOptimize(handle);
    if (handle)
        g_object_unref(handle);
    if (error)
        g_error_free(error);
}

void BM_SvgLibrsvgHandle(benchmark::State& state)
{
    reportPeak(state, librsvgHandle, "BM_SvgLibrsvgHandle");
    for (auto _ : state)
        librsvgHandle();
    state.SetBytesProcessed(state.iterations() * svgDocument().size());
}
BENCHMARK(BM_SvgLibrsvgHandle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
