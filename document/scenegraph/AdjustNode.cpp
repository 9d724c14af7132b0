/*
 * Applies an adjustment layer to the composite below it. Adopt takes over the levels of a previous
 * node or builds new ones, Prepare turns changes from below and from the masks into dirty regions,
 * and Render refreshes only those: it copies the destination into the node's own level, has adjust
 * run the adjustment there and blends the result back. The levels act as a cache, so a region
 * stops being dirty only after adjust has finished without a cancel. Prepare also fetches the
 * adjustment pointer, without which Render returns at once.
 */
#include "document/scenegraph/AdjustNode.h"

#include "document/LayerKinds.h"
#include "document/scenegraph/NodeSupport.h"

namespace Orvik::Document::Detail {

using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::kChExtra;

namespace {

// Returns a reference, to a shared null slot when the layer is missing or of another kind, so
// callers can test the pointer without checking the kind themselves.
const Adjustment::ptr_t& adjustmentOfLayer(const Layer* l)
{
    if (l && l->GetKind() == Layer::KindAdjust)
        return static_cast<const AdjustLayer*>(l)->GetAdjustment();
    return nullSlot<Adjustment::ptr_t>();
}

// D's alpha and the level plane's all-maximum Extra trade places for one
// composite, so the destination counts as opaque and keeps its alpha. The
// exchange is undone on every way out, an exception included.
class AlphaExchange {
public:
    AlphaExchange(PixelPlane& destination, PixelPlane& level, bool on)
        : destination_(destination), level_(level), on_(on)
    {
        if (on_)
            destination_.exchangeChannel(kChAlpha, level_, kChExtra);
    }
    ~AlphaExchange()
    {
        if (on_)
            destination_.exchangeChannel(kChAlpha, level_, kChExtra);
    }
    // A copy would run the exchange once more in its destructor and leave the channels swapped.
    AlphaExchange(const AlphaExchange&) = delete;
    AlphaExchange& operator=(const AlphaExchange&) = delete;

private:
    PixelPlane& destination_;
    PixelPlane& level_;
    bool on_;
};

} // namespace

cAdjustLayerSG::~cAdjustLayerSG()
{
    buffers = DataStorage::BufferMgr();
    workingLevels.clear();
    adjustment.reset();
}

void cAdjustLayerSG::Swap(cBaseNodeSG& other)
{
    cBaseNodeSG::Swap(other);
    // The cast below is valid only for a node of this kind; with any other, just the base state
    // changes hands.
    if (other.kind != KindAdjust)
        return;
    auto& o = static_cast<cAdjustLayerSG&>(other);
    // The adjustment pointer is not swapped, because Prepare sets it again from the layer.
    workingLevels.swap(o.workingLevels);
    std::swap(buffers, o.buffers);
}

void cAdjustLayerSG::Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile,
                           cBaseNodeSG* previous, int positionShift)
{
    if (previous) {
        if (previous != this)
            Swap(*previous);
        const int r = CompareLayers(previous, positionShift != 0);
        if (r == 0) {
            const Layer* oldL = previous == this ? previousLayer.data() : previous->currentLayer.data();
            const Adjustment* now = adjustmentOfLayer(layer()).get();
            const Adjustment* was = adjustmentOfLayer(oldL).get();
            // The same object counts as unchanged, a different one is compared by value, and
            // gaining or losing an adjustment counts as a change.
            if (now != was && !(now && was && now->IsEqual(*was)))
                MarkAllDirty();
        } else if (r == -1 && positionShift != 0) {
            MarkAllDirty();
        }
        return;
    }
    PixelFormat f = format;
    const Layer* l = layer();
    const Adjustment* a = adjustmentOfLayer(l).get();
    // Extra stands in as an opaque alpha when Render blends. An adjustment that changes alpha
    // needs its real alpha there, so it gets no such channel.
    if (!l || !a || !a->AffectsAlpha()) {
        // A format without alpha gives the Extra channel the format's common type.
        const int at = f.indexOf(kChAlpha);
        f.append(kChExtra, at >= 0 ? f.entry(at).type : f.commonType());
    }
    ResetLevels(f, size, profile);
    if (f.indexOf(kChExtra) < 0)
        return;
    for (int i = 0; i < levels.levelCount(); ++i) {
        PlaneRegionList::Level& lv = levels.level(i);
        if (DataChannel* x = lv.plane.getWritableChannel(kChExtra))
            x->fillRectMax(x->rect());
        // Extra is constant once filled. It must not stay dirty, since the destination is no
        // source for it.
        lv.dirty.clearChannel(kChExtra);
    }
}

