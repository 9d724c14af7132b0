/*
 * Holds what the scene graph's nodes share: comparing a node's old and new layer, recording what
 * has to be redrawn, and carrying rendered effect planes over from one node to the next. Rebind
 * shifts the current layer into the previous one; the comparison then reads that pair, or another
 * node's current layer, so it has to run after the rebind. Differences in pixels and masks end up
 * as areas in pending, while differences in blending and effects end up as channel sets in
 * fullChanges, recompositeChanges and rederiveChanges. The free functions at the top convert
 * rectangles between levels and write masked or dissolved alpha.
 */
#include "document/scenegraph/SceneNode.h"

#include "document/DocumentData.h"
#include "document/scenegraph/NodeSupport.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document::Detail {

using DataStorage::DataChannel;

// Floors instead of casting, because a cast rounds toward zero: -0.5 must land on pixel -1, not 0,
// or layers with negative offsets would shift by one.
IPoint nodeFloor(const DPoint& p)
{
    return {int(std::floor(p.x)), int(std::floor(p.y))};
}

// Rounds outward so that no touched pixel is lost. At level 2 the span 5 to 9 becomes 5 >> 2 = 1
// to (9 + 3) >> 2 = 3, which covers level-0 pixels 4 to 12.
IRect toLevelRect(const IRect& r, int level)
{
    if (level == 0 || r.isEmpty())
        return r;
    const int d = 1 << level;
    return {r.left >> level, r.top >> level, (r.right + d - 1) >> level, (r.bottom + d - 1) >> level};
}

// Builds a new region rectangle by rectangle; the one passed in stays as it was.
Region movedRegion(const Region& region, IPoint by)
{
    Region out;
    for (const IRect& r : region.rects())
        out.add(r.translated(by.x, by.y));
    return out;
}

// Multiplies instead of shifting left, since coordinates may be negative. It does not undo
// toLevelRect exactly: 5 to 9 comes back from level 2 as 4 to 12, an enclosing rectangle.
IRect fromLevelRect(const IRect& r, int level)
{
    if (level == 0 || r.isEmpty())
        return r;
    return {r.left * (1 << level), r.top * (1 << level), r.right * (1 << level), r.bottom * (1 << level)};
}

// Picks the three-way or two-way product by how many masks are given. With neither mask, or when
// the factory offers no operation for the channel types, nothing is written and target keeps what
// it held.
void writeMaskedAlpha(DataChannel& target, const DataChannel& alpha, const DataChannel* mask,
                      const DataChannel* vectorMask, const Region& region)
{
    DataStorage::DstArg dst;
    dst.channel = &target;
    dst.region = region;
    const DataStorage::SrcArg a{&alpha, 0, 0};
    if (mask && vectorMask) {
        DataStorage::ProcessingPtr op =
            DataStorage::createProcessing_mul3(target.type(), alpha.type(), mask->type(), vectorMask->type());
        if (op)
            DataStorage::applyProcessing(*op, dst, a, DataStorage::SrcArg{mask, 0, 0},
                                         DataStorage::SrcArg{vectorMask, 0, 0});
    } else if (const DataChannel* k = mask ? mask : vectorMask) {
        DataStorage::ProcessingPtr op = DataStorage::createProcessing_mul(target.type(), alpha.type(), k->type());
        if (op)
            DataStorage::applyProcessing(*op, dst, a, DataStorage::SrcArg{k, 0, 0});
    }
}

// Returns false, with target untouched, when no operation exists for the two channel types. The
// caller uses this to know whether there is anything to restore.
bool writeDissolvedAlpha(DataChannel& target, const DataChannel& alpha, const Region& region, float strength)
{
    DataStorage::ProcessingPtr op =
        DataStorage::createProcessing_alpha_dissolve(target.type(), alpha.type(), 0);
    if (!op)
        return false;
    op->setOpacity(strength);
    DataStorage::DstArg dst;
    dst.channel = &target;
    dst.region = region;
    DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{&alpha, 0, 0});
    return true;
}

