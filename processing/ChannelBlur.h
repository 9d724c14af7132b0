#pragma once
// Gaussian-like blur of tiled channels: per axis three passes of an
// extended box filter with running sums (cost independent of the radius),
// over 64-element bands. The vertical direction runs down the tile columns
// into float stripes of a few tile rows (transposed), the horizontal one
// along each stripe into the destination; each band's passes run tile by
// tile behind one another, so the working set stays in cache (at small
// radii the horizontal bands follow the vertical ones a few tile columns
// behind, so the stripes shrink to a ring of those). Tiles whose
// whole neighbourhood is uniform are neither loaded nor computed.
//
// Radii are standard deviations in pixels; a non-finite or negative radius
// counts as 0 and a radius is bounded by the image size. 8-bit and 16-bit
// results are rounded half away from zero and saturate; clamp limits float
// results to 0..1. Source and destination may be one channel. The bands of
// each direction are spread over the worker pool (results do not depend on
// the split); progress may be null, is stepped from the pool's
// threads, and its cancel flag stops the work (tiles already stored stay).
//
// Instances: T = std::uint8_t (type -1), std::uint16_t (-2), float (-3).
// Channels of another element type, or of sizes that do not cover the
// bounds, throw std::invalid_argument.

#include "processing/BlurBuffers.h"
#include "storage/Geometry.h"

#include <memory>

namespace Orvik::DataStorage {

class DataChannel;
class ProgressData;
struct ExtendedBoxKernel2D;

// x = y = radius over the destination's whole area as bounds.
template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radius, const IRect& rect,
                 ProgressData* progress = nullptr, bool clamp = false);

// The core. Only rect ∩ bounds of the destination is written; bounds start at (0, 0).
template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radiusX, float radiusY, const IRect& rect,
                 const IRect& bounds, ProgressData* progress = nullptr, bool clamp = false);

// The two directions with a caller-held working record. loadWeight
// (type T, the source's size) multiplies every source value as it is loaded;
// divideWeight (float, the destination's size) divides every result where
// it exceeds 0.000001 in magnitude.
template <class T>
void blurAxes(const DataChannel& src, DataChannel& dst, const DataChannel* loadWeight,
              const DataChannel* divideWeight, const ExtendedBoxKernel2D& kernel, BlurBuffers<T>& buffers,
              const IRect& output, const IRect& bounds, ProgressData* progress, bool clamp);

// A working record from a stock kept between blurs, given back when the
// lease ends (no allocation or page faults per blur once warm).
template <class T> using BlurBuffersLease = std::unique_ptr<BlurBuffers<T>, void (*)(BlurBuffers<T>*)>;
template <class T> BlurBuffersLease<T> leaseBlurBuffers(ISize boundsSize, const IRect& tileRect);

// The geometry a core call uses: the source area S of an output rectangle
// widened by three kernel radii within bounds, its tile rectangle and the
// loaded area (whole tiles within bounds).
struct BlurGeometry {
    IRect sourceArea;
    IRect tileRect;
    IRect loadedArea;
};
BlurGeometry blurGeometry(const IRect& output, const IRect& bounds, const ExtendedBoxKernel2D& kernel);

// Forces the tile rows handed from the vertical to the horizontal direction
// at a time (0: chosen from the image width). Results do not depend on it. For tests.
void setBlurGroupRows(int rows);
// Forces the vertical bands of small radii through the one-sweep passes (1)
// or the rings of whole tiles (0); negative restores the choice by radius. For tests.
void setBlurOneSweep(int on);

// Where both directions run in one sweep, the horizontal bands follow the
// vertical ones through a ring of a few handed tile columns, handed
// `columns` at a time (> 0), or not at all (0); negative restores the
// default (one column at a time).
// Results do not depend on it. For tests.
void setBlurFusedBands(int columns);

// A radius as the blur uses it: non-finite or negative gives 0, at most limit.
float sanitizeBlurRadius(float radius, int limit);

} // namespace Orvik::DataStorage
