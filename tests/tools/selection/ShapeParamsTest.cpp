#include "tools/selection/ShapeGeometry.h"
#include "tools/selection/ShapeParams.h"

#include <gtest/gtest.h>

using namespace Orvik;

TEST(ShapeParams, MapValuesAreBroughtIntoRange)
{
    struct Case {
        const char* key;
        QVariant value;
        int ShapeParams::*field;
        int want;
    };
    const Case cases[] = {
        {"CreateMode", 7, &ShapeParams::mode, 3},
        {"CreateMode", -2, &ShapeParams::mode, 0},
        {"Feather", 100000, &ShapeParams::feather, 250},
        {"Feather", -4, &ShapeParams::feather, 0},
        {"BoundsStyle", 3, &ShapeParams::boundsStyle, 0},
        {"BoundsStyle", -1, &ShapeParams::boundsStyle, 0},
        {"BoundsStyle", 2, &ShapeParams::boundsStyle, 2},
        {"FixedRatioX", 0, &ShapeParams::fixedRatioX, 1},
        {"FixedRatioY", 0, &ShapeParams::fixedRatioY, 1},
        {"FixedSizeX", 50000, &ShapeParams::fixedSizeX, 10000},
        {"FixedSizeY", -9, &ShapeParams::fixedSizeY, 1},
        {"FixedSizeY", QStringLiteral("junk"), &ShapeParams::fixedSizeY, 1},
    };
    for (const Case& c : cases) {
        ShapeParams p = ShapeParams::defaults(0);
        p.boundsStyle = 1;
        ToolParameterMap map;
        map.insert(QLatin1String(c.key), c.value);
        p.read(map, 0);
        EXPECT_EQ(p.*(c.field), c.want) << c.key << " " << c.value.toString().toStdString();
    }
}

TEST(ShapeParams, KeysPerKind)
{
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        ToolParameterMap map;
        ShapeParams::defaults(kind).write(map, kind);
        EXPECT_EQ(map.contains(QStringLiteral("Antialias")), kind >= 1);
        EXPECT_EQ(map.contains(QStringLiteral("BoundsStyle")), kind <= 1);
        EXPECT_EQ(map.size(), kind <= 1 ? 8 + (kind == 1) : 3);
        // What a kind does not have is not read either.
        ShapeParams p = ShapeParams::defaults(kind);
        ToolParameterMap other{{QStringLiteral("Antialias"), false}, {QStringLiteral("FromCenter"), true}};
        p.read(other, kind);
        EXPECT_EQ(p.antialias, kind >= 1 ? false : ShapeParams::defaults(kind).antialias);
        EXPECT_EQ(p.fromCenter, kind <= 1);
    }
}

TEST(ShapeGeometry, ModifierTable)
{
    for (int chosen = 0; chosen <= 3; ++chosen) {
        EXPECT_EQ(modeFromModifiers(false, false, chosen), chosen);
        EXPECT_EQ(modeFromModifiers(true, false, chosen), 1);
        EXPECT_EQ(modeFromModifiers(false, true, chosen), 2);
        EXPECT_EQ(modeFromModifiers(true, true, chosen), 3);
    }
}

TEST(ShapeGeometry, DragRectangles)
{
    const ShapeViewMap zoom1;
    ShapeParams normal;
    // Width 2 is below 3 view pixels: nothing.
    EXPECT_TRUE(shapeViewRect({10, 10}, {12, 40}, zoom1, normal, false).isEmpty());
    EXPECT_TRUE(shapeViewRect({10, 10}, {10, 10}, zoom1, normal, false).isEmpty());
    EXPECT_EQ(shapeViewRect({40, 40}, {10, 20}, zoom1, normal, false), DRect(10, 20, 40, 40));

    ShapeParams ratio;
    ratio.boundsStyle = 1;
    ratio.fixedRatioX = 2;
    ratio.fixedRatioY = 1;
    EXPECT_EQ(shapeViewRect({100, 100}, {200, 130}, zoom1, ratio, false), DRect(100, 100, 200, 150));
    EXPECT_EQ(shapeViewRect({100, 100}, {130, 0}, zoom1, ratio, false), DRect(100, 50, 200, 100));

    // Shift over a fixed size: a square from the press position.
    ShapeParams fixed;
    fixed.boundsStyle = 2;
    EXPECT_EQ(shapeViewRect({100, 100}, {140, 110}, zoom1, fixed, true), DRect(100, 100, 140, 140));

    // Fixed size 64 x 64 from center at zoom 2: 128 view pixels round the pointer.
    fixed.fromCenter = true;
    const ShapeViewMap zoom2{2.0, 2.0, 10.0, 20.0};
    const DRect r = shapeViewRect({5, 5}, {50, 40}, zoom2, fixed, false);
    EXPECT_EQ(r, DRect(110 - 64, 100 - 64, 110 + 64, 100 + 64));

    // From center with Shift: a square round the press position.
    ShapeParams center;
    center.fromCenter = true;
    EXPECT_EQ(shapeViewRect({100, 100}, {110, 130}, zoom1, center, true), DRect(70, 70, 130, 130));

    // Zoomed in, corners fall on image pixels.
    const ShapeViewMap zoom4{4.0, 4.0, 0.0, 0.0};
    EXPECT_EQ(shapeViewRect({2.4, 3.6}, {6.6, 8.2}, zoom4, normal, false), DRect(8, 16, 28, 32));
}

