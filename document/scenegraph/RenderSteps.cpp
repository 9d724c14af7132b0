// The render steps shared by the node kinds that carry layer effects: the
// effects drawn in their stacking phases around the layer, the layer copy
// that knockout and inner effects need, coverage accumulation and the
// plane interpolation through which an opacity reaches a whole result.
#include "document/scenegraph/SceneNode.h"

#include "document/scenegraph/NodeSupport.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Orvik::Document::Detail {

using DataStorage::applyProcessing;
using DataStorage::DataChannel;
using DataStorage::DstArg;
using DataStorage::kChAlpha;
using DataStorage::kChExtra;
using DataStorage::ProcessingPtr;
using DataStorage::SrcArg;

namespace {

// The name of the all-maximum channel in the aux store.
const char* const kConstAux = "Const";

// An 8-bit all-maximum channel covering area's bounding rectangle (placed
// at its top left): the weight where none is given.
struct FullWeight {
    explicit FullWeight(const Region& area) : at(area.boundingRect())
    {
        if (at.isEmpty())
            return;
        channel = DataChannel(ISize{at.width(), at.height()}, DataStorage::kTypeUInt8);
        channel.fillRectMax(channel.rect());
    }
    SrcArg arg() const { return SrcArg{&channel, at.left, at.top}; }

    IRect at;
    DataChannel channel;
};

// A float copy of a weight argument over area's bounding rectangle (placed
// at its top left), for the interpolation of float alphas.
struct FloatWeight {
    FloatWeight(const SrcArg& weight, const Region& area) : at(area.boundingRect())
    {
        if (at.isEmpty())
            return;
        channel = DataChannel(ISize{at.width(), at.height()}, DataStorage::kTypeFloat);
        channel.copyRect(*weight.channel,
                         {at.left - weight.x, at.top - weight.y, at.right - weight.x, at.bottom - weight.y},
                         {0, 0});
    }
    SrcArg arg() const { return SrcArg{&channel, at.left, at.top}; }

    IRect at;
    DataChannel channel;
};

// The colour ids of a plane's colour model in order, or none for a mix the
// second-colour swap does not know.
std::vector<int> colourGroupOf(const PixelPlane& p)
{
    const std::uint32_t bits = p.getChannels(DataStorage::kColorGroupMask);
    switch (bits) {
    case 1u << 1:
        return {1};
    case (1u << 2) | (1u << 3) | (1u << 4):
        return {2, 3, 4};
    case (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8):
        return {5, 6, 7, 8};
    case (1u << 9) | (1u << 10) | (1u << 11):
        return {9, 10, 11};
    case 1u << 12:
        return {12};
    default:
        return {};
    }
}

// Which channels one combiner of an effect blends, and whether its coverage
// counts for the group: effects on the layer leave the layer's alpha alone,
// except strokes; effects on top likewise, except positioned ones.
ChannelSet effectChannels(ChannelSet t, int placement, bool stroke, int position, bool& accumulate)
{
    bool keep = true;
    if (placement == LayerEffect::OnTop)
        keep = stroke;
    else if (placement == LayerEffect::Both)
        keep = position != LayerEffect::Inside;
    accumulate = keep;
    return keep ? t : ChannelSet(std::uint32_t(t) & ~(1u << kChAlpha));
}

bool phaseKeeps(int phase, bool stroke, int position, bool knocksOut)
{
    switch (phase) {
    case 1:
        return !knocksOut;
    case 2:
        return knocksOut;
    case 3:
        return !stroke;
    case 4:
        return stroke && (position == LayerEffect::Centre || position == LayerEffect::Outside);
    case 5:
        return stroke && (position == LayerEffect::Inside || position == LayerEffect::Centre);
    default:
        return true;
    }
}

} // namespace

AuxRecord cSceneAuxStore::GetAux(const std::string& name, bool create)
{
    AuxRecord& slot = auxStore[name];
    if (!slot && create)
        slot = std::make_shared<sAuxCommon>();
    return slot;
}

const DataChannel& cEffectNodeSG::ConstAlpha(cSceneAuxStore& aux) const
{
    const AuxRecord r = aux.GetAux(kConstAux, true);
    const ISize size = levels.isEmpty() ? ISize{0, 0} : levels.level(0).plane.size();
    const int type = levels.isEmpty() ? DataStorage::kTypeUInt8 : levels.level(0).plane.defaultType();
    DataChannel& c = r->channel;
    if (c.size() != size || c.type() != type) {
        DataChannel fresh(size, type);
        fresh.fillRectMax(fresh.rect());
        c.swap(fresh);
    }
    // The store keeps the record for as long as the graph lives.
    return c;
}

