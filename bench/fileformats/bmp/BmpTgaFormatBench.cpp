// Loading and saving 12 MP BMP and TGA files on one thread, beside a memcpy
// of the decoded bytes and Qt's QImageReader / QImageWriter on the same
// files in the same process. Bytes processed are the decoded image's
// (width x height x bytes per pixel of the file), counted once.

#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/tga/FileFormatTGA.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <map>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

// Times loading and saving of seven kinds of BMP and TGA file and runs Qt's reader and writer on
// the same data. A kind number from 0 to 6 comes in as the benchmark argument and selects the
// source plane, the save options, the label and the byte count. Planes and finished files are made
// on demand and cached, so each benchmark fetches what it needs before its timed loop. Both
// loaders then read the very same bytes, and Qt's writer starts from an image decoded out of them.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Sets the global thread count to 1 for the life of the object and puts the old value back at the
// end of the scope, so later benchmarks see it unchanged.
struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

// Qt's TGA reader is a plugin: it needs the application's library paths.
void ensureApp()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The static initialiser runs on the first call only, and makes no application if one already
    // exists.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Bands of flat colour with a little noise, so run lengths find runs.
PixelPlane picture(ChannelSet set)
{
    PixelPlane p(set, kTypeUInt8, {kWidth, kHeight});
    std::mt19937 noise{9};
    // Counts the channels from 1, so the vertical bands step by 7, 14, 21 and so on and the
    // channels differ.
    int id = 0;
    std::vector<std::uint8_t> row(kWidth);
    for (int ch : p.getChannels()) {
        ++id;
        for (int y = 0; y < kHeight; ++y) {
            // Bands are 37 pixels wide and 29 rows high, and about one pixel in 64 is raised by 1.
            // At x = 80, y = 60 in the second channel the value is 2 * 13 + 2 * 7 * 2 = 54, or 55
            // with noise. Sums above 255 wrap in the cast.
            for (int x = 0; x < kWidth; ++x)
                row[std::size_t(x)] = std::uint8_t(((x / 37) * 13 + (y / 29) * 7 * id) + ((noise() & 63u) == 0 ? 1 : 0));
            setData(*p.getWritableChannel(ch), {0, y, kWidth, y + 1}, row.data(), 0);
        }
    }
    return p;
}

// Kinds: 0 BMP 8-bit gray, 1 BMP 24, 2 BMP 32, 3 BMP RLE8, 4 TGA 24, 5 TGA 32, 6 TGA 24 RLE.
const char* kKinds[] = {"bmp8", "bmp24", "bmp32", "bmp_rle8", "tga24", "tga32", "tga24_rle"};

const PixelPlane& planeFor(int kind)
{
    // A std::map keeps its elements in place when others are added, so the references returned
    // here stay valid.
    static std::map<int, PixelPlane> planes;
    const bool gray = kind == 0 || kind == 3;
    const bool alpha = kind == 2 || kind == 5;
    // Seven kinds need only three planes: gray for 0 and 3, alpha for 2 and 5, plain colour for 1,
    // 4 and 6.
    const int key = gray ? 0 : alpha ? 2 : 1;
    auto it = planes.find(key);
    if (it == planes.end())
        it = planes.emplace(key, picture(ChannelSet(gray ? 0x2u : alpha ? 0x201Cu : 0x1Cu))).first;
    return it->second;
}

// Uses the uncompressed size for the run-length kinds too. With 12,000,000 pixels that is 12 MB
// for gray, 36 MB for 24-bit and 48 MB for 32-bit.
std::size_t decodedBytes(int kind)
{
    const std::size_t px = std::size_t(kWidth) * kHeight;
    switch (kind) {
    case 0:
    case 3: return px;
    case 2:
    case 5: return px * 4;
    default: return px * 3;
    }
}

