#pragma once
// The node kinds that render a layer's own pixels, and the anchor node that
// keeps a snapshot of the composite below it per level.

#include "document/scenegraph/SceneNode.h"

namespace Orvik::Document::Detail {

// Raster layers; the generated kinds expose their rendered pixels the same
// way and differ only in the kind code.
class cRasterLayerSG : public cBaseNodeSG {
public:
    cRasterLayerSG() { kind = KindRaster; }

    void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
               int positionShift) override;
    void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) override;
    // Composites the level plane; a layer with active effects goes through
    // the effects path with its opacity applied to the whole result.
    void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                DataStorage::DataChannel* coverage) override;
};

class cTextLayerSG : public cRasterLayerSG {
public:
    cTextLayerSG() { kind = KindText; }
};
class cShapesLayerSG : public cRasterLayerSG {
public:
    cShapesLayerSG() { kind = KindShapes; }
};
class cTextOnPathLayerSG : public cRasterLayerSG {
public:
    cTextOnPathLayerSG() { kind = KindTextOnPath; }
};
class cSmartObjectSG : public cRasterLayerSG {
public:
    cSmartObjectSG() { kind = KindSmartObject; }
};

class cAnchorBgrSG : public cBaseNodeSG {
public:
    cAnchorBgrSG() { kind = KindAnchor; }

    void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
               int positionShift) override;
    void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) override;
    void Swap(cBaseNodeSG& other) override;
    void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                DataStorage::DataChannel* coverage) override;

    // Rendering may start here: the snapshot is valid and nothing of area
    // is dirty in it at that level.
    bool CanStartAt(int level, const ChannelRegion& area) const;

    bool snapshotValid = false;

private:
    // Each level's bounds of what lies below when it was last drawn: effects
    // reach further on a coarser level than level 0's bounds scaled down.
    std::vector<IRect> levelBounds;
};

} // namespace Orvik::Document::Detail
