/*
 * Adapts two simple run codings to the strip reader. PackBits passes straight through to the
 * shared coder on the codec's stream, while ThunderScan is decoded here, row by row, into 4-bit
 * pixels. Each ThunderScan row starts from pixel value 0, and later codes repeat or change the
 * last value, so a row can only be decoded from its beginning.
 */
#include "fileformats/codecs/tiff/TiffPackBitsCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/PackBitsCodec.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

int TiffPackBitsCodec::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    return PackBits::decode(m_pStream, static_cast<std::uint8_t*>(buffer), length);
}

int TiffPackBitsCodec::writeBytes(const void* buffer, int length)
{
    return PackBits::encode(m_pStream, static_cast<const std::uint8_t*>(buffer), length);
}

namespace {

// Codes 2 and 4 respectively mean no pixel and are tested before the lookup, so their zeros here
// are placeholders.
constexpr int kTwoBitDeltas[4] = {0, 1, 0, -1};
constexpr int kThreeBitDeltas[8] = {0, 1, 2, 3, 0, -3, -2, -1};
constexpr int kNoTwoBitDelta = 2;
constexpr int kNoThreeBitDelta = 4;

} // namespace

int TiffThunderScanCodec::readBytes(void* buffer, int length)
{
    if (length <= 0 || m_RowBytes == 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // A directory whose bit depth is not 4 must not let pixels leave the row.
    const std::uint64_t maxPixels = std::min<std::uint64_t>(m_Width, std::uint64_t(m_RowBytes) * 2);
    const int rows = length / int(m_RowBytes);
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* op = out + std::size_t(row) * m_RowBytes;
        std::uint64_t x = 0;
        int p = 0;
        // An even pixel assigns the whole byte, clearing the low half so that the odd one can be
        // ORed in: 5 then 9 gives 0x50, then 0x59. Pixels past the row are dropped.
        auto put = [&](int pixel) {
            if (x >= maxPixels)
                return;
            if (x & 1)
                *op++ |= std::uint8_t(pixel);
            else
                *op = std::uint8_t(pixel << 4);
            ++x;
        };
        try {
            while (x < maxPixels) {
                const int c = m_pStream->readU8();
                if (c < 64) {
                    int n = c;
                    const int last = p | (p << 4);
                    // A run starting on an odd pixel first completes the half-filled byte. An
                    // empty run must leave here, or n would drop below zero.
                    if (x & 1) {
                        if (n == 0)
                            continue;
                        *op |= std::uint8_t(p);
                        ++op;
                        ++x;
                        --n;
                    }
                    const std::uint64_t end = x + std::uint64_t(n);
                    if (end < maxPixels) {
                        for (; n > 0; n -= 2)
                            *op++ = std::uint8_t(last);
                        // An odd count wrote one pixel too many: 3 goes to 1 and then -1 over two
                        // bytes. Clear the extra half and step back to it for the next pixel.
                        if (n == -1)
                            *--op &= 0xF0;
                    }
                    x = end;
                } else if (c < 128) {
                    // Three changes, high bits first, wrapping within 0 to 15. From 5, byte 0x47
                    // holds codes 0, 1 and 3 and gives 5, 6, 5.
                    for (int shift = 4; shift >= 0; shift -= 2) {
                        const int code = (c >> shift) & 3;
                        if (code != kNoTwoBitDelta) {
                            p = (p + kTwoBitDeltas[code]) & 15;
                            put(p);
                        }
                    }
                } else if (c < 192) {
                    for (int shift = 3; shift >= 0; shift -= 3) {
                        const int code = (c >> shift) & 7;
                        if (code != kNoThreeBitDelta) {
                            p = (p + kThreeBitDeltas[code]) & 15;
                            put(p);
                        }
                    }
                } else {
                    p = c & 15;
                    put(p);
                }
            }
        } catch (const FileFormatError&) {
            return row * int(m_RowBytes);
        }
    }
    return length;
}

} // namespace Orvik::Document::FileFormat::Codecs