// Blends what was drawn back toward backdrop by 1 - opacity: opacity 0.75 gives a coefficient of
// 0.25, and opacity 1 gives 0, which leaves destination as drawn. With a pattern the weight is its
// inverse, so pixels where the pattern is at its maximum keep what was drawn.
void fadeTowardBackdrop(PixelPlane& destination, const PixelPlane& backdrop, const DataChannel* pattern,
                        float opacity, const Region& region, ChannelSet channels, const CancelWord& cancel)
{
    // Declared outside the branch because weight points into it until InterpolatePlanes has
    // returned. If no inversion exists for the type, weight stays null and the fade is even over
    // the whole region.
    DataChannel offPattern;
    const DataChannel* weight = nullptr;
    if (pattern) {
        if (DataStorage::ProcessingPtr inv = DataStorage::createProcessing_invert(pattern->type(), pattern->type())) {
            offPattern = DataChannel(pattern->size(), pattern->type());
            DataStorage::DstArg dst;
            dst.channel = &offPattern;
            dst.region = region;
            DataStorage::applyProcessing(*inv, dst, DataStorage::SrcArg{pattern, 0, 0});
            weight = &offPattern;
        }
    }
    // The same plane is both the first source and the target, so the mix happens in place.
    const PixelPlane& drawn = destination;
    InterpolatePlanes(destination, drawn, backdrop, weight, 1.0f - opacity, region, channels, cancel);
}

// Replaces the plane's alpha with its dissolved pattern for the lifetime of this object. Other
// blend modes, empty bounds and a strength of 1 or more leave the plane alone.
DissolvedForEffects::DissolvedForEffects(const LayerCombiner* combiner, PixelPlane& plane, const IRect& bounds)
{
    if (!combiner || combiner->mode != LayerCombiner::kDissolve || bounds.isEmpty())
        return;
    // Both opacities thin out the pattern: fill 0.5 and layer opacity 0.8 give a strength of 0.4.
    const float strength = combiner->fillOpacity * combiner->opacity;
    DataChannel* a = plane.getWritableChannel(DataStorage::kChAlpha);
    if (!a || !(strength < 1.0f))
        return;
    kept_ = *a; // shares the tiles: the pattern's writes copy them
    // alpha_ is set only after a successful write, and it is what tells the destructor to put the
    // old alpha back.
    if (writeDissolvedAlpha(*a, kept_, Region(IRect::intersected(bounds, a->rect())), strength))
        alpha_ = a;
}

// Restores the alpha on every way out of the scope. The plane and its alpha channel must therefore
// outlive this object.
DissolvedForEffects::~DissolvedForEffects()
{
    if (alpha_)
        *alpha_ = kept_;
}

void cBaseNodeSG::writeLevelMaskedAlpha(int level, bool withMask, bool withVectorMask, DataChannel* target,
                                        const DataChannel* alpha, const Region& region)
{
    // Both caches are updated before target and alpha are tested, so a call with either of them
    // null still refreshes the masks over region.
    const DataChannel* mask = withMask ? maskCache.level(level)
                                             .update(region, ChannelSet::of(DataStorage::kChMask))
                                             .getChannel(DataStorage::kChMask)
                                       : nullptr;
    const DataChannel* vectorMask = withVectorMask
                                        ? vectorMaskCache.level(level)
                                              .update(region, ChannelSet::of(DataStorage::kChVMask))
                                              .getChannel(DataStorage::kChVMask)
                                        : nullptr;
    if (target && alpha)
        writeMaskedAlpha(*target, *alpha, mask, vectorMask, region);
}

// Tells three cases apart: no vector mask (present is false), a path without a usable raster
// (present, but channel is null), and a path with one. The pointers are borrowed, so the result
// must not outlive the layer's hold on its path.
VectorMaskSource vectorMaskOf(const Layer* layer)
{
    VectorMaskSource v;
    const DocPath* path = layer ? layer->GetVectorMask().get() : nullptr;
    if (!path)
        return v;
    v.present = true;
    v.path = path;
    if (path->data && path->data->mask && path->data->mask->width() > 0 && path->data->mask->height() > 0) {
        v.channel = path->data->mask.get();
        v.position = nodeFloor(path->data->position);
        // The raster's own rectangle moved to its floored position, which puts bounds in the same
        // coordinates as position.
        v.bounds = v.channel->rect().translated(v.position.x, v.position.y);
    }
    return v;
}

// ---- effect nodes ----

cEffectNodeSG::~cEffectNodeSG()
{
    secondCombiner.reset();
    combiner.reset();
    effect.reset();
    levels.clear();
}

