// The thumbnail thread: newest first, merged requests with the newer pixels
// and place, dead requests dropped, stand-in images, and every image handed
// over on the GUI thread.
#include "document/DocumentData.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::Detail;

namespace {

struct Report {
    std::uint32_t layerId;
    QString text;
    QImage image;
    bool onGuiThread;
};

class ThumbnailReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnThumbnail(int tag, const void* data)
    {
        const auto* r = static_cast<const ThumbnailRequest*>(data);
        EXPECT_EQ(tag, 0);
        reports.push_back({r->layerId, r->text, r->image, QThread::currentThread() == thread()});
        if (onReport)
            onReport(reports.size());
    }

public:
    std::vector<Report> reports;
    std::function<void(std::size_t)> onReport;
};

// An 8-bit RGBA plane of one colour, opaque.
DataStorage::PixelPlane thumbPlane(ISize size, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    DataStorage::PixelPlane p(DataStorage::ChannelSet(0x201Cu), DataStorage::kTypeUInt8, size);
    const std::uint8_t v[4] = {r, g, b, 255};
    for (int k = 0; k < 4; ++k)
        p.getWritableChannel(k < 3 ? 2 + k : 13)->fillRect(p.rect(), &v[k]);
    return p;
}

struct ThumbScene {
    ThumbScene()
    {
        doc->SetSize(512, 256);
        thread.SetPollInterval(1);
        thread.SetBatchPause(0);
        thread.Start(&receiver, SLOT(OnThumbnail(int, const void*)), false, QThread::LowPriority);
    }
    void post(QObject* layer, std::uint32_t id, const DataStorage::PixelPlane& pixels, IPoint offset = {0, 0},
              int kind = 0, ISize documentSize = {}, DocumentData* owner = nullptr)
    {
        ThumbnailRequest r;
        r.documentSize = documentSize;
        r.kind = kind;
        r.owner = owner ? owner : doc.get();
        r.layerId = id;
        r.layer = layer;
        r.pixels = pixels;
        r.offset = offset;
        r.text = QString::number(id);
        thread.RunLocked(&r);
    }
    void run()
    {
        thread.SetRunning(true);
        thread.WaitIdle();
    }

    std::unique_ptr<DocumentData> doc = std::make_unique<DocumentData>();
    ThumbnailReceiver receiver;
    ThumbnailThread thread;
};

} // namespace

TEST(ThumbnailThreadConcurrency, NewestFirstAndAMergeTakesTheNewerPixelsAndPlace)
{
    ThumbScene s;
    QObject a, b;
    s.post(&a, 1, thumbPlane({512, 256}, 255, 0, 0));
    s.post(&b, 2, thumbPlane({512, 256}, 0, 0, 255));
    // While b's image is handed over, a's request waits in the working list:
    // a newer one for the same layer merges into it.
    s.receiver.onReport = [&](std::size_t n) {
        if (n == 1)
            s.post(&a, 1, thumbPlane({128, 256}, 0, 255, 0), {128, 0});
    };
    s.thread.SetRunning(true);
    s.thread.WaitIdle();
    ASSERT_EQ(s.receiver.reports.size(), 2u);
    EXPECT_EQ(s.receiver.reports[0].layerId, 2u);
    EXPECT_EQ(s.receiver.reports[1].layerId, 1u);
    EXPECT_EQ(s.receiver.reports[1].text, QStringLiteral("1"));
    for (const Report& r : s.receiver.reports)
        EXPECT_TRUE(r.onGuiThread);
    const QImage& img = s.receiver.reports[1].image;
    ASSERT_EQ(img.size(), QSize(256, 128));
    // The merged pixels sit at the newer offset: doc x 128..256 is image x 64..128.
    EXPECT_EQ(QColor(img.pixelColor(96, 64)), QColor(0, 255, 0, 255));
    EXPECT_EQ(img.pixelColor(16, 64).alpha(), 0);
}

TEST(ThumbnailThreadConcurrency, DeadRequestsAreDroppedWithoutAnImage)
{
    ThumbScene s;
    auto older = std::make_unique<QObject>();
    QObject live;
    auto newest = std::make_unique<QObject>();
    s.post(older.get(), 3, thumbPlane({64, 64}, 1, 2, 3));
    s.post(&live, 4, thumbPlane({64, 64}, 1, 2, 3));
    s.post(newest.get(), 5, thumbPlane({64, 64}, 1, 2, 3));
    older.reset();
    newest.reset();
    s.run();
    ASSERT_EQ(s.receiver.reports.size(), 1u);
    EXPECT_EQ(s.receiver.reports[0].layerId, 4u);
    // Nothing is left to render.
    s.post(&live, 4, thumbPlane({64, 64}, 1, 2, 3));
    s.thread.WaitIdle();
    EXPECT_EQ(s.receiver.reports.size(), 2u);
}

