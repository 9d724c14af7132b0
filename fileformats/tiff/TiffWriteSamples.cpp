// The strip and tile writers: the directory with placeholder offsets, the
// samples of the plane through the installed codec strip by strip or tile
// by tile, then the real offsets and byte counts patched into the entries.
#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/LabSamples.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/codecs/tiff/TiffCodec.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// These must match the masks in TiffWriteFile.cpp. They decide which samples are written, while
// the ones there decide how many the directory announces.
constexpr std::uint32_t kWriterMaskWithAlpha = 0x3FFFE;
constexpr std::uint32_t kWriterMaskColours = 0x1FFE;
// Rows fetched from the plane in one call stay below this.
constexpr std::size_t kBandBytes = std::size_t(1) << 20;

// What the writers need to know about a sample type: its storage type code, how the a and b of Lab
// are turned into the file's form, and how a value is brought into range. Types without a
// specialisation fail to compile.
template <class Sample> struct SampleKind;
template <> struct SampleKind<std::uint8_t> {
    static constexpr int type = DataStorage::kTypeUInt8;
    // Flipping the top bit turns a value centred on 128 into a signed byte: 128 becomes 0, 127
    // becomes 0xFF (-1) and 0 becomes 0x80 (-128).
    static std::uint8_t labOffset(std::uint8_t v) { return std::uint8_t(v ^ 0x80u); }
    static std::uint8_t clean(std::uint8_t v) { return v; }
};
template <> struct SampleKind<std::uint16_t> {
    static constexpr int type = DataStorage::kTypeUInt16;
    // The file's signed a * 256: the engine's neutral 32896 is stored as 0.
    static std::uint16_t labOffset(std::uint16_t v) { return std::uint16_t(labToFile16(v) ^ 0x8000u); }
    static std::uint16_t clean(std::uint16_t v) { return v; }
};
template <> struct SampleKind<float> {
    static constexpr int type = DataStorage::kTypeFloat;
    // The engine's (a + 128) / 255 as a / 255, neutral 0, a negative a
    // wrapped into the top half; only a below -127.5 stays negative, so
    // that it is not taken for the top of a.
    static float labOffset(float v)
    {
        // For v = 0.25, x is about -0.252 and is stored as 0.748. For v = 0, x is about -0.502,
        // below the -0.5 limit, and stays negative. For v = 1, x is about 0.498 and is stored as
        // it is.
        const float x = v - float(128.0 / 255.0);
        return x < 0.0f && x >= -0.5f ? x + 1.0f : x;
    }
    // Into [0, 1]; NaN gives 0.
    static float clean(float v) { return v > 1.0f ? 1.0f : v >= 0.0f ? v : 0.0f; }
};

// The plane's channels under the mask, in the given sample type. Its count has to agree with
// writtenSampleCount, which sizes the offset arrays before any sample is fetched.
PixelFormat writtenFormat(const PixelPlane& plane, bool alpha, int type)
{
    return PixelFormat(plane.getChannels(ChannelSet(alpha ? kWriterMaskWithAlpha : kWriterMaskColours)), type);
}

std::uint32_t writtenSampleCount(const PixelPlane& plane, bool alpha)
{
    const std::uint32_t bits = plane.getChannels(ChannelSet(alpha ? kWriterMaskWithAlpha : kWriterMaskColours)).bits();
    return std::uint32_t(__builtin_popcount(bits));
}

// 0xE00 is bits 9, 10 and 11. The comparison is exact, so a plane with a further colour channel
// does not count as Lab, while extra channels are masked out and make no difference.
bool isLabWritten(const PixelPlane& plane)
{
    return plane.getChannels(ChannelSet(kWriterMaskColours)).bits() == 0xE00u;
}

