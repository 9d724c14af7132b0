// How a pyramid's samples become texels: the shared record's set-up (texture
// format, layout, display transform, path) and the conversion of one
// rectangle of a level into locked texture memory.
#include "color/ColorExchange.h"
#include "color/ColorFormatCodes.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "storage/DataPyramid.h"
#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/InterleaveKernels.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "view/TexelGather.h"
#include "view/Texture.h"
#include "view/TextureGrid.h"
#include "view/ViewLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::GPU {

namespace DS = DataStorage;
using DS::PixelFormat;

namespace {

// Each mask has one bit per channel id, so a channel set can be tested against it directly: 0x1C
// covers ids 2 to 4, 0x1E0 ids 5 to 8 and 0xE00 ids 9 to 11.
constexpr std::uint32_t kRgbBits = 0x1C, kCmykBits = 0x1E0, kLabBits = 0xE00;
constexpr std::uint32_t kBgr8 = 394265, kBgra8 = 396441;
// One whole 64 x 64 tile. convertPlaneTiles may hand over 64 * 64 = 4096 pixels in a single run,
// so the scratch buffers must hold at least this many.
constexpr int kScratchPixels = 4096;

int bitCount(std::uint32_t v)
{
    return __builtin_popcount(v);
}

// A range test, so it relies on the ink ids being consecutive from cyan to black.
bool isInk(int id)
{
    return id >= DS::kChCyan && id <= DS::kChBlack;
}

CMM::cProfile::ptr_t engineProfile(const DS::ProfileRef& ref)
{
    // The storage layer knows profiles by a more general type. A reference that is empty or holds
    // another kind of profile casts to null, which Setup treats as a missing profile. The
    // const_cast is there because ptr_t takes a non-const pointer.
    auto* p = dynamic_cast<const CMM::cProfile*>(ref.get());
    return CMM::cProfile::ptr_t(const_cast<CMM::cProfile*>(p));
}

CMM::cProfile::ptr_t workingProfile(int colorSpace)
{
    DS::cManagerCMM_Profile* m = DS::cManagerCMM_Profile::instance();
    if (!m)
        return {};
    return m->getProfile(m->workingProfileName(colorSpace));
}

PixelFormat bytesFormat(std::initializer_list<int> ids)
{
    PixelFormat f;
    for (int id : ids)
        f.append(id, DS::kTypeUInt8);
    return f;
}

// Without alpha the fourth entry has id 0, a skip entry: the pixel stays four bytes wide, but no
// channel is named for the last byte.
PixelFormat bgrFormat(bool alpha)
{
    return alpha ? bytesFormat({DS::kChBlue, DS::kChGreen, DS::kChRed, DS::kChAlpha})
                 : bytesFormat({DS::kChBlue, DS::kChGreen, DS::kChRed, 0});
}

// The transform between two profiles of the given codes; null when the
// colour services cannot build one.
CMM::cXForm::ptr_t displayTransform(const CMM::cProfile::ptr_t& from, std::uint32_t fromCode,
                                    const CMM::cProfile::ptr_t& to, std::uint32_t toCode)
{
    DS::cManagerCMM_Profile* m = DS::cManagerCMM_Profile::instance();
    if (!m || !m->xformManager() || !from || !to)
        return {};
    // A refused pair of profiles arrives as std::invalid_argument and becomes null, which sends
    // Setup down its path without a transform. Other exceptions pass through to the caller.
    try {
        return m->xformManager()->getXForm(from, std::int32_t(fromCode), to, std::int32_t(toCode),
                                           DS::XFormOptions());
    } catch (const std::invalid_argument&) {
        return {};
    }
}

// One 8-bit channel's bytes at their place in the destination, tile by tile.
template <class TileFn, class UniformFn>
void walkTiles(const DS::DataChannel& ch, const IRect& r, TileFn tileFn, UniformFn uniformFn)
{
    // Tile indices come from dividing by 64, rounding the near edge down and the far edge up. For
    // left = 100 and right = 200 the columns are 100 >> 6 = 1 up to, but not including, 263 >> 6 =
    // 4, so tiles 1, 2 and 3 are visited.
    for (int row = r.top >> 6; row < (r.bottom + 63) >> 6; ++row)
        for (int col = r.left >> 6; col < (r.right + 63) >> 6; ++col) {
            const int n = ch.tileNumber(col, row);
            const IRect part = IRect::intersected(ch.tileRect(n), r);
            if (part.isEmpty())
                continue;
            // A uniform tile has one value for all its samples, so its memory is not attached and
            // the callback gets the value instead of a pointer to samples.
            if (ch.isTileUniform(n)) {
                std::uint8_t value[16] = {};
                ch.getTileValue(n, value);
                uniformFn(part, value);
                continue;
            }
            DS::DataChannel::TileReadOnly t(&ch, n);
            // Tile origins lie on multiples of 64, so the low six bits of a coordinate give its
            // place inside the tile. The pointer is good only while t lives, so tileFn must not
            // keep it.
            const std::uint8_t* src =
                t.data() + std::ptrdiff_t((part.top & 63) * 64 + (part.left & 63)) * ch.elementSize();
            tileFn(part, src);
        }
}

// Runs one sample through invertToBytes so that uniform tiles get the same rounding as full ones.
// A type that function doesn't handle leaves the result at 0.
std::uint8_t invertedByte(const void* v, int type)
{
    std::uint8_t b = 0;
    invertToBytes(&b, v, type, 1, 1, 1, 1, 0, 0);
    return b;
}

// True when format is four 8-bit entries (skip entries allowed).
bool fourBytes(const PixelFormat& f)
{
    // Both tests are needed: the count alone would accept wider entries, and the size alone would
    // accept two 16-bit ones. Skip entries may be of another type because nothing is read for
    // them.
    if (f.count() != 4 || f.pixelSize() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (f.entry(i).id > 0 && f.entry(i).type != DS::kTypeUInt8)
            return false;
    return true;
}

// Four 8-bit channels of one grid interleaved tile by tile (the vector
// gather); a null channel writes 255. Buffer position (0, 0) is rect's
// top-left; r is rect clipped to the channels.
void interleaveBytes(const DS::DataChannel* const ch[4], const IRect& rect, const IRect& r,
                     std::uint8_t* bits, int pitch)
{
    struct alignas(16) Tile {
        std::uint8_t bytes[64 * 64];
    };
    static const Tile opaque = [] {
        Tile t;
        std::memset(t.bytes, 255, sizeof t.bytes);
        return t;
    }();
    // The first channel present supplies the tile numbering for all four, which is why they must
    // share one grid. With all four null nothing is written, not even the 255s.
    const DS::DataChannel* grid = nullptr;
    for (int k = 0; k < 4 && !grid; ++k)
        grid = ch[k];
    if (!grid || r.isEmpty())
        return;
    // A block of each channel's tiles (a whole 128-pixel texture tile's,
    // mostly) attached under one hold of its lock.
    constexpr int kBlock = 4;
    DS::DataChannel::TileReadOnly tiles[4][kBlock];
    const int lastCol = (r.right + 63) >> 6;
    const int lastRow = (r.bottom + 63) >> 6;
    // Shapes the block so that columns times rows stays within kBlock. An aligned 128 x 128 area
    // gives cols = 2 and rowsPer = 2; five tile columns give cols = 4 and rowsPer = 1, with a
    // second block of one column. r is not empty here, so cols is at least 1 and the division is
    // valid.
    const int cols = std::min(kBlock, lastCol - (r.left >> 6));
    const int rowsPer = kBlock / cols;
    for (int row = r.top >> 6; row < lastRow; row += rowsPer)
        for (int first = r.left >> 6; first < lastCol; first += cols) {
            const int count = std::min(cols, lastCol - first);
            const int rows = std::min(rowsPer, lastRow - row);
            const int n0 = grid->tileNumber(first, row);
            for (int k = 0; k < 4; ++k)
                if (ch[k])
                    DS::DataChannel::TileReadOnly::attachBlock(tiles[k], ch[k], n0, count, rows);
            for (int i = 0; i < count * rows; ++i) {
                // Tiles in the block are stored row by row with count per row, so i = 3 in a block
                // two tiles wide is column 1 of row 1.
                const int x = (first + i % count) << 6, y = (row + i / count) << 6;
                const IRect part = IRect::intersected(IRect(x, y, x + 64, y + 64), r);
                const std::ptrdiff_t at = std::ptrdiff_t((part.top & 63) * 64 + (part.left & 63));
                const std::uint8_t* src[4];
                for (int k = 0; k < 4; ++k)
                    src[k] = (ch[k] ? tiles[k][i].data() : opaque.bytes) + at;
                // Placed relative to rect, not to the clipped r, so an area cut off at the level's
                // edge still lands at its own position in the buffer.
                std::uint8_t* dst =
                    bits + (part.top - rect.top) * std::ptrdiff_t(pitch) + (part.left - rect.left) * 4;
                // A part 64 pixels wide starts at the tile's left edge and uses whole tile rows.
                // Narrower parts, at the edges of r, go through the general interleaver.
                if (part.width() == 64)
                    gatherTexelRows(dst, pitch, src, part.height());
                else
                    DS::Detail::interleave4(1, dst, std::size_t(pitch), src, part.width(), part.height());
            }
        }
}

// Fills the buffer one format entry at a time, each entry stepping by the full pixel size. A
// hidden channel gives 0, a present one its samples as bytes, a missing alpha 255. Bytes of skip
// entries, of other missing channels and outside the level keep what the buffer held.
void readLevel(const DS::DataPyramid& pyramid, int level, const IRect& rect, std::uint8_t* bits, int pitch,
               const PixelFormat& format, const PixelFormat* source, bool invertInks)
{
    const DS::DataPyramid::Level& l = pyramid.level(level);
    const IRect r = IRect::intersected(rect, l.rect());
    if (r.isEmpty())
        return;
    const std::ptrdiff_t pixel = format.pixelSize();
    for (int i = 0; i < format.count(); ++i) {
        const int id = format.entry(i).id;
        if (id <= 0)
            continue;
        // Address of this entry's byte for level pixel (x, y); the buffer's origin is rect's
        // top-left corner.
        auto at = [&](int x, int y) {
            return bits + (y - rect.top) * std::ptrdiff_t(pitch) + (x - rect.left) * pixel + format.offset(i);
        };
        // Hidden means that the level has this colour channel but the source layout no longer
        // names it. The level test matters: a channel that is simply absent must not be zeroed
        // here, but falls through to the cases below.
        const bool hidden =
            source && source->indexOf(id) < 0 && (DS::kColorGroupMask >> id & 1u) && l.hasChannel(id);
        if (hidden) {
            const std::uint8_t zero = 0;
            DS::fillElements(at(r.left, r.top), &zero, 1, r.width(), r.height(), pixel, pitch);
            continue;
        }
        if (l.hasChannel(id)) {
            const DS::DataChannel* ch = l.channelForRead(r, id);
            if (!ch)
                continue;
            const int type = ch->type();
            if (!DS::isNumericType(type)) {
                qCCritical(lcDv(), "can't convert memory for src type: %d, dst type: %d\n", type, -1);
                continue;
            }
            // Inversion is decided per entry, so an alpha channel beside inks is converted as it
            // is.
            const bool invert = invertInks && isInk(id);
            const int es = ch->elementSize();
            walkTiles(
                *ch, r,
                [&](const IRect& part, const std::uint8_t* src) {
                    if (invert)
                        invertToBytes(at(part.left, part.top), src, type, part.width(), part.height(), pixel,
                                      pitch, es, 64 * es);
                    else
                        DS::convertElements(at(part.left, part.top), src, DS::kTypeUInt8, type, part.width(),
                                            part.height(), pixel, es, pitch, 64 * es);
                },
                [&](const IRect& part, const std::uint8_t* value) {
                    // The single value is converted once and then spread over the part, in place
                    // of converting up to 4096 equal samples.
                    std::uint8_t b = 0;
                    if (invert)
                        b = invertedByte(value, type);
                    else
                        DS::convertElements(&b, value, DS::kTypeUInt8, type, 1);
                    DS::fillElements(at(part.left, part.top), &b, 1, part.width(), part.height(), pixel,
                                     pitch);
                });
        } else if (id == DS::kChAlpha) {
            // A level without alpha is shown as fully opaque.
            const std::uint8_t opaque = 255;
            DS::fillElements(at(r.left, r.top), &opaque, 1, r.width(), r.height(), pixel, pitch);
        }
    }
}

} // namespace

int cTextureGrid::channelSetFormat(std::uint32_t set)
{
    // Channels outside the colour group don't affect the class. A subset of a space still counts
    // as that space, so 0x04 alone gives 2, while 0x24 mixes two spaces and gives 0. Gray and
    // Indexed count only when they are the sole colour channel.
    const std::uint32_t c = set & DS::kColorGroupMask;
    if (!c)
        return 0;
    if (!(c & ~kRgbBits))
        return 2;
    if (!(c & ~kLabBits))
        return 4;
    if (!(c & ~kCmykBits))
        return 3;
    if (c == (1u << DS::kChGray))
        return 1;
    if (c == (1u << DS::kChIndexed))
        return 5;
    return 0;
}

// The list is created on the first call and handed out by reference, so callers add to and remove
// from the one shared list.
std::vector<cTextureGrid::EntryRef>& cTextureGrid::cacheEntries()
{
    static std::vector<EntryRef> entries;
    return entries;
}

cTextureGrid::sCacheEntry::~sCacheEntry() = default;

void invertToBytes(std::uint8_t* dst, const void* src, int srcType, int width, int rows,
                   std::ptrdiff_t dstStep, std::ptrdiff_t dstPitch, std::ptrdiff_t srcStep,
                   std::ptrdiff_t srcPitch)
{
    auto* s = static_cast<const std::uint8_t*>(src);
    auto invertReal = [](double v) -> std::uint8_t {
        // Adding 0.5 before truncation rounds to the nearest byte: v = 0 gives 255, v = 0.25 gives
        // 191.75 and so 191, v = 1 gives 0. Both limits are tested before the cast because
        // converting an out-of-range double to a byte is undefined.
        const double x = (1.0 - v) * 255.0 + 0.5;
        if (!(x > 0.0))
            return 0; // NaN too
        return x >= 255.0 ? 255 : std::uint8_t(x);
    };
    for (int y = 0; y < rows; ++y, dst += dstPitch, s += srcPitch) {
        const std::uint8_t* p = s;
        std::uint8_t* d = dst;
        switch (srcType) {
        case DS::kTypeUInt8:
            if (dstStep == 1 && srcStep == 1) {
                for (int x = 0; x < width; ++x)
                    d[x] = std::uint8_t(255 - p[x]);
                // Leaves the switch, not the row loop, so the next row follows as usual.
                break;
            }
            for (int x = 0; x < width; ++x, p += srcStep, d += dstStep)
                *d = std::uint8_t(255 - *p);
            break;
        case DS::kTypeUInt16:
            for (int x = 0; x < width; ++x, p += srcStep, d += dstStep) {
                std::uint16_t v;
                // Copied bytewise because a caller's steps need not keep samples aligned for their
                // type. The expression below maps 0 to 65662 / 257 = 255 and 65535 to 127 / 257 =
                // 0.
                std::memcpy(&v, p, 2);
                *d = std::uint8_t(((65535u - v) + 127u) / 257u);
            }
            break;
        case DS::kTypeFloat:
            for (int x = 0; x < width; ++x, p += srcStep, d += dstStep) {
                float v;
                std::memcpy(&v, p, 4);
                *d = invertReal(double(v));
            }
            break;
        case DS::kTypeDouble:
            for (int x = 0; x < width; ++x, p += srcStep, d += dstStep) {
                double v;
                std::memcpy(&v, p, 8);
                *d = invertReal(v);
            }
            break;
        default:
            // An unhandled sample type leaves the whole destination untouched.
            return;
        }
    }
}

void readLevelInverted(const DS::DataPyramid& pyramid, int level, const IRect& rect, std::uint8_t* bits,
                       int pitch, const PixelFormat& format)
{
    // No source layout is passed, so no channel counts as hidden and the inversion of inks is the
    // one special treatment.
    readLevel(pyramid, level, rect, bits, pitch, format, nullptr, true);
}

void readLevelMasked(const DS::DataPyramid& pyramid, int level, const IRect& rect, std::uint8_t* bits,
                     int pitch, const PixelFormat& format, const PixelFormat& source)
{
    readLevel(pyramid, level, rect, bits, pitch, format, &source, false);
}

namespace {

// 8-bit R, G, B (and alpha) planes into 8-bit B, G, R (and alpha) planes by
// the transform without interleaving: a tile's colour planes through the
// colour services' plane path, alpha copied as the pixel path carries it.
// The indices are into the channel lists of convertPlaneTiles.
struct PlanarPlan {
    const CMM::cXForm* transform = nullptr; // null: interleave
    std::uint32_t format = 0;
    // -1 means that the layout has no such channel. Colours are in the order R, G, B whatever
    // their order in the pixel layout.
    int colourIn[3] = {-1, -1, -1}, colourOut[3] = {-1, -1, -1};
    int alphaIn = -1, alphaOut = -1;
};

// Returns a plan with a null transform whenever the plane path can't stand in for the pixel path:
// samples other than bytes, a missing colour, an extra channel besides alpha, or an unsuitable
// input format. The caller then interleaves.
PlanarPlan planPlanes(const CMM::cXForm* transform, const PixelFormat& in, const PixelFormat& out)
{
    PlanarPlan plan;
    if (!transform || in.commonType() != DS::kTypeUInt8 || out.commonType() != DS::kTypeUInt8)
        return plan;
    const int colours[3] = {DS::kChRed, DS::kChGreen, DS::kChBlue};
    const auto place = [&](const PixelFormat& f, int* colour, int& alpha) {
        int n = 0, others = 0;
        for (int i = 0; i < f.count(); ++i) {
            const int id = f.entry(i).id;
            if (id <= 0)
                continue;
            // A search that finds nothing ends at the array's end, so 3 means that the id is not
            // one of the three colours.
            const int at = int(std::find(std::begin(colours), std::end(colours), id) - std::begin(colours));
            if (at < 3)
                colour[at] = n;
            else if (id == DS::kChAlpha)
                alpha = n;
            else
                ++others;
            // Counts named entries only, as the channel lists in convertPlaneTiles do. For a
            // layout of skip, R, G, B, red is index 0, although it is the second entry.
            ++n;
        }
        return others == 0 && colour[0] >= 0 && colour[1] >= 0 && colour[2] >= 0;
    };
    // Alpha in the result needs alpha in the source, since it is copied rather than computed.
    // Alpha in the source alone is harmless and is ignored.
    if (!place(in, plan.colourIn, plan.alphaIn) || !place(out, plan.colourOut, plan.alphaOut) ||
        (plan.alphaOut >= 0 && plan.alphaIn < 0))
        return plan;
    // The transform's input: its three colours, extras apart.
    const CMM::cColorFormat f(transform->inputColorFormat());
    if (f.channels() != 3 || f.space() != 6)
        return plan;
    // Clears bits 7 to 9 so that the code describes the three colour planes without extras; alpha
    // travels separately. The transform is set last, so a plan that has one is complete.
    plan.format = f.code() & ~0x380u;
    plan.transform = transform;
    return plan;
}

} // namespace

// Gathers the channels, then goes tile by tile: a uniform tile costs one converted pixel, others
// go through the planes or the two buffers. Each buffer needs room for 4096 pixels of its layout.
// A channel that can't be had on either side ends the call before any tile is converted.
void convertPlaneTiles(const DS::DataPyramid& pyramid, int level, DS::PixelPlane& plane, const IRect& rect,
                       const CMM::cProcessing& processing, const PixelFormat& in, const PixelFormat& out,
                       std::uint8_t* inBuffer, std::uint8_t* outBuffer, const CMM::cXForm* planarTransform)
{
    const DS::DataPyramid::Level& l = pyramid.level(level);
    const IRect r = IRect::intersected(IRect::intersected(rect, l.rect()), plane.rect());
    if (r.isEmpty())
        return;
    std::vector<const DS::DataChannel*> inputs;
    std::vector<int> inOffsets;
    // Channels and offsets are kept in step, in layout order and without skip entries. planPlanes
    // numbers the planes the same way, so its indices fit these lists.
    for (int i = 0; i < in.count(); ++i)
        if (in.entry(i).id > 0) {
            const DS::DataChannel* ch = l.channelForRead(r, in.entry(i).id);
            if (!ch)
                return;
            inputs.push_back(ch);
            inOffsets.push_back(in.offset(i));
        }
    std::vector<DS::DataChannel*> outputs;
    std::vector<int> outOffsets;
    for (int i = 0; i < out.count(); ++i)
        if (out.entry(i).id > 0) {
            DS::DataChannel* ch = plane.getWritableChannel(out.entry(i).id);
            if (!ch)
                return;
            outputs.push_back(ch);
            outOffsets.push_back(out.offset(i));
        }
    // One attachment per channel, created with tile number -1, which means no tile, and moved from
    // tile to tile in the loop below.
    std::vector<DS::DataChannel::TileReadOnly> inTiles;
    std::vector<DS::DataChannel::TileReadWrite> outTiles;
    for (const DS::DataChannel* ch : inputs)
        inTiles.emplace_back(ch, -1);
    for (DS::DataChannel* ch : outputs)
        outTiles.emplace_back(ch, -1);
    const PlanarPlan plan = planPlanes(planarTransform, in, out);
    // count elements from index of the attached tiles.
    const auto convert = [&](int index, int count) {
        if (plan.transform) {
            const std::uint8_t* from[3];
            std::uint8_t* to[3];
            for (int k = 0; k < 3; ++k) {
                from[k] = inTiles[std::size_t(plan.colourIn[k])].data() + index;
                to[k] = outTiles[std::size_t(plan.colourOut[k])].data() + index;
            }
            // The plane path may decline. The same span then goes through the interleaved path
            // below, so a refusal costs time but leaves no gap.
            if (CMM::convertBytePlanes(*plan.transform, plan.format, from, to, count)) {
                if (plan.alphaOut >= 0)
                    std::memcpy(outTiles[std::size_t(plan.alphaOut)].data() + index,
                                inTiles[std::size_t(plan.alphaIn)].data() + index, std::size_t(count));
                return;
            }
        }
        // Skip entries are not written here, so whatever the caller put in inBuffer for hidden
        // channels goes into the conversion with each run. Clearing the buffer in this loop would
        // lose those values.
        DS::interleaveRow(inBuffer, inTiles.data(), in, index, count);
        processing.process(inBuffer, outBuffer, count);
        DS::deinterleaveRow(outTiles.data(), outBuffer, out, index, count);
    };
    const DS::DataChannel& grid = *inputs.front();
    for (int row = r.top >> 6; row < (r.bottom + 63) >> 6; ++row)
        for (int col = r.left >> 6; col < (r.right + 63) >> 6; ++col) {
            // The first input's grid numbers the tiles for every input and output, so they must
            // all be tiled alike.
            const int n = grid.tileNumber(col, row);
            const IRect part = IRect::intersected(grid.tileRect(n), r);
            bool uniform = true;
            for (const DS::DataChannel* ch : inputs)
                uniform = uniform && ch->isTileUniform(n);
            if (uniform) {
                // Each channel's value goes to its own offset, making one complete source pixel at
                // the start of the buffer. Hidden channels keep the caller's values there too.
                for (std::size_t k = 0; k < inputs.size(); ++k)
                    inputs[k]->getTileValue(n, inBuffer + inOffsets[k]);
                processing.process(inBuffer, outBuffer, 1);
                // The fill is not limited to part. That is correct even when part is a corner of
                // the tile, since all source samples of the tile are equal and so are the results.
                for (std::size_t k = 0; k < outputs.size(); ++k)
                    outputs[k]->fillTile(n, outBuffer + outOffsets[k]);
                continue;
            }
            for (auto& t : inTiles)
                t.switchTo(n);
            for (auto& t : outTiles)
                t.switchTo(n);
            const int x0 = part.left & 63, y0 = part.top & 63;
            // At full width the rows follow one another in the tile, so they form a single run, at
            // most 64 * 64 pixels. A narrower part has gaps between its rows and goes row by row:
            // with x0 = 10 and a width of 30, row 2 starts at index 138.
            if (part.width() == 64) {
                convert(y0 * 64, 64 * part.height());
            } else {
                for (int y = y0; y < y0 + part.height(); ++y)
                    convert(y * 64 + x0, part.width());
            }
            // Written tiles are let go before a uniform tile may refill them.
            for (auto& t : outTiles)
                t.switchTo(-1);
        }
}

// Derives everything Convert needs from the pyramid, the channel set and the monitor profile. It
// may run again on the same entry: the previous transform, mode and converted planes are compared
// with the new needs and kept where they still fit, so they must not be cleared up front.
void cTextureGrid::sCacheEntry::Setup(int newTransaction, int set, const CMM::cProfile::ptr_t& monitor)
{
    // Reset here because only the direct path sets it further down; the other paths would
    // otherwise inherit the old value.
    maskedFlag = false;
    transaction = newTransaction;
    channelSet = std::uint32_t(set);

    // 1. Ids 1..17, with only the lowest extra channel kept.
    PixelFormat full = source->getPixelFormat(DS::ChannelSet(DS::kTrackedMask));
    int extra = 0;
    for (int id = DS::kChAlpha; id <= DS::kChVMask; ++id)
        if (full.indexOf(id) >= 0) {
            if (!extra)
                extra = id;
            else
                full.removeChannel(id);
        }
    // Taken before masking, so the texture's class follows what the pyramid holds and not what is
    // shown. An RGB image with green hidden is still laid out as RGB.
    const std::uint32_t colors = full.getChannels() & DS::kColorGroupMask;
    // 2. Colour channels not asked for become skip entries.
    const std::uint32_t hidden = colors & ~channelSet;
    // Masking keeps a hidden channel's place in the pixel as a skip entry, so the remaining
    // channels keep their offsets and the transform still sees its full input layout.
    sourcePixelFormat = hidden ? full.masked(DS::ChannelSet(hidden)) : full;

    // 3. Texture format and layouts by the colour channels.
    const bool alpha = extra == DS::kChAlpha;
    const int cls = channelSetFormat(colors);
    std::uint32_t srcCode = 0, outCode = 0;
    textureFormat = TF_None;
    texturePixelFormat.clear();
    if (colors && cls == 1) {
        textureFormat = alpha ? TF_A8L8 : TF_L8;
        texturePixelFormat = alpha ? bytesFormat({DS::kChGray, DS::kChAlpha}) : bytesFormat({DS::kChGray});
    } else if (cls >= 2 && cls <= 4) {
        const std::uint32_t code = DS::colorFormatFromPixelFormat(full);
        const std::uint32_t asked = channelSet & colors;
        // No colour code exists for this layout, so it ends in the branch for nothing to show.
        if (code == 0) {
            textureFormat = TF_None;
        } else if (bitCount(channelSet & DS::kColorGroupMask) == 1 && asked) {
            // A single requested channel is shown as luminance straight from its samples. For a
            // set of 0x08 the id is 3. srcCode stays 0, so no transform is built. The test on
            // asked also keeps __builtin_ctz from getting 0, for which its result is undefined.
            const int id = __builtin_ctz(asked);
            textureFormat = alpha ? TF_A8L8 : TF_L8;
            texturePixelFormat = alpha ? bytesFormat({id, DS::kChAlpha}) : bytesFormat({id});
        } else {
            textureFormat = alpha ? TF_A8R8G8B8 : TF_X8R8G8B8;
            texturePixelFormat = bgrFormat(alpha);
            srcCode = code;
            outCode = alpha ? kBgra8 : kBgr8;
        }
    } else if (cls == 5) {
        textureFormat = TF_A8R8G8B8;
        // The texture layout names the source's channels instead of B, G, R, A, because pixels
        // reach the texture by palette lookup. Both codes are the same since a transform is
        // applied to the palette's 32-bit entries in place.
        texturePixelFormat = sourcePixelFormat;
        srcCode = outCode = kBgra8;
    } else if (!colors && full.count() == 1 && extra >= DS::kChAlpha && extra <= DS::kChExtra) {
        textureFormat = TF_A8;
        texturePixelFormat = bytesFormat({extra});
    }
    // Layout of the transform's results. Without alpha they are packed in three bytes, while the
    // texture pixel has a fourth, so the two layouts must not be interchanged.
    outputPixelFormat = outCode == kBgra8 ? bytesFormat({DS::kChBlue, DS::kChGreen, DS::kChRed, DS::kChAlpha})
                        : outCode == kBgr8 ? bytesFormat({DS::kChBlue, DS::kChGreen, DS::kChRed})
                                           : PixelFormat();

    // 4. Nothing to show.
    if (textureFormat == TF_None) {
        // Drops everything left from an earlier set-up. Convert then returns false on the format
        // alone.
        mode = Direct;
        convertedPlanes.clear();
        sourceColorFormat = outputColorFormat = 0;
        texturePixelFormat.clear();
        transform.reset();
        processing.reset();
        qCCritical(lcDv(), "Unsupported channel set format\n");
        return;
    }
    sourceColorFormat = srcCode;
    outputColorFormat = outCode;

    // 5. The display transform. CMYK and Lab have no meaningful direct
    // layout: a missing profile on either side is the working one of its
    // space, so their colours always reach the screen.
    CMM::cProfile::ptr_t from = engineProfile(source->profile()), to = monitor;
    if (srcCode && (cls == 3 || cls == 4)) {
        if (!from)
            from = workingProfile(cls == 3 ? DS::ColorSpace_CMYK : DS::ColorSpace_LAB);
        if (!to)
            to = workingProfile(DS::ColorSpace_RGB);
    }
    // With no colour code, a profile missing, or the same profile on both sides, there is nothing
    // to convert and the samples are shown directly.
    if (srcCode && from && to && from != to) {
        CMM::cXForm::ptr_t t = displayTransform(from, srcCode, to, outCode);
        // Getting the transform already in use leaves the existing run converter in place; it is
        // rebuilt only on a change.
        if (t != transform) {
            transform = t;
            processing = makeDisplayProcessing(transform);
        }
    } else {
        transform.reset();
        processing.reset();
    }

    // 6. The path.
    const bool palette = bool(source->palette());
    if (!processing) {
        mode = Direct;
        // Masking applies to RGB shown in a four-byte texture. A single requested channel has a
        // one- or two-byte format and needs none, as its layout names just that channel.
        maskedFlag = hidden && cls == 2 && (textureFormat == TF_X8R8G8B8 || textureFormat == TF_A8R8G8B8);
        // Marks the palette copy as out of date. It is rebuilt on the next read that goes through
        // it, not here.
        paletteFlag = palette;
        convertedPlanes.clear();
    } else if (palette) {
        // Transforming the palette's entries once replaces converting every pixel, so no planes
        // are kept.
        mode = TransformedPalette;
        paletteFlag = true;
        convertedPlanes.clear();
    } else {
        const ISize size = source->levelCount() ? source->level(0).size() : ISize{};
        // Compacting drops the skip byte: an X8R8G8B8 texture is backed by three planes, B, G and
        // R.
        const PixelFormat planeFormat = texturePixelFormat.compacted();
        if (mode == ConvertedPlanes && !convertedPlanes.isEmpty() &&
            convertedPlanes.level(0).plane.size() == size &&
            convertedPlanes.level(0).plane.getChannels() == planeFormat.getChannels()) {
            const DS::ChannelSet channels = convertedPlanes.level(0).plane.getChannels();
            const int lowest = *channels.begin();
            // Planes of the right size and channels are reused and marked for conversion again.
            // The lowest channel has to be among those marked, because UpdateConvertedPlane reads
            // its region on behalf of all channels.
            convertedPlanes.setAllDirty(lowest <= 12 ? DS::ChannelSet(channels & DS::kColorGroupMask)
                                                     : DS::ChannelSet::of(lowest));
        } else {
            mode = ConvertedPlanes;
            paletteFlag = false;
            convertedPlanes.clear();
            convertedPlanes.build(size, planeFormat, DS::ProfileRef(), 64);
        }
    }
}

// Converts the dirty parts of the level that meet rect and leaves the rest for later calls, so the
// cost of a transform falls on tiles as they are asked for.
void cTextureGrid::sCacheEntry::UpdateConvertedPlane(int level, const IRect& rect)
{
    if (level < 0 || level >= convertedPlanes.levelCount() || !processing)
        return;
    DS::PlaneRegionList::Level& l = convertedPlanes.level(level);
    const DS::ChannelSet channels = l.plane.getChannels();
    if (channels.isEmpty())
        return;
    // The lowest channel's dirty region stands for all of them. This holds because conversion
    // writes the channels together and the end of this method clears them together.
    const DS::Region& dirty = l.dirty.region(*channels.begin());
    bool meets = false;
    for (const IRect& d : dirty.rects())
        meets = meets || d.intersects(rect);
    if (!meets)
        return;

    // Per-thread buffers shared between uses, so their contents on entry are unknown; skip entries
    // must be given values below before any conversion reads them.
    std::uint8_t* in =
        DS::threadScratchBuffer(std::size_t(kScratchPixels) * std::size_t(sourcePixelFormat.pixelSize()));
    std::uint8_t* out =
        DS::threadConvertBuffer(std::size_t(kScratchPixels) * std::size_t(outputPixelFormat.pixelSize()));

    // Hidden channels read as neutral grey (Lab) or 0.
    const std::uint32_t pyramidColors =
        source->getPixelFormat(DS::ChannelSet(DS::kColorGroupMask)).getChannels();
    const std::uint32_t shown = sourcePixelFormat.getChannels() & DS::kColorGroupMask;
    // Some colour channel is hidden, so its skip entry would feed leftover bytes to the transform.
    // Zeroing the buffer once is enough because later runs write just the named channels.
    if (pyramidColors != shown)
        std::memset(in, 0, std::size_t(kScratchPixels) * std::size_t(sourcePixelFormat.pixelSize()));
    // In Lab, zero samples don't stand for a neutral colour, so the hidden channels are filled
    // again with those of L = 50, a = 0, b = 0, encoded in the source's own sample type.
    if (pyramidColors != shown && channelSetFormat(pyramidColors) == 4) {
        const int type = sourcePixelFormat.commonType();
        const PixelFormat lab({DS::kChL, DS::kChA, DS::kChB}, type);
        std::uint8_t value[32] = {};
        DS::ColorExchange(50.0f, 0.0f, 0.0f)
            .getValues(lab, engineProfile(source->profile()), value, DS::XFormOptions());
        // A hidden channel has no id in sourcePixelFormat, so its place is looked up in the
        // unmasked layout.
        const PixelFormat full = source->getPixelFormat(DS::ChannelSet(DS::kTrackedMask));
        const int size = DS::elementSize(type);
        for (int id = DS::kChL; id <= DS::kChB; ++id) {
            if (shown >> id & 1u)
                continue;
            const int at = full.indexOf(id);
            if (at < 0)
                continue;
            const int offset = full.offset(at);
            DS::fillElements(in + offset, value + lab.offset(lab.indexOf(id)), size, kScratchPixels, 1,
                             sourcePixelFormat.pixelSize(), 0);
        }
    }

    // dirty refers into the level's own record. Looping over a copy keeps the walk steady whatever
    // happens to that record during conversion.
    const DS::Region work = dirty;
    for (const IRect& d : work.rects()) {
        const IRect c = IRect::intersected(d, rect);
        if (!c.isEmpty())
            convertPlaneTiles(*source, level, l.plane, c, *processing, sourcePixelFormat, outputPixelFormat,
                              in, out, transform.get());
    }
    // Cleared after conversion, for all channels and just inside rect. With 256 x 256 pixels dirty
    // and a rect of 128 x 128, three quarters stay dirty for later calls.
    l.dirty.subtract(channels, DS::Region(rect));
}

// Looks pixels up in a private palette, rebuilt when paletteFlag is set and reused for later
// rectangles. The flag must be set again whenever the source palette, the transform or the hidden
// channels change, or the old colours stay on screen.
bool cTextureGrid::sCacheEntry::readThroughPaletteCopy(int level, const IRect& rect, std::uint8_t* bits,
                                                       int pitch, bool hideMasked)
{
    if (paletteFlag) {
        paletteFlag = false;
        const DS::DataPalette& p = *source->palette();
        paletteCopy.count = p.count;
        paletteCopy.flags = p.flags;
        std::copy(std::begin(p.colors), std::end(p.colors), std::begin(paletteCopy.colors));
        // Masking and transforming exclude each other: hideMasked comes from the direct path,
        // where there is no run converter.
        if (hideMasked) {
            // Bytes B, G, R, A of each entry; hidden colour channels are 0.
            std::uint32_t keep = 0xFF000000u;
            // A byte is kept if its channel is shown or if the source has no such channel to hide.
            // With green hidden keep is 0xFFFF00FF, so 0xFF204060 becomes 0xFF200060; alpha is
            // kept in each case.
            if (sourcePixelFormat.indexOf(DS::kChBlue) >= 0 || !source->hasChannel(DS::kChBlue))
                keep |= 0x000000FFu;
            if (sourcePixelFormat.indexOf(DS::kChGreen) >= 0 || !source->hasChannel(DS::kChGreen))
                keep |= 0x0000FF00u;
            if (sourcePixelFormat.indexOf(DS::kChRed) >= 0 || !source->hasChannel(DS::kChRed))
                keep |= 0x00FF0000u;
            for (auto& c : paletteCopy.colors)
                c &= keep;
        } else if (processing) {
            // Converts the whole table in place, unused entries included, so source and result
            // pixels must both be four bytes.
            processing->process(paletteCopy.colors, paletteCopy.colors, DS::DataPalette::kSize);
        }
    }
    source->level(level).readIndexed(rect, reinterpret_cast<std::uint32_t*>(bits), unsigned(pitch),
                                     paletteCopy);
    return true;
}

// Follows the path chosen by Setup, which must have run first. True means that the request was
// handled, not that every byte was written: pixels outside the level may keep what the memory
// held.
bool cTextureGrid::sCacheEntry::Convert(int level, const IRect& rect, std::uint8_t* bits, int pitch)
{
    if (textureFormat == TF_None || !source || level < 0 || level >= source->levelCount())
        return false;
    const bool palette = bool(source->palette());
    const DS::DataPyramid::Level& l = source->level(level);
    switch (mode) {
    case ConvertedPlanes:
        if (level < convertedPlanes.levelCount()) {
            // Must come before the read, as it brings the planes up to date for this rectangle.
            UpdateConvertedPlane(level, rect);
            const DS::PixelPlane& plane = convertedPlanes.level(level).plane;
            if (fourBytes(texturePixelFormat)) {
                const DS::DataChannel* ch[4];
                for (int k = 0; k < 4; ++k)
                    ch[k] = plane.getChannel(texturePixelFormat.entry(k).id); // null for the skip byte
                interleaveBytes(ch, rect, IRect::intersected(rect, plane.rect()), bits, pitch);
            } else {
                DS::tGetData(plane, rect, bits, unsigned(pitch), texturePixelFormat);
            }
        }
        return true;
    case TransformedPalette:
        return readThroughPaletteCopy(level, rect, bits, pitch, false);
    default:
        break;
    }
    if (maskedFlag) {
        // A palette hides channels in its entries; without one they are zeroed in the pixels.
        if (palette)
            return readThroughPaletteCopy(level, rect, bits, pitch, true);
        readLevelMasked(*source, level, rect, bits, pitch, texturePixelFormat, sourcePixelFormat);
        return true;
    }
    if (palette) {
        // With nothing to transform or hide, the source's own palette is used and no copy is made.
        l.readIndexed(rect, reinterpret_cast<std::uint32_t*>(bits), unsigned(pitch), *source->palette());
        return true;
    }
    const int requested = channelSetFormat(channelSet);
    // Ink or Lab colours laid out as B, G, R without a transform (the colour
    // services gave none): the level has none of those bytes, so show black
    // rather than whatever the memory held.
    const int sourceClass = channelSetFormat(sourcePixelFormat.getChannels());
    if (sourceColorFormat && (sourceClass == 3 || sourceClass == 4)) {
        const IRect r = IRect::intersected(rect, l.rect());
        for (int y = 0; y < r.height(); ++y)
            std::memset(bits + (r.top - rect.top + y) * std::ptrdiff_t(pitch) +
                            (r.left - rect.left) * std::ptrdiff_t(texturePixelFormat.pixelSize()),
                        0, std::size_t(r.width()) * std::size_t(texturePixelFormat.pixelSize()));
    }
    // Inks shown without a transform are inverted, so an ink byte of 0 becomes 255, white. This
    // depends on the requested set, so it also covers one ink shown as luminance.
    if (requested == 3) {
        readLevelInverted(*source, level, rect, bits, pitch, texturePixelFormat);
        return true;
    }
    if (fourBytes(texturePixelFormat)) {
        // 8-bit colour channels: gathered straight from the tiles.
        const IRect r = IRect::intersected(rect, l.rect());
        const DS::DataChannel* ch[4] = {};
        bool bytes = true;
        if (!r.isEmpty()) {
            int ids[4];
            for (int k = 0; k < 4; ++k)
                ids[k] = texturePixelFormat.entry(k).id;
            l.channelsForRead(r, ids, 4, ch);
            // A null channel is acceptable for a skip entry or for alpha, where 255 is the right
            // byte. A missing colour, or samples that aren't bytes, must not take this path and go
            // to readData instead.
            for (int k = 0; k < 4 && bytes; ++k)
                bytes = ch[k] ? ch[k]->type() == DS::kTypeUInt8 : ids[k] <= 0 || ids[k] == DS::kChAlpha;
        }
        if (bytes) {
            if (!r.isEmpty())
                interleaveBytes(ch, rect, r, bits, pitch);
            return true;
        }
    }
    // The general reader handles what is left: one- and two-byte textures, and samples that need
    // converting to bytes.
    l.readData(rect, bits, unsigned(pitch), texturePixelFormat);
    return true;
}

} // namespace Orvik::GPU
