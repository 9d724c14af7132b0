// The refine pens' rasterisation: dab spacing, the carried distance, split
// diagonals, segment boxes, and how coverage blends the two mark planes
// from their start.
#include "masking/refine/PenStroke.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

DataChannel penPlane(ISize size, std::uint8_t value)
{
    DataChannel c(size, kTypeUInt8);
    c.fillRect(c.rect(), &value);
    return c;
}

// Callers pick T to match the plane: 16-bit for the coverage mask, 8-bit for the live marks.
template <class T> std::vector<T> penPixels(const DataChannel& c)
{
    std::vector<T> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), 0);
    return v;
}

// size is a diameter and is halved for the record: 40 gives a radius of 20.
StrokeRecord penRecord(int mode, float size, float hardness)
{
    StrokeRecord r;
    r.mode = mode;
    r.radius = size * 0.5f;
    r.hardness = hardness;
    return r;
}

// The planes are prepared first, then the tip is set, and only then may a test stamp. Two pens
// made with equal arguments start alike, which the mask comparisons below rely on.
PenStroke freshPen(ISize size, const StrokeRecord& r, std::uint8_t red = 0, std::uint8_t blue = 0)
{
    PenStroke p;
    p.prepare(penPlane(size, red), penPlane(size, blue));
    p.setTip(r);
    return p;
}

// The loop runs over a, so b must be at least as long.
int maxDifference(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b)
{
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// Checks both live planes against their coverage blend from the bases;
// returns how many pixels are fully covered.
int fullyCovered(const PenStroke& p, std::uint32_t redBase, std::uint32_t redTarget, std::uint32_t blueBase,
                 std::uint32_t blueTarget)
{
    const auto n = penPixels<std::uint16_t>(p.mask);
    const auto red = penPixels<std::uint8_t>(p.redLive);
    const auto blue = penPixels<std::uint8_t>(p.blueLive);
    int full = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::uint32_t m = n[i];
        // Integer division rounds down: base 200, target 255 and m = 32768 give 227.5, stored as
        // 227. Coverage 0 gives the base exactly and 65535 the target. The largest sum, 65535 *
        // 255, fits in 32 bits.
        const std::uint32_t r = ((65535u - m) * redBase + m * redTarget) / 65535u;
        const std::uint32_t b = ((65535u - m) * blueBase + m * blueTarget) / 65535u;
        if (red[i] != r || blue[i] != b) {
            ADD_FAILURE() << "at " << i << ": red " << int(red[i]) << " for " << r << ", blue " << int(blue[i])
                          << " for " << b;
            // Stops at the first wrong pixel, so a bad plane reports one failure instead of
            // thousands; -1 also fails the callers' lower bounds.
            return -1;
        }
        full += m == 65535;
    }
    return full;
}

} // namespace

TEST(PenStroke, StepFollowsSizeHardnessAndNeverFallsBelowHalf)
{
    struct Case {
        float size, hardness, step;
    };
    // At hardness 0.8 the step is 0.13 of the diameter, at 0 a quarter of it. Diameter 10 keeps
    // its 1.3, while diameters 1 and 0 end at the floor of 0.5. The rounded diameters give 0.13 *
    // 11 = 1.43 and 0.25 * 4 = 1.
    const Case cases[] = {{100, 0.8f, 13.0f}, {100, 0.0f, 25.0f}, {3000, 0.8f, 390.0f},
                          {10, 0.8f, 1.3f},   {1, 1.0f, 0.5f},    {0, 0.8f, 0.5f},
                          // Half-pixel diameters round up: 11 and 4.
                          {10.5f, 0.8f, 1.43f}, {3.5f, 0.0f, 1.0f}};
    // step() takes a radius, so the diameters of the table are halved.
    for (const Case& c : cases)
        EXPECT_NEAR(PenStroke::step(c.size * 0.5f, c.hardness, 1.0f), c.step, 1e-4) << c.size << " " << c.hardness;
}