// Sample i of each of count pixels of n samples into out, converted.
template <class Sample, bool Lab>
void convertWrittenSamples(const Sample* in, Sample* out, std::size_t count, std::uint32_t n, std::int64_t only)
{
    using K = SampleKind<Sample>;
    // A non-negative only picks one sample out of the interleaved input and packs it densely. With
    // n = 4 and only = 2, the output is in[2], in[6], in[10] and so on. Separate planes use this;
    // interleaved output passes -1.
    if (only >= 0) {
        // Samples 1 and 2 are a and b; lightness at 0 and any extra samples are not shifted.
        const bool offset = Lab && (only == 1 || only == 2);
        for (std::size_t k = 0; k < count; ++k) {
            const Sample v = K::clean(in[std::size_t(only) + k * n]);
            out[k] = offset ? K::labOffset(v) : v;
        }
        return;
    }
    // Cleaning comes before the Lab offset. The other way round, the float values that labOffset
    // leaves negative on purpose would be clamped to 0.
    const std::size_t total = count * n;
    for (std::size_t k = 0; k < total; ++k)
        out[k] = K::clean(in[k]);
    if (Lab && n >= 3)
        for (std::size_t k = 0; k < count; ++k) {
            out[k * n + 1] = K::labOffset(out[k * n + 1]);
            out[k * n + 2] = K::labOffset(out[k * n + 2]);
        }
}

// Three overloads let the sample templates make the same call for each type: bytes go out as they
// are, wider samples through the array call of the codec.
int writeCoded(BaseReadWrite& s, const std::uint8_t* items, std::size_t count)
{
    return s.codecWriteBytes(items, int(count));
}
int writeCoded(BaseReadWrite& s, const std::uint16_t* items, std::size_t count)
{
    return s.codecWriteArray(items, int(count));
}
int writeCoded(BaseReadWrite& s, const float* items, std::size_t count)
{
    return s.codecWriteArray(items, int(count));
}

// Null when the installed codec is not a TiffCodec, in which case the writers skip beginStrip and
// beginTile. The pointer is borrowed, so the codec must stay installed while a writer is using it.
Codecs::TiffCodec* tiffCodec(const BaseReadWrite& s)
{
    return dynamic_cast<Codecs::TiffCodec*>(s.getCodec().get());
}

// Ends the current strip or tile. The writers call it before reading the end position, so that
// anything the codec puts out on finishing is part of the byte count.
void finishCodec(const BaseReadWrite& s)
{
    if (const CodecPtr codec = s.getCodec())
        codec->finish();
}

// The part of an edge tile past the image repeats its last column and row:
// JPEG samples colour across pixel pairs, and readers upsample it from the
// neighbours, so zeros there would bleed into the edge pixels.
template <class Sample>
void repeatTileEdges(std::vector<Sample>& tile, std::size_t tileW, std::size_t tileH, std::size_t validW,
                     std::size_t validH, std::size_t n)
{
    // Columns are filled before rows, because the rows below the image copy the last valid row at
    // full tile width. With 64-pixel tiles and an image 100 wide, the second tile has 36 valid
    // columns, and columns 36 to 63 repeat column 35. Both valid sizes must be at least 1.
    const std::size_t rowItems = tileW * n;
    for (std::size_t y = 0; y < validH; ++y) {
        Sample* row = tile.data() + y * rowItems;
        for (std::size_t x = validW; x < tileW; ++x)
            std::copy_n(row + (validW - 1) * n, n, row + x * n);
    }
    for (std::size_t y = validH; y < tileH; ++y)
        std::copy_n(tile.data() + (validH - 1) * rowItems, rowItems, tile.data() + y * rowItems);
}

} // namespace

// Narrows a position to the 32 bits a TIFF offset has, throwing when it lies past maxFileEnd. Some
// callers drop the result and use it purely as that check.
std::uint32_t TiffFileStruct::fileOffset(qint64 position) const
{
    if (position < 0 || std::uint64_t(position) > maxFileEnd)
        throwFileFormatError("Image is too large!");
    return std::uint32_t(position);
}

