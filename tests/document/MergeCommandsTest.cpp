// Merging and copying layers, and the document commands around them: new
// documents with their metadata, filters by class name, smart-object flags.
#include "document/CheckpointList.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/EffectFactory.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace Orvik::Document::MergeTests {

// A raster layer covering 32x32 of red r and alpha a.
Layer::ptr_t solid(std::uint32_t id, const char* name, std::uint8_t r, std::uint8_t a, bool visible = true,
                   bool clipped = false)
{
    // The plane comes with alpha a over its whole area, so only channel 2, the red one, remains to
    // be filled.
    PlanePtr p = TestSupport::rgbaPlane(32, 32, IRect{0, 0, 32, 32}, a);
    p.data()->getWritableChannel(2)->fillRect(IRect{0, 0, 32, 32}, &r);
    Layer::ptr_t l = TestSupport::rasterLayer(id, QString::fromLatin1(name));
    auto* raster = static_cast<RasterLayer*>(l.data());
    raster->SetPixels(p);
    raster->SetBlendChannels(DataStorage::ChannelSet(0x201C));
    // Each layer gets a combiner object of its own, so comparing combiner pointers after a merge
    // tells which layer the blending came from.
    raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    raster->SetVisible(visible);
    if (clipped)
        raster->SetFlags(raster->GetFlags() | Layer::Clipped);
    return l;
}

// Lists the direct children from top to bottom, without going into nested groups. A groupId of 0
// means the root. Any other id must name an existing group, since neither the lookup nor the cast
// is checked.
std::vector<std::uint32_t> childIds(const DocumentData& doc, std::uint32_t groupId = 0)
{
    const Layer* g = groupId ? doc.FindLayer(groupId).get() : doc.Root().get();
    std::vector<std::uint32_t> ids;
    for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(g)->Children())
        ids.push_back(c->GetId());
    return ids;
}

std::uint8_t sample(const PlanePtr& p, int ch)
{
    std::uint8_t v = 0;
    // A one-pixel rectangle is always uniform, so the call reads the pixel at (4, 4). The channel
    // must exist and hold 8-bit values. One pixel is enough here because the test planes are flat.
    p->getChannel(ch)->isUniform(IRect{4, 4, 5, 5}, &v);
    return v;
}

} // namespace Orvik::Document::MergeTests

using namespace Orvik::Document::MergeTests;

struct MergeCommands : ::testing::Test {
    // Layers top first into the root.
    void open(std::initializer_list<Layer::ptr_t> topFirst)
    {
        // Every call builds a new workspace, so a test can open several documents in turn without
        // undo states or layers of the previous one showing up.
        ws = std::make_unique<WorkSpace>(3, false);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(0x201C));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(32, 32);
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        // The layers go straight into the child list and keep the ids they were made with, which
        // the tests then use to follow them through a merge.
        for (const Layer::ptr_t& l : topFirst)
            root->ChildrenForEdit().push_back(l);
        ws->SetDocument(doc);
    }
    ActiveLayers list(std::vector<std::uint32_t> ids) const
    {
        ActiveLayers a;
        a.ids = std::move(ids);
        return a;
    }
    // The document is fetched at each call, so a check written after a command sees the result of
    // that command.
    const DocumentData& doc() const { return *ws->GetDocument(); }
    std::unique_ptr<WorkSpace> ws;
};

