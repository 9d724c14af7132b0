/*
 * Draws lines, points, fans, masks and image tiles through GPUWidget on the software adapter and
 * compares the frame with an image worked out on the CPU. A Frame object opens the picture on a
 * known background and closes it again, so the checks run while the frame is still open. The
 * expected colours come from small integer models of blending and inversion, rounded like the
 * pixel pipeline, because the comparison is made against exact values. Several tests also read
 * back render states, since a draw that leaves blending, alpha test or a texture stage switched on
 * would change the next one.
 */
#include "ViewFixture.h"
#include "platform/gpu/GpuPixel.h"
#include "support/LogCapture.h"
#include "view/Texture.h"

#include <cstring>
#include <functional>
#include <vector>

using namespace Orvik;
using namespace Orvik::Test;
using namespace Orvik::GPU;
using Platform::Gpu::Pixel::mul255;

namespace {

// Coordinates form a flat x, y list, so the count given to a draw call is half the number of
// floats: {0, 2, 40, 2} is two points.
std::vector<float> points(std::initializer_list<float> v)
{
    return std::vector<float>(v);
}

// A texture of w×h ARGB texels from a function.
void fillArgb(cTexture& t, int w, int h, const std::function<std::uint32_t(int, int)>& f, int addressMode = 1)
{
    t.Init(w, h, TF_A8R8G8B8, addressMode, false, 0, 0);
    sTextureLock lock;
    // ASSERT_TRUE needs a function returning void and leaves just this helper on failure; the
    // calling test goes on.
    ASSERT_TRUE(t.Lock(lock, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = f(x, y);
            // Rows are stepped by the lock's pitch, which need not equal w * 4.
            std::memcpy(lock.bits + y * lock.pitch + x * 4, &v, 4);
        }
    t.Unlock(lock);
}

std::uint32_t perChannel(std::uint32_t c, const std::function<std::uint32_t(std::uint32_t)>& f)
{
    // The source's alpha byte is ignored and the result is opaque, as the frame images are.
    std::uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= (f((c >> s) & 0xFF) & 0xFF) << s;
    return out;
}

// What the inversion passes make of a destination channel under source s.
std::uint32_t invertedChannel(std::uint32_t d, std::uint32_t s)
{
    // Dark and light are split at about half. The first step adds the channel to itself, scaled by
    // s and capped at 255; eight squarings then pull anything well below 255 down to 0 while 255
    // stays; the last step inverts and scales by s. With s at 255, 48 becomes 96, then 36, 5 and
    // 0, and ends as 255, while 192 is capped at 255 and ends as 0.
    d = std::min<std::uint32_t>(255, mul255(s, d) + d);
    for (int i = 0; i < 8; ++i)
        d = mul255(d, d);
    return mul255(s, 255 - d);
}

std::uint32_t over(std::uint32_t src, std::uint32_t alpha, std::uint32_t dst)
{
    // The weight is the alpha argument, not the alpha byte of src. Both products are rounded on
    // their own before they are added: blue over red at 128 gives 128 of blue and 127 of red,
    // 0xFF7F0080.
    std::uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        const std::uint32_t v = mul255((src >> s) & 0xFF, alpha) + mul255((dst >> s) & 0xFF, 255 - alpha);
        out |= std::min<std::uint32_t>(v, 255) << s;
    }
    return out;
}

// Keeps one frame open for the lifetime of the object. The tests declare their textures after the
// Frame, so these are destroyed before its destructor ends the frame and cleans up.
struct Frame {
    ViewFixture f;
    Frame(int w, int h, const Platform::Gpu::AdapterConfig& c = Platform::Gpu::AdapterConfig::capable(),
          std::uint32_t background = 0xFF000000u)
        : f(w, h, c)
    {
        // Replaces the warning box before drawing starts, so an adapter without textured lines
        // cannot stop a run with a message.
        GPUWidget::SetWarningBox([](const QString&, const QString&) {});
        EXPECT_TRUE(f.begin(background));
    }
    ~Frame()
    {
        // The frame has to end before the cleanup, which needs the device acquired again.
        // ReleaseDevice is called whether or not that succeeded, as the counterpart of the
        // AcquireDevice call.
        f.end();
        if (f.widget->AcquireDevice())
            f.widget->CleanupGPUObjects(false);
        f.widget->ReleaseDevice();
    }
    GPUWidget& w() { return *f.widget; }
};

// Four corners in order around a 4x4 square, the size of the test tile, so one texel lands on one
// pixel and can be compared without filtering.
const float kTile[8] = {0, 0, 4, 0, 4, 4, 0, 4};
const float kOrigin[2] = {0, 0};

} // namespace

