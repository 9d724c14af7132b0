#include "document/scenegraph/RasterNode.h"

#include "document/scenegraph/NodeSupport.h"

#include <cmath>

namespace Orvik::Document::Detail {

using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::kChExtra;

// ---- raster-like nodes ----

void cRasterLayerSG::Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile,
                           cBaseNodeSG* previous, int)
{
    UpdateEffectNodes(format, size, profile, previous);
    if (!previous) {
        ResetLevels(format, size, profile);
        return;
    }
    if (previous != this)
        Swap(*previous);
    CompareContent(previous);
}

void cRasterLayerSG::Prepare(ChangeRecord& parentDirty, bool parentVisible, bool, bool&)
{
    Layer* l = layer();
    readBlendState(l);
    ChangeRecord changes;
    UpdateMasks(changes.base);
    // A layer that no longer exists has no pixels: its cached area is reported and dropped.
    static const PixelPlane none;
    UpdateContent(l ? *l->GetPixels() : none, changes.base);
    addUnderlyingChanges(parentDirty, contentBounds, changes);
    CollectChanges(parentDirty, changes, parentVisible);
}

void cRasterLayerSG::Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool,
                            IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                            DataChannel* coverage)
{
    if (!visible || contentCache.levelCount() == 0)
        return;
    const int i = destination.index();
    if (i < 0 || i >= levels.levelCount() || i >= contentCache.levelCount())
        return;
    const float o = combiner ? combiner->opacity : 1.0f;
    const IRect mb = toLevelRect(maskBounds, i);
    const IRect vb = toLevelRect(vectorMaskBounds, i);
    IRect bounds = toLevelRect(contentBounds, i);

    PlaneRegionList::Level& lv = levels.level(i);
    PixelPlane& n = lv.plane;
    ChannelRegion p4 = lv.dirty;
    p4.intersect(dirty);
    const PixelPlane& cn = contentCache.level(i).update(p4);
    const Region a13 = p4.region(kChAlpha);
    const bool m = maskEnabled && !mb.isEmpty() && maskCache.levelCount() > i;
    const bool vm = vectorMaskEnabled && !vb.isEmpty() && vectorMaskCache.levelCount() > i;
    if (m)
        bounds = IRect::intersected(bounds, mb);
    if (vm)
        bounds = IRect::intersected(bounds, vb);

    if (!p4.isEmpty()) {
        const ChannelRegion rendered = p4;
        p4.clearChannel(kChExtra);
        if (!a13.isEmpty() && (m || vm)) {
            p4.clearChannel(kChAlpha);
            writeLevelMaskedAlpha(i, m, vm, n.getWritableChannel(kChAlpha), cn.getChannel(kChAlpha), a13);
        }
        DataStorage::updateChannels(n, p4, cn, {0, 0});
        if (IsCancelled(cancel))
            return;
        if (combiner && combiner->mode == LayerCombiner::kDissolve && !a13.isEmpty()) {
            // The pattern's density is the composite's coefficient: the
            // Dissolve combine copies colour wherever the mask is set, so
            // over an opaque backdrop the opacity shows only through the
            // share of pixels kept.
            if (DataChannel* na = n.getWritableChannel(kChAlpha))
                writeDissolvedAlpha(*na, *na, a13, combiner->fillOpacity * o);
            if (IsCancelled(cancel))
                return;
        }
        if (combinerFilter) {
            if (DataChannel* na = n.getWritableChannel(kChAlpha))
                // Fades the alpha just derived, a mask's change alone included.
                combinerFilter->Apply(*na, a13, n, destination.plane);
            if (IsCancelled(cancel))
                return;
        }
        // The level plane is current over what was asked: later passes need not redo it.
        lv.dirty.subtract(rendered);
    }

    if (!effectsHidden && GetEffectsInfo(nullptr)) {
        // What the effects drew counts as changed: a later redraw clears it first.
        IRect drawn;
        if (o == 1.0f) {
            RenderWithEffects(destination, dirty, bounds, cancel, aux, coverage, &drawn);
            changedBounds |= drawn;
            return;
        }
        // Layer and effects at full strength, then the whole result moved
        // back toward the backdrop: the opacity reaches the effects too.
        const PixelPlane backdrop = destination.plane;
        DataChannel covered;
        if (coverage)
            covered = DataChannel(coverage->size(), coverage->type());
        RenderWithEffects(destination, dirty, bounds, cancel, aux, coverage ? &covered : nullptr, &drawn);
        if (IsCancelled(cancel))
            return;
        // Effects reach beyond the layer's pixels (shadows, glows): the
        // opacity applies wherever they drew, not only over the layer.
        const Region r = dirty.totalRegion().clipped(drawn);
        const ChannelSet t = dirty.channels() & blendChannels;
        if (!r.isEmpty() && !t.isEmpty()) {
            // A Dissolve level plane holds its pattern in its alpha.
            const bool dissolve = combiner->mode == LayerCombiner::kDissolve;
            fadeTowardBackdrop(destination.plane, backdrop, dissolve ? n.getChannel(kChAlpha) : nullptr, o, r, t,
                               cancel);
        }
        if (IsCancelled(cancel))
            return;
        if (coverage && !r.isEmpty())
            AccumulateCoverage(*coverage, covered, o, r);
        changedBounds |= drawn;
        return;
    }

    if (combiner) {
        const Region r = dirty.totalRegion().clipped(bounds);
        const ChannelSet t = dirty.channels() & blendChannels;
        const float v = combiner->fillOpacity * o;
        if (!r.isEmpty() && !t.isEmpty() && v > 0.0f) {
            const DataChannel* na = n.getChannel(kChAlpha);
            const float k = combineCoefficient(*combiner, v);
            combiner.data()->Combine(destination.plane, r, t, n, na, {0, 0}, false, aux, k, false);
            if (coverage && na)
                AccumulateCoverage(*coverage, *na, k, r);
        }
        if (IsCancelled(cancel))
            return;
    }
    changedBounds |= bounds;
}

