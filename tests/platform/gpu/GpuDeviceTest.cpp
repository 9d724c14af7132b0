#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace Orvik::Platform::Gpu;

namespace {

// A device over a w×h back buffer whose projection maps vertex x, y to pixels.
struct DeviceFixture {
    System* sys = nullptr;
    Device* dev = nullptr;
    VertexBuffer* vb = nullptr;
    int w, h;

    DeviceFixture(int width, int height, bool depth = false) : w(width), h(height)
    {
        System::config() = AdapterConfig::capable();
        sys = System::create();
        PresentParameters pp;
        pp.backBufferWidth = std::uint32_t(w);
        pp.backBufferHeight = std::uint32_t(h);
        pp.backBufferFormat = Fmt::X8R8G8B8;
        pp.windowed = true;
        pp.enableAutoDepthStencil = depth;
        pp.autoDepthStencilFormat = depth ? Fmt::D24X8 : 0;
        EXPECT_EQ(sys->createDevice(0, Misc::DevTypeHal, nullptr, 0, &pp, &dev), Res::Ok);
        Matrix p = Matrix::identity();
        p.m[0][0] = 2.0f / float(w);
        p.m[1][1] = -2.0f / float(h);
        p.m[3][0] = -1.0f;
        p.m[3][1] = 1.0f;
        dev->setTransform(Xform::Projection, p);
        dev->setRenderState(RS::ZEnable, 0);
        dev->setRenderState(RS::LastPixel, 0);
        dev->setTextureStageState(0, TSS::ColorOp, TOp::Disable);
        dev->setTextureStageState(0, TSS::AlphaOp, TOp::Disable);
        dev->createVertexBuffer(4096 * 32, Usage::Dynamic | Usage::WriteOnly, Misc::VertexFormat, Pool::Default, &vb);
        dev->setStreamSource(0, vb, 0, 32);
        dev->setFvf(Misc::VertexFormat);
        dev->clear(0, nullptr, ClearFlag::Target, 0, 1.0f, 0);
        dev->beginScene();
    }
    ~DeviceFixture()
    {
        dev->endScene();
        vb->release();
        dev->release();
        sys->release();
    }
    void draw(int type, std::vector<Vertex> v, int prims)
    {
        void* bits = nullptr;
        ASSERT_EQ(vb->lock(0, std::uint32_t(v.size() * 32), &bits, Lock::Discard), Res::Ok);
        std::memcpy(bits, v.data(), v.size() * 32);
        vb->unlock();
        ASSERT_EQ(dev->drawPrimitive(type, 0, std::uint32_t(prims)), Res::Ok);
    }
    std::uint32_t px(int x, int y) const { return dev->backBuffer().pixel(x, y); }
    Texture* argbTexture(int tw, int th, const std::function<std::uint32_t(int, int)>& f, int format = Fmt::A8R8G8B8)
    {
        Texture* t = nullptr;
        EXPECT_EQ(dev->createTexture(std::uint32_t(tw), std::uint32_t(th), 1, 0, format, Pool::Managed, &t), Res::Ok);
        int pitch = 0;
        void* bits = nullptr;
        t->lockRect(0, &pitch, &bits, nullptr, 0);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const std::uint32_t v = f(x, y);
                std::memcpy(static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, &v, 4);
            }
        t->unlockRect(0);
        return t;
    }
};

Vertex vtx(float x, float y, std::uint32_t c, float u = 0, float v = 0)
{
    return Vertex{x, y, 0.0f, c, u, v, u, v};
}

std::vector<Vertex> quad(float l, float t, float r, float b, std::uint32_t c, float u0 = 0, float v0 = 0,
                         float u1 = 1, float v1 = 1)
{
    return {vtx(l, t, c, u0, v0), vtx(r, t, c, u1, v0), vtx(l, b, c, u0, v1), vtx(r, b, c, u1, v1)};
}

} // namespace

TEST(GpuPixel, ProductsRoundToNearestAndSumsSaturate)
{
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t b = 0; b < 256; ++b)
            ASSERT_EQ(Pixel::mul255(a, b), std::uint32_t(std::floor(double(a * b) / 255.0 + 0.5))) << a << "*" << b;
    // Half of white over black is 128 (127.5 rounds up), over white stays white.
    EXPECT_EQ(Pixel::blendOver(0x80FFFFFFu, 0xFF000000u), 0xFF808080u);
    EXPECT_EQ(Pixel::blendOver(0x80FFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
    // The stage lerp rounds a1·t + a2·(255 − t) over 255 once, on every channel.
    for (std::uint32_t t = 0; t < 256; ++t)
        for (std::uint32_t x = 0; x < 256; ++x)
            for (std::uint32_t y = 0; y < 256; y += 3) {
                const auto want = std::uint32_t(std::lround((double(x) * t + double(y) * (255 - t)) / 255.0));
                ASSERT_EQ(Pixel::lerp255(x * 0x01010101u, y * 0x01010101u, t), want * 0x01010101u)
                    << x << "," << y << " by " << t;
            }
    // The row version gives the same bits, vector body and tail alike.
    std::vector<std::uint32_t> src(1027), dst(1027), want(1027);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < src.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        src[i] = seed ^ (i % 5 == 0 ? 0xFF000000u : 0u);
        seed = seed * 1103515245u + 12345u;
        dst[i] = seed | 0xFF000000u;
        want[i] = Pixel::blendOver(src[i], dst[i]);
    }
    std::vector<std::uint32_t> row = dst;
    Pixel::blendOverSpan(dst.data(), src.data(), int(dst.size()));
    EXPECT_EQ(dst, want);
    // The AVX2 row (where the processor has it) equals the SSE2 row at every
    // start and length of a step and its tail, at alphas 0, 255 and between.
    if (!Pixel::avx2Rows())
        return;
    for (std::size_t i = 0; i < src.size(); i += 7)
        src[i] &= 0x00FFFFFFu;
    for (int start : {0, 1, 3}) {
        for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 31, 1000}) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", length " << n);
            std::vector<std::uint32_t> sse = row, avx = row;
            Pixel::setAvx2Rows(0);
            Pixel::blendOverRow(sse.data() + start, src.data() + start, n);
            Pixel::setAvx2Rows(1);
            Pixel::blendOverRow(avx.data() + start, src.data() + start, n);
            Pixel::setAvx2Rows(-1);
            ASSERT_EQ(avx, sse);
        }
    }
}

