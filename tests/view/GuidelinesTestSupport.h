#pragma once
// Reading the guidelines' decorations in tests: the points of a lines shape.

#include "view/DecoShape.h"
#include "view/Decoration.h"

#include <vector>

namespace Orvik::Test {

inline std::vector<DPoint> linePoints(GPU::Decoration* d, int id)
{
    auto* shape = d ? static_cast<GPU::cShapePoints*>(d->FindShape(GPU::cDecoShape::kLines, id)) : nullptr;
    return shape ? shape->points() : std::vector<DPoint>{};
}

inline float shapeOpacity(GPU::Decoration* d, int id)
{
    GPU::cDecoShape* shape = d ? d->FindShape(GPU::cDecoShape::kLines, id) : nullptr;
    return shape ? shape->opacity() : -1.0f;
}

} // namespace Orvik::Test
