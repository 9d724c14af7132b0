// The colour passes (highlight roll-off, to and from ProPhoto) and the
// aspect scaling on small float planes.

#include "color/raw/RawColorSpaces.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::ISize;

// Red, green and blue (channel ids 2, 3 and 4) as floats; the buffers in these tests are laid out
// this way.
const PixelFormat kPassRgb(ChannelSet(0x1Cu), -3);

PixelPlane filledRgb(ISize size, float r, float g, float b)
{
    PixelPlane plane(ChannelSet(0x1Cu), -3, size);
    const float v[3] = {r, g, b};
    plane.fillRect(plane.rect(), v, kPassRgb);
    return plane;
}

// One pixel as three floats. The rectangle's right and bottom ends are exclusive, and x and y must
// lie inside the plane.
std::vector<float> pixelAt(const PixelPlane& plane, int x, int y)
{
    std::vector<float> v(3);
    tGetData(plane, Orvik::IRect{x, y, x + 1, y + 1}, v.data(), 0, kPassRgb);
    return v;
}

using OrvikTest::CancelAfter;

TEST(RawPasses, HighlightThreshold)
{
    CameraSensor sensor;
    // A camera space equal to ProPhoto makes C the identity.
    sensor.cameraToPCS = ColorSpace_ProPhoto::Instance().toXYZ;
    // At 70 wide the plane is broader than one 64-pixel tile, so pixel 69 also shows that the
    // second tile was handled. The sum of squares s is 1 + 0.25 + 0.25 = 1.5, still left alone.
    PixelPlane kept = filledRgb(ISize{70, 3}, 1.0f, 0.5f, 0.5f);
    HighlightPass(sensor, kept, nullptr);
    EXPECT_EQ(pixelAt(kept, 69, 2), (std::vector<float>{1.0f, 0.5f, 0.5f}));
    PixelPlane dim = filledRgb(ISize{4, 4}, 0.8f, 0.5f, 0.5f); // s = 1.14
    HighlightPass(sensor, dim, nullptr);
    EXPECT_EQ(pixelAt(dim, 3, 3), (std::vector<float>{0.8f, 0.5f, 0.5f}));

    PixelPlane bright = filledRgb(ISize{70, 3}, 1.0f, 1.0f, 1.0f);
    HighlightPass(sensor, bright, nullptr);
    // s = 3: G' = 2, k = 1 / 2.125; each p' = 4 - (4 - p) k.
    const float k = 1.0f / 2.125f;
    const std::vector<float> p = pixelAt(bright, 69, 2);
    EXPECT_NEAR(p[0], 4 - 3 * k, 1e-4);
    EXPECT_NEAR(p[1], 4 - 2 * k, 1e-4);
    EXPECT_NEAR(p[2], 4 - 3 * k, 1e-4);
}

TEST(RawPasses, FromProPhotoWhiteAndClamps)
{
    PixelPlane white = filledRgb(ISize{5, 5}, 1.0f, 1.0f, 1.0f);
    FromProPhoto(white, nullptr);
    for (float v : pixelAt(white, 4, 4))
        EXPECT_NEAR(v, 1.0f, 1e-4);

    // Red beyond sRGB goes negative in green and blue; NaN becomes 0.
    PixelPlane wide(ChannelSet(0x1Cu), -3, ISize{3, 1});
    // Three pixels: full ProPhoto red, a grey five times too bright, and one with NaN in its red
    // only.
    const float in[9] = {1.0f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f, NAN, 0.5f, 0.5f};
    tSetData(wide, wide.rect(), in, 0, kPassRgb);
    FromProPhoto(wide, nullptr);
    std::vector<float> out(9);
    tGetData(wide, wide.rect(), out.data(), 0, kPassRgb);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    // Exact comparisons hold here because these values were clamped to the ends of the range.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(std::vector<float>(out.begin() + 3, out.begin() + 6), (std::vector<float>{1, 1, 1}));
    // A NaN in one input spreads to all three outputs of a matrix, so each of them is looked at.
    for (int k = 6; k < 9; ++k)
        EXPECT_FALSE(std::isnan(out[std::size_t(k)])) << k;
    EXPECT_EQ(out[6], 0.0f);
}

