// TIFF strip codecs (LZW, deflate, PackBits) decoding and encoding one
// 2048 x 128 RGB strip of a smooth image with grain, ours against libtiff's
// TIFFReadEncodedStrip / TIFFWriteEncodedStrip in process (both over
// memory), beside a memcpy of the decoded bytes and zlib alone. Bytes processed are the
// decoded bytes, counted once (the memcpy too).

#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/codecs/BaseCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <tiffio.h>
#include <zlib.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Bytes = std::vector<std::uint8_t>;

// Times strip coding by passing one cached set of pixels to TiffFileStruct, to libtiff and to
// plain zlib. The decoding runs first need coded input: ourStrip() makes it for our decoder and
// for zlib's inflate, while libtiff decodes a file that it wrote itself. openMem() joins a MemFile
// to libtiff through the mem callbacks, which share its bytes and its position. On our side the
// order is geometry first, then the codec, then the rows, then finish(). The registrations at the
// end run the codec benchmarks once per compression tag.
constexpr std::uint32_t kWidth = 2048, kRows = 128;
// 2048 * 128 * 3 = 786432 bytes. Buffers, strip calls and throughput figures share this size, so a
// change of geometry carries through to them.
constexpr size_t kStripBytes = size_t(kWidth) * kRows * 3;

// Built on the first call and then shared by reference, so callers must not change it. The fixed
// seed gives the same bytes in every run, which keeps compressed sizes and timings comparable.
const Bytes& stripPixels()
{
    static const Bytes pixels = [] {
        Bytes p(kStripBytes);
        std::mt19937 rng(5);
        for (std::uint32_t y = 0; y < kRows; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    p[(size_t(y) * kWidth + x) * 3 + size_t(c)] =
                        std::uint8_t((x / 9 + y / 3 + c * 40) + (rng() % 3 == 0 ? rng() % 5 : 0));
        return p;
    }();
    return pixels;
}

// A TIFF in memory for libtiff.
struct MemFile {
    Bytes data;
    // Shared by reads, writes and seeks. It may lie past the end of data after a seek: a read
    // there returns 0 and a write fills the gap with zeros.
    toff_t pos = 0;
};
tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemFile*>(h);
    // The subtraction is done in the signed type, so a position past the end gives a negative
    // count, caught below, instead of a huge unsigned one. With 100 bytes held and pos at 90, a
    // request for 64 returns 10.
    const tmsize_t k = std::min<tmsize_t>(n, tmsize_t(m->data.size()) - tmsize_t(m->pos));
    if (k <= 0)
        return 0;
    std::memcpy(buf, m->data.data() + m->pos, size_t(k));
    m->pos += toff_t(k);
    return k;
}
tmsize_t memWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemFile*>(h);
    // Grows the file only when the write passes its end. Writing inside it overwrites in place,
    // which libtiff needs when it goes back to patch the header's directory offset.
    if (m->pos + toff_t(n) > m->data.size())
        m->data.resize(size_t(m->pos + toff_t(n)));
    std::memcpy(m->data.data() + m->pos, buf, size_t(n));
    m->pos += toff_t(n);
    return n;
}
toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemFile*>(h);
    // A whence other than SEEK_SET or SEEK_CUR counts from the end. toff_t is unsigned, so a
    // negative offset arrives as a huge value and comes out right through wraparound.
    m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : m->data.size() + off;
    return m->pos;
}
// Nothing is released here because the caller owns the MemFile. That lets BM_LibTiffDecode close
// its writer and reopen the same bytes for reading.
int memClose(thandle_t)
{
    return 0;
}
toff_t memSize(thandle_t h)
{
    return static_cast<MemFile*>(h)->data.size();
}
// Returning 0 says that mapping is not available, so libtiff falls back to memRead and memSeek.
int memMap(thandle_t, void**, toff_t*)
{
    return 0;
}
void memUnmap(thandle_t, void*, toff_t) {}

// The handle keeps the address of f, so f must stay alive and in place until TIFFClose. Only the
// position is rewound; a caller that wants an empty file clears data itself.
TIFF* openMem(MemFile& f, const char* mode)
{
    f.pos = 0;
    return TIFFClientOpen("mem", mode, &f, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap);
}

void setFields(TIFF* t, int compression)
{
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kRows);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // One strip spans the whole image, so strip 0 is the only strip and holds kStripBytes decoded
    // bytes.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kRows);
}

// Our encoder's strip for a compression.
QByteArray ourStrip(std::uint32_t compression)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    TiffFileStruct tiff(&device, kByteOrderII);
    tiff.imageWidth = kWidth;
    tiff.rowsPerStrip = kRows;
    tiff.samplesPerPixel = 3;
    tiff.bitsPerSample = 8;
    tiff.createWriteCodec(compression);
    const Bytes& p = stripPixels();
    // Rows go in one at a time, 6144 bytes each, through the same calls that BM_OursEncode times.
    for (std::uint32_t y = 0; y < kRows; ++y)
        tiff.codecWriteBytes(p.data() + size_t(y) * kWidth * 3, int(kWidth * 3));
    tiff.getCodec()->finish();
    return bytes;
}

