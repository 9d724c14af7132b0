#include "storage/Geometry.h"

#include <gtest/gtest.h>

using Orvik::IRect;

TEST(RectT, SubtractGivesBandsInOrder)
{
    IRect out[4];
    // Hole in the middle: top, left, right, bottom.
    ASSERT_EQ(IRect::subtract({0, 0, 10, 10}, {3, 4, 6, 8}, out), 4);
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
    p(0, 2) = 1; // w = x + 1
    EXPECT_FALSE(p.isTranslation());
    EXPECT_EQ(p.map({1, 4}), (Orvik::DPoint{0.5, 2}));
    EXPECT_EQ((Matrix3x3::scaling(2, 2) * t).map({1, 1}), (Orvik::DPoint{4, 5}));
}