// Writes the directory as one block at the end of the file, with zeros reserved for count offsets
// and count byte counts. It returns the file positions of both arrays and of the link field, and
// notes where the SubIFDs pointer sits. The stream is left just behind the block, where the
// samples start, so the caller can write them straight away and patch the arrays afterwards.
void TiffFileStruct::writeDataDirectory(const ContainerNode::ptr_t& directory, const char* offsetsName,
                                        const char* countsName, std::size_t count, qint64& linkPosition,
                                        qint64& offsetsAt, qint64& countsAt)
{
    // Reserving all the values now fixes the size of the directory, so the later patch overwrites
    // in place. They are 32-bit to match the writeU32 calls in patchOffsets.
    for (const char* name : {offsetsName, countsName}) {
        DataNode::ptr_t node = makeDataNode(QByteArray(name));
        for (std::size_t i = 0; i < count; ++i)
            node->append(0u);
        directory->setData(node);
    }
    // The directory is built in memory from position 0, its offset fields
    // moved to its place in the file, and its entries put in ascending tag
    // order (the sub-directory pointers come after the data nodes).
    const qint64 start = size();
    fileOffset(start);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    BaseReadWrite block(&buffer, byteOrder());
    std::vector<std::uint32_t> relocations;
    std::uint32_t next = 0, offsetsPosition = 0, countsPosition = 0;
    if (writeTiffIfd(directory, block, relocations, next, offsetsPosition, countsPosition) <= 0)
        throwFileFormatError("Write error!");
    // Checks the end of the block before its offsets are moved, so the 32-bit additions below
    // cannot wrap.
    fileOffset(start + bytes.size());
    // Each relocation is the place of a field holding an offset within the block. With the block
    // at 8, a stored 200 becomes 208. This must run before the entries are reordered, because the
    // places refer to the order in which they were written.
    for (std::uint32_t r : relocations) {
        qint64 at = r;
        const std::uint32_t value = block.readU32At(at);
        block.seek(r);
        block.writeU32(value + std::uint32_t(start));
    }
    qint64 at = 0;
    const std::uint16_t entryCount = block.readU16At(at);
    std::vector<std::uint16_t> tags(entryCount);
    // A directory is a 2-byte entry count followed by 12-byte entries that begin with their tag,
    // so the tag of entry i is at 2 + 12 * i.
    for (std::size_t i = 0; i < entryCount; ++i) {
        qint64 tagAt = qint64(2 + 12 * i);
        tags[i] = block.readU16At(tagAt);
    }
    // order maps a new place to the old index, and newIndex is its inverse. Tags 330, 256, 273
    // give order 1, 2, 0 and newIndex 2, 0, 1.
    std::vector<std::size_t> order(entryCount);
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tags[a] < tags[b]; });
    // The entries are copied first because the loop overwrites the places it would otherwise still
    // have to read from.
    const QByteArray entries = bytes.mid(2, int(12 * entryCount));
    std::vector<std::size_t> newIndex(entryCount);
    for (std::size_t i = 0; i < entryCount; ++i) {
        std::memcpy(bytes.data() + 2 + 12 * i, entries.constData() + 12 * order[i], 12);
        newIndex[order[i]] = i;
    }
    // Offsets and counts held in an entry's own value field move with it.
    const auto placed = [&](std::uint32_t position) -> qint64 {
        // A position past the entries did not move and needs just the start added. One inside
        // does: position 46 is byte 8 of entry 3, and if that entry is now number 5, it becomes 70
        // plus the start.
        const std::uint32_t end = 2 + 12u * entryCount;
        if (position < 2 || position >= end)
            return start + position;
        const std::size_t index = (position - 2) / 12;
        return start + 2 + qint64(12 * newIndex[index]) + (position - 2) % 12;
    };
    offsetsAt = placed(offsetsPosition);
    countsAt = placed(countsPosition);
    // Cleared for each directory, so that one without a SubIFDs entry (tag 330), such as the
    // preview's, leaves 0. Otherwise it is the file position of the entry's value field, 8 bytes
    // into the entry.
    m_SubIfdValueAt = 0;
    for (std::size_t i = 0; i < entryCount; ++i)
        if (tags[i] == 330)
            m_SubIfdValueAt = start + 2 + qint64(12 * newIndex[i]) + 8;
    // Needs the relocated offsets and the final entry order, and has to come before the block is
    // written, since it may shorten it.
    dropPlaceholderSubIfd(bytes, start, relocations);
    // The link field follows the last entry, so sorting does not move it and no mapping through
    // placed is needed.
    linkPosition = start + next;
    seek(start);
    if (writeBytes(bytes.constData(), bytes.size()) != bytes.size())
        throwFileFormatError("Write error!");
}

