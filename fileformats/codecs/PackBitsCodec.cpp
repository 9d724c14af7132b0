/*
 * Decodes and encodes three run-length packet forms. Each decoder pulls its coded bytes through a
 * ReadAhead local to the call, whose destructor puts the stream right behind the last byte used.
 * PackBits decoding lets read errors out as exceptions, while the two Radiance readers catch
 * FileFormatError and return the count so far. The encoders build their packets in memory and hand
 * them over in one write. OldRleCodec keeps its last pixel from call to call, so scanlines have to
 * be read in order with the same object.
 */
#include "fileformats/codecs/PackBitsCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/CodecSupport.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// Coded bytes read ahead in blocks; what the decoder did not use goes back
// to the stream when it is done, so the stream stands where byte-by-byte
// reading would have left it.
class ReadAhead {
public:
    ReadAhead(BaseReadWrite* stream, int expected) : m_Stream(stream), m_Expected(expected) {}
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // Runs on early returns and exceptions too, so a failed decode also gives back its unused
    // bytes. Copying is disabled because two owners would give them back twice.
    ~ReadAhead() { giveBack(); }

    int available() const { return m_End - m_Pos; }
    // At least one byte available, or "Read error!".
    void need()
    {
        if (!fill())
            throwFileFormatError("Read error!");
    }
    std::uint8_t byte()
    {
        need();
        return m_Buffer[m_Pos++];
    }
    // Copies k bytes or throws "Read error!".
    void copy(std::uint8_t* out, int k)
    {
        // The bytes that were available are already in out when this throws.
        if (copyUpTo(out, k) < k)
            throwFileFormatError("Read error!");
    }
    // Copies up to k bytes, fewer where the data ends; the count copied.
    int copyUpTo(std::uint8_t* out, int k)
    {
        int done = 0;
        // Loops because a request may span several buffer fills.
        while (done < k && fill()) {
            const int take = std::min(k - done, available());
            std::memcpy(out + done, m_Buffer + m_Pos, size_t(take));
            m_Pos += take;
            done += take;
        }
        return done;
    }
    void consumedOutput(int k) { m_Expected -= k; }

private:
    // False when no byte is left and the stream has no more.
    bool fill()
    {
        if (m_Pos < m_End)
            return true;
        // The estimate only steers how much is asked for at once. If it runs low, reading
        // continues in steps of at least 16 bytes, so a wrong estimate costs extra reads but no
        // data.
        const int ask = int(std::min<qint64>(sizeof m_Buffer, std::max(m_Expected, 16)));
        const int got = m_Stream->readBytes(m_Buffer, ask);
        if (got <= 0)
            return false;
        m_Pos = 0;
        m_End = got;
        return true;
    }
    void giveBack()
    {
        const int rest = available();
        if (rest <= 0)
            return;
        // One seek is tried first; a stream that refuses it gets the bytes back singly, last one
        // first, so that they come out again in their old order.
        if (!m_Stream->seek(m_Stream->pos() - rest)) {
            for (int i = m_End - 1; i >= m_Pos; --i)
                m_Stream->ungetByte(m_Buffer[i]);
        }
        m_Pos = m_End;
    }

    BaseReadWrite* m_Stream;
    int m_Expected; // output still wanted: a literal-only upper bound of the coded bytes
    int m_Pos = 0;
    int m_End = 0;
    std::uint8_t m_Buffer[4096];
};

} // namespace