// Encodes the kind's plane into memory and returns the file's bytes. It serves both as the timed
// body of the save benchmark and as the source of the files that are loaded.
QByteArray saveOurs(int kind)
{
    const PixelPlane& plane = planeFor(kind);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Kinds 0 to 3 are BMP and the rest TGA; the same split is used in the load benchmarks.
    if (kind <= 3) {
        FileFormatBMP format;
        SaveOptionsRef o = format.CreateSaveOptions(kind == 0 || kind == 3 ? 1 : 2, kTypeUInt8, plane.size(),
                                                    FeatureAlpha, 0, "BmpBench");
        // The cast relies on each format creating its own type of options. The reference o must
        // stay in scope until Save is done, as bmp is only a plain pointer into it.
        auto* bmp = static_cast<FileSaveOptionsBMP*>(o.data());
        bmp->m_Plane = plane;
        bmp->m_pDevice = &out;
        bmp->setUsedAlpha(kind == 2);
        bmp->m_BitsPerPixel = kind == 0 || kind == 3 ? 8 : kind == 1 ? 24 : 32;
        bmp->m_Compress = kind == 3;
        bmp->m_Flipped = false;
        format.Save(bmp, nullptr);
    } else {
        FileFormatTGA format;
        SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureAlpha, 0, "TgaBench");
        auto* tga = static_cast<FileSaveOptionsTGA*>(o.data());
        tga->m_Plane = plane;
        tga->m_pDevice = &out;
        tga->setUsedAlpha(kind == 5);
        tga->m_Compress = kind == 6;
        tga->m_Flipped = false;
        tga->m_Packed = false;
        format.Save(tga, nullptr);
    }
    return out.data();
}

const QByteArray& fileFor(int kind)
{
    // Each kind is encoded once, on first request. Callers ask before their loop, so the encoding
    // is not part of a load time.
    static std::map<int, QByteArray> files;
    auto it = files.find(kind);
    if (it == files.end())
        it = files.emplace(kind, saveOurs(kind)).first;
    return it->second;
}

// Registers one run for each kind from first to last, both included.
void kinds(benchmark::internal::Benchmark* b, int first, int last)
{
    b->ArgName("kind");
    for (int k = first; k <= last; ++k)
        b->Arg(k);
}

void BM_RasterMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, decodedBytes(int(state.range(0))));
    state.SetLabel(kKinds[state.range(0)]);
}

void BM_RasterLoadOurs(benchmark::State& state)
{
    // Covers the whole function, so a file encoded here for the first time is also made on one
    // thread.
    OneThread one;
    const int kind = int(state.range(0));
    const QByteArray& file = fileFor(kind);
    for (auto _ : state) {
        QBuffer in;
        // QByteArray shares its data, so this hands over the cached file without copying its
        // bytes.
        in.setData(file);
        PixelPlane plane;
        ProfileRef profile;
        bool ok;
        if (kind <= 3)
            ok = FileFormatBMP().LoadPlane(&in, &plane, &profile, nullptr, nullptr, nullptr);
        else
            ok = FileFormatTGA().LoadPlane(&in, &plane, &profile, nullptr, nullptr, nullptr);
        if (!ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
    state.SetLabel(kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(kind)));
}

void BM_RasterLoadQt(benchmark::State& state)
{
    ensureApp();
    const int kind = int(state.range(0));
    const QByteArray& file = fileFor(kind);
    for (auto _ : state) {
        QBuffer in;
        in.setData(file);
        // QImageReader opens the buffer itself when it is not open yet. The format is named
        // because a TGA file has no signature at its start to know it by.
        QImageReader reader(&in, kind <= 3 ? "bmp" : "tga");
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError(reader.errorString().toUtf8().constData());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(kind)));
}

void BM_RasterSaveOurs(benchmark::State& state)
{
    OneThread one;
    const int kind = int(state.range(0));
    // Fills the plane cache, so the first timed save does not include drawing the picture.
    planeFor(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(saveOurs(kind).size());
    state.SetLabel(kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(kind)));
}

// Qt writes BMP only (24-bit RGB, 32-bit with alpha, 8-bit indexed); it has
// no TGA writer.
void BM_RasterSaveQt(benchmark::State& state)
{
    ensureApp();
    const int kind = int(state.range(0));
    QBuffer in;
    in.setData(fileFor(kind));
    // Decoded once before timing. The image owns its pixels, so the temporary reader can go.
    const QImage image = QImageReader(&in, "bmp").read();
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "bmp");
        if (!writer.write(image))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(out.data().size());
    }
    state.SetLabel(kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(kind)));
}

} // namespace

BENCHMARK(BM_RasterMemcpy)->Apply([](auto* b) { kinds(b, 0, 6); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterLoadOurs)->Apply([](auto* b) { kinds(b, 0, 6); })->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterLoadQt)->Apply([](auto* b) { kinds(b, 0, 6); })->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RasterSaveOurs)->Apply([](auto* b) { kinds(b, 0, 6); })->Unit(benchmark::kMillisecond)->Iterations(3);
// Stops at 2, the last of the uncompressed BMP kinds.
BENCHMARK(BM_RasterSaveQt)->Apply([](auto* b) { kinds(b, 0, 2); })->Unit(benchmark::kMillisecond)->Iterations(3);
