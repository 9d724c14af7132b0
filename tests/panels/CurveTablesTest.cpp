// The curve tables: points to table, fitting a short list to a drawn
// table, resampling, setting from fractions and smoothing.
#include "gui/widgets/CurvesWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using Orvik::GUI::CurvesWidget;
using Points = CurvesWidget::Points;

namespace {

std::vector<int> tableOf(const Points& p, int w = 256, int h = 256)
{
    CurvesWidget::Curve c;
    c.points = p;
    c.normalize();
    std::vector<int> t;
    c.computeTable(t, w, h);
    return t;
}

// The natural spline entry of a column in double precision, from the
// tridiagonal system and the segment polynomial written out afresh.
std::vector<int> referenceSpline(const Points& p, int W, int H)
{
    const int n = int(p.size());
    std::vector<double> x(n), y(n), c(n, 0.0), al(n, 0.0), be(n, 0.0);
    for (int i = 0; i < n; ++i) {
        x[i] = p[i].first;
        y[i] = p[i].second;
    }
    for (int i = 1; i < n - 1; ++i) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        const double z = h0 * al[i - 1] + 2 * (h0 + h1);
        al[i] = -h1 / z;
        be[i] = (6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - h0 * be[i - 1]) / z;
    }
    for (int i = n - 2; i >= 1; --i)
        c[i] = al[i] * c[i + 1] + be[i];
    std::vector<int> out(W, -1);
    for (int k = 0; k + 1 < n; ++k) {
        const int i1 = k + 1;
        const double h = x[i1] - x[k];
        const double d = (c[i1] - c[k]) / h;
        const double b = (2 * c[i1] + c[k]) * h / 6 + (y[i1] - y[k]) / h;
        for (int i = int(float(W - 1) * float(x[k])); i < int(float(W - 1) * float(x[i1])); ++i) {
            const double t = double(i) / (W - 1) - x[i1];
            const double v = ((d / 6 * t + c[i1] * 0.5) * t + b) * t + y[i1];
            out[i] = int(std::max(0.0, std::min(double(H - 1), std::round(v * (H - 1)))));
        }
    }
    return out;
}

} // namespace

TEST(CurveTables, PointListsGiveTheirTables)
{
    std::vector<int> diagonal(256);
    for (int i = 0; i < 256; ++i)
        diagonal[i] = i;
    EXPECT_EQ(tableOf({}), diagonal);
    EXPECT_EQ(tableOf({{0.25f, 0.5f}, {0.75f, 0.5f}}), std::vector<int>(256, 127));
    // A single column still holds the curve's row.
    std::vector<int> one;
    CurvesWidget::tableOfPoints({{0.25f, 0.5f}, {0.75f, 0.5f}}, one, 1, 256);
    EXPECT_EQ(one, std::vector<int>{127});

    struct Row {
        Points given, completed;
    } rows[] = {
        {{{0.5f, 0.25f}}, {{0.f, 0.f}, {0.5f, 0.25f}, {1.f, 1.f}}},
        {{{1.f, 0.5f}}, {{0.f, 0.f}, {1.f, 0.5f}}},
        {{{0.f, 0.3f}}, {{0.f, 0.3f}, {1.f, 1.f}}},
        {{}, {{0.f, 0.f}, {1.f, 1.f}}},
    };
    for (const Row& r : rows) {
        CurvesWidget::Curve c;
        c.points = r.given;
        c.tableFromPoints = false;
        c.normalize();
        EXPECT_EQ(c.points, r.completed);
        EXPECT_TRUE(c.tableFromPoints);
    }
}

TEST(CurveTables, SplineEntriesFollowTheReferenceAndStayInTheBox)
{
    const Points lists[] = {
        {{0.f, 0.f}, {0.5f, 0.25f}, {1.f, 1.f}},
        {{0.f, 0.f}, {0.2f, 0.9f}, {0.4f, 0.05f}, {0.6f, 0.95f}, {1.f, 0.f}}, // overshoots both ways
        {{0.1f, 0.2f}, {0.3f, 0.8f}, {0.31f, 0.1f}, {0.9f, 0.9f}},
    };
    for (const Points& p : lists) {
        for (const auto& [w, h] : {std::pair{256, 256}, std::pair{300, 180}}) {
            const std::vector<int> t = tableOf(p, w, h);
            ASSERT_EQ(int(t.size()), w);
            const std::vector<int> ref = referenceSpline(p, w, h);
            for (int i = 0; i < w; ++i) {
                ASSERT_GE(t[i], 0);
                ASSERT_LE(t[i], h - 1);
                if (ref[i] >= 0) // float against double: one row of rounding apart at most
                    EXPECT_LE(std::abs(t[i] - ref[i]), 1) << i;
            }
        }
    }
}

