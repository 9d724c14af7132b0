// The document: defaults, the id rules, adding layers, active layers and
// their normalisation, lookups and the resolution.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::asGroup;
using TestSupport::group;
using TestSupport::LogCapture;
using TestSupport::rasterLayer;

TEST(DocumentData, Defaults)
{
    DocumentData doc;
    // Bits 2, 3, 4 and 13, the same set that the rgbaPlane helper uses for an RGBA plane.
    EXPECT_EQ(doc.GetChannels().bits(), 0x201Cu);
    EXPECT_EQ(doc.GetElementType(), -1);
    EXPECT_EQ(doc.GetWidth(), 0);
    EXPECT_FALSE(doc.GetProfile());
    EXPECT_FALSE(doc.GetMetaData());
    ASSERT_TRUE(doc.RootGroup());
    EXPECT_TRUE(doc.RootGroup()->Children().empty());
    EXPECT_TRUE(doc.GetActiveLayers().flag);
    EXPECT_EQ(doc.objectName(), QStringLiteral("DocumentData"));
    EXPECT_EQ(doc.ColorModel(), 2);
    doc.SetChannels(0xFFFFFFFF);
    // Only bits 1 to 17 are kept; bit 0 and everything from bit 18 up are masked off.
    EXPECT_EQ(doc.GetChannels().bits(), 0x3FFFEu);
    // The static form accepts a null document and answers with a record that names no layers.
    EXPECT_TRUE(DocumentData::GetActiveLayers(nullptr).ids.empty());
}

TEST(DocumentData, CopySharesTreeAndDropsHistoryMark)
{
    DocumentData::ptr_t a(new DocumentData);
    Layer::ptr_t l = rasterLayer(0);
    // The layer arrives with id 0 and is given the first free one, which is why it is looked up as
    // 1 below.
    a.data()->AddLayer(l, 0, 0, 1);
    a.data()->SetHistoryBrushSource(true);
    DocumentData::ptr_t b = a;
    DocumentData* copy = b.detach();
    // Detaching the document copies the pointer to the tree, not the tree. Root and layer split
    // off only when they are detached for an edit, so a write that skipped one of those steps
    // would show in both documents.
    EXPECT_EQ(copy->Root().get(), a->Root().get());
    EXPECT_FALSE(copy->IsHistoryBrushSource());
    // Editing a layer through the copy leaves the first version alone.
    copy->RootForEdit().detach()->FindLayerForEdit(1).detach()->SetName(QStringLiteral("edited"));
    EXPECT_TRUE(a->FindLayer(1)->GetName().isEmpty());
    EXPECT_EQ(copy->FindLayer(1)->GetName(), QStringLiteral("edited"));
}

TEST(DocumentData, LayerIds)
{
    struct Case {
        std::vector<std::uint32_t> ids;
        std::uint32_t next;
    };
    // The lowest unused id from 1 up is taken, whatever the order of the layers: 1, 2, 4 leaves 3
    // free, and 4, 1, 2, 3, 9 leaves 5.
    const Case cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{4, 1, 2, 3, 9}, 5}};
    for (const Case& c : cases) {
        DocumentData doc;
        for (std::uint32_t id : c.ids) {
            Layer::ptr_t l = rasterLayer(id);
            doc.AddLayer(l, 0, 0, 1);
        }
        EXPECT_EQ(doc.MakeLayerId(), c.next);
    }
    // Ids inside groups count too.
    DocumentData doc;
    Layer::ptr_t g = group(1);
    doc.AddLayer(g, 0, 0, 1);
    Layer::ptr_t inner = rasterLayer(2);
    doc.AddLayer(inner, 1, 0, 1);
    EXPECT_EQ(doc.MakeLayerId(), 3u);
}

