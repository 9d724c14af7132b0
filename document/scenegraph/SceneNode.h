#pragma once
// The render scene graph's node base: one node per layer (and the anchor
// background node), holding its own plane per composite level with the
// dirty areas, cached copies of the layer's mask, vector mask and pixels in
// document coordinates, its blend settings, its effect nodes and the
// changes reported but not yet rendered. Nodes hold their layers weakly: a
// destroyed layer reads as no layer.

#include "document/Layer.h"
#include "document/scenegraph/AuxStore.h"
#include "document/scenegraph/ChangeRecord.h"
#include "storage/BufferMgr.h"
#include "storage/ColorHandles.h"
#include "storage/PlaneCache.h"
#include "storage/PlaneRegionList.h"
#include "storage/RefCounted.h"
#include "storage/Region.h"

#include <QPointer>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvik::Document {
class DocumentData;
}

namespace Orvik::Document::Detail {

using DataStorage::ChannelRegion;
using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::PlaneCache;
using DataStorage::PlaneRegionList;
using DataStorage::ProfileRef;
using DataStorage::Region;

// Minimum level side of every cache and level list a node builds.
constexpr int kNodeMinLevelSide = 512;
// The graph's cancel word: non-zero stops a render after its current step.
using CancelWord = std::atomic<int>;

// What the active layer effects of a node ask of its render.
struct EffectsInfo {
    bool behind = false;
    bool onLayer = false;
    bool both = false;
    bool nonKnockout = false;
    bool strokeOuter = false;
    bool strokeInner = false;
};

// One layer effect of a node: its own level planes and its blend steps.
class cEffectNodeSG : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SharedPtr<cEffectNodeSG, DataStorage::NoClone<cEffectNodeSG>>;
    // Marks a node already matched while lists are taken over.
    static constexpr int kConsumed = 12;

    cEffectNodeSG() = default;
    ~cEffectNodeSG() override;

    // Exchanges everything but the type.
    void Swap(cEffectNodeSG& o) noexcept;
    // Enabled, with a combiner, and either a stroke or visible through one of its combiners.
    bool IsActive() const;
    // The graph's all-maximum channel of the size and default type of level 0.
    const DataStorage::DataChannel& ConstAlpha(cSceneAuxStore& aux) const;

    int effectType = 0;
    int effectIndex = -1;
    PlaneRegionList levels;
    bool disabled = false;
    LayerEffect::ptr_t effect;
    LayerCombiner::ptr_t combiner;
    LayerCombiner::ptr_t secondCombiner;
};
using EffectNodeList = std::vector<cEffectNodeSG::ptr_t>;

class cBaseNodeSG : public RefCounted<MultiThreadedLocks> {
public:
    using ptr_t = SharedPtr<cBaseNodeSG, DataStorage::NoClone<cBaseNodeSG>>;
    enum Kind {
        KindGroup = 0,
        KindAdjust = 1,
        KindRaster = 2,
        KindText = 3,
        KindShapes = 4,
        KindTextOnPath = 5,
        KindSmartObject = 6,
        KindClippingMask = 7,
        KindAnchor = 8,
    };
    // Change kinds of AddChanges; any other code means a full render.
    static constexpr int kRecomposite = -2;
    static constexpr int kRederive = -3;
    static constexpr int kFull = -4;

    cBaseNodeSG();
    ~cBaseNodeSG() override;
    cBaseNodeSG(const cBaseNodeSG&) = delete;
    cBaseNodeSG& operator=(const cBaseNodeSG&) = delete;

