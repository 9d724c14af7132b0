#pragma once
// PackBits run lengths (PSD and PSB rows, TIFF strips) and the Radiance
// scanline run lengths. Neither keeps state between calls: every call is a
// unit of its own.

#include "fileformats/codecs/BaseCodec.h"

#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

namespace PackBits {
// Fills n bytes from control bytes and their data; the rest of a run that
// does not fit is dropped, the rest of a literal stays unread. The end of
// the data throws "Read error!". Returns n.
int decode(BaseReadWrite* stream, std::uint8_t* out, int n);
// Encodes n bytes; returns the bytes written to the stream.
int encode(BaseReadWrite* stream, const std::uint8_t* in, int n);
} // namespace PackBits

class PackBitsCodec : public BaseCodec {
public:
    using BaseCodec::BaseCodec;
    using BaseCodec::readArray;
    using BaseCodec::writeArray;

    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

private:
    std::vector<std::uint8_t> m_Scratch;
};

// Radiance scanlines in the form that starts with 2, 2: the four components
// of w pixels stored one after the other as run and literal packets. Never
// throws: reading returns the bytes produced before the data ended or went
// wrong, writing returns 0 after a stream failure.
class NewRleCodec : public BaseCodec {
public:
    using BaseCodec::BaseCodec;

    int readBytes(void* buffer, int length) override;
    // The bytes of the component streams, not counting the 4-byte header.
    int writeBytes(const void* buffer, int length) override;

private:
    std::vector<std::uint8_t> m_Packets;
};

// Radiance pixels in the old form: flat RGBE, where a pixel 1, 1, 1, c
// repeats the pixel before it c times, and each such marker right after
// another counts 256 times as much. The pixel repeated may be the last one
// of the scanline before. Never throws: a scanline that ends early or a run
// past its end gives the bytes produced so far.
class OldRleCodec : public BaseCodec {
public:
    using BaseCodec::BaseCodec;

    int readBytes(void* buffer, int length) override;

private:
    std::uint8_t m_Last[4] = {0, 0, 0, 0};
};

} // namespace Orvik::Document::FileFormat::Codecs
