#pragma once
// The plane passes of raw development after the readers: the demosaics
// (each on its own kernel in DemosaicKernels.h), the staggered resampling,
// the colour passes and the aspect scaling. Each works in place on the
// plane it is given; progress may be null, and a cancelled job ends a pass
// as its own description says.

#include "storage/MatrixDynamic.h"

class QByteArray;

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class CameraSensor;

// Red, green and blue (float) of a mosaic; cfaPattern as the record holds it.
void DemosaicBayerDirectional(DataStorage::PixelPlane& plane, const QByteArray& cfaPattern,
                              DataStorage::ProgressData* progress);
void DemosaicXTrans(DataStorage::PixelPlane& plane, const QByteArray& cfaPattern, DataStorage::ProgressData* progress);
void DemosaicStaggered(DataStorage::PixelPlane& plane, const QByteArray& cfaPattern,
                       DataStorage::ProgressData* progress);
// Green, cyan, magenta and yellow (float).
void DemosaicGMCY(DataStorage::PixelPlane& plane, const QByteArray& cfaPattern, DataStorage::ProgressData* progress);
// A demosaiced staggered plane onto a square grid: red, green, blue and a
// blank alpha (float).
void ResampleStaggeredPlane(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

// Bright camera colours pulled towards a neutral above white (three colour
// channels only).
void HighlightPass(const CameraSensor& sensor, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
// Camera colour to linear ProPhoto: in place for three colours, into red,
// green, blue and a blank alpha for four.
void ToProPhoto(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& cameraToPCS,
                DataStorage::ProgressData* progress);
// Linear ProPhoto to linear sRGB held to 0..1 (NaN gives 0).
void FromProPhoto(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

// Bicubic resize by the factors (sizes rounded in single precision), the
// channels 1 to 17 only. Throws "Image is too large!" beyond the readers'
// limits and "Canceled by user" between channels.
void ScaleRaw(DataStorage::PixelPlane& plane, float scaleX, float scaleY, DataStorage::ProgressData* progress);

} // namespace Orvik::Document::FileFormat
