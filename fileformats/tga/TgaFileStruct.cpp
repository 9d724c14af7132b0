/*
 * Reads and writes the pixel stream of a TGA file through state held in public header fields. When
 * reading, readHeader comes first: it checks the fields, loads the colour map and sets dataOffset,
 * colorModel and the origin flags. Both public row readers then allocate their planes and call
 * readRows, which describes the file's rows to readRasterRows through a read and a convert
 * callback. When writing, the caller fills the same fields, then calls writeHeader, writeRows and
 * writeFooter in that order, because each appends at the current position.
 */
#include "fileformats/tga/TgaFileStruct.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/bmp/RasterRows.h"
#include "fileformats/codecs/TgaRleCodec.h"
#include "storage/DataPalette.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

// All 18 bytes count, including the dot and the closing zero byte: readFooter compares them and
// writeFooter writes them from this one array.
const char TgaFileStruct::kSignature[18] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                            'N', '-', 'X', 'F', 'I', 'L', 'E', '.', '\0'};

namespace {

// Rounds up so that a partial last group still gets a pixel: a width of 101 at factor 4 gives 26.
// The sum is made in 64 bits so that adding f - 1 cannot wrap.
std::uint32_t ceilDiv(std::uint32_t v, std::uint32_t f)
{
    return std::uint32_t((std::uint64_t(v) + f - 1) / f);
}

// Tests only for model 1 and gives every other value the colour set. That fits readHeader, which
// sets colorModel to 1 for gray images and to 2 for the rest, colour-mapped ones included.
PixelPlane makePlane(int model, std::uint32_t w, std::uint32_t h)
{
    return PixelPlane(ChannelSet(model == 1 ? 0x2002u : 0x201Cu), DataStorage::kTypeUInt8, ISize{int(w), int(h)});
}

// Repeats the top bits in the low ones so that the full range is reached: 0 stays 0, 16 becomes
// 128 + 4 = 132 and 31 becomes 248 + 7 = 255. A plain shift would end at 248 and leave white
// slightly gray.
inline std::uint8_t expand5(unsigned c)
{
    return std::uint8_t((c << 3) + (c >> 2));
}

PixelFormat formatOf(std::initializer_list<int> ids)
{
    return PixelFormat(std::vector<int>(ids), DataStorage::kTypeUInt8);
}

} // namespace

// The little-endian order given to the base class governs every 16-bit and 32-bit field read or
// written here.
TgaFileStruct::TgaFileStruct(QIODevice* device) : BaseReadWrite(device, kByteOrderII)
{
    seek(0);
}

TgaFileStruct::~TgaFileStruct() = default;

// The reads follow the file layout byte for byte, so their order and widths must not change.
// Nothing after the checks runs for a refused file, because throwFileFormatError leaves the
// method.
void TgaFileStruct::readHeader()
{
    seek(0);
    idLength = readU8();
    colorMapType = readU8();
    imageType = readU8();
    colorMapFirst = readU16();
    colorMapLength = readU16();
    colorMapEntrySize = readU8();
    xOrigin = readU16();
    yOrigin = readU16();
    width = readU16();
    height = readU16();
    pixelDepth = readU8();
    descriptor = readU8();

    // The low three bits give the kind of image and bit 3 the run-length form, so 2 and 10 both
    // yield base 2. The mask ~0x0B refuses any other bit: 33 also has base 1, but its bit 5 fails
    // the test. Types 1, 2, 3, 9, 10 and 11 remain.
    const int base = imageType & 7;
    bool valid = colorMapType <= 1 && (base == 1 || base == 2 || base == 3) && (imageType & ~0x0Bu) == 0 &&
                 width > 0 && height > 0;
    if (base == 1)
        valid = valid && pixelDepth == 8;
    else if (base == 2)
        valid = valid && (pixelDepth == 15 || pixelDepth == 16 || pixelDepth == 24 || pixelDepth == 32);
    else if (base == 3)
        valid = valid && (pixelDepth == 8 || pixelDepth == 16);
    // Entry sizes are rounded up to whole bytes, so 256 entries of 15 bits take 512 bytes. A map
    // is counted whenever the file has one, even if the image does not use it, since the pixels
    // start after it.
    const qint64 mapBytes = colorMapType == 1 ? qint64(colorMapLength) * ((colorMapEntrySize + 7) >> 3) : 0;
    if (!valid || 18 + qint64(idLength) + mapBytes > size())
        throwFileFormatError("Bad File Format");

    rle = imageType > 7;
    topToBottom = (descriptor & 0x20) != 0;
    rightToLeft = (descriptor & 0x10) != 0;
    colorModel = base == 3 ? 1 : 2;
    // The image ID is jumped over. readColorMap must run next from this position, and it leaves
    // the stream just after the map on each path that returns, which is what makes pos() the start
    // of the pixels.
    seek(18 + qint64(idLength));
    readColorMap();
    dataOffset = pos();
}

