/*
 * Fills a placement record and derives its matrix; parameters changed directly take effect only
 * after RebuildMatrix runs.
 */
#include "document/TransformRecord.h"

#include <cmath>

namespace Orvik::Document::XFormUtils {

void TransformRecord::Reset()
{
    *this = TransformRecord();
}

void TransformRecord::Set(const DPoint& pos, const DPoint& sz)
{
    Reset();
    position = pos;
    size = sz;
    centre = {sz.x / 2, sz.y / 2};
    // A 100 by 50 rectangle at (10, 20) gets the centre (50, 25) and the translation (60, 45).
    translation = {pos.x + centre.x, pos.y + centre.y};
    RebuildMatrix();
}

void TransformRecord::Set(const IPoint& pos, const DPoint& sz)
{
    Set(DPoint{double(pos.x), double(pos.y)}, sz);
}

void TransformRecord::RebuildMatrix()
{
    using Detail::Matrix3x3;
    const double a = double(rotation) * 0.017453292519943295;
    const double c = std::cos(a), s = std::sin(a);
    const Matrix3x3 rotate(c, s, 0, -s, c, 0, 0, 0, 1);
    const Matrix3x3 shear(1, shearY, 0, shearX, 1, 0, 0, 0, 1);
    const Matrix3x3 persp(1, 0, perspX, 0, 1, perspY, 0, 0, 1);
    // With row vectors the leftmost factor acts first, so scale, shear and rotation work about the
    // centre before it moves to the translation.
    matrix = Matrix3x3::translation(-centre.x, -centre.y) * Matrix3x3::scaling(scaleX, scaleY) * shear * rotate *
             persp * Matrix3x3::translation(translation.x, translation.y);
    matrix2 = matrix;
}

} // namespace Orvik::Document::XFormUtils
