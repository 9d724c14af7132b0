#pragma once
// Grey-scale dilation and erosion of one channel by a disc of any radius,
// over a region, at a cost per sample independent of the radius. The disc
// is a polygon of 8 to 24 sides, run as line passes of running extrema on
// blocks of about 1024 samples (algorithms/CircleApply.h).

namespace Orvik::DataStorage {

class DataChannel;
class ProgressData;
class Region;

// Every sample of the region's blocks gets the maximum (dilate) or minimum
// (erode) of the source under the disc centred on it; samples outside the
// channel repeat its edge. source and destination may be one channel. A
// radius of 0 or less copies the region when they differ. Channels of 8-bit,
// 16-bit and float samples; any other type is left alone, and so is a
// destination of another type than the source (radius above 0). A cancelled
// progress record stops the run; the record itself tells the caller.
void dilateCircle(int radius, const DataChannel& source, DataChannel& destination, const Region& region,
                  ProgressData* progress);
void erodeCircle(int radius, const DataChannel& source, DataChannel& destination, const Region& region,
                 ProgressData* progress);

} // namespace Orvik::DataStorage