// Clears the palette first, so a second header read keeps no old entries. An image of indices
// without a usable map ends with an empty palette, and readRows then shows all its pixels as
// opaque black.
void TgaFileStruct::readColorMap()
{
    palette.clear();
    if (colorMapType != 1)
        return;
    // Bytes per entry: 15 and 16 bits give 2, 24 gives 3 and 32 gives 4.
    const std::uint32_t a = (colorMapEntrySize + 7) >> 3;
    const qint64 bytes = qint64(colorMapLength) * a;
    // True-colour and gray images may carry a map they do not use.
    if (!colorMapped() || a < 2 || a > 4) {
        skip(bytes);
        return;
    }
    const QByteArray map = readByteArray(bytes);
    if (map.size() != bytes)
        throwFileFormatError("Read error!");
    palette.assign(colorMapLength, 0u);
    const auto* p = reinterpret_cast<const std::uint8_t*>(map.constData());
    for (std::uint32_t i = 0; i < colorMapLength; ++i, p += a) {
        std::uint8_t r, g, b, alpha = 255;
        // Two-byte entries hold five bits each of red, green and blue from the top down. Their bit
        // 15 is ignored, so such entries stay opaque.
        if (a == 2) {
            const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
            r = expand5((v >> 10) & 31);
            g = expand5((v >> 5) & 31);
            b = expand5(v & 31);
        } else {
            // Larger entries are stored blue first, while the palette keeps red in the lowest
            // byte. The bytes 10, 20, 30 therefore become red 30, green 20 and blue 10.
            b = p[0];
            g = p[1];
            r = p[2];
            if (a == 4)
                alpha = p[3];
        }
        palette[i] = std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(alpha) << 24;
    }
}

// The footer is the last 26 bytes: two 32-bit offsets and the signature. The offsets are kept only
// once the signature matches, because in a file without a footer these bytes are ordinary data.
// The stream position moves, which does not disturb the row readers as they seek to dataOffset
// themselves.
void TgaFileStruct::readFooter()
{
    footerPresent = false;
    if (size() < 26)
        return;
    seek(size() - 26);
    const std::uint32_t extension = readU32();
    const std::uint32_t developer = readU32();
    const QByteArray tail = readByteArray(18);
    if (tail.size() == 18 && std::memcmp(tail.constData(), kSignature, 18) == 0) {
        footerPresent = true;
        extensionOffset = extension;
        developerOffset = developer;
    }
}

// Factors other than 1, 2, 4 and 8 fall back to full size. The caller's plane is replaced before
// any row is read, so its former content is gone even if reading throws later.
void TgaFileStruct::readRowsSampled(PixelPlane& plane, std::uint32_t factor, ProgressData* progress)
{
    if (factor != 2 && factor != 4 && factor != 8)
        factor = 1;
    checkImageSize(width, height);
    PixelPlane fresh = makePlane(colorModel, ceilDiv(width, factor), ceilDiv(height, factor));
    plane.swap(fresh);
    readRows(nullptr, plane, factor, progress);
}

