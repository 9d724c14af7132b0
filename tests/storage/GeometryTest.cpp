/*
 * Pins down rectangle and matrix arithmetic with small literal cases. Rectangles exclude their
 * right and bottom edges, and an intersection that misses can come out inverted, so the tests
 * compare exact edges as well as emptiness. Matrices act on row vectors: in a product the left
 * factor applies first, and the translation sits in the last row.
 */
#include "storage/Geometry.h"

#include <gtest/gtest.h>

using Orvik::IRect;

TEST(RectT, SubtractGivesBandsInOrder)
{
    IRect out[4];
    // Hole in the middle: top, left, right, bottom.
    ASSERT_EQ(IRect::subtract({0, 0, 10, 10}, {3, 4, 6, 8}, out), 4);
    // The top and bottom bands take the full width, the side bands only the height of the hole, so
    // no pixel is covered twice: 40 + 12 + 16 + 20 = 88, which is 100 less the hole's 12.
    EXPECT_EQ(out[0], IRect(0, 0, 10, 4));
    EXPECT_EQ(out[1], IRect(0, 4, 3, 8));
    EXPECT_EQ(out[2], IRect(6, 4, 10, 8));
    EXPECT_EQ(out[3], IRect(0, 8, 10, 10));
    // No overlap: the minuend; equal or empty: nothing.
    ASSERT_EQ(IRect::subtract({0, 0, 10, 10}, {20, 0, 30, 10}, out), 1);
    EXPECT_EQ(out[0], IRect(0, 0, 10, 10));
    EXPECT_EQ(IRect::subtract({0, 0, 10, 10}, {0, 0, 10, 10}, out), 0);
    EXPECT_EQ(IRect::subtract({0, 0, 0, 10}, {0, 0, 5, 5}, out), 0);
    // Covering subtrahend leaves nothing.
    EXPECT_EQ(IRect::subtract({2, 2, 4, 4}, {0, 0, 10, 10}, out), 0);
}

TEST(RectT, UnionAndIntersection)
{
    IRect a{0, 0, 0, 0};
    a |= IRect(5, 5, 10, 10);
    EXPECT_EQ(a, IRect(5, 5, 10, 10));
    a |= IRect(3, 3, 3, 3); // empty operand
    EXPECT_EQ(a, IRect(5, 5, 10, 10));
    // The union is the bounding box, edge by edge, so it also covers points that lie in neither
    // operand.
    a |= IRect(0, 7, 6, 20);
    EXPECT_EQ(a, IRect(0, 5, 10, 20));
    // Not normalised when they miss; an empty first operand comes back as is.
    EXPECT_EQ(IRect::intersected({0, 0, 5, 5}, {10, 10, 20, 20}), IRect(10, 10, 5, 5));
    EXPECT_EQ(IRect::intersected({3, 3, 3, 9}, {0, 0, 20, 20}), IRect(3, 3, 3, 9));
}

TEST(Matrix3x3, MapsRowVectorsAndDividesWhenProjective)
{
    using Orvik::Detail::Matrix3x3;
    const Matrix3x3 t = Matrix3x3::translation(2, 3);
    EXPECT_TRUE(t.isTranslation());
    EXPECT_EQ(t.map({1, 1}), (Orvik::DPoint{3, 4}));
    Matrix3x3 p;
    // Element (0, 2) feeds x into w: (1, 4) becomes (1, 4, 2) before the division, hence (0.5, 2).
    p(0, 2) = 1; // w = x + 1
    EXPECT_FALSE(p.isTranslation());
    EXPECT_EQ(p.map({1, 4}), (Orvik::DPoint{0.5, 2}));
    // Scaling comes first: (1, 1) goes to (2, 2) and then to (4, 5). The other order would give
    // (6, 8).
    EXPECT_EQ((Matrix3x3::scaling(2, 2) * t).map({1, 1}), (Orvik::DPoint{4, 5}));
}

TEST(Matrix3x3, InvertMultiplyRotateAndScaleFactors)
{
    using Orvik::Detail::Matrix3x3;
    Matrix3x3 m = Matrix3x3::translation(5, -3);
    m.rotate(30);                           // rotation first, then the translation
    m.multiply(Matrix3x3::scaling(2, 0.5)); // scaling applies before both
    // Set on the finished product, this makes w = 0.001 * 7 + 1 = 1.007 for the point below, so
    // the round trip holds only if the inverse is projective too.
    m(0, 2) = 0.001;                        // and some perspective
    const Orvik::DPoint p{7, 11};
    const Orvik::DPoint q = m.inverted().map(m.map(p));
    EXPECT_NEAR(q.x, p.x, 1e-9);
    EXPECT_NEAR(q.y, p.y, 1e-9);

    Matrix3x3 r;
    r.rotate(90); // x' = -y, y' = x
    const Orvik::DPoint e = r.map({1, 0});
    EXPECT_NEAR(e.x, 0, 1e-12);
    EXPECT_NEAR(e.y, 1, 1e-12);

    Matrix3x3 turn;
    turn.rotate(40);
    const Matrix3x3 s = Matrix3x3::scaling(-3, 0.25) * turn; // mirrored, then turned: never negative
    // The factors are the lengths of the first two rows; a length drops the sign of -3, and the
    // turn does not change it.
    EXPECT_NEAR(s.scaleFactors().x, 3, 1e-12);
    EXPECT_NEAR(s.scaleFactors().y, 0.25, 1e-12);
    // A singular matrix is inverted without an error and yields non-finite elements, so a caller
    // has to test the result.
    EXPECT_FALSE(std::isfinite(Matrix3x3::scaling(0, 1).inverted()(0, 0)));
    EXPECT_EQ(Matrix3x3().inverted(), Matrix3x3());
    EXPECT_EQ(Matrix3x3::scaling(2, 2).inverted(), Matrix3x3::scaling(0.5, 0.5));
}

