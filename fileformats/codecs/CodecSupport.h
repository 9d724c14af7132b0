#pragma once
// Small helpers the compressing codecs share: byte-order swaps of typed
// rows and the exact reads whose shortfall is the stream's "Read error!".

#include "fileformats/BaseReadWrite.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs::Support {

inline std::uint16_t swapped16(std::uint16_t v)
{
    return std::uint16_t((v >> 8) | (v << 8));
}

inline std::uint32_t swapped32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Reverses the bytes of each k-byte item in place.
void swapItems(void* items, int count, int itemSize);

// Reads up to length bytes; true when all of them were there.
bool readAll(BaseReadWrite* stream, void* buffer, int length);
// Reads and drops up to n bytes; true when all of them were there.
bool skipAll(BaseReadWrite* stream, qint64 n);
// Reads exactly length bytes or throws "Read error!".
void readExact(BaseReadWrite* stream, void* buffer, int length);
// Reads and drops n bytes, throwing "Read error!" when they are not there.
void skipExact(BaseReadWrite* stream, qint64 n);

// count items of itemSize bytes as one byte length, or -1 when it would not
// fit a request.
inline int byteLength(int count, int itemSize)
{
    if (count <= 0)
        return 0;
    return count > INT_MAX / itemSize ? -1 : count * itemSize;
}

// The typed read over a byte decoder: whole items, swapped from a
// big-endian stream; a non-positive result is passed on unchanged.
template <class Decode>
int readItemsThrough(BaseReadWrite* stream, void* items, int count, int itemSize, Decode decode)
{
    const int length = byteLength(count, itemSize);
    if (length <= 0)
        return 0;
    const int got = decode(items, length);
    if (got <= 0)
        return got;
    const int whole = got / itemSize;
    if (stream->bigEndian())
        swapItems(items, whole, itemSize);
    return whole;
}

// The typed write over a byte encoder: the items put into the stream's
// byte order in scratch first.
template <class Encode>
int writeItemsThrough(BaseReadWrite* stream, const void* items, int count, int itemSize,
                      std::vector<std::uint8_t>& scratch, Encode encode)
{
    const int length = byteLength(count, itemSize);
    if (length <= 0)
        return 0;
    if (!stream->bigEndian())
        return encode(items, length);
    scratch.assign(static_cast<const std::uint8_t*>(items), static_cast<const std::uint8_t*>(items) + length);
    swapItems(scratch.data(), count, itemSize);
    return encode(scratch.data(), length);
}

} // namespace Orvik::Document::FileFormat::Codecs::Support
