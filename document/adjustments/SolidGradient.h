#pragma once
// Evaluation of the solid gradient map's stop lists: positions ascending,
// c values per stop (stop-major), one midpoint per interval at its left
// stop's index. Intervals alternate between an ease-in-out and an
// ease-out-in blend, weighted by the smoothness s (0 linear, 1 full).

namespace Orvik::Document {

// Folds stops closer than 0.001 to the stop before them; the last of such
// a group survives at its own position. The outputs hold count entries.
void mergeGradientStops(int c, const float* values, const float* positions, const float* midpoints, int count,
                        float* mergedValues, float* mergedPositions, float* mergedMidpoints, int& mergedCount);

// Writes c values for position x; nothing for an empty list.
void evalGradient(float x, const float* positions, const float* values, const float* midpoints, int c, int count,
                  float* out, float s);

void blendStopsEaseInOut(float x, float left, float right, const float* leftValues, const float* rightValues,
                         float midpoint, int c, float* out, float s);
void blendStopsEaseOutIn(float x, float left, float right, const float* leftValues, const float* rightValues,
                         float midpoint, int c, float* out, float s);

} // namespace Orvik::Document
