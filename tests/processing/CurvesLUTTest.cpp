/*
 * Checks the tables a tone curve is turned into, and the look-ups through them, for 8-bit, 16-bit
 * and float samples. The table tests make a curve from points or pen values, let CurvesLUT fill
 * its table, and compare entries with hand-worked values, a straight line or an independent spline
 * in double precision. build() has to run before the table is read; it leaves the table empty for
 * an identity curve, while buildFromPoints() fills it even then. The look-up tests hand a finished
 * table to the static lookup().
 */
#include "processing/CurvesLUT.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace Orvik::DataStorage;

namespace {

using Points = std::vector<std::pair<float, float>>;

// Leaves splineMode at its default, which has to mean spline mode: the pen curves below switch it
// off by hand.
CurvesLUT_Base::Curve splineCurve(const Points& p)
{
    CurvesLUT_Base::Curve c;
    c.points = p;
    return c;
}

// A natural cubic spline in double precision by the textbook tridiagonal
// solve: the second derivatives once per curve, then any number of values.
class NaturalSpline {
public:
    // Row i ties the second derivatives at points i - 1, i and i + 1 together. The x values must
    // strictly rise, since each gap h is a divisor. For (0, 0), (0.5, 0.75), (1, 1) the one inner
    // row has b = 2 and r = 6 * (0.5 - 1.5) = -6, so m_[1] = -3.
    explicit NaturalSpline(const Points& p) : p_(p)
    {
        const int n = static_cast<int>(p.size());
        std::vector<double> h(n), a(n), b(n), c(n), r(n);
        // The two end entries keep this zero, which is what makes the spline natural; the loops
        // below write only inner entries.
        m_.assign(std::size_t(n), 0.0);
        for (int i = 1; i < n; ++i)
            h[i] = double(p[i].first) - p[i - 1].first;
        for (int i = 1; i < n - 1; ++i) {
            a[i] = h[i];
            b[i] = 2 * (h[i] + h[i + 1]);
            c[i] = h[i + 1];
            r[i] = 6 * ((double(p[i + 1].second) - p[i].second) / h[i + 1] -
                        (double(p[i].second) - p[i - 1].second) / h[i]);
        }
        for (int i = 2; i < n - 1; ++i) {
            const double w = a[i] / b[i - 1];
            b[i] -= w * c[i - 1];
            r[i] -= w * r[i - 1];
        }
        // Runs upwards so that m_[i + 1] is ready when row i needs it. With two points there is no
        // inner row, and the spline is a straight line.
        for (int i = n - 2; i >= 1; --i)
            m_[i] = (r[i] - (i + 1 < n - 1 ? c[i] * m_[i + 1] : 0)) / b[i];
    }

    // Blends the segment's end values by A and B, which add up to 1, then adds the cubic
    // correction. With the points above and u = 0.25, the line gives 0.375 and the correction
    // -0.375 * -3 * 0.25 / 6 = 0.047, so the value is 0.422.
    double operator()(double u) const
    {
        const Points& p = p_;
        const int n = static_cast<int>(p.size());
        int k = 1;
        // A u beyond the last point stays in the last segment, so k never passes n - 1.
        while (k < n - 1 && u > p[k].first)
            ++k;
        const double x0 = p[k - 1].first, x1 = p[k].first, hk = x1 - x0;
        const double A = (x1 - u) / hk, B = (u - x0) / hk;
        const double v = A * p[k - 1].second + B * p[k].second +
                         ((A * A * A - A) * m_[k - 1] + (B * B * B - B) * m_[k]) * hk * hk / 6;
        return std::min(1.0, std::max(0.0, v));
    }

private:
    // Held by reference, so the points must outlive the spline; do not pass a temporary.
    const Points& p_;
    std::vector<double> m_;
};

// Spaces x evenly from 0 to exactly 1, so the gaps are never zero and the whole input range is
// covered. Three points or more give the spline an inner point to bend at.
Points randomRising(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(3, 7);
    Orvik::TestSupport::Uniform<float> y(0.f, 1.f);
    const int n = count(rng);
    Points p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(float(i) / float(n - 1), y(rng));
    return p;
}

} // namespace

