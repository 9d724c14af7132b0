#pragma once
// Text warps: a style function (arc, bulge, flag, wave, twist, ...) bends
// every point of a box, then a horizontal and a vertical distortion act on
// the result. Paths are subdivided against the map until the warped curve
// stays within half a pixel, then every point is mapped, so glyph outlines
// stay smooth at any size. All pure functions: any thread may warp at once.

#include "storage/Geometry.h"

#include <QPainterPath>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik::Document {

// The five values a warp is stored with; the last three in percent.
struct sWarpParams {
    std::int32_t style = 0;       // 0 none, 1 "warpArc" ... 15 "warpTwist"
    std::int32_t orientation = 0; // 0 horizontal, 1 vertical
    std::int32_t bend = 0;
    std::int32_t horizontalDistortion = 0;
    std::int32_t verticalDistortion = 0;

    // A known style with something to bend or distort.
    bool IsActive() const
    {
        return style >= 1 && style <= 15 &&
               (bend != 0 || horizontalDistortion != 0 || verticalDistortion != 0);
    }
    friend bool operator==(const sWarpParams& a, const sWarpParams& b)
    {
        return a.style == b.style && a.orientation == b.orientation && a.bend == b.bend &&
               a.horizontalDistortion == b.horizontalDistortion &&
               a.verticalDistortion == b.verticalDistortion;
    }
    friend bool operator!=(const sWarpParams& a, const sWarpParams& b) { return !(a == b); }
};

class TextWarp {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };
    using Cubic = std::array<Point, 4>;
    using StyleFunction = Point (*)(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                                    float bend);
    // Which distortion pair wraps the style function in vertical orientation.
    enum VerticalForm : std::uint8_t { UsesKeystoneX = 0, UsesTaperX = 1 };
    // The shell styles have a map of their own.
    enum ShellKind : std::uint8_t { NoShell = 0, Lower = 1, Upper = 2 };

    // Everything the point map needs, fixed for one warp.
    struct Map {
        StyleFunction style = nullptr;
        bool horizontal = true;
        float bend = 0;
        float horizontalDistortion = 0;
        float verticalDistortion = 0;
        float hw = 0, hh = 0, cx = 0, cy = 0;
        VerticalForm verticalForm = UsesKeystoneX;
        ShellKind shell = NoShell;
    };

    static const char* StyleKey(int style);
    // The style of a key; unknown keys give 0.
    static int StyleOfKey(const QString& key);

    // Replaces path by its warped image; styles 0 and above 15 (and boxes
    // without area) leave it alone.
    static void WarpPath(QPainterPath& path, const sWarpParams& params, const DRect& box);
    // The unwarped point the warp moves onto point, or (-1, -1) when point
    // lies outside the warped box; styles 0 and above 15 give the point.
    static Point UnwarpPoint(Point point, const sWarpParams& params, const DRect& box);
    // The map of a warp over a box; false when the warp does nothing.
    static bool MakeMap(const sWarpParams& params, const DRect& box, Map& map);

    static QPainterPath TransformPath(const QPainterPath& path, const Map& map);
    static Point MapPoint(Point p, const Map& map);
    static std::vector<Point> SubdivideLine(Point p0, Point p1, const Map& map);
    static std::vector<Cubic> SubdivideCubic(const Cubic& cubic, const Map& map);
    static Point FindSourcePoint(Point target, const Map& map, float left, float top, float right,
                                 float bottom);

    static Point Arc(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point ArcLower(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                          float bend);
    static Point ArcUpper(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                          float bend);
    static Point Arch(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point Bulge(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point ShellLower(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                            float bend);
    static Point ShellUpper(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                            float bend);
    static Point Flag(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point Wave(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point Fish(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point Rise(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);
    static Point Fisheye(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                         float bend);
    static Point Inflate(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                         float bend);
    static Point Squeeze(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                         float bend);
    static Point Twist(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend);

    static float DistortionCurve(float t, float d);

    static Point CubicPoint(const Cubic& cubic, float t);
    static std::pair<Cubic, Cubic> SplitCubic(const Cubic& cubic, float t);
};

} // namespace Orvik::Document
