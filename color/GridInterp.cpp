#include "color/GridInterp.h"

#include "color/CmmLog.h"
#include "color/GridInterpAvx2.h"
#include "color/GridInterpInline.h"
#include "processing/simd/CpuLevel.h"

#include <cmath>
#include <utility>

namespace Orvik::CMM {

namespace {

using GridDetail::Axis;
using GridDetail::axis;
using GridDetail::Tetra;
using GridDetail::tetraEval;
using GridDetail::tetraSetup;

inline std::uint16_t blend(std::int32_t a, std::int32_t b, std::uint32_t r)
{
    return std::uint16_t(a + std::int32_t((std::int64_t(b - a) * std::int64_t(r) + 0x8000) >> 16));
}

template <int NO> void fourInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[3]);
    const Tetra sub = tetraSetup(p, in + 1);
    std::uint16_t lo[kMaxChannels], hi[kMaxChannels];
    tetraEval<NO>(sub, t + a.lo, lo, p.outputs);
    tetraEval<NO>(sub, t + a.hi, hi, p.outputs);
    const int n = NO ? NO : p.outputs;
    for (int i = 0; i < n; ++i)
        out[i] = blend(lo[i], hi[i], a.r);
}

// k inputs (5..8): two (k-1)-input evaluations blended along the first axis.
template <int K> void interpN(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[K - 1]);
    std::uint16_t lo[kMaxChannels], hi[kMaxChannels];
    if constexpr (K == 5) {
        fourInputs<0>(p, in + 1, lo, t + a.lo);
        fourInputs<0>(p, in + 1, hi, t + a.hi);
    } else {
        interpN<K - 1>(p, in + 1, lo, t + a.lo);
        interpN<K - 1>(p, in + 1, hi, t + a.hi);
    }
    for (int i = 0; i < p.outputs; ++i)
        out[i] = blend(lo[i], hi[i], a.r);
}

} // namespace

void sGridParams::init(int s, int in, int out, bool tetra)
{
    clear();
    samples = s;
    inputs = in;
    outputs = out;
    domain = s > 0 ? s - 1 : 0;
    tetrahedral = tetra;
    std::int64_t st = out;
    for (int k = 0; k < kMaxGridInputs && k < in; ++k) {
        if (st > 0x7FFFFFFF)
            break;
        stride[k] = std::int32_t(st);
        st *= s;
    }
}

void sGridParams::swap(sGridParams& o) noexcept
{
    std::swap(*this, o);
}

InterpFn sGridParams::selectInterpolator() const
{
    switch (inputs) {
    case 1:
        return interpOneInput;
    case 3:
        return tetrahedral ? interpTetrahedral : interpTrilinear;
    case 4:
        return interpFourInputs;
    case 5:
        return interpFiveInputs;
    case 6:
        return interpSixInputs;
    case 7:
        return interpSevenInputs;
    case 8:
        return interpEightInputs;
    default:
        qCCritical(cmmLog, "Unsupported restoration (%d channels)\n", int(inputs));
        return nullptr;
    }
}

int PatchLUT(const sGridParams& p, const std::uint16_t* at, int inputs)
{
    if (inputs != 1 && inputs != 3 && inputs != 4) {
        qCCritical(cmmLog) << "(internal)" << inputs << "Channels are not supported on PatchLUT\n";
        return -1;
    }
    int index = 0;
    for (int k = 0; k < inputs; ++k) {
        const float pk = float(at[k]) * float(p.domain) * (1.0f / 65535.0f);
        const int xk = int(pk);
        if (float(xk) != pk)
            return -1;
        index += xk * p.stride[inputs - 1 - k];
    }
    return index;
}

void interpOneInput(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis a = axis(in[0], p.domain, p.stride[0]);
    for (int i = 0; i < p.outputs; ++i)
        out[i] = blend(t[a.lo + i], t[a.hi + i], a.r);
}

void interpTrilinear(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Axis x = axis(in[0], p.domain, p.stride[2]);
    const Axis y = axis(in[1], p.domain, p.stride[1]);
    const Axis z = axis(in[2], p.domain, p.stride[0]);
    for (int i = 0; i < p.outputs; ++i) {
        auto c = [&](std::int32_t xo, std::int32_t yo, std::int32_t zo) { return t[xo + yo + zo + i]; };
        const std::uint16_t d00 = blend(c(x.lo, y.lo, z.lo), c(x.hi, y.lo, z.lo), x.r);
        const std::uint16_t d10 = blend(c(x.lo, y.hi, z.lo), c(x.hi, y.hi, z.lo), x.r);
        const std::uint16_t d01 = blend(c(x.lo, y.lo, z.hi), c(x.hi, y.lo, z.hi), x.r);
        const std::uint16_t d11 = blend(c(x.lo, y.hi, z.hi), c(x.hi, y.hi, z.hi), x.r);
        const std::uint16_t e0 = blend(d00, d10, y.r);
        const std::uint16_t e1 = blend(d01, d11, y.r);
        out[i] = blend(e0, e1, z.r);
    }
}