// The level lists change places and no pixels are copied, so a matched node takes over planes that
// are already rendered. effectIndex moves too, and a caller that needs its own index must save it
// first.
void cEffectNodeSG::Swap(cEffectNodeSG& o) noexcept
{
    std::swap(effectIndex, o.effectIndex);
    levels.swap(o.levels);
    std::swap(disabled, o.disabled);
    effect.swap(o.effect);
    combiner.swap(o.combiner);
    secondCombiner.swap(o.secondCombiner);
}

bool cEffectNodeSG::IsActive() const
{
    if (disabled || !combiner)
        return false;
    // A stroke counts as active even when its combiners' opacities are 0.
    if (effectType == LayerEffect::TypeColorStroke)
        return true;
    // A missing second combiner counts as opacity 0, so the effect drops out only when neither
    // combiner shows it: 0 and 0.3 is still active.
    const float second = secondCombiner ? secondCombiner->opacity : 0.0f;
    return std::max(combiner->opacity, second) != 0.0f;
}

// ---- construction ----

cBaseNodeSG::cBaseNodeSG() = default;

// Releases these members in reverse order of declaration, with the level planes last.
cBaseNodeSG::~cBaseNodeSG()
{
    combinerFilter.reset();
    combiner.reset();
    contentCache.clear();
    vectorMaskCache.clear();
    maskCache.clear();
    pending.clear();
    effectsMargin.clear();
    for (EffectNodeList& l : effectNodes)
        l.clear();
    levels.clear();
}

// ---- the base bodies of the virtual operations ----

cBaseNodeSG* cBaseNodeSG::FindNode(std::uint32_t id)
{
    // Knows just this node. A node whose layer has been destroyed is not found even if the id
    // matches, because the weak pointer then reads as null.
    return id == layerId && currentLayer ? this : nullptr;
}

// Reports accumulate: channels are merged into the chosen set, so a later report cannot cancel an
// earlier one.
void cBaseNodeSG::AddChanges(ChannelSet channels, int kind)
{
    ChannelSet& target = kind == kRecomposite ? recompositeChanges
                         : kind == kRederive  ? rederiveChanges
                                              : fullChanges;
    target = target | channels;
}

void cBaseNodeSG::AddDirtyRegion(ChannelSet channels, const Region& region)
{
    pending.addRegion(channels, region);
}

void cBaseNodeSG::AddDirtyRect(ChannelSet channels, const IRect& rect)
{
    pending.add(channels, rect);
}

// Once both pointers name the same layer, comparing this node with itself finds nothing to do.
void cBaseNodeSG::CommitLayer()
{
    if (previousLayer.data() != currentLayer.data())
        previousLayer = currentLayer;
}

void cBaseNodeSG::Rebind(const DocumentData& document)
{
    // Must come before currentLayer is replaced, or the comparison would lose its old side. The
    // pointer is weak: if the old layer dies before the comparison, CompareLayers marks
    // everything.
    previousLayer = currentLayer;
    const Layer::ptr_t& found = document.FindLayer(layerId);
    currentLayer = found ? found.data() : nullptr;
}

// Exchanges the rendered state and the caches. Ids, kind, layer pointers, blend settings and
// effect nodes stay with their node; UpdateEffectNodes moves the effect nodes separately.
void cBaseNodeSG::Swap(cBaseNodeSG& o)
{
    levels.swap(o.levels);
    effectsMargin.swap(o.effectsMargin);
    std::swap(pending, o.pending);
    std::swap(fullChanges, o.fullChanges);
    std::swap(recompositeChanges, o.recompositeChanges);
    std::swap(rederiveChanges, o.rederiveChanges);
    std::swap(visible, o.visible);
    std::swap(effectsHidden, o.effectsHidden);
    maskCache.swap(o.maskCache);
    std::swap(maskBounds, o.maskBounds);
    vectorMaskCache.swap(o.vectorMaskCache);
    std::swap(vectorMaskBounds, o.vectorMaskBounds);
    contentCache.swap(o.contentCache);
    std::swap(contentBounds, o.contentBounds);
}

// ---- shared steps ----

ChannelSet cBaseNodeSG::OutputChannels() const
{
    if (levels.isEmpty())
        return 0;
    return levels.level(0).plane.getChannels(DataStorage::kTrackedMask) & ~(1u << DataStorage::kChExtra);
}

