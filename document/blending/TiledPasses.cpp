#include "document/blending/TiledPasses.h"

#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/Region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

constexpr int kMaxPasses = 16;
constexpr int kMaxSources = 4;
// Past this many rectangles the per-tile rectangle test costs more than
// the second read of the alphas saves.
constexpr std::size_t kMaxRects = 64;

// What applyProcessing derives from its arguments before the tile loop.
struct Geometry {
    Region r;
    IRect b;
    IRect sourceRects[kMaxSources];
    IPoint d[kMaxSources];
    bool aligned = true;
    bool shortcut = false;
    bool empty = true;
};

bool typesMatch(const TiledPass& p)
{
    if (p.out->type() != p.op->getArgType(0))
        return false;
    for (int j = 0; j < p.count; ++j)
        if (p.sources[j].channel->type() != p.op->getArgType(j + 1))
            return false;
    return true;
}

Geometry setUp(const TiledPass& p, const Region& region)
{
    Geometry g;
    const DataChannel& out = *p.out;
    IRect b = region.boundingRect();
    std::int64_t vl = std::max(b.left, 0), vt = std::max(b.top, 0);
    std::int64_t vr = std::min(b.right, out.width()), vb = std::min(b.bottom, out.height());
    for (int j = 0; j < p.count; ++j) {
        const SrcArg& s = p.sources[j];
        vl = std::max<std::int64_t>(vl, s.x);
        vt = std::max<std::int64_t>(vt, s.y);
        vr = std::min(vr, std::int64_t(s.x) + s.channel->width());
        vb = std::min(vb, std::int64_t(s.y) + s.channel->height());
    }
    if (vr <= vl || vb <= vt)
        return g;
    const IRect v{int(vl), int(vt), int(vr), int(vb)};
    g.r = region;
    if (b != v) {
        g.r.clip(v);
        if (g.r.isEmpty())
            return g;
        b = g.r.boundingRect();
    }
    g.b = b;
    for (int j = 0; j < p.count; ++j) {
        g.d[j] = {-p.sources[j].x, -p.sources[j].y};
        g.sourceRects[j] = b.translated(g.d[j].x, g.d[j].y);
        g.aligned = g.aligned && (p.sources[j].x & 63) == 0 && (p.sources[j].y & 63) == 0;
    }
    g.shortcut = p.op->hasShortcut();
    g.empty = false;
    return g;
}

int checkConstant(BaseDataProcessing& op, const void* const* u, int count)
{
    switch (count) {
    case 1: return op.checkConstant2(u[0]);
    case 2: return op.checkConstant3(u[0], u[1]);
    case 3: return op.checkConstant4(u[0], u[1], u[2]);
    default: return op.checkConstant5(u[0], u[1], u[2], u[3]);
    }
}

void process(BaseDataProcessing& op, void* dst, const void* const* p, int count, const ISize& size, int tile)
{
    switch (count) {
    case 1: op.process2(dst, p[0], size, tile); break;
    case 2: op.process3(dst, p[0], p[1], size, tile); break;
    case 3: op.process4(dst, p[0], p[1], p[2], size, tile); break;
    default: op.process5(dst, p[0], p[1], p[2], p[3], size, tile); break;
    }
}

void fillPiece(DataChannel& dst, int n, const IRect& p, const void* value, bool whole)
{
    if (whole) {
        dst.fillTile(n, value);
        return;
    }
    DataChannel::TileReadWrite pin(&dst, n);
    const int es = dst.elementSize();
    std::uint8_t* at = pin.data() + (std::size_t((p.top & 63) * 64 + (p.left & 63))) * std::size_t(es);
    fillElements(at, value, es, p.width(), p.height(), std::ptrdiff_t(64) * es);
}

