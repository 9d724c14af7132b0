/*
 * Builds and evaluates shapers: transforms of three 16-bit channels made of tone curves around a
 * 3x3 fixed-point matrix. The profile functions at the end read colorants and curves and hand them
 * to build() or buildSmelted(), which drop a near-identity matrix and near-linear curves, record
 * the rest in flags and pick the evaluator compiled for those flags. An input shaper goes from
 * device values to XYZ, an output shaper back, and a smelted one from device to device through a
 * single matrix. Unusable input yields a default-constructed sShaperMatrix.
 */
#include "color/ShaperMatrix.h"

#include "color/ColorMath.h"
#include "color/GridInterp.h"
#include "color/Profile.h"
#include "color/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Orvik::CMM {

namespace {

constexpr std::uint32_t kSigGray = makeSignature("GRAY");
constexpr std::uint32_t kSigLab = makeSignature("Lab ");

// Stretches 0..0xFFFF to 0..0x10000, so that full scale is exactly 1.0 in 16.16. The upper half
// moves up by one: 0x7FFF stays, 0x8000 becomes 0x8001 and 0xFFFF becomes 0x10000.
inline std::int32_t toDomain(std::int32_t x)
{
    return x + (x + 0x7FFF) / 0xFFFF;
}

inline std::int32_t fromDomain(std::int32_t v)
{
    return v - ((v + 0x7FFF) >> 16);
}

inline std::uint16_t clamp16(std::int32_t v)
{
    return v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : std::uint16_t(v);
}

// 16.16 to the 1.15 PCS encoding.
inline std::uint16_t toPcs(std::int32_t r)
{
    return r < 0 ? 0 : r < 0x20000 ? std::uint16_t(r >> 1) : 0xFFFF;
}

inline std::int32_t curveWide(const sShaperMatrix& s, bool setB, int c, std::uint16_t v)
{
    const sCurveParams p{setB ? s.curvesBCount : s.curvesACount, setB ? s.curvesBDomain : s.curvesADomain};
    return interpCurveWide(p, v, (setB ? s.curvesB : s.curvesA)[c].data());
}

inline std::uint16_t curveA16(const sShaperMatrix& s, int c, std::uint16_t v)
{
    return interpCurve16({s.curvesACount, s.curvesADomain}, v, s.curvesA[c].data());
}

// F is a compile-time constant, so each flag combination gets a routine without run-time tests for
// absent stages. Input runs curves A, matrix, PCS encoding; output runs PCS decoding, matrix,
// curves A; smelted puts curves B before the matrix and curves A after it. r is filled only when
// there is a matrix; without one, v is read instead.
template <std::uint32_t F> void evalShaper(const sShaperMatrix& s, const std::uint16_t in[3], std::uint16_t out[3])
{
    constexpr bool m = F & sShaperMatrix::HasMatrix;
    constexpr bool a = F & sShaperMatrix::HasCurvesA;
    constexpr bool b = F & sShaperMatrix::HasCurvesB;
    constexpr std::uint32_t dir = F & sShaperMatrix::Smelted;
    std::int32_t v[3], r[3];
    if constexpr (dir == sShaperMatrix::Input) {
        for (int c = 0; c < 3; ++c)
            v[c] = a ? curveWide(s, false, c, in[c]) : toDomain(in[c]);
        if constexpr (m)
            mulMatrixFixed(s.matrix, v, r);
        for (int c = 0; c < 3; ++c)
            out[c] = m ? toPcs(r[c]) : toPcs(v[c]);
    } else {
        if constexpr (dir == sShaperMatrix::Output) {
            // Doubling turns the 1.15 PCS code into 16.16: 0x8000, which is 1.0, becomes 0x10000.
            for (int c = 0; c < 3; ++c)
                v[c] = std::int32_t(in[c]) * 2;
        } else {
            for (int c = 0; c < 3; ++c)
                v[c] = b ? curveWide(s, true, c, in[c]) : toDomain(in[c]);
        }
        if constexpr (m)
            mulMatrixFixed(s.matrix, v, r);
        for (int c = 0; c < 3; ++c) {
            // The matrix can give values below zero or above full scale; without the clamp they
            // would wrap in 16 bits and pick a wrong curve entry.
            const std::uint16_t t = clamp16(fromDomain(m ? r[c] : v[c]));
            out[c] = a ? curveA16(s, c, t) : t;
        }
    }
}

// A set is dropped when every table lies within 3 of the straight line.
bool isLinear(const std::vector<std::uint16_t>& t)
{
    const int n = int(t.size());
    // Also keeps the division by n - 1 from being by zero. With 256 entries the line at j = 128 is
    // 32896, so 32893 to 32899 pass there.
    if (n < 2)
        return false;
    for (int j = 0; j < n; ++j) {
        const float line = float(j) * 65535.0f / float(n - 1);
        if (std::abs(int(t[std::size_t(j)]) - roundHalfAway(line)) > 3)
            return false;
    }
    return true;
}

// Copies a set of three curves at the first curve's length (the routines
// index all three with its domain). False when a curve has no table.
bool takeCurves(const cToneCurve curves[3], std::vector<std::uint16_t> out[3], std::int32_t& count,
                std::int32_t& domain, bool& linear)
{
    const std::size_t n = curves[0].table.size();
    if (n < 2)
        return false;
    linear = true;
    for (int c = 0; c < 3; ++c) {
        // Some of out may be filled by now; the builders discard the whole shaper on false.
        if (curves[c].table.size() < 2)
            return false;
        cToneCurve copy = curves[c];
        if (copy.table.size() != n)
            copy.Resample(int(n));
        out[c] = std::move(copy.table);
        // One bent curve keeps all three, since the flags describe sets and not single channels.
        if (linear && !isLinear(out[c]))
            linear = false;
    }
    count = std::int32_t(n);
    // The domain is the last index: 255 for 256 entries.
    domain = count - 1;
    return true;
}

// A NaN or infinity has no fixed-point value and fails the build. A matrix within 1e-5 of the
// identity succeeds but leaves HasMatrix clear, so the evaluator skips the multiplication.
bool setMatrix(sShaperMatrix& s, const sMatrix3& m)
{
    for (float e : m.m)
        if (!std::isfinite(e))
            return false;
    if (IsIdentity(m, 1e-5f))
        return true;
    for (int r = 0; r < 3; ++r)
        ToFixed3(&m.m[r * 3], &s.matrix.m[r * 3]);
    s.flags |= sShaperMatrix::HasMatrix;
    return true;
}

// Nearly straight curves count as success: tables and counts are emptied and the flag stays clear,
// so the chosen evaluator does not read them.
bool setCurvesA(sShaperMatrix& s, const cToneCurve curves[3])
{
    bool linear = false;
    if (!takeCurves(curves, s.curvesA, s.curvesACount, s.curvesADomain, linear))
        return false;
    if (linear) {
        for (auto& t : s.curvesA)
            t.clear();
        s.curvesACount = s.curvesADomain = 0;
    } else {
        s.flags |= sShaperMatrix::HasCurvesA;
    }
    return true;
}

// The counterpart of setCurvesA() for the set in front of the matrix, which only a smelted shaper
// has.
bool setCurvesB(sShaperMatrix& s, const cToneCurve curves[3])
{
    bool linear = false;
    if (!takeCurves(curves, s.curvesB, s.curvesBCount, s.curvesBDomain, linear))
        return false;
    if (linear) {
        for (auto& t : s.curvesB)
            t.clear();
        s.curvesBCount = s.curvesBDomain = 0;
    } else {
        s.flags |= sShaperMatrix::HasCurvesB;
    }
    return true;
}

// Null when the tag is absent and also when it holds another kind of value.
const cToneCurve* curveTag(const cProfile& p, const char (&sig)[5])
{
    return p.tag<cToneCurve>(makeSignature(sig));
}

// A sampled curve's inverse is sampled at no fewer than 4096 points:
// sampled at the table's own few points (a 'curv' of 7 or 256 entries), the
// inverse's nodes miss the table's kinks and its steep start by several
// codes. An intact parametric curve keeps its exact inverse at its count.
int reverseCount(const cToneCurve& c)
{
    // A sampled curve of 256 entries gives 4096, one of 8192 keeps 8192.
    const bool parametric = c.type >= 1 && c.type <= 5 && c.checksumValid();
    return parametric ? 0 : std::max(int(c.table.size()), 4096);
}

// Sizes are tested before and after, so an inverse with fewer than two entries fails here and does
// not reach the tables.
bool reverseAll(const cToneCurve in[3], cToneCurve out[3])
{
    for (int c = 0; c < 3; ++c) {
        if (in[c].table.size() < 2)
            return false;
        out[c] = in[c].Reverse(reverseCount(in[c]));
        if (out[c].table.size() < 2)
            return false;
    }
    return true;
}

} // namespace

