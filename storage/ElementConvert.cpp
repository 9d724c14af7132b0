/*
 * Converts pixel samples between four numeric element types, or copies them when both types are
 * equal, as one run or as rows with byte steps. A call checks the type pair first, so an
 * unsupported pair fails even when the size is empty. It then takes a block copy, a run converter
 * that may use SIMD kernels, or a strided loop. The converters are templates over one scalar rule
 * per pair, reached through tables indexed by destination and source type.
 */
#include "storage/ElementConvert.h"

#include "processing/simd/ConvertKernels.h"
#include "processing/simd/CpuLevel.h"
#include "storage/ElementTypes.h"
#include "storage/StorageLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Orvik::DataStorage {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

// Element rules. Float to integer: truncation of x * max + 0.5 in the
// source's precision, saturated to the range; NaN and negatives give 0.
template <class F, int Max> inline int floatToInt(F x)
{
    const F t = x * F(Max) + F(0.5);
    // Written as a negated comparison so that NaN, which fails the test, also ends up at 0.
    if (!(t > F(0)))
        return 0;
    // This test must come before the cast, because casting a float beyond int's range is
    // undefined. With Max 255, x = 1.0 gives t = 255.5 and returns 255, while x = 0.5 gives 128.0
    // and is cast to 128.
    if (t >= F(Max))
        return Max;
    return static_cast<int>(t);
}

// The primary template has no body, so a pair without a specialization fails to compile instead of
// converting by an implicit cast.
template <class D, class S> struct Rule;
template <class T> struct Rule<T, T> {
    static T apply(T v) { return v; }
};
// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080, and 255 becomes exactly
// 65535.
template <> struct Rule<u16, u8> {
    static u16 apply(u8 v) { return u16(v * 257); }
};
template <> struct Rule<float, u8> {
    static float apply(u8 v) { return float(v) * Simd::kInv255f; }
};
template <> struct Rule<double, u8> {
    static double apply(u8 v) { return double(v) * (1.0 / 255.0); }
};
template <> struct Rule<u8, u16> {
    static u8 apply(u16 v) { return u8((unsigned(v) + 127u) / 257u); }
};
template <> struct Rule<float, u16> {
    static float apply(u16 v) { return float(v) * Simd::kInv65535f; }
};
template <> struct Rule<double, u16> {
    static double apply(u16 v) { return double(v) * (1.0 / 65535.0); }
};
template <> struct Rule<u8, float> {
    static u8 apply(float x) { return u8(floatToInt<float, 255>(x)); }
};
template <> struct Rule<u16, float> {
    static u16 apply(float x) { return u16(floatToInt<float, 65535>(x)); }
};
template <> struct Rule<double, float> {
    static double apply(float x) { return double(x); }
};
template <> struct Rule<u8, double> {
    static u8 apply(double x) { return u8(floatToInt<double, 255>(x)); }
};
template <> struct Rule<u16, double> {
    static u16 apply(double x) { return u16(floatToInt<double, 65535>(x)); }
};
template <> struct Rule<float, double> {
    static float apply(double x) { return float(x); }
};

// Marks the pairs that convertRun may hand to Simd::convertKernel: the six mixed pairs of u8, u16
// and float. A pair with double on either side stays scalar.
template <class D, class S> struct HasKernel : std::false_type {
};
template <> struct HasKernel<u8, u16> : std::true_type {
};
template <> struct HasKernel<u8, float> : std::true_type {
};
template <> struct HasKernel<u16, u8> : std::true_type {
};
template <> struct HasKernel<u16, float> : std::true_type {
};
template <> struct HasKernel<float, u8> : std::true_type {
};
template <> struct HasKernel<float, u16> : std::true_type {
};

