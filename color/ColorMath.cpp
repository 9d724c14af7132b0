/*
 * Converts colours between XYZ, xyY, Lab and their 16-bit encodings, measures Lab differences, and
 * does the 3x3 matrix and fixed-point work. Everything is computed from the arguments alone,
 * without shared state. The Lab conversions divide and multiply by the same D50 white, so they
 * undo each other within float precision for ordinary colours. Values are limited before they are
 * cast to integers, because casting an out-of-range float is undefined.
 */
#include "color/ColorMath.h"

#include "color/CmmLog.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Orvik::CMM {

namespace {

// NaN-safe: NaN gives lo.
float clampf(float v, float lo, float hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

} // namespace

sCIEXYZ chromaticityToXyz(const sCIExyY& c)
{
    // Needs a non-zero y, which is the divisor; z is implied as 1 - x - y.
    return {c.x / c.y * c.Y, c.Y, (1.0f - c.x - c.y) / c.y * c.Y};
}

sCIExyY xyzToChromaticity(const sCIEXYZ& c)
{
    // The sum of the components must not be zero, so black has no chromaticity here.
    const float s = 1.0f / (c.X + c.Y + c.Z);
    return {c.X * s, c.Y * s, c.Y};
}

float cubeRoot(float x)
{
    // Zero, negative values and NaN give 0; infinity comes back unchanged.
    if (!(x > 0.0f) || !std::isfinite(x))
        return x > 0.0f ? x : 0.0f;
    int e = 0;
    const float m = std::frexp(x, &e);
    const int r = e % 3;
    // Picks c from -2, -1 and 0 so that e - c divides by 3, leaving the root of the power of two
    // exact. For x = 8, frexp gives 0.5 and e = 4, so c = -2, e3 = 2 and mm = 0.125, whose root
    // 0.5 times 4 is 2.
    const int c = r <= 0 ? r : r - 3;
    const int e3 = (e - c) / 3;
    const double mm = double(std::ldexp(m, c));
    // This quotient of polynomials approximates the cube root for mm from 0.125 up to 1, the only
    // range the reduction above produces.
    const double p = (((45.2548339756803 * mm + 192.2798368355061) * mm + 119.16548242855816) * mm +
                      13.432501390862399) * mm + 0.16361612265857542;
    const double q = (((14.808840932191346 * mm + 151.97140510444356) * mm + 168.52544141015682) * mm +
                      33.99059413502156) * mm + 1.0;
    const float y = float(p / q);
    return std::ldexp(y, e3);
}

sCIELab xyzToLab(const sCIEXYZ& c)
{
    // Returns exact zeros for black, where rounding in the formula could leave L slightly off
    // zero; labDistance rejects a negative L.
    if (std::fabs(c.X) <= 1e-6f && std::fabs(c.Y) <= 1e-6f && std::fabs(c.Z) <= 1e-6f)
        return {};
    // The straight segment replaces the cube root near zero, where the root is too steep. The
    // white itself gives 1 for all three, hence L = 100 and a = b = 0.
    auto f = [](float t) { return t <= 0.008856452f ? 7.787037f * t + 0.13793103f : cubeRoot(t); };
    const float fx = f(c.X / 0.9642f), fy = f(c.Y), fz = f(c.Z / 0.8249f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

sCIEXYZ labToXyz(const sCIELab& c)
{
    if (c.L < 0.0f)
        return {};
    const float fy = (c.L + 16.0f) / 116.0f;
    const float fx = fy + 0.002f * c.a;
    const float fz = fy - 0.005f * c.b;
    // Inverse of the function in xyzToLab: 0.20689656 is the cube root of its threshold
    // 0.008856452, and 0.12841855 is 1 / 7.787037. Results below zero are cut to 0.
    auto g = [](float t) {
        if (t > 0.20689656f)
            return t * t * t;
        const float v = (t - 0.13793103f) * 0.12841855f;
        return v > 0.0f ? v : 0.0f;
    };
    return {g(fx) * 0.9642f, g(fy), g(fz) * 0.8249f};
}

sCIEXYZ decodeXyz16(const std::uint16_t v[3])
{
    // 0x8000 stands for 1.0, so the range ends just under 2.
    return {2.0f * v[0] / 65536.0f, 2.0f * v[1] / 65536.0f, 2.0f * v[2] / 65536.0f};
}

void encodeXyz16(const sCIEXYZ& c, std::uint16_t v[3])
{
    // A negative Y blackens the whole colour, whereas a negative X or Z is only clamped by itself.
    if (c.Y < 0.0f) {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    const float x[3] = {c.X, c.Y, c.Z};
    // The upper limit times 32768 is about 65534.7, which rounds to 65535 and still fits.
    for (int i = 0; i < 3; ++i)
        v[i] = std::uint16_t(roundHalfAway(clampf(x[i], 0.0f, 1.9999599f) * 32768.0f));
}

sCIELab decodeLab16(const std::uint16_t v[3])
{
    return {v[0] * 0.0015318628f, v[1] / 256.0f - 128.0f, v[2] / 256.0f - 128.0f};
}

void encodeLab16(const sCIELab& c, std::uint16_t v[3])
{
    v[0] = std::uint16_t(roundHalfAway(clampf(c.L, 0.0f, 100.0f) * 652.8f));
    // Zero maps to 0x8000, and the limit 127.9961 to 65535; a full 128 would overflow to 65536.
    v[1] = std::uint16_t(roundHalfAway((clampf(c.a, -128.0f, 127.99610f) + 128.0f) * 256.0f));
    v[2] = std::uint16_t(roundHalfAway((clampf(c.b, -128.0f, 127.99610f) + 128.0f) * 256.0f));
}

float labDistance(const sCIELab& p, const sCIELab& q)
{
    // Written as an in-range test so that a NaN in a or b counts as outside.
    auto inDomain = [](float v) { return v >= -200.0f && v <= 200.0f; };
    if (p.L < 0.0f || q.L < 0.0f || !inDomain(p.a) || !inDomain(p.b) || !inDomain(q.a) || !inDomain(q.b))
        return 65536.0f;
    const float dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

bool WhitePointFromTemp(int kelvin, sCIExyY& out)
{
    const double t = kelvin;
    double x;
    if (kelvin >= 4000 && kelvin <= 7000)
        x = 0.244063 + 0.09911e3 / t + 2.9678e6 / (t * t) - 4.6070e9 / (t * t * t);
    else if (kelvin > 7000 && kelvin <= 25000)
        x = 0.23704 + 0.24748e3 / t + 1.9018e6 / (t * t) - 2.0064e9 / (t * t * t);
    else {
        qCCritical(cmmLog, "WhitePointFromTemp: invalid temperature\n");
        return false;
    }
    const float xf = float(x);
    const float x2 = xf * xf;
    out.x = xf;
    // y follows from x on the daylight curve: 5000 K gives x of about 0.3457 and y of about
    // 0.3587.
    out.y = float(2.870 * double(xf) - 3.000 * double(x2) - 0.275);
    out.Y = 1.0f;
    return true;
}

bool InvertMatrix3(const sMatrix3& m, sMatrix3& inverse)
{
    // Plain indices rather than sMatrix3's accessors, which the sanitizer
    // trees leave as calls: the profile fit inverts a Jacobian per step.
    sMatrix3 copy = m;
    // Reset only after m has been copied, so m and inverse may be the same matrix.
    inverse = sMatrix3();
    float* const a = copy.m;
    float* const out = inverse.m;
    for (int i = 0; i < 3; ++i) {
        // Taking the largest remaining entry of the column as pivot avoids dividing by a small one
        // and limits rounding errors.
        int pivot = i;
        for (int r = i + 1; r < 3; ++r)
            if (std::fabs(a[r * 3 + i]) > std::fabs(a[pivot * 3 + i]))
                pivot = r;
        if (pivot != i)
            for (int c = 0; c < 3; ++c) {
                std::swap(a[i * 3 + c], a[pivot * 3 + c]);
                std::swap(out[i * 3 + c], out[pivot * 3 + c]);
            }
        const float p = a[i * 3 + i];
        // The negated test also turns away a NaN pivot.
        if (!(std::fabs(p) > 1e-6f))
            return false;
        for (int c = 0; c < 3; ++c) {
            a[i * 3 + c] /= p;
            out[i * 3 + c] /= p;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == i)
                continue;
            // Kept in a local because the loop overwrites this very entry when c reaches i. Rows
            // above and below are both cleared, so a ends as the identity and out as the inverse.
            const float f = a[r * 3 + i];
            for (int c = 0; c < 3; ++c) {
                a[r * 3 + c] -= f * a[i * 3 + c];
                out[r * 3 + c] -= f * out[i * 3 + c];
            }
        }
    }
    return true;
}

bool IsIdentity(const sMatrix3& m, float tolerance)
{
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 are the diagonal.
        const float id = (i % 4 == 0) ? 1.0f : 0.0f;
        if (!(std::fabs(m.m[i] - id) <= tolerance))
            return false;
    }
    return true;
}

bool IsIdentityFixed(const sMatrix3Fixed& m, float tolerance)
{
    sMatrix3 f;
    for (int i = 0; i < 9; ++i)
        f.m[i] = float(m.m[i] / 65536.0);
    return IsIdentity(f, tolerance);
}

std::int32_t toFixed16(double v)
{
    const double s = v * 65536.0;
    // Only NaN differs from itself. It and the two limits are handled before the cast: 1.0 gives
    // 65536, while 40000.0 saturates.
    if (!(s == s))
        return 0;
    if (s >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (s <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return roundHalfAway(s);
}

void ToFixed3(const float in[3], std::int32_t out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = toFixed16(in[i]);
}

// With column vectors the product applies r first, then l.
sMatrix3 multiplyMatrix(const sMatrix3& l, const sMatrix3& r)
{
    sMatrix3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out(i, j) = l(i, 0) * r(0, j) + l(i, 1) * r(1, j) + l(i, 2) * r(2, j);
    return out;
}

sCIEXYZ applyMatrix(const sMatrix3& m, const sCIEXYZ& v)
{
    return {m(0, 0) * v.X + m(0, 1) * v.Y + m(0, 2) * v.Z, m(1, 0) * v.X + m(1, 1) * v.Y + m(1, 2) * v.Z,
            m(2, 0) * v.X + m(2, 1) * v.Y + m(2, 2) * v.Z};
}

} // namespace Orvik::CMM