namespace PackBits {

int decode(BaseReadWrite* stream, std::uint8_t* out, int n)
{
    // A literal packet codes 128 bytes in 129.
    ReadAhead in(stream, n > INT_MAX - n / 128 - 2 ? INT_MAX : n + n / 128 + 2);
    // Each packet is clipped to n - produced, so out is never written past n bytes.
    int produced = 0;
    while (produced < n) {
        const auto control = std::int8_t(in.byte());
        // A control of -128 has no data byte and produces nothing.
        if (control == -128)
            continue;
        if (control < 0) {
            const std::uint8_t value = in.byte();
            // Control byte 254 is -2 as a signed value and stands for 1 + 2 = 3 copies. The data
            // byte is consumed even when the run is clipped.
            const int k = std::min(1 - int(control), n - produced);
            std::memset(out + produced, value, size_t(k));
            produced += k;
            in.consumedOutput(k + 1);
        } else {
            const int k = std::min(int(control) + 1, n - produced);
            in.copy(out + produced, k);
            produced += k;
            in.consumedOutput(k);
        }
    }
    return n;
}

int encode(BaseReadWrite* stream, const std::uint8_t* in, int n)
{
    if (n <= 0)
        return 0;
    // At worst one control byte per 128 bytes on top of the data.
    std::vector<std::uint8_t> out;
    out.reserve(size_t(n) + size_t(n) / 128 + 2);
    int i = 0;
    while (i < n) {
        // The last byte is handled apart because the next test looks at in[i + 1].
        if (i == n - 1) {
            out.push_back(0);
            out.push_back(in[i]);
            ++i;
        } else if (in[i] == in[i + 1]) {
            int k = 2;
            while (k < 128 && i + k < n && in[i + k] == in[i])
                ++k;
            // The negative count as an unsigned byte: 3 equal bytes give 254, which decode reads
            // as -2. With k from 2 to 128 the result is 255 down to 129, so the no-op value 128
            // never arises.
            out.push_back(std::uint8_t(257 - k));
            out.push_back(in[i]);
            i += k;
        } else {
            int length = 1;
            while (length < 128) {
                const int j = i + length;
                if (j >= n)
                    break;
                // The final byte joins the literal without a look at its neighbour, which would
                // lie past the input.
                if (j == n - 1) {
                    ++length;
                    break;
                }
                // Stops in front of an equal pair so that it opens a run packet: A A A B C becomes
                // 254 A, then 1 B C.
                if (in[j] == in[j + 1])
                    break;
                ++length;
            }
            out.push_back(std::uint8_t(length - 1));
            out.insert(out.end(), in + i, in + i + length);
            i += length;
        }
    }
    return stream->writeBytes(out.data(), int(out.size()));
}

} // namespace PackBits

int PackBitsCodec::readArray(std::uint32_t* items, int count)
{
    // The helper gets the item width and a callback, so the packets themselves are decoded by
    // readBytes.
    return Support::readItemsThrough(m_pStream, items, count, 4,
                                     [this](void* b, int n) { return readBytes(b, n); });
}

int PackBitsCodec::readArray(std::int16_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 2,
                                     [this](void* b, int n) { return readBytes(b, n); });
}

int PackBitsCodec::readBytes(void* buffer, int length)
{
    // A negative length would otherwise come back unchanged, as decode returns n.
    if (length <= 0)
        return 0;
    return PackBits::decode(m_pStream, static_cast<std::uint8_t*>(buffer), length);
}

