// The colour stroke: reach and margins, the band at hard and soft edges in
// every element type, block splitting, softening, and band edges against
// OpenCV's exact distance transform.

#include "document/effects/ColorStroke.h"
#include "document/effects/StrokeKernel.h"
#include "processing/ChannelBlur.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <random>

using namespace Orvik::Document;
using namespace EffectTest;

namespace StrokeTests {

// The stroke's alpha over the whole layer, dirty everywhere.
DataChannel strokeOf(const ColorStroke& s, const DataChannel& alpha, int outType = kTypeFloat)
{
    PixelPlane target(ChannelSet(kRgbA), outType, alpha.size());
    IRect area = alpha.rect();
    BufferMgr buffers;
    s.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    return *target.getChannel(13);
}

ColorStroke strokeWith(int size, int smooth, int position)
{
    ColorStroke s;
    s.params.size = size;
    s.params.smooth = smooth;
    s.params.position = position;
    return s;
}

} // namespace StrokeTests

using namespace StrokeTests;

TEST(ColorStroke, ReachMarginsAndScale)
{
    struct Row {
        int size, smooth, position, reach, margin;
    };
    const Row rows[] = {{3, 0, 1, 2, 4}, {3, 0, 0, 4, 6}, {3, 0, 2, 4, 6}, {10, 6, 2, 11, 19}};
    for (const Row& r : rows) {
        EXPECT_EQ(ColorStroke::Reach(r.size, r.position), r.reach) << r.size << "/" << r.position;
        EXPECT_EQ(ColorStroke::Margin(r.size, r.smooth, r.position), r.margin);
        const ColorStroke s = strokeWith(r.size, r.smooth, r.position);
        EXPECT_EQ(s.GetBounds(IRect(0, 0, 10, 10), 1.0f), IRect(-2 * r.margin, -2 * r.margin, 10 + 2 * r.margin,
                                                                10 + 2 * r.margin));
    }
    EXPECT_EQ(strokeWith(10, 6, 2).GetBounds(IRect(0, 0, 10, 10), 0.5f), IRect(-22, -22, 32, 32));

    struct ScaleRow {
        int size, smooth;
        float f;
        int wantSize, wantSmooth;
    };
    const ScaleRow scales[] = {{3, 1, 0.5f, 2, 1}, {1, 0, 0.5f, 1, 0}, {3, 0, 0.1f, 1, 0}, {3, 1, 100.0f, 250, 50}};
    for (const ScaleRow& r : scales) {
        ColorStroke s = strokeWith(r.size, r.smooth, 1);
        s.Scale(r.f);
        EXPECT_EQ(s.params.size, r.wantSize) << r.size << " at " << r.f;
        EXPECT_EQ(s.params.smooth, r.wantSmooth);
    }

    // The stored values at level 0 are clamped when loaded.
    Store st;
    st.set(QStringLiteral("ColorStroke/Size"), 100000);
    st.set(QStringLiteral("ColorStroke/Smooth"), -4);
    st.set(QStringLiteral("ColorStroke/Position"), 7);
    ColorStroke loaded;
    loaded.Load(st.root);
    EXPECT_EQ(loaded.params.size, 250);
    EXPECT_EQ(loaded.params.smooth, 0);
    EXPECT_EQ(loaded.params.position, 7);
    st.set(QStringLiteral("ColorStroke/Size"), 0);
    loaded.Load(st.root);
    EXPECT_EQ(loaded.params.size, 1);

    // The alpha is added to what the stroke marks, unless nothing is.
    ChannelRegion none;
    strokeWith(3, 0, 1).ExtendRegion(IRect(0, 0, 100, 100), ChannelSet(0x1C), none);
    EXPECT_TRUE(none.totalRegion().isEmpty());
    ChannelRegion some(Region(IRect(40, 40, 50, 50)), ChannelSet(0x1C));
    strokeWith(3, 0, 1).ExtendRegion(IRect(0, 0, 100, 100), ChannelSet(0x1C), some);
    EXPECT_TRUE(some.channels().contains(13));
    EXPECT_EQ(some.totalRegion().boundingRect(), IRect(32, 32, 58, 58));
}

