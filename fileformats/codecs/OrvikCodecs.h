#pragma once
// The native format's tile codecs. Every call codes one complete zlib
// stream and every read consumes exactly one, so tiles decode in any order
// from their own offsets. Typed values are put into the stream's byte order
// before deflate; on a little-endian stream nothing is copied.

#include "fileformats/codecs/BaseCodec.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs {

// Codec id 1: plain deflate of what each call hands over.
class OrvikZipCodec : public BaseCodec {
public:
    explicit OrvikZipCodec(BaseReadWrite* stream);

    using BaseCodec::readArray;
    using BaseCodec::writeArray;
    int readArray(std::uint64_t* items, int count) override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    // One zlib stream into at most length bytes; the stream is left just
    // after it. A stream holding more than length bytes is damaged.
    int readBytes(void* buffer, int length) override;
    int writeArray(const double* items, int count) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    // One complete zlib stream of the data; the compressed byte count.
    int writeBytes(const void* buffer, int length) override;

protected:
    std::uint8_t m_IoBuffer[256] = {};
    std::vector<std::uint16_t> m_Swapped16;
    std::vector<std::uint32_t> m_Swapped32;
    std::vector<std::uint64_t> m_Swapped64;
};

// Codec id 2, the default: a whole tile (4096 items) behind a mode byte;
// any other count is coded as by OrvikZipCodec.
class OrvikZipPredCodec : public OrvikZipCodec {
public:
    explicit OrvikZipPredCodec(BaseReadWrite* stream) : OrvikZipCodec(stream) {}

    using OrvikZipCodec::readArray;
    using OrvikZipCodec::writeArray;
    int readArray(std::uint64_t* items, int count) override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const double* items, int count) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

private:
    template <class T> int readTile(T* items, int count);
    template <class T> int writeTile(const T* items, int count);

    std::vector<std::uint8_t> m_Tile;
};

// Codec id 3: 16 x 16 block DCT of a 64 x 64 tile with fixed quantisation,
// one byte per coefficient, then deflate. Reads return 4096 samples, or a
// short count when the stream is cut; calls of fewer than 4096 items are
// refused. Samples are clamped to their range before coding.
class OrvikLossyCodec : public OrvikZipCodec {
public:
    explicit OrvikLossyCodec(BaseReadWrite* stream) : OrvikZipCodec(stream) {}

    using Table = std::array<std::array<float, 16>, 16>;
    // F[k][n], frequency k by sample n; built before main runs.
    static const Table dctTable;
    // I[n][k] = F[k][n].
    static const Table idctTable;

    using OrvikZipCodec::readArray;
    using OrvikZipCodec::writeArray;
    int readArray(std::uint64_t* items, int count) override;
    int readArray(std::uint32_t* items, int count) override;
    int readArray(std::int16_t* items, int count) override;
    int readBytes(void* buffer, int length) override;
    int writeArray(const double* items, int count) override;
    int writeArray(const float* items, int count) override;
    int writeArray(const std::uint16_t* items, int count) override;
    int writeBytes(const void* buffer, int length) override;

private:
    template <class Map> int encodeTile(int count, Map toWorking);
    template <class Map> int decodeTile(int count, Map fromWorking);

    std::vector<std::uint8_t> m_Coefficients;
    std::array<float, 64 * 64> m_Work{};
    std::array<float, 64 * 64> m_Transposed{};
};

} // namespace Orvik::Document::FileFormat::Codecs
