/*
 * Decodes BMP pixels one row per request and encodes 8-bit rows as run lengths. The masked codecs
 * read a row of 16- or 32-bit values and spread each into BGRA bytes with shifts worked out once
 * from the masks. The run-length decoders carry state between requests, because a delta can jump
 * over rows and an end of line can follow a row that is already full. Their rows must therefore be
 * requested in file order and with the same length each time. Pixels that no code sets come out as
 * 0.
 */
#include "fileformats/codecs/BmpCodecs.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

int leadingZeros32(std::uint32_t m)
{
    // __builtin_clz is undefined for 0, and an absent channel has the mask 0.
    return m == 0 ? 32 : __builtin_clz(m);
}

BitFieldMasks masksFromStream(BaseReadWrite* stream)
{
    // Separate statements fix the order of the reads; as constructor arguments in parentheses they
    // could run in any order.
    const std::uint32_t red = stream->readU32();
    const std::uint32_t green = stream->readU32();
    const std::uint32_t blue = stream->readU32();
    const std::uint32_t alpha = stream->readU32();
    return BitFieldMasks(red, green, blue, alpha);
}

// floor(length / 4) pixel values of the row's width, each as BGRA.
template <class Value>
int expandBitFieldRow(BaseReadWrite* stream, const BitFieldMasks& masks, std::vector<Value>& row, void* buffer, int length)
{
    if (length <= 0)
        return 0;
    // length counts output bytes, 4 per pixel, whatever the width of a pixel in the file.
    const int pixels = length / 4;
    row.resize(size_t(pixels));
    if (stream->readArray(row.data(), pixels) != pixels)
        throwFileFormatError("Read error!");
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (int i = 0; i < pixels; ++i)
        masks.expand(row[size_t(i)], out + 4 * size_t(i));
    return length;
}

} // namespace

BitFieldMasks::BitFieldMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha)
    : mask{red, green, blue, alpha}
{
    for (int c = 0; c < 4; ++c) {
        // For 5-6-5 pixels, red 0xF800 has 16 leading zeros and shifts right by 8, while blue
        // 0x001F has 27 and shifts left by 3.
        shift[c] = 24 - leadingZeros32(mask[c]);
        bits[c] = __builtin_popcount(mask[c]);
    }
}

void BitFieldMasks::expand(std::uint32_t value, std::uint8_t* bgra) const
{
    std::uint8_t rgba[4];
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t field = value & mask[c];
        const std::uint32_t top = shift[c] >= 0 ? field >> shift[c] : field << -shift[c];
        const std::uint32_t low = top & 0xFF;
        // A 5-bit red of 0x8000 arrives here as 0x80 and gains 0x80 >> 5 = 4, giving 0x84; a full
        // field 0xF8 gains 7 and reaches 255. Fields of 8 bits or more skip the loop.
        std::uint32_t wide = low;
        // Bit replication widens a narrow field to the full 8 bits.
        if (bits[c] > 0)
            for (int s = bits[c]; s < 8; s += bits[c])
                wide |= low >> s;
        rgba[c] = std::uint8_t(wide);
    }
    bgra[0] = rgba[2];
    bgra[1] = rgba[1];
    bgra[2] = rgba[0];
    // Without an alpha mask the pixel is opaque; any other channel without a mask stays 0.
    bgra[3] = mask[3] ? rgba[3] : 255;
}

BitFields16::BitFields16(BaseReadWrite* stream) : BaseCodec(stream), m_Masks(masksFromStream(stream)) {}

// The cut comes before the shifts are derived: a bit above 15 would count as the mask's top bit
// and push the real field too far down.
BitFields16::BitFields16(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                         std::uint32_t alpha)
    : BaseCodec(stream), m_Masks(red & 0xFFFF, green & 0xFFFF, blue & 0xFFFF, alpha & 0xFFFF)
{
}

int BitFields16::readBytes(void* buffer, int length)
{
    return expandBitFieldRow(m_pStream, m_Masks, m_Row, buffer, length);
}

BitFields32::BitFields32(BaseReadWrite* stream) : BaseCodec(stream), m_Masks(masksFromStream(stream)) {}