void AccumulateCoverage(DataChannel& coverage, const DataChannel& source, float opacity, const Region& area)
{
    if (area.isEmpty())
        return;
    ProcessingPtr op =
        DataStorage::createProcessing_alpha_blend(coverage.type(), coverage.type(), source.type());
    if (!op)
        return;
    op->setOpacity(opacity);
    DstArg dst;
    dst.channel = &coverage;
    dst.region = area;
    applyProcessing(*op, dst, SrcArg{&coverage, 0, 0}, SrcArg{&source, 0, 0});
}

void InterpolatePlanes(PixelPlane& destination, const PixelPlane& a, const PixelPlane& b,
                       const DataChannel* weight, float coefficient, const Region& area, ChannelSet channels,
                       const CancelWord& cancel)
{
    if (!(coefficient > 0.0f) || area.isEmpty() || channels.isEmpty())
        return;
    const float t = std::min(1.0f, coefficient);
    const DataChannel* aAlpha = a.getChannel(kChAlpha);
    const DataChannel* bAlpha = b.getChannel(kChAlpha);
    if (!aAlpha || !bAlpha)
        return;
    std::unique_ptr<FullWeight> full;
    SrcArg w{weight, 0, 0};
    if (!weight) {
        full = std::make_unique<FullWeight>(area);
        w = full->arg();
    }
    // When a is the destination, its alpha is written only after every
    // colour step has read it (a shared channel is cloned on writing, the
    // one read stays with its other holder).
    ProcessingPtr mix = DataStorage::createProcessing_ipol5(destination.getColorType(), a.getColorType(),
                                                            b.getColorType(), w.channel->type());
    if (!mix)
        return;
    mix->setOpacity(t);
    const std::uint32_t colour = std::uint32_t(channels) & DataStorage::kColorGroupMask;
    for (int id = 1; id <= 12; ++id) {
        if (!(colour & (1u << id)))
            continue;
        DataChannel* d = destination.getWritableChannel(id);
        const DataChannel* ca = a.getChannel(id);
        const DataChannel* cb = b.getChannel(id);
        if (!d || !ca || !cb)
            continue;
        DstArg dst;
        dst.channel = d;
        dst.region = area;
        applyProcessing(*mix, dst, SrcArg{ca, 0, 0}, SrcArg{aAlpha, 0, 0}, SrcArg{cb, 0, 0},
                        SrcArg{bAlpha, 0, 0}, w);
        if (IsCancelled(cancel))
            return;
    }
    DataChannel* dAlpha = destination.getWritableChannel(kChAlpha);
    if (!dAlpha)
        return;
    // The alpha mix holds the strength in the narrowest of its argument
    // types: with float alphas an integer weight would round it to 1/255.
    std::unique_ptr<FloatWeight> exact;
    if (aAlpha->type() == DataStorage::kTypeFloat && bAlpha->type() == DataStorage::kTypeFloat &&
        w.channel->type() != DataStorage::kTypeFloat) {
        exact = std::make_unique<FloatWeight>(w, area);
        w = exact->arg();
    }
    ProcessingPtr blend = DataStorage::createProcessing_ipol3(dAlpha->type(), aAlpha->type(), bAlpha->type(),
                                                              w.channel->type());
    if (!blend)
        return;
    blend->setOpacity(t);
    DstArg dst;
    dst.channel = dAlpha;
    dst.region = area;
    applyProcessing(*blend, dst, SrcArg{aAlpha, 0, 0}, SrcArg{bAlpha, 0, 0}, w);
}