void cBaseNodeSG::MarkAllDirty()
{
    const IRect r = levelRect();
    const ChannelSet out = OutputChannels();
    if (r.isEmpty() || out.isEmpty())
        return;
    // The constant is bits 14, 16 and 17, the layer mask and vector mask among them. Areas already
    // pending there have to survive, so the full rectangle is added to them; otherwise it replaces
    // whatever was pending.
    if (pending.channels() & 0x34000u) {
        pending.add(out, r);
    } else {
        pending.clear();
        pending.set(out, r);
    }
}

namespace {

// Adds the channels of the masks the layer has, so that marking a whole node also marks its masks.
// A null layer adds nothing.
ChannelSet withMaskChannels(ChannelSet set, const Layer* layer)
{
    std::uint32_t bits = set;
    if (layer && layer->GetMask())
        bits |= 1u << DataStorage::kChMask;
    if (layer && layer->GetVectorMask())
        bits |= 1u << DataStorage::kChVMask;
    return bits;
}

// Clears first, so that channels outside set do not keep older areas.
void setExactly(ChannelRegion& region, ChannelSet set, const IRect& r)
{
    region.clear();
    region.set(set, r);
}

// The layer's switch overrides its effects; otherwise one enabled effect is enough, and null
// entries are skipped.
bool showsEffects(const Layer& layer)
{
    if (layer.GetFlags() & Layer::EffectsDisabled)
        return false;
    for (const LayerEffect::ptr_t& e : layer.GetEffects())
        if (e && !e->disabled)
            return true;
    return false;
}

} // namespace

// Starts over with new planes and commits the layer, so the next comparison does not report the
// same step again.
void cBaseNodeSG::ResetLevels(const PixelFormat& format, ISize size, const ProfileRef& profile)
{
    if (previousLayer.data() != currentLayer.data())
        previousLayer = currentLayer;
    PlaneRegionList fresh(format, size, profile, kNodeMinLevelSide);
    levels.swap(fresh);
    // Has to follow the swap, because OutputChannels and levelRect read the new levels.
    setExactly(pending, withMaskChannels(OutputChannels(), layer()), levelRect());
    // The separate change sets can be dropped, since pending now covers the whole rectangle.
    fullChanges = recompositeChanges = rederiveChanges = 0;
}

