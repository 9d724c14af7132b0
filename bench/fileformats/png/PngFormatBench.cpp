// Loading and saving 24 MP PNG files on one thread, beside a memcpy of the
// decoded bytes and libpng on the same file in the same process. Bytes
// processed are the decoded image's, counted once (memcpy read plus write
// counts them twice, as elsewhere). Inflate alone is reported apart.

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Sets the global thread count to 1 for a scope and puts the old value back at its end. The
// benchmarks declare it after their input is made, so preparing that input is not held to one
// thread.
struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

// A smooth picture with a little noise, as a photograph compresses.
PixelPlane picture(bool sixteen)
{
    // The mask 0x1C is channels 2, 3 and 4; 0x201C adds channel 13 as the fourth, for alpha.
    PixelPlane p(ChannelSet(sixteen ? 0x201Cu : 0x1Cu), sixteen ? kTypeUInt16 : kTypeUInt8, {kWidth, kHeight});
    std::mt19937 noise{5};
    // Counts channels from 1 and enters the slopes below, so the channels differ from one another.
    int id = 0;
    for (int ch : p.getChannels()) {
        ++id;
        std::vector<std::uint16_t> row16(kWidth);
        std::vector<std::uint8_t> row8(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // For the first channel at x = 1000, y = 100 without noise, v = 14000 + 500 =
                // 14500. The 16-bit sample is 43500; the 8-bit one is 14500 >> 4 = 906, which
                // wraps to 138. The wrap turns the ramps into repeating bands, and noise of at
                // most 15 moves an 8-bit sample by one step at most.
                const unsigned v = unsigned(x * (id + 1) * 7 + y * 5 * id) + (noise() & 15u);
                row16[std::size_t(x)] = std::uint16_t(v * 3);
                row8[std::size_t(x)] = std::uint8_t(v >> 4);
            }
            // Both rows were filled; the one whose element type matches the plane is stored.
            if (sixteen)
                setData(*p.getWritableChannel(ch), {0, y, kWidth, y + 1}, row16.data(), 0);
            else
                setData(*p.getWritableChannel(ch), {0, y, kWidth, y + 1}, row8.data(), 0);
        }
    }
    return p;
}

// Encodes a plane into memory. It serves both to make the input files and as the body of
// BM_PngSaveOurs, so creating the options counts in that benchmark's time.
QByteArray saveOurs(const PixelPlane& plane, bool interlaced, int level)
{
    FileFormatPNG format;
    SaveOptionsRef o = format.CreateSaveOptions(2, plane.defaultType(), plane.size(), FeatureAlpha, 0, "PngBench");
    // The cast relies on FileFormatPNG creating options of its own type. The pointer is borrowed
    // from o, which has to stay alive until Save returns.
    auto* png = static_cast<FileSaveOptionsPNG*>(o.data());
    png->m_Plane = plane;
    png->m_Interlaced = interlaced;
    png->m_Compression = level;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    png->m_pDevice = &out;
    format.Save(png, nullptr);
    return out.data();
}

// Files by (16-bit RGBA, interlaced), made once.
const QByteArray& file(bool sixteen, bool interlaced)
{
    static std::map<std::pair<bool, bool>, QByteArray> files;
    // Indexing creates an empty entry on first use, and emptiness is the sign that the file is
    // still to be made. The reference stays valid when other entries are added.
    auto& f = files[{sixteen, interlaced}];
    if (f.isEmpty())
        f = saveOurs(picture(sixteen), interlaced, 6);
    return f;
}

std::size_t decodedBytes(bool sixteen)
{
    // Four 16-bit samples are 8 bytes a pixel and three 8-bit ones are 3: 192,000,000 or
    // 72,000,000 bytes in all.
    return std::size_t(kWidth) * kHeight * (sixteen ? 8 : 3);
}

void BM_PngMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, decodedBytes(state.range(0) != 0));
}

void BM_PngLoadOurs(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    // Fetched before the guard and the loop, so encoding the input is neither timed nor limited to
    // one thread.
    const QByteArray& f = file(sixteen, state.range(1) != 0);
    OneThread one;
    FileFormatPNG format;
    for (auto _ : state) {
        QBuffer device;
        device.setData(f);
        PixelPlane plane;
        ProfileRef profile;
        // Only the value 1 is tested; any other asks for a preview as well.
        if (state.range(2) == 1) {
            format.LoadPlane(&device, &plane, &profile, nullptr, nullptr, nullptr);
        } else {
            QImage preview;
            format.LoadPlane(&device, &plane, &profile, nullptr, &preview, nullptr);
        }
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(sixteen)));
}

// A read position in a file held in memory; the libpng callback below copies from it and moves it
// on.
struct Reader {
    const QByteArray* a;
    std::size_t at;
};

