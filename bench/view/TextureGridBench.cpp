// What the views pay to show a pyramid: display conversion of 128-pixel
// tiles (pixels per second, beside a memcpy of the tile's texel bytes) and
// the first frame of a 3840x2160 view of a 24 MP pyramid at zoom 1, with
// and without a display transform, beside a memcpy of the frame's bytes.
// The 8-bit direct path's texel gather is also timed alone.
#include "color/ProfileManager.h"
#include "processing/simd/CpuLevel.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/MemcpyBaseline.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/TexelGather.h"
#include "view/TextureGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

constexpr int kTile = cTextureGrid::kTileSize;
// With 128-pixel tiles this is 16384 pixels, or 65536 bytes at four bytes a texel.
constexpr std::size_t kTilePixels = std::size_t(kTile) * kTile;

CMM::cProfile::ptr_t adobeRgb()
{
    // Loaded on the first call and shared afterwards, so reading the file stays out of the timed
    // loops.
    static CMM::cProfile::ptr_t p = [] {
        CMM::cProfile::ptr_t q(new CMM::cProfile);
        q.data()->loadFromFile(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
        return q;
    }();
    return p;
}

CMM::cProfile::ptr_t screen()
{
    return cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*sRGB"));
}

// A photograph-like plane: smooth gradients with noise, no uniform tiles.
PixelPlane photo(const std::vector<int>& ids, int type, ISize size, const CMM::cProfile::ptr_t& profile)
{
    const PixelFormat f(ids, type);
    // Without a profile the plane gets an empty ProfileRef.
    PixelPlane plane(f, size, profile ? CMM::toProfileRef(profile) : ProfileRef());
    const PixelFormat bytes(ids, kTypeUInt8);
    std::vector<std::uint8_t> row(std::size_t(size.width) * ids.size());
    std::minstd_rand rng(5);
    for (int y = 0; y < size.height; y += 64) {
        // The last band may be shorter: 4000 rows make 62 full bands and one of 32.
        const int h = std::min(64, size.height - y);
        std::vector<std::uint8_t> band(row.size() * std::size_t(h));
        // The gradient along x is steeper for each further channel, so the channels differ, and
        // the cast to 8 bits wraps it at 256. In row 0 at x = 160, channel index 1 gets 320 / 16 =
        // 20 plus noise of 0 to 15.
        for (int yy = 0; yy < h; ++yy)
            for (int x = 0; x < size.width; ++x)
                for (std::size_t c = 0; c < ids.size(); ++c)
                    band[(std::size_t(yy) * size.width + x) * ids.size() + c] =
                        ids[c] == kChAlpha ? 255
                                           : std::uint8_t((x * (c + 1) + (y + yy) * 3) / 16 + (rng() & 15));
        PixelPlane tmp(bytes, ISize{size.width, h});
        tSetData(tmp, tmp.rect(), band.data(), 0, bytes);
        // Element types convert in the plane copy.
        for (std::size_t c = 0; c < ids.size(); ++c)
            plane.getWritableChannel(ids[c])->copyRect(*tmp.getChannel(ids[c]), tmp.rect(), IPoint{0, y});
    }
    return plane;
}

// sse2Only keeps the texel gather on its SSE2 form where the processor has AVX2.
void tileConversion(benchmark::State& state, std::vector<int> ids, int type, bool transform, bool sse2Only = false)
{
    // The override outlasts this function unless it is reset, so the destructor puts -1 back on
    // every way out, including the early return below. Otherwise the benchmarks that run later
    // would inherit the SSE2 setting.
    struct Avx2Gate {
        explicit Avx2Gate(bool off) { DataStorage::Simd::setAvx2Override(off ? 0 : -1); }
        ~Avx2Gate() { DataStorage::Simd::setAvx2Override(-1); }
    } gate(sse2Only);
    DataPyramid pyramid(photo(ids, type, ISize{512, 512}, transform ? adobeRgb() : CMM::cProfile::ptr_t()));
    cTextureGrid::sCacheEntry e(&pyramid);
    e.Setup(0, 0x1C, transform ? screen() : CMM::cProfile::ptr_t());
    // The entry must have a processing object exactly when a transform was asked for. If not, the
    // case is skipped, since its time would be reported under the name of the other path.
    if (bool(e.processing) != transform) {
        state.SkipWithError("unexpected conversion path");
        return;
    }
    std::vector<std::uint8_t> texels(kTilePixels * 4);
    // Four neighbouring texture tiles in the top left 256x256 pixels. The loop takes them in turn
    // through i & 3, so consecutive iterations read different source pixels.
    const IRect tiles[4] = {{0, 0, 128, 128}, {128, 0, 256, 128}, {0, 128, 128, 256}, {128, 128, 256, 256}};
    std::size_t i = 0;
    for (auto _ : state) {
        const IRect& r = tiles[i++ & 3];
        // Every upload converts afresh, as after an edit of the tile.
        if (transform)
            e.convertedPlanes.addDirtyRect(r, e.convertedPlanes.level(0).plane.getChannels());
        e.Convert(0, r, texels.data(), kTile * 4);
        // Nothing reads the texels afterwards; these two calls keep the compiler from dropping the
        // writes.
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kTilePixels));
}

