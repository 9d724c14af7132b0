#pragma once
// SSE2 element conversion kernels. Each converts the first 16 * floor(count / 16)
// elements and answers how many it did; the caller converts the rest with the
// scalar rule. No alignment needed; with both addresses 16-byte aligned the
// stores bypass the cache. Float to integer follows the element rule, the
// truncation of x * max + 0.5 in single precision, saturated (NaN gives 0),
// so a half goes up whatever the run's length. Call only when cpuLevel() >= 1.

#include <cstdint>

namespace Orvik::DataStorage::Simd {

int convertKernel(int count, std::uint8_t* dst, const std::uint16_t* src); // (v + 127) / 257
int convertKernel(int count, std::uint8_t* dst, const float* src);         // x * 255
int convertKernel(int count, std::uint16_t* dst, const std::uint8_t* src); // v * 257
int convertKernel(int count, std::uint16_t* dst, const float* src);        // x * 65535
int convertKernel(int count, float* dst, const std::uint8_t* src);         // v * (1/255)
int convertKernel(int count, float* dst, const std::uint16_t* src);        // v * (1/65535)

// The single-precision factors both the kernels and the scalar rules use.
constexpr float kInv255f = 1.0f / 255.0f;
constexpr float kInv65535f = 1.0f / 65535.0f;

} // namespace Orvik::DataStorage::Simd
