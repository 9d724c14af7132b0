// TIFF JPEG encoding of a 24 MP RGB image at quality 90 (2 x 2
// subsampling, strips of 16 rows) beside libjpeg-turbo's baseline encode
// of the same pixels and a memcpy of them. Bytes processed are the pixels.

#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/codecs/tiff/TiffCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;

// Codes one cached picture again and again, as separate strips through TiffFileStruct and as a
// single stream through libjpeg-turbo. Both encoders are set up anew in each pass, so their
// creation is part of the time, while photoPixels() is filled before the loops begin. 4000 / 16 =
// 250 whole strips, and the strip loop depends on that: it always passes kStripRows rows, so a
// height that is not a multiple would make it read past the pixels.
constexpr std::uint32_t kWidth = 6000, kHeight = 4000, kStripRows = 16;

// Filled on the first call and then shared, 6000 * 4000 * 3 = 72000000 bytes. The fixed seed makes
// the picture the same in every run.
const std::vector<std::uint8_t>& photoPixels()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(std::size_t(kWidth) * kHeight * 3);
        std::uint32_t seed = 7;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Keeps the top five bits, 0 to 31, because the low bits of such a generator
                // repeat after short periods. The first step from seed 7 wraps to 3429651764,
                // whose top bits give 25, so the first pixel is 25, 75, 25.
                const std::uint32_t noise = (seed >> 27);
                std::uint8_t* px = &p[(std::size_t(y) * kWidth + x) * 3];
                px[0] = std::uint8_t((x / 7 + y / 5 + noise) & 0xFF);
                px[1] = std::uint8_t((x / 11 + noise * 3) & 0xFF);
                px[2] = std::uint8_t((y / 9 + x / 13 + noise) & 0xFF);
            }
        return p;
    }();
    return pixels;
}

void BM_TiffJpegEncode_Orvik(benchmark::State& state)
{
    const auto& pixels = photoPixels();
    QByteArray out;
    // Room for 18000000 bytes, a quarter of the pixels, so that output up to that size does not
    // reallocate while being timed.
    out.reserve(int(pixels.size() / 4));
    for (auto _ : state) {
        out.resize(0); // keeps the reserved room
        QBuffer device(&out);
        device.open(QIODevice::ReadWrite);
        TiffFileStruct tiff(&device, kByteOrderII);
        tiff.imageWidth = kWidth;
        tiff.imageLength = kHeight;
        tiff.rowsPerStrip = kStripRows;
        tiff.samplesPerPixel = 3;
        tiff.bitsPerSample = 8;
        tiff.colorModelCode = 2;
        // Matches the quality given to libjpeg-turbo below; change both together or the two
        // figures stop being comparable.
        tiff.jpegQuality = 90;
        tiff.createWriteCodec(7);
        // The cast is unchecked, so it relies on createWriteCodec(7) having made a TiffCodec. The
        // pointer is borrowed from tiff and must not be used after this pass.
        auto* codec = static_cast<Codecs::TiffCodec*>(tiff.getCodec().get());
        for (std::uint32_t y = 0; y < kHeight; y += kStripRows) {
            // Every strip goes through beginStrip(), one write of 16 * 6000 * 3 = 288000 bytes and
            // finish(), in that order, with the same codec throughout.
            codec->beginStrip(kStripRows);
            tiff.codecWriteBytes(pixels.data() + std::size_t(y) * kWidth * 3, int(kStripRows * kWidth * 3));
            codec->finish();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_TiffJpegEncode_Orvik)->Unit(benchmark::kMillisecond);

void BM_TiffJpegEncode_LibjpegTurbo(benchmark::State& state)
{
    const auto& pixels = photoPixels();
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        // Starts as null in each pass so that the library allocates the output itself; its growth
        // is therefore part of the time, unlike the reserved array above.
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < kHeight) {
            // The cast is needed because libjpeg takes rows as non-const pointers; compressing
            // reads them without writing.
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + std::size_t(cinfo.next_scanline) * kWidth * 3);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(buffer);
        // Destroying cinfo leaves the output buffer to the caller, so without this each pass would
        // leak a whole coded picture.
        std::free(buffer);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_TiffJpegEncode_LibjpegTurbo)->Unit(benchmark::kMillisecond);

void BM_TiffJpegEncode_Memcpy(benchmark::State& state)
{
    const auto& pixels = photoPixels();
    std::vector<std::uint8_t> out(pixels.size());
    for (auto _ : state) {
        std::memcpy(out.data(), pixels.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_TiffJpegEncode_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace
