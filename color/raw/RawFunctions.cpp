/*
 * Evaluates the raw curves and their inverses. The two gamma encodings are computed directly, with
 * the base class's secant search serving where no closed inverse is used. The default tone curve
 * instead reads two tables that are built together on first use: known rows become knots of a
 * monotone cubic, the forward table samples it and the inverse table is found by bisection.
 * raw_1d_table can sample any of these functions, and must be filled before Interpolate gives
 * meaningful values.
 */
#include "color/raw/RawColorSpaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace Orvik::DataStorage {

namespace {

// The point where the cubic segment meets the power curve: Y1 is X1 to the power 1/1.8. The two
// constants must change together or the curve gets a step.
constexpr double kGamma18X1 = 0.00082118790552;
constexpr double kGamma18Y1 = 0.019310851;

// The default tone curve is known by a few rows of its forward and inverse
// tables. The forward table is the monotone cubic (Fritsch-Carlson) through
// the forward rows and the inverse rows with their axes swapped; the
// inverse table is that curve's inversion. Both hold five decimals.
struct ToneKnot {
    double x, y;
};

constexpr ToneKnot kForwardRows[] = {
    {0.0, 0.0},           {1 / 1024.0, 0.00078},   {2 / 1024.0, 0.0016},   {64 / 1024.0, 0.10433},
    {128 / 1024.0, 0.25961}, {256 / 1024.0, 0.52069}, {512 / 1024.0, 0.80486}, {768 / 1024.0, 0.93986},
    {1023 / 1024.0, 0.99987}, {1.0, 1.0},
};
// Here the argument is the curve's output and the value its input. The row 0.25 to 0.12122 becomes
// the knot (0.12122, 0.25), which fits just below the forward row 0.125 to 0.25961.
constexpr ToneKnot kInverseRows[] = {
    {1 / 1024.0, 0.00121},   {2 / 1024.0, 0.00237},   {64 / 1024.0, 0.04292},   {128 / 1024.0, 0.07152},
    {256 / 1024.0, 0.12122}, {512 / 1024.0, 0.23787}, {768 / 1024.0, 0.43434}, {1023 / 1024.0, 0.99291},
};

class MonotoneCubic {
public:
    MonotoneCubic()
    {
        for (const ToneKnot& k : kForwardRows)
            m_Knots.push_back(k);
        for (const ToneKnot& k : kInverseRows)
            m_Knots.push_back({k.y, k.x});
        // The two sets of rows interleave, so they are sorted by x. No two knots may share an x,
        // since the secant slopes divide by the gaps.
        std::sort(m_Knots.begin(), m_Knots.end(), [](const ToneKnot& a, const ToneKnot& b) { return a.x < b.x; });
        const std::size_t n = m_Knots.size();
        std::vector<double> delta(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i)
            delta[i] = (m_Knots[i + 1].y - m_Knots[i].y) / (m_Knots[i + 1].x - m_Knots[i].x);
        m_Slopes.assign(n, 0.0);
        m_Slopes[0] = delta[0];
        m_Slopes[n - 1] = delta[n - 2];
        // An inner knot starts with the mean of its neighbouring secants, or with 0 where the
        // direction changes, so that the curve cannot overshoot there.
        for (std::size_t i = 1; i + 1 < n; ++i)
            m_Slopes[i] = delta[i - 1] * delta[i] <= 0.0 ? 0.0 : (delta[i - 1] + delta[i]) / 2.0;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (delta[i] == 0.0) {
                m_Slopes[i] = m_Slopes[i + 1] = 0.0;
                continue;
            }
            const double a = m_Slopes[i] / delta[i];
            const double b = m_Slopes[i + 1] / delta[i];
            const double s = a * a + b * b;
            // Keeps both end slopes, relative to the secant, within a circle of radius 3, which is
            // enough for the cubic to stay monotone. For a = 4 and b = 3, s is 25 and t is 0.6,
            // giving 2.4 and 1.8. The next interval can only shrink the shared slope, so this one
            // stays within the limit.
            if (s > 9.0) {
                const double t = 3.0 / std::sqrt(s);
                m_Slopes[i] = t * a * delta[i];
                m_Slopes[i + 1] = t * b * delta[i];
            }
        }
    }

