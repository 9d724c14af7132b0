/*
 * Reverses item bytes in place and wraps stream reads so that a shortfall becomes either false or
 * an exception. Both throwing forms rest on the two that answer true or false, which suit decoders
 * that end a row short.
 */
#include "fileformats/codecs/CodecSupport.h"

#include "fileformats/FileFormatError.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs::Support {

void swapItems(void* items, int count, int itemSize)
{
    auto* p = static_cast<std::uint8_t*>(items);
    // 16-bit items are the bulk of big-endian images: a loop the compiler
    // turns into vector shuffles.
    if (itemSize == 2) {
        for (int i = 0; i < count; ++i, p += 2) {
            // memcpy allows items at any alignment.
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            v = std::uint16_t((v >> 8) | (v << 8));
            std::memcpy(p, &v, 2);
        }
        return;
    }
    for (int i = 0; i < count; ++i, p += itemSize)
        std::reverse(p, p + itemSize);
}

bool readAll(BaseReadWrite* stream, void* buffer, int length)
{
    // A length of 0 or less succeeds without touching the stream.
    return length <= 0 || stream->readBytes(buffer, length) == length;
}

bool skipAll(BaseReadWrite* stream, qint64 n)
{
    // Skipping reads into a scratch buffer, so it needs no seeking; after a failure, the bytes
    // already read stay consumed.
    std::uint8_t sink[256];
    while (n > 0) {
        const int step = int(std::min<qint64>(n, sizeof sink));
        if (!readAll(stream, sink, step))
            return false;
        n -= step;
    }
    return true;
}

void readExact(BaseReadWrite* stream, void* buffer, int length)
{
    if (!readAll(stream, buffer, length))
        throwFileFormatError("Read error!");
}

void skipExact(BaseReadWrite* stream, qint64 n)
{
    if (!skipAll(stream, n))
        throwFileFormatError("Read error!");
}

} // namespace Orvik::Document::FileFormat::Codecs::Support
