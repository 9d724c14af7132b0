/*
 * Compares parameter records by the results they lead to, and works out how far the Lab copy
 * shrinks for a given image size.
 */
#include "masking/refine/RefineParams.h"

#include <algorithm>
#include <cmath>

namespace Orvik::ns_RefineEdge {

bool calcParams::equals(const calcParams& a, const calcParams& b)
{
    if (a.radiusActive() != b.radiusActive())
        return false;
    // With no marks and a zero radius in both records the band stages do not run, so differences
    // in these fields are ignored.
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

int reductionFactor(ISize source)
{
    const double w = std::max(0, source.width);
    const double h = std::max(0, source.height);
    const long long diagonal = static_cast<long long>(std::floor(std::sqrt(w * w + h * h)));
    // 6000 x 4000 has a diagonal of 7211, which gives 5; an empty size gives 1.
    return int(std::max<long long>(1, diagonal / 1300));
}

ISize reducedSize(ISize source, int factor)
{
    // A factor below 1 counts as 1.
    const int f = std::max(1, factor);
    return {(source.width + f - 1) / f, (source.height + f - 1) / f};
}

} // namespace Orvik::ns_RefineEdge
