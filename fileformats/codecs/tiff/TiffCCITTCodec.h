#pragma once
// Fax decoders (TIFF Compression 2, 32771, 3 and 4): rows of runs decoded
// through the T.4/T.6 lookup tables and painted as packed 1-bit rows,
// white 0 and black 1. They only decode; a read delivers whole rows, and
// data that ends inside a row delivers the complete rows before it.

#include "fileformats/codecs/tiff/TiffByteSource.h"
#include "fileformats/codecs/tiff/TiffCodec.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

namespace Ccitt {
struct Entry;
}

class TiffCCITTCodec : public TiffCodec {
public:
    explicit TiffCCITTCodec(TiffFileStruct* tiff);

    void reset() override;
    int readBytes(void* buffer, int length) override;

protected:
    // Decodes one row and paints its first limitBits pixels; false when
    // the data ended (EOFB) before this row.
    virtual bool decodeRow(std::uint8_t* row, std::uint64_t limitBits) = 0;

    // Bit input, the first coded bit in bit 0.
    void need(int n)
    {
        while (m_BitCount < n) {
            std::uint8_t b = 0;
            if (m_Input.tryNext(b)) {
                b = m_ReadTable[b];
            } else {
                // Zeros past the end let a last code be looked up; taking
                // any of them is the end of the data.
                m_PadBits += 8;
                if (m_PadBits > 32)
                    endOfData();
            }
            m_BitBuffer |= std::uint32_t(b) << m_BitCount;
            m_BitCount += 8;
        }
    }
    std::uint32_t peek(int n)
    {
        need(n);
        return m_BitBuffer & ((1u << n) - 1);
    }
    void consume(int k)
    {
        m_BitBuffer >>= k;
        m_BitCount -= k;
        if (m_BitCount < m_PadBits)
            endOfData();
    }
    [[noreturn]] void endOfData();

    void beginRow();
    void record(std::uint32_t run);
    // Room for one more run and what completing the row may add.
    bool hasRoom() const { return m_RunEnd + 8 <= m_RunCapacity; }
    void store(std::uint32_t run);
    std::size_t runCount() const { return m_RunEnd; }
    void decode1D();
    void decode2D();
    bool decodeHorizontalRun(bool black);
    bool advanceB1();
    bool refRun(std::uint32_t& run);
    void completeRow();
    void paintRow(std::uint8_t* row, std::uint64_t limitBits);
    void closeReference();
    void searchEol();

    TiffByteSource m_Input;
    const std::uint8_t* m_ReadTable; // the bit order that puts the first bit in bit 0
    std::uint32_t m_BitBuffer = 0;
    int m_BitCount = 0;
    int m_PadBits = 0;
    std::uint32_t m_A0 = 0;
    std::size_t m_RunEnd = 0; // runs of the current row
    std::uint32_t m_B1 = 0;
    std::uint32_t m_RunLength = 0;
    std::size_t m_RefPos = 0;
    std::size_t m_RefEnd = 0;
    bool m_EolSeen = false;
    bool m_Ended = false;
    // The current and the reference row's runs, exchanged after every row
    // coded against a reference; they grow on demand up to the capacity.
    std::vector<std::uint32_t> m_CurRuns;
    std::vector<std::uint32_t> m_RefRuns;
    std::size_t m_RunCapacity = 0;
};

class TiffCCITTRLECodec : public TiffCCITTCodec {
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeRow(std::uint8_t* row, std::uint64_t limitBits) override;
};

class TiffCCITTRLEWCodec : public TiffCCITTCodec {
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeRow(std::uint8_t* row, std::uint64_t limitBits) override;
};

class TiffCCITT_T4Codec : public TiffCCITTCodec {
public:
    explicit TiffCCITT_T4Codec(TiffFileStruct* tiff);

protected:
    bool decodeRow(std::uint8_t* row, std::uint64_t limitBits) override;

private:
    std::uint32_t m_T4Options;
};

class TiffCCITT_T6Codec : public TiffCCITTCodec {
public:
    using TiffCCITTCodec::TiffCCITTCodec;

protected:
    bool decodeRow(std::uint8_t* row, std::uint64_t limitBits) override;
};

} // namespace Orvik::Document::FileFormat::Codecs
