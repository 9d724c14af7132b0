// The computations between a curve's points and its table: cleaning and
// completing the points, the table of a point list, fitting a short list to
// a drawn table, resampling, and smoothing.
#include "gui/widgets/CurvesWidget.h"

#include "processing/CurvesLUT.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orvik::GUI {

namespace {

bool curveNear(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}

float curveClampUnit(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Rounded half away from zero into 0..top; NaN gives 0.
int curveRoundedRow(float v, int top)
{
    const float r = v < 0 ? std::ceil(v - 0.5f) : std::floor(v + 0.5f);
    if (!(r > 0))
        return 0;
    // Tested before the cast, because converting a float too large for int is undefined.
    if (r >= float(top))
        return top;
    return int(r);
}

int curveColumn(float x, int width)
{
    return int(float(width - 1) * x);
}

} // namespace

// Returns points inside the unit square with strictly rising x. The sort is stable and unique
// keeps the first of a run, so of (0.5, 0.2) and (0.5, 0.8) the one given first stays.
CurvesWidget::Points CurvesWidget::cleanPoints(const Points& points)
{
    Points out;
    out.reserve(points.size());
    for (const Point& p : points)
        if (!std::isnan(p.first) && !std::isnan(p.second))
            out.emplace_back(curveClampUnit(p.first), curveClampUnit(p.second));
    std::stable_sort(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.first < b.first; });
    // Two points at one x would make a spline segment of length zero.
    out.erase(std::unique(out.begin(), out.end(), [](const Point& a, const Point& b) { return !(b.first > a.first); }),
              out.end());
    return out;
}

// Makes sure there are at least two points. A lone (0.4, 0.7) becomes (0, 0), (0.4, 0.7), (1, 1);
// one already at x = 0 or x = 1 gets just the opposite corner. Longer lists get no end points,
// since the table runs flat outside them.
void CurvesWidget::Curve::normalize()
{
    points = cleanPoints(points);
    if (points.size() == 1) {
        if (std::fabs(points[0].first) > 1e-6f)
            points.insert(points.begin(), Point(0.f, 0.f));
        if (!curveNear(points.back().first, 1.f))
            points.emplace_back(1.f, 1.f);
    } else if (points.empty()) {
        points = {Point(0.f, 0.f), Point(1.f, 1.f)};
    }
    tableFromPoints = true;
}

void CurvesWidget::Curve::computeTable(std::vector<int>& out, int width, int height) const
{
    tableOfPoints(points, out, width, height);
}

void CurvesWidget::tableOfPoints(const Points& given, std::vector<int>& out, int width, int height)
{
    if (width < 1) {
        out.clear();
        return;
    }
    Points points = cleanPoints(given);
    if (points.empty())
        points = {Point(0.f, 0.f), Point(1.f, 1.f)};
    out.assign(std::size_t(width), 0);
    const int top = std::max(0, height - 1);
    const int x0 = curveColumn(points.front().first, width);
    const int y0 = int(float(top) * points.front().second);
    const int xn = curveColumn(points.back().first, width);
    const int yn = int(float(top) * points.back().second);
    // Columns outside the points take the row of the nearest end. With a single point both loops
    // together fill the whole table with its row.
    for (int i = 0; i < x0; ++i)
        out[std::size_t(i)] = y0;
    for (int i = xn; i < width; ++i)
        out[std::size_t(i)] = yn;
    if (points.size() == 2) {
        // When both points fall in one column the loop does not run, so xn - x0 is never zero in
        // the division.
        for (int i = x0; i < xn; ++i)
            out[std::size_t(i)] = y0 + ((i - x0) * (yn - y0)) / (xn - x0);
        return;
    }
    if (points.size() < 3)
        return;
    DataStorage::CubicSpline spline;
    spline.build(points);
    const auto& s = spline.segments;
    const float scale = float(width - 1);
    for (std::size_t k = 0; k + 1 < s.size(); ++k) {
        const int from = curveColumn(s[k].x, width);
        const int to = curveColumn(s[k + 1].x, width);
        // A segment is evaluated from its right end: t is negative up to seg.x, where the
        // polynomial would give seg.a. The spline may overshoot the unit range, so curveRoundedRow
        // holds each row within 0..top.
        const auto& seg = s[k + 1];
        for (int i = from; i < to; ++i) {
            const float t = float(i) / scale - seg.x;
            const float v = ((seg.d / 6.f * t + seg.c * 0.5f) * t + seg.b) * t + seg.a;
            out[std::size_t(i)] = curveRoundedRow(v * float(top), top);
        }
    }
}

