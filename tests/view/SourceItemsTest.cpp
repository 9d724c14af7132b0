// Source draw items: the base image refuses an offset, the level and
// filters chosen per scale, hidden items, panes rendered at zoom 1 and 2
// against the source pixels, and the selection outline's ants.
#include "view/SourceItems.h"

#include "ViewFixture.h"
#include "storage/DataPyramid.h"
#include "storage/Region.h"
#include "support/LogCapture.h"
#include "view/FastViewport.h"
#include "view/ItemHost.h"
#include "view/MaskOutline.h"
#include "view/TextureGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

// A view of one base image: view = image x scale - offset.
struct SourceItemsHost : ItemHost {
    // The defaults give a one-to-one view with its origin at the image's corner. imageSize starts
    // empty, so a test that draws an image sets it first; otherwise a clipped VisibleImageRect
    // comes out empty.
    double scale = 1;
    DPoint offset{0, 0};
    ISize viewSize{64, 64};
    ISize imageSize{0, 0};
    // Counts the repaint requests, which are not carried out, so that a test can compare them with
    // the frames it ran.
    int repaints = 0;

    DPoint GetScales() const override { return {scale, scale}; }
    DRect VisibleImageRect(DrawItemWO* source, bool clip) const override
    {
        // Inverts the view mapping for the pane's two corners. At scale 2 with offset (10, 6), a
        // 48 by 40 pane shows image x 5 to 29 and y 3 to 23.
        DRect r((offset.x) / scale, (offset.y) / scale, (viewSize.width + offset.x) / scale,
                (viewSize.height + offset.y) / scale);
        // An item other than the base has an offset of its own in image pixels. Taking it off
        // turns the rectangle into the item's coordinates, which is the reverse of what
        // ImageToView adds.
        if (source && source->GetEffect() != kEffectBase)
            r = r.translated(-source->GetOffset().x, -source->GetOffset().y);
        return clip ? r.intersected(DRect(0, 0, imageSize.width, imageSize.height)) : r;
    }
    DPoint ImageToView(const DPoint& p, DrawItemWO* source) const override
    {
        DPoint v{p.x * scale - offset.x, p.y * scale - offset.y};
        if (source && source->GetEffect() != kEffectBase) {
            // The item's offset is scaled along with the image: 5 image pixels at scale 2 move the
            // item 10 view pixels.
            v.x += source->GetOffset().x * scale;
            v.y += source->GetOffset().y * scale;
        }
        return v;
    }
    CMM::cProfile::ptr_t MonitorProfile() const override { return {}; }
    cTexture* TransparencyChecker() override { return nullptr; }
    void RequestRepaint(bool) override { ++repaints; }
};

// RGB pixels that differ from their neighbours: (x*37+y*11, x*5+y*71, x^y).
std::uint32_t noisePixel(int x, int y)
{
    // Each sum wraps at 256 and alpha is always 255. A step of one pixel to the right changes red
    // by 37 modulo 256, so an image drawn one column off cannot pass for the right one.
    return 0xFF000000u | (std::uint32_t((x * 37 + y * 11) & 0xFF) << 16) |
           (std::uint32_t((x * 5 + y * 71) & 0xFF) << 8) | std::uint32_t((x ^ y) & 0xFF);
}

std::unique_ptr<DataPyramid> noisePyramid(int w, int h)
{
    const PixelFormat f({kChRed, kChGreen, kChBlue}, kTypeUInt8);
    auto p = std::make_unique<DataPyramid>(f, ISize{w, h}, ProfileRef());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = noisePixel(x, y);
            const std::uint8_t px[3] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
            // Fills one pixel at a time, because a fill gives its whole region a single colour.
            // The bytes in px follow the channel order of f: red, green, blue.
            p->fill(Region(IRect(x, y, x + 1, y + 1)), px, f);
        }
    p->flushUpdates();
    return p;
}