TEST(PenStroke, HardnessIsTheShareOfTheRadiusAtFullCoverage)
{
    // Radius 20: full coverage out to hardness x 20, none beyond 20.
    struct Case {
        float hardness;
        int distance;
        bool full, none;
    };
    // With hardness 0.5 coverage is full to 10 and ends at 20, so distance 15 must be partial,
    // neither full nor none, and 25 must be empty.
    const Case cases[] = {
        {1.0f, 15, true, false}, {0.5f, 5, true, false}, {0.5f, 15, false, false}, {0.5f, 25, false, true},
    };
    for (const Case& c : cases) {
        PenStroke p = freshPen({101, 101}, penRecord(1, 40.0f, c.hardness));
        ASSERT_TRUE(p.stamp(50.5, 50.5));
        const auto m = penPixels<std::uint16_t>(p.mask);
        // Row 50, to the right of the dab's centre; the farthest sample is column 75, still on the
        // plane.
        const std::uint16_t v = m[std::size_t(50) * 101 + std::size_t(50 + c.distance)];
        SCOPED_TRACE(testing::Message() << c.hardness << " at " << c.distance << ": " << v);
        EXPECT_EQ(v == 65535, c.full);
        EXPECT_EQ(v == 0, c.none);
    }
}

TEST(PenStroke, ShortDragKeepsOnlyThePressDabAndCarriesTheDistance)
{
    const ISize size{256, 256};
    const StrokeRecord r = penRecord(3, 100, 0.8f); // step 13
    PenStroke p = freshPen(size, r);
    ASSERT_TRUE(p.stamp(100, 100));
    const auto pressOnly = penPixels<std::uint16_t>(p.mask);
    // 5 pixels are less than one step of 13: no dab, hence false and an unchanged mask, but the
    // distance is kept in carry.
    EXPECT_TRUE(p.strokeSegment(r, 100, 100, 105, 100) == false);
    EXPECT_EQ(penPixels<std::uint16_t>(p.mask), pressOnly);
    EXPECT_FLOAT_EQ(p.carry, 5.0f);

    // The next dab lies one step after the press: 8 pixels into the next move.
    EXPECT_TRUE(p.strokeSegment(r, 105, 100, 115, 100));
    // 5 carried plus 10 moved is 15; one dab uses 13 and 2 remain.
    EXPECT_NEAR(p.carry, 2.0f, 1e-5);
    // The reference pen stamps the two expected places by hand, x = 100 and 100 + 13.
    PenStroke q = freshPen(size, r);
    q.stamp(100, 100);
    q.stamp(113, 100);
    EXPECT_EQ(penPixels<std::uint16_t>(p.mask), penPixels<std::uint16_t>(q.mask));
}

TEST(PenStroke, SplitDiagonalPutsDabsWhereAnUnsplitOneWould)
{
    const ISize size{400, 400};
    const StrokeRecord r = penRecord(3, 10, 0.8f);
    PenStroke p = freshPen(size, r);
    // No stamp comes first: a segment puts no dab on its own start, so the reference loop below
    // begins at n = 1.
    ASSERT_TRUE(p.strokeSegment(r, 0, 0, 400, 400));

    PenStroke q = freshPen(size, r);
    const float s = PenStroke::step(r.radius, r.hardness, 1.0f);
    const float length = std::sqrt(2.0f) * 400.0f;
    int dabs = 0;
    for (int n = 1; float(n) * s <= length; ++n, ++dabs)
        q.stamp(400.0 * n * s / length, 400.0 * n * s / length);
    // The step is 1.3 and the diagonal about 565.7 long, which makes 435 dabs and leaves a carry
    // of about 0.19.
    EXPECT_GT(dabs, 400);
    EXPECT_NEAR(p.carry, length - float(dabs) * s, 0.01f);
    // 32 of 65535 leaves room for small rounding differences in the dab positions; the touched
    // area has to match exactly.
    EXPECT_LE(maxDifference(penPixels<std::uint16_t>(p.mask), penPixels<std::uint16_t>(q.mask)), 32);
    EXPECT_TRUE(sameArea(p.strokeArea, q.strokeArea));
}