void BM_Memcpy(benchmark::State& state)
{
    const Bytes& src = stripPixels();
    Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // Together with ClobberMemory() this makes the copied bytes count as used, so the compiler
        // can't drop a memcpy whose result is never read.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

void BM_OursDecode(benchmark::State& state)
{
    const auto compression = std::uint32_t(state.range(0));
    QByteArray strip = ourStrip(compression);
    QBuffer device(&strip);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device, kByteOrderII);
    tiff.imageWidth = kWidth;
    tiff.rowsPerStrip = kRows;
    tiff.samplesPerPixel = 3;
    tiff.bitsPerSample = 8;
    tiff.compression = compression;
    tiff.photometric = 2;
    tiff.createCodec();
    Bytes out(kStripBytes);
    for (auto _ : state) {
        // The device stands wherever the last pass stopped reading, so each pass goes back to the
        // strip's start and resets the codec before decoding again.
        tiff.seek(0);
        tiff.getCodec()->reset();
        if (tiff.codecReadBytes(out.data(), int(out.size())) != int(out.size()) || out != stripPixels())
            state.SkipWithError("decoded wrong");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
    // Reports the coded size beside the speed, since a coder's ratio affects how much input the
    // decoder has to read.
    state.counters["compressed"] = double(strip.size());
}

void BM_LibTiffDecode(benchmark::State& state)
{
    const int compression = int(state.range(0));
    MemFile file;
    TIFF* w = openMem(file, "w");
    setFields(w, compression);
    TIFFWriteEncodedStrip(w, 0, const_cast<std::uint8_t*>(stripPixels().data()), tmsize_t(kStripBytes));
    // Closing writes out the directory, without which the reader opened next could not find the
    // strip.
    TIFFClose(w);
    TIFF* t = openMem(file, "r");
    Bytes out(kStripBytes);
    for (auto _ : state) {
        if (TIFFReadEncodedStrip(t, 0, out.data(), tmsize_t(out.size())) != tmsize_t(out.size()))
            state.SkipWithError("libtiff failed");
        benchmark::DoNotOptimize(out.data());
    }
    TIFFClose(t);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

void BM_OursEncode(benchmark::State& state)
{
    const auto compression = std::uint32_t(state.range(0));
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    TiffFileStruct tiff(&device, kByteOrderII);
    tiff.imageWidth = kWidth;
    tiff.rowsPerStrip = kRows;
    tiff.samplesPerPixel = 3;
    tiff.bitsPerSample = 8;
    tiff.createWriteCodec(compression);
    const Bytes& p = stripPixels();
    for (auto _ : state) {
        // One codec serves all passes. Seeking back makes each pass overwrite the previous strip,
        // so after the first pass the buffer has already grown to size.
        tiff.seek(0);
        for (std::uint32_t y = 0; y < kRows; ++y)
            tiff.codecWriteBytes(p.data() + size_t(y) * kWidth * 3, int(kWidth * 3));
        tiff.getCodec()->finish();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

void BM_LibTiffEncode(benchmark::State& state)
{
    const int compression = int(state.range(0));
    MemFile file;
    // clear() keeps this capacity, so memWrite() does not reallocate in the loop as long as the
    // file stays under 4 * 786432 = 3145728 bytes.
    file.data.reserve(4 * kStripBytes);
    Bytes in = stripPixels(); // libtiff may code in place
    for (auto _ : state) {
        file.data.clear();
        // Opening, setting the fields and closing are inside the timed loop, so the figure
        // includes writing the header and directory as well as coding the strip.
        TIFF* w = openMem(file, "w");
        setFields(w, compression);
        TIFFWriteEncodedStrip(w, 0, in.data(), tmsize_t(kStripBytes));
        TIFFClose(w);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

// zlib alone on the whole strip at once: the floor of our deflate codec,
// which must use zlib (this libtiff deflates with libdeflate).
void BM_ZlibWholeStripInflate(benchmark::State& state)
{
    const QByteArray strip = ourStrip(8);
    Bytes out(kStripBytes);
    for (auto _ : state) {
        // uncompress() takes the room in length and replaces it with the count produced, so it is
        // set again for each pass. The call needs a complete zlib stream, which the strip from
        // ourStrip(8) therefore has to be.
        uLongf length = uLongf(out.size());
        if (uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(strip.constData()), uLong(strip.size())) !=
            Z_OK)
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

void BM_ZlibWholeStripDeflate(benchmark::State& state)
{
    // compressBound() is zlib's worst case for this input size, so compress2() can't run out of
    // room even on data that does not shrink.
    Bytes out(compressBound(uLong(kStripBytes)));
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        compress2(out.data(), &length, stripPixels().data(), uLong(kStripBytes), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kStripBytes));
}

// Adds one run per tag. The benchmarks read the tag back as state.range(0) and give the same
// number to our codec and to libtiff.
void compressions(benchmark::internal::Benchmark* b)
{
    b->ArgName("compression")->Arg(COMPRESSION_LZW)->Arg(COMPRESSION_ADOBE_DEFLATE)->Arg(COMPRESSION_PACKBITS);
}

} // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_OursDecode)->Apply(compressions);
BENCHMARK(BM_LibTiffDecode)->Apply(compressions);
BENCHMARK(BM_OursEncode)->Apply(compressions);
BENCHMARK(BM_LibTiffEncode)->Apply(compressions);
BENCHMARK(BM_ZlibWholeStripInflate);
BENCHMARK(BM_ZlibWholeStripDeflate);
