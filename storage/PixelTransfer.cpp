/*
 * Copies pixels between tiles of 64 by 64 elements and callers' row buffers, one channel as raw
 * rows or several as interleaved samples. A transfer clips its rectangle, finds the tiles under
 * the clip and hands ranges of tiles or tile rows to parallel_for, where each range attaches its
 * own accessors. Interleaved transfers look up channels for their samples first, then take a
 * one-pass path when three or four samples match their channels' types, or convert sample by
 * sample. Per-thread scratch buffers and a row mover for tiles the caller has already attached
 * complete the set.
 */
#include "storage/PixelTransfer.h"

#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/InterleaveKernels.h"
#include "storage/ParallelFor.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Orvik::DataStorage {

namespace {

using u8 = std::uint8_t;

struct TileSpan {
    int col0, row0, cols, rows;
};

// The start is rounded down and the end up to whole tiles. Columns 60 to 130 give c0 = 0 and c1 =
// (130 + 63) >> 6 = 3, so three tile columns. The max keeps at least one tile even for an empty
// rectangle.
TileSpan tileSpan(const IRect& r)
{
    const int c0 = r.left >> kTileShift;
    const int r0 = r.top >> kTileShift;
    const int c1 = std::max(c0 + 1, (r.right + kTileSize - 1) >> kTileShift);
    const int r1 = std::max(r0 + 1, (r.bottom + kTileSize - 1) >> kTileShift);
    return {c0, r0, c1 - c0, r1 - r0};
}

IRect tileBounds(int column, int row)
{
    return {column << kTileShift, row << kTileShift, (column + 1) << kTileShift, (row + 1) << kTileShift};
}

// Channel rows <-> buffer rows for one tile's part of the rectangle.
template <bool Read, class Access, class Buf>
void transferChannel(Access& acc, const IRect& clip, const IRect& rect, Buf* buf, std::size_t stride, int es,
                     int tilesX, std::uint32_t from, std::uint32_t to, const TileSpan& span)
{
    // k numbers the tiles of the span row by row, so any split of the range gives workers separate
    // tiles. With three columns, k = 5 is column col0 + 2 in row row0 + 1.
    for (std::uint32_t k = from; k < to; ++k) {
        const int column = span.col0 + int(k % std::uint32_t(span.cols));
        const int row = span.row0 + int(k / std::uint32_t(span.cols));
        const IRect part = tileBounds(column, row).intersected(clip);
        if (part.isEmpty())
            continue;
        acc.switchTo(row * tilesX + column);
        if (!acc.isAttached())
            continue;
        const std::size_t rowBytes = std::size_t(part.width()) * std::size_t(es);
        for (int y = part.top; y < part.bottom; ++y) {
            // The masks give the position inside the tile. Row 70 with left edge 67 is tile row 6,
            // element 3, so (6 << 6) + 3 = 387 elements, times es for bytes.
            const std::size_t tileOff = std::size_t(((y & 63) << kTileShift) + (part.left & 63)) * std::size_t(es);
            // Counted from rect, not clip, so a rectangle hanging over the channel's edge still
            // lands each pixel in its own place. With rect.left = -10 the first copied column goes
            // 10 elements into the buffer row.
            auto* b = buf + std::size_t(y - rect.top) * stride + std::size_t(part.left - rect.left) * std::size_t(es);
            if constexpr (Read)
                std::memcpy(b, acc.data() + tileOff, rowBytes);
            else
                std::memcpy(acc.data() + tileOff, b, rowBytes);
        }
    }
}

} // namespace

