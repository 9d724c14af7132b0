/*
 * Compares key settings, counts the keys that take part and brings a record into range, in each
 * case leaving the records it is given unchanged.
 */
#include "masking/chromakey/ChromaKeyParams.h"

#include <algorithm>

namespace Orvik::ns_ChromaKey {

bool operator==(const ChromaKeyParams& a, const ChromaKeyParams& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.key[i] != b.key[i])
            return false;
    return a.threshold == b.threshold && a.transition == b.transition && a.decontame == b.decontame &&
           a.desaturate == b.desaturate && a.blurRadius == b.blurRadius && a.smartBlur == b.smartBlur &&
           a.useLumen == b.useLumen;
}

bool ChromaKeyParams::hasNoKeys() const
{
    const QColor none(Qt::transparent);
    return key[0] == none && key[1] == none && key[2] == none;
}

int ChromaKeyParams::usedKeyCount() const
{
    // The high byte of the 16-bit alpha decides: an 8-bit alpha of 1 becomes 257 and counts, while
    // a 16-bit alpha of 255 does not.
    int n = 0;
    for (const QColor& k : key)
        n += (k.rgba64().alpha() >> 8) != 0 ? 1 : 0;
    return n;
}

bool ChromaKeyParams::alphaParamsDiffer(const ChromaKeyParams& a, const ChromaKeyParams& b)
{
    // With a's recovery strengths put into the copy of b, the comparison can only trip on the
    // other fields.
    ChromaKeyParams c = b;
    c.decontame = a.decontame;
    c.desaturate = a.desaturate;
    return a != c;
}

ChromaKeyParams ChromaKeyParams::checked() const
{
    ChromaKeyParams p = *this;
    p.threshold = std::clamp(p.threshold, 0, 100);
    p.transition = std::clamp(p.transition, 0, 100);
    // Drop 30 with Keep 10 becomes 30 and 33; Drop 99 with Keep 50 becomes 97 and 100.
    if (p.transition < p.threshold + 3) {
        p.transition = std::min(100, p.threshold + 3);
        p.threshold = p.transition - 3;
    }
    p.decontame = std::clamp(p.decontame, 0, 100);
    p.desaturate = std::clamp(p.desaturate, 0, 100);
    p.blurRadius = std::clamp(p.blurRadius, 0, 100);
    p.smartBlur = std::clamp(p.smartBlur, 0, 5);
    if (p.useLumen < 0 || p.useLumen > 2)
        p.useLumen = 1;
    return p;
}

} // namespace Orvik::ns_ChromaKey