void cAdjustLayerSG::Prepare(ChangeRecord& parentDirty, bool parentVisible, bool, bool&)
{
    Layer* l = layer();
    adjustment = adjustmentOfLayer(l);
    readBlendState(l);
    // Whatever changed below the adjustment changes its output too.
    ChangeRecord changes = parentDirty;
    UpdateMasks(pending);
    contentBounds = levelRect();
    // Mask changes are handed over here and pending is emptied, so they are reported once.
    changes.base.unite(pending);
    pending.clear();
    if (!changes.channels().isEmpty() && adjustment && !levels.isEmpty()) {
        const ChannelSet out = OutputChannels();
        ChannelSet channels = out;
        int type = levels.level(0).plane.defaultType();
        ProfileRef profile = levels.level(0).plane.profile();
        adjustment->GetWorkingFormat(channels, type, profile);
        // An output channel may depend on several inputs, so a change to one colour channel in a
        // 10 x 10 area marks all colour channels of that area. Alpha is added only if the
        // adjustment can change it.
        if (adjustment->HasEffect() || channels != out || changes.channels().contains(kChAlpha)) {
            std::uint32_t set = levels.level(0).plane.getChannels(DataStorage::kColorGroupMask);
            if (adjustment->AffectsAlpha())
                set |= 1u << kChAlpha;
            changes.forEach(
                [set](ChannelRegion& r) { r.unite(ChannelRegion(r.totalRegion(), ChannelSet(set))); });
        }
    }
    // A hidden node keeps what changes for when it shows (CollectChanges).
    CollectChanges(parentDirty, changes, parentVisible);
    contentBounds = {};
}

// False means cancelled, and p may then be partly adjusted. own is also an output: it grows when
// more channels are rewritten than were asked for.
bool cAdjustLayerSG::adjust(int i, PixelPlane& p, ChannelRegion& own, const CancelWord& cancel)
{
    const ChannelSet out = OutputChannels();
    ChannelSet channels = out;
    int type = p.defaultType();
    ProfileRef profile = p.profile();
    // GetWorkingFormat replaces the three values with what the adjustment wants to work in. If
    // they come back unchanged it runs directly on p; otherwise the pixels make a round trip
    // through workingLevels.
    adjustment->GetWorkingFormat(channels, type, profile);
    if (type == p.defaultType() && channels == out && profile == p.profile()) {
        if (!workingLevels.isEmpty())
            workingLevels.clear();
        adjustment->Apply(p, p, own, nullptr, &buffers);
        return !IsCancelled(cancel);
    }

    const PixelPlane& level0 = levels.level(0).plane;
    bool reuse = !workingLevels.isEmpty();
    if (reuse) {
        const PixelPlane& w0 = workingLevels.level(0).plane;
        // Size, type and channels must match for reuse. A different profile alone needs no new
        // levels, because the area is filled from p again before each Apply.
        reuse = w0.size() == level0.size() && w0.defaultType() == type &&
                w0.getChannels(DataStorage::kTrackedMask) == channels;
    }
    if (reuse) {
        if (workingLevels.getProfile() != profile)
            workingLevels.setProfile(profile);
    } else {
        PlaneRegionList fresh(channels, type, level0.size(), profile, kNodeMinLevelSide);
        workingLevels.swap(fresh);
    }
    if (i >= workingLevels.levelCount())
        return true;
    PixelPlane& w = workingLevels.level(i).plane;
    if (channels == out) {
        const Region area = own.totalRegion();
        DataStorage::copyData(w, p, area, {0, 0});
        if (IsCancelled(cancel))
            return false;
        adjustment->Apply(w, w, own, nullptr, &buffers);
        if (IsCancelled(cancel))
            return false;
        DataStorage::copyData(p, w, area, {0, 0});
    } else {
        // With a different channel set, one input channel can reach any output channel on the way
        // back. The whole area is therefore worked on in all channels, and own is widened to match
        // what gets overwritten.
        const Region t = own.totalRegion();
        DataStorage::copyData(w, p, t, {0, 0});
        if (IsCancelled(cancel))
            return false;
        adjustment->Apply(w, w, ChannelRegion(t, ChannelSet(DataStorage::kAllChannelsMask)), nullptr,
                          &buffers);
        if (IsCancelled(cancel))
            return false;
        own.addRegion(out, t);
        DataStorage::copyData(p, w, t, {0, 0});
    }
    return !IsCancelled(cancel);
}

