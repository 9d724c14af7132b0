/*
 * Turns fax-coded bits into packed 1-bit rows, holding each row in between as a list of run
 * lengths that alternate between white and black, white first. readBytes calls the decodeRow of
 * the concrete codec, which decodes codes into m_CurRuns, fits their total to the width and paints
 * them. Two-dimensional rows are decoded against m_RefRuns, which reset must fill before the first
 * row and closeReference replaces after each later one. Running out of data raises an exception
 * that ends in readBytes.
 */
#include "fileformats/codecs/tiff/TiffCCITTCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/CcittTables.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// Sets (black) or clears (white) count bits from bit x of a packed row,
// the first pixel in the most significant bit.
void fillBits(std::uint8_t* row, std::uint64_t x, std::uint64_t count, bool black)
{
    if (count == 0)
        return;
    std::uint8_t* p = row + (x >> 3);
    const unsigned head = unsigned(x & 7);
    if (head) {
        const std::uint64_t n = std::min<std::uint64_t>(count, 8 - head);
        // Ones from bit head on, minus those from head + n on: x = 5 and count = 2 give 0x07 &
        // ~0x01 = 0x06.
        const auto mask = std::uint8_t((0xFFu >> head) & ~(0xFFu >> (head + n)));
        *p = black ? std::uint8_t(*p | mask) : std::uint8_t(*p & ~mask);
        ++p;
        count -= n;
    }
    if (count >= 8) {
        std::memset(p, black ? 0xFF : 0x00, std::size_t(count >> 3));
        p += count >> 3;
        count &= 7;
    }
    if (count) {
        const auto mask = std::uint8_t(~(0xFFu >> count));
        *p = black ? std::uint8_t(*p | mask) : std::uint8_t(*p & ~mask);
    }
}

// FillOrder 1 puts the first coded bit in the most significant bit; the
// decoder wants it in bit 0, so that order is the reversed one.
const std::uint8_t* readTableFor(bool reverseBits)
{
    static const std::uint8_t identity[256] = {
#define ROW(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7
        ROW(0),   ROW(8),   ROW(16),  ROW(24),  ROW(32),  ROW(40),  ROW(48),  ROW(56),
        ROW(64),  ROW(72),  ROW(80),  ROW(88),  ROW(96),  ROW(104), ROW(112), ROW(120),
        ROW(128), ROW(136), ROW(144), ROW(152), ROW(160), ROW(168), ROW(176), ROW(184),
        ROW(192), ROW(200), ROW(208), ROW(216), ROW(224), ROW(232), ROW(240), ROW(248),
#undef ROW
    };
    return reverseBits ? identity : TiffCodec::reversedBitsTable();
}

} // namespace

TiffCCITTCodec::TiffCCITTCodec(TiffFileStruct* tiff)
    : TiffCodec(tiff)
    , m_ReadTable(readTableFor(m_ReverseBits))
{
    // The base constructor has just set this for FillOrder 2. m_ReadTable already puts the bits in
    // order, so a reversal by the stream as well would undo it.
    tiff->reverseCodedBits = false;
    // Room for a run per pixel of the width rounded up to 32, and slack.
    m_RunCapacity = std::size_t(((std::uint64_t(m_Width) + 31) & ~std::uint64_t(31)) + 12);
}

void TiffCCITTCodec::reset()
{
    m_Input.restart(m_pStream);
    m_BitBuffer = 0;
    m_BitCount = 0;
    m_PadBits = 0;
    m_EolSeen = false;
    m_Ended = false;
    m_RunLength = 0;
    if (m_RefRuns.size() < 64)
        m_RefRuns.resize(64);
    if (m_CurRuns.size() < 64)
        m_CurRuns.resize(64);
    // The row before the first counts as all white: one white run of the full width and an empty
    // black one.
    m_RefRuns[0] = m_Width;
    m_RefRuns[1] = 0;
    m_RefEnd = 2;
}

void TiffCCITTCodec::endOfData()
{
    // Set before the throw, so that later readBytes calls return 0 at once instead of decoding
    // padding zeros.
    m_Ended = true;
    throwFileFormatError("Read error!");
}

