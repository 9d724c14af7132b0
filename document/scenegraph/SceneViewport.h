#pragma once
// What the scene graph asks of the image window's view: its zoom and the
// part of the image it shows. The document layer cannot see the view's
// classes, so the image window's viewport implements this interface;
// tests set a fake.

#include "storage/Geometry.h"

namespace Orvik::Document::Detail {

class SceneViewport {
public:
    virtual ~SceneViewport() = default;
    // The view's horizontal scale (zoom).
    virtual double GetScale() const = 0;
    // The visible part of the image, in image coordinates.
    virtual Orvik::Detail::RectT<double> VisibleImageRect() const = 0;
};

// The part of an image to render first: the visible rectangle snapped
// outward to the 64-pixel grid; empty when nothing is visible or, with
// halfAreaTest, when more than half of the image is.
IRect visibleFirstRect(const DRect& visible, ISize image, bool halfAreaTest);

} // namespace Orvik::Document::Detail
