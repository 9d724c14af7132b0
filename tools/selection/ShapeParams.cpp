/*
 * Carries the shape options to and from the tool parameter map under fixed keys. The tool kind
 * decides which keys take part, by the same two tests in both directions, so reading and writing
 * stay matched. Reading limits numbers to their ranges, while writing stores the fields as they
 * are.
 */
#include "tools/selection/ShapeParams.h"

#include <algorithm>

namespace Orvik {

namespace {

// A value that does not convert to a number counts as 0 and is then raised to low, so a bad ratio
// or size becomes 1.
int intIn(const QVariant& v, int low, int high) { return std::clamp(v.toInt(), low, high); }

} // namespace

ShapeParams ShapeParams::defaults(int kind)
{
    ShapeParams p;
    p.antialias = hasAntialias(kind);
    return p;
}

// A missing key leaves its field as it was, so a partial map changes only what it names.
void ShapeParams::read(const ToolParameterMap& map, int kind)
{
    const auto has = [&](const char* key) { return map.contains(QLatin1String(key)); };
    const auto at = [&](const char* key) { return map.value(QLatin1String(key)); };
    if (has("CreateMode"))
        mode = intIn(at("CreateMode"), 0, 3);
    if (has("Feather"))
        feather = intIn(at("Feather"), 0, kMaxFeather);
    if (hasAntialias(kind) && has("Antialias"))
        antialias = at("Antialias").toBool();
    if (!hasBounds(kind))
        return;
    if (has("FromCenter"))
        fromCenter = at("FromCenter").toBool();
    if (has("BoundsStyle")) {
        const int style = at("BoundsStyle").toInt();
        // An unknown style falls back to 0 instead of the nearest limit: 7 becomes 0, whereas a
        // mode of 7 becomes 3.
        boundsStyle = style >= 0 && style <= 2 ? style : 0;
    }
    if (has("FixedRatioX"))
        fixedRatioX = intIn(at("FixedRatioX"), 1, kMaxFixed);
    if (has("FixedRatioY"))
        fixedRatioY = intIn(at("FixedRatioY"), 1, kMaxFixed);
    if (has("FixedSizeX"))
        fixedSizeX = intIn(at("FixedSizeX"), 1, kMaxFixed);
    if (has("FixedSizeY"))
        fixedSizeY = intIn(at("FixedSizeY"), 1, kMaxFixed);
}

void ShapeParams::write(ToolParameterMap& map, int kind) const
{
    map.insert(QStringLiteral("CreateMode"), mode);
    map.insert(QStringLiteral("Feather"), feather);
    if (hasAntialias(kind))
        map.insert(QStringLiteral("Antialias"), antialias);
    if (!hasBounds(kind))
        return;
    map.insert(QStringLiteral("FromCenter"), fromCenter);
    map.insert(QStringLiteral("BoundsStyle"), boundsStyle);
    map.insert(QStringLiteral("FixedRatioX"), fixedRatioX);
    map.insert(QStringLiteral("FixedRatioY"), fixedRatioY);
    map.insert(QStringLiteral("FixedSizeX"), fixedSizeX);
    map.insert(QStringLiteral("FixedSizeY"), fixedSizeY);
}

} // namespace Orvik
