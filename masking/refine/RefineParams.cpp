#include "masking/refine/RefineParams.h"

namespace Orvik::ns_RefineEdge {

bool calcParams::equals(const calcParams& a, const calcParams& b)
{
    if (a.radiusActive() != b.radiusActive())
        return false;
    if (a.radiusActive() && (a.strokeVersion != b.strokeVersion || a.thresDrop != b.thresDrop ||
                             a.transDrop != b.transDrop || a.edgeRadius != b.edgeRadius))
        return false;
    if (a.smooth != b.smooth || a.feather != b.feather || a.contrast != b.contrast || a.shift != b.shift ||
        a.maskMode != b.maskMode)
        return false;
    // Colours are only rewritten when the mask is refined.
    if (a.maskMode == 1 && (a.decontamination != b.decontamination || a.desaturate != b.desaturate))
        return false;
    return true;
}

bool calcParams::isIdentity(const calcParams& p)
{
    if (p.noStrokes == 0 || p.edgeRadius != 0 || p.smooth != 0 || p.feather != 0 || p.contrast != 0 || p.shift != 0)
        return false;
    return p.maskMode == 0 || (p.decontamination == 0 && p.desaturate == 0);
}

} // namespace Orvik::ns_RefineEdge