TEST(GpuDevice, ResetFailsWhileDefaultPoolObjectsLiveAndFollowsTheScriptedStates)
{
    DeviceFixture f(8, 8);
    f.dev->endScene();
    Viewport inset;
    inset.x = 2;
    inset.y = 1;
    inset.width = inset.height = 4;
    ASSERT_EQ(f.dev->setViewport(inset), Res::Ok);
    f.dev->scriptCooperativeLevel({Res::DeviceLost, Res::DeviceNotReset});
    PresentParameters pp = f.dev->presentParameters();
    pp.backBufferWidth = 16;
    EXPECT_EQ(f.dev->testCooperativeLevel(), Res::DeviceLost);
    EXPECT_EQ(f.dev->reset(&pp), Res::DeviceLost);
    EXPECT_EQ(f.dev->testCooperativeLevel(), Res::DeviceNotReset);
    EXPECT_EQ(f.dev->reset(&pp), Res::InvalidCall); // the vertex buffer is still there
    f.dev->setStreamSource(0, nullptr, 0, 0);
    f.vb->release();
    EXPECT_EQ(f.dev->reset(&pp), Res::Ok);
    EXPECT_EQ(f.dev->testCooperativeLevel(), Res::Ok);
    EXPECT_EQ(f.dev->backBuffer().width(), 16);
    // The viewport is the whole new back buffer: a clear reaches both corners.
    f.dev->clear(0, nullptr, ClearFlag::Target, 0xFFFFFFFFu, 1.0f, 0);
    EXPECT_EQ(f.px(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(f.px(15, 7), 0xFFFFFFFFu);
    f.dev->createVertexBuffer(64, 0, Misc::VertexFormat, Pool::Default, &f.vb);
    f.dev->beginScene();
}

TEST(GpuDevice, TrianglesFollowTheTopLeftRuleWithCentresOnIntegers)
{
    // Two quads sharing the edge x = 1.5, drawn additively: every covered
    // pixel is hit exactly once, and -0.5 offsets cover whole pixels.
    DeviceFixture f(6, 4);
    f.dev->setRenderState(RS::AlphaBlendEnable, 1);
    f.dev->setRenderState(RS::SrcBlend, Blend::One);
    f.dev->setRenderState(RS::DestBlend, Blend::One);
    f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 1.5f, 2.5f, 0xFF101010u), 2);
    f.draw(Prim::TriangleStrip, quad(1.5f, -0.5f, 4.5f, 2.5f, 0xFF101010u), 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(f.px(x, y), (x < 5 && y < 3) ? 0xFF101010u : 0xFF000000u) << x << "," << y;
}

TEST(GpuDevice, FansAndListsCoverEveryPixelOfTheirShapeOnce)
{
    // A 7 x 5 rectangle around an inner centre, as a fan of four triangles
    // and as a list of the same triangles, drawn additively.
    const std::uint32_t c = 0xFF101010u;
    const Vertex centre = vtx(4.0f, 2.5f, c), tl = vtx(0.5f, 0.5f, c), tr = vtx(7.5f, 0.5f, c),
                 br = vtx(7.5f, 5.5f, c), bl = vtx(0.5f, 5.5f, c);
    const struct {
        int type;
        std::vector<Vertex> v;
    } cases[] = {
        {Prim::TriangleFan, {centre, tl, tr, br, bl, tl}},
        {Prim::TriangleList, {centre, tl, tr, centre, tr, br, centre, br, bl, centre, bl, tl}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        DeviceFixture f(9, 7);
        f.dev->setRenderState(RS::AlphaBlendEnable, 1);
        f.dev->setRenderState(RS::SrcBlend, Blend::One);
        f.dev->setRenderState(RS::DestBlend, Blend::One);
        f.draw(k.type, k.v, 4);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(f.px(x, y), (x >= 1 && x < 8 && y >= 1 && y < 6) ? c : 0xFF000000u) << x << "," << y;
    }
}

TEST(GpuDevice, LinesAndPointsDrawOnePixelWithoutTheLastOne)
{
    DeviceFixture f(8, 8);
    f.draw(Prim::LineStrip, {vtx(1, 1, 0xFFFF0000u), vtx(5, 1, 0xFFFF0000u), vtx(5, 4, 0xFFFF0000u)}, 2);
    f.draw(Prim::PointList, {vtx(7, 7, 0xFF00FF00u)}, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint32_t want = 0xFF000000u;
            if ((y == 1 && x >= 1 && x <= 5) || (x == 5 && y >= 1 && y < 4))
                want = 0xFFFF0000u;
            if (x == 7 && y == 7)
                want = 0xFF00FF00u;
            EXPECT_EQ(f.px(x, y), want) << x << "," << y;
        }
}

TEST(GpuDevice, StageOperationsAndArguments)
{
    struct Case {
        const char* name;
        std::uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        std::function<std::uint32_t(std::uint32_t tex, std::uint32_t diffuse, std::uint32_t factor)> expect;
    };
    const std::uint32_t factor = 0x80C04020u;
    using namespace Pixel;
    auto mod = [](std::uint32_t a, std::uint32_t b) {
        return pack(mul255(a >> 24, b >> 24), mul255(channel(a, 16), channel(b, 16)),
                    mul255(channel(a, 8), channel(b, 8)), mul255(channel(a, 0), channel(b, 0)));
    };
    const Case cases[] = {
        {"texture", TOp::SelectArg1, TA::Texture, TA::Diffuse, TOp::SelectArg1, TA::Texture, TA::Diffuse,
         [](auto t, auto, auto) { return t; }},
        {"complement", TOp::SelectArg1, TA::Texture | TA::Complement, TA::Diffuse, TOp::SelectArg1, TA::Texture,
         TA::Diffuse, [](auto t, auto, auto) { return (~t & 0x00FFFFFFu) | (t & 0xFF000000u); }},
        {"alpha as grey", TOp::SelectArg1, TA::Texture | TA::AlphaReplicate, TA::Diffuse, TOp::SelectArg1,
         TA::TFactor, TA::Diffuse, [](auto t, auto, auto f) { return (f & 0xFF000000u) | (t >> 24) * 0x010101u; }},
        {"texture x factor", TOp::Modulate, TA::Texture, TA::TFactor, TOp::Modulate, TA::Texture, TA::TFactor,
         [&](auto t, auto, auto f) { return mod(t, f); }},
        {"factor, mask alpha", TOp::SelectArg1, TA::TFactor, TA::Diffuse, TOp::Modulate,
         TA::Texture | TA::Complement, TA::TFactor,
         [&](auto t, auto, auto f) { return (f & 0x00FFFFFFu) | (mul255(255 - (t >> 24), f >> 24) << 24); }},
    };
    for (const Case& c : cases) {
        DeviceFixture f(4, 4);
        auto texel = [](int x, int y) { return std::uint32_t(0x10 + 0x30 * x) << 24 | std::uint32_t(0x203040 * (y + 1)); };
        Texture* t = f.argbTexture(4, 4, texel);
        f.dev->setTexture(0, t);
        f.dev->setRenderState(RS::TextureFactor, factor);
        f.dev->setTextureStageState(0, TSS::ColorOp, c.colorOp);
        f.dev->setTextureStageState(0, TSS::ColorArg1, c.colorArg1);
        f.dev->setTextureStageState(0, TSS::ColorArg2, c.colorArg2);
        f.dev->setTextureStageState(0, TSS::AlphaOp, c.alphaOp);
        f.dev->setTextureStageState(0, TSS::AlphaArg1, c.alphaArg1);
        f.dev->setTextureStageState(0, TSS::AlphaArg2, c.alphaArg2);
        // Blending with the result's alpha over black shows alpha too.
        f.dev->setRenderState(RS::AlphaBlendEnable, 1);
        f.dev->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
        f.dev->setRenderState(RS::DestBlend, Blend::InvSrcAlpha);
        f.dev->setFastPaths(false);
        f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFFu), 2);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(f.px(x, y), blendOver(c.expect(texel(x, y), 0xFFFFFFFFu, factor), 0xFF000000u))
                    << c.name << " " << x << "," << y;
        t->release();
    }
}

