#pragma once
// For GridInterp.cpp and XFormPixel.cpp only: runs of a tetrahedral 3-input grid in AVX2,
// eight evaluations side by side, the same bytes as the SSE2 and scalar
// forms of GridInterpInline.h. Call only where Simd::avx2Available().

#include "color/GridInterp.h"

#include <cstdint>

namespace Orvik::CMM::GridDetail {

// The whole blocks of eight among n evaluations (inputs and outputs packed,
// grids of 3 or 4 outputs; none for other counts); returns how many it did.
int tetrahedralRunAvx2(const sGridParams& p, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* table,
                       int n);

// Each input byte's axis on each of the 3 inputs as four 32-bit words:
// step to the upper neighbour, 16-bit fraction, low node, unused.
using ByteAxes = const std::uint32_t (*)[256][4];

// The same from 8-bit pixels of stepIn samples (their first three the
// inputs) through their precomputed axes.
int tetrahedralBytesRunAvx2(const sGridParams& p, ByteAxes axes, const std::uint8_t* s, int stepIn,
                            std::uint16_t* out, const std::uint16_t* table, int n);

// The same from three planes of bytes into three planes of 8-bit outputs
// (the 8-bit packer's rounding); grids of 3 outputs only.
int tetrahedralBytePlanesAvx2(const sGridParams& p, ByteAxes axes, const std::uint8_t* const in[3],
                              std::uint8_t* const out[3], const std::uint16_t* table, int n);

// The 16-bit results of m (a multiple of 8) three-output evaluations as
// 8-bit pixels of stepOut (3 or 4) bytes, with the 8-bit packer's rounding:
// colour k at byte order[k] (null: at k). A fourth byte (order[3]) takes the
// alpha byte of the 4-byte source pixels at alpha, or 0xFF where alpha is
// null. Each group of four pixels reads its alpha before it writes.
void packBytesAvx2(const std::uint16_t* w, int m, const std::uint8_t* order, int stepOut, const std::uint8_t* alpha,
                   std::uint8_t* d);

} // namespace Orvik::CMM::GridDetail
