/*
 * Fills memory by repeating one element, given as raw bytes and a size in bytes, not a type code.
 * The overloads hand work down: the one with an element step passes adjacent elements to the row
 * version, which passes gapless rows on as a single run. Sizes 1, 2, 4 and 8 have their own
 * fixed-width paths. Zero or negative extents write nothing.
 */
#include "storage/FillElements.h"

#include <cstdint>
#include <cstring>

namespace Orvik::DataStorage {

namespace {

// The value is loaded once, so the loop only repeats a fixed-size store. T stands for a width and
// not a meaning: a float is filled as its 32 bits.
template <class T> void fillRun(void* dst, const void* value, std::size_t count)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    T* d = static_cast<T*>(dst);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(d + i, &v, sizeof v);
}

template <class T>
void fillStrided(std::uint8_t* dst, const void* value, int width, int rows, std::ptrdiff_t step,
                 std::ptrdiff_t stride)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    for (int r = 0; r < rows; ++r, dst += stride) {
        std::uint8_t* p = dst;
        for (int i = 0; i < width; ++i, p += step)
            std::memcpy(p, &v, sizeof v);
    }
}

} // namespace

void fillElements(void* dst, const void* value, int elementSize, std::size_t count)
{
    if (count == 0)
        return;
    switch (elementSize) {
    case 1:
        std::memset(dst, *static_cast<const std::uint8_t*>(value), count);
        return;
    case 2:
        fillRun<std::uint16_t>(dst, value, count);
        return;
    case 4:
        fillRun<std::uint32_t>(dst, value, count);
        return;
    case 8:
        fillRun<std::uint64_t>(dst, value, count);
        return;
    // Takes sizes such as 3 or 16. The value is read again for each copy, so it must not overlap
    // dst.
    default: {
        auto* d = static_cast<std::uint8_t*>(dst);
        for (std::size_t i = 0; i < count; ++i, d += elementSize)
            std::memcpy(d, value, elementSize);
    }
    }
}

void fillElements(void* dst, const void* value, int elementSize, int width, int rows,
                  std::ptrdiff_t rowStride)
{
    if (width <= 0 || rows <= 0)
        return;
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * elementSize;
    // With width 10 and 4-byte elements, a stride of 40 makes the block one run. A stride of 48
    // goes row by row and leaves the 8 bytes after each row untouched.
    if (rowStride == rowBytes) {
        fillElements(dst, value, elementSize, std::size_t(width) * std::size_t(rows));
        return;
    }
    auto* d = static_cast<std::uint8_t*>(dst);
    for (int r = 0; r < rows; ++r, d += rowStride)
        fillElements(d, value, elementSize, std::size_t(width));
}

void fillElements(void* dst, const void* value, int elementSize, int width, int rows,
                  std::ptrdiff_t elementStep, std::ptrdiff_t rowStride)
{
    if (width <= 0 || rows <= 0)
        return;
    // Past this branch the elements are not adjacent: size 1 with step 4 sets one byte in four and
    // keeps the three between.
    if (elementStep == elementSize) {
        fillElements(dst, value, elementSize, width, rows, rowStride);
        return;
    }
    auto* d = static_cast<std::uint8_t*>(dst);
    switch (elementSize) {
    case 1:
        fillStrided<std::uint8_t>(d, value, width, rows, elementStep, rowStride);
        return;
    case 2:
        fillStrided<std::uint16_t>(d, value, width, rows, elementStep, rowStride);
        return;
    case 4:
        fillStrided<std::uint32_t>(d, value, width, rows, elementStep, rowStride);
        return;
    case 8:
        fillStrided<std::uint64_t>(d, value, width, rows, elementStep, rowStride);
        return;
    default:
        for (int r = 0; r < rows; ++r, d += rowStride) {
            std::uint8_t* p = d;
            for (int i = 0; i < width; ++i, p += elementStep)
                std::memcpy(p, value, elementSize);
        }
    }
}

} // namespace Orvik::DataStorage
