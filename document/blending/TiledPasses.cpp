#include "document/blending/TiledPasses.h"

#include "processing/ApplyProcessing.h"
#include "processing/BlendOperation.h"
#include "processing/simd/LerpPlanes.h"
#include "processing/simd/PixelRules.h"
#include "storage/DataChannel.h"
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

bool typesMatch(const TiledPass& p)
{
    if (p.out->type() != p.op->getArgType(0))
        return false;
    for (int j = 0; j < p.count; ++j)
        if (p.sources[j].channel->type() != p.op->getArgType(j + 1))
            return false;
    return true;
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

// A planes run: one 8-bit Normal blend with the same alphas throughout.
bool planesRunsFit(const TiledPass* passes, int count)
{
    for (int i = 0; i < count; ++i) {
        const int n = passes[i].planes;
        if (n <= 1)
            continue;
        if (i + n > count || !dynamic_cast<BlendProcessing*>(passes[i].op))
            return false;
        for (int a = 0; a < 5; ++a)
            if (passes[i].op->getArgType(a) != kTypeUInt8)
                return false;
        for (int k = i; k < i + n; ++k) {
            const TiledPass& p = passes[k];
            if (p.op != passes[i].op || p.count != 4 || (k > i && p.planes > 1))
                return false;
            for (int j : {1, 3}) {
                const SrcArg &s = p.sources[j], &f = passes[i].sources[j];
                if (s.channel != f.channel || s.x != f.x || s.y != f.y)
                    return false;
            }
        }
        i += n - 1;
    }
    return true;
}

struct Planned {
    const SrcArg* sources[kMaxSources];
    DataStorage::Detail::ProcessingPlan plan;
    bool empty;
};

// Aligned passes over one rectangle each, a tile row at a time: every
// source tile of the row is pinned at once (one lock per channel, the
// records fetched together), and a whole tile whose constant check answers
// process or keep runs with no pin taken or dropped between its passes but
// the one write pin; an atomic operation waits for the stores before it, so
// the driver's pins between the kernels of a tile cost a wait on memory
// each. Every other tile goes through the driver's tile step.
class RowWalk {
public:
    RowWalk(const TiledPass* passes, int count, int tx0, int tx1) : tx0_(tx0), width_(tx1 - tx0)
    {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < passes[i].count; ++j) {
                const SrcArg& s = passes[i].sources[j];
                slots_[i][j] = entry(s.channel, -s.x >> 6, -s.y >> 6);
            }
    }

    void row(const TiledPass* passes, const Planned* planned, int count, int ty)
    {
        for (Entry& e : entries_) {
            const DataChannel& ch = *e.channel;
            const int y = ty + e.dy;
            for (auto& pin : e.pins)
                pin.switchTo(-1);
            const int first = std::max(tx0_, -e.dx), end = std::min(tx0_ + width_, ch.tilesX() - e.dx);
            if (y < 0 || y >= ch.tilesY() || first >= end)
                continue;
            DataChannel::TileReadOnly::attachRun(e.pins.data() + (first - tx0_), &ch,
                                                 ch.tileNumber(first + e.dx, y), end - first);
        }
        for (int tx = tx0_; tx < tx0_ + width_; ++tx)
            for (int i = 0; i < count; ++i) {
                if (passes[i].planes > 1 && planes(passes, planned, i, tx, ty)) {
                    i += passes[i].planes - 1;
                    continue;
                }
                const Planned& p = planned[i];
                if (p.empty)
                    continue;
                const IRect& q = p.plan.region.rects().front();
                if (tx < (q.left >> 6) || tx >= std::max((q.right + 63) >> 6, (q.left >> 6) + 1) ||
                    ty < (q.top >> 6) || ty >= std::max((q.bottom + 63) >> 6, (q.top >> 6) + 1))
                    continue;
                if (!whole(passes[i], i, p, q, tx, ty))
                    DataStorage::Detail::processTile(*passes[i].op, *passes[i].out, p.sources, passes[i].count,
                                                     p.plan, q, tx, ty);
            }
    }

private:
    struct Entry {
        const DataChannel* channel;
        int dx, dy; // destination tile to channel tile
        std::vector<DataChannel::TileReadOnly> pins;
    };

    int entry(const DataChannel* ch, int dx, int dy)
    {
        for (std::size_t k = 0; k < entries_.size(); ++k)
            if (entries_[k].channel == ch && entries_[k].dx == dx && entries_[k].dy == dy)
                return int(k);
        entries_.push_back({ch, dx, dy, std::vector<DataChannel::TileReadOnly>(std::size_t(width_))});
        return int(entries_.size()) - 1;
    }

    static bool inside(const Planned& p, int tx, int ty)
    {
        if (p.empty)
            return false;
        const IRect& q = p.plan.region.rects().front();
        return tx * 64 >= q.left && ty * 64 >= q.top && tx * 64 + 64 <= q.right && ty * 64 + 64 <= q.bottom;
    }

    // Passes first.. of a planes run on a whole tile: each plane's constant
    // check as whole() asks it, then, when every plane is to be computed in
    // one opaque backdrop case with a layer alpha of its own, the planes in
    // one kernel; false, with nothing written, leaves the tile to one pass
    // at a time.
    bool planes(const TiledPass* passes, const Planned* planned, int first, int tx, int ty)
    {
        constexpr int kMaxPlanes = 8;
        const int n = passes[first].planes;
        if (n > kMaxPlanes)
            return false;
        auto& op = static_cast<BlendProcessing&>(*passes[first].op);
        const void* d[kMaxPlanes][kMaxSources];
        int kase = -1;
        for (int k = 0; k < n; ++k) {
            const int i = first + k;
            const TiledPass& pass = passes[i];
            if (!inside(planned[i], tx, ty))
                return false;
            const void* u[kMaxSources];
            bool anyUniform = false;
            for (int j = 0; j < pass.count; ++j) {
                const DataChannel::TileReadOnly& pin = entries_[std::size_t(slots_[i][j])].pins[std::size_t(tx - tx0_)];
                if (!pin.isAttached())
                    return false;
                d[k][j] = pin.data();
                u[j] = pin.isUniform() ? d[k][j] : nullptr;
                anyUniform = anyUniform || u[j];
            }
            // A layer alpha of one value takes the constant-weight kernels.
            if (u[3] || !anyUniform)
                return false;
            const int r = DataStorage::Detail::checkConstant(op, u, pass.count);
            const int c = op.tileCase();
            op.setTileCase(kBlendGeneral);
            if (r != kCheckProcess || (c != kBlendOpaqueFull && c != kBlendOpaque) || (k > 0 && c != kase))
                return false;
            kase = c;
        }
        DataChannel::TileReadWrite outs[kMaxPlanes];
        std::uint8_t* dst[kMaxPlanes];
        const std::uint8_t* a[kMaxPlanes];
        const std::uint8_t* b[kMaxPlanes];
        for (int k = 0; k < n; ++k) {
            DataChannel* out = passes[first + k].out;
            outs[k] = DataChannel::TileReadWrite(out, out->tileNumber(tx, ty));
            dst[k] = outs[k].data();
            a[k] = static_cast<const std::uint8_t*>(d[k][0]);
            b[k] = static_cast<const std::uint8_t*>(d[k][2]);
        }
        const auto* w = static_cast<const std::uint8_t*>(d[0][3]);
        if (kase == kBlendOpaqueFull)
            Simd::lerpPlanesU8(n, dst, a, b, w);
        else
            Simd::lerpScaledPlanesU8(n, Simd::Rules::floatToIntHalfUp<std::uint8_t>(op.clampedOpacity()), dst, a, b,
                                     w);
        return true;
    }

    // The driver's steps for a whole tile with every source tile pinned
    // whole; false leaves the tile to the driver.
    bool whole(const TiledPass& pass, int i, const Planned& p, const IRect& q, int tx, int ty)
    {
        const IRect tile(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
        if (tile.left < q.left || tile.top < q.top || tile.right > q.right || tile.bottom > q.bottom)
            return false;
        const void* u[kMaxSources];
        const void* d[kMaxSources];
        bool anyUniform = false;
        const DataChannel::TileReadOnly* pins[kMaxSources];
        for (int j = 0; j < pass.count; ++j) {
            pins[j] = &entries_[std::size_t(slots_[i][j])].pins[std::size_t(tx - tx0_)];
            const DataChannel::TileReadOnly& pin = *pins[j];
            if (!pin.isAttached())
                return false;
            d[j] = pin.data();
            u[j] = pin.isUniform() ? d[j] : nullptr;
            anyUniform = anyUniform || u[j];
        }
        const int r = p.plan.shortcut || anyUniform ? DataStorage::Detail::checkConstant(*pass.op, u, pass.count)
                                                    : kCheckProcess;
        if (r == kCheckKeep)
            return true;
        const int n = pass.out->tileNumber(tx, ty);
        if (r >= 1 && r <= pass.count) {
            // The destination's own tile holds the result already.
            const SrcArg& s = pass.sources[r - 1];
            return p.plan.keepOwnTile && s.channel == pass.out && s.x == 0 && s.y == 0 &&
                   pins[r - 1]->tileNum() == n;
        }
        if (r == kCheckFill)
            return false;
        DataChannel::TileReadWrite out(pass.out, n);
        DataStorage::Detail::process(*pass.op, out.data(), d, pass.count, ISize{64 * 64, 1}, n);
        return true;
    }

    int tx0_, width_;
    int slots_[kMaxPasses][kMaxSources] = {};
    std::vector<Entry> entries_;
};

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
    if (!readsAreSafe(passes, count) || !planesRunsFit(passes, count))
        return false;
    // A mismatch is the driver's to report.
    for (int i = 0; i < count; ++i)
        if (!typesMatch(passes[i]))
            return false;
    if (region.isEmpty())
        return true;

    std::vector<Planned> planned(static_cast<std::size_t>(count));
    IRect all;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        Planned& p = planned[std::size_t(i)];
        for (int j = 0; j < passes[i].count; ++j)
            p.sources[j] = &passes[i].sources[j];
        DstArg dst;
        dst.channel = passes[i].out;
        dst.region = region;
        p.empty = !DataStorage::Detail::planProcessing(*passes[i].op, dst, p.sources, passes[i].count, p.plan);
        if (p.empty)
            continue;
        const IRect& b = p.plan.bounds;
        all = any ? IRect(std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                          std::max(all.bottom, b.bottom))
                  : b;
        any = true;
    }
    if (!any)
        return true;

    const int ty0 = all.top >> 6, ty1 = (all.bottom + 63) >> 6;
    const int tx0 = all.left >> 6, tx1 = (all.right + 63) >> 6;
    bool rowPins = true;
    for (int i = 0; i < count; ++i) {
        planned[std::size_t(i)].plan.keepOwnTile = true;
        rowPins = rowPins && (planned[std::size_t(i)].empty ||
                              (planned[std::size_t(i)].plan.aligned && planned[std::size_t(i)].plan.region.rects().size() == 1));
    }
    if (rowPins) {
        RowWalk walk(passes, count, tx0, tx1);
        for (int ty = ty0; ty < ty1; ++ty)
            walk.row(passes, planned.data(), count, ty);
        return true;
    }
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx)
            for (int i = 0; i < count; ++i) {
                const Planned& p = planned[std::size_t(i)];
                if (p.empty)
                    continue;
                // The rectangles whose tile range the driver would walk through this tile.
                for (const IRect& q : p.plan.region.rects()) {
                    if (tx < (q.left >> 6) || tx >= std::max((q.right + 63) >> 6, (q.left >> 6) + 1) ||
                        ty < (q.top >> 6) || ty >= std::max((q.bottom + 63) >> 6, (q.top >> 6) + 1))
                        continue;
                    DataStorage::Detail::processTile(*passes[i].op, *passes[i].out, p.sources, passes[i].count,
                                                     p.plan, q, tx, ty);
                }
            }
    return true;
}

} // namespace Orvik::Document
