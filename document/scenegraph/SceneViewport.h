#pragma once
// What the scene graph asks of the image window's view: its zoom and the
// part of the image it shows. The image window implements it; tests set a
// fake.

#include "storage/Geometry.h"

namespace Orvik::GPU {

class FastViewport {
public:
    virtual ~FastViewport() = default;
    // The view's horizontal scale (zoom).
    virtual double GetScale() const = 0;
    // The visible part of the image, in image coordinates.
    virtual Orvik::Detail::RectT<double> VisibleImageRect() const = 0;
};

} // namespace Orvik::GPU
