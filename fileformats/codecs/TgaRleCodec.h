#pragma once
// TGA run-length packets (image types 9 to 11), one pixel row per request.
// A packet never continues into the next request: the tail of a run that
// does not fit is dropped, the tail of a raw packet is left unread.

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
    std::vector<std::uint8_t> m_Scratch;
};

} // namespace Orvik::Document::FileFormat::Codecs
