#pragma once
// Box mean of a float channel over the rectangles of a region: every
// element becomes the mean of the source elements in a (2rx + 1) x (2ry + 1)
// window cut at the channel's border (the mean is over what remains). Rows
// go through 64-row strip caches; the cost per element does not depend on
// the radius.
//
// Both channels float and of one size (std::invalid_argument otherwise).
// A radius of at least half the size is lowered to half the size minus 1
// (0 for a channel one element wide or high). The cancel flag of progress
// stops the work; rows already computed are written.

#include <cstdint>

namespace Orvik::DataStorage {

class DataChannel;
class ProgressData;
class Region;
class StripCache;

// Source and destination may be one channel (the source is then read from
// a copy taken first).
void boxMean(DataChannel& dst, const DataChannel& src, std::uint32_t radius, const Region& region,
             ProgressData* progress = nullptr);

// The core over caches the caller holds (source and destination caches of
// different channels), for a W x H channel.
void boxMean(StripCache& dst, StripCache& src, int width, int height, int radiusX, int radiusY,
             const Region& region, ProgressData* progress = nullptr);

} // namespace Orvik::DataStorage
