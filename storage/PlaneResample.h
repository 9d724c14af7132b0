#pragma once
// Scaling a rectangle of one plane into a rectangle of another (or of the
// same plane) by nearest-element sampling, optionally through premultiplied
// alpha. Runs on the caller's thread.

#include "storage/Geometry.h"

namespace Orvik::DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// True when done or there is nothing to do; false when refused (overlapping
// rectangles in one plane, different colour channels, a common channel whose
// element type differs between the planes, no common channel), for element
// types outside the four numeric codes, or when progress was cancelled.
// A refusal leaves the destination untouched.
bool resamplePlane(PixelPlane& dst, const IRect& dstRect, const PixelPlane& src, const IRect& srcRect,
                   bool premultipliedAlpha, ProgressData* progress = nullptr);

// out = colour (of element type `type`, normalised to 0..1) * alpha, in
// floats; alpha and out are float channels. Other types do nothing.
void multiplyByAlpha(int type, const IRect& rect, ProgressData* progress, const DataChannel& color,
                     const DataChannel& alpha, DataChannel& out);
// out (of element type `type`) = premultiplied / alpha clamped to 0..1
// where |alpha| > 1e-6; elsewhere out keeps its value.
void divideByAlpha(int type, const IRect& rect, ProgressData* progress, const DataChannel& premultiplied,
                   const DataChannel& alpha, DataChannel& out);

} // namespace Orvik::DataStorage
