/*
 * Builds, samples, inverts and compares 16-bit tone curve tables. BuildParametric sets type,
 * params, table and checksum together, and a later edit of the table alone makes the checksum
 * disagree. Reverse relies on this: with a forward type and a matching checksum it rebuilds from
 * the formula of the negated type, otherwise it searches the table. Curves made from samples keep
 * type 0 and so take the table path.
 */
#include "color/ToneCurve.h"

#include "color/CmmLog.h"
#include "color/ColorMath.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Orvik::CMM {

namespace {

float evalForm(int type, const float* p, float x)
{
    const float g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    switch (type) {
    case 1:
        return std::pow(x, g);
    case 2: {
        const float v = a * x + b;
        return (x >= -b / a && v > 0.0f) ? std::pow(v, g) : 0.0f;
    }
    case 3:
        return x >= -b / a ? std::pow(a * x + b, g) + c : c;
    case 4: {
        if (x < d)
            return c * x;
        const float v = a * x + b;
        return v > 0.0f ? std::pow(v, g) : 0.0f;
    }
    case 5:
        return x < d ? c * x + f : std::pow(a * x + b, g) + e;
    case -1:
        return std::pow(x, 1.0f / g);
    case -2: {
        const float v = (std::pow(x, 1.0f / g) - b) / a;
        return v > 0.0f ? v : 0.0f;
    }
    // The forward form is flat at c up to x = -b / a, so inputs below c map to that corner.
    case -3: {
        if (x < c)
            return -b / a;
        const float v = (std::pow(x - c, 1.0f / g) - b) / a;
        return v > 0.0f ? v : 0.0f;
    }
    // The break d lies on the forward input axis, so it is first carried through the power part.
    // With g 2.4, a 1/1.055, b 0.055/1.055 and d 0.04045 the inverse switches at about 0.00313.
    case -4:
        return x < std::pow(a * d + b, g) ? x / c : (std::pow(x, 1.0f / g) - b) / a;
    case -5:
        return x < std::pow(a * d + b, g) + e ? (x - f) / c : (std::pow(x - e, 1.0f / g) - b) / a;
    default:
        return 0.0f;
    }
}

// Spreads i over 0..65535 in count - 1 steps: 1 of 256 gives 257. The product needs 64 bits, since
// 65529 * 65535 exceeds a 32-bit int; count must be at least 2.
std::uint16_t roundedUnit(std::int64_t i, std::int64_t count)
{
    return saturate16(float(i * 65535) / float(count - 1));
}

} // namespace

int cToneCurve::paramCount(int type)
{
    static const int counts[6] = {0, 1, 3, 4, 5, 7};
    const int t = type < 0 ? -type : type;
    return t <= 5 ? counts[t] : 0;
}

float cToneCurve::evalParametric(float x) const
{
    return evalForm(type, params, x);
}

void cToneCurve::BuildParametric(int count, int t, const float* p)
{
    const int at = t < 0 ? -t : t;
    if (at == 0 || at > 5) {
        qCCritical(cmmLog, "Unsupported parametric curve type=%d\n", at - 1);
        throw std::invalid_argument("Unsupported parametric curve type " + std::to_string(at - 1));
    }
    int n = count < kMaxEntries ? count : kMaxEntries;
    // Two entries are the minimum that keeps the divisor n - 1 in the loop below from being zero.
    if (n < 2)
        n = 2;
    type = t;
    // Unused slots must be zero because the checksum and operator== cover the whole array.
    // Clearing comes before the copy, so p must not point into this curve's own params.
    std::memset(params, 0, sizeof params);
    for (int i = 0; i < paramCount(t); ++i)
        params[i] = p[i];
    table.assign(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const float x = float(i) / float(n - 1);
        table[std::size_t(i)] = saturate16(double(evalForm(t, params, x) * 65535.0f));
    }
    // Taken last, as it covers type, params and the finished table.
    checksum = Checksum();
}

namespace {

// Eight steps of the division with zero data bits, from the top byte t:
// the carries depend on the register's top byte only, so a byte step is
// (reg << 8 | byte) ^ table[reg >> 24].
struct CrcTable {
    std::uint32_t v[256];
    CrcTable()
    {
        for (std::uint32_t t = 0; t < 256; ++t) {
            std::uint32_t reg = t << 24;
            for (int bit = 0; bit < 8; ++bit) {
                const bool carry = reg & 0x80000000u;
                reg <<= 1;
                if (carry)
                    reg ^= 0x04C11DB7u;
            }
            v[t] = reg;
        }
    }
};

} // namespace

std::uint32_t CurveCRC(std::uint32_t reg, const void* bytes, std::size_t length)
{
    static const CrcTable table;
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    // Each byte enters at the low end of the register, so from reg 0 the byte 1 gives 1. Passing
    // the returned value into the next call continues the same division, which Checksum uses to
    // chain its fields.
    for (std::size_t i = 0; i < length; ++i)
        reg = ((reg << 8) | b[i]) ^ table.v[reg >> 24];
    return reg;
}

namespace {

// The checksum feeds the machine's little-endian memory order.
template <class T> std::uint32_t feedLE(std::uint32_t reg, T v)
{
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(b[i], b[sizeof(T) - 1 - i]);
#endif
    return CurveCRC(reg, b, sizeof(T));
}

} // namespace