TEST(ThumbnailThreadConcurrency, NothingToShowGivesAStandInImage)
{
    struct Case {
        ISize size;
        IPoint offset;
        int kind;
        QColor want;
    } cases[] = {
        {{64, 64}, {600, 10}, 0, QColor(255, 255, 255, 0)}, // wholly outside the document
        {{64, 64}, {-64, 0}, 3, QColor(0, 0, 0, 255)},      // a mask outside
        {{0, 0}, {0, 0}, 0, QColor(255, 255, 255, 0)},      // no pixels
    };
    for (const Case& c : cases) {
        ThumbScene s;
        QObject layer;
        s.post(&layer, 7, thumbPlane(c.size, 9, 9, 9), c.offset, c.kind);
        s.run();
        ASSERT_EQ(s.receiver.reports.size(), 1u);
        const QImage& img = s.receiver.reports[0].image;
        EXPECT_EQ(img.size(), QSize(256, 256)) << c.kind;
        EXPECT_EQ(img.format(), QImage::Format_ARGB32);
        EXPECT_EQ(QColor(img.pixelColor(100, 100)), c.want) << c.kind;
    }
}

TEST(ThumbnailThreadConcurrency, ARequestForTheLayerBeingHandedOverIsRenderedAfterIt)
{
    // The image on its way to the GUI thread is not the newer pixels': a
    // request posted meanwhile gets its own turn.
    ThumbScene s;
    QObject a;
    s.post(&a, 1, thumbPlane({512, 256}, 255, 0, 0));
    s.receiver.onReport = [&](std::size_t n) {
        if (n == 1)
            s.post(&a, 1, thumbPlane({512, 256}, 0, 255, 0));
    };
    s.run();
    ASSERT_EQ(s.receiver.reports.size(), 2u);
    EXPECT_EQ(QColor(s.receiver.reports[0].image.pixelColor(10, 10)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(s.receiver.reports[1].image.pixelColor(10, 10)), QColor(0, 255, 0));
}

TEST(ThumbnailThreadConcurrency, OnlyTheSameKindAndLayerMerge)
{
    // a's pixels wait in the working list while b's image is handed over;
    // a's mask, a's pixels in another document (documents of undo states
    // share layers), or a request without a layer, are not a's pixels.
    struct Case {
        const char* name;
        bool withLayer;
        int kind;
        bool otherDocument;
    } cases[] = {{"the mask of the same layer", true, 1, false},
                 {"the same layer in another document", true, 0, true},
                 {"no layer", false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentData other;
        other.SetSize(512, 256);
        ThumbScene s;
        QObject a, b;
        s.post(&a, 1, thumbPlane({512, 256}, 255, 0, 0));
        s.post(&b, 2, thumbPlane({512, 256}, 0, 0, 255));
        s.receiver.onReport = [&](std::size_t n) {
            if (n == 1)
                s.post(c.withLayer ? &a : nullptr, 1, thumbPlane({512, 256}, 0, 255, 0), {0, 0}, c.kind, {},
                       c.otherDocument ? &other : nullptr);
        };
        s.run();
        // Newest first; a request without a layer is never live: dropped.
        ASSERT_EQ(s.receiver.reports.size(), c.withLayer ? 3u : 2u);
        EXPECT_EQ(s.receiver.reports[0].layerId, 2u);
        if (c.withLayer)
            EXPECT_EQ(QColor(s.receiver.reports[1].image.pixelColor(10, 10)), QColor(0, 255, 0));
        EXPECT_EQ(QColor(s.receiver.reports.back().image.pixelColor(10, 10)), QColor(255, 0, 0));
    }
}

TEST(ThumbnailThreadConcurrency, TheLayerIsFramedByTheDocumentSizeItWasPostedWith)
{
    // Left half red, right half blue, in a 512 x 256 document.
    DataStorage::PixelPlane wide = thumbPlane({1024, 256}, 255, 0, 0);
    const std::uint8_t zero = 0, full = 255;
    wide.getWritableChannel(2)->fillRect(IRect{512, 0, 1024, 256}, &zero);
    wide.getWritableChannel(4)->fillRect(IRect{512, 0, 1024, 256}, &full);
    struct Case {
        const char* name;
        ISize posted;
        QSize image;
    } cases[] = {
        {"the document's own size", {}, QSize(256, 128)},  // only the red half lies inside
        {"a square posted", {256, 256}, QSize(256, 256)}, // the document was resized since
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbScene s;
        QObject layer;
        s.post(&layer, 1, wide, {0, 0}, 0, c.posted);
        s.run();
        ASSERT_EQ(s.receiver.reports.size(), 1u);
        const QImage& img = s.receiver.reports[0].image;
        EXPECT_EQ(img.size(), c.image);
        EXPECT_EQ(QColor(img.pixelColor(img.width() - 2, 10)), QColor(255, 0, 0));
    }
}

TEST(ThumbnailThreadConcurrency, AMergeFramesTheNewerPixelsWithTheNewerDocumentSize)
{
    // The canvas was cut to a square after a's first request was posted.
    ThumbScene s;
    QObject a, b;
    s.post(&a, 1, thumbPlane({512, 256}, 255, 0, 0), {0, 0}, 0, {512, 256});
    s.post(&b, 2, thumbPlane({512, 256}, 0, 0, 255), {0, 0}, 0, {512, 256});
    s.receiver.onReport = [&](std::size_t n) {
        if (n == 1)
            s.post(&a, 1, thumbPlane({512, 256}, 0, 255, 0), {0, 0}, 0, {256, 256});
    };
    s.run();
    ASSERT_EQ(s.receiver.reports.size(), 2u);
    const QImage& img = s.receiver.reports[1].image;
    EXPECT_EQ(img.size(), QSize(256, 256));
    EXPECT_EQ(QColor(img.pixelColor(200, 200)), QColor(0, 255, 0));
}

#include "ThumbnailThreadConcurrencyTest.moc"
