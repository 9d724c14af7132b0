// Saving a 24 MP photo-like image as PDF (RGB 8-bit, RGB 16-bit, CMYK
// 8-bit) beside a memcpy of the samples, zlib's compress2 at level 6 over
// the same samples (the floor: the file is that deflate plus a few hundred
// bytes) and, for RGB 8-bit, cairo's PDF surface drawing the same image.
// Bytes processed are the raw samples written, counted once; "file_MB" is
// the output size. Every writer's output goes to a sink that only counts.

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/pdf/FileFormatPDF.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QIODevice>

#include <cairo-pdf.h>
#include <cairo.h>
#include <zlib.h>

#include <map>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

// 6000 x 4000 is 24,000,000 pixels. BM_PdfSaveCairo also takes these numbers as the page size in
// points, so one pixel covers one point there.
constexpr int kPdfWidth = 6000;
constexpr int kPdfHeight = 4000;

// One benchmark case, picked by the benchmark's argument as an index into kPdfKinds. The set is a
// bit mask of channel ids (0x1C is bits 2, 3 and 4), and channels must equal its number of set
// bits: buffers are sized by channels while the transfers go by the set.
struct PdfKind {
    const char* label;
    ChannelSet set;
    int type;
    int channels;
    int bytesPerSample;
};
// The order matters: BM_PdfSaveCairo takes index 0 for the 8-bit RGB case, and the registrations
// run over 0 to 2.
const PdfKind kPdfKinds[] = {
    {"rgb8", ChannelSet(0x1Cu), kTypeUInt8, 3, 1},
    {"rgb16", ChannelSet(0x1Cu), kTypeUInt16, 3, 2},
    {"cmyk8", ChannelSet(0x1E0u), kTypeUInt8, 4, 1},
};

std::size_t pdfRawBytes(const PdfKind& k)
{
    // The first factor is widened so the whole product is computed as size_t: 72,000,000 bytes for
    // rgb8, 144,000,000 for rgb16 and 96,000,000 for cmyk8.
    return std::size_t(kPdfWidth) * kPdfHeight * std::size_t(k.channels * k.bytesPerSample);
}

// Counts what is written and keeps nothing.
class CountingSink : public QIODevice {
public:
    // Opened here because QIODevice refuses writes on a device that is not open.
    CountingSink() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Claiming the full size makes QIODevice advance its position, which is where BM_PdfSaveOurs
    // gets the file size from.
    qint64 writeData(const char*, qint64 size) override { return size; }
};

// Gradients, edges and a little sensor noise: a photograph's kind of content.
std::vector<std::uint16_t> pdfSamples(const PdfKind& k)
{
    std::vector<std::uint16_t> s(std::size_t(kPdfWidth) * kPdfHeight * std::size_t(k.channels));
    // A fixed seed gives the same samples on each run, so the output sizes can be compared.
    std::mt19937 noise{7};
    // 257 spreads 8-bit values over 16 bits: 255 * 257 = 65535.
    const int scale = k.bytesPerSample == 2 ? 257 : 1;
    std::size_t i = 0;
    for (int y = 0; y < kPdfHeight; ++y)
        for (int x = 0; x < kPdfWidth; ++x) {
            const int base[4] = {x * 255 / kPdfWidth, y * 255 / kPdfHeight,
                                 ((x / 151 + y / 97) & 1) ? 200 : 40,
                                 (x + y) * 255 / (kPdfWidth + kPdfHeight)};
            // Noise of 0 to 3 is added before the limit: at x = 5999 the first channel's base is
            // 254, and 254 + 3 = 257 is held to 255 instead of wrapping to 1 in 8 bits. The 16-bit
            // case draws a second value for the low byte, which would otherwise just repeat the
            // high one.
            for (int c = 0; c < k.channels; ++c)
                s[i++] = std::uint16_t(std::min(255, base[c] + int(noise() & 3)) * scale +
                                       (scale > 1 ? int(noise() & 0xFF) : 0));
        }
    return s;
}

const PixelPlane& pdfPlane(int kind)
{
    // Built on first use and kept for the process. References into a std::map survive later
    // insertions, so callers may hold the result; they fetch it before their timed loop to keep
    // the building out of the measurement.
    static std::map<int, PixelPlane> planes;
    auto it = planes.find(kind);
    if (it == planes.end()) {
        const PdfKind& k = kPdfKinds[kind];
        const std::vector<std::uint16_t> samples = pdfSamples(k);
        PixelPlane p(k.set, k.type, {kPdfWidth, kPdfHeight});
        const PixelFormat format(k.set, k.type);
        if (k.bytesPerSample == 1) {
            // With a scale of 1 no sample exceeds 255, so narrowing to bytes loses nothing.
            const std::vector<std::uint8_t> bytes(samples.begin(), samples.end());
            tSetData(p, p.rect(), bytes.data(), 0, format);
        } else {
            tSetData(p, p.rect(), samples.data(), 0, format);
        }
        it = planes.emplace(kind, p).first;
    }
    return it->second;
}

