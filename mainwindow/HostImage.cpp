/*
 * Carries channel samples between the host and worker storage over the bridge, and measures how
 * far a selection reaches. readHostImage picks a pixel format from the run record, makes a plane
 * and fills its channels through getChannel, which clips the rectangle, then requests and receives
 * it band by band. putChannel runs the same band loop the other way. getMask reads the selection
 * with getChannel and narrows it with boundBox, using tile uniformity to avoid reading samples.
 * The transfers depend on the current run record and broker, and every band request must be
 * followed by its own data block before the next request.
 */
#include "mainwindow/HostImage.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"
#include "app/oxb/RunRecord.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Tile.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Orvik::OXB {

using namespace DataStorage;

namespace {

// Looks the endpoint up on each call instead of keeping it, and throws when there is none, so the
// callers' false results stand for refused transfers and not for a missing link.
Broker& broker()
{
    Broker* b = currentBroker();
    if (!b)
        throw std::runtime_error("No link to the host");
    return *b;
}

// An empty rectangle comes back unchanged. One that lies wholly outside the image comes back
// inverted, with a width or height below 1, so callers must test the size before they use the
// result.
RectT<int> clippedToHost(RectT<int> r)
{
    if (r.isEmpty())
        return r;
    const RunRecord& record = runRecord();
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, record.width);
    r.bottom = std::min(r.bottom, record.height);
    return r;
}

// The 20-byte band request of S2M_GetChannel and S2M_PutChannel.
bool sendBandRequest(std::uint32_t id, int left, int top, int right, int bottom, int hostChannel)
{
    // The four edges fill bytes 0 to 15 as 32-bit integers in native byte order and byte 16 holds
    // the channel number. Bytes 17 to 19 stay zero through the initialiser.
    std::uint8_t request[20] = {};
    const std::int32_t edges[4] = {left, top, right, bottom};
    std::memcpy(request, edges, sizeof edges);
    request[16] = std::uint8_t(hostChannel);
    return broker().send_message(id, request, sizeof request);
}

// Also works from an inverted start such as {width, height, 0, 0}: the first rectangle added
// replaces all four edges, so no separate "nothing found yet" flag is needed.
void extend(RectT<int>& r, const RectT<int>& by)
{
    r.left = std::min(r.left, by.left);
    r.top = std::min(r.top, by.top);
    r.right = std::max(r.right, by.right);
    r.bottom = std::max(r.bottom, by.bottom);
}

template <class T> bool nonZero(T v)
{
    return v != T(0); // NaN is non-zero, -0.0 is zero
}

// One strip of boundBox: whole uniform tiles, sample by sample elsewhere.
template <class T> void scanStrip(const DataChannel& channel, const RectT<int>& strip, RectT<int>& result)
{
    if (strip.isEmpty())
        return;
    // The right and bottom edges are exclusive, hence the -1: a strip that ends exactly on a tile
    // border must not pull in the next tile. The divisions expect coordinates that are not
    // negative.
    const int c0 = strip.left / kTileSize, c1 = (strip.right - 1) / kTileSize;
    const int r0 = strip.top / kTileSize, r1 = (strip.bottom - 1) / kTileSize;
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const int n = channel.tileNumber(column, row);
            const RectT<int> tile = channel.tileRect(n).intersected(channel.rect());
            DataChannel::TileReadOnly accessor(&channel, n);
            // A uniform tile is settled by its single value. When that is non-zero the whole tile
            // inside the channel joins the box, even where it reaches past the strip, since all
            // those samples are non-zero too.
            if (accessor.isUniform()) {
                T value;
                accessor.value(&value);
                if (nonZero(value))
                    extend(result, tile);
                continue;
            }
            const RectT<int> part = tile.intersected(strip);
            const T* data = accessor.dataAs<T>();
            for (int y = part.top; y < part.bottom; ++y) {
                // Shifted by tile.left so that line[x] takes the channel's own x. The row stride
                // is kTileSize even for a tile cut off by the channel's edge.
                const T* line = data + (y - tile.top) * kTileSize - tile.left;
                int x = part.left;
                // Only a full tile width allows steps of four without running past the row. A hit
                // stops at the start of its group, and the loop below goes on from there to find
                // the exact samples; without a hit x has reached part.right and that loop does
                // nothing.
                if (part.width() == kTileSize) {
                    // Four at a time over full tile rows.
                    for (; x < part.right; x += 4)
                        if (nonZero(line[x]) || nonZero(line[x + 1]) || nonZero(line[x + 2]) || nonZero(line[x + 3]))
                            break;
                }
                for (; x < part.right; ++x) {
                    if (nonZero(line[x]))
                        extend(result, {x, y, x + 1, y + 1});
                }
            }
        }
    }
}