void getData(const DataChannel& channel, const IRect& rect, void* dst, unsigned stride)
{
    const IRect clip = rect.intersected(channel.rect());
    if (clip.isEmpty())
        return;
    const int es = channel.elementSize();
    const std::size_t st = stride ? stride : std::size_t(rect.width()) * std::size_t(es);
    const TileSpan span = tileSpan(clip);
    auto* buf = static_cast<u8*>(dst);
    Orvik::parallel_for(
        0, std::uint32_t(span.cols * span.rows),
        [&channel, clip, rect, buf, st, es, span](std::uint32_t from, std::uint32_t to) {
            // Each range has its own accessor, started at tile number -1 and moved by switchTo, so
            // workers share no accessor state.
            DataChannel::TileReadOnly acc(&channel, -1);
            transferChannel<true>(acc, clip, rect, buf, st, es, channel.tilesX(), from, to, span);
        },
        1, 3);
}

void setData(DataChannel& channel, const IRect& rect, const void* src, unsigned stride)
{
    const IRect clip = rect.intersected(channel.rect());
    if (clip.isEmpty())
        return;
    const int es = channel.elementSize();
    const std::size_t st = stride ? stride : std::size_t(rect.width()) * std::size_t(es);
    const TileSpan span = tileSpan(clip);
    const auto* buf = static_cast<const u8*>(src);
    Orvik::parallel_for(
        0, std::uint32_t(span.cols * span.rows),
        [&channel, clip, rect, buf, st, es, span](std::uint32_t from, std::uint32_t to) {
            DataChannel::TileReadWrite acc(&channel, -1);
            transferChannel<false>(acc, clip, rect, buf, st, es, channel.tilesX(), from, to, span);
        },
        1, 3);
}

// ---- interleaved transfers ----

namespace {

// One sample of the format and the channel it maps to.
struct Sample {
    int id;
    int type;   // sample type in the buffer
    int offset; // byte offset in the pixel
    int chType; // channel type, 0 when absent
};

std::vector<Sample> samplesOf(const PixelFormat& format)
{
    std::vector<Sample> out;
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        // An entry with id 0 yields no sample. An id that occurs twice keeps just the entry
        // indexOf names, so one channel is not moved twice.
        if (id == 0 || format.indexOf(id) != i)
            continue;
        out.push_back({id, format.entry(i).type, format.offset(i), 0});
    }
    return out;
}

// The first argument is the destination type and the second the source, so tSetData passes the
// channel's type first. The message then reads source to destination in both directions.
[[noreturn]] void cannotConvert(int sampleType, int channelType)
{
    throw std::runtime_error("Pixel transfer: cannot convert element type " + std::to_string(channelType) +
                             " to " + std::to_string(sampleType));
}

// Every sample is its channel's own type, all of one size, none absent:
// the rows are gathered or scattered in one pass over the pixels.
template <class T, int N, bool Read>
void swizzle(u8* buf, std::size_t stride, const int* offsets, u8* const* tiles, int width, int rows, int pixelSize)
{
    for (int r = 0; r < rows; ++r) {
        u8* p = buf + std::size_t(r) * stride;
        const std::size_t t = std::size_t(r) * kTileSize * sizeof(T);
        for (int x = 0; x < width; ++x, p += pixelSize) {
            for (int c = 0; c < N; ++c) {
                T* e = reinterpret_cast<T*>(tiles[c] + t) + x;
                // memcpy, because the offsets may put a sample at an address not aligned for T.
                if constexpr (Read)
                    std::memcpy(p + offsets[c], e, sizeof(T));
                else
                    std::memcpy(e, p + offsets[c], sizeof(T));
            }
        }
    }
}

