#pragma once
// The 8 x 8 inverse DCT basis of the TIFF JPEG decoder, built once before
// main: element [x][u] = C(u) / 2 * cos((2x + 1) u pi / 16), C(0) = 1/sqrt(2).

namespace Orvik::Document::FileFormat {

extern const float (&dctInverseBasis)[8][8];

} // namespace Orvik::Document::FileFormat