TEST(GPUPrimitives, StippledLines)
{
    struct Case {
        std::uint32_t word;
        float width;
        QColor color;
        std::function<bool(int)> on;
    };
    // The low 16 bits of the word are the dash pattern, lowest bit first, and the part above them
    // stretches the bits. 0x2000F has four bits on at two pixels each, so 8 pixels of every 32 are
    // lit; 0x15555 lights every other pixel. A stretch of 0, as in 0x05555, behaves like 1.
    const Case cases[] = {
        {0x2000F, 1.0f, Qt::white, [](int k) { return k % 32 < 8; }},
        {0x15555, 1.0f, Qt::white, [](int k) { return k % 2 == 0; }},
        {0x05555, 1.0f, Qt::red, [](int k) { return k % 2 == 0; }},
        {0x1FFFF, 1.0f, Qt::white, [](int) { return true; }},
        {0x1FFFF, 2.0f, Qt::white, [](int) { return true; }},
        {0x2000F, 1.0f, Qt::black, [](int k) { return k % 32 < 8; }},
    };
    for (const Case& c : cases) {
        Frame fr(48, 4, Platform::Gpu::AdapterConfig::capable(), 0xFF405060u);
        // The counters run on from the fixture's start, so the test compares with a value taken
        // just before the draw.
        const int textures = fr.f.device()->counters().setTexture;
        const auto p = points({0, 2, 40, 2});
        fr.w().DrawLines(p.data(), 2, true, c.color, c.word, c.width);
        QImage want = blank(48, 4, 0xFF405060u);
        // The line from x = 0 to x = 40 covers columns 0 to 39; the end pixel stays out. The gaps
        // must keep the background, so the off part of a dash may not be painted.
        for (int k = 0; k < 40; ++k)
            if (c.on(k))
                want.setPixel(k, 2, c.color.rgba());
        EXPECT_TRUE(sameImage(fr.f.image(), want)) << std::hex << c.word << " " << c.width;
        // Solid one-pixel lines need no texture.
        if (c.word == 0x1FFFF && c.width == 1.0f) {
            EXPECT_EQ(fr.f.device()->counters().setTexture, textures);
        }
        // The alpha test and the texture used for dashes must be gone after the call, or the next
        // untextured draw would pick them up.
        EXPECT_EQ(fr.f.device()->renderState(Platform::Gpu::RS::AlphaTestEnable), 0u);
        EXPECT_EQ(fr.f.device()->texture(0), nullptr);
    }
}

TEST(GPUPrimitives, LongStripRunsInThreeBatchesWithoutADashJump)
{
    Frame fr(260, 3);
    std::vector<float> p;
    // 2500 points at steps of 0.1 end at 249.9, so columns 0 to 249 are covered. Many points share
    // a pixel, which makes the strip long in vertices but short on screen.
    for (int i = 0; i < 2500; ++i) {
        p.push_back(float(i) * 0.1f);
        p.push_back(1.0f);
    }
    const int draws = fr.f.device()->counters().drawPrimitive;
    fr.w().DrawLines(p.data(), 2500, true, Qt::white, 0x2000F, 1.0f);
    EXPECT_EQ(fr.f.device()->counters().drawPrimitive - draws, 3);
    QImage want = blank(260, 3);
    // The dash position must carry over from one batch to the next; if it restarted at a split,
    // the 32-pixel rhythm would break there and the images would differ.
    for (int k = 0; k < 250; ++k)
        if (k % 32 < 8)
            want.setPixel(k, 1, 0xFFFFFFFFu);
    EXPECT_TRUE(sameImage(fr.f.image(), want));
}

