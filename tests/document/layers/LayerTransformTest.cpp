/*
 * Checks the matrix arithmetic that places layers: splitting a matrix into scale, shear,
 * perspective, rotation and translation, fitting a transformed box to the storage tiles, and
 * rounding translations to whole pixels. Points are row vectors here, so the translation sits in
 * the bottom row and the leftmost factor of a product acts first. The decomposition is tested by
 * building a matrix from known parameters, splitting it and building it again from the result.
 */
#include "document/layers/LayerTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik::Document::XFormUtils;
using Orvik::DRect;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::Detail::Matrix3x3;

namespace {

// The inverse of DecomposeTransform. The order of the factors defines what the parameters mean:
// scale first, then shear, perspective, rotation and translation. Changing it would make every
// round trip compare against a different convention.
Matrix3x3 placementMatrix(const Decomposition& d)
{
    Matrix3x3 rot;
    rot.rotate(d.angle);
    return Matrix3x3::scaling(d.scaleX, d.scaleY) * Matrix3x3{1, d.shearY, 0, d.shearX, 1, 0, 0, 0, 1} *
           Matrix3x3{1, 0, d.perspectiveX, 0, 1, d.perspectiveY, 0, 0, 1} * rot *
           Matrix3x3::translation(d.tx, d.ty);
}

struct DecomposeCase {
    const char* name;
    Decomposition in;
};

} // namespace

// Every decomposition must rebuild its matrix; the parameters themselves are
// checked where they are unique.
TEST(LayerTransform, DecomposeRoundTrips)
{
    // Values are in the order tx, ty, angle in degrees, scaleX, scaleY, shearX, shearY,
    // perspectiveX, perspectiveY.
    const DecomposeCase cases[] = {
        {"rotate 30", {5, -7, 30, 1, 1, 0, 0, 0, 0}},
        {"scale", {0, 0, 0, 2.5, 0.4, 0, 0, 0, 0}},
        {"shear x, rotated", {1, 2, -40, 1.5, 0.8, 0.3, 0, 0, 0}},
        {"shear y, unrotated", {0, 0, 0, 1.2, 0.9, 0, 0.25, 0, 0}},
        {"perspective", {12, 4, 15, 1.1, 0.7, 0.2, 0, 0.001, -0.0005}},
        {"mirrored", {0, 0, 20, -1, 1, 0, 0, 0, 0}},
        // A quarter turn leaves the second row without shear.
        {"shear y, quarter turn", {3, 1, 90, 1.2, 0.9, 0, 0.25, 0, 0}},
        {"shear y, quarter turn back, perspective", {3, 1, -90, 1.2, 0.9, 0, 0.25, 0.001, -0.0005}},
        {"shear y, quarter turn, mirrored", {0, 0, 90, -1.2, 0.9, 0, 0.25, 0, 0}},
    };
    for (const DecomposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix3x3 m = placementMatrix(c.in);
        Decomposition d;
        ASSERT_TRUE(DecomposeTransform(m, d));
        const Matrix3x3 back = placementMatrix(d);
        // Matrices are compared because different parameters can build the same one: mirroring x
        // and turning by 20 degrees equals mirroring y and turning by 200.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back(r, k), m(r, k), 1e-9) << r << "," << k;
    }
    Decomposition d;
    ASSERT_TRUE(DecomposeTransform(placementMatrix(cases[0].in), d));
    EXPECT_NEAR(d.angle, 30, 1e-9);
    EXPECT_NEAR(d.scaleX, 1, 1e-12);
    EXPECT_NEAR(d.scaleY, 1, 1e-12);
    EXPECT_NEAR(d.shearX, 0, 1e-12);
    EXPECT_NEAR(d.shearY, 0, 1e-12);
    EXPECT_EQ(d.tx, 5);
    EXPECT_EQ(d.ty, -7);
    ASSERT_TRUE(DecomposeTransform(placementMatrix(cases[3].in), d));
    EXPECT_NEAR(d.shearY, 0.25, 1e-12);
    EXPECT_NEAR(d.scaleX, 1.2, 1e-12);

    // A homogeneous factor is divided out.
    Matrix3x3 scaled = placementMatrix(cases[2].in);
    // All nine entries are doubled, the corner one included, so the matrix still maps points to
    // the same places.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            scaled(r, k) *= 2;
    ASSERT_TRUE(DecomposeTransform(scaled, d));
    EXPECT_NEAR(d.shearX, 0.3, 1e-12);
}