    double operator()(double x) const
    {
        std::size_t i = 0;
        // Stops at the last segment, so an x outside the knots is extrapolated from the nearest
        // end segment rather than read past the array.
        while (i + 2 < m_Knots.size() && x > m_Knots[i + 1].x)
            ++i;
        const ToneKnot& p = m_Knots[i];
        const ToneKnot& q = m_Knots[i + 1];
        const double h = q.x - p.x;
        const double t = (x - p.x) / h;
        const double t2 = t * t;
        const double t3 = t2 * t;
        // The cubic Hermite form. Slopes are per unit of x, so they are multiplied by the segment
        // width h.
        return (2 * t3 - 3 * t2 + 1) * p.y + (t3 - 2 * t2 + t) * h * m_Slopes[i] + (-2 * t3 + 3 * t2) * q.y +
               (t3 - t2) * h * m_Slopes[i + 1];
    }

private:
    std::vector<ToneKnot> m_Knots;
    std::vector<double> m_Slopes;
};

float fiveDecimals(double v)
{
    return float(std::round(v * 1e5) / 1e5);
}

struct ToneTables {
    std::array<float, 1025> forward;
    std::array<float, 1025> inverse;

    ToneTables()
    {
        const MonotoneCubic curve;
        for (int i = 0; i <= 1024; ++i)
            forward[std::size_t(i)] = fiveDecimals(curve(i / 1024.0));
        // The curve rises strictly, so bisection finds each inverse.
        for (int i = 0; i <= 1024; ++i) {
            const double y = i / 1024.0;
            double lo = 0.0, hi = 1.0;
            // The curve runs from 0 to 1, so every y is bracketed from the start. Sixty halvings
            // narrow the interval far below the five decimals that are kept.
            for (int k = 0; k < 60; ++k) {
                const double mid = 0.5 * (lo + hi);
                (curve(mid) < y ? lo : hi) = mid;
            }
            inverse[std::size_t(i)] = fiveDecimals(0.5 * (lo + hi));
        }
    }
};

const ToneTables& toneTables()
{
    // Built on the first call, so the cost is paid once and no other static has to be initialised
    // earlier.
    static const ToneTables tables;
    return tables;
}

// Linear interpolation between entries i and i + 1. Capping i at 1023 keeps the second read on the
// last entry: x = 1 gives t = 1024, i = 1023 and f = 1. An x of 0.3 gives t = 307.2, so entry 307
// weighs 0.8 and entry 308 weighs 0.2. Arguments outside 0..1 extend the end segments.
double lookup1024(const float* table, double x)
{
    const float t = float(x) * 1024.0f;
    // A NaN argument takes the first segment (and comes out NaN).
    int i = t >= 1023.0f ? 1023 : t > 0.0f ? int(t) : 0;
    const float f = t - float(i);
    return double((1.0f - f) * table[i] + f * table[i + 1]);
}

} // namespace

double raw_1d_function::ApplyInverse(double y) const
{
    double x0 = 0.0, y0 = Apply(0.0);
    double x1 = 1.0, y1 = Apply(1.0);
    for (int step = 0; step < 30; ++step) {
        // Nearly equal values mean that the search has settled or the function is flat here.
        // Leaving now also avoids dividing by a vanishing difference below.
        if (std::abs(y1 - y0) < 1e-10)
            return x1;
        const double x2 = std::clamp(x1 + (y - y1) * (x1 - x0) / (y1 - y0), 0.0, 1.0);
        x0 = x1;
        y0 = y1;
        x1 = x2;
        y1 = Apply(x2);
    }
    return x1;
}

