#pragma once
// LZW strips and tiles (Compression 5): codes of 9 to 12 bits, Clear 256,
// end of information 257. Reads the TIFF 6.0 form (most significant bit
// first, width raised one code early) and the old form (least significant
// bit first, no early change, told by a strip starting 00 01); writes the
// TIFF 6.0 form only. Strings are never copied: an entry knows its prefix,
// length and first byte, and is written backwards into the output.

#include "fileformats/codecs/tiff/TiffCodec.h"

#include <array>

namespace Orvik::Document::FileFormat::Codecs {

class TiffLZWCodec : public TiffCodec {
public:
    explicit TiffLZWCodec(TiffFileStruct* tiff);

    void reset() override;
    int finish() override;
    int readBytes(void* buffer, int length) override;
    int writeBytes(const void* buffer, int length) override;

    bool oldStyle() const { return m_OldStyle; }

protected:
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;
    static constexpr int kFirstFree = 258;
    // Entries beyond 4096 could never be named by a 12-bit code, so the
    // table stops growing there; the count saturates.
    static constexpr int kMaxEntries = 4096;
    static constexpr std::uint16_t kNone = 0xFFFF;

    // Four bytes, so the walk back along prefixes indexes cheaply; the
    // lengths are only needed at a string's start and live apart.
    struct Entry {
        std::uint16_t prefix; // a root names itself
        std::uint8_t value;   // last byte of the string
        std::uint8_t first;
    };

    std::uint8_t nextByte();
    // Writes the bytes [from, from + count) of entry's string.
    void writeString(int entry, int from, int count, std::uint8_t* out) const;
    void putCode(int code);
    void clearHash();
    void flushOut();

    // Reading.
    std::array<Entry, kMaxEntries> m_Dict;
    std::array<std::uint16_t, kMaxEntries> m_Length;
    int m_DictSize = 0;
    int m_RestartEntry = 0;
    int m_PreviousEntry = kNone;
    int m_RestartCount = 0;
    std::uint32_t m_BitBuffer = 0;
    int m_BitCount = 0;
    int m_CodeWidth = 9;
    std::uint32_t m_EarlyChange = 1;
    bool m_OldStyle = false;
    bool m_Ended = false;
    // Strip bytes read ahead of the decoder; what is left goes back to the
    // stream at the end-of-information code.
    std::array<std::uint8_t, 4096> m_In;
    int m_InPos = 0;
    int m_InEnd = 0;

    // Writing.
    struct Slot {
        std::int32_t key;
        std::int32_t code;
    };
    static constexpr int kHashSize = 9001;
    std::vector<Slot> m_Hash;
    std::vector<std::uint8_t> m_Out;
    std::int32_t m_InCount = 0;
    std::int32_t m_OutBits = 0;
    std::int32_t m_Ratio = 0;
    std::int32_t m_Checkpoint = 10000;
    std::int32_t m_MaxCode = 511;
    std::int16_t m_PrefixCode = -1;
    std::uint16_t m_NextCode = kFirstFree;
};

} // namespace Orvik::Document::FileFormat::Codecs
