#pragma once

#include <cstdint>

namespace Orvik::GUI {

// Blurs a tightly packed 8-bit buffer in place with a recursive Gaussian
// filter of the given radius (its standard deviation): every row, then every
// column, forward and backward. Results are truncated.
void recursiveGaussianBlur(std::uint8_t* data, int rowLength, int rowCount, double radius);

} // namespace Orvik::GUI