// Grows inner by scanning only the frame between it and outer: above, below, left, right. The
// order matters, because the side strips use the rows the first two have settled. With outer
// {0,0,100,100} and inner {40,40,60,60}, a sample at (50,10) in the top strip gives {40,10,60,60},
// and the side strips then cover rows 10 to 60. With an inverted inner the first strip covers all
// of outer.
template <class T>
RectT<int> boundBoxOf(const DataChannel& channel, const RectT<int>& outer, const RectT<int>& inner)
{
    RectT<int> result = inner;
    scanStrip<T>(channel, {outer.left, outer.top, outer.right, std::min(result.top, outer.bottom)}, result);
    scanStrip<T>(channel, {outer.left, std::max(result.bottom, outer.top), outer.right, outer.bottom}, result);
    scanStrip<T>(channel, {outer.left, result.top, std::min(result.left, outer.right), result.bottom}, result);
    scanStrip<T>(channel, {std::max(result.right, outer.left), result.top, outer.right, result.bottom}, result);
    return result;
}

} // namespace

RectT<int> hostImageRect()
{
    return {0, 0, runRecord().width, runRecord().height};
}

QString hostFileName()
{
    const std::string& bytes = hostFileNameBytes();
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

int channel_ds2oxb(int id)
{
    switch (id) {
    case kChGray: return 10;
    case kChRed: return 4;
    case kChGreen: return 5;
    case kChBlue: return 6;
    case kChCyan: return 11;
    case kChMagenta: return 12;
    case kChYellow: return 13;
    case kChBlack: return 14;
    case kChL: return 7;
    case kChA: return 8;
    case kChB: return 9;
    case kChAlpha: return 1;
    case kChMask: return 2;
    case kChSelection: return 3;
    default:
        qCritical("channel_ds2oxb() - unknown channel: %d\n", id);
        return 0;
    }
}

int dsChannelType()
{
    switch (runRecord().sampleSize) {
    case 1: return kTypeUInt8;
    case 2: return kTypeUInt16;
    case 4: return kTypeFloat;
    default:
        qCritical("dsChannelType() : Unknown host channel size: %d\n", int(runRecord().sampleSize));
        return 0;
    }
}

PixelFormat hostPixelFormat(bool withAlpha)
{
    std::uint32_t set = 0;
    switch (runRecord().colorMode) {
    case HostRGB: set = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue); break;
    case HostLab: set = (1u << kChL) | (1u << kChA) | (1u << kChB); break;
    case HostGray: set = 1u << kChGray; break;
    case HostCMYK: set = (1u << kChCyan) | (1u << kChMagenta) | (1u << kChYellow) | (1u << kChBlack); break;
    default: break;
    }
    // Alpha is added only to a known colour mode. An unknown mode leaves the set empty, which
    // readHostImage recognises by a channel count of 0.
    if (set && (withAlpha || runRecord().hasAlpha))
        set |= 1u << kChAlpha;
    const int type = dsChannelType();
    if (!type)
        return PixelFormat();
    return PixelFormat(ChannelSet(set), type);
}

int bandRows(std::size_t rowBytes, int height)
{
    // Guards the division below. Both transfer loops advance by the result, so they need it to be
    // at least 1; they rule out empty rectangles before calling.
    if (rowBytes == 0 || height <= 0)
        return std::max(height, 0);
    // At least 64 rows, rounded up to a multiple of 64 and then limited to the height. If a data
    // area holds 100 rows, (100 + 63) / 64 * 64 gives 128, so a band may be larger than one data
    // area; an image of 90 rows gets a single band of 90.
    std::size_t rows = std::max<std::size_t>(64, OXBDataPad::MaxDataSize / rowBytes);
    rows = (rows + 63) / 64 * 64;
    return int(std::min<std::size_t>(rows, std::size_t(height)));
}