// One pass over the file serves both planes, so run-length data need not be decoded twice. The
// factor depends on the image sides and the wanted side, and the preview sides are rounded up.
void TgaFileStruct::readRowsWithPreview(PixelPlane& plane, PixelPlane& preview, std::uint32_t side,
                                        ProgressData* progress)
{
    checkImageSize(width, height);
    const std::uint32_t f = rasterPreviewFactor(width, height, side);
    PixelPlane fresh = makePlane(colorModel, width, height);
    plane.swap(fresh);
    PixelPlane small = makePlane(colorModel, ceilDiv(width, f), ceilDiv(height, f));
    preview.swap(small);
    readRows(&plane, preview, f, progress);
}

// Needs a successful readHeader and planes already sized for the factor. full may be null, and
// then only reduced is produced.
void TgaFileStruct::readRows(PixelPlane* full, PixelPlane& reduced, std::uint32_t factor, ProgressData* progress)
{
    using namespace DataStorage;
    seek(dataOffset);
    if (rle)
        setCodec(std::make_shared<Codecs::TgaRleCodec>(this, pixelDepth));
    else
        setCodec(std::make_shared<Codecs::BaseCodec>(this));

    // 15-bit pixels occupy two bytes, hence the rounding up. Both header sides are 16-bit values,
    // so a row has at most 65535 * 4 bytes and fits the int that the codec call takes.
    const std::size_t pixelBytes = std::size_t((pixelDepth + 7) >> 3);
    RasterRowSource source;
    source.rowBytes = std::size_t(width) * pixelBytes;
    source.fileRows = height;
    source.topDown = topToBottom;
    const bool mirrored = rightToLeft;
    const int length = int(source.rowBytes);
    const std::uint32_t W = width;
    source.read = [this, length, mirrored, pixelBytes, W](std::uint8_t* row) -> std::size_t {
        const int n = codecReadBytes(row, length);
        if (mirrored) {
            // Whole pixels are exchanged from both ends inward, so the bytes within a pixel keep
            // their order for convert. With five pixels 0 and 4, then 1 and 3 change places and 2
            // stays. W - 1 cannot wrap because readHeader refuses a zero width.
            for (std::uint32_t i = 0, j = W - 1; i < j; ++i, --j)
                std::swap_ranges(row + i * pixelBytes, row + (i + 1) * pixelBytes, row + j * pixelBytes);
        }
        // A negative result from the codec counts as no data, as the conversion to size_t would
        // otherwise turn it into a huge length.
        return n > 0 ? std::size_t(n) : 0u;
    };

    bool alpha = false;
    auto lut = std::make_shared<std::array<std::uint32_t, 256>>();
    if (colorMapped()) {
        // Indices without an entry are opaque black. The map's first entry
        // belongs to index colorMapFirst, not to index 0.
        lut->fill(0xFF000000u);
        // Both limits keep the copy inside the 256 slots. With colorMapFirst 250 and 20 entries,
        // only six are copied, to indices 250 to 255; a first index of 256 or more copies none.
        const std::size_t first = std::min<std::size_t>(colorMapFirst, 256);
        std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), 256 - first), lut->begin() + first);
        alpha = true;
        source.format = formatOf({kChRed, kChGreen, kChBlue, kChAlpha});
        // In the convert callbacks step is the distance between source pixels and count the number
        // of pixels to produce. Here an index is one byte, so step is also the byte distance. The
        // lambda holds the table by shared pointer, which keeps it alive as long as the callback.
        source.convert = [lut](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t j = 0; j < count; ++j, row += step, out += 4) {
                const std::uint32_t e = (*lut)[*row];
                std::memcpy(out, &e, 4);
            }
        };
    } else if (colorModel == 1) {
        alpha = pixelDepth == 16;
        source.format = alpha ? formatOf({kChGray, kChAlpha}) : formatOf({kChGray});
        const std::size_t n = alpha ? 2 : 1;
        source.convert = [n](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t j = 0; j < count; ++j, row += step * n, out += n)
                std::memcpy(out, row, n);
        };
    } else if (pixelDepth == 32 || pixelDepth == 24) {
        alpha = pixelDepth == 32;
        source.format = alpha ? formatOf({kChRed, kChGreen, kChBlue, kChAlpha}) : formatOf({kChRed, kChGreen, kChBlue});
        const std::size_t n = alpha ? 4 : 3;
        // Swaps the stored blue, green, red into the red, green, blue order announced in
        // source.format. The two must change together.
        source.convert = [n](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t j = 0; j < count; ++j, row += step * n, out += n) {
                out[0] = row[2];
                out[1] = row[1];
                out[2] = row[0];
                if (n == 4)
                    out[3] = row[3];
            }
        };
    } else {
        // Bit 15 is an attribute bit; it is alpha only when the descriptor
        // says the pixel carries one, as other readers take it.
        alpha = pixelDepth == 16 && (descriptor & 0x0F) != 0;
        source.format = alpha ? formatOf({kChRed, kChGreen, kChBlue, kChAlpha}) : formatOf({kChRed, kChGreen, kChBlue});
        const std::size_t n = alpha ? 4 : 3;
        // For example, 0x7C00 has only the five red bits set and becomes 255, 0, 0. With alpha,
        // that value is fully transparent and 0xFC00 fully opaque.
        source.convert = [n](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            for (std::uint32_t j = 0; j < count; ++j, row += 2 * step, out += n) {
                const unsigned v = unsigned(row[0]) | unsigned(row[1]) << 8;
                out[0] = expand5((v >> 10) & 31);
                out[1] = expand5((v >> 5) & 31);
                out[2] = expand5(v & 31);
                if (n == 4)
                    out[3] = (v & 0x8000u) ? 255 : 0;
            }
        };
    }

    // Short pixel data is not an error: the rows read so far are kept and truncated() tells the
    // caller.
    if (!readRasterRows(source, full, reduced, factor, progress)) {
        m_Truncated = true;
        qCWarning(fileFormatLog()) << "TGA: pixel data end early; the missing pixels are left blank";
    }
    // Sources without alpha deliver no values for it, so it is filled in afterwards, in both
    // planes when there are two.
    if (!alpha) {
        if (full)
            makeOpaque(*full);
        makeOpaque(reduced);
    }
}

