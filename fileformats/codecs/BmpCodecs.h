#pragma once
// The BMP pixel codecs: 16- and 32-bit pixels under channel masks expanded
// to 8-bit BGRA, and the 8- and 4-bit run lengths. Every read request is
// one row of the length the reader asks for (its row rounded up to 4
// bytes); a delta's row skips are counted in that length.

#include "fileformats/codecs/BaseCodec.h"

#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

// The masks and shifts of one channel set; the shift puts a mask's top bit
// at bit 7 (negative: a left shift).
struct BitFieldMasks {
    BitFieldMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha);
    // One pixel value as blue, green, red, alpha.
    void expand(std::uint32_t value, std::uint8_t* bgra) const;

    std::uint32_t mask[4]; // red, green, blue, alpha
    int shift[4];
    int bits[4];
};

class BitFields16 : public BaseCodec {
public:
    // The four masks read from the stream at its position.
    explicit BitFields16(BaseReadWrite* stream);
    // The masks given, each cut to 16 bits.
    BitFields16(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                std::uint32_t alpha);
    // floor(length / 4) pixels; returns length.
    int readBytes(void* buffer, int length) override;

private:
    BitFieldMasks m_Masks;
    std::vector<std::uint16_t> m_Row;
};

class BitFields32 : public BaseCodec {
public:
    explicit BitFields32(BaseReadWrite* stream);
    BitFields32(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha);
    int readBytes(void* buffer, int length) override;

private:
    BitFieldMasks m_Masks;
    std::vector<std::uint32_t> m_Row;
};

// What the two run-length decoders share: a skip left over from a delta
// (64 bits: dy rows of a very wide image do not fit 32), the end of the
// bitmap, and whether the last request stopped at its row's end without an
// end of line: only then does an end of line that opens the next request
// still belong to the row before. Elsewhere it is a row of its own, empty.
class BmpRunLengthBase : public BaseCodec {
protected:
    using BaseCodec::BaseCodec;
    qint64 m_PendingSkip = 0;
    bool m_Ended = false;
    bool m_RowFull = false;
    // A delta from column 0 without a column step lands at a row's start,
    // any other at the end of the row its skip completes.
    bool m_SkipEndsInRow = false;
};

class RLE8 : public BmpRunLengthBase {
public:
    using BmpRunLengthBase::BmpRunLengthBase;
    int readBytes(void* buffer, int length) override;
    // One row of codes ending with end of line; the bytes written.
    int writeBytes(const void* buffer, int length) override;

private:
    std::vector<std::uint8_t> m_Codes;
};

class RLE4 : public BmpRunLengthBase {
public:
    using BmpRunLengthBase::BmpRunLengthBase;
    // length bytes, two pixels each, the first in the high half.
    int readBytes(void* buffer, int length) override;
};

} // namespace Orvik::Document::FileFormat::Codecs