// The tag writer makes a SubIFDs entry only with a directory for it to point
// at; the preview's offset replaces that pointer once the preview is written.
// The directory is the last child, so the block's last bytes: when they are
// exactly that one directory (no values out of line), they are dropped
// instead of staying behind unreferenced.
void TiffFileStruct::dropPlaceholderSubIfd(QByteArray& bytes, qint64 start,
                                           const std::vector<std::uint32_t>& relocations) const
{
    if (!m_SubIfdValueAt)
        return;
    // Reads an unsigned value in the file's byte order from the memory block. In little-endian
    // order the bytes 34 12 (hex) are taken from the last one back and give 0x1234.
    const auto read = [&](qint64 at, int width) {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t b = std::uint8_t(bytes[int(at) + (bigEndian() ? i : width - 1 - i)]);
            v = v << 8 | b;
        }
        return v;
    };
    const qint64 valueAt = m_SubIfdValueAt - start;
    if (valueAt < 0 || valueAt + 4 > bytes.size())
        return;
    // The pointer has already been relocated to a file position, so the start is taken off again
    // to index the block.
    const qint64 child = qint64(read(valueAt, 4)) - start;
    if (child <= valueAt || child + 2 > bytes.size())
        return;
    // A directory takes 2 bytes for the count, 12 per entry and 4 for the link: 18 bytes for the
    // single-entry placeholder. Unless that ends exactly at the end of the block, something else
    // follows and nothing is cut.
    if (child + 2 + 12 * qint64(read(child, 2)) + 4 != bytes.size())
        return;
    // An offset field at or behind the child's start means the child refers to further data, so it
    // is kept. Sorting does not upset this test, as it moves fields only within the entries of the
    // main directory, ahead of the child.
    for (std::uint32_t r : relocations)
        if (r >= child)
            return;
    // The pointer is zeroed with the cut because its target is gone; writeFile fills in the
    // preview's offset later.
    bytes.truncate(int(child));
    std::memset(bytes.data() + valueAt, 0, 4);
}

// Overwrites the reserved zeros. Both lists must have exactly the length given to
// writeDataDirectory, as a longer one would run into the neighbouring data. A single strip or tile
// works the same way, its value then sitting inside the entry. The stream ends up at the end of
// the file, ready for appending.
void TiffFileStruct::patchOffsets(qint64 offsetsAt, qint64 countsAt)
{
    seek(offsetsAt);
    for (std::uint32_t v : stripOffsets)
        writeU32(v);
    seek(countsAt);
    for (std::uint32_t v : stripByteCounts)
        writeU32(v);
    seek(size());
}

// Writes the directory with reserved offsets, then the samples, which fill stripOffsets and
// stripByteCounts, then patches both lists in. The size checks come first, so a bad plane throws
// before anything is written.
void TiffFileStruct::writeStrips(const ContainerNode::ptr_t& directory, const PixelPlane& plane, bool alpha,
                                 std::uint32_t planar, std::uint32_t rows, qint64& linkPosition,
                                 ProgressData* progress)
{
    const std::uint32_t n = writtenSampleCount(plane, alpha);
    const std::uint32_t h = std::uint32_t(plane.height());
    if (plane.width() <= 0)
        throwFileFormatError("Image width is zero!");
    if (h == 0)
        throwFileFormatError("Image height is zero!");
    if (n == 0)
        throwFileFormatError("Unsupported color space!");
    // Keeps the division below from dividing by zero and limits a strip to the image.
    rows = std::clamp<std::uint32_t>(rows, 1, h);
    // Rounds up so that a short last strip counts: 100 rows at 16 per strip make 7. With separate
    // planes each sample has its own set, 21 for three samples.
    const std::size_t perPlane = (std::size_t(h) + rows - 1) / rows;
    const std::size_t count = planar == 2 ? perPlane * n : perPlane;
    qint64 offsetsAt = 0, countsAt = 0;
    writeDataDirectory(directory, "StripOffsets", "StripByteCounts", count, linkPosition, offsetsAt, countsAt);
    // The lists are members shared by all directories of the file; without clearing, the main
    // image's entries would be patched into the preview's directory.
    stripOffsets.clear();
    stripByteCounts.clear();
    const bool lab = isLabWritten(plane);
    switch (plane.defaultType()) {
    case DataStorage::kTypeFloat:
        writeStripSamplesFloat(plane, alpha, planar, rows, progress);
        break;
    case DataStorage::kTypeUInt16:
        lab ? writeStripSamples16Lab(plane, alpha, planar, rows, progress)
            : writeStripSamples16(plane, alpha, planar, rows, progress);
        break;
    case DataStorage::kTypeUInt8:
        lab ? writeStripSamples8Lab(plane, alpha, planar, rows, progress)
            : writeStripSamples8(plane, alpha, planar, rows, progress);
        break;
    default:
        throwFileFormatError("Unsupported bit depth!");
    }
    patchOffsets(offsetsAt, countsAt);
}

