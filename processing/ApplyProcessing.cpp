/*
 * Runs an operation over a region of a destination channel, tile by tile. The applyProcessing
 * overloads gather their sources into an array for applyProcessingN, which checks types, has
 * planProcessing clip the region to what the channels share, and calls processTile for each tile.
 * There the tile is cut into pieces that lie within one tile of each source, and each piece is
 * kept, filled, copied or computed. An operation's check must come right before the processing of
 * the same piece, since the operation may carry its finding from one to the other.
 */
#include "processing/ApplyProcessing.h"

#include "processing/simd/TileAhead.h"
#include "storage/DataChannel.h"
#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/ProgressData.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

namespace {

// Where in its tile the block being computed starts; see Detail::blockOrigin.
thread_local IPoint t_blockOrigin{0, 0};

[[noreturn]] void typeMismatch(int argument, int channelType, int opType)
{
    const char* format = "Different type of argument%d ( DataChannel: %d, Function: %d )\n";
    qCritical(format, argument, channelType, opType);
    // The fixed text has 57 characters and three ints add at most 11 each, so the message is never
    // cut short and its last character is the line feed removed below.
    char text[128];
    std::snprintf(text, sizeof text, format, argument, channelType, opType);
    std::string message(text);
    message.pop_back(); // the line feed
    throw std::logic_error(message);
}

// Argument 0 is the destination; sources count from 1.
void checkType(const BaseDataProcessing& op, int argument, const DataChannel& channel)
{
    const int expected = op.getArgType(argument);
    if (channel.type() != expected)
        typeMismatch(argument, channel.type(), expected);
}

// Sum of the tiles each rectangle touches (a degenerate one counts one), capped to int.
int progressSteps(const Region& r)
{
    std::int64_t steps = 0;
    for (const IRect& q : r.rects())
        steps += ProgressData::tileCount(q.left, q.top, q.right, q.bottom);
    return int(std::min<std::int64_t>(steps, INT32_MAX));
}

// Writes value (one destination element) into the w x h elements at P of tile n.
void fillPiece(DataChannel& dst, int n, const IRect& p, const void* value, bool whole)
{
    // A whole tile is handed to the channel as one value, with no write pin and no element loop
    // here.
    if (whole) {
        dst.fillTile(n, value);
        return;
    }
    DataChannel::TileReadWrite pin(&dst, n);
    const int es = dst.elementSize();
    // The offset is counted inside the tile, whose rows are 64 elements long: a piece starting at
    // left 70, top 130 begins at 2 * 64 + 6 = element 134.
    std::uint8_t* at = pin.data() + (std::size_t((p.top & 63) * 64 + (p.left & 63))) * std::size_t(es);
    fillElements(at, value, es, p.width(), p.height(), std::ptrdiff_t(64) * es);
}

// Read pins on the source tiles of destination tile (tx, ty) in an aligned
// plan; one outside its channel's grid is left detached.
void pinSourceTiles(DataChannel::TileReadOnly* pins, const SrcArg* const* srcs, int count,
                    const Detail::ProcessingPlan& plan, int tx, int ty)
{
    for (int j = 0; j < count; ++j) {
        const DataChannel* ch = srcs[j]->channel;
        // The shift is exact because an aligned plan has only multiples of 64: a source placed at
        // x = 128 has translation -128, or -2 tiles, so destination tile 3 reads source tile 1.
        const int cx = tx + (plan.translations[j].x >> 6), cy = ty + (plan.translations[j].y >> 6);
        if (pins[j].channel() != ch)
            pins[j] = DataChannel::TileReadOnly(ch, -1);
        const bool inside = cx >= 0 && cy >= 0 && cx < ch->tilesX() && cy < ch->tilesY();
        pins[j].switchTo(inside ? ch->tileNumber(cx, cy) : -1);
    }
}

// The sum is taken in 64 bits because offset + size may exceed an int; planProcessing then takes
// the minimum with the destination's own edge, which brings it back into range.
std::int64_t clampedEnd(int offset, int size)
{
    return std::int64_t(offset) + size;
}

} // namespace

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     BaseProgressData* progress)
{
    const SrcArg* srcs[] = {&src1, &src2};
    Detail::applyProcessingN(op, dst, srcs, 2, progress);
}

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, BaseProgressData* progress)
{
    const SrcArg* srcs[] = {&src1, &src2, &src3};
    Detail::applyProcessingN(op, dst, srcs, 3, progress);
}

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, const SrcArg& src4, const SrcArg& src5, BaseProgressData* progress)
{
    const SrcArg* srcs[] = {&src1, &src2, &src3, &src4, &src5};
    Detail::applyProcessingN(op, dst, srcs, 5, progress);
}

