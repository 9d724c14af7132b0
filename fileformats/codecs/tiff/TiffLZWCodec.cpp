#include "fileformats/codecs/tiff/TiffLZWCodec.h"

#include "fileformats/FileFormatError.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// The smallest w with x < 2^w, at most 12.
inline int codeWidthFor(std::uint32_t x)
{
    int w = 9;
    while (w < 12 && x >= (1u << w))
        ++w;
    return w;
}

} // namespace

TiffLZWCodec::TiffLZWCodec(TiffFileStruct* tiff) : TiffCodec(tiff)
{
    for (int i = 0; i < kFirstFree; ++i)
        m_Dict[size_t(i)] = Entry{kNone, 1, std::uint8_t(i), std::uint8_t(i)};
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
    m_InPos = 0;
    // A Clear sent least significant bit first is 0x00 and then a byte whose
    // lowest bit is set; the rest of that byte belongs to the next code.
    m_OldStyle = head[0] == 0x00 && (head[1] & 0x01) != 0;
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

int TiffLZWCodec::readCode()
{
    const std::uint32_t mask = (1u << m_CodeWidth) - 1;
    if (m_OldStyle) {
        m_BitBuffer |= std::uint32_t(nextByte()) << m_BitCount;
        m_BitCount += 8;
        if (m_BitCount < m_CodeWidth) {
            m_BitBuffer |= std::uint32_t(nextByte()) << m_BitCount;
            m_BitCount += 8;
        }
        const int code = int(m_BitBuffer & mask);
        m_BitBuffer >>= m_CodeWidth;
        m_BitCount -= m_CodeWidth;
        return code;
    }
    m_BitBuffer = (m_BitBuffer << 8) | nextByte();
    m_BitCount += 8;
    if (m_BitCount < m_CodeWidth) {
        m_BitBuffer = (m_BitBuffer << 8) | nextByte();
        m_BitCount += 8;
    }
    m_BitCount -= m_CodeWidth;
    return int((m_BitBuffer >> m_BitCount) & mask);
}

void TiffLZWCodec::writeString(int entry, int from, int count, std::uint8_t* out) const
{
    const Entry* e = &m_Dict[size_t(entry)];
    // Walk back from the last byte to the last one wanted.
    for (int skip = e->length - (from + count); skip > 0; --skip)
        e = &m_Dict[e->prefix];
    for (int i = count - 1; i >= 0; --i) {
        out[i] = e->value;
        if (e->prefix != kNone)
            e = &m_Dict[e->prefix];
    }
}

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
    if (m_RestartCount > 0) {
        const int r = m_Dict[size_t(m_RestartEntry)].length - m_RestartCount;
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
    while (left > 0) {
        int code = readCode();
        if (code == kEnd) {
            m_Ended = true;
            break;
        }
        if (code == kClear) {
            m_DictSize = kFirstFree;
            m_CodeWidth = 9;
            code = readCode();
            if (code == kEnd) {
                m_Ended = true;
                break;
            }
            // Only roots exist right after a Clear.
            if (code >= kFirstFree)
                throwFileFormatError("Read error!");
            *out++ = std::uint8_t(code);
            --left;
            m_PreviousEntry = code;
            continue;
        }
        if (m_PreviousEntry == kNone)
            throwFileFormatError("Read error!");
        const int k = m_DictSize;
        const Entry& previous = m_Dict[size_t(m_PreviousEntry)];
        int current = code;
        if (k < kMaxEntries) {
            const std::uint8_t value = code < k ? m_Dict[size_t(code)].first : previous.first;
            m_Dict[size_t(k)] = Entry{std::uint16_t(m_PreviousEntry), std::uint16_t(previous.length + 1), value,
                                      previous.first};
            ++m_DictSize;
            if (code >= k)
                current = k;
        }
        m_CodeWidth = codeWidthFor(std::uint32_t(m_DictSize) + m_EarlyChange);
        if (code < 256) {
            *out++ = std::uint8_t(code);
            --left;
        } else {
            const int l = m_Dict[size_t(current)].length;
            if (l <= left) {
                writeString(current, 0, l, out);
                out += l;
                left -= l;
            } else {
                m_RestartEntry = current;
                m_RestartCount = left;
                writeString(current, 0, left, out);
                left = 0;
            }
        }
        m_PreviousEntry = current;
    }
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
    if (m_PrefixCode == -1) {
        if (n <= 0)
            return n;
        clearHash();
        putCode(kClear);
        m_PrefixCode = in[0];
        ++m_InCount;
        i = 1;
    }
    m_Out.reserve(m_Out.size() + size_t(n) * 3 / 2 + 16);
    auto restart = [this]() {
        clearHash();
        m_Ratio = 0;
        m_InCount = 0;
        m_OutBits = 0;
        putCode(kClear);
        m_CodeWidth = 9;
        m_MaxCode = 511;
        m_NextCode = kFirstFree;
    };
    for (; i < n; ++i) {
        const int c = in[i];
        ++m_InCount;
        const std::int32_t key = c * 4096 + m_PrefixCode;
        int h = (c << 5) ^ m_PrefixCode;
        if (h >= kHashSize)
            h -= kHashSize;
        Slot* slot = &m_Hash[size_t(h)];
        if (slot->key == key) {
            m_PrefixCode = std::int16_t(slot->code);
            continue;
        }
        if (slot->key >= 0) {
            const int step = h == 0 ? 1 : kHashSize - h;
            bool found = false;
            do {
                h -= step;
                if (h < 0)
                    h += kHashSize;
                slot = &m_Hash[size_t(h)];
                if (slot->key == key) {
                    found = true;
                    break;
                }
            } while (slot->key >= 0);
            if (found) {
                m_PrefixCode = std::int16_t(slot->code);
                continue;
            }
        }
        putCode(m_PrefixCode);
        slot->key = key;
        slot->code = m_NextCode;
        m_PrefixCode = std::int16_t(c);
        if (m_NextCode == 4093) {
            restart();
            continue;
        }
        ++m_NextCode;
        if (m_NextCode > m_MaxCode) {
            ++m_CodeWidth;
            m_MaxCode = (1 << m_CodeWidth) - 1;
        } else if (m_InCount >= m_Checkpoint) {
            m_Checkpoint = m_InCount + 10000;
            std::int32_t ratio;
            if (m_InCount < 0x800000)
                ratio = m_OutBits > 0 ? (m_InCount * 256) / m_OutBits : 2147483647;
            else
                ratio = (m_OutBits >> 8) != 0 ? m_InCount / (m_OutBits >> 8) : 2147483647;
            if (ratio > m_Ratio)
                m_Ratio = ratio;
            else
                restart();
        }
    }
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