// ---- anchor ----

void cAnchorBgrSG::Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile,
                         cBaseNodeSG* previous, int positionShift)
{
    if (!previous) {
        ResetLevels(format, size, profile);
        return;
    }
    if (previous != this)
        Swap(*previous);
    if (positionShift != 0)
        MarkAllDirty();
}

void cAnchorBgrSG::Swap(cBaseNodeSG& other)
{
    auto& o = static_cast<cAnchorBgrSG&>(other);
    levels.swap(o.levels);
    std::swap(pending, o.pending);
    std::swap(visible, o.visible);
    std::swap(contentBounds, o.contentBounds);
    std::swap(snapshotValid, o.snapshotValid);
    levelBounds.swap(o.levelBounds);
}

void cAnchorBgrSG::Prepare(ChangeRecord& parentDirty, bool v, bool, bool& startHere)
{
    snapshotValid = false;
    if (v != visible) {
        visible = v;
        if (!v) {
            if (!parentDirty.isEmpty())
                parentDirty.addTo(levels);
            return;
        }
    }
    if (!visible)
        return;
    if (!pending.isEmpty()) {
        parentDirty.base.unite(pending);
        pending.clear();
    } else {
        startHere = snapshotValid = parentDirty.isEmpty();
    }
    parentDirty.addTo(levels);
}

bool cAnchorBgrSG::CanStartAt(int level, const ChannelRegion& area) const
{
    if (!snapshotValid || level < 0 || level >= levels.levelCount())
        return false;
    ChannelRegion d = levels.level(level).dirty;
    return !d.subtract(area);
}

void cAnchorBgrSG::Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                          IRect& changedBounds, const CancelWord&, cSceneAuxStore&, DataChannel*)
{
    if (!visible)
        return;
    const int i = destination.index();
    if (i < 0 || i >= levels.levelCount())
        return;
    PlaneRegionList::Level& lv = levels.level(i);
    // First by default (at the bottom of its list) rather than chosen, the
    // snapshot may still be dirty on this level: what lies below is then
    // already in the destination.
    if (snapshotValid && first && CanStartAt(i, dirty)) {
        changedBounds = std::size_t(i) < levelBounds.size() && !levelBounds[std::size_t(i)].isEmpty()
                            ? levelBounds[std::size_t(i)]
                            : toLevelRect(contentBounds, i);
        DataStorage::updateChannels(destination.plane, dirty, lv.plane, {0, 0});
        return;
    }
    contentBounds = fromLevelRect(changedBounds, i);
    if (!contentBounds.isEmpty())
        contentBounds = IRect::intersected(contentBounds, levelRect());
    if (levelBounds.size() <= std::size_t(i))
        levelBounds.resize(std::size_t(i) + 1);
    levelBounds[std::size_t(i)] = changedBounds;
    ChannelRegion r = lv.dirty;
    r.intersect(dirty);
    const Region area = r.totalRegion();
    DataStorage::copyChannels(lv.plane, destination.plane,
                              lv.plane.getChannels(DataStorage::kAllChannelsMask), area, {0, 0});
    lv.dirty.subtract(r);
}

} // namespace Orvik::Document::Detail
