#pragma once
// The end-to-end check of the LUT editor's tests: the composite of a scene
// over the fixture picture is the tetrahedral lattice lookup of its pixels.
#include "panels/PanelSceneSupport.h"

#include <cmath>

namespace LutEditorTest {

// Checks sample pixels of every fixture row; returns how many changed.
inline int expectLatticeLookup(PanelScene::AdjScene& scene, const Orvik::Document::cLUT_1D3_3D& lut)
{
    int moved = 0;
    for (int y : {0, 3, 4, 5, 6, 7})
        for (int x : {0, 40, 128, 200, 255}) {
            const auto c = PanelScene::fixtureColour(x, y);
            float rgb[3] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
            lut.lattice.lookupTetrahedral(rgb, rgb);
            const auto px = scene.pixel(x, y);
            EXPECT_NEAR(px.r, std::round(255 * rgb[0]), 1.0) << x << "," << y;
            EXPECT_NEAR(px.g, std::round(255 * rgb[1]), 1.0) << x << "," << y;
            EXPECT_NEAR(px.b, std::round(255 * rgb[2]), 1.0) << x << "," << y;
            moved += px.r != c[0] || px.g != c[1] || px.b != c[2];
        }
    return moved;
}

} // namespace LutEditorTest
