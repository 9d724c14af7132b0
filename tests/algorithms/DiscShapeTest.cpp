// The disc's polygon against the sum of its line segments, and the result
// near a channel's edge against a plain model of the padded block: edge
// samples repeated M times, then each line pass in turn with its window
// clipped to the line.
#include "MorphologyFixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace MorphologyTest;

namespace {

struct SegmentStep {
    int dx, dy, radius;
};

// The line passes of a radius, in the order a polygon pass runs them, and
// the padding of its buffer.
std::vector<SegmentStep> segmentSteps(int radius, int* padding)
{
    // The list and the padding come from one decomposition and belong together. With eight sides
    // the steps reach a + 2g to each side but the padding is only a + g, so for g above zero a
    // line can leave the padded block. Passes clipped like that need not commute, so their order
    // counts.
    const DiscDecomposition d = discDecomposition(radius);
    const int a = d.axial, g = d.diagonal, s2 = d.slope2, s4 = d.slope4;
    switch (d.sides) {
    case 8:
        *padding = a + g;
        return {{1, 0, a}, {0, 1, a}, {1, 1, g}, {1, -1, g}};
    case 12:
        *padding = a + 2 * s2;
        return {{2, 1, s2}, {1, 2, s2}, {2, -1, s2}, {1, -2, s2}, {0, 1, a}, {1, 0, a}};
    case 16:
        *padding = a + g + 2 * s2;
        return {{2, 1, s2}, {1, 1, g},   {1, 2, s2}, {2, -1, s2},
                {1, -1, g}, {1, -2, s2}, {0, 1, a},  {1, 0, a}};
    case 24:
        *padding = a + g + 2 * s2 + 4 * s4;
        return {{2, 1, s2},  {4, 1, s4}, {1, 1, g},   {1, 2, s2},  {1, 4, s4}, {2, -1, s2},
                {4, -1, s4}, {1, -1, g}, {1, -2, s2}, {1, -4, s4}, {0, 1, a},  {1, 0, a}};
    // Any other side count yields no passes and no padding: the sum is then the origin alone, and
    // the model returns its source unchanged.
    default:
        *padding = 0;
        return {};
    }
}

// Offsets reachable as k1·s1 + k2·s2 + ..., |ki| <= the pass's radius.
std::set<std::pair<int, int>> segmentSum(int radius)
{
    int padding = 0;
    const auto steps = segmentSteps(radius, &padding);
    int reach = 0;
    // Adding the larger component of each step bounds the travel along both axes, so no index
    // below can leave the grid and the inner loop needs no bounds check. With eight sides, a = 2
    // and g = 1 give a reach of 2 + 2 + 1 + 1 = 6, a side of 13 and a start at (6, 6).
    for (const SegmentStep& s : steps)
        reach += std::max(std::abs(s.dx), std::abs(s.dy)) * s.radius;
    const int side = 2 * reach + 1;
    std::vector<char> grid(std::size_t(side) * side, 0), next;
    grid[std::size_t(reach) * side + reach] = 1;
    for (const SegmentStep& s : steps) {
        // Each pass marks a cleared second grid; in place, samples set by this pass would be
        // spread again by it. k = 0 carries the old samples over.
        next.assign(grid.size(), 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (!grid[std::size_t(y) * side + x])
                    continue;
                for (int k = -s.radius; k <= s.radius; ++k)
                    next[std::size_t(y + k * s.dy) * side + std::size_t(x + k * s.dx)] = 1;
            }
        grid.swap(next);
    }
    std::set<std::pair<int, int>> offsets;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (grid[std::size_t(y) * side + x])
                offsets.emplace(x - reach, y - reach);
    return offsets;
}

// One channel small enough to be one block, through the model.
template <class T>
std::vector<T> paddedModel(int w, int h, const std::vector<T>& src, int radius, bool dilate)
{
    int m = 0;
    const auto steps = segmentSteps(radius, &m);
    const int pw = w + 2 * m, ph = h + 2 * m;
    std::vector<T> pad(std::size_t(pw) * ph), next;
    // Clamping the source position repeats the border: with m = 3 and w = 5, columns 0 to 3 of the
    // pad read source column 0, and columns 7 to 10 read column 4.
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            pad[std::size_t(y) * pw + x] =
                src[std::size_t(std::clamp(y - m, 0, h - 1)) * w + std::size_t(std::clamp(x - m, 0, w - 1))];
    for (const SegmentStep& s : steps) {
        next = pad;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                T best = pad[std::size_t(y) * pw + x];
                for (int k = -s.radius; k <= s.radius; ++k) {
                    const int px = x + k * s.dx, py = y + k * s.dy;
                    // A position outside the padded block is dropped, not clamped: the edge is
                    // repeated once, in the padding, and not again in each pass.
                    if (px < 0 || px >= pw || py < 0 || py >= ph)
                        continue;
                    const T v = pad[std::size_t(py) * pw + px];
                    best = dilate ? std::max(best, v) : std::min(best, v);
                }
                next[std::size_t(y) * pw + x] = best;
            }
        pad.swap(next);
    }
    std::vector<T> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[std::size_t(y) * w + x] = pad[std::size_t(y + m) * pw + x + m];
    return out;
}

template <class T> void expectEdgesFollowTheModel(int w, int h, unsigned seed)
{
    // Maximum and minimum only pick existing samples, so even the float results, drawn from 4096
    // levels between 0 and 1, are compared exactly.
    std::mt19937 rng(seed);
    std::vector<T> v(std::size_t(w) * h);
    for (T& s : v)
        s = sizeof(T) == 4 ? T(float(rng() % 4096) / 4095.0f) : T(rng() % (sizeof(T) == 1 ? 256u : 65536u));
    // Every kind of polygon, and the radii that reach one sample past r.
    for (const int r : {2, 5, 8, 12, 13, 15, 20, 26, 27, 33})
        for (const bool dilate : {true, false}) {
            const DataChannel src = channelOf(w, h, v);
            DataChannel dst(ISize{w, h}, typeCode<T>());
            if (dilate)
                dilateCircle(r, src, dst, Region(src.rect()), nullptr);
            else
                erodeCircle(r, src, dst, Region(src.rect()), nullptr);
            const auto got = samplesOf<T>(dst);
            const auto expected = paddedModel(w, h, v, r, dilate);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(got[std::size_t(y) * w + x], expected[std::size_t(y) * w + x])
                        << "at " << x << "," << y << " radius " << r << (dilate ? " dilate" : " erode") << " "
                        << w << "x" << h;
        }
}

} // namespace

TEST(DiscPolygon, EveryRadiusIsTheSumOfItsLineSegments)
{
    std::vector<int> radii;
    for (int r = 1; r <= 70; ++r)
        radii.push_back(r);
    for (const int r : {97, 148})
        radii.push_back(r);
    // Comparing sets ignores the order of the offsets and catches a surplus sample as well as a
    // missing one.
    for (const int r : radii) {
        const auto got = polygonOffsets(r);
        const std::set<std::pair<int, int>> shape(got.begin(), got.end());
        ASSERT_EQ(shape, segmentSum(r)) << "radius " << r;
    }
}

TEST(DiscEdges, NearTheEdgeThePassesSeeTheRepeatedFillThenTheirClippedLines)
{
    // A wide, a tall and a square block, one for each sample type; the first two would show width
    // and height being swapped.
    expectEdgesFollowTheModel<unsigned char>(41, 29, 3);
    expectEdgesFollowTheModel<unsigned short>(29, 41, 4);
    expectEdgesFollowTheModel<float>(37, 37, 5);
}
