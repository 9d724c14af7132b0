// The brush tip's core, fall-off and edge rules, its shapes, and the
// stamping engine: screen accumulation, spacing carried across segments,
// clipping to the image and cancellation.
#include "tools/brush/BrushStamper.h"
#include "tools/brush/BrushTip.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

using Orvik::BrushStamper;
using Orvik::BrushTip;
using Orvik::IRect;
using namespace Orvik::DataStorage;

namespace {

BrushTip tipFor(int penSize, int hardness)
{
    BrushTip tip;
    const float r = float(penSize) * 0.5f;
    tip.Build(float(hardness) * 0.01f * r, r);
    return tip;
}

// Distance of element (i, j)'s centre from the tip's centre.
float tipDistance(const BrushTip& tip, int i, int j)
{
    return std::hypot(float(j) + 0.5f - float(tip.maskWidth) * 0.5f, float(i) + 0.5f - float(tip.maskHeight) * 0.5f);
}

std::vector<std::uint16_t> readAll(const DataChannel& ch)
{
    std::vector<std::uint16_t> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

} // namespace

TEST(BrushTip, CoreAndFalloffByHardness)
{
    struct Case {
        int penSize, hardness, side;
        float fullWithin, zeroBeyond;
    };
    // 10/50: core 2.5, soft 2.5. 2/100: the soft width becomes 1 and the core 0.
    // 20/100: a 2-pixel soft edge even at full hardness.
    for (const Case c : {Case{10, 50, 14, 2.5f, 5.71f}, Case{2, 100, 6, -1.0f, 1.71f}, Case{20, 100, 24, 8.0f, 10.71f}}) {
        SCOPED_TRACE(c.penSize);
        const BrushTip tip = tipFor(c.penSize, c.hardness);
        EXPECT_EQ(tip.maskWidth, c.side);
        EXPECT_EQ(tip.maskHeight, c.side);
        EXPECT_EQ(tip.mode, 2);
        int full = 0;
        for (int i = 0; i < tip.maskHeight; ++i)
            for (int j = 0; j < tip.maskWidth; ++j) {
                const float d = tipDistance(tip, i, j);
                const std::uint16_t v = tip.at(i, j);
                full += v == 65535;
                if (d <= c.fullWithin) {
                    EXPECT_EQ(v, 65535) << i << "," << j;
                } else {
                    EXPECT_LT(v, 65535) << i << "," << j;
                }
                if (d >= c.zeroBeyond) {
                    EXPECT_EQ(v, 0) << i << "," << j;
                }
            }
        EXPECT_EQ(full > 0, c.fullWithin > 0);
    }
    // The fall-off is monotone along a row through the centre.
    const BrushTip tip = tipFor(10, 50);
    for (int j = tip.maskWidth / 2; j + 1 < tip.maskWidth; ++j)
        EXPECT_GE(tip.at(tip.maskHeight / 2, j), tip.at(tip.maskHeight / 2, j + 1));
    EXPECT_EQ(tip.footprintWidth, tip.footprintHeight);
    EXPECT_LE(tip.footprintWidth, tip.maskWidth);
}

TEST(BrushTip, LargeTipsMirrorAndShapesDiffer)
{
    const BrushTip big = tipFor(81, 30);
    for (int i = 0; i < big.maskHeight; ++i)
        for (int j = 0; j < big.maskWidth; ++j)
            ASSERT_EQ(big.at(i, j), big.at(i, big.maskWidth - 1 - j)) << i << "," << j;
    EXPECT_EQ(big.at(big.maskHeight / 2, big.maskWidth / 2), 65535);

    BrushTip square;
    square.elliptic = false;
    square.Build(5.0f, 10.0f);
    const BrushTip circle = tipFor(20, 50);
    // Near the corner of the core square, inside the square but outside the circle's core.
    const int c = square.maskWidth / 2;
    EXPECT_EQ(square.at(c + 4, c + 4), 65535);
    EXPECT_LT(circle.at(c + 4, c + 4), 65535);
    EXPECT_GT(square.at(c + 8, c + 8), circle.at(c + 8, c + 8));

    BrushTip tall;
    tall.aspect = 2.0f;
    tall.Build(5.0f, 10.0f);
    EXPECT_GT(tall.footprintHeight, tall.footprintWidth + 6);

    // Rotated a quarter turn the tall ellipse lies on its side.
    BrushTip wide;
    wide.aspect = 2.0f;
    wide.angle = float(M_PI / 2);
    wide.countChanges = 1;
    wide.Build(5.0f, 10.0f);
    EXPECT_GT(wide.footprintWidth, wide.footprintHeight + 6);
    EXPECT_EQ(wide.generation, 1);
    EXPECT_EQ(wide.publishedGeneration, 1);

    BrushTip none;
    none.Build(0.0f, 0.0f);
    EXPECT_EQ(none.footprintWidth, 1);
    EXPECT_EQ(none.at(none.maskHeight / 2, none.maskWidth / 2), 0);
}

// A tall tip (semi-axes 5 and 10) turned by 45 degrees lies along the
// diagonal running down to the right: sample points there turn onto the
// long axis. A large turned tip is point-symmetric about its centre but no
// longer symmetric left to right.
TEST(BrushTip, TurnedTipsLieAlongTheTurnedAxis)
{
    BrushTip tall;
    tall.aspect = 2.0f;
    tall.angle = float(M_PI / 4);
    tall.Build(5.0f, 10.0f);
    ASSERT_EQ(tall.maskWidth, 24);
    // Centres 3.5 px along each axis from the middle: 4.95 px down the long
    // axis, inside the core; 8.5 px: 12 px down it, past the rim.
    EXPECT_EQ(tall.at(15, 15), 65535);
    EXPECT_EQ(tall.at(8, 8), 65535);
    EXPECT_EQ(tall.at(20, 20), 0);
    EXPECT_EQ(tall.at(3, 3), 0);
    // Across the diagonal the same centre lies on the rim of the 5 px axis.
    EXPECT_LT(tall.at(15, 8), 65535 / 10);

    BrushTip big;
    big.aspect = 2.0f;
    big.angle = float(M_PI / 6);
    big.Build(20.0f, 40.0f);
    const int h = big.maskHeight, w = big.maskWidth;
    bool leftRightSymmetric = true;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            ASSERT_EQ(big.at(i, j), big.at(h - 1 - i, w - 1 - j)) << i << "," << j;
            leftRightSymmetric = leftRightSymmetric && big.at(i, j) == big.at(i, w - 1 - j);
        }
    EXPECT_FALSE(leftRightSymmetric);
}

