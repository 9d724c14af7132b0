/*
 * Composites the two kinds of node that hold other nodes: groups and clipping runs. Adopt takes
 * over planes from a previous graph, Prepare gathers changes from the children upwards and marks
 * the levels dirty, and Render draws from those marks, so it needs both to have run. A group draws
 * straight into the destination, through a masked copy of it, or into a plane of its own. A
 * clipping node draws its base and clipped layers into its plane, then puts the base's alpha back.
 * startIndex, set in Prepare, lets Render skip children below an anchor.
 */
#include "document/scenegraph/GroupNode.h"

#include "document/scenegraph/NodeSupport.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <utility>

namespace Orvik::Document::Detail {

using DataStorage::applyProcessing;
using DataStorage::DataChannel;
using DataStorage::DstArg;
using DataStorage::kChAlpha;
using DataStorage::kChExtra;
using DataStorage::kChMask;
using DataStorage::kChVMask;
using DataStorage::ProcessingPtr;
using DataStorage::SrcArg;

namespace {

// Bits 1 to 12 are set and bit 0 is clear. Masked with a region's channels, this picks the colour
// areas handed to the combiner filter.
constexpr std::uint32_t kColourBits = 0x1FFE;

// An empty rectangle adds nothing, and an empty b takes r as it is, so the coordinates an empty
// rectangle happens to hold cannot stretch the result.
void uniteBounds(IRect& b, const IRect& r)
{
    if (r.isEmpty())
        return;
    if (b.isEmpty())
        b = r;
    else
        b |= r;
}

// Mask and vector-mask changes reach the composite as alpha changes.
void masksToAlpha(ChannelRegion& changes)
{
    // The mask areas stay in the record beside the alpha area they add. r is a copy, because
    // addRegion changes the record it was read from.
    for (int id : {kChMask, kChVMask}) {
        const Region r = changes.region(id);
        if (!r.isEmpty())
            changes.addRegion(ChannelSet::of(kChAlpha), r);
    }
}

// The matching node of a previous list for a node at index i: the first of
// the same layer id, and only when its kind is the same too.
cBaseNodeSG* matchIn(const NodeList& previous, const cBaseNodeSG& node, int& j)
{
    // A clipping node carries its base layer's id, so the id alone does not tell it from a plain
    // node of that layer. The kind test also backs the static_cast that the Adopt methods here
    // apply to the node they are given.
    for (std::size_t k = 0; k < previous.size(); ++k) {
        cBaseNodeSG* p = previous[k].data();
        if (p && p->layerId == node.layerId) {
            if (p->kind != node.kind)
                return nullptr;
            j = int(k);
            return p;
        }
    }
    return nullptr;
}

// Adopts every node of list from the previous list; true when any match moved.
bool adoptList(NodeList& list, const NodeList* previous, const PixelFormat& format, ISize size,
               const ProfileRef& profile)
{
    // The shift is the new index minus the old one: going from [A, B, C] to [B, A, C] gives B -1,
    // A +1 and C 0, so moved is true. A node without a match does not count as moved, which is why
    // the callers compare the list lengths as well.
    bool moved = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        cBaseNodeSG* n = list[i].data();
        if (!previous) {
            n->Adopt(format, size, profile, nullptr, 0);
            continue;
        }
        int j = 0;
        cBaseNodeSG* match = matchIn(*previous, *n, j);
        const int shift = match ? int(i) - j : 0;
        if (shift != 0)
            moved = true;
        n->Adopt(format, size, profile, match, shift);
    }
    return moved;
}

// The mask weights of a level over area: the mask, the vector mask or their
// product; null when neither applies.
const DataChannel* maskWeights(cBaseNodeSG& n, int level, bool useMask, bool useVMask, const Region& area,
                               DataChannel& product)
{
    const DataChannel* m =
        useMask ? n.maskCache.level(level).update(area, ChannelSet::of(kChMask)).getChannel(kChMask) : nullptr;
    const DataChannel* vm = useVMask ? n.vectorMaskCache.level(level)
                                           .update(area, ChannelSet::of(kChVMask))
                                           .getChannel(kChVMask)
                                     : nullptr;
    if (m && vm) {
        // The product goes into the caller's channel, which leaves the mask cache unmultiplied for
        // later renders. The returned pointer may point at product, so the caller has to keep it
        // alive while using the weights. Without a matching operation the product holds the mask
        // alone.
        product = DataChannel(*m);
        ProcessingPtr op = DataStorage::createProcessing_mul(product.type(), product.type(), vm->type());
        if (op) {
            DstArg dst;
            dst.channel = &product;
            dst.region = area;
            applyProcessing(*op, dst, SrcArg{&product, 0, 0}, SrcArg{vm, 0, 0});
        }
        return &product;
    }
    return m ? m : vm;
}

// Scales target in place. With both factors a single operation takes the three values together:
// alpha 0.8 under a mask of 0.5 and a vector mask of 0.5 becomes 0.2. With neither factor target
// stays as it is.
void multiplyBy(DataChannel& target, const DataChannel* a, const DataChannel* b, const Region& area)
{
    DstArg dst;
    dst.channel = &target;
    dst.region = area;
    if (a && b) {
        ProcessingPtr op = DataStorage::createProcessing_mul3(target.type(), target.type(), a->type(), b->type());
        if (op)
            applyProcessing(*op, dst, SrcArg{&target, 0, 0}, SrcArg{a, 0, 0}, SrcArg{b, 0, 0});
    } else if (const DataChannel* k = a ? a : b) {
        ProcessingPtr op = DataStorage::createProcessing_mul(target.type(), target.type(), k->type());
        if (op)
            applyProcessing(*op, dst, SrcArg{&target, 0, 0}, SrcArg{k, 0, 0});
    }
}

// The channels come from the node and the element type from the plane, so a fill matches the
// storage it goes into.
PixelFormat outputFormat(const cBaseNodeSG& n, const PixelPlane& p)
{
    return PixelFormat(n.OutputChannels(), p.defaultType());
}

// Dissolve copies colour wherever the alpha it is given is set: below full
// strength the alpha goes through the pattern at the opacities first, into
// scratch, as the level plane is kept. Otherwise alpha itself.
const DataChannel* dissolvedAlpha(const LayerCombiner& combiner, float strength, const DataChannel* alpha,
                                  const Region& region, DataChannel& scratch)
{
    if (combiner.mode != LayerCombiner::kDissolve || !alpha || !(strength < 1.0f))
        return alpha;
    // The result may point at scratch, so scratch must outlive the combine that reads it. When no
    // pattern could be written, the plain alpha is used instead.
    scratch = DataChannel(alpha->size(), alpha->type());
    return writeDissolvedAlpha(scratch, *alpha, region, strength) ? &scratch : alpha;
}

} // namespace

