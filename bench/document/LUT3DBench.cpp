// applyLUT in place on a 4096² RGB plane (8-bit, 16-bit, float), 33³ and
// 65³ lattices, tetrahedral and trilinear, with and without a 1D shaper,
// one thread, beside a memcpy of the colour bytes and, in the same run,
// lcms2's cmsDoTransform through a device link holding the same 33³
// lattice. Reading and writing a 65³ .cube beside memcpy and from_chars
// over the same numbers.
#include "document/adjustments/LUTData.h"
#include "document/adjustments/LUTFile.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>

#include <lcms2.h>

#include <charconv>
#include <cmath>
#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

// Measures 3D lookup on pixels and the reading and writing of the same kind of lattice as text. A
// type index of 0, 1 or 2 selects the sample format throughout, and makeLut supplies the lattice
// for applyLUT, lcms2 and the .cube text alike. The pixel planes and the text are built on first
// use and kept for the whole process. applyLUT writes back into its cached plane, so later runs
// start from earlier output, while the lcms2 loop rereads an unchanged input buffer.
constexpr int kSide = 4096;
constexpr std::uint32_t kRGB = (1u << 2) | (1u << 3) | (1u << 4);

// Must stay in step with sampleSize: codes -1, -2 and -3 go with 1, 2 and 4 bytes. Any index other
// than 0 or 1 falls through to float.
int typeOf(int i)
{
    return i == 0 ? -1 : i == 1 ? -2 : -3;
}
std::size_t sampleSize(int i)
{
    return i == 0 ? 1 : i == 1 ? 2 : 4;
}

// A smooth, non-linear lattice (so neither lookup has shortcuts).
cLUT_1D3_3D::ptr_t makeLut(int n, bool shaper)
{
    auto l = std::make_shared<cLUT_1D3_3D>();
    // The loop below reads each node before replacing it, so it works from the values set3DSize
    // leaves there. Inputs 0, 0.5 and 1 become 0.05, 0.275 and 0.95, so nodes within 0..1 stay
    // within it.
    l->set3DSize(n);
    for (float& v : l->lattice.nodes)
        v = 0.05f + 0.9f * v * v;
    l->has3D = true;
    if (shaper) {
        // The divisor 1023 below is this size minus one, so the square-root curve ends exactly at
        // 1. Change both together.
        l->set1DSize(1024);
        for (auto& c : l->curves)
            for (std::size_t i = 0; i < c.size(); ++i)
                c[i] = std::sqrt(float(i) / 1023.f);
        l->has1D = true;
    }
    return l;
}

// Returns a cached plane that callers may modify; it is filled once per type index. The index is
// not checked and must be 0 to 2.
PixelPlane& plane(int i)
{
    static std::unique_ptr<PixelPlane> planes[3];
    if (!planes[i]) {
        planes[i] = std::make_unique<PixelPlane>(ChannelSet(kRGB), typeOf(i), ISize{kSide, kSide});
        std::mt19937 rng(1);
        std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * sampleSize(i));
        // Floats are drawn as numbers because random bytes read as float could be NaN, infinite or
        // far outside 0..1. Every byte pattern is a valid 8-bit or 16-bit sample, so the other
        // branch fills raw bytes.
        if (i == 2) {
            std::uniform_real_distribution<float> d(0.f, 1.f);
            auto* f = reinterpret_cast<float*>(bytes.data());
            for (std::size_t k = 0; k < bytes.size() / 4; ++k)
                f[k] = d(rng);
        } else {
            for (auto& b : bytes)
                b = std::uint8_t(rng());
        }
        // One buffer feeds all three channels, so a new plane has equal samples in each channel of
        // a pixel.
        for (int id : {2, 3, 4})
            setData(*planes[i]->getWritableChannel(id), planes[i]->rect(), bytes.data(), 0);
    }
    return *planes[i];
}

// Args: type index, lattice size, trilinear, shaper.
void BM_ApplyLUT(benchmark::State& state)
{
    const int t = int(state.range(0));
    const auto lut = makeLut(int(state.range(1)), state.range(3) != 0);
    // Fetched before the loop, so the first-use fill is not timed.
    PixelPlane& p = plane(t);
    const Region all(p.rect());
    for (auto _ : state)
        applyLUT(typeOf(t), all, nullptr, p, p, *lut, state.range(2) != 0);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    // The final factor 2 counts bytes read plus written: 100,663,296 per pass for 8-bit.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3 * std::int64_t(sampleSize(t)) * 2);
}
BENCHMARK(BM_ApplyLUT)
    ->ArgNames({"type", "n", "tri", "shaper"})
    ->ArgsProduct({{0, 1, 2}, {33, 65}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 3 * sampleSize(int(state.range(0))));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Memcpy)->ArgName("type")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// lcms2: a device link whose A2B0 is the same 33³ lattice, interleaved RGB.
