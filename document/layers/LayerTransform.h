#pragma once
// Geometry shared by the layer transforms: where a transformed rectangle
// lands in tile-aligned storage, whole-pixel moves, and the split of a 3x3
// matrix into the seven placement parameters.

#include "storage/Geometry.h"

namespace Orvik::Document::XFormUtils {

// Storage of a transformed content rectangle. box is the integer bounding
// box in document coordinates; size is box's size grown by shift, the
// amount by which the storage's left/top lies before box so that its origin
// stays on the 64-pixel grid; offset is the new layer offset (whole parts on
// the grid, the fraction of the mapped corner kept).
struct StorageGeometry {
    IRect box;
    ISize size;
    IPoint shift;
    DPoint offset;
};
StorageGeometry TransformToStorage(const DRect& content, const Orvik::Detail::Matrix3x3& matrix);

// A pure translation keeps only the floors of its terms, so a move never
// samples between pixels. Anything else is returned unchanged.
Orvik::Detail::Matrix3x3 SnapTranslation(const Orvik::Detail::Matrix3x3& matrix);

struct Decomposition {
    double tx = 0, ty = 0;
    double angle = 0; // degrees
    double scaleX = 1, scaleY = 1;
    double shearX = 0, shearY = 0;
    double perspectiveX = 0, perspectiveY = 0;
};
// Translation, rotation, scales, shears and perspective of m in the
// placement's composition order (scale, shear, perspective, rotation,
// translation). Either shear is 0. False, leaving out alone, when m22 or
// the linear part is about singular.
bool DecomposeTransform(const Orvik::Detail::Matrix3x3& m, Decomposition& out);

bool PointsClose(float ax, float ay, float bx, float by, float tolerance);

} // namespace Orvik::Document::XFormUtils