TEST(BrushStamp, ScreenAccumulation)
{
    EXPECT_EQ(Orvik::screenAdd(32768, 32768), 49152);
    EXPECT_EQ(Orvik::screenAdd(65534, 65535), 65535);
    EXPECT_EQ(Orvik::screenAdd(0, 0), 0);
}

TEST(BrushStamp, OnePointAtAWholePixel)
{
    DataChannel coverage({200, 100}, kTypeUInt16);
    BrushTip tip = tipFor(10, 50);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 50);
    // An even mask at a whole-pixel point: no sub-pixel blending.
    ASSERT_TRUE(stamper.drawOne(100.0, 50.0));
    const auto v = readAll(coverage);
    for (int y = 40; y < 60; ++y)
        for (int x = 90; x < 110; ++x)
            ASSERT_EQ(v[std::size_t(y) * 200 + std::size_t(x)], tip.at(y - 50 + 7, x - 100 + 7)) << x << "," << y;
    EXPECT_EQ(stamper.pendingRegion.boundingRect(), IRect(64, 0, 128, 64));
    EXPECT_EQ(stamper.updateRegion.boundingRect(), IRect(64, 0, 128, 64));

    // Stamped again: screened onto itself, never above full.
    ASSERT_TRUE(stamper.drawOne(100.0, 50.0));
    const auto w = readAll(coverage);
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_EQ(w[i], Orvik::screenAdd(v[i], v[i]));
}

TEST(BrushStamp, SpacingIsCarriedAlongTheStroke)
{
    DataChannel coverage({300, 100}, kTypeUInt16);
    BrushTip tip = tipFor(10, 50);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 50);
    ASSERT_TRUE(stamper.drawOne(20.0, 50.0));
    // 100 px at a spacing of 1.5: 66 stamps, the last at 119, 1.0 carried.
    ASSERT_TRUE(stamper.drawPair(20.0, 50.0, 120.0, 50.0));
    EXPECT_FLOAT_EQ(stamper.carriedDistance, 1.0f);
    EXPECT_FLOAT_EQ(tip.stampX, 119.0f);
    // The next segment's first stamp lies 0.5 px in (1.0 carried + 0.5 is
    // one spacing): stamps at 50.5 ... 59.5, 0.5 carried.
    ASSERT_TRUE(stamper.drawPair(120.0, 50.0, 120.0, 60.0));
    EXPECT_FLOAT_EQ(tip.stampX, 120.0f);
    EXPECT_FLOAT_EQ(tip.stampY, 59.5f);
    EXPECT_FLOAT_EQ(stamper.carriedDistance, 0.5f);
    // Equal points draw nothing and keep the carry.
    const float carried = stamper.carriedDistance;
    EXPECT_FALSE(stamper.drawPair(120.0, 60.0, 120.0, 60.0));
    EXPECT_FLOAT_EQ(stamper.carriedDistance, carried);
    const auto v = readAll(coverage);
    EXPECT_EQ(v[50 * 300 + 70], 65535);
    EXPECT_EQ(v[50 * 300 + 200], 0);
}