TEST(RawPasses, FourColoursBecomeRgbAndAlpha)
{
    PixelPlane gmcy(ChannelSet((1u << 3) | (1u << 5) | (1u << 6) | (1u << 7)), -3, ISize{9, 4});
    const float v[4] = {0.5f, 0.25f, 0.25f, 0.5f};
    // The list fixes the order of the values: v[0] goes to channel 3, v[1] to 5, v[2] to 6 and
    // v[3] to 7.
    gmcy.fillRect(gmcy.rect(), v, PixelFormat(std::vector<int>{3, 5, 6, 7}, -3));
    // Camera to XYZ through ProPhoto, so the pass applies k alone.
    MatrixDynamic<double> k(4, 3);
    // Three output rows over four inputs: the fourth channel adds fully to red and by half to
    // blue.
    const double rows[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0.5}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            k[r][c] = rows[r][c];
    // k is applied first and the ProPhoto matrix after it; the pass then undoes the latter on its
    // way from XYZ to ProPhoto.
    ToProPhoto(gmcy, ColorSpace_ProPhoto::Instance().toXYZ * k, nullptr);
    // The plane itself changes its channels: four camera colours go in, and red, green, blue and
    // alpha (id 13) come out, still as floats.
    EXPECT_EQ(gmcy.getChannels(), ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13)));
    EXPECT_EQ(gmcy.getChannelType(2), -3);
    const std::vector<float> p = pixelAt(gmcy, 8, 3);
    EXPECT_NEAR(p[0], 0.5 + 0.5, 1e-5);
    EXPECT_NEAR(p[1], 0.25, 1e-5);
    EXPECT_NEAR(p[2], 0.25 + 0.5 * 0.5, 1e-5);
}

TEST(RawPasses, CancelStopsBetweenTiles)
{
    // Four by two tiles of 64 x 64. The value 2 marks what was not reached, since a converted
    // pixel is held to 1.
    PixelPlane plane = filledRgb(ISize{256, 128}, 2.0f, 2.0f, 2.0f);
    CancelAfter progress(3);
    // A cancelled pass returns without throwing and leaves the plane partly converted, so the
    // caller has to look at the progress itself. ScaleRaw throws instead.
    FromProPhoto(plane, &progress);
    // Tiles 0 to 2 of the first row converted (held to 1), the rest not.
    EXPECT_EQ(pixelAt(plane, 191, 63)[0], 1.0f);
    EXPECT_EQ(pixelAt(plane, 192, 0)[0], 2.0f);
    EXPECT_EQ(pixelAt(plane, 0, 64)[0], 2.0f);
}

TEST(RawPasses, ScaleSizesChannelsAndLimits)
{
    PixelPlane plane(ChannelSet((1u << 2) | (1u << 13) | (1u << 17) | (1u << 20)), -3, ISize{3000, 2000});
    ScaleRaw(plane, 1.0f, 0.5f, nullptr);
    EXPECT_EQ(plane.size(), (ISize{3000, 1000}));
    // Ids up to 17 (alpha among them) are carried, those above dropped.
    EXPECT_EQ(plane.getChannels(), ChannelSet((1u << 2) | (1u << 13) | (1u << 17)));
    // Sizes round to nearest: 3 x 1.5 = 4.5 gives 5.
    PixelPlane three = filledRgb(ISize{3, 3}, 0.5f, 0.5f, 0.5f);
    ScaleRaw(three, 1.5f, 1.5f, nullptr);
    EXPECT_EQ(three.size(), (ISize{5, 5}));

    PixelPlane small = filledRgb(ISize{30, 20}, 0.5f, 0.5f, 0.5f);
    ScaleRaw(small, 1.5f, 1.0f, nullptr);
    EXPECT_EQ(small.size(), (ISize{45, 20}));
    // The last pixel is the one to look at: a filter that reached past the edge without making up
    // for it would darken a flat plane there.
    EXPECT_NEAR(pixelAt(small, 44, 19)[1], 0.5f, 1e-5);

    // A pixel aspect near 0 would scale without bound.
    PixelPlane huge = filledRgb(ISize{30, 20}, 0.5f, 0.5f, 0.5f);
    try {
        // 20 rows times 1e9 is far beyond what an int can hold, so the size has to be refused
        // before it is used.
        ScaleRaw(huge, 1.0f, 1.0e9f, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), "Image is too large!");
    }
    // A refused scaling leaves the plane at its old size.
    EXPECT_EQ(huge.size(), (ISize{30, 20}));

    CancelAfter cancelled(1);
    cancelled.cancel();
    // Cancelled before it starts, the scaling throws, and small keeps the 45 x 20 of the earlier
    // call: the result replaces the plane only on success.
    EXPECT_THROW(ScaleRaw(small, 2.0f, 1.0f, &cancelled), FileFormatError);
    EXPECT_EQ(small.size(), (ISize{45, 20}));
}

} // namespace
