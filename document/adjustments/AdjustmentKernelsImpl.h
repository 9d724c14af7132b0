/*
 * Each kernel reduces to a function of one sample that mapBlock applies over a tile. Constructors
 * do the costly part up front: 16-bit levels and curves expand their lookup to 65536 entries, and
 * brightness-contrast tabulates its result for both integer types. Float samples are evaluated one
 * by one. The levels and curves kernels keep a pointer to the caller's table, so that table must
 * outlive them.
 */
#pragma once
// Bodies of the adjustment kernels; included by one source per element type.

#include "document/adjustments/AdjustmentKernels.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::Document {

namespace KernelDetail {
constexpr int kRow = 64;

// Rows lie 64 elements apart even when the block is narrower, so a 10 wide block at an edge still
// starts its second row at element 64. Each sample is read before its own slot is written, so dst
// and s1 may be the same block.
template <class T, class F> void mapBlock(void* dst, const void* s1, const ISize& size, F f)
{
    auto* d = static_cast<T*>(dst);
    const auto* s = static_cast<const T*>(s1);
    for (int y = 0; y < size.height; ++y) {
        T* dr = d + y * kRow;
        const T* sr = s + y * kRow;
        for (int x = 0; x < size.width; ++x)
            dr[x] = f(sr[x]);
    }
}
} // namespace KernelDetail

template <class T> LevelsProcessing<T>::LevelsProcessing(const DataStorage::LevelsLUT<T>& lut) : lut_(&lut)
{
    // The 16-bit expansion is a snapshot: later changes to lut do not reach it, while the 8-bit
    // and float paths read lut at processing time.
    if constexpr (sizeof(T) == 2) {
        full_.resize(65536);
        for (std::uint32_t v = 0; v < 65536; ++v)
            full_[v] = lut.lookup(T(v));
    }
}

template <class T> CurvesProcessing<T>::CurvesProcessing(const DataStorage::CurvesLUT<T>& lut) : lut_(&lut)
{
    if constexpr (sizeof(T) == 2) {
        // An empty table leaves full_ empty, which process2 takes as the sign to write nothing.
        if (lut.table.empty())
            return;
        full_.resize(65536);
        for (std::uint32_t v = 0; v < 65536; ++v)
            full_[v] = DataStorage::CurvesLUT<T>::lookup(lut.table, T(v));
    }
}

template <class T> void LevelsProcessing<T>::process2(void* dst, const void* s1, const ISize& size, int)
{
    const DataStorage::LevelsLUT<T>& lut = *lut_;
    if constexpr (sizeof(T) == 1) {
        const T* table = lut.table;
        KernelDetail::mapBlock<T>(dst, s1, size, [table](T v) { return table[v]; });
    } else if constexpr (sizeof(T) == 2) {
        const T* t = full_.data();
        KernelDetail::mapBlock<T>(dst, s1, size, [t](T v) { return t[v]; });
    } else {
        KernelDetail::mapBlock<T>(dst, s1, size, [&](T v) { return lut.lookup(v); });
    }
}

template <class T> void CurvesProcessing<T>::process2(void* dst, const void* s1, const ISize& size, int)
{
    const std::vector<T>& table = lut_->table;
    if constexpr (sizeof(T) == 1) {
        // A full 8-bit table is a direct index.
        if (table.size() == 256) {
            const T* t = table.data();
            KernelDetail::mapBlock<T>(dst, s1, size, [t](T v) { return t[v]; });
            return;
        }
    } else if constexpr (sizeof(T) == 2) {
        if (!full_.empty()) {
            const T* t = full_.data();
            KernelDetail::mapBlock<T>(dst, s1, size, [t](T v) { return t[v]; });
        }
        return;
    }
    // Reached by float samples and by 8-bit tables that do not have 256 entries.
    KernelDetail::mapBlock<T>(dst, s1, size, [&](T v) { return DataStorage::CurvesLUT<T>::lookup(table, v); });
}

template <class T> int ProcessingBrightnessContrast<T>::checkConstant2(const void* u1)
{
    // Gain 1 with offset 0 changes nothing, so this test has to come before the fill test, which
    // would also accept a constant input.
    if (std::fabs(gain_ - 1) <= 1e-6f && std::fabs(offset_) <= 1e-6f)
        return 1;
    // With a gain of about 0 the input no longer matters, so the result is constant even when u1
    // is null.
    if (u1 || std::fabs(gain_) <= 1e-6f)
        return DataStorage::kCheckFill;
    return DataStorage::kCheckProcess;
}

template <class T>
ProcessingBrightnessContrast<T>::ProcessingBrightnessContrast(float gain, float offset) : gain_(gain), offset_(offset)
{
    if constexpr (!std::is_same_v<T, float>) {
        // The fixed-point rule, evaluated once per possible sample.
        constexpr std::int32_t top = sizeof(T) == 1 ? 255 : 65535;
        // Gain and offset become whole 2000ths, cut toward zero. The offset counts in sample units
        // for integer types, but on the 0 to 1 scale for float.
        const std::int32_t G = static_cast<std::int32_t>(gain_ * 2000);
        const std::int32_t O = static_cast<std::int32_t>(offset_ * 2000);
        table_.resize(std::size_t(top) + 1);
        for (std::int32_t x = 0; x <= top; ++x) {
            // Gain 1.5 and offset 10 give G 3000 and O 20000: sample 100 becomes 320000 / 2000 =
            // 160, and sample 200 gives 310, held to 255 in 8 bits.
            const std::int32_t q = (G * x + O) / 2000;
            table_[std::size_t(x)] = static_cast<T>(q < 0 ? 0 : q > top ? top : q);
        }
    }
}

template <class T>
void ProcessingBrightnessContrast<T>::process2(void* dst, const void* s1, const ISize& size, int)
{
    if constexpr (std::is_same_v<T, float>) {
        const float g = gain_, o = offset_;
        KernelDetail::mapBlock<T>(dst, s1, size, [g, o](float x) {
            float y = g * x + o;
            if (y > 1)
                y = 1;
            if (y < 0)
                y = 0;
            return y;
        });
    } else {
        const T* t = table_.data();
        KernelDetail::mapBlock<T>(dst, s1, size, [t](T x) { return t[x]; });
    }
}

} // namespace Orvik::Document