// Boxes worked out by hand from the drag rules: rounding to pixels only
// above zoom 1, the ratio's long side on the larger drag extent, the square
// side truncated before the ratio applies, the top-left corner floored onto
// the pixel grid when zoomed in, and a box of exactly the minimum size kept.
TEST(ShapeGeometry, DragRectangleRulesByHand)
{
    const auto ratio = [](int x, int y, bool fromCenter) {
        ShapeParams p;
        p.boundsStyle = 1;
        p.fixedRatioX = x;
        p.fixedRatioY = y;
        p.fromCenter = fromCenter;
        return p;
    };
    struct Case {
        const char* what;
        DPoint p0, p1;
        ShapeViewMap map;
        ShapeParams params;
        DRect want;
    };
    const ShapeViewMap zoom1, half{0.5, 0.5, 0.0, 0.0}, zoom2{2.0, 2.0, 0.0, 0.0};
    const Case cases[] = {
        {"zoom 1: fractions", {10.4, 10.6}, {20.6, 30.4}, zoom1, ShapeParams(), DRect(10.4, 10.6, 20.6, 30.4)},
        {"three pixels wide is kept", {10, 10}, {13, 40}, zoom1, ShapeParams(), DRect(10, 10, 13, 40)},
        // m = 30, v = 1/2: hy = 30, hx = 15.
        {"tall ratio from centre", {100, 100}, {110, 130}, zoom1, ratio(1, 2, true), DRect(85, 70, 115, 130)},
        // View drag 20.5 x 10: n = 20, width 20, height 20 / 2 = 10.
        {"square side truncated", {100, 100}, {141, 120}, half, ratio(2, 1, false), DRect(50, 50, 70, 60)},
        // View (20, 20) to (28, 40): m = 20, hx = 20/3, box (13.33, 0)-(26.67, 40),
        // grown out to image pixels 6..14 by 0..20.
        {"zoomed in snaps outward", {10, 10}, {14, 20}, zoom2, ratio(1, 3, true), DRect(12, 0, 28, 40)},
        // Stored ratios beyond the panel's range: within 1e-6 of 1 or of 0 they count as 1.
        {"ratio next to one is square", {100, 100}, {110, 130}, zoom1, ratio(2000001, 2000000, false),
         DRect(100, 100, 130, 130)},
        {"ratio next to zero is square", {100, 100}, {110, 130}, zoom1, ratio(1, 2000000, true), DRect(70, 70, 130, 130)},
    };
    for (const Case& c : cases) {
        const DRect r = shapeViewRect(c.p0, c.p1, c.map, c.params, false);
        EXPECT_NEAR(r.left, c.want.left, 1e-9) << c.what;
        EXPECT_NEAR(r.top, c.want.top, 1e-9) << c.what;
        EXPECT_NEAR(r.right, c.want.right, 1e-9) << c.what;
        EXPECT_NEAR(r.bottom, c.want.bottom, 1e-9) << c.what;
    }
}

TEST(ShapeGeometry, ShiftSegmentsAreHorizontalOrVertical)
{
    EXPECT_EQ(constrainSegment({10, 10}, {30, 15}), (DPoint{30, 10}));
    EXPECT_EQ(constrainSegment({10, 10}, {12, 40}), (DPoint{10, 40}));
    // Equal after truncation: vertical.
    EXPECT_EQ(constrainSegment({10, 10}, {20.7, 20.2}), (DPoint{10, 20.2}));
}