TEST(GpuDevice, BlendTextureAlphaOverTheFirstStage)
{
    DeviceFixture f(4, 1);
    Texture* pattern = f.argbTexture(4, 1, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFFC0C0C0u; });
    Texture* tile = f.argbTexture(4, 1, [](int x, int) { return std::uint32_t(x * 85) << 24 | 0x00FF0000u; });
    f.dev->setTexture(0, pattern);
    f.dev->setTexture(1, tile);
    f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
    f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
    f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
    f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
    f.dev->setTextureStageState(1, TSS::ColorOp, TOp::BlendTextureAlpha);
    f.dev->setTextureStageState(1, TSS::ColorArg1, TA::Texture);
    f.dev->setTextureStageState(1, TSS::ColorArg2, TA::Current);
    f.dev->setTextureStageState(1, TSS::AlphaOp, TOp::SelectArg1);
    f.dev->setTextureStageState(1, TSS::AlphaArg1, TA::Current);
    f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 3.5f, 0.5f, 0xFFFFFFFFu), 2);
    for (int x = 0; x < 4; ++x) {
        const std::uint32_t a = std::uint32_t(x * 85), under = x % 2 ? 255u : 0xC0u;
        const std::uint32_t r = (255u * a + under * (255u - a) + 128u), g = under * (255u - a) + 128u;
        auto rnd = [](std::uint32_t t) { return (t + (t >> 8)) >> 8; };
        EXPECT_EQ(f.px(x, 0), Pixel::pack(255, rnd(r), rnd(g), rnd(g))) << x;
    }
    pattern->release();
    tile->release();
}

TEST(GpuDevice, FastTilesEqualTheGenericPath)
{
    // Tiles of a 128-texel texture at zoom 1, 0.73 and 2.5, point-sampled
    // and bilinear, on an odd background: with and without the alpha test
    // (mode bit 0), blending (bit 1) and a wrapped pattern the tile lies over
    // on a second stage (bit 2).
    auto texel = [](int x, int y) { return std::uint32_t((x * 7 + y * 3) & 0xFF) << 24 | std::uint32_t(x * 0x020103 + y * 0x010305); };
    for (const std::uint32_t filter : {TexF::Point, TexF::Linear})
        for (double zoom : {1.0, 0.73, 2.5})
            for (int mode = 0; mode < 8; ++mode) {
                QImage results[2];
                for (int fast = 0; fast < 2; ++fast) {
                    DeviceFixture f(160, 120);
                    f.dev->clear(0, nullptr, ClearFlag::Target, 0xFF336699u, 1.0f, 0);
                    Texture* t = f.argbTexture(128, 128, texel);
                    f.dev->setTexture(0, t);
                    f.dev->setSamplerState(0, Samp::AddressU, TAddress::Clamp);
                    f.dev->setSamplerState(0, Samp::AddressV, TAddress::Clamp);
                    f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
                    f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
                    f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
                    f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
                    Texture* pattern = nullptr;
                    const bool over = mode & 4;
                    if (over) {
                        pattern = f.argbTexture(
                            8, 8, [](int x, int y) { return ((x ^ y) & 2) ? 0xFFFFFFFFu : 0xFF808080u; });
                        f.dev->setTexture(1, t);
                        f.dev->setTexture(0, pattern);
                        f.dev->setSamplerState(0, Samp::AddressU, TAddress::Wrap);
                        f.dev->setSamplerState(0, Samp::AddressV, TAddress::Wrap);
                        f.dev->setSamplerState(1, Samp::AddressU, TAddress::Clamp);
                        f.dev->setSamplerState(1, Samp::AddressV, TAddress::Clamp);
                        f.dev->setTextureStageState(1, TSS::ColorOp, TOp::BlendTextureAlpha);
                        f.dev->setTextureStageState(1, TSS::ColorArg1, TA::Texture);
                        f.dev->setTextureStageState(1, TSS::ColorArg2, TA::Current);
                        f.dev->setTextureStageState(1, TSS::AlphaOp, TOp::SelectArg1);
                        f.dev->setTextureStageState(1, TSS::AlphaArg1, TA::Current);
                    }
                    const int tileStage = over ? 1 : 0;
                    f.dev->setSamplerState(tileStage, Samp::MinFilter, filter);
                    f.dev->setSamplerState(tileStage, Samp::MagFilter, filter);
                    f.dev->setRenderState(RS::AlphaTestEnable, (mode & 1) != 0);
                    f.dev->setRenderState(RS::AlphaFunc, Cmp::Greater);
                    f.dev->setRenderState(RS::AlphaRef, 40);
                    f.dev->setRenderState(RS::AlphaBlendEnable, (mode & 2) != 0);
                    f.dev->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
                    f.dev->setRenderState(RS::DestBlend, Blend::InvSrcAlpha);
                    f.dev->setFastPaths(fast == 1);
                    const float ox = 3.25f, oy = 2.5f, size = float(100 * zoom);
                    const float b = -0.0005f / 128;
                    f.draw(Prim::TriangleStrip,
                           quad(ox - 0.5f, oy - 0.5f, ox + size - 0.5f, oy + size - 0.5f, 0xFFFFFFFFu, b, b,
                                100.0f / 128 + b, 100.0f / 128 + b),
                           2);
                    EXPECT_EQ(f.dev->counters().fastTiles, fast);
                    results[fast] = f.dev->backBuffer().copy();
                    t->release();
                    if (pattern)
                        pattern->release();
                }
                EXPECT_TRUE(results[0] == results[1])
                    << "filter " << filter << " zoom " << zoom << " mode " << mode;
            }
}

TEST(GpuDevice, DepthTestMasksLaterDrawing)
{
    // Untextured, and as a point-sampled tile the fast path would take.
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "untextured");
        DeviceFixture f(6, 6, true);
        f.dev->clear(0, nullptr, ClearFlag::ZBuffer, 0, 0.0f, 0);
        f.dev->setRenderState(RS::ZEnable, 1);
        f.dev->setRenderState(RS::ZWriteEnable, 1);
        f.dev->setRenderState(RS::ZFunc, Cmp::NotEqual);
        f.dev->setRenderState(RS::ColorWriteEnable, 0);
        auto q = quad(1.5f, 1.5f, 3.5f, 4.5f, 0);
        for (auto& v : q)
            v.z = 1.0f;
        f.draw(Prim::TriangleStrip, q, 2);
        f.dev->setRenderState(RS::ZFunc, Cmp::Equal);
        f.dev->setRenderState(RS::ColorWriteEnable, 15);
        f.dev->setRenderState(RS::ZWriteEnable, 0);
        Texture* t = nullptr;
        if (textured) {
            t = f.argbTexture(6, 6, [](int, int) { return 0xFFFFFFFFu; });
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
        }
        f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 5.5f, 5.5f, 0xFFFFFFFFu), 2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool marked = x >= 2 && x < 4 && y >= 2 && y < 5;
                EXPECT_EQ(f.px(x, y), marked ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
            }
        if (t)
            t->release();
    }
}

