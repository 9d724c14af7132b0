/*
 * Turns stored transform parameters into a matrix and back. SetGeometry places content: it sets
 * size and pivot, asks PivotOffset where the transformed box falls, derives the translation from
 * that and has UpdateMatrix build the matrix and its inverse. The parameters have to be in place
 * before that, since SetParams by itself leaves matrix, inverse and translation as they were.
 * ComposeEdit merges an edit into a record and, where the parameters can't simply be copied or
 * added, factors the merged matrix through Decompose.
 */
#include "document/layers/TransformRecord.h"

#include "document/layers/LayerTransform.h"
#include "storage/BufferMgr.h"

#include <cmath>

namespace Orvik::Document::XFormUtils {

namespace {

constexpr double kEps = Detail::Matrix3x3::kEpsilon;

bool nearZero(double v)
{
    return std::fabs(v) <= kEps;
}
bool nearOne(double v)
{
    return std::fabs(v - 1.0) <= kEps;
}
bool angleIsZero(float a)
{
    return std::fabs(a) <= 1e-6f;
}

// The matrix of the parameters around the pivot, without the final
// translation (each step prepends, so the last one applies first).
Detail::Matrix3x3 paramsMatrix(const sXForm& x)
{
    // Seen from the content, the order is pivot shift, scale, shear, perspective, rotation.
    // Decompose has to factor in this same order, and ComposeEdit counts on rotation coming last.
    Detail::Matrix3x3 m;
    if (!angleIsZero(x.angle))
        m.rotate(x.angle);
    // Each group of three holds what x, then y, then the constant adds to x, y and w, so
    // perspectiveX in third place adds perspectiveX * x to w.
    if (!nearZero(x.perspectiveX) || !nearZero(x.perspectiveY))
        m.multiply({1, 0, x.perspectiveX, 0, 1, x.perspectiveY, 0, 0, 1});
    if (!nearZero(x.shearX) || !nearZero(x.shearY))
        m.multiply({1, x.shearY, 0, x.shearX, 1, 0, 0, 0, 1});
    if (!nearOne(x.scaleX) || !nearOne(x.scaleY))
        m.multiply(Detail::Matrix3x3::scaling(x.scaleX, x.scaleY));
    if (x.pivot.x != 0 || x.pivot.y != 0)
        m.multiply(Detail::Matrix3x3::translation(-x.pivot.x, -x.pivot.y));
    return m;
}

} // namespace

void sXForm::SetGeometry(const IPoint& pos, const ISize& sz)
{
    SetGeometry(DPoint{double(pos.x), double(pos.y)}, DPoint{double(sz.width), double(sz.height)});
}

void sXForm::SetGeometry(const DPoint& pos, const DPoint& sz)
{
    position = pos;
    size = sz;
    pivot = {sz.x * 0.5, sz.y * 0.5};
    const DPoint off = PivotOffset();
    translation = {position.x + off.x, position.y + off.y};
    UpdateMatrix();
}

DPoint sXForm::PivotOffset() const
{
    if (size.x <= 0 || size.y <= 0)
        return {0, 0};
    if (IsIdentityParams())
        return pivot;
    // Content of 100 x 50 scaled by 2 around its pivot (50, 25) covers -100..100 by -50..50. The
    // offset is then (100, 50), which puts the box's top-left exactly on position.
    const DRect box = paramsMatrix(*this).mapRect({0, 0, size.x, size.y});
    return {-box.left, -box.top};
}

void sXForm::UpdateMatrix()
{
    Detail::Matrix3x3 m;
    if (translation.x != 0 || translation.y != 0)
        m.multiply(Detail::Matrix3x3::translation(translation.x, translation.y));
    m.multiply(paramsMatrix(*this));
    matrix = m;
    inverse = m.inverted();
}

bool sXForm::IsIdentityParams() const
{
    return angleIsZero(angle) && nearOne(scaleX) && nearOne(scaleY) && nearZero(shearX) && nearZero(shearY) &&
           nearZero(perspectiveX) && nearZero(perspectiveY);
}

sXForm::Params sXForm::GetParams() const
{
    return {angle, scaleX, scaleY, shearX, shearY, perspectiveX, perspectiveY};
}

void sXForm::SetParams(const Params& p)
{
    angle = p.angle;
    scaleX = p.scaleX;
    scaleY = p.scaleY;
    shearX = p.shearX;
    shearY = p.shearY;
    perspectiveX = p.perspectiveX;
    perspectiveY = p.perspectiveY;
}

sXForm::Params sXForm::Difference(const sXForm& from, const sXForm& to)
{
    // Scales compare as a ratio, the rest as a difference: scale 2 to 3 gives 1.5, 10 to 30
    // degrees gives 20. The scales of from must not be zero.
    return {to.angle - from.angle,
            to.scaleX / from.scaleX,
            to.scaleY / from.scaleY,
            to.shearX - from.shearX,
            to.shearY - from.shearY,
            to.perspectiveX - from.perspectiveX,
            to.perspectiveY - from.perspectiveY};
}

IRect ToIntRect(const DRect& r, bool outward)
{
    if (outward)
        return {int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)),
                int(std::ceil(r.bottom))};
    // When no whole pixel fits, the inward result is reversed: 1.2..1.8 gives left 2 and right 1.
    return {int(std::ceil(r.left)), int(std::ceil(r.top)), int(std::floor(r.right)),
            int(std::floor(r.bottom))};
}

