// The raster codecs (PackBits, Radiance scanlines, TGA and BMP run lengths,
// BMP bit fields, PNG image data, PSD deflate). The first byte picks the
// codec, the second the row length; the rest is coded data: whatever it
// holds, each read stays within its request and gives rows or a
// FileFormatError. The same bytes taken as rows then go through the
// codec's encoder and must decode back equal.

#include "FuzzSupport.h"

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/codecs/PackBitsCodec.h"
#include "fileformats/codecs/PngZipCodec.h"
#include "fileformats/codecs/TgaRleCodec.h"
#include "fileformats/codecs/ZipCodec.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;

// The first input byte modulo Kinds gives the codec, so Kinds must stay last, and a new entry
// changes what saved inputs mean. An entry without its own case in makeCodec ends up as
// ZipPredCodec.
enum Kind { PackBits, Radiance, Tga, Rle8, Rle4, Fields16, Fields32, Png, Zip, ZipPred, Kinds };

struct Memory {
    // The buffer works on the data member itself, so what a codec writes can be read from data
    // afterwards. Members are destroyed in reverse order: the stream goes before the device it
    // uses, and the device before its bytes.
    explicit Memory(QByteArray initial, std::uint16_t order) : data(std::move(initial))
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
        stream = std::make_unique<BaseReadWrite>(&device, order);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<BaseReadWrite> stream;
};

std::unique_ptr<Codecs::BaseCodec> makeCodec(int kind, BaseReadWrite* s, int variant)
{
    switch (kind) {
    case PackBits:
        return std::make_unique<Codecs::PackBitsCodec>(s);
    case Radiance:
        return std::make_unique<Codecs::NewRleCodec>(s);
    case Tga:
        // Gives 8, 16, 24, 32 or 40 bits per pixel; roundTrip leaves out the 40-bit case.
        return std::make_unique<Codecs::TgaRleCodec>(s, 8 * (variant % 5 + 1));
    case Rle8:
        return std::make_unique<Codecs::RLE8>(s);
    case Rle4:
        return std::make_unique<Codecs::RLE4>(s);
    case Fields16:
        return std::make_unique<Codecs::BitFields16>(s);
    case Fields32:
        return std::make_unique<Codecs::BitFields32>(s);
    case Png:
        return std::make_unique<Codecs::PngZipCodec>(s, variant % 4 + 1, variant & 8, -1);
    case Zip:
        return std::make_unique<Codecs::ZipCodec>(s);
    default:
        return std::make_unique<Codecs::ZipPredCodec>(s);
    }
}

// Only FileFormatError counts as a proper refusal of bad data. Any other exception leaves this
// function and ends the run as a failure.
void decodeAnything(int kind, int variant, int rowLength, const QByteArray& coded)
{
    Memory in(coded, variant & 16 ? kByteOrderMM : kByteOrderII);
    try {
        auto codec = makeCodec(kind, in.stream.get(), variant);
        // The 16 spare bytes keep a small overrun inside the vector, where the check of the first
        // byte past the request can see it.
        std::vector<std::uint8_t> row(size_t(rowLength) + 16, 0xA5);
        // The eight reads share one codec, so state left by one row, such as an unfinished run,
        // carries into the next. A short count is accepted and reading goes on, which also tries
        // reads after the data has ended.
        for (int r = 0; r < 8; ++r) {
            const int got = codec->readBytes(row.data(), rowLength);
            OrvikFuzz::check(got <= rowLength, "a read produced more than asked");
            OrvikFuzz::check(row[size_t(rowLength)] == 0xA5, "a read wrote past its request");
            // The typed reads take from the same codec between byte reads, so they can start at
            // any offset in the unpacked data.
            if (kind == Zip || kind == ZipPred) {
                std::int16_t shorts[64];
                std::uint32_t words[64];
                OrvikFuzz::check(codec->readArray(shorts, 64) <= 64, "too many 16-bit items");
                OrvikFuzz::check(codec->readArray(words, 64) <= 64, "too many 32-bit items");
            }
        }
        codec->finish();
    } catch (const FileFormatError&) {
    }
}