void cBaseNodeSG::RenderEffects(int list, int phase, int level, PixelPlane& destination,
                                const ChannelRegion& dirty, const IRect& bounds, const CancelWord& cancel,
                                cSceneAuxStore& aux, const PixelPlane& backdrop,
                                const DataChannel* layerAlpha, DataChannel* coverage, IRect* drawn)
{
    if (effectsHidden || list < 0 || list > 2 || effectNodes[list].empty())
        return;
    const float scale = float(std::ldexp(1.0, -level));
    const Region q = dirty.totalRegion();
    // Effects may grow the area; the ones after see it grown.
    IRect area = bounds;
    static const DataChannel kNoAlpha;
    const DataChannel& alpha = layerAlpha ? *layerAlpha : kNoAlpha;
    for (const cEffectNodeSG::ptr_t& xp : effectNodes[list]) {
        cEffectNodeSG* x = xp.data();
        if (!x || x->disabled || !x->effect)
            continue;
        const LayerEffect& effect = *x->effect;
        const bool stroke = effect.GetType() == LayerEffect::TypeColorStroke;
        const float o1 = x->combiner ? x->combiner->opacity : 0.0f;
        const float o2 = x->secondCombiner ? x->secondCombiner->opacity : 0.0f;
        if (!stroke && std::max(o1, o2) == 0.0f)
            continue;
        const int position = effect.GetPosition();
        if (!phaseKeeps(phase, stroke, position, effect.LayerKnocksOut()))
            continue;
        if (IsCancelled(cancel))
            return;
        if (level < 0 || level >= x->levels.levelCount())
            continue;

        PlaneRegionList::Level& e = x->levels.level(level);
        ChannelRegion r = e.dirty;
        r.intersect(dirty);
        effect.Render(r, alpha, scale, e.plane, area, &cancel, aux);
        if (drawn)
            *drawn |= area;
        if (IsCancelled(cancel))
            return;
        if (!r.isEmpty()) {
            if (!effectsMargin.isEmpty())
                r.subtract(r.channels(), effectsMargin);
            e.dirty.subtract(r);
        }

        LayerCombiner* c1 = x->combiner.data();
        if (c1 && (stroke || c1->opacity > 0.0f)) {
            bool accumulate = false;
            const ChannelSet t =
                effectChannels(blendChannels & dirty.channels(), list, stroke, position, accumulate);
            const DataChannel* w = nullptr;
            if (!bounds.isEmpty() && !t.isEmpty()) {
                w = e.plane.getChannel(kChAlpha);
                if (!stroke) {
                    c1->Combine(destination, q, t, e.plane, w, {0, 0}, false, aux, 1.0f, true);
                } else {
                    // The stroke colour over the backdrop, placed through the
                    // stroke's coverage: a stroke covers rather than blends.
                    PixelPlane over = backdrop;
                    c1->Combine(over, q, t, e.plane, &x->ConstAlpha(aux), {0, 0}, false, aux, 1.0f, true);
                    if (IsCancelled(cancel))
                        return;
                    if (!q.isEmpty()) {
                        // The stroke's coverage places it (all of it without one).
                        const PixelPlane& below = destination;
                        InterpolatePlanes(destination, below, over, w, 1.0f, q, t, cancel);
                        if (IsCancelled(cancel))
                            return;
                    }
                }
                if (coverage && accumulate && w)
                    AccumulateCoverage(*coverage, *w, c1->opacity, q);
                if (IsCancelled(cancel))
                    return;
            }
        }

        LayerCombiner* c2 = x->secondCombiner.data();
        if (c2 && c2->opacity > 0.0f) {
            bool accumulate = false;
            const ChannelSet t2 =
                effectChannels(blendChannels & dirty.channels(), list, stroke, position, accumulate);
            if (!bounds.isEmpty() && !t2.isEmpty()) {
                // The second colour and coverage take the places of the
                // first in a copy; the effect plane stays as rendered.
                PixelPlane p = e.plane;
                const std::vector<int> group = colourGroupOf(p);
                for (std::size_t k = 0; k < group.size(); ++k) {
                    const int second = DataStorage::kChUserType0 + int(k);
                    if (t2.contains(group[k]) && p.hasChannel(second))
                        p.exchangeChannel(group[k], p, second);
                }
                if (p.hasChannel(kChExtra))
                    p.exchangeChannel(kChAlpha, p, kChExtra);
                const DataChannel* a2 = p.getChannel(kChAlpha);
                c2->Combine(destination, q, t2, p, a2, {0, 0}, false, aux, 1.0f, true);
                if (IsCancelled(cancel))
                    return;
                if (coverage && accumulate && a2)
                    AccumulateCoverage(*coverage, *a2, c2->opacity, q);
            }
        }
    }
}

