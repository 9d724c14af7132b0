#pragma once
// The node of an adjustment layer: it copies the composite below into its
// own level plane, adjusts that copy (in the adjustment's working format
// when it asks for one) and blends it back onto the composite with the
// layer's combiner and masks.

#include "document/scenegraph/SceneNode.h"
#include "storage/BufferMgr.h"

namespace Orvik::Document::Detail {

class cAdjustLayerSG : public cBaseNodeSG {
public:
    cAdjustLayerSG() { kind = KindAdjust; }
    ~cAdjustLayerSG() override;

    void Adopt(const PixelFormat& format, ISize size, const ProfileRef& profile, cBaseNodeSG* previous,
               int positionShift) override;
    void Prepare(ChangeRecord& parentDirty, bool visible, bool first, bool& startHere) override;
    void Swap(cBaseNodeSG& other) override;
    // Reads changedBounds (what the nodes below changed in this pass) and
    // adjusts only inside it.
    void Render(PlaneRegionList::Level& destination, const ChannelRegion& dirty, bool first,
                IRect& changedBounds, const CancelWord& cancel, cSceneAuxStore& aux,
                DataStorage::DataChannel* coverage) override;

    Adjustment::ptr_t adjustment;
    // Planes in the adjustment's working format; empty while it works in the node's own.
    PlaneRegionList workingLevels;
    // The adjustment's precalculated tables, kept from render to render and
    // carried into the next graph's node; never shared between nodes.
    DataStorage::BufferMgr buffers;

private:
    // Adjusts the level plane over own; false when cancelled.
    bool adjust(int level, PixelPlane& plane, ChannelRegion& own, const CancelWord& cancel);
};

} // namespace Orvik::Document::Detail