void BM_Lcms2Transform(benchmark::State& state)
{
    const int t = int(state.range(0));
    const auto lut = makeLut(33, false);
    cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
    // The table holds 33 * 33 * 33 * 3 = 107,811 floats. The stage keeps its own copy and belongs
    // to the pipeline once inserted.
    cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocCLutFloat(nullptr, 33, 3, 3, lut->lattice.nodes.data()));
    // Starts as an empty in-memory profile, so the header fields must be set before a transform
    // can be made from it. In a device link the PCS field names the output space, hence RGB on
    // both sides.
    cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(link, 4.3);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, cmsSigRgbData);
    cmsSetPCS(link, cmsSigRgbData);
    // The profile stores a duplicate of the pipeline, so pipe is still owned here and freed at the
    // end.
    cmsWriteTag(link, cmsSigAToB0Tag, pipe);
    const cmsUInt32Number fmt = t == 0 ? TYPE_RGB_8 : t == 1 ? TYPE_RGB_16 : TYPE_RGB_FLT;
    // A device link already contains both ends, so the output profile is null. Flags 0 leave
    // lcms2's own pipeline optimisation enabled.
    cmsHTRANSFORM x = cmsCreateTransform(link, fmt, nullptr, fmt, INTENT_PERCEPTUAL, 0);
    const std::size_t bytes = std::size_t(kSide) * kSide * 3 * sampleSize(t);
    std::vector<std::uint8_t> in(bytes), out(bytes);
    std::mt19937 rng(1);
    if (t == 2) {
        auto* f = reinterpret_cast<float*>(in.data());
        // Gives 1000 evenly spaced levels from 0 to 1, both ends included.
        for (std::size_t k = 0; k < bytes / 4; ++k)
            f[k] = float(rng() % 1000) / 999.f;
    } else {
        for (auto& b : in)
            b = std::uint8_t(rng());
    }
    for (auto _ : state) {
        // The size argument counts pixels, not bytes.
        cmsDoTransform(x, in.data(), out.data(), cmsUInt32Number(kSide) * kSide);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes) * 2);
    cmsDeleteTransform(x);
    cmsCloseProfile(link);
    cmsPipelineFree(pipe);
}
BENCHMARK(BM_Lcms2Transform)->ArgName("type")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

const QByteArray& cube65()
{
    static QByteArray text;
    // Empty text doubles as the "not built yet" mark. The buffer writes straight into the static
    // array, so later calls return the finished text.
    if (text.isEmpty()) {
        LUTFile::sParams p;
        p.lut = makeLut(65, false);
        p.lut->format = 3;
        QBuffer b(&text);
        b.open(QIODevice::WriteOnly);
        LUTFile::writeCube(b, p);
    }
    return text;
}

void BM_ReadCube65(benchmark::State& state)
{
    const QByteArray& text = cube65();
    for (auto _ : state) {
        // QBuffer needs a non-const array. The copy is cheap, since QByteArray shares its data
        // until one side is modified.
        QByteArray copy = text;
        QBuffer b(&copy);
        LUTFile::sParams p;
        benchmark::DoNotOptimize(LUTFile::readCube(b, p));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadCube65)->Unit(benchmark::kMillisecond);

void BM_WriteCube65(benchmark::State& state)
{
    LUTFile::sParams p;
    p.lut = makeLut(65, false);
    p.lut->format = 3;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // A new array each pass makes its growth from empty part of the timed work.
        QByteArray out;
        QBuffer b(&out);
        b.open(QIODevice::WriteOnly);
        LUTFile::writeCube(b, p);
        // Sizes are summed as they arise because the length is known only after writing.
        bytes += out.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteCube65)->Unit(benchmark::kMillisecond);

// The numbers alone: from_chars over every value of the same text.
void BM_FromCharsCube65(benchmark::State& state)
{
    const QByteArray& text = cube65();
    for (auto _ : state) {
        const char* p = text.constData();
        const char* e = p + text.size();
        double sum = 0;
        while (p < e) {
            // Skips comment lines and lines starting with L, such as the size keyword, so their
            // digits are not parsed as samples.
            if (*p == '#' || *p == 'L') {
                while (p < e && *p != '\n')
                    ++p;
                // Steps over the newline. If the text ends without one, p passes e and the p < e
                // test still stops the loop.
                ++p;
                continue;
            }
            // from_chars does not skip leading whitespace, so it is done by hand.
            if (*p == ' ' || *p == '\n') {
                ++p;
                continue;
            }
            double v = 0;
            const auto r = std::from_chars(p, e, v);
            sum += v;
            // When nothing parses, from_chars returns its start pointer and leaves v at 0. Moving
            // one character on adds nothing to the sum and keeps the loop from stalling.
            p = r.ptr == p ? p + 1 : r.ptr;
        }
        // Keeps the sum observable, so the compiler cannot drop the parsing.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_FromCharsCube65)->Unit(benchmark::kMillisecond);

void BM_MemcpyCube65(benchmark::State& state)
{
    // The argument is evaluated before the helper runs, so building the text on first use stays
    // outside its timing.
    Orvik::Bench::memcpyBaseline(state, std::size_t(cube65().size()));
}
BENCHMARK(BM_MemcpyCube65)->Unit(benchmark::kMillisecond);

} // namespace