// Picks the child to draw first. In [raster, anchor, raster] with startIndex 1, the anchor is
// asked whether it can start at this level for this area; if so, drawing begins at 1 and the
// raster below it is skipped, otherwise everything is drawn from 0. The -1 that Prepare leaves
// when it finds no start also gives 0.
int chooseStart(const NodeList& list, int startIndex, int level, const ChannelRegion& area)
{
    if (startIndex < 0 || startIndex >= int(list.size()))
        return 0;
    const cBaseNodeSG* n = list[std::size_t(startIndex)].data();
    if (!n || n->kind != cBaseNodeSG::KindAnchor)
        return 0;
    return static_cast<const cAnchorBgrSG*>(n)->CanStartAt(level, area) ? startIndex : 0;
}

// ---- group ----

cGroupLayerSG::~cGroupLayerSG()
{
    // The children go first, while the group's other members still exist.
    children.clear();
}

// Searches depth first and tests the group before its children, so the first hit in that order is
// returned.
cBaseNodeSG* cGroupLayerSG::FindNode(std::uint32_t id)
{
    if (cBaseNodeSG* self = cBaseNodeSG::FindNode(id))
        return self;
    for (cBaseNodeSG::ptr_t& c : children)
        if (cBaseNodeSG* f = c.data()->FindNode(id))
            return f;
    return nullptr;
}

// A full change marks the levels dirty at once and notes the channels for recompositing; other
// kinds are left to the base class.
void cGroupLayerSG::AddChanges(ChannelSet channels, int k)
{
    if (k == kFull) {
        MarkAllDirty();
        recompositeChanges = recompositeChanges | channels;
        return;
    }
    cBaseNodeSG::AddChanges(channels, k);
}

void cGroupLayerSG::CommitLayer()
{
    // Equal pointers end the walk here: the children are committed only along with a group whose
    // own layer pointer differs.
    if (previousLayer.data() == currentLayer.data())
        return;
    previousLayer = currentLayer;
    for (cBaseNodeSG::ptr_t& c : children)
        c.data()->CommitLayer();
}

void cGroupLayerSG::Swap(cBaseNodeSG& other)
{
    cBaseNodeSG::Swap(other);
    // drawnAt holds the bounds drawn on each level, so it has to travel with the node state the
    // base class exchanges. The cast needs other to be a group.
    drawnAt.swap(static_cast<cGroupLayerSG&>(other).drawnAt);
}

void cGroupLayerSG::Rebind(const DocumentData& document)
{
    cBaseNodeSG::Rebind(document);
    for (cBaseNodeSG::ptr_t& c : children)
        c.data()->Rebind(document);
}