// Flags, tables and evaluator have to move together, because the evaluator is compiled for one
// flag set and reads the tables by it. A new field needs its own line here.
void sShaperMatrix::swap(sShaperMatrix& o) noexcept
{
    std::swap(flags, o.flags);
    std::swap(matrix, o.matrix);
    std::swap(curvesACount, o.curvesACount);
    std::swap(curvesADomain, o.curvesADomain);
    std::swap(curvesBCount, o.curvesBCount);
    std::swap(curvesBDomain, o.curvesBDomain);
    for (int c = 0; c < 3; ++c) {
        curvesA[c].swap(o.curvesA[c]);
        curvesB[c].swap(o.curvesB[c]);
    }
    std::swap(evaluate, o.evaluate);
}

// The low three bits tell which of matrix, curves A and curves B are present, the next two the
// direction. Curves B go with the smelted direction alone, so 0xC to 0xF and 0x14 to 0x17 have no
// case and throw, as does a value without a direction.
sShaperMatrix::EvalFn sShaperMatrix::select(std::uint32_t f)
{
    switch (f) {
    case 0x8: return evalShaper<0x8>;
    case 0x9: return evalShaper<0x9>;
    case 0xA: return evalShaper<0xA>;
    case 0xB: return evalShaper<0xB>;
    case 0x10: return evalShaper<0x10>;
    case 0x11: return evalShaper<0x11>;
    case 0x12: return evalShaper<0x12>;
    case 0x13: return evalShaper<0x13>;
    case 0x18: return evalShaper<0x18>;
    case 0x19: return evalShaper<0x19>;
    case 0x1A: return evalShaper<0x1A>;
    case 0x1B: return evalShaper<0x1B>;
    case 0x1C: return evalShaper<0x1C>;
    case 0x1D: return evalShaper<0x1D>;
    case 0x1E: return evalShaper<0x1E>;
    case 0x1F: return evalShaper<0x1F>;
    default: break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Unexpected flag combination: %x\n", unsigned(f));
    throw std::logic_error(text);
}

sShaperMatrix sShaperMatrix::build(const sMatrix3& matrix, const cToneCurve curves[3], std::uint32_t direction)
{
    // Smelted is refused too, as it needs a second set of curves; buildSmelted() takes both.
    if (direction != Input && direction != Output)
        throw std::invalid_argument("sShaperMatrix::build: direction must be input or output");
    sShaperMatrix s;
    s.flags = direction;
    if (!setMatrix(s, matrix) || !setCurvesA(s, curves))
        return sShaperMatrix();
    // Selected last, because setMatrix() and setCurvesA() add their bits to flags.
    s.evaluate = select(s.flags);
    return s;
}

// The output curves become set A, applied after the matrix, and the input curves set B, applied
// before it. The output curves must come already reversed, for the evaluator only looks values up.
sShaperMatrix sShaperMatrix::buildSmelted(const sMatrix3& matrix, const cToneCurve inputCurves[3],
                                          const cToneCurve outputCurves[3])
{
    sShaperMatrix s;
    s.flags = Smelted;
    if (!setMatrix(s, matrix) || !setCurvesA(s, outputCurves) || !setCurvesB(s, inputCurves))
        return sShaperMatrix();
    s.evaluate = select(s.flags);
    return s;
}

// Each colorant fills a column, so the matrix times linear RGB sums the three colorants into XYZ.
// m is written only when all three tags are there.
bool readColorants(const cProfile& p, sMatrix3& m)
{
    const sCIEXYZ* r = p.tag<sCIEXYZ>(makeSignature("rXYZ"));
    const sCIEXYZ* g = p.tag<sCIEXYZ>(makeSignature("gXYZ"));
    const sCIEXYZ* b = p.tag<sCIEXYZ>(makeSignature("bXYZ"));
    if (!r || !g || !b)
        return false;
    const sCIEXYZ* cols[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        m(0, c) = cols[c]->X;
        m(1, c) = cols[c]->Y;
        m(2, c) = cols[c]->Z;
    }
    return true;
}

// Equal lengths are kept: three curves of 256 stay at 256. Lengths 7, 256 and 256 all become 4096,
// and 1024, 1024 and 8192 all become 8192.
bool readRgbCurves(const cProfile& p, cToneCurve curves[3])
{
    const cToneCurve* t[3] = {curveTag(p, "rTRC"), curveTag(p, "gTRC"), curveTag(p, "bTRC")};
    std::size_t n = 0;
    for (const cToneCurve* c : t) {
        if (!c || c->table.size() < 2)
            return false;
        n = std::max(n, c->table.size());
    }
    // Tables of unlike lengths share one length: no fewer than 4096 entries,
    // for a short table's kinks fall between the nodes of another short
    // length (7 entries resampled at 16 are 3 codes off).
    const bool unlike = t[0]->table.size() != n || t[1]->table.size() != n || t[2]->table.size() != n;
    if (unlike)
        n = std::max<std::size_t>(n, 4096);
    for (int c = 0; c < 3; ++c) {
        curves[c] = *t[c];
        if (curves[c].table.size() != n)
            curves[c].Resample(int(n));
    }
    return true;
}

sShaperMatrix buildInputShaper(const cProfile& p)
{
    if (p.colorSpace == kSigGray) {
        const cToneCurve* k = curveTag(p, "kTRC");
        if (!k || k->table.size() < 2)
            return sShaperMatrix();
        cToneCurve curves[3];
        if (p.pcs == kSigLab)
            BuildNeutralXYZCurves(*k, curves);
        else
            curves[0] = curves[1] = curves[2] = *k;
        const sCIEXYZ& i = p.illuminant;
        sMatrix3 m;
        // Each column is a third of the illuminant, so three equal channels g give g times the
        // illuminant: at full scale with Y = 1, three times 1/3 is 1.
        for (int c = 0; c < 3; ++c) {
            m(0, c) = i.X / 3.0f;
            m(1, c) = i.Y / 3.0f;
            m(2, c) = i.Z / 3.0f;
        }
        return sShaperMatrix::build(m, curves, sShaperMatrix::Input);
    }
    sMatrix3 m;
    cToneCurve curves[3];
    if (!readColorants(p, m) || !readRgbCurves(p, curves))
        return sShaperMatrix();
    return sShaperMatrix::build(m, curves, sShaperMatrix::Input);
}

sShaperMatrix buildOutputShaper(const cProfile& p)
{
    if (p.colorSpace == kSigGray) {
        const cToneCurve* k = curveTag(p, "kTRC");
        // Written as a negation so that a NaN fails as well as zero and negative values; Y is a
        // divisor below.
        if (!k || k->table.size() < 2 || !(p.illuminant.Y > 0.0f))
            return sShaperMatrix();
        cToneCurve forward[3], curves[3];
        if (p.pcs == kSigLab)
            BuildNeutralXYZCurves(*k, forward);
        else
            forward[0] = forward[1] = forward[2] = *k;
        // The profile's curve leads from device to linear values, and this direction needs the way
        // back.
        if (!reverseAll(forward, curves))
            return sShaperMatrix();
        sMatrix3 m;
        // Each row takes Y alone, scaled so that the illuminant's Y gives 1.0; the three outputs
        // then carry the same gray.
        for (int r = 0; r < 3; ++r) {
            m(r, 0) = 0.0f;
            m(r, 1) = 1.0f / p.illuminant.Y;
            m(r, 2) = 0.0f;
        }
        return sShaperMatrix::build(m, curves, sShaperMatrix::Output);
    }
    sMatrix3 colorants, inverse;
    cToneCurve forward[3], curves[3];
    // The order counts: evaluation stops at the first failure, so the inverse and the reversed
    // curves are computed only from data that was read.
    if (!readColorants(p, colorants) || !readRgbCurves(p, forward) || !InvertMatrix3(colorants, inverse) ||
        !reverseAll(forward, curves))
        return sShaperMatrix();
    return sShaperMatrix::build(inverse, curves, sShaperMatrix::Output);
}

// One product takes input RGB to XYZ and on to output RGB, without rounding to a PCS code in
// between. The input matrix stands on the right because it applies first. Equal colorants give
// nearly the identity, which setMatrix() can drop. There is no gray branch, so both profiles need
// RGB colorants and curves.
sShaperMatrix buildSmeltedShaper(const cProfile& in, const cProfile& out)
{
    sMatrix3 inColorants, outColorants, outInverse;
    cToneCurve inCurves[3], outForward[3], outCurves[3];
    if (!readColorants(in, inColorants) || !readColorants(out, outColorants) ||
        !InvertMatrix3(outColorants, outInverse) || !readRgbCurves(in, inCurves) || !readRgbCurves(out, outForward) ||
        !reverseAll(outForward, outCurves))
        return sShaperMatrix();
    return sShaperMatrix::buildSmelted(multiplyMatrix(outInverse, inColorants), inCurves, outCurves);
}

} // namespace Orvik::CMM
