// The TIFF format on an 8000 x 6000 image: files written by libtiff (RGB
// 8-bit LZW, Deflate with Predictor 2, JPEG; RGB 16-bit Deflate) loaded by
// FileFormatTiff::LoadPlane beside libtiff's TIFFReadEncodedStrip with the
// same tSetData, and an 8-bit RGB plane saved by FileFormatTiff::Save (none,
// LZW, Deflate, PackBits) beside libtiff's TIFFWriteEncodedStrip of the
// same rows (tGetData, zlib's default level as ours); memcpy of the plane's
// bytes in the same run. Bytes processed are the plane's bytes; the
// counter peak_rss_mb is the process's peak so far (run one case alone,
// --benchmark_filter, to read its own peak). The thumbnail
// case counts the bytes LoadThumbnail reads from a file we saved (its
// 256-pixel preview page) against that page's stored bytes.

#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tiff/FileFormatTiff.h"

#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <tiffio.h>

namespace {

using namespace Orvik::Document::FileFormat;
namespace DS = Orvik::DataStorage;

// Everything in these cases is sized from these two: three 8-bit channels give 8000 * 6000 * 3 =
// 144,000,000 bytes, and 16-bit samples double that. They are unsigned 32-bit because libtiff
// takes its width and height tags as such; rectangles need the int casts seen below.
constexpr std::uint32_t kW = 8000, kH = 6000;

double peakRssMb()
{
    // On Linux ru_maxrss is in kibibytes, so one division by 1024 gives mebibytes. The value is a
    // high-water mark that does not go down when memory is freed, so a case also reports the peak
    // left by the cases before it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One row describes one input file. The position in kKinds is the benchmark argument, and name
// serves both as the file's base name and as the label in the results.
struct Kind {
    const char* name;
    std::uint16_t bits;
    std::uint16_t compression;
    std::uint16_t predictor;
};

// A row added here is measured once the DenseRange(0, 3) of both load benchmarks is widened too.
// Predictor 1 means no differencing and 2 stores horizontal differences; the JPEG row's value is
// not used, since that branch of libtiffFile sets no predictor.
const Kind kKinds[] = {
    {"rgb8_lzw", 8, COMPRESSION_LZW, 1},
    {"rgb8_deflate_pred2", 8, COMPRESSION_ADOBE_DEFLATE, 2},
    {"rgb8_jpeg", 8, COMPRESSION_JPEG, 1},
    {"rgb16_deflate", 16, COMPRESSION_ADOBE_DEFLATE, 1},
};

QTemporaryDir& tempDir()
{
    // Created on first use and shared by all cases; the destructor at process exit removes the
    // directory with the files in it.
    static QTemporaryDir dir;
    return dir;
}

// A photograph-like pattern: smooth ramps with some texture.
template <class T> void fillRow(std::uint32_t y, std::vector<T>& row)
{
    // The shift repeats the 8-bit value in both bytes of a 16-bit sample, which is a
    // multiplication by 257, so 0 stays 0 and 255 becomes 65535.
    const unsigned shift = sizeof(T) == 1 ? 0 : 8;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::size_t x = i / 3, c = i % 3;
        // At y = 48, i = 100 gives x = 33 and c = 1: 1 + 2 + 40 + (855 % 5 = 0) = 43, stored as 43
        // in 8 bits or 43 * 257 = 11051 in 16 bits. The ramps add up to more than 255 towards the
        // lower right, and the mask makes them wrap to 0 there.
        const unsigned v = unsigned((x / 32 + y / 24 + c * 40 + ((x * 7 + y * 13) % 5)) & 0xFF);
        row[i] = T((v << shift) | (shift ? v : 0));
    }
}

// Encodes a kind on its first request and returns the cached bytes afterwards, so both load
// benchmarks decode identical input. The reference stays valid while other kinds are added,
// because std::map does not move its elements.
const QByteArray& libtiffFile(int index)
{
    static std::map<int, QByteArray> files;
    if (auto found = files.find(index); found != files.end())
        return found->second;
    const Kind& k = kKinds[index];
    const std::string path = (tempDir().path() + "/" + k.name + ".tif").toStdString();
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, k.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The codec must be chosen before the predictor or JPEG fields are set: those tags belong to
    // the codec, and libtiff knows them only after the compression is set.
    TIFFSetField(t, TIFFTAG_COMPRESSION, k.compression);
    // 6000 / 16 gives 375 full strips. JPEG needs a height that fits its blocks: with the default
    // 2 x 2 chroma subsampling, a block row covers 16 image rows.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    if (k.compression == COMPRESSION_JPEG) {
        // The file stores YCbCr while fillRow supplies RGB; JPEGCOLORMODE_RGB makes the codec
        // convert and subsample the rows as they are written.
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 90);
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    } else {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PREDICTOR, k.predictor);
    }
    if (k.bits == 8) {
        std::vector<std::uint8_t> row(std::size_t(kW) * 3);
        // Rows go in from top to bottom because a compressed strip cannot be written in random
        // order.
        for (std::uint32_t y = 0; y < kH; ++y) {
            fillRow(y, row);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
    } else {
        std::vector<std::uint16_t> row(std::size_t(kW) * 3);
        for (std::uint32_t y = 0; y < kH; ++y) {
            fillRow(y, row);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
    }
    // Closing flushes the last strip and writes the directory, so it has to come before the file
    // is read back.
    TIFFClose(t);
    QFile in(QString::fromStdString(path));
    in.open(QIODevice::ReadOnly);
    return files[index] = in.readAll();
}

DS::PixelPlane& sourcePlane()
{
    // Filled once with the same 8-bit pattern as the input files and then shared by the save and
    // thumbnail cases, which keeps generating it out of the timed loops.
    static DS::PixelPlane plane = [] {
        DS::PixelPlane p(DS::ChannelSet(0x1C), DS::kTypeUInt8, Orvik::ISize{int(kW), int(kH)});
        std::vector<std::uint8_t> row(std::size_t(kW) * 3);
        const DS::PixelFormat format(DS::ChannelSet(0x1C), DS::kTypeUInt8);
        for (std::uint32_t y = 0; y < kH; ++y) {
            fillRow(y, row);
            // The rectangle's bottom is exclusive: y to y + 1 is one row. Plane and row buffer use
            // the same channel set and sample type.
            DS::tSetData(p, Orvik::IRect{0, int(y), int(kW), int(y) + 1}, row.data(), 0, format);
        }
        return p;
    }();
    return plane;
}

std::int64_t planeBytes(std::uint16_t bits)
{
    // The cast comes first so that the whole product is 64-bit. It yields 144,000,000 for 8 bits
    // and 288,000,000 for 16.
    return std::int64_t(kW) * kH * 3 * (bits / 8);
}

void BM_TiffLoad_ours(benchmark::State& state)
{
    const int index = int(state.range(0));
    // Fetched before the loop, so a first-time encode is not timed. The local copy is there
    // because QBuffer takes a pointer to a non-const QByteArray; Qt shares the data until one side
    // is modified.
    QByteArray bytes = libtiffFile(index);
    for (auto _ : state) {
        // The format object, device and plane are new in each iteration, so their setup and the
        // plane's allocation are part of the measured time. The QBuffer is handed over unopened.
        FileFormatTiff format;
        QBuffer device(&bytes);
        DS::PixelPlane plane;
        DS::ProfileRef profile;
        if (!format.LoadPlane(&device, &plane, &profile, nullptr, nullptr, nullptr))
            state.SkipWithError(format.m_LastError.toStdString().c_str());
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetLabel(kKinds[index].name);
    state.SetBytesProcessed(state.iterations() * planeBytes(kKinds[index].bits));
    state.counters["peak_rss_mb"] = peakRssMb();
}

// libtiff from memory: TIFFClientOpen over the same bytes.
struct MemoryFile {
    // Borrowed from the cache in libtiffFile and not freed here; it must outlive the TIFF handle
    // that reads through it.
    const QByteArray* bytes;
    toff_t at = 0;
};

tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemoryFile*>(h);
    const toff_t size = toff_t(m->bytes->size());
    // Clips the read to what is left: with 100 bytes, position 90 and n = 20 it takes 10. The
    // check for a position at or past the end comes first because toff_t is unsigned and size - at
    // would wrap; memSeek does not limit the position.
    const tmsize_t take = m->at >= size ? 0 : tmsize_t(std::min<toff_t>(toff_t(n), size - m->at));
    std::memcpy(buf, m->bytes->constData() + m->at, std::size_t(take));
    m->at += toff_t(take);
    return take;
}
tmsize_t memWrite(thandle_t, void*, tmsize_t)
{
    // The handle is opened with "r", so this callback just fills the slot TIFFClientOpen requires.
    return 0;
}
toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemoryFile*>(h);
    // Any whence other than SEEK_SET and SEEK_CUR counts from the end. A negative offset arrives
    // as a large unsigned number, and the wrapping addition still gives the right position: 100
    // plus an offset of -4 is 96.
    m->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->at + off : toff_t(m->bytes->size()) + off;
    return m->at;
}
int memClose(thandle_t)
{
    // Nothing to release: the MemoryFile is on the caller's stack and the bytes belong to the
    // cache.
    return 0;
}
toff_t memSize(thandle_t h)
{
    return toff_t(static_cast<MemoryFile*>(h)->bytes->size());
}