// The tiled counterpart of writeStrips, with the same three steps. Tile offsets and byte counts
// are gathered in the strip lists too, so patchOffsets serves both.
void TiffFileStruct::writeTiles(const ContainerNode::ptr_t& directory, const PixelPlane& plane, bool alpha,
                                std::uint32_t planar, std::uint32_t tileW, std::uint32_t tileH, qint64& linkPosition,
                                ProgressData* progress)
{
    const std::uint32_t n = writtenSampleCount(plane, alpha);
    if (plane.width() <= 0)
        throwFileFormatError("Image width is zero!");
    if (plane.height() <= 0)
        throwFileFormatError("Image height is zero!");
    if (n == 0)
        throwFileFormatError("Unsupported color space!");
    if (tileW == 0 || tileH == 0)
        throwFileFormatError("Write error!");
    // Partial tiles at the right and bottom count as whole ones: an image of 100 x 70 with 64 x 64
    // tiles has 2 across and 2 down, so 4 entries, or 12 for three separate planes.
    const std::size_t across = (std::size_t(plane.width()) + tileW - 1) / tileW;
    const std::size_t down = (std::size_t(plane.height()) + tileH - 1) / tileH;
    const std::size_t count = across * down * (planar == 2 ? n : 1);
    qint64 offsetsAt = 0, countsAt = 0;
    writeDataDirectory(directory, "TileOffsets", "TileByteCounts", count, linkPosition, offsetsAt, countsAt);
    stripOffsets.clear();
    stripByteCounts.clear();
    const bool lab = isLabWritten(plane);
    switch (plane.defaultType()) {
    case DataStorage::kTypeFloat:
        writeTileSamplesFloat(plane, alpha, planar, tileW, tileH, progress);
        break;
    case DataStorage::kTypeUInt16:
        lab ? writeTileSamples16Lab(plane, alpha, planar, tileW, tileH, progress)
            : writeTileSamples16(plane, alpha, planar, tileW, tileH, progress);
        break;
    case DataStorage::kTypeUInt8:
        lab ? writeTileSamples8Lab(plane, alpha, planar, tileW, tileH, progress)
            : writeTileSamples8(plane, alpha, planar, tileW, tileH, progress);
        break;
    default:
        throwFileFormatError("Unsupported bit depth!");
    }
    patchOffsets(offsetsAt, countsAt);
}

