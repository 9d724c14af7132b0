// Frames of a fast viewport read back from the back buffer: panes at several
// zooms against references computed here, the frame around a small image,
// the checkerboard under transparency; what a frame clears; with a
// sentinel-filled back buffer only the dirty rectangles change and equal a
// full redraw; the scissor and viewport limits agree; the scheduler stops
// when idle, keeps ticking while the ants run, and waits without blocking
// while the application is inactive.
#include "view/FastViewport.h"

#include "ViewportFixture.h"
#include "support/LogCapture.h"
#include "view/ClipperItem.h"
#include "view/Decoration.h"
#include "view/SourceItems.h"

#include <QColor>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orvik;
using namespace Orvik::GPU;
using Orvik::Test::noiseImage;
using Orvik::Test::ViewportFixture;
using Orvik::Test::viewportNoise;

namespace {

constexpr std::uint32_t kCanvas = 0xFF888888u; // the default background (136, 136, 136)
constexpr std::uint32_t kSentinel = 0xFFFF00FFu;

// The picture a pane should show: canvas, the image placed by the offset
// at the scale, sampled by `sample` (level pixels, view pixel centre), and
// the one-pixel black frame when the image does not cover the pane.
QImage referencePane(int w, int h, ISize image, double scale, DPoint offset,
                     const std::function<std::uint32_t(double, double)>& sample)
{
    QImage want = Orvik::Test::blank(w, h, kCanvas);
    const IRect vis = IRect(int(std::round(-offset.x)), int(std::round(-offset.y)),
                            int(std::round(image.width * scale - offset.x)),
                            int(std::round(image.height * scale - offset.y)))
                          .intersected(IRect(0, 0, w, h));
    if (vis.width() < w || vis.height() < h) {
        for (int x = vis.left - 1; x <= vis.right; ++x)
            for (int y : {vis.top - 1, vis.bottom})
                if (x >= 0 && y >= 0 && x < w && y < h)
                    want.setPixel(x, y, 0xFF000000u);
        for (int y = vis.top - 1; y <= vis.bottom; ++y)
            for (int x : {vis.left - 1, vis.right})
                if (x >= 0 && y >= 0 && x < w && y < h)
                    want.setPixel(x, y, 0xFF000000u);
    }
    for (int y = vis.top; y < vis.bottom; ++y)
        for (int x = vis.left; x < vis.right; ++x)
            want.setPixel(x, y, sample((x + 0.5 + offset.x) / scale, (y + 0.5 + offset.y) / scale));
    return want;
}

// Channels within tol of each other.
::testing::AssertionResult closeImage(const QImage& got, const QImage& want, int tol)
{
    int bad = 0;
    QString first;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tol || std::abs(qGreen(a) - qGreen(b)) > tol ||
                std::abs(qBlue(a) - qBlue(b)) > tol) {
                if (bad++ == 0)
                    first =
                        QStringLiteral("(%1,%2) got %3 want %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16);
            }
        }
    if (bad == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ, first " << first.toStdString();
}

// Level k of an image as the pyramid halves it: the mean of the 2x2
// blocks, each level from the one before.
std::vector<std::uint32_t> imageLevel(int w, int h, std::uint32_t (*pixel)(int, int), int k, int& lw, int& lh)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[std::size_t(y) * w + x] = pixel(x, y);
    lw = w;
    lh = h;
    for (int i = 0; i < k; ++i) {
        const int nw = (lw + 1) / 2, nh = (lh + 1) / 2;
        std::vector<std::uint32_t> next(std::size_t(nw) * nh);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(2 * x + dx, lw - 1), sy = std::min(2 * y + dy, lh - 1);
                        const std::uint32_t c = px[std::size_t(sy) * lw + sx];
                        sum[0] += int(c >> 16 & 0xFF);
                        sum[1] += int(c >> 8 & 0xFF);
                        sum[2] += int(c & 0xFF);
                        ++n;
                    }
                next[std::size_t(y) * nw + x] = 0xFF000000u | std::uint32_t((sum[0] + n / 2) / n) << 16 |
                                                std::uint32_t((sum[1] + n / 2) / n) << 8 |
                                                std::uint32_t((sum[2] + n / 2) / n);
            }
        px.swap(next);
        lw = nw;
        lh = nh;
    }
    return px;
}