void BM_TiffLoad_libtiff(benchmark::State& state)
{
    const int index = int(state.range(0));
    const Kind& k = kKinds[index];
    const QByteArray& bytes = libtiffFile(index);
    // The handler is global to the process, so warnings stay off for the cases that run after this
    // one too.
    TIFFSetWarningHandler(nullptr);
    for (auto _ : state) {
        MemoryFile m{&bytes};
        // With null map callbacks libtiff does not map the file and fetches the data through
        // memRead and memSeek.
        TIFF* t = TIFFClientOpen("mem", "r", &m, memRead, memWrite, memSeek, memClose, memSize, nullptr, nullptr);
        // Must precede TIFFStripSize. In RGB mode a 16-row strip is 8000 * 16 * 3 = 384,000 bytes,
        // while subsampled YCbCr would be reported as half of that and the buffer would not hold
        // the decoded rows.
        if (k.compression == COMPRESSION_JPEG)
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        const int type = k.bits == 8 ? DS::kTypeUInt8 : DS::kTypeUInt16;
        DS::PixelPlane plane(DS::ChannelSet(0x1C), type, Orvik::ISize{int(kW), int(kH)});
        const DS::PixelFormat format(DS::ChannelSet(0x1C), type);
        std::vector<std::uint8_t> strip(std::size_t(TIFFStripSize(t)));
        std::uint32_t rps = 0;
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rps);
        for (std::uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
            TIFFReadEncodedStrip(t, s, strip.data(), tmsize_t(strip.size()));
            const int top = int(s * rps);
            // The last strip may be shorter than rps, so its bottom is limited to the image. Here
            // strip 374 starts at 5984 and ends exactly at 6000.
            const int bottom = std::min<int>(top + int(rps), int(kH));
            DS::tSetData(plane, Orvik::IRect{0, top, int(kW), bottom}, strip.data(), 0, format);
        }
        TIFFClose(t);
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetLabel(k.name);
    state.SetBytesProcessed(state.iterations() * planeBytes(k.bits));
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_TiffPlane_memcpy(benchmark::State& state)
{
    const std::size_t n = std::size_t(planeBytes(std::uint16_t(state.range(0))));
    // Both vectors are written by their constructors, so the first page touches happen before
    // timing starts.
    std::vector<std::uint8_t> a(n, 1), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(n));
}

