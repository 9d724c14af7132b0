#include "document/blending/TiledPasses.h"

#include "processing/ApplyProcessing.h"
#include "processing/BlendOperation.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/LerpPlanes.h"
#include "processing/simd/PixelRules.h"
#include "processing/simd/TileAhead.h"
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

constexpr int kMaxPlanes = 8;

// A planes run: one 8-bit Normal blend with the same alphas throughout,
// whose destinations no earlier pass reads (a row of the run goes first).
bool planesRunsFit(const TiledPass* passes, int count)
{
    for (int i = 0; i < count; ++i) {
        const int n = passes[i].planes;
        if (n <= 1)
            continue;
        if (n > kMaxPlanes || i + n > count || !dynamic_cast<BlendProcessing*>(passes[i].op))
            return false;
        for (int e = 0; e < i; ++e)
            for (int j = 0; j < passes[e].count; ++j)
                for (int k = i; k < i + n; ++k)
                    if (passes[e].sources[j].channel == passes[k].out)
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
        kase_.assign(std::size_t(count * width_), -1);
        int most = 0;
        for (int i = 0; i < count; ++i)
            most = std::max(most, passes[i].planes);
        outs_.resize(std::size_t(most));
        next_.resize(std::size_t(width_ * (2 * most + 1)));
        for (auto& plane : outs_)
            plane.resize(std::size_t(width_));
    }

    void row(const TiledPass* passes, const Planned* planned, int count, int ty)
    {
        for (Entry& e : entries_) {
            const DataChannel& ch = *e.channel;
            const int y = ty + e.dy;
            DataChannel::TileReadOnly::releaseRun(e.pins.data(), width_);
            const int first = std::max(tx0_, -e.dx), end = std::min(tx0_ + width_, ch.tilesX() - e.dx);
            if (y < 0 || y >= ch.tilesY() || first >= end)
                continue;
            DataChannel::TileReadOnly::attachRun(e.pins.data() + (first - tx0_), &ch,
                                                 ch.tileNumber(first + e.dx, y), end - first);
        }
        for (int i = 0; i < count; ++i)
            if (passes[i].planes > 1)
                planesRow(passes, planned, i, ty);
        for (int tx = tx0_; tx < tx0_ + width_; ++tx)
            for (int i = 0; i < count; ++i) {
                if (passes[i].planes > 1 && kase_[std::size_t(i * width_ + tx - tx0_)] >= 0) {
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

    // The case for passes first.. of a planes run on a whole tile: each
    // plane's constant check as whole() asks it; when every plane is to be
    // computed in one opaque backdrop case with a layer alpha of its own,
    // that case, else -1 (the tile goes one pass at a time).
    int planesCase(const TiledPass* passes, const Planned* planned, int first, int tx)
    {
        auto& op = static_cast<BlendProcessing&>(*passes[first].op);
        int kase = -1;
        for (int k = 0; k < passes[first].planes; ++k) {
            const int i = first + k;
            const TiledPass& pass = passes[i];
            if (!inside(planned[i], tx, rowY_))
                return -1;
            const void* u[kMaxSources];
            bool anyUniform = false;
            for (int j = 0; j < pass.count; ++j) {
                const DataChannel::TileReadOnly& pin = source(i, j, tx);
                if (!pin.isAttached())
                    return -1;
                u[j] = pin.isUniform() ? pin.data() : nullptr;
                anyUniform = anyUniform || u[j];
            }
            // A layer alpha of one value takes the constant-weight kernels.
            if (u[3] || !anyUniform)
                return -1;
            const int r = DataStorage::Detail::checkConstant(op, u, pass.count);
            const int c = op.tileCase();
            op.setTileCase(kBlendGeneral);
            if (r != kCheckProcess || (c != kBlendOpaqueFull && c != kBlendOpaque) || (k > 0 && c != kase))
                return -1;
            kase = c;
        }
        return kase;
    }

    // The tiles of a row that a planes run takes at once: their cases first,
    // then each stretch of them write-pinned a plane at a time under one
    // lock and computed back to back, the pins let go after the row. A pin
    // between kernels would wait for the stores before it. Only the other
    // planes and later passes read nothing these write (readsAreSafe,
    // planesRunsFit), so the row may go before the other passes' tiles.
    void planesRow(const TiledPass* passes, const Planned* planned, int first, int ty)
    {
        const int n = passes[first].planes;
        rowY_ = ty;
        signed char* kase = kase_.data() + std::size_t(first * width_);
        // With the vector kernels off (cpuLevel 0) each plane takes its scalar loop.
        const bool vectors = Simd::cpuLevel() >= 1;
        // The planes each tile fetches for the next, gathered while the tile
        // records are still in the cache from the attach: by the time a
        // tile's kernel ends, the records of the row have left it.
        const int per = 2 * n + 1;
        for (int x = 0; x < width_; ++x) {
            kase[x] = vectors ? static_cast<signed char>(planesCase(passes, planned, first, tx0_ + x)) : -1;
            const std::uint8_t** next = next_.data() + std::size_t(x * per);
            for (int k = 0; k < n; ++k)
                for (int j : {0, 2})
                    *next++ = streamed(source(first + k, j, tx0_ + x));
            *next = streamed(source(first, 3, tx0_ + x));
        }
        const auto& op = static_cast<const BlendProcessing&>(*passes[first].op);
        const std::uint8_t o = Simd::Rules::floatToIntHalfUp<std::uint8_t>(op.clampedOpacity());
        for (int x0 = 0; x0 < width_;) {
            if (kase[x0] < 0) {
                ++x0;
                continue;
            }
            int x1 = x0 + 1;
            while (x1 < width_ && kase[x1] >= 0)
                ++x1;
            for (int k = 0; k < n; ++k) {
                DataChannel* out = passes[first + k].out;
                // Every element of these tiles is written: a shared one is
                // not copied first.
                DataChannel::TileReadWrite::attachRun(outs_[std::size_t(k)].data() + x0, out,
                                                      out->tileNumber(tx0_ + x0, ty), x1 - x0, true);
            }
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* dst[kMaxPlanes];
                const std::uint8_t* a[kMaxPlanes];
                const std::uint8_t* b[kMaxPlanes];
                for (int k = 0; k < n; ++k) {
                    dst[k] = outs_[std::size_t(k)][std::size_t(x)].data();
                    a[k] = source(first + k, 0, tx0_ + x).data();
                    b[k] = source(first + k, 2, tx0_ + x).data();
                }
                const std::uint8_t* w = source(first, 3, tx0_ + x).data();
                // The kernel fetches the next tile's planes as it goes.
                Simd::TileAheadScope ahead;
                if (x + 1 < width_) {
                    const std::uint8_t* const* next = next_.data() + std::size_t((x + 1) * per);
                    for (int k = 0; k < n; ++k) {
                        if (x + 1 < x1)
                            ahead.add(outs_[std::size_t(k)][std::size_t(x + 1)].data());
                        ahead.add(next[2 * k]);
                        ahead.add(next[2 * k + 1]);
                    }
                    ahead.add(next[2 * n]);
                }
                if (kase[x] == kBlendOpaqueFull)
                    Simd::lerpPlanesU8(n, dst, a, b, w);
                else
                    Simd::lerpScaledPlanesU8(n, o, dst, a, b, w);
            }
            x0 = x1;
        }
        for (auto& plane : outs_)
            DataChannel::TileReadWrite::releaseRun(plane.data(), width_);
    }

    // A uniform tile is one value: nothing to stream.
    static const std::uint8_t* streamed(const DataChannel::TileReadOnly& pin)
    {
        return pin.isAttached() && !pin.isUniform() ? pin.data() : nullptr;
    }

    const DataChannel::TileReadOnly& source(int pass, int j, int tx) const
    {
        return entries_[std::size_t(slots_[pass][j])].pins[std::size_t(tx - tx0_)];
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
    int rowY_ = 0;
    int slots_[kMaxPasses][kMaxSources] = {};
    std::vector<Entry> entries_;
    // Per pass and tile of the row, the case its planes run took (-1: none).
    std::vector<signed char> kase_;
    // The write pins of a planes run's row, a plane each.
    std::vector<std::vector<DataChannel::TileReadWrite>> outs_;
    // Per tile of a planes run's row, the source planes that stream.
    std::vector<const std::uint8_t*> next_;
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