// Nearest or bilinear (texel centres at +0.5, edges clamped) sampling of a level.
std::function<std::uint32_t(double, double)> levelSampler(const std::vector<std::uint32_t>& px, int w, int h,
                                                          double factor, bool linear)
{
    return [&px, w, h, factor, linear](double ix, double iy) {
        const double u = ix / factor, v = iy / factor;
        auto at = [&](int x, int y) {
            return px[std::size_t(std::clamp(y, 0, h - 1)) * w + std::size_t(std::clamp(x, 0, w - 1))];
        };
        if (!linear)
            return at(int(std::floor(u)), int(std::floor(v)));
        const double fu = u - 0.5, fv = v - 0.5;
        const int x0 = int(std::floor(fu)), y0 = int(std::floor(fv));
        const double ax = fu - x0, ay = fv - y0;
        std::uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            auto c = [&](int x, int y) { return double(at(x, y) >> shift & 0xFF); };
            const double top = c(x0, y0) * (1 - ax) + c(x0 + 1, y0) * ax;
            const double bottom = c(x0, y0 + 1) * (1 - ax) + c(x0 + 1, y0 + 1) * ax;
            out |= std::uint32_t(std::lround(top * (1 - ay) + bottom * ay)) << shift;
        }
        return out;
    };
}

// A yellow filled rectangle decoration in view pixels (inclusive edges).
void boxDecoration(Decoration& d, double l, double t, double r, double b)
{
    d.Reset(2, 1.0f, true, 0);
    d.SetColor(QColor(255, 255, 0));
    d.AddArea(l, t, r, b, true, true, -1);
    d.Refresh();
}

// A clip area whose mask is its view bounds.
struct RectClipper : ClipperItem {
    struct Item : ClipperItem::Item {
        explicit Item(RectClipper& c) : owner(c) {}
        void Refresh() override {}
        void DrawMask(FastViewport* v) override
        {
            const DRect b = owner.ViewBounds();
            const IRect r(int(b.left), int(b.top), int(b.right), int(b.bottom));
            v->Widget()->FillDepthRects(&r, 1);
        }
        RectClipper& owner;
    };
    RectClipper() { items_.push_back(std::make_unique<Item>(*this)); }
};

} // namespace

TEST(FastViewportPaint, PaneAtZoomOneWithItsFrameAndNoBaseOffset)
{
    auto image = noiseImage(40, 30);
    ViewportFixture f(48, 40);
    Orvik::Test::CriticalLogCapture log;
    f.viewport->ConnectSource(image.get(), {5, 5}, 0, 1.0f);
    EXPECT_EQ(log.records(), QStringList{"lib.dv: At base image, offset not allowed\n"});
    ASSERT_EQ(f.viewport->GetOffset().x, -4.0);
    ASSERT_EQ(f.viewport->GetOffset().y, -5.0);
    const QImage got = f.frame(3);
    const QImage want = referencePane(48, 40, {40, 30}, 1, {-4, -5},
                                      [](double x, double y) { return viewportNoise(int(x), int(y)); });
    EXPECT_TRUE(Orvik::Test::sameImage(got, want));
}

