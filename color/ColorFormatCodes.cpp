/*
 * Translates packed 32-bit colour-format codes to storage's pixel formats and back, and sorts
 * signatures and channel sets into colour-space kinds. Decoding lists the channels in their plain
 * order and then applies the two order bits; encoding looks for the colour channels as a forward
 * or backward run and picks the bits that make decoding reproduce that order. A change to the
 * order logic on one side therefore needs the matching change on the other.
 */
#include "color/ColorFormatCodes.h"

#include "color/CmmLog.h"
#include "storage/ColorHandles.h"

#include <algorithm>
#include <vector>

namespace Orvik::DataStorage {

namespace {

constexpr std::uint32_t kFlavourBit = 0x2000;
constexpr std::uint32_t kReversedBit = 0x400;
constexpr std::uint32_t kLastFirstBit = 0x800;

bool isColorId(int id)
{
    // Relies on the colour ids forming one unbroken range, with alpha and the other extra channels
    // outside it.
    return id >= kChGray && id <= kChIndexed;
}

// The colour ids of a space in their own order.
struct SpaceLayout {
    std::uint32_t bits;
    std::uint32_t cmmSpace;
    int ids[4];
    int count;
};
// Encoding compares the first field for equality, so it must hold exactly the bits of the listed
// ids. The second is the space number stored from bit 16 of a code, and must agree with cmmSpaceOf
// and the switch in pixelFormatFromColorFormat.
constexpr SpaceLayout kLayouts[] = {
    {0x2, 5, {kChGray}, 1},
    {0x1C, 6, {kChRed, kChGreen, kChBlue}, 3},
    {0x1E0, 8, {kChCyan, kChMagenta, kChYellow, kChBlack}, 4},
    {0xE00, 4, {kChL, kChA, kChB}, 3},
};

// Whether the ids stand one directly after the other in the format, in the
// given direction.
bool consecutive(const PixelFormat& f, const SpaceLayout& l, bool descending)
{
    // The run starts at the space's last id when descending: for RGB that is blue.
    const int first = f.indexOf(l.ids[descending ? l.count - 1 : 0]);
    if (first < 0)
        return false;
    for (int k = 0; k < l.count; ++k) {
        const int id = l.ids[descending ? l.count - 1 - k : k];
        // The bound is tested first, so a run cut off by the end of the format never reads past
        // its entries.
        if (first + k >= f.count() || f.entry(first + k).id != id)
            return false;
    }
    return true;
}

} // namespace

PixelFormat pixelFormatFromColorFormat(std::uint32_t code)
{
    if (code & kFlavourBit) {
        qCCritical(Orvik::CMM::cmmLog, "CMM Flavor in color format not supported\n");
        return PixelFormat();
    }
    int type = 0;
    switch (code & 0x7) {
    case 0: type = kTypeFloat; break;
    case 1: type = kTypeUInt8; break;
    case 2: type = kTypeUInt16; break;
    default: return PixelFormat();
    }
    std::uint32_t set = 0;
    switch ((code >> 16) & 0x1F) {
    case 4: set = 0xE00; break;
    case 5: set = 0x2; break;
    case 6: set = 0x1C; break;
    case 8: set = 0x1E0; break;
    default: break;
    }
    if (((code >> 7) & 0x7) == 1)
        set |= ChannelSet::of(kChAlpha);
    PixelFormat format(ChannelSet(set), type);
    // Leaving on an empty format also keeps the end() - 1 of the rotation valid.
    if (format.count() == 0 || !(code & (kReversedBit | kLastFirstBit)))
        return format;
    std::vector<int> ids;
    for (int i = 0; i < format.count(); ++i)
        ids.push_back(format.entry(i).id);
    // The rotation must come before the reversal. For kBgra8, R G B A rotates to A R G B and
    // reverses to B G R A; the other order would give R A B G.
    if (code & kLastFirstBit)
        std::rotate(ids.begin(), ids.end() - 1, ids.end());
    if (code & kReversedBit)
        std::reverse(ids.begin(), ids.end());
    return PixelFormat(ids, type);
}

std::uint32_t colorFormatFromPixelFormat(const PixelFormat& format)
{
    if (format.commonType() == 0) {
        qCCritical(Orvik::CMM::cmmLog, "Not identical pixel type in Orvik pixel format not supported\n");
        return 0;
    }
    const std::uint32_t colorBits = format.getChannels().bits() & kColorGroupMask;
    const SpaceLayout* layout = nullptr;
    for (const SpaceLayout& l : kLayouts)
        if (l.bits == colorBits)
            layout = &l;
    // Part of a space, such as red and green alone, matches no layout and has no code.
    if (!layout)
        return 0;
    bool reversed = false;
    // A single gray channel has no direction, so it skips the search and never sets the reversed
    // bit.
    if (layout->count > 1) {
        if (consecutive(format, *layout, false))
            reversed = false;
        else if (consecutive(format, *layout, true))
            reversed = true;
        else
            return 0;
    }
    std::uint32_t kind = 0;
    switch (format.commonType()) {
    case kTypeFloat: kind = 0; break;
    case kTypeUInt16: kind = 2; break;
    case kTypeUInt8: kind = 1; break;
    default: return 0;
    }
    // Float RGB gives 6 << 16 | 3 << 3 | 0 = 393240, the value of kRgbFloat.
    std::uint32_t code = layout->cmmSpace << 16 | kind | std::uint32_t(layout->count) << 3 |
                         (reversed ? kReversedBit : 0u);
    // Distinct ids beyond the colour channels.
    const int extra = __builtin_popcount(format.getChannels().bits()) - layout->count;
    if (extra <= 0)
        return code;
    // Bits 7..9 hold at most seven extra channels.
    if (extra > 7)
        return 0;
    const int n = format.count();
    // The last entry tells at which end the extras must stand. All of them have to be there:
    // extras split between both ends meet a colour id in the loop and give 0.
    if (!isColorId(format.entry(n - 1).id)) {
        for (int i = n - extra; i < n; ++i)
            if (isColorId(format.entry(i).id))
                return 0;
        // Decoding rotates before it reverses, so trailing extras need the last-first bit just
        // when the colours are reversed: B G R A sets both bits, R G B A neither.
        return code | std::uint32_t(extra) << 7 | (reversed ? kLastFirstBit : 0u);
    }
    for (int i = 0; i < extra; ++i)
        if (isColorId(format.entry(i).id))
            return 0;
    // Leading extras are the mirror case: A R G B sets only last-first, A B G R only reversed.
    return code | std::uint32_t(extra) << 7 | (reversed ? 0u : kLastFirstBit);
}

ColorSpaceType colorSpaceFromSignature(std::uint32_t signature)
{
    switch (signature) {
    case kSigGrayData: return ColorSpace_Gray;
    case kSigRgbData: return ColorSpace_RGB;
    case kSigCmykData: return ColorSpace_CMYK;
    case kSigLabData: return ColorSpace_LAB;
    default: return ColorSpace_Unknown;
    }
}

ColorSpaceType colorSpaceOfChannelsExact(ChannelSet set)
{
    // Storage's colour models number the spaces as ColorSpaceType does.
    return ColorSpaceType(colorModelOf(set));
}

ColorSpaceType colorSpaceOfChannelsInclusive(ChannelSet set)
{
    const std::uint32_t bits = set.bits() & kColorGroupMask;
    // An empty set would pass the first subset test below and be taken for RGB.
    if (bits == 0)
        return ColorSpace_Unknown;
    // No bits may lie outside the mask, so red alone is RGB, while red with cyan fails every test
    // and ends as Unknown.
    if ((bits & ~kColorSpaceChannels[ColorSpace_RGB]) == 0)
        return ColorSpace_RGB;
    if ((bits & ~kColorSpaceChannels[ColorSpace_LAB]) == 0)
        return ColorSpace_LAB;
    if ((bits & ~kColorSpaceChannels[ColorSpace_CMYK]) == 0)
        return ColorSpace_CMYK;
    if (bits == kColorSpaceChannels[ColorSpace_Gray])
        return ColorSpace_Gray;
    if (bits == kColorSpaceChannels[ColorSpace_Indexed])
        return ColorSpace_Indexed;
    return ColorSpace_Unknown;
}

std::uint32_t cmmSpaceOf(ColorSpaceType space)
{
    switch (space) {
    case ColorSpace_Gray: return 5;
    case ColorSpace_RGB: return 6;
    case ColorSpace_CMYK: return 8;
    case ColorSpace_LAB: return 4;
    default: return 0;
    }
}

} // namespace Orvik::DataStorage