// Gates the 32-bit packing below, whose shifts put the first byte in the low bits; a little-endian
// store is what writes that byte first.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Three byte samples packed in three bytes, gathered: one byte store per
// sample is what bounds the generic loop, so four pixels are assembled in
// three 32-bit words (little-endian order). lanes[k] is the tile row of the
// sample at byte k.
void gather3Bytes(u8* buf, std::size_t stride, const u8* const lanes[3], int width, int rows)
{
    for (int r = 0; r < rows; ++r) {
        u8* p = buf + std::size_t(r) * stride;
        const std::size_t t = std::size_t(r) * kTileSize;
        const u8* a = lanes[0] + t;
        const u8* b = lanes[1] + t;
        const u8* c = lanes[2] + t;
        int x = 0;
        for (; x + 4 <= width; x += 4, p += 12) {
            // In memory the words read a0 b0 c0 a1, then b1 c1 a2 b2, then c2 a3 b3 c3, that is
            // pixels 0 to 3 in order.
            const std::uint32_t words[3] = {std::uint32_t(a[x]) | std::uint32_t(b[x]) << 8 |
                                                std::uint32_t(c[x]) << 16 | std::uint32_t(a[x + 1]) << 24,
                                            std::uint32_t(b[x + 1]) | std::uint32_t(c[x + 1]) << 8 |
                                                std::uint32_t(a[x + 2]) << 16 | std::uint32_t(b[x + 2]) << 24,
                                            std::uint32_t(c[x + 2]) | std::uint32_t(a[x + 3]) << 8 |
                                                std::uint32_t(b[x + 3]) << 16 |
                                                std::uint32_t(c[x + 3]) << 24};
            std::memcpy(p, words, 12);
        }
        // Up to three pixels are left when width is no multiple of four: width 10 runs two blocks
        // of four, then two single pixels. Another block would run past the end of the row.
        for (; x < width; ++x, p += 3) {
            p[0] = a[x];
            p[1] = b[x];
            p[2] = c[x];
        }
    }
}

// The other way: twelve bytes are read as three words and each lane's four
// samples are stored as one word.
void scatter3Bytes(const u8* buf, std::size_t stride, u8* const lanes[3], int width, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const u8* p = buf + std::size_t(r) * stride;
        const std::size_t t = std::size_t(r) * kTileSize;
        u8* a = lanes[0] + t;
        u8* b = lanes[1] + t;
        u8* c = lanes[2] + t;
        int x = 0;
        for (; x + 4 <= width; x += 4, p += 12) {
            std::uint32_t w[3];
            std::memcpy(w, p, 12);
            // i >> 2 picks the word and i & 3 the byte in it: byte(6) is bits 16 to 23 of w[1],
            // the first sample of the third pixel.
            auto byte = [&w](int i) { return (w[i >> 2] >> (8 * (i & 3))) & 0xFFu; };
            const std::uint32_t out[3] = {byte(0) | byte(3) << 8 | byte(6) << 16 | byte(9) << 24,
                                          byte(1) | byte(4) << 8 | byte(7) << 16 | byte(10) << 24,
                                          byte(2) | byte(5) << 8 | byte(8) << 16 | byte(11) << 24};
            std::memcpy(a + x, &out[0], 4);
            std::memcpy(b + x, &out[1], 4);
            std::memcpy(c + x, &out[2], 4);
        }
        for (; x < width; ++x, p += 3) {
            a[x] = p[0];
            b[x] = p[1];
            c[x] = p[2];
        }
    }
}

// Transfers writing more than this bypass the caches with their vector
// stores: the destination would only evict the source before it is read.
constexpr std::size_t kStreamBytes = std::size_t(16) << 20;

// Four samples filling the pixel in any order, the vector kernels' case:
// lane[i] is the place of sample i in the pixel.
bool fourLanes(const int* offsets, int n, int es, int pixelSize, int lane[4])
{
    if (n != 4 || pixelSize != 4 * es || (es != 1 && es != 2 && es != 4))
        return false;
    unsigned seen = 0;
    for (int i = 0; i < 4; ++i) {
        if (offsets[i] % es != 0 || offsets[i] / es >= 4)
            return false;
        lane[i] = offsets[i] / es;
        seen |= 1u << lane[i];
    }
    // All four bits set means that no place is used twice. With es = 2, offsets 4, 2, 0, 6 give
    // lanes 2, 1, 0, 3 and seen = 15; offsets 0, 0, 2, 4 give seen = 7 and fail. On failure lane
    // may be half filled and must not be used.
    return seen == 15;
}

