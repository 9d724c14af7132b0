// The graph object: building and adopting node lists across documents,
// marks routed to nodes, synchronous validation and the thumbnail queue.
#include "GraphHarness.h"

#include "document/DocumentLog.h"
#include "../DocumentTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace sg = Orvik::Document::Detail;

namespace {

constexpr ISize kGraphDoc{300, 200};

// The areas the displayed pyramid took, in the order it took them.
struct UpdateLog {
    // The lambdas hold this and the connections have no context object to end them. The log must
    // therefore stay in place, and the pyramid must not report after the log is gone.
    explicit UpdateLog(cSceneGraph& g)
    {
        QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Updated,
                         [this](int, const DataStorage::Region& area) { areas.push_back(area); });
        // A pyramid that is built anew reports through Recreated instead of Updated. Without this
        // connection a full redraw of that kind would look like no drawing at all.
        QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Recreated,
                         [this](int, const DataStorage::Region& area) { areas.push_back(area); });
    }
    // Empty when no area was reported, which is how a test sees that nothing was drawn.
    Region all() const
    {
        Region r;
        for (const Region& a : areas)
            r.unite(a);
        return r;
    }
    std::vector<Region> areas;
};

Layer::ptr_t layerA()
{
    // Opaque red, overlapping layerB from (100, 50) to (200, 150). (20, 20) and (50, 50) meet this
    // layer alone, (150, 100) both layers.
    return solidLayer(1, {10, 10, 200, 150}, 250, 10, 10, 255);
}
Layer::ptr_t layerB()
{
    return solidLayer(2, {100, 50, 290, 190}, 10, 10, 250, 128);
}

} // namespace

TEST(SceneGraphObject, SameRootTagKeepsTheNodes)
{
    cSceneGraph g(0, false);
    // documentOf takes the layers from the top down, so the half-transparent B lies over A.
    const DocumentData::ptr_t doc = documentOf(kGraphDoc, {layerB(), layerA()});
    showDocument(g, doc);
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Scheduled);
    g.Validate(sg::SGValidateFullSync);
    ASSERT_EQ(g.Nodes().size(), 2u);
    const cBaseNodeSG* first = g.Nodes()[0].data();
    // Showing the same document again reports no change and keeps the node objects, which the
    // address of the first node proves. The graph also stays Idle, with no new validation
    // scheduled.
    EXPECT_EQ(showDocument(g, doc), 0);
    EXPECT_EQ(g.Nodes()[0].data(), first);
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Idle);
    EXPECT_FALSE(g.ValidationPending());
}

TEST(SceneGraphObject, AdoptionRendersOnlyWhatDiffersAndAReorderRendersAll)
{
    cSceneGraph g(0, false);
    const Layer::ptr_t a = layerA(), b = layerB();
    showDocument(g, documentOf(kGraphDoc, {b, a}));
    g.Validate(sg::SGValidateFullSync);
    const PixelPlane before = *g.GetCompositePlane();

    // Same layers under a new root: nothing to render.
    UpdateLog log(g);
    // The document and its root are new but the layer objects are the same, so the nodes can be
    // taken over with what they have drawn. The log was connected after the first validation and
    // holds none of its areas.
    showDocument(g, documentOf(kGraphDoc, {b, a}));
    g.Validate(sg::SGValidateFullSync);
    EXPECT_TRUE(log.all().isEmpty());

    // One tile of one layer changed: that tile only.
    Layer::ptr_t a2(a->Clone());
    // Copies the plane before the edit. Writing into a's own plane would change the pixels of the
    // layer the graph last drew, and there would be no difference left to find.
    PlanePtr pixels = PlanePtr::make(*a->GetPixels());
    const std::uint8_t green = 200;
    pixels.data()->getWritableChannel(3)->fillRect({0, 0, 64, 64}, &green);
    static_cast<RasterLayer*>(a2.data())->SetPixels(pixels);
    log.areas.clear();
    showDocument(g, documentOf(kGraphDoc, {b, a2}));
    g.Validate(sg::SGValidateFullSync);
    const IRect changed = log.all().boundingRect();
    EXPECT_FALSE(changed.isEmpty());
    // The edited tile covers 0 to 64 in the layer, which sits at (10, 10), so it lands on 10 to 74
    // in the document. That touches the first two 64-pixel tiles in each direction, hence the
    // limit of 128.
    EXPECT_TRUE((IRect{0, 0, 128, 128}).contains(changed)) << changed.left << "," << changed.top << ","
                                                           << changed.right << "," << changed.bottom;
    EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 20, 20).g, 200);

    // The order changed: everything.
    log.areas.clear();
    showDocument(g, documentOf(kGraphDoc, {a2, b}));
    g.Validate(sg::SGValidateFullSync);
    EXPECT_EQ(log.all().boundingRect(), (IRect{0, 0, kGraphDoc.width, kGraphDoc.height}));
    // The opaque A is now on top and gives its own 250. With B over it the red here would be about
    // 130.
    EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 150, 100).r, 250);
    (void)before;
}