BitFields32::BitFields32(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                         std::uint32_t alpha)
    : BaseCodec(stream), m_Masks(red, green, blue, alpha)
{
}

int BitFields32::readBytes(void* buffer, int length)
{
    return expandBitFieldRow(m_pStream, m_Masks, m_Row, buffer, length);
}

// Fills one row from three sources in turn: the skip left by an earlier delta, zeros once the
// bitmap has ended, then codes until the row is full. A result below length means that the codes
// ran out, and the rest of the row is zeroed.
int RLE8::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int L = length;
    int r = 0;
    bool continued = m_RowFull;
    // Cleared up front, so a row that leaves early, through an end of line for example, does not
    // let the next request swallow an end of line.
    m_RowFull = false;
    if (m_PendingSkip > 0) {
        r = int(std::min<qint64>(L, m_PendingSkip));
        std::memset(out, 0, size_t(r));
        m_PendingSkip -= r;
        continued = false;
    }
    if (m_Ended) {
        std::memset(out + r, 0, size_t(L - r));
        return L;
    }
    // What brought the row to its end: pixels, or a skip ending in it.
    bool endsInRow = m_SkipEndsInRow;
    // Codes that stop without an end of bitmap, or inside a code, end the
    // row short: the reader keeps a short last row and refuses an earlier one.
    while (r < L) {
        std::uint8_t code[2];
        if (!Support::readAll(m_pStream, code, 2)) {
            std::memset(out + r, 0, size_t(L - r));
            return r;
        }
        const int left = L - r;
        const int a = code[0];
        const int b = code[1];
        if (a >= 1) {
            // A run longer than the row is cut at its end; the excess does not wrap into the next
            // row.
            const int k = std::min(a, left);
            std::memset(out + r, b, size_t(k));
            r += k;
            endsInRow = true;
        } else if (b == 0) {
            // The end of line of a row its pixels filled.
            if (r == 0 && continued) {
                continued = false;
                continue;
            }
            std::memset(out + r, 0, size_t(left));
            return L;
        } else if (b == 1) {
            m_Ended = true;
            std::memset(out + r, 0, size_t(left));
            return L;
        } else if (b == 2) {
            std::uint8_t delta[2];
            if (!Support::readAll(m_pStream, delta, 2)) {
                std::memset(out + r, 0, size_t(left));
                return r;
            }
            // The delta becomes one distance in pixels. With L = 100 at column 30, a step of 5
            // right and 2 rows gives 205: 70 finish this row, 100 blank the next, and 35 put the
            // position at column 35.
            const qint64 skip = qint64(delta[1]) * L + delta[0];
            const int k = int(std::min<qint64>(skip, left));
            std::memset(out + r, 0, size_t(k));
            m_SkipEndsInRow = r > 0 || delta[0] > 0;
            endsInRow = m_SkipEndsInRow;
            r += k;
            m_PendingSkip = skip - k;
        } else {
            // Only the part that fits is stored, but the whole run must be consumed: with b = 5
            // and 3 places left, 3 bytes are read and 3 skipped, the last being the filler.
            const int k = std::min(b, left);
            const int got = std::max(0, m_pStream->readBytes(out + r, k));
            if (got < k) {
                std::memset(out + r + got, 0, size_t(left - got));
                return r + got;
            }
            r += k;
            // A cut filler shows at the next code.
            Support::skipAll(m_pStream, ((b + 1) & ~1) - k);
            endsInRow = true;
        }
    }
    m_RowFull = m_PendingSkip == 0 && endsInRow;
    return r;
}