bool getChannel(DataChannel& dst, int id, RectT<int> rect)
{
    rpc_log("getChannel( %d, [%d,%d,%d,%d] )\n", id, rect.left, rect.top, rect.right, rect.bottom);
    const int sampleSize = runRecord().sampleSize;
    int type = 0;
    const float opaqueFloat = 1.0f;
    const std::uint16_t opaque16 = 65535;
    const std::uint8_t opaque8 = 255;
    const void* opaque = nullptr;
    switch (sampleSize) {
    case 1: type = kTypeUInt8; opaque = &opaque8; break;
    case 2: type = kTypeUInt16; opaque = &opaque16; break;
    case 4: type = kTypeFloat; opaque = &opaqueFloat; break;
    default:
        qCritical("getChannel() : Unknown host channel size: %d\n", sampleSize);
        return false;
    }
    const RectT<int> clip = clippedToHost(rect);
    if (clip.width() < 1 || clip.height() < 1) {
        qDebug("Empty rect in getChannel()\n");
        return false;
    }
    // Samples are collected in a local channel, so a transfer that fails halfway returns false
    // with dst still as it was.
    DataChannel channel(ISize{clip.width(), clip.height()}, type);
    const int hostChannel = channel_ds2oxb(id);
    // A host without alpha is not asked for it: the result is a channel at the full value of the
    // sample type, and the call counts as a success.
    if ((id == kChAlpha || id == kChMask) && !runRecord().hasAlpha) {
        channel.fillRect(channel.rect(), opaque);
        dst.swap(channel);
        qDebug("getChannel: no alpha, filled as opaque\n");
        rpc_log("getChannel: no alpha, filled as opaque\n");
        return true;
    }
    // 64-bit sizes: a wide float image times a band's rows passes 2^31.
    const std::size_t rowBytes = std::size_t(clip.width()) * std::size_t(sampleSize);
    const int rows = bandRows(rowBytes, clip.height());
    std::vector<std::uint8_t> buffer(std::size_t(rows) * rowBytes);
    // Host rows turn into channel rows by subtracting clip.top. For rows 100 to 300 and bands of
    // 128, the requests are 100 to 228 and 228 to 300, stored at rows 0 to 128 and 128 to 200.
    for (int top = clip.top; top < clip.bottom; top += rows) {
        const int bottom = std::min(top + rows, clip.bottom);
        if (!sendBandRequest(S2M_GetChannel, clip.left, top, clip.right, bottom, hostChannel))
            return false;
        if (!broker().receive_data_block(buffer.data(), std::size_t(bottom - top) * rowBytes))
            return false;
        setData(channel, IRect{0, top - clip.top, clip.width(), bottom - clip.top}, buffer.data(),
                unsigned(rowBytes));
    }
    // A dst of the host's type takes over the new channel without a copy. Otherwise it keeps its
    // own type, is resized, and receives the samples through copyRect.
    if (dst.type() == type) {
        dst.swap(channel);
    } else {
        dst.resize(channel.size(), false);
        dst.copyRect(channel, channel.rect(), IPoint{0, 0});
    }
    qDebug("getChannel: done\n");
    rpc_log("getChannel: done\n");
    return true;
}

RectT<int> boundBox(const DataChannel& channel, const RectT<int>& outer, const RectT<int>& inner)
{
    switch (channel.type()) {
    case kTypeUInt8: return boundBoxOf<std::uint8_t>(channel, outer, inner);
    case kTypeUInt16: return boundBoxOf<std::uint16_t>(channel, outer, inner);
    case kTypeFloat: return boundBoxOf<float>(channel, outer, inner);
    default: throw std::runtime_error("OXB::boundBox() : unexpected channelType");
    }
}

// False means that there is no selection or that the transfer failed. A selection with nothing
// selected still returns true, with an empty maskRect.
bool getMask(DataChannel& dst, const RectT<int>& hostRect, RectT<int>& maskRect, bool resize)
{
    rpc_log("getMask( [%d,%d,%d,%d], resize=%s )\n", hostRect.left, hostRect.top, hostRect.right, hostRect.bottom,
            resize ? "true" : "false");
    if (!runRecord().hasSelection) {
        rpc_log("getMask: !hasSelection()\n");
        return false;
    }
    if (!getChannel(dst, kChSelection, hostRect)) {
        rpc_log("getMask: getChannel() failed\n");
        return false;
    }
    std::uint8_t value[8] = {};
    // One value throughout makes the search needless: the box is either the whole rectangle or,
    // for zero, an empty one at its corner.
    if (dst.isUniform(value)) {
        maskRect = hostRect;
        if (std::all_of(value, value + dst.elementSize(), [](std::uint8_t b) { return b == 0; })) {
            maskRect = {hostRect.left, hostRect.top, hostRect.left, hostRect.top};
            if (resize)
                dst.resize(ISize{0, 0}, false);
        }
        rpc_log("Monotone selection\n");
        return true;
    }
    // Both boxes start inverted. Uniform non-zero tiles go into inner, which is certain to be
    // selected; mixed tiles go into outer, which boundBox must search; uniform zero tiles go into
    // neither.
    RectT<int> inner{dst.width(), dst.height(), 0, 0};
    RectT<int> outer{dst.width(), dst.height(), 0, 0};
    for (int n = 0; n < dst.tileCount(); ++n) {
        const RectT<int> tile = dst.tileRect(n);
        if (dst.isTileUniform(n)) {
            std::uint8_t tileValue[8] = {};
            dst.getTileValue(n, tileValue);
            if (std::any_of(tileValue, tileValue + dst.elementSize(), [](std::uint8_t b) { return b != 0; }))
                extend(inner, tile);
        } else {
            extend(outer, tile);
        }
    }
    const RectT<int> whole = dst.rect();
    auto clip = [&](RectT<int>& r) {
        r.left = std::max(r.left, whole.left);
        r.top = std::max(r.top, whole.top);
        r.right = std::min(r.right, whole.right);
        r.bottom = std::min(r.bottom, whole.bottom);
    };
    clip(inner);
    clip(outer);
    RectT<int> box = boundBox(dst, outer, inner);
    if (box.isEmpty()) // nothing selected after all
        box = {0, 0, 0, 0};
    rpc_log("outHostMaskRect = [%d,%d,%d,%d]\n", box.left, box.top, box.right, box.bottom);
    // The box is still relative to dst here, as copyRect needs it. It is moved into host
    // coordinates only afterwards, for maskRect.
    if (resize && box != RectT<int>{0, 0, hostRect.width(), hostRect.height()}) {
        DataChannel part(ISize{box.width(), box.height()}, dst.type());
        part.copyRect(dst, box, IPoint{0, 0});
        dst.swap(part);
    }
    maskRect = box.translated(hostRect.left, hostRect.top);
    rpc_log("translated outHostMaskRect = [%d,%d,%d,%d]\n", maskRect.left, maskRect.top, maskRect.right,
            maskRect.bottom);
    return true;
}

