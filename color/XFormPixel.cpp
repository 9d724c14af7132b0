#include "color/XFormPixel.h"

#include "color/GridInterpInline.h"

namespace Orvik::CMM {

namespace {

// The same bytes as the grid's evaluator and interpTetrahedral, without
// their two indirect calls per pixel; NO outputs fixed at compile time
// (0: taken from the grid).
template <int NO, bool Curves> void evalLinkTetra(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    const cLUT& g = t.linkTable;
    std::uint16_t v[3];
    if constexpr (Curves) {
        for (int i = 0; i < 3; ++i) {
            const cToneCurve& c = g.inputCurves.curves[i];
            v[i] = std::uint16_t(GridDetail::curveBlend(c.curveParams(), in[i], c.table.data()));
        }
    } else {
        v[0] = in[0];
        v[1] = in[1];
        v[2] = in[2];
    }
    const GridDetail::Tetra tetra = GridDetail::tetraSetup(g.gridParams, v);
    GridDetail::tetraEval<NO>(tetra, g.table.data(), out, g.gridParams.outputs);
}

template <bool Curves> PixelFn byOutputs(int outputs)
{
    switch (outputs) {
    case 1:
        return evalLinkTetra<1, Curves>;
    case 3:
        return evalLinkTetra<3, Curves>;
    case 4:
        return evalLinkTetra<4, Curves>;
    default:
        return evalLinkTetra<0, Curves>;
    }
}

} // namespace

PixelFn fastLinkPixelFn(const cLUT& link)
{
    const sGridParams& p = link.gridParams;
    if (!link.eval || link.interpolate != &interpTetrahedral || p.inputs != 3 || link.inputChannels != 3 ||
        link.outputChannels != p.outputs || p.outputs < 1 || p.outputs > kMaxChannels)
        return nullptr;
    if (link.flags == cLUT::HasGrid && link.eval == &cLUT::EvalGrid)
        return byOutputs<false>(p.outputs);
    if (link.flags == (cLUT::HasInputCurves | cLUT::HasGrid))
        return byOutputs<true>(p.outputs);
    return nullptr;
}

} // namespace Orvik::CMM