void TiffCCITTCodec::beginRow()
{
    m_A0 = 0;
    m_RunLength = 0;
    m_RunEnd = 0;
}

void TiffCCITTCodec::store(std::uint32_t run)
{
    if (m_RunEnd >= m_CurRuns.size())
        m_CurRuns.resize(std::max(m_RunEnd + 1, std::min(m_RunCapacity, m_CurRuns.size() * 2)));
    m_CurRuns[m_RunEnd++] = run;
}

// Closes a run. m_RunLength holds the part that make-up or pass codes have already added to m_A0,
// so only run moves it now: 100 pixels coded as 64 + 36 are stored as 100, and m_A0 moves by the
// last 36.
void TiffCCITTCodec::record(std::uint32_t run)
{
    store(m_RunLength + run);
    m_A0 += run;
    m_RunLength = 0;
}

void TiffCCITTCodec::decode1D()
{
    for (;;) {
        for (bool black : {false, true}) {
            const Ccitt::Entry* table = black ? Ccitt::blackTable : Ccitt::whiteTable;
            const int bits = black ? Ccitt::kBlackBits : Ccitt::kWhiteBits;
            const auto terminating = black ? Ccitt::BlackTerminating : Ccitt::WhiteTerminating;
            const auto makeUp = black ? Ccitt::BlackMakeUp : Ccitt::WhiteMakeUp;
            for (;;) {
                if (!hasRoom())
                    return;
                const Ccitt::Entry& e = table[peek(bits)];
                consume(e.width);
                if (e.state == terminating) {
                    record(e.value);
                    if (m_A0 >= m_Width)
                        return;
                    break;
                }
                if (e.state == makeUp || e.state == Ccitt::ExtendedMakeUp) {
                    m_A0 += e.value;
                    m_RunLength += e.value;
                    continue;
                }
                if (e.state == Ccitt::EndOfLine)
                    m_EolSeen = true;
                return;
            }
        }
        // A white and black pair of zero length covers nothing. Dropping both keeps the colour
        // parity and stops a series of such pairs from filling the run list.
        if (m_RunEnd >= 2 && m_CurRuns[m_RunEnd - 1] == 0 && m_CurRuns[m_RunEnd - 2] == 0)
            m_RunEnd -= 2;
    }
}

bool TiffCCITTCodec::refRun(std::uint32_t& run)
{
    if (m_RefPos >= m_RefEnd)
        return false;
    run = m_RefRuns[m_RefPos++];
    return true;
}

// Moves m_B1 to the first reference change right of m_A0 that suits the current colour. m_B1 is
// the sum of the reference runs before m_RefPos, and steps of two runs keep the colour.
bool TiffCCITTCodec::advanceB1()
{
    // With no run stored yet, a change at pixel 0 still counts: a reference row that starts black
    // has m_B1 = 0, which the loop would skip.
    if (m_RunEnd == 0)
        return true;
    while (m_B1 <= m_A0 && m_B1 < m_Width) {
        if (m_RefPos + 1 >= m_RefEnd)
            return false;
        m_B1 += m_RefRuns[m_RefPos] + m_RefRuns[m_RefPos + 1];
        m_RefPos += 2;
    }
    return true;
}

bool TiffCCITTCodec::decodeHorizontalRun(bool black)
{
    const Ccitt::Entry* table = black ? Ccitt::blackTable : Ccitt::whiteTable;
    const int bits = black ? Ccitt::kBlackBits : Ccitt::kWhiteBits;
    const auto terminating = black ? Ccitt::BlackTerminating : Ccitt::WhiteTerminating;
    const auto makeUp = black ? Ccitt::BlackMakeUp : Ccitt::WhiteMakeUp;
    for (;;) {
        const Ccitt::Entry& e = table[peek(bits)];
        consume(e.width);
        if (e.state == terminating) {
            record(e.value);
            return true;
        }
        if (e.state != makeUp && e.state != Ccitt::ExtendedMakeUp)
            return false;
        m_A0 += e.value;
        m_RunLength += e.value;
    }
}