TEST(CurveTables, HostileListsStayInsideTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-0.5f, 1.5f);
    Points many;
    for (int i = 0; i < 100000; ++i)
        many.emplace_back(u(rng), u(rng));
    const Points lists[] = {
        {{nan, 0.5f}, {0.5f, nan}},
        {{-1e9f, 1e9f}, {1e9f, -1e9f}},
        {{0.f, 0.f}, {0.5f, 0.2f}, {0.5f, 0.9f}, {1.f, 1.f}},
        {{1e9f, 0.5f}, {0.3f, 0.3f}, {-5.f, 2.f}, {0.6f, nan}},
        many,
    };
    for (const Points& p : lists) {
        std::vector<int> t;
        CurvesWidget::tableOfPoints(p, t, 256, 256);
        ASSERT_EQ(t.size(), 256u);
        for (int v : t) {
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 255);
        }
        const Points clean = CurvesWidget::cleanPoints(p);
        for (std::size_t i = 0; i < clean.size(); ++i) {
            EXPECT_TRUE(clean[i].first >= 0 && clean[i].first <= 1 && clean[i].second >= 0 && clean[i].second <= 1);
            if (i)
                EXPECT_LT(clean[i - 1].first, clean[i].first);
        }
    }
    // The later of two points at one x goes.
    EXPECT_EQ(CurvesWidget::cleanPoints({{0.f, 0.f}, {0.5f, 0.2f}, {0.5f, 0.9f}, {1.f, 1.f}}),
              (Points{{0.f, 0.f}, {0.5f, 0.2f}, {1.f, 1.f}}));
}

TEST(CurveTables, FitFindsShortListsOrFails)
{
    const int N = 256, H = 256;
    Points out;
    ASSERT_TRUE(CurvesWidget::fitPoints(out, std::vector<int>(N, 80), H));
    EXPECT_EQ(out, (Points{{0.f, 80.f / 255}, {1.f, 80.f / 255}}));

    std::vector<int> ramp(N);
    for (int i = 0; i < N; ++i)
        ramp[i] = i <= 100 ? 40 : 40 + (i - 100);
    ASSERT_TRUE(CurvesWidget::fitPoints(out, ramp, H));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].first, 100.f / 255);

    // A bent curve after a flat head: heads up to N/25 start the list at
    // 0, longer ones at the end of the head.
    for (const int head : {5, 40}) {
        std::vector<int> t(N);
        for (int i = 0; i < N; ++i) {
            const double u = i <= head ? 0.0 : double(i - head) / (N - 1 - head);
            t[i] = int(std::round(255 * (0.5 * u + 0.5 * u * u)));
        }
        ASSERT_NE(t[head], t[head + 1]);
        ASSERT_TRUE(CurvesWidget::fitPoints(out, t, H)) << head;
        ASSERT_GE(out.size(), 2u);
        EXPECT_LE(out.size(), 9u);
        EXPECT_FLOAT_EQ(out.front().first, head > N / 25 ? float(head) / 255 : 0.f) << head;
        std::vector<int> back;
        CurvesWidget::tableOfPoints(out, back, N, H);
        for (int i = 0; i < N; ++i)
            ASSERT_LE(std::abs(back[i] - t[i]), H / 25 + 1) << head << " " << i;
    }

    // A saw tooth no nine points follow: the list stays as it was.
    std::vector<int> saw(N);
    for (int i = 0; i < N; ++i)
        saw[i] = (i / 8) % 2 ? 255 : 0;
    Points kept{{0.3f, 0.3f}};
    EXPECT_FALSE(CurvesWidget::fitPoints(kept, saw, H));
    EXPECT_EQ(kept, (Points{{0.3f, 0.3f}}));
}

TEST(CurveTables, ResampleAndSmooth)
{
    // Half the width, same height: every other entry; a doubled height doubles.
    std::vector<int> t(256);
    for (int i = 0; i < 256; ++i)
        t[i] = i;
    const std::vector<int> narrow = CurvesWidget::resampleTable(t, 256, 128, 256);
    ASSERT_EQ(narrow.size(), 128u);
    EXPECT_EQ(narrow.front(), 0);
    EXPECT_EQ(narrow.back(), 255);
    const std::vector<int> taller = CurvesWidget::resampleTable(t, 256, 256, 511);
    EXPECT_EQ(taller.front(), 0);
    EXPECT_EQ(taller.back(), 510);
    EXPECT_NEAR(taller[100], 200, 1);

    const std::vector<int> spike{0, 0, 0, 0, 70, 0, 0, 0, 0, 0};
    // Near the ends four to six neighbours count; the means come from the unsmoothed table.
    EXPECT_EQ(CurvesWidget::smoothTable(spike), (std::vector<int>{0, 14, 12, 10, 10, 10, 10, 12, 0, 0}));
    // Rows below the box smooth as the mirror image, halves away from zero.
    const std::vector<int> dip{0, 0, 0, 0, -70, 0, 0, 0, 0, 0};
    EXPECT_EQ(CurvesWidget::smoothTable(dip), (std::vector<int>{0, -14, -12, -10, -10, -10, -10, -12, 0, 0}));
}
