// The raster codecs: PNG row filtering and deflate of a 24 MP RGBA image
// against libpng writing the same rows at level 6 (adaptive filters), and
// the TGA, BMP RLE8 and Radiance run lengths decoding a 2048 x 512 image
// beside a memcpy of the decoded bytes. Bytes processed are the image's
// decoded bytes, counted once (the memcpy too).

#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/codecs/PackBitsCodec.h"
#include "fileformats/codecs/PngZipCodec.h"
#include "fileformats/codecs/TgaRleCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <png.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Bytes = std::vector<std::uint8_t>;

// A smooth image with grain and flat areas, channels bytes a pixel.
Bytes photo(int width, int height, int channels, unsigned seed)
{
    // The casts come first so that the product is worked out in size_t; the PNG image takes 6000 *
    // 4000 * 4 = 96,000,000 bytes.
    Bytes p(size_t(width) * size_t(height) * size_t(channels));
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Squares of 64 pixels, flat in one diagonal out of three. Pixel (130, 70) gives 2
                // + 1 = 3 and is flat, with channels 0, 60, 120 and 180. Pixel (70, 10) gives 1,
                // so its first channel is 10 + 2 plus 0 to 3 of grain.
                const bool flat = (x / 64 + y / 64) % 3 == 0;
                p[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)] =
                    flat ? std::uint8_t(c * 60) : std::uint8_t(x / 7 + y / 5 + c * 30 + (rng() & 3));
            }
    return p;
}

constexpr int kPngWidth = 6000, kPngHeight = 4000; // 24 MP
const Bytes& pngImage()
{
    // Made on first use and shared by the three PNG benchmarks, which therefore work on identical
    // pixels.
    static const Bytes image = photo(kPngWidth, kPngHeight, 4, 3);
    return image;
}

void BM_PngMemcpy(benchmark::State& state)
{
    const Bytes& src = pngImage();
    // The vector is filled with zeros here, so its memory has been touched before the first timed
    // copy.
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size()));
}

void BM_PngOursFilterDeflate(benchmark::State& state)
{
    const Bytes& image = pngImage();
    QByteArray out;
    out.reserve(int(image.size() / 2));
    for (auto _ : state) {
        // Empties the output, so each iteration writes from the start and the counter shows the
        // size of one image.
        out.resize(0);
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        BaseReadWrite stream(&device, kByteOrderMM);
        Codecs::PngZipCodec codec(&stream, 4, false, 6);
        codec.reset();
        // One call for each row of 24,000 bytes, top to bottom. finish follows the last row, while
        // the stream and device are still in scope.
        for (int y = 0; y < kPngHeight; ++y)
            codec.writeBytes(image.data() + size_t(y) * kPngWidth * 4, kPngWidth * 4);
        codec.finish();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.size()));
    state.counters["compressed"] = double(out.size());
}

// Appends each piece libpng hands over to the vector that was registered as the io pointer.
void pngWriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void BM_PngLibpngLevel6(benchmark::State& state)
{
    const Bytes& image = pngImage();
    Bytes out;
    out.reserve(image.size() / 2);
    // png_write_image takes a table of row pointers. They point into the static image, and the
    // cast only satisfies the interface, since writing does not change the rows.
    std::vector<png_bytep> rows(kPngHeight);
    for (int y = 0; y < kPngHeight; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.data() + size_t(y) * kPngWidth * 4);
    for (auto _ : state) {
        out.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back to this point with a nonzero value, so it must
        // be set before the calls that can fail. The branch frees both structs and leaves the
        // loop.
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            png_destroy_write_struct(&png, &info);
            break;
        }
        png_set_write_fn(png, &out, pngWriteToVector, nullptr);
        png_set_IHDR(png, info, kPngWidth, kPngHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 6);
        // Allows all the filter types, so libpng picks one for each row.
        png_set_filter(png, 0, PNG_ALL_FILTERS);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.size()));
    state.counters["compressed"] = double(out.size());
}

constexpr int kRunWidth = 2048, kRunHeight = 512;

// The values double as benchmark arguments, so range(0) can be passed straight to channelsOf and
// runCodec.
enum RunKind { Tga24, BmpRle8, Radiance };

// Bytes a pixel for each kind, which makes a row 6144 bytes for Tga24, 2048 for BmpRle8 and 8192
// for Radiance.
int channelsOf(int kind)
{
    return kind == Tga24 ? 3 : kind == BmpRle8 ? 1 : 4;
}

// Returns the codec through its base type, so encoding and decoding run the same loop for every
// kind. The stream is only borrowed; both callers declare it before the codec, so it is destroyed
// later.
std::unique_ptr<Codecs::BaseCodec> runCodec(int kind, BaseReadWrite* stream)
{
    switch (kind) {
    case Tga24:
        return std::make_unique<Codecs::TgaRleCodec>(stream, 24);
    case BmpRle8:
        return std::make_unique<Codecs::RLE8>(stream);
    default:
        return std::make_unique<Codecs::NewRleCodec>(stream);
    }
}

void BM_RunLengthMemcpy(benchmark::State& state)
{
    // The same size and seed as in the decode benchmark, so the copy moves the bytes that the
    // decoder has to produce.
    const Bytes src = photo(kRunWidth, kRunHeight, channelsOf(int(state.range(0))), 4);
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size()));
}

// Encodes the picture once untimed, then times reading it back row by row into out.
void BM_RunLengthDecode(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int rowBytes = kRunWidth * channelsOf(kind);
    const Bytes image = photo(kRunWidth, kRunHeight, channelsOf(kind), 4);
    QByteArray coded;
    {
        // The inner scope destroys the codec, the stream and the writing device before coded is
        // opened for reading below.
        QBuffer device(&coded);
        device.open(QIODevice::WriteOnly);
        BaseReadWrite stream(&device, kByteOrderII);
        auto codec = runCodec(kind, &stream);
        for (int y = 0; y < kRunHeight; ++y)
            codec->writeBytes(image.data() + size_t(y) * size_t(rowBytes), rowBytes);
    }
    QBuffer device(&coded);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, kByteOrderII);
    Bytes out(image.size());
    for (auto _ : state) {
        // Every pass starts at the first coded byte with a new codec, so nothing is carried over
        // from the pass before.
        stream.seek(0);
        auto codec = runCodec(kind, &stream);
        // Rows are read in the same length and order in which they were written.
        for (int y = 0; y < kRunHeight; ++y)
            codec->readBytes(out.data() + size_t(y) * size_t(rowBytes), rowBytes);
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once after the loop, so the comparison is not timed; it covers the output of the
    // last pass.
    if (out != image)
        state.SkipWithError("decoded wrong");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.size()));
    state.counters["compressed"] = double(coded.size());
}

void runKinds(benchmark::internal::Benchmark* b)
{
    b->ArgName("codec")->Arg(Tga24)->Arg(BmpRle8)->Arg(Radiance);
}

} // namespace

BENCHMARK(BM_PngMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOursFilterDeflate)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngLibpngLevel6)->Unit(benchmark::kMillisecond)->Iterations(2);
// No iteration count is fixed here, so the library chooses one; these images are at most 4 MiB,
// far smaller than the PNG one.
BENCHMARK(BM_RunLengthMemcpy)->Apply(runKinds);
BENCHMARK(BM_RunLengthDecode)->Apply(runKinds);