TEST(LayerTransform, SingularMatricesFailAndLeaveTheOutputAlone)
{
    Decomposition d;
    // A marker value that shows whether a failed call wrote to its output. The three matrices have
    // a zero x scale, proportional rows (1 * 4 - 2 * 2 = 0) and a zero bottom-right entry.
    d.angle = 99;
    EXPECT_FALSE(DecomposeTransform(Matrix3x3::scaling(0, 1), d));
    EXPECT_FALSE(DecomposeTransform(Matrix3x3{1, 2, 0, 2, 4, 0, 0, 0, 1}, d));
    EXPECT_FALSE(DecomposeTransform(Matrix3x3{1, 0, 0, 0, 1, 0, 0, 0, 0}, d));
    EXPECT_EQ(d.angle, 99);
}

// A rotated box starting at x = -29.75 lands in storage from -64 (the
// fraction kept), with the content from column 34.
TEST(LayerTransform, StorageStaysOnTheTileGrid)
{
    Matrix3x3 m;
    m.rotate(30);
    const DRect content{0, 0, 40, 20};
    // The turned box is mapped once to learn where it lands, then moved so that its corner is
    // exactly (-29.75, 10).
    const DRect first = m.mapRect(content);
    m = m * Matrix3x3::translation(-29.75 - first.left, 10 - first.top);
    const StorageGeometry g = TransformToStorage(content, m);
    // -29.75 rounds down to -30, and the 64-pixel tile holding it starts at -64, hence the shift
    // of 34. The lost 0.25 goes into the offset, giving -63.75.
    EXPECT_EQ(g.box.left, -30);
    EXPECT_EQ(g.box.top, 10);
    EXPECT_EQ(g.shift, (IPoint{34, 10}));
    EXPECT_NEAR(g.offset.x, -64 + 0.25, 1e-9);
    EXPECT_NEAR(g.offset.y, 0, 1e-9);
    // The storage runs from the tile's origin to the far edge of the box, so the shift is added to
    // the box size.
    EXPECT_EQ(g.size.width, g.box.width() + 34);
    EXPECT_EQ(g.size.height, g.box.height() + 10);

    // Edges within 1e-6 of a whole number snap to it, offset included, so
    // the storage origin plus the shift is the box's corner.
    const StorageGeometry snapped =
        TransformToStorage({0, 0, 10, 10}, Matrix3x3::translation(64 + 1e-7, 128 - 1e-7));
    EXPECT_EQ(snapped.box, (IRect{64, 128, 74, 138}));
    EXPECT_EQ(snapped.shift, (IPoint{0, 0}));
    EXPECT_EQ(snapped.size, (ISize{10, 10}));
    EXPECT_EQ(snapped.offset.y, 128);

    // A degenerate box keeps one pixel.
    const StorageGeometry flat = TransformToStorage({0, 0, 10, 10}, Matrix3x3::scaling(1, 0));
    EXPECT_EQ(flat.box.height(), 1);
    const StorageGeometry thin = TransformToStorage({0, 0, 10, 10}, Matrix3x3::scaling(0, 1));
    EXPECT_EQ(thin.box.width(), 1);

    // A tenth of a thousandth is a real fraction, not a rounding error.
    const StorageGeometry near = TransformToStorage({0, 0, 10, 10}, Matrix3x3::translation(64.0001, 128));
    // The right edge at 74.0001 rounds up to 75, so the box is 11 wide while its height stays 10.
    EXPECT_EQ(near.box, (IRect{64, 128, 75, 138}));
    EXPECT_NEAR(near.offset.x, 64.0001, 1e-12);
}

TEST(LayerTransform, OnlyPureTranslationsSnap)
{
    const Matrix3x3 snapped = SnapTranslation(Matrix3x3::translation(10.7, -3.2));
    // The rounding is downwards, not towards zero: -3.2 becomes -4.
    EXPECT_EQ(snapped, Matrix3x3::translation(10, -4));
    const Matrix3x3 scaled{2, 0, 0, 0, 1, 0, 10.7, -3.2, 1};
    EXPECT_EQ(SnapTranslation(scaled), scaled);
    // Each axis is compared on its own and the limit is included: differences of 0.5 and 0.5 pass,
    // although the straight distance is about 0.71, while 0.6 on one axis fails.
    EXPECT_TRUE(PointsClose(1.0f, 2.0f, 1.5f, 1.5f, 0.5f));
    EXPECT_FALSE(PointsClose(1.0f, 2.0f, 1.5f, 1.4f, 0.5f));
}