TEST(FastViewportPaint, PanesAtOtherZoomsMatchTheirLevels)
{
    struct Case {
        double scale;
        int level;
        bool linear;
        int tolerance;
        DPoint pivot{100, 70};
    };
    // Point sampling of noise is exact; filtered panes show a smooth ramp
    // and allow the rounding of the halving and of the filter weights.
    const Case cases[] = {
        {2, 0, false, 0},   {3, 0, false, 0},  {1.5, 0, true, 2},
        {0.5, 1, false, 1}, {0.6, 0, true, 2}, {0.3, 1, true, 2},
        // The pane's last column shows half of image column 128, the first of a tile.
        {2, 0, false, 0, {112.5, 70}},
    };
    for (const Case& c : cases) {
        std::uint32_t (*pixel)(int, int) = c.linear ? Orvik::Test::viewportRamp : viewportNoise;
        auto image = Orvik::Test::pixelImage(300, 200, pixel, false, [](int, int) { return false; });
        ViewportFixture f(64, 48);
        f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.viewport->SetPivotScale(c.pivot, {c.scale, c.scale}, false);
        const QImage got = f.frame(4);
        const VirtualImage* item = dynamic_cast<VirtualImage*>(f.viewport->GetBaseSource());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->LastSampling().level, c.level) << c.scale;
        int lw = 0, lh = 0;
        const std::vector<std::uint32_t> level = imageLevel(300, 200, pixel, c.level, lw, lh);
        const QImage want = referencePane(64, 48, {300, 200}, c.scale, f.viewport->GetOffset(),
                                          levelSampler(level, lw, lh, double(1 << c.level), c.linear));
        EXPECT_TRUE(closeImage(got, want, c.tolerance)) << "scale " << c.scale;
    }
}

TEST(FastViewportPaint, CheckerboardUnderTransparency)
{
    auto image = noiseImage(32, 32, true, [](int x, int) { return x < 16; });
    ViewportFixture f(32, 32);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    const QImage got = f.frame(3);
    // 8-pixel cells of (214, 214, 214) and white, alternating.
    const QRgb first = got.pixel(0, 0) | 0xFF000000u;
    ASSERT_TRUE(first == 0xFFD6D6D6u || first == 0xFFFFFFFFu) << std::hex << first;
    const QRgb second = first == 0xFFD6D6D6u ? 0xFFFFFFFFu : 0xFFD6D6D6u;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb want = x >= 16 ? viewportNoise(x, y) : (((x / 8) + (y / 8)) % 2 ? second : first);
            ASSERT_EQ(got.pixel(x, y) | 0xFF000000u, want) << x << "," << y;
        }
}

TEST(FastViewportPaint, WhatAFrameClears)
{
    struct Case {
        const char* name;
        ISize image; // 0 x 0: none
        bool force;
        bool navigator;
        bool margin, all, partial;
        int view = 64;
    };
    const Case cases[] = {
        {"covering, forced", {64, 64}, true, false, true, true, false},
        {"covering", {64, 64}, false, false, false, false, false},
        {"small", {10, 10}, true, false, true, false, true},
        {"large partial, forced", {60, 40}, true, false, true, true, true},
        {"large partial", {60, 40}, false, false, true, false, true},
        {"navigator covering", {64, 64}, false, true, true, true, false},
        {"no image", {0, 0}, false, false, true, true, false},
        // Small while the view holds at least nine times the image: 48 x 48
        // is exactly nine times 16 x 16, and 17 x 16 is past it.
        {"nine times, forced", {16, 16}, true, false, true, false, true, 48},
        {"under nine times, forced", {17, 16}, true, false, true, true, true, 48},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DataStorage::DataPyramid> image;
        if (c.image.width > 0)
            image = noiseImage(c.image.width, c.image.height);
        ViewportFixture f(c.view, c.view);
        if (c.navigator)
            f.viewport->setObjectName(QStringLiteral("navigatorViewport"));
        if (image)
            f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.frame(3);
        if (c.force)
            f.viewport->OnScreenChanged();
        f.frame();
        EXPECT_EQ(f.viewport->ClearsMargin(), c.margin) << c.name;
        EXPECT_EQ(f.viewport->ClearsAll(), c.all) << c.name;
        EXPECT_EQ(f.viewport->IsPartial(), c.partial) << c.name;
    }
}