TEST(DocumentData, AddLayerPlacesAndActivates)
{
    // The arguments after the layer are the parent id, the id of a reference layer and the side: 1
    // places the layer above the reference and 2 below it. Parent 0 is the root. Without a
    // reference, side 1 puts the layer on top.
    DocumentData doc;
    Layer::ptr_t a = rasterLayer(0), b = rasterLayer(0), c = rasterLayer(0);
    EXPECT_EQ(doc.AddLayer(a, 0, 0, 1), 1u);
    EXPECT_EQ(doc.GetActiveLayers().ids, std::vector<std::uint32_t>{1});
    EXPECT_EQ(doc.AddLayer(b, 0, 1, 2), 2u); // below 1
    EXPECT_EQ(doc.AddLayer(c, 0, 2, 1), 3u); // above 2
    // The first layer became active because nothing else was; later additions leave the active
    // layer alone.
    EXPECT_EQ(doc.GetActiveLayers().ids, std::vector<std::uint32_t>{1});
    std::vector<std::uint32_t> order;
    for (const Layer::ptr_t& child : doc.RootGroup()->Children())
        order.push_back(child->GetId());
    // Children are listed from top to bottom. Layer 2 went below 1, then 3 went above 2, which
    // puts it between them.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 3, 2}));
}

TEST(DocumentData, AddLayerUnderMissingParentChangesNothing)
{
    DocumentData doc;
    Layer::ptr_t raster = rasterLayer(0);
    doc.AddLayer(raster, 0, 0, 1);
    // Adding to a document with no active layer would activate the new one, so the list is emptied
    // to show that a refused layer does not get that far.
    doc.ActiveLayersForEdit().ids.clear();
    // Comparing the address later shows that the refusal came before the tree was detached for
    // editing.
    const Layer* rootBefore = doc.Root().get();
    LogCapture log(QtCriticalMsg);
    for (std::uint32_t parent : {7u, 1u}) { // missing, and not a group
        Layer::ptr_t l = rasterLayer(0);
        EXPECT_EQ(doc.AddLayer(l, parent, 0, 1), 0u);
    }
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0], QStringLiteral("lib.doc: ParentId( 7 ) isn't LayerGroup"));
    EXPECT_EQ(doc.Root().get(), rootBefore);
    EXPECT_EQ(doc.RootGroup()->Children().size(), 1u);
    // The refused layer did not become active.
    EXPECT_TRUE(doc.GetActiveLayers().ids.empty());
}

TEST(DocumentData, SelectionAndPathIds)
{
    struct Case {
        std::vector<std::uint32_t> ids;
        std::uint32_t next;
    };
    // A lone entry follows its own rule here: 5 alone gives 4, where the layers would give 1. The
    // cases with several entries take the lowest free id, so 1, 2, 4 gives 3 and 2, 3 gives 1.
    const Case selections[] = {{{}, 1}, {{5}, 4}, {{1}, 2}, {{0}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}};
    for (const Case& c : selections) {
        DocumentData doc;
        for (std::uint32_t id : c.ids) {
            Selection::ptr_t s(new Selection);
            s.data()->SetId(id);
            // Pushed straight into the list so that each id, 0 included, is stored as written and
            // no id is assigned on the way.
            doc.SelectionsForEdit().push_back(s);
        }
        Selection::ptr_t fresh(new Selection);
        EXPECT_EQ(doc.AddSelection(fresh, 0, 1), c.next);
    }

    struct PathCase {
        std::vector<std::int32_t> ids;
        bool saved;
        std::int32_t next;
    };
    // A saved path does not get id 1 in these cases: an empty list gives 2 when saving and 1
    // otherwise. A lone 5 gives 6 when saving but 1 when not, and with several entries the first
    // gap is used, so 1, 2, 4 gives 3.
    const PathCase paths[] = {
        {{}, false, 1}, {{}, true, 2},    {{1}, false, 2}, {{1}, true, 2},      {{5}, true, 6},
        {{5}, false, 1}, {{1, 2, 4}, true, 3}, {{2, 3}, false, 1}, {{1, 3}, true, 2},
    };
    for (const PathCase& c : paths) {
        DocumentData doc;
        for (std::int32_t id : c.ids) {
            DocPath::ptr_t p(new DocPath);
            p.data()->id = id;
            doc.PathsForEdit().push_back(p);
        }
        EXPECT_EQ(doc.MakePathId(c.saved), c.next);
    }
}