// Fetches rows in bands, converts them where needed and feeds them to the codec one row at a time,
// recording where each strip starts and how long it is. The stream must stand at the end of the
// directory on entry, as the first strip starts at the current position.
template <class Sample, bool Lab>
void TiffFileStruct::writeStripSamplesOf(const PixelPlane& plane, bool alpha, std::uint32_t planar,
                                         std::uint32_t rows, ProgressData* progress)
{
    const PixelFormat format = writtenFormat(plane, alpha, SampleKind<Sample>::type);
    const std::uint32_t n = std::uint32_t(format.count());
    const int w = plane.width();
    const int h = plane.height();
    const std::size_t rowItems = std::size_t(w) * n;
    const std::uint32_t passes = planar == 2 ? n : 1;
    auto stage = ProgressData::scopedStage(progress);
    // One step per row and pass, capped at the largest int.
    if (progress)
        progress->setStepCount(int(std::min<std::int64_t>(std::int64_t(passes) * h, 0x7FFFFFFF)));
    // A band of rows of one strip is fetched at once, never more than the strip.
    const std::uint32_t band =
        std::max<std::uint32_t>(1, std::min<std::uint32_t>(rows, std::uint32_t(std::max<std::size_t>(
                                                                     1, kBandBytes / (rowItems * sizeof(Sample))))));
    // The input holds a band, the output one row. For 8-bit RGB 4000 pixels wide a row is 12000
    // bytes, so a band has 87 rows, or fewer if the strip is lower.
    std::vector<Sample> in(rowItems * band);
    std::vector<Sample> out(planar == 2 ? std::size_t(w) : rowItems);
    Codecs::TiffCodec* codec = tiffCodec(*this);
    // Integer samples stored as held need no converted copy.
    const bool asHeld = planar != 2 && !Lab && !std::is_floating_point<Sample>::value;
    // Separate planes take one pass per sample, writing all strips of sample 0, then all of sample
    // 1, in the order the offset list needs. Each pass fetches the full pixels again and picks out
    // its own sample.
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const std::int64_t only = planar == 2 ? std::int64_t(pass) : -1;
        for (std::uint32_t start = 0; start < std::uint32_t(h); start += rows) {
            // The last strip may be shorter: 100 rows at 16 per strip leave 4 for the seventh.
            const std::uint32_t r = std::min(std::uint32_t(h) - start, rows);
            // The directory is already written with the regular strip height, so this does not
            // alter its RowsPerStrip entry. After the loop the member holds the height of the last
            // strip.
            rowsPerStrip = r;
            const qint64 offset = pos();
            stripOffsets.push_back(fileOffset(offset));
            if (codec)
                codec->beginStrip(r);
            for (std::uint32_t y = 0; y < r; y += band) {
                const std::uint32_t m = std::min(band, r - y);
                const int top = int(start + y);
                DataStorage::tGetData(plane, IRect{0, top, w, top + int(m)}, in.data(),
                                      unsigned(rowItems * sizeof(Sample)), format);
                // One row per codec call: PackBits runs end with their row.
                for (std::uint32_t i = 0; i < m; ++i) {
                    if (asHeld) {
                        writeCoded(*this, in.data() + rowItems * i, rowItems);
                    } else {
                        convertWrittenSamples<Sample, Lab>(in.data() + rowItems * i, out.data(), std::size_t(w), n,
                                                           only);
                        writeCoded(*this, out.data(), out.size());
                    }
                    // Cancelling throws out of the whole write, before patchOffsets runs, so the
                    // offsets in the file are then still zero.
                    stepOrThrowIfCanceled(progress);
                }
            }
            finishCodec(*this);
            const qint64 end = pos();
            // Checks the end as well as the start, since a strip can begin within the limit and
            // run past it.
            fileOffset(end);
            stripByteCounts.push_back(std::uint32_t(end - offset));
        }
    }
}

