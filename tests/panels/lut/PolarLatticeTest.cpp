// The lattice of a node grid, single colours and points through it, and
// the grid fitted to a lattice.
#include "panels/lut/PolarLatticeImpl.h"
#include "processing/LutLattice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace Orvik::LutGrid;
using Orvik::PolarColorModel;

namespace {

// Forwards to the model and counts the conversions.
struct LatCountingConverter {
    PolarColorModel model;
    mutable std::atomic<int> to{0}, from{0};
    PolarColorModel::Polar toPolar(int m, float r, float g, float b) const
    {
        ++to;
        return model.toPolar(m, r, g, b);
    }
    PolarColorModel::RGB fromPolar(int m, float a, float s, float l) const
    {
        ++from;
        return model.fromPolar(m, a, s, l);
    }
};

std::vector<float> latIdentity(int n)
{
    std::vector<float> v;
    for (int a = 0; a < n; ++a)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                v.push_back(float(a) / float(n - 1));
                v.push_back(float(i) / float(n - 1));
                v.push_back(float(j) / float(n - 1));
            }
    return v;
}

} // namespace

TEST(LutLatticeFromNodes, ZeroGridIsIdentityWithoutConversion)
{
    LatCountingConverter conv;
    const Grid grid(8, 8);
    std::vector<float> lattice(9 * 9 * 9 * 3, -1.0f);
    EXPECT_FALSE(buildLattice(conv, PolarColorModel::HSL, grid, lattice, 9, kParallelFrom));
    EXPECT_EQ(lattice, latIdentity(9));
    EXPECT_EQ(conv.to.load(), 0);
    EXPECT_EQ(conv.from.load(), 0);
    // A vector of the wrong size is sized, not overrun.
    std::vector<float> small(3);
    EXPECT_FALSE(buildLattice(conv, PolarColorModel::HSL, grid, small, 5, kParallelFrom));
    EXPECT_EQ(small.size(), std::size_t(5 * 5 * 5 * 3));
}