TEST_F(MergeCommands, MergesKeepIdsNamesAndBlending)
{
    // Merge All over a hidden bottom layer: the lowest visible layer's id and name.
    open({solid(1, "A", 10, 255), solid(2, "B", 20, 255), solid(3, "C", 30, 255, false)});
    // The mode 16 takes the whole document, so the list with only layer 1 does not limit what is
    // merged. The hidden layer C is dropped, as the single remaining id shows.
    UserCommands::MergeLayers(*ws, list({1}), 16);
    EXPECT_EQ(childIds(doc()), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(doc().FindLayer(2)->GetName(), QStringLiteral("B"));
    EXPECT_EQ(ws->UndoTree().CurrentState().name, QStringLiteral("Merge All"));

    // Every root child listed: a whole-document merge, which also takes the
    // lowest visible layer, not the hidden bottom one.
    open({solid(1, "A", 10, 255), solid(2, "B", 20, 255), solid(3, "C", 30, 255, false)});
    // The mode 4 merges the listed layers. Once the list covers every child of the root, it gives
    // the same outcome as the case above.
    UserCommands::MergeLayers(*ws, list({1, 2, 3}), 4);
    EXPECT_EQ(childIds(doc()), (std::vector<std::uint32_t>{2}));

    // Two layers of one clipping group blend as its base did.
    Layer::ptr_t base = solid(2, "Base", 20, 255);
    LayerCombiner::ptr_t half(new LayerCombiner);
    // The base differs from its clipped layer in both combiner and blend channels (0x2018 lacks
    // bit 2 of the usual 0x201C), so taking either from the wrong layer would show.
    half.data()->SetOpacity(0.5f);
    base.data()->SetCombiner(half);
    base.data()->SetBlendChannels(DataStorage::ChannelSet(0x2018));
    open({solid(1, "Clip", 10, 255, true, true), base, solid(3, "Under", 30, 255)});
    UserCommands::MergeLayers(*ws, list({1, 2}), 4);
    EXPECT_EQ(childIds(doc()), (std::vector<std::uint32_t>{2, 3}));
    // The pointers are compared, not the opacity: the merged layer carries the base's own combiner
    // object.
    EXPECT_EQ(doc().FindLayer(2)->GetCombiner().get(), half.get());
    EXPECT_EQ(std::uint32_t(doc().FindLayer(2)->GetBlendChannels()), 0x2018u);
}

TEST_F(MergeCommands, APartMergeTakesThePlaceOfItsLayersAndTheirComposite)
{
    // Red 20 at half alpha over red 30: 20 * 128/255 + 30 * 127/255 = 24.98.
    open({solid(1, "A", 10, 255), solid(2, "B", 20, 128), solid(3, "C", 30, 255), solid(4, "D", 40, 255)});
    UserCommands::MergeLayers(*ws, list({2, 3}), 4);
    const std::vector<std::uint32_t> ids = childIds(doc());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[2], 4u);
    // The id of the merged layer is read from its position, since the test fixes only where it
    // stands, between 1 and 4.
    const PlanePtr& merged = doc().FindLayer(ids[1])->GetPixels();
    ASSERT_TRUE(merged);
    // The tolerance of 1 allows for rounding in 8 bits. It still rules out the wrong results: 20
    // if B simply won, 30 if the order were reversed.
    EXPECT_NEAR(sample(merged, 2), 25, 1);
    // Half alpha over a full one is full: the opaque layer C below leaves no transparency in the
    // result.
    EXPECT_EQ(sample(merged, 13), 255);

    // Nothing unlisted above: directly above the first unlisted layer below.
    open({solid(1, "A", 10, 255), solid(2, "B", 20, 255), solid(3, "C", 30, 255)});
    UserCommands::MergeLayers(*ws, list({1, 2}), 4);
    EXPECT_EQ(childIds(doc()).size(), 2u);
    // Layer 3 is still the last child, so the merged layer must be the one above it.
    EXPECT_EQ(childIds(doc()).back(), 3u);
}

