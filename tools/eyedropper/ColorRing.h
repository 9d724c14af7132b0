#pragma once
// The eyedropper's colour ring without Qt: the nested sample squares around
// the pointer with the six neighbours, the 125 x 125 ring picture painted
// from them, and which segment a click on the ring falls on. Colours are
// laid out as ColorExchange values (components, then alpha).

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::EyeDropperRing {

constexpr int kRingSize = 125;
constexpr int kRingCentre = 62;
constexpr int kAreaCount = 6;
// Half sides of the squares of side 3, 5, 11, 31, 51 and 101.
constexpr int kAreaHalf[kAreaCount] = {1, 2, 5, 15, 25, 50};
constexpr int kNeighbourCount = 6;
constexpr int kNeighbourDx[kNeighbourCount] = {0, 1, 1, 0, -1, -1};
constexpr int kNeighbourDy[kNeighbourCount] = {-1, -1, 0, 1, 1, 0};
constexpr std::uint8_t kNoColourGrey = 136;

struct SampledColor {
    float values[5] = {0, 0, 0, 0, 0};
    bool present = false;
};

struct SampleSet {
    SampledColor current;
    SampledColor neighbours[kNeighbourCount];
    SampledColor averages[kAreaCount];
};

// The square of half side `half` around p, right and bottom exclusive,
// clipped to the image.
IRect SampleSquare(const IPoint& p, int half, const ISize& image);

// buffer covers `area` row by row, `channels` floats a pixel, alpha at
// alphaIndex (counted pixels have a non-zero alpha; -1: every pixel counts).
// The values of present colours are means of counted pixels with alpha 1.
void SampleArea(const float* buffer, const IRect& area, int channels, int alphaIndex, const IPoint& p,
                SampleSet& out);

struct Rgb8 {
    std::uint8_t r = kNoColourGrey, g = kNoColourGrey, b = kNoColourGrey;
    bool present = false;
};

struct RingColors {
    Rgb8 reference;
    Rgb8 current;
    Rgb8 neighbours[kNeighbourCount];
    Rgb8 averages[kAreaCount];
    // The current colour's red, green and blue in 0..1, for the ramp.
    float currentRgb[3] = {0, 0, 0};
};

// rgba: kRingSize rows of kRingSize RGBA 8-bit pixels, top row first.
void PaintRing(const RingColors& colors, std::uint8_t* rgba);

// The colour of rgb (0..1) with the same hue and saturation and the
// lightness moved from 0.2 lighter (t = 0) to 0.2 darker (t = 1).
void LightnessRamp(const float rgb[3], double t, float out[3]);

enum class RingPart { None, Reference, Current, Neighbour, Ramp, Average };

struct RingHit {
    RingPart part = RingPart::None;
    int index = 0;  // neighbour or average
    double t = 0.0; // ramp position
};

// The segment under a click at (dx, dy) screen pixels from the ring's
// centre. Current stands for the colour held when the ring froze.
RingHit HitRing(double dx, double dy);

} // namespace Orvik::EyeDropperRing
