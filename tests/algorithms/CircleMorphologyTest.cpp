#include "MorphologyFixtures.h"

#include "platform/Sanitizers.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace MorphologyTest;

namespace {

std::set<std::pair<int, int>> discOffsets(int r)
{
    std::set<std::pair<int, int>> s;
    const double lim = (r + 0.5) * (r + 0.5);
    for (int y = -r - 1; y <= r + 1; ++y)
        for (int x = -r - 1; x <= r + 1; ++x)
            if (x * x + y * y <= lim)
                s.emplace(x, y);
    return s;
}

// Counts the blocks that are computed rather than copied.
class CountingDilate : public vHGW_Circle_apply<unsigned char, fmax<unsigned char>, kMegatileNominal> {
public:
    using vHGW_Circle_apply::vHGW_Circle_apply;
    bool processBlock(ISize size, unsigned char* block, ProgressData* progress) override
    {
        ++blocks;
        return vHGW_Circle_apply::processBlock(size, block, progress);
    }
    int blocks = 0;
};

// Dilation by the exact offset set, at the samples whose whole polygon
// lies inside the channel. The set is taken as runs along x, and each run's
// maximum comes from two lookups in the row's maxima over power-of-two spans:
// the same extremum as visiting every offset, without its hundreds of
// millions of steps at large radii.
template <class T>
void expectInteriorEqualsBruteForce(int w, int h, const std::vector<T>& src, const std::vector<T>& got, int radius,
                                    int x0, int x1)
{
    struct Run {
        int dy, from, to; // to inclusive
    };
    std::vector<Run> runs;
    for (const auto& [dx, dy] : polygonOffsets(radius)) {
        if (!runs.empty() && runs.back().dy == dy && runs.back().to + 1 == dx)
            runs.back().to = dx;
        else
            runs.push_back({dy, dx, dx});
    }
    // spans[k][y * w + x]: the maximum of row y over [x, x + 2^k).
    std::vector<std::vector<T>> spans{src};
    for (int k = 1; (1 << k) <= w; ++k) {
        const std::vector<T>& prev = spans.back();
        std::vector<T> next(prev.size());
        const int half = 1 << (k - 1);
        for (int y = 0; y < h; ++y) {
            const T* p = prev.data() + std::size_t(y) * w;
            T* q = next.data() + std::size_t(y) * w;
            for (int x = 0; x + 2 * half <= w; ++x)
                q[x] = p[x] < p[x + half] ? p[x + half] : p[x];
        }
        spans.push_back(std::move(next));
    }
    std::vector<int> level(std::size_t(w) + 1, 0);
    for (int len = 2; len <= w; ++len)
        level[std::size_t(len)] = level[std::size_t(len / 2)] + 1;
    const int hw = polygonHalfWidth(discDecomposition(radius));
    for (int y = hw; y < h - hw; ++y)
        for (int x = std::max(hw, x0); x < std::min(w - hw, x1); ++x) {
            T best = src[std::size_t(y) * w + x];
            for (const Run& r : runs) {
                const int a = x + r.from, b = x + r.to, k = level[std::size_t(b - a + 1)];
                const T* row = spans[std::size_t(k)].data() + std::size_t(y + r.dy) * w;
                const T m = row[a] < row[b + 1 - (1 << k)] ? row[b + 1 - (1 << k)] : row[a];
                best = best < m ? m : best;
            }
            ASSERT_EQ(got[std::size_t(y) * w + x], best) << "at " << x << "," << y << " radius " << radius;
        }
}

} // namespace