TEST(GpuDevice, ResultNames)
{
    EXPECT_STREQ(resultName(Res::DeviceLost), "D3DERR_DEVICELOST");
    EXPECT_STREQ(resultName(Res::InvalidCall), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(resultName(Res::Ok), "S_OK");
    EXPECT_STREQ(resultName(0x12345), "Unknown");
    // Every result the device gives, by its documented name.
    const struct {
        Result r;
        const char* name;
    } cases[] = {
        {Res::Fail, "E_FAIL"},
        {Res::NotImplemented, "E_NOTIMPL"},
        {Res::OutOfMemory, "E_OUTOFMEMORY"},
        {Res::InvalidArg, "E_INVALIDARG"},
        {Res::DeviceNotReset, "D3DERR_DEVICENOTRESET"},
        {Res::NotAvailable, "D3DERR_NOTAVAILABLE"},
        {Res::OutOfVideoMemory, "D3DERR_OUTOFVIDEOMEMORY"},
        {Res::DriverInternalError, "D3DERR_DRIVERINTERNALERROR"},
        {Res::NotFound, "D3DERR_NOTFOUND"},
        {Res::InvalidDevice, "D3DERR_INVALIDDEVICE"},
        {Res::WasStillDrawing, "D3DERR_WASSTILLDRAWING"},
        {std::int32_t(0x88760870u), "D3DERR_DEVICEREMOVED"},
        {std::int32_t(0x887A0005u), "DXGI_ERROR_DEVICE_REMOVED"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(resultName(c.r), c.name);
}

TEST(GpuDevice, FastStippledLinesAndClearsEqualTheGenericPath)
{
    QImage results[2];
    for (int fast = 0; fast < 2; ++fast) {
        DeviceFixture f(64, 64);
        f.dev->setFastPaths(fast == 1);
        Texture* stipple = f.argbTexture(256, 1, [](int x, int) { return (x % 6) < 3 ? 0xFFFFFFFFu : 0u; });
        f.dev->setTexture(0, stipple);
        f.dev->setRenderState(RS::TextureFactor, 0xFF20C040u);
        f.dev->setRenderState(RS::ShadeMode, Misc::ShadeFlat);
        f.dev->setRenderState(RS::AlphaTestEnable, 1);
        f.dev->setRenderState(RS::AlphaFunc, Cmp::Greater);
        f.dev->setSamplerState(0, Samp::AddressV, TAddress::Clamp);
        f.dev->setTextureStageState(0, TSS::ColorOp, TOp::Modulate);
        f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
        f.dev->setTextureStageState(0, TSS::ColorArg2, TA::TFactor);
        f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
        f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
        auto lv = [](float x, float y, float len) { return Vertex{x, y, 0, 0xFFFFFFFFu, float((len + 0.5) / 256), 0, 0, 0}; };
        f.draw(Prim::LineList,
               {lv(1, 2, 0), lv(60, 2, 59), lv(3, 5, 0), lv(50, 61, std::hypot(47.f, 56.f)), lv(62, 4, 0),
                lv(10, 40, std::hypot(52.f, 36.f))},
               3);
        EXPECT_EQ(f.dev->counters().fastLines, fast ? 3 : 0);
        // A clear of a rectangle equals a quad drawn over it.
        const Rect r{5, 44, 30, 60};
        if (fast) {
            f.dev->clear(1, &r, ClearFlag::Target, 0xFF123456u, 1.0f, 0);
        } else {
            f.dev->setTexture(0, nullptr);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::Disable);
            f.dev->setRenderState(RS::AlphaTestEnable, 0);
            f.draw(Prim::TriangleStrip, quad(4.5f, 43.5f, 29.5f, 59.5f, 0xFF123456u), 2);
        }
        results[fast] = f.dev->backBuffer().copy();
        stipple->release();
    }
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_NE(results[1].pixel(2, 2), 0xFF000000u);
}

TEST(GpuDevice, BlendFactorsAndTheWriteMaskPerChannel)
{
    // A flat colour over a cleared background; each product rounded to
    // nearest, the sum saturated, masked channels kept.
    struct Case {
        int src, dst;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {Blend::One, Blend::Zero, 15},          {Blend::DestColor, Blend::One, 15},
        {Blend::Zero, Blend::DestColor, 15},    {Blend::InvDestColor, Blend::SrcColor, 15},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, 15}, {Blend::InvSrcColor, Blend::InvDestAlpha, 15},
        {Blend::One, Blend::Zero, 1 | 4},       {Blend::One, Blend::Zero, 2},
        {Blend::DestAlpha, Blend::Zero, 15},    {Blend::One, Blend::One, 15}, // red sums past 255
        {Blend::One, Blend::Zero, 1},           {Blend::One, Blend::Zero, 4},
    };
    const std::uint32_t src = 0xA0C06030u, bg = 0xFF408020u;
    auto factor = [&](int f, int shift) -> double {
        const double s = (src >> shift) & 0xFF, d = (bg >> shift) & 0xFF, sa = src >> 24, da = bg >> 24;
        switch (f) {
        case Blend::Zero: return 0;
        case Blend::One: return 255;
        case Blend::SrcColor: return s;
        case Blend::InvSrcColor: return 255 - s;
        case Blend::SrcAlpha: return sa;
        case Blend::InvSrcAlpha: return 255 - sa;
        case Blend::DestAlpha: return da;
        case Blend::InvDestAlpha: return 255 - da;
        case Blend::DestColor: return d;
        case Blend::InvDestColor: return 255 - d;
        }
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << "/" << c.dst << " mask " << c.mask);
        DeviceFixture f(3, 2);
        f.dev->clear(0, nullptr, ClearFlag::Target, bg, 1.0f, 0);
        f.dev->setRenderState(RS::AlphaBlendEnable, 1);
        f.dev->setRenderState(RS::SrcBlend, std::uint32_t(c.src));
        f.dev->setRenderState(RS::DestBlend, std::uint32_t(c.dst));
        f.dev->setRenderState(RS::ColorWriteEnable, c.mask);
        f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 2.5f, 1.5f, src), 2);
        std::uint32_t want = 0xFF000000u;
        const int maskBit[3] = {4, 2, 1}; // blue, green, red
        for (int k = 0; k < 3; ++k) {
            const int shift = 8 * k;
            const double s = (src >> shift) & 0xFF, d = (bg >> shift) & 0xFF;
            long v = std::lround(s * factor(c.src, shift) / 255) + std::lround(d * factor(c.dst, shift) / 255);
            v = std::min(v, 255L);
            if (!(c.mask & std::uint32_t(maskBit[k])))
                v = long(d);
            want |= std::uint32_t(v) << shift;
        }
        EXPECT_EQ(f.px(0, 0), want);
        EXPECT_EQ(f.px(2, 1), want);
    }
}

