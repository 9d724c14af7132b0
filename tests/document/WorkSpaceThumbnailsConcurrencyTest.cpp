// Thumbnails in the workspace: requests turned into jobs of the thumbnail
// thread, results stored on their objects and on the same objects of later
// undo states, and the history's fallback to earlier states.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/Thumbnails.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/ThumbnailThread.h"

#include "DocumentTestSupport.h"

#include <QImage>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using Orvik::Document::Detail::ThumbnailRequest;
using Orvik::Document::Detail::ThumbnailThread;
using TestSupport::rasterLayer;
using TestSupport::rgbaPlane;

namespace {

// A workspace with a thumbnail thread over raster layers 1 (64x32 opaque
// pixels) and 2 (no pixels); every ThumbnailReady is recorded.
struct ThumbnailFixture : ::testing::Test {
    ThumbnailFixture() : ws(3, true)
    {
        ws.SetDocument(makeDocument());
        ws.ThumbnailJob()->SetPollInterval(1);
        ws.ThumbnailJob()->SetBatchPause(0);
        ws.SceneGraph()->ThumbnailQueue().clear();
        QObject::connect(&ws, &WorkSpace::ThumbnailReady,
                         [this](int kind, int id) { ready.push_back({kind, id}); });
    }

    static DocumentData::ptr_t makeDocument()
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(128, 64);
        Layer::ptr_t one = rasterLayer(1, QStringLiteral("Layer 1"));
        static_cast<RasterLayer*>(one.data())->SetPixels(rgbaPlane(64, 32, IRect{0, 0, 64, 32}));
        doc.data()->AddLayer(one, 0, 0, 1);
        Layer::ptr_t two = rasterLayer(2, QStringLiteral("Layer 2"));
        doc.data()->AddLayer(two, 0, 0, 1);
        return doc;
    }

    // A state after the current one in which layer id is a new object.
    void editLayer(std::uint32_t id)
    {
        ws.BeginTransaction(QStringLiteral("Edit"), QString(), WorkSpace::BusyEdit);
        ws.EditLayer(ws.EditDocument(), id, 0).data()->SetName(QStringLiteral("edited"));
        ws.Commit();
    }

    void deliver(const ThumbnailRequest& job)
    {
        QMetaObject::invokeMethod(&ws, "SignalFromThumbnailThread", Qt::DirectConnection, Q_ARG(int, 0),
                                  Q_ARG(const void*, &job));
    }

    ThumbnailRequest resultFor(const DocumentData* doc, std::uint32_t id, QObject* object)
    {
        ThumbnailRequest job;
        job.kind = 0;
        job.owner = const_cast<DocumentData*>(doc);
        job.layerId = id;
        job.layer = object;
        job.text = doc->MakeThumbnailKey(*qobject_cast<Scriptable*>(object), id);
        job.image = QImage(8, 8, QImage::Format_ARGB32);
        job.image.fill(Qt::red);
        return job;
    }

    static const Layer* layerOf(const DocumentData* d, std::uint32_t id) { return d->FindLayer(id).get(); }

    // Declared first: the workspace's thread may still report while it goes.
    std::vector<std::pair<int, int>> ready;
    WorkSpace ws;
};

TEST_F(ThumbnailFixture, AnEmptyLayerIsDrawnAtOnceWithoutAJob)
{
    const DocumentData* doc = ws.GetDocument().get();
    ws.SceneGraph()->ThumbnailQueue().push_back({0, const_cast<DocumentData*>(doc), 2});
    ws.ScheduleThumbnails(doc);
    // Announced inside the call: no round trip through the thread.
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0], std::make_pair(0, 2));
    EXPECT_FALSE(layerOf(doc, 2)->GetThumbnailKey(false).isEmpty());
    EXPECT_TRUE(ws.SceneGraph()->ThumbnailQueue().empty());
    EXPECT_EQ(ws.DeferredDisplayBits() & 0x10, 0);
}

TEST_F(ThumbnailFixture, RequestsOfAnotherDocumentWaitBehindTheValidatedOnes)
{
    const DocumentData* doc = ws.GetDocument().get();
    DocumentData::ptr_t other = makeDocument();
    auto& queue = ws.SceneGraph()->ThumbnailQueue();
    queue.push_back({0, const_cast<DocumentData*>(doc), 2});
    queue.push_back({0, other.data(), 0}); // waits: an earlier request was the validated document's
    queue.push_back({0, other.data(), 1}); // waits behind its document's request
    ws.ScheduleThumbnails(doc);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].id, 0u);
    EXPECT_EQ(queue[1].id, 1u);
    EXPECT_EQ(ready, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_NE(ws.DeferredDisplayBits() & 0x10, 0);

    // Without a request of the validated document first, the other
    // document's request is dropped and its layer's is posted.
    ready.clear();
    ws.ScheduleThumbnails(doc);
    EXPECT_TRUE(queue.empty());
    ws.ThumbnailJob()->WaitIdle();
    EXPECT_EQ(ready, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(ThumbnailFixture, ALayerWithPixelsIsRenderedOnTheThreadAndSharedStatesSeeIt)
{
    const DocumentData* first = ws.GetDocument().get();
    editLayer(2); // a later state sharing layer 1's object
    ws.SceneGraph()->ThumbnailQueue().clear();
    const DocumentData* doc = ws.GetDocument().get();
    ASSERT_EQ(layerOf(first, 1), layerOf(doc, 1));
    ws.SceneGraph()->ThumbnailQueue().push_back({0, const_cast<DocumentData*>(first), 1});
    ws.ScheduleThumbnails(first);
    EXPECT_TRUE(ready.empty());
    ws.ThumbnailJob()->WaitIdle();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0], std::make_pair(0, 1));
    QImage image;
    ASSERT_TRUE(layerOf(doc, 1)->GetThumbnail(image, false, -1));
    EXPECT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
}

