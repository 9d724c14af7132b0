// The node lists built from layer trees: clipped runs fold into clipping
// nodes, groups nest, and empty plain groups vanish.
#include "GraphHarness.h"

#include "document/LayerKinds.h"
#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// R<id> raster, G<id>[...] group, M<id>(base|clipped...) clipping node; bottom first.
std::string describeList(const NodeList& list)
{
    // Items are separated by one space, and an empty list yields an empty string, so a group
    // without children prints as "G5[]".
    std::string s;
    for (const cBaseNodeSG::ptr_t& n : list) {
        if (!s.empty())
            s += ' ';
        const std::string id = std::to_string(n->layerId);
        if (n->kind == cBaseNodeSG::KindGroup) {
            s += "G" + id + "[" + describeList(static_cast<const cGroupLayerSG*>(n.data())->children) + "]";
        } else if (n->kind == cBaseNodeSG::KindClippingMask) {
            auto* c = static_cast<const cClippingMaskSG*>(n.data());
            // The base is wrapped in a list of one so that the same function describes it. The
            // node's id is printed before the bracket and the base appears again inside, as in
            // "M1(R1|R2)".
            s += "M" + id + "(" + describeList(NodeList{c->baseNode}) + "|" + describeList(c->clippedNodes) + ")";
        } else {
            // For other kinds the kind number and the layer id follow each other without a
            // separator: "K12" is kind 1 for layer 2, not kind 12.
            s += (n->kind == cBaseNodeSG::KindRaster ? "R" : "K" + std::to_string(n->kind)) + id;
        }
    }
    return s;
}

// Adds the flag to those already set, on the layer passed in, and returns that same layer so that
// calls can be nested in a document's list.
Layer::ptr_t clipped(Layer::ptr_t l)
{
    l.data()->SetFlags(l->GetFlags() | Layer::Clipped);
    return l;
}

// The size and colour have no bearing on the lists. Only the id shows up in the expected strings.
Layer::ptr_t r(std::uint32_t id)
{
    return solidLayer(id, {0, 0, 8, 8}, 1, 2, 3, 255);
}

// The visitor fills out while the root accepts it. The root gets no entry of its own, so the text
// starts with its children.
std::string built(const DocumentData::ptr_t& doc)
{
    NodeList out;
    BuildSceneGraph visitor(out, doc->GetChannels());
    doc->Root().data()->Accept(visitor);
    return describeList(out);
}

// An adjustment that only RGB documents take.
class RgbOnlyAdjustment : public Adjustment {
public:
    RgbOnlyAdjustment* Clone() const override { return new RgbOnlyAdjustment(*this); }
    bool IsSupported(int colorModel) const override { return colorModel == 2; }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    // Empty because these tests build node lists and do not render them.
    void Apply(const DataStorage::PixelPlane&, DataStorage::PixelPlane&, const DataStorage::ChannelRegion&,
               DataStorage::ProgressData*, Buffers*) const override
    {
    }
};

// The id is the part that shows in the expected text. The layer is wrapped in its pointer type
// only once it is fully set up.
Layer::ptr_t adjustment(std::uint32_t id)
{
    auto* l = new AdjustLayer;
    l->SetId(id);
    l->SetAdjustment(Adjustment::ptr_t(new RgbOnlyAdjustment));
    return Layer::ptr_t(l);
}

} // namespace

TEST(BuildSceneGraph, AdjustmentsOnlyWhereTheColourModelIsSupported)
{
    // The second set has just bits 1 and 13, so the adjustment refuses its colour model and must
    // get no node, while the raster layer stays in the list.
    for (std::uint32_t channels : {kRgba, 0x2002u}) {
        // documentOf takes the top layer first, whereas the described list runs from the bottom,
        // so the adjustment comes first here and last in the text.
        DocumentData::ptr_t doc = documentOf({8, 8}, {adjustment(2), r(1)});
        doc.data()->SetChannels(DataStorage::ChannelSet(channels));
        EXPECT_EQ(built(doc), channels == kRgba ? "R1 K12" : "R1") << channels;
    }
}

TEST(BuildSceneGraph, ListsFromLayerTrees)
{
    // The mask's samples are left unset, since the list depends on whether a mask exists and not
    // on its content.
    auto masked = [](Layer::ptr_t g) {
        g.data()->SetMask(ChannelPtr::make(ISize{8, 8}, int(DataStorage::kTypeUInt8)));
        return g;
    };
    // Each document is held as a function, so its layers are built when the case runs. In the
    // first case layers 2 and 3 are clipped to layer 1, so the three become one node M1, while 10
    // below and 4 above stay separate.
    struct Case {
        const char* name;
        std::function<DocumentData::ptr_t()> doc; // root children top first
        const char* want;                         // bottom first
    } cases[] = {
        {"clipped run folds on its base",
         [] { return documentOf({8, 8}, {r(4), clipped(r(3)), clipped(r(2)), r(1), r(0 + 10)}); },
         "R10 M1(R1|R2 R3) R4"},
        {"a clipped bottom layer stays plain", [] { return documentOf({8, 8}, {r(2), clipped(r(1))}); }, "R1 R2"},
        {"two runs, two clipping nodes",
         [] { return documentOf({8, 8}, {clipped(r(4)), r(3), clipped(r(2)), r(1)}); }, "M1(R1|R2) M3(R3|R4)"},
        {"a clipped group folds onto the raster below",
         [] { return documentOf({8, 8}, {clipped(groupOf(2, 1, {r(3)})), r(1)}); }, "M1(R1|G2[R3])"},
        {"groups nest bottom first",
         [] { return documentOf({8, 8}, {groupOf(5, 2, {r(7), groupOf(6, 1, {r(8)})}), r(1)}); },
         "R1 G5[G6[R8] R7]"},
        {"an empty plain group has no node", [] { return documentOf({8, 8}, {groupOf(5, 1, {}), r(1)}); }, "R1"},
        {"an empty masked group keeps its node",
         [&] { return documentOf({8, 8}, {masked(groupOf(5, 1, {})), r(1)}); }, "R1 G5[]"},
        {"an empty root gives nothing", [] { return documentOf({8, 8}, {}); }, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(built(c.doc()), c.want) << c.name;
}

TEST(BuildSceneGraph, NodesCarryTheirParentAndLayers)
{
    const Layer::ptr_t inner = r(3);
    const DocumentData::ptr_t doc = documentOf({8, 8}, {groupOf(2, 1, {inner}), r(1)});
    NodeList out;
    BuildSceneGraph visitor(out, doc->GetChannels());
    // Read before the visit: the colour model is already known from the channels given to the
    // constructor.
    EXPECT_EQ(visitor.colourModel, 2);
    doc->Root().data()->Accept(visitor);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->parentId, 0u);
    // The cast relies on the bottom-first order: the raster is at 0 and the group, the upper
    // layer, at 1.
    const auto* g = static_cast<const cGroupLayerSG*>(out[1].data());
    ASSERT_EQ(g->children.size(), 1u);
    // A child carries the layer id of the group around it, 2 here, while a node at the top has 0.
    EXPECT_EQ(g->children[0]->parentId, 2u);
    EXPECT_EQ(g->children[0]->currentLayer.data(), inner.data());
    // In a newly built list the previous layer is the same object as the current one.
    EXPECT_EQ(g->children[0]->previousLayer.data(), inner.data());
}
