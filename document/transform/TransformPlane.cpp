/*
 * Chooses the resampler for a plane transform and works out which part of the source a destination
 * rect needs. transformPlane turns the run-time sample type into a template argument, and dispatch
 * then picks the interpolation, passing the resampler's result straight back. sourceRectFor is
 * independent of both: it maps a rect through the inverse matrix and rounds the bounds outward to
 * whole pixels.
 */
#include "document/layers/ProjectedBounds.h"
#include "document/transform/Resample.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"

#include <cmath>
#include <limits>

namespace Orvik::Document::Detail {

namespace {

// The untyped background must point to elements of T, the source's sample type, since the cast
// cannot check it.
template <class T>
bool dispatch(const PixelPlane& source, PixelPlane& destination, const IRect& rect, const Matrix3x3& toSource,
              Interpolation interpolation, ProgressData* progress, const void* background)
{
    const T* bg = static_cast<const T*>(background);
    switch (interpolation) {
    case Bilinear:
        return resampleBilinear<T>(source, destination, rect, toSource, progress, bg);
    case Bicubic:
        return resampleBicubic<T>(source, destination, rect, toSource, progress, bg);
    // Any value other than the two above ends up as nearest neighbour.
    default:
        return resampleNearest<T>(source, destination, rect, toSource, progress, bg);
    }
}

} // namespace

bool transformPlane(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                    const Matrix3x3& toSource, Interpolation interpolation, ProgressData* progress,
                    const void* background)
{
    switch (source.defaultType()) {
    case DataStorage::kTypeUInt8:
        return dispatch<std::uint8_t>(source, destination, rect, toSource, interpolation, progress,
                                      background);
    case DataStorage::kTypeUInt16:
        return dispatch<std::uint16_t>(source, destination, rect, toSource, interpolation, progress,
                                       background);
    case DataStorage::kTypeFloat:
        return dispatch<float>(source, destination, rect, toSource, interpolation, progress, background);
    // An unsupported sample type fails before the destination is touched.
    default:
        return false;
    }
}

IRect sourceRectFor(const IRect& rect, const IRect& sourceBounds, const Matrix3x3& toSource,
                    const Matrix3x3& toTarget)
{
    const DPoint c[4] = {toSource.map({double(rect.left), double(rect.top)}),
                         toSource.map({double(rect.right), double(rect.top)}),
                         toSource.map({double(rect.right), double(rect.bottom)}),
                         toSource.map({double(rect.left), double(rect.bottom)})};
    DRect r;
    // The corners bound the mapped area only while the quad stays convex; otherwise the projected
    // case needs sourceBounds and both matrices.
    if (toSource.isAffine() || Orvik::Detail::isConvexQuad(c[0], c[1], c[2], c[3])) {
        const double inf = std::numeric_limits<double>::infinity();
        r = {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
             std::max(c[0].y, c[2].y)};
        // Opposite corners can share a coordinate: a square turned by 45 degrees has c[0] and c[2]
        // on one vertical line. One floating-point step keeps the rect from being empty before the
        // other two corners join.
        if (r.right == r.left)
            r.right = std::nextafter(r.right, inf);
        if (r.bottom == r.top)
            r.bottom = std::nextafter(r.bottom, inf);
        r.include(c[1].x, c[1].y);
        r.include(c[3].x, c[3].y);
    } else {
        Orvik::Detail::ProjectedAABB(
            toSource, toTarget, DRect(rect.left, rect.top, rect.right, rect.bottom),
            DRect(sourceBounds.left, sourceBounds.top, sourceBounds.right, sourceBounds.bottom), r);
    }
    // Positions far outside any plane (near a horizon) are cut to keep the
    // integer conversion defined; callers clip to the source anyway.
    constexpr double kLimit = 1e9;
    auto toInt = [&](double v, bool up) {
        // NaN would pass through the clamp and make the integer conversion undefined.
        if (!(v == v))
            return 0;
        // Left and top round down, right and bottom up, so 2.3 to 7.1 becomes 2 to 8.
        v = std::clamp(up ? std::ceil(v) : std::floor(v), -kLimit, kLimit);
        return int(v);
    };
    return {toInt(r.left, false), toInt(r.top, false), toInt(r.right, true), toInt(r.bottom, true)};
}

} // namespace Orvik::Document::Detail
