/*
 * Builds small matrices, runs the matrix operators and Orvik::Invert on them, and compares shapes,
 * entries and error texts. Matrices are filled by make, and a call expected to fail is wrapped in
 * a lambda for errorOf, which turns the exception into its text. The larger inverses are
 * multiplied back and compared with the identity, so their entries need not be written out. The
 * last test covers storage: empty, copied, self-assigned and resized matrices.
 */
#include "storage/MatrixDynamic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Orvik::MatrixDynamic;
using Orvik::MatrixError;
using M = MatrixDynamic<double>;

// The column count comes first and the values go in row by row: make(3, 2, {1, 2, 3, 4, 5, 6}) has
// the rows 1 2 3 and 4 5 6. The list sets the loop length, so pass exactly cols * rows values.
M make(int cols, int rows, std::initializer_list<double> values)
{
    M m(cols, rows);
    int i = 0;
    for (double v : values)
        m.data[i++] = v;
    return m;
}

// Catches MatrixError alone; an exception of another type leaves this helper and fails the test by
// itself.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const MatrixError& e) {
        return e.what();
    }
    return "";
}

TEST(MatrixDynamic, ErrorsCarryTheirFixedTexts)
{
    const M m33 = make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    const M m23 = make(2, 3, {1, 2, 3, 4, 5, 6});
    const struct {
        const char* what;
        std::function<void()> f;
        const char* text;
    } cases[] = {
        {"3x3 times 4-vector", [&] { (void)(m33 * std::vector<double>{1, 2, 3, 4}); }, "Matrix operator* error"},
        {"3x3 times 3x2", [&] { (void)(m33 * make(3, 2, {1, 2, 3, 4, 5, 6})); }, "Matrix operator* error"},
        {"sum of 3x3 and 2x3", [&] { (void)(m33 + m23); }, "Matrix operator+ error"},
        {"invert 1x3", [&] { (void)Orvik::Invert(make(3, 1, {1, 2, 3})); }, "Matrix Invert error"},
        {"invert 3x1", [&] { (void)Orvik::Invert(make(1, 3, {1, 2, 3})); }, "Matrix Invert error"},
        {"invert swap without pivoting", [&] { (void)Orvik::Invert(make(2, 2, {0, 1, 1, 0})); },
         "Matrix InvertNbyN error"},
        {"invert singular 3x3", [&] { (void)Orvik::Invert(make(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1})); },
         "Matrix Invert3by3 error"},
        {"invert NaN 3x3", [&] { (void)Orvik::Invert(make(3, 3, {NAN, 0, 0, 0, 1, 0, 0, 0, 1})); },
         "Matrix Invert3by3 error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.f), c.text) << c.what;
    EXPECT_EQ((m33 * std::vector<double>{1, 0, 0}).size(), 3u);
}

TEST(MatrixDynamic, DeterminantThresholdOfThreeByThree)
{
    // diag(1e-17, 1, 1) has determinant 1e-17; diag(1e-15, 1, 1) 1e-15.
    EXPECT_EQ(errorOf([] { (void)Orvik::Invert(make(3, 3, {1e-17, 0, 0, 0, 1, 0, 0, 0, 1})); }),
              "Matrix Invert3by3 error");
    // The limit lies between the two determinants, so this one is inverted: 1 / 1e-15 = 1e15.
    const M inv = Orvik::Invert(make(3, 3, {1e-15, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(inv[0][0], 1e15);
    EXPECT_DOUBLE_EQ(inv[1][1], 1.0);
}

TEST(MatrixDynamic, InversesSquareAndPseudo)
{
    const M d = Orvik::Invert(make(2, 2, {2, 0, 0, 4}));
    EXPECT_DOUBLE_EQ(d[0][0], 0.5);
    EXPECT_DOUBLE_EQ(d[1][1], 0.25);
    EXPECT_DOUBLE_EQ(d[0][1], 0.0);

    const M a = make(3, 3, {0.7977, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0, 0, 0.8249});
    const M id = Orvik::Invert(a) * a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(id[r][c], r == c ? 1.0 : 0.0, 1e-12);

    // A 4x3 camera matrix of full column rank: X (3x4) with X a = I.
    const M cam = make(3, 4, {0.6, 0.3, 0.1, 0.2, 0.7, 0.1, 0.1, 0.2, 0.7, 0.3, 0.3, 0.4});
    // The 4x3 input gives a 3x4 left inverse. Only x * cam can be the identity; cam * x is 4x4
    // with rank 3 at most.
    const M x = Orvik::Invert(cam);
    EXPECT_EQ(x.rows, 3);
    EXPECT_EQ(x.cols, 4);
    const M xi = x * cam;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(xi[r][c], r == c ? 1.0 : 0.0, 1e-12);

    // 4x4 through Gauss-Jordan.
    const M g = make(4, 4, {4, 1, 0, 0, 1, 4, 1, 0, 0, 1, 4, 1, 0, 0, 1, 4});
    const M gi = Orvik::Invert(g) * g;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(gi[r][c], r == c ? 1.0 : 0.0, 1e-12);
}

TEST(MatrixDynamic, EmptyShapesAndCopies)
{
    const M diag = Orvik::DiagonalMatrix(std::vector<double>{});
    EXPECT_EQ(diag.rows, 0);
    EXPECT_EQ(diag.cols, 0);
    EXPECT_EQ(diag.data, nullptr);
    const M scaled = 2.0 * M();
    EXPECT_EQ(scaled.rows, 0);
    EXPECT_EQ(scaled.data, nullptr);

    M a = make(2, 2, {1, 2, 3, 4});
    M b = a;
    b[0][0] = 9;
    EXPECT_EQ(a[0][0], 1);
    EXPECT_NE(a.data, b.data);
    M& self = a;
    a = self;
    EXPECT_EQ(a[1][1], 4);
    b = a;
    EXPECT_EQ(b[0][0], 1);
    EXPECT_EQ(b.data, &b[0][0]);

    // Shrinking keeps the linear order.
    M r = make(3, 2, {1, 2, 3, 4, 5, 6});
    // Rows of three become rows of two over the same sequence: 1 2 and 3 4, so [1][0] changes from
    // 4 to 3.
    r.resize(2, 2);
    EXPECT_EQ(r[1][0], 3);
    r.setIdentity(2, 3);
    EXPECT_EQ(r[1][0], 3) << "not square: unchanged";
    r.setIdentity(3, 3);
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r[2][2], 1);
    EXPECT_EQ(r[1][0], 0);
}

} // namespace