TEST_F(ThumbnailFixture, AResultForADeletedLayerIsDroppedWithoutASignal)
{
    const DocumentData* doc = ws.GetDocument().get();
    auto* gone = new RasterLayer;
    ThumbnailRequest job = resultFor(doc, 7, gone);
    delete gone;
    deliver(job);
    EXPECT_TRUE(ready.empty());
}

TEST_F(ThumbnailFixture, PropagationToLaterStatesStopsAtANewerKey)
{
    struct Case {
        bool middleNewer;
        bool lastReached;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        ws.SetDocument(makeDocument());
        const DocumentData* first = ws.GetDocument().get();
        ThumbnailRequest job = resultFor(first, 1, const_cast<Layer*>(layerOf(first, 1)));
        editLayer(1);
        const DocumentData* middle = ws.GetDocument().get();
        // A key made now is newer than the job's; one copied from before is older.
        const QString key = c.middleNewer ? middle->MakeThumbnailKey(*layerOf(middle, 1), 1)
                                          : QStringLiteral("Thumbnail_0:0:1@0");
        layerOf(middle, 1)->SetThumbnail(QImage(4, 4, QImage::Format_ARGB32), false, key);
        editLayer(1);
        const DocumentData* last = ws.GetDocument().get();
        deliver(job);
        EXPECT_EQ(layerOf(first, 1)->GetThumbnailKey(false), job.text);
        EXPECT_EQ(layerOf(middle, 1)->GetThumbnailKey(false) == job.text, !c.middleNewer);
        EXPECT_EQ(layerOf(last, 1)->GetThumbnailKey(false) == job.text, c.lastReached);
        ASSERT_FALSE(ready.empty());
        EXPECT_EQ(ready.back(), std::make_pair(0, 1));
    }
}

TEST_F(ThumbnailFixture, AThreadReadsASharedLayerWhileResultsPropagate)
{
    const DocumentData* first = ws.GetDocument().get();
    editLayer(2);
    editLayer(2);
    const Layer* shared = layerOf(ws.GetDocument().get(), 1);
    ASSERT_EQ(shared, layerOf(first, 1));
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // A saving thread reading the layer's thumbnails as the states share it.
    std::thread reader([&] {
        QImage image;
        while (!done.load()) {
            shared->GetThumbnail(image, false, 16);
            (void)shared->GetThumbnailKey(false);
            reads.fetch_add(1);
        }
    });
    for (int i = 0; i < 50; ++i)
        deliver(resultFor(first, 1, const_cast<Layer*>(shared)));
    while (reads.load() == 0)
        std::this_thread::yield();
    done.store(true);
    reader.join();
    EXPECT_EQ(ready.size(), 50u);
}

TEST_F(ThumbnailFixture, TheHistoryFallsBackToTheNewestEarlierThumbnail)
{
    const DocumentData* first = ws.GetDocument().get();
    QImage stored(16, 8, QImage::Format_ARGB32);
    stored.fill(Qt::blue);
    const QString key = first->MakeThumbnailKey(*first->Root(), 0);
    first->Root()->SetThumbnail(stored, false, key);
    ws.BeginTransaction(QStringLiteral("Root"), QString(), WorkSpace::BusyEdit);
    ws.EditRootGroup(ws.EditDocument(), 0).data()->SetName(QStringLiteral("root"));
    ws.Commit();
    const DocumentData* doc = ws.GetDocument().get();
    ASSERT_NE(doc->Root().get(), first->Root().get());
    doc->Root()->SetThumbnail(QImage(), false, QString());

    QImage out;
    ws.RenderThumbnail(0, 0, &out, -1);
    EXPECT_EQ(out.text(QStringLiteral("Thumbnail")), key);
    EXPECT_EQ(out.size(), QSize(16, 8));

    // An empty layer answers a 1x1 image with a key of its own.
    ws.RenderThumbnail(0, 2, &out, 64);
    EXPECT_EQ(out.size(), QSize(1, 1));
    EXPECT_FALSE(out.text(QStringLiteral("Thumbnail")).isEmpty());
}

} // namespace
