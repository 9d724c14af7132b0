/*
 * Calls the directional line passes directly on small vectors and compares them with a plain
 * window search, for three sample types and for minimum and maximum. Further tests check the steps
 * reported to a progress record, what a cancellation leaves behind and how NaN spreads.
 * kDirections holds each direction's step and the index under which passOf returns the matching
 * member function, so the two tables must keep the same order. The 1 × 1 channels only serve to
 * construct the object; the samples reach a pass through its pointer arguments.
 */
#include "MorphologyFixtures.h"

#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace MorphologyTest;

namespace {

// Counts the steps a pass reports and keeps the fraction after the first.
class StepCounter : public ProgressData {
public:
    void step() override
    {
        ++steps;
        ProgressData::step();
        // Read after the base class has taken the step, so the fraction includes it.
        if (steps == 1)
            first = fraction();
    }
    int steps = 0;
    double first = 0;
};

template <class T, const T& (*Op)(const T&, const T&)> using Apply = vHGW_Circle_apply<T, Op, kMegatileNominal>;

struct Direction {
    const char* name;
    int dx, dy;
    int index;
};

// Position and index agree in each entry, because tests also look up names as kDirections[index].
const Direction kDirections[] = {
    {"Row", 1, 0, 0},          {"Column", 0, 1, 1},        {"Right1Down1", 1, 1, 2},  {"Right1Up1", 1, -1, 3},
    {"Right2Down1", 2, 1, 4},  {"Right1Down2", 1, 2, 5},   {"Right2Up1", 2, -1, 6},   {"Right1Up2", 1, -2, 7},
    {"Right4Down1", 4, 1, 8},  {"Right1Down4", 1, 4, 9},   {"Right4Up1", 4, -1, 10},  {"Right1Up4", 1, -4, 11},
};

template <class A> typename A::LinePass passOf(int index)
{
    const typename A::LinePass passes[] = {&A::passRow,         &A::passColumn,      &A::passRight1Down1,
                                           &A::passRight1Up1,   &A::passRight2Down1, &A::passRight1Down2,
                                           &A::passRight2Up1,   &A::passRight1Up2,   &A::passRight4Down1,
                                           &A::passRight1Down4, &A::passRight4Up1,   &A::passRight1Up4};
    return passes[index];
}

// The extremum over the clipped window k·(dx, dy), k = -r..r.
template <class T, bool Max>
std::vector<T> bruteForce(int w, int h, const std::vector<T>& src, int r, int dx, int dy)
{
    std::vector<T> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The window holds the sample itself, so radius 0 copies the source. For the step (1,
            // -2) with r = 1 at the top left corner, k = -1 gives (-1, 2) and k = 1 gives (1, -2);
            // both are outside, and the sample stands alone.
            T best = src[std::size_t(y) * w + x];
            for (int k = -r; k <= r; ++k) {
                const int px = x + k * dx, py = y + k * dy;
                if (px < 0 || px >= w || py < 0 || py >= h)
                    continue;
                const T v = src[std::size_t(py) * w + px];
                best = Max ? std::max(best, v) : std::min(best, v);
            }
            out[std::size_t(y) * w + x] = best;
        }
    return out;
}

template <class T> std::vector<T> randomBlock(int w, int h, unsigned seed)
{
    // The sample size stands for the type: four bytes means float, filled from 0 to 1, while the
    // smaller types use their whole range.
    std::mt19937 rng(seed);
    std::vector<T> v(std::size_t(w) * h);
    for (T& s : v)
        s = sizeof(T) == 4 ? T(float(rng() % 100000) / 99999.0f) : T(rng() % (sizeof(T) == 1 ? 256u : 65536u));
    return v;
}

// Op and Max name the same operator twice, for the pass and for the search, and have to agree.
template <class T, const T& (*Op)(const T&, const T&), bool Max> void checkAllPasses()
{
    using A = Apply<T, Op>;
    const DataChannel dummy(ISize{1, 1}, typeCode<T>());
    DataChannel out(ISize{1, 1}, typeCode<T>());
    A apply(&out, dummy, 1);
    const std::pair<int, int> blocks[] = {{1, 1}, {1, 5}, {5, 3}, {70, 9}, {64, 64}};
    unsigned seed = 1;
    // Batches of lines without a progress record, one line at a time with one.
    ProgressData record;
    // Radius 7 is larger than both sides of the three smallest blocks, so there a window can
    // overrun the block at both ends.
    for (ProgressData* progress : {static_cast<ProgressData*>(nullptr), &record})
        for (const Direction& dir : kDirections)
            for (const int r : {0, 1, 2, 7})
                for (const auto& [w, h] : blocks) {
                    const std::vector<T> src = randomBlock<T>(w, h, seed++);
                    const std::vector<T> expected = bruteForce<T, Max>(w, h, src, r, dir.dx, dir.dy);
                    // The second run writes onto its own source. It shows whether a pass takes a
                    // sample it has already replaced for a source sample.
                    std::vector<T> separate(src.size()), inPlace = src;
                    (apply.*passOf<A>(dir.index))(w, h, src.data(), r, separate.data(), progress);
                    (apply.*passOf<A>(dir.index))(w, h, inPlace.data(), r, inPlace.data(), progress);
                    ASSERT_EQ(separate, expected) << dir.name << " r " << r << " block " << w << "x" << h
                                                  << (progress ? " line by line" : "");
                    ASSERT_EQ(inPlace, expected) << dir.name << " r " << r << " block " << w << "x" << h
                                                 << (progress ? " line by line" : "");
                }
}

} // namespace