TEST(GPUPrimitives, ColourAlphaRules)
{
    Frame fr(8, 8, Platform::Gpu::AdapterConfig::capable(), 0xFF204060u);
    auto* dev = fr.f.device();
    const float quad[8] = {0, 0, 8, 0, 8, 8, 0, 8};
    // An alpha this close to zero counts as nothing to draw, so the background must come through
    // unchanged.
    fr.w().FillQuad(quad, QColor::fromRgbF(1, 0, 0, 0.000005));
    EXPECT_TRUE(sameImage(fr.f.image(), blank(8, 8, 0xFF204060u)));
    const int states = dev->counters().setRenderState;
    fr.w().FillQuad(quad, QColor(255, 0, 0));
    EXPECT_EQ(dev->counters().setRenderState, states); // opaque: blending untouched
    fr.w().FillQuad(quad, QColor(0, 0, 255, 128));
    // The destination is the red left by the opaque fill above, not the background, so the order
    // of the two fills matters.
    EXPECT_TRUE(sameImage(fr.f.image(), blank(8, 8, over(0xFF0000FFu, 128, 0xFFFF0000u))));
    EXPECT_EQ(dev->renderState(Platform::Gpu::RS::AlphaBlendEnable), 0u);
    EXPECT_EQ(dev->renderState(Platform::Gpu::RS::SrcBlend), std::uint32_t(Platform::Gpu::Blend::One));
    EXPECT_EQ(dev->renderState(Platform::Gpu::RS::AlphaTestEnable), 0u);
}

TEST(GPUPrimitives, PointsFansAndInvertedPoints)
{
    Frame fr(12, 12, Platform::Gpu::AdapterConfig::capable(), 0xFF30C010u);
    const auto p = points({1, 1, 10, 3});
    fr.w().DrawPoints(p.data(), 2, Qt::blue);
    const auto q = points({5, 9});
    fr.w().DrawInvertedPoints(q.data(), 1);
    QImage want = blank(12, 12, 0xFF30C010u);
    want.setPixel(1, 1, 0xFF0000FFu);
    want.setPixel(10, 3, 0xFF0000FFu);
    // A full-strength source inverts the channels by the half-way rule: 0x30 and 0x10 turn to 255
    // and 0xC0 to 0, so the pixel becomes 0xFFFF00FF.
    want.setPixel(5, 9, perChannel(0xFF30C010u, [](std::uint32_t d) { return invertedChannel(d, 255); }));
    EXPECT_TRUE(sameImage(fr.f.image(), want));
    // A fan of 2000 points keeps the centre and the first 1023.
    std::vector<float> ring;
    for (int i = 0; i < 2000; ++i) {
        ring.push_back(float(i % 7));
        ring.push_back(float(i % 5));
    }
    const float centre[2] = {3, 3};
    const int fill = fr.f.context()->vertexRing.fillPosition;
    fr.w().FillFan(centre, ring.data(), 2000, Qt::white);
    // The ring's fill position moves by the number of vertices written, which makes the cut
    // visible without looking at pixels. The coordinates of the ring points play no part.
    EXPECT_EQ(fr.f.context()->vertexRing.fillPosition - fill, 1024);
}

TEST(GPUPrimitives, VertexRingLocks)
{
    Frame fr(4, 4);
    D3D::VertexRing& ring = fr.f.context()->vertexRing;
    CriticalLogCapture log;
    // The fill position is set by hand to reach the edge cases without drawing thousands of
    // vertices.
    ring.fillPosition = 3000;
    EXPECT_EQ(ring.Lock(1500), nullptr);
    EXPECT_TRUE(log.records().contains(QStringLiteral("lib.dv: Too many locked vertices: 1500")));
    ASSERT_NE(ring.Lock(1000), nullptr); // 4000 fits: appends
    ring.Unlock();
    EXPECT_EQ(ring.lockStart, 3000);
    // Appending promises not to touch vertices that earlier draws may still be reading, so the
    // driver need not wait.
    EXPECT_EQ(ring.buffer->lastLockFlags(), Platform::Gpu::Lock::NoOverwrite);
    ring.fillPosition = 3500;
    // 3500 + 1000 no longer fits, so the ring starts again at 0. The Discard flag asks for fresh
    // storage there, as earlier draws may still use the old vertices.
    ASSERT_NE(ring.Lock(1000), nullptr);
    ring.Unlock();
    EXPECT_EQ(ring.lockStart, 0);
    EXPECT_EQ(ring.buffer->lastLockFlags(), Platform::Gpu::Lock::Discard);
    EXPECT_THROW(ring.Draw(fr.f.context(), 7, 0, 4), std::logic_error);
}