TEST(DiscDecomposition, HalfWidthIsTheRadiusBesideTheListedRows)
{
    const std::set<int> wider = {12, 13, 20, 26, 27};
    const std::set<int> narrower = {148, 159, 163, 167, 169, 170, 176, 193, 196, 203, 204, 205};
    for (int r = 1; r <= 250; ++r) {
        const int expected = wider.count(r) ? r + 1 : narrower.count(r) ? r - 1 : r;
        EXPECT_EQ(polygonHalfWidth(discDecomposition(r)), expected) << "radius " << r;
    }
    struct Case {
        int r, axial, diagonal, slope2, slope4;
    };
    // 289 / 34 = 8.5 exactly: halves round up.
    const Case formula[] = {{251, 31, 30, 15, 7},  {300, 34, 34, 18, 9},     {500, 58, 59, 29, 15},
                            {1000, 118, 119, 59, 29}, {289, 33, 32, 17, 9}};
    for (const Case& c : formula) {
        const DiscDecomposition d = discDecomposition(c.r);
        EXPECT_EQ(d.sides, 24);
        EXPECT_EQ(d.axial, c.axial) << c.r;
        EXPECT_EQ(d.diagonal, c.diagonal) << c.r;
        EXPECT_EQ(d.slope2, c.slope2) << c.r;
        EXPECT_EQ(d.slope4, c.slope4) << c.r;
        EXPECT_EQ(polygonHalfWidth(d), c.r);
    }
    const DiscDecomposition last = discDecomposition(250);
    EXPECT_EQ(last.axial, 34);
    EXPECT_EQ(last.diagonal, 30);
    EXPECT_EQ(last.slope2, 16);
    EXPECT_EQ(last.slope4, 6);
}

TEST(DiscDecomposition, EveryPolygonReachesAboutTheRadiusInEveryDirection)
{
    // A sum of segments k·s, |k| up to r_s, reaches Σ r_s·|s·u| in the unit
    // direction u. Against the disc: the table's polygons stay within 1.7
    // pixels inside and 2.6 outside it, the formula's within 0.7 % inside
    // and 1.6 % outside.
    const double pi = std::acos(-1.0);
    std::vector<int> radii;
    for (int r = 1; r <= 3000; r += r < 250 ? 1 : 7)
        radii.push_back(r);
    for (const int r : radii) {
        const DiscDecomposition d = discDecomposition(r);
        double inside = 0, outside = 0;
        for (int k = 0; k < 720; ++k) {
            const double ux = std::cos(k * pi / 360), uy = std::sin(k * pi / 360);
            const auto along = [&](int dx, int dy) { return std::abs(dx * ux + dy * uy); };
            const double reach = d.axial * (along(1, 0) + along(0, 1)) + d.diagonal * (along(1, 1) + along(1, -1)) +
                                 d.slope2 * (along(2, 1) + along(2, -1) + along(1, 2) + along(1, -2)) +
                                 d.slope4 * (along(4, 1) + along(4, -1) + along(1, 4) + along(1, -4));
            inside = std::max(inside, r - reach);
            outside = std::max(outside, reach - r);
        }
        if (r <= 250) {
            EXPECT_LE(inside, 1.7) << "radius " << r;
            EXPECT_LE(outside, 2.6) << "radius " << r;
        } else {
            EXPECT_LE(inside, 0.007 * r) << "radius " << r;
            EXPECT_LE(outside, 0.016 * r) << "radius " << r;
        }
    }
}

TEST(BlockGrid, ExtentsSplitIntoBlocksOfAboutTheNominalEdge)
{
    struct Case {
        int extent, count, edge;
    };
    for (const Case& c : {Case{1535, 1, 1535}, Case{1536, 2, 768}, Case{2600, 3, 867}, Case{3000, 3, 1000},
                          Case{1, 1, 1}}) {
        EXPECT_EQ(megatileCount(c.extent), c.count) << c.extent;
        EXPECT_EQ(megatileEdge(c.extent), c.edge) << c.extent;
    }
}

TEST(DiscMorphology, OneBrightSampleGrowsIntoTheDisc)
{
    for (const int r : {1, 3, 4, 8, 11}) {
        const auto got = polygonOffsets(r);
        const std::set<std::pair<int, int>> shape(got.begin(), got.end());
        EXPECT_EQ(shape, discOffsets(r)) << "radius " << r;
    }
    // Erosion of the inverted image gives the inverted shape.
    const int side = 41, c = 20;
    std::vector<unsigned char> v(std::size_t(side) * side, 255);
    v[std::size_t(c) * side + c] = 0;
    DataChannel ch = channelOf(side, side, v);
    erodeCircle(8, ch, ch, Region(ch.rect()), nullptr);
    const auto out = samplesOf<unsigned char>(ch);
    const auto disc = discOffsets(8);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const int expected = disc.count(std::make_pair(x - c, y - c)) ? 0 : 255;
            ASSERT_EQ(out[std::size_t(y) * side + x], expected) << x << "," << y;
        }
}

