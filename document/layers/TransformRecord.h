#pragma once
// How a layer's or path's content maps into the document: seven user-facing
// parameters (rotation, scale, shear, perspective), the content's size and
// position, and the matrix (with its inverse) derived from them. Kinds that
// are rendered from vector or text data store only the parameters and a
// position, so repeated transforms never accumulate resampling error.

#include "storage/Geometry.h"

namespace Orvik::DataStorage {
class PixelPlane;
template <class Plane> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document::XFormUtils {

struct sXForm {
    // The stored form of a transform, in this order.
    struct Params {
        float angle = 0;
        double scaleX = 1.0;
        double scaleY = 1.0;
        double shearX = 0;
        double shearY = 0;
        double perspectiveX = 0;
        double perspectiveY = 0;
    };

    float angle = 0; // degrees, clockwise on screen
    double scaleX = 1.0;
    double scaleY = 1.0;
    double shearX = 0;       // x += shearX * y
    double shearY = 0;       // y += shearY * x
    double perspectiveX = 0; // w = perspectiveX * x + perspectiveY * y + 1
    double perspectiveY = 0;
    DPoint position;           // top-left of the transformed content's bounding box
    DPoint size;               // content size before the transform
    DPoint pivot;              // size / 2
    DPoint translation;        // applied last; derived
    ::Orvik::Detail::Matrix3x3 matrix;  // content to document
    ::Orvik::Detail::Matrix3x3 inverse; // document to content

    void Reset() { *this = sXForm(); }
    void SetGeometry(const IPoint& pos, const ISize& sz);
    void SetGeometry(const DPoint& pos, const DPoint& sz);
    DPoint PivotOffset() const;
    void UpdateMatrix();
    bool IsIdentityParams() const;
    Params GetParams() const;
    void SetParams(const Params& p);
    static Params Difference(const sXForm& from, const sXForm& to);
    DRect MapRect(const DRect& r) const { return matrix.mapRect(r); }
};

// Integer rectangle: outward floors left/top and ceils right/bottom, inward
// the other way round.
IRect ToIntRect(const DRect& r, bool outward);

// Angle, scales, shears and perspective of m in the record's composition
// order (one of the shears is 0); the translation goes to *translation. False,
// leaving the outputs alone, when m33 or the linear determinant is about 0.
bool Decompose(const ::Orvik::Detail::Matrix3x3& m, DPoint* translation, sXForm::Params* params);

struct ComposedEdit {
    sXForm::Params params;
    DPoint position;
};

// New parameters and position of an object that stores parameters instead
// of resampled pixels, after the edit record edit on current record current.
ComposedEdit ComposeEdit(const sXForm& current, const sXForm& edit, bool direct);

// The "DirectXForm" option: present with a non-zero first value.
bool IsDirectXForm(DataStorage::tBufferMgr<DataStorage::PixelPlane>& buffers);

} // namespace Orvik::Document::XFormUtils