void BM_TiffSave_ours(benchmark::State& state)
{
    const std::uint16_t compression = std::uint16_t(state.range(0));
    const DS::PixelPlane& plane = sourcePlane();
    // A file, as libtiff's side writes one.
    QFile out(tempDir().path() + QStringLiteral("/ours.tif"));
    for (auto _ : state) {
        FileFormatTiff format;
        SaveOptionsRef ref = format.CreateSaveOptions(2, DS::kTypeUInt8, plane.size(), 0, 0, QString());
        // The raw pointer is borrowed from ref, which has to stay alive until Save returns.
        auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
        options->m_Compression = compression;
        options->m_Plane = plane;
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        options->m_pDevice = &out;
        if (!format.Save(options, nullptr))
            state.SkipWithError(format.m_LastError.toStdString().c_str());
        // Closing inside the loop charges the final flush to our side, just as TIFFClose is timed
        // on libtiff's. It also lets the next iteration open the same QFile again.
        out.close();
    }
    state.SetBytesProcessed(state.iterations() * planeBytes(8));
    state.counters["file_mb"] = double(out.size()) / 1048576.0;
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_TiffSave_libtiff(benchmark::State& state)
{
    const std::uint16_t compression = std::uint16_t(state.range(0));
    const DS::PixelPlane& plane = sourcePlane();
    const std::string path = (tempDir().path() + "/save.tif").toStdString();
    const DS::PixelFormat format(DS::ChannelSet(0x1C), DS::kTypeUInt8);
    // The strip height our options choose for this size.
    const std::uint32_t rps = 20;
    std::vector<std::uint8_t> strip(std::size_t(kW) * 3 * rps);
    for (auto _ : state) {
        TIFF* t = TIFFOpen(path.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kW);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kH);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rps);
        // The level is a tag of the Deflate codec, unknown to libtiff under the other
        // compressions, hence the condition.
        if (compression == COMPRESSION_ADOBE_DEFLATE)
            TIFFSetField(t, TIFFTAG_ZIPQUALITY, 6);
        for (std::uint32_t s = 0, top = 0; top < kH; ++s, top += rps) {
            // The loop condition keeps top below kH, so the unsigned subtraction cannot wrap. The
            // strip buffer is refilled for each strip, and a shorter last one would pass just its
            // own rows on.
            const std::uint32_t rows = std::min(rps, kH - top);
            DS::tGetData(plane, Orvik::IRect{0, int(top), int(kW), int(top + rows)}, strip.data(), 0, format);
            TIFFWriteEncodedStrip(t, s, strip.data(), tmsize_t(std::size_t(kW) * 3 * rows));
        }
        TIFFClose(t);
    }
    state.SetBytesProcessed(state.iterations() * planeBytes(8));
    state.counters["peak_rss_mb"] = peakRssMb();
}