void cGroupLayerSG::ExtendByEffects(int level, const IRect& requested, IRect& rect)
{
    // A hidden or childless group draws nothing, so neither its own effects nor those of its
    // children may widen the area.
    if (!visible || children.empty())
        return;
    cBaseNodeSG::ExtendByEffects(level, requested, rect);
    // Each child gets the same request while rect keeps growing, so one child's reach does not
    // become another's request.
    for (cBaseNodeSG::ptr_t& c : children)
        c.data()->ExtendByEffects(level, requested, rect);
}

void cGroupLayerSG::Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
                          int)
{
    UpdateEffectNodes(format, size, profile, previous);
    if (!previous) {
        adoptList(children, nullptr, format, size, profile);
        ResetLevels(format, size, profile);
        // With fresh levels nothing is known about the content yet, so the bounds cover the whole
        // level and the drawn areas of the old planes are forgotten.
        contentBounds = levelRect();
        drawnAt.clear();
        return;
    }
    bool changed = false;
    // A node adopting from itself keeps its children and hands each one to itself; nothing is
    // matched or swapped.
    if (previous == this) {
        for (cBaseNodeSG::ptr_t& c : children)
            c.data()->Adopt(format, size, profile, c.data(), 0);
    } else {
        auto* old = static_cast<cGroupLayerSG*>(previous);
        // The length test catches a child that was added or removed without moving the others,
        // such as [A, B] becoming [A, B, C], where adoptList sees shifts of 0 only.
        changed = old->children.size() != children.size();
        if (adoptList(children, &old->children, format, size, profile))
            changed = true;
        Swap(*previous);
    }
    if (CompareLayers(previous, changed) != 1 && changed)
        MarkAllDirty();
    // With no change waiting, contentBounds still describes the planes. Otherwise it widens to the
    // whole level, as renderIsolated takes its bounds from there when the plane needs no redraw.
    if (pending.isEmpty() && fullChanges.isEmpty() && recompositeChanges.isEmpty() && rederiveChanges.isEmpty())
        return;
    contentBounds = levelRect();
}

void cGroupLayerSG::Prepare(ChangeRecord& parentDirty, bool parentVisible, bool, bool&)
{
    // Cleared on each pass, so that an anchor found in an earlier pass is not used when none
    // reports a start now.
    startIndex = -1;
    readBlendState(layer());
    ChangeRecord changes;
    UpdateMasks(changes.base);
    changes.base.unite(pending);
    // Handed over once: from here on the dirty marks on the levels remember what is still to be
    // drawn.
    pending.clear();
    if (children.empty()) {
        // Nothing to draw, but what the group last drew still has to go.
        parentDirty.unite(changes);
        return;
    }
    const bool shown = parentVisible && IsShown();
    const bool firstChild = combiner && combiner->mode == LayerCombiner::kPassThrough;
    // An anchor in a pass-through group holds the composite below it, what
    // lies below the group included: what changed there must reach it.
    if (firstChild)
        changes.unite(parentDirty);
    // changes grows from child to child, so each one sees what changed beneath it. The last child
    // to set here wins: if those at 1 and 4 both do, startIndex is 4 and the most children are
    // skipped.
    for (std::size_t i = 0; i < children.size(); ++i) {
        bool here = false;
        children[i].data()->Prepare(changes, shown, i == 0 && firstChild, here);
        if (here)
            startIndex = int(i);
    }
    // Not clipped to the bounds: the children's effects reach further on
    // the coarser levels.
    if (!firstChild)
        addUnderlyingChanges(parentDirty, levelRect(), changes);
    const int effects = CollectChanges(parentDirty, changes, parentVisible);
    if (effects > 0 && PassesThrough()) {
        // A pass-through group with shown effects renders isolated, still
        // at the group's opacity and fill opacity.
        LayerCombiner::ptr_t normal(combiner ? new LayerCombiner(*combiner) : new LayerCombiner);
        // The mode changes on a new combiner, which leaves the object the pointer held before
        // untouched.
        normal.data()->SetMode(LayerCombiner::kNormal);
        combiner = normal;
    }
    if ((maskEnabled || vectorMaskEnabled) && PassesThrough()) {
        // What changes below a masked pass-through group changes its output inside the mask.
        // An enabled mask the layer does not have limits nothing, as in Render.
        ChangeRecord below = parentDirty;
        // With a mask spanning 100 to 200 on one axis, a change below from 150 to 300 counts from
        // 150 to 200.
        if (maskEnabled && !maskBounds.isEmpty())
            below.clip(maskBounds);
        if (vectorMaskEnabled && !vectorMaskBounds.isEmpty())
            below.clip(vectorMaskBounds);
        changes.unite(below);
    }
    // The conversion has to come before the next two steps, since both the group's own levels and
    // the parent need mask changes to arrive as alpha.
    changes.forEach(masksToAlpha);
    changes.addTo(levels);
    parentDirty.unite(changes);
}

