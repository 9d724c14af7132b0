/*
 * Tests the merging of nearly coincident gradient stops and the evaluation of a gradient at a
 * position. merge wraps mergeGradientStops with values and midpoints that reveal which stops
 * survived. referenceEval repeats the interpolation rule in double precision, and evalGradient is
 * compared with it over a dense sweep as well as with a few hand-worked points.
 */
#include "document/adjustments/SolidGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvik::Document;

namespace {

// Result of a merge, trimmed to count. A midpoint belongs to the interval between two stops, so
// there is one fewer of them than stops.
struct Merged {
    std::vector<float> values, positions, midpoints;
    int count = 0;
};

// One value per stop: its index.
Merged merge(const std::vector<float>& positions)
{
    // The midpoints are 0.1, 0.2, 0.3 and so on, so a surviving midpoint names the interval it
    // came from.
    const int n = int(positions.size());
    std::vector<float> values(positions.size()), midpoints(positions.size());
    for (int i = 0; i < n; ++i) {
        values[std::size_t(i)] = float(i);
        midpoints[std::size_t(i)] = 0.1f * float(i + 1);
    }
    Merged m;
    m.values.resize(positions.size());
    m.positions.resize(positions.size());
    m.midpoints.resize(positions.size());
    mergeGradientStops(1, values.data(), positions.data(), midpoints.data(), n, m.values.data(), m.positions.data(),
                       m.midpoints.data(), m.count);
    m.values.resize(std::size_t(m.count));
    m.positions.resize(std::size_t(m.count));
    // Without the max, an empty gradient would turn -1 into a huge size.
    m.midpoints.resize(std::size_t(std::max(m.count - 1, 0)));
    return m;
}

// The same rule in double precision.
double referenceEval(double x, const std::vector<double>& p, const std::vector<double>& v,
                     const std::vector<double>& m, double s)
{
    // Expects at least one stop, in ascending order, with a midpoint for each interval.
    const std::size_t n = p.size();
    if (x <= p[0])
        return v[0];
    if (x >= p[n - 1])
        return v[n - 1];
    std::size_t e = 1;
    while (e < n - 1 && x > p[e])
        ++e;
    const std::size_t i = e - 1;
    const double f = (x - p[i]) / (p[e] - p[i]);
    // Bends the position so that the midpoint lands on 0.5: with m = 0.25, f = 0.25 gives h = 0.5.
    double h = m[i] >= f ? f / m[i] * 0.5 : (f - m[i]) / (1 - m[i]) * 0.5 + 0.5;
    h = std::min(std::max(h, 0.0), 1.0);
    // S is the smoothstep curve. Even intervals use it and odd ones its mirror 2h - S, blended
    // with plain h by s. For h = 0.25, S = 0.15625 and 2h - S = 0.34375.
    const double S = 3 * h * h - 2 * h * h * h;
    const double w = i % 2 == 0 ? s * S + (1 - s) * h : s * (2 * h - S) + (1 - s) * h;
    return (1 - w) * v[i] + w * v[e];
}

} // namespace

TEST(SolidGradient, NearlyCoincidentStopsMerge)
{
    // The right stop of a close pair survives. Closeness is judged between neighbours, so 0,
    // 0.0008 and 0.0016 collapse into one stop although the ends are further apart than 0.001. In
    // the third case the midpoint kept is 0.3, from the interval just before surviving stop 3.
    const struct {
        std::vector<float> in;
        std::vector<float> positions;
        std::vector<float> values;
        std::vector<float> midpoints;
    } cases[] = {
        {{0, 0.0005f, 1}, {0.0005f, 1}, {1, 2}, {0.2f}},
        {{0, 0.0008f, 0.0016f}, {0.0016f}, {2}, {}},
        {{0, 0.0005f, 0.5f, 0.5005f}, {0.0005f, 0.5005f}, {1, 3}, {0.3f}},
        {{0, 0.5f, 1}, {0, 0.5f, 1}, {0, 1, 2}, {0.1f, 0.2f}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.size());
        const Merged m = merge(c.in);
        EXPECT_EQ(m.positions, c.positions);
        EXPECT_EQ(m.values, c.values);
        EXPECT_EQ(m.midpoints, c.midpoints);
    }
}

TEST(SolidGradient, BlendsAlternateAndHonourTheMidpoint)
{
    const float p[] = {0, 1, 2};
    const float v[] = {0, 1, 0};
    const struct {
        float x, midpoint, s, expected;
    } cases[] = {
        {0.5f, 0.5f, 0, 0.5f},      // linear
        {0.25f, 0.25f, 0, 0.5f},    // the midpoint reaches one half
        {0.25f, 0.5f, 1, 0.15625f}, // ease in-out
        {1.25f, 0.5f, 1, 1.0f - 0.34375f}, // second interval: ease out-in
        {1.0f, 0.5f, 1, 1.0f},      // at an inner stop: its own value
        {-3.0f, 0.5f, 1, 0.0f},
        {9.0f, 0.5f, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const float m[] = {c.midpoint, c.midpoint};
        float out = -1;
        evalGradient(c.x, p, v, m, 1, 3, &out, c.s);
        EXPECT_NEAR(out, c.expected, 1e-6f);
    }

    // One stop everywhere; none leaves the output as it was.
    float out = -1;
    // A single stop has no interval, so no midpoints are needed.
    evalGradient(0.7f, p, v + 1, nullptr, 1, 1, &out, 1);
    EXPECT_EQ(out, 1.0f);
    out = -1;
    evalGradient(0.7f, p, v, nullptr, 1, 0, &out, 1);
    EXPECT_EQ(out, -1.0f);

    // Stops closer than 0.001: the right one between them.
    const float close[] = {0, 0.0005f};
    const float cv[] = {0, 1};
    const float cm[] = {0.5f};
    // Plain interpolation would give 0.0002 / 0.0005 = 0.4 here.
    evalGradient(0.0002f, close, cv, cm, 1, 2, &out, 0);
    EXPECT_EQ(out, 1.0f);
}

TEST(SolidGradient, EvaluationMatchesADoublePrecisionReference)
{
    // The stops at 0.4 and 0.41 are close but above the merging distance, so they still blend.
    const std::vector<float> p = {0.0f, 0.13f, 0.4f, 0.41f, 0.8f, 0.95f, 1.0f};
    const std::vector<float> m = {0.5f, 0.3f, 0.7f, 0.45f, 0.55f, 0.2f};
    std::vector<float> v;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (int k = 0; k < 3; ++k)
            v.push_back(float((i * 37 + std::size_t(k) * 11) % 17) / 16.0f);
    for (float s : {0.0f, 0.5f, 1.0f}) {
        for (int i = 0; i <= 1000; ++i) {
            const float x = float(i) / 1000.0f;
            float out[3];
            evalGradient(x, p.data(), v.data(), m.data(), 3, int(p.size()), out, s);
            for (int k = 0; k < 3; ++k) {
                // The reference starts from the rounded float inputs, so the tolerance covers only
                // the evaluation itself.
                std::vector<double> dv, dp(p.begin(), p.end()), dm(m.begin(), m.end());
                for (std::size_t j = 0; j < p.size(); ++j)
                    dv.push_back(v[j * 3 + std::size_t(k)]);
                ASSERT_NEAR(out[k], referenceEval(x, dp, dv, dm, s), 2e-5) << x << " " << s << " " << k;
            }
        }
    }
}