TEST(GpuDevice, ScissorLimitsDrawingNotClears)
{
    // A flat quad (generic path) and a point-sampled tile (fast path).
    for (int textured = 0; textured < 2; ++textured) {
        SCOPED_TRACE(textured);
        DeviceFixture f(8, 6);
        Texture* t = f.argbTexture(8, 6, [](int, int) { return 0xFFFFFFFFu; });
        if (textured) {
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
        }
        f.dev->setScissorRect(Rect{2, 1, 5, 4});
        f.dev->setRenderState(RS::ScissorTestEnable, 1);
        f.dev->clear(0, nullptr, ClearFlag::Target, 0xFF102030u, 1.0f, 0);
        f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 7.5f, 5.5f, 0xFFFFFFFFu), 2);
        EXPECT_EQ(f.dev->counters().fastTiles, textured);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
                EXPECT_EQ(f.px(x, y), inside ? 0xFFFFFFFFu : 0xFF102030u) << x << "," << y;
            }
        t->release();
    }
}

TEST(GpuDevice, TextureFormatsDecodeToEightBitsPerChannel)
{
    // Two raw texels per format, alternating over a 3x3 texture written one
    // texel at a time through locked sub-rectangles, drawn 1:1 over white.
    // 5- and 6-bit fields widen by repeating their top bits, 4-bit ones by 17.
    struct Case {
        int format, bytes;
        std::uint32_t raw[2], argb[2];
    };
    const Case cases[] = {
        {Fmt::A8, 1, {0x80, 0x33}, {0x80000000u, 0x33000000u}},
        {Fmt::L8, 1, {0x80, 0x33}, {0xFF808080u, 0xFF333333u}},
        {Fmt::A8L8, 2, {0x40C0, 0xC011}, {0x40C0C0C0u, 0xC0111111u}},
        {Fmt::R5G6B5, 2, {0xB4A9, 0x07E0}, {0xFFB5964Au, 0xFF00FF00u}},
        {Fmt::A1R5G5B5, 2, {0xDA23, 0x7C00}, {0xFFB58C18u, 0x00FF0000u}},
        {Fmt::A4R4G4B4, 2, {0x8C3A, 0xF0A5}, {0x88CC33AAu, 0xFF00AA55u}},
        {Fmt::X8R8G8B8, 4, {0x00123456u, 0x80ABCDEFu}, {0xFF123456u, 0xFFABCDEFu}},
        {Fmt::A8R8G8B8, 4, {0x80123456u, 0x40ABCDEFu}, {0x80123456u, 0x40ABCDEFu}},
    };
    for (const Case& c : cases)
        for (int fast = 0; fast < 2; ++fast) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << (fast ? " fast" : ""));
            DeviceFixture f(3, 3);
            f.dev->clear(0, nullptr, ClearFlag::Target, 0xFFFFFFFFu, 1.0f, 0);
            Texture* t = nullptr;
            ASSERT_EQ(f.dev->createTexture(3, 3, 1, 0, c.format, Pool::Managed, &t), Res::Ok);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    const Rect one{x, y, x + 1, y + 1};
                    int pitch = 0;
                    void* bits = nullptr;
                    ASSERT_EQ(t->lockRect(0, &pitch, &bits, &one, 0), Res::Ok);
                    std::memcpy(bits, &c.raw[(x + y) % 2], std::size_t(c.bytes)); // little-endian
                    t->unlockRect(0);
                }
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
            f.dev->setRenderState(RS::AlphaBlendEnable, 1);
            f.dev->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
            f.dev->setRenderState(RS::DestBlend, Blend::InvSrcAlpha);
            f.dev->setFastPaths(fast == 1);
            f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 2.5f, 2.5f, 0xFFFFFFFFu), 2);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(f.px(x, y), Pixel::blendOver(c.argb[(x + y) % 2], 0xFFFFFFFFu)) << x << "," << y;
            t->release();
        }
}

TEST(GpuDevice, AlphaTestComparesTheTexelAlphaWithTheReference)
{
    const std::uint32_t alphas[] = {0, 1, 39, 40, 41, 127, 128, 199, 200, 201, 254, 255};
    const int n = int(std::size(alphas));
    struct Case {
        int func;
        std::uint32_t ref;
        std::function<bool(std::uint32_t)> passes;
    };
    const Case cases[] = {
        {Cmp::Greater, 40, [](std::uint32_t a) { return a > 40; }},
        {Cmp::Greater, 200, [](std::uint32_t a) { return a > 200; }},
        {Cmp::GreaterEqual, 128, [](std::uint32_t a) { return a >= 128; }},
        {Cmp::Less, 128, [](std::uint32_t a) { return a < 128; }},
        {Cmp::LessEqual, 0, [](std::uint32_t a) { return a == 0; }},
        {Cmp::Equal, 255, [](std::uint32_t a) { return a == 255; }},
        {Cmp::NotEqual, 0, [](std::uint32_t a) { return a != 0; }},
    };
    for (const Case& c : cases)
        for (int fast = 0; fast < 2; ++fast) {
            SCOPED_TRACE(testing::Message() << "func " << c.func << " ref " << c.ref << (fast ? " fast" : ""));
            DeviceFixture f(n, 1);
            Texture* t = f.argbTexture(n, 1, [&](int x, int) { return alphas[x] << 24 | 0x00C08040u; });
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
            f.dev->setRenderState(RS::AlphaTestEnable, 1);
            f.dev->setRenderState(RS::AlphaFunc, std::uint32_t(c.func));
            f.dev->setRenderState(RS::AlphaRef, c.ref);
            f.dev->setFastPaths(fast == 1);
            f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, n - 0.5f, 0.5f, 0xFFFFFFFFu), 2);
            EXPECT_EQ(f.dev->counters().fastTiles, fast);
            for (int x = 0; x < n; ++x)
                EXPECT_EQ(f.px(x, 0), c.passes(alphas[x]) ? 0xFFC08040u : 0xFF000000u) << "alpha " << alphas[x];
            t->release();
        }
}

TEST(GpuDevice, TextureCoordinatesComeFromTheChosenSetThroughTheTransform)
{
    // One row of eight texels over eight pixels; the second coordinate set
    // is four texels on. A translation moves the pattern (marching ants),
    // a scale repeats it.
    struct Case {
        const char* name;
        std::uint32_t set;
        float scale, shift; // u' = scale · u + shift, when a transform is on
        std::function<int(int)> texelAt;
    };
    const Case cases[] = {
        {"set 0", 0, 0, 0, [](int x) { return x; }},
        {"set 1", 1, 0, 0, [](int x) { return (x + 4) % 8; }},
        {"shifted", 0, 1, 0.25f, [](int x) { return (x + 2) % 8; }},
        {"scaled", 0, 2, 0, [](int x) { return (2 * x + 1) % 8; }},
    };
    auto texel = [](int x, int) { return 0xFF000000u | std::uint32_t(x * 30 + 10) << 16 | std::uint32_t(x) << 8; };
    for (const Case& c : cases)
        for (int fast = 0; fast < 2; ++fast) {
            SCOPED_TRACE(testing::Message() << c.name << (fast ? " fast" : ""));
            DeviceFixture f(8, 1);
            Texture* t = f.argbTexture(8, 1, texel);
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::TexCoordIndex, c.set);
            if (c.scale != 0) {
                Matrix m = Matrix::identity();
                m.m[0][0] = c.scale;
                m.m[2][0] = c.shift;
                f.dev->setTransform(Xform::Texture0, m);
                f.dev->setTextureStageState(0, TSS::TextureTransformFlags, TTFF::Count2);
            }
            f.dev->setFastPaths(fast == 1);
            auto v = [](float x, float y, float u) { return Vertex{x, y, 0.0f, 0xFFFFFFFFu, u, y < 0 ? 0.0f : 1.0f, u + 0.5f, 0.0f}; };
            f.draw(Prim::TriangleStrip, {v(-0.5f, -0.5f, 0), v(7.5f, -0.5f, 1), v(-0.5f, 0.5f, 0), v(7.5f, 0.5f, 1)}, 2);
            EXPECT_EQ(f.dev->counters().fastTiles, fast);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(f.px(x, 0), texel(c.texelAt(x), 0)) << x;
            t->release();
        }
}