void TiffCCITTCodec::decode2D()
{
    std::uint32_t run = 0;
    while (m_A0 < m_Width) {
        if (!hasRoom())
            return;
        const Ccitt::Entry& e = Ccitt::modeTable[peek(Ccitt::kModeBits)];
        consume(e.width);
        switch (e.state) {
        case Ccitt::Pass:
            // The current colour goes on past the next reference run, so its pixels join
            // m_RunLength and nothing is stored. m_B1 then moves one run further to suit the
            // unchanged colour again.
            if (!advanceB1() || !refRun(run))
                return;
            m_B1 += run;
            if (m_B1 < m_A0)
                return;
            m_RunLength += m_B1 - m_A0;
            m_A0 = m_B1;
            if (!refRun(run))
                return;
            m_B1 += run;
            break;
        case Ccitt::Horizontal: {
            const bool blackFirst = (m_RunEnd & 1) != 0;
            if (!decodeHorizontalRun(blackFirst) || !decodeHorizontalRun(!blackFirst))
                return;
            if (!advanceB1())
                return;
            break;
        }
        case Ccitt::Vertical0:
        case Ccitt::VerticalRight:
            if (!advanceB1() || std::uint64_t(m_B1) + e.value < m_A0)
                return;
            // With m_A0 = 10, m_B1 = 14 and a value of 2 the run is 6 and m_A0 becomes 16. The
            // colour flips, so m_B1 moves on by one run.
            record(m_B1 + e.value - m_A0);
            if (!refRun(run))
                return;
            m_B1 += run;
            break;
        case Ccitt::VerticalLeft:
            if (!advanceB1() || m_B1 < std::uint64_t(m_A0) + e.value || m_RefPos == 0)
                return;
            record(m_B1 - m_A0 - e.value);
            // The colour flips here by a step back, because after a left shift the previous
            // reference change may still lie right of m_A0. If it does not, advanceB1 moves
            // forward again.
            --m_RefPos;
            m_B1 -= m_RefRuns[m_RefPos];
            break;
        case Ccitt::EndOfLine:
            store(m_Width - m_A0);
            // The mode code took 7 of the EOL's 11 zeros; the rest may not
            // be in the buffer yet.
            need(4);
            consume(4);
            m_EolSeen = true;
            return;
        case Ccitt::Extension:
            // Uncompressed mode is not decoded: the rest of the row is one run.
            store(m_Width - m_A0);
            return;
        default:
            return;
        }
    }
    if (m_RunLength != 0)
        record(0);
}

void TiffCCITTCodec::completeRow()
{
    if (m_RunLength != 0)
        record(0);
    if (m_A0 > m_Width) {
        // Takes back whole runs until the total fits: with a width of 100, runs 60 and 70 become
        // 60, and the step below adds an empty black run and 40 white.
        while (m_RunEnd > 0 && m_A0 > m_Width) {
            const std::uint32_t run = m_CurRuns[--m_RunEnd];
            m_A0 = run > m_A0 ? 0 : m_A0 - run;
        }
        if (m_A0 > m_Width) {
            record(m_Width);
            record(0);
        }
    }
    if (m_A0 < m_Width) {
        if (m_RunEnd & 1)
            record(0);
        record(m_Width - m_A0);
    }
}

void TiffCCITTCodec::paintRow(std::uint8_t* row, std::uint64_t limitBits)
{
    if (m_RunEnd & 1)
        store(0);
    // The runs cover the width exactly once cut, so the row is cleared in
    // one go and only the black runs are set.
    fillBits(row, 0, std::min<std::uint64_t>(m_Width, limitBits), false);
    std::uint64_t x = 0;
    for (std::size_t i = 0; i < m_RunEnd; ++i) {
        std::uint32_t& run = m_CurRuns[i];
        // Cutting in place also corrects the list that closeReference makes the next row's
        // reference.
        if (x + run > m_Width)
            run = std::uint32_t(m_Width - x);
        if ((i & 1) && x < limitBits)
            fillBits(row, x, std::min<std::uint64_t>(run, limitBits - x), true);
        x += run;
    }
}

