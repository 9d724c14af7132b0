/*
 * Evaluates a gradient given by stops, each with c values and a position, and by one midpoint per
 * segment between neighbours. mergeGradientStops collapses stops that nearly coincide;
 * evalGradient finds the segment around a position and blends its two ends. The evaluation expects
 * positions in ascending order and takes no steps to sort them.
 */
#include "document/adjustments/SolidGradient.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// The fraction of the way from left to right after the midpoint remap.
float remappedStopFraction(float x, float left, float right, float midpoint)
{
    // Stops within 0.001 of each other leave no usable width, so the right one is taken.
    const float f = std::fabs(right - left) > 0.001f ? (x - left) / (right - left) : 1.0f;
    // The midpoint is where the blend reaches one half. With a midpoint of 0.25, an f of 0.25
    // gives 0.5 and an f of 0.625 gives 0.75.
    float h = midpoint >= f ? f / midpoint * 0.5f : (f - midpoint) / (1.0f - midpoint) * 0.5f + 0.5f;
    return h > 0.0f ? (h < 1.0f ? h : 1.0f) : 0.0f; // NaN (midpoint 0 at the stop) too
}

// Keeps 0, 0.5 and 1 in place and flattens both ends: 0.25 becomes about 0.156.
float easeCurve(float h)
{
    return 3.0f * h * h - 2.0f * h * h * h;
}

void blendStopValues(float w, const float* a, const float* b, int c, float* out)
{
    for (int k = 0; k < c; ++k)
        out[k] = (1.0f - w) * a[k] + w * b[k];
}

} // namespace

// The output arrays need room for count stops, as nothing may merge. Stops at 0, 0.5, 0.5 and 1
// become three, the middle one with the later values.
void mergeGradientStops(int c, const float* values, const float* positions, const float* midpoints, int count,
                        float* mergedValues, float* mergedPositions, float* mergedMidpoints, int& mergedCount)
{
    mergedCount = 0;
    if (count <= 0)
        return;
    std::copy(values, values + c, mergedValues);
    mergedPositions[0] = positions[0];
    mergedCount = 1;
    for (int j = 1; j < count; ++j) {
        const float* v = values + j * c;
        // Compares neighbouring input stops, not the last merged one, so a chain of close stops
        // collapses into one even when it spans more than 0.001.
        if (std::fabs(positions[j] - positions[j - 1]) > 0.001f) {
            std::copy(v, v + c, mergedValues + mergedCount * c);
            mergedPositions[mergedCount] = positions[j];
            mergedMidpoints[mergedCount - 1] = midpoints[j - 1];
            ++mergedCount;
        } else {
            const int last = mergedCount - 1;
            std::copy(v, v + c, mergedValues + last * c);
            mergedPositions[last] = positions[j];
            // No segment leads to the first stop, so there is no midpoint to set.
            if (last > 0)
                mergedMidpoints[last - 1] = midpoints[j - 1];
        }
    }
}

// s mixes the curve with the plain fraction: 0 is linear, 1 the full curve.
void blendStopsEaseInOut(float x, float left, float right, const float* leftValues, const float* rightValues,
                         float midpoint, int c, float* out, float s)
{
    const float h = remappedStopFraction(x, left, right, midpoint);
    blendStopValues(s * easeCurve(h) + (1.0f - s) * h, leftValues, rightValues, c, out);
}

void blendStopsEaseOutIn(float x, float left, float right, const float* leftValues, const float* rightValues,
                         float midpoint, int c, float* out, float s)
{
    const float h = remappedStopFraction(x, left, right, midpoint);
    blendStopValues(s * (2.0f * h - easeCurve(h)) + (1.0f - s) * h, leftValues, rightValues, c, out);
}

// Positions beyond the ends take the nearest end stop. Without stops, out is not written.
void evalGradient(float x, const float* positions, const float* values, const float* midpoints, int c, int count,
                  float* out, float s)
{
    if (count <= 0)
        return;
    const auto copyStop = [&](int i) { std::copy(values + i * c, values + (i + 1) * c, out); };
    if (count == 1 || x <= positions[0]) {
        copyStop(0);
        return;
    }
    if (x >= positions[count - 1]) {
        copyStop(count - 1);
        return;
    }
    int e = 1;
    // A position exactly on a stop belongs to the segment on its left. The bound on e also ends
    // the search for a NaN x.
    while (e < count - 1 && !(x <= positions[e]))
        ++e;
    const int i = e - 1;
    // Segments alternate between the two curves, starting with ease in-out.
    const auto blend = i % 2 == 0 ? blendStopsEaseInOut : blendStopsEaseOutIn;
    blend(x, positions[i], positions[e], values + i * c, values + e * c, midpoints[i], c, out, s);
}

} // namespace Orvik::Document
