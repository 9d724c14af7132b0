// Uncompressed files of 8000 x 6000 (and the RGB image as 160 x 300,000)
// read into planes: readImage beside a memcpy of the stored bytes and, in
// the same run, libtiff's TIFFReadEncodedStrip or TIFFReadEncodedTile
// followed by the same conversion and tSetData; readImageWithPreview beside
// readImage on each. Strips interleaved (8-, 12- and 16-bit, palette),
// 256 x 256 tiles, separate planes in strips (libtiff writes each plane's
// row as one channel; the readers read the rows back, plane by plane), and
// float32 and half RGB strips. Bytes processed are the stored pixel bytes;
// the files are written by libtiff into temporary files and read from
// memory by both sides.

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

// The values index kFileKinds and are also the benchmark arguments, so both lists must keep the
// same order. A new kind goes at the end of each, with kLastKind moved to it, as the loop in kinds
// stops there.
enum Kind { kRgb8, kRgb16MM, kGray12, kPalette8, kRgb8Narrow, kRgb8Tiles, kRgb8Planar, kRgbF32, kRgbF16, kLastKind = kRgbF16 };

struct FileKind {
    const char* name;
    std::uint32_t width, height, bits, spp, photometric;
    bool bigEndian;
    std::uint32_t tile = 0;      // tile side; 0: strips
    bool planar = false;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
};

const FileKind kFileKinds[] = {
    {"rgb8", 8000, 6000, 8, 3, PHOTOMETRIC_RGB, false},
    {"rgb16mm", 8000, 6000, 16, 3, PHOTOMETRIC_RGB, true},
    {"gray12", 8000, 6000, 12, 1, PHOTOMETRIC_MINISBLACK, false},
    {"palette8", 8000, 6000, 8, 1, PHOTOMETRIC_PALETTE, false},
    {"rgb8narrow", 160, 300000, 8, 3, PHOTOMETRIC_RGB, false},
    {"rgb8tiles", 8000, 6000, 8, 3, PHOTOMETRIC_RGB, false, 256},
    {"rgb8planar", 8000, 6000, 8, 3, PHOTOMETRIC_RGB, false, 0, true},
    {"rgbf32", 8000, 6000, 32, 3, PHOTOMETRIC_RGB, false, 0, false, SAMPLEFORMAT_IEEEFP},
    {"rgbf16", 8000, 6000, 16, 3, PHOTOMETRIC_RGB, false, 0, false, SAMPLEFORMAT_IEEEFP},
};

// Stored bytes of one pixel row: values in [-0.1, 1.1] for the float kinds.
void fillRow(const FileKind& s, std::uint32_t y, std::vector<std::uint8_t>& row)
{
    // The integer pattern runs over bytes, not samples, and wraps at 256, so 12- and 16-bit
    // samples are whatever the neighbouring bytes form.
    if (s.sampleFormat != SAMPLEFORMAT_IEEEFP) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = std::uint8_t(i * 3 + y);
        return;
    }
    const std::size_t items = row.size() * 8 / s.bits;
    for (std::size_t i = 0; i < items; ++i) {
        // The remainder covers 0 to 1199, so values go from -0.1 to just below 1.1: item 1 of row
        // 0 gives 0.037 - 0.1 = -0.063.
        const float v = float((i * 37 + y * 11) % 1200) / 1000.0f - 0.1f;
        if (s.bits == 32) {
            std::memcpy(row.data() + 4 * i, &v, 4);
        } else {
            // Half: the 10 leading mantissa bits of the single value.
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            // Moves the exponent from a bias of 127 to one of 15. Zero or less becomes a signed
            // zero, and values below 1.1 cannot exceed 15, so no overflow case is needed. For 0.5
            // the stored exponent 126 becomes 14, giving 0x3800.
            const int e = int((b >> 23) & 0xFF) - 112;
            const std::uint16_t h = std::uint16_t(((b >> 16) & 0x8000u) |
                                                  (e <= 0 ? 0u : (std::uint32_t(e) << 10) | ((b >> 13) & 0x3FFu)));
            std::memcpy(row.data() + 2 * i, &h, 2);
        }
    }
}

