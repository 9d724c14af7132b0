// The software device's hot paths, each beside a memcpy of the same bytes:
// clears and 1:1 opaque tiles in bytes per second, blended tiles in pixels
// per second (beside pixman's OVER), and whole 1920×1080 frames of
// 128-texel tiles at three zooms.
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuPixel.h"
#include "support/MemcpyBaseline.h"

#include <benchmark/benchmark.h>
#ifdef ORVIK_BENCH_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Orvik::Platform::Gpu;

namespace {

constexpr int kW = 1920, kH = 1080, kTile = 128;
constexpr std::size_t kFrameBytes = std::size_t(kW) * kH * 4;

// Each benchmark makes its own fixture, so render states it changes end with it. The constructor
// leaves a scene open with the plain tile on stage 0, ready for frame().
struct Bench {
    System* sys = nullptr;
    Device* dev = nullptr;
    VertexBuffer* vb = nullptr;
    Texture* tile = nullptr;
    Texture* pattern = nullptr;

    Bench()
    {
        System::config() = AdapterConfig::capable();
        sys = System::create();
        PresentParameters pp;
        pp.backBufferWidth = kW;
        pp.backBufferHeight = kH;
        pp.backBufferFormat = Fmt::X8R8G8B8;
        pp.windowed = true;
        sys->createDevice(0, Misc::DevTypeHal, nullptr, 0, &pp, &dev);
        // Maps pixel coordinates to clip space with y pointing down: x 0 and 1920 become -1 and 1,
        // y 0 and 1080 become 1 and -1.
        Matrix p = Matrix::identity();
        p.m[0][0] = 2.0f / kW;
        p.m[1][1] = -2.0f / kH;
        p.m[3][0] = -1.0f;
        p.m[3][1] = 1.0f;
        dev->setTransform(Xform::Projection, p);
        dev->setRenderState(RS::ZEnable, 0);
        // Room for 4096 vertices of 32 bytes (three position floats, a colour, two texture
        // coordinate pairs); frame() uses just the first four.
        dev->createVertexBuffer(4096 * 32, Usage::Dynamic, Misc::VertexFormat, Pool::Default, &vb);
        dev->setStreamSource(0, vb, 0, 32);
        dev->setFvf(Misc::VertexFormat);
        // Red is 2x, green x + y and blue 2y, at most 254 for a 128-texel tile, so no channel
        // carries into the next. Texel (10, 20) is 0x80141E28.
        tile = texture(kTile, [](int x, int y) { return 0x80000000u | std::uint32_t(x * 0x020100 + y * 0x0102); });
        // Bit 3 of x ^ y makes 8-texel squares: (0, 0) is grey, (8, 0) white and (8, 8) grey
        // again.
        pattern = texture(256, [](int x, int y) { return ((x ^ y) & 8) ? 0xFFFFFFFFu : 0xFFCCCCCCu; });
        for (int s = 0; s < 2; ++s)
            for (int a : {Samp::MinFilter, Samp::MagFilter})
                dev->setSamplerState(s, a, TexF::Point);
        // Only stage 1 clamps. Stage 0 keeps its default addressing, as the pattern's coordinates
        // run past 1, to 7.5 at the frame's right edge.
        dev->setSamplerState(1, Samp::AddressU, TAddress::Clamp);
        dev->setSamplerState(1, Samp::AddressV, TAddress::Clamp);
        stage(0, TOp::SelectArg1, TA::Texture, TOp::SelectArg1, TA::Texture);
        dev->setTexture(0, tile);
        dev->beginScene();
    }
    // Children are released before the device, and the device before the system that made it.
    ~Bench()
    {
        dev->endScene();
        tile->release();
        pattern->release();
        vb->release();
        dev->release();
        sys->release();
    }
    // Makes a square one-level texture whose texel (x, y) is the ARGB value f(x, y). The caller
    // releases it.
    template <class F> Texture* texture(int size, F f)
    {
        Texture* t = nullptr;
        dev->createTexture(std::uint32_t(size), std::uint32_t(size), 1, 0, Fmt::A8R8G8B8, Pool::Managed, &t);
        int pitch = 0;
        void* bits = nullptr;
        t->lockRect(0, &pitch, &bits, nullptr, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint32_t v = f(x, y);
                // Rows are found through the pitch, which may be larger than size * 4.
                std::memcpy(static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, &v, 4);
            }
        t->unlockRect(0);
        return t;
    }
    // The second alpha argument is not set, so pass an alpha operation that reads only the first,
    // as the callers do with SelectArg1.
    void stage(int s, std::uint32_t cop, std::uint32_t carg, std::uint32_t aop, std::uint32_t aarg)
    {
        dev->setTextureStageState(s, TSS::ColorOp, cop);
        dev->setTextureStageState(s, TSS::ColorArg1, carg);
        dev->setTextureStageState(s, TSS::ColorArg2, TA::Current);
        dev->setTextureStageState(s, TSS::AlphaOp, aop);
        dev->setTextureStageState(s, TSS::AlphaArg1, aarg);
    }
    // Covers the frame with tiles of kTile texels shown at `zoom`, the way
    // the views do: corners offset by half a pixel, a tiny texel bias.
    void frame(double zoom, bool overPattern)
    {
        // A tile's side on screen: 128 pixels at zoom 1, 93.44 at 0.73 and 320 at 2.5, which makes
        // 135, 252 and 24 draws a frame.
        const double step = kTile * zoom;
        const float b = -0.0005f / kTile;
        std::vector<Vertex> v;
        for (double ty = 0; ty < kH; ty += step)
            for (double tx = 0; tx < kW; tx += step) {
                // A tile's right edge is computed from the same tx + step that becomes the next
                // tile's tx, so neighbours share exact edges even at fractional steps.
                const float l = float(tx - 0.5), t = float(ty - 0.5), r = float(tx + step - 0.5),
                            bt = float(ty + step - 0.5);
                // Pattern coordinates follow screen pixels, not zoom, so its squares stay 8 pixels
                // wide at every zoom.
                const float pl = float(tx / 256), pr = float((tx + step) / 256), pt = float(ty / 256),
                            pb = float((ty + step) / 256);
                // Over the pattern, the first coordinate pair addresses the pattern and the second
                // the tile; otherwise both address the tile. Corners go top left, top right,
                // bottom left, bottom right, as a two-triangle strip needs.
                if (overPattern)
                    v = {{l, t, 0, ~0u, pl, pt, b, b},
                         {r, t, 0, ~0u, pr, pt, 1 + b, b},
                         {l, bt, 0, ~0u, pl, pb, b, 1 + b},
                         {r, bt, 0, ~0u, pr, pb, 1 + b, 1 + b}};
                else
                    v = {{l, t, 0, ~0u, b, b, b, b},
                         {r, t, 0, ~0u, 1 + b, b, 1 + b, b},
                         {l, bt, 0, ~0u, b, 1 + b, b, 1 + b},
                         {r, bt, 0, ~0u, 1 + b, 1 + b, 1 + b, 1 + b}};
                void* bits = nullptr;
                // The same 128 bytes are rewritten for every tile, so each tile must be drawn
                // before the next lock. Locking and the draw call are therefore part of the
                // measured time.
                vb->lock(0, 128, &bits, Lock::Discard);
                std::memcpy(bits, v.data(), 128);
                vb->unlock();
                dev->drawPrimitive(Prim::TriangleStrip, 0, 2);
            }
    }
};

void BM_MemcpyFrame(benchmark::State& state)
{
    // Qualified in full because plain Bench names the fixture struct here.
    Orvik::Bench::memcpyBaseline(state, kFrameBytes);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// Clears write the frame once: counted as the bytes written.
void BM_Clear(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        b.dev->clear(0, nullptr, ClearFlag::Target, 0xFF336699u, 1.0f, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

// 1:1 point-sampled opaque tiles: each texel read and each pixel written.
void BM_OpaqueTiles1to1(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        b.frame(1.0, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kFrameBytes));
}
BENCHMARK(BM_OpaqueTiles1to1)->Unit(benchmark::kMillisecond);

// Shared by the default and SSE2 runs, so that they differ only in the row code. The tile's alpha
// of 0x80 weighs source and frame almost equally: 20 over 200 gives about 110.
void blendedTiles(benchmark::State& state)
{
    Bench b;
    b.dev->setRenderState(RS::AlphaBlendEnable, 1);
    b.dev->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
    b.dev->setRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    for (auto _ : state) {
        b.frame(1.0, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kW * kH);
    // Three frames of bytes: texels read, destination read and destination written.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * kFrameBytes));
}
void BM_BlendedTiles1to1(benchmark::State& state)
{
    blendedTiles(state);
}
BENCHMARK(BM_BlendedTiles1to1)->Unit(benchmark::kMillisecond);

// The same with the rows on their SSE2 form, beside the AVX2 one.
void BM_BlendedTiles1to1Sse2(benchmark::State& state)
{
    Orvik::Platform::Gpu::Pixel::setAvx2Rows(0);
    blendedTiles(state);
    // The setting is global, not part of the fixture, so it is put back or later benchmarks would
    // keep the forced form.
    Orvik::Platform::Gpu::Pixel::setAvx2Rows(-1);
}
BENCHMARK(BM_BlendedTiles1to1Sse2)->Unit(benchmark::kMillisecond);

#ifdef ORVIK_BENCH_PIXMAN
// The peer of the blended tiles: pixman's OVER of the same 128² tile
// (premultiplied, alpha 0x80) onto the frame, tile by tile, the same pixels.
void BM_PixmanOverTiles(benchmark::State& state)
{
    std::vector<std::uint32_t> frame(std::size_t(kW) * kH, 0xFF336699u), tile(std::size_t(kTile) * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const std::uint32_t c = std::uint32_t(x * 0x020100 + y * 0x0102);
            std::uint32_t v = 0x80000000u;
            // Premultiplies each colour byte by 128/255: 20 becomes (2560 + 127) / 255 = 10 and
            // 254 becomes 127, so no colour exceeds the alpha, as OVER on premultiplied pixels
            // expects.
            for (int sh = 0; sh < 24; sh += 8)
                v |= ((((c >> sh) & 0xFFu) * 0x80u + 127u) / 255u) << sh;
            tile[std::size_t(y) * kTile + x] = v;
        }
    // Both images use the vectors' memory directly, so the vectors must outlive them; strides are
    // in bytes.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile, kTile, tile.data(), kTile * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frame.data(), kW * 4);
    for (auto _ : state) {
        for (int ty = 0; ty < kH; ty += kTile)
            for (int tx = 0; tx < kW; tx += kTile)
                pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, tx, ty,
                                         std::min(kTile, kW - tx), std::min(kTile, kH - ty));
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kW * kH);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * kFrameBytes));
}
BENCHMARK(BM_PixmanOverTiles)->Unit(benchmark::kMillisecond);
#endif

// The image view's frame: tiles over the checkerboard pattern.
void BM_CheckerFrame(benchmark::State& state)
{
    Bench b;
    b.dev->setTexture(0, b.pattern);
    b.dev->setTexture(1, b.tile);
    // Stage 1 mixes the tile over stage 0's pattern by the tile's own alpha and keeps the
    // pattern's alpha. The mixing happens between textures, so frame buffer blending stays off.
    b.stage(1, TOp::BlendTextureAlpha, TA::Texture, TOp::SelectArg1, TA::Current);
    // The argument is a percentage, so 73 means zoom 0.73.
    const double zoom = double(state.range(0)) / 100.0;
    for (auto _ : state) {
        b.frame(zoom, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kW * kH);
    // Counted per screen pixel: one pattern texel and one tile texel read, one pixel written.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(3 * kFrameBytes));
    // to_string gives six decimals, so four characters keep two of them: 0.730000 becomes 0.73.
    state.SetLabel("zoom " + std::to_string(zoom).substr(0, 4));
}
BENCHMARK(BM_CheckerFrame)->Arg(100)->Arg(73)->Arg(250)->Unit(benchmark::kMillisecond);

} // namespace
