// The TIFF codecs through the directory's codec factory. Leading bytes
// choose the compression, the photometric interpretation, fill order,
// planar configuration and byte order, and the geometry; the rest is one
// strip. Whatever it holds, a read stays within its request (bytes or
// 16-bit items) and gives data or a FileFormatError. The same bytes taken
// as rows are written through the LZW, deflate and PackBits encoders and
// must decode back equal.

#include "FuzzSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/tiff/TiffFileStruct.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;

constexpr std::uint32_t kCompressions[] = {1, 2, 3, 4, 5, 6, 7, 8, 32771, 32773, 32809, 32946, 34676, 34677};
constexpr std::uint32_t kPhotometrics[] = {0, 1, 2, 3, 5, 6, 32844, 32845};
constexpr std::uint32_t kBits[] = {1, 2, 4, 8, 12, 16, 32, 8};
// describe() reads h[0] to h[6], so the strip begins at byte 7; a further header byte there needs
// a larger value here.
constexpr int kHeader = 7;
constexpr std::uint8_t kGuard = 0xA5;

// A file in memory, its device and the TIFF object over it. The device points at data and tiff at
// the device, so the order of the members matters: they are destroyed in reverse, tiff first and
// data last.
struct MemoryTiff {
    MemoryTiff(QByteArray initial, std::uint16_t order) : data(std::move(initial))
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
        tiff = std::make_unique<TiffFileStruct>(&device, order);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<TiffFileStruct> tiff;
};

void describe(TiffFileStruct& t, const std::uint8_t* h)
{
    t.compression = kCompressions[h[0] % std::size(kCompressions)];
    t.photometric = kPhotometrics[h[1] % std::size(kPhotometrics)];
    t.fillOrder = (h[2] & 1) ? 2 : 1;
    t.planarConfiguration = (h[2] & 2) ? 2 : 1;
    // H and V become 1, 2 or 4, with V never above H. For h[2] = 0x28, 5 % 3 = 2 gives H = 4, and
    // 1 % 3 = 1 gives V = min(4, 2) = 2. The shifts keep the higher bits, so bit 6, which sets
    // t4Options, counts here too.
    t.yCbCrSubSamplingH = 1u << ((h[2] >> 3) % 3);
    t.yCbCrSubSamplingV = std::min(t.yCbCrSubSamplingH, 1u << ((h[2] >> 5) % 3));
    t.t4Options = (h[2] >> 6) & 1;
    // Width is 1 to 256, length 1 to 64 and samples 1 to 4; at 32 bits that is at most 4096 * 64 =
    // 262144 bytes, which fits the int sizes in decodeAnything().
    t.imageWidth = std::uint32_t(h[3]) + 1;
    t.imageLength = std::uint32_t(h[4] % 64) + 1;
    t.rowsPerStrip = t.imageLength;
    t.samplesPerPixel = std::uint32_t(h[5] % 4) + 1;
    t.bitsPerSample = kBits[h[6] % std::size(kBits)];
}

void decodeAnything(const std::uint8_t* data, size_t size)
{
    const QByteArray strip(reinterpret_cast<const char*>(data + kHeader), int(size - kHeader));
    MemoryTiff m(strip, (data[2] & 4) ? kByteOrderMM : kByteOrderII);
    describe(*m.tiff, data);
    try {
        m.tiff->createCodec();
    } catch (const FileFormatError&) {
        return;
    }
    auto codec = m.tiff->getCodec();
    if (!codec)
        return;
    // Bits are rounded up to whole bytes: 3 pixels of one 12-bit sample are 36 bits, so (36 + 7) /
    // 8 = 5 bytes.
    const std::uint64_t rowBytes =
        (std::uint64_t(m.tiff->imageWidth) * m.tiff->samplesPerPixel * m.tiff->bitsPerSample + 7) / 8;
    const int want = int(rowBytes * m.tiff->imageLength);
    std::vector<std::uint8_t> out(size_t(want) + 64, kGuard);
    try {
        codec->reset();
        const bool items = m.tiff->compression == 34676 || m.tiff->compression == 34677;
        if (items) {
            // The count is in 16-bit items, so an odd last byte is not asked for: 5 bytes make 2
            // items.
            const int count = want / 2;
            const int got = m.tiff->codecReadArray(reinterpret_cast<std::int16_t*>(out.data()), count);
            OrvikFuzz::check(got <= count, "16-bit read produced more than asked");
        } else {
            // Two reads, so a string or run crossing the first one continues.
            const int first = want / 3;
            const int got = m.tiff->codecReadBytes(out.data(), first);
            OrvikFuzz::check(got <= first, "read produced more than asked");
            const int second = m.tiff->codecReadBytes(out.data() + first, want - first);
            OrvikFuzz::check(second <= want - first, "read produced more than asked");
        }
    } catch (const FileFormatError&) {
    }
    // Reached after a FileFormatError too, so a read that fails halfway must also have left the 64
    // guard bytes alone.
    for (size_t i = size_t(want); i < out.size(); ++i)
        OrvikFuzz::check(out[i] == kGuard, "read wrote past its request");
}

void roundTrip(const std::uint8_t* data, size_t size)
{
    constexpr std::uint32_t kWritten[] = {5, 8, 32773};
    const std::uint32_t requested = kWritten[data[0] % 3];
    const std::uint8_t* rows = data + kHeader;
    const int n = int(size - kHeader);
    const int rowLength = std::max(1, int(data[3]) + 1);
    MemoryTiff w({}, kByteOrderII);
    describe(*w.tiff, data);
    w.tiff->createWriteCodec(requested);
    auto encoder = w.tiff->getCodec();
    for (int at = 0; at < n; at += rowLength)
        w.tiff->codecWriteBytes(rows + at, std::min(rowLength, n - at));
    // Must come before w.data is copied for the reader: the device writes straight into w.data,
    // and output made later would be missing from the copy.
    encoder->finish();

    MemoryTiff r(w.data, kByteOrderII);
    describe(*r.tiff, data);
    // describe() sets these three fields from the header bytes; they are overwritten before
    // createCodec() so that the decoder matches the compression just written.
    r.tiff->fillOrder = 1;
    r.tiff->photometric = 1;
    r.tiff->compression = requested;
    r.tiff->createCodec();
    r.tiff->getCodec()->reset();
    std::vector<std::uint8_t> back(static_cast<size_t>(n));
    const int got = r.tiff->codecReadBytes(back.data(), n);
    OrvikFuzz::check(got == n, "round trip came back short");
    OrvikFuzz::check(std::memcmp(back.data(), rows, size_t(n)) == 0, "round trip changed the rows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    // Fewer than 7 bytes would let describe() read past the input and make size - kHeader wrap
    // round.
    if (size < size_t(kHeader) || size > 1 << 16)
        return 0;
    decodeAnything(data, size);
    if (size > size_t(kHeader)) {
        try {
            roundTrip(data, size);
        } catch (const FileFormatError& e) {
            // An error is a finding here, though decodeAnything() accepts it: these bytes came
            // from our own encoder.
            OrvikFuzz::finding("round trip failed: " + e.message().toStdString());
        }
    }
    return 0;
}