namespace Detail {

// processTile sets this after the check and before the processing of a piece, so an operation may
// rely on it in its process call but not in its check. It is kept per thread.
IPoint blockOrigin()
{
    return t_blockOrigin;
}

// The number in the method name counts the destination too, so three sources go to checkConstant4.
// The default branch reads u[4] and so needs five entries.
int checkConstant(BaseDataProcessing& op, const void* const* u, int count)
{
    switch (count) {
    case 1:
        return op.checkConstant2(u[0]);
    case 2:
        return op.checkConstant3(u[0], u[1]);
    case 3:
        return op.checkConstant4(u[0], u[1], u[2]);
    case 4:
        return op.checkConstant5(u[0], u[1], u[2], u[3]);
    default:
        return op.checkConstant6(u[0], u[1], u[2], u[3], u[4]);
    }
}

void process(BaseDataProcessing& op, void* dst, const void* const* p, int count, const ISize& size, int tile)
{
    switch (count) {
    case 1:
        op.process2(dst, p[0], size, tile);
        break;
    case 2:
        op.process3(dst, p[0], p[1], size, tile);
        break;
    case 3:
        op.process4(dst, p[0], p[1], p[2], size, tile);
        break;
    case 4:
        op.process5(dst, p[0], p[1], p[2], p[3], size, tile);
        break;
    default:
        op.process6(dst, p[0], p[1], p[2], p[3], p[4], size, tile);
        break;
    }
}

// Cuts off the largest piece at the block's top left corner that stays within one tile of each
// source, then recurses on the remainder. With a source placed at x = 10, the block from 64 to 128
// starts at source x 54; that source tile ends at destination x 74, so the pieces are 64 to 74 and
// 74 to 128.
void splitRectByTiles(const IRect& block, IRect* out, int& count, const IRect& bounds, const IRect* sourceRects,
                      const IPoint* translations, int sources)
{
    IRect p = block;
    for (int j = 0; j < sources; ++j) {
        const IPoint d = translations[j];
        // Clearing the low six bits rounds down to a tile edge.
        const int tl = (block.left + d.x) & ~63;
        const int tt = (block.top + d.y) & ~63;
        IRect t = IRect::intersected(IRect(tl, tt, tl + 64, tt + 64), sourceRects[j]);
        p = IRect::intersected(p, t.translated(-d.x, -d.y));
    }
    p = IRect::intersected(p, bounds);
    // The output array has a fixed size, so the limit is tested before each write.
    if (count >= kMaxPieces)
        throw std::logic_error("splitRectByTiles: more pieces than a block can hold");
    out[count++] = p;
    IRect rest[4];
    const int n = IRect::subtract(block, p, rest);
    for (int i = 0; i < n; ++i)
        splitRectByTiles(rest[i], out, count, bounds, sourceRects, translations, sources);
}

// A false result means there is nothing to compute, and the caller then returns at once, without
// the outside fill.
bool planProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg* const* srcs, int count,
                    ProcessingPlan& plan)
{
    const DataChannel& out = *dst.channel;
    IRect b = dst.region.boundingRect();
    // What every argument covers.
    std::int64_t vl = std::max(b.left, 0), vt = std::max(b.top, 0);
    std::int64_t vr = std::min(b.right, out.width()), vb = std::min(b.bottom, out.height());
    for (int j = 0; j < count; ++j) {
        const SrcArg& s = *srcs[j];
        vl = std::max<std::int64_t>(vl, s.x);
        vt = std::max<std::int64_t>(vt, s.y);
        vr = std::min(vr, clampedEnd(s.x, s.channel->width()));
        vb = std::min(vb, clampedEnd(s.y, s.channel->height()));
    }
    if (vr <= vl || vb <= vt)
        return false;
    const IRect v{int(vl), int(vt), int(vr), int(vb)};

    plan.region = dst.region;
    plan.clipped = b != v;
    if (plan.clipped) {
        plan.region.clip(v);
        if (plan.region.isEmpty())
            return false;
        // Clipping an irregular region can leave a bounding box smaller than v, so it is taken
        // again.
        b = plan.region.boundingRect();
    }
    plan.bounds = b;
    plan.aligned = true;
    for (int j = 0; j < count; ++j) {
        // Adding a translation turns a destination coordinate into one of that source, hence the
        // minus sign.
        plan.translations[j] = {-srcs[j]->x, -srcs[j]->y};
        plan.sourceRects[j] = b.translated(plan.translations[j].x, plan.translations[j].y);
        // When every source offset is a multiple of 64, a destination tile falls on a single tile
        // of each source. No splitting is needed then, and the source tiles can be pinned ahead.
        plan.aligned = plan.aligned && (srcs[j]->x & 63) == 0 && (srcs[j]->y & 63) == 0;
    }
    plan.shortcut = op.hasShortcut();
    return true;
}