// Writes the fields as the caller set them, without checks. No image ID bytes follow, so idLength
// has to be 0 for the map and pixels to be found where they are written.
void TgaFileStruct::writeHeader()
{
    writeU8(idLength);
    writeU8(colorMapType);
    writeU8(imageType);
    writeU16(std::uint16_t(colorMapFirst));
    writeU16(std::uint16_t(colorMapLength));
    writeU8(std::uint8_t(colorMapEntrySize));
    writeU16(std::uint16_t(xOrigin));
    writeU16(std::uint16_t(yOrigin));
    writeU16(std::uint16_t(width));
    writeU16(std::uint16_t(height));
    writeU8(pixelDepth);
    writeU8(descriptor);
    if (colorMapLength > 0) {
        // Entry size 32 writes four bytes and every other size three, so colorMapEntrySize should
        // be 24 or 32. The bytes go out blue first, the reverse of readColorMap, and entries
        // beyond the end of the palette are written as zeros.
        const std::size_t a = colorMapEntrySize == 32 ? 4 : 3;
        std::vector<std::uint8_t> map(std::size_t(colorMapLength) * a);
        for (std::uint32_t i = 0; i < colorMapLength; ++i) {
            const std::uint32_t e = i < palette.size() ? palette[i] : 0u;
            std::uint8_t* p = &map[i * a];
            p[0] = std::uint8_t(e >> 16);
            p[1] = std::uint8_t(e >> 8);
            p[2] = std::uint8_t(e);
            if (a == 4)
                p[3] = std::uint8_t(e >> 24);
        }
        writeBytes(map.data(), int(map.size()));
    }
}

