// The TIFF fax and JPEG decoders in process beside their peers: a G4 page
// (1728 x 2200, text-like) against libtiff's TIFFReadEncodedStrip, and a
// 1024 x 256 YCbCr 2 x 2 JPEG strip against libjpeg-turbo decoding the
// same stream, each beside a memcpy of the decoded bytes. Bytes processed
// are the decoded bytes.

#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/codecs/BaseCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Bytes = std::vector<std::uint8_t>;

// Compares decoders on two inputs that are built once, outside the timed loops, and then shared.
// faxFile() draws a page, has libtiff code it to a temporary file, and keeps the path, the pixels,
// the file's bytes and the offset of its strip. jpegStream() has libjpeg code a gradient into
// memory. Our decoder reads both through a QBuffer and a TiffFileStruct whose fields are filled in
// by hand, so no TIFF directory is parsed on our side. Before each decode it is put back at the
// strip's start and its codec is reset.
constexpr std::uint32_t kFaxWidth = 1728, kFaxRows = 2200;
// 1728 / 8 = 216 bytes with no remainder, so rows need no padding bits. A width that is not a
// multiple of 8 would need rounding up here.
constexpr std::size_t kFaxRowBytes = kFaxWidth / 8;

Bytes faxPage()
{
    Bytes p(kFaxRowBytes * kFaxRows, 0);
    std::mt19937 rng(3);
    for (std::uint32_t y = 0; y < kFaxRows; ++y) {
        // Rows go in bands of 12, two inked and one blank: y = 120 is in band 10, 10 % 3 = 1,
        // inked; y = 132 is in band 11, 11 % 3 = 2, blank. Rows up to 100 and from 2100 on stay
        // empty as margins.
        const bool textLine = (y / 12) % 3 != 2 && y > 100 && y < 2100;
        // textLine is part of the loop condition, so a blank row skips the columns and draws no
        // random numbers.
        for (std::uint32_t x = 80; textLine && x < kFaxWidth - 80; ++x) {
            // Glyph-like strokes: short runs, varying per line and column.
            const std::uint32_t cell = (x / 9) * 7 + (y / 12) * 13;
            // Ink comes from random specks (one pixel in five), two-pixel vertical strokes and a
            // horizontal bar on the sixth row of a band. At x = 90, y = 120 the cell is 70 + 130 =
            // 200; 90 % 9 = 0 and 200 % 3 = 2, so the stroke is drawn. The leftmost pixel is the
            // byte's high bit: x = 83 sets 0x10 in byte 10.
            if ((rng() % 5 == 0) || ((x % 9) < 2 && (cell % 3) != 0) || ((y % 12) == 5 && (cell % 4) == 0))
                p[y * kFaxRowBytes + x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
    }
    return p;
}

// The page in the forms the runs need: path for libtiff, bytes for our decoder, and pixels as the
// expected result and the memcpy source. stripOffset counts from the start of bytes.
struct FaxFile {
    std::string path;
    Bytes pixels;
    QByteArray bytes;
    qint64 stripOffset = 0;
};

// The file is left on disk once built, because BM_G4Decode_Libtiff opens it by path. The process
// id in its name keeps runs going on at the same time from overwriting each other's page.
const FaxFile& faxFile()
{
    static const FaxFile file = [] {
        FaxFile f;
        f.path = "/tmp/orvik_bench_g4_" + std::to_string(::getpid()) + ".tif";
        f.pixels = faxPage();
        TIFF* tif = TIFFOpen(f.path.c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kFaxWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kFaxRows);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        // Makes a set bit black, matching the way faxPage() draws ink as ones on a zero
        // background.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kFaxRows);
        TIFFWriteEncodedStrip(tif, 0, f.pixels.data(), tmsize_t(f.pixels.size()));
        // The directory is written on closing, so the file has to be closed before it is reopened
        // to look up where the strip landed.
        TIFFClose(tif);
        tif = TIFFOpen(f.path.c_str(), "r");
        std::uint64_t* offsets = nullptr;
        TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets);
        // The offsets array belongs to tif and goes away with TIFFClose, so the value is copied
        // out first. One strip holds all the rows, so entry 0 is enough.
        f.stripOffset = qint64(offsets[0]);
        TIFFClose(tif);
        std::FILE* in = std::fopen(f.path.c_str(), "rb");
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            f.bytes.append(buffer, int(n));
        std::fclose(in);
        return f;
    }();
    return file;
}

void BM_G4Decode_Orvik(benchmark::State& state)
{
    const FaxFile& f = faxFile();
    QByteArray data = f.bytes;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device, kByteOrderII);
    tiff.imageWidth = kFaxWidth;
    tiff.rowsPerStrip = kFaxRows;
    tiff.compression = 4;
    tiff.createCodec();
    Bytes out(f.pixels.size());
    for (auto _ : state) {
        // data holds the whole TIFF file, not just the strip, so decoding has to begin at the
        // strip's offset.
        tiff.seek(f.stripOffset);
        tiff.getCodec()->reset();
        benchmark::DoNotOptimize(tiff.codecReadBytes(out.data(), int(out.size())));
    }
    // Checks the result of the last pass, once and after the loop, so the comparison is not part
    // of the timing.
    if (std::memcmp(out.data(), f.pixels.data(), out.size()) != 0)
        state.SkipWithError("decoded page differs");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(BM_G4Decode_Orvik)->Unit(benchmark::kMillisecond);

void BM_G4Decode_Libtiff(benchmark::State& state)
{
    const FaxFile& f = faxFile();
    // Opened once, so the loop times reading and decoding the strip but not parsing the directory.
    TIFF* tif = TIFFOpen(f.path.c_str(), "r");
    Bytes out(f.pixels.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(TIFFReadEncodedStrip(tif, 0, out.data(), tmsize_t(out.size())));
    TIFFClose(tif);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(BM_G4Decode_Libtiff)->Unit(benchmark::kMillisecond);

void BM_G4Decode_Memcpy(benchmark::State& state)
{
    const FaxFile& f = faxFile();
    Bytes out(f.pixels.size());
    for (auto _ : state) {
        // Passing the source pointer too keeps the compiler from assuming anything about the data
        // between passes.
        benchmark::DoNotOptimize(f.pixels.data());
        std::memcpy(out.data(), f.pixels.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(BM_G4Decode_Memcpy)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kJpegWidth = 1024, kJpegRows = 256;
constexpr std::size_t kJpegBytes = std::size_t(kJpegWidth) * kJpegRows * 3;

const Bytes& jpegStream()
{
    static const Bytes stream = [] {
        Bytes pixels(kJpegBytes);
        std::mt19937 rng(9);
        for (std::uint32_t y = 0; y < kJpegRows; ++y)
            for (std::uint32_t x = 0; x < kJpegWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[(std::size_t(y) * kJpegWidth + x) * 3 + std::size_t(c)] =
                        std::uint8_t(x / 5 + y / 3 + c * 50 + rng() % 12);
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        // The error manager is set before the create call, which may already report through it.
        // The standard one ends the process on a fatal error, so the calls below need no checks.
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kJpegWidth;
        cinfo.image_height = kJpegRows;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The input colour space has to be set before this call, which derives the file's YCbCr
        // form and 2 x 2 chroma sampling from it. Quality comes after, since the defaults set
        // their own.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < kJpegRows) {
            JSAMPROW row = pixels.data() + std::size_t(cinfo.next_scanline) * kJpegWidth * 3;
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        // buffer and size are final only after jpeg_finish_compress(). The library allocated the
        // memory because buffer began as null, and destroying cinfo does not free it, so it is
        // copied here and then freed by hand.
        Bytes out(buffer, buffer + size);
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return out;
    }();
    return stream;
}

void BM_JpegStripDecode_Orvik(benchmark::State& state)
{
    const Bytes& stream = jpegStream();
    QByteArray data(reinterpret_cast<const char*>(stream.data()), int(stream.size()));
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device, kByteOrderII);
    tiff.imageWidth = kJpegWidth;
    tiff.rowsPerStrip = kJpegRows;
    tiff.samplesPerPixel = 3;
    tiff.bitsPerSample = 8;
    tiff.photometric = 6;
    tiff.compression = 7;
    tiff.createCodec();
    // Three full bytes per pixel, so the request covers the chroma brought back to full
    // resolution, as in the libjpeg-turbo run.
    Bytes out(kJpegBytes);
    for (auto _ : state) {
        tiff.seek(0);
        tiff.getCodec()->reset();
        benchmark::DoNotOptimize(tiff.codecReadBytes(out.data(), int(out.size())));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kJpegBytes));
}
BENCHMARK(BM_JpegStripDecode_Orvik)->Unit(benchmark::kMillisecond);

void BM_JpegStripDecode_LibjpegTurbo(benchmark::State& state)
{
    const Bytes& stream = jpegStream();
    Bytes out(kJpegBytes);
    for (auto _ : state) {
        // The decompressor is made anew in each pass, so setup and header parsing count towards
        // the time.
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, stream.data(), stream.size());
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            // The row step assumes three output components at full width, which is libjpeg's
            // default RGB output for a YCbCr stream. output_scanline moves on with each read and
            // ends the loop.
            JSAMPROW row = out.data() + std::size_t(cinfo.output_scanline) * kJpegWidth * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kJpegBytes));
}
BENCHMARK(BM_JpegStripDecode_LibjpegTurbo)->Unit(benchmark::kMillisecond);

void BM_JpegStripDecode_Memcpy(benchmark::State& state)
{
    // The value 7 has no meaning, as copying does not depend on content. Filling both buffers
    // touches their memory before the timing starts.
    Bytes in(kJpegBytes, 7), out(kJpegBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(in.data());
        std::memcpy(out.data(), in.data(), kJpegBytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kJpegBytes));
}
BENCHMARK(BM_JpegStripDecode_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace
