// Loading and saving a 24 MP JPEG (quality 90, 4:2:0 and 4:4:4) on one
// thread, beside a memcpy of the decoded bytes and libjpeg-turbo's own
// jpeg_read_scanlines / jpeg_write_scanlines loops over a flat buffer, on
// the same files in the same process. The preview paths (EXIF thumbnail,
// 1/8 decode) are reported beside them. Bytes processed are the decoded
// image's (width x height x 3), counted once.

#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include <jpeglib.h>

using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kDecoded = std::size_t(kWidth) * kHeight * 3;

struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

// Smooth gradients with fine noise, as a photograph's detail.
const std::vector<std::uint8_t>& pixels()
{
    static const std::vector<std::uint8_t> px = [] {
        std::vector<std::uint8_t> v(kDecoded);
        std::mt19937 noise{5};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = &v[(std::size_t(y) * kWidth + std::size_t(x)) * 3];
                const int n = int(noise() & 15u);
                p[0] = std::uint8_t((x * 255 / kWidth + n) & 0xFF);
                p[1] = std::uint8_t((y * 255 / kHeight + n) & 0xFF);
                p[2] = std::uint8_t(((x + y) / 47 * 9 + n) & 0xFF);
            }
        return v;
    }();
    return px;
}

const PixelPlane& plane()
{
    static const PixelPlane p = [] {
        PixelPlane out(ChannelSet(0x1C), kTypeUInt8, {kWidth, kHeight});
        tSetData(out, out.rect(), pixels().data(), unsigned(kWidth * 3), PixelFormat(ChannelSet(0x1C), kTypeUInt8));
        return out;
    }();
    return p;
}

// libjpeg's own writer: quality 90, baseline, optimised tables, the
// Adobe marker, 4:2:0 or 4:4:4.
QByteArray libjpegEncode(bool subsample)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    info.write_Adobe_marker = TRUE;
    jpeg_set_quality(&info, 90, TRUE);
    if (!subsample)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    const std::vector<std::uint8_t>& px = pixels();
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(px.data()) + std::size_t(info.next_scanline) * kWidth * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), int(size));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

QByteArray saveOurs(const MetaData::ptr_t& meta)
{
    FileFormatJpeg format;
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, plane().size(), FeatureProfile | FeatureExif, 0,
                                                "JpegBench");
    auto* jpeg = static_cast<FileSaveOptionsJpeg*>(o.data());
    jpeg->m_Plane = plane();
    jpeg->m_Quality = 90;
    jpeg->m_MetaData = meta;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    jpeg->m_pDevice = &out;
    if (!format.Save(jpeg, nullptr))
        return QByteArray();
    return out.data();
}

// 0: 4:2:0, 1: 4:4:4, 2: 4:4:4 with an EXIF thumbnail (our own file).
const QByteArray& fileFor(int kind)
{
    static std::map<int, QByteArray> files;
    auto it = files.find(kind);
    if (it == files.end())
        it = files.emplace(kind, kind == 2 ? saveOurs(MetaData::ptr_t(new MetaData)) : libjpegEncode(kind == 0))
                 .first;
    return it->second;
}

const char* kKinds[] = {"420", "444", "444_exif"};

void BM_JpegMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kDecoded);
}

bool loadOurs(const QByteArray& file)
{
    QBuffer in;
    in.setData(file);
    PixelPlane p;
    ProfileRef profile;
    const bool ok = FileFormatJpeg().LoadPlane(&in, &p, &profile, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(p);
    return ok;
}

// range(1) 0: after one untimed load, so the tiles come from the memory
// the last plane gave back, as the libjpeg loop reuses its buffer; 1: the
// process's first load alone, its tiles fresh from the system, as
// libjpeg's new-buffer figure.
void BM_JpegLoadOurs(benchmark::State& state)
{
    OneThread one;
    const int kind = int(state.range(0));
    const bool first = state.range(1) != 0;
    const QByteArray& file = fileFor(kind);
    if (!first && !loadOurs(file))
        state.SkipWithError("load failed");
    for (auto _ : state)
        if (!loadOurs(file))
            state.SkipWithError("load failed");
    state.SetLabel(first ? (kind == 0 ? "420_first_load" : "444_first_load") : kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

// range(1) 1: a new buffer for every load, as a load makes a new plane
// (its first touch of fresh memory is part of the cost).
void BM_JpegLoadLibjpeg(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool fresh = state.range(1) != 0;
    const QByteArray& file = fileFor(kind);
    std::vector<JSAMPLE> flat(fresh ? 0 : kDecoded);
    for (auto _ : state) {
        if (fresh)
            flat = std::vector<JSAMPLE>(kDecoded);
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = flat.data() + std::size_t(info.output_scanline) * info.output_width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(flat.data());
    }
    state.SetLabel(fresh ? (kind == 0 ? "420_new_buffer" : "444_new_buffer") : kKinds[kind]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

// The previews a dialog asks for: 256 pixels from the EXIF thumbnail
// (kind 2) or from a 1/8 decode (kinds 0 and 1).
void BM_JpegPreviewOurs(benchmark::State& state)
{
    OneThread one;
    const int kind = int(state.range(0));
    const QByteArray& file = fileFor(kind);
    for (auto _ : state) {
        QBuffer in;
        in.setData(file);
        QImage image;
        if (!FileFormatJpeg().LoadThumbnail(&in, &image, 256, nullptr))
            state.SkipWithError("thumbnail failed");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kind == 2 ? "exif_thumbnail" : "eighth");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

void BM_JpegSaveOurs(benchmark::State& state)
{
    OneThread one;
    plane();
    for (auto _ : state)
        benchmark::DoNotOptimize(saveOurs({}).size());
    state.SetLabel("444");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

void BM_JpegSaveLibjpeg(benchmark::State& state)
{
    pixels();
    for (auto _ : state)
        benchmark::DoNotOptimize(libjpegEncode(false).size());
    state.SetLabel("444");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

} // namespace

BENCHMARK(BM_JpegMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadOurs)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(5);
// Run alone (one process each) for the first-load figure.
BENCHMARK(BM_JpegLoadOurs)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JpegLoadLibjpeg)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_JpegPreviewOurs)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegSaveOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegSaveLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
