#pragma once
// Four 8-bit tile channels interleaved into four-byte texels, for rows that
// span a whole 64-sample tile row (the views' tiles lie on the tile grid, so
// nearly every part is one): src[k] points at the first sample of channel k,
// rows 64 bytes apart; texel row r starts at dst + r * pitch and takes
// 256 bytes. Byte k of each texel is channel k's sample, as the storage
// interleaver (DataStorage::Detail::interleave4) makes them for any width.

#include <cstddef>
#include <cstdint>

namespace Orvik::GPU {

void gatherTexelRows(std::uint8_t* dst, std::ptrdiff_t pitch, const std::uint8_t* const src[4], int rows);

// The two forms behind it: SSE2, and AVX2 (only where Simd::avx2Available()),
// byte for byte the same.
void gatherTexelRowsSse2(std::uint8_t* dst, std::ptrdiff_t pitch, const std::uint8_t* const src[4], int rows);
void gatherTexelRowsAvx2(std::uint8_t* dst, std::ptrdiff_t pitch, const std::uint8_t* const src[4], int rows);

} // namespace Orvik::GPU
