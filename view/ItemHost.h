#pragma once
// What the source draw items ask of the viewport that owns them beyond its
// effect scheme: the view mapping, the visible part of the image, the
// monitor profile, the transparency checker and further repaints.

#include "color/Profile.h"
#include "storage/Geometry.h"

namespace Orvik::GPU {

class DrawItemWO;
class cTexture;

class ItemHost {
public:
    virtual ~ItemHost() = default;
    // Horizontal and vertical scale, view pixels per image pixel.
    virtual DPoint GetScales() const = 0;
    // The viewport rectangle in image coordinates; clipped to the size of
    // source (or of the base when none) when asked.
    virtual DRect VisibleImageRect(DrawItemWO* source, bool clip) const = 0;
    // An image point in view pixels, shifted by source's offset unless it
    // is the base.
    virtual DPoint ImageToView(const DPoint& image, DrawItemWO* source) const = 0;
    virtual CMM::cProfile::ptr_t MonitorProfile() const = 0;
    virtual cTexture* TransparencyChecker() = 0;
    virtual void RequestRepaint(bool force) = 0;
};

} // namespace Orvik::GPU