TEST(GPUPrimitives, DepthMaskInsideAndOutside)
{
    // The clear value picks the side that stays open: after 0 the white quad shows outside the
    // rectangle, after 1 inside it.
    for (float clearTo : {0.0f, 1.0f}) {
        Frame fr(8, 8);
        fr.w().BeginDepthMask(true, clearTo);
        // Right and bottom are exclusive: the rectangle covers x from 2 to 4 and y from 3 to 5,
        // nine pixels.
        const Detail::RectT<int> r(2, 3, 5, 6);
        fr.w().FillDepthRects(&r, 1);
        fr.w().EndDepthMask();
        const float quad[8] = {0, 0, 8, 0, 8, 8, 0, 8};
        fr.w().FillQuad(quad, Qt::white);
        fr.w().DisableDepthTest();
        QImage want = blank(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
                if (inside == (clearTo == 1.0f))
                    want.setPixel(x, y, 0xFFFFFFFFu);
            }
        EXPECT_TRUE(sameImage(fr.f.image(), want)) << "clear to " << clearTo;
    }
}

TEST(GPUPrimitives, ImageModes)
{
    const std::uint32_t bg = 0xFF305070u;
    // Alpha runs through 0, 100, 255 and 180 along x + y, so every row and column meets all four.
    // The colour peaks at 0x4F8FCF for x = y = 3 and never carries into the alpha byte.
    auto tileTexel = [](int x, int y) {
        static const std::uint32_t alphas[4] = {0, 100, 255, 180};
        return alphas[(x + y) % 4] << 24 | std::uint32_t(0x102030 * (x + 1) + 0x050505 * y);
    };
    // Cells are two texels wide and the one at the origin is grey, although FillChecker below
    // receives white first.
    auto checker = [](int x, int y) { return ((x & 2) == 0) == ((y & 2) == 0) ? 0xFF808080u : 0xFFFFFFFFu; };
    struct Case {
        const char* name;
        std::function<void(GPUWidget&, cTexture& tile, cTexture& pattern)> draw;
        std::function<std::uint32_t(int, int)> want;
    };
    // Mixes a1 and a2 by t out of 255 and rounds once, on the sum. over() rounds its two products
    // apart, so the two can differ by one and are not interchangeable in the table.
    auto lerp = [](std::uint32_t a1, std::uint32_t a2, std::uint32_t t) {
        std::uint32_t out = 0xFF000000u;
        for (int s = 0; s < 24; s += 8) {
            std::uint32_t v = ((a1 >> s) & 0xFF) * t + ((a2 >> s) & 0xFF) * (255 - t) + 128;
            out |= (((v + (v >> 8)) >> 8) & 0xFF) << s;
        }
        return out;
    };
    const Case cases[] = {
        {"0 checker",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             // The tile is mixed with the checker by its own alpha and the background plays no
             // part: alpha 0 leaves pure checker, 255 the pure texel.
             ASSERT_TRUE(w.BeginCheckerImage(&p));
             w.DrawCheckerImageTile(kTile, kOrigin, 4, 4, &t);
             w.EndCheckerImage();
         },
         [&](int x, int y) { return lerp(tileTexel(x, y), checker(x, y), tileTexel(x, y) >> 24); }},
        {"1 checker over, opacity above 1",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             // An opacity of 2 acts like 1, so the tile's alpha is used unscaled. The tile
             // supplies just the alpha here; the colour is the checker's.
             ASSERT_TRUE(w.BeginCheckerOverlay(&p, 2.0f));
             w.DrawCheckerOverlayTile(kTile, kOrigin, 4, 4, &t);
             w.EndCheckerOverlay();
         },
         [&](int x, int y) {
             const std::uint32_t a = tileTexel(x, y) >> 24;
             return a == 0 ? bg : over(checker(x, y), a, bg);
         }},
        {"1 checker over at half opacity",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             ASSERT_TRUE(w.BeginCheckerOverlay(&p, 0.5f));
             w.DrawCheckerOverlayTile(kTile, kOrigin, 4, 4, &t);
             w.EndCheckerOverlay();
         },
         [&](int x, int y) {
             // Half opacity counts as 128 of 255, so the tile's alphas 100, 180 and 255 become 50,
             // 90 and 128.
             const std::uint32_t a = mul255(tileTexel(x, y) >> 24, 128);
             return a == 0 ? bg : over(checker(x, y), a, bg);
         }},
        {"4 alpha levels",
         [](GPUWidget& w, cTexture& t, cTexture&) {
             ASSERT_TRUE(w.BeginAlphaLevels());
             w.DrawAlphaLevelsTile(kTile, kOrigin, 4, 4, &t);
             w.EndAlphaLevels();
         },
         [&](int x, int y) {
             const std::uint32_t a = tileTexel(x, y) >> 24;
             // Three levels only: 100 and 180 give the same grey.
             return a == 0 ? 0xFF000000u : a == 255 ? 0xFFFFFFFFu : 0xFF808080u;
         }},
        {"3 alpha as grey",
         [](GPUWidget& w, cTexture& t, cTexture&) {
             // The alpha is copied into the three colour channels, so 100 shows as 0x646464.
             ASSERT_TRUE(w.BeginAlphaGray());
             w.DrawAlphaGrayTile(kTile, kOrigin, 4, 4, &t);
             w.EndAlphaGray();
         },
         [&](int x, int y) { return 0xFF000000u | (tileTexel(x, y) >> 24) * 0x010101u; }},
        {"5 outside, opaque red",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             ASSERT_TRUE(w.BeginMaskOverlay(&p, QColor(255, 0, 0), false));
             w.DrawMaskOverlayTile(kTile, kOrigin, 4, 4, &t);
             w.EndMaskOverlay();
         },
         [&](int x, int y) {
             // With false as the last argument the colour covers what the mask leaves out, so the
             // weight is the inverse: alpha 0 gives full red, 100 gives 155 and 255 leaves the
             // background.
             const std::uint32_t a = 255 - (tileTexel(x, y) >> 24);
             return a == 0 ? bg : over(0xFFFF0000u, a, bg);
         }},
        {"6 inside, red at 50",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             ASSERT_TRUE(w.BeginMaskOverlay(&p, QColor(255, 0, 0, 50), true));
             w.DrawMaskOverlayTile(kTile, kOrigin, 4, 4, &t);
             w.EndMaskOverlay();
         },
         [&](int x, int y) {
             // The colour's own alpha of 50 is raised to 128 before it scales the tile's alpha, so
             // this case and the one with 110 expect the same picture.
             const std::uint32_t a = mul255(tileTexel(x, y) >> 24, 128);
             return a == 0 ? bg : over(0xFFFF0000u, a, bg);
         }},
        {"6 inside, red at 110",
         [](GPUWidget& w, cTexture& t, cTexture& p) {
             ASSERT_TRUE(w.BeginMaskOverlay(&p, QColor(255, 0, 0, 110), true));
             w.DrawMaskOverlayTile(kTile, kOrigin, 4, 4, &t);
             w.EndMaskOverlay();
         },
         [&](int x, int y) {
             const std::uint32_t a = mul255(tileTexel(x, y) >> 24, 128); // at least half
             return a == 0 ? bg : over(0xFFFF0000u, a, bg);
         }},
        {"plain at half opacity",
         [](GPUWidget& w, cTexture& t, cTexture&) {
             ASSERT_TRUE(w.BeginPlainImage(0.5f, TF_A8R8G8B8));
             w.DrawPlainImageTile(kTile, kOrigin, 4, 4, &t);
             w.EndPlainImage();
         },
         [&](int x, int y) {
             const std::uint32_t a = mul255(tileTexel(x, y) >> 24, 128);
             return a == 0 ? bg : over(tileTexel(x, y), a, bg);
         }},
        {"9 inverted",
         [](GPUWidget& w, cTexture& t, cTexture&) {
             ASSERT_TRUE(w.BeginInvertedImage());
             w.DrawInvertedImageTile(kTile, kOrigin, 4, 4, &t);
             w.EndInvertedImage();
         },
         [&](int x, int y) {
             // The background's channels are all dark enough to fall to 0 before the inversion, so
             // each becomes the tile's alpha itself: 100 gives 0x646464.
             const std::uint32_t a = tileTexel(x, y) >> 24;
             return a == 0 ? bg : perChannel(bg, [a](std::uint32_t d) { return invertedChannel(d, a); });
         }},
    };
    for (const Case& c : cases) {
        // A fresh frame per case keeps states and pixels of one mode out of the next. It is two
        // pixels wider and higher than the tile, so a tile drawn too large shows up in the margin.
        Frame fr(6, 6, Platform::Gpu::AdapterConfig::capable(), bg);
        cTexture tile, pattern;
        fillArgb(tile, 4, 4, tileTexel);
        pattern.FillChecker(2, QColor(Qt::white), QColor(0x80, 0x80, 0x80));
        c.draw(fr.w(), tile, pattern);
        QImage want = blank(6, 6, bg);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                want.setPixel(x, y, c.want(x, y));
        EXPECT_TRUE(sameImage(fr.f.image(), want)) << c.name;
        auto* dev = fr.f.device();
        EXPECT_EQ(dev->renderState(Platform::Gpu::RS::AlphaBlendEnable), 0u) << c.name;
        EXPECT_EQ(dev->renderState(Platform::Gpu::RS::AlphaTestEnable), 0u) << c.name;
        // Both texture stages must be off after the End call, since some modes combine the tile
        // with the pattern.
        EXPECT_EQ(dev->textureStageState(0, Platform::Gpu::TSS::ColorOp), std::uint32_t(Platform::Gpu::TOp::Disable));
        EXPECT_EQ(dev->textureStageState(1, Platform::Gpu::TSS::ColorOp), std::uint32_t(Platform::Gpu::TOp::Disable));
    }
}

