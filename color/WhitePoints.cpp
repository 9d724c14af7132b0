/*
 * Derives adaptation and RGB-to-XYZ matrices from white points, and finds a temperature or a name
 * for a white. Both adaptXYZ and adaptMatrixToD50 go through coneAdaptationMatrix with its default
 * Bradford matrix. The matrix routines return false and leave their output untouched when an
 * inversion fails. whitePointName looks for a near table entry first and falls back to
 * correlatedTemperature.
 */
#include "color/WhitePoints.h"

#include "color/ColorMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Orvik::CMM {

namespace {

// Robertson's isotemperature lines.
constexpr sIsoTemperature kRobertson[31] = {
    {0, 0.18006, 0.26352, -0.24341},    {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},   {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},   {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},   {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471},  {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},   {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},   {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},   {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},   {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},   {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

sCIEXYZ times(const sMatrix3& m, const sCIEXYZ& v)
{
    return applyMatrix(m, v);
}

} // namespace

// The array has 31 entries and static lifetime; the pointer carries no length.
const sIsoTemperature* robertsonLines()
{
    return kRobertson;
}

sMatrix3 bradfordMatrix()
{
    sMatrix3 m;
    const float b[9] = {0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f, 0.0367f, 0.0389f, -0.0685f, 1.0296f};
    std::memcpy(m.m, b, sizeof b);
    return m;
}

bool coneAdaptationMatrix(sMatrix3& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destinationWhite,
                          const sMatrix3* cone)
{
    const sMatrix3 m = cone ? *cone : bradfordMatrix();
    sMatrix3 inv;
    if (!InvertMatrix3(m, inv))
        return false;
    // Whites are compared as cone responses, and the source responses are divisors, so none of
    // them may be zero.
    const sCIEXYZ rs = times(m, sourceWhite), rd = times(m, destinationWhite);
    sMatrix3 d;
    d(0, 0) = rd.X / rs.X;
    d(1, 1) = rd.Y / rs.Y;
    d(2, 2) = rd.Z / rs.Z;
    // Read from right to left: into cone space, scale each response, back to XYZ. The source white
    // thus lands on the destination white.
    result = multiplyMatrix(inv, multiplyMatrix(d, m));
    return true;
}

bool adaptXYZ(sCIEXYZ& result, const sCIEXYZ& sourceWhite, const sCIEXYZ& destinationWhite, const sCIEXYZ& value)
{
    sMatrix3 a;
    if (!coneAdaptationMatrix(a, sourceWhite, destinationWhite))
        return false;
    result = times(a, value);
    return true;
}

bool adaptMatrixToD50(sMatrix3& matrix, const sCIExyY& white)
{
    // Converts xyY to XYZ, so white.y must not be zero. For x 0.3127, y 0.3291 and Y 1 this gives
    // X of about 0.950 and Z of about 1.088.
    const sCIEXYZ w{white.x / white.y * white.Y, white.Y, (1.0f - white.x - white.y) / white.y * white.Y};
    sMatrix3 a;
    if (!coneAdaptationMatrix(a, w, kD50))
        return false;
    // The adaptation multiplies from the left because it acts on the XYZ values that the matrix
    // produces.
    matrix = multiplyMatrix(a, matrix);
    return true;
}

bool primariesToXYZMatrix(sMatrix3& result, const sCIExyY& white, const sCIExyY primaries[3])
{
    sMatrix3 p;
    for (int j = 0; j < 3; ++j) {
        p(0, j) = primaries[j].x;
        p(1, j) = primaries[j].y;
        p(2, j) = 1.0f - primaries[j].x - primaries[j].y;
    }
    // Primaries on one line in the chromaticity diagram make p singular, and no matrix exists.
    sMatrix3 inv;
    if (!InvertMatrix3(p, inv))
        return false;
    const sCIEXYZ w{white.x / white.y, 1.0f, (1.0f - white.x - white.y) / white.y};
    // Solves for the amount of each primary so that RGB (1, 1, 1) gives the white at luminance 1;
    // white.Y is not used.
    const sCIEXYZ s = times(inv, w);
    const float sv[3] = {s.X, s.Y, s.Z};
    for (int j = 0; j < 3; ++j) {
        result(0, j) = sv[j] * primaries[j].x;
        result(1, j) = sv[j] * primaries[j].y;
        result(2, j) = sv[j] * (1.0f - primaries[j].x - primaries[j].y);
    }
    return true;
}

double correlatedTemperature(const sCIExyY& white)
{
    const double x = white.x, y = white.y;
    // u and v are the CIE 1960 coordinates, with numerator and denominator halved.
    const double den = -x + 6.0 * y + 1.5;
    const double u = 2.0 * x / den, v = 3.0 * y / den;
    double prev = 0.0;
    for (int i = 0; i < 31; ++i) {
        const sIsoTemperature& l = kRobertson[i];
        // Signed distance of the point from the isotemperature line through (l.u, l.v) with slope
        // l.t.
        const double d = ((v - l.v) - l.t * (u - l.u)) / std::sqrt(1.0 + l.t * l.t);
        // A sign change means the point lies between two neighbouring lines, and mired is
        // interpolated by distance. With prev 0.002 and d -0.003 between 150 and 175 mired the
        // result is 160, or 6250 K.
        if (i >= 1 && prev / d < 0.0) {
            const double mired = kRobertson[i - 1].mired + prev / (prev - d) * (l.mired - kRobertson[i - 1].mired);
            // On the zero-mired line itself the temperature is infinite: no answer.
            return mired > 0.0 ? 1e6 / mired : -1.0;
        }
        prev = d;
    }
    // No pair of lines encloses the point; callers must treat -1 as no answer.
    return -1.0;
}

int fillDaylightSeries(sNamedWhitePoint* table)
{
    int n = 0;
    // Runs from D40 to D149, so the table needs room for 110 entries.
    for (int t = 4000; t <= 14900; t += 100, ++n) {
        sCIExyY c;
        WhitePointFromTemp(t, c);
        std::snprintf(table[n].name, sizeof table[n].name, "D%d", t / 100);
        table[n].x = c.x;
        table[n].y = c.y;
        table[n].Y = c.Y;
    }
    return n;
}

QString whitePointName(const sCIExyY& white)
{
    sNamedWhitePoint table[kNamedWhitePointCount] = {
        {"D65 (daylight)", 0.3127f, 0.3291f, 1.0f},
        {"CIE illuminant A", 0.4476f, 0.4074f, 1.0f},
        {"CIE illuminant C", 0.3101f, 0.3162f, 1.0f},
    };
    // The series goes in behind the three fixed entries. The search takes the first hit, not the
    // nearest, so a white close to D65 gets the fixed name before the series entry is reached.
    fillDaylightSeries(table + 3);
    for (const sNamedWhitePoint& e : table) {
        const float dx = white.x - e.x, dy = white.y - e.y;
        // The limit is a squared distance, a radius of about 0.0022 in x and y.
        if (dx * dx + dy * dy <= 5e-6f)
            return QString::fromLatin1(e.name);
    }
    const double t = correlatedTemperature(white);
    // Rejects the -1 answer and keeps the value within the range of int for the cast below.
    if (t > 0 && t < 2e9)
        return QStringLiteral("%1K").arg(int(t + 0.5));
    return {};
}

} // namespace Orvik::CMM