// Compares masks first, then offset, blend settings and effects. previous is either this node
// after a rebind or another node for the same layer. With masksOnly the answer is 1 for a mask
// difference and -1 for none; a full comparison that gets past the masks answers 0 whatever they
// showed.
int cBaseNodeSG::CompareLayers(cBaseNodeSG* previous, bool masksOnly)
{
    Layer* newL = layer();
    const IRect all = levelRect();
    // A dead reference on either side of the previous node: nothing can be
    // compared, so everything the new layer shows is marked.
    if (!previous->previousLayer || !previous->currentLayer || !newL) {
        // Someone interested in masks alone has nothing to redraw when the new layer is gone or
        // has no mask.
        if (masksOnly && !(newL && (newL->GetMask() || newL->GetVectorMask())))
            return -1;
        setExactly(pending, withMaskChannels(OutputChannels(), newL), all);
        return 1;
    }
    // Another node's old state is its current layer; this node's own old state is the layer it had
    // before Rebind.
    Layer* oldL = previous == this ? previousLayer.data() : previous->currentLayer.data();
    // Layers are told apart by address, so an edit made inside the same object is not noticed
    // here.
    if (oldL == newL)
        return -1;

    int result = -1;
    constexpr ChannelSet kMask14(1u << DataStorage::kChMask);
    constexpr ChannelSet kMask17(1u << DataStorage::kChVMask);
    const DataChannel* oldMask = oldL->GetMask().get();
    const DataChannel* newMask = newL->GetMask().get();
    const IPoint oldMO = nodeFloor(oldL->GetMaskOffset()), newMO = nodeFloor(newL->GetMaskOffset());
    // The same channel object means the same pixels, so only a move matters. Both places are
    // marked, the one uncovered and the one newly covered: bounds 0 to 10 moved by 5 mark 0 to 15.
    if (oldMask == newMask) {
        if (newMask && oldMO != newMO) {
            IRect u = oldL->GetMaskBounds().translated(oldMO.x, oldMO.y);
            u |= newL->GetMaskBounds().translated(newMO.x, newMO.y);
            if (!u.isEmpty())
                pending.add(kMask14, u);
            result = 1;
        }
    } else if (!oldMask || !newMask || oldMask->size() != newMask->size() || oldMO != newMO) {
        // With a mask added, removed, resized or moved along with new pixels, there is no
        // pixel-by-pixel match to make, so the full rectangle is marked.
        pending.add(kMask14, all);
        result = 1;
    } else {
        Region diff;
        DataChannel::addDifferences(*newMask, *oldMask, diff);
        // Differences come out in the mask's own coordinates and must be shifted to the document
        // before they are clipped to the level rectangle.
        diff = movedRegion(diff, newMO);
        diff.clip(all);
        if (!diff.isEmpty()) {
            pending.addRegion(kMask14, diff);
            result = 1;
        }
    }

    const DocPath* oldV = oldL->GetVectorMask().get();
    const DocPath* newV = newL->GetVectorMask().get();
    if (oldV != newV) {
        const VectorMaskSource o = vectorMaskOf(oldL), n = vectorMaskOf(newL);
        // Only two rasters of equal size at the same position can be compared pixel by pixel.
        if (o.present && n.present && o.channel && n.channel && o.position == n.position &&
            o.channel->size() == n.channel->size()) {
            Region diff;
            DataChannel::addDifferences(*n.channel, *o.channel, diff);
            diff = movedRegion(diff, n.position);
            diff.clip(all);
            pending.addRegion(kMask17, diff);
        } else if (o.present && n.present && o.channel && n.channel && o.position != n.position &&
                   o.channel->size() == n.channel->size()) {
            IRect u = n.bounds;
            u |= oldL->GetBounds().translated(o.position.x, o.position.y);
            pending.add(kMask17, u);
        } else {
            // Reached when a side has no vector mask or no raster, or when the sizes differ.
            pending.add(kMask17, all);
        }
        // Another path object counts as a change even if the rasters turn out equal and no area
        // was added.
        result = 1;
    }
    if (masksOnly)
        return result;

    // Compares whole pixels, so a move from 3.2 to 3.9 changes nothing. After a real move the
    // whole output is dirty, and the finer checks below are skipped.
    if (nodeFloor(oldL->GetOffset()) != nodeFloor(newL->GetOffset())) {
        MarkAllDirty();
        return 0;
    }

    const ChannelSet out = OutputChannels();
    const LayerCombiner* oc = oldL->GetCombiner().get();
    const LayerCombiner* nc = newL->GetCombiner().get();
    const LayerCombinerFilter* of = oldL->GetCombinerFilter().get();
    const LayerCombinerFilter* nf = newL->GetCombinerFilter().get();
    // A neutral filter is treated like a missing one, so adding or removing one does not cause a
    // redraw.
    if (of && of->IsNeutral())
        of = nullptr;
    if (nf && nf->IsNeutral())
        nf = nullptr;
    // Combiners may be different objects with equal values, which is no change. If one side has
    // none, the kind stays at recomposite.
    if (oc != nc && !(oc && nc && *oc == *nc)) {
        int kind = kRecomposite;
        if (oc && nc) {
            if ((oc->mode == LayerCombiner::kPassThrough) != (nc->mode == LayerCombiner::kPassThrough))
                kind = kFull;
            else if ((oc->mode == LayerCombiner::kDissolve) != (nc->mode == LayerCombiner::kDissolve))
                kind = kRederive;
            // A dissolved alpha is drawn at the layer's opacities: new ones
            // need a new pattern.
            else if (nc->mode == LayerCombiner::kDissolve &&
                     (oc->opacity != nc->opacity || oc->fillOpacity != nc->fillOpacity))
                kind = kRederive;
        }
        AddChanges(out, kind);
    } else if (of != nf && !(of && nf && *of == *nf)) {
        AddChanges(out, kRederive);
    } else if (oldL->GetBlendChannels() != newL->GetBlendChannels()) {
        // Leaves the channels that were switched: 0111 against 0101 gives 0010. If a mask channel
        // is among them, the whole set goes to rederiveChanges.
        const std::uint32_t x = oldL->GetBlendChannels() ^ newL->GetBlendChannels();
        if (x & ((1u << DataStorage::kChMask) | (1u << DataStorage::kChVMask)))
            rederiveChanges = rederiveChanges | x;
        else
            recompositeChanges = recompositeChanges | x;
    }

    const auto& oe = oldL->GetEffects();
    const auto& ne = newL->GetEffects();
    bool effectsDiffer = oe.size() != ne.size() || bool(oldL->GetFlags() & Layer::EffectsDisabled) !=
                                                       bool(newL->GetFlags() & Layer::EffectsDisabled);
    // The size test above has to come first: it sets effectsDiffer and so keeps this loop from
    // indexing past the shorter list.
    for (std::size_t i = 0; !effectsDiffer && i < ne.size(); ++i) {
        const LayerEffect* a = oe[i].get();
        const LayerEffect* b = ne[i].get();
        if (a != b && (!a || !b || a->disabled != b->disabled || !b->IsEqual(a)))
            effectsDiffer = true;
    }
    if (effectsDiffer) {
        fullChanges = out;
        // A pass-through group draws isolated while it shows effects: its
        // children drew over another backdrop before, as after a mode change.
        const LayerCombiner* c = newL->GetCombiner().get();
        // A missing combiner passes through as well. AddChanges is virtual, so this call can reach
        // further than the assignment to this node's own set above.
        if (kind == KindGroup && (!c || c->mode == LayerCombiner::kPassThrough) &&
            showsEffects(*oldL) != showsEffects(*newL))
            AddChanges(out, kFull);
    }
    return 0;
}

