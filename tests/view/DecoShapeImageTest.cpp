// The image shape: the copied part and its bounds, preparation through the
// texture cache and drawing in plain mode, the outline-only ants mode, and
// releasing its textures.
#include "view/DecoShapeImage.h"

#include "ViewFixture.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/FastViewport.h"
#include "view/TextureGrid.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::GPU;

namespace {

DecoStyle imageStyle(int mode)
{
    DecoStyle s;
    s.drawMode = mode;
    return s;
}

// Makes an 8-bit colour plane in which each channel holds one value throughout, so any drawn pixel
// has a known colour.
DataStorage::PixelPlane rgbPlane(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    using namespace DataStorage;
    // The channel set is a bit mask with one bit for each channel index.
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {w, h});
    p.getChannelForOverwrite(kChRed)->fillRect(p.rect(), &r);
    p.getChannelForOverwrite(kChGreen)->fillRect(p.rect(), &g);
    p.getChannelForOverwrite(kChBlue)->fillRect(p.rect(), &b);
    return p;
}

} // namespace

TEST(DecoShapeImage, CopiesTheClippedPartAndOffsetsItsBounds)
{
    const DataStorage::PixelPlane plane = rgbPlane(100, 80, 1, 2, 3);
    // The requested part is clipped to the 100 by 80 plane, which leaves x 0 to 50 and y 20 to 80,
    // or 50 by 60 pixels. The offset of 5 is subtracted, so the bounds run from -5 to 45 and from
    // -5 to 55.
    cShapeImage part(nullptr, -1, imageStyle(2), plane, {-10, 20, 50, 200}, {5, 5});
    EXPECT_FALSE(part.isEmpty());
    EXPECT_TRUE(part.isBusy()); // until its first preparation
    EXPECT_EQ(part.imageRect(), DRect(0, 0, 50, 60));
    EXPECT_EQ(part.bounds(), DRect(-5, -5, 45, 55));
    ASSERT_NE(part.pyramid(), nullptr);
    EXPECT_EQ(part.pyramid()->level(0).size(), (ISize{50, 60}));
    std::vector<int> ids;
    EXPECT_TRUE(part.hitTest({0, 0}, 0, ids));

    cShapeImage whole(nullptr, -1, imageStyle(2), plane, plane.rect(), {});
    // Two images cut from the same plane still get different generations, and neither is 0.
    EXPECT_NE(whole.generation(), 0);
    EXPECT_NE(whole.generation(), part.generation());
    EXPECT_EQ(whole.bounds(), DRect(0, 0, 100, 80));

    // An empty plane gives an empty shape, even though the requested part is not empty.
    cShapeImage none(nullptr, -1, imageStyle(2), DataStorage::PixelPlane(), {0, 0, 10, 10}, {});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.bounds().isEmpty());
    EXPECT_FALSE(none.prepare(DAffineTransform(), {0, 0, 10, 10}, {}, nullptr));
}

TEST(DecoShapeImage, PlainModeUploadsAndDrawsItsTiles)
{
    Orvik::Test::ViewFixture f(64, 64);
    FastViewport viewport(f.widget.get());
    const DataStorage::PixelPlane plane = rgbPlane(300, 40, 200, 40, 10);
    cShapeImage image(nullptr, -1, imageStyle(2), plane, plane.rect(), {});
    const DataStorage::Region dirty(IRect{0, 0, 64, 64});

    ASSERT_TRUE(f.begin());
    // Moved right by 20 view pixels: only the first tile column is visible.
    const DAffineTransform t = DAffineTransform::translation(20, 10);
    // Hidden, it uploads nothing.
    image.setVisible(false);
    // The result is false here and also after the real upload below, so it does not tell whether
    // anything was uploaded; hasGPUObjects and isBusy do.
    EXPECT_FALSE(image.prepare(t, {0, 0, 64, 64}, {}, nullptr));
    EXPECT_FALSE(image.hasGPUObjects());
    image.setVisible(true);
    EXPECT_FALSE(image.prepare(t, {0, 0, 64, 64}, {}, nullptr));
    EXPECT_FALSE(image.isBusy());
    EXPECT_TRUE(image.hasGPUObjects());
    // The view shows image x 0 to 44 of 300, so only the first tile is in range.
    EXPECT_EQ(image.grid()->TileRange(), IRect(0, 0, 1, 1));
    image.draw(viewport, dirty);
    f.end();
    const QImage img = f.image();
    // View pixel (30, 20) is image pixel (10, 10), and the colour is 200, 40, 10 in hexadecimal.
    EXPECT_EQ(img.pixel(30, 20) & 0xFFFFFF, 0xC8280Au);
    EXPECT_EQ(img.pixel(10, 20) & 0xFFFFFF, 0u); // left of the image
    // The image is 40 high and starts at y 10, so it ends at y 50.
    EXPECT_EQ(img.pixel(30, 55) & 0xFFFFFF, 0u); // below it

    image.releaseGPUObjects();
    EXPECT_FALSE(image.hasGPUObjects());
}

TEST(DecoShapeImage, AntsModeKeepsOnlyTheOutline)
{
    using namespace DataStorage;
    Orvik::Test::ViewFixture f(64, 64);
    FastViewport viewport(f.widget.get());
    PixelPlane plane(ChannelSet(1u << kChAlpha), kTypeUInt8, {40, 40});
    const std::uint8_t on = 255;
    plane.getChannelForOverwrite(kChAlpha)->fillRect({10, 10, 20, 20}, &on);
    // A part of the plane: the outline is traced in the part's own pixels.
    cShapeImage image(nullptr, -1, imageStyle(cDecoShape::kAnts), plane, {5, 5, 40, 40}, {});
    // Ants mode keeps no pixel pyramid, only the outline traced from the alpha channel.
    EXPECT_EQ(image.pyramid(), nullptr);
    EXPECT_FALSE(image.hasGPUObjects());
    Region frame;
    ASSERT_TRUE(f.begin());
    // Preparing also adds the area that the outline covers to the region passed in.
    EXPECT_FALSE(image.prepare(DAffineTransform(), {0, 0, 64, 64}, {}, &frame));
    EXPECT_FALSE(image.isBusy());
    // The filled square runs from 10 to 20 in the plane. The part starts at 5, so the square lies
    // at 5 to 15 in the part.
    EXPECT_EQ(image.outline().ImageBounds(), DRect(5, 5, 15, 15));
    EXPECT_EQ(frame.boundingRect(), IRect(5, 5, 15, 15));
    image.draw(viewport, Region(IRect{0, 0, 64, 64}));
    f.end();
    ASSERT_EQ(image.outline().Views().size(), 1u);
    EXPECT_TRUE(image.outline().Views()[0].flags & MaskOutline::kDrawn);
    // Without a stripe texture the ants are drawn inverted over the black background.
    const QImage img = f.image();
    // Pixel (5, 9) lies on the left edge of the square and (9, 9) inside it, so only the first may
    // be lit.
    EXPECT_NE(img.pixel(5, 9) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(9, 9) & 0xFFFFFF, 0u);
}
