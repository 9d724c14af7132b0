#pragma once
// Colour-format codes against storage's words for the same pixel: the
// pixel format (channel ids and element types) and the colour-space kind
// that colour values carry. Conversions between pixel formats go through
// these mappings, so each one maps back to what it came from.

#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"

#include <cstdint>

namespace Orvik::DataStorage {

enum ColorSpaceType : std::int32_t {
    ColorSpace_Unknown = 0,
    ColorSpace_Gray = 1,
    ColorSpace_RGB = 2,
    ColorSpace_CMYK = 3,
    ColorSpace_LAB = 4,
    ColorSpace_Indexed = 5,
    ColorSpace_Count = 6,
};

// Indexed by ColorSpaceType: the colour channels of a space, and the
// channels of a colour value in it (alpha added, except for Indexed).
inline constexpr std::uint32_t kColorSpaceChannels[ColorSpace_Count] = {0x0, 0x2, 0x1C, 0x1E0, 0xE00, 0x1000};
inline constexpr std::uint32_t kColorSpaceValueChannels[ColorSpace_Count] = {0x0,    0x2002, 0x201C,
                                                                             0x21E0, 0x2E00, 0x1000};

// Empty for codes without a pixel format (other spaces, sample kinds 3..7,
// the flavour bit, which also logs a critical record on "lib.cmm").
PixelFormat pixelFormatFromColorFormat(std::uint32_t code);
// 0 when the format has no code; mixed element types also log a critical
// record on "lib.cmm".
std::uint32_t colorFormatFromPixelFormat(const PixelFormat& format);

// 'GRAY', 'RGB ', 'CMYK' and 'Lab '; every other signature is Unknown.
ColorSpaceType colorSpaceFromSignature(std::uint32_t signature);

// The colour bits of the set must name a space exactly (transform look-ups).
ColorSpaceType colorSpaceOfChannelsExact(ChannelSet set);
// Any non-empty part of RGB, Lab or CMYK names that space (colour values
// built from a pixel format); gray and indexed must be alone.
ColorSpaceType colorSpaceOfChannelsInclusive(ChannelSet set);

// The engine's colour-space number of a kind (Gray 5, RGB 6, CMYK 8, Lab 4),
// 0 for Unknown and Indexed.
std::uint32_t cmmSpaceOf(ColorSpaceType space);

} // namespace Orvik::DataStorage