// Bytes LoadThumbnail(256) reads from a file we saved, per stored byte of
// its 256-pixel preview page.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = QBuffer::readData(data, max);
        // A failed read returns -1 and must not lower the total. Bytes read twice count twice, and
        // seeking over data costs nothing.
        bytesRead += n > 0 ? n : 0;
        return n;
    }
};

void BM_TiffThumbnail256(benchmark::State& state)
{
    // Saved once, before the loop, with compression 8 (Deflate); the iterations measure only the
    // thumbnail read.
    static QByteArray saved = [] {
        QByteArray out;
        FileFormatTiff format;
        const DS::PixelPlane& plane = sourcePlane();
        SaveOptionsRef ref = format.CreateSaveOptions(2, DS::kTypeUInt8, plane.size(), 0, 0, QString());
        auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
        options->m_Compression = 8;
        options->m_Plane = plane;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        options->m_pDevice = &device;
        format.Save(options, nullptr);
        return out;
    }();
    qint64 read = 0;
    for (auto _ : state) {
        CountingBuffer device(&saved);
        FileFormatTiff format;
        QImage image;
        if (!format.LoadThumbnail(&device, &image, 256, nullptr))
            state.SkipWithError("no thumbnail");
        // Each iteration has a new device whose count starts at 0, so this holds the last
        // iteration's total and not a sum.
        read = device.bytesRead;
    }
    // The preview page: its directory and its one strip, at the end of the file.
    TIFF* t = nullptr;
    {
        const std::string path = (tempDir().path() + "/thumb.tif").toStdString();
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly);
        f.write(saved);
        f.close();
        t = TIFFOpen(path.c_str(), "r");
    }
    std::uint64_t pageBytes = 0;
    // TIFFOpen has already read the first directory, so this call moves on to the second page. It
    // returns 0 if there is none, and the counters then report 0 page bytes.
    if (t && TIFFReadDirectory(t)) {
        std::uint64_t* counts = nullptr;
        TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts);
        // The array belongs to the TIFF handle, so the value is copied out before TIFFClose.
        pageBytes = counts ? counts[0] : 0;
    }
    if (t)
        TIFFClose(t);
    state.counters["bytes_read"] = double(read);
    state.counters["page_bytes"] = double(pageBytes);
    state.counters["read_per_page_byte"] = pageBytes ? double(read) / double(pageBytes) : 0.0;
}

} // namespace

// The arguments are bits per sample, matching the plane sizes of the 8-bit and 16-bit load cases.
// UseRealTime bases the rates on wall-clock time, so work done on other threads is reflected
// correctly.
BENCHMARK(BM_TiffPlane_memcpy)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffLoad_ours)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_TiffLoad_libtiff)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// These are TIFF's own compression numbers for none, LZW, Deflate and PackBits, in the order in
// which the libtiff case below names them by constant.
BENCHMARK(BM_TiffSave_ours)
    ->Arg(1)->Arg(5)->Arg(8)->Arg(32773)
    ->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_TiffSave_libtiff)
    ->Arg(COMPRESSION_NONE)->Arg(COMPRESSION_LZW)->Arg(COMPRESSION_ADOBE_DEFLATE)->Arg(COMPRESSION_PACKBITS)
    ->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_TiffThumbnail256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
