/*
 * Lets a test describe alpha as a plain function of x and y and read the result back as doubles in
 * 0..1, whatever the channel's element type. alphaOf scales by the type's maximum and rounds, and
 * samples divides by that same maximum, so an integer round trip is off by at most half a step.
 * shapeAt supplies functions for alphaOf, while Store stands apart and gives the contour tests
 * somewhere to save and load.
 */
#pragma once
// Alpha fixtures, sample access and settings stores for the layer-effect tests.

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace EffectTest {

using namespace Orvik;
using namespace Orvik::DataStorage;

// Red, green, blue and alpha.
constexpr std::uint32_t kRgbA = 0x201C;

// Half away from zero.
inline int roundAway(double x)
{
    // The cast truncates towards zero, so the half has to carry the sign of x: 2.5 becomes 3 and
    // -2.5 becomes -3, while -0.4 becomes 0.
    return int(x < 0 ? x - 0.5 : x + 0.5);
}

// A channel of type with every sample from fn(x, y) in 0..1.
inline DataChannel alphaOf(ISize size, int type, const std::function<double(int, int)>& fn)
{
    DataChannel c(size, type);
    const int n = size.width * size.height;
    if (type == kTypeFloat) {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                v[std::size_t(y * size.width + x)] = float(fn(x, y));
        // The last argument is the row stride in bytes, not samples, hence 4 per float here and 2
        // per 16-bit sample below.
        setData(c, c.rect(), v.data(), unsigned(size.width * 4));
    } else if (type == kTypeUInt16) {
        std::vector<std::uint16_t> v(static_cast<std::size_t>(n));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                v[std::size_t(y * size.width + x)] = std::uint16_t(std::lround(fn(x, y) * 65535.0));
        setData(c, c.rect(), v.data(), unsigned(size.width * 2));
    } else {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                v[std::size_t(y * size.width + x)] = std::uint8_t(std::lround(fn(x, y) * 255.0));
        setData(c, c.rect(), v.data(), unsigned(size.width));
    }
    return c;
}

// Samples of rect normalised to 0..1, row by row.
inline std::vector<double> samples(const DataChannel& c, const IRect& rect)
{
    const int n = rect.width() * rect.height();
    std::vector<double> out(static_cast<std::size_t>(n));
    if (c.type() == kTypeFloat) {
        std::vector<float> v(static_cast<std::size_t>(n));
        getData(c, rect, v.data(), unsigned(rect.width() * 4));
        for (int i = 0; i < n; ++i)
            out[std::size_t(i)] = v[std::size_t(i)];
    } else if (c.type() == kTypeUInt16) {
        std::vector<std::uint16_t> v(static_cast<std::size_t>(n));
        getData(c, rect, v.data(), unsigned(rect.width() * 2));
        for (int i = 0; i < n; ++i)
            out[std::size_t(i)] = v[std::size_t(i)] / 65535.0;
    } else {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
        getData(c, rect, v.data(), unsigned(rect.width()));
        for (int i = 0; i < n; ++i)
            out[std::size_t(i)] = v[std::size_t(i)] / 255.0;
    }
    return out;
}

inline double sampleAt(const DataChannel& c, int x, int y)
{
    return samples(c, IRect{x, y, x + 1, y + 1})[0];
}

// The three fixtures: a square, a ring and a soft disc centred in size.
enum class Shape { Square, Ring, SoftDisc };
inline double shapeAt(Shape s, ISize size, int x, int y)
{
    // Distances run from pixel centres, which keeps the shapes symmetric. With a width of 160, cx
    // is 80 and the square covers x 68 (dx -11.5) to 91 (dx 11.5), 24 columns by 18 rows.
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    switch (s) {
    case Shape::Square:
        return std::fabs(dx) < 12 && std::fabs(dy) < 9 ? 1.0 : 0.0;
    case Shape::Ring:
        return r >= 6 && r <= 13 ? 1.0 : 0.0;
    case Shape::SoftDisc:
    default:
        // Full up to radius 8 and empty from 14, with a straight ramp between: r = 11 gives 0.5.
        return std::clamp(14.0 - r, 0.0, 6.0) / 6.0;
    }
}

// A settings store and its root group.
struct Store {
    SettingsMap map;
    // Takes the address of map, so map must stay declared first: it is then built before root and
    // destroyed after it.
    SettingsGroupRW root{&map, QStringLiteral("Root")};
    void set(const QString& path, const QVariant& v) { root.setValue(path, v); }
};

} // namespace EffectTest
