/*
 * Checks the grid interpolators, the exact-node lookup, the 16-bit curves and the fixed-point
 * matrix against values that can be worked out by hand. The interpolation tests fill a table from
 * an affine function and compare results with that same function, or one interpolator with
 * another, so what remains is rounding error. The error cases capture the critical log and check
 * both the returned value and the message.
 */
#include "color/GridInterp.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

// A grid whose outputs are affine in the node coordinates: exact
// interpolation reproduces the affine function everywhere.
std::vector<std::uint16_t> affineGrid(const sGridParams& p)
{
    // 64-bit, as the node count is samples to the power of inputs.
    std::int64_t nodes = 1;
    for (int i = 0; i < p.inputs; ++i)
        nodes *= p.samples;
    std::vector<std::uint16_t> t(std::size_t(nodes * p.outputs));
    for (std::int64_t n = 0; n < nodes; ++n) {
        std::int64_t rest = n;
        double coord[8] = {};
        // Peels the node number into base-samples digits, the last input varying fastest. With 3
        // inputs of 9 points, node 11 gives digits 0, 1, 2, so the last coordinate is 2 / domain.
        for (int k = p.inputs - 1; k >= 0; --k) {
            coord[k] = double(rest % p.samples) / p.domain;
            rest /= p.samples;
        }
        for (int o = 0; o < p.outputs; ++o) {
            double v = 0.1 * o;
            for (int k = 0; k < p.inputs; ++k)
                v += (0.5 / p.inputs) * coord[k] * ((k + o) % 2 ? 1.0 : 0.8);
            // The largest value is 0.1 * 2 + 0.5 = 0.7 for the three outputs used here, so the
            // cast can't overflow.
            t[std::size_t(n * p.outputs + o)] = std::uint16_t(v * 65535.0 + 0.5);
        }
    }
    return t;
}

// The unrounded expected value; its coefficients must stay equal to those in affineGrid, or each
// comparison drifts.
double affineAt(const sGridParams& p, const std::uint16_t* in, int o)
{
    double v = 0.1 * o;
    for (int k = 0; k < p.inputs; ++k)
        v += (0.5 / p.inputs) * (in[k] / 65535.0) * ((k + o) % 2 ? 1.0 : 0.8);
    return v * 65535.0;
}

} // namespace

TEST(GridInterp, EveryInterpolatorIsExactAtEndNodesAndFollowsAnAffineGrid)
{
    std::mt19937 rng(7);
    for (int inputs : {1, 3, 4, 5, 6, 7, 8}) {
        for (bool tetra : {false, true}) {
            // Three points per axis above four inputs keep the table small: 3^8 is 6561 nodes,
            // while 9^8 would be over 43 million.
            const sGridParams p(inputs <= 4 ? 9 : 3, inputs, 3, tetra);
            const std::vector<std::uint16_t> t = affineGrid(p);
            const InterpFn f = p.selectInterpolator();
            ASSERT_NE(f, nullptr) << inputs;
            std::uint16_t in[8], out[16];
            // Full scale on every input selects the last node, whose three outputs end the table.
            std::fill(in, in + 8, 0xFFFF);
            f(p, in, out, t.data());
            for (int o = 0; o < 3; ++o)
                EXPECT_EQ(out[o], t[t.size() - 3 + std::size_t(o)]) << inputs;
            std::fill(in, in + 8, 0);
            f(p, in, out, t.data());
            for (int o = 0; o < 3; ++o)
                EXPECT_EQ(out[o], t[std::size_t(o)]) << inputs;
            for (int trial = 0; trial < 200; ++trial) {
                for (int k = 0; k < inputs; ++k)
                    in[k] = std::uint16_t(rng());
                f(p, in, out, t.data());
                // The tolerance grows with the input count, from 3 for one input to 10 for eight,
                // leaving room for rounding in nodes and interpolation.
                for (int o = 0; o < 3; ++o)
                    EXPECT_NEAR(out[o], affineAt(p, in, o), 2.0 + inputs) << inputs << " " << o;
            }
        }
    }
}