TEST(ColorStroke, HardEdgeBands)
{
    // Opaque for x <= 20, transparent beyond; row 20 is far from the borders.
    const ISize size{48, 40};
    constexpr int x0 = 20;
    struct Row {
        int position, size;
        std::vector<int> full, zero;
    };
    const Row rows[] = {
        {1, 4, {x0 - 1, x0, x0 + 1, x0 + 2}, {x0 - 2, x0 + 3, x0 + 10, x0 - 10}},
        {0, 3, {x0, x0 - 1, x0 - 2, x0 + 1, x0 + 15}, {x0 - 3, x0 - 10}},
        {2, 3, {x0 + 1, x0 + 2, x0 + 3, x0, x0 - 10}, {x0 + 4, x0 + 12}},
    };
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        const DataChannel alpha = alphaOf(size, type, [](int x, int) { return x <= x0 ? 1.0 : 0.0; });
        for (const Row& r : rows) {
            const DataChannel band = strokeOf(strokeWith(r.size, 0, r.position), alpha);
            for (int x : r.full)
                EXPECT_EQ(sampleAt(band, x, 20), 1.0) << "position " << r.position << " x " << x << " type " << type;
            for (int x : r.zero)
                EXPECT_EQ(sampleAt(band, x, 20), 0.0) << "position " << r.position << " x " << x << " type " << type;
        }
    }
    // A half-transparent column: the edge point at x0 + 0.5, x0 - 2 at 2.5 from it.
    const DataChannel soft = alphaOf(size, kTypeFloat, [](int x, int) { return x <= x0 ? 1.0 : x == x0 + 1 ? 0.5 : 0.0; });
    EXPECT_NEAR(sampleAt(strokeOf(strokeWith(3, 0, 0), soft), x0 - 2, 20), 0.5, 1e-6);
}

// A band around a soft edge. Centred, size 4: a column at 0.75 puts the
// edge point a quarter pixel past its centre, at x0 + 1.25. The band is full
// to 1.5 from it and falls to 0 at 2.5, so 1.75 away gives 0.75 and 2.25
// away 0.25.
TEST(ColorStroke, BandsRampAroundASoftEdge)
{
    constexpr int x0 = 20;
    const DataChannel soft =
        alphaOf({48, 40}, kTypeFloat, [](int x, int) { return x <= x0 ? 1.0 : x == x0 + 1 ? 0.75 : 0.0; });
    const DataChannel band = strokeOf(strokeWith(4, 0, 1), soft);
    EXPECT_NEAR(sampleAt(band, x0 + 3, 20), 0.75, 1e-5);
    EXPECT_NEAR(sampleAt(band, x0 - 1, 20), 0.25, 1e-5);
    EXPECT_EQ(sampleAt(band, x0 + 2, 20), 1.0);
    EXPECT_EQ(sampleAt(band, x0 + 4, 20), 0.0);

    // Outside, size 3: the 0.75 column's edge point lies 0.75 on, at x0 + 1.75;
    // full to 2 from it, 0 from 3, so 2.25 away gives 0.75.
    const DataChannel outside = strokeOf(strokeWith(3, 0, 2), soft);
    EXPECT_EQ(sampleAt(outside, x0 + 3, 20), 1.0);
    EXPECT_NEAR(sampleAt(outside, x0 + 4, 20), 0.75, 1e-5);
    EXPECT_EQ(sampleAt(outside, x0 + 5, 20), 0.0);
}

TEST(ColorStroke, ExtentBordersAndBlocks)
{
    // Inside a layer opaque everywhere: the band runs along the extent's
    // border, and the seams of the 1024-pixel blocks show none.
    const ISize wide{2100, 20};
    const DataChannel opaque = alphaOf(wide, kTypeUInt8, [](int, int) { return 1.0; });
    const DataChannel inside = strokeOf(strokeWith(3, 0, 0), opaque, kTypeUInt8);
    const std::vector<double> row = samples(inside, IRect(0, 10, wide.width, 11));
    for (int x = 0; x < wide.width; ++x)
        ASSERT_EQ(row[std::size_t(x)], x < 3 || x >= wide.width - 3 ? 1.0 : 0.0) << x;

    // Centred on an edge at the left border: half a band.
    const DataChannel left = alphaOf(ISize{40, 30}, kTypeUInt8, [](int x, int) { return x < 20 ? 1.0 : 0.0; });
    const DataChannel half = strokeOf(strokeWith(4, 0, 1), left);
    EXPECT_EQ(sampleAt(half, 0, 15), 1.0);
    EXPECT_EQ(sampleAt(half, 1, 15), 1.0);
    EXPECT_EQ(sampleAt(half, 2, 15), 0.0);

    const std::pair<int, int> lengths[] = {{2049, 683}, {1024, 1024}, {1025, 513}, {2500, 834}, {7, 7}};
    for (auto [n, want] : lengths)
        EXPECT_EQ(StrokeDetail::blockLength(n), want) << n;
}

