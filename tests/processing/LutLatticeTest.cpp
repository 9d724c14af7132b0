// The lattice lookups: identity, edges, tie order, and both lookups against
// lcms2's float interpolation on random lattices.
#include "processing/LutLattice.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <cmath>
#include <limits>
#include <random>

extern "C" {
// Exported by lcms2, declared only in its internal header.
cmsInterpParams* _cmsComputeInterpParams(cmsContext ContextID, cmsUInt32Number nSamples, cmsUInt32Number InputChan,
                                         cmsUInt32Number OutputChan, const void* Table, cmsUInt32Number dwFlags);
void _cmsFreeInterpParams(cmsInterpParams* p);
}

using Orvik::LutLattice;

namespace {

// The node at (r, g, b) stores its own coordinates, each divided by n - 1. The pointer walks with
// red slowest and blue fastest, the same order node() indexes, so changing the loop nesting would
// swap channels.
LutLattice identity(int n)
{
    LutLattice l;
    l.init(n, 3, 3);
    float* p = l.nodes.data();
    // One node per side would otherwise divide 0 by 0; with a divisor of 1 it holds plain zeros.
    const float last = n > 1 ? float(n - 1) : 1.f;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                *p++ = float(r) / last;
                *p++ = float(g) / last;
                *p++ = float(b) / last;
            }
    return l;
}

// The generator is taken by reference, so a caller's later draws continue the same seeded sequence
// after the n * n * n * 3 values used here.
LutLattice randomLattice(int n, std::mt19937& rng)
{
    LutLattice l;
    l.init(n, 3, 3);
    Orvik::TestSupport::Uniform<float> d(0.f, 1.f);
    for (float& v : l.nodes)
        v = d(rng);
    return l;
}

// Valid for three inputs and three channels, with no range check. At size 5, node(4, 4, 4) starts
// at float 124 * 3 = 372, the last triple.
const float* node(const LutLattice& l, int r, int g, int b)
{
    return l.nodes.data() + ((r * l.size + g) * l.size + b) * 3;
}

using Lookup = void (LutLattice::*)(const float*, float*) const;
// Member pointers let one loop put both lookups through identical assertions.
const Lookup kBoth[] = {&LutLattice::lookupTrilinear, &LutLattice::lookupTetrahedral};

} // namespace

TEST(LutLattice, InitSetsStridesAndZeroNodes)
{
    LutLattice l;
    l.init(33, 3, 3);
    // Strides count floats, not nodes: 3 channels for one step of the fastest input, then 3 * 33 =
    // 99 and 99 * 33 = 3267.
    EXPECT_EQ(l.strides[0], 3);
    EXPECT_EQ(l.strides[1], 99);
    EXPECT_EQ(l.strides[2], 3267);
    ASSERT_EQ(l.nodes.size(), 35937u * 3);
    for (float v : l.nodes)
        ASSERT_EQ(v, 0.f);
    EXPECT_THROW(l.init(2, 0, 3), std::invalid_argument);
    // 65536 to the eighth power is 2^128, which would wrap to 0 in a 64-bit size. The size must
    // therefore be refused before it reaches an allocation.
    EXPECT_THROW(l.init(1 << 16, 8, 3), std::length_error);
    EXPECT_EQ(l.size, 33); // a refused init leaves the lattice as it was
    // The grid's bounds: one to eight dimensions, sizes and channels from 0.
    LutLattice edge;
    // Node storage is size^dimensions * channels: 4 * 2 = 8 here, 2^8 * 1 = 256 next, and nothing
    // for size 0.
    edge.init(4, 1, 2);
    EXPECT_EQ(edge.nodes.size(), 8u);
    edge.init(2, 8, 1);
    EXPECT_EQ(edge.nodes.size(), 256u);
    edge.init(0, 3, 0);
    EXPECT_TRUE(edge.nodes.empty());
    const int bad[][3] = {{2, 9, 1}, {-1, 3, 3}, {2, 3, -1}};
    for (const auto& b : bad)
        EXPECT_THROW(edge.init(b[0], b[1], b[2]), std::invalid_argument) << b[0] << " " << b[1] << " " << b[2];
}