// Tries the vector kernels first, then the three-byte words, then the plain loop, so the general
// case costs only a few tests. tiles holds one pointer per sample, already moved to the part's
// first element.
template <bool Read>
bool swizzleFast(u8* buf, std::size_t stride, const int* offsets, u8* const* tiles, int n, int es, int width,
                 int rows, int pixelSize, bool stream)
{
    int lane[4];
    if (fourLanes(offsets, n, es, pixelSize, lane)) {
        u8* lanes[4];
        for (int i = 0; i < 4; ++i)
            lanes[lane[i]] = tiles[i];
        if constexpr (Read)
            Detail::interleave4(es, buf, stride, lanes, width, rows, stream);
        else
            Detail::deinterleave4(es, buf, stride, lanes, width, rows, stream);
        return true;
    }
    if (kLittleEndian && n == 3 && es == 1 && pixelSize == 3) {
        // Null to begin with, so two samples at one offset leave a gap that the check below finds,
        // and the generic loop takes over.
        u8* lanes[3] = {};
        for (int i = 0; i < 3; ++i)
            if (offsets[i] >= 0 && offsets[i] < 3)
                lanes[offsets[i]] = tiles[i];
        if (lanes[0] && lanes[1] && lanes[2]) {
            if constexpr (Read)
                gather3Bytes(buf, stride, lanes, width, rows);
            else
                scatter3Bytes(buf, stride, lanes, width, rows);
            return true;
        }
    }
#define ORVIK_SWIZZLE(T, N) swizzle<T, N, Read>(buf, stride, offsets, tiles, width, rows, pixelSize)
    // Count and element size are packed in one key: three samples of two bytes give 3 * 16 + 2 =
    // 50. The unsigned types stand just for the size, since bits are copied and not interpreted.
    switch (n * 16 + es) {
    case 3 * 16 + 1: ORVIK_SWIZZLE(std::uint8_t, 3); return true;
    case 4 * 16 + 1: ORVIK_SWIZZLE(std::uint8_t, 4); return true;
    case 3 * 16 + 2: ORVIK_SWIZZLE(std::uint16_t, 3); return true;
    case 4 * 16 + 2: ORVIK_SWIZZLE(std::uint16_t, 4); return true;
    case 3 * 16 + 4: ORVIK_SWIZZLE(std::uint32_t, 3); return true;
    case 4 * 16 + 4: ORVIK_SWIZZLE(std::uint32_t, 4); return true;
    default: return false;
    }
#undef ORVIK_SWIZZLE
}

} // namespace