int PackBitsCodec::writeArray(const float* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 4, m_Scratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int PackBitsCodec::writeArray(const std::uint16_t* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 2, m_Scratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int PackBitsCodec::writeBytes(const void* buffer, int length)
{
    return PackBits::encode(m_pStream, static_cast<const std::uint8_t*>(buffer), length);
}

// Output is interleaved while the packets are not: component k fills bytes k, k + 4, k + 8 and so
// on. A short count is thus no filled prefix; 4 of 16 bytes means the first component of all four
// pixels.
int NewRleCodec::readBytes(void* buffer, int length)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int n = length;
    int produced = 0;
    // The header and, coded as literals only, one packet byte per 128 bytes
    // of each component on top of the data.
    ReadAhead in(m_pStream, n > INT_MAX - n / 128 - 8 ? INT_MAX : std::max(n, 0) + n / 128 + 8);
    try {
        // Skips the 4 header bytes without checking them; the length alone decides how many pixels
        // are expected.
        for (int b = 0; b < 4; ++b)
            in.byte();
        std::uint8_t literal[128];
        for (int k = 0; k < 4; ++k) {
            int j = k;
            while (j < n) {
                const int c = in.byte();
                // A zero count would make no progress, so it ends the scanline.
                if (c == 0)
                    return produced;
                if (c <= 128) {
                    // A literal crossing the end of its component stops
                    // there, the rest left unread.
                    const int room = (n - 1 - j) / 4 + 1;
                    // room counts the slots left in this component: with n = 16 and j = 9 it is 6
                    // / 4 + 1 = 2, for offsets 9 and 13.
                    const int take = std::min(c, room);
                    const int got = in.copyUpTo(literal, take);
                    for (int t = 0; t < got; ++t, j += 4)
                        out[j] = literal[t];
                    produced += got;
                    in.consumedOutput(got);
                    if (got < take || take < c)
                        return produced;
                } else {
                    const int r = c - 128;
                    // Tests against the whole scanline before the value byte is read; the check
                    // inside the loop below catches a run that only crosses the end of its own
                    // component.
                    if (produced + r > n)
                        return produced;
                    const std::uint8_t value = in.byte();
                    for (int t = 0; t < r; ++t, j += 4) {
                        if (j >= n)
                            return produced;
                        out[j] = value;
                        ++produced;
                    }
                    in.consumedOutput(r);
                }
            }
        }
    } catch (const FileFormatError&) {
        return produced;
    }
    return n;
}

int OldRleCodec::readBytes(void* buffer, int length)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Rounded down to whole pixels, and a negative length becomes 0.
    const int n = std::max(length, 0) / 4 * 4;
    int produced = 0;
    int shift = 0;
    ReadAhead in(m_pStream, n);
    try {
        while (produced < n) {
            std::uint8_t p[4];
            in.copy(p, 4);
            in.consumedOutput(4);
            if (p[0] == 1 && p[1] == 1 && p[2] == 1) {
                // No scanline holds 2^32 pixels: a fifth marker in a row is a fault.
                if (shift > 24)
                    return produced;
                // Successive markers act as base-256 digits, lowest first: 1, 1, 1, 2 followed by
                // 1, 1, 1, 1 repeats the pixel 2 + 256 = 258 times. The 64-bit type keeps a shift
                // by 24 from overflowing.
                const std::uint64_t count = std::uint64_t(p[3]) << shift;
                // Checked before copying, so a run that does not fit writes nothing at all.
                if (count > std::uint64_t(n - produced) / 4)
                    return produced;
                for (std::uint64_t k = 0; k < count; ++k, produced += 4)
                    std::memcpy(out + produced, m_Last, 4);
                shift += 8;
            } else {
                std::memcpy(out + produced, p, 4);
                // Only real pixels are remembered, never markers, and the value outlives the call
                // for a marker that opens the next scanline. Before any pixel it is all zeros.
                std::memcpy(m_Last, p, 4);
                produced += 4;
                shift = 0;
            }
        }
    } catch (const FileFormatError&) {
        return produced;
    }
    return produced;
}

int NewRleCodec::writeBytes(const void* buffer, int length)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const int w = length / 4;
    std::vector<std::uint8_t>& out = m_Packets;
    // clear keeps the capacity, so later scanlines can reuse the memory.
    out.clear();
    for (int k = 0; k < 4; ++k) {
        // Component k of pixel d, which lets the packet loop treat the interleaved pixels as one
        // plain row.
        auto v = [&](int d) { return in[4 * d + k]; };
        int d = 0;
        while (d < w) {
            if (d == w - 1) {
                out.push_back(1);
                out.push_back(v(d));
                ++d;
            } else if (v(d) == v(d + 1)) {
                int r = 2;
                while (r < 127 && d + r < w && v(d + r) == v(d))
                    ++r;
                // Run counts lie above 128 and literal counts from 1 to 127, which is how
                // readBytes tells them apart. The values 5 5 5 9 become 131 5, then 1 9.
                out.push_back(std::uint8_t(128 + r));
                out.push_back(v(d));
                d += r;
            } else {
                int g = 1;
                while (g < 127) {
                    const int e = d + g;
                    if (e >= w)
                        break;
                    // The last value is taken without comparing, since v(e + 1) would be beyond
                    // the row.
                    if (e == w - 1) {
                        ++g;
                        break;
                    }
                    if (v(e) == v(e + 1))
                        break;
                    ++g;
                }
                out.push_back(std::uint8_t(g));
                for (int t = 0; t < g; ++t)
                    out.push_back(v(d + t));
                d += g;
            }
        }
    }
    // The packets are complete before the stream is touched, so a failure here can only come from
    // writing.
    try {
        m_pStream->writeU16(0x0202);
        m_pStream->writeU16(std::uint16_t(w));
        return m_pStream->writeBytes(out.data(), int(out.size()));
    } catch (const FileFormatError&) {
        return 0;
    }
}

} // namespace Orvik::Document::FileFormat::Codecs
