// Transfers and plane copies that pass the colour channels through a colour transform.
#include "storage/FillElements.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <stdexcept>
#include <vector>

namespace Orvik::DataStorage {

namespace {

using u8 = std::uint8_t;

// Does not return, so channelsFor can use its channel pointer after the null test without another
// check.
[[noreturn]] void missingChannel(const char* where, int id)
{
    throw std::runtime_error(std::string(where) + ": the plane has no " + channelIdName(unsigned(id)) +
                             " channel for the colour transform");
}

// Every non-skip entry must name a present channel of the entry's own type:
// the row routines copy elements without conversion.
template <class Channel, class Get>
std::vector<Channel*> channelsFor(const PixelFormat& format, const char* where, Get get)
{
    // Holds one channel for each non-skip entry, in entry order and without gaps, so a list
    // position differs from the entry number once a skip entry has come before it. The accessor
    // lists built from it keep the same order.
    std::vector<Channel*> out;
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        if (id == 0)
            continue;
        Channel* ch = get(id);
        if (!ch)
            missingChannel(where, id);
        if (ch->type() != format.entry(i).type)
            throw std::runtime_error(std::string(where) + ": the " + channelIdName(unsigned(id)) +
                                     " channel's element type does not match the colour transform");
        out.push_back(ch);
    }
    return out;
}

// Wants at least one entry and a common type of 8-bit, 16-bit or float. When this is false the
// callers return without writing anything and without an error.
bool usableFormat(const PixelFormat& f)
{
    const int t = f.commonType();
    return f.count() > 0 && (t == kTypeUInt8 || t == kTypeUInt16 || t == kTypeFloat);
}

// Bounds of the whole tile, which may reach past the plane; forTiles cuts them to its clip.
IRect tileBounds(int column, int row)
{
    return {column << kTileShift, row << kTileShift, (column + 1) << kTileShift, (row + 1) << kTileShift};
}

// Position within the tile that holds (x, y), counted in elements and not bytes. For x = 70, y =
// 65 the masks leave column 6 of row 1, so the result is 64 + 6 = 70.
int elementIndex(int x, int y)
{
    return ((y & 63) << kTileShift) + (x & 63);
}

// Calls fn(column, row, part) for each tile of clip, rows then columns.
template <class Fn> void forTiles(const IRect& clip, Fn fn)
{
    // bottom and right are exclusive: a clip that ends at 128 visits tiles 0 and 1 but not tile 2,
    // which starts there.
    for (int row = clip.top >> kTileShift; (row << kTileShift) < clip.bottom; ++row)
        for (int col = clip.left >> kTileShift; (col << kTileShift) < clip.right; ++col)
            fn(col, row, tileBounds(col, row).intersected(clip));
}

} // namespace

// Moves the accessors to each tile, interleaves one row of the channels into rowBuf and lets the
// transform write it straight into dst. dst is laid out for the whole of rect, so its pixels that
// fall outside the plane are left untouched.
void PixelPlane::getConvertedData(const IRect& rect, void* dst, unsigned stride, const ColorTransform& xform) const
{
    const IRect clip = rect.intersected(this->rect());
    const PixelFormat in = xform.inputFormat();
    if (clip.isEmpty() || !usableFormat(in))
        return;
    const std::vector<const DataChannel*> channels =
        channelsFor<const DataChannel>(in, "getConvertedData", [this](int id) { return getChannel(id); });
    const std::size_t outBytes = std::size_t(colorFormatPixelBytes(xform.outputColorFormat()));
    // A stride of 0 means packed rows of the unclipped rect: 50 pixels of 4 bytes give 200 bytes.
    const std::size_t st = stride ? stride : outBytes * std::size_t(rect.width());
    // One tile width is enough, since a part lies within a single tile.
    std::vector<u8> rowBuf(std::size_t(in.pixelSize()) * kTileSize);
    std::vector<u8> pixel(outBytes);
    std::vector<DataChannel::TileReadOnly> acc;
    // Tile -1 is only a starting value; switchTo sets a real tile before the first read.
    for (const DataChannel* ch : channels)
        acc.emplace_back(ch, -1);
    auto* buf = static_cast<u8*>(dst);

    forTiles(clip, [&](int col, int row, const IRect& part) {
        u8* d = buf + std::size_t(part.top - rect.top) * st + std::size_t(part.left - rect.left) * outBytes;
        bool uniform = true;
        for (std::size_t i = 0; i < acc.size(); ++i) {
            acc[i].switchTo(channels[i]->tileNumber(col, row));
            uniform = uniform && acc[i].isUniform();
        }
        if (uniform) {
            // With each channel uniform, element 0 stands for the whole part, so one pixel is
            // converted and then repeated over the part's rows in dst.
            interleaveRow(rowBuf.data(), acc.data(), in, 0, 1);
            xform.convert(rowBuf.data(), pixel.data(), 1);
            fillElements(d, pixel.data(), int(outBytes), part.width(), part.height(), std::ptrdiff_t(st));
            return;
        }
        // The tile side advances by a full tile row and the buffer side by the stride, whatever
        // the width of the part.
        int index = elementIndex(part.left, part.top);
        for (int y = part.top; y < part.bottom; ++y, index += kTileSize, d += st) {
            interleaveRow(rowBuf.data(), acc.data(), in, index, part.width());
            xform.convert(rowBuf.data(), d, part.width());
        }
    });
}