double raw_function_GammaEncode_1_8::Apply(double x) const
{
    if (x > kGamma18X1)
        return std::pow(x, 0.5555555555555556);
    // b runs from 0 to 1 across the segment and c is 1 - b. At b = 1 the expression gives exactly
    // Y1 with the slope of the power curve, and at 0 the slope is 32, where the pure power would
    // be infinitely steep.
    const double b = x / kGamma18X1;
    const double c = (kGamma18X1 - x) / kGamma18X1;
    return (0.02627801297664 * b) * c * c + (kGamma18Y1 * (2.0 - b + c) - 0.010728250572282737 * c) * b * b;
}

double raw_function_GammaEncode_1_8::ApplyInverse(double y) const
{
    // Inside the cubic segment the inverse is searched numerically through Apply. Zero itself goes
    // to pow, which returns 0.
    if (y > 0.0 && y < kGamma18Y1)
        return raw_1d_function::ApplyInverse(y);
    return std::pow(y, 1.8);
}

const raw_function_GammaEncode_1_8& raw_function_GammaEncode_1_8::Instance()
{
    static const raw_function_GammaEncode_1_8 instance;
    return instance;
}

double raw_function_GammaEncode_sRGB::Apply(double x) const
{
    if (x <= 0.0031308)
        return 12.92 * x;
    return 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
}

double raw_function_GammaEncode_sRGB::ApplyInverse(double y) const
{
    // The limit is 12.92 times 0.0031308, so both directions change formula at the same point.
    if (y <= 0.040449936)
        return y * (1.0 / 12.92);
    return std::pow((y + 0.055) * (1.0 / 1.055), 2.4);
}

const raw_function_GammaEncode_sRGB& raw_function_GammaEncode_sRGB::Instance()
{
    static const raw_function_GammaEncode_sRGB instance;
    return instance;
}

double raw_tone_curve_acr3_default::Apply(double x) const
{
    return lookup1024(toneTables().forward.data(), x);
}

double raw_tone_curve_acr3_default::ApplyInverse(double y) const
{
    return lookup1024(toneTables().inverse.data(), y);
}

const raw_tone_curve_acr3_default& raw_tone_curve_acr3_default::Instance()
{
    static const raw_tone_curve_acr3_default instance;
    return instance;
}

const float* raw_tone_curve_acr3_default::ForwardTable()
{
    return toneTables().forward.data();
}

const float* raw_tone_curve_acr3_default::InverseTable()
{
    return toneTables().inverse.data();
}

// Needs a nonzero count, as the step is its reciprocal.
void raw_1d_table::Fill(const raw_1d_function& f)
{
    const double step = 1.0 / double(count);
    for (std::uint32_t i = 0; i <= count; ++i)
        table[i] = float(f.Apply(step * double(i)));
    // Interpolate at x = 1 has i = count and f = 0 but still reads entry i + 1, so the guard must
    // exist and hold a finite value.
    table[std::size_t(count) + 1] = table[count];
}

float raw_1d_table::Interpolate(float x) const
{
    const float t = float(count) * x;
    // The range is tested in float first: truncating NaN or a huge value
    // to an integer is undefined.
    if (!(t > -1.0f && t < float(count) + 1.0f))
        throw std::runtime_error("raw_1d_table::Interpolate parameter out of range");
    // Truncation goes towards zero, so a t between -1 and 0 gets index 0 with a negative f and
    // extends the first segment slightly. A t between count and count + 1 lands on the guard and
    // returns the last value.
    const int i = int(t);
    // Checked again as an integer because float(count) may be rounded once count exceeds 2^24.
    if (i < 0 || std::uint32_t(i) > count)
        throw std::runtime_error("raw_1d_table::Interpolate parameter out of range");
    const float f = t - float(i);
    return (1.0f - f) * table[std::size_t(i)] + f * table[std::size_t(i) + 1];
}

} // namespace Orvik::DataStorage
