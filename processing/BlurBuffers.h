#pragma once
// The working record of one tiled blur: two float bands of one tile column
// (64 lanes by the larger bounds dimension rounded up to 4), element bands
// for integer channels, running sums and the per-tile-row flags of the
// column in hand. Built once per blur and reused by both directions and
// every column (and by every channel of a plane blur).

#include "storage/Geometry.h"

#include <boost/align/aligned_allocator.hpp>

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

template <class T> using AlignedVector = std::vector<T, boost::alignment::aligned_allocator<T, 16>>;

// Destination bit i is set when source bits i - m .. i + m (those inside
// 0 .. count - 1) are all set; m <= 0 copies.
void erodeTileFlags(std::vector<bool>& dst, const std::vector<bool>& src, int count, int m);

// T: the blurred channel's element type (std::uint8_t, std::uint16_t or float).
template <class T> class BlurBuffers {
public:
    // boundsSize: the bounds of the blur; tileRect: the tile rectangle of the source area.
    BlurBuffers(ISize boundsSize, const IRect& tileRect);
    // Sizes and zeroes everything as the constructor does, keeping the
    // storage already held where it is large enough.
    void reset(ISize boundsSize, const IRect& tileRect);

    AlignedVector<float> bandA;
    AlignedVector<float> bandB;
    AlignedVector<T> elementBand1; // integer types only
    AlignedVector<T> elementBand2;
    AlignedVector<float> sums;
    std::vector<bool> uniform;
    std::vector<bool> settled;
    std::vector<bool> unread;
    AlignedVector<float> tileValues;
    ISize boundsSize;
    IRect tileRect;
};

extern template class BlurBuffers<std::uint8_t>;
extern template class BlurBuffers<std::uint16_t>;
extern template class BlurBuffers<float>;

} // namespace Orvik::DataStorage