TEST(LutLatticeFromNodes, OneEditedNodeLeavesOtherCellsExact)
{
    LatCountingConverter conv;
    Grid grid(8, 8);
    grid[3][1] = GridPoint{0.05f, -0.04f, 0.3f};
    const int n = 17;
    std::vector<float> lattice;
    EXPECT_TRUE(buildLattice(conv, PolarColorModel::HSL, grid, lattice, n, kParallelFrom));
    const Pairs pairs = makePairs(grid);
    const std::vector<float> id = latIdentity(n);
    int moved = 0, still = 0;
    for (std::size_t p = 0; p < id.size(); p += 3) {
        const auto pol =
            conv.model.toPolar(PolarColorModel::HSL, 255 * id[p], 255 * id[p + 1], 255 * id[p + 2]);
        if (mapPolar(pol.angle, pol.saturation, pol.lightness, grid, pairs).changed) {
            ++moved;
        } else {
            ++still;
            ASSERT_EQ(lattice[p], id[p]);
            ASSERT_EQ(lattice[p + 1], id[p + 1]);
            ASSERT_EQ(lattice[p + 2], id[p + 2]);
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(still, moved);
    // Only the moved points are converted back.
    EXPECT_EQ(conv.from.load(), moved);
}

TEST(LutLatticeFromNodes, LightnessOffsetsAndOuterChord)
{
    for (float z : {1.0f, -1.0f}) {
        Grid grid(8, 8);
        for (int c = 0; c < 8; ++c)
            for (int s = 0; s < 8; ++s)
                grid[c][s].zoff = z;
        const Pairs pairs = makePairs(grid);
        for (float sat : {0.0f, 0.3f, 0.9f}) {
            const Mapped m = mapPolar(1.0f, sat, 0.5f, grid, pairs);
            ASSERT_TRUE(m.changed);
            EXPECT_FLOAT_EQ(m.lightness, z > 0 ? 0.96875f : 0.03125f);
        }
    }
    // Lab beyond 1/0.86: onto the chord of the outer targets, whatever the
    // distance out.
    Grid grid(8, 8);
    grid[7][0] = GridPoint{0.1f, 0.05f, 0};
    grid[7][1] = GridPoint{-0.05f, 0.02f, 0};
    const Pairs pairs = makePairs(grid);
    const GridPoint a = pairs[7][0].second, b = pairs[7][1].second;
    for (float sat : {1.2f, 1.6f, 3.0f}) {
        const Mapped m = mapPolar(0.3f, sat, 0.4f, grid, pairs);
        ASSERT_TRUE(m.changed);
        const float x = std::cos(m.angle) * m.saturation * 0.86f,
                    y = -std::sin(m.angle) * m.saturation * 0.86f;
        const float cross = (b.xoff - a.xoff) * (y - a.yoff) - (b.yoff - a.yoff) * (x - a.xoff);
        EXPECT_NEAR(cross, 0, 1e-5) << sat;
        EXPECT_FLOAT_EQ(m.lightness, 0.4f);
    }
}

TEST(LutLatticeFromNodes, ParallelLinesLeavePointsAndColoursUnmoved)
{
    // Outer nodes displaced onto the ray through the point (offsets a LUT
    // file may carry): the chord and the ray coincide.
    Grid grid(8, 8);
    const float ray = 0.3926991f; // 22.5°
    const PointF r0 = restPosition(0, 7, 8, 8), r1 = restPosition(1, 7, 8, 8);
    grid[7][0] = GridPoint{0.5f * std::cos(ray) - r0.x, -0.5f * std::sin(ray) - r0.y, 0};
    grid[7][1] = GridPoint{1.0f * std::cos(ray) - r1.x, -1.0f * std::sin(ray) - r1.y, 0};
    const PointF q = mapPoint(PointF{0.99f * std::cos(ray), -0.99f * std::sin(ray)}, grid);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    // Away from the ray the same grid still maps.
    const PointF other = mapPoint(PointF{0.99f * std::cos(0.1f), -0.99f * std::sin(0.1f)}, grid);
    EXPECT_TRUE(std::isfinite(other.x) && (other.x != 0 || other.y != 0));

    // One sector: every chord is a single point.
    Grid thin(1, 2);
    thin[1][0] = GridPoint{0.1f, 0.1f, 0};
    const Mapped m = mapPolar(1.0f, 0.5f, 0.5f, thin, makePairs(thin));
    EXPECT_FALSE(m.changed);
    EXPECT_TRUE(std::isfinite(mapPoint(PointF{0.3f, -0.2f}, thin).x));
}

TEST(LutLatticeFromNodes, PointsFollowAShiftedGridAndOneCircleStays)
{
    // Every node shifted alike: the chords of a cell stay parallel, so the
    // weights give the point back and it moves by the shift, whichever axis.
    for (const PointF shift : {PointF{0.05f, 0}, PointF{0, -0.04f}}) {
        Grid grid(8, 8);
        for (int c = 0; c < 8; ++c)
            for (int s = 0; s < 8; ++s)
                grid[c][s] = GridPoint{shift.x, shift.y, 0};
        const PointF q = mapPoint(PointF{0.3f, -0.2f}, grid);
        EXPECT_NEAR(q.x, 0.3f + shift.x, 1e-5) << shift.x;
        EXPECT_NEAR(q.y, -0.2f + shift.y, 1e-5) << shift.y;
    }
    // A single circle has no cells: the point stays.
    Grid one(8, 1);
    one[0][0] = GridPoint{0.1f, 0, 0};
    one[0][1] = GridPoint{0, 0.1f, 0};
    const PointF q = mapPoint(PointF{0.3f, -0.2f}, one);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

TEST(LutLatticeFromNodes, FitRefusesIdentityAndWrongCounts)
{
    PolarColorModel pcm;
    Orvik::LutLattice lut;
    lut.init(9, 3, 3);
    lut.nodes = latIdentity(9);
    int model = 77;
    Grid grid(3, 3);
    grid[1][1].xoff = 0.5f;
    const Grid before = grid;
    EXPECT_FALSE(fitOffsByLUT(pcm, lut, model, grid));
    lut.nodes.pop_back();
    EXPECT_FALSE(fitOffsByLUT(pcm, lut, model, grid));
    EXPECT_EQ(model, 77);
    EXPECT_EQ(grid.cols, 3);
    EXPECT_TRUE(grid[1][1] == before[1][1]);

    // A lattice built from a Lab grid is fitted with the node moved.
    Grid edited(8, 8);
    edited[4][2] = GridPoint{0.08f, -0.06f, 0};
    lut.nodes.clear();
    ASSERT_TRUE(makeLUTbyOffs(pcm, PolarColorModel::Lab, edited, lut.nodes, 33));
    lut.init(33, 3, 3);
    ASSERT_TRUE(makeLUTbyOffs(pcm, PolarColorModel::Lab, edited, lut.nodes, 33));
    ASSERT_TRUE(fitOffsByLUT(pcm, lut, model, grid));
    EXPECT_GE(model, 1);
    EXPECT_TRUE(anyOffset(grid));
    EXPECT_EQ(grid.rows, std::min(grid.cols, 12));
    for (int s = 1; s < grid.cols; ++s)
        EXPECT_TRUE(grid[0][s] == grid[0][0]);
}
