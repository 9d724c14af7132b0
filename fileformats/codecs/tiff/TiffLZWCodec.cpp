/*
 * Decodes and encodes TIFF LZW strips. For reading, reset() looks at the first two bytes to settle
 * the bit order, then readBytes() turns codes into strings and may stop inside one, keeping the
 * rest for the next call. For writing, writeBytes() extends the longest known string across calls
 * and sends its code when no match is left; finish() sends the last one and readies the state for
 * another strip. Both directions share the bit buffer, bit count and code width, so a strip must
 * be completed before the object changes direction.
 */
#include "fileformats/codecs/tiff/TiffLZWCodec.h"

#include "fileformats/FileFormatError.h"

#include <algorithm>
#include <cstring>

// The code reader runs once per code: it must not become a call.
#if defined(__GNUC__)
#define ORVIK_LZW_INLINE __attribute__((always_inline))
#else
#define ORVIK_LZW_INLINE
#endif

namespace Orvik::Document::FileFormat::Codecs {

// The roots are written once, since a Clear only lowers the entry count. A root being its own
// prefix lets a backward walk step past a string's first byte and still land on a valid entry.
TiffLZWCodec::TiffLZWCodec(TiffFileStruct* tiff) : TiffCodec(tiff)
{
    for (int i = 0; i < kFirstFree; ++i) {
        m_Dict[size_t(i)] = Entry{std::uint16_t(i), std::uint8_t(i), std::uint8_t(i)}; // a root is its own prefix
        m_Length[size_t(i)] = 1;
    }
}

void TiffLZWCodec::reset()
{
    m_CodeWidth = 9;
    m_BitBuffer = 0;
    m_BitCount = 0;
    m_Ended = false;
    // The stream stands at the strip; whatever was read ahead before is not
    // part of it.
    m_InPos = 0;
    m_InEnd = 0;
    std::uint8_t head[2];
    head[0] = nextByte();
    head[1] = nextByte();
    // The probed bytes belong to the first code, so the position goes back for the decoder to take
    // them again.
    m_InPos = 0;
    // A Clear sent least significant bit first is 0x00 and then a byte whose
    // lowest bit is set; the rest of that byte belongs to the next code.
    m_OldStyle = head[0] == 0x00 && (head[1] & 0x01) != 0;
    // With early change the width goes from 9 to 10 bits once m_DictSize is 511, without it at
    // 512.
    m_EarlyChange = m_OldStyle ? 0 : 1;
    m_RestartCount = 0;
    m_DictSize = kFirstFree;
    m_PreviousEntry = kNone;
}

std::uint8_t TiffLZWCodec::nextByte()
{
    if (m_InPos == m_InEnd) {
        const int got = m_pStream->readBytes(m_In.data(), int(m_In.size()));
        if (got <= 0)
            throwFileFormatError("Read error!");
        m_InPos = 0;
        m_InEnd = got;
    }
    return m_In[size_t(m_InPos++)];
}

// Strings can only be walked from their end. For a string of 10 bytes with from 2 and count 3,
// five steps back lead from byte 9 to byte 4, then bytes 4, 3 and 2 fill out from its end.
void TiffLZWCodec::writeString(int entry, int from, int count, std::uint8_t* out) const
{
    const Entry* e = &m_Dict[size_t(entry)];
    // Walk back from the last byte to the last one wanted.
    for (int skip = m_Length[size_t(entry)] - (from + count); skip > 0; --skip)
        e = &m_Dict[e->prefix];
    for (int i = count - 1; i >= 0; --i) {
        out[i] = e->value;
        e = &m_Dict[e->prefix];
    }
}

// Fills the whole request for a positive length: data running out throws from nextByte(), and
// bytes after the End code are zeros.
int TiffLZWCodec::readBytes(void* buffer, int length)
{
    if (length <= 0)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int n = length;
    if (m_Ended) {
        std::memset(out, 0, size_t(n));
        return n;
    }
    int left = n;
    // Finish the string the last call cut short. No code was decoded since, so its entry is still
    // intact. With 4 of 10 bytes delivered, a request for 3 takes bytes 4 to 6 and leaves the
    // count at 7.
    if (m_RestartCount > 0) {
        const int r = m_Length[size_t(m_RestartEntry)] - m_RestartCount;
        if (left < r) {
            writeString(m_RestartEntry, m_RestartCount, left, out);
            m_RestartCount += left;
            return n;
        }
        writeString(m_RestartEntry, m_RestartCount, r, out);
        out += r;
        left -= r;
        m_RestartCount = 0;
    }
    // The state lives in locals while codes are decoded; a failure leaves
    // the members behind but every index in them is still a valid entry.
    std::uint32_t bitBuffer = m_BitBuffer;
    int bitCount = m_BitCount;
    int width = m_CodeWidth;
    int dictSize = m_DictSize;
    int previous = m_PreviousEntry;
    const bool oldStyle = m_OldStyle;
    const std::uint32_t early = m_EarlyChange;
    Entry* const dict = m_Dict.data();
    std::uint16_t* const lengths = m_Length.data();
    // Plain pointers: the output bytes could alias members, locals cannot.
    const std::uint8_t* in = m_In.data() + m_InPos;
    const std::uint8_t* inEnd = m_In.data() + m_InEnd;
    auto fetch = [&]() ORVIK_LZW_INLINE -> std::uint32_t {
        if (in < inEnd)
            return *in++;
        m_InPos = m_InEnd;
        const std::uint8_t b = nextByte();
        in = m_In.data() + m_InPos;
        inEnd = m_In.data() + m_InEnd;
        return b;
    };
    // Fewer than 8 bits are left between codes and a code has at least 9, so one byte is always
    // needed; two give at least 16 bits, enough for the widest code of 12.
    auto readOne = [&]() ORVIK_LZW_INLINE -> int {
        if (oldStyle) {
            bitBuffer |= fetch() << bitCount;
            bitCount += 8;
            if (bitCount < width) {
                bitBuffer |= fetch() << bitCount;
                bitCount += 8;
            }
            const int code = int(bitBuffer & ((1u << width) - 1));
            bitBuffer >>= width;
            bitCount -= width;
            return code;
        }
        bitBuffer = (bitBuffer << 8) | fetch();
        bitCount += 8;
        if (bitCount < width) {
            bitBuffer = (bitBuffer << 8) | fetch();
            bitCount += 8;
        }
        // Used bits stay above the pending ones in this order; the mask hides them until they are
        // shifted out.
        bitCount -= width;
        return int((bitBuffer >> bitCount) & ((1u << width) - 1));
    };
    while (left > 0) {
        int code = readOne();
        if (code == kEnd) {
            m_Ended = true;
            break;
        }
        if (code == kClear) {
            dictSize = kFirstFree;
            width = 9;
            code = readOne();
            if (code == kEnd) {
                m_Ended = true;
                break;
            }
            // Only roots exist right after a Clear.
            if (code >= kFirstFree)
                throwFileFormatError("Read error!");
            *out++ = std::uint8_t(code);
            --left;
            previous = code;
            continue;
        }
        if (previous == kNone)
            throwFileFormatError("Read error!");
        // Each code completes the entry begun by the one before: the previous string plus the
        // first byte of this one. A code not yet in the table means this very entry, whose last
        // byte is then the previous string's own first byte. After 97, code 258 makes entry 258
        // from prefix 97 and value 97, two equal bytes.
        const int k = dictSize;
        int current = code;
        if (k < kMaxEntries) {
            const Entry& p = dict[previous];
            dict[k] = Entry{std::uint16_t(previous), code < k ? dict[code].first : p.first, p.first};
            lengths[k] = std::uint16_t(lengths[previous] + 1);
            dictSize = k + 1;
            if (code >= k)
                current = k;
            while (width < 12 && std::uint32_t(dictSize) + early >= (1u << width))
                ++width;
        }
        if (code < 256) {
            *out++ = std::uint8_t(code);
            --left;
        } else {
            const Entry* e = &dict[current];
            const int l = lengths[current];
            if (l <= left) {
                std::uint8_t* q = out + l;
                do {
                    *--q = e->value;
                    e = &dict[e->prefix];
                } while (q > out);
                out += l;
                left -= l;
            } else {
                // left is at least 1 here, so the stored count cannot be the 0 that means nothing
                // is pending.
                m_RestartEntry = current;
                m_RestartCount = left;
                writeString(current, 0, left, out);
                left = 0;
            }
        }
        // Not the code itself, which may have named an entry beyond the table.
        previous = current;
    }
    m_InPos = int(in - m_In.data());
    m_BitBuffer = bitBuffer;
    m_BitCount = bitCount;
    m_CodeWidth = width;
    m_DictSize = dictSize;
    m_PreviousEntry = previous;
    if (m_Ended) {
        if (left > 0)
            std::memset(out, 0, size_t(left));
        // Give back what was read past the strip's last code.
        if (m_InEnd > m_InPos) {
            m_pStream->skip(-qint64(m_InEnd - m_InPos));
            m_InPos = m_InEnd = 0;
        }
    }
    return n;
}

void TiffLZWCodec::clearHash()
{
    for (Slot& s : m_Hash)
        s.key = -1;
}

// A code has at least 9 bits, so one byte always goes out and sometimes a second; fewer than 8
// bits stay pending for the next code.
void TiffLZWCodec::putCode(int code)
{
    m_BitBuffer = (m_BitBuffer << m_CodeWidth) | std::uint32_t(code);
    m_BitCount += m_CodeWidth;
    m_Out.push_back(std::uint8_t(m_BitBuffer >> (m_BitCount - 8)));
    m_BitCount -= 8;
    if (m_BitCount >= 8) {
        m_Out.push_back(std::uint8_t(m_BitBuffer >> (m_BitCount - 8)));
        m_BitCount -= 8;
    }
    m_OutBits += m_CodeWidth;
}

void TiffLZWCodec::flushOut()
{
    if (!m_Out.empty()) {
        m_pStream->writeBytes(m_Out.data(), int(m_Out.size()));
        m_Out.clear();
    }
}

int TiffLZWCodec::writeBytes(const void* buffer, int length)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    const int n = length;
    if (m_Hash.size() != size_t(kHashSize))
        m_Hash.assign(size_t(kHashSize), Slot{-1, 0});
    int i = 0;
    // No prefix means a new strip: it opens with a Clear, and the first byte is only remembered,
    // as it may start a longer string.
    if (m_PrefixCode == -1) {
        if (n <= 0)
            return n;
        clearHash();
        putCode(kClear);
        m_PrefixCode = in[0];
        ++m_InCount;
        i = 1;
    }
    // At most a code and a Clear per input byte: room for all of them, so
    // codes go out through a plain pointer.
    const size_t start = m_Out.size();
    // Two codes of at most 12 bits make 24 bits, hence three bytes per input byte.
    m_Out.resize(start + size_t(n > 0 ? n : 0) * 3 + 16);
    std::uint8_t* o = m_Out.data() + start;
    std::uint32_t bitBuffer = m_BitBuffer;
    int bitCount = m_BitCount;
    int width = m_CodeWidth;
    std::int32_t outBits = m_OutBits;
    std::int32_t inCount = m_InCount;
    int prefix = m_PrefixCode;
    int nextCode = m_NextCode;
    std::int32_t maxCode = m_MaxCode;
    Slot* const hash = m_Hash.data();
    auto put = [&](int code) ORVIK_LZW_INLINE {
        bitBuffer = (bitBuffer << width) | std::uint32_t(code);
        bitCount += width;
        *o++ = std::uint8_t(bitBuffer >> (bitCount - 8));
        bitCount -= 8;
        if (bitCount >= 8) {
            *o++ = std::uint8_t(bitBuffer >> (bitCount - 8));
            bitCount -= 8;
        }
        outBits += width;
    };
    // The Clear must go out before the width drops, because the reader still expects it at the old
    // width. The caller has already set prefix to a single byte, so a root follows the Clear as
    // the reader demands.
    auto restart = [&]() {
        clearHash();
        m_Ratio = 0;
        inCount = 0;
        outBits = 0;
        put(kClear);
        width = 9;
        maxCode = 511;
        nextCode = kFirstFree;
    };
    for (; i < n; ++i) {
        const int c = in[i];
        ++inCount;
        // A prefix is below 4096, so each pair of byte and prefix has its own key. Byte 97 after
        // prefix 98 gives key 397410 and slot 3104 ^ 98 = 3138.
        const std::int32_t key = c * 4096 + prefix;
        int h = (c << 5) ^ prefix;
        if (h >= kHashSize)
            h -= kHashSize;
        Slot* slot = &hash[h];
        if (slot->key == key) {
            prefix = slot->code;
            continue;
        }
        if (slot->key >= 0) {
            // The table size is prime, so any such step visits every slot. A restart comes before
            // 4000 strings are stored, so an empty slot exists and the search ends.
            const int step = h == 0 ? 1 : kHashSize - h;
            bool found = false;
            do {
                h -= step;
                if (h < 0)
                    h += kHashSize;
                slot = &hash[h];
                if (slot->key == key) {
                    found = true;
                    break;
                }
            } while (slot->key >= 0);
            if (found) {
                prefix = slot->code;
                continue;
            }
        }
        put(prefix);
        slot->key = key;
        slot->code = nextCode;
        prefix = c;
        // Restarting here keeps the codes within 12 bits.
        if (nextCode == 4093) {
            restart();
            continue;
        }
        ++nextCode;
        // The reader is one entry behind. When 511 has been stored here, the reader has only
        // reached 510 and counts 511 entries, so its early change widens to 10 bits for the same
        // next code.
        if (nextCode > maxCode) {
            ++width;
            maxCode = (1 << width) - 1;
        } else if (inCount >= m_Checkpoint) {
            m_Checkpoint = inCount + 10000;
            std::int32_t ratio;
            // Input bytes per output bit, scaled by 256: 10000 bytes in 40000 bits give 64. From
            // 0x800000 on the product would overflow 32 bits, so the divisor is scaled down
            // instead. A ratio that has not risen since the last check drops the table.
            if (inCount < 0x800000)
                ratio = outBits > 0 ? (inCount * 256) / outBits : 2147483647;
            else
                ratio = (outBits >> 8) != 0 ? inCount / (outBits >> 8) : 2147483647;
            if (ratio > m_Ratio)
                m_Ratio = ratio;
            else
                restart();
        }
    }
    m_BitBuffer = bitBuffer;
    m_BitCount = bitCount;
    m_CodeWidth = width;
    m_OutBits = outBits;
    m_InCount = inCount;
    // The unfinished string is not sent yet; the next call may extend it, or finish() sends it.
    m_PrefixCode = std::int16_t(prefix);
    m_NextCode = std::uint16_t(nextCode);
    m_MaxCode = maxCode;
    m_Out.resize(size_t(o - m_Out.data()));
    flushOut();
    return n;
}

int TiffLZWCodec::finish()
{
    if (m_PrefixCode != -1) {
        putCode(m_PrefixCode);
        m_PrefixCode = -1;
    }
    putCode(kEnd);
    // The last bits move to the top of their byte and zeros fill the rest: 101 becomes 0xA0.
    if (m_BitCount > 0)
        m_Out.push_back(std::uint8_t(m_BitBuffer << (8 - m_BitCount)));
    flushOut();
    m_CodeWidth = 9;
    m_BitBuffer = 0;
    m_BitCount = 0;
    clearHash();
    m_MaxCode = 511;
    m_NextCode = kFirstFree;
    m_Checkpoint = 10000;
    m_OutBits = 0;
    m_Ratio = 0;
    m_InCount = 0;
    return 0;
}

} // namespace Orvik::Document::FileFormat::Codecs