bool CurvesWidget::fitPoints(Points& out, const std::vector<int>& T, int height)
{
    const int N = int(T.size());
    if (N < 1 || height < 2)
        return false;
    const int n = N - 1;
    const float top = float(height - 1);
    auto pointAt = [&](int index) {
        return Point(n > 0 ? float(index) / float(n) : 0.f, float(T[std::size_t(index)]) / top);
    };
    // Trims the flat runs at both ends. s meets e when the whole table is flat.
    int s = 0;
    while (s < n && T[std::size_t(s)] == T[std::size_t(s + 1)])
        ++s;
    int e = n;
    while (e > s && T[std::size_t(e - 1)] == T[std::size_t(e)])
        --e;
    if (s == e) {
        const float y = float(T[0]) / top;
        out = {Point(0.f, y), Point(1.f, y)};
        return true;
    }
    const float m = float(T[std::size_t(e)] - T[std::size_t(s)]) / float(e - s);
    int dev = 0;
    for (int k = s + 1; k < e; ++k)
        dev = std::max(dev, std::abs(int(float(T[std::size_t(s)]) + float(k - s) * m) - T[std::size_t(k)]));
    if (dev <= 2) {
        out = {pointAt(s), pointAt(e)};
        return true;
    }
    // A flat end counts as one if it is longer than a twenty-fifth of the table. With 256 columns
    // q is 10, so s = 8 starts the fit at column 0 and s = 30 at column 30.
    const int q = N / 25;
    const int start = s > q ? s : 0;
    const int end = n - e > q ? e : n;
    Points work{pointAt(start), pointAt(end)};
    const int tol = height / 25;
    Points kept;
    int keptError = 0;
    bool haveKept = false;
    std::vector<int> table;
    // Adds a point at the worst column until the fit is good enough. With height 256 tol is 10:
    // the first fit within 10 rows is kept, and one within 3 ends the search. A later list
    // replaces it if its error, times the number of added points plus one, is smaller: against a
    // kept error of 9, one more point needs 4 or less. The kept list has at most nine points.
    for (int insertions = 0;;) {
        tableOfPoints(work, table, N, height);
        int err = 0, pos = 0;
        for (int k = start + 1; k < end; ++k) {
            const int d = std::abs(T[std::size_t(k)] - table[std::size_t(k)]);
            if (d > err) {
                err = d;
                pos = k;
            }
        }
        if (err <= tol && !haveKept) {
            kept = work;
            keptError = err;
            haveKept = true;
            if (err <= tol / 3)
                break;
        } else if (err <= tol && haveKept) {
            if (err * (int(work.size()) - int(kept.size()) + 1) < keptError) {
                kept = work;
                break;
            }
        }
        work.push_back(pointAt(pos));
        std::stable_sort(work.begin(), work.end(), [](const Point& a, const Point& b) { return a.first < b.first; });
        if (++insertions == 8)
            break;
    }
    // out is untouched here, and setCurveMode falls back to sampled points.
    if (!haveKept)
        return false;
    out = kept;
    return true;
}

// Ends map to ends and columns between are interpolated. Rows scale by (height - 1) / (oldHeight -
// 1): the top row 255 of 256 becomes 511 of 512. An empty table gives zeros.
std::vector<int> CurvesWidget::resampleTable(const std::vector<int>& T, int oldHeight, int width, int height)
{
    std::vector<int> out(std::size_t(std::max(0, width)), 0);
    const int N = int(T.size());
    if (N == 0 || width < 1 || oldHeight < 2)
        return out;
    for (int i = 0; i < width; ++i) {
        const float pos = width > 1 ? float(i) / float(width - 1) * float(N - 1) : 0.f;
        const int j = std::min(int(pos), N - 1);
        float v = float(T[std::size_t(j)]);
        if (pos != float(j) && j + 1 < N)
            v += float(T[std::size_t(j + 1)] - T[std::size_t(j)]) * (pos - float(j));
        out[std::size_t(i)] = int(float(height - 1) * v / float(oldHeight - 1));
    }
    return out;
}

std::vector<int> CurvesWidget::smoothTable(const std::vector<int>& T)
{
    const int N = int(T.size());
    std::vector<int> out(T.size());
    for (int i = 0; i < N; ++i) {
        // The window is seven columns, cut short at the ends: column 0 of a longer table averages
        // columns 0 to 3.
        const int lo = std::max(0, i - 3), hi = std::min(N - 1, i + 3);
        long long sum = 0;
        for (int k = lo; k <= hi; ++k)
            sum += T[std::size_t(k)];
        out[std::size_t(i)] = curveRoundedRow(float(double(sum) / double(hi - lo + 1)), INT32_MAX / 2);
        // curveRoundedRow gives 0 for negative input, so a negative sum is rounded by its
        // magnitude and negated.
        if (sum < 0)
            out[std::size_t(i)] = -curveRoundedRow(float(double(-sum) / double(hi - lo + 1)), INT32_MAX / 2);
    }
    return out;
}

} // namespace Orvik::GUI