TEST_F(MergeCommands, MergeVisibleFollowsEachClippingBase)
{
    // Top first: over a hidden base a shown clipped layer stays clipped and
    // unmerged; over a shown base a hidden clipped layer stays, unclipped.
    open({solid(1, "OverHidden", 10, 255, true, true), solid(2, "HiddenBase", 20, 255, false),
          solid(3, "HiddenClip", 30, 255, false, true), solid(4, "ShownClip", 40, 255, true, true),
          solid(5, "Base", 50, 255), solid(6, "Bottom", 60, 255)});
    UserCommands::MergeLayers(*ws, list({6}), 8);
    // Layers 4, 5 and 6 are merged into one that takes id 6 from the lowest of them and goes to
    // the top. The three that were not merged follow below it in their old order.
    ASSERT_EQ(childIds(doc()), (std::vector<std::uint32_t>{6, 1, 2, 3}));
    // Layer 1 keeps its flag because its base, layer 2, was not merged and still lies directly
    // below it.
    EXPECT_TRUE(doc().FindLayer(1)->GetFlags() & Layer::Clipped);
    // The base of layer 3 was layer 5, which is now part of the merged pixels. A flag left on
    // would tie the layer to whatever comes below it, so it has to go.
    EXPECT_FALSE(doc().FindLayer(3)->GetFlags() & Layer::Clipped);
    EXPECT_EQ(doc().FindLayer(6)->GetName(), QStringLiteral("Bottom"));

    // Hidden layers lifted out of a group keep their order and lose the clip.
    Layer::ptr_t g = TestSupport::group(20, QStringLiteral("G"));
    TestSupport::asGroup(g)->ChildrenForEdit() = {solid(21, "H1", 90, 255, false),
                                                  solid(22, "H2", 80, 255, false, true), solid(23, "V", 40, 255)};
    open({g, solid(30, "X", 200, 255)});
    UserCommands::MergeLayers(*ws, list({30}), 8);
    // The group disappears once its visible child 23 has been merged. Its hidden children 21 and
    // 22 move up to the root, below the merged layer.
    ASSERT_EQ(childIds(doc()), (std::vector<std::uint32_t>{30, 21, 22}));
    // Layer 22 was clipped to 23, which no longer exists as a layer.
    EXPECT_FALSE(doc().FindLayer(22)->GetFlags() & Layer::Clipped);
}

TEST_F(MergeCommands, MergeVisibleLiftsHiddenGroupChildrenAndMatchesTheComposite)
{
    Layer::ptr_t g = TestSupport::group(20, QStringLiteral("G"));
    TestSupport::asGroup(g)->ChildrenForEdit() = {solid(21, "Hidden", 90, 255, false), solid(22, "V", 40, 128)};
    open({g, solid(30, "X", 200, 255)});
    // The composite is taken before the merge, while the layers it is made from are still in the
    // document.
    const PlanePtr composite = ws->GetCompositePlane(2);
    ASSERT_TRUE(composite);
    const std::uint8_t expected = sample(composite, 2);
    UserCommands::MergeLayers(*ws, list({30}), 8);
    EXPECT_EQ(childIds(doc()), (std::vector<std::uint32_t>{30, 21}));
    EXPECT_FALSE(doc().FindLayer(21)->GetFlags() & Layer::Visible);
    const PlanePtr& merged = doc().FindLayer(30)->GetPixels();
    ASSERT_TRUE(merged);
    // By hand the value is 40 * 128/255 + 200 * 127/255 = 119.7. The comparison with the composite
    // is exact, so merging must round the same way as drawing and the picture does not shift when
    // the user merges.
    EXPECT_EQ(sample(merged, 2), expected);
    EXPECT_EQ(sample(merged, 13), 255);
}

TEST_F(MergeCommands, ClipChainsMergeOnceAndCopiesWithoutBaseAreUnclipped)
{
    open({solid(1, "Clip", 10, 255, true, true), solid(2, "Base", 20, 255), solid(3, "Lone", 30, 255)});
    // Listing a clipped layer brings in its base: 1 is merged into 2 and the result has id 2.
    // Layer 3 is listed too, but nothing is clipped to it, so it is left alone.
    UserCommands::MergeLayers(*ws, list({1, 3}), 2);
    EXPECT_EQ(childIds(doc()), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(ws->UndoTree().CurrentState().name, QStringLiteral("Merge Clipping Mask"));

    const DocumentData::ptr_t source = ws->GetDocument();
    WorkSpace target(3, false);
    DocumentData::ptr_t empty(new DocumentData);
    empty.data()->SetSize(32, 32);
    target.SetDocument(empty);
    open({solid(1, "Clip", 10, 255, true, true), solid(2, "Base", 20, 255)});
    const DocumentData::ptr_t from = ws->GetDocument();
    // The insert is enclosed in a transaction, and the target document is read only after Commit.
    target.BeginTransaction(QStringLiteral("Paste"), QString(), 5);
    std::vector<WorkSpace::sCopyRecord> records;
    // Only the clipped layer is listed, not its base. Each record pairs the id in the source with
    // the id given in the target, so the copy is looked up by newId and not by the number it had
    // before.
    target.InsertLayersFrom(from, list({1}), DPoint{0, 0}, records, 2);
    target.Commit();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].oldId, 1u);
    const Layer::ptr_t& copy = target.GetDocument()->FindLayer(records[0].newId);
    ASSERT_TRUE(copy);
    // The base did not come along. With the flag kept, the copy would clip to an unrelated layer
    // of the target.
    EXPECT_FALSE(copy->GetFlags() & Layer::Clipped);
    EXPECT_EQ(copy->GetName(), QStringLiteral("Clip"));
}

