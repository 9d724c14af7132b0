// The evaluation routines of cLUT and their choice. Channel counts fixed at
// compile time for the common shapes (NI/NO of 0: taken from the LUT).

#include "color/CLut.h"

#include <algorithm>
#include <type_traits>

namespace Orvik::CMM {

namespace {

// Stretches 0..65535 to 0..65536 so that full scale is exactly 1.0 in s15.16: 65535 becomes 65536,
// 32768 becomes 32769 and 32767 stays as it is.
inline std::int32_t toFixedDomain(std::int32_t v)
{
    return v + (v + 32767) / 65535;
}

// In 64 bits: matrices and offsets from files may be anything.
inline std::uint16_t fromFixedDomain(std::int64_t r)
{
    // Undoes toFixedDomain: 65536 gives 65535 and 32769 gives 32768. Results outside the range are
    // clamped, not wrapped.
    const std::int64_t v = r - ((r + 32767) >> 16);
    return std::uint16_t(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

inline void applyCurves(const sCurveSet& set, std::uint16_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = set.curves[i].eval(v[i]);
}

// Works in place on the first three channels, so v needs room for three; a fourth channel passes
// through unchanged. The offset is added after the product, on the scale where 65536 is 1.0.
inline void applyMatrix(const sMatrix3Fixed& m, const std::int32_t* offset, std::uint16_t* v)
{
    const std::int32_t in[3] = {toFixedDomain(v[0]), toFixedDomain(v[1]), toFixedDomain(v[2])};
    std::int32_t out[3];
    mulMatrixFixed(m, in, out);
    for (int i = 0; i < 3; ++i)
        v[i] = fromFixedDomain(offset ? std::int64_t(out[i]) + offset[i] : std::int64_t(out[i]));
}

// Surplus inputs are dropped and surplus outputs are set to 0: one input v with three outputs
// gives (v, 0, 0).
template <int NI, int NO> void evalCopyT(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    const int ni = NI ? NI : lut.inputChannels;
    const int no = NO ? NO : lut.outputChannels;
    const int n = std::min(ni, no);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    for (int i = n; i < no; ++i)
        out[i] = 0;
}

// NO is not used in the body; it gives the template the same form as the others, so that bySize
// can pick it.
template <int NI, int NO> void evalCurvesGridT(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    const int ni = NI ? NI : lut.inputChannels;
    std::uint16_t v[kMaxChannels];
    for (int i = 0; i < ni; ++i)
        v[i] = lut.inputCurves.curves[i].eval(in[i]);
    lut.interpolate(lut.gridParams, v, out, lut.table.data());
}

template <int NI, int NO> void evalFullT(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    const int ni = NI ? NI : lut.inputChannels;
    const int no = NO ? NO : lut.outputChannels;
    const std::int32_t f = lut.flags;
    // Full width and zeroed, so the three-channel steps read zeros where a LUT has fewer channels.
    std::uint16_t v[kMaxChannels] = {};
    for (int i = 0; i < ni; ++i)
        v[i] = in[i];
    if (f & cLUT::InputFromLabV2)
        for (int i = 0; i < 3; ++i)
            v[i] = std::uint16_t((std::uint32_t(std::min<std::uint16_t>(v[i], 0xFF00)) * 257u + 128u) >> 8);
    if (f & cLUT::HasMatrix) {
        if (lut.labShift) {
            // Stops at 0, as an unsigned value would otherwise wrap: 200 gives 72, 100 gives 0.
            v[1] = std::uint16_t(v[1] > 128 ? v[1] - 128 : 0);
            v[2] = std::uint16_t(v[2] > 128 ? v[2] - 128 : 0);
        }
        applyMatrix(lut.matrix, nullptr, v);
    }
    if (f & cLUT::HasInputCurves)
        applyCurves(lut.inputCurves, v, ni);
    if (f & cLUT::HasInputMatrix)
        applyMatrix(lut.inputMatrix, lut.inputOffset, v);
    if (f & cLUT::HasInputMatrixCurves)
        applyCurves(lut.inputMatrixCurves, v, ni);
    std::uint16_t o[kMaxChannels] = {};
    if (f & cLUT::HasGrid) {
        lut.interpolate(lut.gridParams, v, o, lut.table.data());
    } else {
        // Without a grid, outputs beyond the inputs enter the later stages as 0.
        const int n = std::min(ni, no);
        for (int i = 0; i < n; ++i)
            o[i] = v[i];
    }
    // On the output side the matrix curves run before the matrix; on the input side they follow
    // it. Changing the order changes the colours.
    if (f & cLUT::HasOutputMatrixCurves)
        applyCurves(lut.outputMatrixCurves, o, no);
    if (f & cLUT::HasOutputMatrix)
        applyMatrix(lut.outputMatrix, lut.outputOffset, o);
    if (f & cLUT::HasOutputCurves)
        applyCurves(lut.outputCurves, o, no);
    if (f & cLUT::OutputToLabV2)
        for (int i = 0; i < 3; ++i)
            o[i] = std::uint16_t((std::uint64_t(o[i]) * 0xFF00FF0100ull + 0x7F807F8080ull) >> 40);
    for (int i = 0; i < no; ++i)
        out[i] = o[i];
}

// Turns run-time channel counts into template arguments. Counts without a case of their own become
// 0, read from the LUT at each call: 2 inputs and 3 outputs pick Pick<0, 3>.
template <template <int, int> class Pick> LutEvalFn bySize(int ni, int no)
{
    auto forOut = [&](auto niTag) -> LutEvalFn {
        constexpr int NI = decltype(niTag)::value;
        switch (no) {
        case 1:
            return Pick<NI, 1>::fn;
        case 3:
            return Pick<NI, 3>::fn;
        case 4:
            return Pick<NI, 4>::fn;
        default:
            return Pick<NI, 0>::fn;
        }
    };
    switch (ni) {
    case 1:
        return forOut(std::integral_constant<int, 1>());
    case 3:
        return forOut(std::integral_constant<int, 3>());
    case 4:
        return forOut(std::integral_constant<int, 4>());
    default:
        return forOut(std::integral_constant<int, 0>());
    }
}

template <int NI, int NO> struct PickCopy {
    static constexpr LutEvalFn fn = evalCopyT<NI, NO>;
};
template <int NI, int NO> struct PickCurvesGrid {
    static constexpr LutEvalFn fn = evalCurvesGridT<NI, NO>;
};
// The full chain is specialised for 3 and 4 channels only.
template <int NI, int NO> struct PickFull {
    // Both counts must be 3 or 4, or both fall back to 0: 3 inputs and 1 output use evalFullT<0,
    // 0>.
    static constexpr LutEvalFn fn = evalFullT<(NI == 3 || NI == 4) && (NO == 3 || NO == 4) ? NI : 0,
                                              (NI == 3 || NI == 4) && (NO == 3 || NO == 4) ? NO : 0>;
};

} // namespace

void cLUT::EvalCopy(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    evalCopyT<0, 0>(lut, in, out);
}

void cLUT::EvalGrid(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    lut.interpolate(lut.gridParams, in, out, lut.table.data());
}

void cLUT::EvalCurvesGrid(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    evalCurvesGridT<0, 0>(lut, in, out);
}

void cLUT::EvalFull(const cLUT& lut, const std::uint16_t* in, std::uint16_t* out)
{
    evalFullT<0, 0>(lut, in, out);
}

LutEvalFn selectLutEvaluator(const cLUT& lut)
{
    const std::int32_t f = lut.flags;
    const int ni = lut.inputChannels, no = lut.outputChannels;
    // The routines use working arrays of kMaxChannels entries, so larger counts get no evaluator
    // and isValid reports false.
    if (ni < 0 || ni > kMaxChannels || no < 0 || no > kMaxChannels)
        return nullptr;
    // A grid stage without its interpolator is never called.
    if ((f & cLUT::HasGrid) && !lut.interpolate)
        return nullptr;
    const std::int32_t stages = f & ~(cLUT::InputFromLabV2 | cLUT::OutputToLabV2);
    if (stages == 0)
        return bySize<PickCopy>(ni, no);
    // Compares all the flags, not just stages, so a grid with a Lab V2 flag goes to the full
    // chain, where that conversion is done.
    if (f == cLUT::HasGrid)
        return cLUT::EvalGrid;
    if (f == (cLUT::HasInputCurves | cLUT::HasGrid))
        return bySize<PickCurvesGrid>(ni, no);
    return bySize<PickFull>(ni, no);
}

} // namespace Orvik::CMM
