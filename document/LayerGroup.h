#pragma once
// A group of layers: children in stacking order, index 0 the top. Clipped
// children (flag 0x400) come before the base they are clipped to.

#include "document/Layer.h"

#include <vector>

namespace Orvik::Document {

class LayerGroup : public Layer {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerGroup>;
    enum Placement { Above = 1, Below = 2 };

    LayerGroup();
    LayerGroup(const LayerGroup& o);
    LayerGroup* Clone() const override;

    int GetKind() const override { return KindGroup; }
    void GetCapabilities(std::uint32_t& caps) const override { caps = 0; }
    // A group shows while its visible flag is set; it has no pixels to blend.
    bool IsVisible() const override;
    // The union of the children's bounds placed at their offsets.
    void CalcBounds(const IRect* area) override;
    // Depth-first from index 0; id 0 finds nothing.
    const Layer::ptr_t& FindLayer(std::uint32_t id) const override;
    // The same, detaching every group on the way to the layer.
    Layer::ptr_t& FindLayerForEdit(std::uint32_t id) override;
    void Accept(LayerVisitor& visitor) override;

    const std::vector<Layer::ptr_t>& Children() const { return children_; }
    std::vector<Layer::ptr_t>& ChildrenForEdit() { return children_; }
    // Index of the direct child with that id, -1 when none.
    int ChildIndex(std::uint32_t id) const;
    // Above (1) puts the layer directly above the child with id refId, Below
    // (2) directly below; at the top when refId is 0 or no child has it.
    void InsertLayer(const Layer::ptr_t& layer, std::uint32_t refId, int placement);
    // The removed child, or null.
    Layer::ptr_t RemoveLayer(std::uint32_t id);
    // The clipping chain of a child: the clipped run before the base, then
    // the base; empty when the child is in no chain.
    void GetClipChainIds(std::uint32_t childId, std::vector<std::uint32_t>& ids) const;
    void GetClipChain(std::uint32_t childId, std::vector<Layer*>& layers) const;

private:
    // First and last index of the chain, or false.
    bool clipChainRange(std::uint32_t childId, int& first, int& last) const;

    std::vector<Layer::ptr_t> children_;
};

} // namespace Orvik::Document