// Undoes the PNG row filters the writer chose.
std::vector<std::uint8_t> unfilterPng(const std::vector<std::uint8_t>& data, int rowLength, int u, int rows)
{
    // Each coded row has its filter byte in front, which the output drops: with rowLength 6, row 2
    // starts at byte 14 of data and byte 12 of out.
    std::vector<std::uint8_t> out(size_t(rowLength) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* f = data.data() + size_t(r) * size_t(rowLength + 1);
        std::uint8_t* x = out.data() + size_t(r) * size_t(rowLength);
        // Prediction uses the row above as already restored in out, so rows must be undone from
        // top to bottom.
        const std::uint8_t* p = r ? x - rowLength : nullptr;
        // The PNG standard allows all five filters on the first row; this check is stricter and
        // holds the encoder to types 0 and 1 there.
        OrvikFuzz::check(f[0] <= 4 && (r > 0 || f[0] <= 1), "a filter type the row cannot have");
        for (int i = 0; i < rowLength; ++i) {
            const int a = i >= u ? x[i - u] : 0;
            const int b = p ? p[i] : 0;
            const int c = p && i >= u ? p[i - u] : 0;
            int predicted = 0;
            switch (f[0]) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            // The sum is taken as int and does not wrap at 256: 200 and 100 give 150.
            case 3: predicted = (a + b) >> 1; break;
            case 4: {
                // The Paeth choice, with ties going to a, then b, then c. For a = 10, b = 20, c =
                // 15 the distances are 5, 5 and 0, so c is taken.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predicted = pa <= pb && pa <= pc ? a : pc < pb ? c : b;
                break;
            }
            default: break;
            }
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            x[i] = std::uint8_t(f[1 + i] + predicted);
        }
    }
    return out;
}

// Nothing is caught here: the coded data comes from our own encoder, so a FileFormatError while
// reading it back is a failure.
void roundTrip(int kind, int variant, int rowLength, const QByteArray& raw)
{
    const std::uint16_t order = variant & 16 ? kByteOrderMM : kByteOrderII;
    if (kind == Png)
        variant &= ~8; // the writer always writes the zlib format
    if (kind == Fields16 || kind == Fields32 || kind == Rle4)
        return; // decoders only
    int pixelSize = 1;
    if (kind == Tga)
        pixelSize = variant % 5 + 1;
    if (kind == Radiance)
        pixelSize = 4;
    if (pixelSize > 4)
        return;
    // Cuts the row to whole pixels: 10 bytes at 4 per pixel become 8, and 3 bytes become 0, which
    // ends the test.
    const int length = rowLength - rowLength % pixelSize;
    if (length == 0)
        return;
    const int rows = std::min(8, raw.size() / length);
    if (rows == 0)
        return;
    Memory out(QByteArray(), order);
    {
        // The writer is finished and destroyed in this block before out.data is copied for the
        // reader.
        auto writer = makeCodec(kind, out.stream.get(), variant);
        writer->reset();
        for (int r = 0; r < rows; ++r)
            writer->writeBytes(raw.constData() + r * length, length);
        writer->finish();
    }
    Memory in(out.data, order);
    auto reader = makeCodec(kind, in.stream.get(), variant);
    std::vector<std::uint8_t> back;
    if (kind == Png) {
        back.resize(size_t(rows) * size_t(length + 1));
        // PNG rows come back in one read with their filter bytes, hence length + 1 for each row.
        OrvikFuzz::check(reader->readBytes(back.data(), int(back.size())) == int(back.size()), "PNG data short");
        back = unfilterPng(back, length, variant % 4 + 1, rows);
    } else {
        back.resize(size_t(rows) * size_t(length));
        for (int r = 0; r < rows; ++r)
            OrvikFuzz::check(reader->readBytes(back.data() + size_t(r) * size_t(length), length) == length,
                             "a row read back short");
    }
    OrvikFuzz::check(std::memcmp(back.data(), raw.constData(), back.size()) == 0, "rows changed on the way");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size > 65536)
        return 0;
    // Byte 187 gives kind 7 (Png) and variant 18: 3 bytes per pixel, bit 8 clear, and the
    // kByteOrderMM order from bit 16.
    const int kind = data[0] % Kinds;
    const int variant = data[0] / Kinds;
    const int rowLength = data[1] + 1;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), int(size - 2));
    decodeAnything(kind, variant, rowLength, rest);
    roundTrip(kind, variant, rowLength, rest);
    return 0;
}
