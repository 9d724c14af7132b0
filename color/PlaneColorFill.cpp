/*
 * Converts a colour into the bytes of one plane pixel, then has the storage fills write those
 * bytes over a rectangle or only where a mask is zero. Both public functions test the rectangle
 * against the plane first, so a fill that would touch nothing costs no colour conversion.
 */
#include "color/PlaneColorFill.h"

#include "color/ColorExchange.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

namespace {

// The colour as one pixel of the plane's colour channels (empty when it has none).
std::vector<std::uint8_t> planePixel(const PixelPlane& plane, const ColorExchange& colour)
{
    const PixelFormat format = colorChannelFormat(plane);
    std::vector<std::uint8_t> pixel(std::size_t(format.pixelSize()), 0);
    if (format.count() == 0)
        return pixel;
    // A plane without a profile, or with one that is no cProfile, gives null here, and getValues
    // then receives a null handle. The const_cast is needed because ptr_t holds a non-const
    // profile.
    const auto* profile = dynamic_cast<const CMM::cProfile*>(plane.profile().get());
    colour.getValues(format, CMM::cProfile::ptr_t(const_cast<CMM::cProfile*>(profile)), pixel.data(),
                     XFormOptions{});
    return pixel;
}

ColorExchange white()
{
    ColorExchange c(ColorSpace_RGB);
    c.values[0] = c.values[1] = c.values[2] = c.values[3] = 1.0f;
    return c;
}

} // namespace

void fillRectColor(PixelPlane& plane, const IRect& rect, const ColorExchange& colour)
{
    if (rect.intersected(plane.rect()).isEmpty())
        return;
    const std::vector<std::uint8_t> pixel = planePixel(plane, colour);
    fillRectPixel(plane, rect, pixel.data());
}

void fillWhiteWhereMaskZero(PixelPlane& plane, const IRect& rect, const DataChannel& mask)
{
    if (rect.intersected(plane.rect()).isEmpty())
        return;
    const std::vector<std::uint8_t> pixel = planePixel(plane, white());
    fillPixelWhereMaskZero(plane, rect, mask, pixel.data());
}

} // namespace Orvik::DataStorage