TEST(FastViewportPaint, OnlyDirtyRectanglesChangeAndEqualAFullRedraw)
{
    // Transparent where the boxes pass: the checker is redrawn through the mask too.
    auto image = noiseImage(96, 64, true, [](int x, int y) { return x > 30 && x < 70 && y > 5 && y < 60; });
    ViewportFixture f(96, 64);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    Decoration box, other;
    boxDecoration(box, 10, 10, 19, 19);
    boxDecoration(other, 80, 50, 89, 59);
    f.viewport->ConnectDecoration(&box);
    f.viewport->ConnectDecoration(&other);
    f.frame(3);
    EXPECT_EQ(f.viewport->TimerId(), 0) << "nothing left to draw";

    // The boxes move: their old and new places are redrawn, nothing else,
    // not even what lies between them.
    f.fillBackBuffer(kSentinel);
    box.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 40, 20, 1));
    other.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 2, 0, 1));
    const QImage partial = f.frame();
    const DataStorage::Region painted = f.viewport->PaintedRegion();
    ASSERT_EQ(painted.rects().size(), 2u);
    EXPECT_EQ(partial.pixel(70, 20) | 0xFF000000u, kSentinel);
    f.viewport->OnScreenChanged();
    const QImage full = f.frame();
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            bool dirty = false;
            for (const IRect& r : painted.rects())
                dirty = dirty || r.contains(x, y);
            if (dirty) {
                ++inside;
                ASSERT_EQ(partial.pixel(x, y), full.pixel(x, y)) << x << "," << y;
            } else {
                ASSERT_EQ(partial.pixel(x, y) | 0xFF000000u, kSentinel) << x << "," << y;
            }
        }
    EXPECT_GT(inside, 200);
    // The box is at its new place, the image back at the old one.
    EXPECT_EQ(full.pixel(55, 35) | 0xFF000000u, 0xFFFFFF00u);
    EXPECT_EQ(full.pixel(15, 15) | 0xFF000000u, viewportNoise(15, 15));
    EXPECT_EQ(full.pixel(40, 20) | 0xFF000000u, partial.pixel(40, 20) | 0xFF000000u);
    f.viewport->DisconnectDecoration(&box);
    f.viewport->DisconnectDecoration(&other);
}

TEST(FastViewportPaint, ScissorAndViewportLimitsAgree)
{
    auto render = [](bool scissor) {
        auto config = Platform::Gpu::AdapterConfig::capable();
        if (!scissor)
            config.caps.rasterCaps = 0;
        auto image = noiseImage(30, 20);
        ViewportFixture f(64, 48, config);
        f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
        f.viewport->SetPivotScale({15, 10}, {1.5, 1.5}, false);
        Decoration box;
        boxDecoration(box, 2, 2, 20, 12);
        f.viewport->ConnectDecoration(&box);
        f.frame(3);
        // A partial frame too: the moved box through the dirty mask.
        box.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 30, 25, 1));
        QImage out = f.frame();
        f.viewport->DisconnectDecoration(&box);
        return out;
    };
    const QImage withScissor = render(true);
    const QImage withViewport = render(false);
    EXPECT_TRUE(Orvik::Test::sameImage(withScissor, withViewport));
    // The frame around the image: 30 x 20 at 1.5 is 45 x 30, centred.
    EXPECT_EQ(withScissor.pixel(9, 8) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(withScissor.pixel(8, 8) | 0xFF000000u, kCanvas);
}

