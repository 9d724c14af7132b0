/*
 * Checks how a transform record turns angle, scale, shear and perspective into a matrix, its
 * inverse and a translation that keeps the mapped box at a given position. The parameters are set
 * first and SetGeometry follows, after which the tests read the derived fields. In the matrix
 * products the left factor applies first. Decompose and ComposeEdit go the other way and yield
 * parameters, which are compared directly or put into a fresh record whose mapped points are
 * compared.
 */
#include "document/layers/TransformRecord.h"
#include "storage/BufferMgr.h"

#include <gtest/gtest.h>

using namespace Orvik::Document::XFormUtils;
using Orvik::DPoint;
using Orvik::DRect;
using Orvik::IRect;
using Orvik::Detail::Matrix3x3;

namespace {

void expectMatrixNear(const Matrix3x3& a, const Matrix3x3& b, double tol = 1e-9)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tol) << "element " << r << "," << c;
}

void expectPointNear(const DPoint& a, const DPoint& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// SetGeometry comes last so that the matrix it leaves belongs to the parameters given; a plain
// field assigned after it would not be in the matrix.
sXForm record(float angle, double sx, double sy, double shx, double shy, double px, double py, DPoint pos,
              DPoint size)
{
    sXForm x;
    x.angle = angle;
    x.scaleX = sx;
    x.scaleY = sy;
    x.shearX = shx;
    x.shearY = shy;
    x.perspectiveX = px;
    x.perspectiveY = py;
    x.SetGeometry(pos, size);
    return x;
}

} // namespace

TEST(TransformRecord, IdentityIsATranslationByPosition)
{
    sXForm x;
    x.Reset();
    x.SetGeometry(Orvik::IPoint{10, 20}, Orvik::ISize{100, 50});
    // The pivot is half the size, and the translation is position plus pivot: 10 + 50 and 20 + 25.
    // With no other step the pivot cancels out and the matrix moves by (10, 20) alone.
    EXPECT_EQ(x.pivot, (DPoint{50, 25}));
    EXPECT_EQ(x.translation, (DPoint{60, 45}));
    expectMatrixNear(x.matrix, Matrix3x3::translation(10, 20));
    expectMatrixNear(x.inverse, Matrix3x3::translation(-10, -20));
    const DRect r{1, 2, 3, 4};
    EXPECT_EQ(sXForm().MapRect(r), r);
}

TEST(TransformRecord, QuarterTurnKeepsTheBoxAtPosition)
{
    sXForm x;
    x.angle = 90;
    x.SetGeometry(DPoint{10, 20}, DPoint{100, 50});
    // Turned about its centre, the 100 x 50 box becomes 50 wide and 100 high, so from (10, 20) it
    // reaches (60, 120).
    const DRect box = x.MapRect({0, 0, 100, 50});
    EXPECT_NEAR(box.left, 10, 1e-9);
    EXPECT_NEAR(box.top, 20, 1e-9);
    EXPECT_NEAR(box.right, 60, 1e-9);
    EXPECT_NEAR(box.bottom, 120, 1e-9);
    // The pivot offset runs from the corner of the turned box to its centre, here (25, 50) and no
    // longer (50, 25). Added to the position it gives the translation (35, 70).
    expectPointNear(x.PivotOffset(), {25, 50});
    expectPointNear(x.translation, {35, 70});
    // The corner lies at (-50, -25) from the pivot, turns to (25, -50) and lands at (60, 20) after
    // the translation.
    expectPointNear(x.matrix.map({0, 0}), {60, 20});
    expectPointNear(x.inverse.map({60, 20}), {0, 0});
}

// A scale of one axis alone stretches that axis; the box stays at position.
TEST(TransformRecord, AScaleOfOneAxisStretchesOnlyThatAxis)
{
    for (bool alongX : {true, false}) {
        sXForm x;
        x.scaleX = alongX ? 2 : 1;
        x.scaleY = alongX ? 1 : 3;
        x.SetGeometry(DPoint{10, 20}, DPoint{100, 50});
        const DRect box = x.MapRect({0, 0, 100, 50});
        EXPECT_NEAR(box.left, 10, 1e-9) << alongX;
        EXPECT_NEAR(box.top, 20, 1e-9) << alongX;
        EXPECT_NEAR(box.right, alongX ? 210 : 110, 1e-9) << alongX;
        EXPECT_NEAR(box.bottom, alongX ? 70 : 170, 1e-9) << alongX;
    }
}

