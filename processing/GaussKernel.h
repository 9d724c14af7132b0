#pragma once
// A sampled Gaussian for small brush kernels, and the rounding of floats to
// integers that the blur's stores and the file readers share.

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

// Nearest integer, halves away from zero, in single precision
// (x + 0.5 truncated, or x - 0.5 for negatives). Saturates to the int range;
// NaN gives 0.
std::int32_t roundToInt(float x);

// Fills kernel with an odd number of taps (at least 3 unless maxSize is 1,
// at most maxSize rounded up to odd) of exp(-i^2 / (2 sigma^2)), normalised
// to sum 1.
void makeGaussKernel(std::vector<float>& kernel, float sigma, int maxSize);

} // namespace Orvik::DataStorage
