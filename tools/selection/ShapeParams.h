#pragma once
// The settings of a shape selection tool and how they travel in the main
// window's parameter maps. Values from a map are brought into range: a
// ratio part of 0 would divide by zero and a huge feather would allocate
// a channel grown by three times it.

#include "tools/base/ToolParameterMap.h"

namespace Orvik {

struct ShapeParams {
    static constexpr int kMaxFeather = 250;
    static constexpr int kMaxFixed = 10000;

    int mode = 0;        // 0 New, 1 Include, 2 Exclude, 3 Intersect
    int feather = 0;     // 0..250
    bool antialias = true;
    bool fromCenter = false;
    int boundsStyle = 0; // 0 Normal, 1 Fixed ratio, 2 Fixed size
    int fixedRatioX = 1;
    int fixedRatioY = 1;
    int fixedSizeX = 64;
    int fixedSizeY = 64;

    // The defaults of a kind (0 rectangle, 1 ellipse, 2 free lines, 3 polylines).
    static ShapeParams defaults(int kind);
    static bool hasAntialias(int kind) { return kind >= 1; }
    static bool hasBounds(int kind) { return kind == 0 || kind == 1; }

    // The keys of the kind that the map holds replace the fields.
    void read(const ToolParameterMap& map, int kind);
    // Writes the keys of the kind.
    void write(ToolParameterMap& map, int kind) const;
};

} // namespace Orvik