TEST(FastViewportPaint, IdleViewportStopsItsTimerAndAntsKeepItRunning)
{
    auto image = noiseImage(48, 48);
    ViewportFixture f(48, 48);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    Decoration box;
    boxDecoration(box, 4, 4, 9, 9);
    f.viewport->ConnectDecoration(&box);
    f.frame(3);
    ASSERT_EQ(f.viewport->TimerId(), 0);

    // A change asks for a frame 1 ms later; the tick before that waits.
    box.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 20, 20, 1));
    EXPECT_NE(f.viewport->TimerId(), 0);
    EXPECT_EQ(f.viewport->TimerThreshold(), 1);
    const int frames = f.device()->counters().beginScene;
    f.viewport->Tick();
    EXPECT_EQ(f.device()->counters().beginScene, frames);
    f.now += 2;
    f.viewport->Tick();
    EXPECT_EQ(f.device()->counters().beginScene, frames + 1);
    EXPECT_FALSE(f.viewport->PaintedRegion().isEmpty());
    EXPECT_EQ(f.viewport->TimerId(), 0) << "idle again";
    f.viewport->DisconnectDecoration(&box);

    // A selection animates: the timer ticks every 32 ms and the phase moves.
    const DataStorage::PixelFormat a(std::vector<int>{DataStorage::kChAlpha}, DataStorage::kTypeUInt8);
    DataStorage::DataPyramid selection(a, ISize{48, 48}, DataStorage::ProfileRef());
    const std::uint8_t on = 255;
    selection.fill(DataStorage::Region(IRect(10, 10, 30, 30)), &on, a);
    selection.flushUpdates();
    f.viewport->ConnectSource(&selection, {}, 8, 1.0f);
    f.now += 2;
    f.viewport->Tick();
    EXPECT_NE(f.viewport->TimerId(), 0);
    EXPECT_EQ(f.viewport->TimerThreshold(), 32);
    const std::uint64_t phase = f.viewport->AnimationPhase();
    f.now += 64;
    f.viewport->Tick();
    EXPECT_EQ(f.viewport->AnimationPhase(), phase + 2);
    EXPECT_NE(f.viewport->TimerId(), 0);
    f.viewport->DisconnectSource(&selection);
}

