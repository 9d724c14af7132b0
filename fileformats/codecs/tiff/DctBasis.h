#pragma once
// The 8 x 8 DCT bases of the TIFF JPEG codec, built once before main:
// inverse element [x][u] = C(u) / 2 * cos((2x + 1) u pi / 16), C(0) = 1/sqrt(2).

namespace Orvik::Document::FileFormat {

extern const float (&dctInverseBasis)[8][8];
// Its transpose for the encoder: element [u][x].
extern const float (&dctForwardBasis)[8][8];

} // namespace Orvik::Document::FileFormat
