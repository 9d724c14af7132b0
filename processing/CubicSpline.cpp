/*
 * Compares tone curves and turns control points into table entries through a natural cubic spline.
 * CubicSpline::build has to run first: it solves for the second derivatives and stores one cubic
 * per interval, which sample walks and evaluate computes. Entries before the first point and from
 * the last one on are left to the caller, and so are curves of two points.
 */
#include "processing/CurvesLUTImpl.h"

#include <cmath>

namespace Orvik::DataStorage {

namespace {
bool near(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}
} // namespace

bool CurvesLUT_Base::Curve::isIdentity() const
{
    if (!splineMode)
        return penValues.empty();
    if (points.size() < 2)
        return true;
    // Three or more points never count as identity, even when they all lie on the diagonal.
    if (points.size() > 2)
        return false;
    return near(points[0].first, 0) && near(points[0].second, 0) && near(points[1].first, 1) &&
           near(points[1].second, 1);
}

bool CurvesLUT_Base::isEqual(const Curve& a, const Curve& b)
{
    if (a.splineMode != b.splineMode || a.points.size() != b.points.size() ||
        a.penValues.size() != b.penValues.size())
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!near(a.points[i].first, b.points[i].first) || !near(a.points[i].second, b.points[i].second))
            return false;
    for (std::size_t i = 0; i < a.penValues.size(); ++i)
        if (!near(a.penValues[i], b.penValues[i]))
            return false;
    return true;
}

void CubicSpline::build(const std::vector<std::pair<float, float>>& points)
{
    const int n = static_cast<int>(points.size());
    segments.assign(static_cast<std::size_t>(n), Segment{});
    for (int i = 0; i < n; ++i) {
        segments[i].x = points[i].first;
        segments[i].a = points[i].second;
    }
    if (n < 2)
        return;
    std::vector<float> alpha(static_cast<std::size_t>(n), 0.f), beta(static_cast<std::size_t>(n), 0.f);
    // Forward sweep of the tridiagonal system for the second derivatives. x must rise strictly,
    // since h0 and h1 are divisors. Points (0, 0), (0.5, 0.75), (1, 1) give z = 2 and beta = -3,
    // so the middle c becomes -3.
    for (int i = 1; i < n - 1; ++i) {
        const float h0 = points[i].first - points[i - 1].first;
        const float h1 = points[i + 1].first - points[i].first;
        const float z = h0 * alpha[i - 1] + 2 * (h0 + h1);
        alpha[i] = -h1 / z;
        beta[i] = (6 * ((points[i + 1].second - points[i].second) / h1 -
                        (points[i].second - points[i - 1].second) / h0) -
                   h0 * beta[i - 1]) /
                  z;
    }
    segments[0].c = 0;
    segments[n - 1].c = 0;
    for (int i = n - 2; i >= 1; --i)
        segments[i].c = alpha[i] * segments[i + 1].c + beta[i];
    for (int i = n - 1; i >= 1; --i) {
        const float h = points[i].first - points[i - 1].first;
        segments[i].d = (segments[i].c - segments[i - 1].c) / h;
        segments[i].b = (2 * segments[i].c + segments[i - 1].c) * h / 6 +
                        (points[i].second - points[i - 1].second) / h;
    }
}

float CubicSpline::evaluate(int k, float u) const
{
    const Segment& s = segments[k];
    // Each cubic is expanded about its right-hand point, so t is zero or negative inside the
    // interval.
    const float t = u - s.x;
    float v = ((s.d / 6 * t + s.c * 0.5f) * t + s.b) * t + s.a;
    if (v > 1)
        v = 1;
    if (v < 0)
        v = 0;
    return v;
}

template <class T> void CubicSpline::sample(std::vector<T>& table) const
{
    const int n = static_cast<int>(segments.size());
    if (n < 3 || table.empty())
        return;
    const float S = static_cast<float>(table.size() - 1);
    const int last = static_cast<int>(table.size());
    for (int k = 1; k < n; ++k) {
        const int from = std::max(0, static_cast<int>(S * segments[k - 1].x));
        // Both ends truncate the same way, so neighbouring intervals meet without gap or overlap:
        // with 256 entries, x = 0.5 ends one before entry 127 and starts the next there.
        const int to = std::min(last, static_cast<int>(S * segments[k].x));
        for (int j = from; j < to; ++j)
            table[j] = curveValueToTable<T>(evaluate(k, static_cast<float>(j) / S));
    }
}

template void CubicSpline::sample(std::vector<unsigned char>&) const;
template void CubicSpline::sample(std::vector<unsigned short>&) const;
template void CubicSpline::sample(std::vector<float>&) const;

} // namespace Orvik::DataStorage