// Channel look-ups and type checks come first, so a conversion error is thrown before any byte of
// dst is written. After that the tile rows are shared out, and each tile is moved in one pass or
// sample by sample.
template <class Plane>
void tGetData(const Plane& plane, const IRect& rect, void* dst, unsigned stride, const PixelFormat& format)
{
    const IRect clip = rect.intersected(IRect{0, 0, plane.width(), plane.height()});
    if (clip.isEmpty() || format.count() == 0)
        return;
    const int pixelSize = format.pixelSize();
    const std::size_t st = stride ? stride : std::size_t(rect.width()) * std::size_t(pixelSize);
    std::vector<Sample> samples = samplesOf(format);
    std::vector<const DataChannel*> channels;
    for (Sample& s : samples) {
        const DataChannel* ch = plane.getChannel(s.id);
        if (ch) {
            s.chType = ch->type();
            // Uniform values pass through a 256-byte stack buffer.
            if (!canConvertElements(s.type, s.chType) || elementSize(s.chType) > 256)
                cannotConvert(s.type, s.chType);
        }
        channels.push_back(ch);
    }
    const int n = int(samples.size());
    bool direct = n >= 3 && n <= 4;
    // One pass needs each sample in its channel's own type and all of one size. An absent channel
    // is kept as null in channels and still has chType 0, which rules this path out for the whole
    // transfer.
    for (const Sample& s : samples)
        direct = direct && s.chType == s.type && elementSize(s.type) == elementSize(samples[0].type);
    auto* buf = static_cast<u8*>(dst);
    // Sized over the whole clip, not per tile. 2048 by 2048 pixels of 4 bytes are exactly 16777216
    // bytes, which is not above the limit; one more column is.
    const bool stream = std::size_t(clip.width()) * std::size_t(clip.height()) * std::size_t(pixelSize) > kStreamBytes;
    const int row0 = clip.top >> kTileShift;
    const int row1 = (clip.bottom + kTileSize - 1) >> kTileShift;

    const int col0 = clip.left >> kTileShift;
    const int cols = ((clip.right + kTileSize - 1) >> kTileShift) - col0;

    Orvik::parallel_for(0, std::uint32_t(row1 - row0), [&, buf](std::uint32_t from, std::uint32_t to) {
        // One run of accessors per channel, attached a tile row at a time.
        std::vector<std::vector<DataChannel::TileReadOnly>> runs(channels.size());
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (channels[i])
                runs[i].resize(std::size_t(cols));
        for (int row = row0 + int(from); row < row0 + int(to); ++row) {
            // One call attaches the cols neighbouring tiles of a channel, and the same run is used
            // again for the next tile row. Pointers taken from it are meant for this row only.
            for (std::size_t i = 0; i < channels.size(); ++i)
                if (const DataChannel* ch = channels[i])
                    DataChannel::TileReadOnly::attachRun(runs[i].data(), ch, ch->tileNumber(col0, row), cols);
            for (int col = col0; col < col0 + cols; ++col) {
                const IRect part = tileBounds(col, row).intersected(clip);
                u8* p = buf + std::size_t(part.top - rect.top) * st +
                        std::size_t(part.left - rect.left) * std::size_t(pixelSize);
                const int w = part.width(), h = part.height();
                // Element index of the part's first pixel inside its tile, the same for all
                // channels: a part starting at x = 70, y = 130 gives (2 << 6) + 6 = 134.
                const std::size_t start = std::size_t(((part.top & 63) << kTileShift) + (part.left & 63));
                int offsets[4];
                u8* tiles[4];
                for (int i = 0; i < n; ++i) {
                    const Sample& s = samples[std::size_t(i)];
                    const DataChannel* ch = channels[std::size_t(i)];
                    const int es = elementSize(s.type);
                    if (!ch) {
                        if (s.id == kChAlpha) {
                            const u8 opaque = 255;
                            u8 v[8];
                            convertElements(v, &opaque, s.type, kTypeUInt8, 1);
                            fillElements(p + s.offset, v, es, w, h, pixelSize, std::ptrdiff_t(st));
                        }
                        continue;
                    }
                    const int tileNum = ch->tileNumber(col, row);
                    // A uniform tile still holds all its elements, so the
                    // one-pass path reads it like any other.
                    if (!direct && ch->isTileUniform(tileNum)) {
                        // One converted element serves the whole part, which saves reading w * h
                        // equal elements. The 256-byte limit checked before the loop keeps the
                        // channel's element inside value.
                        u8 value[256], v[256];
                        ch->getTileValue(tileNum, value);
                        convertElements(v, value, s.type, s.chType, 1);
                        fillElements(p + s.offset, v, es, w, h, pixelSize, std::ptrdiff_t(st));
                        continue;
                    }
                    const DataChannel::TileReadOnly& a = runs[std::size_t(i)][std::size_t(col - col0)];
                    const int ces = elementSize(s.chType);
                    if (direct) {
                        offsets[i] = s.offset;
                        tiles[i] = const_cast<u8*>(a.data()) + start * std::size_t(ces);
                        continue;
                    }
                    convertElements(p + s.offset, a.data() + start * std::size_t(ces), s.type, s.chType, w, h,
                                    pixelSize, ces, std::ptrdiff_t(st), std::ptrdiff_t(kTileSize * ces));
                }
                if (direct)
                    swizzleFast<true>(p, st, offsets, tiles, n, elementSize(samples[0].type), w, h, pixelSize, stream);
            }
        }
    });
}

