#pragma once
// Turns a document's layer tree into scene-graph nodes: one node per layer
// that takes part in compositing, nested lists for groups (bottom-most
// first), and one clipping node per run of layers clipped to the layer
// below. Only builds and wires nodes; everything else comes through Adopt.

#include "document/LayerVisitor.h"
#include "document/scenegraph/SceneNode.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::Detail {

class cGroupLayerSG;

class BuildSceneGraph : public LayerVisitor {
public:
    // channels: the document's; its colour bits give the colour model.
    BuildSceneGraph(NodeList& output, ChannelSet channels);
    ~BuildSceneGraph() override;

    void EnterGroup(LayerGroup* group) override;
    void LeaveGroup(LayerGroup* group) override;
    void VisitAdjustLayer(AdjustLayer* layer) override;
    void VisitRasterLayer(RasterLayer* layer) override;
    void VisitShapesLayer(ShapesLayer* layer) override;
    void VisitTextLayer(TextLayer* layer) override;
    void VisitTextOnPathLayer(TextOnPathLayer* layer) override;
    void VisitSmartObjectLayer(SmartObjectLayer* layer) override;

    // 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed, 0 any other set.
    static int ColourModelOf(ChannelSet channels);

    int colourModel = 0;

private:
    void addLeaf(cBaseNodeSG* node, Layer* layer);
    void foldClippedRuns();

    struct Saved {
        SharedPtr<cGroupLayerSG, DataStorage::NoClone<cGroupLayerSG>> group;
        int clippedCount = 0;
    };
    NodeList* output_;
    SharedPtr<cGroupLayerSG, DataStorage::NoClone<cGroupLayerSG>> currentGroup_;
    int clippedCount_ = 0;
    std::vector<Saved> groupStack_;
};

// Whether a layer carries the clipping flag (clipped to the layer below).
bool isClipped(const Layer* layer);

} // namespace Orvik::Document::Detail
