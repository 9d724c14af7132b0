#pragma once
// The edge-refinement parameter record shared by the dialog and the
// calculation thread, and the two tests that decide whether a pass is needed.

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::ns_RefineEdge {

struct calcParams {
    std::uint8_t noStrokes = 1; // neither mark channel holds anything
    std::int32_t strokeVersion = 0;
    std::int32_t thresDrop = 0;  // "ThresDrop"
    std::int32_t transDrop = 50; // "TransDrop"
    std::int32_t edgeRadius = 0; // "EdgeRadius"
    std::int32_t smooth = 0;     // "Smooth"
    std::int32_t feather = 0;    // "Feather", tenths of a pixel
    std::int32_t contrast = 0;   // "Contrast"
    std::int32_t shift = 0;      // "Shift"
    std::uint8_t maskMode = 0;   // 1: the layer mask, 0: the selection
    std::int32_t decontamination = 0;
    std::int32_t desaturate = 0; // "Desaturate"

    // The band stages run when there are marks or a radius.
    bool radiusActive() const { return noStrokes == 0 || edgeRadius != 0; }
    // True when both records ask for the same result.
    static bool equals(const calcParams& a, const calcParams& b);
    // True when the record changes nothing.
    static bool isIdentity(const calcParams& p);
};

// The colour-difference work runs on a Lab copy reduced by this factor:
// max(1, floor(diagonal) div 1300), so diagonals up to 2599 stay full size.
int reductionFactor(ISize source);
// ceil(w / f) x ceil(h / f).
ISize reducedSize(ISize source, int factor);

inline bool sameResult(const calcParams& a, const calcParams& b) { return calcParams::equals(a, b); }

} // namespace Orvik::ns_RefineEdge