TEST(LinePasses, EveryDirectionTypeAndOperatorEqualsTheClippedWindowExtremum)
{
    checkAllPasses<unsigned char, fmax<unsigned char>, true>();
    checkAllPasses<unsigned char, fmin<unsigned char>, false>();
    checkAllPasses<unsigned short, fmax<unsigned short>, true>();
    checkAllPasses<unsigned short, fmin<unsigned short>, false>();
    checkAllPasses<float, fmax<float>, true>();
    checkAllPasses<float, fmin<float>, false>();
}

TEST(LinePasses, StepCountsFollowTheLinesOfEachDirection)
{
    using A = Apply<unsigned char, fmax<unsigned char>>;
    const DataChannel dummy(ISize{1, 1}, kTypeUInt8);
    DataChannel out(ISize{1, 1}, kTypeUInt8);
    A apply(&out, dummy, 1);
    // A block 5 wide and 3 high; the steep passes count their empty lines.
    // The pass announces as many steps as it takes: the first is that share.
    struct Case {
        int index, steps;
    };
    // With W = 5 and H = 3, a row pass counts H, a column pass W and a diagonal W + H - 1 = 7.
    // Flat slopes count W + k(H - 1), so 5 + 4 · 2 = 13 for four, and steep ones H + k(W - 1), so
    // 3 + 4 · 4 = 19. In that steep case the 15 samples lie on 15 different lines, which leaves 4
    // of the 19 empty.
    const Case cases[] = {{7, 11},         {11, 19},        {2, 7},          {3, 7},
                          {0, 3},          {1, 5},          {8, 5 + 4 * 2},  {4, 5 + 2 * 2},
                          {5, 3 + 2 * 4},  {6, 5 + 2 * 2},  {9, 3 + 4 * 4},  {10, 5 + 4 * 2}};
    std::vector<unsigned char> block(15, 3);
    for (const Case& c : cases) {
        StepCounter progress;
        (apply.*passOf<A>(c.index))(5, 3, block.data(), 2, block.data(), &progress);
        EXPECT_EQ(progress.steps, c.steps) << kDirections[c.index].name;
        EXPECT_DOUBLE_EQ(progress.first, 1.0 / c.steps) << kDirections[c.index].name;
    }
    // A block narrower than four columns still counts W + 4(H - 1).
    StepCounter progress;
    // A step of four columns leaves this block at once, so each of the 12 samples has its own
    // line; 10 of the 22 expected steps belong to empty lines.
    std::vector<unsigned char> narrow(2 * 6, 1);
    apply.passRight4Down1(2, 6, narrow.data(), 1, narrow.data(), &progress);
    EXPECT_EQ(progress.steps, 2 + 4 * 5);
}

TEST(LinePasses, AnAlreadyCancelledRecordFinishesTheFirstLineOnly)
{
    using A = Apply<unsigned char, fmax<unsigned char>>;
    const DataChannel dummy(ISize{1, 1}, kTypeUInt8);
    DataChannel out(ISize{1, 1}, kTypeUInt8);
    A apply(&out, dummy, 1);
    std::vector<unsigned char> block(8 * 4, 0);
    // Only column 3 is bright: at radius 1 a processed row turns column 2 from 0 to 200, and an
    // untouched row leaves it at 0.
    for (int y = 0; y < 4; ++y)
        block[std::size_t(y) * 8 + 3] = 200;
    ProgressData progress;
    progress.cancel();
    apply.passRow(8, 4, block.data(), 1, block.data(), &progress);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(int(block[std::size_t(y) * 8 + 2]), y == 0 ? 200 : 0) << "row " << y;
}

