/*
 * Packs pixel rows into TGA run-length packets and unpacks them. The public calls settle pixel
 * size and byte order and leave the work to encode and decode, which treat a pixel as a group of
 * bytes. encode builds the packets of one request in a scratch vector and writes them at once.
 * decode keeps the unfinished part of a packet in members between calls, so rows must be read in
 * order and reset must come before unrelated data.
 */
#include "fileformats/codecs/TgaRleCodec.h"

#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// The run pixel buffer holds 4 bytes, so a larger size would overrun it, and a size of 0 would
// divide by zero in the byte calls.
bool validTgaPixelSize(int size)
{
    return size >= 1 && size <= 4;
}

} // namespace

TgaRleCodec::TgaRleCodec(BaseReadWrite* stream, int bitsPerPixel)
    : BaseCodec(stream), m_PixelSize((bitsPerPixel + 7) / 8)
{
}

void TgaRleCodec::reset()
{
    // The run pixel can stay, because the next run header overwrites it before it is used.
    m_RunLeft = 0;
    m_RawLeft = 0;
}

// Fills all the pixels asked for, even when the data ends early. At most one of the two counters
// is above 0 at a time, and a new header is read only when both are 0.
void TgaRleCodec::decode(std::uint8_t* out, int pixels, int size)
{
    int produced = 0;
    while (produced < pixels) {
        std::uint8_t* at = out + size_t(produced) * size_t(size);
        if (m_RunLeft == 0 && m_RawLeft == 0) {
            const int header = m_pStream->readU8();
            if (header >= 128) {
                // Bytes of a pixel cut short by the end of the data are 0.
                std::memset(m_RunPixel, 0, sizeof m_RunPixel);
                m_pStream->readBytes(m_RunPixel, size);
                // Header 128 stands for 1 pixel and 255 for 128; header 130 gives a run of 3.
                m_RunLeft = header - 127;
            } else {
                m_RawLeft = header + 1;
            }
        }
        // Older writers let a packet run on into the next row: what the
        // request has no room for is kept for the next one.
        if (m_RunLeft > 0) {
            // A run of 10 with room for 4 pixels writes 4 and leaves 6 for the next request.
            const int k = std::min(m_RunLeft, pixels - produced);
            for (int i = 0; i < k; ++i, at += size)
                std::memcpy(at, m_RunPixel, size_t(size));
            m_RunLeft -= k;
            produced += k;
        } else {
            const int k = std::min(m_RawLeft, pixels - produced);
            const int want = k * size;
            const int got = std::max(0, m_pStream->readBytes(at, want));
            // Missing bytes become 0 and still count as produced, so the loop ends on truncated
            // data too.
            std::memset(at + got, 0, size_t(want - got));
            m_RawLeft -= k;
            produced += k;
        }
    }
}

int TgaRleCodec::encode(const std::uint8_t* in, int pixels, int size)
{
    auto px = [&](int i) { return in + size_t(i) * size_t(size); };
    auto same = [&](int a, int b) { return std::memcmp(px(a), px(b), size_t(size)) == 0; };
    std::vector<std::uint8_t>& out = m_Scratch;
    out.clear();
    int i = 0;
    // Looks at pairs, so a last pixel that no run has taken is left for the step after the loop.
    // Pixels A B C C give a raw packet A B and a run of two C; A B C gives raw A B and then C
    // alone.
    while (i + 1 < pixels) {
        int k = 1;
        if (same(i, i + 1)) {
            while (k < 128 && i + k < pixels && same(i + k, i))
                ++k;
            // k is 2 to 128 here, so the header is 129 to 255.
            out.push_back(std::uint8_t(128 + k - 1));
            out.insert(out.end(), px(i), px(i) + size);
        } else {
            // Stops before a pixel that equals its successor, so that pair can start a run of its
            // own.
            while (i + k + 1 < pixels && !same(i + k, i + k + 1) && k < 128)
                ++k;
            out.push_back(std::uint8_t(k - 1));
            out.insert(out.end(), px(i), px(i + k));
        }
        i += k;
    }
    if (i < pixels) {
        out.push_back(0);
        out.insert(out.end(), px(i), px(i) + size);
    }
    return m_pStream->writeBytes(out.data(), int(out.size()));
}

int TgaRleCodec::readArray(std::int16_t* items, int count)
{
    if (count <= 0)
        return 0;
    decode(reinterpret_cast<std::uint8_t*>(items), count, 2);
    if (m_pStream->bigEndian())
        Support::swapItems(items, count, 2);
    return count;
}

int TgaRleCodec::readBytes(void* buffer, int length)
{
    if (!validTgaPixelSize(m_PixelSize) || length <= 0)
        return 0;
    // Whole pixels only: 10 bytes at 3 bytes a pixel decode 3 pixels and leave the tenth byte
    // untouched.
    decode(static_cast<std::uint8_t*>(buffer), length / m_PixelSize, m_PixelSize);
    return length;
}

int TgaRleCodec::writeArray(const std::uint16_t* items, int count)
{
    if (count <= 0)
        return 0;
    if (!m_pStream->bigEndian())
        return encode(reinterpret_cast<const std::uint8_t*>(items), count, 2);
    // The swap works on a copy because the caller's items are const.
    std::vector<std::uint8_t> swapped(reinterpret_cast<const std::uint8_t*>(items),
                                      reinterpret_cast<const std::uint8_t*>(items) + size_t(count) * 2);
    Support::swapItems(swapped.data(), count, 2);
    return encode(swapped.data(), count, 2);
}

int TgaRleCodec::writeBytes(const void* buffer, int length)
{
    if (!validTgaPixelSize(m_PixelSize) || length <= 0)
        return 0;
    return encode(static_cast<const std::uint8_t*>(buffer), length / m_PixelSize, m_PixelSize);
}

} // namespace Orvik::Document::FileFormat::Codecs