// Handles one full-size tile at a time: fetch the part inside the image, pad the rest, convert,
// and code the whole tile in a single call. Tiles go from left to right and top to bottom, once
// per sample when the planes are separate.
template <class Sample, bool Lab>
void TiffFileStruct::writeTileSamplesOf(const PixelPlane& plane, bool alpha, std::uint32_t planar,
                                        std::uint32_t tileW, std::uint32_t tileH, ProgressData* progress)
{
    const PixelFormat format = writtenFormat(plane, alpha, SampleKind<Sample>::type);
    const std::uint32_t n = std::uint32_t(format.count());
    const int w = plane.width();
    const int h = plane.height();
    const std::size_t tilePixels = std::size_t(tileW) * tileH;
    const std::uint32_t passes = planar == 2 ? n : 1;
    const std::size_t across = (std::size_t(w) + tileW - 1) / tileW;
    const std::size_t down = (std::size_t(h) + tileH - 1) / tileH;
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(int(std::min<std::size_t>(across * down * passes, 0x7FFFFFFF)));
    std::vector<Sample> in(tilePixels * n, Sample(0));
    std::vector<Sample> out(planar == 2 ? tilePixels : tilePixels * n);
    Codecs::TiffCodec* codec = tiffCodec(*this);
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const std::int64_t only = planar == 2 ? std::int64_t(pass) : -1;
        for (std::int64_t top = 0; top < h; top += tileH) {
            for (std::int64_t left = 0; left < w; left += tileW) {
                const qint64 offset = pos();
                stripOffsets.push_back(fileOffset(offset));
                if (codec)
                    codec->beginTile(tileW, tileH);
                // Clips the fetched area to the image; the tile that is coded keeps its full size.
                const int right = int(std::min<std::int64_t>(left + tileW, w));
                const int bottom = int(std::min<std::int64_t>(top + tileH, h));
                // Edge tiles are filled with zero (JPEG's repeat their edges), never
                // with the last tile's samples.
                if (right - left < std::int64_t(tileW) || bottom - top < std::int64_t(tileH))
                    std::fill(in.begin(), in.end(), Sample(0));
                // The row stride is that of the full tile even when the area is clipped, so each
                // row lands in its place and the padding to its right and below stays untouched.
                DataStorage::tGetData(plane, IRect{int(left), int(top), right, bottom}, in.data(),
                                      unsigned(std::size_t(tileW) * n * sizeof(Sample)), format);
                // Has to follow the fetch, which supplies the pixels to repeat, and precede the
                // conversion, which covers the padding along with the image.
                if (compression == 7 && (right - left < std::int64_t(tileW) || bottom - top < std::int64_t(tileH)))
                    repeatTileEdges(in, tileW, tileH, std::size_t(right - left), std::size_t(bottom - top), n);
                convertWrittenSamples<Sample, Lab>(in.data(), out.data(), tilePixels, n, only);
                writeCoded(*this, out.data(), out.size());
                finishCodec(*this);
                const qint64 end = pos();
                fileOffset(end);
                stripByteCounts.push_back(std::uint32_t(end - offset));
                stepOrThrowIfCanceled(progress);
            }
        }
    }
}

// Defines the strip and tile member for one sample type and Lab choice, each a plain call of its
// template. writeStrips and writeTiles pick among these for integer samples.
#define ORVIK_TIFF_SAMPLE_WRITERS(Suffix, Sample, Lab)                                                            \
    void TiffFileStruct::writeStripSamples##Suffix(const PixelPlane& plane, bool alpha, std::uint32_t planar,    \
                                                   std::uint32_t rows, ProgressData* progress)                  \
    {                                                                                                           \
        writeStripSamplesOf<Sample, Lab>(plane, alpha, planar, rows, progress);                                 \
    }                                                                                                           \
    void TiffFileStruct::writeTileSamples##Suffix(const PixelPlane& plane, bool alpha, std::uint32_t planar,     \
                                                  std::uint32_t tileW, std::uint32_t tileH,                     \
                                                  ProgressData* progress)                                       \
    {                                                                                                           \
        writeTileSamplesOf<Sample, Lab>(plane, alpha, planar, tileW, tileH, progress);                          \
    }
ORVIK_TIFF_SAMPLE_WRITERS(8, std::uint8_t, false)
ORVIK_TIFF_SAMPLE_WRITERS(8Lab, std::uint8_t, true)
ORVIK_TIFF_SAMPLE_WRITERS(16, std::uint16_t, false)
ORVIK_TIFF_SAMPLE_WRITERS(16Lab, std::uint16_t, true)
#undef ORVIK_TIFF_SAMPLE_WRITERS

void TiffFileStruct::writeStripSamplesFloat(const PixelPlane& plane, bool alpha, std::uint32_t planar,
                                            std::uint32_t rows, ProgressData* progress)
{
    // Unlike the integer writers, whose caller chooses the Lab variant, the float ones make that
    // choice here, so the callers have a single float case.
    if (isLabWritten(plane))
        writeStripSamplesOf<float, true>(plane, alpha, planar, rows, progress);
    else
        writeStripSamplesOf<float, false>(plane, alpha, planar, rows, progress);
}

void TiffFileStruct::writeTileSamplesFloat(const PixelPlane& plane, bool alpha, std::uint32_t planar,
                                           std::uint32_t tileW, std::uint32_t tileH, ProgressData* progress)
{
    // The test has to be the same as in the strip writer, or a and b would be stored differently
    // depending on the layout.
    if (isLabWritten(plane))
        writeTileSamplesOf<float, true>(plane, alpha, planar, tileW, tileH, progress);
    else
        writeTileSamplesOf<float, false>(plane, alpha, planar, tileW, tileH, progress);
}

} // namespace Orvik::Document::FileFormat