void processTile(BaseDataProcessing& op, DataChannel& out, const SrcArg* const* srcs, int count,
                 const ProcessingPlan& plan, const IRect& q, int tx, int ty,
                 DataChannel::TileReadOnly* pinned)
{
    const int dstSize = out.elementSize();
    const int dstType = out.type();
    const IPoint* d = plan.translations;
    alignas(16) std::uint8_t scratch[16] = {};
    IRect pieces[kMaxPieces];
    const void* u[kMaxSources];
    const void* p[kMaxSources];
    bool uniform[kMaxSources] = {};

    const int n = out.tileNumber(tx, ty);
    DataChannel::TileReadOnly pins[kMaxSources];
    for (int j = 0; j < count; ++j) {
        pins[j] = DataChannel::TileReadOnly(srcs[j]->channel, -1);
        if (pinned && pinned[j].channel() == srcs[j]->channel) {
            // The swap takes over the caller's pin and leaves a detached one of the same channel
            // in its place, ready for reuse.
            pins[j].swap(pinned[j]);
            uniform[j] = pins[j].isUniform();
        }
    }

    const IRect block = IRect::intersected(IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64), plan.bounds);
    int pieceCount = 0;
    if (plan.aligned)
        pieces[pieceCount++] = block;
    else
        splitRectByTiles(block, pieces, pieceCount, plan.bounds, plan.sourceRects, d, count);

    for (int i = 0; i < pieceCount; ++i) {
        // Pieces are cut from the tile and the plan's bounds, and only here limited to the
        // rectangle q, so a tile shared by several rectangles is cut the same way each time.
        const IRect pc = IRect::intersected(pieces[i], q);
        if (pc.isEmpty())
            continue;
        bool anyUniform = false;
        for (int j = 0; j < count; ++j) {
            const DataChannel* ch = srcs[j]->channel;
            const int sx = pc.left + d[j].x, sy = pc.top + d[j].y;
            const int m = ch->tileNumber(sx >> 6, sy >> 6);
            // The destination may have changed under a pin of its own
            // channel: look at it afresh for every piece.
            if (ch == &out && pins[j].tileNum() == m)
                pins[j].switchTo(-1);
            if (pins[j].tileNum() != m) {
                pins[j].switchTo(m);
                uniform[j] = pins[j].isUniform();
            }
            p[j] = pins[j].data() + std::size_t((sy & 63) * 64 + (sx & 63)) * std::size_t(ch->elementSize());
            // A null entry tells the operation that this source is not uniform; otherwise the
            // pointer leads to a value that holds for the whole piece.
            u[j] = uniform[j] ? p[j] : nullptr;
            anyUniform = anyUniform || uniform[j];
        }
        int w = pc.width(), h = pc.height();
        const bool whole = w == 64 && h == 64;
        // With no uniform source and no shortcut the check is skipped, so an operation can't count
        // on a check before each process call.
        const int result = plan.shortcut || anyUniform ? checkConstant(op, u, count) : kCheckProcess;

        if (result == kCheckKeep)
            continue;
        t_blockOrigin = {pc.left & 63, pc.top & 63};
        if (result == kCheckFill) {
            // One element is computed from the first element of each source and then spread over
            // the piece.
            process(op, scratch, p, count, ISize{1, 1}, n);
            fillPiece(out, n, pc, scratch, whole);
        } else if (result >= 1 && result <= count) {
            const int k = result - 1;
            const SrcArg& s = *srcs[k];
            const DataChannel& sc = *s.channel;
            // The source is this very tile at the same place, so the elements already hold the
            // result and nothing is copied.
            if (&sc == &out && pins[k].tileNum() == n && s.x == 0 && s.y == 0) {
                if (!plan.keepOwnTile)
                    DataChannel::TileReadWrite touch(&out, n);
            } else if (u[k]) {
                const void* value = u[k];
                if (sc.type() != dstType) {
                    convertElements(scratch, u[k], dstType, sc.type(), 1);
                    value = scratch;
                }
                fillPiece(out, n, pc, value, whole);
            } else if (sc.type() == dstType && whole) {
                // With equal types and a full 64 x 64 piece, the tile is taken over as a unit
                // instead of element by element.
                out.shareTile(n, sc, pins[k].tileNum());
            } else {
                DataChannel::TileReadWrite pin(&out, n);
                std::uint8_t* at =
                    pin.data() + std::size_t((pc.top & 63) * 64 + (pc.left & 63)) * std::size_t(dstSize);
                convertElements(at, p[k], dstType, sc.type(), w, h, dstSize, sc.elementSize(),
                                std::ptrdiff_t(64) * dstSize, std::ptrdiff_t(64) * sc.elementSize());
            }
        } else {
            // Full-width rows follow each other without a gap in the tile, so they are passed as
            // one long row: 64 x 10 becomes 640 x 1. Operations must therefore accept a width
            // above 64.
            if (w == 64) {
                w = 64 * h;
                h = 1;
            }
            DataChannel::TileReadWrite pin(&out, n);
            std::uint8_t* at = pin.data() + std::size_t((pc.top & 63) * 64 + (pc.left & 63)) * std::size_t(dstSize);
            process(op, at, p, count, ISize{w, h}, n);
        }
    }
}

