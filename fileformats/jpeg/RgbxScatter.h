#pragma once
// The JPEG reader's RGBX rows into tile rows. Lanes as the storage
// deinterleave4Across takes them: four per tile (red, green, blue, and a
// throw-away row for the X samples), tile rows 64 bytes apart; tile k takes
// widths[k] pixels of each buffer row. Where AVX2 is available the X
// samples are never stored and the next tile's lines are fetched for
// writing ahead. The colour bytes are the same on every path.

#include <cstddef>
#include <cstdint>

namespace Orvik::Document::FileFormat {

void scatterRgbxRows(const std::uint8_t* src, std::size_t stride, std::uint8_t* const* lanes, const int* widths,
                     int count, int rows);

} // namespace Orvik::Document::FileFormat
