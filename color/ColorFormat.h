#pragma once
// Colour-format codes: one 32-bit code describes every interleaved pixel
// buffer the engine converts (sample kind, colour and extra channels,
// order bits, colour space). Unpackers and packers move one pixel between
// a caller's buffer and the 16-bit working pixel; they are chosen once per
// format and then called once per pixel.

#include <cstdint>

namespace Orvik::CMM {

// The working pixel: 16 unsigned 16-bit samples, colour first (gray in
// slots 0..2), extra samples after.
constexpr int kWorkingSlots = 16;

// Returns the source position just past the pixel consumed.
using Unpacker = const std::uint8_t* (*)(const std::uint8_t* src, std::uint16_t* w, int samples);
// Returns the destination position just past the pixel written.
using Packer = std::uint8_t* (*)(const std::uint16_t* w, std::uint8_t* dst, int samples);

class cColorFormat {
public:
    enum Kind : std::uint32_t { Float = 0, Byte = 1, Word = 2 };

    constexpr cColorFormat() = default;
    constexpr explicit cColorFormat(std::uint32_t code) : code_(code) {}
    static constexpr cColorFormat make(std::uint32_t space, std::uint32_t channels, std::uint32_t extra,
                                       std::uint32_t kind, bool reversed = false, bool lastFirst = false)
    {
        return cColorFormat(space << 16 | std::uint32_t(lastFirst) << 11 | std::uint32_t(reversed) << 10 |
                            extra << 7 | channels << 3 | kind);
    }

    constexpr std::uint32_t code() const { return code_; }
    constexpr std::uint32_t kind() const { return code_ & 0x7; }
    constexpr int channels() const { return int((code_ >> 3) & 0xF); }
    constexpr int extra() const { return int((code_ >> 7) & 0x7); }
    constexpr bool reversed() const { return code_ & 0x400; }
    constexpr bool lastFirst() const { return code_ & 0x800; }
    constexpr bool flavour() const { return code_ & 0x2000; }
    constexpr std::uint32_t space() const { return (code_ >> 16) & 0x1F; }
    // Samples per pixel in the caller's buffer.
    constexpr int samples() const { return channels() + extra(); }
    // Working slots the pixel needs: gray takes three.
    constexpr int workingSlots() const { return (channels() == 1 ? 3 : channels()) + extra(); }
    // 0 for unsupported kinds.
    constexpr int bytesPerSample() const { return kind() == Float ? 4 : kind() == Byte ? 1 : kind() == Word ? 2 : 0; }
    constexpr int bytesPerPixel() const { return samples() * bytesPerSample(); }

private:
    std::uint32_t code_ = 0;
};

template <std::uint32_t N> struct tColorFormat : cColorFormat {
    static constexpr std::uint32_t value = N;
    constexpr tColorFormat() : cColorFormat(N) {}
};

// The codes the system names ("A": one extra channel).
inline constexpr tColorFormat<262168> kLabFloat{};
inline constexpr tColorFormat<262169> kLab8{};
inline constexpr tColorFormat<262170> kLab16{};
inline constexpr tColorFormat<262296> kLabAFloat{};
inline constexpr tColorFormat<262297> kLabA8{};
inline constexpr tColorFormat<262298> kLabA16{};
inline constexpr tColorFormat<327688> kGrayFloat{};
inline constexpr tColorFormat<327689> kGray8{};
inline constexpr tColorFormat<327690> kGray16{};
inline constexpr tColorFormat<327816> kGrayAFloat{};
inline constexpr tColorFormat<327817> kGrayA8{};
inline constexpr tColorFormat<327818> kGrayA16{};
inline constexpr tColorFormat<393240> kRgbFloat{};
inline constexpr tColorFormat<393241> kRgb8{};
inline constexpr tColorFormat<393242> kRgb16{};
inline constexpr tColorFormat<393368> kRgbAFloat{};
inline constexpr tColorFormat<393369> kRgbA8{};
inline constexpr tColorFormat<393370> kRgbA16{};
inline constexpr tColorFormat<524320> kCmykFloat{};
inline constexpr tColorFormat<524321> kCmyk8{};
inline constexpr tColorFormat<524322> kCmyk16{};
inline constexpr tColorFormat<524448> kCmykAFloat{};
inline constexpr tColorFormat<524449> kCmykA8{};
inline constexpr tColorFormat<524450> kCmykA16{};
inline constexpr tColorFormat<394265> kBgr8{};  // bytes B, G, R
inline constexpr tColorFormat<396441> kBgra8{}; // bytes B, G, R, A

// The device side of a profile: n colour channels of 16 bits, no space.
constexpr std::uint32_t deviceFormat16(int channels)
{
    return std::uint32_t(channels) * 8u + 2u;
}

int colorSpaceFromSignature(std::uint32_t signature);
int channelCountOfSpace(std::uint32_t signature);
// Channel count (0 for unlisted spaces, outputs then untouched) and the
// constant white and black working samples.
int spaceWhiteAndBlack(std::uint32_t signature, const std::uint16_t** white, const std::uint16_t** black);

// Null, after a critical record, for sample kinds 3..7 and for formats
// needing more than 16 working slots.
Unpacker selectUnpacker(std::uint32_t code);
Packer selectPacker(std::uint32_t code);

} // namespace Orvik::CMM