TEST(GPUPrimitives, MarchingAntsMoveWithThePhase)
{
    for (std::uint64_t phase : {0ull, 2500ull, 12500ull}) {
        Frame fr(32, 3);
        cTexture dash;
        fillArgb(dash, 8, 1, [](int x, int) { return x < 4 ? 0xFFFFFFFFu : 0xFF000000u; }, 0);
        fr.w().SetDashPhase(phase);
        const auto p = points({0, 1, 24, 1});
        fr.w().DrawAntsLines(p.data(), 2, true, &dash, Qt::white);
        QImage want = blank(32, 3);
        // The phase wraps at 10000, so 12500 must give the same picture as 2500.
        const int shift = int(phase % 10000) / 1250; // a quarter turn of 8 texels is 2
        // The remainder of a negative number is negative in C++, hence the added 8: at shift 2, x
        // = 0 gives -2, then 6, which is a gap, and the dash covers columns 2 to 5.
        for (int x = 0; x < 24; ++x)
            if (((x - shift) % 8 + 8) % 8 < 4)
                want.setPixel(x, 1, 0xFFFFFFFFu);
        EXPECT_TRUE(sameImage(fr.f.image(), want)) << phase;
        // A texture transform left on would also shift the next textured draw.
        EXPECT_EQ(fr.f.device()->textureStageState(0, Platform::Gpu::TSS::TextureTransformFlags), 0u);
    }
}