// Goes on to the pixels only after a result of 0, which also guarantees that both layers exist
// when they are dereferenced below.
void cBaseNodeSG::CompareContent(cBaseNodeSG* previous)
{
    if (CompareLayers(previous, false) != 0)
        return;
    Layer* newL = layer();
    Layer* oldL = previous == this ? previousLayer.data() : previous->currentLayer.data();
    const PixelPlane* np = newL->GetPixels().get();
    const PixelPlane* op = oldL->GetPixels().get();
    // A shared plane means the pixels were not touched.
    if (np == op)
        return;
    const ISize ns = np ? np->size() : ISize{}, os = op ? op->size() : ISize{};
    // A plane missing on either side, or another size, leaves nothing to compare pixel by pixel.
    if (!np || !op || ns != os) {
        MarkAllDirty();
        return;
    }
    const IPoint off = nodeFloor(newL->GetOffset());
    const IRect all = levelRect();
    for (int id : np->getChannels(DataStorage::kAllChannelsMask)) {
        // Breaking out instead of skipping relies on the ids arriving in ascending order.
        if (id > DataStorage::kChVMask)
            break;
        const DataChannel* nc = np->getChannel(id);
        const DataChannel* oc = op->getChannel(id);
        // A channel the old plane lacks marks the new plane's full rectangle; one present in both
        // adds just its differing areas.
        Region diff;
        if (nc && oc)
            DataChannel::addDifferences(*nc, *oc, diff);
        else
            diff.add(np->rect());
        diff = movedRegion(diff, off);
        diff.clip(all);
        if (!diff.isEmpty())
            pending.addRegion(ChannelSet::of(id), diff);
    }
}

// Makes bare nodes with type, index and switch but no level planes; the caller supplies those or
// takes them over.
void cBaseNodeSG::BuildEffectNodes(int placement, EffectNodeList& list) const
{
    list.clear();
    const Layer* l = layer();
    if (!l)
        return;
    const auto& effects = l->GetEffects();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const LayerEffect* e = effects[i].get();
        if (!e || e->GetPlacement() != placement)
            continue;
        auto* n = new cEffectNodeSG;
        list.push_back(cEffectNodeSG::ptr_t(n));
        n->effectType = e->GetType();
        // Counts through all of the layer's effects, not just this placement: placements 0, 1, 0
        // give the nodes of placement 0 the indices 0 and 2. effectAt depends on this.
        n->effectIndex = int(i);
        n->disabled = e->disabled;
    }
    // The sort is stable so that several effects of one type keep the layer's order.
    std::stable_sort(
        list.begin(), list.end(), [](const cEffectNodeSG::ptr_t& a, const cEffectNodeSG::ptr_t& b) {
            return LayerEffect::StackingOrder(a->effectType) < LayerEffect::StackingOrder(b->effectType);
        });
}