TEST_F(MergeCommands, ACopyInsertedUnderAClippedLayerJoinsItsChain)
{
    open({solid(1, "Lone", 10, 255)});
    const DocumentData::ptr_t from = ws->GetDocument();
    WorkSpace target(3, false);
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetChannels(DataStorage::ChannelSet(0x201C));
    doc.data()->SetElementType(DataStorage::kTypeUInt8);
    doc.data()->SetSize(32, 32);
    static_cast<LayerGroup*>(doc.data()->RootForEdit().data())->ChildrenForEdit() = {
        solid(7, "Clip", 20, 255, true, true), solid(8, "Base", 30, 255)};
    // The active layer sets the place of the insert: directly above Base, which is between it and
    // the layer clipped to it.
    doc.data()->SetActiveLayers(list({8}));
    target.SetDocument(doc);
    target.BeginTransaction(QStringLiteral("Paste"), QString(), 5);
    std::vector<WorkSpace::sCopyRecord> records;
    target.InsertLayersFrom(from, list({1}), DPoint{0, 0}, records, 2);
    target.Commit();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(childIds(*target.GetDocument()), (std::vector<std::uint32_t>{7, records[0].newId, 8}));
    // The source layer was not clipped, but its copy now lies between Clip and Base. Left
    // unclipped it would become the base of Clip and change the picture, so it has to join the
    // chain.
    EXPECT_TRUE(target.GetDocument()->FindLayer(records[0].newId)->GetFlags() & Layer::Clipped);
}

TEST_F(MergeCommands, ACopiedLinkedSmartObjectMarksTheTargetAndAnEmbeddedOneDropsItsLink)
{
    auto smartObject = [](std::uint32_t id, bool embedded) {
        auto* so = new SmartObjectLayer;
        so->SetId(id);
        so->SetSourcePlane(TestSupport::rgbaPlane(8, 8, IRect{0, 0, 8, 8}));
        // Both variants carry the same link path and differ only in the embedded data, so that
        // alone decides what the copy keeps.
        so->linkedFile.path = QStringLiteral("/tmp/linked.psd");
        if (embedded)
            so->embeddedData = QByteArray("data");
        return Layer::ptr_t(so);
    };
    open({smartObject(1, false), smartObject(2, true)});
    const DocumentData::ptr_t from = ws->GetDocument();
    for (const bool linked : {false, true}) {
        // Each round needs a new target, because the first check requires a document without any
        // linked smart object.
        WorkSpace target(3, false);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(0x201C));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(32, 32);
        target.SetDocument(doc);
        ASSERT_FALSE(target.HasLinkedSmartObject());
        target.BeginTransaction(QStringLiteral("Paste"), QString(), 5);
        std::vector<WorkSpace::sCopyRecord> records;
        target.InsertLayersFrom(from, list({linked ? 1u : 2u}), DPoint{0, 0}, records, 0);
        target.Commit();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(target.HasLinkedSmartObject(), linked);
        // The cast gives null if the copy has lost its type, so the assertion below also shows
        // that a smart object stays one when it is copied.
        const auto* copy = qobject_cast<const SmartObjectLayer*>(
            target.GetDocument()->FindLayer(records[0].newId).get());
        ASSERT_TRUE(copy);
        // A copy that holds its file embedded must have an empty path, so the document is not
        // reported as linked. The linked one keeps its path as the only way to its data.
        EXPECT_EQ(copy->linkedFile.path.isEmpty(), !linked);
    }
}