// Converts packed elements. Kernels take the bulk where the pair and the CPU level allow it, and
// the scalar rule finishes from element index done.
template <class D, class S> void convertRun(void* dstv, const void* srcv, std::size_t count)
{
    D* dst = static_cast<D*>(dstv);
    const S* src = static_cast<const S*>(srcv);
    std::size_t done = 0;
    if constexpr (HasKernel<D, S>::value) {
        if (Simd::cpuLevel() >= 1) {
            // Kernels take 32-bit counts; feed them in slices.
            constexpr std::size_t kSlice = std::size_t(1) << 30;
            // Relies on each kernel call returning a positive count, since done grows by that
            // result and not by n. A slice of 2^30 still fits the int argument.
            while (count - done >= 16) {
                const std::size_t n = std::min(count - done, kSlice);
                done += std::size_t(Simd::convertKernel(int(n), dst + done, src + done));
            }
        }
    }
    for (std::size_t i = done; i < count; ++i) {
        S s;
        std::memcpy(&s, src + i, sizeof s);
        const D d = Rule<D, S>::apply(s);
        std::memcpy(dst + i, &d, sizeof d);
    }
}

// Pointers advance in bytes, so an element may start at an unaligned address; memcpy through
// locals makes that legal. Bytes between destination elements are left alone.
template <class D, class S>
void convertStrided(u8* dst, const u8* src, int width, int rows, std::ptrdiff_t dStep, std::ptrdiff_t sStep,
                    std::ptrdiff_t dRow, std::ptrdiff_t sRow)
{
    for (int r = 0; r < rows; ++r, dst += dRow, src += sRow) {
        u8* d = dst;
        const u8* s = src;
        for (int i = 0; i < width; ++i, d += dStep, s += sStep) {
            S v;
            std::memcpy(&v, s, sizeof v);
            const D out = Rule<D, S>::apply(v);
            std::memcpy(d, &out, sizeof out);
        }
    }
}

using RunFn = void (*)(void*, const void*, std::size_t);
using StridedFn = void (*)(u8*, const u8*, int, int, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t,
                           std::ptrdiff_t);

// One table row per destination type, with source columns in the order u8, u16, float, double. The
// same-type entry needs Rule<T, T> to compile, although convertElements copies equal types before
// any lookup.
template <class D> struct Row {
    static constexpr RunFn run[4] = {&convertRun<D, u8>, &convertRun<D, u16>, &convertRun<D, float>,
                                     &convertRun<D, double>};
    static constexpr StridedFn strided[4] = {&convertStrided<D, u8>, &convertStrided<D, u16>,
                                             &convertStrided<D, float>, &convertStrided<D, double>};
};

// [destination][source], index = -type - 1.
constexpr const RunFn* kRun[4] = {Row<u8>::run, Row<u16>::run, Row<float>::run, Row<double>::run};
constexpr const StridedFn* kStrided[4] = {Row<u8>::strided, Row<u16>::strided, Row<float>::strided,
                                          Row<double>::strided};

// Maps -1, -2, -3, -4 to 0, 1, 2, 3. A positive opaque code would give a negative index, so
// callers must pass canConvertElements and the equal-type branch first.
inline int index(int type)
{
    return -type - 1;
}

bool refuse(int dstType, int srcType)
{
    qCCritical(lcDataStorage, "can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
    return false;
}

// Same-type block copy: whole values for sizes 1, 2, 4, 8, bytes otherwise.
template <class T>
void copyStrided(u8* dst, const u8* src, int width, int rows, std::ptrdiff_t dStep, std::ptrdiff_t sStep,
                 std::ptrdiff_t dRow, std::ptrdiff_t sRow)
{
    for (int r = 0; r < rows; ++r, dst += dRow, src += sRow) {
        u8* d = dst;
        const u8* s = src;
        for (int i = 0; i < width; ++i, d += dStep, s += sStep)
            std::memcpy(d, s, sizeof(T));
    }
}

} // namespace

namespace ElementRule {
unsigned char toU8(float x)
{
    return Rule<u8, float>::apply(x);
}
unsigned char toU8(double x)
{
    return Rule<u8, double>::apply(x);
}
unsigned short toU16(float x)
{
    return Rule<u16, float>::apply(x);
}
unsigned short toU16(double x)
{
    return Rule<u16, double>::apply(x);
}
} // namespace ElementRule