// The texel gather alone over the tiles tileConversion reads, their pins
// held throughout, or taken and dropped per texture tile as the direct
// path does: what is left of a conversion is its bookkeeping.
void texelGather(benchmark::State& state, bool sse2, bool pinEach)
{
    // Checked before anything is built, because calling the AVX2 gather on a processor without it
    // would execute unsupported instructions.
    if (!sse2 && !DataStorage::Simd::avx2Available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    const std::vector<int> ids = {kChRed, kChGreen, kChBlue, kChAlpha};
    DataPyramid pyramid(photo(ids, kTypeUInt8, ISize{512, 512}, CMM::cProfile::ptr_t()));
    const DataPyramid::Level& level = pyramid.level(0);
    const DataChannel* ch[4];
    for (int k = 0; k < 4; ++k)
        ch[k] = level.channelForRead(level.rect(), ids[std::size_t(k)]);
    const int perChannel = ch[0]->tileCount();
    // Pins are stored channel after channel, so tile n of channel k is at k * perChannel + n. With
    // 64 tiles per channel, tile 9 of channel 2 is at 137. They live until the function returns,
    // which keeps the data pointers taken in the loop usable.
    std::vector<DataChannel::TileReadOnly> held;
    for (int k = 0; k < 4; ++k)
        for (int n = 0; n < perChannel; ++n)
            held.emplace_back(ch[k], n);
    const auto gather = sse2 ? gatherTexelRowsSse2 : gatherTexelRowsAvx2;
    std::vector<std::uint8_t> texels(kTilePixels * 4);
    const IRect tiles[4] = {{0, 0, 128, 128}, {128, 0, 256, 128}, {0, 128, 128, 256}, {128, 128, 256, 256}};
    std::size_t i = 0;
    for (auto _ : state) {
        const IRect& r = tiles[i++ & 3];
        // Storage tiles are 64 pixels wide, half a texture tile, so each texture tile covers 2x2
        // of them. For the rectangle starting at 128, 0 the first is column 2, row 0.
        const int n0 = ch[0]->tileNumber(r.left >> 6, r.top >> 6);
        // Declared inside the loop so that pins taken here are dropped again within the same
        // iteration and both costs are timed. The gather reads through held in either case, so
        // pinEach changes only this bookkeeping.
        DataChannel::TileReadOnly pins[4][4];
        if (pinEach)
            for (int k = 0; k < 4; ++k)
                DataChannel::TileReadOnly::attachBlock(pins[k], ch[k], n0, 2, 2);
        // Bit 0 of t is the column and bit 1 the row within the 2x2 block, so t = 3 is the tile
        // one row down and one to the right, n0 + tilesX + 1.
        for (int t = 0; t < 4; ++t) {
            const int n = n0 + (t >> 1) * ch[0]->tilesX() + (t & 1);
            const std::uint8_t* src[4];
            for (int k = 0; k < 4; ++k)
                src[k] = held[std::size_t(k * perChannel + n)].data();
            // The destination moves 64 texel rows down for the lower tiles and 256 bytes, which is
            // 64 texels, right for the right-hand ones. For t = 3 that is 64 * 512 + 256 = 33024
            // bytes into the texture tile.
            gather(texels.data() + (t >> 1) * 64 * kTile * 4 + (t & 1) * 256, kTile * 4, src, 64);
        }
        benchmark::DoNotOptimize(texels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kTilePixels));
}
BENCHMARK_CAPTURE(texelGather, avx2, false, false);
BENCHMARK_CAPTURE(texelGather, sse2, true, false);
BENCHMARK_CAPTURE(texelGather, avx2_pins, false, true);
BENCHMARK_CAPTURE(texelGather, sse2_pins, true, true);

// Copies as many bytes as one converted tile writes and counts the same pixels, so its items per
// second compare directly with those of tileConversion and texelGather.
void BM_TileMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, kTilePixels * 4);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kTilePixels));
}
BENCHMARK(BM_TileMemcpy);

const std::vector<int> kRgba = {kChRed, kChGreen, kChBlue, kChAlpha};
const std::vector<int> kRgb = {kChRed, kChGreen, kChBlue};