void applyProcessingN(BaseDataProcessing& op, const DstArg& dst, const SrcArg* const* srcs, int count,
                      BaseProgressData* progress)
{
    // The pin and pointer arrays are sized by kMaxSources, so the count is checked before any of
    // them is used.
    if (count < 1 || count > kMaxSources)
        throw std::logic_error("applyProcessing: unsupported number of sources");
    if (progress && progress->isCancelled())
        return;
    DataChannel& out = *dst.channel;
    checkType(op, 0, out);
    if (dst.region.isEmpty())
        return;
    for (int j = 0; j < count; ++j)
        checkType(op, j + 1, *srcs[j]->channel);

    ProcessingPlan plan;
    if (!planProcessing(op, dst, srcs, count, plan))
        return;
    // Counted on the clipped region, so the total matches the one step per visited tile made in
    // the loop below.
    if (progress)
        progress->setStepCount(progressSteps(plan.region));

    // On the tile grid, the next tile's source tiles are pinned before
    // this one computes and named to its kernel, which fetches them as it
    // goes (Simd::TileAhead); the next step takes those pins over.
    DataChannel::TileReadOnly held[kMaxSources], ahead[kMaxSources];
    for (const IRect& q : plan.region.rects()) {
        // The end is rounded up: a rectangle from 60 to 130 covers tiles 0, 1 and 2, as (130 + 63)
        // >> 6 = 3. The maximum makes a degenerate rectangle visit one tile.
        const int ty0 = q.top >> 6, ty1 = std::max((q.bottom + 63) >> 6, ty0 + 1);
        const int tx0 = q.left >> 6, tx1 = std::max((q.right + 63) >> 6, tx0 + 1);
        // Starts afresh for each rectangle, as the pins looked up ahead only follow the tile order
        // inside one.
        bool pinnedAhead = false;
        for (int ty = ty0; ty < ty1; ++ty) {
            for (int tx = tx0; tx < tx1; ++tx) {
                Simd::TileAheadScope scope;
                if (plan.aligned) {
                    if (!pinnedAhead)
                        pinSourceTiles(held, srcs, count, plan, tx, ty);
                    const bool last = tx + 1 == tx1;
                    pinnedAhead = !last || ty + 1 < ty1;
                    if (pinnedAhead) {
                        // After the last tile of a row, the next one is the first tile of the row
                        // below.
                        pinSourceTiles(ahead, srcs, count, plan, last ? tx0 : tx + 1, last ? ty + 1 : ty);
                        for (int j = 0; j < count; ++j)
                            if (!ahead[j].isUniform())
                                scope.add(ahead[j].data());
                    }
                }
                processTile(op, out, srcs, count, plan, q, tx, ty, plan.aligned ? held : nullptr);
                // Moves the pins taken ahead into held for the next tile; the detached ones left
                // by processTile go back to ahead.
                if (pinnedAhead)
                    for (int j = 0; j < count; ++j)
                        held[j].swap(ahead[j]);
                if (progress) {
                    progress->step();
                    // Cancelling leaves the finished tiles as they are and also skips the outside
                    // fill.
                    if (progress->isCancelled())
                        return;
                }
            }
        }
    }

    if (plan.clipped && dst.fillOutside) {
        const int dstType = out.type();
        alignas(16) std::uint8_t value[16] = {};
        // The fill value is a single element of type -1, so a destination of that type takes the
        // byte directly and others get it converted.
        value[0] = dst.fillValue;
        if (dstType != -1)
            convertElements(value, &dst.fillValue, dstType, -1, 1);
        Region outside = dst.region;
        for (const IRect& q : plan.region.rects())
            outside.subtract(q);
        for (const IRect& q : outside.rects())
            out.fillRect(q, value);
    }
}

} // namespace Detail
} // namespace Orvik::DataStorage
