#pragma once
// The placement of a layer's content: rotation, scales, shears and
// perspective about the centre of a rectangle at a position, and the
// matrix (row vectors) that maps storage coordinates into the document.

#include "storage/Geometry.h"

namespace Orvik::Document::XFormUtils {

struct TransformRecord {
    float rotation = 0; // degrees
    double scaleX = 1, scaleY = 1;
    double shearX = 0, shearY = 0;
    double perspX = 0, perspY = 0;
    DPoint position;
    DPoint size;
    DPoint centre;
    DPoint translation;
    Detail::Matrix3x3 matrix;
    Detail::Matrix3x3 matrix2;

    // The identity with size 0.
    void Reset();
    // Identity placement of a rectangle at position: centre and
    // translation derived, matrix rebuilt.
    void Set(const DPoint& position, const DPoint& size);
    void Set(const IPoint& position, const DPoint& size);
    // matrix from the parameters: about the centre, then to the translation.
    void RebuildMatrix();
};

} // namespace Orvik::Document::XFormUtils