int RLE8::writeBytes(const void* buffer, int length)
{
    const auto* d = static_cast<const std::uint8_t*>(buffer);
    const int n = std::max(length, 0);
    std::vector<std::uint8_t>& out = m_Codes;
    out.clear();
    // A position at or beyond the row's end compares as equal.
    auto eq = [&](int x, int y) { return x >= n || y >= n || d[x] == d[y]; };
    int i = 0;
    while (i < n) {
        if (i + 1 < n && d[i + 1] == d[i]) {
            int k = 2;
            while (k < 255 && i + k < n && d[i + k] == d[i])
                ++k;
            out.push_back(std::uint8_t(k));
            out.push_back(d[i]);
            i += k;
            continue;
        }
        int k = 1;
        // A literal run stops only before four equal pixels, so shorter repeats inside it do not
        // split it. Since positions past the end compare as equal, equal pixels closing the row
        // also end it.
        for (int j = i + 1; j < n && k < 255; ++j, ++k)
            if (eq(j, j + 1) && eq(j + 1, j + 2) && eq(j + 2, j + 3))
                break;
        // After a 0, the counts 1 and 2 mean end of bitmap and delta, so a literal run needs at
        // least 3 pixels. Shorter ones go out one pixel at a time.
        if (k <= 2) {
            out.push_back(1);
            out.push_back(d[i]);
            i += 1;
        } else {
            out.push_back(0);
            out.push_back(std::uint8_t(k));
            out.insert(out.end(), d + i, d + i + k);
            // The filler keeps the codes at an even offset, as the decoder expects.
            if (k & 1)
                out.push_back(0);
            i += k;
        }
    }
    out.push_back(0);
    out.push_back(0);
    return m_pStream->writeBytes(out.data(), int(out.size()));
}

namespace {

// Sets pixel p (4 bits) of a row that starts zeroed.
inline void putNibble(std::uint8_t* out, qint64 p, int v)
{
    out[p >> 1] |= std::uint8_t((p & 1) ? (v & 15) : (v & 15) << 4);
}

} // namespace

// Follows the same steps as the 8-bit decoder, but counts positions in pixels and relies on the
// row being zeroed first, since putNibble only sets bits. Short results are rounded up to whole
// bytes.
int RLE4::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, size_t(length));
    const qint64 L = qint64(length) * 2; // pixels
    qint64 r = 0;
    bool continued = m_RowFull;
    m_RowFull = false;
    if (m_PendingSkip > 0) {
        r = std::min(L, m_PendingSkip);
        m_PendingSkip -= r;
        continued = false;
    }
    if (m_Ended)
        return length;
    bool endsInRow = m_SkipEndsInRow;
    while (r < L) {
        std::uint8_t code[2];
        if (!Support::readAll(m_pStream, code, 2))
            return int((r + 1) / 2);
        const qint64 left = L - r;
        const int a = code[0];
        const int b = code[1];
        if (a >= 1) {
            const int k = int(std::min<qint64>(a, left));
            // The two halves alternate from the start of the run, not from the column: a = 5 with
            // b = 0x12 gives 1 2 1 2 1 even at an odd position.
            for (int t = 0; t < k; ++t)
                putNibble(out, r + t, (t & 1) ? b : b >> 4);
            r += k;
            endsInRow = true;
        } else if (b == 0) {
            if (r == 0 && continued) {
                continued = false;
                continue;
            }
            return length;
        } else if (b == 1) {
            m_Ended = true;
            return length;
        } else if (b == 2) {
            std::uint8_t delta[2];
            if (!Support::readAll(m_pStream, delta, 2))
                return int((r + 1) / 2);
            const qint64 skip = qint64(delta[1]) * L + delta[0];
            const qint64 k = std::min(skip, left);
            m_SkipEndsInRow = r > 0 || delta[0] > 0;
            endsInRow = m_SkipEndsInRow;
            r += k;
            m_PendingSkip = skip - k;
        } else {
            const int k = int(std::min<qint64>(b, left));
            // Enough for the longest run, 255 pixels in 128 bytes.
            std::uint8_t packed[128];
            const int bytes = (k + 1) / 2;
            const int got = std::max(0, m_pStream->readBytes(packed, bytes));
            for (int t = 0; t < k && t / 2 < got; ++t)
                putNibble(out, r + t, (t & 1) ? packed[t / 2] : packed[t / 2] >> 4);
            if (got < bytes)
                return int((r + std::min(k, 2 * got) + 1) / 2);
            r += k;
            // The run with its filler takes ((n + 3) rounded down to 4) / 2 bytes.
            // A cut filler shows at the next code.
            Support::skipAll(m_pStream, (((b + 3) & ~3) - k) / 2);
            endsInRow = true;
        }
    }
    m_RowFull = m_PendingSkip == 0 && endsInRow;
    return length;
}

} // namespace Orvik::Document::FileFormat::Codecs
