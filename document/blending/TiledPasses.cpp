#include "document/blending/TiledPasses.h"

#include "processing/ApplyProcessing.h"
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

    struct Planned {
        const SrcArg* sources[kMaxSources];
        DataStorage::Detail::ProcessingPlan plan;
        bool empty;
    };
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