std::uint32_t cToneCurve::Checksum() const
{
    std::uint32_t reg = 0xFFFFFFFFu;
    reg = feedLE(reg, type);
    for (float p : params)
        reg = feedLE(reg, p);
    reg = feedLE(reg, std::int32_t(table.size()));
    for (std::uint16_t v : table)
        reg = feedLE(reg, v);
    return ~reg;
}

cToneCurve cToneCurve::FromSamples(const std::vector<float>& samples, float fullScale)
{
    cToneCurve c;
    c.table.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        // Written as a negated test so that NaN also becomes 0.
        if (!(s > 0.0f))
            c.table[i] = 0;
        else if (s >= fullScale)
            c.table[i] = 65535;
        else
            c.table[i] = saturate16(double(s * 65535.0f / fullScale));
    }
    return c;
}

std::vector<float> cToneCurve::ToSamples(int count) const
{
    std::vector<float> out(std::size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const std::uint16_t v = count > 1 ? roundedUnit(i, count) : 0;
        out[std::size_t(i)] = float(eval(v));
    }
    return out;
}

// A real resize drops the parametric form, since FromSamples returns type 0; an equal count leaves
// the curve as it is.
void cToneCurve::Resample(int count)
{
    if (count == int(table.size()) || count < 2)
        return;
    *this = FromSamples(ToSamples(count), 65535.0f);
}

cToneCurve cToneCurve::Reverse(int count) const
{
    if (count <= 0)
        count = int(table.size());
    cToneCurve r;
    // A curve that is already an inverse has a negative type and goes through the table search.
    if (type >= 1 && type <= 5 && checksumValid()) {
        r.BuildParametric(count, -type, params);
        return r;
    }
    if (count < 2)
        count = 2;
    r.table.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        r.table[std::size_t(i)] = evalReverse(roundedUnit(i, count));
    return r;
}

bool cToneCurve::IsMonotonic() const
{
    // Equal neighbours pass, as do tables with fewer than two entries.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i] < table[i - 1])
            return false;
    return true;
}

bool cToneCurve::HasFullRange() const
{
    return !table.empty() && table.front() == 0 && table.back() == 65535;
}

void cToneCurve::LimitSlope()
{
    const int n = int(table.size());
    // The first 2% of the entries become a straight line from 0 towards entry k: 256 entries give
    // k = 5, so entries 0 to 4 are rewritten. Tables under 50 entries give k = 0 and stay
    // untouched.
    const int k = (2 * n) / 100;
    if (k < 1)
        return;
    const float step = float(table[std::size_t(k)]) / float(k);
    for (int i = 0; i < k; ++i)
        table[std::size_t(i)] = saturate16(double(float(i) * step));
}

bool operator==(const cToneCurve& a, const cToneCurve& b)
{
    return a.checksum == b.checksum && a.type == b.type && std::memcmp(a.params, b.params, sizeof a.params) == 0 &&
           a.table == b.table;
}

cToneCurve JoinCurves(const cToneCurve& x, const cToneCurve& y)
{
    cToneCurve r;
    r.table.resize(256);
    // Multiplying by 257 widens 8 bits to the full 16-bit range: 255 becomes 65535.
    for (int i = 0; i < 256; ++i)
        r.table[std::size_t(i)] = y.evalReverse(x.eval(std::uint16_t(i * 257)));
    return r;
}

void BuildLabPrelinearization(cToneCurve curves[3])
{
    curves[0] = cToneCurve();
    curves[0].table.resize(257);
    for (int i = 0; i < 256; ++i)
        curves[0].table[std::size_t(i)] = std::uint16_t(i * 257);
    // 256 * 257 is 65792 and would wrap to 256 in 16 bits, so the last entry repeats the full
    // value of entry 255.
    curves[0].table[256] = 65535;
    const float g = 1.0f;
    curves[1].BuildParametric(257, 1, &g);
    curves[2].BuildParametric(257, 1, &g);
}

void BuildNeutralXYZCurves(const cToneCurve& lCurve, cToneCurve curves[3])
{
    // The outputs are cleared before lCurve is read, so lCurve must not be one of them.
    for (int c = 0; c < 3; ++c) {
        curves[c] = cToneCurve();
        curves[c].table.resize(4096);
    }
    for (int i = 0; i < 4096; ++i) {
        const std::uint16_t v = lCurve.eval(roundedUnit(i, 4096));
        // The curve value is read as L* from 0 to 100 with a* and b* zero. Dividing X and Z by the
        // D50 white below puts all three tables on the same full scale; L* 50 gives Y of about
        // 0.184, stored near 12071.
        const sCIEXYZ xyz = labToXyz({float(v) * 100.0f / 65535.0f, 0.0f, 0.0f});
        curves[0].table[std::size_t(i)] = saturate16(double(xyz.X * 65535.0f / 0.9642f));
        curves[1].table[std::size_t(i)] = saturate16(double(xyz.Y * 65535.0f));
        curves[2].table[std::size_t(i)] = saturate16(double(xyz.Z * 65535.0f / 0.8249f));
    }
}

} // namespace Orvik::CMM
