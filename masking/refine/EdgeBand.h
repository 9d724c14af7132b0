#pragma once
// The refinement band: a 16-bit weight, 65535 on the boundary between the
// mask's inside and outside, falling by a smoothstep of the distance to the
// nearest boundary pixel to 0 at "EdgeRadius".

namespace Orvik::DataStorage {
class DataChannel;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_RefineEdge {

// mask: 8-bit (inside from 127), 16-bit (from 32767) or float (from 0.5,
// NaN inside); other types give an all-zero band. band: 16-bit, the mask's
// size, written whole. False when the sizes differ, the mask is empty or
// the progress record was cancelled.
bool makeRadiusMap(const DataStorage::DataChannel& mask, DataStorage::DataChannel& band, int radius,
                   DataStorage::ProgressData* progress = nullptr);

} // namespace Orvik::ns_RefineEdge