void cGroupLayerSG::Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool, IRect& changedBounds,
                           const CancelWord& cancel, cSceneAuxStore& aux, DataChannel* coverage)
{
    if (!visible || children.empty())
        return;
    const int z = destination.index();
    if (z < 0 || z >= levels.levelCount())
        return;
    // own is the part that was asked for and is also out of date. The paths that draw into the
    // group's plane refresh this part alone, while the blend onto the destination covers the whole
    // request.
    ChannelRegion own = levels.level(z).dirty;
    own.intersect(dirty);
    const bool pass = PassesThrough();
    const bool fx = !effectsHidden && GetEffectsInfo(nullptr);
    const float v = combiner ? combiner->opacity : 1.0f;
    IRect r, drawn;
    // Isolation is needed for a group that does not pass through, for effects, and when a caller
    // wants coverage at reduced opacity. The pass-through paths start from the caller's
    // changedBounds, because an adjustment among the children reads there what changed below it;
    // an isolated group starts with empty bounds.
    if (!pass || fx || (coverage && v < 1.0f)) {
        renderIsolated(destination, dirty, own, r, drawn, cancel, aux, coverage);
    } else if (maskEnabled || vectorMaskEnabled) {
        r = changedBounds;
        renderMaskedPassThrough(destination, dirty, own, r, cancel, aux, coverage);
    } else {
        r = changedBounds;
        renderPassThrough(destination, dirty, chooseStart(children, startIndex, z, dirty), r, cancel, aux, coverage);
    }
    // A cancelled render reports no bounds, so the caller's changedBounds stays as it came.
    if (IsCancelled(cancel))
        return;
    uniteBounds(changedBounds, r);
    uniteBounds(changedBounds, drawn);
    // Only r goes into the content bounds. The area drawn by effects is reported upwards but is
    // not part of the group's own pixels.
    contentBounds = fromLevelRect(r, z);
    if (!contentBounds.isEmpty())
        contentBounds = IRect::intersected(contentBounds, levelRect());
}

void cGroupLayerSG::renderPassThrough(PlaneRegionList::Level& destination, const ChannelRegion& dirty, int s,
                                      IRect& r, const CancelWord& cancel, cSceneAuxStore& aux,
                                      DataChannel* coverage)
{
    PixelPlane& d = destination.plane;
    const float a = combiner ? combiner->fillOpacity * combiner->opacity : 1.0f;
    // Requested channels the group may not blend. The children may still write them, so they are
    // copied back from the backdrop at the end.
    const ChannelSet restore = dirty.channels() & ~std::uint32_t(blendChannels);
    // Only a fade or a restore reads the backdrop again.
    PixelPlane backdrop;
    // The copy has to be taken before the first child draws over d.
    if (a < 1.0f || !restore.isEmpty())
        backdrop = d;
    for (std::size_t i = std::size_t(s); i < children.size(); ++i) {
        // first is true only when drawing starts at an anchor above index 0; a child at 0 draws
        // over what already lies in the destination.
        children[i].data()->Render(destination, dirty, int(i) == s && s > 0, r, cancel, aux, coverage);
        if (IsCancelled(cancel))
            return;
    }
    // The result moves back toward the backdrop by 1 - a. With fill opacity 0.5 and opacity 0.8, a
    // is 0.4, so a value of 100 over a backdrop of 50 ends at 100 * 0.4 + 50 * 0.6 = 70.
    if (a < 1.0f)
        InterpolatePlanes(d, d, backdrop, nullptr, 1.0f - a, dirty.totalRegion(), blendChannels & dirty.channels(),
                          cancel);
    if (!restore.isEmpty())
        DataStorage::copyChannels(d, backdrop, restore, d.rect(), {0, 0});
    levels.level(destination.index()).dirty.subtract(dirty);
}

