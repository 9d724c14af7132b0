/*
 * Paints one pixel value into a plane's colour channels, over a rectangle or only where a mask is
 * at most zero, and tests whether alpha is uniformly full. Both fills clip first, then take the
 * channel list and the byte offsets into the caller's pixel from colorChannelFormat, so a channel
 * gets its sample in its own type. The masked fill settles a uniform mask area with plain
 * rectangle fills and otherwise picks a tile loop by channel and mask type.
 */
#include "storage/PlaneFills.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orvik::DataStorage {

namespace {

// Has to equal the tile side of DataChannel: tile indices and the row stride below both derive
// from it.
constexpr int kTileSide = 64;

// Copies the bytes out, since a sample inside a packed pixel need not be aligned for T.
template <class T> T readAs(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool isMaxValue(int type, const std::uint8_t* value)
{
    switch (type) {
    case kTypeUInt8:
        return value[0] == 0xFF;
    case kTypeUInt16:
        return readAs<std::uint16_t>(value) == 0xFFFF;
    case kTypeFloat:
        return readAs<float>(value) == 1.0f;
    case kTypeDouble:
        return readAs<double>(value) == 1.0;
    default:
        return false;
    }
}

// Whether a mask value (of a numeric type) is at most 0.
bool isAtMostZero(int type, const std::uint8_t* value)
{
    switch (type) {
    case kTypeUInt8:
        return value[0] == 0;
    case kTypeUInt16:
        return readAs<std::uint16_t>(value) == 0;
    case kTypeFloat:
        return readAs<float>(value) <= 0.0f;
    case kTypeDouble:
        return readAs<double>(value) <= 0.0;
    default:
        return false;
    }
}

// One colour channel: tiles row by row; a mask tile uniformly at most the
// threshold over a wholly covered tile makes the tile the shared uniform
// tile of the fill value; elsewhere pixel by pixel.
template <class D, class M>
void fillWhereMaskAtMost(DataChannel& dst, const DataChannel& mask, const IRect& rect, D value, M threshold)
{
    TileIteratorRW writer(&dst);
    TileIterator reader(&mask);
    const IRect inside = dst.rect();
    // right and bottom are exclusive, hence the - 1: a rect from 0 to 64 touches tile 0 only, one
    // from 0 to 65 tiles 0 and 1. rect must not be empty or negative.
    for (int ty = rect.top / kTileSide; ty <= (rect.bottom - 1) / kTileSide; ++ty) {
        for (int tx = rect.left / kTileSide; tx <= (rect.right - 1) / kTileSide; ++tx) {
            const int n = dst.tileNumber(tx, ty);
            const IRect tileRect = dst.tileRect(n);
            const IRect piece = tileRect.intersected(rect);
            reader.moveTo(tx, ty);
            if (!reader.tile.isAttached())
                continue;
            if (reader.tile.isUniform()) {
                M m;
                reader.tile.value(&m);
                // Written as a negation so that a NaN mask value paints nothing, as in the pixel
                // loop.
                if (!(m <= threshold))
                    continue; // nothing to paint in this tile
                // An edge tile can reach past the channel, so only its part inside has to be
                // covered: in a channel 100 wide, tile 1 starts at 64 and counts as covered once
                // rect reaches 100.
                if (rect.contains(tileRect.intersected(inside))) {
                    dst.fillTile(n, &value);
                    continue;
                }
            }
            // Reached only when single pixels must be written, which includes a uniform mask tile
            // that rect covers in part.
            writer.moveTo(tx, ty);
            D* out = writer.tile.template dataAs<D>();
            const M* in = reader.tile.template dataAs<M>();
            for (int y = piece.top; y < piece.bottom; ++y) {
                // Lets x stay in channel coordinates: with left = 64 and y = 2 in the top tile
                // row, row is 128 - 64 = 64, so x = 70 lands on 134, column 6 of row 2.
                const int row = (y - tileRect.top) * kTileSide - tileRect.left;
                D* o = out + row;
                const M* m = in + row;
                // A select rather than a branch, so the loop vectorises.
                for (int x = piece.left; x < piece.right; ++x)
                    o[x] = m[x] <= threshold ? value : o[x];
            }
        }
    }
}

template <class D> D sampleAs(const void* pixel)
{
    return readAs<D>(pixel);
}

void fillChannelWhereMaskZero(DataChannel& dst, const DataChannel& mask, const IRect& rect, const void* sample)
{
    const int d = dst.type();
    const int m = mask.type();
    if (d == kTypeUInt8 && m == kTypeUInt8)
        fillWhereMaskAtMost<std::uint8_t, std::uint8_t>(dst, mask, rect, sampleAs<std::uint8_t>(sample), 0);
    else if (d == kTypeUInt16 && m == kTypeUInt8)
        fillWhereMaskAtMost<std::uint16_t, std::uint8_t>(dst, mask, rect, sampleAs<std::uint16_t>(sample), 0);
    else if (d == kTypeUInt16 && m == kTypeUInt16)
        fillWhereMaskAtMost<std::uint16_t, std::uint16_t>(dst, mask, rect, sampleAs<std::uint16_t>(sample), 0);
    else if (d == kTypeFloat && m == kTypeUInt8)
        fillWhereMaskAtMost<float, std::uint8_t>(dst, mask, rect, sampleAs<float>(sample), 0);
    else if (d == kTypeFloat && m == kTypeFloat)
        fillWhereMaskAtMost<float, float>(dst, mask, rect, sampleAs<float>(sample), 0.0f);
}

} // namespace

bool isUniformMax(const DataChannel* channel)
{
    if (!channel || !isNumericType(channel->type()))
        return false;
    // Large enough for a double, the widest type isMaxValue reads.
    std::uint8_t value[8] = {};
    return channel->isUniform(value) && isMaxValue(channel->type(), value);
}

bool hasTranslucentAlpha(const PixelPlane& plane)
{
    return plane.hasChannel(kChAlpha) && !isUniformMax(plane.getChannel(kChAlpha));
}

PixelFormat colorChannelFormat(const PixelPlane& plane)
{
    return plane.getPixelFormat(ChannelSet(kColorGroupMask));
}

void fillRectPixel(PixelPlane& plane, const IRect& rect, const void* pixel)
{
    const IRect r = rect.intersected(plane.rect());
    if (r.isEmpty())
        return;
    const PixelFormat format = colorChannelFormat(plane);
    const auto* bytes = static_cast<const std::uint8_t*>(pixel);
    for (int i = 0; i < format.count(); ++i) {
        if (DataChannel* channel = plane.getWritableChannel(format.entry(i).id))
            channel->fillRect(r, bytes + format.offset(i));
    }
    // The pixel carries no alpha sample, so the type's maximum is used; a non-numeric alpha stays
    // as it is.
    if (plane.hasChannel(kChAlpha) && isNumericType(plane.getChannelType(kChAlpha)))
        plane.getWritableChannel(kChAlpha)->fillRectMax(r);
}

// Leaves alpha alone, unlike fillRectPixel.
void fillPixelWhereMaskZero(PixelPlane& plane, const IRect& rect, const DataChannel& mask, const void* pixel)
{
    const IRect r = rect.intersected(plane.rect()).intersected(mask.rect());
    if (r.isEmpty() || !isNumericType(mask.type()))
        return;
    const PixelFormat format = colorChannelFormat(plane);
    const auto* bytes = static_cast<const std::uint8_t*>(pixel);
    std::uint8_t value[8] = {};
    if (mask.isUniform(r, value)) {
        if (!isAtMostZero(mask.type(), value))
            return;
        for (int i = 0; i < format.count(); ++i) {
            if (DataChannel* channel = plane.getWritableChannel(format.entry(i).id))
                channel->fillRect(r, bytes + format.offset(i));
        }
        return;
    }
    for (int i = 0; i < format.count(); ++i) {
        if (DataChannel* channel = plane.getWritableChannel(format.entry(i).id))
            fillChannelWhereMaskZero(*channel, mask, r, bytes + format.offset(i));
    }
}

} // namespace Orvik::DataStorage