void BM_PngLoadLibpng(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    const QByteArray& f = file(sixteen, state.range(1) != 0);
    std::vector<png_byte> image(decodedBytes(sixteen));
    std::vector<png_bytep> rows(kHeight);
    // The row table points into one contiguous image. Rows are 18000 bytes for RGB8 and 48000 for
    // 16-bit RGBA.
    for (int y = 0; y < kHeight; ++y)
        rows[std::size_t(y)] = image.data() + std::size_t(y) * decodedBytes(sixteen) / kHeight;
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Reader r{&f, 0};
        // libpng reports errors by jumping back here, so this must be set before the first call
        // that can fail. The error path frees both structs itself, as the normal clean-up is
        // jumped over.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_read_fn(png, &r, [](png_structp p, png_bytep d, png_size_t n) {
            auto* rd = static_cast<Reader*>(png_get_io_ptr(p));
            std::memcpy(d, rd->a->constData() + rd->at, n);
            rd->at += n;
        });
        png_read_info(png, info);
        // Lets png_read_image run all seven Adam7 passes itself. It has to be asked for before
        // png_read_update_info, which settles the row layout.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(sixteen)));
}

// The inflate share: the image data alone through zlib.
void BM_PngInflateOnly(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    const QByteArray& f = file(sixteen, state.range(1) != 0);
    // A PNG's compressed stream may be split over several IDAT chunks, and zlib needs the pieces
    // joined.
    QByteArray idat;
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum. The 13-byte IHDR at 8 therefore leads to the next chunk at 8 + 12 + 13 = 33.
    for (int at = 8; at + 12 <= f.size();) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(f.constData() + at);
        const int len = int(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
        if (f.mid(at + 4, 4) == "IDAT")
            idat.append(f.mid(at + 8, len));
        at += 12 + len;
    }
    // The inflated stream is larger than the image, since each row carries a filter byte and Adam7
    // splits the picture into more, shorter rows. Hence the spare room.
    std::vector<std::uint8_t> out(decodedBytes(sixteen) * 2 + kHeight * 8);
    for (auto _ : state) {
        // uncompress takes the capacity here and replaces it with the length produced, so it is
        // set anew each time.
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(idat.constData()), uLong(idat.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(sixteen)));
}

void BM_PngSaveOurs(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    // The picture is made once, outside the timed loop and before the thread limit.
    const PixelPlane plane = picture(sixteen);
    OneThread one;
    std::size_t size = 0;
    for (auto _ : state)
        size = std::size_t(saveOurs(plane, false, 6).size());
    state.counters["file_MB"] = double(size) / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(sixteen)));
}

void BM_PngSaveLibpng(benchmark::State& state)
{
    const bool sixteen = state.range(0) != 0;
    const PixelPlane plane = picture(sixteen);
    const PixelFormat format(plane.getChannels(), plane.defaultType());
    std::vector<std::uint8_t> image(decodedBytes(sixteen));
    // Interleaves the channels into the packed rows that libpng takes.
    tGetData(plane, plane.rect(), image.data(), 0, format);
    if (sixteen) // libpng wants the file's byte order
        for (std::size_t i = 0; i + 1 < image.size(); i += 2)
            std::swap(image[i], image[i + 1]);
    const std::size_t stride = decodedBytes(sixteen) / kHeight;
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[std::size_t(y)] = image.data() + std::size_t(y) * stride;
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so growth is paid for in the first iteration and
        // not again for output of the same size.
        out.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // The landing place for libpng's errors, as in BM_PngLoadLibpng.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        // The callback appends to out. The last argument is the flush function, which a vector has
        // no use for.
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep d, png_size_t n) {
                auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
                o->insert(o->end(), d, d + n);
            },
            nullptr);
        png_set_IHDR(png, info, kWidth, kHeight, sixteen ? 16 : 8,
                     sixteen ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The same level that BM_PngSaveOurs passes, so that time and file size can be compared.
        png_set_compression_level(png, 6);
        // Allows libpng to choose among all the filters for each row, which costs time and usually
        // makes the file smaller.
        png_set_filter(png, 0, PNG_ALL_FILTERS);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    // out still holds the last iteration's file.
    state.counters["file_MB"] = double(out.size()) / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(decodedBytes(sixteen)));
}

// Arguments: 16-bit RGBA (else RGB8), Adam7, a (1 plain load, 8 with a preview).
void loadArgs(benchmark::internal::Benchmark* b)
{
    // The names follow the order of the arguments: BM_PngLoadOurs reads them as range(0), range(1)
    // and range(2). The loops give 2 * 2 * 2 = 8 cases.
    b->ArgNames({"rgba16", "adam7", "a"});
    for (int sixteen : {0, 1})
        for (int adam7 : {0, 1})
            for (int a : {1, 8})
                b->Args({sixteen, adam7, a});
}
// The same grid without the preview argument, for the benchmarks that read two arguments: four
// cases.
void fileArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"rgba16", "adam7"});
    for (int sixteen : {0, 1})
        for (int adam7 : {0, 1})
            b->Args({sixteen, adam7});
}

} // namespace

BENCHMARK(BM_PngMemcpy)->ArgName("rgba16")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLoadOurs)->Apply(loadArgs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngLoadLibpng)->Apply(fileArgs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngInflateOnly)->Apply(fileArgs)->Unit(benchmark::kMillisecond)->Iterations(2);
// One iteration, so the reported time is that of a single save.
BENCHMARK(BM_PngSaveOurs)->ArgName("rgba16")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PngSaveLibpng)->ArgName("rgba16")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