TEST(BrushStamp, OutsideTheImageChangesNothing)
{
    DataChannel coverage({100, 100}, kTypeUInt16);
    BrushTip tip = tipFor(10, 50);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 50);
    EXPECT_FALSE(stamper.drawOne(-50.0, 20.0));
    EXPECT_FALSE(stamper.drawPair(-50.0, 20.0, -50.0, 90.0));
    EXPECT_FALSE(stamper.drawPair(150.0, -30.0, 400.0, -30.0));
    EXPECT_FALSE(stamper.drawOne(std::nan(""), 20.0));
    EXPECT_TRUE(stamper.pendingRegion.isEmpty());
    for (std::uint16_t v : readAll(coverage))
        ASSERT_EQ(v, 0);
    // Half a tip over the edge is clipped, not lost.
    EXPECT_TRUE(stamper.drawOne(0.0, 50.0));
    EXPECT_EQ(stamper.pendingRegion.boundingRect(), IRect(0, 0, 64, 64));
}

TEST(BrushStamp, LongDiagonalIsSplitAndCancelStopsIt)
{
    DataChannel coverage({1000, 1000}, kTypeUInt16);
    BrushTip tip = tipFor(10, 100);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 100);
    ASSERT_TRUE(stamper.drawPair(10.0, 10.0, 990.0, 990.0));
    const auto v = readAll(coverage);
    // The whole diagonal is covered, however it was split.
    for (int k = 12; k < 988; k += 7)
        ASSERT_EQ(v[std::size_t(k) * 1000 + std::size_t(k)], 65535) << k;
    EXPECT_EQ(v[900 * 1000 + 100], 0);

    DataChannel other({1000, 1000}, kTypeUInt16);
    std::atomic<bool> running{false};
    BrushStamper cancelled(tip, other, &running);
    cancelled.setSize(10, 100);
    cancelled.carriedDistance = 3.0f;
    EXPECT_FALSE(cancelled.drawPair(10.0, 10.0, 90.0, 10.0));
    EXPECT_EQ(cancelled.carriedDistance, 0.0f);
    for (std::uint16_t s : readAll(other))
        ASSERT_EQ(s, 0);
}

TEST(BrushStamp, ASegmentOfWholeSpacingsEndsOnItsEndPoint)
{
    DataChannel coverage({100, 100}, kTypeUInt16);
    BrushTip tip = tipFor(10, 0);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 0);
    // Soft tip of 10: a spacing of 2, so 10 px hold five stamps, the fifth
    // on the end point, and nothing is carried.
    ASSERT_TRUE(stamper.drawPair(20.0, 50.0, 30.0, 50.0));
    EXPECT_FLOAT_EQ(tip.stampX, 30.0f);
    EXPECT_FLOAT_EQ(stamper.carriedDistance, 0.0f);
    // Past the reach of a stamp at 28 (radius 5), inside that of one at 30.
    const auto v = readAll(coverage);
    EXPECT_GT(v[50 * 100 + 34], 0);
    EXPECT_EQ(v[50 * 100 + 36], 0);
}

// A segment exactly one spacing long (2 px for a soft tip of 10) holds one
// stamp, on its end point.
TEST(BrushStamp, ASegmentOfOneSpacingStampsItsEndPoint)
{
    DataChannel coverage({100, 100}, kTypeUInt16);
    BrushTip tip = tipFor(10, 0);
    BrushStamper stamper(tip, coverage);
    stamper.setSize(10, 0);
    ASSERT_TRUE(stamper.drawOne(20.0, 50.0));
    ASSERT_TRUE(stamper.drawPair(20.0, 50.0, 22.0, 50.0));
    EXPECT_FLOAT_EQ(tip.stampX, 22.0f);
    EXPECT_FLOAT_EQ(stamper.carriedDistance, 0.0f);
}

TEST(BrushStamp, MirroredSubPixelPointsGiveMirroredDabs)
{
    // The tip is point-symmetric, so a dab a quarter pixel below and right
    // of (50, 50) is the mirror image of one a quarter pixel above and left:
    // no row or column of either may be cut off.
    for (const int penSize : {9, 10}) {
        SCOPED_TRACE(penSize);
        DataChannel a({100, 100}, kTypeUInt16), b({100, 100}, kTypeUInt16);
        BrushTip tipA = tipFor(penSize, 50), tipB = tipFor(penSize, 50);
        BrushStamper sa(tipA, a), sb(tipB, b);
        sa.setSize(penSize, 50);
        sb.setSize(penSize, 50);
        ASSERT_TRUE(sa.drawOne(50.25, 50.25));
        ASSERT_TRUE(sb.drawOne(49.75, 49.75));
        const auto va = readAll(a), vb = readAll(b);
        int covered = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint16_t p = va[std::size_t(y) * 100 + std::size_t(x)];
                covered += p > 0;
                ASSERT_EQ(p, vb[std::size_t(99 - y) * 100 + std::size_t(99 - x)]) << x << "," << y;
            }
        EXPECT_GT(covered, penSize * penSize / 2);
    }
}