TEST(FastViewportPaint, InactiveApplicationWaitsWithoutPainting)
{
    auto image = noiseImage(48, 48);
    ViewportFixture f(48, 48);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.frame(3);
    f.active = false;
    f.viewport->Repaint(40);
    ASSERT_NE(f.viewport->TimerId(), 0);
    const int frames = f.device()->counters().beginScene;
    f.now += 40;
    f.viewport->Tick();
    // No frame, and the timer only looks again rarely.
    EXPECT_EQ(f.device()->counters().beginScene, frames);
    EXPECT_EQ(f.viewport->TimerThreshold(), FastViewport::kIdlePollMs);
    EXPECT_NE(f.viewport->TimerId(), 0);

    // The pointer over the pane is enough to draw.
    f.cursor = f.widget->mapToGlobal(QPoint(10, 10));
    f.now += FastViewport::kIdlePollMs;
    f.viewport->Tick();
    EXPECT_EQ(f.device()->counters().beginScene, frames + 1);

    // Activation resumes a waiting viewport at once.
    f.cursor = QPoint(-10000, -10000);
    f.viewport->Repaint(40);
    f.now += 40;
    f.viewport->Tick();
    EXPECT_EQ(f.viewport->TimerThreshold(), FastViewport::kIdlePollMs);
    f.active = true;
    QMetaObject::invokeMethod(f.viewport.get(), "OnApplicationStateChanged",
                              Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    EXPECT_EQ(f.viewport->TimerThreshold(), 1);
    f.now += 2;
    f.viewport->Tick();
    EXPECT_EQ(f.device()->counters().beginScene, frames + 2);
}

TEST(FastViewportPaint, DecorationsDrawOnlyInsideTheirClipArea)
{
    auto image = noiseImage(64, 48);
    ViewportFixture f(64, 48);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    RectClipper clip;
    clip.SetInside(true);
    clip.SetClipRect(DRect(40, 30, 50, 40));
    Decoration box;
    boxDecoration(box, 10, 10, 19, 19);
    box.SetClipper(&clip);
    f.viewport->ConnectDecoration(&box);
    // The area does not meet what the box covers: the box is left out.
    const QImage far = f.frame(3);
    EXPECT_EQ(far.pixel(14, 14) | 0xFF000000u, viewportNoise(14, 14));
    EXPECT_EQ(far.pixel(45, 35) | 0xFF000000u, viewportNoise(45, 35));

    // Over the box it shows the box through the area only.
    clip.SetClipRect(DRect(12, 12, 17, 17));
    const QImage near = f.frame();
    EXPECT_EQ(near.pixel(14, 14) | 0xFF000000u, 0xFFFFFF00u);
    EXPECT_EQ(near.pixel(12, 16) | 0xFF000000u, 0xFFFFFF00u);
    EXPECT_EQ(near.pixel(11, 11) | 0xFF000000u, viewportNoise(11, 11));
    EXPECT_EQ(near.pixel(17, 17) | 0xFF000000u, viewportNoise(17, 17));
    f.viewport->DisconnectDecoration(&box);
    box.SetClipper(nullptr);
}

TEST(FastViewportPaint, SelectionAntsAlternateEveryFourPixels)
{
    auto image = noiseImage(48, 48);
    ViewportFixture f(48, 48);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    const DataStorage::PixelFormat a(std::vector<int>{DataStorage::kChAlpha}, DataStorage::kTypeUInt8);
    DataStorage::DataPyramid selection(a, ISize{48, 48}, DataStorage::ProfileRef());
    const std::uint8_t on = 255;
    selection.fill(DataStorage::Region(IRect(10, 10, 40, 40)), &on, a);
    selection.flushUpdates();
    f.viewport->ConnectSource(&selection, {}, 8, 1.0f);
    const QImage got = f.frame(3);
    // Along the top edge (row 10, past the corner): white and black dashes of
    // four pixels, whatever the phase.
    for (int x = 11; x + 8 < 40; ++x) {
        const QRgb c = got.pixel(x, 10) | 0xFF000000u;
        ASSERT_TRUE(c == 0xFFFFFFFFu || c == 0xFF000000u) << x;
        EXPECT_NE(got.pixel(x + 4, 10) | 0xFF000000u, c) << x;
        EXPECT_EQ(got.pixel(x + 8, 10) | 0xFF000000u, c) << x;
    }
    f.viewport->DisconnectSource(&selection);
}

TEST(FastViewportPaint, CheckerOverlayShapeShowsTheSecondScheme)
{
    auto image = noiseImage(48, 48);
    ViewportFixture f(48, 48);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    using namespace DataStorage;
    PixelPlane plane(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {16, 16});
    const std::uint8_t v = 90;
    for (int id : {kChRed, kChGreen, kChBlue})
        plane.getChannelForOverwrite(id)->fillRect(plane.rect(), &v);
    Decoration shape;
    shape.Reset(1, 1.0f, true, 0);
    shape.AddImage(plane, plane.rect(), {0, 0}, true, 1);
    shape.Refresh();
    f.viewport->ConnectDecoration(&shape);
    const QImage got = f.frame(3);
    // Over the opaque shape: 4-pixel cells of (240, 240, 200) and (15, 15, 15).
    const QRgb light = 0xFFF0F0C8u, dark = 0xFF0F0F0Fu;
    const QRgb first = got.pixel(0, 0) | 0xFF000000u;
    ASSERT_TRUE(first == light || first == dark) << std::hex << first;
    const QRgb second = first == light ? dark : light;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(got.pixel(x, y) | 0xFF000000u, ((x / 4) + (y / 4)) % 2 ? second : first) << x << "," << y;
    EXPECT_EQ(got.pixel(20, 20) | 0xFF000000u, viewportNoise(20, 20)); // the image beside it
    f.viewport->DisconnectDecoration(&shape);
}

// With no active window a deferral under 32 ms draws at once; 32 ms waits.
TEST(FastViewportPaint, InactiveApplicationDrawsOnlyShortDeferralsAtOnce)
{
    auto image = noiseImage(16, 16);
    ViewportFixture f(16, 16);
    f.viewport->ConnectSource(image.get(), {}, 0, 1.0f);
    f.frame(2);
    f.active = false;
    const struct {
        int deferMS, frames;
    } cases[] = {{0, 1}, {31, 1}, {32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deferMS);
        const int frames = f.device()->counters().beginScene;
        f.viewport->Repaint(c.deferMS);
        EXPECT_EQ(f.device()->counters().beginScene, frames + c.frames);
        EXPECT_EQ(f.viewport->TimerId() != 0, c.frames == 0);
    }
}