// bytes is the entire file, while pixelBytes counts width times height worth of samples, without
// headers, directory or tile padding.
struct File {
    std::string path;
    QByteArray bytes;
    std::uint64_t pixelBytes = 0;
};

QTemporaryDir& tempDir()
{
    // The directory is removed when this static object is destroyed at exit, so the files last for
    // the whole run.
    static QTemporaryDir dir;
    return dir;
}

// Written once per kind: a smooth pattern in strips of about 64 KB.
const File& file(Kind kind)
{
    // References into a std::map survive later insertions, so callers may hold the returned File
    // while further kinds are added.
    static std::map<int, File> files;
    auto found = files.find(kind);
    if (found != files.end())
        return found->second;
    const FileKind& s = kFileKinds[kind];
    File f;
    f.path = (tempDir().path() + "/" + s.name + ".tif").toStdString();
    // The mode picks the file's byte order: b for big-endian, l for little-endian. libtiff swaps
    // 16-bit samples when that differs from the host.
    TIFF* t = TIFFOpen(f.path.c_str(), s.bigEndian ? "wb" : "wl");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, s.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, s.sampleFormat);
    // Rounded up to whole bytes; a gray12 row takes 8000 * 12 / 8 = 12,000.
    const tmsize_t rowBytes = (tmsize_t(s.width) * s.spp * s.bits + 7) / 8;
    const tmsize_t planeRowBytes = s.planar ? rowBytes / s.spp : rowBytes;
    // Rows that fit in 64 KB: 2 for rgb8, 136 for rgb8narrow and 8 for a single plane of
    // rgb8planar. A float32 row of 96,000 bytes gives 0, which the maximum raises to 1.
    const std::uint32_t rps = std::max<std::uint32_t>(1, std::uint32_t(65536 / planeRowBytes));
    if (s.tile) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, s.tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, s.tile);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rps);
    }
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<std::uint16_t> r(256), g(256), b(256);
        for (int i = 0; i < 256; ++i) {
            // Multiplying by 257 spreads 0 to 255 over the full 16-bit range, and taking the high
            // byte, as convertRow does, gives the original number back.
            r[i] = std::uint16_t(i * 257);
            g[i] = std::uint16_t((255 - i) * 257);
            b[i] = std::uint16_t((i * 7 & 255) * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    std::vector<std::uint8_t> row(rowBytes);
    if (s.tile) {
        // One band of rows at a time, cut into tiles.
        const std::size_t tileRow = std::size_t(s.tile) * s.spp * s.bits / 8;
        std::vector<std::uint8_t> band(std::size_t(rowBytes) * s.tile), tile(tileRow * s.tile);
        for (std::uint32_t y0 = 0; y0 < s.height; y0 += s.tile) {
            // The last band has only 112 rows, as 6000 = 23 * 256 + 112; clearing first leaves
            // zeros below them instead of rows from the band before.
            std::fill(band.begin(), band.end(), std::uint8_t(0));
            for (std::uint32_t y = y0; y < std::min(s.height, y0 + s.tile); ++y) {
                fillRow(s, y, row);
                std::memcpy(band.data() + std::size_t(y - y0) * rowBytes, row.data(), row.size());
            }
            for (std::uint32_t x0 = 0; x0 < s.width; x0 += s.tile) {
                const std::size_t from = std::size_t(x0) * s.spp * s.bits / 8;
                // The rightmost tile covers 64 of its 256 columns, so 192 bytes per row are taken
                // and the rest stays zero. A tile is written at full size even at the edges.
                const std::size_t take = std::min<std::size_t>(tileRow, std::size_t(rowBytes) - from);
                std::fill(tile.begin(), tile.end(), std::uint8_t(0));
                for (std::uint32_t r = 0; r < s.tile; ++r)
                    std::memcpy(tile.data() + r * tileRow, band.data() + r * std::size_t(rowBytes) + from, take);
                TIFFWriteTile(t, tile.data(), x0, y0, 0, 0);
            }
        }
    } else if (s.planar) {
        std::vector<std::uint8_t> plane((std::size_t(planeRowBytes)));
        // The planes are written one after another, so each row is generated again for each plane.
        // Picking byte x * spp + p assumes 8-bit samples, which holds for the one planar kind.
        for (std::uint16_t p = 0; p < s.spp; ++p)
            for (std::uint32_t y = 0; y < s.height; ++y) {
                fillRow(s, y, row);
                for (tmsize_t x = 0; x < planeRowBytes; ++x)
                    plane[std::size_t(x)] = row[std::size_t(x) * s.spp + p];
                TIFFWriteScanline(t, plane.data(), y, p);
            }
    } else {
        for (std::uint32_t y = 0; y < s.height; ++y) {
            fillRow(s, y, row);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
    }
    // Closing makes libtiff write out the directory, so the file must not be read back before
    // this.
    TIFFClose(t);
    QFile in(QString::fromStdString(f.path));
    in.open(QIODevice::ReadOnly);
    f.bytes = in.readAll();
    f.pixelBytes = std::uint64_t(rowBytes) * s.height;
    return files.emplace(kind, std::move(f)).first->second;
}

void BM_TiffRead_Orvik(benchmark::State& state)
{
    // The file is created here if this kind has not been used yet, before the timed loop.
    const File& f = file(Kind(state.range(0)));
    for (auto _ : state) {
        // Each iteration starts from nothing: a new device, the directories, and an empty plane
        // that readImage fills. The directories must be read first, since they describe where the
        // pixels are.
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
        // Starts behind the eight header bytes and copies pixelBytes into a buffer that is reused,
        // so new memory is not part of this baseline.
        std::memcpy(dst.data(), f.bytes.constData() + 8, f.pixelBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

// libtiff reading the same bytes from memory.
struct MemoryFile {
    // Borrowed from the File, which outlives the benchmark; pos is the read position that libtiff
    // moves through the callbacks.
    const QByteArray* bytes;
    toff_t pos = 0;
};

tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemoryFile*>(h);
    // The distance is signed, so a position past the end gives a negative number, which is clamped
    // to 0 and reported as an empty read.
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
    // The position is not limited here; memRead deals with one beyond the end.
    m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : toff_t(m->bytes->size()) + off;
    return m->pos;
}
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->bytes->size()); }
// Returning 0 tells libtiff that the file cannot be mapped, which leaves memRead as the way to the
// bytes.
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

// The peer's conversion of strip rows of the interleaved kinds.
const void* convertRow(const FileKind& s, const std::uint8_t* src, const std::uint16_t* red, const std::uint16_t* green,
                       const std::uint16_t* blue, std::vector<std::uint8_t>& out8, std::vector<std::uint16_t>& out16,
                       std::vector<float>& outF)
{
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        for (std::uint32_t x = 0; x < s.width; ++x) {
            out8[3 * x] = std::uint8_t(red[src[x]] >> 8);
            out8[3 * x + 1] = std::uint8_t(green[src[x]] >> 8);
            out8[3 * x + 2] = std::uint8_t(blue[src[x]] >> 8);
        }
        return out8.data();
    }
    if (s.bits == 12) {
        for (std::uint32_t x = 0; x < s.width; x += 2) {
            const std::uint8_t* p = src + std::size_t(x / 2) * 3;
            // Two samples share three bytes: 12 34 56 in hexadecimal gives 0x123 = 291 and 0x456 =
            // 1110, scaled to 4657 and 17764. The largest, 4095, becomes exactly 65535.
            const unsigned a = (unsigned(p[0]) << 4) | (p[1] >> 4);
            const unsigned b = ((p[1] & 15u) << 8) | p[2];
            out16[x] = std::uint16_t(a * 65535 / 4095);
            // With an odd width the last group holds one sample, and this keeps the second from
            // being written behind the row.
            if (x + 1 < s.width)
                out16[x + 1] = std::uint16_t(b * 65535 / 4095);
        }
        return out16.data();
    }
    if (s.sampleFormat == SAMPLEFORMAT_IEEEFP) {
        const std::size_t count = std::size_t(s.width) * s.spp;
        if (s.bits == 32) {
            const float* f = reinterpret_cast<const float*>(src);
            for (std::size_t i = 0; i < count; ++i)
                outF[i] = normalizeFloat32(f[i]);
        } else {
            const std::uint16_t* h = reinterpret_cast<const std::uint16_t*>(src);
            for (std::size_t i = 0; i < count; ++i)
                outF[i] = normalizeFloat16(h[i]);
        }
        return outF.data();
    }
    // Integer samples of 8 and 16 bits are used as they lie in the strip, libtiff having already
    // put them in host byte order. The pointer is good until the next strip is read; those
    // returned above last until the next row.
    return src;
}

void BM_TiffRead_libtiff(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const FileKind& s = kFileKinds[kind];
    const File& f = file(kind);
    for (auto _ : state) {
        MemoryFile m{&f.bytes};
        // The m in the mode turns memory mapping off, so reading goes through the callbacks.
        TIFF* t = TIFFClientOpen("bench", "rm", &m, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap);
        std::uint32_t rps = 0;
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (s.photometric == PHOTOMETRIC_PALETTE)
            TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue);
        const bool floating = s.sampleFormat == SAMPLEFORMAT_IEEEFP;
        // Half floats are widened, so both float kinds use type -3 with four-byte elements; 12-bit
        // samples go into 16-bit ones.
        const int type = floating ? -3 : s.bits > 8 ? -2 : -1;
        const std::size_t element = floating ? 4 : s.bits > 8 ? 2 : 1;
        const bool colour = s.spp == 3 || s.photometric == PHOTOMETRIC_PALETTE;
        // Colour planes have channels 2, 3, 4 and 13, grey ones 1 and 13. A palette image counts
        // as colour because its indices are expanded.
        DS::PixelPlane plane(DS::ChannelSet(colour ? 0x201C : 0x2002), type, {int(s.width), int(s.height)});
        // This mask leaves out bit 13, which is not in the file and is filled separately at the
        // end.
        const DS::PixelFormat format = plane.getPixelFormat(DS::ChannelSet(0x1FFE));
        const std::size_t n = std::size_t(format.count());
        // Sized so that just the buffer matching the element type has room; the others stay empty.
        std::vector<std::uint8_t> out8(s.bits > 8 ? 0 : n * s.width);
        std::vector<std::uint16_t> out16(s.bits > 8 && !floating ? n * s.width : 0);
        std::vector<float> outF(floating ? n * s.width : 0);
        if (s.tile) {
            std::vector<std::uint8_t> tile(size_t(TIFFTileSize(t)));
            for (std::uint32_t y = 0; y < s.height; y += s.tile)
                for (std::uint32_t x = 0; x < s.width; x += s.tile) {
                    TIFFReadEncodedTile(t, TIFFComputeTile(t, x, y, 0, 0), tile.data(), tmsize_t(tile.size()));
                    // At the right and bottom edges the rectangle goes past the plane, to 8192 x
                    // 6144, so this depends on tSetData clipping it. The row stride stays that of
                    // a whole tile, 768 bytes here.
                    DS::tSetData(plane, {int(x), int(y), int(x + s.tile), int(y + s.tile)}, tile.data(),
                                 unsigned(n * s.tile * element), format);
                }
        } else if (s.planar) {
            // Each plane's rows written as its one channel.
            std::vector<std::uint8_t> strip(size_t(TIFFStripSize(t)));
            const std::size_t rowBytes = std::size_t(s.width) * s.bits / 8;
            // Strips are numbered plane by plane: with 8 rows each there are 750 per plane, so
            // plane 1 starts at strip 750.
            const tstrip_t perPlane = TIFFNumberOfStrips(t) / s.spp;
            for (std::uint32_t p = 0; p < s.spp; ++p) {
                // A format with a single channel, number 2, 3 or 4 for planes 0, 1 and 2.
                const DS::PixelFormat one = plane.getPixelFormat(DS::ChannelSet(1u << (2 + p)));
                for (tstrip_t k = 0; k < perPlane; ++k) {
                    const tmsize_t got =
                        TIFFReadEncodedStrip(t, p * perPlane + k, strip.data(), tmsize_t(strip.size()));
                    const std::uint32_t rows = std::uint32_t(std::size_t(got) / rowBytes);
                    for (std::uint32_t r = 0; r < rows; ++r) {
                        const int y = int(k * rps + r);
                        DS::tSetData(plane, {0, y, int(s.width), y + 1}, strip.data() + r * rowBytes,
                                     unsigned(rowBytes), one);
                    }
                }
            }
        } else {
            std::vector<std::uint8_t> strip(size_t(TIFFStripSize(t)));
            const std::size_t rowBytes = (std::size_t(s.width) * s.spp * s.bits + 7) / 8;
            for (tstrip_t k = 0; k < TIFFNumberOfStrips(t); ++k) {
                const tmsize_t got = TIFFReadEncodedStrip(t, k, strip.data(), tmsize_t(strip.size()));
                // The row count comes from the bytes delivered, as the last strip can be shorter:
                // rgb8narrow has 2206 strips, of which the last holds 120 rows instead of 136.
                const std::uint32_t rows = std::uint32_t(std::size_t(got) / rowBytes);
                for (std::uint32_t r = 0; r < rows; ++r) {
                    const std::uint32_t y = k * rps + r;
                    const void* row = convertRow(s, strip.data() + r * rowBytes, red, green, blue, out8, out16, outF);
                    DS::tSetData(plane, {0, int(y), int(s.width), int(y) + 1}, row,
                                 unsigned(n * s.width * element), format);
                }
            }
        }
        const std::uint8_t top = 255;
        const std::uint16_t top16 = 65535;
        const float topF = 1.0f;
        // Makes the image opaque. The value is passed by address, so it must have the plane's
        // element type: 1.0 for floats, 65535 or 255 for integers.
        plane.getChannelForOverwrite(13)->fillRect(
            plane.rect(), floating ? static_cast<const void*>(&topF) : s.bits > 8 ? static_cast<const void*>(&top16) : &top);
        TIFFClose(t);
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

// The full image with a point-sampled preview of at least 512 pixels a side
// in the same pass.
void BM_TiffRead_OrvikPreview(benchmark::State& state)
{
    const File& f = file(Kind(state.range(0)));
    for (auto _ : state) {
        QByteArray data = f.bytes;
        QBuffer device(&data);
        device.open(QIODevice::ReadOnly);
        TiffFileStruct tiff(&device);
        tiff.readDirectories(makeContainerNode());
        DS::PixelPlane plane, preview;
        // Both planes come out of one call, so the difference from BM_TiffRead_Orvik on the same
        // file is the cost of the preview.
        tiff.readImageWithPreview(plane, preview, 512, nullptr);
        benchmark::DoNotOptimize(preview.width());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.pixelBytes));
}

// Applied to all four benchmarks so that they run on the same files with the same settings. Rates
// are based on elapsed time, so work done on other threads would count as well.
void kinds(benchmark::internal::Benchmark* b)
{
    b->ArgName("file");
    for (int k = kRgb8; k <= kLastKind; ++k)
        b->Arg(k);
    // The first pass over a fresh plane pays the page faults of hundreds of
    // megabytes: warmed up, and long enough for several passes.
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(1.0)->MinTime(3.0);
}

BENCHMARK(BM_TiffRead_memcpy)->Apply(kinds);
BENCHMARK(BM_TiffRead_Orvik)->Apply(kinds);
BENCHMARK(BM_TiffRead_libtiff)->Apply(kinds);
BENCHMARK(BM_TiffRead_OrvikPreview)->Apply(kinds);

} // namespace
