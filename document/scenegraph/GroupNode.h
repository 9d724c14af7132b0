#pragma once
// The node kinds that hold other nodes: a layer group (its children
// composited through the group, or straight onto the backdrop when the
// group passes through) and a clipping group (a base layer and the layers
// clipped to it, composited with the base layer's alpha and combiner).

#include "document/scenegraph/RasterNode.h"

namespace Orvik::Document::Detail {

class cGroupLayerSG : public cBaseNodeSG {
public:
    cGroupLayerSG() { kind = KindGroup; }
    ~cGroupLayerSG() override;

    cBaseNodeSG* FindNode(std::uint32_t id) override;
    void AddChanges(ChannelSet channels, int kind) override;
    void CommitLayer() override;
    void Rebind(const DocumentData& document) override;
    void Swap(cBaseNodeSG& other) override;
    void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
               int positionShift) override;
    void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) override;
    void ExtendByEffects(int level, const IRect& requested, IRect& rect) override;
    void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                DataStorage::DataChannel* coverage) override;

    NodeList children;
    int startIndex = -1;

private:
    // The bounds each level's plane was last drawn with: effects reach
    // there by their own size at that level, which no conversion of
    // another level's bounds gives.
    std::vector<IRect> drawnAt;

    void renderPassThrough(PlaneRegionList::Level& destination, const ChannelRegion& dirty, int start, IRect& r,
                           const CancelWord& cancel, cSceneAuxStore& aux, DataStorage::DataChannel* coverage);
    void renderMaskedPassThrough(PlaneRegionList::Level& destination, const ChannelRegion& dirty, ChannelRegion& own,
                                 IRect& r, const CancelWord& cancel, cSceneAuxStore& aux,
                                 DataStorage::DataChannel* coverage);
    // r becomes the children's bounds; drawn gains where the group's own
    // effects drew.
    void renderIsolated(PlaneRegionList::Level& destination, const ChannelRegion& dirty, ChannelRegion& own,
                        IRect& r, IRect& drawn, const CancelWord& cancel, cSceneAuxStore& aux,
                        DataStorage::DataChannel* coverage);
};

class cClippingMaskSG : public cBaseNodeSG {
public:
    cClippingMaskSG() { kind = KindClippingMask; }
    ~cClippingMaskSG() override;

    cBaseNodeSG* FindNode(std::uint32_t id) override;
    void CommitLayer() override;
    void Rebind(const DocumentData& document) override;
    void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
               int positionShift) override;
    void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) override;
    void ExtendByEffects(int level, const IRect& requested, IRect& rect) override;
    void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                DataStorage::DataChannel* coverage) override;

    cBaseNodeSG::ptr_t baseNode;
    NodeList clippedNodes;
    int startIndex = -1;
};

// The child to start a list's render at: startIndex when that anchor's
// snapshot serves the area, else 0.
int chooseStart(const NodeList& list, int startIndex, int level, const ChannelRegion& area);

} // namespace Orvik::Document::Detail