TEST(GPUPrimitives, WithoutTexturedLines)
{
    Platform::Gpu::AdapterConfig config = Platform::Gpu::AdapterConfig::capable();
    config.caps.lineCaps = 0;
    Frame fr(16, 4, config, 0xFF202020u);
    const auto p = points({0, 1, 12, 1});
    fr.w().DrawLines(p.data(), 2, true, Qt::white, 0x2000F, 1.0f); // solid instead
    cTexture dash;
    fillArgb(dash, 8, 1, [](int x, int) { return x < 4 ? 0xFFFFFFFFu : 0xFF000000u; }, 0);
    const auto q = points({0, 2, 12, 2});
    fr.w().DrawAntsLines(q.data(), 2, true, &dash, Qt::white); // inverted, untextured
    QImage want = blank(16, 4, 0xFF202020u);
    // The background's 0x20 is dark and inverts to 255, so both expected rows are white even
    // though they take different paths.
    const std::uint32_t inv = perChannel(0xFF202020u, [](std::uint32_t d) { return invertedChannel(d, 255); });
    for (int x = 0; x < 12; ++x) {
        want.setPixel(x, 1, 0xFFFFFFFFu);
        want.setPixel(x, 2, inv);
    }
    EXPECT_TRUE(sameImage(fr.f.image(), want));
}

TEST(GPUPrimitives, InvertedStippledLines)
{
    Frame fr(24, 3, Platform::Gpu::AdapterConfig::capable(), 0xFFE0E0E0u);
    const auto p = points({0, 1, 20, 1});
    fr.w().DrawInvertedLines(p.data(), 2, false, 0x15555);
    QImage want = blank(24, 3, 0xFFE0E0E0u);
    const std::uint32_t inv = perChannel(0xFFE0E0E0u, [](std::uint32_t d) { return invertedChannel(d, 255); });
    // The pattern lights the even columns from 0 to 18, ten pixels; the odd ones must keep the
    // background.
    for (int x = 0; x < 20; x += 2)
        want.setPixel(x, 1, inv);
    EXPECT_TRUE(sameImage(fr.f.image(), want));
    EXPECT_EQ(inv, 0xFF000000u); // light turns dark
}