TEST(LutLattice, SwapExchangesWithoutCopying)
{
    LutLattice a = identity(2), b = identity(5);
    const float* pa = a.nodes.data();
    const float* pb = b.nodes.data();
    // Comparing buffer addresses shows that ownership changed hands; comparing contents would also
    // pass for a copy.
    a.swap(b);
    EXPECT_EQ(a.size, 5);
    EXPECT_EQ(b.size, 2);
    EXPECT_EQ(a.nodes.data(), pb);
    EXPECT_EQ(b.nodes.data(), pa);
    a.swap(a);
    EXPECT_EQ(a.size, 5);
    EXPECT_EQ(a.nodes.data(), pb);
}

TEST(LutLattice, IdentityReproducesInput)
{
    std::mt19937 rng(7);
    Orvik::TestSupport::Uniform<float> d(0.f, 1.f);
    // These sizes divide by 1, 16 and 32, all powers of two, so the node values are exact in float
    // and the tolerance covers only rounding inside the lookup.
    for (int n : {2, 17, 33}) {
        const LutLattice l = identity(n);
        for (Lookup f : kBoth)
            for (int i = 0; i < 2000; ++i) {
                const float in[3] = {d(rng), d(rng), d(rng)};
                float out[3];
                (l.*f)(in, out);
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out[c], in[c], n == 2 ? 1e-7 : 2e-6) << n;
            }
    }
}

TEST(LutLattice, EdgesSizeOneAndNonFiniteInputs)
{
    std::mt19937 rng(3);
    const LutLattice l = randomLattice(5, rng);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each input is paired with its clamped form: above 1 becomes 1, below 0 becomes 0, and NaN
    // becomes 0.
    struct Row {
        float in[3];
        float same[3]; // the input it must equal
    };
    const Row rows[] = {
        {{1, 1, 1}, {1, 1, 1}},           {{1.5f, 0.2f, 0.2f}, {1, 0.2f, 0.2f}},
        {{0.3f, 7, 0.6f}, {0.3f, 1, 0.6f}}, {{nan, 0.4f, 0.7f}, {0, 0.4f, 0.7f}},
        {{inf, -inf, nan}, {1, 0, 0}},     {{-0.5f, 0.5f, 2}, {0, 0.5f, 1}},
    };
    for (Lookup f : kBoth)
        for (const Row& r : rows) {
            float a[3], b[3];
            (l.*f)(r.in, a);
            (l.*f)(r.same, b);
            // Exact equality is meant here, because after clamping both calls should run the same
            // arithmetic on the same coordinates.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(a[c], b[c]) << r.in[0] << " " << r.in[1] << " " << r.in[2];
        }
    float out[3];
    // An input of 1 scales to grid position 4, which has no following node. The lookup must still
    // return the last node exactly, without blending in anything beyond it.
    l.lookupTetrahedral(rows[0].in, out);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(out[c], node(l, 4, 4, 4)[c]);

    LutLattice one;
    // With one node there is no neighbour on any axis, so every input, including 9, -8 and NaN,
    // has to give that node's value.
    one.init(1, 3, 3);
    one.nodes = {0.25f, 0.5f, 0.75f};
    for (Lookup f : kBoth)
        for (float v : {0.f, 0.3f, 1.f, 9.f, nan}) {
            const float in[3] = {v, 1 - v, v};
            (one.*f)(in, out);
            EXPECT_EQ(out[0], 0.25f);
            EXPECT_EQ(out[1], 0.5f);
            EXPECT_EQ(out[2], 0.75f);
        }
}