TEST(PolygonPasses, ComponentsStayApart)
{
    const DataChannel dummy(ISize{1, 1}, kTypeUInt8);
    DataChannel out(ISize{1, 1}, kTypeUInt8);
    vHGW_Circle_apply<unsigned char, fmax<unsigned char>, kMegatileNominal> apply(&out, dummy, 1);
    const int w = 9, h = 9;
    std::vector<unsigned char> block(std::size_t(w) * h * 2, 0);
    block[(std::size_t(4) * w + 4) * 2 + 0] = 100; // first component: centre
    block[(std::size_t(0) * w + 0) * 2 + 1] = 50;  // second: corner
    std::vector<unsigned char> dst(block.size(), 7);
    apply.applyPolygon8(w, h, block.data(), 1, 0, 2, dst.data(), nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool centre = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            const bool corner = x <= 1 && y <= 1;
            EXPECT_EQ(dst[(std::size_t(y) * w + x) * 2], centre ? 100 : 0) << x << "," << y;
            EXPECT_EQ(dst[(std::size_t(y) * w + x) * 2 + 1], corner ? 50 : 0) << x << "," << y;
        }
}

TEST(DiscMorphology, RadiusZeroOrLessCopiesTheRegionOrDoesNothing)
{
    std::vector<unsigned char> a(64 * 64), b(64 * 64, 9);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<unsigned char>(i * 7);
    const DataChannel src = channelOf(64, 64, a);
    for (const int r : {0, -3}) {
        DataChannel dst = channelOf(64, 64, b);
        dilateCircle(r, src, dst, Region(IRect(10, 10, 20, 30)), nullptr);
        const auto out = samplesOf<unsigned char>(dst);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= 10 && x < 20 && y >= 10 && y < 30;
                ASSERT_EQ(out[std::size_t(y) * 64 + x], inside ? a[std::size_t(y) * 64 + x] : 9);
            }
        DataChannel same = channelOf(64, 64, a);
        erodeCircle(r, same, same, Region(same.rect()), nullptr);
        EXPECT_EQ(samplesOf<unsigned char>(same), a);
    }
}

TEST(DiscMorphology, UniformWidenedBlocksAreCopiedWithoutAPass)
{
    // Two blocks side by side: the left one and its margin uniform.
    const int w = 1600, h = 40;
    std::vector<unsigned char> v(std::size_t(w) * h, 30);
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y)
        for (int x = 1200; x < w; ++x)
            v[std::size_t(y) * w + x] = static_cast<unsigned char>(rng());
    const DataChannel src = channelOf(w, h, v);
    DataChannel dst(ISize{w, h}, kTypeUInt8);
    CountingDilate op(&dst, src, 5);
    EXPECT_TRUE(op.run(Region(src.rect()), nullptr));
    EXPECT_EQ(op.blocks, 1);
    const auto out = samplesOf<unsigned char>(dst);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 800; ++x)
            ASSERT_EQ(out[std::size_t(y) * w + x], 30);
}

TEST(DiscMorphology, ResultDoesNotDependOnTheBlockSeam)
{
    // 1600 wide: two blocks of 800. Radii whose polygon reaches one
    // sample beyond the radius (12, 26) used to see repeated edge samples
    // next to the seam.
    const int w = 1600, h = 90;
    const std::vector<unsigned char> v = sparseSamples(w, h, 11, 8);
    for (const int r : {12, 26, 40}) {
        const DataChannel src = channelOf(w, h, v);
        DataChannel dst(ISize{w, h}, kTypeUInt8);
        dilateCircle(r, src, dst, Region(src.rect()), nullptr);
        expectInteriorEqualsBruteForce(w, h, v, samplesOf<unsigned char>(dst), r, 760, 840);

        // Lone samples at the polygon's full reach across the seam.
        const int hw = polygonHalfWidth(discDecomposition(r));
        std::vector<unsigned char> lone(v.size(), 0);
        lone[std::size_t(45) * w + 800 + hw - 1] = 200;
        lone[std::size_t(60) * w + 800 - hw] = 100;
        const DataChannel loneSrc = channelOf(w, h, lone);
        DataChannel loneDst(ISize{w, h}, kTypeUInt8);
        dilateCircle(r, loneSrc, loneDst, Region(loneSrc.rect()), nullptr);
        const auto out = samplesOf<unsigned char>(loneDst);
        EXPECT_EQ(out[std::size_t(45) * w + 799], 200) << "radius " << r;
        EXPECT_EQ(out[std::size_t(60) * w + 800], 100) << "radius " << r;
        expectInteriorEqualsBruteForce(w, h, lone, out, r, 760, 840);
    }
}

