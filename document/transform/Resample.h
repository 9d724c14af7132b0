#pragma once
// Resampling of pixel planes and single channels under a 3x3 projective
// transform: nearest neighbour, bilinear and bicubic, each in a plane form
// (colour channels and straight alpha) and a channel form (one channel and a
// fill value), for 8-bit, 16-bit and float elements.
//
// toSource maps destination pixel coordinates to source pixel coordinates;
// destination pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5).
// Work runs per 64x64 destination tile; transparent and uniform tiles are
// filled without sampling. Every resampler returns false when the progress
// record's cancel flag stopped it (finished tiles stay written, the others
// keep the pre-fill), and also, changing nothing, when it cannot run safely:
// a destination lacking a source channel, channels of another element type,
// or a toSource that is singular or not finite. True otherwise.

#include "storage/Geometry.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::Detail {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Orvik::Detail::Matrix3x3;

enum Interpolation : std::int32_t {
    Nearest = 0, // also every value other than Bilinear and Bicubic
    Bilinear = 1,
    Bicubic = 2,
};

// Runs the family chosen by interpolation for the source's default element
// type; false, changing nothing, for any type other than 8-bit, 16-bit or
// float. background: one element of that type per colour channel, or null
// for the type's maximum.
bool transformPlane(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                    const Matrix3x3& toSource, Interpolation interpolation, ProgressData* progress,
                    const void* background);

// One member per element type T: std::uint8_t, std::uint16_t and float.
template <class T>
bool resampleNearest(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                     const Matrix3x3& toSource, ProgressData* progress, const T* background);
template <class T>
bool resampleBilinear(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                      const Matrix3x3& toSource, ProgressData* progress, const T* background);
template <class T>
bool resampleBicubic(const PixelPlane& source, PixelPlane& destination, const IRect& rect,
                     const Matrix3x3& toSource, ProgressData* progress, const T* background);
template <class T>
bool resampleChannelNearest(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                            const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill);
template <class T>
bool resampleChannelBilinear(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                             const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill);
// clampFloat is read by the float member only.
template <class T>
bool resampleChannelBicubic(const DataChannel& source, DataChannel& destination, const IRect& sourceBounds,
                            const IRect& rect, const Matrix3x3& toSource, ProgressData* progress, T fill,
                            bool clampFloat);

// The integer source rectangle that rect reads (not clipped): the bounding
// box of its mapped corners, or the projected bounds when they fold over.
IRect sourceRectFor(const IRect& rect, const IRect& sourceBounds, const Matrix3x3& toSource,
                    const Matrix3x3& toTarget);

// Box pre-reduction by whole factors, in place. Block sums of integer
// samples are 64-bit. The planar forms write the reduced samples with row
// stride ceil(w / bx); the interleaved forms keep the row stride w.
template <class T, class Acc> void boxReduce(int bx, int by, int w, int h, T* buffer, std::vector<Acc>& acc);
template <class T>
void boxReduceAlphaWeighted(int bx, int by, int w, int h, T* buffer, std::vector<float>& valueSums,
                            const T* alpha, std::vector<float>& weightSums);
template <class T, class Acc>
void boxReduceInterleaved(int bx, int by, int w, int h, T* buffer, std::vector<Acc>& acc, int m);
template <class T>
void boxReduceAlphaWeightedInterleaved(int bx, int by, int w, int h, T* buffer, std::vector<float>& valueSums,
                                       const T* alpha, std::vector<float>& weightSums, int m);

} // namespace Orvik::Document::Detail