TEST(CurvesLUT, IdentityCurvesBuildNoTable)
{
    CurvesLUT_Base::Curve pen;
    pen.splineMode = false;
    for (const auto& c : {splineCurve({{0, 0}, {1, 1}}), splineCurve({{0.5f, 0.2f}}), pen}) {
        EXPECT_TRUE(c.isIdentity());
        CurvesLUT<unsigned char> a(c);
        a.build();
        CurvesLUT<unsigned short> b(c);
        b.build();
        CurvesLUT<float> f(c);
        f.build();
        EXPECT_TRUE(a.table.empty() && b.table.empty() && f.table.empty());
    }
    // Three points on the diagonal do not count as identity, although their 8-bit table maps every
    // entry to itself, as the next test shows.
    EXPECT_FALSE(splineCurve({{0, 0}, {0.5f, 0.5f}, {1, 1}}).isIdentity());
    // Two points off the diagonal's ends by one coordinate each: a line that
    // moves the middle of the range.
    for (const Points& p : {Points{{0, 0}, {1, 0.5f}}, Points{{0, 0.2f}, {1, 1}}, Points{{0.3f, 0}, {1, 1}},
                            Points{{0, 0}, {0.6f, 1}}}) {
        const CurvesLUT_Base::Curve c = splineCurve(p);
        EXPECT_FALSE(c.isIdentity()) << p[0].first << " " << p[0].second << " " << p[1].first << " " << p[1].second;
        CurvesLUT<unsigned char> a(c);
        a.build();
        // The four lines put entry 128 at about 64, 153, 74 and 213.
        ASSERT_EQ(a.table.size(), 256u);
        EXPECT_NE(a.table[128], 128);
    }
}

TEST(CurvesLUT, KnownEightBitRows)
{
    struct Row {
        Points points;
        int entry;
        int value;
    };
    // Entry j is read at j / 255. Outside the points the nearest end value is held: 0.25 * 255 =
    // 63.75 is stored as 64, and 0.75 * 255 = 191.25 as 191.
    const Row rows[] = {
        {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 0, 0},     {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 64, 108},
        {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 127, 191}, {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 128, 192},
        {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 192, 235}, {{{0, 0}, {0.5f, 0.75f}, {1, 1}}, 255, 255},
        {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 0, 64},   {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 63, 64},
        {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 64, 65},  {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 190, 190},
        {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 191, 191}, {{{0.25f, 0.25f}, {0.75f, 0.75f}}, 255, 191},
    };
    for (const Row& r : rows) {
        CurvesLUT<unsigned char> t(splineCurve(r.points));
        t.build();
        ASSERT_EQ(t.table.size(), 256u);
        EXPECT_EQ(t.table[r.entry], r.value) << "entry " << r.entry;
    }
    CurvesLUT<unsigned char> diag(splineCurve({{0, 0}, {0.5f, 0.5f}, {1, 1}}));
    diag.build();
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(diag.table[k], k);
    // Overshoot above the middle point is clamped.
    CurvesLUT<unsigned char> over(splineCurve({{0, 0}, {0.1f, 0.9f}, {1, 1}}));
    over.build();
    // Entry 28 lies at x = 0.110 and reaches about 249; entry 29 would reach 1.009, or 257, which
    // does not fit in 8 bits without the clamp.
    EXPECT_LT(over.table[28], 255);
    for (int k = 29; k < 256; ++k)
        EXPECT_EQ(over.table[k], 255) << k;
}

// Each segment is expanded about its right-hand point: b is the slope there, c the second
// derivative and d the third. Segment 1 has c = -3, so d = (-3 - 0) / 0.5 = -6 and b = 1.5 - 0.5 =
// 1.
TEST(CurvesLUT, SplineCoefficients)
{
    CubicSpline s;
    s.build({{0, 0}, {0.5f, 0.75f}, {1, 1}});
    ASSERT_EQ(s.segments.size(), 3u);
    EXPECT_FLOAT_EQ(s.segments[1].c, -3);
    EXPECT_FLOAT_EQ(s.segments[1].b, 1);
    EXPECT_FLOAT_EQ(s.segments[1].d, -6);
    EXPECT_FLOAT_EQ(s.segments[2].b, 0.25f);
    EXPECT_FLOAT_EQ(s.segments[2].d, 6);
}

TEST(CurvesLUT, MatchesDoubleSplineOverRandomPoints)
{
    // The fixed seed repeats the same curves on each run, so a reported round can be reproduced.
    std::mt19937 rng(71);
    for (int round = 0; round < 200; ++round) {
        const Points p = randomRising(rng);
        CurvesLUT<unsigned char> t8(splineCurve(p));
        t8.build();
        CurvesLUT<unsigned short> t16(splineCurve(p));
        t16.build();
        CurvesLUT<float> tf(splineCurve(p));
        tf.build();
        const NaturalSpline naturalSpline(p);
        for (int j = 0; j < 255; ++j) {
            const double v = naturalSpline(j / 255.0) * 255 + 0.5;
            // Exact unless the double value sits on a rounding tie.
            if (std::fabs(v - std::floor(v) - 0.5) > 1e-3 && std::fabs(v - std::round(v)) > 1e-3)
                EXPECT_EQ(t8.table[j], int(v)) << "round " << round << " entry " << j;
        }
        // Float entries must agree to 1e-6, while 16-bit entries may be one level off. The last
        // entry is not compared in either loop.
        for (int j = 0; j < 4095; ++j) {
            const double d = naturalSpline(j / 4095.0);
            EXPECT_NEAR(tf.table[j], d, 1e-6) << "round " << round << " entry " << j;
            EXPECT_NEAR(t16.table[j], std::floor(d * 65535 + 0.5), 1) << "round " << round << " entry " << j;
        }
    }
}