TEST(DocumentData, ListInsertionAndActiveSelectionAndPath)
{
    DocumentData doc;
    Selection::ptr_t a(new Selection), b(new Selection), c(new Selection);
    doc.AddSelection(a, 0, 1);   // id 1
    doc.AddSelection(b, 1, 2);   // id 2, after 1
    doc.AddSelection(c, 2, 1);   // id 3, before 2
    std::vector<std::uint32_t> order;
    for (const Selection::ptr_t& s : doc.Selections())
        order.push_back(s->GetId());
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 3, 2}));

    doc.SetActiveSelection(3);
    EXPECT_EQ(doc.GetActiveLayers().activeSelection, 3);
    // An unlisted id resets the active selection to 0. Paths behave differently: SetActivePath
    // below keeps the old value for an unlisted id.
    doc.SetActiveSelection(9);
    EXPECT_EQ(doc.GetActiveLayers().activeSelection, 0);

    DocPath::ptr_t p(new DocPath);
    EXPECT_EQ(doc.AddPath(p, true, 0, 1), 2);
    doc.SetActivePath(2);
    doc.SetActivePath(5); // not listed: unchanged
    EXPECT_EQ(doc.GetActiveLayers().activePath, 2);
    // -1 is accepted although no listed path has it, and FindPath finds nothing under it.
    doc.SetActivePath(-1);
    EXPECT_EQ(doc.GetActiveLayers().activePath, -1);
    EXPECT_FALSE(doc.FindPath(-1));
    EXPECT_FALSE(doc.FindPath(0));
    EXPECT_TRUE(doc.FindPath(2));
}

TEST(DocumentData, SmartFilterMaskIds)
{
    // A mask id holds a running number in the top byte and the owning layer's id in the lower 24
    // bits. Layer 7 already uses the numbers 1 and 3, so the next one is 2, giving 0x2000007. The
    // mask with number 2 belongs to layer 8 and does not block it.
    SmartObjectLayer so;
    so.SetId(7);
    for (std::uint32_t high : {1u, 3u}) {
        SmartObjectLayer::sSmartFilter f;
        f.mask.reset(new Selection);
        f.mask.data()->SetId((high << 24) | 7);
        so.FiltersForEdit().push_back(f);
    }
    SmartObjectLayer::sSmartFilter foreign; // another owner's mask does not count
    foreign.mask.reset(new Selection);
    foreign.mask.data()->SetId((2u << 24) | 8);
    so.FiltersForEdit().push_back(foreign);
    EXPECT_EQ(DocumentData::MakeSmartFilterId(so), 0x2000007u);
}

TEST(DocumentData, NormalizeActiveLayers)
{
    // root: [G1: [S2: [L3]], L4, L5]
    DocumentData doc;
    Layer::ptr_t g1 = group(1), s2 = group(2), l3 = rasterLayer(3), l4 = rasterLayer(4), l5 = rasterLayer(5);
    // Each layer goes on top of its siblings, so they are added from the bottom up, and a group
    // has to be in the tree before its content.
    doc.AddLayer(l5, 0, 0, 1);
    doc.AddLayer(l4, 0, 0, 1);
    doc.AddLayer(g1, 0, 0, 1);
    doc.AddLayer(s2, 1, 0, 1);
    doc.AddLayer(l3, 2, 0, 1);

    struct Case {
        std::vector<std::uint32_t> ids;
        std::uint32_t a;
        bool keepOrder;
        std::vector<std::uint32_t> expected;
    };
    // Layer 3 lies two levels down, so dropping it in favour of group 1 means looking past its
    // direct parent, group 2. In the row with 99, the unknown id and the second 5 go and the rest
    // is put in tree order, leaving 4, 5.
    const Case cases[] = {
        {{1, 3}, 0, false, {1}},          // the group wins over its content
        {{1, 3}, 3, false, {3}},          // unless the layer is the one asked for
        {{5, 4, 1}, 0, false, {1, 4, 5}}, // tree order
        {{5, 4, 1}, 0, true, {5, 4, 1}},
        {{5, 99, 4, 5}, 0, false, {4, 5}}, // unknown ids drop out, duplicates collapse
        {{3}, 0, false, {3}},              // fewer than two: untouched
    };
    for (const Case& c : cases) {
        ActiveLayers record;
        record.ids = c.ids;
        doc.NormalizeActiveLayers(record, c.a, c.keepOrder);
        EXPECT_EQ(record.ids, c.expected);
    }

    ActiveLayers record;
    record.ids = {4, 5};
    record.subItemKind = ActiveLayers::SubEffects;
    record.subItemIndices = {0, 1};
    doc.NormalizeActiveLayers(record, 0, false);
    // The ids were already in order, yet the choice of effects is reset: it does not survive with
    // two layers active.
    EXPECT_EQ(record.subItemKind, 0);
    EXPECT_TRUE(record.subItemIndices.empty());
}

