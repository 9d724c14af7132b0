// Uncompressed strip files of 8000 x 6000 (and the RGB image as 160 x
// 300,000) read into planes: readImage beside a memcpy of the stored bytes
// and, in the same run, libtiff's TIFFReadEncodedStrip followed by the same
// per-row conversion and tSetData. Bytes processed are the stored pixel
// bytes; the files are written by libtiff into memory-backed temporary files
// and read from memory by both sides.

#include "fileformats/tiff/TiffFileStruct.h"

#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tiffio.h>

namespace {

using namespace Orvik::Document::FileFormat;
namespace DS = Orvik::DataStorage;

enum Kind { kRgb8, kRgb16MM, kGray12, kPalette8, kRgb8Narrow };

struct FileKind {
    const char* name;
    std::uint32_t width, height, bits, spp, photometric;
    bool bigEndian;
};

const FileKind kFileKinds[] = {
    {"rgb8", 8000, 6000, 8, 3, PHOTOMETRIC_RGB, false},
    {"rgb16mm", 8000, 6000, 16, 3, PHOTOMETRIC_RGB, true},
    {"gray12", 8000, 6000, 12, 1, PHOTOMETRIC_MINISBLACK, false},
    {"palette8", 8000, 6000, 8, 1, PHOTOMETRIC_PALETTE, false},
    {"rgb8narrow", 160, 300000, 8, 3, PHOTOMETRIC_RGB, false},
};

struct File {
    std::string path;
    QByteArray bytes;
    std::uint64_t pixelBytes = 0;
};

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Written once per kind: a smooth pattern in strips of about 64 KB.
const File& file(Kind kind)
{
    static std::map<int, File> files;
    auto found = files.find(kind);
    if (found != files.end())
        return found->second;
    const FileKind& s = kFileKinds[kind];
    File f;
    f.path = (tempDir().path() + "/" + s.name + ".tif").toStdString();
    TIFF* t = TIFFOpen(f.path.c_str(), s.bigEndian ? "wb" : "wl");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    const tmsize_t rowBytes = (tmsize_t(s.width) * s.spp * s.bits + 7) / 8;
    const std::uint32_t rps = std::max<std::uint32_t>(1, std::uint32_t(65536 / rowBytes));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rps);
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<std::uint16_t> r(256), g(256), b(256);
        for (int i = 0; i < 256; ++i) {
            r[i] = std::uint16_t(i * 257);
            g[i] = std::uint16_t((255 - i) * 257);
            b[i] = std::uint16_t((i * 7 & 255) * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    std::vector<std::uint8_t> row(rowBytes);
    for (std::uint32_t y = 0; y < s.height; ++y) {
        for (tmsize_t i = 0; i < rowBytes; ++i)
            row[i] = std::uint8_t(i * 3 + y);
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFClose(t);
    QFile in(QString::fromStdString(f.path));
    in.open(QIODevice::ReadOnly);
    f.bytes = in.readAll();
    f.pixelBytes = std::uint64_t(rowBytes) * s.height;
    return files.emplace(kind, std::move(f)).first->second;
}

void BM_TiffRead_Orvik(benchmark::State& state)
{
    const File& f = file(Kind(state.range(0)));
    for (auto _ : state) {
        QByteArray data = f.bytes;
        QBuffer device(&data);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct tiff(&device);
        tiff.readDirectories(makeContainerNode());
        DS::PixelPlane plane;
        tiff.readImage(plane, 1, nullptr);
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

void BM_TiffRead_memcpy(benchmark::State& state)
{
    const File& f = file(Kind(state.range(0)));
    std::vector<char> dst(f.pixelBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), f.bytes.constData() + 8, f.pixelBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

// libtiff reading the same bytes from memory.
struct MemoryFile {
    const QByteArray* bytes;
    toff_t pos = 0;
};

tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemoryFile*>(h);
    const tmsize_t left = tmsize_t(m->bytes->size()) - tmsize_t(m->pos);
    n = std::max<tmsize_t>(0, std::min(n, left));
    std::memcpy(buf, m->bytes->constData() + m->pos, size_t(n));
    m->pos += toff_t(n);
    return n;
}
tmsize_t memWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemoryFile*>(h);
    m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : toff_t(m->bytes->size()) + off;
    return m->pos;
}
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->bytes->size()); }
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

void BM_TiffRead_libtiff(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const FileKind& s = kFileKinds[kind];
    const File& f = file(kind);
    for (auto _ : state) {
        MemoryFile m{&f.bytes};
        TIFF* t = TIFFClientOpen("bench", "rm", &m, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap);
        std::uint32_t rps = 0;
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (s.photometric == PHOTOMETRIC_PALETTE)
            TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue);
        const bool wide = s.bits > 8;
        const bool colour = s.spp == 3 || s.photometric == PHOTOMETRIC_PALETTE;
        DS::PixelPlane plane(DS::ChannelSet(colour ? 0x201C : 0x2002), wide ? -2 : -1,
                             {int(s.width), int(s.height)});
        const DS::PixelFormat format = plane.getPixelFormat(DS::ChannelSet(0x1FFE));
        const std::size_t n = std::size_t(format.count());
        std::vector<std::uint8_t> strip(size_t(TIFFStripSize(t)));
        std::vector<std::uint8_t> out8(wide ? 0 : n * s.width);
        std::vector<std::uint16_t> out16(wide ? n * s.width : 0);
        const std::size_t rowBytes = (std::size_t(s.width) * s.spp * s.bits + 7) / 8;
        for (tstrip_t k = 0; k < TIFFNumberOfStrips(t); ++k) {
            const tmsize_t got = TIFFReadEncodedStrip(t, k, strip.data(), tmsize_t(strip.size()));
            const std::uint32_t rows = std::uint32_t(std::size_t(got) / rowBytes);
            for (std::uint32_t r = 0; r < rows; ++r) {
                const std::uint8_t* src = strip.data() + r * rowBytes;
                const std::uint32_t y = k * rps + r;
                const void* row = nullptr;
                if (s.photometric == PHOTOMETRIC_PALETTE) {
                    for (std::uint32_t x = 0; x < s.width; ++x) {
                        out8[3 * x] = std::uint8_t(red[src[x]] >> 8);
                        out8[3 * x + 1] = std::uint8_t(green[src[x]] >> 8);
                        out8[3 * x + 2] = std::uint8_t(blue[src[x]] >> 8);
                    }
                    row = out8.data();
                } else if (s.bits == 12) {
                    for (std::uint32_t x = 0; x < s.width; x += 2) {
                        const std::uint8_t* p = src + std::size_t(x / 2) * 3;
                        const unsigned a = (unsigned(p[0]) << 4) | (p[1] >> 4);
                        const unsigned b = ((p[1] & 15u) << 8) | p[2];
                        out16[x] = std::uint16_t(a * 65535 / 4095);
                        if (x + 1 < s.width)
                            out16[x + 1] = std::uint16_t(b * 65535 / 4095);
                    }
                    row = out16.data();
                } else {
                    row = src;
                }
                DS::tSetData(plane, {0, int(y), int(s.width), int(y) + 1}, row, unsigned(n * s.width * (wide ? 2 : 1)),
                             format);
            }
        }
        const std::uint8_t top = 255;
        const std::uint16_t top16 = 65535;
        plane.getChannelForOverwrite(13)->fillRect(plane.rect(), wide ? static_cast<const void*>(&top16) : &top);
        TIFFClose(t);
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

void kinds(benchmark::internal::Benchmark* b)
{
    b->ArgName("file");
    for (int k = kRgb8; k <= kRgb8Narrow; ++k)
        b->Arg(k);
    // The first pass over a fresh plane pays the page faults of hundreds of
    // megabytes: warmed up, and long enough for several passes.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1.0)->MinTime(3.0);
}

BENCHMARK(BM_TiffRead_memcpy)->Apply(kinds);
BENCHMARK(BM_TiffRead_Orvik)->Apply(kinds);
BENCHMARK(BM_TiffRead_libtiff)->Apply(kinds);

} // namespace
