#pragma once
// Edge-aware smoothing of the chroma-key alpha: a guided filter whose guide
// is the L channel. In each window the alpha is fitted as a * L + b; the
// coefficients are averaged over the windows covering a pixel. Flat L
// gives the box mean of the alpha, an edge in L keeps an edge in the alpha.

namespace Orvik::DataStorage {
class DataChannel;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_ChromaKey {

// alpha (8-bit, 16-bit or float) in place, guided by guide (any numeric
// type, same size); windows of (2 radius + 1)^2, cut to the channel. False
// when cancelled (alpha untouched: it is written only at the end); true
// otherwise, also when alpha's type is none of the three (left unchanged).
// Sizes that differ throw std::invalid_argument.
bool smartBlurAlpha(DataStorage::DataChannel& alpha, const DataStorage::DataChannel& guide, int radius,
                    float epsilon, DataStorage::ProgressData* progress);

} // namespace Orvik::ns_ChromaKey