void interpTetrahedral(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    const Tetra tetra = tetraSetup(p, in);
    if (p.outputs == 3)
        tetraEval<3>(tetra, t, out, 3);
    else
        tetraEval<0>(tetra, t, out, p.outputs);
}

namespace {

template <int NO>
void tetrahedralRun(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t, int n)
{
    const int outputs = NO ? NO : p.outputs;
    for (int i = 0; i < n; ++i, in += 3, out += outputs)
        tetraEval<NO>(tetraSetup(p, in), t, out, outputs);
}

} // namespace

void interpTetrahedralRun(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t,
                          int n)
{
    if (n <= 0)
        return;
    if (DataStorage::Simd::avx2Available()) {
        const int done = GridDetail::tetrahedralRunAvx2(p, in, out, t, n);
        in += 3 * done;
        out += p.outputs * done;
        n -= done;
    }
    if (p.outputs == 3)
        tetrahedralRun<3>(p, in, out, t, n);
    else if (p.outputs == 4)
        tetrahedralRun<4>(p, in, out, t, n);
    else
        tetrahedralRun<0>(p, in, out, t, n);
}

void interpFourInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    if (p.outputs == 3)
        fourInputs<3>(p, in, out, t);
    else if (p.outputs == 4)
        fourInputs<4>(p, in, out, t);
    else
        fourInputs<0>(p, in, out, t);
}
void interpFiveInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<5>(p, in, out, t);
}
void interpSixInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<6>(p, in, out, t);
}
void interpSevenInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<7>(p, in, out, t);
}
void interpEightInputs(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t)
{
    interpN<8>(p, in, out, t);
}

using GridDetail::curveBlend;

std::uint16_t interpCurve16(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table)
{
    return std::uint16_t(curveBlend(c, value, table));
}

std::int32_t interpCurveWide(const sCurveParams& c, std::uint16_t value, const std::uint16_t* table)
{
    return curveBlend(c, value, table);
}

std::uint16_t reverseInterpCurve16(const sCurveParams& c, std::uint16_t v, const std::uint16_t* t)
{
    const std::int32_t domain = c.domain;
    if (domain < 1)
        return 0;
    std::int32_t zeros = 0;
    while (zeros < domain && t[zeros] == 0)
        ++zeros;
    std::int32_t poles = 0;
    while (poles < domain && t[domain - poles] == 0xFFFF)
        ++poles;
    if (zeros == 0 && v == 0)
        return 0;
    std::int32_t lo = 1, hi = 0x10000, m = 1;
    bool search = true;
    if (zeros > 1 || poles > 1) {
        if (v == 0)
            return 0;
        if (zeros > 1)
            lo = std::int32_t((std::int64_t(zeros) * 0xFFFF - 0xFFFF) / domain - 1);
        if (poles > 1)
            hi = std::int32_t(std::int64_t(domain - poles) * 0xFFFF / domain + 1);
        if (hi <= lo) {
            m = 1;
            search = false;
        }
    }
    if (search) {
        m = lo;
        while (hi > lo) {
            m = (lo + hi) / 2;
            const std::uint16_t at = std::uint16_t(m - 1 < 0 ? 0 : m - 1);
            const std::uint16_t y = interpCurve16(c, at, t);
            if (y == v)
                return at;
            if (y > v)
                hi = m - 1;
            else
                lo = m + 1;
        }
    }
    if (m < 1)
        m = 1;
    if (m > 0xFFFF)
        m = 0xFFFF;
    const float tt = float(m - 1) * (1.0f / 65535.0f) * float(domain);
    const std::int32_t c0 = std::int32_t(std::floor(tt)), c1 = std::int32_t(std::ceil(tt));
    if (c0 == c1)
        return std::uint16_t(m);
    const float x0 = float(c0) * 65535.0f / float(domain);
    const float x1 = float(c1) * 65535.0f / float(domain);
    const float a = (float(t[c1]) - float(t[c0])) / (x1 - x0);
    if (std::fabs(a) < 0.01f)
        return std::uint16_t(m);
    const float x = (float(v) - (float(t[c0]) - a * x0)) / a;
    if (!(x > 0.0f))
        return 0;
    if (x >= 65535.0f)
        return 0xFFFF;
    return std::uint16_t(x + 0.5f);
}

void mulMatrixFixed(const sMatrix3Fixed& m, const std::int32_t in[3], std::int32_t out[3])
{
    for (int r = 0; r < 3; ++r) {
        const std::int64_t s = std::int64_t(m.m[r * 3]) * in[0] + std::int64_t(m.m[r * 3 + 1]) * in[1] +
                               std::int64_t(m.m[r * 3 + 2]) * in[2];
        // Inputs are at most 17 bits wide: the sum cannot overflow.
        out[r] = std::int32_t(std::uint32_t(std::uint64_t((s + 0x8000) >> 16)));
    }
}

} // namespace Orvik::CMM