void cGroupLayerSG::renderMaskedPassThrough(PlaneRegionList::Level& destination, const ChannelRegion& dirty,
                                            ChannelRegion& own, IRect& r, const CancelWord& cancel,
                                            cSceneAuxStore& aux, DataChannel* coverage)
{
    const int z = destination.index();
    PlaneRegionList::Level& lv = levels.level(z);
    PixelPlane& p = lv.plane;
    // The output channels all take the same area, because the backdrop copied in below must be
    // complete before the children blend on it.
    own.addRegion(OutputChannels(), own.totalRegion());
    DataStorage::updateChannels(p, own, destination.plane, {0, 0});
    if (IsCancelled(cancel))
        return;
    // The start is judged on own rather than on dirty, as own is the area the children draw here.
    const int s = chooseStart(children, startIndex, z, own);
    for (std::size_t i = std::size_t(s); i < children.size(); ++i) {
        children[i].data()->Render(lv, own, int(i) == s && s > 0, r, cancel, aux, coverage);
        if (IsCancelled(cancel))
            return;
    }
    const IRect mb = toLevelRect(maskBounds, z);
    const IRect vb = toLevelRect(vectorMaskBounds, z);
    const bool useM = maskEnabled && !mb.isEmpty();
    const bool useV = vectorMaskEnabled && !vb.isEmpty();
    if (useM)
        r = IRect::intersected(r, mb);
    bool composite = true;
    // Once r is empty there is nothing to composite, and it is not cut against the vector mask.
    // The dirty area is still cleared below, as the children have been drawn into the level plane.
    if (useV) {
        if (r.isEmpty())
            composite = false;
        else
            r = IRect::intersected(r, vb);
    }
    if (composite && !r.isEmpty()) {
        DataChannel product;
        const Region area = own.region(kChAlpha);
        const DataChannel* w = maskWeights(*this, z, useM, useV, area, product);
        const float a = combiner ? combiner->fillOpacity * combiner->opacity : 1.0f;
        // The destination moves toward the level plane by weight times a: a mask value of 0.5 with
        // a at 0.8 gives 0.4. The blend covers the whole request, not only own, because the plane
        // keeps earlier results elsewhere; Prepare therefore marks it dirty for changes below the
        // group too.
        InterpolatePlanes(destination.plane, destination.plane, p, w, a, dirty.totalRegion().clipped(r),
                          blendChannels & dirty.channels(), cancel);
    }
    lv.dirty.subtract(own);
}