TEST(CurvesLUT, ContourSamplingTwoPoints)
{
    // The points fall on entries 0.2 * 255 = 51 and 0.6 * 255 = 153, and the end values are held
    // outside them. The slope is 0.8 / 0.4 = 2, so entry 52 is 0.1 + 2 / 255 = 0.10784.
    CurvesLUT<float> t(splineCurve({{0.2f, 0.1f}, {0.6f, 0.9f}}));
    t.buildFromPoints(256);
    ASSERT_EQ(t.table.size(), 256u);
    for (int j = 0; j <= 51; ++j)
        EXPECT_FLOAT_EQ(t.table[j], 0.1f) << j;
    EXPECT_NEAR(t.table[52], 0.10784f, 1e-5);
    for (int j = 153; j < 256; ++j)
        EXPECT_FLOAT_EQ(t.table[j], 0.9f) << j;
    CurvesLUT<float> ramp(splineCurve({{0, 0}, {1, 1}}));
    ramp.buildFromPoints(256);
    for (int j = 0; j < 256; ++j)
        EXPECT_FLOAT_EQ(ramp.table[j], float(j) / 255.f);
    EXPECT_EQ(ramp.table[255], 1.f);
}

TEST(CurvesLUT, PenValuesAndLookups)
{
    CurvesLUT_Base::Curve pen;
    pen.splineMode = false;
    pen.penValues = {0, 1};
    CurvesLUT<unsigned char> t(pen);
    // A length of 0 gives one entry for each pen value.
    t.build(0);
    ASSERT_EQ(t.table, (std::vector<unsigned char>{0, 255}));
    // The exact line gives 128 here; the integer interpolation lands one level below it.
    EXPECT_EQ(CurvesLUT<unsigned char>::lookup(t.table, 128), 127);
    EXPECT_EQ(CurvesLUT<unsigned char>::lookup(t.table, 255), 255);
    // A length of one holds the first pen value instead of dividing 0 by 0.
    pen.penValues = {0.25f, 1};
    for (int requested : {1, 3}) {
        CurvesLUT<float> f(pen);
        f.build(requested);
        ASSERT_EQ(f.table.size(), std::size_t(requested));
        EXPECT_FLOAT_EQ(f.table[0], 0.25f);
        EXPECT_FALSE(std::isnan(f.table.back()));
    }

    CurvesLUT<unsigned short> s(splineCurve({{0, 0.1f}, {0.5f, 0.2f}, {1, 0.9f}}));
    s.build();
    ASSERT_EQ(s.table.size(), 4096u);
    EXPECT_EQ(CurvesLUT<unsigned short>::lookup(s.table, 65535), s.table[4095]);
    // Input 1 lies only about 0.06 of an entry past the start, too little to move the result off
    // entry 0.
    EXPECT_EQ(CurvesLUT<unsigned short>::lookup(s.table, 1), s.table[0]);
}

TEST(CurvesLUT, FloatLookupStaysInsideTheTable)
{
    CurvesLUT<float> t(splineCurve({{0, 0.2f}, {0.5f, 0.3f}, {1, 0.8f}}));
    t.build();
    // Converting NaN, an infinity or 1e30 to an integer index is undefined in C++, so the look-up
    // has to settle these values before it forms an index.
    const auto L = [&](float v) { return CurvesLUT<float>::lookup(t.table, v); };
    EXPECT_EQ(L(1.5f), t.table.back());
    EXPECT_EQ(L(1e30f), t.table.back());
    EXPECT_EQ(L(std::numeric_limits<float>::infinity()), t.table.back());
    EXPECT_EQ(L(-1.f), t.table[0]);
    EXPECT_EQ(L(-std::numeric_limits<float>::infinity()), t.table[0]);
    EXPECT_EQ(L(std::numeric_limits<float>::quiet_NaN()), t.table[0]);
}