bool readHostImage(PixelPlane& plane, RectT<int> rect, bool withAlpha)
{
    const PixelFormat format = hostPixelFormat(withAlpha);
    if (format.count() == 0)
        return false;
    const RectT<int> clip = clippedToHost(rect);
    PixelPlane fresh(format, ISize{std::max(clip.width(), 0), std::max(clip.height(), 0)}, DocumentProfile());
    // The plane is replaced before any transfer, so after a false result from the loop it holds
    // the new format and size with only some channels read.
    plane.swap(fresh);
    for (int id : format.getChannels()) {
        DataChannel* channel = plane.getWritableChannel(id);
        if (!channel || !getChannel(*channel, id, clip))
            return false;
    }
    return true;
}

bool readHostImage(PixelPlane& plane, bool withAlpha)
{
    return readHostImage(plane, hostImageRect(), withAlpha);
}

bool putChannel(const DataChannel& source, int id, RectT<int> rect)
{
    rpc_log("putChannel( %d, [%d,%d,%d,%d] )\n", id, rect.left, rect.top, rect.right, rect.bottom);
    // A locked alpha is skipped and reported as success, so that a caller writing all channels in
    // turn does not take it for a failed transfer.
    if ((id == kChAlpha || id == kChMask) && runRecord().alphaLocked) {
        rpc_log("putChannel: alpha locked\n");
        return true;
    }
    const RectT<int> clip = clippedToHost(rect);
    if (clip.width() < 1 || clip.height() < 1)
        return false;
    // The smaller of rectangle and source wins, so nothing is read past the source. Host samples
    // beyond its right or bottom edge are not sent.
    const int width = std::min(clip.width(), source.width());
    const int height = std::min(clip.height(), source.height());
    if (width < 1 || height < 1)
        return false;
    const int type = dsChannelType();
    if (!type)
        return false;
    // Only a source of another type is converted. The reference src may point at converted, which
    // therefore has to live until the last band is sent.
    const DataChannel converted = source.type() == type ? DataChannel() : DataChannel(source, type);
    const DataChannel& src = source.type() == type ? source : converted;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(runRecord().sampleSize);
    const int rows = bandRows(rowBytes, height);
    std::vector<std::uint8_t> buffer(std::size_t(rows) * rowBytes);
    const int hostChannel = channel_ds2oxb(id);
    for (int top = 0; top < height; top += rows) {
        const int bottom = std::min(top + rows, height);
        // Each band is packed into the buffer without gaps, rowBytes per row, because the host
        // receives only the edges and the bytes. The last band sends just the rows it has.
        getData(src, IRect{0, top, width, bottom}, buffer.data(), unsigned(rowBytes));
        if (!sendBandRequest(S2M_PutChannel, clip.left, clip.top + top, clip.left + width, clip.top + bottom,
                             hostChannel))
            return false;
        if (!broker().send_data_block(buffer.data(), std::size_t(bottom - top) * rowBytes))
            return false;
    }
    qDebug("putChannel: done\n");
    rpc_log("putChannel: done\n");
    return true;
}

} // namespace Orvik::OXB
