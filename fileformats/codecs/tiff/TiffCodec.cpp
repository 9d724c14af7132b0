/*
 * Holds what the TIFF codecs have in common: the size and sample layout of one strip or tile,
 * taken from the directory when the codec is built, and the reading and writing of bytes and typed
 * arrays. The array methods hand a shared helper the item size and a callback into readBytes or
 * writeBytes. Both are virtual, so a codec that overrides just these also serves the arrays. The
 * constructor sets the bit reversal flag in the directory object, which a derived constructor may
 * change afterwards.
 */
#include "fileformats/codecs/tiff/TiffCodec.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/CodecSupport.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <array>
#include <climits>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

// With reversed set, bit n moves to bit 7 - n: 0x01 becomes 0x80 and 0x12 becomes 0x48.
constexpr std::array<std::uint8_t, 256> makeTable(bool reversed)
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        int r = i;
        if (reversed) {
            r = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (i & (1 << bit))
                    r |= 0x80 >> bit;
        }
        table[size_t(i)] = std::uint8_t(r);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kIdentity = makeTable(false);
constexpr std::array<std::uint8_t, 256> kReversed = makeTable(true);

} // namespace

const std::uint8_t* TiffCodec::reversedBitsTable()
{
    return kReversed.data();
}

// Adding 7 rounds a partial last byte up: 10 pixels of one 1-bit sample give 17 / 8 = 2 bytes.
std::uint32_t TiffCodec::checkedRowBytes(std::uint64_t width, std::uint64_t samples, std::uint64_t bits)
{
    // Each factor is below 2^32, 2^8 and 2^8: the product cannot wrap.
    const std::uint64_t bytes = (width * samples * bits + 7) / 8;
    if (bytes > std::uint64_t(INT_MAX))
        throwFileFormatError("Damaged file!");
    return std::uint32_t(bytes);
}

int TiffCodec::checkedBandBytes(std::uint64_t rowBytes, std::uint64_t rows)
{
    // Compares by division, so the product is formed only once it is known to fit an int. The zero
    // test keeps the division valid, and zero row bytes give 0.
    if (rowBytes != 0 && rows > std::uint64_t(INT_MAX) / rowBytes)
        throwFileFormatError("Damaged file!");
    return int(rowBytes * rows);
}

// m_RowBytes is computed from m_Width, m_Samples and m_BitsPerSample, which works because the
// class declares them before it and members are initialized in declaration order. With planar
// configuration 2 each plane is stored apart, so a row holds one sample per pixel.
TiffCodec::TiffCodec(TiffFileStruct* tiff)
    : BaseCodec(tiff)
    , m_pTiff(tiff)
    , m_BitOrderTable(tiff->fillOrder == 2 ? kReversed.data() : kIdentity.data())
    , m_Rows(tiff->tiled ? tiff->tileLength : tiff->rowsPerStrip)
    , m_Samples(std::uint8_t(tiff->samplesPerPixel))
    , m_BitsPerSample(std::uint8_t(tiff->bitsPerSample))
    , m_Width(tiff->tiled ? tiff->tileWidth : tiff->imageWidth)
    , m_RowBytes(checkedRowBytes(m_Width, tiff->planarConfiguration == 2 ? 1u : m_Samples, m_BitsPerSample))
    , m_ReverseBits(tiff->fillOrder == 2)
{
    // The stream reverses what every decoder reads from it; the fax and
    // JPEG decoders switch this off again.
    tiff->reverseCodedBits = m_ReverseBits;
}

// No table lookup here: the stream reverses the bits while reverseCodedBits is set, and applying
// m_BitOrderTable as well would turn them back.
int TiffCodec::readBytes(void* buffer, int length)
{
    return m_pStream->readBytes(buffer, length);
}

int TiffCodec::writeBytes(const void* buffer, int length)
{
    return m_pStream->writeBytes(buffer, length);
}

int TiffCodec::readArray(std::uint64_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 8, [this](void* b, int n) { return readBytes(b, n); });
}

int TiffCodec::readArray(std::uint32_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 4, [this](void* b, int n) { return readBytes(b, n); });
}

int TiffCodec::readArray(std::int64_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 8, [this](void* b, int n) { return readBytes(b, n); });
}

int TiffCodec::readArray(std::int32_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 4, [this](void* b, int n) { return readBytes(b, n); });
}

int TiffCodec::readArray(I24* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 3, [this](void* b, int n) { return readBytes(b, n); });
}

int TiffCodec::readArray(std::int16_t* items, int count)
{
    return Support::readItemsThrough(m_pStream, items, count, 2, [this](void* b, int n) { return readBytes(b, n); });
}

// Unlike the reads, a write also lends the helper m_SwapScratch, one buffer shared by the
// writeArray overloads of the object.
int TiffCodec::writeArray(const double* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 8, m_SwapScratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int TiffCodec::writeArray(const float* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 4, m_SwapScratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int TiffCodec::writeArray(const std::uint64_t* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 8, m_SwapScratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int TiffCodec::writeArray(const std::uint32_t* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 4, m_SwapScratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

int TiffCodec::writeArray(const std::uint16_t* items, int count)
{
    return Support::writeItemsThrough(m_pStream, items, count, 2, m_SwapScratch,
                                      [this](const void* b, int n) { return writeBytes(b, n); });
}

} // namespace Orvik::Document::FileFormat::Codecs
