#pragma once
// The development of one unpacked raw file into a 16-bit sRGB plane, the
// part of FileFormatLibRaw::LoadPlane that needs LibRaw's data only through
// its view (so tests and fuzzing run it on views made by hand).

#include "storage/PixelPlane.h"
#include "storage/ProgressWeights.h"

#include <QMetaType>

#include <functional>

namespace Orvik::DataStorage {
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

class CameraSensor;
struct LibRawView;

// The stage weights of a raw load, in their order.
DataStorage::ProgressWeights rawStageWeights();
// Begins the named stage on progress (may be null) as a nested stage that
// counts complete when endRawStage closes it.
void beginRawStage(DataStorage::ProgressData* progress, const DataStorage::ProgressWeights& weights, const char* name);
void endRawStage(DataStorage::ProgressData* progress);

// The EXIF orientation that turns a plane read with LibRaw's flip upright.
int orientationForFlip(int flip);

// scaleX and scaleY of the record from its pixel aspect and size.
void setAspectScale(CameraSensor& sensor);

// Reads, linearises, balances, demosaics, scales, turns upright and
// converts the colour to sRGB with its curve. keepRaw, when set, receives
// the linear ProPhoto plane before the tone curve and answers whether it
// kept it (the record's raw-data flag). False after logging when the
// layout cannot be read or demosaiced; throws FileFormatError when
// cancelled or too large.
bool developRawImage(const LibRawView& view, CameraSensor& sensor, DataStorage::PixelPlane& plane,
                     DataStorage::ProgressData* progress, const DataStorage::ProgressWeights& weights,
                     const std::function<bool(const DataStorage::PixelPlane&)>& keepRaw, bool& rawKept);

} // namespace Orvik::Document::FileFormat

// The kept linear plane travels in the metadata under this type name.
Q_DECLARE_METATYPE(Orvik::DataStorage::PixelPlane)
