// A 6000 x 4000 RGBA 8-bit document of five raster layers (photographic
// content, one mask, one layer a copy of another) saved and loaded through
// the native format on a file, one worker and four. Beside it in the same
// run: memcpy of the layers' bytes, libpng (level 6) writing and reading
// the same layers, and zlib 6, zstd 3 and libdeflate 6 on the same tiles.
// Bytes are the distinct layers' pixel bytes; the counter "size" is the
// file (or compressed) size in MB.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/DocumentList.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include "support/MemcpyBaseline.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::DataStorage;
using Orvik::Document::FileFormat::FileFormatOrvik;

// Measures saving and loading a layered document and sets the results beside libpng and three
// general compressors. A shared Fixture makes the pixel layers once, keeps them as interleaved
// bytes for the outside libraries and also builds the document from them. The native runs go
// through a file in the fixture's temporary directory, while the PNG and tile runs stay in memory.
// Each rate is worked out from kBytes, so a run's speed can be read against the others whatever
// its output size.
constexpr int kW = 6000;
constexpr int kH = 4000;
constexpr int kDistinctLayers = 4;
constexpr std::size_t kLayerBytes = std::size_t(kW) * kH * 4;
// 6000 * 4000 * 4 is 96,000,000 bytes a layer, so four layers make 384,000,000. The fifth layer
// repeats the first and is not counted.
constexpr std::size_t kBytes = kLayerBytes * kDistinctLayers;

// Smooth light, texture and sensor noise: a photograph's statistics.
std::vector<std::uint8_t> photo(unsigned seed)
{
    std::vector<std::uint8_t> px(kLayerBytes);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The waves keep base between 30 and 190. The seed shifts the first sine as well as
            // feeding the noise, so the layers differ in their light and not just in their grain.
            const float base = 110.0f + 60.0f * std::sin(x * 0.0021f + seed) * std::cos(y * 0.0017f) +
                               20.0f * std::sin((x + y) * 0.031f);
            std::uint8_t* p = &px[(std::size_t(y) * kW + x) * 4];
            // Each colour channel sits 25 above the one before, so the third spans 80 to 240
            // before noise. The clamp must come before the cast, since converting a float outside
            // 0 to 255 to a byte is undefined.
            for (int c = 0; c < 3; ++c)
                p[c] = std::uint8_t(std::clamp(base + 25.0f * c + noise(rng), 0.0f, 255.0f));
            p[3] = 255;
        }
    return px;
}

// Owns the source pixels, the document built from them and the directory the file is written to.
// QTemporaryDir removes that directory when the static fixture is destroyed at exit.
struct Fixture {
    std::vector<std::vector<std::uint8_t>> layers;
    DocumentList list;
    PixelPlane composite;
    QTemporaryDir dir;

    Fixture()
    {
        auto* doc = new DocumentData;
        doc->SetChannels(ChannelSet(0x201C));
        doc->SetElementType(kTypeUInt8);
        doc->SetSize(kW, kH);
        const ChannelSet rgba(0x201C);
        PlanePtr first;
        for (int i = 0; i < kDistinctLayers; ++i) {
            layers.push_back(photo(unsigned(i + 1)));
            PlanePtr plane(new PixelPlane(rgba, kTypeUInt8, ISize{kW, kH}));
            tSetData(*plane.detach(), plane->rect(), layers.back().data(), kW * 4,
                     PixelFormat(rgba, kTypeUInt8));
            // Keeps the first plane beyond the loop; the fifth layer and the composite are both
            // taken from it.
            if (i == 0)
                first = plane;
            auto* layer = new RasterLayer;
            layer->SetPixels(plane);
            layer->SetBlendChannels(rgba);
            layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            // Only the second layer has a mask. The rectangle filled with 255 runs from (1500,
            // 1000) to (4500, 3000), the middle quarter of the area.
            if (i == 1) {
                ChannelPtr mask(new DataChannel(ISize{kW, kH}, kTypeUInt8));
                mask.detach()->fillRect(IRect{kW / 4, kH / 4, kW * 3 / 4, kH * 3 / 4}, "\xff");
                layer->SetMask(mask);
            }
            Layer::ptr_t p(layer);
            doc->AddLayer(p, 0, 0, 1);
        }
        // The fifth layer is a copy of the first.
        auto* copy = new RasterLayer;
        copy->SetPixels(first);
        copy->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        Layer::ptr_t p(copy);
        doc->AddLayer(p, 0, 0, 1);
        // The composite given to every save is simply the first layer's plane, so no blending of
        // the five layers happens here.
        composite = *first;
        // The raw document pointer passes to a smart pointer here, once all its layers are in
        // place, and stays in the list for the fixture's lifetime.
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Bench")});
    }