// The reverse of tGetData, with the channels as destination. It drops absent channels instead of
// keeping null entries, and it asks for the writable channels before the work is split, so no
// worker has to.
template <class Plane>
void tSetData(Plane& plane, const IRect& rect, const void* src, unsigned stride, const PixelFormat& format)
{
    const IRect clip = rect.intersected(IRect{0, 0, plane.width(), plane.height()});
    if (clip.isEmpty() || format.count() == 0)
        return;
    const int pixelSize = format.pixelSize();
    const std::size_t st = stride ? stride : std::size_t(rect.width()) * std::size_t(pixelSize);
    // all is the full list; samples keeps those with a channel. It and channels grow together, so
    // one index serves both.
    std::vector<Sample> all = samplesOf(format), samples;
    std::vector<DataChannel*> channels;
    for (Sample& s : all) {
        if (!plane.hasChannel(s.id))
            continue;
        DataChannel* ch = plane.getWritableChannel(s.id);
        if (!ch)
            continue;
        s.chType = ch->type();
        if (!canConvertElements(s.chType, s.type))
            cannotConvert(s.chType, s.type);
        samples.push_back(s);
        channels.push_back(ch);
    }
    const int n = int(samples.size());
    if (n == 0)
        return;
    bool direct = n >= 3 && n <= 4;
    for (const Sample& s : samples)
        direct = direct && s.chType == s.type && elementSize(s.type) == elementSize(samples[0].type);
    const auto* buf = static_cast<const u8*>(src);
    const bool stream = std::size_t(clip.width()) * std::size_t(clip.height()) * std::size_t(pixelSize) > kStreamBytes;
    const int row0 = clip.top >> kTileShift;
    const int row1 = (clip.bottom + kTileSize - 1) >> kTileShift;

    const int col0 = clip.left >> kTileShift;
    const int cols = ((clip.right + kTileSize - 1) >> kTileShift) - col0;

    int allOffsets[4], lane[4];
    for (int i = 0; i < n && i < 4; ++i)
        allOffsets[i] = samples[std::size_t(i)].offset;
    // across sends a full tile row through one kernel call. It needs four samples that fill the
    // pixel, and lane is valid just when it is true.
    const bool across = direct && fourLanes(allOffsets, n, elementSize(samples[0].type), pixelSize, lane);

    Orvik::parallel_for(0, std::uint32_t(row1 - row0), [&, buf](std::uint32_t from, std::uint32_t to) {
        // One run of accessors per channel, attached a tile row at a time.
        std::vector<std::vector<DataChannel::TileReadWrite>> runs(channels.size());
        for (auto& run : runs)
            run.resize(std::size_t(cols));
        std::vector<u8*> rowLanes(across ? std::size_t(cols) * 4 : 0);
        std::vector<int> widths(across ? std::size_t(cols) : 0);
        for (int row = row0 + int(from); row < row0 + int(to); ++row) {
            // Tiles wholly inside the rectangle get every element written, so
            // shared ones (a new plane's zero tiles) are replaced without a copy.
            const bool rowWhole = clip.top <= row << kTileShift && clip.bottom >= (row + 1) << kTileShift;
            // whole0 and whole1 bound the columns the clip covers completely. For x from 10 to
            // 200, col0 = 0 and cols = 4, so whole0 = 73 >> 6 = 1 and whole1 = 200 >> 6 = 3: tiles
            // 1 and 2 are whole, 0 and 3 are not.
            const int whole0 = rowWhole ? std::min((clip.left + kTileSize - 1) >> kTileShift, col0 + cols) : col0;
            // The max keeps whole1 from falling below whole0: for x from 10 to 50, whole0 is 1
            // while the shift gives 0. When the clip cuts the tile row, both are col0 and every
            // tile goes to the last attachRun.
            const int whole1 = rowWhole ? std::max(clip.right >> kTileShift, whole0) : col0;
            for (std::size_t i = 0; i < channels.size(); ++i) {
                DataChannel* ch = channels[i];
                DataChannel::TileReadWrite* run = runs[i].data();
                if (whole0 > col0)
                    DataChannel::TileReadWrite::attachRun(run, ch, ch->tileNumber(col0, row), whole0 - col0);
                // The old elements of these tiles may be lost on attaching, so the code below must
                // write every one of them. A partly covered tile must not get here: its elements
                // outside the clip would be lost too.
                if (whole1 > whole0)
                    DataChannel::TileReadWrite::attachRun(run + (whole0 - col0), ch, ch->tileNumber(whole0, row),
                                                          whole1 - whole0, true);
                if (col0 + cols > whole1)
                    DataChannel::TileReadWrite::attachRun(run + (whole1 - col0), ch, ch->tileNumber(whole1, row),
                                                          col0 + cols - whole1);
            }
            if (across) {
                // The whole tile row in buffer order.
                const IRect band = IRect{clip.left, row << kTileShift, clip.right, (row + 1) << kTileShift}
                                       .intersected(clip);
                const int es = elementSize(samples[0].type);
                for (int k = 0; k < cols; ++k) {
                    // Each tile's share of the clip. For x from 10 to 200 the widths are 54, 64,
                    // 64 and 8, which add up to the 190 pixels of a buffer row.
                    const int left = std::max((col0 + k) << kTileShift, clip.left);
                    const int right = std::min((col0 + k + 1) << kTileShift, clip.right);
                    widths[std::size_t(k)] = right - left;
                    const std::size_t start = std::size_t(((band.top & 63) << kTileShift) + (left & 63));
                    // Groups of four pointers per tile, in pixel order, so that the kernel can
                    // follow a buffer row from tile to tile.
                    for (int i = 0; i < 4; ++i)
                        rowLanes[std::size_t(4 * k + lane[i])] =
                            runs[std::size_t(i)][std::size_t(k)].data() + start * std::size_t(es);
                }
                const u8* p = buf + std::size_t(band.top - rect.top) * st +
                              std::size_t(clip.left - rect.left) * std::size_t(pixelSize);
                Detail::deinterleave4Across(es, p, st, rowLanes.data(), widths.data(), cols, band.height(), stream);
                continue;
            }
            for (int col = col0; col < col0 + cols; ++col) {
                const IRect part = tileBounds(col, row).intersected(clip);
                const u8* p = buf + std::size_t(part.top - rect.top) * st +
                              std::size_t(part.left - rect.left) * std::size_t(pixelSize);
                const int w = part.width(), h = part.height();
                const std::size_t start = std::size_t(((part.top & 63) << kTileShift) + (part.left & 63));
                int offsets[4];
                u8* tiles[4];
                for (int i = 0; i < n; ++i) {
                    const Sample& s = samples[std::size_t(i)];
                    DataChannel::TileReadWrite& a = runs[std::size_t(i)][std::size_t(col - col0)];
                    const int ces = elementSize(s.chType);
                    if (direct) {
                        offsets[i] = s.offset;
                        tiles[i] = a.data() + start * std::size_t(ces);
                        continue;
                    }
                    convertElements(a.data() + start * std::size_t(ces), p + s.offset, s.chType, s.type, w, h, ces,
                                    pixelSize, std::ptrdiff_t(kTileSize * ces), std::ptrdiff_t(st));
                }
                if (direct)
                    swizzleFast<false>(const_cast<u8*>(p), st, offsets, tiles, n, elementSize(samples[0].type), w,
                                       h, pixelSize, stream);
            }
        }
    });
}

