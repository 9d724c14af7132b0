#pragma once
// TGA run-length packets (image types 9 to 11), one pixel row per request.
// The encoder ends its packets with each request; the decoder carries the
// rest of a packet that reaches past a request into the next one, as files
// of older writers need.

#include "fileformats/codecs/BaseCodec.h"

#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

class TgaRleCodec : public BaseCodec {
public:
    // The pixel size is (bitsPerPixel + 7) / 8 bytes; sizes other than 1 to
    // 4 make the byte reads and writes do nothing.
    TgaRleCodec(BaseReadWrite* stream, int bitsPerPixel);

    using BaseCodec::readArray;
    using BaseCodec::writeArray;

    void reset() override;
    // Each pixel one 16-bit number in the stream's byte order.
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

    int pixelSize() const { return m_PixelSize; }

private:
    void decode(std::uint8_t* out, int pixels, int size);
    int encode(const std::uint8_t* in, int pixels, int size);

    int m_PixelSize;
    // What is left of the packet the last request stopped in.
    int m_RunLeft = 0;
    int m_RawLeft = 0;
    std::uint8_t m_RunPixel[4] = {};
    std::vector<std::uint8_t> m_Scratch;
};

} // namespace Orvik::Document::FileFormat::Codecs
