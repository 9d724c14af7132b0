#pragma once
// Conversion of samples between element types: 8-bit and 16-bit map onto
// each other by 257 and onto 0.0..1.0 as floats; opaque types are only
// copied to the same type. Float to integer rounds half up and saturates
// (NaN gives 0); a run of 16 or more that the SSE2 kernels convert rounds
// ties to even throughout, its remainder included. Source and destination
// never overlap.

#include <cstddef>

namespace Orvik::DataStorage {

// True when convertElements handles the pair.
bool canConvertElements(int dstType, int srcType);

// count consecutive elements. False (nothing written) for a pair it cannot convert.
bool convertElements(void* dst, const void* src, int dstType, int srcType, int count);

// rows of width elements; steps in bytes.
bool convertElements(void* dst, const void* src, int dstType, int srcType, int width, int rows,
                     std::ptrdiff_t dstElementStep, std::ptrdiff_t srcElementStep, std::ptrdiff_t dstRowStep,
                     std::ptrdiff_t srcRowStep);

// The scalar element rules, one value at a time (the reference of the kernels).
namespace ElementRule {
unsigned char toU8(float x);
unsigned char toU8(double x);
unsigned short toU16(float x);
unsigned short toU16(double x);
} // namespace ElementRule

} // namespace Orvik::DataStorage
