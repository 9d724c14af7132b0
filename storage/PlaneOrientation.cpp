/*
 * Turns or mirrors a whole plane by rebuilding it: applyOrientation looks up three flags, makes an
 * empty plane of the turned size, sends its channels one by one through orientImpl and swaps the
 * result in at the end. orientImpl walks the source tile by tile; fillBlock reorders one tile into
 * a packed scratch block and putBlock copies that block to its place, which may straddle
 * destination tiles. Uniform channels and uniform tiles skip the block and are filled as
 * rectangles.
 */
#include "storage/PlaneOrientation.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Tile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Orvik::DataStorage {

namespace {

// Opaque elements of any width, moved as bytes.
struct Bytes {
    int size;
};

// Writes a packed block (w x h elements) into rect of the destination, tile
// by tile, on this thread: one source tile covers at most four destination
// tiles, too little work for the pool.
void putBlock(DataChannel& dst, const IRect& rect, const std::uint8_t* block, int es)
{
    // Block rows are packed, rect.width() elements apart, while tile rows are kTileSize elements
    // apart; the two strides must not be mixed.
    const std::size_t blockStride = std::size_t(rect.width()) * std::size_t(es);
    DataChannel::TileReadWrite acc(&dst, -1);
    // right and bottom are exclusive, hence the - 1: with 64-pixel tiles a rect over columns 36 to
    // 100 touches tile columns 0 and 1, one ending at 64 only column 0.
    for (int ty = rect.top >> kTileShift; ty <= (rect.bottom - 1) >> kTileShift; ++ty) {
        for (int tx = rect.left >> kTileShift; tx <= (rect.right - 1) >> kTileShift; ++tx) {
            const IRect part = IRect{tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize,
                                     ty * kTileSize + kTileSize}
                                   .intersected(rect);
            if (part.isEmpty())
                continue;
            acc.switchTo(dst.tileNumber(tx, ty));
            if (!acc.isAttached())
                continue;
            const std::size_t rowBytes = std::size_t(part.width()) * std::size_t(es);
            for (int y = part.top; y < part.bottom; ++y) {
                // The low bits of the coordinates give the place inside the tile, while the block
                // offset counts from rect's own corner.
                const std::size_t tileOff =
                    std::size_t(((y & (kTileSize - 1)) << kTileShift) + (part.left & (kTileSize - 1))) *
                    std::size_t(es);
                std::memcpy(acc.data() + tileOff,
                            block + std::size_t(y - rect.top) * blockStride +
                                std::size_t(part.left - rect.left) * std::size_t(es),
                            rowBytes);
            }
        }
    }
}

// The tile's tw x th elements into the packed block in destination order.
template <class T>
void fillBlock(const std::uint8_t* src, std::uint8_t* out, int tw, int th, int outW, int es, bool reverseRows,
               bool reverseColumns, bool transpose)
{
    const std::size_t ues = std::size_t(es);
    for (int sy = 0; sy < th; ++sy) {
        // This mirrors rows within the tile only; orientImpl mirrors the place of the tile itself,
        // and a reversed picture needs both.
        const int ry = reverseRows ? th - 1 - sy : sy;
        const std::uint8_t* srow = src + std::size_t(sy << kTileShift) * ues;
        if (!transpose) {
            std::uint8_t* orow = out + std::size_t(ry) * std::size_t(outW) * ues;
            if (!reverseColumns) {
                std::memcpy(orow, srow, std::size_t(tw) * ues);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                for (int sx = 0; sx < tw; ++sx)
                    std::memcpy(orow + std::size_t(tw - 1 - sx) * ues, srow + std::size_t(sx) * ues, ues);
            } else {
                const T* s = reinterpret_cast<const T*>(srow);
                T* o = reinterpret_cast<T*>(orow);
                for (int sx = 0; sx < tw; ++sx)
                    o[tw - 1 - sx] = s[sx];
            }
        } else {
            // Source row ry becomes destination column ry.
            if constexpr (std::is_same_v<T, Bytes>) {
                for (int sx = 0; sx < tw; ++sx) {
                    // Source column sx picks the block row and source row sy the block column, so
                    // a transposed block is th elements wide and outW must be th.
                    const int rx = reverseColumns ? tw - 1 - sx : sx;
                    std::memcpy(out + (std::size_t(rx) * std::size_t(outW) + std::size_t(ry)) * ues,
                                srow + std::size_t(sx) * ues, ues);
                }
            } else {
                const T* s = reinterpret_cast<const T*>(srow);
                // Starting at column ry and stepping outW elements writes one source row down a
                // single block column.
                T* o = reinterpret_cast<T*>(out) + ry;
                if (reverseColumns)
                    for (int sx = 0; sx < tw; ++sx)
                        o[std::size_t(tw - 1 - sx) * std::size_t(outW)] = s[sx];
                else
                    for (int sx = 0; sx < tw; ++sx)
                        o[std::size_t(sx) * std::size_t(outW)] = s[sx];
            }
        }
    }
}

// Byte offsets use the element size and indices use T, so unless T is Bytes, sizeof(T) must equal
// source.elementSize(). The destination must already have the turned size, because rectangles are
// computed from the source alone.
template <class T>
void orientImpl(bool reverseRows, bool reverseColumns, bool transpose, const DataChannel& source,
                DataChannel& destination)
{
    const int es = source.elementSize();
    const int w = source.width();
    const int h = source.height();
    if (w <= 0 || h <= 0)
        return;
    // Room for one element of whatever width the source has; it takes the channel's uniform value
    // first and later that of single tiles.
    std::vector<std::uint8_t> value(std::size_t(es), 0);
    if (source.isUniform(value.data())) {
        destination.fillRect(destination.rect(), value.data());
        return;
    }
    // A cut or transposed tile never has more than kTileElements elements, so one block serves the
    // whole walk.
    std::vector<std::uint8_t> block(std::size_t(kTileElements) * std::size_t(es));
    DataChannel::TileReadOnly tile(&source, -1);
    for (int ty = 0; ty < source.tilesY(); ++ty) {
        for (int tx = 0; tx < source.tilesX(); ++tx) {
            const int x0 = tx * kTileSize;
            const int y0 = ty * kTileSize;
            const int tw = std::min(kTileSize, w - x0);
            const int th = std::min(kTileSize, h - y0);
            // Source rows and columns in destination order.
            const int dx0 = reverseColumns ? w - x0 - tw : x0;
            // At height 100 with rows reversed, tile row 1 (y0 64, th 36) lands at row 0 and tile
            // row 0 (th 64) at row 36, so a destination piece need not start on the tile grid.
            const int dy0 = reverseRows ? h - y0 - th : y0;
            // Mirroring is worked out in source coordinates; transposing then turns the row range
            // into the destination's columns and the column range into its rows.
            const IRect dstRect = transpose ? IRect{dy0, dx0, dy0 + th, dx0 + tw} : IRect{dx0, dy0, dx0 + tw, dy0 + th};
            tile.switchTo(source.tileNumber(tx, ty));
            if (!tile.isAttached())
                continue;
            if (tile.isUniform()) {
                tile.value(value.data());
                // A rectangle fill rather than a tile fill, since dstRect may cover parts of
                // several destination tiles.
                destination.fillRect(dstRect, value.data());
                continue;
            }
            const std::uint8_t* src = tile.data();
            std::uint8_t* out = block.data();
            // Block row r holds destination row dstRect.top + r.
            fillBlock<T>(src, out, tw, th, dstRect.width(), es, reverseRows, reverseColumns, transpose);
            putBlock(destination, dstRect, out, es);
        }
    }
}

} // namespace