TEST(SceneGraphObject, EmptyDocumentsAndRemovedLayers)
{
    cSceneGraph g(0, false);
    // The graph never owns the document: the test keeps each alive.
    const DocumentData::ptr_t flat = documentOf({0, 50}, {layerA()});
    // A document without width gets no nodes although it has a layer, and nothing is scheduled for
    // it.
    showDocument(g, flat);
    EXPECT_EQ(g.GetRunState(), cSceneGraph::NoNodes);
    EXPECT_EQ(g.StateWord(), kRgba);
    EXPECT_TRUE(g.Nodes().empty());

    const DocumentData::ptr_t one = documentOf(kGraphDoc, {layerA()});
    showDocument(g, one);
    g.Validate(sg::SGValidateFullSync);
    EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 50, 50).a, 255);
    const DocumentData::ptr_t none = documentOf(kGraphDoc, {});
    showDocument(g, none);
    // A document that has a size but no layers still needs a pass: it clears what the previous
    // document left. The alpha at (50, 50) must drop from 255 to 0.
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Scheduled);
    g.Validate(sg::SGValidateFullSync);
    EXPECT_EQ(pixelAt(*g.GetCompositePlane(), 50, 50).a, 0);
}

TEST(SceneGraphObject, DocumentsOfEmptyGroupsCompositeTransparent)
{
    const DocumentData::ptr_t docs[] = {
        documentOf(kGraphDoc, {groupOf(5, 0, {})}),
        documentOf(kGraphDoc, {groupOf(5, 1, {groupOf(6, 0, {})})}),
        documentOf(kGraphDoc, {groupOf(5, 0, {}), groupOf(6, 1, {})}),
    };
    for (const DocumentData::ptr_t& doc : docs) {
        // Each document gets its own graph, so the transparent result cannot depend on an earlier
        // composite.
        cSceneGraph g(0, false);
        showDocument(g, doc);
        g.Validate(sg::SGValidateFullSync);
        ASSERT_FALSE(g.Composite().isEmpty());
        const PixelPlane& composite = g.Composite().level(0).plane;
        EXPECT_EQ(composite.size(), kGraphDoc);
        EXPECT_EQ(pixelAt(composite, 50, 50).a, 0);
    }
}

TEST(SceneGraphObject, MarksReachTheNodeAndTwoInOneTurnValidateOnce)
{
    cSceneGraph g(0, false);
    int deferred = 0, validated = 0;
    QObject::connect(&g, &cSceneGraph::DeferredValidate, [&] { ++deferred; });
    QObject::connect(&g, &cSceneGraph::Validated, [&] { ++validated; });
    const Layer::ptr_t a = layerA();
    const DocumentData::ptr_t doc = documentOf(kGraphDoc, {a});
    showDocument(g, doc);
    QCoreApplication::processEvents();
    EXPECT_EQ(validated, 1);
    // The first display of the document has already caused one validation. Both counters start
    // again so that they hold the effect of the marks alone.
    deferred = validated = 0;

    UpdateLog log(g);
    DataStorage::ChannelRegion area(Region(IRect{64, 64, 70, 70}), DataStorage::ChannelSet(kRgba));
    g.InvalidateNodeRegion(1, DataStorage::ChannelSet(kRgba), area);
    g.InvalidateNode(1, DataStorage::ChannelSet(0x1C));
    g.InvalidateNode(77, DataStorage::ChannelSet(0x1C)); // no such node
    // Both marks for node 1 are kept, while the one for the unknown node 77 is dropped. Only the
    // first mark asks for a validation, and the single pass that follows takes both.
    EXPECT_EQ(g.DirtyMarks().size(), 2u);
    EXPECT_EQ(deferred, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(validated, 1);
    EXPECT_FALSE(log.areas.empty());
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Idle);
}