TEST(GpuDevice, BilinearSamplesWeighTheTwoNearestTexelCentres)
{
    // A 2 x 2 texture magnified to 8 x 8, clamped: blue goes 0 to 255 across,
    // green down. Between the texel centres (pixels 1.5 and 5.5) each channel
    // is the distance-weighted mean, rounded; beyond them the edge texel.
    auto mix = [](int p) { return std::lround(255 * std::clamp((p + 0.5) / 4.0 - 0.5, 0.0, 1.0)); };
    for (int fast = 0; fast < 2; ++fast) {
        SCOPED_TRACE(fast ? "fast" : "generic");
        DeviceFixture f(8, 8);
        Texture* t = f.argbTexture(2, 2, [](int x, int y) { return 0xFF400000u | (y ? 0xFF00u : 0u) | (x ? 0xFFu : 0u); });
        f.dev->setTexture(0, t);
        f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
        f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
        f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
        f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
        for (int a : {Samp::AddressU, Samp::AddressV})
            f.dev->setSamplerState(0, a, TAddress::Clamp);
        for (int filter : {Samp::MinFilter, Samp::MagFilter})
            f.dev->setSamplerState(0, filter, TexF::Linear);
        f.dev->setFastPaths(fast == 1);
        f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFFu), 2);
        EXPECT_EQ(f.dev->counters().fastTiles, fast);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(f.px(x, y), Pixel::pack(255, 0x40, std::uint32_t(mix(y)), std::uint32_t(mix(x)))) << x << "," << y;
        t->release();
    }
}

TEST(GpuDevice, WrapAndClampAddressingOutsideTheTexture)
{
    // u from -1 to 2 over twelve pixels: four texels a unit, pixel x on texel
    // x - 4 before addressing.
    const struct {
        std::uint32_t mode;
        std::function<int(int)> texel;
    } cases[] = {
        {TAddress::Wrap, [](int x) { return x % 4; }},
        {TAddress::Clamp, [](int x) { return std::clamp(x - 4, 0, 3); }},
    };
    auto texel = [](int x, int) { return 0xFF000000u | std::uint32_t(0x40 * (x + 1)) << 8; };
    for (const auto& c : cases)
        for (int fast = 0; fast < 2; ++fast) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (fast ? " fast" : ""));
            DeviceFixture f(12, 1);
            Texture* t = f.argbTexture(4, 1, texel);
            f.dev->setTexture(0, t);
            f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
            f.dev->setTextureStageState(0, TSS::AlphaOp, TOp::SelectArg1);
            f.dev->setTextureStageState(0, TSS::AlphaArg1, TA::Texture);
            f.dev->setSamplerState(0, Samp::AddressU, c.mode);
            f.dev->setFastPaths(fast == 1);
            f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 11.5f, 0.5f, 0xFFFFFFFFu, -1, 0, 2, 1), 2);
            EXPECT_EQ(f.dev->counters().fastTiles, fast);
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(f.px(x, 0), texel(c.texel(x), 0)) << x;
            t->release();
        }
}