template <class T>
void orientChannel(bool reverseRows, bool reverseColumns, bool transpose, const DataChannel& source,
                   DataChannel& destination)
{
    orientImpl<T>(reverseRows, reverseColumns, transpose, source, destination);
}

// The template body is visible only in this source file, so other files can link just these four
// element types; other widths go through orientChannelBytes.
template void orientChannel<std::uint8_t>(bool, bool, bool, const DataChannel&, DataChannel&);
template void orientChannel<std::uint16_t>(bool, bool, bool, const DataChannel&, DataChannel&);
template void orientChannel<float>(bool, bool, bool, const DataChannel&, DataChannel&);
template void orientChannel<double>(bool, bool, bool, const DataChannel&, DataChannel&);

void orientChannelBytes(bool reverseRows, bool reverseColumns, bool transpose, const DataChannel& source,
                        DataChannel& destination)
{
    orientImpl<Bytes>(reverseRows, reverseColumns, transpose, source, destination);
}

void PixelPlane::applyOrientation(int orientation)
{
    if (orientation == 1)
        return;
    struct Flags {
        bool rows, columns, transpose;
    };
    // Indexed by the EXIF value, with entry 0 for values outside 1 to 8. Orientation 6 reverses
    // rows and transposes: in a 4 x 3 picture the source's top left element goes to column 2 of
    // row 0 in the 3 x 4 result, a clockwise quarter turn.
    static constexpr std::array<Flags, 9> kFlags = {{{false, false, false},
                                                     {false, false, false},
                                                     {false, true, false},
                                                     {true, true, false},
                                                     {true, false, false},
                                                     {false, false, true},
                                                     {true, false, true},
                                                     {true, true, true},
                                                     {false, true, true}}};
    const Flags f = orientation >= 1 && orientation <= 8 ? kFlags[std::size_t(orientation)] : kFlags[0];
    // The local name hides the member function size(), so the call needs this->.
    const ISize size = f.transpose ? ISize{height(), width()} : this->size();
    PixelPlane result(ChannelSet(0), defaultType(), size, profile());
    result.setPalette(palette());
    // The mask has bits 1 to 30 set, so the loop covers channel ids in that range.
    const ChannelSet ids = getChannels(ChannelSet(0x7FFFFFFEu));
    for (int id : ids) {
        const DataChannel* src = getChannel(id);
        if (!src)
            continue;
        // Each channel keeps its own element type.
        result.addChannel(id, src->type());
        DataChannel* dst = result.getWritableChannel(id);
        switch (src->type()) {
        case kTypeUInt8:
            orientChannel<std::uint8_t>(f.rows, f.columns, f.transpose, *src, *dst);
            break;
        case kTypeUInt16:
            orientChannel<std::uint16_t>(f.rows, f.columns, f.transpose, *src, *dst);
            break;
        case kTypeFloat:
            orientChannel<float>(f.rows, f.columns, f.transpose, *src, *dst);
            break;
        case kTypeDouble:
            orientChannel<double>(f.rows, f.columns, f.transpose, *src, *dst);
            break;
        default:
            orientChannelBytes(f.rows, f.columns, f.transpose, *src, *dst);
            break;
        }
    }
    // Until here the plane is only read, so the src pointers stay valid through the loop and an
    // exception on the way leaves the old picture in place.
    swap(result);
}

} // namespace Orvik::DataStorage