void cBaseNodeSG::RenderWithEffects(PlaneRegionList::Level& destination, const ChannelRegion& dirty,
                                    const IRect& bounds, const CancelWord& cancel, cSceneAuxStore& aux,
                                    DataChannel* coverage, IRect* drawn)
{
    if (drawn)
        *drawn = bounds;
    const int i = destination.index();
    if (i < 0 || i >= levels.levelCount())
        return;
    PixelPlane& d = destination.plane;
    EffectsInfo g;
    GetEffectsInfo(&g);
    const bool passThrough = PassesThrough();

    PlaneRegionList::Level& e = levels.level(i);
    ChannelRegion p3 = e.dirty;
    p3.intersect(dirty);
    // The alpha the effects are shaped by: what the children covered for a
    // pass-through container, the level plane's own alpha otherwise (and
    // when no coverage is given).
    // The coverage grows while the effects render: they read a snapshot
    // (sharing its tiles). The level plane is not written here.
    DataChannel snapshot;
    const DataChannel* a = nullptr;
    if (passThrough && coverage) {
        snapshot = *coverage;
        a = &snapshot;
    } else {
        a = e.plane.getChannel(kChAlpha);
    }

    if (g.behind && g.nonKnockout) {
        RenderEffects(0, 1, i, d, dirty, bounds, cancel, aux, PixelPlane(), a, coverage, drawn);
        if (IsCancelled(cancel))
            return;
    }
    const PixelPlane backdrop = d;
    if (g.behind)
        RenderEffects(0, 2, i, d, dirty, bounds, cancel, aux, backdrop, a, coverage, drawn);
    if (g.strokeOuter)
        RenderEffects(1, 4, i, d, dirty, bounds, cancel, aux, backdrop, a, nullptr, drawn);
    if (IsCancelled(cancel))
        return;

    const bool layerCopy = g.behind || g.onLayer;
    PixelPlane copy;
    if (layerCopy)
        copy = e.plane;

    if (combiner) {
        const Region r = dirty.totalRegion().clipped(bounds);
        const ChannelSet h = blendChannels & dirty.channels();
        if (!r.isEmpty() && !h.isEmpty()) {
            const float x = combineCoefficient(*combiner, combiner->fillOpacity);
            if (!layerCopy) {
                combiner.data()->Combine(d, r, h, e.plane, a, {0, 0}, false, aux, x, false);
            } else if (x != 0.0f) {
                // The layer colour at fill opacity over the backdrop taken
                // before the knockout effects, fully covering: the layer's
                // alpha places the copy afterwards.
                if (DataChannel* ca = copy.getWritableChannel(kChAlpha))
                    ca->fillRectMax(r.boundingRect());
                const LayerCombiner::CmbFn fn =
                    passThrough ? LayerCombiner::GetCombineFunction(LayerCombiner::kNormal)
                                : combiner->GetCombineFunction();
                if (fn) {
                    const PixelPlane layerSide = copy;
                    fn(copy, r, h, backdrop, backdrop.getChannel(kChAlpha), layerSide,
                       layerSide.getChannel(kChAlpha), {0, 0}, {0, 0}, x, aux);
                }
            } else {
                DataStorage::copyChannels(copy, backdrop, h, r, {0, 0});
            }
            if (coverage && !passThrough && a)
                AccumulateCoverage(*coverage, *a, x, r);
            if (IsCancelled(cancel))
                return;
        }
    }

    if (layerCopy) {
        if (g.onLayer)
            RenderEffects(1, 3, i, copy, dirty, bounds, cancel, aux, backdrop, a, nullptr, drawn);
        if (g.strokeInner)
            RenderEffects(1, 5, i, copy, dirty, bounds, cancel, aux, backdrop, a, nullptr, drawn);
        if (IsCancelled(cancel))
            return;
        const Region s = dirty.totalRegion().clipped(bounds);
        const ChannelSet l = blendChannels & dirty.channels();
        if (!s.isEmpty() && !l.isEmpty() && a) {
            const PixelPlane& below = d;
            InterpolatePlanes(d, below, copy, a, 1.0f, s, l, cancel);
        }
        if (IsCancelled(cancel))
            return;
    }

    if (!effectsMargin.isEmpty()) {
        p3.subtract(p3.channels(), effectsMargin);
        effectsMargin.clear();
    }
    e.dirty.subtract(p3);
    if (g.both)
        RenderEffects(2, 3, i, d, dirty, bounds, cancel, aux, backdrop, a, coverage, drawn);
}

} // namespace Orvik::Document::Detail