// The reverse path of getConvertedData: each buffer row is converted into rowBuf and then spread
// over the channels. There is no shortcut for uniform input.
void PixelPlane::setConvertedData(const IRect& rect, const void* src, unsigned stride, const ColorTransform& xform)
{
    const IRect clip = rect.intersected(this->rect());
    const PixelFormat out = xform.outputFormat();
    if (clip.isEmpty() || !usableFormat(out))
        return;
    // All channels are looked up before the first element is written, so a missing or mistyped one
    // throws with the elements unchanged. hasChannel is asked first so that an absent channel ends
    // in missingChannel's error.
    const std::vector<DataChannel*> channels = channelsFor<DataChannel>(
        out, "setConvertedData", [this](int id) { return hasChannel(id) ? getWritableChannel(id) : nullptr; });
    const std::size_t inBytes = std::size_t(colorFormatPixelBytes(xform.inputColorFormat()));
    const std::size_t st = stride ? stride : inBytes * std::size_t(rect.width());
    std::vector<u8> rowBuf(std::size_t(out.pixelSize()) * kTileSize);
    std::vector<DataChannel::TileReadWrite> acc;
    for (DataChannel* ch : channels)
        acc.emplace_back(ch, -1);
    const auto* buf = static_cast<const u8*>(src);

    forTiles(clip, [&](int col, int row, const IRect& part) {
        const u8* s = buf + std::size_t(part.top - rect.top) * st + std::size_t(part.left - rect.left) * inBytes;
        for (std::size_t i = 0; i < acc.size(); ++i)
            acc[i].switchTo(channels[i]->tileNumber(col, row));
        int index = elementIndex(part.left, part.top);
        for (int y = part.top; y < part.bottom; ++y, index += kTileSize, s += st) {
            xform.convert(s, rowBuf.data(), part.width());
            deinterleaveRow(acc.data(), rowBuf.data(), out, index, part.width());
        }
    });
}

