// The native tile codecs. The first byte chooses the codec (bits 0-1:
// deflate, tile form, lossy), the item width (bits 2-3: 1, 2, 4, 8 bytes),
// the byte order (bit 4) and whether a whole tile is asked for (bit 5, else
// the second byte is the count); the rest is the stream. Reading it twice
// from the start and once more after the first stream throws only
// FileFormatError and never produces more than was asked. The same bytes as
// items written losslessly read back equal, the stream ending where it was
// written.

#include "FuzzSupport.h"

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/OrvikCodecs.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::Document::FileFormat::Codecs;

std::shared_ptr<BaseCodec> makeCodec(int kind, BaseReadWrite* rw)
{
    if (kind == 1)
        return std::make_shared<OrvikZipPredCodec>(rw);
    if (kind == 2)
        return std::make_shared<OrvikLossyCodec>(rw);
    return std::make_shared<OrvikZipCodec>(rw);
}

int readItems(BaseCodec& c, std::uint8_t* out, int width, int count)
{
    switch (width) {
    case 1:
        return c.readBytes(out, count);
    case 2:
        return c.readArray(reinterpret_cast<std::int16_t*>(out), count);
    case 4:
        return c.readArray(reinterpret_cast<std::uint32_t*>(out), count);
    default:
        return c.readArray(reinterpret_cast<std::uint64_t*>(out), count);
    }
}

int writeItems(BaseCodec& c, const std::uint8_t* in, int width, int count)
{
    switch (width) {
    case 1:
        return c.writeBytes(in, count);
    case 2:
        return c.writeArray(reinterpret_cast<const std::uint16_t*>(in), count);
    case 4:
        return c.writeArray(reinterpret_cast<const float*>(in), count);
    default:
        return c.writeArray(reinterpret_cast<const double*>(in), count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int kind = data[0] & 3;
    const int width = 1 << ((data[0] >> 2) & 3);
    const std::uint16_t order = (data[0] & 0x10) ? kByteOrderMM : kByteOrderII;
    const int count = (data[0] & 0x20) || kind == 2 ? 4096 : data[1];

    QByteArray stream(reinterpret_cast<const char*>(data + 2), int(size - 2));
    QBuffer device(&stream);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite rw(&device, order);
    auto codec = makeCodec(kind, &rw);
    // A guard item past the end shows any write beyond the count asked.
    std::vector<std::uint8_t> out(std::size_t(count + 1) * std::size_t(width), 0xA5);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1)
            device.seek(0);
        try {
            const int got = readItems(*codec, out.data(), width, count);
            OrvikFuzz::check(got <= count, "a read produced more items than asked");
        } catch (const FileFormatError&) {
        }
        for (int i = 0; i < width; ++i)
            OrvikFuzz::check(out[std::size_t(count) * std::size_t(width) + std::size_t(i)] == 0xA5,
                             "a read wrote past its items");
    }

    if (kind == 2)
        return 0;
    std::vector<std::uint8_t> items(std::size_t(count) * std::size_t(width), 0);
    if (!items.empty())
        std::memcpy(items.data(), data + 2, std::min(items.size(), size - 2));
    QByteArray written;
    QBuffer target(&written);
    target.open(QIODevice::ReadWrite);
    BaseReadWrite wrw(&target, order);
    auto writer = makeCodec(kind, &wrw);
    const int bytes = writeItems(*writer, items.data(), width, count);
    OrvikFuzz::check(bytes == written.size(), "a write did not return its byte count");
    target.seek(0);
    std::vector<std::uint8_t> back(items.size(), 0);
    OrvikFuzz::check(readItems(*writer, back.data(), width, count) == count, "a lossless tile came back short");
    OrvikFuzz::check(back == items, "a lossless tile came back changed");
    OrvikFuzz::check(target.pos() == written.size(), "a read did not end after its stream");
    return 0;
}