TEST(TransformRecord, ParametersWithinToleranceCountAsIdentity)
{
    sXForm x;
    // These deviations of about 5e-7 stay inside the tolerance, while the 2e-6 set further down is
    // outside it.
    x.angle = 5e-7f;
    x.scaleX = 1.0000005;
    x.shearY = -5e-7;
    x.SetGeometry(DPoint{3, 4}, DPoint{10, 10});
    EXPECT_TRUE(x.IsIdentityParams());
    EXPECT_EQ(x.matrix, Matrix3x3::translation(3, 4)); // steps skipped, not multiplied
    // No SetGeometry follows: IsIdentityParams judges the parameters as they stand, not the
    // matrix.
    x.angle = 2e-6f;
    EXPECT_FALSE(x.IsIdentityParams());
}

TEST(TransformRecord, EmptySizeKeepsTranslationAtPosition)
{
    sXForm x;
    x.angle = 45;
    // One side of zero is enough for the empty case. Turned by 45 degrees, the 40 high line would
    // otherwise have an offset of about 14 on each axis.
    x.SetGeometry(DPoint{7, 8}, DPoint{0, 40});
    EXPECT_EQ(x.PivotOffset(), (DPoint{0, 0}));
    EXPECT_EQ(x.translation, (DPoint{7, 8}));
}

TEST(TransformRecord, Difference)
{
    sXForm a, b;
    a.scaleX = 2;
    b.scaleX = 3;
    a.angle = 30;
    b.angle = 10;
    b.shearX = 0.25;
    // The difference leads from a to b: scales divide (3 / 2 = 1.5), while angles and shears
    // subtract (10 - 30 = -20).
    const sXForm::Params d = sXForm::Difference(a, b);
    EXPECT_DOUBLE_EQ(d.scaleX, 1.5);
    EXPECT_FLOAT_EQ(d.angle, -20);
    EXPECT_DOUBLE_EQ(d.shearX, 0.25);
    EXPECT_DOUBLE_EQ(d.scaleY, 1.0);
}

TEST(TransformRecord, ToIntRect)
{
    // With true the rectangle grows outwards to whole pixels, with false it shrinks inwards: 10.8
    // becomes 11 or 10.
    EXPECT_EQ(ToIntRect({0.5, 0.5, 10.2, 10.8}, true), IRect(0, 0, 11, 11));
    EXPECT_EQ(ToIntRect({0.5, 0.5, 10.2, 10.8}, false), IRect(1, 1, 10, 10));
    // Negative edges go down to the next lower integer rather than towards zero, and edges already
    // whole stay put.
    EXPECT_EQ(ToIntRect({-1.5, -0.5, 2, 3}, true), IRect(-2, -1, 2, 3));
}

TEST(TransformRecord, DecomposeGivesTheParametersBack)
{
    // The linear part of a matrix has four numbers, too few for an angle, two scales and two
    // shears. The record therefore has shearY 0, which is also what Decompose reports.
    const sXForm x = record(25, 1.5, 0.8, 0.3, 0, 0.001, -0.0005, {12, -4}, {80, 60});
    // Undo the pivot step so that the matrix is parameters then translation.
    const Matrix3x3 m = Matrix3x3::translation(40, 30) * x.matrix;
    sXForm::Params p;
    DPoint t;
    ASSERT_TRUE(Decompose(m, &t, &p));
    EXPECT_NEAR(p.angle, 25, 1e-4);
    EXPECT_NEAR(p.scaleX, 1.5, 1e-9);
    EXPECT_NEAR(p.scaleY, 0.8, 1e-9);
    EXPECT_NEAR(p.shearX, 0.3, 1e-9);
    EXPECT_NEAR(p.shearY, 0, 1e-12);
    EXPECT_NEAR(p.perspectiveX, 0.001, 1e-12);
    EXPECT_NEAR(p.perspectiveY, -0.0005, 1e-12);
    expectPointNear(t, x.translation);
    // A zero scale flattens the plane onto a line, so no parameters can be read back and Decompose
    // returns false.
    EXPECT_FALSE(Decompose(Matrix3x3::scaling(0, 1), &t, &p));
}