TEST(GridInterp, TetrahedralMatchesTrilinearOnAnAffineGrid)
{
    const sGridParams tri(17, 3, 3, false), tet(17, 3, 3, true);
    // One table serves both grids, since its contents don't depend on the tetrahedral flag.
    const std::vector<std::uint16_t> t = affineGrid(tri);
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) {
        const std::uint16_t in[3] = {std::uint16_t(rng()), std::uint16_t(rng()), std::uint16_t(rng())};
        std::uint16_t a[3], b[3];
        interpTrilinear(tri, in, a, t.data());
        interpTetrahedral(tet, in, b, t.data());
        for (int o = 0; o < 3; ++o)
            EXPECT_LE(std::abs(int(a[o]) - int(b[o])), 2);
    }
}

TEST(GridInterp, UnsupportedInputCountsHaveNoInterpolator)
{
    Orvik::Test::CriticalLogCapture log;
    for (int inputs : {0, 2, 9}) {
        sGridParams p(5, inputs, 3, false);
        EXPECT_EQ(p.selectInterpolator(), nullptr) << inputs;
    }
    // One record per rejected count, in loop order, so index 1 belongs to two inputs.
    ASSERT_EQ(log.records().size(), 3);
    EXPECT_EQ(log.records()[1], "lib.cmm: Unsupported restoration (2 channels)\n");
}

TEST(GridInterp, PatchLutFindsOnlyExactNodes)
{
    const sGridParams rgb(33, 3, 3, false);
    const std::uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // The result is a sample offset, not a node number: the last of 35937 nodes starts at 35936 *
    // 3.
    EXPECT_EQ(PatchLUT(rgb, white, 3), (33 * 33 * 33 - 1) * 3);
    const sGridParams lab(17, 3, 3, false);
    // 0xFF00 * 16 / 65535 is about 15.94, between two nodes, so there is nothing to patch.
    const std::uint16_t labWhite[3] = {0xFF00, 0x8000, 0x8000};
    EXPECT_EQ(PatchLUT(lab, labWhite, 3), -1);
    Orvik::Test::CriticalLogCapture log;
    EXPECT_EQ(PatchLUT(lab, labWhite, 2), -1);
    ASSERT_EQ(log.records().size(), 1);
    EXPECT_TRUE(log.records()[0].contains("Channels are not supported on PatchLUT"));
}

TEST(GridInterp, Curves)
{
    const std::uint16_t ident[2] = {0, 0xFFFF};
    for (int v : {0, 1, 1000, 32768, 65534, 65535})
        EXPECT_EQ(interpCurve16({2, 1}, std::uint16_t(v), ident), v);

    // Several leading zeros: the target 0 gives 0.
    std::vector<std::uint16_t> t(256);
    // Entries 0 to 10 are all zero, and the last reaches 245 * 65535 / 245 = 65535.
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = std::uint16_t(i < 10 ? 0 : (i - 10) * 65535 / 245);
    EXPECT_EQ(reverseInterpCurve16({256, 255}, 0, t.data()), 0);
    // Strictly increasing: exact wherever a table value is hit.
    std::vector<std::uint16_t> inc(256);
    // The top entry is 255 * 256 = 65280, which still fits 16 bits.
    for (int i = 0; i < 256; ++i)
        inc[std::size_t(i)] = std::uint16_t(i * i + i);
    for (int i : {1, 17, 100, 200, 255}) {
        const std::uint16_t target = inc[std::size_t(i)];
        const std::uint16_t x = reverseInterpCurve16({256, 255}, target, inc.data());
        EXPECT_EQ(interpCurve16({256, 255}, x, inc.data()), target) << i;
        // Entries lie 65535 / 255 = 257 apart on the input axis, so 300 allows little more than
        // one step.
        EXPECT_NEAR(x, i * 257, 300) << i;
    }

    sMatrix3Fixed m;
    // Only this element is set; the expected second and third outputs rely on a
    // default-constructed matrix being the identity. In 16.16, 0x10000 + 0.5 * 0x10000 = 0x18000.
    m.m[1] = 0x8000; // row 0: x + 0.5 y
    const std::int32_t in[3] = {0x10000, 0x10000, 3};
    std::int32_t out[3];
    mulMatrixFixed(m, in, out);
    EXPECT_EQ(out[0], 0x18000);
    EXPECT_EQ(out[1], 0x10000);
    EXPECT_EQ(out[2], 3);
}