TEST(DiscMorphology, HugeRadiusActsAsTheChannelExtent)
{
    // A radius far beyond the channel reaches every sample: the result is
    // the channel's extremum, with bounded memory.
    std::vector<float> v(50 * 30, 0.25f);
    v[7] = 0.75f;
    v[1000] = 0.125f;
    DataChannel ch = channelOf(50, 30, v);
    dilateCircle(100000000, ch, ch, Region(ch.rect()), nullptr);
    for (const float s : samplesOf<float>(ch))
        ASSERT_EQ(s, 0.75f);
    DataChannel ch2 = channelOf(50, 30, v);
    erodeCircle(2000000000, ch2, ch2, Region(ch2.rect()), nullptr);
    for (const float s : samplesOf<float>(ch2))
        ASSERT_EQ(s, 0.125f);
}

TEST(DiscMorphology, LargeRadiusMatchesTheOffsetSetInside)
{
    const int w = 560, h = 540;
    const auto a = alphaLike(w, h, 3);
    std::vector<unsigned char> v(a.size());
    std::mt19937 rng(2);
    for (std::size_t i = 0; i < a.size(); ++i)
        v[i] = static_cast<unsigned char>(a[i] * 200 + rng() % 40);
    const DataChannel src = channelOf(w, h, v);
    DataChannel dst(ISize{w, h}, kTypeUInt8);
    dilateCircle(251, src, dst, Region(src.rect()), nullptr);
    expectInteriorEqualsBruteForce(w, h, v, samplesOf<unsigned char>(dst), 251, 0, w);
}

TEST(DiscMorphology, CancelledBeforeTheRunWritesNoComputedBlock)
{
    std::vector<unsigned char> v(100 * 100, 0);
    v[5050] = 255;
    const DataChannel src = channelOf(100, 100, v);
    DataChannel dst(ISize{100, 100}, kTypeUInt8);
    ProgressData progress;
    progress.cancel();
    dilateCircle(3, src, dst, Region(src.rect()), &progress);
    for (const unsigned char s : samplesOf<unsigned char>(dst))
        ASSERT_EQ(s, 0);
}