// Equal types pass for the four numeric codes and for any positive opaque size. Different types
// must both be numeric: an opaque 4-byte element does not convert to float although the sizes
// match.
bool canConvertElements(int dstType, int srcType)
{
    if (dstType == srcType)
        return dstType != 0 && dstType >= kTypeDouble;
    return isNumericType(dstType) && isNumericType(srcType);
}

bool convertElements(void* dst, const void* src, int dstType, int srcType, int count)
{
    if (!canConvertElements(dstType, srcType))
        return refuse(dstType, srcType);
    if (count <= 0)
        return true;
    if (dstType == srcType) {
        std::memcpy(dst, src, std::size_t(count) * std::size_t(elementSize(srcType)));
        return true;
    }
    kRun[index(dstType)][index(srcType)](dst, src, std::size_t(count));
    return true;
}

bool convertElements(void* dstv, const void* srcv, int dstType, int srcType, int width, int rows,
                     std::ptrdiff_t dStep, std::ptrdiff_t sStep, std::ptrdiff_t dRow, std::ptrdiff_t sRow)
{
    if (!canConvertElements(dstType, srcType))
        return refuse(dstType, srcType);
    if (width <= 0 || rows <= 0)
        return true;
    auto* dst = static_cast<u8*>(dstv);
    const auto* src = static_cast<const u8*>(srcv);
    const std::ptrdiff_t dSize = elementSize(dstType);
    const std::ptrdiff_t sSize = elementSize(srcType);
    // Looks only at the spacing inside a row; gaps between rows are tested separately in each
    // branch.
    const bool contiguous = dStep == dSize && sStep == sSize;
    if (dstType == srcType) {
        if (contiguous) {
            const std::size_t rowBytes = std::size_t(width) * std::size_t(sSize);
            // Gapless rows on both sides make the block one copy. Otherwise rows are copied one by
            // one, which leaves padding between destination rows untouched.
            if (dRow == sRow && sRow == std::ptrdiff_t(rowBytes)) {
                std::memcpy(dst, src, rowBytes * std::size_t(rows));
            } else if (rowBytes == 64) {
                // Whole rows of byte tiles (most bulk transfers): a fixed-size
                // copy the compiler inlines instead of a library call per row.
                for (int r = 0; r < rows; ++r)
                    std::memcpy(dst + r * dRow, src + r * sRow, 64);
            } else {
                for (int r = 0; r < rows; ++r)
                    std::memcpy(dst + r * dRow, src + r * sRow, rowBytes);
            }
            return true;
        }
        // Equal types copy raw bits by size, so a float and an opaque 4-byte element share the
        // 32-bit case. An opaque size such as 3 takes the default branch.
        switch (sSize) {
        case 1:
            copyStrided<u8>(dst, src, width, rows, dStep, sStep, dRow, sRow);
            break;
        case 2:
            copyStrided<u16>(dst, src, width, rows, dStep, sStep, dRow, sRow);
            break;
        case 4:
            copyStrided<std::uint32_t>(dst, src, width, rows, dStep, sStep, dRow, sRow);
            break;
        case 8:
            copyStrided<std::uint64_t>(dst, src, width, rows, dStep, sStep, dRow, sRow);
            break;
        default:
            for (int r = 0; r < rows; ++r)
                for (int i = 0; i < width; ++i)
                    std::memcpy(dst + r * dRow + i * dStep, src + r * sRow + i * sStep, std::size_t(sSize));
        }
        return true;
    }
    if (contiguous) {
        const RunFn run = kRun[index(dstType)][index(srcType)];
        // Merging packed rows lets narrow blocks reach the kernels: 8 by 8 elements become one run
        // of 64, while eight runs of 8 would each stay below the minimum of 16.
        if (sRow == width * sSize && dRow == width * dSize) {
            run(dst, src, std::size_t(width) * std::size_t(rows));
        } else {
            for (int r = 0; r < rows; ++r)
                run(dst + r * dRow, src + r * sRow, std::size_t(width));
        }
        return true;
    }
    kStrided[index(dstType)][index(srcType)](dst, src, width, rows, dStep, sStep, dRow, sRow);
    return true;
}

} // namespace Orvik::DataStorage