TEST(PenStroke, PressOutsideThenDragInMarksOnlyInside)
{
    const ISize size{128, 128};
    const StrokeRecord r = penRecord(3, 20, 0.8f);
    PenStroke p = freshPen(size, r);
    EXPECT_FALSE(p.stamp(-100, 50));
    // The move is 20 long and the step 2.6, so counting it would leave a carry of 1.8. It has to
    // stay 0.
    EXPECT_FALSE(p.strokeSegment(r, -100, 50, -80, 50)); // wholly outside: carry kept
    EXPECT_FLOAT_EQ(p.carry, 0.0f);
    EXPECT_TRUE(p.strokeSegment(r, -80, 50, 60, 50));
    EXPECT_TRUE(p.strokeArea.boundingRect().isEmpty() == false);
    // The path starts 80 pixels left of the plane, so the recorded area must have been clipped to
    // it.
    EXPECT_TRUE(p.mask.rect().contains(p.strokeArea.boundingRect()));
    EXPECT_TRUE(p.apply(r.mode));
    const auto blue = penPixels<std::uint8_t>(p.blueLive);
    // (30, 50) lies on the path; (30, 120) is 70 rows below it, far beyond the radius of 10.
    EXPECT_EQ(blue[50 * 128 + 30], 255);
    EXPECT_EQ(blue[120 * 128 + 30], 0);
}

// Each pen blends its own plane toward 255 and the other toward 0 (the
// eraser both toward 0) by the final coverage, from the stroke's start.
TEST(PenStroke, CoverageBlendsBothPlanesFromTheirStart)
{
    struct Case {
        int mode;
        std::uint8_t redTarget, blueTarget;
    };
    const Case cases[] = {{3, 0, 255}, {1, 255, 0}, {0, 0, 0}};
    const ISize size{160, 130};
    for (const Case& c : cases) {
        const StrokeRecord r = penRecord(c.mode, 60, 0.5f);
        // Starts of 200 and 50 differ from each other and from both targets, so swapped or
        // unblended planes show up.
        PenStroke p = freshPen(size, r, 200, 50);
        p.stamp(70, 60);
        p.strokeSegment(r, 70, 60, 90, 65);
        ASSERT_TRUE(p.apply(c.mode));
        EXPECT_FALSE(p.apply(c.mode)); // nothing pending any more
        // The core of full coverage has a radius of 15, about 700 pixels for one dab. The bound of
        // 100 rules out both the -1 of a mismatch and a blend that covered nothing.
        EXPECT_GT(fullyCovered(p, 200, c.redTarget, 50, c.blueTarget), 100) << c.mode;
        EXPECT_EQ(penPixels<std::uint8_t>(p.redLive)[0], 200); // uncovered corner untouched
        EXPECT_EQ(penPixels<std::uint8_t>(p.blueLive)[0], 50);
    }
}

// A plane one pixel past whole tiles: a dab on its last column and row
// blends there too.
TEST(PenStroke, DabOnTheLastColumnAndRowOfAPartTileBlends)
{
    const StrokeRecord r = penRecord(1, 12, 1.0f);
    // Tiles are 64 wide, so 129 leaves a last column and row of tiles just one pixel thick.
    PenStroke p = freshPen({129, 129}, r, 200, 50);
    p.stamp(128, 128);
    ASSERT_TRUE(p.apply(r.mode));
    // Much of this dab of radius 6 falls off the plane, hence the low bound.
    EXPECT_GT(fullyCovered(p, 200, 255, 50, 0), 10);
    EXPECT_EQ(penPixels<std::uint8_t>(p.redLive).back(), 255);
}

