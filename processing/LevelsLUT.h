#pragma once
// Levels: the parameters of one channel and the tables built from them per
// element type, with the lookups that map samples (and chain tables).

#include "storage/RefCounted.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document {

struct LevelsParams {
    float srcDark = 0.f;
    float srcLight = 1.f;
    float gamma = 1.f;
    float dstDark = 0.f;
    float dstLight = 1.f;

    // 0, 1, 1, 0, 1 within 1e-6: the channel passes unchanged.
    bool isIdentity() const;
    bool isDefault() const { return isIdentity(); }
    // Every field within 1e-6.
    bool isEqual(const LevelsParams& o) const;
};

} // namespace Orvik::Document

namespace Orvik::DataStorage {

class LevelsLUT_Base : public RefCounted<MultiThreadedLocks> {
public:
    explicit LevelsLUT_Base(const Document::LevelsParams& p) : params(p) {}
    Document::LevelsParams params;
};

// 256 entries for 8-bit samples, 2048 for 16-bit and float.
template <class T> class LevelsLUT : public LevelsLUT_Base {
public:
    static constexpr int kSize = sizeof(T) == 1 ? 256 : 2048;

    // inverted: for ink (CMYK) data, mapped in complemented form. An
    // identity record leaves the table all zero.
    LevelsLUT(const Document::LevelsParams& p, bool inverted);

    T lookup(T sample) const;

    T table[kSize] = {};
    bool inverted = false;
};

template <> inline unsigned char LevelsLUT<unsigned char>::lookup(unsigned char s) const
{
    return table[s];
}

template <> inline unsigned short LevelsLUT<unsigned short>::lookup(unsigned short s) const
{
    const std::uint32_t a = static_cast<std::uint32_t>(s) * 65504u / 65535u;
    const std::uint32_t j = a / 32, r = a % 32;
    if (r == 0)
        return table[j];
    return static_cast<unsigned short>(((32 - r) * table[j] + r * table[j + 1]) / 32);
}

template <> inline float LevelsLUT<float>::lookup(float s) const
{
    const float x = s * 2047;
    // Below the table and NaN take the first entry, 1 and above the last.
    if (!(x > 0))
        return table[0];
    if (x >= 2047)
        return table[2047];
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return (1 - f) * table[i] + f * table[i + 1];
}

extern template class LevelsLUT<unsigned char>;
extern template class LevelsLUT<unsigned short>;
extern template class LevelsLUT<float>;

} // namespace Orvik::DataStorage
