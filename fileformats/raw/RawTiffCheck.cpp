/*
 * Walks the directories of a TIFF-style file and tells whether one has a 36-entry CFA pattern with
 * no 6 x 6 repeat size before it. Offsets of further directories go on a pending list, and a set
 * of visited offsets keeps a loop from being walked twice. The u16 and u32 reads check nothing
 * themselves, so has must come first.
 */
#include "fileformats/raw/RawTiffCheck.h"

#include <QtEndian>

#include <cstdint>
#include <set>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::uint16_t kSubIfds = 330, kRepeatPatternDim = 33421, kCfaPattern = 33422, kExifIfd = 34665;
// Enough for every camera's layout; a longer walk is a loop or a hostile file.
constexpr int kMostDirectories = 64;

class TiffBytes {
public:
    TiffBytes(const QByteArray& b, bool little) : m_Bytes(b), m_Little(little) {}
    // The offsets come from 32-bit fields, so the 64-bit sum cannot wrap.
    bool has(std::uint64_t at, std::uint64_t n) const { return at + n <= std::uint64_t(m_Bytes.size()); }
    std::uint32_t u16(std::uint64_t at) const
    {
        const char* p = m_Bytes.constData() + at;
        return m_Little ? qFromLittleEndian<std::uint16_t>(p) : qFromBigEndian<std::uint16_t>(p);
    }
    std::uint32_t u32(std::uint64_t at) const
    {
        const char* p = m_Bytes.constData() + at;
        return m_Little ? qFromLittleEndian<std::uint32_t>(p) : qFromBigEndian<std::uint32_t>(p);
    }

private:
    // A reference, so the bytes have to outlive this object.
    const QByteArray& m_Bytes;
    bool m_Little;
};

// Bytes of one value of each TIFF type (0 for unknown types, as 1).
std::uint32_t typeSize(std::uint32_t type)
{
    static const std::uint8_t kSizes[14] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? kSizes[type] : 1;
}

} // namespace

bool cfaPatternWithoutItsDimensions(const QByteArray& bytes)
{
    if (bytes.size() < 8 || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M'))
        return false;
    const TiffBytes t(bytes, bytes[0] == 'I');
    std::vector<std::uint32_t> pending{t.u32(4)};
    std::set<std::uint32_t> seen;
    while (!pending.empty() && int(seen.size()) < kMostDirectories) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        if (!t.has(at, 2) || !seen.insert(at).second)
            continue;
        const std::uint32_t entries = t.u16(at);
        bool sixBySix = false;
        // Entries are 12 bytes after a two-byte count: entry 3 of a directory at 8 starts at 8 + 2
        // + 36 = 46. A table cut short by the file's end is read as far as it goes.
        for (std::uint32_t i = 0; i < entries && t.has(at + 2 + 12ull * i, 12); ++i) {
            const std::uint64_t e = at + 2 + 12ull * i;
            const std::uint32_t tag = t.u16(e), type = t.u16(e + 2), count = t.u32(e + 4);
            // Up to four bytes sit in the entry itself, as two shorts do; 36 bytes are found
            // through an offset.
            const std::uint64_t value = std::uint64_t(typeSize(type)) * count <= 4 ? e + 8 : t.u32(e + 8);
            // TIFF sorts entries by tag, so 33421 is seen before 33422.
            if (tag == kRepeatPatternDim)
                sixBySix = count == 2 && t.has(value, 4) && t.u16(value) == 6 && t.u16(value + 2) == 6;
            else if (tag == kCfaPattern && count == 36 && !sixBySix)
                return true;
            else if ((tag == kSubIfds || tag == kExifIfd) && (type == 4 || type == 13))
                for (std::uint32_t k = 0; k < count && k < 16 && t.has(value + 4ull * k, 4); ++k)
                    pending.push_back(t.u32(value + 4ull * k));
        }
        if (t.has(at + 2 + 12ull * entries, 4))
            pending.push_back(t.u32(at + 2 + 12ull * entries));
    }
    return false;
}

} // namespace Orvik::Document::FileFormat
