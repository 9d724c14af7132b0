#include "document/layers/ProjectedBounds.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using Orvik::DRect;
using Orvik::Detail::Matrix3x3;
using Orvik::Detail::ProjectedAABB;

namespace {
double next(double v)
{
    return std::nextafter(v, 1e300);
}
} // namespace

TEST(ProjectedBounds, IdentityCutsTheSourceWithTheDestination)
{
    Orvik::Test::CriticalLogCapture log;
    DRect r;
    ProjectedAABB(Matrix3x3(), Matrix3x3(), {50, 50, 150, 150}, {0, 0, 100, 100}, r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, next(100));
    EXPECT_EQ(r.bottom, next(100));
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(ProjectedBounds, ZeroWidthSourceInsideTheDestination)
{
    DRect r;
    ProjectedAABB(Matrix3x3(), Matrix3x3(), {0, 0, 100, 100}, {10, 10, 10, 50}, r);
    EXPECT_EQ(r, DRect(10, 10, next(10), next(50)));
}

TEST(ProjectedBounds, PerspectiveMapsThePiecesBack)
{
    // Source to destination with perspective; the result is the source part
    // seen through the destination's left half.
    Matrix3x3 toDest;
    toDest(0, 2) = 0.004;
    const Matrix3x3 toSource = toDest.inverted();
    const DRect source{0, 0, 100, 100};
    DRect r;
    ProjectedAABB(toSource, toDest, {0, 0, 30, 200}, source, r);
    // Destination x = 30 is source x = 30 / (1 - 0.12) = 34.09...
    EXPECT_NEAR(r.left, 0, 1e-9);
    EXPECT_NEAR(r.top, 0, 1e-9);
    EXPECT_NEAR(r.right, 30 / (1 - 0.004 * 30), 1e-9);
    EXPECT_NEAR(r.bottom, 100, 1e-9);
}

TEST(ProjectedBounds, FailuresGiveTheEmptyRectangleAndACriticalRecord)
{
    struct Case {
        const char* name;
        Matrix3x3 toDest;
        DRect dest;
        const char* record;
    };
    Matrix3x3 fold; // w changes sign inside the source: the quadrilateral folds over
    fold(0, 2) = -0.02;
    const Case cases[] = {
        {"outside",
         Matrix3x3::translation(500, 0),
         {0, 0, 100, 100},
         "default: ProjectedAABB ABBB isEmpty\n"},
        {"folded", fold, {0, 0, 100, 100}, "default: ProjectedAABB not Convex\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orvik::Test::CriticalLogCapture log;
        DRect r{1, 2, 3, 4};
        ProjectedAABB(c.toDest.inverted(), c.toDest, c.dest, {0, 0, 100, 100}, r);
        EXPECT_EQ(r, DRect(0, 0, 0, 0));
        ASSERT_EQ(log.records().size(), 1);
        EXPECT_EQ(log.records().front().toStdString(), c.record);
    }
}

// A destination wholly inside the turned (and mirrored) source gives back
// exactly the bounds of its own corners in source space.
TEST(ProjectedBounds, DestinationInsideATurnedSource)
{
    Matrix3x3 turned;
    turned.rotate(45);
    const Matrix3x3 mirrored = Matrix3x3::scaling(-1, 1) * turned;
    for (const Matrix3x3& toDest : {turned, mirrored}) {
        Orvik::Test::CriticalLogCapture log;
        const Matrix3x3 toSource = toDest.inverted();
        const Orvik::DPoint c = toDest.map({50, 50});
        const DRect dest{c.x - 10, c.y - 10, c.x + 10, c.y + 10};
        DRect want{1e300, 1e300, -1e300, -1e300};
        for (const Orvik::DPoint& k : {Orvik::DPoint{dest.left, dest.top}, Orvik::DPoint{dest.right, dest.top},
                                       Orvik::DPoint{dest.right, dest.bottom}, Orvik::DPoint{dest.left, dest.bottom}}) {
            const Orvik::DPoint s = toSource.map(k);
            want = {std::min(want.left, s.x), std::min(want.top, s.y), std::max(want.right, s.x),
                    std::max(want.bottom, s.y)};
        }
        // The corners of a 20-pixel square turned by 45 degrees.
        ASSERT_NEAR(want.right - want.left, 20 * std::sqrt(2.0), 1e-9);
        DRect r;
        ProjectedAABB(toSource, toDest, dest, {0, 0, 100, 100}, r);
        EXPECT_NEAR(r.left, want.left, 1e-9);
        EXPECT_NEAR(r.top, want.top, 1e-9);
        EXPECT_NEAR(r.right, want.right, 1e-9);
        EXPECT_NEAR(r.bottom, want.bottom, 1e-9);
        EXPECT_TRUE(log.records().isEmpty());
    }
}

// A source corner inside the destination counts where it lies in the
// source, not where it lands: twice the size, the corner (100, 100) lands
// at (200, 200) inside the destination (150, 150)-(300, 300).
TEST(ProjectedBounds, SourceCornerInsideTheDestinationIsMappedBack)
{
    const Matrix3x3 toDest = Matrix3x3::scaling(2, 2);
    DRect r;
    ProjectedAABB(toDest.inverted(), toDest, {150, 150, 300, 300}, {0, 0, 100, 100}, r);
    EXPECT_NEAR(r.left, 75, 1e-9);
    EXPECT_NEAR(r.top, 75, 1e-9);
    EXPECT_NEAR(r.right, 100, 1e-9);
    EXPECT_NEAR(r.bottom, 100, 1e-9);
}
