#pragma once
// Gradient fill: a GradientData painted into the channels of a plane over a
// region, in one of five shapes along a vector from a start to an end
// point, optionally only where a mask is non-zero, on a level of a halving
// pyramid, with progress and cancellation. setup turns the user's
// parameters and the rectangle the gradient spans into the two points.

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::DataStorage {

class DataChannel;
class GradientData;
class PixelPlane;
class ProgressData;
class Region;

enum GradientShape : std::int32_t { Linear = 0, Radial = 1, Angle = 2, Reflected = 3, Diamond = 4 };

class GradientFill {
public:
    struct Params {
        std::int32_t shape = Linear;
        std::int32_t opacity = 100; // carried for the owner
        std::int32_t extra = 2;     // the owner's; the fill never reads it
        bool reverse = false;
        bool dither = true;
        double offsetX = 0.0; // fractions of the rectangle's width / height
        double offsetY = 0.0;
        double angle = 0.0; // degrees, counter-clockwise on screen
        double scale = 1.0;
    };

    std::int32_t shape = Linear;
    std::int32_t opacity = 100;
    std::int32_t extra = 2;
    bool reverse = false;
    bool dither = true;
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;

    void setup(const Params& params, const IRect& rect);
    // Distance from the rectangle's centre to its border along the angle.
    static double halfExtent(double left, double top, double right, double bottom, double angle);
};

// Renders into every channel of ids 1..30 (all of the plane's default
// type). At level n the plane is the full one halved n times. Pixels are
// evaluated at their top-left corner. Channels are rewritten whole only
// when the region covers the plane and there is no mask; otherwise content
// outside the region and under zero mask samples stays.
void fillGradient(PixelPlane& plane, const GradientData& gradient, const GradientFill& geometry,
                  const Region& region, const DataChannel* mask, int level, ProgressData* progress);

} // namespace Orvik::DataStorage