TEST_F(MergeCommands, NewDocumentMetadataKeepsEveryExistingKey)
{
    struct Case {
        const char* what;
        int resolution;
        const char* author;
        const char* copyright;
        int expectedDpi;
        const char* expectedAuthor;
    } cases[] = {
        {"defaults", -1, nullptr, nullptr, 72, nullptr},
        {"resolution", 300, nullptr, nullptr, 300, nullptr},
        // Fixed: the author used to be replaced whenever no copyright was stored.
        {"file author", -1, "Ann", nullptr, 72, "Ann"},
        {"file copyright", -1, nullptr, "(c) B", 72, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snapshots_t out;
        // The set 0x1C lacks bit 13, so the plane arrives without alpha. The checks at the end of
        // the loop depend on that.
        PlanePtr plane = PlanePtr::make(DataStorage::ChannelSet(0x1C), DataStorage::kTypeUInt8, ISize{8, 8});
        Layer* layer = nullptr;
        MetaData::ptr_t meta;
        if (c.author || c.copyright) {
            meta = MetaData::ptr_t(new MetaData);
            // The section is detached before it is written to, so the values go into this metadata
            // object and no other holder of the section.
            MetaDataSection* std = meta.data()->SectionForEdit("/STD").detach();
            if (c.author)
                std->SetValue("Author", QString::fromLatin1(c.author));
            if (c.copyright)
                std->SetValue("Copyright", QString::fromLatin1(c.copyright));
            // This overload takes metadata in place of a resolution, so the resolution column is
            // not used for such cases. They still expect 72, since the stored section has no
            // resolution of its own.
            layer = UserCommands::CreateDocument(out, 1, plane, QImage(), meta);
        } else {
            layer = UserCommands::CreateDocument(out, 1, plane, QImage(), c.resolution);
        }
        ASSERT_EQ(out.documents.size(), 1u);
        const DocumentData* doc = DocumentData::FromHistory(out.documents[0].first);
        const MetaDataSection::ptr_t& std = doc->GetMetaSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetValue("XResolution").toInt(), c.expectedDpi);
        EXPECT_EQ(std->GetValue("YResolution").toInt(), c.expectedDpi);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
        EXPECT_TRUE(std->HasValue("CreationDate"));
        // An author key is present even when none was supplied. Its text is compared only in the
        // case that provides one.
        EXPECT_TRUE(std->HasValue("Author"));
        if (c.expectedAuthor)
            EXPECT_EQ(std->GetValue("Author").toString(), QString::fromLatin1(c.expectedAuthor));
        if (c.copyright)
            EXPECT_EQ(std->GetValue("Copyright").toString(), QString::fromLatin1(c.copyright));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->GetName(), QStringLiteral("Layer 1"));
        std::uint8_t alpha = 0;
        // CreateDocument has to add the missing alpha channel and fill it with 255, or the new
        // layer would have no defined opacity.
        ASSERT_TRUE(layer->GetPixels()->getChannel(13));
        EXPECT_TRUE(layer->GetPixels()->getChannel(13)->isUniform(&alpha));
        EXPECT_EQ(alpha, 255);
    }
    // A linked smart object without a file name: no layer, the document stays.
    snapshots_t out;
    PlanePtr plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{8, 8});
    EXPECT_EQ(UserCommands::CreateDocument(out, 8, plane, QImage(), -1), nullptr);
    ASSERT_EQ(out.documents.size(), 1u);
    EXPECT_TRUE(childIds(*DocumentData::FromHistory(out.documents[0].first)).empty());
}

TEST_F(MergeCommands, UnknownFilterIsLoggedAndSmartObjectFlagsFollowTheLayers)
{
    open({solid(1, "A", 10, 255)});
    {
        // The capture lives only in this block and begins before the command, so it holds the
        // message the command writes while later output is not captured.
        TestSupport::LogCapture log(QtDebugMsg);
        EXPECT_FALSE(UserCommands::CreateFilter(*ws, QStringLiteral("NoSuchFilter"), nullptr, false, nullptr));
        EXPECT_TRUE(log.records().join(QLatin1Char('\n')).contains(QStringLiteral("NoSuchFilter")));
    }
    EXPECT_EQ(UserCommands::SO_Flags(ws.get(), list({1})), 0x2u);

    auto* so = new SmartObjectLayer;
    // The handle takes over the new layer at once, and the raw pointer is used only for the
    // remaining set-up while the handle keeps the layer alive.
    Layer::ptr_t slot(so);
    so->SetId(5);
    so->embeddedData = QByteArrayLiteral("file");
    so->SetSourcePlane(TestSupport::rgbaPlane(8, 8, IRect{0, 0, 8, 8}));
    open({slot});
    // The bit 0x2 also came back for the plain raster layer above. The other bits, 0x398 together,
    // appear only with the smart object selected.
    EXPECT_EQ(UserCommands::SO_Flags(ws.get(), list({5})), 0x2u | 0x18u | 0x100u | 0x280u);
}