// Fetches the plane in bands of 64 rows, which bounds the memory used for tall images, and passes
// the codec one row at a time in file order.
std::uint64_t TgaFileStruct::writeRows(const PixelPlane& plane, ProgressData* progress)
{
    using namespace DataStorage;
    if (rle)
        setCodec(std::make_shared<Codecs::TgaRleCodec>(this, pixelDepth));
    else
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
    const int w = int(width);
    const int h = int(height);
    const std::size_t W = width;
    PixelFormat format;
    std::size_t fetched = 0;
    const bool packed = !colorMapped() && colorModel != 1 && pixelDepth == 16;
    if (colorMapped()) {
        format = formatOf({kChIndexed});
        fetched = 1;
    } else if (colorModel == 1) {
        format = pixelDepth == 16 ? formatOf({kChGray, kChAlpha}) : formatOf({kChGray});
        fetched = pixelDepth == 16 ? 2 : 1;
    } else if (pixelDepth == 32) {
        format = formatOf({kChBlue, kChGreen, kChRed, kChAlpha});
        fetched = 4;
    } else if (pixelDepth == 24) {
        format = formatOf({kChBlue, kChGreen, kChRed});
        fetched = 3;
    } else {
        // Packed pixels are fetched as ordinary 8-bit red, green and blue and reduced below, so
        // three bytes are fetched for each two written.
        format = formatOf({kChRed, kChGreen, kChBlue});
        fetched = 3;
    }
    constexpr int kBand = 64;
    const std::size_t rowBytes = W * fetched;
    std::vector<std::uint8_t> band(rowBytes * kBand);
    std::vector<std::uint8_t> packedRow(packed ? 2 * W : 0);
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(h);
    std::uint64_t total = 0;
    for (int done = 0; done < h; done += kBand) {
        const int n = std::min(kBand, h - done);
        // A bottom-up file starts with the last image row. For 100 rows the first band is rows 36
        // to 99, sent from 99 down, and the second is rows 0 to 35, sent from 35 down.
        const int top = topToBottom ? done : h - done - n;
        tGetData(plane, IRect{0, top, w, top + n}, band.data(), unsigned(rowBytes), format);
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* out = band.data() + std::size_t(topToBottom ? i : n - 1 - i) * rowBytes;
            std::size_t bytes = rowBytes;
            if (packed) {
                for (std::size_t x = 0; x < W; ++x) {
                    const std::uint8_t* c = out + 3 * x;
                    // Drops the low three bits of each channel and leaves bit 15 at zero. Values
                    // made by expand5 survive this exactly: 132 >> 3 is 16 again.
                    const unsigned v = unsigned(c[0] >> 3) << 10 | unsigned(c[1] >> 3) << 5 | unsigned(c[2] >> 3);
                    packedRow[2 * x] = std::uint8_t(v);
                    packedRow[2 * x + 1] = std::uint8_t(v >> 8);
                }
                out = packedRow.data();
                bytes = packedRow.size();
            }
            const int written = codecWriteBytes(out, int(bytes));
            if (written < 0)
                throwFileFormatError("Write error!");
            total += std::uint64_t(written);
            stepOrThrowIfCanceled(progress);
        }
    }
    // Puts the plain codec back once the rows are done, whichever codec they used.
    setCodec(std::make_shared<Codecs::BaseCodec>(this));
    return total;
}

// Has to be the last write, as readFooter looks for it at the very end. Zero offsets mean that the
// file has no extension or developer area.
void TgaFileStruct::writeFooter()
{
    writeU32(0);
    writeU32(0);
    writeBytes(kSignature, 18);
}

} // namespace Orvik::Document::FileFormat