    // ---- the operations every kind implements ----
    virtual cBaseNodeSG* FindNode(std::uint32_t id);
    virtual void AddChanges(ChannelSet channels, int kind);
    virtual void AddDirtyRegion(ChannelSet channels, const Region& region);
    virtual void AddDirtyRect(ChannelSet channels, const IRect& rect);
    virtual void CommitLayer();
    virtual void Rebind(const DocumentData& document);
    // Takes over previous (the old graph's node of this layer and kind) or builds fresh levels.
    virtual void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile,
                       cBaseNodeSG* previous, int positionShift) = 0;
    // Refreshes the caches and moves pending changes into the levels and into parentDirty.
    virtual void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) = 0;
    virtual void ExtendByEffects(int level, const IRect& requested, IRect& rect);
    virtual void Swap(cBaseNodeSG& other);
    virtual void UpdateMasks(ChannelRegion& changes);
    virtual void UpdateContent(const PixelPlane& pixels, ChannelRegion& changes);
    // Composites the node onto destination (one level of the composite) over dirty.
    virtual void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                        IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                        DataStorage::DataChannel* coverage) = 0;

    // ---- shared steps ----
    // Channels 1 to 17 of level 0 without 16; 0 without levels.
    ChannelSet OutputChannels() const;
    void MarkAllDirty();
    void ResetLevels(const PixelFormat& format, ISize size, const ProfileRef& profile);
    // -1 nothing to do, 0 compared, 1 everything marked.
    int CompareLayers(cBaseNodeSG* previous, bool masksOnly);
    void CompareContent(cBaseNodeSG* previous);
    void UpdateEffectNodes(const PixelFormat& format, ISize size, const ProfileRef& profile,
                           cBaseNodeSG* previous);
    void BuildEffectNodes(int placement, EffectNodeList& list) const;
    static int CompareEffects(const Layer* a, const Layer* b, int placement);
    bool GetEffectsInfo(EffectsInfo* info) const;
    bool IsShown() const;
    // Drawn straight onto what lies below: no combiner, or a pass-through one.
    bool PassesThrough() const { return !combiner || combiner->mode == LayerCombiner::kPassThrough; }
    int CollectChanges(ChangeRecord& parentDirty, ChangeRecord& changes, bool parentVisible);

    // ---- render steps of layers with effects ----
    // Draws the active effects of one list (placement 0, 1 or 2) that the
    // phase keeps onto destination: 0 all, 1 non-knockout, 2 knockout,
    // 3 every non-stroke, 4 outer and centre strokes, 5 inner and centre
    // strokes. backdrop is what strokes are blended over; layerAlpha the
    // alpha the effects are shaped by. drawn, when given, gains the areas
    // the effects grew bounds to: where they draw.
    void RenderEffects(int list, int phase, int level, PixelPlane& destination, const ChannelRegion& dirty,
                       const IRect& bounds, const CancelWord& cancel, cSceneAuxStore& aux,
                       const PixelPlane& backdrop, const DataStorage::DataChannel* layerAlpha,
                       DataStorage::DataChannel* coverage, IRect* drawn = nullptr);
    // Composites the level plane with its effects in stacking order at
    // fill opacity; the caller applies the layer's opacity to the result,
    // over drawn when given: bounds with every area an effect drew in.
    void RenderWithEffects(PlaneRegionList::Level& destination, const ChannelRegion& dirty,
                           const IRect& bounds, const CancelWord& cancel, cSceneAuxStore& aux,
                           DataStorage::DataChannel* coverage, IRect* drawn = nullptr);

    // Whether blend-if ranges fade by what lies below (their underlying side is not neutral).
    static bool readsUnderlying(const LayerCombinerFilter* filter);
    // The live current layer, or null.
    Layer* layer() const { return currentLayer.data(); }
    // Level 0's rectangle of levels; empty without levels.
    IRect levelRect() const { return levels.rect(); }

    int kind = -1;
    std::uint32_t parentId = 0;
    std::uint32_t layerId = 0;
    QPointer<Layer> previousLayer;
    QPointer<Layer> currentLayer;
    PlaneRegionList levels;
    EffectNodeList effectNodes[3];
    Region effectsMargin;
    ChannelRegion pending;
    ChannelSet fullChanges;
    ChannelSet recompositeChanges;
    ChannelSet rederiveChanges;
    bool visible = true;
    bool effectsHidden = false;
    PlaneCache maskCache;
    IRect maskBounds;
    PlaneCache vectorMaskCache;
    IRect vectorMaskBounds;
    PlaneCache contentCache;
    IRect contentBounds;
    ChannelSet blendChannels;
    bool maskEnabled = false;
    bool vectorMaskEnabled = false;
    LayerCombiner::ptr_t combiner;
    LayerCombinerFilter::ptr_t combinerFilter;

protected:
    // Reads the layer's combiner, filter and blend channels (the start of every Prepare).
    void readBlendState(Layer* layer);
    // With blend-if ranges on what lies below, the node's alpha changes
    // wherever that does: below (the changes under the node) inside bounds
    // joins changes on every output channel.
    void addUnderlyingChanges(const ChangeRecord& below, const IRect& bounds, ChangeRecord& changes) const;
    // Brings the masks that take part on level up to date over region and
    // writes alpha times them into target (nothing when either is null).
    void writeLevelMaskedAlpha(int level, bool withMask, bool withVectorMask,
                               DataStorage::DataChannel* target, const DataStorage::DataChannel* alpha,
                               const Region& region);

private:
    // One half of UpdateMasks: the layer mask (14) or the vector mask (17).
    void updateOneMask(int id, ChannelRegion& changes);
};
using NodeList = std::vector<cBaseNodeSG::ptr_t>;

// The floor of a layer's offset.
IPoint nodeFloor(const DPoint& p);
// A level-0 rectangle on level i (left and top down, right and bottom up).
IRect toLevelRect(const IRect& r, int level);

// Coverage accumulation: coverage becomes the union of itself and opacity x source over area.
void AccumulateCoverage(DataStorage::DataChannel& coverage, const DataStorage::DataChannel& source,
                        float opacity, const Region& area);
// destination := the premultiplied mix of a and b under weight (all maximum
// when null) times min(1, coefficient) over area for the colour channels of
// channels, and alpha := the plain mix. Nothing for a coefficient <= 0.
void InterpolatePlanes(PixelPlane& destination, const PixelPlane& a, const PixelPlane& b,
                       const DataStorage::DataChannel* weight, float coefficient, const Region& area,
                       ChannelSet channels, const CancelWord& cancel);
// True once the cancel word is set.
inline bool IsCancelled(const CancelWord& cancel)
{
    return cancel.load(std::memory_order_relaxed) != 0;
}

} // namespace Orvik::Document::Detail