TEST_F(MergeCommands, ACopyPlacedAtAnOffsetMovesWithItsMaskAndKeepsOnlyTheListedEffects)
{
    Layer::ptr_t styled = solid(1, "Styled", 10, 255);
    Layer* layer = styled.data();
    layer->MoveBy(4, 6);
    layer->SetMask(ChannelPtr::make(ISize{8, 8}, DataStorage::kTypeUInt8));
    layer->SetMaskOffset(IPoint{2, 3});
    // The three effects have different types, so the types found in the copy tell which indices
    // were taken.
    layer->EffectsForEdit() = {createLayerEffect(LayerEffect::TypeColorOverlay),
                               createLayerEffect(LayerEffect::TypeDropShadow),
                               createLayerEffect(LayerEffect::TypeColorStroke)};
    open({styled});
    const DocumentData::ptr_t from = ws->GetDocument();
    WorkSpace target(3, false);
    DocumentData::ptr_t empty(new DocumentData);
    empty.data()->SetChannels(DataStorage::ChannelSet(0x201C));
    empty.data()->SetElementType(DataStorage::kTypeUInt8);
    empty.data()->SetSize(32, 32);
    target.SetDocument(empty);
    ActiveLayers pick = list({1});
    pick.subItemKind = ActiveLayers::SubEffects;
    // Indices 0 and 2 select the colour overlay and the colour stroke and leave out the drop
    // shadow between them. The index 3 must be ignored without an error and without an empty entry
    // in the copy.
    pick.subItemIndices = {0, 2, 3}; // 3: past the last effect
    target.BeginTransaction(QStringLiteral("Paste"), QString(), 5);
    std::vector<WorkSpace::sCopyRecord> records;
    target.InsertLayersFrom(from, pick, DPoint{10, 5}, records, 2);
    target.Commit();
    ASSERT_EQ(records.size(), 1u);
    const Layer::ptr_t& copy = target.GetDocument()->FindLayer(records[0].newId);
    ASSERT_TRUE(copy);
    // Validation folds the offsets into the planes: the content and the
    // mask stand 10 right and 5 down of where they stood in the source.
    Layer* placed = const_cast<Layer*>(copy.get());
    // Left is 4 + 10 = 14 and top is 6 + 5 = 11. The plane is 32 by 32, so it ends at (46, 43).
    EXPECT_EQ(placed->GetBounds(), (IRect{14, 11, 46, 43}));
    // The mask moves by the same amount from its own place: (2 + 10, 3 + 5) = (12, 8), and with
    // its size of 8 it ends at (20, 16). Moving only the content would shift the mask against the
    // picture.
    EXPECT_EQ(placed->GetMaskBounds(), (IRect{12, 8, 20, 16}));
    // The selected effects keep their order from the source, with no gap where the drop shadow
    // was.
    ASSERT_EQ(copy->GetEffects().size(), 2u);
    EXPECT_EQ(copy->GetEffects()[0]->GetType(), LayerEffect::TypeColorOverlay);
    EXPECT_EQ(copy->GetEffects()[1]->GetType(), LayerEffect::TypeColorStroke);
    // The source keeps its place and all its effects.
    const Layer::ptr_t& original = from->FindLayer(1);
    // The insert moves and trims the copy only. If it worked on the shared layer, the document
    // copied from would change as well.
    EXPECT_EQ(original->GetOffset(), (DPoint{4, 6}));
    EXPECT_EQ(original->GetMaskOffset(), (DPoint{2, 3}));
    EXPECT_EQ(original->GetEffects().size(), 3u);
}