// The template bodies are visible in this file alone, and the header declares these instances
// extern. Another plane type needs its own pair of lines here, or the link fails.
template void tGetData<PixelPlane>(const PixelPlane&, const IRect&, void*, unsigned, const PixelFormat&);
template void tSetData<PixelPlane>(PixelPlane&, const IRect&, const void*, unsigned, const PixelFormat&);

// ---- scratch buffers ----

namespace {

struct ScratchBuffers {
    static constexpr std::size_t kInitial = 65536;
    std::unique_ptr<u8[]> buf[2]{std::make_unique<u8[]>(kInitial), std::make_unique<u8[]>(kInitial)};
    std::size_t cap[2]{kInitial, kInitial};

    u8* get(int which, std::size_t size, bool zero)
    {
        // Grows to exactly the size asked for and never shrinks. The old buffer is released before
        // the new one is made, so the two are not held at once.
        if (size > cap[which]) {
            buf[which].reset();
            buf[which] = std::make_unique<u8[]>(size);
            cap[which] = size;
        }
        if (zero)
            std::memset(buf[which].get(), 0, size);
        return buf[which].get();
    }
};

ScratchBuffers& scratch()
{
    // Built on a thread's first call and destroyed when the thread ends, so no lock is needed, and
    // a pointer into it must not outlive the thread.
    thread_local ScratchBuffers s;
    return s;
}

} // namespace