// When all three fractions are equal, the result depends on two opposite corners of the cell. The
// other six hold unrelated random values, so a wrong choice among tied fractions shows up as a
// wrong colour.
TEST(LutLattice, EqualFractionsTakeTheMainDiagonal)
{
    std::mt19937 rng(11);
    const LutLattice l = randomLattice(3, rng);
    for (float f : {0.f, 0.25f, 0.5f, 0.9f}) {
        // Size 3 has two cells per axis, so the input is scaled by 2: for f = 0.5 the coordinate
        // 0.75 becomes 1.5, which is node 1 plus a fraction of one half.
        const float in[3] = {0.5f + f / 2, 0.5f + f / 2, 0.5f + f / 2}; // cell (1, 1, 1), fraction f
        float out[3];
        l.lookupTetrahedral(in, out);
        const float* c0 = node(l, 1, 1, 1);
        const float* c1 = node(l, 2, 2, 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], c0[c] + (c1[c] - c0[c]) * f, 1e-6);
    }
    // A one-colour lattice gives that colour everywhere; on grid points the two lookups agree.
    LutLattice flat;
    flat.init(4, 3, 3);
    for (std::size_t i = 0; i < flat.nodes.size(); ++i)
        flat.nodes[i] = 0.1f * float(i % 3 + 1);
    const float in[3] = {0.37f, 0.81f, 0.05f};
    float a[3], b[3];
    flat.lookupTrilinear(in, a);
    flat.lookupTetrahedral(in, b);
    for (int c = 0; c < 3; ++c) {
        // Interpolation weights may not sum to exactly 1 in float, so a few units in the last
        // place are allowed.
        EXPECT_FLOAT_EQ(a[c], 0.1f * float(c + 1));
        EXPECT_FLOAT_EQ(b[c], 0.1f * float(c + 1));
    }
}

// A lookup that stored out[0] before reading in[1] and in[2] would corrupt its own input when both
// pointers are equal. The separate-buffer call supplies the reference result.
TEST(LutLattice, InputAndOutputMayAlias)
{
    std::mt19937 rng(5);
    const LutLattice l = randomLattice(9, rng);
    for (Lookup f : kBoth) {
        float v[3] = {0.2f, 0.7f, 0.45f};
        const float in[3] = {0.2f, 0.7f, 0.45f};
        float out[3];
        (l.*f)(in, out);
        (l.*f)(v, v);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(v[c], out[c]);
    }
}

TEST(LutLattice, AgreesWithLittleCmsFloatInterpolation)
{
    std::mt19937 rng(2024);
    Orvik::TestSupport::Uniform<float> d(0.f, 1.f);
    for (int n : {2, 17, 33}) {
        const LutLattice l = randomLattice(n, rng);
        // Tetrahedral: a float CLUT stage in a pipeline.
        cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
        cmsStage* clut = cmsStageAllocCLutFloat(nullptr, cmsUInt32Number(n), 3, 3, l.nodes.data());
        ASSERT_TRUE(clut);
        // The pipeline owns the stage once it is inserted, so cmsPipelineFree below releases both.
        cmsPipelineInsertStage(pipe, cmsAT_END, clut);
        // Trilinear: lcms2's own interpolation routine with the trilinear flag.
        cmsInterpParams* tri = _cmsComputeInterpParams(nullptr, cmsUInt32Number(n), 3, 3, l.nodes.data(),
                                                       CMS_LERP_FLAGS_FLOAT | CMS_LERP_FLAGS_TRILINEAR);
        ASSERT_TRUE(tri);
        for (int i = 0; i < 5000; ++i) {
            float in[3] = {d(rng), d(rng), d(rng)};
            // Random draws would hardly ever hit the upper edge, so every fiftieth input is put
            // there. The axis follows i % 3: 0 for i = 0, 2 for i = 50, 1 for i = 100, and so on.
            if (i % 50 == 0)
                in[i % 3] = 1.f;
            float ours[3], theirs[3];
            l.lookupTetrahedral(in, ours);
            cmsPipelineEvalFloat(in, theirs, pipe);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(ours[c], theirs[c], 1e-5) << "tetrahedral n=" << n;
            l.lookupTrilinear(in, ours);
            // The routine is called directly through the parameter block, which also has to be
            // passed as its last argument.
            tri->Interpolation.LerpFloat(in, theirs, tri);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(ours[c], theirs[c], 1e-5) << "trilinear n=" << n;
        }
        // The parameter block does not belong to the pipeline and needs its own release.
        _cmsFreeInterpParams(tri);
        cmsPipelineFree(pipe);
    }
}