// The composed parameters and position, rebuilt into a record over the
// same content, must reproduce the matrix of the edit.
TEST(TransformRecord, ComposeEditMatchesMatrixProducts)
{
    const DPoint size{100, 50};
    const sXForm current = record(30, 1.2, 1, 0, 0, 0, 0, {10, 20}, size);
    struct Case {
        const char* name;
        sXForm edit;
        bool direct;
    };
    // A relative edit works on the bounding box of the content as already transformed, hence the
    // box and its size for the first two cases.
    const DRect box = current.MapRect({0, 0, size.x, size.y});
    const DPoint boxSize{box.right - box.left, box.bottom - box.top};
    const Case cases[] = {
        {"relative scale and shear", record(10, 0.5, 2, 0.2, 0, 0, 0, {box.left + 5, box.top}, boxSize),
         false},
        {"relative perspective", record(0, 1, 1, 0, 0, 0.002, 0.001, {box.left, box.top}, boxSize), false},
        {"direct perspective, other pivot", record(15, 1, 1, 0, 0, 0.001, 0, {40, 40}, {200, 100}), true},
        {"direct perspective, pivot off centre downwards", record(15, 1, 1, 0, 0, 0.001, 0, {40, 40}, {100, 80}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComposedEdit out = ComposeEdit(current, c.edit, c.direct);
        // A direct edit replaces the current matrix. A relative one comes after it: subtracting
        // the edit's position takes document points into the edit's own coordinates, from which
        // its matrix places them.
        const Matrix3x3 expected =
            c.direct ? c.edit.matrix
                     : current.matrix * Matrix3x3::translation(-c.edit.position.x, -c.edit.position.y) *
                           c.edit.matrix;
        sXForm rebuilt;
        rebuilt.SetParams(out.params);
        rebuilt.SetGeometry(out.position, size);
        // Mapped points are compared instead of elements, since under perspective two matrices
        // that differ by a common factor map alike.
        for (const DPoint p : {DPoint{0, 0}, DPoint{100, 0}, DPoint{37, 21}, DPoint{100, 50}})
            expectPointNear(rebuilt.matrix.map(p), expected.map(p), 1e-4); // the angle is stored as a float
    }
}

TEST(TransformRecord, ComposeEditShortcuts)
{
    const sXForm current = record(30, 2, 1, 0, 0, 0, 0, {0, 0}, {100, 50});
    // A pure rotation adds its angle and keeps the other parameters.
    const sXForm turn = record(15, 1, 1, 0, 0, 0, 0, {0, 0}, {10, 10});
    const ComposedEdit r = ComposeEdit(current, turn, false);
    EXPECT_FLOAT_EQ(r.params.angle, 45);
    EXPECT_DOUBLE_EQ(r.params.scaleX, 2);
    // A direct edit with its pivot at the content centre is taken as it stands.
    const sXForm direct = record(5, 1, 1, 0, 0, 0.003, 0, {4, 4}, {100, 50});
    const ComposedEdit d = ComposeEdit(current, direct, true);
    EXPECT_DOUBLE_EQ(d.params.perspectiveX, 0.003);
    EXPECT_FLOAT_EQ(d.params.angle, 5);
}

TEST(TransformRecord, DirectXFormOption)
{
    Orvik::DataStorage::BufferMgr m;
    // Asking for a missing option reads as off and must not create the buffer.
    EXPECT_FALSE(IsDirectXForm(m));
    EXPECT_FALSE(m.contains("DirectXForm"));
    m.GetBuffer("DirectXForm", 1, true)[0] = 0; // present with 0: off
    EXPECT_FALSE(IsDirectXForm(m));
    m.GetBuffer("DirectXForm", 1, true)[0] = 1;
    EXPECT_TRUE(IsDirectXForm(m));
}

// Every parameter on its own: its difference, its round trip through the
// stored form, and that it alone makes the record more than a move.
TEST(TransformRecord, EachParameterOnItsOwn)
{
    // The values differ from field to field, so a swapped or dropped field shows up in the table
    // below.
    const sXForm::Params from{10, 2, 4, 0.1, 0.2, 0.001, 0.002};
    const sXForm::Params to{25, 3, 2, 0.4, 0.6, 0.004, 0.007};
    sXForm a, b;
    a.SetParams(from);
    b.SetParams(to);
    const sXForm::Params d = sXForm::Difference(a, b);
    const sXForm::Params back = b.GetParams();
    const struct {
        const char* name;
        double difference, want, stored, given;
    } fields[] = {
        {"angle", d.angle, 15, back.angle, to.angle},
        {"scaleX", d.scaleX, 1.5, back.scaleX, to.scaleX},
        {"scaleY", d.scaleY, 0.5, back.scaleY, to.scaleY},
        {"shearX", d.shearX, 0.3, back.shearX, to.shearX},
        {"shearY", d.shearY, 0.4, back.shearY, to.shearY},
        {"perspectiveX", d.perspectiveX, 0.003, back.perspectiveX, to.perspectiveX},
        {"perspectiveY", d.perspectiveY, 0.005, back.perspectiveY, to.perspectiveY},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.difference, f.want, 1e-9);
        EXPECT_EQ(f.stored, f.given);
    }
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        sXForm::Params p;
        // The angle is a float and cannot be reached through a double pointer, so slot 0 stays
        // null and is handled apart.
        double* values[] = {nullptr, &p.scaleX, &p.scaleY, &p.shearX, &p.shearY, &p.perspectiveX, &p.perspectiveY};
        if (k == 0)
            p.angle = 0.01f;
        else
            *values[k] += 0.001;
        sXForm x;
        x.SetParams(p);
        EXPECT_FALSE(x.IsIdentityParams());
    }
}
