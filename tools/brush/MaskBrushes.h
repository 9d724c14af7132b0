#pragma once
// The computations of the Erase opacity, Desaturation and Restore brushes.
// Each takes its strength from the stroke's 16-bit coverage times the
// brush opacity and computes from the stroke-start copies (base mask, base
// image) into the working copies, so repeated passes deepen the effect
// only through growing coverage.

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik {

namespace DataStorage {
class DataChannel;
class PixelPlane;
class Region;
} // namespace DataStorage

// The Erase opacity Brush's colour sample, taken at the stroke's first point.
struct EraseSample {
    bool enabled = false;
    int tolerance = 20; // 1..100
    bool erasedecont = false;
    // The sampled colour's components (0..1), one per colour channel of
    // the image in ascending channel id.
    float components[5] = {};
    int count = 0;
    int elementType = 0;
    float maxValue = 255.0f;
};

// Samples image at point (truncated); sampling stays off when asked so or
// when the pixel's alpha is 0. An image without Alpha counts as opaque.
EraseSample makeEraseSample(const DataStorage::PixelPlane& image, DPoint point, bool sampling, int tolerance,
                            bool erasedecont);

// Lowers candidate over rect where the colour of source lies within the
// tolerance of the sample: 0 within 0.1 x tolerance, kept beyond it.
void sampleEraseTile(const EraseSample& sample, const IRect& rect, const DataStorage::PixelPlane& source,
                     DataStorage::DataChannel& candidate);

// workingMask = baseMask scaled down by coverage at opacity (mask types
// 8-bit, 16-bit, float; others are left alone).
void plainErase(float opacity, const DataStorage::Region& pending, const DataStorage::DataChannel& baseMask,
                const DataStorage::DataChannel& coverage, DataStorage::DataChannel& workingMask);
// workingMask = base + (candidate - base) x coverage x opacity.
void sampledErase(float opacity, const DataStorage::Region& pending, const DataStorage::DataChannel& baseMask,
                  const DataStorage::DataChannel& candidate, const DataStorage::DataChannel& coverage,
                  DataStorage::DataChannel& workingMask);

// A one-channel Gray plane of base's element type and size for desaturateTile.
DataStorage::PixelPlane makeGrayPlane(const DataStorage::PixelPlane& base);
// source over rect = base converted to Gray and back.
void desaturateTile(const IRect& rect, const DataStorage::PixelPlane& base, DataStorage::PixelPlane& gray,
                    DataStorage::PixelPlane& source);
// The colour channels of working = base mixed towards source by coverage at opacity.
void desaturateStroke(const IRect& bounds, float opacity, const DataStorage::PixelPlane& base,
                      const DataStorage::PixelPlane& source, const DataStorage::DataChannel& coverage,
                      DataStorage::PixelPlane& working);

// Brings the original's colours (premultiplied mix) and its alpha, as the
// mask, back by coverage at opacity. A missing Alpha on either image
// counts as opaque.
void restoreStroke(const IRect& bounds, float opacity, const DataStorage::DataChannel& baseMask,
                   const DataStorage::PixelPlane& baseImage, const DataStorage::PixelPlane& original,
                   const DataStorage::DataChannel& coverage, DataStorage::DataChannel& workingMask,
                   DataStorage::PixelPlane& workingImage);

} // namespace Orvik
