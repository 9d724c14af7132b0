#include "fileformats/codecs/CodecSupport.h"

#include "fileformats/FileFormatError.h"

#include <algorithm>

namespace Orvik::Document::FileFormat::Codecs::Support {

void swapItems(void* items, int count, int itemSize)
{
    auto* p = static_cast<std::uint8_t*>(items);
    for (int i = 0; i < count; ++i, p += itemSize)
        std::reverse(p, p + itemSize);
}

void readExact(BaseReadWrite* stream, void* buffer, int length)
{
    if (length > 0 && stream->readBytes(buffer, length) != length)
        throwFileFormatError("Read error!");
}

void skipExact(BaseReadWrite* stream, qint64 n)
{
    std::uint8_t sink[256];
    while (n > 0) {
        const int step = int(std::min<qint64>(n, sizeof sink));
        readExact(stream, sink, step);
        n -= step;
    }
}

} // namespace Orvik::Document::FileFormat::Codecs::Support