// Walks the source tiles and, within each, the destination tiles that its shifted part touches.
// Every piece then has one tile on each side, and the accessors need to move only between pieces.
void copyData(PixelPlane& dst, const PixelPlane& src, const ColorTransform& xform, const IRect& rect, IPoint point)
{
    IRect s = rect.intersected(src.rect());
    if (s.isEmpty())
        return;
    // Taken from the unclipped rect, so clipping does not shift the picture. With rect.left = 10,
    // point.x = 100 and a destination 120 wide, dx is 90, d ends at 120 at most and s at 30.
    const int dx = point.x - rect.left, dy = point.y - rect.top;
    const IRect d = s.translated(dx, dy).intersected(dst.rect());
    if (d.isEmpty())
        return;
    s = d.translated(-dx, -dy);
    const PixelFormat in = xform.inputFormat();
    const PixelFormat out = xform.outputFormat();
    if (!usableFormat(in) || !usableFormat(out))
        return;
    const std::vector<const DataChannel*> srcChannels =
        channelsFor<const DataChannel>(in, "copyData", [&src](int id) { return src.getChannel(id); });
    const std::vector<DataChannel*> dstChannels = channelsFor<DataChannel>(
        out, "copyData", [&dst](int id) { return dst.hasChannel(id) ? dst.getWritableChannel(id) : nullptr; });
    // Room for a whole tile, because the full-width path below converts up to kTileElements pixels
    // in one call.
    u8* inBuf = threadScratchBuffer(std::size_t(in.pixelSize()) * kTileElements);
    u8* outBuf = threadConvertBuffer(std::size_t(out.pixelSize()) * kTileElements);
    std::vector<DataChannel::TileReadOnly> racc;
    for (const DataChannel* ch : srcChannels)
        racc.emplace_back(ch, -1);
    std::vector<DataChannel::TileReadWrite> wacc;
    for (DataChannel* ch : dstChannels)
        wacc.emplace_back(ch, -1);

    forTiles(s, [&](int scol, int srow, const IRect& spart0) {
        bool uniform = true;
        for (std::size_t i = 0; i < racc.size(); ++i) {
            racc[i].switchTo(srcChannels[i]->tileNumber(scol, srow));
            uniform = uniform && racc[i].isUniform();
        }
        // A shift that is no multiple of the tile size splits the part. With dx = 10, source
        // columns 0 to 63 land on 10 to 73 and fall into destination tiles 0 and 1.
        forTiles(spart0.translated(dx, dy), [&](int dcol, int drow, const IRect& dpart) {
            const IRect spart = dpart.translated(-dx, -dy);
            if (uniform) {
                interleaveRow(inBuf, racc.data(), in, 0, 1);
                xform.convert(inBuf, outBuf, 1);
                std::size_t k = 0;
                // k counts only the non-skip entries, matching dstChannels, while i still selects
                // the entry's offset in the converted pixel.
                for (int i = 0; i < out.count(); ++i)
                    if (out.entry(i).id != 0)
                        dstChannels[k++]->fillRect(dpart, outBuf + out.offset(i));
                return;
            }
            for (std::size_t i = 0; i < wacc.size(); ++i)
                wacc[i].switchTo(dstChannels[i]->tileNumber(dcol, drow));
            int si = elementIndex(spart.left, spart.top);
            int di = elementIndex(dpart.left, dpart.top);
            // At full width the rows follow each other without gaps in both tiles, so all of them
            // form one run of n elements.
            if (spart.width() == kTileSize && dpart.width() == kTileSize) {
                const int n = dpart.height() * kTileSize;
                interleaveRow(inBuf, racc.data(), in, si, n);
                xform.convert(inBuf, outBuf, n);
                deinterleaveRow(wacc.data(), outBuf, out, di, n);
                return;
            }
            for (int y = 0; y < dpart.height(); ++y, si += kTileSize, di += kTileSize) {
                interleaveRow(inBuf, racc.data(), in, si, dpart.width());
                xform.convert(inBuf, outBuf, dpart.width());
                deinterleaveRow(wacc.data(), outBuf, out, di, dpart.width());
            }
        });
        // A uniform fill of a later piece must not meet a pinned writer.
        for (auto& w : wacc)
            w.release();
    });
}

namespace {

// Null means that the copy needs no transform or can get none. sp and dp hold the profiles for the
// length of the call.
TransformRef planeTransform(const PixelPlane& dst, const PixelPlane& src)
{
    const ProfileRef sp = src.profile(), dp = dst.profile();
    return getColorXForm(src.getPixelFormat(kColorGroupMask), sp.get(), dst.getPixelFormat(kColorGroupMask),
                         dp.get());
}

constexpr std::uint32_t kNonColorMask = kAllChannelsMask & ~kColorGroupMask; // ids 13 to 30

} // namespace

// With a transform, the colour channels pass through it and only the others are copied unchanged;
// without one, all channels of src are copied unchanged.
void copyData(PixelPlane& dst, const PixelPlane& src, const IRect& rect, IPoint point)
{
    const TransformRef xform = planeTransform(dst, src);
    ChannelSet set;
    if (xform) {
        copyData(dst, src, *xform, rect, point);
        set = src.getChannels(kNonColorMask);
    } else {
        set = src.getChannels(kAllChannelsMask);
    }
    if (!set.isEmpty())
        copyChannels(dst, src, set, rect, point);
}

// One transform serves all the rectangles. offset is a displacement here, not a position, so each
// rectangle's own corner is added to it to get the destination point.
void copyData(PixelPlane& dst, const PixelPlane& src, const Region& region, IPoint offset)
{
    const TransformRef xform = planeTransform(dst, src);
    ChannelSet set;
    if (xform) {
        for (const IRect& r : region.rects())
            copyData(dst, src, *xform, r, {r.left + offset.x, r.top + offset.y});
        set = src.getChannels(kNonColorMask);
    } else {
        set = src.getChannels(kAllChannelsMask);
    }
    if (!set.isEmpty())
        copyChannels(dst, src, set, region, offset);
}

} // namespace Orvik::DataStorage