void cGroupLayerSG::renderIsolated(PlaneRegionList::Level& destination, const ChannelRegion& dirty, ChannelRegion& own,
                                   IRect& r, IRect& drawn, const CancelWord& cancel, cSceneAuxStore& aux,
                                   DataChannel* coverage)
{
    const int z = destination.index();
    PlaneRegionList::Level& lv = levels.level(z);
    PixelPlane& p = lv.plane;
    PixelPlane& d = destination.plane;
    const bool pass = PassesThrough();
    // The children draw into the level plane only: the destination stays the
    // backdrop until the blends below, which take their copy (shared tiles)
    // only when they need one.
    DataChannel kc;
    if (pass)
        kc = DataChannel(lv.plane.size(), p.defaultType());
    // An ordinary group takes coverage from its own alpha later. A passing one has the backdrop in
    // its plane, so its children's coverage must be gathered separately.
    DataChannel* childCoverage = pass ? &kc : nullptr;

    if (own.channels().isEmpty()) {
        // The level plane is current over the request.
        r = toLevelRect(contentBounds, z);
        // The recorded bounds of this level are joined in, since contentBounds is shared by the
        // levels and holds whatever the last render left there.
        if (std::size_t(z) < drawnAt.size())
            uniteBounds(r, drawnAt[std::size_t(z)]);
    } else {
        own.addRegion(OutputChannels(), own.totalRegion());
        own.clearChannel(kChExtra);
        // A passing group starts from the backdrop, so its children blend with what lies below. An
        // ordinary group starts from a plain fill, and its children blend among themselves.
        if (pass)
            DataStorage::updateChannels(p, own, d, {0, 0});
        else
            p.fillRegion(own, nullptr, outputFormat(*this, p));
        r = IRect();
        const int s = chooseStart(children, startIndex, z, own);
        for (std::size_t i = std::size_t(s); i < children.size(); ++i) {
            children[i].data()->Render(lv, own, int(i) == s, r, cancel, aux, childCoverage);
            // Leaving before the dirty area is subtracted further down means the next render draws
            // this part again.
            if (IsCancelled(cancel))
                return;
        }
        const Region alphaArea = own.region(kChAlpha);
        const IRect mb = toLevelRect(maskBounds, z);
        const IRect vb = toLevelRect(vectorMaskBounds, z);
        // An enabled mask with empty bounds limits nothing, so it neither cuts r nor scales the
        // alpha.
        const bool useM = maskEnabled && !mb.isEmpty();
        const bool useV = vectorMaskEnabled && !vb.isEmpty();
        if (!alphaArea.isEmpty() && (useM || useV)) {
            if (useM)
                r = IRect::intersected(r, mb);
            if (useV)
                r = IRect::intersected(r, vb);
            const DataChannel* m =
                useM ? maskCache.level(z).update(alphaArea, ChannelSet::of(kChMask)).getChannel(kChMask) : nullptr;
            const DataChannel* vm = useV ? vectorMaskCache.level(z)
                                               .update(alphaArea, ChannelSet::of(kChVMask))
                                               .getChannel(kChVMask)
                                         : nullptr;
            // The masks go into the plane's alpha before the effects and blends below read it, and
            // into the children's coverage so that the two agree.
            if (DataChannel* pa = p.getWritableChannel(kChAlpha))
                multiplyBy(*pa, m, vm, alphaArea);
            if (childCoverage)
                multiplyBy(kc, m, vm, alphaArea);
        }
        if (combinerFilter) {
            // The filter is given the group's plane and the destination together, so it has to run
            // while d is still the untouched backdrop.
            if (DataChannel* pa = p.getWritableChannel(kChAlpha))
                combinerFilter->Apply(*pa, own.unitedRegion(own.channels() & kColourBits), p, d);
            if (IsCancelled(cancel))
                return;
        }
        // A group that does not pass through owns its plane: what was
        // rendered stays current until something inside it changes.
        if (!pass) {
            lv.dirty.subtract(own);
            if (drawnAt.size() <= std::size_t(z))
                drawnAt.resize(std::size_t(z) + 1);
            drawnAt[std::size_t(z)] = r;
        }
    }
    if (IsCancelled(cancel))
        return;
    const bool fx = !effectsHidden && GetEffectsInfo(nullptr);
    const float v = combiner ? combiner->opacity : 1.0f;
    const ChannelSet channels = blendChannels & dirty.channels();
    if (fx) {
        // Taken before the effects draw into d, because the fade at the end needs the earlier
        // pixels.
        const PixelPlane backdrop = d;
        const Region whole = dirty.totalRegion();
        const DissolvedForEffects dissolved(pass ? nullptr : combiner.data(), p, r);
        if (pass) {
            RenderWithEffects(destination, dirty, r, cancel, aux, &kc, &drawn);
            if (coverage)
                AccumulateCoverage(*coverage, kc, v, whole);
        } else if (coverage && v != 1.0f) {
            // Coverage goes to a separate channel first so that the opacity can weight it. At an
            // opacity of 1 no weighting is needed and the caller's channel is written directly.
            DataChannel own2(lv.plane.size(), p.defaultType());
            RenderWithEffects(destination, dirty, r, cancel, aux, &own2, &drawn);
            AccumulateCoverage(*coverage, own2, v, whole);
        } else {
            RenderWithEffects(destination, dirty, r, cancel, aux, coverage, &drawn);
        }
        // The effects path composites at fill opacity; the group's opacity
        // applies to the result as a whole.
        if (v < 1.0f && !IsCancelled(cancel) && !whole.isEmpty() && !channels.isEmpty())
            fadeTowardBackdrop(d, backdrop, dissolved.pattern(), v, whole, channels, cancel);
        return;
    }
    const Region region = dirty.totalRegion().clipped(r);
    if (region.isEmpty() || channels.isEmpty())
        return;
    const DataChannel* pa = p.getChannel(kChAlpha);
    if (!pass) {
        const float a = combiner->fillOpacity * combiner->opacity;
        // At zero strength nothing is drawn and no coverage is added.
        if (a <= 0.0f)
            return;
        DataChannel dissolved;
        // dissolved is declared outside the call because pa may point into it until coverage has
        // been accumulated.
        pa = dissolvedAlpha(*combiner, a, pa, region, dissolved);
        const float k = combineCoefficient(*combiner, a);
        combiner.data()->Combine(d, region, channels, p, pa, {0, 0}, false, aux, k, false);
        if (coverage && pa)
            AccumulateCoverage(*coverage, *pa, k, region);
        return;
    }
    // Passing through but isolated for coverage: the level plane holds the
    // backdrop with the children on it; the destination takes it at the
    // group's opacity.
    if (v < 1.0f) {
        const PixelPlane backdrop = d;
        DataStorage::copyChannels(d, p, channels, region, {0, 0});
        InterpolatePlanes(d, d, backdrop, nullptr, 1.0f - v, region, channels, cancel);
    } else {
        DataStorage::copyChannels(d, p, channels, region, {0, 0});
    }
    if (coverage)
        AccumulateCoverage(*coverage, kc, v, region);
}

// ---- clipping group ----

cClippingMaskSG::~cClippingMaskSG()
{
    // The clipped nodes are released before the base they sit on.
    clippedNodes.clear();
    baseNode.reset();
}

cBaseNodeSG* cClippingMaskSG::FindNode(std::uint32_t id)
{
    // This node shares its base layer's id but does not return itself: a search for that id ends
    // at the base node, or inside it when the base is a group.
    if (baseNode)
        if (cBaseNodeSG* f = baseNode.data()->FindNode(id))
            return f;
    for (cBaseNodeSG::ptr_t& c : clippedNodes)
        if (cBaseNodeSG* f = c.data()->FindNode(id))
            return f;
    return nullptr;
}

void cClippingMaskSG::CommitLayer()
{
    if (baseNode) {
        baseNode.data()->CommitLayer();
        // Read after the base has committed, so that this node mirrors the base's new state; it
        // has no layer of its own.
        previousLayer = baseNode->previousLayer;
    }
    for (cBaseNodeSG::ptr_t& c : clippedNodes)
        c.data()->CommitLayer();
}