// Pen values resampled to a requested length: the straight lines between
// the values at k / (n - 1), read at i / (N - 1).
TEST(CurvesLUT, PenValuesResampleLinearly)
{
    const std::vector<float> values = {0.f, 0.6f, 0.9f, 0.2f};
    CurvesLUT_Base::Curve pen;
    pen.splineMode = false;
    pen.penValues = values;
    const auto between = [&](double x) {
        const double seg = x * double(values.size() - 1);
        // At x = 1 seg is 3, which would read values[4]; the limit keeps k at 2 with t = 1, giving
        // the last value. At x = 0.5, seg = 1.5 gives 0.6 + 0.3 * 0.5 = 0.75.
        const std::size_t k = std::min<std::size_t>(std::size_t(seg), values.size() - 2);
        const double t = seg - double(k);
        return values[k] + (values[k + 1] - double(values[k])) * t;
    };
    for (int N : {7, 256, 1000}) {
        CurvesLUT<float> f(pen);
        f.build(N);
        CurvesLUT<unsigned char> b(pen);
        b.build(N);
        ASSERT_EQ(f.table.size(), std::size_t(N));
        ASSERT_EQ(b.table.size(), std::size_t(N));
        for (int i = 0; i < N; ++i) {
            const double want = between(double(i) / (N - 1));
            EXPECT_NEAR(f.table[i], want, 1e-6) << N << " at " << i;
            EXPECT_NEAR(b.table[i], want * 255, 0.5 + 1e-3) << N << " at " << i;
        }
    }
}

// An 8-bit look-up through a table of other than 256 entries interpolates
// between neighbours: the reversed two-entry ramp gives 255 - v exactly.
TEST(CurvesLUT, EightBitLookupThroughAShortTableInterpolates)
{
    const std::vector<unsigned char> reversed = {255, 0};
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(CurvesLUT<unsigned char>::lookup(reversed, (unsigned char)v), 255 - v) << v;
}

// A float sample between two entries reads the straight line between them:
// through a table of a straight line, the line itself.
TEST(CurvesLUT, FloatLookupBetweenEntriesFollowsTheLine)
{
    CurvesLUT<float> t(splineCurve({{0, 0.2f}, {1, 0.8f}}));
    t.buildFromPoints(4096);
    ASSERT_EQ(t.table.size(), 4096u);
    for (int k = 0; k <= 10000; ++k) {
        const float v = float(k) / 10000.f;
        EXPECT_NEAR(CurvesLUT<float>::lookup(t.table, v), 0.2 + 0.6 * double(v), 1e-6) << v;
    }
}

// The same for 16-bit samples: the integer interpolation stays within two
// levels of the line (a sample's place is kept to 1/16 of an entry).
TEST(CurvesLUT, SixteenBitLookupBetweenEntriesFollowsTheLine)
{
    CurvesLUT<unsigned short> t(splineCurve({{0, 0.2f}, {1, 0.8f}}));
    t.buildFromPoints(4096);
    ASSERT_EQ(t.table.size(), 4096u);
    // One entry spans 0.6 * 65535 / 4095 = 9.6 levels, so a sixteenth of an entry is worth 0.6 of
    // a level. The bound adds half a level of rounding to the two allowed.
    for (int v = 0; v <= 65535; ++v)
        ASSERT_NEAR(CurvesLUT<unsigned short>::lookup(t.table, (unsigned short)v), (0.2 + 0.6 * v / 65535.0) * 65535,
                    2.5)
            << v;
}

TEST(CurvesLUT, CurvesEqualOnlyWhenEveryCoordinateAndPenValueIsWithinTolerance)
{
    CurvesLUT_Base::Curve base = splineCurve({{0.0f, 0.1f}, {0.5f, 0.6f}, {1.0f, 0.9f}});
    base.penValues = {0.0f, 0.25f, 1.0f};
    struct Case {
        const char* what;
        void (*change)(CurvesLUT_Base::Curve&);
        bool equal;
    };
    const Case cases[] = {
        {"same", [](CurvesLUT_Base::Curve&) {}, true},
        {"x within 1e-6", [](CurvesLUT_Base::Curve& c) { c.points[1].first += 5e-7f; }, true},
        {"x moved", [](CurvesLUT_Base::Curve& c) { c.points[1].first += 1e-3f; }, false},
        {"y moved", [](CurvesLUT_Base::Curve& c) { c.points[2].second -= 1e-3f; }, false},
        {"point added", [](CurvesLUT_Base::Curve& c) { c.points.push_back({1.0f, 1.0f}); }, false},
        {"pen value moved", [](CurvesLUT_Base::Curve& c) { c.penValues[1] = 0.3f; }, false},
        {"pen value dropped", [](CurvesLUT_Base::Curve& c) { c.penValues.pop_back(); }, false},
        {"mode", [](CurvesLUT_Base::Curve& c) { c.splineMode = false; }, false},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case, so that changes do not add up.
        CurvesLUT_Base::Curve other = base;
        k.change(other);
        EXPECT_EQ(CurvesLUT_Base::isEqual(base, other), k.equal) << k.what;
        // Both orders are tried, so a shorter list must not match as the beginning of a longer one
        // from either side.
        EXPECT_EQ(CurvesLUT_Base::isEqual(other, base), k.equal) << k.what;
    }
}