    QString path() const { return dir.filePath(QStringLiteral("bench.orvik")); }

    // Writes the whole document to path() and returns the file's size, or -1 when Save reports
    // failure. Truncate makes each save replace the file of the one before.
    qint64 save(int threads)
    {
        FileFormatOrvik format;
        format.m_SaveThreads = threads;
        QFile file(path());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        auto request = format.CreateSaveOptions(2, -1, ISize{kW, kH}, 0x7FFFFFFF, 0, QStringLiteral("Bench"));
        // The options must be written to below, hence the cast. The request owns them and stays in
        // scope until after Save; file is declared earlier, so it outlives the options that point
        // to it.
        auto* r = const_cast<FileFormat::FileSaveOptionsBase*>(request.data());
        format.PrepareSaveFromDocument(r, list, composite);
        r->m_pDevice = &file;
        if (!format.Save(r, nullptr))
            return -1;
        return file.size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Memcpy_Layers(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kBytes);
}
BENCHMARK(BM_Memcpy_Layers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NativeSave(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 size = 0;
    // The argument is the worker count, 1 or 4. Only the last iteration's size is kept for the
    // counter.
    for (auto _ : state)
        size = f.save(int(state.range(0)));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
    state.counters["sizeMB"] = double(size) / 1e6;
}
BENCHMARK(BM_NativeSave)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_NativeLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    // Writes the file before timing starts, so this benchmark also works when it is run alone and
    // no save benchmark has left a file behind.
    f.save(0);
    for (auto _ : state) {
        FileFormatOrvik format;
        QFile file(f.path());
        file.open(QIODevice::ReadOnly);
        // Declared inside the loop, so each load fills an empty list, and releasing the loaded
        // document is part of the measured time.
        DocumentList loaded;
        if (!format.LoadData(&file, &loaded, nullptr))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_NativeLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// ---- libpng, level 6, the same layers as RGBA images in memory ----

struct PngBuffer {
    std::vector<unsigned char> bytes;
    // Read position, moved by pngRead alone. Writing appends to bytes and ignores it, so it must
    // be back at 0 before each decode.
    std::size_t at = 0;
};

void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    // The io pointer is the PngBuffer that was handed to png_set_write_fn. libpng delivers its
    // output in pieces, and appending them in order builds the file.
    auto* b = static_cast<PngBuffer*>(png_get_io_ptr(png));
    b->bytes.insert(b->bytes.end(), data, data + n);
}
// A buffer in memory has nothing to flush, so libpng gets an empty function to call.
void pngFlush(png_structp) {}
void pngRead(png_structp png, png_bytep data, png_size_t n)
{
    auto* b = static_cast<PngBuffer*>(png_get_io_ptr(png));
    std::memcpy(data, b->bytes.data() + b->at, n);
    b->at += n;
}

PngBuffer encodePng(const std::vector<std::uint8_t>& px)
{
    PngBuffer out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_compression_level(png, 6);
    // libpng needs the header fields before png_write_info, then exactly kH rows, and then
    // png_write_end for the closing chunks.
    png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kH; ++y)
        png_write_row(png, const_cast<png_bytep>(px.data() + std::size_t(y) * kW * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_LibpngWrite6(benchmark::State& state)
{
    Fixture& f = fixture();
    std::size_t size = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the size of one set of four images and not a
        // sum over iterations.
        size = 0;
        for (const auto& layer : f.layers)
            size += encodePng(layer).bytes.size();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
    state.counters["sizeMB"] = double(size) / 1e6;
}
BENCHMARK(BM_LibpngWrite6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LibpngRead(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<PngBuffer> files;
    for (const auto& layer : f.layers)
        files.push_back(encodePng(layer));
    // One row buffer serves all the rows, so the decoded pixels are overwritten and no full image
    // is stored.
    std::vector<std::uint8_t> row(std::size_t(kW) * 4);
    for (auto _ : state) {
        for (PngBuffer& b : files) {
            // A read struct decodes a single image, so each pass rewinds the buffer and makes a
            // new one.
            b.at = 0;
            png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(png);
            png_set_read_fn(png, &b, pngRead);
            png_read_info(png, info);
            // The files come from encodePng as 8-bit RGBA without interlacing, so with no
            // transforms set a row is exactly kW * 4 bytes and one pass gives all the rows.
            for (int y = 0; y < kH; ++y)
                png_read_row(png, row.data(), nullptr);
            png_destroy_read_struct(&png, &info, nullptr);
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}
BENCHMARK(BM_LibpngRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// ---- the same planar 64 x 64 tiles through the general compressors ----

template <class Compress> void tilesBench(benchmark::State& state, Compress compress)
{
    Fixture& f = fixture();
    std::vector<std::uint8_t> tile(4096);
    // Twice the tile size, which leaves room for a tile that grows a little when it does not
    // compress.
    std::vector<std::uint8_t> out(8192);
    std::size_t size = 0;
    // The rounded-up division gives 94 columns and 63 rows of tiles, so four layers of four
    // channels make 94,752 calls to compress. Gathering the tile's bytes is timed along with them.
    for (auto _ : state) {
        size = 0;
        for (const auto& layer : f.layers)
            for (int ty = 0; ty < (kH + 63) / 64; ++ty)
                for (int tx = 0; tx < (kW + 63) / 64; ++tx)
                    for (int c = 0; c < 4; ++c) {
                        for (int y = 0; y < 64; ++y)
                            for (int x = 0; x < 64; ++x) {
                                // Tiles past the edge repeat the last pixel. In the last column tx
                                // is 93 and starts at 5952, so x from 48 on gives 6000 or more and
                                // is held at 5999.
                                const int px = std::min(tx * 64 + x, kW - 1);
                                const int py = std::min(ty * 64 + y, kH - 1);
                                tile[std::size_t(y) * 64 + x] = layer[(std::size_t(py) * kW + px) * 4 + c];
                            }
                        size += compress(tile, out);
                    }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
    state.counters["sizeMB"] = double(size) / 1e6;
}

void BM_Zlib6Tiles(benchmark::State& state)
{
    tilesBench(state, [](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
        // compress2 reads n as the room in out and replaces it with the compressed length. It also
        // sets up and tears down a zlib stream on every call.
        uLongf n = uLongf(out.size());
        compress2(out.data(), &n, in.data(), uLong(in.size()), 6);
        return std::size_t(n);
    });
}
BENCHMARK(BM_Zlib6Tiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Zstd3Tiles(benchmark::State& state)
{
    // One context serves all the tiles, so its creation is not timed. The lambda holds only the
    // pointer, so the context is freed after tilesBench returns.
    ZSTD_CCtx* ctx = ZSTD_createCCtx();
    tilesBench(state, [ctx](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
        return ZSTD_compressCCtx(ctx, out.data(), out.size(), in.data(), in.size(), 3);
    });
    ZSTD_freeCCtx(ctx);
}
BENCHMARK(BM_Zstd3Tiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Libdeflate6Tiles(benchmark::State& state)
{
    // The level is fixed when the compressor is made and not given per call. The output has the
    // zlib wrapper, as compress2's does.
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    tilesBench(state, [c](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
        return libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size());
    });
    libdeflate_free_compressor(c);
}
BENCHMARK(BM_Libdeflate6Tiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