void cClippingMaskSG::Rebind(const DocumentData& document)
{
    if (baseNode) {
        baseNode.data()->Rebind(document);
        // Both pointers follow the base after its rebind, keeping layer() in step with the base
        // layer.
        previousLayer = baseNode->previousLayer;
        currentLayer = baseNode->currentLayer;
    }
    for (cBaseNodeSG::ptr_t& c : clippedNodes)
        c.data()->Rebind(document);
}

void cClippingMaskSG::ExtendByEffects(int level, const IRect& requested, IRect& rect)
{
    // visible is copied from the base in Prepare, so a hidden base also stops the clipped layers
    // from widening the area.
    if (!visible)
        return;
    if (baseNode)
        baseNode.data()->ExtendByEffects(level, requested, rect);
    for (cBaseNodeSG::ptr_t& c : clippedNodes)
        c.data()->ExtendByEffects(level, requested, rect);
}

void cClippingMaskSG::Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
                            int)
{
    if (!previous) {
        if (baseNode)
            baseNode.data()->Adopt(format, size, profile, nullptr, 0);
        adoptList(clippedNodes, nullptr, format, size, profile);
        ResetLevels(format, size, profile);
        return;
    }
    if (previous == this) {
        if (baseNode)
            baseNode.data()->Adopt(format, size, profile, baseNode.data(), 0);
        for (cBaseNodeSG::ptr_t& c : clippedNodes)
            c.data()->Adopt(format, size, profile, c.data(), 0);
        return;
    }
    auto* old = static_cast<cClippingMaskSG*>(previous);
    if (baseNode) {
        cBaseNodeSG* ob = old->baseNode.data();
        // A different base layer or kind adopts nothing, since its old planes would hold another
        // layer's pixels.
        const bool same = ob && ob->layerId == baseNode->layerId && ob->kind == baseNode->kind;
        baseNode.data()->Adopt(format, size, profile, same ? ob : nullptr, 0);
    }
    // adoptList must stay on the left of the ||. With the length test first, a changed length
    // would skip the call and leave the clipped nodes without planes.
    const bool moved = adoptList(clippedNodes, &old->clippedNodes, format, size, profile) ||
                       clippedNodes.size() != old->clippedNodes.size();
    levels.swap(old->levels);
    std::swap(visible, old->visible);
    // A clipped layer that came, went or moved changes the whole chain; the
    // chain reports what its base has yet to render.
    if (moved && baseNode)
        baseNode.data()->MarkAllDirty();
}

void cClippingMaskSG::Prepare(ChangeRecord& parentDirty, bool parentVisible, bool first, bool&)
{
    startIndex = -1;
    if (!baseNode)
        return;
    cBaseNodeSG& base = *baseNode.data();
    bool unused = false;
    // The base reports straight into parentDirty, as it would if nothing were clipped to it. Its
    // own start flag is dropped, because startIndex refers to the clipped nodes.
    base.Prepare(parentDirty, parentVisible, first, unused);
    visible = base.visible;
    // What the base has yet to render, and on the coarser levels what this
    // pass gave them (a base group's effects can give them areas of their
    // own). Not those levels' dirty areas: they stay until a view draws the
    // level, and handing them up on every pass would keep an anchor above
    // from ever starting at its snapshot.
    ChangeRecord changes;
    if (base.levels.levelCount() > 0)
        changes.base = base.levels.level(0).dirty;
    changes.coarse = parentDirty.coarse;
    for (std::size_t i = 0; i < clippedNodes.size(); ++i) {
        bool here = false;
        // The clipped layers count as hidden whenever the base is. The lowest of them is prepared
        // as first, as it lies directly on the base.
        clippedNodes[i].data()->Prepare(changes, parentVisible && visible, i == 0, here);
        if (here)
            startIndex = int(i);
    }
    changes.forEach(masksToAlpha);
    changes.addTo(levels);
    parentDirty.unite(changes);
}