// One frame of one item into a fresh back buffer.
QImage renderItem(Orvik::Test::ViewFixture& f, DrawItemGPU& item, FastViewport& viewport)
{
    const IRect clip(0, 0, f.widget->width(), f.widget->height());
    EXPECT_TRUE(f.begin());
    Region dirty;
    int animations = 0;
    // Uploads may spread over frames: collect until the grid is complete.
    for (int i = 0; i < 8; ++i) {
        // TestPaint returning false ends the collecting. The region is emptied before each round,
        // so afterwards it need not cover everything that earlier rounds reported.
        dirty.clear();
        if (!item.TestPaint(viewport, dirty, clip, false, &animations))
            break;
    }
    // Paints the whole clip instead of the dirty region, since the back buffer is fresh and holds
    // nothing from an earlier frame.
    const Region all(clip);
    if (item.IsAffected(all))
        item.Paint(viewport, all);
    f.end();
    return f.image();
}

} // namespace

TEST(SourceItems, BaseImageRefusesAnOffset)
{
    SourceItemsHost host;
    auto p = noisePyramid(4, 4);
    struct Case {
        int effect;
        DPoint offset;
        DPoint kept;
        bool logged;
    };
    // Effect 0 is the base. An offset of 1e-7 is kept there without a log record, so the refusal
    // has a tolerance, while effects 2 and 8 keep offsets of any size tried here.
    const Case cases[] = {
        {0, {5, 0}, {0, 0}, true},        {0, {0, -2}, {0, 0}, true}, {0, {1e-7, 0}, {1e-7, 0}, false},
        {2, {5, 0}, {5, 0}, false},       {8, {5, 3}, {5, 3}, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts apart: one record for a refused offset,
        // none otherwise.
        Orvik::Test::CriticalLogCapture log;
        VirtualImage item(&host, p.get(), c.offset, c.effect, 1.0f);
        EXPECT_EQ(item.GetOffset().x, c.kept.x) << c.effect;
        EXPECT_EQ(item.GetOffset().y, c.kept.y) << c.effect;
        EXPECT_EQ(log.records().size(), c.logged ? 1 : 0) << c.effect;
        if (c.logged) {
            EXPECT_EQ(log.records()[0], "lib.dv: At base image, offset not allowed\n");
        }
    }
    // Turning an offset overlay into the base drops its offset.
    Orvik::Test::CriticalLogCapture log;
    VirtualImage overlay(&host, p.get(), {5, 0}, 2, 0.5f);
    overlay.SetEffect(0);
    EXPECT_EQ(overlay.GetOffset().x, 0.0);
    overlay.SetOffset({3, 3});
    EXPECT_EQ(overlay.GetOffset().y, 0.0);
    // The total covers both steps above, the change to effect 0 and the refused {3, 3}. Creating
    // the overlay adds nothing, since effect 2 may have an offset.
    EXPECT_EQ(log.records().size(), 2);
}

TEST(SourceItems, LevelAndFiltersPerScale)
{
    // Levels halve until one tile is left: 1024, 512, 256, 128 (at least).
    const PixelFormat rgb({kChRed, kChGreen, kChBlue}, kTypeUInt8);
    auto p = std::make_unique<DataPyramid>(rgb, ISize{1024, 1024}, ProfileRef());
    // The cases reach down to level 2, so the test stops here if the pyramid is too shallow.
    ASSERT_GE(p->levelCount(), 4);
    struct Case {
        double scale;
        int level;
        double remaining;
        int minFilter, magFilter;
    };
    // The level is the coarsest one that needs no enlarging: 0.3 takes level 1 and leaves 0.3 x 2
    // = 0.6, while 0.6 stays at level 0 because level 1 would leave 1.2. The min filter is 1 when
    // the remaining scale is below 1. The mag filter is 1 for 1.5 but 0 for the whole factors 2
    // and 3.
    const Case cases[] = {
        {0.3, 1, 0.6, 1, 0}, {0.6, 0, 0.6, 1, 0}, {0.5, 1, 1.0, 0, 0},  {1.0, 0, 1.0, 0, 0},
        {1.5, 0, 1.5, 0, 1}, {3.0, 0, 3.0, 0, 0}, {2.0, 0, 2.0, 0, 0},  {0.2, 2, 0.8, 1, 0},
    };
    for (const Case& c : cases) {
        const VirtualImage::Sampling s = VirtualImage::samplingFor(*p, c.scale);
        EXPECT_EQ(s.level, c.level) << c.scale;
        EXPECT_NEAR(s.remainingScale, c.remaining, 1e-9) << c.scale;
        EXPECT_EQ(s.minFilter, c.minFilter) << c.scale;
        EXPECT_EQ(s.magFilter, c.magFilter) << c.scale;
    }
}

TEST(SourceItems, SelectionReportsFixedEffectAndOpacity)
{
    SourceItemsHost host;
    auto p = noisePyramid(4, 4);
    SelectionDI item(&host, p.get(), {2, 2});
    // Both setters are called with values that differ from the fixed ones, so the checks below
    // show that they have no effect.
    item.SetEffect(3);
    item.SetOpacity(0.25f);
    EXPECT_EQ(item.GetEffect(), 8);
    EXPECT_EQ(item.GetOpacity(), 1.0f);
    EXPECT_EQ(item.GetChannels(), ChannelSet(0x1C));
    EXPECT_TRUE(item.IsProfileIndependent());
}

TEST(SourceItems, PanesAtZoomOneAndTwoShowTheSourcePixels)
{
    Orvik::Test::ViewFixture f(48, 40);
    FastViewport viewport(f.widget.get());
    SourceItemsHost host;
    host.viewSize = {48, 40};
    host.imageSize = {40, 30};
    auto p = noisePyramid(40, 30);
    VirtualImage item(&host, p.get(), {}, 2, 1.0f);

    struct Case {
        double scale;
        DPoint offset;
    };
    // The second case moves the image 5 pixels right and cuts off its top 3 rows. The third
    // enlarges it beyond the right and bottom edges of the pane.
    const Case cases[] = {{1, {0, 0}}, {1, {-5, 3}}, {2, {10, 6}}};
    for (const Case& c : cases) {
        host.scale = c.scale;
        host.offset = c.offset;
        const QImage got = renderItem(f, item, viewport);
        QImage want = Orvik::Test::blank(48, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                // Maps the view pixel back to its source pixel. At scale 2 with offset 10, view
                // columns 0 and 1 both give image column 5. Pixels that fall outside the image
                // keep the blank background.
                const int ix = int(std::floor((x + c.offset.x) / c.scale));
                const int iy = int(std::floor((y + c.offset.y) / c.scale));
                if (ix >= 0 && iy >= 0 && ix < 40 && iy < 30)
                    want.setPixel(x, y, noisePixel(ix, iy));
            }
        EXPECT_TRUE(Orvik::Test::sameImage(got, want)) << c.scale << " " << c.offset.x;
        // The bounds are the image's place in the view, cut to the pane. Offset (-5, 3) at scale 1
        // gives 5, 0 to 45, 27; the case at scale 2 would reach 70, 54 and is cut to 48, 40.
        EXPECT_EQ(item.ViewBounds(), IRect(std::max(0, int(-c.offset.x)), std::max(0, int(-c.offset.y)),
                                           std::min(48, int(40 * c.scale - c.offset.x)),
                                           std::min(40, int(30 * c.scale - c.offset.y))));
    }
    EXPECT_TRUE(item.HasGPUObjects());
    // The device is held while the item gives up its GPU objects.
    f.widget->AcquireDevice();
    item.ReleaseGPUObjects(&viewport);
    f.widget->ReleaseDevice();
    EXPECT_FALSE(item.HasGPUObjects());

    // Hidden: no view bounds, never affected, nothing drawn.
    item.SetVisible(false);
    Region dirty;
    EXPECT_FALSE(item.TestPaint(viewport, dirty, IRect(0, 0, 48, 40), false, nullptr));
    EXPECT_TRUE(item.ViewBounds().isEmpty());
    EXPECT_FALSE(item.IsAffected(Region(IRect(0, 0, 48, 40))));
}

TEST(SourceItems, SelectionOutlineDrawsAnts)
{
    Orvik::Test::ViewFixture f(40, 40);
    FastViewport viewport(f.widget.get());
    SourceItemsHost host;
    host.viewSize = {40, 40};
    host.imageSize = {30, 30};
    const PixelFormat a(std::vector<int>{kChAlpha}, kTypeUInt8);
    DataPyramid p(a, ISize{30, 30}, ProfileRef());
    const std::uint8_t on = 255;
    p.fill(Region(IRect(10, 10, 20, 20)), &on, a);
    p.flushUpdates();
    SelectionDI item(&host, &p, {});
    EXPECT_FALSE(item.IsAffected(Region(IRect(0, 0, 40, 40)))); // nothing collected yet

    Region dirty;
    int animations = 0;
    ASSERT_TRUE(f.begin());
    EXPECT_TRUE(item.TestPaint(viewport, dirty, IRect(0, 0, 40, 40), true, &animations));
    EXPECT_EQ(animations, 1);
    // At scale 1 without an offset, view and image coordinates agree, so the dirty region's bounds
    // equal the filled square.
    EXPECT_EQ(dirty.boundingRect(), IRect(10, 10, 20, 20));
    EXPECT_EQ(item.Bounds(), DRect(10, 10, 20, 20));
    ASSERT_TRUE(item.IsAffected(dirty));
    item.Paint(viewport, dirty);
    f.end();
    // Without a stripe texture the ants invert the black background on the
    // outline only.
    const QImage img = f.image();
    // The three probes lie on the square's left edge, inside it and outside it. The mask leaves
    // alpha out of the comparison.
    EXPECT_NE(img.pixel(10, 14) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(14, 14) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0u);

    // Hidden: the outline's old place is handed over once.
    item.SetVisible(false);
    EXPECT_FALSE(item.IsAffected(Region(IRect(0, 0, 40, 40))));
}

TEST(SourceItems, PendingTilesAskForMorePaints)
{
    Orvik::Test::ViewFixture f(600, 300);
    FastViewport viewport(f.widget.get());
    SourceItemsHost host;
    host.viewSize = {600, 300};
    host.imageSize = {600, 300};
    const PixelFormat rgb({kChRed, kChGreen, kChBlue}, kTypeUInt8);
    DataPyramid p(rgb, ISize{600, 300}, ProfileRef());
    VirtualImage item(&host, &p, {}, 0, 1.0f);
    item.Grid().setBudget(5); // 15 tiles: more than one frame

    // No frame is begun here: TestPaint runs with just the device held, as this test only collects
    // tiles and never paints.
    ASSERT_TRUE(f.widget->AcquireDevice());
    Region dirty;
    int frames = 0;
    // The limit of ten ends the loop if tiles stay pending. In that case the last frame would have
    // asked for a repaint too, and the count below would not match.
    while (frames < 10) {
        dirty.clear();
        ASSERT_TRUE(item.TestPaint(viewport, dirty, IRect(0, 0, 600, 300), false, nullptr));
        // Counted before the check, so the frame that completes the grid is included. Three frames
        // would therefore mean two repaint requests.
        ++frames;
        if (item.Grid().Pending() == 0)
            break;
    }
    f.context()->ReleaseResources(false);
    f.widget->ReleaseDevice();
    // Every frame that left tiles pending asked for another, the last none.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(host.repaints, frames - 1);
    EXPECT_EQ(item.ViewBounds(), IRect(0, 0, 600, 300));
}