// The samples as the file holds them (16-bit high byte first).
std::vector<std::uint8_t> pdfFileSamples(int kind)
{
    const PdfKind& k = kPdfKinds[kind];
    const PixelPlane& p = pdfPlane(kind);
    std::vector<std::uint8_t> out(pdfRawBytes(k));
    tGetData(p, p.rect(), out.data(), 0, PixelFormat(k.set, k.type));
    // Takes for granted a host that stores the low byte first: 0x1234 lies as 34 12 and becomes 12
    // 34.
    if (k.bytesPerSample == 2)
        for (std::size_t i = 0; i + 1 < out.size(); i += 2)
            std::swap(out[i], out[i + 1]);
    return out;
}

// To be called after the timed loop, when the iteration count is final. The file size is in units
// of 1,000,000 bytes.
void pdfCount(benchmark::State& state, double fileBytes)
{
    const PdfKind& k = kPdfKinds[state.range(0)];
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pdfRawBytes(k)));
    state.SetLabel(k.label);
    state.counters["file_MB"] = fileBytes / 1e6;
}

void BM_PdfMemcpy(benchmark::State& state)
{
    state.SetLabel(kPdfKinds[state.range(0)].label);
    Orvik::Bench::memcpyBaseline(state, pdfRawBytes(kPdfKinds[state.range(0)]));
}

void pdfEnsureApp()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does. An
    // application that already exists is used as it is.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

void BM_PdfSaveOurs(benchmark::State& state)
{
    pdfEnsureApp();
    const int kind = int(state.range(0));
    const PixelPlane& plane = pdfPlane(kind);
    qint64 size = 0;
    // Options and sink are new in each iteration, so the sink's position is the size of one file.
    // Making the options is part of the measured time.
    for (auto _ : state) {
        FileFormatPDF format;
        SaveOptionsRef options =
            format.CreateSaveOptions(2, kPdfKinds[kind].type, plane.size(), 0, 0, QString());
        FileSaveOptionsBase* request = options.data();
        request->m_Plane = plane;
        CountingSink sink;
        request->m_pDevice = &sink;
        if (!format.Save(request, nullptr))
            state.SkipWithError("save failed");
        size = sink.pos();
    }
    pdfCount(state, double(size));
}

void BM_PdfZlibCompress2(benchmark::State& state)
{
    const std::vector<std::uint8_t> samples = pdfFileSamples(int(state.range(0)));
    // compressBound is the worst case for this input length, so compress2 cannot run out of room.
    std::vector<std::uint8_t> out(compressBound(uLong(samples.size())));
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 reads this as the capacity and overwrites it with the compressed length, so it
        // has to be set again before each call.
        size = uLongf(out.size());
        if (compress2(out.data(), &size, samples.data(), uLong(samples.size()), 6) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(out.data());
    }
    pdfCount(state, double(size));
}

// The closure is the size counter of BM_PdfSaveCairo; the success status tells cairo to go on
// writing.
cairo_status_t pdfCairoSink(void* closure, const unsigned char*, unsigned int length)
{
    *static_cast<std::uint64_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo holds 8-bit RGB only (as 32-bit pixels): the rgb8 case.
void BM_PdfSaveCairo(benchmark::State& state)
{
    const std::vector<std::uint8_t> rgb = pdfFileSamples(0);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kPdfWidth);
    std::vector<std::uint8_t> pixels(std::size_t(stride) * kPdfHeight);
    for (int y = 0; y < kPdfHeight; ++y)
        for (int x = 0; x < kPdfWidth; ++x) {
            const std::uint8_t* s = &rgb[(std::size_t(y) * kPdfWidth + std::size_t(x)) * 3];
            // A pixel is a native 32-bit word with red above green above blue: 10, 20, 30 becomes
            // 0xFF0A141E.
            auto* d = reinterpret_cast<std::uint32_t*>(&pixels[std::size_t(y) * std::size_t(stride)]) + x;
            *d = 0xFF000000u | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2];
        }
    // The surface borrows the pixel vector without copying it, so the vector must outlive the
    // surface.
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, kPdfWidth, kPdfHeight, stride);
    std::uint64_t size = 0;
    for (auto _ : state) {
        size = 0;
        cairo_surface_t* pdf =
            cairo_pdf_surface_create_for_stream(pdfCairoSink, &size, kPdfWidth, kPdfHeight);
        cairo_t* cr = cairo_create(pdf);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Finishing writes out what cairo still holds, so it must come before both the status
        // check and the use of the size.
        cairo_surface_finish(pdf);
        if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS)
            state.SkipWithError("cairo failed");
        cairo_surface_destroy(pdf);
    }
    cairo_surface_destroy(image);
    pdfCount(state, double(size));
}

} // namespace

BENCHMARK(BM_PdfMemcpy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfSaveOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PdfZlibCompress2)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
// The argument is needed although the body is fixed to rgb8, because pdfCount reads it.
BENCHMARK(BM_PdfSaveCairo)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