void cClippingMaskSG::Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                             IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                             DataChannel* coverage)
{
    if (!visible || !baseNode)
        return;
    const int z = destination.index();
    if (z < 0 || z >= levels.levelCount())
        return;
    cBaseNodeSG& base = *baseNode.data();
    PlaneRegionList::Level& e = levels.level(z);
    PixelPlane& p = e.plane;
    // The redraw covers the dirty part of the request. Its total area is spread over the output
    // channels, because the plane is filled and drawn anew there and a channel left out would keep
    // old values beside new ones.
    ChannelRegion c = e.dirty;
    c.intersect(dirty);
    c.addRegion(OutputChannels(), c.totalRegion());
    p.fillRegion(c, nullptr, outputFormat(*this, p));
    IRect g;
    // The result stands in for the base layer, so it may write only the channels the base may.
    blendChannels = base.blendChannels;

    // The base renders into this node's plane with the plain Normal
    // combiner; the composite below takes the base layer's own.
    // With shown effects on the base layer they move here too: they are
    // drawn around the clipped result. Swapped back on every exit.
    const bool fxBase = !base.effectsHidden && base.GetEffectsInfo(nullptr);
    // The effects flag is fixed at construction, so the closing swap moves back exactly what the
    // opening one moved. Between the two, this node's combiner is the base layer's own.
    struct Exchange {
        cClippingMaskSG& self;
        cBaseNodeSG& base;
        bool effects;
        Exchange(cClippingMaskSG& s, cBaseNodeSG& b, bool fx) : self(s), base(b), effects(fx) { swap(); }
        ~Exchange() { swap(); }
        void swap()
        {
            std::swap(self.combiner, base.combiner);
            if (effects)
                for (int i = 0; i < 3; ++i)
                    std::swap(self.effectNodes[i], base.effectNodes[i]);
        }
    } exchange(*this, base, fxBase);

    // No coverage is asked of the base or the clipped layers: the caller's coverage is added once,
    // for the clipped result.
    base.Render(e, c, first, g, cancel, aux, nullptr);
    if (IsCancelled(cancel))
        return;
    // Kept because the clipped layers widen g beyond the base.
    const IRect g0 = g;
    const int s = chooseStart(clippedNodes, startIndex, z, c);
    for (std::size_t i = std::size_t(s); i < clippedNodes.size(); ++i) {
        clippedNodes[i].data()->Render(e, c, int(i) == s && s > 0, g, cancel, aux, nullptr);
        if (IsCancelled(cancel))
            return;
    }
    const Region alphaArea = c.region(kChAlpha);
    if (!alphaArea.isEmpty() && z < base.levels.levelCount()) {
        // The clipped layers keep only the base layer's coverage.
        const DataChannel* ba = base.levels.level(z).plane.getChannel(kChAlpha);
        // Drawing the clipped layers may have changed this plane's alpha, so the base's values are
        // copied over it at the same position.
        DataChannel* pa = p.getWritableChannel(kChAlpha);
        if (ba && pa)
            for (const IRect& rc : alphaArea.rects())
                pa->copyRect(*ba, rc, {rc.left, rc.top});
    }
    // With a base spanning 10 to 50 and a clipped layer spanning 30 to 90, g grows to 10 to 90 and
    // is cut back to 10 to 50.
    g = IRect::intersected(g, g0);
    IRect drawn;
    if (fxBase) {
        const float t = combiner ? combiner->opacity : 1.0f;
        const DissolvedForEffects dissolved(combiner.data(), p, g);
        if (t != 1.0f) {
            // Taken before the effects draw, as the fade below returns toward these pixels by what
            // the opacity leaves out.
            const PixelPlane backdrop = destination.plane;
            DataChannel kc;
            // Separate coverage lets the opacity weight it before it joins the caller's.
            if (coverage)
                kc = DataChannel(coverage->size(), coverage->type());
            RenderWithEffects(destination, dirty, g, cancel, aux, coverage ? &kc : nullptr, &drawn);
            if (!IsCancelled(cancel)) {
                // The base's effects reach beyond its pixels: the opacity
                // applies wherever they drew.
                const Region region = dirty.totalRegion().clipped(drawn);
                const ChannelSet w = dirty.channels() & blendChannels;
                if (!region.isEmpty() && !w.isEmpty())
                    fadeTowardBackdrop(destination.plane, backdrop, dissolved.pattern(), t, region, w, cancel);
                if (coverage && !region.isEmpty())
                    AccumulateCoverage(*coverage, kc, t, region);
            }
        } else {
            RenderWithEffects(destination, dirty, g, cancel, aux, coverage, &drawn);
        }
    } else {
        e.dirty.subtract(c);
        if (combiner) {
            const Region region = dirty.totalRegion().clipped(g);
            const ChannelSet channels = dirty.channels() & blendChannels;
            const DataChannel* pa = p.getChannel(kChAlpha);
            if (!region.isEmpty() && !channels.isEmpty()) {
                const float s = combiner->fillOpacity * combiner->opacity;
                DataChannel dissolved;
                pa = dissolvedAlpha(*combiner, s, pa, region, dissolved);
                combiner.data()->Combine(destination.plane, region, channels, p, pa, {0, 0}, false, aux,
                                         combineCoefficient(*combiner, combiner->opacity), false);
                if (coverage && pa)
                    AccumulateCoverage(*coverage, *pa, combineCoefficient(*combiner, s), region);
            }
        }
    }
    // Both are reported: g for the clipped pixels and drawn for effects reaching outside them.
    // Without effects drawn is empty and adds nothing.
    uniteBounds(changedBounds, g);
    uniteBounds(changedBounds, drawn);
}

} // namespace Orvik::Document::Detail
