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

namespace Orvik::Document::Detail {

// The part of an image to render first: the visible rectangle snapped
// outward to the 64-pixel grid; empty when nothing is visible or, with
// halfAreaTest, when more than half of the image is.
IRect visibleFirstRect(const DRect& visible, ISize image, bool halfAreaTest);

} // namespace Orvik::Document::Detail