TEST(GpuDevice, TheViewportPlacesAndClipsDrawingAndClears)
{
    DeviceFixture f(8, 6);
    f.dev->endScene();
    Viewport full;
    full.width = 8;
    full.height = 6;
    EXPECT_EQ(f.dev->setViewport(full), Res::Ok);
    full.x = 1;
    EXPECT_EQ(f.dev->setViewport(full), Res::InvalidCall); // one column past the buffer
    Viewport vp;
    vp.x = 2;
    vp.y = 1;
    vp.width = 4;
    vp.height = 3;
    ASSERT_EQ(f.dev->setViewport(vp), Res::Ok);
    auto inside = [](int x, int y) { return x >= 2 && x < 6 && y >= 1 && y < 4; };
    f.dev->clear(0, nullptr, ClearFlag::Target, 0xFF102030u, 1.0f, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(f.px(x, y), inside(x, y) ? 0xFF102030u : 0xFF000000u) << "clear " << x << "," << y;
    f.dev->setTransform(Xform::Projection, Matrix::identity());
    f.dev->beginScene();
    // The unit square fills the viewport; a larger one is cut to it.
    for (float extent : {1.0f, 3.0f}) {
        SCOPED_TRACE(extent);
        f.dev->clear(0, nullptr, ClearFlag::Target, 0xFF000000u, 1.0f, 0);
        f.draw(Prim::TriangleStrip, quad(-extent, extent, extent, -extent, 0xFFFFFFFFu), 2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(f.px(x, y), inside(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
}

TEST(GpuDevice, EdgesThroughPixelCentresBelongToTheQuadRightOrBelow)
{
    // Four quads of a 2 x 2 grid whose edges run through pixel centres, each
    // adding its own colour: every pixel of [0, 5) x [0, 4) is hit once, by
    // the quad whose left or top edge it lies on.
    DeviceFixture f(8, 8); // a power of two: vertex x and y map to pixels exactly
    f.dev->setRenderState(RS::AlphaBlendEnable, 1);
    f.dev->setRenderState(RS::SrcBlend, Blend::One);
    f.dev->setRenderState(RS::DestBlend, Blend::One);
    const std::uint32_t colours[2][2] = {{0xFF000010u, 0xFF001000u}, {0xFF100000u, 0xFF000020u}};
    f.draw(Prim::TriangleStrip, quad(0, 0, 2, 2, colours[0][0]), 2);
    f.draw(Prim::TriangleStrip, quad(2, 0, 5, 2, colours[0][1]), 2);
    f.draw(Prim::TriangleStrip, quad(0, 2, 2, 4, colours[1][0]), 2);
    f.draw(Prim::TriangleStrip, quad(2, 2, 5, 4, colours[1][1]), 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(f.px(x, y), x < 5 && y < 4 ? colours[y >= 2][x >= 2] : 0xFF000000u) << x << "," << y;
}

TEST(GpuDevice, GouraudShadingInterpolatesTheVertexColours)
{
    // Vertices on pixel centres: red at the corner, green across, blue down;
    // each channel is 255 times the pixel's barycentric weight of its vertex.
    DeviceFixture f(8, 8);
    f.draw(Prim::TriangleList, {vtx(0, 0, 0xFFFF0000u), vtx(7, 0, 0xFF00FF00u), vtx(0, 7, 0xFF0000FFu)}, 1);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x + y < 7; ++x) {
            auto c = [](int w) { return std::uint32_t(std::lround(255.0 * w / 7)); };
            EXPECT_EQ(f.px(x, y), Pixel::pack(255, c(7 - x - y), c(x), c(y))) << x << "," << y;
        }
    // A line from red to blue: pixel x of seven steps.
    DeviceFixture g(8, 1);
    g.draw(Prim::LineList, {vtx(0, 0, 0xFFFF0000u), vtx(7, 0, 0xFF0000FFu)}, 1);
    for (int x = 0; x < 7; ++x) {
        const auto t = std::uint32_t(std::lround(255.0 * x / 7));
        EXPECT_EQ(g.px(x, 0), Pixel::pack(255, 255 - t, 0, t)) << x;
    }
}

TEST(GpuDevice, TheLastPixelEndsOnlyTheWholeStripAndPointsOffTheTargetDrawNothing)
{
    // Drawn additively: the strip's joint is drawn once, its end too.
    DeviceFixture f(8, 8);
    f.dev->setRenderState(RS::AlphaBlendEnable, 1);
    f.dev->setRenderState(RS::SrcBlend, Blend::One);
    f.dev->setRenderState(RS::DestBlend, Blend::One);
    f.dev->setRenderState(RS::LastPixel, 1);
    const std::uint32_t c = 0xFF101010u;
    f.draw(Prim::LineStrip, {vtx(1, 1, c), vtx(5, 1, c), vtx(5, 4, c)}, 2);
    f.draw(Prim::LineList, {vtx(1, 6, c), vtx(3, 6, c)}, 1);
    f.draw(Prim::PointList, {vtx(8, 0, c), vtx(-1, 3, c), vtx(0, 8, c), vtx(7, 7, c)}, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = (y == 1 && x >= 1 && x <= 5) || (x == 5 && y >= 1 && y <= 4) ||
                            (y == 6 && x >= 1 && x <= 3) || (x == 7 && y == 7);
            EXPECT_EQ(f.px(x, y), on ? c : 0xFF000000u) << x << "," << y;
        }
}

TEST(GpuDevice, DepthFunctionsCompareTheNewDepthWithTheStoredOne)
{
    const struct {
        int func;
        float z;
        bool drawn;
        float minZ = 0; // the viewport's depth range starts here, ends at 1
    } cases[] = {
        {Cmp::Less, 0.25f, true},     {Cmp::Less, 0.75f, false},  {Cmp::Greater, 0.75f, true},
        {Cmp::Greater, 0.25f, false}, {Cmp::LessEqual, 0.5f, true}, {Cmp::GreaterEqual, 0.25f, false},
        {Cmp::Less, 0.25f, false, 0.5f}, // at 0.625
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "func " << c.func << " z " << c.z << " from " << c.minZ);
        DeviceFixture f(2, 2, true);
        f.dev->clear(0, nullptr, ClearFlag::ZBuffer, 0, 0.5f, 0);
        Viewport vp;
        vp.width = vp.height = 2;
        vp.minZ = c.minZ;
        ASSERT_EQ(f.dev->setViewport(vp), Res::Ok);
        f.dev->setRenderState(RS::ZEnable, 1);
        f.dev->setRenderState(RS::ZFunc, std::uint32_t(c.func));
        auto q = quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFFu);
        for (auto& v : q)
            v.z = c.z;
        f.draw(Prim::TriangleStrip, q, 2);
        EXPECT_EQ(f.px(1, 1), c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

TEST(GpuDevice, ADrawMayUseTheBufferToItsLastVertexButNotBeyond)
{
    // Three vertices in the stream: the most primitives of each type that fit.
    const struct {
        int type;
        std::uint32_t fits, vertices;
    } cases[] = {
        {Prim::PointList, 3, 3},    {Prim::LineList, 1, 2},      {Prim::LineStrip, 2, 3},
        {Prim::TriangleList, 1, 3}, {Prim::TriangleStrip, 1, 3}, {Prim::TriangleFan, 1, 3},
    };
    DeviceFixture f(4, 4);
    VertexBuffer* three = nullptr;
    ASSERT_EQ(f.dev->createVertexBuffer(3 * 32, 0, Misc::VertexFormat, Pool::Managed, &three), Res::Ok);
    f.dev->setStreamSource(0, three, 0, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(f.dev->drawPrimitive(c.type, 0, c.fits), Res::Ok);
        EXPECT_EQ(f.dev->drawPrimitive(c.type, 0, c.fits + 1), Res::InvalidCall);
        EXPECT_EQ(f.dev->drawPrimitive(c.type, 3 - c.vertices, c.fits), Res::Ok);
        EXPECT_EQ(f.dev->drawPrimitive(c.type, 4 - c.vertices, c.fits), Res::InvalidCall);
        EXPECT_EQ(f.dev->drawPrimitive(c.type, 0, 0), Res::InvalidCall);
    }
    f.dev->setStreamSource(0, f.vb, 0, 32);
    three->release();
}

TEST(GpuDevice, TexturesLevelsFormatsAndTheirLifetimes)
{
    DeviceFixture f(4, 4);
    // A full chain halves to one texel; an explicit one stays at one.
    const struct {
        std::uint32_t w, h, levels;
        int count, lastPitch;
    } chains[] = {{8, 4, 0, 4, 4}, {1, 1, 0, 1, 4}, {8, 4, 5, 5, 4}, {5, 3, 0, 3, 4}};
    for (const auto& c : chains) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " levels " << c.levels);
        Texture* t = nullptr;
        ASSERT_EQ(f.dev->createTexture(c.w, c.h, c.levels, 0, Fmt::A8R8G8B8, Pool::Managed, &t), Res::Ok);
        EXPECT_EQ(t->levelCount(), c.count);
        int pitch = 0;
        void* bits = nullptr;
        ASSERT_EQ(t->lockRect(c.count - 1, &pitch, &bits, nullptr, 0), Res::Ok);
        EXPECT_EQ(pitch, c.lastPitch);
        t->unlockRect(c.count - 1);
        t->release();
    }
    // A texture released while bound is no longer sampled: the stage sees none.
    Texture* gone = f.argbTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    f.dev->setTexture(0, gone);
    gone->release();
    f.dev->setTextureStageState(0, TSS::ColorOp, TOp::SelectArg1);
    f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
    f.dev->clear(0, nullptr, ClearFlag::Target, 0xFF808080u, 1.0f, 0);
    f.draw(Prim::TriangleStrip, quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFFu), 2);
    EXPECT_EQ(f.px(1, 1), 0xFF000000u);
    // Managed textures survive a reset; only default-pool objects block it.
    Texture* managed = f.argbTexture(2, 2, [](int, int) { return 0u; });
    f.dev->endScene();
    f.dev->setStreamSource(0, nullptr, 0, 0);
    f.vb->release();
    PresentParameters pp = f.dev->presentParameters();
    EXPECT_EQ(f.dev->reset(&pp), Res::Ok);
    managed->release();
    f.dev->createVertexBuffer(64, 0, Misc::VertexFormat, Pool::Default, &f.vb);
    f.dev->beginScene();
}

TEST(GpuDevice, ALostDevicePresentsNothing)
{
    DeviceFixture f(2, 2);
    f.dev->clear(0, nullptr, ClearFlag::Target, 0xFFFFFFFFu, 1.0f, 0);
    f.dev->scriptCooperativeLevel({Res::DeviceLost, Res::Ok});
    EXPECT_EQ(f.dev->testCooperativeLevel(), Res::DeviceLost);
    EXPECT_EQ(f.dev->present(), Res::DeviceLost);
    EXPECT_EQ(f.dev->frontBuffer().pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(f.dev->testCooperativeLevel(), Res::Ok);
    EXPECT_EQ(f.dev->present(), Res::Ok);
    EXPECT_EQ(f.dev->frontBuffer().pixel(0, 0), 0xFFFFFFFFu);
}

TEST(GpuDevice, TheAdapterTellsDepthFormatsFromTextureFormats)
{
    System::config() = AdapterConfig::capable();
    System* sys = System::create();
    ASSERT_TRUE(sys);
    const struct {
        std::uint32_t usage;
        int resType, format;
        Result want;
    } cases[] = {
        {Usage::DepthStencil, ResType::Surface, Fmt::D24X8, Res::Ok},
        {Usage::DepthStencil, ResType::Surface, Fmt::A8R8G8B8, Res::NotAvailable},
        {0, ResType::Texture, Fmt::A8R8G8B8, Res::Ok},
        {0, ResType::Texture, Fmt::D16, Res::NotAvailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys->checkDeviceFormat(0, Misc::DevTypeHal, Fmt::X8R8G8B8, c.usage, c.resType, c.format), c.want)
            << c.format;
    PresentParameters pp;
    pp.backBufferWidth = pp.backBufferHeight = 2;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = Fmt::A8R8G8B8; // not a depth format
    Device* dev = nullptr;
    EXPECT_EQ(sys->createDevice(0, Misc::DevTypeHal, nullptr, 0, &pp, &dev), Res::InvalidCall);
    EXPECT_EQ(dev, nullptr);
    pp.autoDepthStencilFormat = Fmt::D16;
    ASSERT_EQ(sys->createDevice(0, Misc::DevTypeHal, nullptr, 0, &pp, &dev), Res::Ok);
    EXPECT_EQ(dev->lightEnable(7, true), Res::Ok); // eight lights
    EXPECT_EQ(dev->lightEnable(8, true), Res::InvalidCall);
    dev->release();
    sys->release();
}

TEST(GpuDevice, StippledLinesOfADrawKeepTheirOwnFlatColours)
{
    // One draw, two flat lines: each texel times its own line's colour.
    const std::uint32_t texels[4] = {0xFFFFFFFFu, 0xFF808080u, 0xFF404040u, 0xFFFFFFFFu};
    const std::uint32_t colours[2] = {0xFFFF8000u, 0xFF0040FFu};
    for (int fast = 0; fast < 2; ++fast) {
        SCOPED_TRACE(fast ? "fast" : "generic");
        DeviceFixture f(8, 2);
        Texture* t = f.argbTexture(4, 1, [&](int x, int) { return texels[x]; });
        f.dev->setTexture(0, t);
        f.dev->setRenderState(RS::ShadeMode, Misc::ShadeFlat);
        f.dev->setTextureStageState(0, TSS::ColorOp, TOp::Modulate);
        f.dev->setTextureStageState(0, TSS::ColorArg1, TA::Texture);
        f.dev->setTextureStageState(0, TSS::ColorArg2, TA::Diffuse);
        f.dev->setFastPaths(fast == 1);
        f.draw(Prim::LineList, {vtx(0, 0, colours[0], 0), vtx(8, 0, colours[0], 2), vtx(0, 1, colours[1], 0), vtx(8, 1, colours[1], 2)}, 2);
        EXPECT_EQ(f.dev->counters().fastLines, fast ? 2 : 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint32_t want = 0xFF000000u;
                for (int s = 0; s < 24; s += 8)
                    want |= std::uint32_t(std::lround(((texels[x % 4] >> s) & 0xFF) * ((colours[y] >> s) & 0xFF) / 255.0)) << s;
                EXPECT_EQ(f.px(x, y), want) << x << "," << y;
            }
        t->release();
    }
}

TEST(GpuDevice, CallsOutOfOrderAreRefused)
{
    DeviceFixture f(4, 4);
    EXPECT_EQ(f.dev->beginScene(), Res::InvalidCall); // the fixture is in a scene
    EXPECT_EQ(f.dev->clear(1, nullptr, ClearFlag::Target, 0, 1.0f, 0), Res::InvalidCall);
    EXPECT_EQ(f.dev->clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0), Res::InvalidCall); // no depth buffer
    void* bits = nullptr;
    ASSERT_EQ(f.vb->lock(0, 32, &bits, 0), Res::Ok);
    EXPECT_EQ(f.vb->lock(0, 32, &bits, 0), Res::InvalidCall);
    EXPECT_EQ(f.vb->unlock(), Res::Ok);
    EXPECT_EQ(f.vb->unlock(), Res::InvalidCall);
    Texture* t = f.argbTexture(2, 2, [](int, int) { return 0u; });
    int pitch = 0;
    ASSERT_EQ(t->lockRect(0, &pitch, &bits, nullptr, 0), Res::Ok);
    EXPECT_EQ(t->lockRect(0, &pitch, &bits, nullptr, 0), Res::InvalidCall);
    EXPECT_EQ(t->unlockRect(0), Res::Ok);
    EXPECT_EQ(t->unlockRect(0), Res::InvalidCall);
    t->release();
    EXPECT_EQ(f.dev->endScene(), Res::Ok);
    EXPECT_EQ(f.dev->endScene(), Res::InvalidCall);
    EXPECT_EQ(f.dev->drawPrimitive(Prim::PointList, 0, 1), Res::InvalidCall); // outside a scene
    f.dev->beginScene();
}

TEST(GpuDevice, ADepthBufferIsTestedAndWrittenByDefault)
{
    DeviceFixture f(2, 2, true);
    f.dev->clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0);
    f.dev->setRenderState(RS::ZEnable, 1); // the fixture turned it off
    for (const auto& [z, colour] : {std::pair{0.25f, 0xFFFFFFFFu}, std::pair{0.5f, 0xFFFF0000u}}) {
        auto q = quad(-0.5f, -0.5f, 1.5f, 1.5f, colour);
        for (auto& v : q)
            v.z = z;
        f.draw(Prim::TriangleStrip, q, 2);
    }
    EXPECT_EQ(f.px(1, 1), 0xFFFFFFFFu); // the nearer quad stays in front
}

TEST(GpuDevice, TransformedPositionsAreDividedByW)
{
    // The fixture's projection times two: every coordinate and w doubled,
    // the same picture after the division.
    DeviceFixture f(8, 8);
    Matrix p = Matrix::identity();
    p.m[0][0] = 2 * 2.0f / 8;
    p.m[1][1] = 2 * -2.0f / 8;
    p.m[3][0] = -2.0f;
    p.m[3][1] = 2.0f;
    p.m[2][2] = 2.0f;
    p.m[3][3] = 2.0f;
    f.dev->setTransform(Xform::Projection, p);
    f.draw(Prim::TriangleStrip, quad(0.5f, 1.5f, 3.5f, 5.5f, 0xFFFFFFFFu), 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(f.px(x, y), x >= 1 && x < 4 && y >= 2 && y < 6 ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}