TEST(DocumentData, ActiveLayersAcrossInsertsAndRemovals)
{
    DocumentData doc;
    Layer::ptr_t a = rasterLayer(0), b = rasterLayer(0);
    doc.AddLayer(a, 0, 0, 1);
    doc.AddLayer(b, 0, 0, 1);
    // A reference to the document's own record, so the changes below are what doc.GetActiveLayers
    // returns later.
    ActiveLayers& active = doc.ActiveLayersForEdit();
    active.ids = {1, 2};
    EXPECT_TRUE(active.IsValid(doc));
    active.editTarget = ActiveLayers::EditMask; // more than one layer: content only
    EXPECT_FALSE(active.IsValid(doc));
    // Besides replacing the ids, Set returns the edit target to the content. Otherwise the mask
    // target left from above would make the record invalid, because the layer has no mask.
    active.Set(2);
    EXPECT_TRUE(active.IsValid(doc));
    active.editTarget = ActiveLayers::EditMask; // no mask
    EXPECT_FALSE(active.IsValid(doc));
    active.editTarget = 0;
    // An effect index must name one of the layer's effects, and it has none.
    active.subItemKind = ActiveLayers::SubEffects;
    active.subItemIndices = {0};
    EXPECT_FALSE(active.IsValid(doc));
    active.subItemIndices.clear();
    EXPECT_TRUE(active.IsValid(doc));
    active.subItemKind = ActiveLayers::SubNone;

    // Removing the active layer leaves an id that names nothing.
    doc.RootForEdit().detach();
    // RemoveLayer hands the layer back and does not touch the active record, which still names 2.
    // Code that removes a layer has to update the record itself, as Set(0) does below.
    Layer::ptr_t removed = doc.RootGroup()->RemoveLayer(2);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(doc.GetActiveLayers().IsValid(doc));
    EXPECT_FALSE(doc.RootGroup()->RemoveLayer(2));
    active.Set(0);
    EXPECT_TRUE(active.ids.empty());
    EXPECT_TRUE(active.IsValid(doc));

    ActiveLayers other;
    other.activePath = 4;
    other.flag = false;
    active.Swap(other);
    EXPECT_EQ(active.activePath, 4);
    EXPECT_FALSE(active.flag);
    // Clear resets the path but not the flag, which keeps the false received in the swap although
    // a new record starts with true.
    active.Clear();
    EXPECT_EQ(active.activePath, 0);
    EXPECT_FALSE(active.flag);
}