BENCHMARK_CAPTURE(tileConversion, rgba8_direct, kRgba, kTypeUInt8, false);
BENCHMARK_CAPTURE(tileConversion, rgba8_direct_sse2, kRgba, kTypeUInt8, false, true);
BENCHMARK_CAPTURE(tileConversion, rgba16_direct, kRgba, kTypeUInt16, false);
BENCHMARK_CAPTURE(tileConversion, rgbaFloat_direct, kRgba, kTypeFloat, false);
BENCHMARK_CAPTURE(tileConversion, rgb8_transform, kRgb, kTypeUInt8, true);
BENCHMARK_CAPTURE(tileConversion, rgb16_transform, kRgb, kTypeUInt16, true);
BENCHMARK_CAPTURE(tileConversion, rgbFloat_transform, kRgb, kTypeFloat, true);
BENCHMARK_CAPTURE(tileConversion, rgba8_transform, kRgba, kTypeUInt8, true);

// ---- frames

constexpr int kViewW = 3840, kViewH = 2160;
const ISize kImage{6000, 4000}; // 24 MP

// Holds an acquired device for the length of one benchmark. The widget can be as small as 64x64
// because the frame benchmarks only update a grid and never draw; the size of the view enters
// through the tile range they pass. The constructor clears the remembered caps and shuts D3D down
// before it sets the adapter configuration and acquires. The destructor releases the resources
// first, while the device is still held.
struct Device {
    std::unique_ptr<GPUWidget> widget;
    Device()
    {
        GPUCaps::ForgetAll();
        D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        widget = std::make_unique<GPUWidget>();
        widget->resize(64, 64);
        widget->show();
        widget->AcquireDevice();
    }
    ~Device()
    {
        widget->Context()->ReleaseResources(false);
        widget->ReleaseDevice();
    }
};

// Keeps one pyramid with a profile and one without, each built when first asked for. Building 24
// MP is slow, so the frame benchmarks share them and fetch them before their timed loops.
DataPyramid& framePyramid(bool transform)
{
    static std::unique_ptr<DataPyramid> plain, managed;
    auto& p = transform ? managed : plain;
    if (!p)
        p = std::make_unique<DataPyramid>(
            photo(kRgba, kTypeUInt8, kImage, transform ? adobeRgb() : CMM::cProfile::ptr_t()));
    return *p;
}

// The visible range in tile units, rounded up so that partly visible tiles count. 3840 / 128 is
// exactly 30 columns and 2160 / 128 = 16.875 becomes 17 rows, 510 tiles in all.
const IRect kVisible(0, 0, (kViewW + kTile - 1) / kTile, (kViewH + kTile - 1) / kTile);

void firstFrame(benchmark::State& state, bool transform)
{
    Device d;
    DataPyramid& pyramid = framePyramid(transform);
    const CMM::cProfile::ptr_t monitor = transform ? screen() : CMM::cProfile::ptr_t();
    for (auto _ : state) {
        // A new grid and a new display record: nothing converted or uploaded yet.
        cTextureGrid g;
        // Attaching is part of the measured time, as are the construction and destruction of the
        // grid.
        g.Attach(&pyramid, 0x1C, monitor);
        const int left = g.Update(kVisible, 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
        benchmark::DoNotOptimize(left);
    }
    state.counters["tiles"] = double(kVisible.width() * kVisible.height());
    // Counts the pixels of the view, not of the tiles: the 17 rows reach down to 2176, past the
    // view's 2160.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kViewW * kViewH);
}

// Copies whole tiles, as the grid fills them: 3840 x 2176 x 4 = 33423360 bytes, slightly more than
// the view itself.
void BM_FrameMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state,
                          std::size_t(kVisible.width() * kTile) * std::size_t(kVisible.height() * kTile) * 4);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstFrame, no_transform, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(firstFrame, display_transform, true)->Unit(benchmark::kMillisecond)->Iterations(10);

// A later frame: the view scrolled by one tile column, uploads budgeted.
void scrolledFrame(benchmark::State& state, bool transform)
{
    Device d;
    DataPyramid& pyramid = framePyramid(transform);
    const CMM::cProfile::ptr_t monitor = transform ? screen() : CMM::cProfile::ptr_t();
    // Declared after d, so the grid is destroyed before the device is released.
    cTextureGrid g;
    g.Attach(&pyramid, 0x1C, monitor);
    // Updated once at the unscrolled range before timing, so the loop starts from a grid that is
    // already attached and in use.
    g.Update(kVisible, 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
    int shift = 0;
    for (auto _ : state) {
        shift ^= 1; // one column right, then back
        // The range alternates between columns 0 to 29 and 1 to 30. The right edge reaches at most
        // 31 * 128 = 3968 pixels, well inside the 6000-pixel image.
        const IRect range = kVisible.translated(shift, 0);
        int left = g.Update(range, 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
        // One call may leave tiles over, so it is repeated until none are left. An iteration
        // therefore times the whole settling after a scroll, which can take several updates.
        while (left > 0)
            left = g.Update(range, 0, DPoint{1, 1}, Detail::Matrix3x3(), 1, 1, true);
    }
    state.counters["budget"] = g.Budget();
}
BENCHMARK_CAPTURE(scrolledFrame, no_transform, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scrolledFrame, display_transform, true)->Unit(benchmark::kMillisecond);

} // namespace