TEST(PenStroke, MarksDependOnlyOnStartAndFinalCoverage)
{
    const ISize size{200, 200};
    const StrokeRecord r = penRecord(1, 40, 0.3f);
    // The path doubles back on itself, so the soft edges of its segments overlap.
    const double path[][2] = {{50, 50}, {120, 60}, {60, 70}, {130, 80}, {55, 55}};

    PenStroke often = freshPen(size, r, 30, 180);
    often.stamp(path[0][0], path[0][1]);
    often.apply(r.mode);
    for (int k = 1; k < 5; ++k) {
        often.strokeSegment(r, path[k - 1][0], path[k - 1][1], path[k][0], path[k][1]);
        // Applies after each segment, where the other pen applies once at the end. If apply()
        // blended from the live planes instead of the stroke's start, partly covered pixels would
        // be blended repeatedly and the two pens would differ.
        often.apply(r.mode);
    }
    PenStroke once = freshPen(size, r, 30, 180);
    once.stamp(path[0][0], path[0][1]);
    for (int k = 1; k < 5; ++k)
        once.strokeSegment(r, path[k - 1][0], path[k - 1][1], path[k][0], path[k][1]);
    once.apply(r.mode);
    EXPECT_EQ(penPixels<std::uint8_t>(often.redLive), penPixels<std::uint8_t>(once.redLive));
    EXPECT_EQ(penPixels<std::uint8_t>(often.blueLive), penPixels<std::uint8_t>(once.blueLive));

    // A second stroke starts from the first one's result.
    const DataChannel red = once.redLive, blue = once.blueLive;
    const StrokeRecord e = penRecord(0, 20, 1.0f);
    // Preparing again must also clear the coverage. Were the first stroke's mask kept, the eraser
    // would wipe its whole path, including (55, 55) checked below.
    once.prepare(red, blue);
    once.setTip(e);
    once.stamp(150, 150);
    once.apply(e.mode);
    const auto after = penPixels<std::uint8_t>(once.redLive);
    EXPECT_GT(after[55 * 200 + 55], 200);
    // The copy taken before prepare() still holds the first result, although the pen has drawn
    // since.
    EXPECT_EQ(after[55 * 200 + 55], penPixels<std::uint8_t>(red)[55 * 200 + 55]);
    EXPECT_EQ(after[150 * 200 + 150], 0);
}

TEST(PenStroke, SegmentDabsCoverWhatTheSameStampsCover)
{
    // Odd and even tips, whole and fractional starts, every direction; the
    // straight moves are whole numbers of steps, so a dab lands on the end
    // point. The segment's box must hold every row and column its dabs reach.
    const ISize size{160, 120};
    // 27.5 is 11 steps of 2.5 or 10 steps of 2.75. The slanted moves, about 30.8 long, end between
    // two dabs.
    const float moves[][2] = {{27.5f, 0.0f}, {0.0f, 27.5f}, {-27.5f, 0.0f}, {0.0f, -27.5f}, {30.0f, 7.0f},
                              {-30.0f, -7.0f}};
    for (const float tipSize : {10.0f, 11.0f}) // steps 2.5 and 2.75
        for (const float y0 : {60.0f, 60.7f, 60.4f})
            for (const auto& move : moves) {
                const StrokeRecord r = penRecord(3, tipSize, 0.0f);
                // Even the longest move with the larger tip stays inside the plane, so the plane's
                // border hides no missing row or column.
                const float x0 = 80.7f, x1 = x0 + move[0], y1 = y0 + move[1];
                PenStroke p = freshPen(size, r);
                ASSERT_TRUE(p.strokeSegment(r, x0, y0, x1, y1));
                PenStroke q = freshPen(size, r);
                const float s = PenStroke::step(r.radius, r.hardness, 1.0f);
                // Measured from the rounded end points rather than from move, so the last dab is
                // decided on the same points strokeSegment() was given.
                const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
                for (int n = 1; float(n) * s <= length; ++n) {
                    const float t = float(n) * s / length;
                    q.stamp(x0 + dx * t, y0 + dy * t);
                }
                // Compared exactly: a segment box one row or column too small would cut off the
                // edge of a dab.
                EXPECT_EQ(penPixels<std::uint16_t>(p.mask), penPixels<std::uint16_t>(q.mask))
                    << tipSize << " " << y0 << " " << move[0] << "," << move[1];
            }
}
