#pragma once
// The rasterised tip of the masking brushes and the edge-refinement pens: a
// square mask of 16-bit weights with a fully weighted core, a smooth
// fall-off to the outer radius and anti-aliased edges. Elliptic or
// rectangular, with an axis ratio and a rotation; the masking brushes use a
// circle (elliptic, aspect 1, angle 0).

#include <cstdint>
#include <vector>

namespace Orvik {

struct BrushTip {
    using Regenerate = void (*)(void* owner, std::uint16_t* mask, int width, int height);

    void* owner = nullptr;
    // 1 whole-pixel stamps; 2 (set by Build) bilinear sub-pixel placement;
    // 3 like 2, with regenerate refreshing the mask before each stamp.
    std::int32_t mode = 2;
    bool elliptic = true;
    float aspect = 1.0f;
    float angle = 0.0f; // radians
    float hardRadius = 0.0f;
    float radius = 0.0f;
    // When positive, each Build advances generation.
    std::int32_t countChanges = 0;
    // The smallest box holding every non-zero weight and the centre element.
    std::int32_t footprintWidth = 0;
    std::int32_t footprintHeight = 0;
    std::int32_t maskWidth = 0;
    std::int32_t maskHeight = 0;
    std::vector<std::uint16_t> mask; // row-major, 0..65535
    std::int32_t generation = 0;
    std::int32_t publishedGeneration = 0;

    // The last stamp: its point, the pixel holding it, the direction of the
    // interpolation neighbours and the bilinear weights in 1/10000.
    float stampX = 0.0f;
    float stampY = 0.0f;
    std::int32_t stampIX = 0;
    std::int32_t stampIY = 0;
    std::int32_t stepX = -1;
    std::int32_t stepY = -1;
    std::int32_t weightSelf = 10000;
    std::int32_t weightX = 0;
    std::int32_t weightY = 0;
    std::int32_t weightXY = 0;

    Regenerate regenerate = nullptr;

    // Rebuilds the mask for a core of hardRadius inside an outer radius.
    void Build(float hardRadius, float radius);

    std::uint16_t at(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= maskHeight || column >= maskWidth)
            return 0;
        return mask[std::size_t(row) * std::size_t(maskWidth) + std::size_t(column)];
    }
};

} // namespace Orvik