std::uint8_t* threadScratchBuffer(std::size_t size, bool zero)
{
    return scratch().get(0, size, zero);
}

// A slot apart from threadScratchBuffer's, so one thread can hold both, and growing one leaves the
// other's pointer valid.
std::uint8_t* threadConvertBuffer(std::size_t size, bool zero)
{
    return scratch().get(1, size, zero);
}

// ---- row interleaving ----

namespace {

// Moves one sample after another along the whole row. T gives just the element size. index counts
// elements from the start of the tile, so the run from index to index + length - 1 has to stay
// inside it.
template <class T, bool Read, class Access>
void moveRow(u8* pixels, Access* accessors, const PixelFormat& format, int index, int length)
{
    const int ps = format.pixelSize();
    int a = 0;
    for (int i = 0; i < format.count(); ++i) {
        if (format.entry(i).id == 0)
            continue;
        // a moves on for each entry with an id, attached or not. An unattached accessor leaves its
        // samples alone without shifting the pairs that follow.
        Access& acc = accessors[a++];
        if (!acc.isAttached())
            continue;
        T* e = reinterpret_cast<T*>(const_cast<u8*>(acc.data())) + index;
        u8* p = pixels + format.offset(i);
        for (int x = 0; x < length; ++x, p += ps) {
            if constexpr (Read)
                std::memcpy(p, e + x, sizeof(T));
            else
                std::memcpy(e + x, p, sizeof(T));
        }
    }
}

// Floats travel as 32-bit patterns, so no value changes on the way. Any other common type matches
// no case and moves nothing.
template <bool Read, class Access>
void moveRowTyped(u8* pixels, Access* accessors, const PixelFormat& format, int index, int length)
{
    switch (format.commonType()) {
    case kTypeUInt8: moveRow<std::uint8_t, Read>(pixels, accessors, format, index, length); break;
    case kTypeUInt16: moveRow<std::uint16_t, Read>(pixels, accessors, format, index, length); break;
    case kTypeFloat: moveRow<std::uint32_t, Read>(pixels, accessors, format, index, length); break;
    default: break;
    }
}

} // namespace

void interleaveRow(void* dst, const DataChannel::TileReadOnly* accessors, const PixelFormat& format, int index,
                   int length)
{
    moveRowTyped<true>(static_cast<u8*>(dst), accessors, format, index, length);
}

void deinterleaveRow(DataChannel::TileReadWrite* accessors, const void* src, const PixelFormat& format, int index,
                     int length)
{
    moveRowTyped<false>(const_cast<u8*>(static_cast<const u8*>(src)), accessors, format, index, length);
}

} // namespace Orvik::DataStorage