// One rectangle of the region over tile (tx, ty) of one pass: the driver's
// piece loop, answer for answer.
void runPieces(const TiledPass& pass, const Geometry& g, const IRect& q, int tx, int ty, const IRect* pieces,
               int pieceCount)
{
    BaseDataProcessing& op = *pass.op;
    DataChannel& out = *pass.out;
    const int count = pass.count;
    const int n = out.tileNumber(tx, ty);
    const int dstSize = out.elementSize();
    const int dstType = out.type();
    alignas(16) std::uint8_t scratch[16] = {};
    const void* u[kMaxSources];
    const void* p[kMaxSources];
    bool uniform[kMaxSources] = {};
    DataChannel::TileReadOnly pins[kMaxSources];
    for (int j = 0; j < count; ++j)
        pins[j] = DataChannel::TileReadOnly(pass.sources[j].channel, -1);

    for (int i = 0; i < pieceCount; ++i) {
        const IRect pc = IRect::intersected(pieces[i], q);
        if (pc.isEmpty())
            continue;
        bool anyUniform = false;
        for (int j = 0; j < count; ++j) {
            const DataChannel* ch = pass.sources[j].channel;
            const int sx = pc.left + g.d[j].x, sy = pc.top + g.d[j].y;
            const int m = ch->tileNumber(sx >> 6, sy >> 6);
            if (ch == &out && pins[j].tileNum() == m)
                pins[j].switchTo(-1);
            if (pins[j].tileNum() != m) {
                pins[j].switchTo(m);
                uniform[j] = pins[j].isUniform();
            }
            p[j] = pins[j].data() + std::size_t((sy & 63) * 64 + (sx & 63)) * std::size_t(ch->elementSize());
            u[j] = uniform[j] ? p[j] : nullptr;
            anyUniform = anyUniform || uniform[j];
        }
        int w = pc.width(), h = pc.height();
        const bool whole = w == 64 && h == 64;
        const int result = g.shortcut || anyUniform ? checkConstant(op, u, count) : kCheckProcess;
        if (result == kCheckKeep)
            continue;
        if (result == kCheckFill) {
            process(op, scratch, p, count, ISize{1, 1}, n);
            fillPiece(out, n, pc, scratch, whole);
        } else if (result >= 1 && result <= count) {
            const int k = result - 1;
            const SrcArg& s = pass.sources[k];
            const DataChannel& sc = *s.channel;
            if (&sc == &out && pins[k].tileNum() == n && s.x == 0 && s.y == 0) {
                DataChannel::TileReadWrite touch(&out, n);
            } else if (u[k]) {
                const void* value = u[k];
                if (sc.type() != dstType) {
                    convertElements(scratch, u[k], dstType, sc.type(), 1);
                    value = scratch;
                }
                fillPiece(out, n, pc, value, whole);
            } else if (sc.type() == dstType && whole) {
                out.shareTile(n, sc, pins[k].tileNum());
            } else {
                DataChannel::TileReadWrite pin(&out, n);
                std::uint8_t* at = pin.data() + std::size_t((pc.top & 63) * 64 + (pc.left & 63)) * std::size_t(dstSize);
                convertElements(at, p[k], dstType, sc.type(), w, h, dstSize, sc.elementSize(),
                                std::ptrdiff_t(64) * dstSize, std::ptrdiff_t(64) * sc.elementSize());
            }
        } else {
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

// A read of another pass's destination is safe only at offset 0 and only
// before that pass runs on the tile (or as the pass's own destination).
bool readsAreSafe(const TiledPass* passes, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < i; ++k)
            if (passes[k].out == passes[i].out)
                return false;
        for (int j = 0; j < passes[i].count; ++j) {
            const SrcArg& s = passes[i].sources[j];
            for (int k = 0; k < count; ++k) {
                if (s.channel != passes[k].out)
                    continue;
                if (k < i || s.x != 0 || s.y != 0)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool runTiledPasses(const TiledPass* passes, int count, const Region& region)
{
    if (count < 1 || count > kMaxPasses || region.rects().size() > kMaxRects)
        return false;
    for (int i = 0; i < count; ++i) {
        const TiledPass& p = passes[i];
        if (!p.op || !p.out || p.count < 1 || p.count > kMaxSources)
            return false;
        for (int j = 0; j < p.count; ++j)
            if (!p.sources[j].channel)
                return false;
    }
    if (!readsAreSafe(passes, count))
        return false;
    // A mismatch is the driver's to report.
    for (int i = 0; i < count; ++i)
        if (!typesMatch(passes[i]))
            return false;
    if (region.isEmpty())
        return true;

    std::vector<Geometry> geometry;
    geometry.reserve(std::size_t(count));
    IRect all;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        geometry.push_back(setUp(passes[i], region));
        const Geometry& g = geometry.back();
        if (g.empty)
            continue;
        all = any ? IRect(std::min(all.left, g.b.left), std::min(all.top, g.b.top), std::max(all.right, g.b.right),
                          std::max(all.bottom, g.b.bottom))
                  : g.b;
        any = true;
    }
    if (!any)
        return true;

    IRect pieces[DataStorage::Detail::kMaxPieces];
    const int ty0 = all.top >> 6, ty1 = (all.bottom + 63) >> 6;
    const int tx0 = all.left >> 6, tx1 = (all.right + 63) >> 6;
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            const IRect tile(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
            for (int i = 0; i < count; ++i) {
                const Geometry& g = geometry[std::size_t(i)];
                if (g.empty)
                    continue;
                const IRect block = IRect::intersected(tile, g.b);
                if (block.isEmpty())
                    continue;
                int pieceCount = 0;
                if (g.aligned)
                    pieces[pieceCount++] = block;
                else
                    DataStorage::Detail::splitRectByTiles(block, pieces, pieceCount, g.b, g.sourceRects, g.d,
                                                          passes[i].count);
                for (const IRect& q : g.r.rects()) {
                    if (tx < (q.left >> 6) || tx >= std::max((q.right + 63) >> 6, (q.left >> 6) + 1) ||
                        ty < (q.top >> 6) || ty >= std::max((q.bottom + 63) >> 6, (q.top >> 6) + 1))
                        continue;
                    runPieces(passes[i], g, q, tx, ty, pieces, pieceCount);
                }
            }
        }
    }
    return true;
}

} // namespace Orvik::Document
