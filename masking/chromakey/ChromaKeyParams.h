#pragma once
// The chroma-key settings shared by the panel and its calculation thread:
// up to three key colours (a transparent key takes no part), the Drop and
// Keep distance levels in percent, the colour-recovery strengths, the two
// blurs and the background kind.

#include <QColor>

#include <cstdint>

namespace Orvik::ns_ChromaKey {

struct ChromaKeyParams {
    QColor key[3] = {QColor(Qt::transparent), QColor(Qt::transparent), QColor(Qt::transparent)};
    std::int32_t threshold = 2;   // percent: at or below, removed
    std::int32_t transition = 20; // percent: at or above, kept
    std::int32_t decontame = 0;   // percent
    std::int32_t desaturate = 0;  // percent
    std::int32_t blurRadius = 0;  // tenths of a pixel, 0..100
    std::int32_t smartBlur = 0;   // pixels, 0..5
    std::int32_t useLumen = 1;    // 1 Uniform, 0 Non-Uniform, 2 Gradient

    friend bool operator==(const ChromaKeyParams& a, const ChromaKeyParams& b);
    friend bool operator!=(const ChromaKeyParams& a, const ChromaKeyParams& b) { return !(a == b); }

    bool needsColorWork() const { return decontame > 0 || desaturate > 0; }
    bool hasNoKeys() const;
    // Keys that take part: alpha above zero (its high byte not 0).
    int usedKeyCount() const;
    // True when a and b differ in anything but the colour-recovery strengths.
    static bool alphaParamsDiffer(const ChromaKeyParams& a, const ChromaKeyParams& b);

    // The record brought into range, as settings read from outside must be:
    // levels and strengths 0..100, the Keep level at least 3 above Drop
    // (Drop lowered when Keep cannot rise), blurs in range, an unknown
    // background kind Uniform.
    ChromaKeyParams checked() const;
};

} // namespace Orvik::ns_ChromaKey