bool Decompose(const Detail::Matrix3x3& in, DPoint* translation, sXForm::Params* params)
{
    Decomposition d;
    if (!DecomposeTransform(in, d))
        return false;
    if (translation)
        *translation = {d.tx, d.ty};
    *params = {float(d.angle), d.scaleX, d.scaleY, d.shearX, d.shearY, d.perspectiveX, d.perspectiveY};
    return true;
}

ComposedEdit ComposeEdit(const sXForm& current, const sXForm& edit, bool direct)
{
    const DPoint s = current.size;
    const Detail::Matrix3x3 toPivot = Detail::Matrix3x3::translation(s.x * 0.5, s.y * 0.5);
    const DRect content{0, 0, s.x, s.y};
    ComposedEdit out;
    auto decompose = [&](const Detail::Matrix3x3& m) {
        sXForm::Params p;
        // A matrix that can't be factored gives identity parameters; the position still comes from
        // the mapped box.
        out.params = Decompose(m, nullptr, &p) ? p : sXForm::Params();
    };
    if (direct) {
        // Without perspective, a different pivot changes only the translation, and the position is
        // read from the mapped box anyway, so the parameters can be copied. With perspective the
        // pivot influences the parameters too, so they are factored again unless it is exactly
        // half the size.
        const bool noPerspective = nearZero(edit.perspectiveX) && nearZero(edit.perspectiveY);
        if (noPerspective || (edit.pivot.x == s.x * 0.5 && edit.pivot.y == s.y * 0.5))
            out.params = edit.GetParams();
        else
            decompose(toPivot * edit.matrix);
        const DRect box = edit.matrix.mapRect(content);
        out.position = {box.left, box.top};
        return out;
    }
    const Detail::Matrix3x3 combined =
        current.matrix * Detail::Matrix3x3::translation(-edit.position.x, -edit.position.y) * edit.matrix;
    const bool rotationOnly = nearOne(edit.scaleX) && nearOne(edit.scaleY) && nearZero(edit.shearX) &&
                              nearZero(edit.shearY) && nearZero(edit.perspectiveX) &&
                              nearZero(edit.perspectiveY);
    // Rotation is the outermost parameter step, so a pure rotation on top just adds its angle: 30
    // and 20 degrees give 50. The other parameters stay exact because nothing is factored.
    if (rotationOnly) {
        out.params = current.GetParams();
        out.params.angle = current.angle + edit.angle;
    } else {
        decompose(toPivot * combined);
    }
    const DRect box = combined.mapRect(content);
    out.position = {box.left, box.top};
    return out;
}

bool IsDirectXForm(DataStorage::tBufferMgr<DataStorage::PixelPlane>& buffers)
{
    const std::int32_t* v = buffers.GetBuffer("DirectXForm", 1, false);
    return v && v[0] != 0;
}

} // namespace Orvik::Document::XFormUtils
