#pragma once
// Fills memory with copies of one element of any size.

#include <cstddef>

namespace Orvik::DataStorage {

// count copies of value, contiguous.
void fillElements(void* dst, const void* value, int elementSize, std::size_t count);
// rows of width elements, rowStride bytes apart.
void fillElements(void* dst, const void* value, int elementSize, int width, int rows,
                  std::ptrdiff_t rowStride);
// rows of width elements, elementStep bytes between elements, rowStride bytes between rows.
void fillElements(void* dst, const void* value, int elementSize, int width, int rows,
                  std::ptrdiff_t elementStep, std::ptrdiff_t rowStride);

} // namespace Orvik::DataStorage