TEST(Geometry, ConvexQuadAndInclude)
{
    using Orvik::DPoint;
    using Orvik::Detail::isConvexQuad;
    const DPoint a{0, 0}, b{10, 0}, c{10, 10}, d{0, 10};
    EXPECT_TRUE(isConvexQuad(a, b, c, d));
    EXPECT_FALSE(isConvexQuad(a, c, b, d));     // bow tie
    EXPECT_TRUE(isConvexQuad(a, {5, 0}, b, c)); // three collinear corners

    Orvik::DRect r; // empty: one representable step wide and high
    r.include(2, 3);
    EXPECT_EQ(r.left, 2);
    // The right edge is exclusive, so it must lie just past x = 2 for the included point to be
    // inside.
    EXPECT_EQ(r.right, std::nextafter(2.0, 3.0));
    EXPECT_EQ(r.bottom, std::nextafter(3.0, 4.0));
    r.include(-1, 5);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.bottom, std::nextafter(5.0, 6.0));
    EXPECT_EQ(r.right, std::nextafter(2.0, 3.0));
}

TEST(DAffineTransform, ProjectiveToleranceIdentityAndRectangles)
{
    using Orvik::DAffineTransform;
    // Within the single-precision epsilon the transform is affine: no division by w.
    DAffineTransform near;
    near(2, 2) = 1.0000005;
    EXPECT_EQ(near.map({4, 2}), (Orvik::DPoint{4, 2}));
    DAffineTransform far;
    // An offset of 0.01 in w is divided out, while the 5e-7 above is ignored and leaves the point
    // exactly as it was.
    far(2, 2) = 1.01;
    EXPECT_NEAR(far.map({4, 2}).x, 4 / 1.01, 1e-12);

    DAffineTransform tiny = DAffineTransform::translation(1e-12, 0);
    EXPECT_TRUE(tiny.isAffine());
    // The identity test has no tolerance for a shift as small as 1e-12.
    EXPECT_FALSE(tiny.isIdentity());
    EXPECT_TRUE(DAffineTransform().isIdentity());

    DAffineTransform turn = DAffineTransform::translation(10, 0);
    turn.rotate(90);
    // The turn sends (x, y) to (-y, x) and the shift adds 10 to x, so corner (4, 2) lands on (8,
    // 4) and the box spans 8 to 10 by 0 to 4.
    const Orvik::DRect box = turn.mapRect(Orvik::IRect{0, 0, 4, 2});
    EXPECT_NEAR(box.left, 8, 1e-12);
    EXPECT_NEAR(box.top, 0, 1e-12);
    EXPECT_NEAR(box.right, 10, 1e-12);
    EXPECT_NEAR(box.bottom, 4, 1e-12);
    EXPECT_DOUBLE_EQ((DAffineTransform::scaling(-2.5, 7) * turn).horizontalScale(), 2.5);
}

TEST(DRect, IntersectContainsAndSegmentDistance)
{
    Orvik::DRect r{0, 0, 10, 5};
    EXPECT_TRUE(r.contains(0.0, 0.0));
    EXPECT_FALSE(r.contains(10.0, 1.0));
    EXPECT_FALSE(r.intersects({10, 0, 12, 5})); // touching is no overlap
    r.intersect({4, -1, 20, 3});
    EXPECT_EQ(r, (Orvik::DRect{4, 0, 10, 3}));
    Orvik::DRect empty{5, 5, 5, 9};
    empty.intersect({0, 0, 100, 100});
    EXPECT_EQ(empty, (Orvik::DRect{5, 5, 5, 9}));
    r.intersect({50, 50, 60, 60});
    EXPECT_TRUE(r.isEmpty());

    struct Case {
        Orvik::DPoint p;
        double distance;
    } cases[] = {{{-3, 4}, 5}, {{5, 2}, 2}, {{13, -4}, 5}, {{10, 0}, 0}};
    // Beyond an end the distance runs to that end point: (13, -4) is 3 and 4 away from (10, 0),
    // hence 5.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Orvik::Detail::distanceToSegment(c.p, {0, 0}, {10, 0}), c.distance);
    // A segment of zero length counts as a point, so its length must not be used as a divisor.
    EXPECT_DOUBLE_EQ(Orvik::Detail::distanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(RectT, IntersectAssignKeepsAnEmptyReceiver)
{
    IRect empty{4, 4, 4, 9};
    empty &= IRect(0, 0, 20, 20);
    EXPECT_EQ(empty, IRect(4, 4, 4, 9));
    IRect a{0, 0, 10, 10};
    a &= IRect(5, -5, 15, 5);
    EXPECT_EQ(a, IRect(5, 0, 10, 5));
    // The other's emptiness is not tested: a miss comes out inverted.
    a &= IRect(20, 20, 20, 20);
    EXPECT_EQ(a, IRect(20, 20, 10, 5));
}

TEST(Matrix3x3, PreScaleScalesThePointBeforeTheTransform)
{
    Orvik::Detail::Matrix3x3 m = Orvik::Detail::Matrix3x3::translation(10, 20);
    m.preScale(2, 3);
    // The translation row is left alone: the scale acts under it.
    EXPECT_EQ(m, Orvik::Detail::Matrix3x3(2, 0, 0, 0, 3, 0, 10, 20, 1));
    const Orvik::DPoint p = m.map({1, 1});
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 23);

    Orvik::Detail::Matrix3x3 full(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The third column is scaled along with its row, which keeps the result right for projective
    // matrices as well.
    full.preScale(-1, 0.5);
    EXPECT_EQ(full, Orvik::Detail::Matrix3x3(-1, -2, -3, 2, 2.5, 3, 7, 8, 9));
}