TEST(SceneGraphObject, ThumbnailQueue)
{
    const DocumentData::ptr_t doc = documentOf(kGraphDoc, {layerA()});
    // The second constructor argument switches the thumbnail queue on. The graph named off below
    // is made without it and must ignore both kinds of request.
    cSceneGraph g(0, true);
    g.RequestThumbnails(doc.get(), 5, 0x24);
    // The same request again must add nothing: the three entries in the queue all come from the
    // first one, in the order listed below.
    g.RequestThumbnails(doc.get(), 5, 0x24);
    const auto& q = g.ThumbnailQueue();
    ASSERT_EQ(q.size(), 3u);
    const std::pair<std::uint32_t, std::uint32_t> want[] = {{0, 0}, {0, 5}, {4, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].kind, want[i].first) << i;
        EXPECT_EQ(q[i].id, want[i].second) << i;
        EXPECT_EQ(q[i].document.data(), doc.get()) << i;
    }
    cSceneGraph off(0, false);
    off.RequestThumbnails(doc.get(), 5, 0x24);
    off.RecordThumbnailChange(1, doc.get(), 5);
    EXPECT_TRUE(off.ThumbnailQueue().empty());
}

TEST(SceneGraphObject, VisibleFirstRectangle)
{
    // Edges move outwards to multiples of 64: 100.5 goes down to 64 and 300.7 up to 320. Negative
    // ones round down as well, -10.5 to -64, and are not cut at the image. The half test compares
    // areas: 400 * 300 is 120000, over half of 512 * 384, which is 98304. The huge image has 2.5
    // billion pixels, more than a signed 32-bit product can hold.
    struct Case {
        DRect visible;
        ISize image;
        bool halfTest;
        IRect want;
    } cases[] = {
        {{100.5, 70.2, 300.7, 250.1}, {512, 384}, true, {64, 64, 320, 256}},
        {{-10.5, -1, 20, 30}, {512, 384}, true, {-64, -64, 64, 64}},
        {{0, 0, 400, 300}, {512, 384}, true, {}},                 // more than half visible
        {{0, 0, 400, 300}, {512, 384}, false, {0, 0, 448, 320}},  // panning takes it anyway
        {{0, 0, 25000, 25000}, {50000, 50000}, true, {0, 0, 25024, 25024}}, // a quarter of a huge image
        {{5, 5, 5, 9}, {512, 384}, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sg::visibleFirstRect(c.visible, c.image, c.halfTest), c.want)
            << c.visible.left << "," << c.visible.top << " " << c.image.width;
}

// A document of colour channels only, its one layer without alpha: the
// composite shows the layer's colours, as an opaque layer would.
TEST(SceneGraphObject, ColourOnlyDocumentCompositesItsLayer)
{
    constexpr std::uint32_t kRgb = 0x1C;
    const ISize size{150, 90};
    // The values differ between channels and along both axes, so swapped channels or a shifted
    // image would show up in the comparison of whole channels at the end.
    const PlanePtr pixels = planeFrom(
        size, [](int ch, int x, int y) { return std::uint8_t((x * 3 + y * 5 + ch * 40) % 251); }, kRgb);
    DocumentData::ptr_t doc(new DocumentData);
    // The document and its layer are both limited to bits 2, 3 and 4. With no alpha anywhere, the
    // layer has to count as opaque.
    doc.data()->SetChannels(DataStorage::ChannelSet(kRgb));
    doc.data()->SetElementType(DataStorage::kTypeUInt8);
    doc.data()->SetSize(size.width, size.height);
    auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
    root->ChildrenForEdit().push_back(Layer::ptr_t(newRaster(1, pixels, 0, 0, kRgb)));
    cSceneGraph g(0, false);
    showDocument(g, doc);
    g.Validate(sg::SGValidateFullSync);
    const PixelPlane& out = g.Composite().level(0).plane;
    ASSERT_EQ(out.size(), size);
    for (int ch : {2, 3, 4})
        EXPECT_TRUE(samplesOf(*out.getChannel(ch)) == samplesOf(*pixels->getChannel(ch))) << ch;
}
