/*
 * Places a gradient's start and end points for a rectangle and hands the painting to renderPlane,
 * instantiated for the plane's sample type. The two halves meet in the GradientFill object: setup,
 * or a caller writing the public fields, decides the points, and fillGradient passes them on
 * unchanged.
 */
#include "color/GradientFill.h"

#include "color/GradientRenderer.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataStorage {

double GradientFill::halfExtent(double left, double top, double right, double bottom, double angle)
{
    const double a = angle * GradientDetail::kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double eps = double(1e-6f);
    if (std::fabs(c) <= eps)
        return std::fabs(s) <= eps ? 0.0 : std::fabs((bottom - top) * 0.5 / s);
    const double ex = std::fabs((right - left) * 0.5 / c);
    if (std::fabs(s) <= eps)
        return ex;
    // A ray from the centre leaves at the nearer of its crossings with the vertical and horizontal
    // border lines. For 200 by 100 at 45 degrees these lie at 141.4 and 70.7, so 70.7 is returned.
    return std::min(ex, std::fabs((bottom - top) * 0.5 / s));
}

void GradientFill::setup(const Params& params, const IRect& rect)
{
    shape = params.shape;
    opacity = params.opacity;
    extra = params.extra;
    reverse = params.reverse;
    dither = params.dither;
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        startX = startY = endX = endY = 0.0;
        return;
    }
    const double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const double cx = (l + r) * 0.5 + params.offsetX * (r - l);
    const double cy = (t + b) * 0.5 + params.offsetY * (b - t);
    const double a = params.angle * GradientDetail::kPi / 180.0;
    const double h = halfExtent(l, t, r, b, params.angle) * params.scale;
    endX = cx + h * std::cos(a);
    // Screen y grows downwards, hence the minus for a counter-clockwise angle.
    endY = cy - h * std::sin(a);
    // For a 200 by 100 rectangle at the origin, angle 0 and scale 1, h is 100: linear runs from
    // (0, 50) to (200, 50), the other shapes from the centre (100, 50).
    if (shape == Linear) {
        startX = cx - h * std::cos(a);
        startY = cy + h * std::sin(a);
    } else {
        startX = cx;
        startY = cy;
    }
}

namespace {

// Whether the (disjoint) rectangles cover the whole plane.
bool coversPlane(const Region& region, const IRect& planeRect)
{
    double covered = 0.0;
    for (const IRect& r : region.rects()) {
        // Clipping keeps area outside the plane from counting towards the cover.
        const IRect piece = r.intersected(planeRect);
        if (!piece.isEmpty())
            covered += double(piece.width()) * double(piece.height());
    }
    return covered >= double(planeRect.width()) * double(planeRect.height());
}

} // namespace

void fillGradient(PixelPlane& plane, const GradientData& gradient, const GradientFill& geometry,
                  const Region& region, const DataChannel* mask, int level, ProgressData* progress)
{
    if (region.isEmpty() || gradient.stops.empty())
        return;
    // A job cancelled before it starts takes no channel.
    if (progress && progress->isCancelled())
        return;
    const bool overwrite = !mask && coversPlane(region, plane.rect());
    using namespace GradientDetail;
    // Channel 0 decides the sample type for the whole plane; an unlisted type leaves it untouched.
    switch (plane.getChannelType(0)) {
    case kTypeUInt8: renderPlane<std::uint8_t>(plane, gradient, geometry, region, mask, level, progress, overwrite); break;
    case kTypeUInt16:
        renderPlane<std::uint16_t>(plane, gradient, geometry, region, mask, level, progress, overwrite);
        break;
    case kTypeFloat: renderPlane<float>(plane, gradient, geometry, region, mask, level, progress, overwrite); break;
    case kTypeDouble: renderPlane<double>(plane, gradient, geometry, region, mask, level, progress, overwrite); break;
    default: break;
    }
}

} // namespace Orvik::DataStorage