TEST(LinePasses, NaNFollowsTheOperatorRule)
{
    // Unordered comparisons yield the value newly read; worked through the
    // window scheme for [1, NaN, 3] at radius 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DataChannel dummy(ISize{1, 1}, kTypeFloat);
    DataChannel out(ISize{1, 1}, kTypeFloat);
    {
        Apply<float, fmax<float>> apply(&out, dummy, 1);
        std::vector<float> v = {1.0f, nan, 3.0f};
        apply.passRow(3, 1, v.data(), 1, v.data(), nullptr);
        EXPECT_TRUE(std::isnan(v[0]));
        EXPECT_EQ(v[1], 3.0f);
        EXPECT_EQ(v[2], 3.0f);
    }
    {
        Apply<float, fmin<float>> apply(&out, dummy, 1);
        std::vector<float> v = {1.0f, nan, 3.0f};
        apply.passRow(3, 1, v.data(), 1, v.data(), nullptr);
        EXPECT_TRUE(std::isnan(v[0]));
        // A plain fold from left to right would go 1, NaN, 3 and end at 3. The expected 1 depends
        // on the order in which the scheme joins its partial results, so changing that order can
        // change this value while blocks without NaN still agree.
        EXPECT_EQ(v[1], 1.0f);
        EXPECT_EQ(v[2], 3.0f);
    }
}

namespace {

using OrvikTest::CancelAfter;

} // namespace

TEST(LinePasses, ACancellationInEveryDirectionEndsThePassAfterOneMoreWholeLine)
{
    using A = Apply<unsigned char, fmax<unsigned char>>;
    const DataChannel dummy(ISize{1, 1}, kTypeUInt8);
    DataChannel out(ISize{1, 1}, kTypeUInt8);
    // Both sides are at least 4, so even at a slope of four the lines leave no gap: with h = 6, y
    // - 4x covers 0 to 5 in column 0 and -4 to 1 in column 1.
    A apply(&out, dummy, 1);
    // Every line of a 7 × 6 block holds a sample, whatever the direction.
    const int w = 7, h = 6, r = 1;
    const std::vector<unsigned char> src = [&] {
        std::vector<unsigned char> v = randomBlock<unsigned char>(w, h, 77);
        for (auto& s : v)
            s = static_cast<unsigned char>(s % 255); // 255 marks an unwritten sample
        return v;
    }();
    for (const Direction& dir : kDirections) {
        const auto expected = bruteForce<unsigned char, true>(w, h, src, r, dir.dx, dir.dy);
        // A line is named by its first sample: step back until leaving the block.
        const auto lineOf = [&](int x, int y) {
            // With the step (4, -1), the sample (5, 1) goes back to (1, 2), and one more step
            // would reach x = -3; its line is 2 · 7 + 1 = 15.
            while (x - dir.dx >= 0 && x - dir.dx < w && y - dir.dy >= 0 && y - dir.dy < h) {
                x -= dir.dx;
                y -= dir.dy;
            }
            return y * w + x;
        };
        std::set<int> lines;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                lines.insert(lineOf(x, y));
        const int count = int(lines.size());
        // n = 0 still yields one line, and n = count - 1 and n = count both yield them all, hence
        // the min below.
        for (int n = 0; n <= count; ++n) {
            CancelAfter progress(n);
            std::vector<unsigned char> dst(src.size(), 255);
            (apply.*passOf<A>(dir.index))(w, h, src.data(), r, dst.data(), &progress);
            // Written lines are whole and right; one more than the steps taken.
            std::set<int> written, partial;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    if (dst[i] == 255)
                        partial.insert(lineOf(x, y));
                    else {
                        ASSERT_EQ(dst[i], expected[i]) << dir.name << " at " << x << "," << y;
                        written.insert(lineOf(x, y));
                    }
                }
            // A line found in both sets was left half written. The order in which a pass takes its
            // lines is left open.
            for (const int l : written)
                ASSERT_EQ(partial.count(l), 0u) << dir.name << " line at " << l % w << "," << l / w;
            EXPECT_EQ(int(written.size()), std::min(n + 1, count)) << dir.name << " cancelled after " << n;
        }
    }
}