// The added zero run ends the list: for runs 60 and 40 in a width of 100, the step past the change
// at 100 reads it instead of failing in refRun.
void TiffCCITTCodec::closeReference()
{
    record(0);
    m_RefEnd = m_RunEnd;
    std::swap(m_CurRuns, m_RefRuns);
}

// When a row decoder has already met the EOL, the search for its 11 zeros is skipped and only
// remaining zeros and the closing 1 are consumed. With no EOL ahead, consume runs into the padding
// and throws.
void TiffCCITTCodec::searchEol()
{
    if (!m_EolSeen)
        while (peek(11) != 0)
            consume(1);
    while (peek(8) == 0)
        consume(8);
    while (peek(1) == 0)
        consume(1);
    consume(1);
    m_EolSeen = false;
}

int TiffCCITTCodec::readBytes(void* buffer, int length)
{
    if (m_RowBytes == 0 || length <= 0 || m_Ended)
        return 0;
    m_Input.resync(m_pStream);
    auto* out = static_cast<std::uint8_t*>(buffer);
    int done = 0;
    try {
        while (done < length) {
            // A last row cut by the request is painted only as far as asked.
            const int n = std::min(length - done, int(m_RowBytes));
            if (!decodeRow(out + done, std::uint64_t(n) * 8)) {
                m_Ended = true;
                break;
            }
            done += n;
        }
    } catch (const FileFormatError&) {
        // The row the data ended in is dropped; the complete rows stay.
    }
    return done;
}

bool TiffCCITTRLECodec::decodeRow(std::uint8_t* row, std::uint64_t limitBits)
{
    beginRow();
    decode1D();
    completeRow();
    paintRow(row, limitBits);
    // Rows start on byte boundaries. The buffer is filled by whole bytes, so the remainder is the
    // rest of the current byte: 13 bits lose 5 and keep the next byte.
    consume(m_BitCount % 8);
    return true;
}

bool TiffCCITTRLEWCodec::decodeRow(std::uint8_t* row, std::uint64_t limitBits)
{
    const qint64 start = m_Input.position();
    beginRow();
    decode1D();
    completeRow();
    paintRow(row, limitBits);
    consume(m_BitCount % 16);
    if (m_BitCount == 0 && ((m_Input.position() - start) & 1)) {
        std::uint8_t skipped = 0;
        m_Input.tryNext(skipped);
    }
    return true;
}

TiffCCITT_T4Codec::TiffCCITT_T4Codec(TiffFileStruct* tiff)
    : TiffCCITTCodec(tiff)
    , m_T4Options(tiff->t4Options)
{
}

bool TiffCCITT_T4Codec::decodeRow(std::uint8_t* row, std::uint64_t limitBits)
{
    searchEol();
    beginRow();
    if (!(m_T4Options & 1)) {
        decode1D();
        completeRow();
        paintRow(row, limitBits);
        return true;
    }
    // The tag bit after the EOL is 1 for a row coded alone and 0 for one coded against the
    // reference. Both kinds end in closeReference, since the next row may refer to either.
    const bool oneDimensional = peek(1) != 0;
    consume(1);
    m_B1 = m_RefRuns[0];
    m_RefPos = 1;
    if (oneDimensional)
        decode1D();
    else
        decode2D();
    completeRow();
    paintRow(row, limitBits);
    closeReference();
    return true;
}

bool TiffCCITT_T6Codec::decodeRow(std::uint8_t* row, std::uint64_t limitBits)
{
    beginRow();
    m_B1 = m_RefRuns[0];
    m_RefPos = 1;
    decode2D();
    completeRow();
    paintRow(row, limitBits);
    // An EOL in T.6 data is the end mark, so false keeps readBytes from counting the row just
    // painted.
    if (m_EolSeen)
        return false;
    closeReference();
    return true;
}

} // namespace Orvik::Document::FileFormat::Codecs