TEST(ColorStroke, PositionThreeAndSmoothing)
{
    const ISize size{64, 64};
    const DataChannel alpha = alphaOf(size, kTypeFloat, [&](int x, int y) { return shapeAt(Shape::Ring, size, x, y); });
    // An unknown position draws nothing and leaves the target as it was.
    PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, size);
    const std::uint8_t junk = 77;
    target.getWritableChannel(13)->fillRect(target.rect(), &junk);
    target.getWritableChannel(2)->fillRect(target.rect(), &junk);
    IRect area = target.rect();
    BufferMgr buffers;
    strokeWith(3, 0, 3).Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr,
                               buffers);
    for (int id : {2, 13}) {
        std::uint8_t v = 0;
        EXPECT_TRUE(target.getChannel(id)->isUniform(&v));
        EXPECT_EQ(v, junk);
    }

    // Smooth 6: the smooth-0 band blurred with sigma 2.
    DataChannel sharp = strokeOf(strokeWith(5, 0, 1), alpha);
    blurChannel<float>(sharp, sharp, 2.0f, 2.0f, sharp.rect(), sharp.rect(), nullptr, true);
    const DataChannel soft = strokeOf(strokeWith(5, 6, 1), alpha);
    const std::vector<double> a = samples(sharp, sharp.rect()), b = samples(soft, soft.rect());
    for (std::size_t k = 0; k < a.size(); ++k)
        ASSERT_NEAR(a[k], b[k], 1e-5) << k % 64 << "," << k / 64;
}

TEST(ColorStroke, BandEdgesAgreeWithOpenCvDistance)
{
    // Outside strokes of random shapes: a transparent pixel within size - 1
    // of the shape (OpenCV's exact L2 distance to the nearest opaque pixel
    // centre) is full, one beyond size + 1 is clear.
    std::mt19937 rng(79);
    const ISize size{160, 160};
    for (int trial = 0; trial < 4; ++trial) {
        cv::Mat shape(size.height, size.width, CV_8U, cv::Scalar(0));
        for (int n = 0; n < 5; ++n) {
            const cv::Point c(40 + int(rng() % 80), 40 + int(rng() % 80));
            if (rng() % 2)
                cv::circle(shape, c, 5 + int(rng() % 15), cv::Scalar(255), cv::FILLED);
            else
                cv::rectangle(shape, cv::Rect(c.x - 10, c.y - 8, 5 + int(rng() % 20), 5 + int(rng() % 20)),
                              cv::Scalar(255), cv::FILLED);
        }
        const DataChannel alpha =
            alphaOf(size, kTypeUInt8, [&](int x, int y) { return shape.at<std::uint8_t>(y, x) ? 1.0 : 0.0; });
        cv::Mat dist;
        cv::distanceTransform(255 - shape, dist, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        for (int s : {3, 8, 15}) {
            const DataChannel band = strokeOf(strokeWith(s, 0, 2), alpha);
            const std::vector<double> got = samples(band, band.rect());
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const float d = dist.at<float>(y, x);
                    if (d == 0.0f)
                        continue;
                    const double v = got[std::size_t(y * size.width + x)];
                    if (d <= float(s) - 1.0f)
                        ASSERT_EQ(v, 1.0) << x << "," << y << " d " << d << " size " << s;
                    else if (d >= float(s) + 1.0f)
                        ASSERT_EQ(v, 0.0) << x << "," << y << " d " << d << " size " << s;
                }
        }
    }
}
