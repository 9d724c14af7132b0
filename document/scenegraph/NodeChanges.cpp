// What every node kind's Prepare shares: refreshing the cached mask,
// vector mask and pixels, and turning reported changes into dirty areas of
// the node's levels and of the parent's record.
#include "document/scenegraph/NodeSupport.h"

#include "storage/PixelFormat.h"

#include <cmath>
#include <cstring>

namespace Orvik::Document::Detail {

using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::kChMask;
using DataStorage::kChVMask;

namespace {

constexpr ChannelSet kAlphaSet(1u << DataStorage::kChAlpha);

// The bit test also holds for negative coordinates: -128 & 63 is 0, while 70 & 63 is 6, so an
// offset of (-128, 64) passes and (70, 64) does not.
bool tileAligned(IPoint p)
{
    return (p.x & 63) == 0 && (p.y & 63) == 0;
}

// Replaces the region of one group (id 13 to 17) of a record.
void setGroupRegion(ChannelRegion& record, int id, const Region& region)
{
    // Without the clear, the new region would join the old one instead of replacing it.
    record.clearChannel(id);
    record.addRegion(ChannelSet::of(id), region);
}

} // namespace

// With a null layer the node ends up with no combiner, no filter, no blend channels and both masks
// off.
void cBaseNodeSG::readBlendState(Layer* l)
{
    combiner = l ? l->GetCombiner() : LayerCombiner::ptr_t();
    const LayerCombinerFilter::ptr_t& f = l ? l->GetCombinerFilter() : LayerCombinerFilter::ptr_t();
    // A neutral filter is dropped here, so a set combinerFilter means that there is filtering to
    // do.
    combinerFilter = f && !f->IsNeutral() ? f : LayerCombinerFilter::ptr_t();
    const std::uint32_t c = l ? std::uint32_t(l->GetBlendChannels()) : 0u;
    maskEnabled = c & (1u << kChMask);
    vectorMaskEnabled = c & (1u << kChVMask);
    // The two mask bits live on as the flags above; blendChannels keeps only the remaining
    // channels.
    blendChannels = c & ~((1u << kChMask) | (1u << kChVMask));
}

// Only the four bytes of the underlying range count here. A filter that differs from neutral
// elsewhere still returns false, as does a null filter.
bool cBaseNodeSG::readsUnderlying(const LayerCombinerFilter* filter)
{
    static const std::uint8_t neutral[4] = {0, 0, 255, 255};
    return filter && std::memcmp(filter->underlying, neutral, 4) != 0;
}

// When the filter depends on the backdrop, a change below alters this node's result although its
// own pixels stayed the same. Such changes are therefore added to the node's own, limited to
// bounds.
void cBaseNodeSG::addUnderlyingChanges(const ChangeRecord& below, const IRect& bounds, ChangeRecord& changes) const
{
    if (!readsUnderlying(combinerFilter.get()) || below.isEmpty() || bounds.isEmpty())
        return;
    ChangeRecord y = below;
    y.clip(bounds);
    const ChannelSet out = OutputChannels();
    // Which channel changed below does not matter: a change in a single one marks all output
    // channels over the same area.
    y.forEach([out](ChannelRegion& r) { r = ChannelRegion(r.totalRegion(), out); });
    changes.unite(y);
}

// Tells only the node's own state; CollectChanges combines it with the parent's visibility. An
// opacity of exactly 0 counts as hidden, and a layer without a combiner counts as shown.
bool cBaseNodeSG::IsShown() const
{
    const Layer* l = layer();
    // A layer that no longer exists shows nothing.
    if (!l || !(l->GetFlags() & Layer::Visible))
        return false;
    const LayerCombiner* c = l->GetCombiner().get();
    return !c || c->opacity != 0.0f;
}

void cBaseNodeSG::UpdateMasks(ChannelRegion& changes)
{
    updateOneMask(kChMask, changes);
    updateOneMask(kChVMask, changes);
}

// Brings one cached mask up to date from the layer. It finds the source channel and its place in
// the document, clears what the mask has left, copies the pending area, then invalidates the
// coarser levels. Nothing happens unless the channel is pending, so a changed mask must be marked
// there first.
void cBaseNodeSG::updateOneMask(int id, ChannelRegion& changes)
{
    if (!pending.channels().contains(id))
        return;
    const bool layerMask = id == kChMask;
    PlaneCache& cache = layerMask ? maskCache : vectorMaskCache;
    IRect& bounds = layerMask ? maskBounds : vectorMaskBounds;
    Layer* l = layer();
    const IRect all = levelRect();

    const DataChannel* source = nullptr;
    IPoint position;
    IRect m;
    // A vector mask without a rasterised channel hides nothing: it reads as
    // a full channel over the document.
    DataChannel fullMask;
    if (layerMask) {
        source = l ? l->GetMask().get() : nullptr;
        if (source) {
            position = nodeFloor(l->GetMaskOffset());
            m = l->GetMaskBounds().translated(position.x, position.y);
        }
    } else {
        const VectorMaskSource v = vectorMaskOf(l);
        if (v.present && v.channel) {
            source = v.channel;
            position = v.position;
            m = v.bounds;
        } else if (v.present && !all.isEmpty()) {
            fullMask = DataChannel(all.isEmpty() ? ISize{} : ISize{all.width(), all.height()},
                                   DataStorage::kTypeUInt8);
            // source points at this local channel until the copy further down, which is why
            // fullMask is declared outside the branch.
            fullMask.fillRectMax(fullMask.rect());
            source = &fullMask;
            m = all;
        }
    }
    if (!source) {
        pending.clearChannel(id);
        // Losing a mask can uncover pixels anywhere, so alpha is reported over the whole document,
        // but only if a mask was cached before. The test has to come before cache.clear().
        if (cache.levelCount() > 0 && !all.isEmpty())
            changes.add(kAlphaSet, all);
        cache.clear();
        bounds = {};
        return;
    }

    const PixelFormat format(ChannelSet::of(id), source->type());
    const ISize size = all.isEmpty() ? ISize{} : ISize{all.width(), all.height()};
    // On a result of 1 the former bounds are forgotten, so the step below finds no left-behind
    // area to clear. This must precede the reading of old.
    if (cache.ensure(format, size, {}, kNodeMinLevelSide) == 1)
        bounds = {};
    const IRect cacheRect = cache.level(0).plane().rect();
    const IRect old = bounds;
    bounds = m.isEmpty() ? IRect() : IRect::intersected(m, cacheRect);
    // A mask lying wholly outside the cache gets a one-pixel rectangle, which leaves empty bounds
    // to the case of no mask at all.
    if (bounds.isEmpty())
        bounds = {0, 0, 1, 1};

    // c gathers everything that changes: the pending area before it is clipped, plus what the mask
    // has left. If a mask spanning x 0 to 100 moves to 30 to 130, the strip from 0 to 30 is
    // cleared and added.
    Region c = pending.region(id);
    if (!old.isEmpty()) {
        Region u(old);
        u.subtract(m);
        if (!u.isEmpty()) {
            c.unite(u);
            if (DataChannel* ch = cache.level(0).plane().getWritableChannel(id))
                for (const IRect& r : u.rects())
                    ch->fillRect(r, nullptr);
            // The cleared strip lies outside the mask's new bounds, so it must not take part in
            // the copy.
            pending.subtractChannel(id, u);
        }
    }
    if (!c.isEmpty())
        changes.addRegion(kAlphaSet, c);
    if (!pending.isEmpty()) {
        if (!bounds.isEmpty())
            setGroupRegion(pending, id, pending.region(id).clipped(bounds));
        else
            pending.clearChannel(id);
    }
    if (!m.isEmpty() && !pending.region(id).isEmpty()) {
        Region area = pending.region(id);
        // Only with such an offset do the 64-pixel grids of source and cache coincide. Snapping
        // alters the copied area alone; c, and with it the reported change, stays as it was.
        if (tileAligned(position))
            area.snap(64, false);
        cache.level(0).plane().copyChannelFrom(area, *source, id, position);
    }
    pending.clearChannel(id);
    cache.invalidate(c, cache.level(0).plane().getChannels(), true);
}

// Refreshes the cached pixels from the layer's plane and adds to changes what differs afterwards.
// The pending record drives the work and is empty on return; if it is empty at the start, nothing
// is done.
void cBaseNodeSG::UpdateContent(const PixelPlane& pixels, ChannelRegion& changes)
{
    if (pending.isEmpty())
        return;
    if (pixels.width() <= 0 || pixels.height() <= 0) {
        // The old channels and bounds are needed for the report, so it is made before the cache
        // and contentBounds are reset.
        if (contentCache.levelCount() > 0)
            changes.add(contentCache.level(0).plane().getChannels(DataStorage::kTrackedMask), contentBounds);
        contentCache.clear();
        pending.clear();
        contentBounds = {};
        return;
    }
    Layer* l = layer();
    const IRect all = levelRect();
    const ISize size = all.isEmpty() ? ISize{} : ISize{all.width(), all.height()};
    // The cache takes its pixel format and profile from the node's levels, not from the layer, so
    // colour may need converting during the copy below.
    const PixelFormat format =
        levels.getPixelFormat(DataStorage::kTrackedMask & ~(1u << DataStorage::kChExtra));
    if (contentCache.ensure(format, size, levels.getProfile(), kNodeMinLevelSide) == 1)
        contentBounds = {};
    PixelPlane& cache = contentCache.level(0).plane();
    const IRect old = contentBounds;
    const IPoint off = l ? nodeFloor(l->GetOffset()) : IPoint{};
    const IRect fresh =
        l ? IRect::intersected(l->GetBounds().translated(off.x, off.y), cache.rect()) : IRect();
    // Copied before pending is trimmed and snapped: a is what gets invalidated and reported,
    // pending is what gets copied.
    ChannelRegion a = pending;
    if (!old.isEmpty()) {
        Region u(old);
        u.subtract(fresh);
        if (!u.isEmpty()) {
            // The area left behind is cleared in every channel, as a new cache
            // starts: the coarser levels average the colour of transparent
            // pixels too. Its colour is then copied again from the layer.
            const ChannelSet held = cache.getChannels();
            a.addRegion(held, u);
            for (int id : held)
                if (DataChannel* ch = cache.getWritableChannel(id))
                    for (const IRect& r : u.rects())
                        ch->fillRect(r, nullptr);
            // Alpha keeps its cleared value here, since the area is outside the layer's present
            // bounds.
            pending.subtractChannel(kChAlpha, u);
            pending.addRegion(cache.getChannels(DataStorage::kColorGroupMask), u);
        }
    }
    contentBounds = fresh;
    if (!pending.isEmpty()) {
        if (tileAligned(off)) {
            for (int id : {1, 13, 14, 15, 16, 17}) {
                Region* r = pending.mutableRegion(id);
                if (r && !r->isEmpty())
                    r->snap(64, false);
            }
        }
        const PixelFormat srcColor = pixels.getPixelFormat(DataStorage::kColorGroupMask);
        const PixelFormat dstColor = cache.getPixelFormat(DataStorage::kColorGroupMask);
        const DataStorage::TransformRef xform =
            DataStorage::getColorXForm(srcColor, pixels.profile().get(), dstColor, cache.profile().get());
        // Without a transform, all pending channels are copied in one go. Otherwise colour goes
        // through the transform and the other channels follow in a separate plain copy.
        if (!xform) {
            DataStorage::updateChannels(cache, pending, pixels, off);
        } else {
            // The rectangles are in cache coordinates, so the offset is taken off for the source.
            // With an offset of (10, 20), a rectangle starting at (30, 50) is read from (20, 30)
            // and written at (30, 50).
            for (const IRect& r : pending.colorRegion().rects())
                DataStorage::copyData(cache, pixels, *xform, r.translated(-off.x, -off.y), {r.left, r.top});
            const Region rest =
                pending.unitedRegion(DataStorage::kAllChannelsMask & ~DataStorage::kColorGroupMask);
            DataStorage::updateChannels(cache, rest, pixels,
                                        DataStorage::kAllChannelsMask & ~DataStorage::kColorGroupMask, off);
        }
    }
    pending.clear();
    contentCache.invalidate(a, true);
    // Where alpha changed, colour is reported as changed too. This follows the invalidation, so it
    // widens only the report to the caller.
    if (!a.region(kChAlpha).isEmpty())
        a.addRegion(cache.getChannels(DataStorage::kColorGroupMask), a.region(kChAlpha));
    changes.unite(a);
}

// Passes the node's changes on to its own levels, its effects' levels and the parent's record, and
// returns the number of enabled effects, or 0 while hidden. The order matters: visibility is
// settled first, then the queued channel sets and effect settings are folded in, and only then are
// the changes spread.
int cBaseNodeSG::CollectChanges(ChangeRecord& parentDirty, ChangeRecord& changes, bool parentVisible)
{
    effectsMargin.clear();
    Layer* l = layer();
    const IRect all = levelRect();
    // What the masks change, the node's alpha changes too.
    auto masksToAlpha = [](ChannelRegion& r) {
        if (!r.region(kChMask).isEmpty())
            r.addRegion(kAlphaSet, r.region(kChMask));
        if (!r.region(kChVMask).isEmpty())
            r.addRegion(kAlphaSet, r.region(kChVMask));
    };
    const bool shown = parentVisible && IsShown();
    // visible still holds the state of the previous pass here, so this must be read before the
    // switch below updates it.
    const bool stillHidden = !shown && !visible;
    if (shown != visible) {
        visible = shown;
        // Taken before contentBounds is added, so that merely hiding an unchanged node leaves its
        // levels alone.
        const bool hiddenWithChanges = !shown && !changes.isEmpty();
        if (!contentBounds.isEmpty())
            changes.base.add(kAlphaSet, contentBounds);
        ChangeRecord y = changes;
        // Effects are still as the last pass left them, so the parent also redraws the area they
        // reached beyond the content.
        if (!effectsHidden) {
            for (const EffectNodeList& list : effectNodes)
                for (const cEffectNodeSG::ptr_t& n : list) {
                    if (n->disabled || !n->effect)
                        continue;
                    ChangeRecord z = y;
                    z.extendBy(*n->effect, y.channels(), levels);
                    parentDirty.unite(z);
                }
        }
        parentDirty.unite(y);
        if (hiddenWithChanges) {
            changes.forEach(masksToAlpha);
            changes.addTo(levels);
        }
    }
    if (!visible) {
        // What changes while hidden (a move, say) is drawn again once it shows.
        if (stillHidden && !changes.isEmpty()) {
            changes.forEach(masksToAlpha);
            changes.addTo(levels);
        }
        return 0;
    }
    // The queued sets are used once: each is folded in and then emptied, so the next pass does not
    // repeat the work.
    if (!rederiveChanges.isEmpty()) {
        changes.base.add(rederiveChanges, contentBounds);
        rederiveChanges = 0;
    }
    bool effectsChanged = false, someEnabled = false;
    const bool hiddenFlag = l && (l->GetFlags() & Layer::EffectsDisabled);
    if (effectsHidden != hiddenFlag) {
        effectsHidden = hiddenFlag;
        effectsChanged = true;
    }
    if (!effectsHidden && l) {
        const auto& effects = l->GetEffects();
        for (const EffectNodeList& list : effectNodes)
            for (const cEffectNodeSG::ptr_t& np : list) {
                cEffectNodeSG* n = np.data();
                // An effect node whose index no longer matches an effect of the layer is skipped
                // and keeps its present state.
                if (n->effectIndex < 0 || n->effectIndex >= int(effects.size()) ||
                    !effects[std::size_t(n->effectIndex)])
                    continue;
                const LayerEffect::ptr_t& e = effects[std::size_t(n->effectIndex)];
                if (n->disabled != e->disabled) {
                    n->disabled = e->disabled;
                    effectsChanged = true;
                }
                if (!n->disabled) {
                    n->effect = e;
                    n->combiner = e->GetCombiner();
                    n->secondCombiner = e->GetSecondCombiner();
                    someEnabled = true;
                } else if (n->effect) {
                    n->levels.clearDirty();
                    n->effect.reset();
                    n->combiner.reset();
                    n->secondCombiner.reset();
                }
            }
    }
    if (!recompositeChanges.isEmpty()) {
        // Recompositing alone dirties only the parent and leaves the node's levels as they are.
        // With an enabled effect it turns into a full change instead.
        effectsChanged = effectsChanged || someEnabled;
        parentDirty.base.add(recompositeChanges, contentBounds);
        recompositeChanges = 0;
    }
    if (effectsChanged)
        fullChanges = OutputChannels();
    bool alphaInFull = false;
    if (!fullChanges.isEmpty()) {
        changes.base.add(fullChanges, all);
        alphaInFull = fullChanges.contains(kChAlpha);
        fullChanges = 0;
    }
    int enabled = 0;
    if (!effectsHidden) {
        for (const EffectNodeList& list : effectNodes)
            for (const cEffectNodeSG::ptr_t& np : list) {
                cEffectNodeSG* n = np.data();
                if (n->disabled)
                    continue;
                ++enabled;
                if (changes.isEmpty())
                    continue;
                ChangeRecord y = changes;
                // After a full alpha change the effect's old alpha is cleared at each level,
                // except where that level is already dirty. This must run before y.addTo marks the
                // same area dirty, or nothing would be left to clear.
                if (alphaInFull) {
                    const Region& base = y.base.region(kChAlpha);
                    Region w = base;
                    for (int i = 0; i < n->levels.levelCount(); ++i) {
                        PlaneRegionList::Level& lv = n->levels.level(i);
                        Region clear = w;
                        clear.subtract(lv.dirty.region(kChAlpha));
                        if (DataChannel* ch = lv.plane.getWritableChannel(kChAlpha))
                            for (const IRect& r : clear.rects())
                                ch->fillRect(r, nullptr);
                        Region next;
                        // Each level's area is derived from the full-size region again, not from
                        // the level before, so rounding does not add up.
                        for (const IRect& r : base.rects())
                            next.add(toLevelRect(r, i + 1));
                        w.swap(next);
                    }
                }
                y.addTo(n->levels);
                // Extended only after the effect's own levels took the plain changes; the wider
                // area is meant for the parent.
                if (n->effect)
                    y.extendBy(*n->effect, blendChannels, levels);
                parentDirty.unite(y);
            }
    }
    // Done after the effects loop, so the effects received the mask changes without the added
    // alpha.
    changes.forEach(masksToAlpha);
    changes.addTo(levels);
    parentDirty.unite(changes);
    return enabled;
}

// Grows rect by what the enabled effects cover at this level and keeps the added part in
// effectsMargin. On the early return both stay untouched: hidden node, effects off, level out of
// range or nothing dirty there.
void cBaseNodeSG::ExtendByEffects(int level, const IRect& requested, IRect& rect)
{
    if (!visible || effectsHidden || level < 0 || level >= levels.levelCount() ||
        levels.level(level).dirty.channels().isEmpty())
        return;
    // Each level halves the size, so level 3 gives a scale of 0.125.
    const double scale = level == 0 ? 1.0 : 1.0 / double(1 << level);
    IRect n = rect;
    for (const EffectNodeList& list : effectNodes)
        for (const cEffectNodeSG::ptr_t& e : list) {
            if (e->disabled || !e->effect)
                continue;
            const IRect b = e->effect->GetBounds(requested, scale);
            if (b.isEmpty())
                continue;
            if (n.isEmpty())
                n = b;
            else
                n |= b;
        }
    if (!n.isEmpty())
        n = IRect::intersected(n, levels.level(level).plane.rect());
    // The margin is the grown rectangle without the original: if 10 to 50 grows to 5 to 60 on both
    // axes, the frame around the inner square remains. It has to be taken before rect is
    // overwritten.
    Region margin(n);
    margin.subtract(rect);
    effectsMargin.swap(margin);
    rect = n;
}

} // namespace Orvik::Document::Detail