void cAdjustLayerSG::Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool,
                            IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                            DataChannel* coverage)
{
    if (!visible || !adjustment)
        return;
    const int i = destination.index();
    if (i < 0 || i >= levels.levelCount())
        return;
    PixelPlane& d = destination.plane;
    const IRect mb = toLevelRect(maskBounds, i);
    const IRect vb = toLevelRect(vectorMaskBounds, i);
    // A mask takes part only where it exists: an enabled mask bit on a layer
    // without a mask hides nothing.
    const bool m = maskEnabled && !mb.isEmpty() && maskCache.levelCount() > i;
    const bool vm = vectorMaskEnabled && !vb.isEmpty() && vectorMaskCache.levelCount() > i;
    ChannelRegion y = dirty;
    if (m)
        y.clip(mb);
    if (vm)
        y.clip(vb);

    PlaneRegionList::Level& e = levels.level(i);
    PixelPlane& p = e.plane;
    // Only what is dirty, asked for and inside the mask bounds is refreshed; the rest stays dirty
    // for a later pass.
    ChannelRegion own = e.dirty;
    own.intersect(y);
    own.clearChannel(kChExtra);
    if (!own.channels().isEmpty()) {
        const Region u = own.region(kChAlpha);
        if (!u.isEmpty() && (m || vm)) {
            // The masked alpha is written separately, so alpha leaves own before updateChannels,
            // which would otherwise replace it with the destination's plain alpha.
            own.clearChannel(kChAlpha);
            writeLevelMaskedAlpha(i, m, vm, p.getWritableChannel(kChAlpha), d.getChannel(kChAlpha), u);
        }
        DataStorage::updateChannels(p, own, d, {0, 0});
        if (IsCancelled(cancel))
            return;
        if (combiner && combiner->mode == LayerCombiner::kDissolve && !u.isEmpty()) {
            if (DataChannel* pa = p.getWritableChannel(kChAlpha))
                writeDissolvedAlpha(*pa, *pa, u, combiner->opacity);
            if (IsCancelled(cancel))
                return;
        }
        // Has to run before adjust, while p still holds the colours taken from the destination.
        if (combinerFilter) {
            if (DataChannel* pa = p.getWritableChannel(kChAlpha))
                combinerFilter->Apply(*pa, own.unitedRegion(own.channels() & DataStorage::kColorGroupMask), p,
                                      d);
            if (IsCancelled(cancel))
                return;
        }
        // Puts the separately written alpha back, so that adjust and the dirty bookkeeping cover
        // it too.
        if (!own.channels().contains(kChAlpha) && !u.isEmpty())
            own.addRegion(ChannelSet::of(kChAlpha), u);
        // After a cancel the region stays dirty, and the next refresh copies the destination again
        // first, so the adjustment is not applied on top of its own partial output.
        if (!adjust(i, p, own, cancel))
            return;
        e.dirty.subtract(own);
    }

    // The adjustment acts only where the nodes below changed something in this pass.
    const Region g = y.totalRegion().clipped(changedBounds);
    if (g.isEmpty() || !combiner)
        return;
    const bool affectsAlpha = adjustment->AffectsAlpha();
    std::uint32_t channels = blendChannels & dirty.channels();
    if (!affectsAlpha)
        channels &= ~(1u << kChAlpha);
    // The negated comparison also stops on a NaN opacity.
    if (!(combiner->opacity > 0.0f) || channels == 0)
        return;
    // Levels built while the adjustment affected alpha have no Extra: its own alpha serves.
    const bool extra = !affectsAlpha && !m && !vm && p.hasChannel(kChExtra);
    // Without masks the all-maximum Extra gives full weight everywhere; with a mask the weight is
    // p's own alpha, which carries the mask.
    const DataChannel* sourceAlpha = extra ? p.getChannel(kChExtra) : p.getChannel(kChAlpha);
    if (!sourceAlpha)
        return;
    // Taken before the exchange: the pointer follows the channel, not the slot.
    const AlphaExchange exchange(d, p, !affectsAlpha && p.hasChannel(kChExtra));
    // The exchange lasts until the function returns, so the destination gets its own alpha back
    // only after the coverage is added.
    combiner.data()->Combine(d, g, ChannelSet(channels), p, sourceAlpha, {0, 0}, false, aux, 1.0f, true);
    if (coverage)
        AccumulateCoverage(*coverage, *sourceAlpha, combiner->opacity, g);
}

} // namespace Orvik::Document::Detail
