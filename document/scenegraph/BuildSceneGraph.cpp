/*
 * Collects scene-graph nodes into the caller's list while the visitor walks the layer tree. Leaf
 * visits append a node to the list output_ currently holds; EnterGroup swaps an empty list in for
 * a group's children, and LeaveGroup folds their clipped runs and swaps the parent list back.
 * Calls must therefore nest, with LeaveGroup matching the last group entered. clippedCount_ counts
 * the clipped nodes in the current list, so folding can stop early.
 */
#include "document/scenegraph/BuildSceneGraph.h"

#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/scenegraph/AdjustNode.h"
#include "document/scenegraph/GroupNode.h"
#include "storage/ElementTypes.h"

namespace Orvik::Document::Detail {

// A null layer counts as unclipped.
bool isClipped(const Layer* layer)
{
    return layer && (layer->GetFlags() & Layer::Clipped);
}

BuildSceneGraph::BuildSceneGraph(NodeList& output, ChannelSet channels)
    : LayerVisitor(false, false), colourModel(ColourModelOf(channels)), output_(&output)
{
}

BuildSceneGraph::~BuildSceneGraph() = default;

int BuildSceneGraph::ColourModelOf(ChannelSet channels)
{
    return DataStorage::colorModelOf(channels);
}

namespace {

void wire(cBaseNodeSG& node, Layer* layer, std::uint32_t parentId)
{
    node.parentId = parentId;
    node.layerId = layer ? layer->GetId() : 0;
    node.previousLayer = layer;
    node.currentLayer = layer;
}

} // namespace

// Takes ownership of node. A leaf outside any group gets parent id 0.
void BuildSceneGraph::addLeaf(cBaseNodeSG* node, Layer* layer)
{
    wire(*node, layer, currentGroup_ ? currentGroup_->layerId : 0);
    if (isClipped(layer))
        ++clippedCount_;
    output_->push_back(cBaseNodeSG::ptr_t(node));
}

void BuildSceneGraph::EnterGroup(LayerGroup* group)
{
    if (!group || group->GetId() == 0)
        return;
    // The saved count already includes this group when it is clipped, since its node belongs to
    // the parent's list; the count for its children starts from 0.
    groupStack_.push_back({currentGroup_, clippedCount_ + (isClipped(group) ? 1 : 0)});
    SharedPtr<cGroupLayerSG, DataStorage::NoClone<cGroupLayerSG>> node(new cGroupLayerSG);
    wire(*node.data(), group, currentGroup_ ? currentGroup_->layerId : 0);
    currentGroup_ = node;
    clippedCount_ = 0;
    output_->push_back(cBaseNodeSG::ptr_t(node.data()));
    // The group's child list is filled in place; the parent list waits in the node.
    std::swap(*output_, node.data()->children);
}

// Walks from the top down. With [A, B clipped, C clipped, D] and a count of 2, D is passed over, i
// stops at C (2) and base at A (0); B and C move into the clipping node, the list becomes [clip,
// D] and the count drops by 2 to 0.
void BuildSceneGraph::foldClippedRuns()
{
    NodeList& list = *output_;
    int i = int(list.size()) - 1;
    while (i >= 0 && clippedCount_ > 0) {
        if (!isClipped(list[std::size_t(i)]->layer())) {
            --i;
            continue;
        }
        int base = i;
        while (base >= 0 && isClipped(list[std::size_t(base)]->layer()))
            --base;
        if (base < 0)
            return; // nothing below to clip to: the nodes stay plain
        auto* clip = new cClippingMaskSG;
        cBaseNodeSG::ptr_t baseNode = list[std::size_t(base)];
        clip->layerId = baseNode->layerId;
        clip->previousLayer = baseNode->layer();
        clip->currentLayer = baseNode->layer();
        clip->parentId = currentGroup_ ? currentGroup_->layerId : 0;
        LayerCombiner::ptr_t normal(new LayerCombiner);
        normal.data()->SetMode(LayerCombiner::kNormal);
        clip->combiner = normal;
        clip->baseNode = baseNode;
        clip->clippedNodes.assign(list.begin() + base + 1, list.begin() + i + 1);
        list[std::size_t(base)] = cBaseNodeSG::ptr_t(clip);
        list.erase(list.begin() + base + 1, list.begin() + i + 1);
        clippedCount_ -= i - base;
        i = base - 1;
    }
}

void BuildSceneGraph::LeaveGroup(LayerGroup* group)
{
    // Folding comes before the id test because a group with id 0 gets no node, yet its children
    // still need their clipped runs folded.
    foldClippedRuns();
    if (!group || group->GetId() == 0 || !currentGroup_ || currentGroup_->layerId != group->GetId())
        return;
    // The raw pointer stays valid after currentGroup_ is replaced: the parent list swapped back in
    // holds the node.
    cGroupLayerSG* node = currentGroup_.data();
    std::swap(*output_, node->children);
    currentGroup_ = groupStack_.back().group;
    clippedCount_ = groupStack_.back().clippedCount;
    groupStack_.pop_back();
    // An empty group without masks shows nothing: it gets no node.
    if (node->children.empty() && !group->GetMask() && !group->GetVectorMask() && !output_->empty() &&
        output_->back().data() == node) {
        // The dropped node was counted on entry, so the count must give it up too.
        if (isClipped(group))
            --clippedCount_;
        output_->pop_back();
    }
}

void BuildSceneGraph::VisitAdjustLayer(AdjustLayer* layer)
{
    // Adjustments a colour model cannot take get no node.
    const Adjustment* a = layer ? layer->GetAdjustment().get() : nullptr;
    if (a && a->IsSupported(colourModel))
        addLeaf(new cAdjustLayerSG, layer);
}

void BuildSceneGraph::VisitRasterLayer(RasterLayer* layer)
{
    addLeaf(new cRasterLayerSG, layer);
}

void BuildSceneGraph::VisitShapesLayer(ShapesLayer* layer)
{
    addLeaf(new cShapesLayerSG, layer);
}

void BuildSceneGraph::VisitTextLayer(TextLayer* layer)
{
    addLeaf(new cTextLayerSG, layer);
}

void BuildSceneGraph::VisitTextOnPathLayer(TextOnPathLayer* layer)
{
    addLeaf(new cTextOnPathLayerSG, layer);
}

void BuildSceneGraph::VisitSmartObjectLayer(SmartObjectLayer* layer)
{
    addLeaf(new cSmartObjectSG, layer);
}

} // namespace Orvik::Document::Detail