// Answers 0 when the lists differ, otherwise a set of bits: 1 for shared objects, 2 for equal
// copies, 4 for equal ones switched on or off. Effects are paired by position, so exchanging two
// unlike effects gives 0.
int cBaseNodeSG::CompareEffects(const Layer* a, const Layer* b, int placement)
{
    if (a == b)
        return 1;
    if (!a || !b || a->CountEffects(placement) != b->CountEffects(placement))
        return 0;
    if (a->CountEffects(placement) == 0)
        return 2;
    std::vector<const LayerEffect*> ea, eb;
    for (const auto& e : a->GetEffects())
        if (e && e->GetPlacement() == placement)
            ea.push_back(e.get());
    for (const auto& e : b->GetEffects())
        if (e && e->GetPlacement() == placement)
            eb.push_back(e.get());
    int result = 0;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (ea[i] == eb[i]) {
            result |= 1;
            continue;
        }
        if (ea[i]->GetType() != eb[i]->GetType() || !ea[i]->IsEqual(eb[i]))
            return 0;
        // Bits add up over the list: one shared, one equal and one toggled effect give 1 | 2 | 4 =
        // 7.
        result |= ea[i]->disabled == eb[i]->disabled ? 2 : 4;
    }
    return result;
}

namespace {

// Looks for the same object, not an equal one, and gives -1 if the layer does not hold it.
int indexOfEffect(const Layer* layer, const LayerEffect* effect)
{
    const auto& list = layer->GetEffects();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == effect)
            return int(i);
    return -1;
}

// An index that no longer fits the layer reads as null, so outdated nodes can be tested without a
// separate range check.
const LayerEffect* effectAt(const Layer* layer, int index)
{
    if (!layer || index < 0 || index >= int(layer->GetEffects().size()))
        return nullptr;
    return layer->GetEffects()[std::size_t(index)].get();
}

} // namespace

