// Loading and saving a 2 MP WebP picture (lossy and lossless) on one thread,
// beside a memcpy of the decoded bytes and libwebp's WebPDecodeRGBA and
// WebPEncode (same configuration, same pixels) in the same process. Bytes
// processed are the decoded RGBA image's, counted once.

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "storage/JobsPool.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QCoreApplication>

#include <webp/decode.h>
#include <webp/encode.h>

#include <map>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

// 1600 * 1200 * 4 = 7,680,000 bytes of RGBA, the amount counted per iteration in all cases of both
// kinds.
constexpr int kWebpWidth = 1600;
constexpr int kWebpHeight = 1200;
// The benchmark argument indexes this array. The code also tests the argument against 1 for
// lossless, so the order must not change.
const char* kWebpKinds[] = {"lossy_q75", "lossless"};

// Holds the global thread count at 1 for its own lifetime and restores the old value on every way
// out of the scope. It needs a named local, as an unnamed temporary would restore the count at
// once.
struct WebpOneThread {
    WebpOneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~WebpOneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

void webpEnsureApp()
{
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static. If the executable already has an application, that one is used and none is created.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Smooth gradients, a few edges and a little noise: a photograph's kind of content.
const PixelPlane& webpPicture()
{
    static const PixelPlane plane = [] {
        PixelPlane p(ChannelSet(0x201Cu), kTypeUInt8, {kWebpWidth, kWebpHeight});
        std::vector<std::uint8_t> rgba(std::size_t(kWebpWidth) * kWebpHeight * 4);
        // The fixed seed gives the same noise, and so the same picture, in each run; compressed
        // sizes and times remain comparable.
        std::mt19937 noise{5};
        for (int y = 0; y < kWebpHeight; ++y)
            for (int x = 0; x < kWebpWidth; ++x) {
                std::uint8_t* px = &rgba[(std::size_t(y) * kWebpWidth + std::size_t(x)) * 4];
                px[0] = std::uint8_t(x * 255 / kWebpWidth + (noise() & 3));
                px[1] = std::uint8_t(y * 255 / kWebpHeight);
                // A checkerboard of 97 x 61 pixel cells: (100, 0) gives 1 + 0, odd, so 200; (100,
                // 61) gives 1 + 1, even, so 40.
                px[2] = std::uint8_t(((x / 97 + y / 61) & 1) ? 200 : 40);
                px[3] = 255;
            }
        tSetData(p, p.rect(), rgba.data(), 0, PixelFormat(ChannelSet(0x201Cu), kTypeUInt8));
        return p;
    }();
    return plane;
}

// Reads the pixels back out of the shared plane, so libwebp encodes exactly what the format's own
// save receives.
std::vector<std::uint8_t> webpRgba()
{
    const PixelPlane& p = webpPicture();
    std::vector<std::uint8_t> rgba(std::size_t(kWebpWidth) * kWebpHeight * 4);
    tGetData(p, p.rect(), rgba.data(), 0, PixelFormat(ChannelSet(0x201Cu), kTypeUInt8));
    return rgba;
}

// Used both for the timed save and to make the input of the load cases. Profile and Exif are
// switched off so that the result can be compared with a bare WebPEncode of the pixels.
bool webpSaveOurs(const PixelPlane& plane, bool lossless, QByteArray* out)
{
    FileFormatWebp format;
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureAlpha, 0, QStringLiteral("Bench"));
    auto* w = dynamic_cast<FileSaveOptionsWebp*>(o.data());
    w->m_Plane = plane;
    w->m_Quality = 75;
    w->m_Lossless = lossless;
    w->setUsedProfile(false);
    w->setUsedExif(false);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The buffer is a local opened for writing before the options point to it, and it must live
    // until Save has returned.
    w->m_pDevice = &buffer;
    const bool ok = format.Save(w, nullptr);
    // A null out is accepted for callers that just want the result. Otherwise it receives whatever
    // was written, even when Save failed.
    if (out)
        *out = buffer.data();
    return ok;
}

// Encodes each kind once and keeps it, so both loaders decode the same bytes. The returned
// reference survives later insertions, since std::map keeps its elements in place.
const QByteArray& webpFile(int kind)
{
    static std::map<int, QByteArray> files;
    auto it = files.find(kind);
    if (it == files.end()) {
        QByteArray f;
        webpSaveOurs(webpPicture(), kind == 1, &f);
        it = files.emplace(kind, f).first;
    }
    return it->second;
}

void webpCount(benchmark::State& state)
{
    // Called after the timing loop, when iterations() is final. The cast to 64 bits comes first so
    // that the product cannot overflow an int.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWebpWidth * kWebpHeight * 4);
    state.SetLabel(kWebpKinds[state.range(0)]);
}

void BM_WebpMemcpy(benchmark::State& state)
{
    state.SetLabel(kWebpKinds[state.range(0)]);
    Orvik::Bench::memcpyBaseline(state, std::size_t(kWebpWidth) * kWebpHeight * 4);
}

void BM_WebpLoadOurs(benchmark::State& state)
{
    webpEnsureApp();
    const WebpOneThread one;
    // Obtained after the thread limit is set but before the loop, so a first-time encode is not
    // timed.
    const QByteArray& file = webpFile(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatWebp format;
        PixelPlane plane;
        ProfileRef profile;
        if (!format.LoadPlane(&buffer, &plane, &profile, nullptr, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
    webpCount(state);
}

void BM_WebpLoadLibwebp(benchmark::State& state)
{
    const QByteArray& file = webpFile(int(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0;
        // libwebp allocates the result itself and returns null on failure; the buffer must be
        // released with WebPFree in each iteration.
        std::uint8_t* rgba =
            WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()), &w, &h);
        if (!rgba)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgba);
        WebPFree(rgba);
    }
    webpCount(state);
}

void BM_WebpSaveOurs(benchmark::State& state)
{
    webpEnsureApp();
    const WebpOneThread one;
    const PixelPlane& plane = webpPicture();
    for (auto _ : state) {
        QByteArray out;
        if (!webpSaveOurs(plane, state.range(0) == 1, &out))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(out);
    }
    webpCount(state);
}

// The same configuration as the format's: method 6, exact, no spatial noise shaping, sharpness 7.
void BM_WebpSaveLibwebp(benchmark::State& state)
{
    const std::vector<std::uint8_t> rgba = webpRgba();
    const bool lossless = state.range(0) == 1;
    for (auto _ : state) {
        WebPConfig config;
        // Fills in the defaults, so it has to run before the fields below are set or it would
        // overwrite them.
        WebPConfigInit(&config);
        config.lossless = lossless;
        // In lossless mode quality sets the compression effort and not the fidelity, so 100 means
        // the hardest search and the pixels stay exact.
        config.quality = lossless ? 100.f : 75.f;
        config.method = 6;
        config.exact = 1;
        config.sns_strength = 0;
        config.filter_sharpness = 7;
        WebPPicture picture;
        WebPPictureInit(&picture);
        // Must be set before the import: otherwise the pixels would be converted to YUV at that
        // point, which loses detail the lossless case needs.
        picture.use_argb = 1;
        picture.width = kWebpWidth;
        picture.height = kWebpHeight;
        // Allocates the picture's own copy of the pixels, which WebPPictureFree releases below.
        // The stride is in bytes: 1600 * 4 = 6400.
        WebPPictureImportRGBA(&picture, rgba.data(), kWebpWidth * 4);
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        if (!WebPEncode(&config, &picture))
            state.SkipWithError("encode failed");
        // The encoded bytes belong to the writer, so they are used before WebPMemoryWriterClear
        // frees them.
        benchmark::DoNotOptimize(writer.mem);
        WebPMemoryWriterClear(&writer);
        WebPPictureFree(&picture);
    }
    webpCount(state);
}

} // namespace

// The range 0 to 1 covers the entries of kWebpKinds. The memcpy size is the same for both, so each
// kind simply gets a baseline row under its own label.
BENCHMARK(BM_WebpMemcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// A fixed iteration count replaces the library's own search for one, so both loaders do the same
// number of decodes.
BENCHMARK(BM_WebpLoadOurs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WebpLoadLibwebp)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WebpSaveOurs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WebpSaveLibwebp)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);