TEST(DiscMorphology, TallChannelsJoinTheirBlocksLikeWideOnes)
{
    // 1600 high: two blocks of 800 one above the other. The polygon is
    // symmetric about the diagonal, so the transposed result is checked
    // across the seam with the same brute force.
    const int w = 1600, h = 70;
    const std::vector<unsigned char> v = sparseSamples(w, h, 17, 8);
    std::vector<unsigned char> tall(v.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tall[std::size_t(x) * h + y] = v[std::size_t(y) * w + x];
    for (const int r : {12, 26}) {
        const DataChannel src = channelOf(h, w, tall);
        DataChannel dst(ISize{h, w}, kTypeUInt8);
        dilateCircle(r, src, dst, Region(src.rect()), nullptr);
        const auto out = samplesOf<unsigned char>(dst);
        std::vector<unsigned char> back(out.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                back[std::size_t(y) * w + x] = out[std::size_t(x) * h + y];
        expectInteriorEqualsBruteForce(w, h, v, back, r, 760, 840);
    }
}

TEST(DiscMorphology, AUniformBlockBesideABusyOneStillTakesItsReach)
{
    // Two blocks of 800. Busy from 800 on: the left block is uniform but
    // its widened block is not, so it is computed. Busy up to 700: the
    // right block and its margin are uniform and copied in place.
    struct Layout {
        int busyFrom, busyTo;
    };
    const int w = 1600, h = 40;
    for (const Layout& l : {Layout{800, w}, Layout{0, 700}}) {
        std::vector<unsigned char> v(std::size_t(w) * h, 30);
        std::mt19937 rng(8);
        for (int y = 0; y < h; ++y)
            for (int x = l.busyFrom; x < l.busyTo; ++x)
                v[std::size_t(y) * w + x] = static_cast<unsigned char>(rng());
        const DataChannel src = channelOf(w, h, v);
        DataChannel dst(ISize{w, h}, kTypeUInt8);
        dilateCircle(6, src, dst, Region(src.rect()), nullptr);
        expectInteriorEqualsBruteForce(w, h, v, samplesOf<unsigned char>(dst), 6, 680, 1590);
    }
}

namespace {

// Records the fraction after every step and cancels itself at one.
class CancelAtStep : public ProgressData {
public:
    void step() override
    {
        ProgressData::step();
        fractions.push_back(fraction());
        if (int(fractions.size()) == cancelAt)
            cancel();
    }
    int cancelAt = -1;
    std::vector<double> fractions;
};

} // namespace

TEST(DiscMorphology, ALiveProgressRecordAdvancesToTheEndAndCancelsBetweenBlocks)
{
    // Two blocks of 800 of equal padded size, so each takes half the steps.
    const int w = 1600, h = 40;
    std::mt19937 rng(31);
    std::vector<float> v(std::size_t(w) * h);
    for (float& s : v)
        s = float(rng() % 1000) / 999.0f;
    const DataChannel src = channelOf(w, h, v);
    // Radius 2 has a pass of radius 0, which a live record also steps through.
    for (const int r : {2, 26}) {
        DataChannel plain(ISize{w, h}, kTypeFloat);
        dilateCircle(r, src, plain, Region(src.rect()), nullptr);
        const auto expected = samplesOf<float>(plain);

        CancelAtStep progress;
        DataChannel dst(ISize{w, h}, kTypeFloat);
        using Dilate = vHGW_Circle_apply<float, fmax<float>, kMegatileNominal>;
        Dilate op(&dst, src, r);
        EXPECT_TRUE(op.run(Region(src.rect()), &progress));
        EXPECT_EQ(samplesOf<float>(dst), expected) << "radius " << r;
        const std::vector<double>& f = progress.fractions;
        const int total = int(f.size());
        ASSERT_GT(total, 4);
        for (int i = 1; i < total; ++i)
            ASSERT_LE(f[std::size_t(i) - 1], f[std::size_t(i)]) << "step " << i;
        EXPECT_NEAR(f[std::size_t(total) / 2 - 1], 0.5, 1e-9) << "radius " << r;
        EXPECT_NEAR(f.back(), 1.0, 1e-9) << "radius " << r;

        // Cancelled inside the first block, then inside the second: the
        // finished block holds its result, the others what they held.
        for (const int quarter : {1, 3}) {
            CancelAtStep cancelling;
            cancelling.cancelAt = total * quarter / 4;
            DataChannel part = channelOf(w, h, std::vector<float>(v.size(), -1.0f));
            Dilate cancelled(&part, src, r);
            EXPECT_FALSE(cancelled.run(Region(src.rect()), &cancelling));
            const auto out = samplesOf<float>(part);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    ASSERT_EQ(out[i], x < 800 && quarter == 3 ? expected[i] : -1.0f)
                        << "at " << x << "," << y << " radius " << r << " quarter " << quarter;
                }
        }
    }
}

TEST(DiscMorphology, TheOperationWithoutAPolygonStopsTheRunUnwritten)
{
    // Radius 0 has no polygon: the entries never get there, the operation
    // itself fails its first block.
    std::vector<unsigned char> v(64 * 48);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<unsigned char>(i % 200);
    const DataChannel src = channelOf(64, 48, v);
    DataChannel dst = channelOf(64, 48, std::vector<unsigned char>(v.size(), 255));
    vHGW_Circle_apply<unsigned char, fmin<unsigned char>, kMegatileNominal> op(&dst, src, 0);
    EXPECT_FALSE(op.run(Region(src.rect()), nullptr));
    for (const unsigned char s : samplesOf<unsigned char>(dst))
        ASSERT_EQ(s, 255);
}

TEST(DiscMorphology, ChannelsOfAnotherElementTypeThanTheOperationAreLeftAlone)
{
    // The blocks move as raw samples: a destination whose samples are wider
    // than the source's would be written from past the end of each row.
    const int w = 64, h = 48;
    std::vector<unsigned char> v(std::size_t(w) * h);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<unsigned char>(i * 13);
    const DataChannel grey = channelOf(w, h, v);
    const float marker = 0.5f;
    struct Case {
        int source, destination;
    };
    for (const Case& c : {Case{kTypeUInt8, kTypeFloat}, Case{kTypeUInt8, kTypeUInt16}, Case{kTypeUInt16, kTypeFloat},
                          Case{kTypeFloat, kTypeUInt8}}) {
        DataChannel src(ISize{w, h}, c.source);
        src.copyRect(grey, grey.rect(), IPoint{0, 0});
        DataChannel dst(ISize{w, h}, c.destination);
        dst.copyRect(channelOf(w, h, std::vector<float>(v.size(), marker)), dst.rect(), IPoint{0, 0});
        std::vector<unsigned char> before(std::size_t(w) * h * std::size_t(elementSize(c.destination)));
        getData(dst, dst.rect(), before.data(), 0);
        dilateCircle(3, src, dst, Region(src.rect()), nullptr);
        erodeCircle(3, src, dst, Region(src.rect()), nullptr);
        std::vector<unsigned char> after(before.size());
        getData(dst, dst.rect(), after.data(), 0);
        EXPECT_TRUE(after == before) << c.source << " into " << c.destination;
    }
    // The operation itself, on a channel that does not hold its samples.
    const DataChannel wide = channelOf(w, h, std::vector<float>(v.size(), 0.25f));
    DataChannel out = channelOf(w, h, v);
    vHGW_Circle_apply<unsigned char, fmax<unsigned char>, kMegatileNominal> op(&out, wide, 2);
    EXPECT_FALSE(op.run(Region(wide.rect()), nullptr));
    EXPECT_TRUE(samplesOf<unsigned char>(out) == v);
}

TEST(DiscMorphology, LayerStyleSpreadAndChokeOfTheLargestSizesAcrossTheSeam)
{
    // As the layer styles run it: a binarised float alpha, in place, radii up
    // to 250 (148 is a row whose polygon falls one short of its radius).
    // Lone samples whose discs end inside the checked columns by the seam,
    // along the row and along diagonals. Erosion of the complement is the
    // complement of the dilation.
    // Under the sanitizers the smaller radius only.
    const std::vector<int> radii = ORVIK_ASAN || ORVIK_TSAN ? std::vector<int>{148} : std::vector<int>{148, 250};
    for (const int r : radii) {
        const int hw = polygonHalfWidth(discDecomposition(r));
        const int w = 1600, h = 2 * hw + 12, d = hw * 7 / 10;
        std::vector<float> points(std::size_t(w) * h, 0.0f), holes(points.size(), 1.0f);
        const int c = hw + 6; // the middle of the checked rows
        for (const auto& [x, y] : {std::pair{799 + hw, c}, std::pair{770 - hw, c + 2}, std::pair{800 + d, c - d},
                                   std::pair{790 - d, c + 4 + d}}) {
            points[std::size_t(y) * w + x] = 1.0f;
            holes[std::size_t(y) * w + x] = 0.0f;
        }
        DataChannel spread = channelOf(w, h, points);
        dilateCircle(r, spread, spread, Region(spread.rect()), nullptr);
        DataChannel choke = channelOf(w, h, holes);
        erodeCircle(r, choke, choke, Region(choke.rect()), nullptr);
        std::vector<float> complement = samplesOf<float>(choke);
        for (float& s : complement)
            s = 1.0f - s;

        // The brute force sees columns [760 - hw, 840 + hw) only.
        const int left = 760 - hw, cw = 80 + 2 * hw;
        const auto crop = [&](const std::vector<float>& full) {
            std::vector<float> part(std::size_t(cw) * h);
            for (int y = 0; y < h; ++y)
                std::copy_n(full.begin() + std::ptrdiff_t(y) * w + left, cw, part.begin() + std::ptrdiff_t(y) * cw);
            return part;
        };
        const auto source = crop(points), grown = crop(samplesOf<float>(spread));
        // The checked part holds both sides of the discs' edges.
        int ones = 0;
        for (int y = hw; y < h - hw; ++y)
            for (int x = hw; x < hw + 80; ++x)
                ones += grown[std::size_t(y) * cw + x] == 1.0f;
        EXPECT_GT(ones, 0) << "radius " << r;
        EXPECT_LT(ones, 80 * (h - 2 * hw)) << "radius " << r;
        expectInteriorEqualsBruteForce(cw, h, source, grown, r, hw, hw + 80);
        expectInteriorEqualsBruteForce(cw, h, source, crop(complement), r, hw, hw + 80);
    }
}