TEST(DocumentData, ClipChains)
{
    // root: [1 clipped, 2 clipped, 3 base, 4, 5 clipped] (5 has no base)
    DocumentData doc;
    // Added from 5 down to 1, each on top, so the tree reads 1 to 5 from the top.
    for (std::uint32_t id : {5u, 4u, 3u, 2u, 1u}) {
        Layer::ptr_t l = rasterLayer(id);
        if (id == 1 || id == 2 || id == 5)
            l.data()->SetFlags(l->GetFlags() | Layer::Clipped);
        doc.AddLayer(l, 0, 0, 1);
    }
    struct Case {
        std::uint32_t id;
        std::vector<std::uint32_t> chain;
    };
    // A chain is a run of clipped layers together with the first unclipped layer below it, and any
    // member yields the whole run from top to bottom. Layer 4 gets none because its upper
    // neighbour, 3, is not clipped.
    const Case cases[] = {{1, {1, 2, 3}}, {2, {1, 2, 3}}, {3, {1, 2, 3}}, {4, {}}, {5, {}}, {42, {}}};
    for (const Case& c : cases) {
        // Starts with a stray 99 to show that the output is emptied even when there is no chain or
        // no such layer.
        std::vector<std::uint32_t> chain{99};
        doc.GetClipChain(c.id, chain);
        EXPECT_EQ(chain, c.chain) << c.id;
    }
}

TEST(DocumentData, Resolution)
{
    struct Case {
        QVariant x, y, unit;
        double ex, ey;
    };
    // Unit 2 counts per inch and 3 per centimetre, so 100 becomes 100 * 2.54 = 254. A missing unit
    // is not taken as inches and gives 72. One unusable value discards both axes: 0 and 100 give
    // 72 and 72.
    const Case cases[] = {
        {100, 100, 3, 254, 254},
        {100.0, 50.0, 2, 100, 50},
        {100, 100, QVariant(), 72, 72},
        // No absolute unit: the values give only the aspect ratio.
        {300, 150, 1, 72, 72},
        {0, 100, 2, 72, 72},
        {QStringLiteral("abc"), 100, 2, 72, 72},
    };
    for (const Case& c : cases) {
        DocumentData doc;
        EXPECT_EQ(doc.GetResolution().x, 72.0);
        // A new document has no metadata, so some is attached before a section is opened for
        // editing.
        doc.SetMetaData(MetaData::ptr_t(new MetaData));
        MetaDataSection* std = doc.MetaSectionForEdit("/STD").data();
        std->SetValue("XResolution", c.x);
        std->SetValue("YResolution", c.y);
        // An invalid unit means the key is left out entirely, not stored with an empty value.
        if (c.unit.isValid())
            std->SetValue("ResolutionUnit", c.unit);
        EXPECT_DOUBLE_EQ(doc.GetResolution().x, c.ex);
        EXPECT_DOUBLE_EQ(doc.GetResolution().y, c.ey);
    }
}

TEST(DocumentData, PathTargets)
{
    DocumentData doc;
    Layer::ptr_t shapes(new ShapesLayer);
    ShapesLayer::sDataHolder* data = new ShapesLayer::sDataHolder;
    // The layer's shapeData takes ownership here; the raw pointer is kept only for the comparison
    // below.
    static_cast<ShapesLayer*>(shapes.data())->shapeData.reset(data);
    doc.AddLayer(shapes, 0, 0, 1);
    ActiveLayers active;
    active.Set(1);
    // With the layer's content active, the target is the shape layer itself: layer and shape data
    // are filled in and no path is set.
    PathTarget t = doc.GetPathTarget(-1, active);
    EXPECT_EQ(t.layer.get(), doc.FindLayer(1).get());
    EXPECT_EQ(t.shapeData.get(), data);
    EXPECT_FALSE(t.path);

    DocPath::ptr_t vmask(new DocPath);
    doc.RootForEdit().detach()->FindLayerForEdit(1).detach()->SetVectorMask(vmask);
    // The same layer stays active, but the edit target now leads to its vector mask instead of its
    // shapes.
    active.editTarget = ActiveLayers::EditVectorMask;
    t = doc.GetPathTarget(0, active);
    EXPECT_EQ(t.path.get(), vmask.get());

    // An id that is not found gives an empty target. It does not fall back to the active layer,
    // although that layer still has a vector mask.
    t = doc.GetPathTarget(3, active); // a listed id that is not there
    EXPECT_FALSE(t.path);
    EXPECT_FALSE(t.layer);
}