// Keeps rendered effect planes where it can. An unchanged layer keeps its lists, a replaced layer
// is matched placement by placement, and anything else is rebuilt. Added, removed, reordered or
// toggled effects set fullChanges to every channel of the format.
void cBaseNodeSG::UpdateEffectNodes(const PixelFormat& format, ISize size, const ProfileRef& profile,
                                    cBaseNodeSG* previous)
{
    Layer* newL = layer();
    bool changed = false;
    // The old planes end up in the local list and are freed when the lambda returns.
    auto freshLevels = [&](cEffectNodeSG& n) {
        PlaneRegionList l(format, size, profile, kNodeMinLevelSide);
        n.levels.swap(l);
    };
    if (previous) {
        Layer* oldL = previous == this ? previousLayer.data() : previous->currentLayer.data();
        // The lists still describe the layer's effects: an edit in place
        // (the node given the edited layer at once) leaves the same object.
        const auto describes = [newL](const EffectNodeList (&lists)[3]) {
            // Count, placement and type must all agree. Without a layer, the lists fit only if
            // they are empty.
            for (int p = 0; p < 3; ++p) {
                if (int(lists[p].size()) != (newL ? newL->CountEffects(p) : 0))
                    return false;
                for (const cEffectNodeSG::ptr_t& n : lists[p]) {
                    const LayerEffect* e = effectAt(newL, n->effectIndex);
                    if (!e || e->GetPlacement() != p || e->GetType() != n->effectType)
                        return false;
                }
            }
            return true;
        };
        if (oldL == newL && describes(previous->effectNodes)) {
            // The same layer: the lists stay (taken over from another node).
            if (previous != this)
                for (int p = 0; p < 3; ++p)
                    effectNodes[p].swap(previous->effectNodes[p]);
            return;
        }
        if (oldL != newL) {
            for (int p = 0; p < 3; ++p) {
                EffectNodeList& old = previous->effectNodes[p];
                const int cmp = oldL ? CompareEffects(newL, oldL, p) : 0;
                if (oldL && cmp != 0) {
                    // A toggled effect keeps its node and planes but still needs a full render.
                    if (cmp & 4)
                        changed = true;
                    if (previous != this)
                        effectNodes[p].swap(old);
                    for (cEffectNodeSG::ptr_t& np : effectNodes[p]) {
                        cEffectNodeSG* n = np.data();
                        // Follows a shared effect object to its new place: if another effect was
                        // inserted ahead of it, index 1 becomes 2. An equal copy is not found by
                        // address and keeps its index.
                        const int at = indexOfEffect(newL, effectAt(oldL, n->effectIndex));
                        if (at >= 0)
                            n->effectIndex = at;
                    }
                    continue;
                }
                EffectNodeList built;
                BuildEffectNodes(p, built);
                if (built.size() != old.size())
                    changed = true;
                // Each new node takes the first old node of its type with an equal effect, and
                // with it the rendered planes. Unmatched nodes get empty levels.
                for (std::size_t k = 0; k < built.size(); ++k) {
                    cEffectNodeSG& n = *built[k].data();
                    const LayerEffect* ne = effectAt(newL, n.effectIndex);
                    bool matched = false;
                    for (std::size_t j = 0; j < old.size(); ++j) {
                        cEffectNodeSG& o = *old[j].data();
                        if (o.effectType != n.effectType)
                            continue;
                        bool match;
                        if (oldL) {
                            const LayerEffect* oe = effectAt(oldL, o.effectIndex);
                            match = ne && oe && ne->IsEqual(oe);
                        } else {
                            // The old layer is gone, so the comparison falls back on the effect
                            // the old node itself holds or, if it holds none, on the index alone.
                            match = (!o.effect && o.effectIndex == n.effectIndex) ||
                                    (ne && o.effect && ne->IsEqual(o.effect.get()));
                        }
                        if (!match)
                            continue;
                        // The planes are still good, but another stacking position changes the
                        // composite.
                        if (j != k)
                            changed = true;
                        // Swap would leave the old layer's index in the new node.
                        const int keep = n.effectIndex;
                        n.Swap(o);
                        n.effectIndex = keep;
                        // Makes the type test above pass over this node, so two equal effects
                        // cannot both claim the same planes.
                        o.effectType = cEffectNodeSG::kConsumed;
                        matched = true;
                        break;
                    }
                    if (!matched) {
                        changed = true;
                        freshLevels(n);
                    }
                }
                effectNodes[p].swap(built);
            }
            if (changed)
                fullChanges = format.getChannels();
            return;
        }
        // Edited in place: the lists are built again.
        changed = true;
    }
    // Without a previous node, or with lists that no longer fit.
    for (int p = 0; p < 3; ++p) {
        EffectNodeList built;
        BuildEffectNodes(p, built);
        for (cEffectNodeSG::ptr_t& np : built) {
            cEffectNodeSG* n = np.data();
            // A result of 1 calls for new planes; -1 is settled by setting the profile on the
            // existing ones.
            const int c = n->levels.compare(format, size, profile);
            if (c == 1) {
                freshLevels(*n);
                changed = true;
            } else if (c == -1) {
                n->levels.setProfile(profile);
            }
        }
        // Replacing a list that had nodes counts as a change even when the new one is empty, which
        // covers removing the last effect.
        if (!effectNodes[p].empty())
            changed = true;
        effectNodes[p].swap(built);
    }
    if (changed)
        fullChanges = format.getChannels();
}

// With a null info this is a yes-or-no question that stops at the first active effect. Otherwise
// flags are set and not cleared, so the caller should pass a fresh structure.
bool cBaseNodeSG::GetEffectsInfo(EffectsInfo* info) const
{
    const Layer* l = layer();
    for (int p = 0; p < 3; ++p) {
        for (const cEffectNodeSG::ptr_t& n : effectNodes[p]) {
            if (!n || !n->IsActive())
                continue;
            if (!info)
                return true;
            // Prefers the effect held by the node and falls back on the layer's effect at its
            // index, which may be null.
            const LayerEffect* e = n->effect ? n->effect.get() : effectAt(l, n->effectIndex);
            if (e && !e->LayerKnocksOut())
                info->nonKnockout = true;
            (p == 0 ? info->behind : p == 1 ? info->onLayer : info->both) = true;
            if (n->effectType == LayerEffect::TypeColorStroke && e) {
                // A centred stroke lies on both sides of the edge and sets both flags.
                const int pos = e->GetPosition();
                if (pos == LayerEffect::Inside || pos == LayerEffect::Centre)
                    info->strokeInner = true;
                if (pos == LayerEffect::Centre || pos == LayerEffect::Outside)
                    info->strokeOuter = true;
            }
        }
    }
    // A null info gets this far only when no effect was active, so the answer is false.
    return info && (info->behind || info->onLayer || info->both);
}

} // namespace Orvik::Document::Detail
